// The house's care end to end: a returning player pans to the food bowl, touches
// it, the food is poured and a puppy eats; the counted feeding is saved.
#include "HostRunFixture.h"
#include "screen_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class HouseCareRun : public HostRunFixture {
protected:
    HouseCareRun() : HostRunFixture("care") {}

    // Runs the host headless on the virtual clock; returns the exit code.
    int run(const std::string& extra)
    {
        return runHost("--headless --virtual-clock " + outOption() + " " + extra, output);
    }

    std::vector<uint8_t> shot(const std::string& name)
    {
        std::vector<uint8_t> rgba = HostRunFixture::shot(name);
        keep(name, "care_" + name);
        return rgba;
    }

    // Pixels of the box close to the colour.
    static int count(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1, int r, int g, int b, int tol)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4];
                n += std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol ? 1 : 0;
            }
        }
        return n;
    }

    // Pixels of the box that differ between two frames.
    static int changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4;
                n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
            }
        }
        return n;
    }

    int32_t savedInt(std::size_t offset) const
    {
        const std::vector<uint8_t> bytes = dataBin();
        if (bytes.size() < offset + 4) {
            return -1;
        }
        return int32At(bytes, offset);
    }

    std::string output;
};

} // namespace

// A returning player (one puppy, tutorial done): title, play, the house; the right
// arrow held pans the view to the food bowl; the bowl is touched; the pouring
// picture shows; 2000 ms later the puppy runs to the bowl and eats.  After the run
// data.bin holds one counted feeding (offset 3664).
TEST_F(HouseCareRun, TheBowlIsFilledAndAPuppyEats)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    std::ofstream(dir + "/script.txt") << "13000 button 0x10\n"
                                          "13050 button 0\n"
                                          "19000 screenshot house.png\n"
                                          "19100 touch down 298 164\n"
                                          "26100 touch up 298 164\n"
                                          "26500 screenshot bowl.png\n"
                                          "27000 touch down 158 195\n"
                                          "27050 touch up 158 195\n"
                                          "27500 screenshot pour.png\n"
                                          "39000 screenshot eating.png\n"
                                          "40000 quit\n";
    ASSERT_EQ(0, run("--player 0 --script '" + dir + "/script.txt' --frames 4000")) << output;

    const std::vector<uint8_t> house = shot("house.png");
    const std::vector<uint8_t> bowl = shot("bowl.png");
    const std::vector<uint8_t> pour = shot("pour.png");
    const std::vector<uint8_t> eating = shot("eating.png");
    EXPECT_GT(count(house, 0, 0, 320, 40, HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b, 20), 5000) << "the house";
    // The red bowl in the middle once the view has panned.
    EXPECT_GT(count(bowl, 100, 120, 220, 220, 220, 40, 40, 60), 100) << "the food bowl in view";
    // The pouring picture (brown food) over the bowl, and then gone.
    EXPECT_GT(count(pour, 80, 40, 240, 200, 190, 120, 60, 30), 50) << "the pouring picture";
    EXPECT_EQ(0, count(eating, 80, 40, 240, 200, 190, 120, 60, 30) > 50 ? 1 : 0) << "the picture has gone";
    // The puppy stands at the bowl, where the room showed before.
    EXPECT_GT(changed(bowl, eating, 140, 90, 200, 180), 1000) << "the puppy at the bowl";
    EXPECT_EQ(1, savedInt(3664)) << "one counted feeding";
}

// The toy box: touched, it opens with the owned toys; the duck chosen lies on the
// floor; touched, the puppy runs beside it and plays, and the duck slides away.
TEST_F(HouseCareRun, AToyFromTheToyBoxIsPlayedWith)
{
    makeSave("--puppy 0 Rex Pepper --tutorial 1");
    std::ofstream(dir + "/script.txt") << "13000 button 0x10\n"
                                          "13050 button 0\n"
                                          "19000 touch down 240 145\n"
                                          "19050 touch up 240 145\n"
                                          "20000 screenshot box.png\n"
                                          "20500 touch down 217 172\n"
                                          "20550 touch up 217 172\n"
                                          "22500 screenshot toy.png\n"
                                          "23000 touch down 292 210\n"
                                          "23050 touch up 292 210\n"
                                          "33000 screenshot after.png\n"
                                          "34000 quit\n";
    ASSERT_EQ(0, run("--player 0 --script '" + dir + "/script.txt' --frames 3000")) << output;
    const std::vector<uint8_t> box = shot("box.png");
    const std::vector<uint8_t> toy = shot("toy.png");
    const std::vector<uint8_t> after = shot("after.png");
    // The window's cream frame over the room.
    EXPECT_GT(changed(toy, box, 90, 145, 250, 200), 3000) << "the toy box window";
    // The yellow duck on the floor, then further left (away from the puppy, which
    // came from the right of it).
    EXPECT_GT(count(toy, 260, 185, 320, 230, 250, 215, 50, 30), 200) << "the duck put down";
    EXPECT_LT(count(after, 260, 185, 320, 230, 250, 215, 50, 30), 20) << "the duck pushed away";
    EXPECT_GT(count(after, 60, 185, 260, 230, 250, 215, 50, 30), 200) << "the duck at rest";
}
