// Waypoint map and AI controller: choosing free waypoints with scripted draws, the
// walk handed to the mover, and the state switch.

#include "Behaviour/AIState.h"

#include "RoamingKit.h"
#include "ScriptedClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

typedef Vector3<tFixed> V3;

bool sameSpot(const V3& a, const V3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Notes enter, execute and exit; can call setState from exit.
class NotingState : public AIState {
public:
    NotingState(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void enter(AIControllerPtr) override { log.push_back("enter " + name); }
    void execute(AIControllerPtr c, uint32_t) override
    {
        log.push_back("execute " + name);
        EXPECT_TRUE(c && c.get() == controller) << "the controller's own pointer";
    }
    void exit(AIControllerPtr c) override
    {
        log.push_back("exit " + name);
        if (onExit) {
            c->setState(next);
        }
    }
    std::string name;
    std::vector<std::string>& log;
    AIController* controller = nullptr;
    bool onExit = false;
    AIState* next = nullptr;
};

} // namespace

TEST(WaypointMap, LinksAndRefusedIndices)
{
    WaypointMap map;
    EXPECT_EQ(std::string("Tolvane.WaypointMap"), map.getType().getName());
    EXPECT_EQ(0, map.addWaypoint(V3(tFixed(1), tFixed(2), tFixed(3))));
    EXPECT_EQ(1, map.addWaypoint(V3(tFixed(4), tFixed(5), tFixed(6))));
    map.addWaypointConnection(0, 1, false);
    map.addWaypointConnection(0, 1, false);
    map.addWaypointConnection(1, 0, true);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1}), map.getWaypoint(0).links) << "one-way, stored twice, then both ways";
    EXPECT_EQ((std::vector<int32_t>{0}), map.getWaypoint(1).links);
    EXPECT_FALSE(map.getWaypoint(1).taken);

    // Outside the map: nothing stored on either side.
    map.addWaypointConnection(0, 2, true);
    map.addWaypointConnection(-1, 0, true);
    map.addWaypointConnection(1, 99, false);
    EXPECT_EQ(3u, map.getWaypoint(0).links.size());
    EXPECT_EQ(1u, map.getWaypoint(1).links.size());
    EXPECT_EQ(2, map.getNumWaypoints());
}

TEST(AIController, FirstChoiceIsUniformOverFreeWaypointsAndWalksInFromBeyond)
{
    ScriptedClock clock;
    WaypointMapPtr map = gridMap();
    Roamer r(map);
    EXPECT_EQ(std::string("Tolvane.AIController"), r.ai->getType().getName());
    EXPECT_FALSE(r.ai->selectRandomWaypoint()) << "no mover yet";
    EXPECT_TRUE(sameSpot(V3(tFixed(0), tFixed(0), tFixed(0)), r.ai->getCurrentWaypoint()));

    r.ai->attachMoveController();
    ASSERT_TRUE(r.ai->mover);
    EXPECT_TRUE(r.ai->mover->follower) << "Bézier mode";
    EXPECT_EQ(tFixed(100), r.ai->mover->speed);
    EXPECT_EQ(r.puppy.get(), r.ai->mover->getObject());
    EXPECT_TRUE(r.ai->isIdle());

    clock.queueDraw(13); // % 9 = 4: the centre
    ASSERT_TRUE(r.ai->selectRandomWaypoint());
    EXPECT_EQ(4, r.ai->currentWaypoint);
    EXPECT_TRUE(map->getWaypoint(4).taken);
    const std::vector<V3> walk = {V3(tFixed(100), tFixed(120), tFixed(0)), V3(tFixed(100), tFixed(100), tFixed(0))};
    ASSERT_EQ(2u, r.ai->mover->points.size());
    EXPECT_TRUE(sameSpot(walk[0], r.ai->mover->points[0]));
    EXPECT_TRUE(sameSpot(walk[1], r.ai->mover->points[1]));
    EXPECT_TRUE(r.ai->mover->active);
    EXPECT_FALSE(r.ai->isIdle());
    EXPECT_TRUE(sameSpot(walk[1], r.ai->getCurrentWaypoint()));

    // Detach keeps the mover; attach again sets the speed again.
    r.ai->mover->setSpeed(tFixed(5));
    MoveControllerPtr kept = r.ai->mover;
    r.ai->detachMoveController();
    EXPECT_EQ(nullptr, kept->getObject());
    EXPECT_FALSE(kept->active);
    EXPECT_EQ(0, r.puppy->getControllerQuantity() - 1) << "only the AI controller is left";
    r.ai->attachMoveController();
    EXPECT_EQ(kept, r.ai->mover);
    EXPECT_EQ(tFixed(100), kept->speed);
}

TEST(AIController, WaypointTable)
{
    struct Case {
        const char* name;
        std::vector<int> draws; // for the second choice
        int expected;           // -1: no walk
    };
    // Map: 0-1, 1-2, 2-3, 0-3 both ways, 4 without links.  A stands on 0, B has taken 1.
    const Case cases[] = {
        {"a free neighbour", {1}, 3},
        {"through the taken waypoint to one beyond", {0, 1}, 2},
        {"through the taken waypoint and back to the start", {0, 0}, 0},
    };
    for (const Case& c : cases) {
        ScriptedClock clock;
        WaypointMapPtr map(new WaypointMap());
        for (int i = 0; i < 5; ++i) {
            map->addWaypoint(V3(tFixed(50 * i), tFixed(0), tFixed(0)));
        }
        map->addWaypointConnection(0, 1, true);
        map->addWaypointConnection(1, 2, true);
        map->addWaypointConnection(2, 3, true);
        map->addWaypointConnection(0, 3, true);
        Roamer a(map);
        Roamer b(map);
        a.ai->attachMoveController();
        b.ai->attachMoveController();
        clock.queueDraw(0);
        ASSERT_TRUE(a.ai->selectRandomWaypoint());
        clock.queueDraw(0); // 0 is taken: drawn again
        clock.queueDraw(6);
        ASSERT_TRUE(b.ai->selectRandomWaypoint());
        ASSERT_EQ(0, a.ai->currentWaypoint);
        ASSERT_EQ(1, b.ai->currentWaypoint);
        for (int d : c.draws) {
            clock.queueDraw(d);
        }
        EXPECT_TRUE(a.ai->selectRandomWaypoint()) << c.name;
        EXPECT_EQ(c.expected, a.ai->currentWaypoint) << c.name;
        EXPECT_TRUE(map->getWaypoint(c.expected).taken) << c.name;
        EXPECT_EQ(c.expected == 0, map->getWaypoint(0).taken) << c.name << ": the start is freed";
        EXPECT_TRUE(ScriptedClock::draws().empty()) << c.name;
    }
}

TEST(AIController, NoWalkWithoutAFreeWaypoint)
{
    ScriptedClock clock;
    // A waypoint without links: the puppy stays and keeps it.
    WaypointMapPtr map(new WaypointMap());
    map->addWaypoint(V3(tFixed(0), tFixed(0), tFixed(0)));
    map->addWaypoint(V3(tFixed(50), tFixed(0), tFixed(0)));
    Roamer r(map);
    r.ai->attachMoveController();
    ASSERT_TRUE(r.ai->selectRandomWaypoint());
    r.ai->mover->stop();
    EXPECT_FALSE(r.ai->selectRandomWaypoint());
    EXPECT_EQ(0, r.ai->currentWaypoint);
    EXPECT_TRUE(map->getWaypoint(0).taken);
    EXPECT_FALSE(r.ai->mover->active);

    // Every waypoint taken on the first choice: false at once (a draw loop before).
    Roamer late(map);
    late.ai->attachMoveController();
    map->getWaypoint(1).taken = true;
    EXPECT_FALSE(late.ai->selectRandomWaypoint());
    EXPECT_EQ(-1, late.ai->currentWaypoint);

    // An empty map and no map.
    Roamer lost(WaypointMapPtr(new WaypointMap()));
    lost.ai->attachMoveController();
    EXPECT_FALSE(lost.ai->selectRandomWaypoint());
    Roamer none{WaypointMapPtr()};
    none.ai->attachMoveController();
    EXPECT_FALSE(none.ai->selectRandomWaypoint());
}

TEST(AIController, RandomWalkThatCannotEndFallsBackToAFreeNeighbour)
{
    // 0 links to 1 (taken, a dead end) and 2 (free): the walk meets 1's empty
    // links and takes 2.  From 3 the walk circles 4 and 5 (both taken) until it
    // gives up and takes 6.
    ScriptedClock clock;
    WaypointMapPtr map(new WaypointMap());
    for (int i = 0; i < 7; ++i) {
        map->addWaypoint(V3(tFixed(30 * i), tFixed(0), tFixed(0)));
    }
    map->addWaypointConnection(0, 1, false);
    map->addWaypointConnection(0, 2, false);
    map->addWaypointConnection(3, 4, false);
    map->addWaypointConnection(3, 6, false);
    map->addWaypointConnection(4, 5, true);

    Roamer r(map);
    r.ai->attachMoveController();
    r.ai->currentWaypoint = 0;
    map->getWaypoint(0).taken = true;
    map->getWaypoint(1).taken = true;
    clock.queueDraw(0); // to 1
    EXPECT_TRUE(r.ai->selectRandomWaypoint());
    EXPECT_EQ(2, r.ai->currentWaypoint);

    r.ai->currentWaypoint = 3;
    map->getWaypoint(3).taken = true;
    map->getWaypoint(4).taken = true;
    map->getWaypoint(5).taken = true;
    // Every draw 0: 3 → 4 → 5 → 4 … for ever without the limit.
    EXPECT_TRUE(r.ai->selectRandomWaypoint());
    EXPECT_EQ(6, r.ai->currentWaypoint);
    EXPECT_FALSE(map->getWaypoint(3).taken);
}

TEST(AIController, StateSwitchHappensAtTheNextUpdate)
{
    std::vector<std::string> log;
    NotingState a("a", log), b("b", log), c("c", log);
    AIControllerPtr ai(new AIController());
    a.controller = b.controller = c.controller = ai.get();

    EXPECT_TRUE(ai->update(10)) << "without a state";
    ai->setState(&a);
    ai->setState(&b);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ai->update(20));
    EXPECT_EQ((std::vector<std::string>{"enter b", "execute b"}), log) << "only b, entered and run at once";

    // setState(null) is no switch.
    log.clear();
    ai->setState(nullptr);
    ai->update(30);
    EXPECT_EQ((std::vector<std::string>{"execute b"}), log);

    // An exit that picks another state: that one is entered.
    log.clear();
    b.onExit = true;
    b.next = &c;
    ai->setState(&a);
    ai->update(40);
    EXPECT_EQ((std::vector<std::string>{"exit b", "enter c", "execute c"}), log);
    EXPECT_EQ(&c, ai->currentState);

    // An exit that replaces the pending state with none leaves no state.
    log.clear();
    c.onExit = true;
    c.next = nullptr;
    ai->setState(&a);
    ai->update(50);
    EXPECT_EQ((std::vector<std::string>{"exit c"}), log);
    EXPECT_EQ(nullptr, ai->currentState);
    ai->update(60);
    EXPECT_EQ(1u, log.size());

    // Paused or not, update runs the state.
    log.clear();
    ai->setState(&a);
    ai->pause();
    ai->update(70);
    EXPECT_EQ((std::vector<std::string>{"enter a", "execute a"}), log);
}
