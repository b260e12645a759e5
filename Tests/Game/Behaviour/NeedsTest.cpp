/*
 * Tests a needs model that runs eleven integer clocks once per wall-clock second, chooses a
 * priority need, applies care actions and reports thresholds and bubble flags. NeedsFixture builds
 * a fake puppy with an AI brain and sets every clock to its full value. It lets the brain attach a
 * needs controller to that array, so tests read and write the clocks directly. ScriptedClock
 * supplies the elapsed seconds and random draws, so advance and queueDraw must come before the
 * update or action that reads them. The last test drives the kernel's virtual wall clock directly.
 */
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsController.h"

#include "FakePuppy.h"
#include "ScriptedClock.h"

#include <Tolvane/Scene/SceneManager.h>

#include <CKernelKox.h>

#include <gtest/gtest.h>

using namespace Tolvane;

namespace {

// Full value of each clock, indexed by need id 0 to 10; index 3 matches the 9600 reset time of
// NEED_DIRTY, and the threshold test restores clocks from here.
const int32_t FULL[11] = {1800, 1200, 900, 9600, 1800, 600, 900, 1800, 1800, 1800, 1200};

// A player's puppy with its brain and a needs model on a row of full clocks.
struct NeedsFixture {
    // The brain is stored on the puppy and added as its controller before addNeedsController, and
    // needs is then read back from the brain; no camera is passed and the scene manager points at
    // a nonexistent path.
    NeedsFixture() : puppy(makeFakePuppy())
    {
        for (int i = 0; i < 11; ++i) {
            clocks[i] = FULL[i];
        }
        brain.reset(new PuppyAIController(puppy.get(), nullptr));
        puppy->aiController = brain;
        puppy->addController(brain);
        brain->addNeedsController(puppy.get(), clocks, scenes, boost::shared_ptr<Camera>(), false);
        needs = brain->needs;
    }

    ScriptedClock clock;
    SceneManager scenes{"/nonexistent/"};
    FakePuppyPtr puppy;
    PuppyAIControllerPtr brain;
    PuppyNeedsControllerPtr needs;
    // The model updates this array in place, so every expectation below reads it directly.
    int32_t clocks[11];
};

} // namespace

TEST(PuppyNeedsController, ClockTable)
{
    NeedsFixture f;
    PuppyNeedsController& n = *f.needs;
    EXPECT_EQ(n.getType().getName(), std::string("Tolvane.PuppyNeedsController"));
    EXPECT_EQ(n.repeatType, RepeatType::WRAP);
    EXPECT_TRUE(n.active);

    // A new model counts from its first update: the seconds before it are not counted.
    f.clock.advance(5000);
    n.update(1000);
    EXPECT_EQ(n.firstUpdateTime, 1000u);
    EXPECT_EQ(f.clocks[0], 1800);

    // Over 10 s resting: sleep 200 to 300, thirst 3 stops at 0 rather than going negative, dirt
    // holds at 50, and clocks 1 and 6 each lose one a second.
    f.clocks[2] = 200;
    f.clocks[0] = 3;  // thirst runs to 0
    f.clocks[3] = 50; // dirt only changes by care actions
    n.rest(true);
    f.clock.advance(10);
    n.update(1033);
    EXPECT_EQ(f.clocks[2], 300); // resting: +10 a second
    EXPECT_EQ(f.clocks[0], 0);
    EXPECT_EQ(f.clocks[3], 50);
    EXPECT_EQ(f.clocks[1], 1190);
    EXPECT_EQ(f.clocks[6], 890);

    // Love at 3 after 5 s refills from a draw: r just under 0.5 gives 150 + trunc(r * 450).
    f.clocks[5] = 3;
    f.clock.advance(5);
    f.clock.queueDraw(1073741823);
    n.update(1050);
    // 374 = 150 + 224, trunc of just under 0.5 times 450; sleep also gains 5 s at +10 while still
    // resting, 300 to 350.
    EXPECT_EQ(f.clocks[5], 374);
    EXPECT_EQ(f.clocks[2], 350);
    f.clocks[2] = 300;

    n.rest(false);
    f.clock.advance(10);
    n.update(1066);
    EXPECT_EQ(f.clocks[2], 450 - 10); // woken at 300 -> 450, then awake: -1 a second

    // The same second again: nothing.
    n.update(1100);
    EXPECT_EQ(f.clocks[2], 440);

    // A sleep clock pushed below 0 by the dog show is back at 0 after the next update.
    f.clocks[2] = 30;
    n.dogShow();
    EXPECT_EQ(f.clocks[2], -37);
    f.clock.advance(1);
    n.update(1133);
    EXPECT_EQ(f.clocks[2], 0);

    // A paused model still runs its clocks; a 600 s gap counts in full.
    n.pause();
    f.clocks[1] = 1000;
    f.clock.advance(600);
    EXPECT_FALSE(n.update(1166));
    EXPECT_EQ(f.clocks[1], 400);
}

// Each case starts from a fresh fixture with full clocks and lowers only the listed ones, and
// getPriorityNeed answers a need id or 22 when nothing is due. Urgent basics win over warnings and
// wants, ties go to the lower id, clock 2 is never picked, and visiting counts at 299 but not 300.
TEST(PuppyNeedsController, PriorityTable)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int32_t>> set;
        int expected;
    };
    const Case cases[] = {
        {"lowest of the urgent basics, hunger before dirt", {{0, 300}, {1, 100}, {3, 100}}, 1},
        {"basics before the wants", {{0, 400}, {4, 10}}, 0},
        {"sleep is never the priority", {{2, 0}}, 22},
        {"hunger warning", {{0, 800}, {1, 500}}, 12},
        {"equal warning clocks: lower id", {{0, 500}, {1, 500}}, 11},
        {"a want below a quarter", {{6, 224}, {9, 300}}, 6},
        {"visiting at 299", {{10, 299}}, 10},
        {"visiting at 300", {{10, 300}}, 22},
        {"dirt urgent at 2399", {{3, 2399}}, 3},
        {"nothing due", {}, 22},
    };
    for (const Case& c : cases) {
        NeedsFixture f;
        for (const auto& s : c.set) {
            f.clocks[s.first] = s.second;
        }
        EXPECT_EQ(f.needs->getPriorityNeed(), c.expected) << c.name;
    }
}

// Care actions refill a clock and queue puppy points only when it was low: bathing sets dirt to
// 9600 and pays a point below 4800, and eating refills hunger by a random share, 1200 at r = 1 and
// 600 at r = 0.
TEST(PuppyNeedsController, CareTable)
{
    NeedsFixture f;
    PuppyNeedsController& n = *f.needs;

    f.clocks[3] = 4800;
    EXPECT_TRUE(n.bathe());
    EXPECT_EQ(f.clocks[3], 9600);
    EXPECT_EQ(f.puppy->pendingPoints, 0);
    f.clocks[3] = 4799;
    n.bathe();
    EXPECT_EQ(f.clocks[3], 9600);
    EXPECT_EQ(f.puppy->pendingPoints, 1);
    EXPECT_TRUE(n.pointsBubbleFlags[0]);

    f.clocks[1] = 10;
    f.clock.queueDraw(2147483647); // r = 1: the top of the span
    n.eat(0);
    EXPECT_EQ(f.clocks[1], 1200);
    EXPECT_EQ(f.puppy->pendingPoints, 1);
    // eat(0) added no points and eat(2) adds two; the bubble flag moves from slot 0 to slot 1, so
    // only the latest award is flagged.
    n.eat(2);
    EXPECT_EQ(f.clocks[1], 600); // r = 0
    EXPECT_EQ(f.puppy->pendingPoints, 3);
    EXPECT_TRUE(n.pointsBubbleFlags[1]);
    EXPECT_FALSE(n.pointsBubbleFlags[0]);

    f.clocks[3] = 1000;
    // Going out drives dirt below 0 here, and the brain then reports the puppy filthy.
    n.goOut();
    EXPECT_EQ(f.clocks[3], -440);
    EXPECT_EQ(f.clocks[6], 450);
    EXPECT_TRUE(f.brain->isFilthy());

    // Each row sets one clock, runs the action with no draw queued, then checks the new value and
    // the points; a low row sits one below the point limit and its fine row sits on it, e.g. toy
    // 449 pays and 450 does not.
    struct Share {
        const char* name;
        bool (PuppyNeedsController::*action)();
        int need;
        int32_t before;
        int32_t after; // with r = 0
        int points;
    };
    const Share shares[] = {
        {"toy low", &PuppyNeedsController::playToy, 8, 449, 1800, 1},
        {"toy fine", &PuppyNeedsController::playToy, 8, 450, 1800, 0},
        {"dress-up low", &PuppyNeedsController::dressUp, 7, 899, 900, 1},
        {"petting low", &PuppyNeedsController::playPet, 5, 149, 300, 1},
        {"petting fine", &PuppyNeedsController::playPet, 5, 150, 300, 0},
        {"friend", &PuppyNeedsController::visitFriend, 10, 0, 600, 0},
        {"trick", &PuppyNeedsController::playTrick, 9, 0, 900, 0},
    };
    for (const Share& s : shares) {
        f.clocks[s.need] = s.before;
        const int32_t points = f.puppy->pendingPoints;
        EXPECT_TRUE((n.*s.action)()) << s.name;
        EXPECT_EQ(f.clocks[s.need], s.after) << s.name;
        EXPECT_EQ(f.puppy->pendingPoints - points, s.points) << s.name;
    }

    EXPECT_FALSE(n.pushPuppyPoints(3));
    EXPECT_FALSE(n.pushPuppyPoints(0));
}

// Waking with sleep below 450 lifts it to 450, sets the brain busy for 10 and logs eyes closed,
// eyes open, then a pop; at 700 waking leaves the clock alone.
TEST(PuppyNeedsController, Rest)
{
    NeedsFixture f;
    f.puppy->stack = {"happy", "sleepy"};
    f.clocks[2] = 300;
    f.needs->rest(true);
    EXPECT_TRUE(f.needs->resting);
    f.needs->rest(false);
    EXPECT_FALSE(f.needs->resting);
    EXPECT_EQ(f.clocks[2], 450);
    EXPECT_EQ(f.brain->busy, 10);
    EXPECT_EQ(f.puppy->takeLog(), (std::vector<std::string>{"eyes closed", "eyes open", "pop"}));
    f.clocks[2] = 700;
    f.needs->rest(false);
    EXPECT_EQ(f.clocks[2], 700);

    // On a node that is not a puppy only the flag changes.
    Node plain;
    int32_t row[11] = {};
    // Built directly with a zeroed row and no brain, so rest has no puppy to act on.
    PuppyNeedsController loose(&plain, row, f.scenes, boost::shared_ptr<Camera>(), true);
    loose.rest(false);
    EXPECT_EQ(row[2], 0);
    loose.rest(true);
    EXPECT_TRUE(loose.resting);
}

// checkNeed ids 0 to 10 test their own clock against its urgent limit, and ids 11 to 21 test clock
// id - 11 against a higher warning limit; each case passes at below and fails at below + 1, and id
// 15 shares clock 4's 449.
TEST(PuppyNeedsController, ThresholdsAndIds)
{
    NeedsFixture f;
    struct Case {
        int id;
        int need;
        int32_t below; // the clock value that is just inside the test
    };
    const Case cases[] = {{0, 0, 449}, {11, 0, 899}, {1, 1, 299}, {12, 1, 599}, {3, 3, 2399},  {14, 3, 4799},
                          {4, 4, 449}, {15, 4, 449}, {5, 5, 149}, {16, 5, 299}, {10, 10, 299}, {21, 10, 599}};
    for (const Case& c : cases) {
        f.clocks[c.need] = c.below;
        EXPECT_TRUE(f.needs->checkNeed(c.id)) << c.id;
        f.clocks[c.need] = c.below + 1;
        EXPECT_FALSE(f.needs->checkNeed(c.id)) << c.id;
        f.clocks[c.need] = FULL[c.need];
    }
    // Clock 2 and its warning id 13 never report, even at 0, nor do ids outside 0 to 21; clock 9
    // at 10 makes the puppy desperate.
    f.clocks[2] = 0;
    EXPECT_FALSE(f.needs->checkNeed(2));
    EXPECT_FALSE(f.needs->checkNeed(13));
    EXPECT_FALSE(f.needs->checkNeed(22));
    EXPECT_FALSE(f.needs->checkNeed(-1));
    EXPECT_FALSE(f.needs->isDesperate());
    f.clocks[9] = 10;
    EXPECT_TRUE(f.needs->isDesperate());

    // Ids outside 0-10 are refused and write nothing.
    EXPECT_EQ(PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(11)), 0);
    EXPECT_EQ(PuppyNeedsController::getNeedResetTime(NEED_DIRTY), 9600);
    EXPECT_EQ(f.brain->getNeedLevel(11), 0);
    EXPECT_EQ(f.brain->getNeedLevel(-1), 0);
    EXPECT_EQ(f.brain->getNeedLevel(9), 10);
    EXPECT_FALSE(f.brain->setNeed(11, 5));
    EXPECT_FALSE(f.brain->setNeed(-3, 5));
    EXPECT_TRUE(f.brain->setNeed(4, 5));
    EXPECT_EQ(f.clocks[4], 5);
    // A null clock array is refused.
    EXPECT_FALSE(f.needs->attachClocks(nullptr));

    // Flags are raised only for clocks under their limits: clock 4 at 5 and clock 9 at 10 are
    // flagged, full clock 0 is not.
    EXPECT_TRUE(f.needs->pushNeedsNotifications());
    EXPECT_TRUE(f.needs->needBubbleFlags[4]);
    EXPECT_TRUE(f.needs->needBubbleFlags[9]);
    EXPECT_FALSE(f.needs->needBubbleFlags[0]);
}

// With the wall-clock hook cleared and the virtual clock on, WallClockSeconds counts whole seconds
// of virtual milliseconds from VIRTUAL_WALL_CLOCK_START: 2500 gives +2, and adding 600000 gives
// +602. The earlier hook is saved first and put back at the end so later tests get it again.
TEST(PuppyNeedsController, VirtualWallClock)
{
    using Quendral::Kavo::CKernelKox;
    CKernelKox::WallClockFunction previous = CKernelKox::SetWallClockFunction(nullptr);
    CKernelKox::EnableVirtualClock(true);
    CKernelKox::SetVirtualTime(2500);
    EXPECT_EQ(CKernelKox::WallClockSeconds(), CKernelKox::VIRTUAL_WALL_CLOCK_START + 2);
    CKernelKox::AdvanceVirtualTime(600000);
    EXPECT_EQ(CKernelKox::WallClockSeconds(), CKernelKox::VIRTUAL_WALL_CLOCK_START + 602);
    CKernelKox::EnableVirtualClock(false);
    CKernelKox::SetWallClockFunction(previous);
}
