// The puppies' own life in the house: play scenes between two puppies, idle
// wandering, toy play and bringing puppies back into view, against a fake house that
// records what it is asked, with scripted draws.

#include "Behaviour/HouseLife.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"

#include "FakePuppy.h"
#include "ScriptedClock.h"

#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Tolvane;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

typedef Vector3<tFixed> V3;
typedef std::vector<V3> Points;
typedef std::vector<std::string> Calls;

// %g prints whole numbers without decimals, so expected strings read like "(-60, 50, 0)".
std::string text(const V3& v)
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "(%g, %g, %g)", v.x.toDouble(), v.y.toDouble(), v.z.toDouble());
    return buffer;
}

// Points are joined with no separator, so a two-point path reads "(a)(b)".
std::string text(const Points& points)
{
    std::string out;
    for (const V3& p : points) {
        out += text(p);
    }
    return out;
}

V3 at(double x, double y, double z = 0.0)
{
    return V3(tFixed(x), tFixed(y), tFixed(z));
}

// The house as the puppy manager sees it; every request is noted.
class FakeHouse : public HouseLife {
public:
    int32_t getHouseMode() const override { return mode; }
    tFixed getViewCentreX() const override { return centre; }
    SpatialPtr getToyNode() const override { return toy; }
    int32_t getToyPuppy() const override { return toyPuppy; }
    void setToyPuppy(int32_t index) override { toyPuppy = index; }
    // Logs the puppy index and the raw fixed-point range, then always answers safeX. This is why
    // wander targets land at x 12.
    tFixed getSafeXLoc(int index, tFixed range) override
    {
        calls.push_back("safeX " + std::to_string(index) + " " + std::to_string(range.raw()));
        return safeX;
    }
    // The logged destination is the manager's request as given, e.g. "(-60, 50, 0) -> (12, 50, 0)"
    // for a wander that keeps y.
    void resetNav(V3 from, V3 to, int index) override
    {
        calls.push_back("nav " + std::to_string(index) + " " + text(from) + " -> " + text(to));
    }

    // Starts in play mode with the view centred at 0 and no toy. toyPuppy -1 is the value the toy
    // tests use for no holder.
    int32_t mode = HouseLife::MODE_PLAY;
    tFixed centre = tFixed(0);
    SpatialPtr toy;
    int32_t toyPuppy = -1;
    tFixed safeX = tFixed(12);
    Calls calls;
};

// Puppies with brains and movers registered with a manager in the fake house.
struct House {
    // Each puppy gets a brain added as its controller and is registered with the manager. It then
    // gets a mover wired to the manager and is placed facing heading 270. The idle's log is
    // discarded, so each test starts with empty logs.
    explicit House(const Points& spots)
    {
        god.house = &house;
        for (const V3& spot : spots) {
            FakePuppyPtr p = makeFakePuppy();
            PuppyAIControllerPtr brain(new PuppyAIController(p.get(), nullptr));
            p->aiController = brain;
            p->addController(brain);
            god.addPuppy(p, scenes);
            brain->addMoveController(p.get(), p->bezierPath, &god);
            p->place(spot.x, spot.y, tFixed(270));
            brain->idle();
            p->takeLog();
            puppies.push_back(p);
        }
    }

    // One house frame.
    void frame(uint32_t time)
    {
        unsigned int now = time;
        // One manager update at an absolute time in ms; tests pass times directly rather than
        // deltas.
        god.update(now);
    }

    PuppyAIController& brain(int i) { return *puppies[static_cast<std::size_t>(i)]->aiController; }
    MoveController& mover(int i) { return *brain(i).mover; }

    // Every brain's queue emptied: the puppies are idle again.
    void settle()
    {
        for (const FakePuppyPtr& p : puppies) {
            p->aiController->commands.clear();
            p->aiController->paths.clear();
        }
    }

    // Returns and empties the house's request log, so each check sees only the requests since the
    // last take.
    Calls takeCalls()
    {
        Calls out;
        out.swap(house.calls);
        return out;
    }

    std::vector<int> commands(int i) { return std::vector<int>(brain(i).commands.begin(), brain(i).commands.end()); }

    std::vector<std::string> paths(int i)
    {
        std::vector<std::string> out;
        for (const Points& p : brain(i).paths) {
            out.push_back(text(p));
        }
        return out;
    }

    // queueDraw supplies the manager's random draws in order. draws() shows those not yet used, as
    // the bring-back and toy tests check.
    ScriptedClock clock;
    SceneManager scenes{"/nonexistent/"};
    FakeHouse house;
    PuppyGod god;
    std::vector<FakePuppyPtr> puppies;
};

} // namespace

TEST(HouseLife, NothingWithoutAHouse)
{
    House h({at(0, 50), at(40, 50)});
    // With no house, frames stamp nothing: the idle timers and scene time stay 0 and no request is
    // made.
    h.god.house = nullptr;
    h.frame(1000);
    h.frame(40000);
    EXPECT_EQ((std::vector<uint32_t>{0, 0}), h.god.idleTimers);
    EXPECT_EQ(0u, h.god.sceneTime);
    EXPECT_TRUE(h.takeCalls().empty());
}

TEST(HouseLife, BarkSceneStartsAfter20SecondsAndWaitsForThePrimarysWalk)
{
    House h({at(-60, 50), at(40, 50)});
    h.brain(0).randomIdlesEnabled = false;
    h.brain(1).randomIdlesEnabled = false;
    h.frame(1000);
    // The first house frame stamps the scene time and each idle timer with the frame time.
    EXPECT_EQ(1000u, h.god.sceneTime);
    EXPECT_EQ((std::vector<uint32_t>{1000, 1000}), h.god.idleTimers);
    h.frame(21000);
    EXPECT_EQ(-1, h.god.primaryPuppy) << "20000 ms is not more than 20000";

    h.clock.queueDraw(1);          // primary 1
    h.clock.queueDraw(0);          // even: scene 1
    h.clock.queueDraw(2147483647); // U(10000) = 10000
    CaptureStdout();
    h.frame(21001);
    EXPECT_EQ("primary/secondary: (1,0)\n", GetCapturedStdout());
    EXPECT_EQ(1, h.god.primaryPuppy);
    EXPECT_EQ(0, h.god.secondaryPuppy);
    EXPECT_EQ(1, h.god.scene);
    // The scene time is pushed back by the drawn amount: 21001 - 10000 = 11001.
    EXPECT_EQ(11001u, h.god.sceneTime);
    EXPECT_FALSE(h.brain(0).randomIdlesEnabled);
    EXPECT_FALSE(h.brain(1).randomIdlesEnabled);

    // Step 0 in the same update: the primary runs up to 75 short of the other.
    const V3 P = at(40, 50);
    const V3 S = at(-60, 50);
    EXPECT_EQ(1, h.god.sceneStep);
    EXPECT_EQ((std::vector<int>{13}), h.commands(1));
    EXPECT_EQ((Calls{text(Points{h.god.getSafeApproachLoc(P, S, tFixed(75))})}), h.paths(1));
    // The approach point stops 75 short of the secondary on the primary's side: -60 + 75 = 15.
    EXPECT_NEAR(15.0, h.brain(1).paths[0][0].x.toDouble(), 0.01);
    EXPECT_TRUE(h.mover(1).lookAtPending);
    EXPECT_EQ(text(S), text(h.mover(1).lookAtPoint));

    // Busy primary: nothing.  Idle brain but its mover still playing: nothing.
    h.frame(21100);
    EXPECT_EQ(1, h.god.sceneStep);
    h.settle();
    // An idle brain is not enough: while the primary's mover plays, the step waits.
    h.mover(1).play();
    h.frame(21200);
    EXPECT_EQ(1, h.god.sceneStep);
    EXPECT_TRUE(h.commands(1).empty());
    h.mover(1).pause();
    h.frame(21300);
    EXPECT_EQ((std::vector<int>{20}), h.commands(1)) << "bark";
    h.settle();
    h.frame(21400);
    EXPECT_EQ((std::vector<int>{41}), h.commands(0)) << "surprised";
    h.settle();

    // The end, then the idle behaviour of the same update (puppy 0 wanders).
    h.clock.queueDraw(0); // U(10000) = 0
    // When the scene ends, the same update stamps the scene time 21500, turns random idles back on
    // and lets puppy 0 wander to the safe x 12.
    h.frame(21500);
    EXPECT_EQ(-1, h.god.primaryPuppy);
    EXPECT_EQ(-1, h.god.secondaryPuppy);
    EXPECT_EQ(0, h.god.scene);
    EXPECT_EQ(0, h.god.sceneStep);
    EXPECT_EQ(21500u, h.god.sceneTime);
    EXPECT_TRUE(h.brain(0).randomIdlesEnabled);
    EXPECT_TRUE(h.brain(1).randomIdlesEnabled);
    EXPECT_EQ((Calls{"safeX 0 49152", "nav 0 (-60, 50, 0) -> (12, 50, 0)"}), h.takeCalls());

    // The next scene: more than 20 s after the restamp.
    h.settle();
    h.brain(0).randomIdlesEnabled = false;
    h.brain(1).randomIdlesEnabled = false;
    // 41500 - 21500 = 20000 is not more than 20000, so the next scene needs 41501.
    h.frame(41500);
    EXPECT_EQ(-1, h.god.primaryPuppy);
    CaptureStdout();
    h.frame(41501);
    GetCapturedStdout();
    EXPECT_NE(-1, h.god.primaryPuppy);
}

TEST(HouseLife, ChaseSceneStepsWithTheirPointsAndTurns)
{
    House h({at(-60, 50), at(40, 50)});
    h.brain(0).randomIdlesEnabled = false;
    h.brain(1).randomIdlesEnabled = false;
    h.frame(1000);
    h.clock.queueDraw(0); // primary 0
    h.clock.queueDraw(1); // odd: scene 2
    h.clock.queueDraw(0);
    CaptureStdout();
    h.frame(21001);
    EXPECT_EQ("primary/secondary: (0,1)\n", GetCapturedStdout());
    ASSERT_EQ(2, h.god.scene);
    const V3 P = at(-60, 50);
    const V3 S = at(40, 50);

    EXPECT_EQ((std::vector<int>{13, 35}), h.commands(0));
    EXPECT_EQ((Calls{text(Points{h.god.getSafeApproachLoc(P, S, tFixed(75))})}), h.paths(0));
    EXPECT_EQ(text(S), text(h.mover(0).lookAtPoint));
    h.settle();

    h.frame(21100);
    EXPECT_EQ((std::vector<int>{13, 20}), h.commands(1));
    EXPECT_EQ((Calls{text(Points{h.god.getSafeApproachLoc(S, P, tFixed(75))})}), h.paths(1));
    EXPECT_EQ(text(P), text(h.mover(1).lookAtPoint));
    h.settle();

    h.frame(21200);
    EXPECT_EQ((std::vector<int>{13, 35}), h.commands(0));
    // The puppies stand 100 apart. The primary moves 50 further from the secondary, -60 - 50 =
    // -110, and looks another 50 beyond.
    EXPECT_EQ((Calls{"(-110, 50, 0)"}), h.paths(0)) << "half their distance further away";
    EXPECT_EQ("(-160, 50, 0)", text(h.mover(0).lookAtPoint)) << "facing away";
    h.settle();

    // The primary stands left of the secondary: the loop goes left (off -50).
    h.frame(21300);
    EXPECT_EQ((std::vector<int>{13, 54, 13}), h.commands(0));
    // The loop starts 50 to the left, climbs 40, comes back over the start and goes 20 below it,
    // then a separate path returns to the start. The primary looks at (-60, 70).
    EXPECT_EQ((Calls{"(-110, 50, 0)(-110, 90, 0)(-60, 90, 0)(-60, 30, 0)", "(-60, 50, 0)"}), h.paths(0));
    EXPECT_EQ("(-60, 70, 0)", text(h.mover(0).lookAtPoint));
    // The secondary follows the loop from the primary's start and stops at y 80. It then returns
    // to its own spot, facing the primary's start.
    EXPECT_EQ((std::vector<int>{20, 13, 32, 13}), h.commands(1));
    EXPECT_EQ((Calls{"(-60, 50, 0)(-110, 50, 0)(-110, 90, 0)(-60, 90, 0)(-60, 80, 0)", "(40, 50, 0)"}), h.paths(1));
    EXPECT_EQ(text(P), text(h.mover(1).lookAtPoint));
    EXPECT_EQ(4, h.god.sceneStep);
    h.settle();

    // With both queues settled after step 4, the next update ends the scene.
    h.frame(21400);
    EXPECT_EQ(0, h.god.scene);
    EXPECT_EQ(-1, h.god.primaryPuppy);
}

TEST(HouseLife, ChaseLoopGoesRightWhenThePrimaryIsNotLeft)
{
    House h({at(40, 50), at(40, 10)});
    h.brain(0).randomIdlesEnabled = false;
    h.brain(1).randomIdlesEnabled = false;
    h.frame(1000);
    h.clock.queueDraw(0);
    h.clock.queueDraw(1);
    CaptureStdout();
    h.frame(21001);
    GetCapturedStdout();
    for (uint32_t t : {21100u, 21200u}) {
        h.settle();
        h.frame(t);
    }
    h.settle();
    h.frame(21300);
    // With equal x the loop goes right: 40 + 50 = 90.
    EXPECT_EQ((Calls{"(90, 50, 0)(90, 90, 0)(40, 90, 0)(40, 30, 0)", "(40, 50, 0)"}), h.paths(0)) << "equal x: +50";
}

TEST(HouseLife, NoSceneWithOneOrThreePuppies)
{
    for (const Points& spots : {Points{at(0, 50)}, Points{at(-50, 50), at(0, 50), at(50, 50)}}) {
        House h(spots);
        for (FakePuppyPtr& p : h.puppies) {
            p->aiController->randomIdlesEnabled = false;
        }
        h.frame(1000);
        h.frame(60000);
        EXPECT_EQ(0u, h.god.sceneTime) << spots.size();
        EXPECT_EQ(-1, h.god.primaryPuppy) << spots.size();
    }
    // Two puppies outside play mode: no scene either.
    House h({at(-60, 50), at(40, 50)});
    // Mode 1 is not play mode, so even two puppies get no scene.
    h.house.mode = 1;
    h.frame(1000);
    h.frame(60000);
    EXPECT_EQ(0u, h.god.sceneTime);
}

TEST(HouseLife, BringBackByMode)
{
    // Modes 7, 5 and 12 bring one random puppy back; mode 0 sends nothing.
    const struct {
        int32_t mode;
        bool brought;
    } table[] = {{7, true}, {5, true}, {12, true}, {0, false}};
    for (const auto& row : table) {
        // All three puppies stand far outside a view centred at 10, which is why the view list
        // stays empty in every row.
        House h({at(-300, 50), at(-250, 50), at(300, 50)});
        h.house.mode = row.mode;
        h.house.centre = tFixed(10);
        h.clock.queueDraw(5);          // puppy 2
        h.clock.queueDraw(2147483647); // U(5000) = 5000
        CaptureStdout();
        h.frame(100000);
        const std::string out = GetCapturedStdout();
        if (row.brought) {
            EXPECT_EQ("2\n", out) << row.mode;
            EXPECT_EQ((Calls{"nav 2 (300, 50, 0) -> (10, 50, 0)"}), h.takeCalls()) << row.mode;
            // The brought puppy's timer is set back by the drawn amount: 100000 - 5000 = 95000.
            // The other two are stamped with the frame time.
            EXPECT_EQ((std::vector<uint32_t>{100000, 100000, 95000}), h.god.idleTimers) << row.mode;
        } else {
            EXPECT_EQ("", out);
            EXPECT_TRUE(h.takeCalls().empty());
            // Mode 0 consumes neither queued draw.
            EXPECT_EQ(2u, ScriptedClock::draws().size()) << "no draw made";
        }
        EXPECT_TRUE(h.god.viewPuppies.empty());
    }
}

TEST(HouseLife, WanderingAtMostOneWalkerAndOnlyInPlayModes)
{
    House h({at(-20, 50), at(20, 50)});
    h.frame(1000);
    h.frame(11000);
    EXPECT_TRUE(h.takeCalls().empty()) << "10000 ms is not more than 10000";
    // Both puppies are inside the view, so the view list holds indexes 0 and 1.
    EXPECT_EQ((std::vector<int32_t>{0, 1}), h.god.viewPuppies);

    // Both due; the first roll 24 or less means a walk, and one walker per update.
    h.clock.queueDraw(24);
    h.clock.queueDraw(2147483647); // U(5000)
    h.frame(11001);
    EXPECT_EQ((Calls{"safeX 0 49152", "nav 0 (-20, 50, 0) -> (12, 50, 0)"}), h.takeCalls());
    // The walker's timer is set back by the draw: 11001 - 5000 = 6001.
    EXPECT_EQ((std::vector<uint32_t>{6001, 1000}), h.god.idleTimers) << "the second keeps its timer";

    // A puppy with random idles off stays.
    h.brain(1).randomIdlesEnabled = false;
    // Puppy 0's timer is not due again (11002 - 6001 is less than 10000), and puppy 1 is kept from
    // wandering by its flag.
    h.frame(11002);
    EXPECT_TRUE(h.takeCalls().empty());

    // Modes 0, 5 and 12: nobody wanders.
    h.brain(1).randomIdlesEnabled = true;
    for (int32_t mode : {0, 5, 12}) {
        h.house.mode = mode;
        h.frame(50000);
        EXPECT_TRUE(h.takeCalls().empty()) << mode;
    }
}

TEST(HouseLife, ToyPlayGoesToTheSideOfTheToy)
{
    const struct {
        double toyX;
        int parity;
        const char* nav;
        int command;
    } table[] = {
        {30, 1, "nav 0 (0, 50, 0) -> (55, 40, 0)", 23}, // right of the centre: 25 right, flip
        {0, 0, "nav 0 (0, 50, 0) -> (-25, 40, 0)", 22}, // at the centre: 25 left, nose
        {-84, 3, "nav 0 (0, 50, 0) -> (-109, 40, 0)", 23},
    };
    for (const auto& row : table) {
        House h({at(0, 50)});
        h.house.toy.reset(new Node());
        h.house.toy->setPosition(at(row.toyX, 40, 3));
        // A never-culled toy counts as out; the first row of the next test shows an always-culled
        // toy sends nobody.
        h.house.toy->cullMode = CullingMode::NEVER;
        h.frame(1000);
        h.clock.queueDraw(25);
        h.clock.queueDraw(24);
        h.clock.queueDraw(row.parity);
        h.frame(12000);
        EXPECT_EQ((Calls{row.nav}), h.takeCalls()) << row.toyX;
        EXPECT_EQ(0, h.house.toyPuppy);
        EXPECT_EQ(text(at(row.toyX, 40, 3)), text(h.mover(0).lookAtPoint));
        EXPECT_EQ((std::vector<int>{row.command}), h.commands(0));
        // The toy walk stamps the puppy's timer with the frame time, without the draw-based offset
        // a wander uses.
        EXPECT_EQ(12000u, h.god.idleTimers[0]);
    }
}

TEST(HouseLife, ToyAttemptsThatSendNobody)
{
    // Each row breaks one condition; the timer is restamped all the same.
    const struct {
        const char* name;
        CullingMode::Type cull;
        int32_t toyPuppy;
        double toyX;
        int secondRoll;
        size_t drawsLeft;
    } table[] = {
        {"toy put away", CullingMode::ALWAYS, -1, 10, 0, 2},
        {"another puppy has it", CullingMode::NEVER, 1, 10, 0, 2},
        {"toy outside the view", CullingMode::NEVER, -1, 85, 0, 2},
        {"second roll 25", CullingMode::NEVER, -1, 10, 25, 1},
    };
    for (const auto& row : table) {
        House h({at(0, 50), at(-30, 50)});
        h.house.toy.reset(new Node());
        h.house.toy->setPosition(at(row.toyX, 40));
        h.house.toy->cullMode = row.cull;
        h.house.toyPuppy = row.toyPuppy;
        h.brain(1).randomIdlesEnabled = false;
        h.frame(1000);
        h.clock.queueDraw(100);
        h.clock.queueDraw(row.secondRoll);
        h.clock.queueDraw(2147483647); // U(5000), when reached
        h.clock.queueDraw(77);
        h.frame(12000);
        EXPECT_TRUE(h.takeCalls().empty()) << row.name;
        EXPECT_TRUE(h.commands(0).empty()) << row.name;
        EXPECT_EQ(row.toyPuppy, h.house.toyPuppy) << row.name;
        // The first three rows stop after two of the four draws. The row that fails the second
        // roll also takes the U(5000) draw, leaving one.
        EXPECT_EQ(row.drawsLeft, ScriptedClock::draws().size()) << row.name;
    }

    // A toy attempt keeps everyone idle: the next puppy may still walk.
    House h({at(0, 50), at(-30, 50)});
    h.frame(1000);
    h.clock.queueDraw(100); // puppy 0 looks at the toy; there is none
    h.clock.queueDraw(0);   // U(5000)
    h.clock.queueDraw(3);   // puppy 1 walks
    h.frame(12000);
    // A failed toy attempt does not count as a walker, so puppy 1 can still wander the same
    // update, using the third draw.
    EXPECT_EQ((Calls{"safeX 1 49152", "nav 1 (-30, 50, 0) -> (12, 50, 0)"}), h.takeCalls());
}

TEST(HouseLife, RandomIdlesOffStillBringsBack)
{
    House h({at(200, 50)});
    h.brain(0).randomIdlesEnabled = false;
    CaptureStdout();
    h.frame(100000);
    // The printed line is the brought puppy's index. Its nav goes to the view centre at x 0,
    // keeping y 50.
    EXPECT_EQ("0\n", GetCapturedStdout());
    EXPECT_EQ((Calls{"nav 0 (200, 50, 0) -> (0, 50, 0)"}), h.takeCalls());
    // Inside the view it neither wanders nor goes to the toy.
    h.puppies[0]->place(tFixed(0), tFixed(50), tFixed(270));
    h.frame(200000);
    EXPECT_TRUE(h.takeCalls().empty());
    // The house's activity time holds back the next wander.
    h.brain(0).randomIdlesEnabled = true;
    // 205000 - 195000 = 10000 is not more than 10000, so the wander (a safeX and a nav request)
    // comes at 205001.
    h.god.idleTimers[0] = 195000;
    h.frame(205000);
    EXPECT_TRUE(h.takeCalls().empty());
    h.frame(205001);
    EXPECT_EQ(2u, h.takeCalls().size());
}
