// The training centre and the dog show reached along the game's own road: the host
// program on the generated sample title, headless on the virtual clock, from the title
// menu through the house's kitchen door to the town map, its spot, and back.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class RoadHostRun : public HostRunFixture {
protected:
    RoadHostRun() : HostRunFixture("road") {}

    void SetUp() override
    {
        HostRunFixture::SetUp();
        // A returning player: one puppy, the house tutorial and the map's tour done.
        makeSave(TOUR_DONE_SAVE);
    }

    int run(const std::string& script)
    {
        writeScript(script);
        return runHost("--headless --virtual-clock " + outOption() + " --player 0 " + scriptOption(), log);
    }

    // Loads a screenshot and keeps a copy in the build for a look.
    std::vector<uint8_t> shot(const std::string& prefix, const std::string& name)
    {
        std::vector<uint8_t> rgba = HostRunFixture::shot(name);
        keep(name, prefix + name);
        return rgba;
    }

    std::string log;
};

bool near(const uint8_t* p, const ScreenColour& c, int by)
{
    return std::abs(p[0] - c.r) <= by && std::abs(p[1] - c.g) <= by && std::abs(p[2] - c.b) <= by;
}

bool isGymWall(const uint8_t* p)
{
    return near(p, GYM_SCREEN, 20);
}

// The gym's mat floor, drawn darker than it is painted.
bool isGymFloor(const uint8_t* p)
{
    return std::abs(p[0] - GYM_FLOOR.r * 7 / 10) <= 20 && std::abs(p[1] - GYM_FLOOR.g * 7 / 10) <= 20 &&
           std::abs(p[2] - GYM_FLOOR.b * 7 / 10) <= 20;
}

// Title, play, the house, its kitchen door out to the map at the house's spot.
const std::string TO_THE_MAP = TITLE_TO_MAP + "22500 screenshot map.png\n";

} // namespace

// From the house's spot right three times (the clothing store, a meeting spot, the
// training centre); a touch at the screen centre enters the training centre: its
// wall, its floor and two puppies (the player's and the teacher).  Once the
// introduction has let input in, back (0x100) leaves it for the map.
TEST_F(RoadHostRun, TheTrainingCentreFromTheMapAndBack)
{
    const std::string script = TO_THE_MAP +
                               "23000 button 0x4\n"
                               "23050 button 0\n"
                               "26000 button 0x4\n"
                               "26050 button 0\n"
                               "29000 button 0x4\n"
                               "29050 button 0\n"
                               "32000 screenshot gym_spot.png\n"
                               "32500 touch down 160 120\n"
                               "32550 touch up 160 120\n"
                               "40000 screenshot gym.png\n"
                               "50000 screenshot gym_quiet.png\n"
                               "50500 button 0x100\n"
                               "50550 button 0\n"
                               "54000 screenshot map_after.png\n"
                               "54500 quit\n";
    ASSERT_EQ(0, run(script)) << log;
    const std::vector<uint8_t> map = shot("road_gym_", "map.png");
    const std::vector<uint8_t> spot = shot("road_gym_", "gym_spot.png");
    const std::vector<uint8_t> gym = shot("road_gym_", "gym.png");
    const std::vector<uint8_t> quiet = shot("road_gym_", "gym_quiet.png");
    const std::vector<uint8_t> after = shot("road_gym_", "map_after.png");

    EXPECT_GT(countPixels(map, isMapGround), 320 * 240 / 4) << "the map";
    EXPECT_GT(countPixels(spot, isMapGround), 320 * 240 / 8) << "the map at the training centre";
    for (const std::vector<uint8_t>* room : {&gym, &quiet}) {
        EXPECT_TRUE(isGymWall(pixel(*room, 10, 10))) << "the training centre's wall";
        EXPECT_TRUE(isGymWall(pixel(*room, 310, 10)));
        EXPECT_TRUE(isGymFloor(pixel(*room, 160, 230))) << "its floor";
        EXPECT_EQ(0, countPixels(*room, isMapGround)) << "no map";
    }
    for (int x : {80, 225}) {
        const uint8_t* puppy = pixel(gym, x, 170);
        EXPECT_FALSE(isGymWall(puppy) || isGymFloor(puppy)) << "a puppy at x " << x;
    }
    EXPECT_GT(countPixels(after, isMapGround), 320 * 240 / 8) << "back on the map";
    EXPECT_EQ(0, countPixels(after, isGymWall)) << "the training centre is gone";
}

// From the house's spot up to the dog show; a touch at the screen centre enters the
// show, whose parade starts in the arena; back (0x100) quits the show to the map.
TEST_F(RoadHostRun, TheDogShowFromTheMapAndBack)
{
    const std::string script = TO_THE_MAP +
                               "23000 button 0x1\n"
                               "23050 button 0\n"
                               "26000 screenshot show_spot.png\n"
                               "26500 touch down 160 120\n"
                               "26550 touch up 160 120\n"
                               "36000 screenshot parade.png\n"
                               "37000 button 0x100\n"
                               "37050 button 0\n"
                               "41000 screenshot map_after.png\n"
                               "41500 quit\n";
    ASSERT_EQ(0, run(script)) << log;
    const std::vector<uint8_t> map = shot("road_show_", "map.png");
    const std::vector<uint8_t> spot = shot("road_show_", "show_spot.png");
    const std::vector<uint8_t> parade = shot("road_show_", "parade.png");
    const std::vector<uint8_t> after = shot("road_show_", "map_after.png");

    EXPECT_GT(countPixels(map, isMapGround), 320 * 240 / 4) << "the map";
    EXPECT_GT(countPixels(spot, isMapGround), 320 * 240 / 8) << "the map at the dog show";
    EXPECT_TRUE(near(pixel(parade, 160, 60), SHOW_ARENA_SCREEN, 40)) << "the arena";
    EXPECT_FALSE(near(pixel(parade, 160, 170), SHOW_ARENA_SCREEN, 40)) << "the player's puppy in front";
    EXPECT_EQ(0, countPixels(parade, isMapGround)) << "no map";
    EXPECT_GT(countPixels(after, isMapGround), 320 * 240 / 8) << "back on the map";
}
