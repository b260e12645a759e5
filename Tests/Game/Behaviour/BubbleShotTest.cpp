// A puppy's hunger bubble drawn headless through the real OpenGL ES back end in a
// test-only state on the sample title: nothing above the puppy before the alert,
// the bubble with the hunger picture while it shows, nothing after its 4 s.  The
// frame with the bubble is kept as a PNG ("need_bubble.png").
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsController.h"

#include "FakePuppy.h"
#include "GameRun.h"
#include "ScriptedClock.h"

#include <Tolvane/Framework/GameState.h>
#include <Tolvane/Scene/Camera.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Tolvane;

namespace {

// A room with one player's puppy seen from the front.
class BubbleState : public GameState {
public:
    BubbleState() : GameState(false, false) {}

    void load() override
    {
        sceneManager.addSceneInfo("shared");
        puppy = makeFakePuppy();
        for (int i = 0; i < NEED_CLOCK_COUNT; ++i) {
            clocks[i] = PuppyNeedsController::NEED_RESET_TIME[i];
        }
        brain.reset(new PuppyAIController(puppy.get(), audioPlayer));
        puppy->aiController = brain;
        puppy->addController(brain);
        brain->setIdleCallback();
        brain->addNeedsController(puppy.get(), clocks, sceneManager, camera, false);
        brain->idle();
        sceneRoot->addChild(puppy);
        GameState::load();
    }

    void begin() override
    {
        camera->setPerspectiveFrustum(tFixed(45), 320.0f / 240.0f, tFixed(1), tFixed(1000));
        camera->setLookAt(Vector3<tFixed>(tFixed(-20), tFixed(-160), tFixed(45)),
                          Vector3<tFixed>(tFixed(-20), tFixed(0), tFixed(45)),
                          Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
        GameState::begin();
    }

    FakePuppyPtr puppy;
    PuppyAIControllerPtr brain;
    int32_t clocks[NEED_CLOCK_COUNT];
};

// Pixels of the frame near a colour (RGBA4444 keeps 4 bits a channel).
int countNear(const std::vector<uint8_t>& rgba, int r, int g, int b)
{
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (std::abs(rgba[i] - r) < 24 && std::abs(rgba[i + 1] - g) < 24 && std::abs(rgba[i + 2] - b) < 24) {
            ++n;
        }
    }
    return n;
}

} // namespace

TEST(NeedBubbleShot, HungerBubbleOverThePuppy)
{
    ScriptedClock clock;
    GameRun::Options options;
    options.frameTime = 33;
    GameRun run(options);
    BubbleState* state = run.push(new BubbleState());
    run.runFor(4000); // the model runs 3 s before an alert shows at once
    const int orangeBefore = countNear(run.frameRGBA(), 230, 120, 40);
    const int whiteBefore = countNear(run.frameRGBA(), 250, 250, 250);

    state->brain->newAlert(NEED_HUNGRY);
    run.frame();
    run.frame();
    ASSERT_EQ(state->puppy->aiController->needs->bubbles[NEED_HUNGRY]->cullMode, CullingMode::NEVER);
    const std::vector<uint8_t> shown = run.frameRGBA();
    EXPECT_FALSE(run.screenshot("need_bubble.png").empty());
    // The orange hunger tile inside the white bubble, near the middle of the screen.
    EXPECT_GT(countNear(shown, 230, 120, 40), orangeBefore + 200);
    EXPECT_GT(countNear(shown, 250, 250, 250), whiteBefore + 100);
    const std::array<int, 4> middle = run.pixel(160, 120);
    EXPECT_NEAR(middle[0], 230, 24);
    EXPECT_NEAR(middle[1], 120, 24);
    EXPECT_NEAR(middle[2], 40, 24);

    run.runFor(4100);
    EXPECT_EQ(countNear(run.frameRGBA(), 230, 120, 40), orangeBefore);
    EXPECT_FALSE(state->brain->bubbleShowing());
}
