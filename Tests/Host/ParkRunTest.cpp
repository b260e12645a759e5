// The dog park end to end: the host program on the generated sample title,
// headless on the virtual clock, along the game's road from the title menu.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ParkHostRun : public HostRunFixture {
protected:
    ParkHostRun() : HostRunFixture("park") {}

    // A returning player: one named puppy, the house tutorial and both parts of
    // the map's tour done.
    void returningPlayer() { makeSave(TOUR_DONE_SAVE); }

    int run(const std::string& script, std::string& output)
    {
        writeScript(script);
        return runHost("--headless --virtual-clock " + outOption() + " --player 0 " + scriptOption(), output);
    }
};

bool near(const uint8_t* p, const ScreenColour& c, int tolerance)
{
    return std::abs(p[0] - c.r) < tolerance && std::abs(p[1] - c.g) < tolerance && std::abs(p[2] - c.b) < tolerance;
}

int count(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1, bool (*test)(const uint8_t*))
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += test(&rgba[(static_cast<size_t>(y) * 320 + x) * 4]) ? 1 : 0;
        }
    }
    return n;
}

bool isParkWall(const uint8_t* p)
{
    return near(p, PARK_SCREEN, 25);
}

// The lawn's green, drawn lit.
bool isLawn(const uint8_t* p)
{
    return p[1] > p[0] + 40 && p[1] > p[2] + 40;
}

// The puppies' white and grey.
bool isPuppy(const uint8_t* p)
{
    return std::abs(p[0] - p[1]) < 20 && std::abs(p[1] - p[2]) < 20 && p[0] > 90;
}

// The ball's red.
bool isBall(const uint8_t* p)
{
    return p[0] > 150 && p[1] < 80 && p[2] < 80;
}

int32_t puppyPoints(const std::string& dataFolder)
{
    const std::vector<uint8_t> b = readFile(dataFolder + "/data.bin");
    const size_t at = 4040;
    if (b.size() < at + 4) {
        return -1;
    }
    return int32At(b, at);
}

} // namespace

// A returning player along the game's road: title, play, the house's kitchen door,
// the map; up to the dog show, right to the adoption centre, right to the park, each
// after its glide; a touch at the screen centre enters the park (its far wall, three
// puppies).  The ball is dragged up the screen and let go: it flies, the player's
// puppy fetches it and brings it back (the first fetch earns a puppy point, saved
// when the park exits); the whistle calls the puppies and opens the trick menu, back
// closes it; the exit sign leads back to the map.
TEST_F(ParkHostRun, ReturningPlayerGoesToTheParkAndPlaysFetch)
{
    returningPlayer();
    const int32_t pointsBefore = puppyPoints(dir + "/data/player0");
    ASSERT_GE(pointsBefore, 0);
    const std::string script = TITLE_TO_MAP +
                               "22500 screenshot map.png\n"
                               "23000 button 0x1\n" // the dog show
                               "23050 button 0\n"
                               "25500 button 0x4\n" // the adoption centre
                               "25550 button 0\n"
                               "28000 button 0x4\n" // the park
                               "28050 button 0\n"
                               "30500 screenshot park_view.png\n"
                               "31000 touch down 160 120\n"
                               "31050 touch up 160 120\n"
                               "40000 screenshot park.png\n"
                               "40500 touch down 168 220\n" // the ball, dragged up the screen and let go
                               "40520 touch move 168 214\n"
                               "40540 touch up 170 150\n"
                               "41000 screenshot ball_flying.png\n"
                               "42500 screenshot fetching.png\n"
                               "49000 screenshot ball_back.png\n"
                               "49500 touch down 290 50\n" // the whistle
                               "49550 touch up 290 50\n"
                               "55000 screenshot called.png\n"
                               "55500 button 0x100\n" // the trick menu closes: everyone wanders
                               "55550 button 0\n"
                               "57000 screenshot released.png\n"
                               "57500 touch down 285 130\n" // the exit sign
                               "57550 touch up 285 130\n"
                               "60000 screenshot map_again.png\n"
                               "60500 quit\n";
    std::string output;
    ASSERT_EQ(0, run(script, output)) << output;
    const std::vector<std::string> names = {"map.png",      "park_view.png", "park.png",     "ball_flying.png",
                                            "fetching.png", "ball_back.png", "called.png",    "released.png", "map_again.png"};
    keepScreenshots("park_", names);
    std::vector<uint8_t> map, view, park;
    ASSERT_TRUE(load("map.png", map));
    ASSERT_TRUE(load("park_view.png", view));
    ASSERT_TRUE(load("park.png", park));
    std::vector<uint8_t> flying, fetching, back, called, released, mapAgain;
    ASSERT_TRUE(load("ball_flying.png", flying));
    ASSERT_TRUE(load("fetching.png", fetching));
    ASSERT_TRUE(load("ball_back.png", back));
    ASSERT_TRUE(load("called.png", called));
    ASSERT_TRUE(load("released.png", released));
    ASSERT_TRUE(load("map_again.png", mapAgain));
    EXPECT_GT(count(map, 0, 0, 320, 240, isMapGround), 320 * 240 / 4) << "the map";
    EXPECT_GT(count(view, 0, 0, 320, 240, isMapGround), 320 * 240 / 4) << "the map at the park";
    for (const auto* shot : {&park, &flying, &fetching, &back}) {
        EXPECT_GT(count(*shot, 0, 0, 320, 110, isParkWall), 320 * 110 / 2) << "the park's far wall";
        EXPECT_GT(count(*shot, 0, 120, 320, 240, isPuppy), 1500) << "puppies on the lawn";
    }
    EXPECT_GT(count(park, 150, 205, 190, 235, isBall), 200) << "the ball at its home spot, big enough to find";
    EXPECT_EQ(0, count(flying, 150, 205, 190, 235, isBall)) << "the ball has left";
    EXPECT_GT(count(flying, 100, 60, 240, 200, isBall), 5) << "the ball in the air";
    EXPECT_EQ(pointsBefore + 1, puppyPoints(dir + "/data/player0")) << "brought back: the first fetch's point";
    // The whistle calls the puppies and the trick menu covers the front of the lawn;
    // back closes it and everyone wanders again.
    EXPECT_LT(count(called, 0, 160, 320, 240, isLawn), 320 * 80 / 10) << "the trick menu";
    EXPECT_GT(count(released, 0, 160, 320, 240, isLawn), 320 * 80 / 2) << "the menu closed";
    EXPECT_GT(count(released, 0, 0, 320, 110, isParkWall), 320 * 110 / 2) << "still in the park";
    EXPECT_GT(count(mapAgain, 0, 0, 320, 240, isMapGround), 320 * 240 / 4) << "the exit sign leads to the map";
}
