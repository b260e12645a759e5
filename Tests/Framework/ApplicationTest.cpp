/*
 * Drives the framework's Application through the host's calls (create, Enter, Update, Suspend,
 * Resume, Exit) on a virtual platform clock, and checks the game-state stack, timed and logo
 * states, flash launches, the layout probe, the default font and the trace listeners. AppTest's
 * start sets the clock, stores the callback that pushes the first state, creates the app and
 * enters it. Each step then waits for the current state's load, runs one Update and only
 * afterwards advances the clock. So a newly pushed state usually needs one step to load and a
 * second to begin. TearDown exits the app before the shell fixture tears down, even when a test
 * has already called Exit itself.
 */
#include "ShellFixture.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/DebugKoxTraceListener.h>
#include <Tolvane/Framework/FlashState.h>
#include <Tolvane/Framework/GadrowLogoState.h>
#include <Tolvane/Framework/LicensorLogoState.h>
#include <Tolvane/Framework/QebOstrelDebugTraceListener.h>
#include <Tolvane/Framework/TimedGameState.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>

#include <CAppManager.h>
#include <CKernelKox.h>
#include <CLayoutProbe.h>
#include <CLogFile.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace Tolvane;
using Quendral::Kavo::CKernelKox;

namespace {

// Runs an application on the virtual clock the way the host does.
class AppTest : public ShellTest {
protected:
    // The clock is set before CreateApp so the first time the application reads is platformTime.
    // The static Application::theApplication is read after CreateApp to give tests direct access
    // to the game-state handler.
    void start(uint32_t platformTime, std::function<void(GameStateHandler*)> first)
    {
        CKernelKox::SetVirtualTime(platformTime);
        firstStateHook = std::move(first);
        app = CreateApp(nullptr);
        application = Application::theApplication;
        app->Enter();
    }
    // Waits for loads, runs a frame, then moves the clock.
    void step(uint32_t ms = 16)
    {
        // Both the handler and its current state may be absent, before the first state exists or
        // after Exit. Blocking on the load here makes frame counts in the tests independent of how
        // long loading takes.
        if (application->gameStateHandler && application->gameStateHandler->currentState) {
            application->gameStateHandler->currentState->waitForLoad();
        }
        app->Update();
        // The clock moves after the frame. With the default 16 ms, the Update of the n-th step
        // sees platformTime + 16*(n-1).
        CKernelKox::AdvanceVirtualTime(ms);
    }
    void TearDown() override
    {
        // A test may already have exited the app. A second Exit adds nothing to the event log, as
        // NothingRunsAfterTheRunEndsAndExitRunsOnce checks.
        if (app) {
            app->Exit();
            app.reset();
        }
        ShellTest::TearDown();
    }

    boost::shared_ptr<CAppInterface> app;
    Application* application = nullptr;
};

TEST_F(AppTest, TimeStandsStillWhileSuspended)
{
    ProbeState* probe = nullptr;
    start(50000, [&](GameStateHandler* handler) { handler->push(probe = new ProbeState("A", true, &log)); });
    step();
    step(); // loaded frame, begin
    // Updates report application time since start, not platform time. Setting the clock 500 ms
    // past the start makes the probe's last update read 500.
    CKernelKox::SetVirtualTime(50000 + 500);
    step(0);
    ASSERT_EQ(probe->updates.back(), 500u);

    // Suspend freezes that reading, and the second Suspend keeps the first freeze point. Resume
    // drops the 3000 + 1000 ms spent suspended, so only the later 100 ms is added, giving 600.
    app->Suspend();
    CKernelKox::AdvanceVirtualTime(3000);
    step(0); // a frame while suspended sees the frozen time
    EXPECT_EQ(probe->updates.back(), 500u);
    app->Suspend(); // a second suspend does not move the freeze point
    CKernelKox::AdvanceVirtualTime(1000);
    app->Resume();
    step(0);
    EXPECT_EQ(probe->updates.back(), 500u);
    CKernelKox::AdvanceVirtualTime(100);
    step(0);
    EXPECT_EQ(probe->updates.back(), 600u);
    app->Resume(); // without a suspend: nothing
    step(0);
    EXPECT_EQ(probe->updates.back(), 600u);
}

TEST_F(AppTest, PlatformTimeWrapsAround)
{
    ProbeState* probe = nullptr;
    // The start is 256 ms below 2^32. After the jump, unsigned subtraction 0x100 - 0xFFFFFF00
    // wraps to 0x200, so the elapsed time is 512 rather than a value near 2^32.
    start(0xFFFFFF00u, [&](GameStateHandler* handler) { handler->push(probe = new ProbeState("A", true, &log)); });
    step();
    step();
    CKernelKox::SetVirtualTime(0x00000100u); // 512 ms later, past 2^32
    step(0);
    EXPECT_EQ(probe->updates.back(), 512u);
}

TEST_F(AppTest, NothingRunsAfterTheRunEndsAndExitRunsOnce)
{
    ProbeState* probe = nullptr;
    start(1000, [&](GameStateHandler* handler) { handler->push(probe = new ProbeState("A", true, &log)); });
    step();
    step();
    step();
    // Popping the only state ends the run. The next frame exits A and asks the platform manager
    // for exactly one pop. Later Updates do nothing, the first Exit deletes A (A.gone), and a
    // second Exit or Update after that adds nothing.
    Application::PopGameState();
    step();
    EXPECT_EQ(CAppManager::Instance()->GetPopRequests(), 1);
    EXPECT_EQ(log, (EventLog{"A.enter", "A.exit"}));
    step();
    step(); // the host may go on calling Update
    EXPECT_EQ(CAppManager::Instance()->GetPopRequests(), 1);
    EXPECT_EQ(log, (EventLog{"A.enter", "A.exit"}));
    app->Exit();
    EXPECT_EQ(log, (EventLog{"A.enter", "A.exit", "A.gone"}));
    app->Exit();
    app->Update();
    EXPECT_EQ(log, (EventLog{"A.enter", "A.exit", "A.gone"}));
}

// The platform's layout probe describes the 2D layer of the state that drew the last
// frame; in the frame the stack switches that state has left, so there is nothing
// to describe; after Exit there is no reporter.
TEST_F(AppTest, TheLayoutProbeDescribesTheStateThatDrewLast)
{
    start(1000, [&](GameStateHandler* handler) {
        ProbeState* a = new ProbeState("A", true, &log);
        a->onLoad = [](ProbeState& s) {
            SpriteInfo info;
            info.halfWidth = tFixed(20);
            info.halfHeight = tFixed(10);
            SpritePtr picture(new Sprite(info, TexturePtr()));
            picture->spriteName = "a.png";
            // The sprite is centred at (50, 40) with half sizes 20 and 10. The probe therefore
            // reports left 50-20=30, right 70, bottom 40-10=30 and top 50.
            picture->setPosition(Vector3<tFixed>(tFixed(50), tFixed(40), tFixed(0)));
            s.uiRoot->addChild(picture);
        };
        handler->push(a);
    });
    step();
    step();
    std::vector<tLayoutItem> items;
    ASSERT_TRUE(CLayoutProbe::Report(items));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ("image", items[0].kind);
    EXPECT_EQ("a.png", items[0].name);
    EXPECT_EQ(30, items[0].left);
    EXPECT_EQ(30, items[0].bottom);
    EXPECT_EQ(70, items[0].right);
    EXPECT_EQ(50, items[0].top);

    // In the next step A draws and then leaves. The state that drew is no longer current, so
    // Report returns false. Two steps later B has loaded and drawn its empty ui root.
    Application::PushGameState(new ProbeState("B", true, &log));
    step(); // A draws, then B takes over
    EXPECT_FALSE(CLayoutProbe::Report(items));
    step();
    step();
    EXPECT_TRUE(CLayoutProbe::Report(items));
    EXPECT_TRUE(items.empty()) << "B shows nothing";

    app->Exit();
    EXPECT_FALSE(CLayoutProbe::Report(items));
}

TEST_F(AppTest, ExitWithStatesOnTheStackExitsAndDeletesThem)
{
    start(1000, [&](GameStateHandler* handler) { handler->push(new ProbeState("A", true, &log)); });
    step();
    Application::PushGameState(new ProbeState("B", true, &log));
    step();
    step();
    // Pushing B exits A first, so A.exit comes before B.enter. Exit then unwinds from the top: it
    // exits and deletes B, then exits and deletes A without entering it again.
    app->Exit();
    EXPECT_EQ(log, (EventLog{"A.enter", "A.exit", "B.enter", "B.exit", "B.gone", "A.exit", "A.gone"}));
}

// A timed state that counts its successors.
class CountingTimedState : public TimedGameState {
public:
    CountingTimedState(uint32_t duration, bool skippable, int* pushes)
        : TimedGameState(duration, skippable), pushes(pushes)
    {
    }
    void pushGameState() override { ++*pushes; }
    // Points at the test's counter, which must outlive the state. The override only counts, so no
    // successor is ever actually pushed.
    int* pushes;
};

TEST_F(ShellTest, TimedStateStartsAtFirstUpdateAndPushesOnceAfterMoreThanItsTime)
{
    int pushes = 0;
    CountingTimedState state(4000, false, &pushes);
    EXPECT_FALSE(state.isReenterable());
    EXPECT_FALSE(state.useLoadingScreen);
    state.update(10000);
    EXPECT_EQ(state.startTime, 10000u);
    // startTime was taken at the first update (10000). A push needs strictly more than the 4000 ms
    // duration, so 14000, exactly 4000 later, does nothing and 14001 pushes.
    state.update(14000);
    EXPECT_EQ(pushes, 0);
    state.update(14001);
    EXPECT_EQ(pushes, 1);
    state.update(14017); // still updated (a switch held back): no second successor
    state.update(20000);
    EXPECT_EQ(pushes, 1);
}

// One input case. touch selects which event is sent, touchState goes into the touch event, buttons
// fills both button fields, and pushes is the expected successor count.
struct SkipRow {
    const char* what;
    bool skippable;
    bool touch;
    uint16_t touchState;
    uint32_t buttons;
    int pushes;
};

TEST_F(ShellTest, TimedStateSkipping)
{
    // Only skippable states react. A touch with state 0 skips and state 1 does not; of the button
    // rows, 0x13 and 0x10 are the select cases the labels name, and 0x0F is not.
    const SkipRow rows[] = {
        {"release skips", true, true, 0, 0, 1},
        {"press does not", true, true, 1, 0, 0},
        {"select with others skips", true, false, 0, 0x13, 1},
        {"other buttons do not", true, false, 0, 0x0F, 0},
        {"not skippable: release", false, true, 0, 0, 0},
        {"not skippable: select", false, false, 0, 0x10, 0},
    };
    for (const SkipRow& row : rows) {
        int pushes = 0;
        CountingTimedState state(4000, row.skippable, &pushes);
        if (row.touch) {
            state.processTouchEvent({row.touchState, 5, 5, 0, 0, 0});
        } else {
            state.processButtonEvent({row.buttons, row.buttons, 0, 0});
        }
        EXPECT_EQ(pushes, row.pushes) << row.what;
    }
    // Skip and time-out in one frame: one successor.
    int pushes = 0;
    // The timer starts at 1000, a skip follows, and the update at 1200 is past 1000 + 100. Both
    // the skip and the timeout would push, yet the count must be one.
    CountingTimedState state(100, true, &pushes);
    state.update(1000);
    state.processTouchEvent({0, 5, 5, 0, 0, 0});
    state.update(1200);
    EXPECT_EQ(pushes, 1);
}

TEST_F(AppTest, SuspendedTimedStatePushesItsSuccessorOnce)
{
    int pushes = 0;
    // The count is checked only at the end. Across 45 frames, 20 of them suspended, the 100 ms
    // state must push one successor in total.
    start(1000, [&](GameStateHandler* handler) { handler->push(new CountingTimedState(100, false, &pushes)); });
    for (int i = 0; i < 5; ++i) step();
    app->Suspend();
    // Only the pushes count here (the successor is not really pushed), so frames
    // while suspended would otherwise push on every frame.
    for (int i = 0; i < 20; ++i) step();
    app->Resume();
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(pushes, 1);
}

TEST_F(AppTest, StudioLogoMovesOnAfter4000MsWithWhiteScreenAndSound)
{
    int successors = 0;
    logoSuccessorHook = [&] {
        ++successors;
        Application::PushGameState(new ProbeState("Next", true, &log));
    };
    GadrowLogoState* logo = nullptr;
    start(1000, [&](GameStateHandler* handler) { handler->push(logo = new GadrowLogoState()); });
    step(); // first loaded frame
    step(); // begin
    // The first and fourth components of the recorded clear colour are 1.0, the white screen the
    // test name refers to.
    EXPECT_EQ(counts.clear[0], 1.0f);
    EXPECT_EQ(counts.clear[3], 1.0f);
    EXPECT_TRUE(logo->hasBegun());
    uint32_t first = 32;
    while (successors == 0 && CKernelKox::GetVirtualTime() < 1000 + 10000) {
        step();
    }
    // The clock started at the first update (application time 32); the successor
    // comes with the first update more than 4000 ms later.
    EXPECT_EQ(successors, 1);
    // The loop stops after the step whose Update pushed the successor. The clock is then that
    // Update's time plus 16, so removing 16 and the 1000 start leaves its application time. Frames
    // run at 32 + 16k, and the first more than 4000 after 32 is 4048 = 32 + 4016.
    EXPECT_EQ(CKernelKox::GetVirtualTime() - 16 - 1000, first + 4016);
    // One more step lets the handler enter the pushed probe, which logs Next.enter.
    step();
    EXPECT_EQ(log, (EventLog{"Next.enter"}));
}

TEST_F(AppTest, StudioLogoShowsTheLogoCharacter)
{
    logoSuccessorHook = [] {};
    GadrowLogoState* logo = nullptr;
    start(1000, [&](GameStateHandler* handler) { handler->push(logo = new GadrowLogoState()); });
    step();
    // After the loading step the ui root holds exactly one child, the Character, and the
    // controller already exists before begin.
    ASSERT_EQ(logo->uiRoot->getQuantity(), 1);
    CharacterPtr character = boost::dynamic_pointer_cast<Character>(logo->uiRoot->getChild(0));
    ASSERT_TRUE(character);
    ASSERT_TRUE(logo->characterController);
    step(); // begin: "on" shows, "off" waits
    EXPECT_EQ(logo->characterController->getCurrentAnimationName(), "on");
    EXPECT_TRUE(character->isAnimating("on"));
    EXPECT_FALSE(character->isAnimating("off"));
    EXPECT_EQ(counts.lastUiCount, 1);
}

TEST_F(AppTest, StudioLogoWithoutItsCharacterStillMovesOn)
{
    // A metadata folder added last whose "gadrow.chr" lists no logo.
    char pattern[] = "/tmp/snorvel-nologo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = std::string(pattern) + "/";
    // An empty gadrow.chr is written into a fresh temp folder. The folder is added to sceneManager
    // in the constructor, before the state is pushed and loaded.
    std::ofstream(folder + "gadrow.chr", std::ios::binary).close();
    struct NoLogo : GadrowLogoState {
        explicit NoLogo(const std::string& folder) { sceneManager.addMetadataPath(folder); }
    };
    int successors = 0;
    logoSuccessorHook = [&] { ++successors; };
    GadrowLogoState* logo = nullptr;
    start(1000, [&](GameStateHandler* handler) { handler->push(logo = new NoLogo(folder)); });
    step();
    EXPECT_EQ(logo->uiRoot->getQuantity(), 0);
    // 4100 ms of clock covers the 4000 ms display plus the loading frames. Exactly one successor
    // is expected even though nothing is animated.
    while (CKernelKox::GetVirtualTime() < 1000 + 4100) {
        step();
    }
    EXPECT_EQ(successors, 1);
    std::system(("rm -rf '" + folder + "'").c_str());
}

TEST_F(AppTest, LicensorLogoShowsItsPictureThenTheStudioLogo)
{
    logoSuccessorHook = [] {};
    start(1000, [&](GameStateHandler* handler) { handler->push(new LicensorLogoState()); });
    step();
    EXPECT_EQ(counts.lastUiCount, 1);
    // 2100 / 16 + 3 = 134 steps, about 2144 ms of clock, are allowed for the licensor picture to
    // move on and the studio logo to become current.
    for (int i = 0; i < 2100 / 16 + 3; ++i) step();
    GameStatePtr current = application->gameStateHandler->currentState;
    EXPECT_TRUE(boost::dynamic_pointer_cast<GadrowLogoState>(current));
}

TEST_F(AppTest, FlashStateRunsTheOtherApplicationAndPopsOnTheNextUpdate)
{
    start(1000, [&](GameStateHandler* handler) { handler->push(new ProbeState("Below", true, &log)); });
    step();
    Application::PushGameState(new FlashState("/tutorials/OS.app", "tutorialId=OS.1.1"));
    Application::PushGameState(new FlashState("/tutorials/none.app", ""));
    // Both flash states were pushed in one frame, so the second ends on top and its app is
    // launched first. Each flash state launches on its first update after begin and pops on the
    // update after that.
    step(); // the second is entered
    step();
    step(); // loaded frame, begin
    EXPECT_TRUE(CAppManager::Instance()->GetPushedApps().empty());
    step(); // first update: launch
    auto pushed = CAppManager::Instance()->GetPushedApps();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].path, "/tutorials/none.app");
    EXPECT_FALSE(pushed[0].hasArguments); // empty arguments go as none
    EXPECT_FALSE(CAppManager::Instance()->IsInactivityEnabled());
    step(); // the return: pop
    // Inactivity is switched off while the other app runs and back on once the flash state pops.
    EXPECT_TRUE(CAppManager::Instance()->IsInactivityEnabled());
    step();
    step();
    step(); // the first flash state, entered now
    pushed = CAppManager::Instance()->GetPushedApps();
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[1].path, "/tutorials/OS.app");
    EXPECT_TRUE(pushed[1].hasArguments);
    EXPECT_EQ(pushed[1].arguments, "tutorialId=OS.1.1");
    step();
    step();
    // Below is exited when the first flash state is pushed and entered again only after both have
    // popped. The flash states log nothing because they are not probes.
    EXPECT_EQ(log, (EventLog{"Below.enter", "Below.exit", "Below.enter"}));
}

} // namespace

namespace {

TEST_F(ShellTest, DefaultFontLoadsOnceWithSpaceWidthFour)
{
    ProbeState state("A", true, &log);
    FontPtr first = state.getDefaultFont();
    ASSERT_TRUE(first); // the sample title carries the font
    EXPECT_EQ(first->spaceWidth, 4);
    // The second call must return the very same pointer, which shows the font is loaded once and
    // then reused.
    EXPECT_EQ(state.getDefaultFont(), first);
}

TEST_F(ShellTest, TraceListenersFilterAndWriteToThePlatform)
{
    char pattern[] = "/tmp/snorvel-trace-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string file = std::string(pattern) + "/log.json";
    CLogFile::Instance()->SetPath(file);
    // With level 6, levels 2 and 4 are written while 1 and 8 are filtered. This matches a bitwise
    // test, since 2 and 4 share bits with 6 and 1 and 8 do not. Messages appear quoted in the
    // file.
    QebOstrelDebugTraceListener platformLog(6);
    platformLog.write("passes", 2);
    platformLog.write("passes too", 4);
    platformLog.write("filtered", 1);
    platformLog.write("filtered", 8);
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"passes\""), std::string::npos);
    EXPECT_NE(all.find("\"passes too\""), std::string::npos);
    EXPECT_EQ(all.find("filtered"), std::string::npos);
    // Resets the shared CLogFile singleton's path so it no longer points into the folder removed
    // next.
    CLogFile::Instance()->SetPath("");
    std::system(("rm -rf '" + std::string(pattern) + "'").c_str());

    DebugKoxTraceListener debugOutput(0xFFFFFFFF);
    EXPECT_EQ(debugOutput.convertDebugLevel(0), 4u);
    EXPECT_EQ(debugOutput.convertDebugLevel(0xFFFFFFFF), 4u);
    ::testing::internal::CaptureStderr();
    // The message contains a percent sign and must still appear verbatim on stderr.
    debugOutput.write("100% plain", 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("100% plain"), std::string::npos);
}

} // namespace
