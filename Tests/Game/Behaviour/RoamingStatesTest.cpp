// The park's idle and wander states against a fake puppy: pushes and pops in order,
// with scripted draws, and one whole cycle through the real mover.

#include "Behaviour/PuppyWanderAIState.h"

#include "RoamingKit.h"
#include "ScriptedClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Tolvane;

namespace {

// The fake puppy's log entries, as "pushClip NAME LOOPS" or "pop".
typedef std::vector<std::string> Calls;
typedef Vector3<tFixed> V3;

// Both states are singletons; these helpers hand them out as the base AIState.
AIState* idleState()
{
    return PuppyIdleAIState::getSingleton();
}

AIState* wanderState()
{
    return PuppyWanderAIState::getSingleton();
}

} // namespace

TEST(PuppyRoamingStates, SingletonsAndTypes)
{
    EXPECT_EQ(PuppyIdleAIState::getSingleton(), PuppyIdleAIState::getSingleton());
    EXPECT_EQ(PuppyWanderAIState::getSingleton(), PuppyWanderAIState::getSingleton());
    EXPECT_EQ(std::string("Tolvane.PuppyIdleAIState"), idleState()->getType().getName());
    EXPECT_EQ(std::string("Tolvane.PuppyWanderAIState"), wanderState()->getType().getName());
    EXPECT_TRUE(idleState()->getType().isDerived(AIState::RuntimeType));
}

TEST(PuppyRoamingStates, IdleChoosesOnlyAbove75AndOnlyOnASettledIdle)
{
    ScriptedClock clock;
    Roamer r(gridMap());
    r.ai->setState(idleState());
    // A draw of 75 makes no choice, so the log holds only the idle clip pushed on entry.
    clock.queueDraw(75);
    r.frame(1000);
    EXPECT_EQ((Calls{"pushClip idle 0"}), r.puppy->takeLog()) << "enter and a first step in one update";
    EXPECT_TRUE(ScriptedClock::draws().empty());

    // 76: a choice; action 0 (chew), loops 2 + 1.  The last push plays first.
    clock.queueDraw(76);
    clock.queueDraw(11);
    clock.queueDraw(5);
    r.frame(1033);
    // The three clips are pushed in reverse play order, so to_chew is on top and plays first.
    EXPECT_EQ((Calls{"pushClip from_chew 1", "pushClip chew_loop 3", "pushClip to_chew 1"}), r.puppy->takeLog());
    EXPECT_EQ("to_chew", r.puppy->getBodyTopClipName());

    // No choice until "idle" is back on top with its cross-fade over.
    clock.queueDraw(100);
    for (const char* top : {"to_chew", "chew_loop", "from_chew"}) {
        EXPECT_EQ(top, r.puppy->getBodyTopClipName());
        r.frame(1066);
        r.puppy->finishTop();
    }
    // Even with idle back on top, a running cross-fade holds off the choice.
    r.puppy->crossFading = true;
    r.frame(1100);
    EXPECT_EQ(1u, ScriptedClock::draws().size());
    r.puppy->crossFading = false;
    clock.queueDraw(5); // play bow
    clock.queueDraw(0); // once
    r.frame(1133);
    EXPECT_EQ((Calls{"pushClip playbow 1"}), r.puppy->takeLog());

    // Every action of the table, by its number.
    const struct {
        int action;
        Calls pushes;
    } table[] = {
        {1, {"pushClip from_sit 1", "pushClip sit_loop 2", "pushClip to_sit 1"}},
        {2, {"pushClip dance 2"}},
        {3, {"pushClip sniff 2"}},
        {4, {"pushClip bark 2"}},
        {6, {"pushClip from_chasetail 1", "pushClip chasetail_loop 2", "pushClip to_chasetail 1"}},
    };
    for (const auto& row : table) {
        // The stack is reset to the lone idle clip so that each row starts from a settled idle.
        r.puppy->stack.assign(1, "idle");
        clock.queueDraw(100);
        clock.queueDraw(row.action);
        // Loop draw 1 gives the loop counts of 2 seen in the table.
        clock.queueDraw(1);
        r.frame(1200);
        EXPECT_EQ(row.pushes, r.puppy->takeLog()) << row.action;
    }
    EXPECT_EQ(0, r.puppy->oddPushes) << "blend 0x3333 and speed 1.0 in every push";

    // 7-10 leave for a walk at the next update.
    r.puppy->stack.assign(1, "idle");
    clock.queueDraw(100);
    clock.queueDraw(10);
    clock.queueDraw(0);
    r.frame(1300);
    // A walk action pushes nothing and only queues the wander state, which takes over at the next
    // update.
    EXPECT_TRUE(r.puppy->takeLog().empty());
    EXPECT_EQ(wanderState(), r.ai->pendingState);
}

TEST(PuppyRoamingStates, WanderCutsAnActionShort)
{
    ScriptedClock clock;
    Roamer r(gridMap());
    r.ai->setState(idleState());
    clock.queueDraw(0);
    r.frame(1000);
    clock.queueDraw(100);
    clock.queueDraw(0);
    clock.queueDraw(2);
    r.frame(1033);
    r.puppy->takeLog();
    // Idle plus the three chew clips.
    ASSERT_EQ(4u, r.puppy->stack.size());

    r.ai->setState(wanderState());
    clock.queueDraw(13); // waypoint 4
    r.frame(1066);
    // Wander pops the action's clips down to idle before pushing its run clip.
    EXPECT_EQ((Calls{"pop", "pop", "pop", "pushClip run 0"}), r.puppy->takeLog());
    EXPECT_EQ((Calls{"idle", "run"}), r.puppy->stack);
    EXPECT_EQ(4, r.ai->currentWaypoint);
    // The mover is attached to the puppy and running.
    EXPECT_EQ(r.puppy.get(), r.ai->mover->getObject());
    EXPECT_TRUE(r.ai->mover->active);
}

TEST(PuppyRoamingStates, FailedWanderPopsIdleAndIdlePushesItAgain)
{
    ScriptedClock clock;
    WaypointMapPtr map(new WaypointMap());
    map->addWaypoint(V3(tFixed(0), tFixed(0), tFixed(0)));
    // The only waypoint is already taken, so wander has nowhere to go.
    map->getWaypoint(0).taken = true;
    Roamer r(map);
    r.ai->setState(idleState());
    r.frame(1000);
    r.puppy->takeLog();

    r.ai->setState(wanderState());
    r.frame(1033);
    EXPECT_TRUE(r.puppy->takeLog().empty()) << "no run pushed";
    // The failed wander queues idle as the pending state.
    EXPECT_EQ(idleState(), r.ai->pendingState);

    r.frame(1066);
    // On the switch the wander exit pops run and the idle entry pushes idle again.
    EXPECT_EQ((Calls{"pop", "pushClip idle 0"}), r.puppy->takeLog());
    EXPECT_EQ(idleState(), r.ai->currentState);
    EXPECT_EQ(nullptr, r.ai->mover->getObject()) << "detached by the wander exit";
}

TEST(PuppyRoamingStates, OneCycleThroughTheRealMover)
{
    ScriptedClock clock;
    WaypointMapPtr map = gridMap();
    Roamer r(map);
    r.ai->setState(wanderState());
    clock.queueDraw(1); // waypoint 1 at (100, 0), reached through (100, 20)
    uint32_t now = 1000;
    r.frame(now);
    EXPECT_EQ((Calls{"pushClip run 0"}), r.puppy->takeLog());

    int frames = 0;
    // The cap of 600 frames at 33 ms is about 20 s.
    while (r.ai->currentState != idleState() && frames < 600) {
        now += 33;
        r.frame(now);
        ++frames;
    }
    ASSERT_EQ(idleState(), r.ai->currentState) << "arrived within 20 s";
    EXPECT_GT(frames, 30) << "about 1.3 s at 100 units/s";
    // On arrival run is popped and idle pushed, leaving only the idle clip.
    EXPECT_EQ((Calls{"pop", "pushClip idle 0"}), r.puppy->takeLog());
    EXPECT_EQ((Calls{"idle"}), r.puppy->stack);
    const V3 at = r.puppy->localTransform.translation;
    EXPECT_NEAR(100.0, at.x.toDouble(), 8.0);
    EXPECT_NEAR(0.0, at.y.toDouble(), 8.0);
    EXPECT_EQ(nullptr, r.ai->mover->getObject());
    // Arrival leaves the destination waypoint marked taken.
    EXPECT_TRUE(map->getWaypoint(1).taken) << "still its destination";
}

TEST(PuppyRoamingStates, NotAPuppyGoesIdleWithoutTouchingAnything)
{
    ScriptedClock clock;
    NodePtr node(new Node());
    AIControllerPtr ai(new AIController());
    node->addController(ai);
    ai->setWaypointMap(gridMap());
    ai->setState(wanderState());
    // On a plain node no mover is made, and wander falls back to idle without pushing anything.
    ai->update(10);
    EXPECT_FALSE(ai->mover) << "nothing attached";
    EXPECT_EQ(idleState(), ai->pendingState) << "no mover reads as idle";
    ai->update(20);
    EXPECT_EQ(idleState(), ai->currentState);
}
