// The training centre in a scripted headless run on the virtual clock: started
// through the host's developer start state, with a returning player's save written by
// makesave.  The introduction with the door hint, a lesson's demonstration, the
// tracing face opened by the whistle, back out of it, the hint with the whistle's and
// the door's sparkles, and a tap at the door sparkle's middle leaves and ends the run.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class TrainingCentreRun : public HostRunFixture {
protected:
    TrainingCentreRun() : HostRunFixture("gym") {}

    int run(const std::string& script)
    {
        writeScript(script);
        return runHost("--player 0 --headless --virtual-clock --developer --start-state training-centre " +
                           outOption() + " " + scriptOption() + " --frames 4000",
                       log);
    }

    std::vector<uint8_t> shot(const std::string& name)
    {
        std::vector<uint8_t> rgba = HostRunFixture::shot(name);
        // Kept for a look.
        keep(name, name);
        return rgba;
    }

    static bool near(const uint8_t* p, int r, int g, int b, int tolerance)
    {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    static bool isWall(const uint8_t* p) { return near(p, GYM_SCREEN.r, GYM_SCREEN.g, GYM_SCREEN.b, 20); }
    // The mat floor, drawn darker than it is painted.
    static bool isFloor(const uint8_t* p)
    {
        return near(p, GYM_FLOOR.r * 7 / 10, GYM_FLOOR.g * 7 / 10, GYM_FLOOR.b * 7 / 10, 20);
    }
    // Share of the box's pixels that differ between two frames.
    static double changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = pixel(a, x, y);
                const uint8_t* q = pixel(b, x, y);
                n += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
            }
        }
        return static_cast<double>(n) / ((x1 - x0) * (y1 - y0));
    }

    std::string log;
};

// Screen points (from the top left): the teacher's body, the whistle at the top right,
// the door sparkle's middle (its place (60, 125) up from the bottom, plus half its
// 48-pixel frame, which hangs 12 below the place).
const char* const SCRIPT = "2000 screenshot gym_intro.png\n"
                           "6000 screenshot gym_door_hint.png\n"
                           "9000 touch down 231 175\n"
                           "9050 touch up 231 175\n"
                           "14000 screenshot gym_demo.png\n"
                           "24000 touch down 275 50\n"
                           "24050 touch up 275 50\n"
                           "34000 screenshot gym_tracing.png\n"
                           "35000 button 0x100\n"
                           "35050 button 0\n"
                           "36000 screenshot gym_back.png\n"
                           "36500 button 0x200\n"
                           "36550 button 0\n"
                           "40500 screenshot gym_whistle_sparkle.png\n"
                           "43000 screenshot gym_door_sparkle.png\n"
                           "45000 touch down 84 103\n"
                           "45050 touch up 84 103\n";

} // namespace

TEST_F(TrainingCentreRun, IntroductionLessonTracingAndLeaving)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1 --tutorial 18 --tutorial 19");
    ASSERT_EQ(run(SCRIPT), 0) << log;
    EXPECT_NE(log.find("the game ended at "), std::string::npos) << "the door leaves the room: " << log;

    const std::vector<uint8_t> intro = shot("gym_intro.png");
    const std::vector<uint8_t> hint = shot("gym_door_hint.png");
    const std::vector<uint8_t> demo = shot("gym_demo.png");
    const std::vector<uint8_t> tracing = shot("gym_tracing.png");
    const std::vector<uint8_t> back = shot("gym_back.png");
    const std::vector<uint8_t> whistle = shot("gym_whistle_sparkle.png");
    const std::vector<uint8_t> door = shot("gym_door_sparkle.png");

    // The room in the training centre's colour, its floor, and two puppies on it.
    EXPECT_TRUE(isWall(pixel(intro, 10, 10)));
    EXPECT_TRUE(isWall(pixel(intro, 310, 10)));
    EXPECT_TRUE(isFloor(pixel(intro, 160, 230)));
    for (int x : {80, 225}) {
        const uint8_t* puppy = pixel(intro, x, 170);
        EXPECT_FALSE(isWall(puppy) || isFloor(puppy)) << "a puppy at x " << x;
    }
    // The door sparkle during the door hint, and only then.
    EXPECT_GT(changed(intro, hint, 50, 80, 130, 140), 0.02);
    EXPECT_LT(changed(intro, hint, 150, 0, 320, 240), 0.02);
    // The teacher shows the trick.
    EXPECT_GT(changed(intro, demo, 190, 90, 260, 220), 0.01);
    // The tracing face covers the room, the whistle included.
    EXPECT_FALSE(isWall(pixel(tracing, 10, 60)));
    EXPECT_FALSE(isFloor(pixel(tracing, 160, 230)));
    EXPECT_FALSE(near(pixel(tracing, 275, 50), pixel(intro, 275, 50)[0], pixel(intro, 275, 50)[1],
                      pixel(intro, 275, 50)[2], 10));
    // Back closes it; the room again.
    EXPECT_TRUE(isWall(pixel(back, 10, 60)));
    EXPECT_TRUE(isFloor(pixel(back, 160, 230)));
    // The hint sparkles the whistle during its last line, then the door.
    EXPECT_GT(changed(back, whistle, 270, 20, 320, 70), 0.1) << "the whistle's sparkle";
    EXPECT_LT(changed(back, whistle, 60, 80, 110, 130), 0.05);
    EXPECT_GT(changed(back, door, 60, 80, 110, 130), 0.1) << "the door's sparkle";
    EXPECT_LT(changed(back, door, 270, 20, 320, 70), 0.05);
}
