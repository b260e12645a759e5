#include "ShellFixture.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Scene/Node.h>

#include <CAppManager.h>
#include <CKernelKox.h>
#include <CLoadTracker.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Tolvane;

namespace {

// What a load builds with plain (unsynchronised) writes; the main thread may read
// it once the loaded flag reads true.
struct Built {
    std::vector<int> values;
    NodePtr node;
};

TEST_F(ShellTest, StateThreadsLoadedHandOff)
{
    GameStateHandler handler;
    Built built;
    ProbeState* state = new ProbeState("A", true, &log);
    state->onLoad = [&built](ProbeState& s) {
        for (int i = 0; i < 1000; ++i) {
            built.values.push_back(i);
        }
        built.node.reset(new Node());
        s.uiRoot->addChild(built.node);
    };
    handler.push(state);
    // Poll the way the frame does, without waiting for the load.
    unsigned int now = 0;
    while (!state->isLoaded()) {
        handler.update(now += 16);
        std::this_thread::yield();
    }
    ASSERT_EQ(built.values.size(), 1000u);
    EXPECT_EQ(built.values[999], 999);
    EXPECT_EQ(built.node->parent, state->uiRoot.get());
    handler.update(now += 16);
    EXPECT_EQ(counts.lastUiCount, 0);
}

TEST_F(ShellTest, StateThreadsNoSwitchAwayFromALoadingState)
{
    GameStateHandler handler;
    ProbeState* a = new ProbeState("A", true, &log);
    a->gate = std::make_shared<LoadGate>();
    handler.push(a);
    handler.push(new ProbeState("B", true, &log));
    for (unsigned int now = 16; now <= 160; now += 16) {
        handler.update(now); // the push waits: A is still loading
    }
    EXPECT_EQ(log, (EventLog{"A.enter"}));
    a->gate->open();
    a->waitForLoad();
    handler.update(176);
    EXPECT_EQ(log, (EventLog{"A.enter", "A.exit", "B.enter"}));
}

TEST_F(ShellTest, StateThreadsEndWaitsForARunningLoad)
{
    std::shared_ptr<LoadGate> gate = std::make_shared<LoadGate>();
    std::atomic<bool> loadDone{false};
    firstStateHook = [&](GameStateHandler* handler) {
        ProbeState* a = new ProbeState("A", true, &log);
        a->gate = gate;
        a->onLoad = [&loadDone](ProbeState& s) {
            s.sceneRoot->addChild(NodePtr(new Node())); // still uses the scene
            loadDone = true;
        };
        handler->push(a);
    };
    boost::shared_ptr<CAppInterface> app = CreateApp(nullptr);
    app->Enter();
    app->Update();
    std::thread opener([gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate->open();
    });
    app->Exit(); // waits for the load before the state is exited and deleted
    EXPECT_TRUE(loadDone);
    EXPECT_EQ(log, (EventLog{"A.enter", "A.exit", "A.gone"}));
    opener.join();
    app.reset();
}

TEST_F(ShellTest, StateThreadsLoadKeepsItsStateAlive)
{
    // Letting go of a state on the main thread while its load runs: the load goes
    // on with a live state, and the state goes when the load lets go of it.
    std::shared_ptr<LoadGate> gate = std::make_shared<LoadGate>();
    std::atomic<bool> loadDone{false};
    GameStatePtr state(new ProbeState("A", true, &log));
    ProbeState* probe = static_cast<ProbeState*>(state.get());
    probe->gate = gate;
    probe->onLoad = [&loadDone](ProbeState& s) {
        s.uiRoot->addChild(NodePtr(new Node()));
        loadDone = true;
    };
    state->enter();
    state.reset();
    EXPECT_EQ(log, (EventLog{"A.enter"}));
    gate->open();
    while (CLoadTracker::GetRunningLoads() > 0) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(loadDone);
    EXPECT_EQ(log, (EventLog{"A.enter", "A.gone"}));
}

TEST_F(ShellTest, StateThreadsNoStateLoadingOnceNoLoadCounts)
{
    // The host and the tests move virtual time once the load count is zero; by then
    // the handler must be free to switch away from the state that loaded.  Other
    // threads asking whether the state loads keep its lock busy, as a frame loop does.
    for (int round = 0; round < 1000; ++round) {
        GameStatePtr state(new ProbeState("A", true, &log));
        std::atomic<bool> stop{false};
        std::vector<std::thread> askers;
        state->enter();
        for (int i = 0; i < 3; ++i) {
            askers.emplace_back([&state, &stop] {
                while (!stop) {
                    state->isLoading();
                }
            });
        }
        while (CLoadTracker::GetRunningLoads() > 0) {
        }
        const bool loading = state->isLoading();
        stop = true;
        for (std::thread& asker : askers) {
            asker.join();
        }
        ASSERT_FALSE(loading) << "round " << round;
        state->exit();
    }
}

} // namespace
