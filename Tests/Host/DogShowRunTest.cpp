// The dog show end to end through the host, headless on the virtual clock.  Until
// the town map's dog-show spot exists the show is started with the developer start
// state "dog-show", exactly as the map pushes it: the parade, the bath played by
// its tool buttons, the dressing room played by touching its stands and windows, the
// counting round played by taps, the results ceremony, then the show pops and the
// run ends.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DogShowRun : public HostRunFixture {
protected:
    DogShowRun() : HostRunFixture("show") {}

    void SetUp() override
    {
        HostRunFixture::SetUp();
        // A returning player: one husky named Rex.
        makeSave("--puppy 0 Rex Pepper --tutorial 1");
    }

    int run(const std::string& script)
    {
        writeScript(script);
        return runHost("--player 0 --headless --virtual-clock --developer --start-state dog-show --frames 16000 " +
                           outOption() + " " + scriptOption(),
                       log);
    }

    std::vector<uint8_t> shot(const std::string& name)
    {
        std::vector<uint8_t> rgba = HostRunFixture::shot(name);
        keep(name, "dogshow_" + name);
        return rgba;
    }
    static bool near(const std::vector<uint8_t>& rgba, int x, int y, const ScreenColour& c, int tolerance = 40)
    {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * 320 + x) * 4];
        return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
               std::abs(p[2] - c.b) <= tolerance;
    }

    std::string log;
};

TEST_F(DogShowRun, ParadeBathDressUpCountingAndCeremonyThenTheRunEndsWithThePrizeSaved)
{
    // Which data file layout: the player's folder as the host names it.
    const std::vector<uint8_t> before = dataBin();
    ASSERT_GE(before.size(), 4052u) << "makesave wrote data.bin";
    ASSERT_EQ(1, before[4048]) << "first show to come";

    // The tool buttons of the bath (left edge, top to bottom: shower, shampoo,
    // towel); each step runs its fifteen seconds.  Then the dressing room: the hat
    // stand (back, right of the rack) opens the hats window, its first tile is tried
    // on and confirmed with the window's OK; the glasses stand (right edge) the same;
    // then OK at the lower right.  In the counting round the hint while the first
    // question waits, then taps cycling over the three bubbles' centres every 300 ms:
    // taps during speech do nothing and wrong picks remove bubbles, so every question
    // ends.
    std::string script = "12000 screenshot parade.png\n"
                         "22000 screenshot bath.png\n"
                         "20000 touch down 32 36\n20100 touch up 32 36\n"
                         "38500 screenshot bath_waiting.png\n"
                         "40000 touch down 32 96\n40100 touch up 32 96\n"
                         "50000 screenshot bath_shampoo.png\n"
                         "60000 touch down 32 36\n60100 touch up 32 36\n"
                         "70000 screenshot bath_rinse.png\n"
                         "80000 touch down 32 156\n80100 touch up 32 156\n"
                         "90000 screenshot bath_towel.png\n"
                         "116000 screenshot dressup_room.png\n"
                         "118000 touch down 243 81\n118100 touch up 243 81\n"
                         "120000 screenshot dressup_hats.png\n"
                         "121000 touch down 175 72\n121100 touch up 175 72\n"
                         "123000 touch down 296 218\n123100 touch up 296 218\n"
                         "124000 screenshot dressup_hat_on.png\n"
                         "125000 touch down 285 105\n125100 touch up 285 105\n"
                         "127000 touch down 175 72\n127100 touch up 175 72\n"
                         "129000 touch down 296 218\n129100 touch up 296 218\n"
                         "131000 touch down 300 232\n131100 touch up 300 232\n"
                         "138000 screenshot dressup_stars.png\n";
    // The counting round starts once the dressing room has popped.
    const int counting = 55000;
    const auto at = [&](int t) { return std::to_string(t + counting); };
    script += at(114000) + " screenshot bubbles.png\n" + at(116000) + " button 0x200\n" + at(116050) +
              " button 0\n" + at(118000) + " screenshot back.png\n" + at(160000) + " screenshot stars.png\n" +
              at(167000) + " screenshot podium.png\n" + at(181000) + " screenshot certificate.png\n";
    const int centres[3][2] = {{57, 74}, {161, 46}, {265, 66}};
    for (int t = 117000, i = 0; t < 164000; t += 300, ++i) {
        const int* c = centres[i % 3];
        const std::string xy = " " + std::to_string(c[0]) + " " + std::to_string(c[1]) + "\n";
        script += at(t) + " touch down" + xy + at(t + 50) + " touch up" + xy;
    }
    ASSERT_EQ(0, run(script)) << log;
    EXPECT_NE(log.find("the game ended"), std::string::npos) << "the show popped: " << log;

    const std::vector<uint8_t> parade = shot("parade.png");
    EXPECT_TRUE(near(parade, 160, 60, SHOW_ARENA_SCREEN)) << "the arena";
    EXPECT_FALSE(near(parade, 160, 170, SHOW_ARENA_SCREEN)) << "the player's puppy in front";
    EXPECT_TRUE(near(shot("bath.png"), 300, 20, SHOW_BATH_SCREEN)) << "backstage bath";
    // Every step of the bath keeps the same sign (the four steps in order); the tool
    // of the step under way is lit (its yellow ring), none while the bath waits.
    const std::vector<uint8_t> sign = shot("bath.png");
    const char* const steps[5] = {"bath.png", "bath_waiting.png", "bath_shampoo.png", "bath_rinse.png",
                                  "bath_towel.png"};
    const int lit[5] = {36, -1, 96, 36, 156}; // the lit tool's middle, from the top
    for (int k = 0; k < 5; ++k) {
        const std::vector<uint8_t> step = shot(steps[k]);
        int same = 0;
        for (int y = 15; y < 52; ++y) {
            for (int x = 62; x < 188; ++x) {
                const size_t i = (static_cast<size_t>(y) * 320 + x) * 4;
                same += std::abs(step[i] - sign[i]) + std::abs(step[i + 1] - sign[i + 1]) < 30 ? 1 : 0;
            }
        }
        EXPECT_GT(same, 126 * 37 * 9 / 10) << steps[k] << ": the sign";
        for (int y : {36, 96, 156}) {
            const uint8_t* ring = &step[(static_cast<size_t>(y) * 320 + 5) * 4];
            const bool yellow = ring[0] > 200 && ring[1] > 200 && ring[2] < 100;
            EXPECT_EQ(y == lit[k], yellow) << steps[k] << ": the tool at " << y;
        }
    }

    // The dressing room after the instruction: its wall and the green OK button.
    const std::vector<uint8_t> room = shot("dressup_room.png");
    EXPECT_TRUE(near(room, 300, 20, DRESSUP_SCREEN, 60)) << "the dressing room";
    const uint8_t* ok = &room[(static_cast<size_t>(232) * 320 + 300) * 4];
    EXPECT_GT(ok[1], ok[0] + 40) << "OK at the lower right";
    // The hats window covers the room; then the puppy wears the confirmed hat.
    const std::vector<uint8_t> hats = shot("dressup_hats.png");
    EXPECT_FALSE(near(hats, 300, 60, DRESSUP_SCREEN, 30)) << "the window, not the room";
    const std::vector<uint8_t> hatOn = shot("dressup_hat_on.png");
    EXPECT_TRUE(near(hatOn, 300, 20, DRESSUP_SCREEN, 60)) << "back in the room";
    int changed = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 40; x < 180; ++x) {
            const size_t i = (static_cast<size_t>(y) * 320 + x) * 4;
            changed += std::abs(hatOn[i] - room[i]) + std::abs(hatOn[i + 1] - room[i + 1]) > 60;
        }
    }
    EXPECT_GT(changed, 200) << "a hat on the puppy's head";
    // Three stars in the panel at the bottom.
    const std::vector<uint8_t> dressStars = shot("dressup_stars.png");
    for (int x : {125, 160, 195}) {
        const uint8_t* star = &dressStars[(static_cast<size_t>(197) * 320 + x) * 4];
        EXPECT_GT(star[0], 200) << x;
        EXPECT_GT(star[1], 170) << x;
        EXPECT_LT(star[2], 120) << x;
    }
    // The counting round: three bubbles (pale inside their rims) over the arena; the
    // hint ran the number tutorial of level 1.1 once and the bubbles came back.
    const ScreenColour bubble = {"bubble", 225, 240, 255};
    for (const char* name : {"bubbles.png", "back.png"}) {
        const std::vector<uint8_t> shotRgba = shot(name);
        EXPECT_TRUE(near(shotRgba, 25, 74, bubble)) << name << ": left bubble";
        EXPECT_TRUE(near(shotRgba, 129, 46, bubble)) << name << ": middle bubble";
        EXPECT_TRUE(near(shotRgba, 235, 66, bubble)) << name << ": right bubble";
    }
    const std::string pushed = "PushApp: \"NumberTutorial\" \"tutorialId=MN.1.7&myNum=";
    ASSERT_NE(log.find(pushed), std::string::npos) << log;
    EXPECT_EQ(log.find(pushed), log.rfind(pushed)) << "one tutorial";
    const std::vector<uint8_t> stars = shot("stars.png");
    EXPECT_TRUE(near(stars, 125, 197, ScreenColour{"star", 255, 215, 40})) << "the first star of the panel";
    EXPECT_FALSE(near(stars, 25, 74, bubble)) << "the bubbles are gone";

    const std::vector<uint8_t> podium = shot("podium.png");
    EXPECT_TRUE(near(podium, 160, 60, SHOW_ARENA_SCREEN)) << "the arena";
    const std::vector<uint8_t> certificate = shot("certificate.png");
    EXPECT_FALSE(near(certificate, 160, 150, SHOW_ARENA_SCREEN)) << "the certificate covers the arena";
    const uint8_t* paper = &certificate[(static_cast<size_t>(150) * 320 + 60) * 4];
    EXPECT_GT(paper[0], 200);
    EXPECT_GT(paper[1], 200);

    // Bath one star (nothing scrubbed), dress-up keeps three, counting one to three
    // stars: second place with 15 or 18, or first place with 20 and the counting
    // bonus of 10.
    const std::vector<uint8_t> after = dataBin();
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(0, after[4048]) << "first-show flag cleared";
    const int32_t won = int32At(after, 4044) - int32At(before, 4044);
    if (after[4008] == before[4008] + 1) {
        EXPECT_EQ(30, won) << "first place";
        EXPECT_FALSE(near(podium, 155, 72, SHOW_ARENA_SCREEN)) << "the winner's hat on the podium";
        EXPECT_EQ(before[4009], after[4009]);
    } else {
        EXPECT_EQ(before[4009] + 1, after[4009]) << "one first or second-place trophy more";
        EXPECT_TRUE(won == 15 || won == 18) << won;
        EXPECT_EQ(before[4008], after[4008]);
    }
    EXPECT_EQ(before[4010], after[4010]);
    EXPECT_EQ(int32At(before, 3676) + won, int32At(after, 3676)) << "earnings";
    // One counting round recorded, the level where a new grade-0 profile starts.
    EXPECT_EQ(1, int32At(after, 4068)) << "rounds counted";
    EXPECT_EQ(1, int32At(after, 4088)) << "record count";
    EXPECT_EQ(0, int32At(after, 4060)) << "level";
    // The saved outfit is the puppy's own again (none), and one outfit was judged.
    EXPECT_EQ(0, after[4 + 4 + 4 + 3 * 11 * 4 + 3 * 16 + 6 * 3 * 128]) << "no hat";
    EXPECT_EQ(0, after[2496 + 3 * 128]) << "no glasses";
    EXPECT_EQ(int32At(before, 3700) + 1, int32At(after, 3700)) << "outfits judged";

    // A second show: Enter skips the parade (the developer switch allows it in the
    // first show too; the rule without it is in the game tests), the bath follows,
    // and leaving the bath ends the show with nothing won.
    const std::string second = "2000 button 0x10\n2050 button 0\n"
                               "5000 screenshot skipped.png\n"
                               "6000 button 0x100\n6050 button 0\n";
    ASSERT_EQ(0, run(second)) << log;
    EXPECT_NE(log.find("the game ended"), std::string::npos) << log;
    EXPECT_TRUE(near(shot("skipped.png"), 300, 20, SHOW_BATH_SCREEN)) << "the bath, not the parade";
    const std::vector<uint8_t> last = dataBin();
    EXPECT_EQ(int32At(after, 4044), int32At(last, 4044));
    EXPECT_EQ(after[4008], last[4008]);
}

} // namespace
