// Scripted host runs of the developer menu (from the town map, with a lesson) and
// of each developer state that a start name opens.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

class DeveloperMenuHostRun : public HostRunFixture {
protected:
    DeveloperMenuHostRun() : HostRunFixture("devmenu") {}

    int run(const std::string& script, const std::string& extra)
    {
        writeScript(script);
        return runHost("--headless --virtual-clock --developer " + outOption() + " " + scriptOption() + " " + extra,
                       log);
    }

    std::string log;
};

int countNear(const std::vector<uint8_t>& rgba, const ScreenColour& c, int tolerance)
{
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        n += std::abs(rgba[i] - c.r) <= tolerance && std::abs(rgba[i + 1] - c.g) <= tolerance &&
                     std::abs(rgba[i + 2] - c.b) <= tolerance
                 ? 1
                 : 0;
    }
    return n;
}

int mapPixels(const std::vector<uint8_t>& rgba)
{
    return countPixels(rgba, isMapGround);
}

// Pixels (out of 320 x 240) that differ from the top-left one.
int notLikeTheCorner(const std::vector<uint8_t>& rgba)
{
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        n += (rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2]) ? 1 : 0;
    }
    return n;
}

} // namespace

// Title -> play -> house -> kitchen door -> map; both shoulders open the menu; up
// micro and go open lesson 1_1_2; back returns to the menu (1 1 2), back again to
// the map.
TEST_F(DeveloperMenuHostRun, TheMapOpensTheMenuWhichOpensALessonAndComesBack)
{
    makeSave(TOUR_DONE_SAVE);
    // Screen y from the top: up micro at (258, 59), go at (212, 185).
    const std::string script = TITLE_TO_MAP +
                               "22500 screenshot map.png\n"
                               "23000 button 0xC0\n"
                               "23050 button 0\n"
                               "25000 screenshot menu.png\n"
                               "25500 touch down 258 59\n"
                               "25550 touch up 258 59\n"
                               "25700 screenshot menu_112.png\n"
                               "26000 touch down 212 185\n"
                               "26050 touch up 212 185\n"
                               "31000 screenshot lesson.png\n"
                               "31500 button 0x100\n"
                               "31550 button 0\n"
                               "34000 screenshot menu_again.png\n"
                               "34500 button 0x100\n"
                               "34550 button 0\n"
                               "38000 screenshot map_again.png\n"
                               "38500 quit\n";
    ASSERT_EQ(0, run(script, "--player 0")) << log;
    const char* const names[] = {"map.png", "menu.png", "menu_112.png", "lesson.png", "menu_again.png",
                                 "map_again.png"};
    std::vector<std::vector<uint8_t>> shots(6);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(load(names[i], shots[static_cast<size_t>(i)])) << names[i];
        keep(names[i], std::string("devmenu_") + names[i]);
    }
    EXPECT_GT(mapPixels(shots[0]), 320 * 240 / 4) << "the map";
    EXPECT_GT(countNear(shots[1], CHEAT_MENU_SCREEN, 4), 320 * 240 / 3) << "the menu's background";
    EXPECT_NE(shots[1], shots[2]) << "the micro number changed";
    EXPECT_LT(countNear(shots[3], CHEAT_MENU_SCREEN, 4), 100) << "the lesson covers the menu";
    EXPECT_GT(countNear(shots[3], SIDEWALK_SCREEN, 40), 500) << "the sidewalk";
    EXPECT_EQ(shots[2], shots[4]) << "the menu again with 1 1 2";
    EXPECT_GT(mapPixels(shots[5]), 320 * 240 / 4) << "back on the map";
}

// Each start name runs 3 s and ends by its back button (the sandbox by the script's
// quit); only the sandbox shows nothing but the clear colour.
TEST_F(DeveloperMenuHostRun, EachStartNameRunsAndEnds)
{
    // A player with two puppies (the collision test runs the second one).
    makeSave("--puppy 0 Rex Pepper --puppy 1 Bo --tutorial 1 --tutorial 17 --tutorial 18 --tutorial 19");
    const char* const states[] = {"developer-menu", "collision-test", "math-prototype", "picker",
                                  "puppy-picker-test", "puppy-yard", "sandbox"};
    for (const char* state : states) {
        const bool sandbox = std::string(state) == "sandbox";
        const std::string script = std::string("3000 screenshot shot.png\n") +
                                   (sandbox ? "3100 button 0x100\n3150 button 0\n3300 screenshot still.png\n3400 quit\n"
                                            : "3100 button 0x100\n3150 button 0\n3600 quit\n");
        ASSERT_EQ(0, run(script, std::string("--player 0 --start-state ") + state)) << state << "\n" << log;
        std::vector<uint8_t> shot;
        ASSERT_TRUE(load("shot.png", shot)) << state;
        keep("shot.png", std::string("devstate_") + state + ".png");
        if (sandbox) {
            EXPECT_EQ(0, notLikeTheCorner(shot)) << "the sandbox shows only the clear colour";
            std::vector<uint8_t> still;
            EXPECT_TRUE(load("still.png", still)) << "the back button does not leave the sandbox";
        } else {
            EXPECT_GT(notLikeTheCorner(shot), 320 * 240 / 50) << state;
            EXPECT_NE(std::string::npos, log.find("the game ended at 3")) << state << ": ended by the back button\n"
                                                                            << log;
        }
        std::system(("rm -rf '" + dir + "/out'").c_str());
    }
}
