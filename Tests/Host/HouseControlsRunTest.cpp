// The house's controls end to end: the host program on the generated sample title,
// headless on the virtual clock, panning with the direction buttons and touching
// the piggy bank, the whistle, the cases and the frames.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

class HouseControlsRun : public HostRunFixture {
protected:
    HouseControlsRun() : HostRunFixture("controls") {}

    int run(const std::string& script, const std::string& extra, std::string& output)
    {
        writeScript(script);
        return runHost("--headless --virtual-clock " + outOption() + " " + scriptOption() + " " + extra, output);
    }
};

bool near(const uint8_t* p, int r, int g, int b, int tolerance = 24)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

int countIn(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1, bool (*test)(const uint8_t*))
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += test(pixel(rgba, x, y)) ? 1 : 0;
        }
    }
    return n;
}

// Share of the screen that changed by more than 60 in some channel.
double changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        n += std::abs(a[i] - b[i]) > 60 || std::abs(a[i + 1] - b[i + 1]) > 60 || std::abs(a[i + 2] - b[i + 2]) > 60
                 ? 1
                 : 0;
    }
    return static_cast<double>(n) / (320.0 * 240.0);
}

// The hint sparkle's pale stars.
bool isSparkle(const uint8_t* p)
{
    return p[0] > 245 && p[1] > 245 && p[2] > 190;
}

bool isInk(const uint8_t* p)
{
    return p[0] < 90 && p[1] < 90 && p[2] < 90;
}

// The map's ground, by a looser test than the shared one.
bool isMapGroundLoose(const uint8_t* p)
{
    return std::abs(p[0] - MAP_SCREEN.r) < 60 && std::abs(p[1] - MAP_SCREEN.g) < 60 &&
           std::abs(p[2] - MAP_SCREEN.b) < 60 && p[1] > p[0];
}

// A returning player with one puppy and 42 coins, trophies (2 first, 1 second, 4
// third) and one friend; the house's once-per-save prompts but the left end's are
// done, so that only the hint speaks until the view reaches the left end.  Views:
// x -300 (toy box), 0 (piggy bank), 200 (trophy case), about 85 (collectibles case),
// about -225 (the second frames, over the couch), the left end (the living-room door
// and the first frames).  The frames are opened by taps at the hint's sparkles.
TEST_F(HouseControlsRun, ReturningPlayerUsesTheHouseControlsAndLeavesByTheFrontDoor)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1"
             " --tutorial 10 --tutorial 11 --tutorial 12 --tutorial 13 --tutorial 14"
             " --tutorial 15 --money 42 --trophy 0 2 --trophy 1 1 --trophy 2 4 --friendship 2 40");
    const std::string script = "13000 button 0x10\n"
                               "13050 button 0\n"
                               "19000 screenshot house.png\n"
                               "19500 button 0x200\n"
                               "19550 button 0\n"
                               "19700 screenshot hint.png\n"
                               "24000 button 0x4\n"
                               "27000 button 0\n"
                               "27500 screenshot piggy_view.png\n"
                               "27600 touch down 160 112\n"
                               "27650 touch up 160 112\n"
                               "28000 screenshot coins.png\n"
                               "28500 button 0x20\n"
                               "28550 button 0\n"
                               "29000 screenshot coins_closed.png\n"
                               "29500 touch down 290 50\n"
                               "29550 touch up 290 50\n"
                               "30000 screenshot tricks.png\n"
                               "30500 button 0x20\n"
                               "30550 button 0\n"
                               "31000 screenshot tricks_closed.png\n"
                               "31500 button 0x4\n"
                               "33500 button 0\n"
                               "34000 screenshot trophy_view.png\n"
                               "34100 touch down 100 30\n"
                               "34150 touch up 100 30\n"
                               "35000 screenshot trophies.png\n"
                               "35500 button 0x20\n"
                               "35550 button 0\n"
                               "36000 button 0x8\n"
                               "37150 button 0\n"
                               "37500 screenshot case_view.png\n"
                               "37600 touch down 160 60\n"
                               "37650 touch up 160 60\n"
                               "38500 screenshot collectibles.png\n"
                               "39000 button 0x20\n"
                               "39050 button 0\n"
                               "39500 button 0x8\n"
                               "42600 button 0\n"
                               "43000 screenshot frame_view.png\n"
                               "43100 button 0x200\n" // the second frames' hint
                               "43150 button 0\n"
                               "43400 screenshot frame_hint.png\n"
                               "43500 touch down 162 81\n" // its sparkle
                               "43550 touch up 162 81\n"
                               "44000 screenshot friends.png\n"
                               "44500 button 0x20\n"
                               "44550 button 0\n"
                               "45000 screenshot friends_closed.png\n"
                               "45500 button 0x8\n" // to the left end, where its line speaks
                               "47500 button 0\n"
                               "48000 screenshot left_end.png\n"
                               "51000 button 0x200\n" // the first frames' hint
                               "51050 button 0\n"
                               "51300 screenshot left_frame_hint.png\n"
                               "51400 touch down 133 81\n" // its sparkle
                               "51450 touch up 133 81\n"
                               "52000 screenshot left_friends.png\n"
                               "52500 button 0x20\n"
                               "52550 button 0\n"
                               "53000 button 0x100\n"
                               "53050 button 0\n"
                               "58000 screenshot map.png\n"
                               "59000 quit\n";
    std::string output;
    ASSERT_EQ(0, run(script, "--player 0", output)) << output;
    const std::vector<std::string> names = {
        "house.png",        "hint.png",          "piggy_view.png",      "coins.png",          "coins_closed.png",
        "tricks.png",       "tricks_closed.png", "trophy_view.png",     "trophies.png",       "case_view.png",
        "collectibles.png", "frame_view.png",    "friends.png",         "friends_closed.png", "map.png",
        "frame_hint.png",   "left_end.png",      "left_frame_hint.png", "left_friends.png"};
    std::vector<std::vector<uint8_t>> shots(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(load(names[i], shots[i])) << names[i];
    }
    keepScreenshots("controls_", names);
    const auto& house = shots[0];
    const auto& hint = shots[1];
    const auto& coins = shots[3];
    const auto& coinsClosed = shots[4];

    EXPECT_TRUE(near(pixel(house, 10, 10), HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b)) << "the house";
    // The hint at x -300 is the toy box's: its sparkle at the toy box's right end.
    EXPECT_GT(countIn(hint, 255, 140, 300, 185, isSparkle), countIn(house, 255, 140, 300, 185, isSparkle) + 8)
        << "the hint sparkle";
    // The coin pop-up over the top of the screen with 4 and 2 in the middle.
    EXPECT_TRUE(near(pixel(coins, 250, 20), 250, 220, 120)) << "the coin pop-up";
    EXPECT_GT(countIn(coins, 184, 26, 208, 42, isInk), 10) << "its digits";
    EXPECT_FALSE(near(pixel(coinsClosed, 250, 20), 250, 220, 120)) << "0x20 closes it";
    EXPECT_EQ(0, countIn(coinsClosed, 184, 26, 208, 42, isInk)) << "and its digits";
    // Each window covers most of the room, and is gone again after 0x20.
    const int windows[5][3] = {{5, 2, 6}, {8, 7, 9}, {10, 9, 9}, {12, 11, 13}, {18, 16, 16}};
    for (const auto& w : windows) {
        EXPECT_GT(changed(shots[w[0]], shots[w[1]]), 0.3) << names[w[0]] << " over " << names[w[1]];
    }
    EXPECT_LT(changed(shots[6], shots[4]), 0.3) << "the trick menu closed";
    EXPECT_LT(changed(shots[13], shots[11]), 0.3) << "the friends list closed";
    // The sparkles of the two frames' hints, and of the left end's line on the
    // living-room door.
    EXPECT_GT(countIn(shots[15], 150, 69, 174, 93, isSparkle), countIn(shots[11], 150, 69, 174, 93, isSparkle) + 8)
        << "the second frames' sparkle";
    EXPECT_GT(countIn(shots[16], 34, 93, 58, 117, isSparkle), 8) << "the left end's sparkle";
    EXPECT_GT(countIn(shots[17], 121, 69, 145, 93, isSparkle), countIn(shots[16], 121, 69, 145, 93, isSparkle) + 8)
        << "the first frames' sparkle";
    EXPECT_GT(countPixels(shots[14], isMapGroundLoose), 320 * 240 / 4)
        << "0x100 leaves by the front door for the town map";
}

// A new player adopts and names a puppy, enters the house and leaves it with 0x100
// (with the developer switch, which also skips a first-visit tutorial).
TEST_F(HouseControlsRun, NewPlayerLeavesTheHouseWithTheBackButton)
{
    const std::string script = ADOPT_REX + "64000 screenshot house.png\n"
                                           "64500 button 0x100\n"
                                           "64550 button 0\n"
                                           "70000 screenshot left.png\n"
                                           "71000 quit\n";
    std::string output;
    // Slot 0 with no save yet: a new player whose profile has a folder, so leaving saves.
    ASSERT_EQ(0, run(script, "--developer --player 0", output)) << output;
    std::vector<uint8_t> house, left;
    ASSERT_TRUE(load("house.png", house));
    ASSERT_TRUE(load("left.png", left));
    keepScreenshots("controls_new_", {"house.png", "left.png"});
    EXPECT_TRUE(near(pixel(house, 10, 10), HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b)) << "the house";
    EXPECT_GT(countPixels(left, isMapGroundLoose), 320 * 240 / 4) << "the town map";
    // The house began in its tutorial: the A-button picture shows while step 2's line plays.
    int aButton = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            aButton += near(pixel(house, x, y), 60, 180, 60, 12) ? 1 : 0;
        }
    }
    EXPECT_GT(aButton, 500) << "the A-button picture";
    // The skip marked the house tutorial done and leaving the house saved it.
    std::ifstream in(dir + "/data/player0/data.bin", std::ios::binary);
    std::vector<char> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(saved.size(), 3762u) << "data.bin written";
    EXPECT_EQ(1, saved[3762]) << "tutorialsDone[1]";
}

// A returning player with 4 points, whose puppy is due a dress-up (need 7), dresses
// it in a hat in the closet and goes back: the dress-up's point reaches 5, a title,
// whose speech plays over the house's return line.  The house still takes its
// controls: the back button leaves for the town map.
TEST_F(HouseControlsRun, AHatThatEarnsATitleLeavesTheHouseFreeToLeave)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1 --points 4 --need 0 7 100");
    // The view panned right by 160 (1.6 s) to x -140: the closet door's centre at
    // (246, 79); in the closet the hat shelf at (245, 33); in the hats window the
    // first tile at (175, 62) and the OK button at (296, 217).
    const std::string script = "13000 button 0x10\n"
                               "13050 button 0\n"
                               "19000 button 0x4\n"
                               "20600 button 0\n"
                               "21000 touch down 246 79\n"
                               "21050 touch up 246 79\n"
                               "36000 touch down 245 33\n"
                               "36050 touch up 245 33\n"
                               "38000 screenshot hats.png\n"
                               "38500 touch down 175 62\n"
                               "38550 touch up 175 62\n"
                               "39800 screenshot tryon.png\n"
                               "40000 touch down 296 217\n"
                               "40050 touch up 296 217\n"
                               "42000 screenshot dressed.png\n"
                               "43000 button 0x100\n"
                               "43050 button 0\n"
                               "48000 screenshot back.png\n"
                               "52000 button 0x100\n"
                               "52050 button 0\n"
                               "58000 screenshot left.png\n"
                               "59000 quit\n";
    std::string output;
    ASSERT_EQ(0, run(script, "--player 0", output)) << output;
    const std::vector<std::string> names = {"hats.png", "tryon.png", "dressed.png", "back.png", "left.png"};
    keepScreenshots("controls_title_", names);
    std::vector<uint8_t> hats, dressed, back, left;
    ASSERT_TRUE(load("hats.png", hats));
    ASSERT_TRUE(load("dressed.png", dressed));
    ASSERT_TRUE(load("back.png", back));
    ASSERT_TRUE(load("left.png", left));
    EXPECT_TRUE(near(pixel(hats, 120, 60), 245, 225, 180)) << "the hats window";
    EXPECT_TRUE(near(pixel(dressed, 10, 10), CLOSET_SCREEN.r, CLOSET_SCREEN.g, CLOSET_SCREEN.b)) << "the closet";
    EXPECT_TRUE(near(pixel(back, 10, 10), HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b)) << "back in the house";
    EXPECT_GT(countPixels(left, isMapGroundLoose), 320 * 240 / 4) << "0x100 leaves the house for the town map";
    const std::vector<uint8_t> saved = dataBin();
    ASSERT_EQ(4296u, saved.size());
    EXPECT_EQ(5, int32At(saved, 4040)) << "the dress-up's point: the first title";
    EXPECT_NE(0, saved[2496]) << "slot 0's hat is saved";
}

} // namespace
