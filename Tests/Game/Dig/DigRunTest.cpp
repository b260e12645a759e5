// The dig end to end, drawn headless on the sample title: taps every 250 ms over a
// grid covering the mound field until the dig ends (a tap outside the choice or off
// a mound does nothing, so the taps pick the player's mounds).  Screenshots of the
// field, a find above its hole and the end pop-up are kept (GameRun::screenshotFolder());
// the state's exit saves the dig count and the coins into "data.bin".

#include "DigStateKit.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Tolvane;
using namespace DigKit;

namespace {

// x from the left, y from the top (touch coordinates).
void touch(GameState& state, int down, int x, int y)
{
    Quendral::Kavo::tTouchData t{};
    t.touchState = static_cast<uint16_t>(down);
    t.x = static_cast<int16_t>(x);
    t.y = static_cast<int16_t>(y);
    state.processTouchEvent(t);
}

int32_t word(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                (static_cast<uint32_t>(bytes[at + 3]) << 24));
}

bool near(const std::array<int, 4>& p, int r, int g, int b, int tolerance = 40)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(DigRun, TapsOverTheFieldPlayAWholeDigAndTheSaveGrows)
{
    DigSpotState::last_scene = -1;
    DigSpotState::first_act = 1;
    DigSpotState::percent = 0.0f;
    DigRun d(
        sixMounds(0, {1, 3, 6, 5, 4, 3}), 1000,
        [](SnorvelPlayer& p) {
            p.money = 50;
            p.moneyEarned = 300;
            p.digCount = 4;
        },
        "ginger", true);
    d.begin();
    DigSpotState& s = *d.state;
    GameRun& run = *d.run;

    bool fieldShot = false, itemShot = false, endShot = false;
    int tap = 0;
    uint32_t nextTap = run.now();
    uint32_t downAt = 0;
    bool down = false;
    int tx = 0, ty = 0;
    int coins = 0;
    for (int frame = 0; frame < 20000 && !run.ended(); ++frame) {
        if (!fieldShot && s.phase == 4 && s.turn == 0 && !s.zooming) {
            run.frame();
            ASSERT_TRUE(run.screenshot("dig_run_field.png") != "");
            // The backdrop's sky of scene 1 at the top, the field below.
            EXPECT_TRUE(near(run.pixel(160, 5), 150, 200, 240)) << run.pixel(160, 5)[0];
            fieldShot = true;
        }
        if (!itemShot && s.phase == 8 && s.turn == 0 && run.now() >= s.revealStart + 500) {
            ASSERT_TRUE(run.screenshot("dig_run_find.png") != "");
            itemShot = true;
        }
        if (!endShot && s.phase == 10 && s.popUp) {
            run.frame();
            ASSERT_TRUE(run.screenshot("dig_run_end.png") != "");
            endShot = true;
        }
        // A grid of 8 x 5 points over the lower two thirds of the screen.
        if (down && run.now() >= downAt + 32) {
            touch(s, 0, tx, ty);
            down = false;
        } else if (!down && run.now() >= nextTap) {
            tx = 20 + (tap % 8) * 40;
            ty = 90 + ((tap / 8) % 5) * 32;
            ++tap;
            touch(s, 1, tx, ty);
            down = true;
            downAt = run.now();
            nextTap = run.now() + 250;
        }
        coins = s.coinTotal;
        run.frame();
    }
    EXPECT_TRUE(run.ended());
    EXPECT_TRUE(fieldShot);
    EXPECT_TRUE(itemShot);
    EXPECT_TRUE(endShot);
    EXPECT_GT(coins, 0);

    const std::vector<uint8_t> saved = run.playerData().read("data.bin");
    ASSERT_GT(saved.size(), 4048u);
    EXPECT_EQ(word(saved, 3680), 5);
    EXPECT_EQ(word(saved, 3676), 300 + coins);
    EXPECT_EQ(word(saved, 4044), 50 + coins);
}

} // namespace
