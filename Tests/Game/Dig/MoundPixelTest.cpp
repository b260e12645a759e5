// The sample title's mound and ring drawn headless through the real OpenGL ES back
// end: both models load, skin and show their own colours (brown mound, sandy ring).

#include "GameRun.h"

#include "Dig/DigSpot.h"
#include "Shell/SnorvelGameState.h"

#include <Tolvane/Scene/Camera.h>

#include <gtest/gtest.h>

#include <array>

using namespace Tolvane;

namespace {

class MoundState : public SnorvelGameState {
public:
    void load() override
    {
        spot.reset(new DigSpot(CollectibleType::NONE, RewardType::NOTHING));
        sceneRoot->addChild(spot);
        SnorvelGameState::load();
    }
    void begin() override
    {
        camera->setLookAt(Vector3<tFixed>(tFixed(0), tFixed(-120), tFixed(80)),
                          Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0)),
                          Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
        SnorvelGameState::begin();
    }
    DigSpotPtr spot;
};

TEST(MoundPixels, MoundAndRingShowTheirOwnColours)
{
    GameRun run;
    MoundState* state = run.push(new MoundState());
    ASSERT_TRUE(run.runUntil([state] { return state->hasBegun(); }, 2000));
    run.runFor(100);
    run.screenshot("dig_mound.png");

    const std::array<int, 4> background = run.pixel(2, 2);
    // The mound's top at the middle of the screen: brown (red over green over blue).
    const std::array<int, 4> mound = run.pixel(160, 120);
    EXPECT_NE(mound, background);
    EXPECT_GT(mound[0], mound[1] + 20);
    EXPECT_GT(mound[1], mound[2] + 15);
    // Where the ring lies in front of the mound: sandy, brighter than the mound.
    int ringPixels = 0;
    for (int y = 120; y < 240; ++y) {
        const std::array<int, 4> p = run.pixel(160, y);
        if (p != background && p[0] + p[1] + p[2] > mound[0] + mound[1] + mound[2] + 60 && p[1] > p[2] + 20) {
            ++ringPixels;
        }
    }
    EXPECT_GT(ringPixels, 3);
}

} // namespace
