// The house drawn headless: the room in the house colour, with and without a puppy.

#include "HouseKit.h"

#include "Puppy/Puppy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Tolvane;
using HouseTest::HouseRun;

namespace {

// The frame after loading, and the path of its screenshot.
std::vector<uint8_t> houseFrame(int puppies, const std::string& name)
{
    HouseRun h(puppies, true);
    h.start();
    h.run.frame();
    h.run.frame();
    EXPECT_FALSE(h.run.screenshot(name).empty());
    return h.run.frameRGBA();
}

std::array<int, 4> at(const std::vector<uint8_t>& rgba, int x, int y)
{
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void expectNear(const std::array<int, 4>& p, int r, int g, int b, const char* where)
{
    EXPECT_NEAR(p[0], r, 24) << where;
    EXPECT_NEAR(p[1], g, 24) << where;
    EXPECT_NEAR(p[2], b, 24) << where;
}

} // namespace

TEST(HouseShot, TheRoomInTheHouseColourAndAPuppyInIt)
{
    const std::vector<uint8_t> room = houseFrame(0, "house_room_only.png");
    const std::vector<uint8_t> withPuppy = houseFrame(1, "house_one_puppy.png");
    ASSERT_EQ(room.size(), withPuppy.size());
    ASSERT_EQ(320u * 240u * 4u, room.size());

    // The back wall at the top corners, the floor at the bottom corners.
    for (const std::vector<uint8_t>* frame : {&room, &withPuppy}) {
        expectNear(at(*frame, 10, 10), 205, 160, 110, "wall, top left");
        expectNear(at(*frame, 310, 10), 205, 160, 110, "wall, top right");
        expectNear(at(*frame, 10, 230), 82, 54, 34, "floor, bottom left"); // lit from above: darker
    }

    // The puppy (at x -300, the view's centre) changes the middle of the picture.
    int changed = 0;
    for (int y = 60; y < 240; ++y) {
        for (int x = 100; x < 220; ++x) {
            const std::array<int, 4> a = at(room, x, y), b = at(withPuppy, x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 40) {
                ++changed;
            }
        }
    }
    EXPECT_GT(changed, 400);
}
