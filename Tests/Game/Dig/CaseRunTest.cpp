// End to end in a house-like state drawn headless on the sample title: touching the
// case spot opens the case over the state's own scene, the right arrow moves the
// pictures, the back button closes it, and the state's exit saves the case-seen
// byte into "data.bin".  The frames are kept as PNGs (GameRun::screenshotFolder()).

#include "CaseOwnerState.h"
#include "GameRun.h"

#include "Progress/SnorvelPlayer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

using namespace Tolvane;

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

void tap(GameRun& run, GameState& state, int x, int y)
{
    touch(state, 1, x, y);
    run.frame();
    touch(state, 0, x, y);
    run.frame();
}

bool near(const std::array<int, 4>& p, int r, int g, int b, int tolerance = 20)
{
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

std::string str(const std::array<int, 4>& p)
{
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

TEST(CaseRun, TheCaseOpensOverTheHouseScrollsAndClosesAndTheSeenByteIsSaved)
{
    GameRun run;
    boost::shared_ptr<SnorvelPlayer> profile(new SnorvelPlayer());
    profile->reset();
    profile->collectibles[CollectibleType::RIBCAGE] = 1;
    run.setPlayer(profile);
    CaseOwnerState* state = run.push(new CaseOwnerState());
    ASSERT_TRUE(run.runUntil([state] { return state->hasBegun(); }, 2000));
    run.runFor(100);

    // The owner's scene: the title picture's sky at the top left.
    run.screenshot("case_run_house.png");
    const std::array<int, 4> sky = run.pixel(20, 20);
    EXPECT_FALSE(near(run.pixel(300, 200), 150, 95, 45)) << str(run.pixel(300, 200));

    // The case spot spans x 125-191, 10-100 up from the bottom.
    tap(run, *state, 160, 240 - 55);
    ASSERT_TRUE(state->caseWindow->isVisible());
    run.runFor(100);
    run.screenshot("case_run_open.png");
    // The wooden case with its dark frame, and three slots with question marks (grey
    // tiles at (5, -33) of the slots at x 50, 123, 196, y 135 up: y 102-158).
    EXPECT_TRUE(near(run.pixel(300, 200), 150, 95, 45)) << str(run.pixel(300, 200));
    EXPECT_TRUE(near(run.pixel(4, 120), 90, 55, 25)) << str(run.pixel(4, 120));
    for (int x : {50, 123, 196}) {
        // Inside the question-mark tile, left of its "?".
        EXPECT_TRUE(near(run.pixel(x + 10, 240 - 130), 205, 205, 210)) << x << " " << str(run.pixel(x + 10, 110));
    }

    // The right arrow (x 280-308, 150-190 up): collectible 3 (ribcage, a bone) comes
    // into the right slot.
    tap(run, *state, 294, 240 - 170);
    run.runFor(100);
    run.screenshot("case_run_scrolled.png");
    EXPECT_EQ(state->caseWindow->firstIndex, 1);
    EXPECT_TRUE(near(run.pixel(196 + 10, 240 - 130), 235, 225, 195)) << str(run.pixel(206, 110));
    EXPECT_TRUE(near(run.pixel(123 + 10, 240 - 130), 205, 205, 210)) << str(run.pixel(133, 110));

    // The back button closes the case; the house shows again.
    Quendral::Kavo::tButtonData2 back{};
    back.buttonState = 0x100;
    back.buttonTransition = 0x100;
    state->processButtonEvent(back);
    run.runFor(100);
    run.screenshot("case_run_closed.png");
    EXPECT_FALSE(state->caseWindow->isVisible());
    EXPECT_EQ(run.pixel(20, 20), sky);

    state->popGameState();
    run.runFor(100);
    EXPECT_TRUE(run.ended());
    const std::vector<uint8_t> saved = run.playerData().read("data.bin");
    ASSERT_GT(saved.size(), 3768u);
    EXPECT_EQ(saved[3768], 1);
}

} // namespace
