// Scripted runs of the developer test states through the host's start hook,
// headless on the virtual clock.  The same options run them in a window.
#include "HostRunFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Half-open pixel rectangle [x0,x1) by [y0,y1), with y counted from the top of the 320 by 240
// screen.
struct Box {
    int x0, y0, x1, y1;
};

class DeveloperRun : public HostRunFixture {
protected:
    DeveloperRun() : HostRunFixture("dev") {}

    // Runs the host with the script's lines; returns the exit code, output in `log`.
    // With no player selected each run starts afresh: the two runs of one test see
    // the same puppy.
    int run(const std::string& startState, const std::string& script, const std::string& extra = "")
    {
        // The script file is written before the host starts, and the host reads it through
        // scriptOption().
        writeScript(script);
        return runHost("--player 3 --headless --virtual-clock --developer --start-state " + startState + " " +
                           outOption() + " " + scriptOption() + " " + extra,
                       log);
    }

    // Compares only red, green and blue, so alpha differences never count as a change.
    static bool same(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

    // Share (0..1) of the box's pixels that differ between two frames.
    static double changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Box box)
    {
        // Counts the pixels in the box that differ between the two frames and divides by the box
        // area; for example, 32 differing pixels in a 40 by 20 box give 0.04.
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                n += same(pixel(a, x, y), pixel(b, x, y)) ? 0 : 1;
            }
        }
        return static_cast<double>(n) / ((box.x1 - box.x0) * (box.y1 - box.y0));
    }

    // Share of the box's pixels of the given colour.
    static double share(const std::vector<uint8_t>& rgba, const uint8_t* colour, Box box)
    {
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                n += same(pixel(rgba, x, y), colour) ? 1 : 0;
            }
        }
        return static_cast<double>(n) / ((box.x1 - box.x0) * (box.y1 - box.y0));
    }

    std::string log;
};

// Below the readout.
const Box VIEW = {0, 60, 320, 240};

// The first run hides the scene, so every pixel unlike the bottom-right clear colour belongs to
// the husky. The second run touches the centre of that bounding box, which relies on the husky
// standing in the same place in both runs.
TEST_F(DeveloperRun, LoadSceneTestOrbitsHidesSlidesStopsTheWalkAndEnds)
{
    // First run: hide the scene to find the husky on the clear colour.
    ASSERT_EQ(run("load-scene-test", "1500 button 0x20\n1550 button 0\n1600 screenshot find.png\n1700 quit\n"), 0)
        << log;
    const std::vector<uint8_t> find = shot("find.png");
    const uint8_t* clear = pixel(find, 319, 239);
    // Starts inverted so that the first hit sets all four edges. If no pixel is found, x0 stays
    // 320 and x1 stays 0, and the assertion below fails.
    Box puppy = {320, 240, 0, 0};
    for (int y = VIEW.y0; y < VIEW.y1; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (!same(pixel(find, x, y), clear)) {
                puppy = {std::min(puppy.x0, x), std::min(puppy.y0, y), std::max(puppy.x1, x + 1),
                         std::max(puppy.y1, y + 1)};
            }
        }
    }
    ASSERT_LT(puppy.x0, puppy.x1) << "the husky is drawn";
    // The centre of the box is where the script touches to stop the walk.
    const int px = (puppy.x0 + puppy.x1) / 2;
    const int py = (puppy.y0 + puppy.y1) / 2;

    std::ostringstream script;
    script << "1500 screenshot loaded.png\n"
              "1600 screenshot walk_a.png\n"
              "1850 screenshot walk_b.png\n"
           << "1900 touch down " << px << " " << py << "\n"
           << "1950 touch up " << px << " " << py << "\n"
           << "2100 screenshot stop_a.png\n"
              "2350 screenshot stop_b.png\n"
              "2400 button 0x4\n"
              "3400 button 0\n"
              "3450 screenshot orbit.png\n"
              "3500 button 0x20\n"
              "3550 button 0\n"
              "3600 screenshot hidden.png\n"
              "3650 button 0x20\n"
              "3700 button 0\n"
              "3720 screenshot before_slide.png\n"
              "3750 button 0x80\n"
              "4250 button 0\n"
              "4300 screenshot slide.png\n"
              "4400 button 0x100\n"
              "4450 button 0\n";
    ASSERT_EQ(run("load-scene-test", script.str()), 0) << log;
    EXPECT_NE(log.find("the game ended"), std::string::npos) << log;

    const std::vector<uint8_t> loaded = shot("loaded.png");
    const Box ground = {0, 130, 320, 240};
    EXPECT_LT(share(loaded, clear, ground), 0.01) << "sidewalk and husky, not the clear colour";
    // The husky's box grown by 4 pixels on each side and clipped to the screen, so movement at its
    // edges still counts.
    const Box around = {std::max(0, puppy.x0 - 4), std::max(0, puppy.y0 - 4), std::min(320, puppy.x1 + 4),
                        std::min(240, puppy.y1 + 4)};
    EXPECT_GT(changed(shot("walk_a.png"), shot("walk_b.png"), around), 0.02) << "the husky walks";
    // Exactly zero: after the touch, not one pixel near the husky may change.
    EXPECT_EQ(changed(shot("stop_a.png"), shot("stop_b.png"), around), 0.0) << "the touch stopped the walk";
    EXPECT_GT(changed(loaded, shot("orbit.png"), VIEW), 0.3) << "1 s of 0x4 turns the view";
    EXPECT_GT(share(shot("hidden.png"), clear, VIEW), 0.9) << "0x20 hides the scene";
    EXPECT_GT(changed(shot("before_slide.png"), shot("slide.png"), VIEW), 0.1) << "0x80 slides the view";
}

// The script hides and restores the menu, then clicks PROPS and the three PUP boxes. Each later
// screenshot is compared with an earlier one only inside the box that the switch should affect.
TEST_F(DeveloperRun, FpsTestShowsTheHouseAndItsSwitchesWork)
{
    // Screen rows from the top: the check boxes sit along the top edge (y 6..34),
    // PUP 1..3 and PROPS centred at x 97, 159, 221 and 283.
    const std::string script = "500 screenshot calculating.png\n"
                               "2500 screenshot house.png\n"
                               "2600 button 0x200\n"
                               "2650 button 0\n"
                               "2700 screenshot no_menu.png\n"
                               "2800 button 0x200\n"
                               "2850 button 0\n"
                               "2900 touch down 283 20\n"
                               "2950 touch up 283 20\n"
                               "3000 screenshot no_props.png\n"
                               "3100 touch down 97 20\n"
                               "3150 touch up 97 20\n"
                               "3200 touch down 159 20\n"
                               "3250 touch up 159 20\n"
                               "3300 touch down 221 20\n"
                               "3350 touch up 221 20\n"
                               "3400 screenshot no_puppies.png\n"
                               "3500 button 0x100\n"
                               "3550 button 0\n";
    ASSERT_EQ(run("fps-test", script), 0) << log;
    EXPECT_NE(log.find("the game ended"), std::string::npos) << log;

    const std::vector<uint8_t> house = shot("house.png");
    const Box menu = {6, 8, 314, 32};
    const Box room = {0, 40, 320, 240};
    const Box props = {30, 60, 300, 135};
    const Box puppies = {120, 145, 310, 185};
    const Box meter = {0, 0, 200, 34};
    EXPECT_GT(changed(shot("calculating.png"), house, meter), 0.01) << "the meter refreshed";
    EXPECT_GT(changed(house, shot("no_menu.png"), menu), 0.3) << "0x200 hides the menu";
    const std::vector<uint8_t> noProps = shot("no_props.png");
    EXPECT_GT(changed(house, noProps, props), 0.1) << "the props box hides the props";
    // The bottom 40 rows must stay almost unchanged when the props are hidden.
    EXPECT_LT(changed(house, noProps, {0, 200, 320, 240}), 0.01) << "the floor stays";
    EXPECT_GT(changed(noProps, shot("no_puppies.png"), puppies), 0.05) << "three puppies were drawn";
    // The house: no flat screen.
    const uint8_t* first = pixel(house, 160, 60);
    EXPECT_LT(share(house, first, room), 0.8);
}

} // namespace
