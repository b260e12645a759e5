// A joke visit through the host program, headless on the virtual clock: a save from
// makesave with every friend known (friendship 10) and every joke waiting, the
// developer start state "friend-visit" (a joke as the town map launches one at
// meeting spot 7), touches on the thought cloud, and the run ends when the visit
// pops.  Screenshots are kept in build/Tests/Host/screenshots.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// "data.bin" offsets: friendship values (ten 32-bit words) and joke flags (ten bytes).
const size_t FRIENDSHIP_AT = 3708;
const size_t JOKE_FLAGS_AT = 3748;
const size_t FIRST_FRIEND_VISIT_AT = 3761 + 17;
// Social-learning level and sub-level (two words), question statuses (35 words).
const size_t SEL_LEVEL_AT = 4092;
const size_t SEL_STATUS_AT = 4156;

class VisitHostRun : public HostRunFixture {
protected:
    VisitHostRun() : HostRunFixture("visit") {}

    int run(const std::string& script, std::string& log,
            const std::string& start = "--developer --start-state friend-visit --frames 6000")
    {
        writeScript(script);
        return runHost("--player 0 --headless --virtual-clock " + start + " " + outOption() + " " + scriptOption(),
                       log);
    }

    std::vector<uint8_t> shot(const std::string& name)
    {
        keep(name, name);
        return HostRunFixture::shot(name);
    }

    // Share of the box's pixels within 40 of the colour.
    static double share(const std::vector<uint8_t>& rgba, int r, int g, int b, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * 320 + x) * 4];
                n += std::abs(p[0] - r) <= 40 && std::abs(p[1] - g) <= 40 && std::abs(p[2] - b) <= 40 ? 1 : 0;
            }
        }
        return static_cast<double>(n) / ((x1 - x0) * (y1 - y0));
    }

    // A returning player (house tutorial and the map's tour done) who knows all ten
    // friends (friendship 10) and has a joke waiting from each; `extra` adds fields.
    void knownFriendsWithJokes(const std::string& extra)
    {
        std::string save = "--puppy 0 Rex Pepper --tutorial 1 " + extra;
        for (int i = 0; i < 10; ++i) {
            save += " --friendship " + std::to_string(i) + " 10 --joke " + std::to_string(i);
        }
        makeSave(save);
    }

    std::vector<uint8_t> saved() { return dataBin(); }
};

TEST_F(VisitHostRun, AJokeWithCupcakeFromTheWalkInToThePop)
{
    knownFriendsWithJokes("");

    // The cloud shows after the joke line and the prompt (about 12.5 s in); touches
    // before it is touchable do nothing.
    std::string script = "4000 screenshot visit_walk_in.png\n"
                         "13500 screenshot visit_cloud.png\n";
    for (int t = 14000; t <= 16000; t += 250) {
        script += std::to_string(t) + " touch down 155 40\n" + std::to_string(t + 50) + " touch up 155 40\n";
    }
    script += "17000 screenshot visit_after_touch.png\n";
    std::string log;
    ASSERT_EQ(run(script, log), 0) << log;
    EXPECT_NE(log.find("the game ended at "), std::string::npos) << "the visit popped and the run ended: " << log;

    const std::vector<uint8_t> walkIn = shot("visit_walk_in.png");
    const std::vector<uint8_t> cloud = shot("visit_cloud.png");
    const std::vector<uint8_t> after = shot("visit_after_touch.png");
    // The sidewalk's wall across the top, both puppies in front of it.
    EXPECT_GT(share(walkIn, SIDEWALK_SCREEN.r, SIDEWALK_SCREEN.g, SIDEWALK_SCREEN.b, 0, 0, 320, 40), 0.5);
    EXPECT_LT(share(walkIn, SIDEWALK_SCREEN.r, SIDEWALK_SCREEN.g, SIDEWALK_SCREEN.b, 60, 110, 260, 200), 0.5);
    // The white thought cloud in the upper middle, gone after the touch.
    EXPECT_GT(share(cloud, 255, 255, 255, 110, 20, 200, 70), 0.5);
    EXPECT_LT(share(after, 255, 255, 255, 110, 20, 200, 70), 0.2);

    const std::vector<uint8_t> data = saved();
    ASSERT_GE(data.size(), 4296u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(int32At(data, FRIENDSHIP_AT + 4 * i), 10) << "friend " << i;
        // The visit's friend is the first with a joke waiting: cupcake, whose flag is cleared.
        EXPECT_EQ(data[JOKE_FLAGS_AT + i], i == 0 ? 0 : 1) << "friend " << i;
    }
    EXPECT_EQ(data[FIRST_FRIEND_VISIT_AT], 1);
}

// The game's road: title, play, the house's kitchen door out to the map, right to the
// clothing store and on to meeting spot 7, a touch on its hydrant (right of the view's
// centre) enters it; the map launches the friend's waiting joke.  The walk-in, the
// cloud after the joke line (then touched), and the map again after the laughs.
TEST_F(VisitHostRun, TheRoadToMeetingSpot7AndAJoke)
{
    knownFriendsWithJokes("--tutorial 17 --tutorial 18 --tutorial 19");
    std::string script = TITLE_TO_MAP +
                         "23000 button 0x4\n"
                         "23050 button 0\n"
                         "26000 button 0x4\n"
                         "26050 button 0\n"
                         "29000 screenshot visit_road_spot7.png\n"
                         "29500 touch down 190 150\n"
                         "29550 touch up 190 150\n"
                         "36000 screenshot visit_road_walk_in.png\n"
                         "45500 screenshot visit_road_cloud.png\n";
    for (int t = 46000; t <= 48000; t += 250) {
        script += std::to_string(t) + " touch down 155 40\n" + std::to_string(t + 50) + " touch up 155 40\n";
    }
    script += "62000 screenshot visit_road_map_after.png\n"
              "62500 quit\n";
    std::string log;
    ASSERT_EQ(run(script, log, ""), 0) << log;

    const std::vector<uint8_t> spot = shot("visit_road_spot7.png");
    const std::vector<uint8_t> walkIn = shot("visit_road_walk_in.png");
    const std::vector<uint8_t> cloud = shot("visit_road_cloud.png");
    const std::vector<uint8_t> after = shot("visit_road_map_after.png");
    EXPECT_GT(share(spot, MAP_SCREEN.r, MAP_SCREEN.g, MAP_SCREEN.b, 0, 0, 320, 240), 0.25) << "the map";
    EXPECT_GT(share(walkIn, SIDEWALK_SCREEN.r, SIDEWALK_SCREEN.g, SIDEWALK_SCREEN.b, 0, 0, 320, 40), 0.5)
        << "the sidewalk";
    EXPECT_LT(share(walkIn, SIDEWALK_SCREEN.r, SIDEWALK_SCREEN.g, SIDEWALK_SCREEN.b, 60, 110, 260, 200), 0.5)
        << "both puppies";
    EXPECT_GT(share(cloud, 255, 255, 255, 110, 20, 200, 70), 0.5) << "the thought cloud";
    EXPECT_GT(share(after, MAP_SCREEN.r, MAP_SCREEN.g, MAP_SCREEN.b, 0, 0, 320, 240), 0.25) << "back on the map";

    const std::vector<uint8_t> data = saved();
    ASSERT_GE(data.size(), 4296u);
    int cleared = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(int32At(data, FRIENDSHIP_AT + 4 * i), 10) << "friend " << i;
        cleared += data[JOKE_FLAGS_AT + i] == 0 ? 1 : 0;
    }
    EXPECT_EQ(cleared, 1) << "only the visited friend's joke flag is cleared";
}

// A new friend on the game's road: a profile that has met nobody goes out to the map and
// into meeting spot 7, which launches lesson 1_1_1 (cupcake is sad; two answers).  The
// bubble with its two icons after the read-out and the instructions, a touch on the
// first icon (the right one), the paw meter with the first paw and the coin, and the
// map again after the visit.
TEST_F(VisitHostRun, TheRoadToMeetingSpot7AndAMoodLesson)
{
    makeSave(TOUR_DONE_SAVE);
    const std::vector<uint8_t> before = saved();
    ASSERT_GE(before.size(), 4296u);

    const std::string script = TITLE_TO_MAP +
                               "23000 button 0x4\n"
                               "23050 button 0\n"
                               "26000 button 0x4\n"
                               "26050 button 0\n"
                               "29500 touch down 190 150\n" // meeting spot 7's hydrant
                               "29550 touch up 190 150\n"
                               "51000 screenshot mood_road_bubble.png\n"
                               "52000 touch down 60 60\n" // answer 0: "sad"
                               "52050 touch up 60 60\n"
                               "74000 screenshot mood_road_paws.png\n"
                               "85000 screenshot mood_road_map_after.png\n"
                               "85500 quit\n";
    std::string log;
    ASSERT_EQ(run(script, log, ""), 0) << log;

    const std::vector<uint8_t> bubble = shot("mood_road_bubble.png");
    const std::vector<uint8_t> paws = shot("mood_road_paws.png");
    const std::vector<uint8_t> after = shot("mood_road_map_after.png");
    EXPECT_GT(share(bubble, 245, 245, 255, 10, 100, 150, 120), 0.5) << "the thought bubble";
    EXPECT_GT(share(bubble, 250, 210, 90, 45, 45, 75, 50), 0.8) << "icon 0 (sad) at (35, 155)";
    EXPECT_GT(share(bubble, 140, 190, 250, 125, 45, 155, 50), 0.8) << "icon 1 (angry) at (115, 155)";
    EXPECT_LT(share(paws, 245, 245, 255, 10, 100, 150, 120), 0.2) << "the bubble is gone";
    EXPECT_GT(share(paws, 255, 221, 51, 15, 55, 45, 85), 0.5) << "the coin";
    EXPECT_GT(share(after, MAP_SCREEN.r, MAP_SCREEN.g, MAP_SCREEN.b, 0, 0, 320, 240), 0.25) << "back on the map";

    const std::vector<uint8_t> data = saved();
    ASSERT_GE(data.size(), 4296u);
    EXPECT_EQ(int32At(data, FRIENDSHIP_AT), 10) << "cupcake";
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(int32At(data, FRIENDSHIP_AT + 4 * i), 0) << "friend " << i;
    }
    EXPECT_EQ(int32At(data, 4044), int32At(before, 4044) + 20) << "money";
    EXPECT_EQ(int32At(data, 3676), 20) << "coins earned";
    EXPECT_EQ(int32At(data, 3688), 1) << "social first-try streak";
    std::ifstream in(dir + "/data/player0/achievements.bin", std::ios::binary);
    const std::vector<uint8_t> badges((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(badges.size(), 15u);
    EXPECT_EQ(badges[15], 1) << "badge 11 (the first friend)";
}

// A returning player at social-learning level 1.2 who has answered every question of
// the sub-level right but question 16, and knows all ten friends: meeting spot 7 (the
// first spot, which takes the one question never asked) launches lesson 1_2_16 (lucky
// is surprised; two answers, the second right).  The right answer, then the dig
// follow-up: the mound between the two puppies, the picture above the sunk mound, and
// the map after the visit.
TEST_F(VisitHostRun, TheRoadToMeetingSpot7AndTheDigLesson)
{
    std::string save = "'" + buildDir + "/Tools/makesave/makesave' --data '" + dir + "/data' --player 0 --looks '" +
                       buildDir +
                       "/SampleTitle/data/intro_puppies_map.json' --puppy 0 Rex Pepper --tutorial 1 --tutorial 17 "
                       "--tutorial 18 --tutorial 19 --sel-level 1 2";
    // Questions 3, 4, 10 and 15 are not in sub-level 1.2.
    for (int question : {1, 2, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
        save += " --sel-question " + std::to_string(question) + " 1";
    }
    for (int i = 0; i < 10; ++i) {
        save += " --friendship " + std::to_string(i) + " 10";
    }
    ASSERT_EQ(std::system((save + " > /dev/null").c_str()), 0);
    const std::vector<uint8_t> before = saved();
    ASSERT_GE(before.size(), 4296u);
    ASSERT_EQ(int32At(before, SEL_LEVEL_AT), 1);
    ASSERT_EQ(int32At(before, SEL_LEVEL_AT + 4), 2);
    ASSERT_EQ(int32At(before, SEL_STATUS_AT + 4 * 16), 0);
    ASSERT_EQ(int32At(before, SEL_STATUS_AT + 4 * 15), 3);

    std::string script = TITLE_TO_MAP +
                         "23000 button 0x4\n"
                         "23050 button 0\n"
                         "26000 button 0x4\n"
                         "26050 button 0\n"
                         "29500 touch down 190 150\n" // meeting spot 7's hydrant
                         "29550 touch up 190 150\n"
                         "51000 screenshot dig_road_bubble.png\n"
                         "52000 touch down 140 60\n" // answer 1: "surprised"
                         "52050 touch up 140 60\n"
                         "58000 screenshot dig_road_mound.png\n"
                         "60000 screenshot dig_road_picture.png\n"
                         "72000 screenshot dig_road_map_after.png\n"
                         "72500 quit\n";
    std::string log;
    ASSERT_EQ(run(script, log, ""), 0) << log;

    const std::vector<uint8_t> bubble = shot("dig_road_bubble.png");
    const std::vector<uint8_t> mound = shot("dig_road_mound.png");
    const std::vector<uint8_t> picture = shot("dig_road_picture.png");
    const std::vector<uint8_t> after = shot("dig_road_map_after.png");
    EXPECT_GT(share(bubble, 245, 245, 255, 10, 100, 150, 120), 0.5) << "the thought bubble";
    EXPECT_GT(share(mound, SIDEWALK_SCREEN.r, SIDEWALK_SCREEN.g, SIDEWALK_SCREEN.b, 0, 0, 320, 40), 0.5)
        << "the sidewalk";
    EXPECT_GT(share(mound, 155, 110, 45, 100, 215, 220, 235), 0.6) << "the mound in front";
    EXPECT_LT(share(mound, 153, 221, 255, 140, 150, 200, 230), 0.1) << "no picture yet";
    EXPECT_GT(share(picture, 153, 221, 255, 140, 150, 200, 230), 0.5) << "the picture above the sunk mound";
    EXPECT_GT(share(after, MAP_SCREEN.r, MAP_SCREEN.g, MAP_SCREEN.b, 0, 0, 320, 240), 0.25) << "back on the map";

    const std::vector<uint8_t> data = saved();
    ASSERT_GE(data.size(), 4296u);
    EXPECT_EQ(int32At(data, SEL_STATUS_AT + 4 * 16), 1) << "question 16 right at the first try";
    EXPECT_EQ(int32At(data, SEL_LEVEL_AT), 1) << "still level 1.2";
    EXPECT_EQ(int32At(data, SEL_LEVEL_AT + 4), 2);
    for (int i = 0; i < 10; ++i) {
        // Lucky (friend 7) gains a paw; no coin prize from 10 to 20.
        EXPECT_EQ(int32At(data, FRIENDSHIP_AT + 4 * i), i == 7 ? 20 : 10) << "friend " << i;
    }
    EXPECT_EQ(int32At(data, 4044), int32At(before, 4044)) << "money";
}

} // namespace
