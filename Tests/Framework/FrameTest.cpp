/*
 * Drives a GameStateHandler through ProbeState visits and checks what each frame does, using the
 * counts a RecordingRenderer keeps and the listener counts of the button and touch modules. A
 * pushed state first shows loading frames, then one frame that only draws, then a frame that
 * begins it and registers input, and after that frames that update it. Later tests cover button
 * repeat, dropping input on suspend or unregister, what a state keeps between visits, popGameState
 * during loading, and the scene, lights and camera that enter builds. Most tests use frame(),
 * which waits for the loading thread before each update.
 */
#include "ShellFixture.h"

#include <Tolvane/Graphics/AlphaState.h>
#include <Tolvane/Graphics/GraphicsState.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Graphics/PolygonState.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>

#include <CButtonKox.h>
#include <CEventKox.h>

using namespace Tolvane;
using Quendral::Kavo::CButtonKox;
using Quendral::Kavo::CEventKox;
using Quendral::Kavo::tButtonData2;
using Quendral::Kavo::tTouchData;

namespace {

// Posts one button record: the held mask, then the mask of buttons that changed this time, with
// both remaining fields zero.
void press(uint32_t held, uint32_t changed)
{
    CButtonKox::PostButtonEvent({held, changed, 0, 0});
}

TEST_F(ShellTest, LoadingFramesThenDrawOnlyThenBeginThenUpdate)
{
    GameStateHandler handler;
    // The last argument asks for a loading screen; the test with false below draws nothing at all
    // while loading.
    ProbeState* state = new ProbeState("A", true, &log, true);
    // The gate holds the loading thread until open(), so the frames below are all taken while the
    // state is still loading.
    state->gate = std::make_shared<LoadGate>();
    state->onLoad = [](ProbeState& s) {
        s.sceneRoot->addChild(s.sceneManager.getSprite("Splash/Title.png", PixelFormat::RGBA4444));
    };
    handler.push(state);
    EXPECT_EQ(counts.made, 1);

    // While loading: only the loading picture, in the second list; input is off.
    for (unsigned int now = 16; now <= 48; now += 16) {
        handler.update(now);
        EXPECT_EQ(counts.lastSceneCount, 0);
        EXPECT_EQ(counts.lastUiCount, 1); // the "shared/loading.png" sprite
        // Loading frames still clear the full 320 by 240 target.
        EXPECT_EQ(counts.clearWidth, 320);
        EXPECT_EQ(counts.clearHeight, 240);
    }
    EXPECT_EQ(counts.frames, 3);
    // Input stays off until the state has begun, so posted records cannot reach a state that is
    // still loading.
    EXPECT_EQ(CButtonKox::GetListenerCount(), 0u);

    state->gate->open();
    // Waiting here makes the next update see a loaded state instead of racing the loading thread.
    state->waitForLoad();
    handler.update(64); // first loaded frame: drawn, nothing else
    EXPECT_EQ(state->begins, 0);
    EXPECT_TRUE(state->updates.empty());
    EXPECT_EQ(counts.lastSceneCount, 1);
    EXPECT_FALSE(state->loadingScreen);
    EXPECT_EQ(CButtonKox::GetListenerCount(), 0u);

    // Begin comes one frame after the first loaded frame, and only then are the two listeners
    // (buttons and touch) registered.
    handler.update(80); // begin
    EXPECT_EQ(state->begins, 1);
    EXPECT_TRUE(state->updates.empty());
    EXPECT_EQ(CButtonKox::GetListenerCount(), 1u);
    EXPECT_EQ(CEventKox::GetListenerCount(), 1u);

    handler.update(96);
    handler.update(112);
    EXPECT_EQ(state->begins, 1);
    EXPECT_EQ(state->updates, (std::vector<unsigned int>{96, 112}));
    EXPECT_EQ(counts.lastSceneCount, 1);
    // The title sprite added by onLoad is the one scene item, and the loading picture is no longer
    // in the UI list.
    EXPECT_EQ(counts.lastUiCount, 0);
}

TEST_F(ShellTest, WithoutLoadingScreenNothingIsDrawnWhileLoading)
{
    GameStateHandler handler;
    ProbeState* state = new ProbeState("A", true, &log, false);
    state->gate = std::make_shared<LoadGate>();
    handler.push(state);
    handler.update(16);
    EXPECT_EQ(counts.lastSceneCount, 0);
    EXPECT_EQ(counts.lastUiCount, 0);
    // Opening the gate lets the loading thread finish, so it is not left waiting when the handler
    // is destroyed at the end of the test.
    state->gate->open();
}

TEST_F(ShellTest, RecordsBeforeTheVisitAndBeforeBeginAreNotDelivered)
{
    GameStateHandler handler;
    ProbeState* state = new ProbeState("A", true, &log);
    handler.push(state);
    // No listener exists yet, so this record is lost rather than queued for later.
    press(0x10, 0x10); // nobody registered yet
    for (unsigned int now = 16; now <= 48; now += 16) {
        frame(handler, now);
    }
    // Three frames after load: 16 draws only, 32 begins, 48 updates.
    ASSERT_EQ(state->begins, 1);
    EXPECT_TRUE(state->buttonRecords.empty());
    press(0x1, 0x1);
    // Only the 10 and 20 are checked, as the touch's x and y.
    CEventKox::PostTouchEvent({1, 10, 20, 0, 0, 0});
    frame(handler, 64);
    ASSERT_EQ(state->buttonRecords.size(), 1u);
    EXPECT_EQ(state->buttonRecords[0].buttonState, 0x1u);
    ASSERT_EQ(state->touchRecords.size(), 1u);
    EXPECT_EQ(state->touchRecords[0].x, 10);
    EXPECT_EQ(state->touchRecords[0].y, 20);
}

// Rows: records posted before each frame; the records the state receives that frame.
struct RepeatRow {
    std::vector<tButtonData2> posted;
    std::vector<tButtonData2> received;
};

TEST_F(ShellTest, ButtonRepeat)
{
    GameStateHandler handler;
    ProbeState* state = new ProbeState("A", true, &log);
    // Only button 0x10 gets synthesized repeats while it stays held.
    state->buttonRepeatMask = 0x10;
    handler.push(state);
    for (unsigned int now = 16; now <= 48; now += 16) {
        frame(handler, now);
    }
    ASSERT_EQ(state->begins, 1);

    // Trace: row 3 holds 0x13 and changes 0x03, so 0x10 is still held and row 4 repeats it alone;
    // row 5 holds 0x01 and changes 0x12, which releases 0x10, so row 6 gets nothing; 0x02 in row 7
    // is outside the mask and is never repeated.
    const std::vector<RepeatRow> rows = {
        {{{0x10, 0x10, 0, 0}}, {{0x10, 0x10, 0, 0}}}, // the real press
        {{}, {{0x10, 0x10, 0, 0}}},                   // synthesized while held
        {{}, {{0x10, 0x10, 0, 0}}},
        {{{0x13, 0x03, 0, 0}}, {{0x13, 0x03, 0, 0}}}, // several held: only 0x10 repeats
        {{}, {{0x10, 0x10, 0, 0}}},
        {{{0x01, 0x12, 0, 0}}, {{0x01, 0x12, 0, 0}}}, // 0x10 released
        {{}, {}},
        {{{0x02, 0x03, 0, 0}}, {{0x02, 0x03, 0, 0}}}, // not a repeat button
        {{}, {}},
    };
    unsigned int now = 64;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Cleared per row so each row compares only what that one frame delivered.
        state->buttonRecords.clear();
        for (const tButtonData2& record : rows[i].posted) {
            CButtonKox::PostButtonEvent(record);
        }
        frame(handler, now += 16);
        ASSERT_EQ(state->buttonRecords.size(), rows[i].received.size()) << "row " << i;
        for (size_t k = 0; k < rows[i].received.size(); ++k) {
            EXPECT_EQ(state->buttonRecords[k].buttonState, rows[i].received[k].buttonState) << "row " << i;
            EXPECT_EQ(state->buttonRecords[k].buttonTransition, rows[i].received[k].buttonTransition) << "row " << i;
        }
    }

    // Unregistering drops queued records and stops the repeat.
    press(0x10, 0x10);
    frame(handler, now += 16);
    // This record is queued after the frame and then unregistered before the next one, so it must
    // be discarded, not delivered late.
    CButtonKox::PostButtonEvent({0x10, 0, 0, 0});
    state->unregisterEventListeners();
    state->buttonRecords.clear();
    frame(handler, now += 16);
    EXPECT_TRUE(state->buttonRecords.empty());
    EXPECT_TRUE(state->buttonQueue.GetQueue().empty());
}

TEST_F(ShellTest, SuspendDropsInputAndResumeRegistersOnlyAfterBegin)
{
    GameStateHandler handler;
    ProbeState* state = new ProbeState("A", true, &log);
    state->gate = std::make_shared<LoadGate>();
    handler.push(state);
    handler.suspend();
    // Resume before begin must not register listeners early.
    handler.resume(); // not begun: input stays off
    EXPECT_EQ(CButtonKox::GetListenerCount(), 0u);
    state->gate->open();
    for (unsigned int now = 16; now <= 48; now += 16) {
        frame(handler, now);
    }
    EXPECT_EQ(CButtonKox::GetListenerCount(), 1u);
    // Pressed just before suspend, so the suspend must discard it.
    press(0x10, 0x10);
    handler.suspend();
    EXPECT_EQ(CButtonKox::GetListenerCount(), 0u);
    EXPECT_TRUE(state->isSuspended());
    frame(handler, 64); // frames go on while suspended
    EXPECT_TRUE(state->buttonRecords.empty());
    // Updates came at 48 and 64: the loaded frame at 16 only drew and 32 began the state, so the
    // frame taken while suspended still updated.
    EXPECT_EQ(state->updates.size(), 2u);
    handler.resume();
    EXPECT_EQ(CButtonKox::GetListenerCount(), 1u);
    EXPECT_FALSE(state->isSuspended());
}

TEST_F(ShellTest, VisitsReuseRendererButNotCameraOrRoots)
{
    GameStateHandler handler;
    ProbeState* a = new ProbeState("A", true, &log);
    handler.push(a);
    frame(handler, 16);
    boost::shared_ptr<Camera> firstCamera = a->camera;
    boost::weak_ptr<Node> firstRoot = a->root;
    StateRenderer* firstRenderer = a->renderer;
    AudioPlayer* firstPlayer = a->audioPlayer;
    // Pushing B exits A, which resets A's camera and frees its root.
    handler.push(new ProbeState("B", true, &log));
    frame(handler, 32);
    EXPECT_TRUE(a->isExited());
    EXPECT_FALSE(a->camera);
    EXPECT_TRUE(firstRoot.expired());
    // Popping B enters A a second time.
    handler.pop();
    frame(handler, 48);
    EXPECT_EQ(a->renderer, firstRenderer);
    EXPECT_EQ(a->audioPlayer, firstPlayer);
    EXPECT_NE(a->camera, firstCamera);
    // Visits are A, B, then A again: three visits but only one renderer per state.
    EXPECT_EQ(counts.made, 2); // one per state
    EXPECT_EQ(counts.visits, 3);
    EXPECT_TRUE(GraphicsState::defaultStates[0]);
}

TEST_F(ShellTest, PopGameStateOnlyAfterLoadingAndOncePerVisit)
{
    GameStateHandler handler;
    ProbeState* a = new ProbeState("A", true, &log);
    handler.push(a);
    handler.push(new ProbeState("B", true, &log));
    frame(handler, 16); // A exited, B entered
    // A's static pops go through the application; here the handler is popped
    // directly, so watch the flag.
    ProbeState* b = static_cast<ProbeState*>(handler.currentState.get());
    b->waitForLoad();
    // A fresh closed gate makes the exit and enter below restart loading and leave it blocked.
    b->gate = std::make_shared<LoadGate>();
    b->exit();
    b->enter();
    EXPECT_FALSE(b->isLoaded());
    // Ignored while loading, so popped stays false.
    b->popGameState(); // still loading: nothing
    EXPECT_FALSE(b->popped);
    b->gate->open();
    b->waitForLoad();
    b->popGameState();
    EXPECT_TRUE(b->popped);
    b->exit();
    b->exit(); // twice is fine
    EXPECT_TRUE(b->isExited());
    EXPECT_FALSE(b->root);
    // After exit every default graphics state is cleared; while a state is entered they are set,
    // as checked above and below.
    for (int i = 0; i < GraphicsState::MAX_STATE_TYPE; ++i) {
        EXPECT_FALSE(GraphicsState::defaultStates[i]) << i;
    }
    // A new visit clears popped, and since the gate is open the wait lets loading finish before
    // the handler goes away.
    b->enter();
    EXPECT_FALSE(b->popped);
    b->waitForLoad();
}

} // namespace

namespace {

TEST_F(ShellTest, EnterBuildsTheVisitScene)
{
    GameStateHandler handler;
    ProbeState* state = new ProbeState("A", true, &log, true);
    // Pushing alone enters the state, so the visit scene is already built without any frame.
    handler.push(state);
    ASSERT_TRUE(state->root);
    EXPECT_EQ(state->root->getQuantity(), 2);
    EXPECT_EQ(state->root->getChild(0), state->sceneRoot);
    EXPECT_EQ(state->root->getChild(1), state->uiRoot);
    EXPECT_TRUE(state->root->worldBound->alwaysHit);
    EXPECT_TRUE(boost::dynamic_pointer_cast<BoundingRectangle>(state->uiRoot->worldBound));
    EXPECT_FALSE(state->uiRoot->worldBound->alwaysHit);

    ASSERT_EQ(state->root->attachedStates.size(), 1u);
    AlphaStatePtr alpha = boost::dynamic_pointer_cast<AlphaState>(state->root->attachedStates[0]);
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(alpha->blendEnabled && alpha->alphaTestEnabled);
    EXPECT_EQ(alpha->sourceBlendFactor, BlendFactor::ONE);
    EXPECT_EQ(alpha->destinationBlendFactor, BlendFactor::ONE_MINUS_SOURCE_ALPHA);
    EXPECT_EQ(alpha->alphaTestFunction, AlphaTestFunction::GREATER);
    ASSERT_EQ(state->root->attachedLights.size(), 2u);
    // Raw fixed-point values of the two lights and the spot exponent are compared as they stand.
    EXPECT_EQ(state->light1->position.x.raw(), static_cast<int32_t>(0xFFFF4CCCu));
    EXPECT_EQ(state->light2->position.z.raw(), 0x00013331);
    EXPECT_EQ(state->light1->spotExponent.raw(), 0x18000);
    PolygonStatePtr scene = boost::dynamic_pointer_cast<PolygonState>(state->sceneRoot->attachedStates.at(0));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->cullingMode, FaceCulling::COUNTER_CLOCKWISE_FRONT);
    ASSERT_EQ(state->uiRoot->attachedStates.size(), 2u);
    LightingStatePtr lighting = boost::dynamic_pointer_cast<LightingState>(state->uiRoot->attachedStates[1]);
    ASSERT_TRUE(lighting);
    EXPECT_FALSE(lighting->getLightingEnabled());
    // The loading screen: the picture, unlit and blended, apart from the tree.
    EXPECT_EQ(state->loadingScreen->getQuantity(), 1);
    EXPECT_EQ(state->loadingScreen->attachedStates.size(), 2u);
    // The loading screen is kept out of the root's tree and drawn separately.
    EXPECT_EQ(state->loadingScreen->parent, nullptr);

    tFixed left, right, top, bottom, nearPlane, farPlane;
    state->camera->getFrustum(left, right, top, bottom, nearPlane, farPlane);
    // Camera frustum runs from 10 to 1500.
    EXPECT_EQ(nearPlane, tFixed(10));
    EXPECT_EQ(farPlane, tFixed(1500));
    for (int i = 0; i < GraphicsState::MAX_STATE_TYPE; ++i) {
        EXPECT_TRUE(GraphicsState::defaultStates[i]) << i;
    }
}

} // namespace
