// The walking, finding, item and dig follow-ups driven by raised body controller
// events, mover arrivals, explicit frame times and a scripted random.
#include "Behaviour/PuppyBezierPathController.h"
#include "Visits/FollowUpChewItem.h"
#include "Visits/FollowUpComfort.h"
#include "Visits/FollowUpDig.h"
#include "Visits/FollowUpFindItem.h"
#include "Visits/FollowUpFindSmell.h"
#include "Visits/FollowUpFixItem.h"
#include "Visits/FollowUpFixPuzzle.h"
#include "Visits/FollowUpGiftItem.h"
#include "Visits/FollowUpGiveItem.h"
#include "Visits/FollowUpRun.h"
#include "Visits/FollowUpWalk.h"

#include "../Puppy/PuppyFixture.h"
#include "SceneKit.h"
#include "ScriptedRandom.h"

#include <Tolvane/Foundation/Debug.h>

#include <memory>
#include <typeinfo>

using namespace PuppyTest;
using SceneKit::TracingPuppy;

namespace {

// Fixed-point positions throughout; every position in these tests goes through at(), so
// expectations can be compared raw against tFixed(n).
typedef std::vector<std::string> Trace;
typedef Vector3<tFixed> V3;

V3 at(float x, float y, float z)
{
    return V3(tFixed(x), tFixed(y), tFixed(z));
}

class PropFollowUps : public PuppyFixture {
protected:
    // The player stands at (-30, 20, 0) and the friend at (30, 20, 0), 60 apart on x, and every
    // walk target checked below is worked out from these two points. Assertion reporting is
    // switched on and the failed count cleared, so a test can check that nothing asserted.
    void SetUp() override
    {
        PuppyFixture::SetUp();
        player.reset(new TracingPuppy(scenes, "player", &trace));
        friendPup.reset(new TracingPuppy(scenes, "friend", &trace));
        friendPup->name = "cupcake";
        root.reset(new Node());
        ui.reset(new Node());
        place(player, at(-30, 20, 0));
        place(friendPup, at(30, 20, 0));
        root->addChild(player);
        root->addChild(friendPup);
        Debug::setReporting(true);
        Debug::resetFailedAssertions();
    }
    void TearDown() override
    {
        // Reporting is switched off first, and the scene root and ui are released before the
        // puppies they hold.
        Debug::setReporting(false);
        root.reset();
        ui.reset();
        player.reset();
        friendPup.reset();
        PuppyFixture::TearDown();
    }

    static void place(const SpatialPtr& s, V3 p)
    {
        // Sets the local position and the world translation together, because no scene update runs
        // in these tests to work out one from the other.
        s->setPosition(p);
        s->worldTransform.translation = p;
    }

    // A prop named `name` at `p` in the scene root.
    NodePtr prop(const std::string& name, V3 p)
    {
        NodePtr n(new Node());
        place(n, p);
        root->addChild(n);
        // Props are kept in creation order and make() hands them to the follow-up in that order,
        // so a prop must be made before make() is called.
        props.push_back(std::make_pair(name, n));
        return n;
    }

    std::unique_ptr<SocialMoodFollowUp> make(const std::string& name, const std::string& extra = "{}")
    {
        // The factory result is used at once, so every name passed here must be one the factory
        // accepts.
        std::unique_ptr<SocialMoodFollowUp> f(SocialMoodFollowUp::create(name, player, friendPup));
        f->setNodes(ui, root);
        // Each prop is added under its test name before init, so init can already hide or show it;
        // the culling checks right after make() rely on this.
        for (auto& p : props) {
            f->addItem(p.second, p.first);
        }
        f->init(Zuq::Value::Parse(extra));
        return f;
    }

    // The newest mover on a spatial.
    static MoveControllerPtr mover(const SpatialPtr& s)
    {
        // Walks from the last controller back, so when a follow-up adds a second mover the newest
        // one is returned; a null pointer means there is none.
        for (int i = s->getControllerQuantity() - 1; i >= 0; --i) {
            if (MoveControllerPtr m = boost::dynamic_pointer_cast<MoveController>(s->getController(i))) {
                return m;
            }
        }
        return MoveControllerPtr();
    }
    static int movers(const SpatialPtr& s)
    {
        int n = 0;
        for (int i = 0; i < s->getControllerQuantity(); ++i) {
            n += boost::dynamic_pointer_cast<MoveController>(s->getController(i)) ? 1 : 0;
        }
        return n;
    }
    static void arrive(const SpatialPtr& s)
    {
        // ASSERT_TRUE in a void helper ends only this helper on failure, not the calling test. The
        // arrival is raised on the newest mover, with the spatial itself as sender.
        MoveControllerPtr m = mover(s);
        ASSERT_TRUE(m);
        m->arrivalEvent(ObjectPtr(s));
    }
    // A frame event of `clip` at `progress` on the puppy's body controller.
    static void frame(const PuppyPtr& p, const char* clip, float progress)
    {
        // Value-initialised, so the fields not set here are zero; only the clip name, the progress
        // and the owning body controller vary between calls.
        DeformMeshController::DeformMeshEventArgs a{};
        a.type = DeformMeshController::ANIMATION_POSED;
        a.name = clip;
        a.controller = p->bodyController.get();
        a.progress = progress;
        p->bodyController->animationEvent(a);
    }
    static void expectAt(V3 expected, V3 actual)
    {
        // A raw comparison, exact to the last fixed-point bit, unlike EXPECT_NEAR on doubles.
        EXPECT_EQ(expected.x.raw(), actual.x.raw());
        EXPECT_EQ(expected.y.raw(), actual.y.raw());
        EXPECT_EQ(expected.z.raw(), actual.z.raw());
    }

    Trace take()
    {
        Trace t;
        // Swapping hands back everything traced so far and leaves the trace empty for the next
        // expectation.
        t.swap(trace);
        return t;
    }

    Trace trace;
    boost::shared_ptr<TracingPuppy> player;
    boost::shared_ptr<TracingPuppy> friendPup;
    NodePtr root;
    NodePtr ui;
    std::vector<std::pair<std::string, NodePtr>> props;
};

// Suffixes of traced pushes: B02 carries raw 13107, the 0x3333 the cheer test reads back from the
// stack, and B0 carries zero.
const char* const B02 = " b13107 s1.0";
const char* const B0 = " b0 s1.0";

} // namespace

TEST_F(PropFollowUps, FactoryBuildsEveryKind)
{
    struct Case {
        const char* name;
        const std::type_info& type;
    };
    const Case cases[] = {
        {"give_item", typeid(FollowUpGiveItem)}, {"gift_item", typeid(FollowUpGiftItem)},
        {"fix_item", typeid(FollowUpFixItem)},   {"comfort", typeid(FollowUpComfort)},
        {"chew_item", typeid(FollowUpChewItem)}, {"walk", typeid(FollowUpWalk)},
        {"dig", typeid(FollowUpDig)},            {"find_item", typeid(FollowUpFindItem)},
        {"find_smell", typeid(FollowUpFindSmell)}, {"run", typeid(FollowUpRun)},
        {"fix_puzzle", typeid(FollowUpFixPuzzle)},
    };
    // For each kind the test checks the exact dynamic type, step 0 before init and both puppies
    // stored as passed, with no failed assertion across the whole table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SocialMoodFollowUp> f(SocialMoodFollowUp::create(c.name, player, friendPup));
        ASSERT_TRUE(f);
        EXPECT_EQ(c.type, typeid(*f));
        EXPECT_EQ(0, f->step);
        EXPECT_EQ(player, f->playerPuppy);
        EXPECT_EQ(friendPup, f->friendPuppy);
    }
    EXPECT_EQ(0u, Debug::getFailedAssertionCount());
}

TEST(FollowUpMaths, UnitAndTheComfortPoint)
{
    // A minimal subclass with both pure hooks stubbed, only to reach the protected unit().
    struct Probe : SocialMoodFollowUp {
        void init(const Zuq::Value&) override {}
        bool update(unsigned) override { return false; }
        using SocialMoodFollowUp::unit;
    };
    const V3 u = Probe::unit(at(3, 4, 0));
    // 0.6 and 0.8 times 65536 are 39321.6 and 52428.8, so the expected values show truncation, not
    // rounding.
    EXPECT_EQ(39321, u.x.raw());
    EXPECT_EQ(52428, u.y.raw());
    EXPECT_EQ(0, u.z.raw());
    // A zero vector gives a zero unit, all three raw parts 0.
    const V3 zero = Probe::unit(at(0, 0, 0));
    EXPECT_EQ(0, zero.x.raw() | zero.y.raw() | zero.z.raw());

    // From (-30, 20, 0) to 35 short of (30, 20, 0): (-5, 20, 0) in the game's
    // truncating 16.16 (1/60 is 1092 raw), so x is -4.991.
    const V3 p = FollowUpComfort::comfortPoint(at(-30, 20, 0), at(30, 20, 0));
    // The unit along x comes out as 65520 raw rather than 65536, so 30 - 35 × that is 1966080 -
    // 2293200 = -327120 raw, a little above -5.
    EXPECT_EQ(tFixed(30).raw() - (65520LL * 35), p.x.raw());
    EXPECT_NEAR(-5.0, p.x.toDouble(), 0.01);
    EXPECT_EQ(tFixed(20).raw(), p.y.raw());
    EXPECT_EQ(0, p.z.raw());
    // Both in one place: the friend's own place.
    const V3 same = FollowUpComfort::comfortPoint(at(30, 20, 0), at(30, 20, 0));
    EXPECT_EQ(tFixed(30).raw(), same.x.raw());
    EXPECT_EQ(tFixed(20).raw(), same.y.raw());
}

TEST_F(PropFollowUps, WalkAndRunEndOnThePlayersArrivalAtTheirSpeeds)
{
    struct Case {
        const char* name;
        float speed;
    };
    // Walk and run differ only in clip and follower speed: 80 for walk, 75 for run.
    for (const Case& c : {Case{"walk", 80.0f}, Case{"run", 75.0f}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SocialMoodFollowUp> f = make(c.name);
        EXPECT_TRUE(take().empty());
        EXPECT_FALSE(f->update(0));
        const std::string clip = c.name;
        // Both puppies push the clip named after the kind, looping (x0), player first and then
        // friend.
        EXPECT_EQ((Trace{"player:" + clip + " x0" + B02, "friend:" + clip + " x0" + B02}), take());
        MoveControllerPtr mine = mover(player), theirs = mover(friendPup);
        ASSERT_TRUE(mine && theirs);
        // Both head for the same point, (150, 0, 0), whatever each one's start; the player's mover
        // stops within 10.
        expectAt(at(150, 0, 0), mine->points.at(0));
        expectAt(at(150, 0, 0), theirs->points.at(0));
        EXPECT_EQ(tFixed(10), mine->arrivalRadius);
        // Path movers go at their follower's speed.
        EXPECT_EQ(tFixed(c.speed), mine->follower->speed);
        EXPECT_EQ(tFixed(c.speed), theirs->follower->speed);
        // Only the player's arrival ends the scene; the friend arriving first leaves update false.
        arrive(friendPup); // not waited for
        EXPECT_FALSE(f->update(0));
        arrive(player);
        EXPECT_TRUE(f->update(0));
        // The follow-up is destroyed and all controllers removed before the next case, so mover()
        // then finds only that case's movers.
        f.reset();
        player->removeAllControllers();
        friendPup->removeAllControllers();
    }
}

TEST_F(PropFollowUps, FindSmellSniffsThenWalksToTheSmell)
{
    std::unique_ptr<SocialMoodFollowUp> f = make("find_smell");
    // Both sniff once, and only the player's sniff ending leads on to the walk.
    f->update(0);
    EXPECT_EQ((Trace{std::string("player:sniff x1") + B02, std::string("friend:sniff x1") + B02}), take());
    friendPup->popAnimation(); // the friend's sniff: not counted
    EXPECT_FALSE(f->update(0));
    // No mover yet: the walk waits for the player's pop, not the friend's.
    EXPECT_EQ(0, movers(player));
    player->popAnimation();
    EXPECT_FALSE(f->update(0));
    EXPECT_EQ((Trace{std::string("player:walk x0") + B02, std::string("friend:walk x0") + B02}), take());
    // Both walk to the same point, (200, 20, 0), at walk speed 80.
    expectAt(at(200, 20, 0), mover(player)->points.at(0));
    expectAt(at(200, 20, 0), mover(friendPup)->points.at(0));
    EXPECT_EQ(tFixed(80), mover(player)->follower->speed);
    EXPECT_FALSE(f->update(0));
    arrive(player);
    EXPECT_TRUE(f->update(0));
}

TEST_F(PropFollowUps, ComfortWalksUpAndNuzzlesTwice)
{
    std::unique_ptr<SocialMoodFollowUp> f = make("comfort");
    // Only the player walks, to comfortPoint(player, friend), 35 short of the friend on the line
    // between them.
    f->update(0);
    EXPECT_EQ((Trace{std::string("player:walk x0") + B02}), take());
    expectAt(FollowUpComfort::comfortPoint(at(-30, 20, 0), at(30, 20, 0)), mover(player)->points.at(0));
    arrive(player); // pops the walk
    // The arrival itself moves the step to 2 before any update; the next update then pushes the
    // nuzzle.
    EXPECT_EQ(2, f->step);
    EXPECT_FALSE(f->update(0));
    // nuzzle_loop plays twice, and the player's pop of it ends the scene.
    EXPECT_EQ((Trace{std::string("player:nuzzle_loop x2") + B02}), take());
    EXPECT_FALSE(f->update(0));
    player->popAnimation();
    EXPECT_TRUE(f->update(0));
}

TEST_F(PropFollowUps, FindItemFetchesTheHiddenPropAndDropsItAtSixtyPercent)
{
    NodePtr item = prop("item", at(0, 0, 0));
    // The single draw picks the friend's closing sequence, 45 below.
    ScriptedRandom random({4}); // 4 % 3 = 1: dance
    std::unique_ptr<SocialMoodFollowUp> f = make("find_item");
    // init hides the prop (ALWAYS), and it stays hidden through the sniff and the walk toward it.
    EXPECT_EQ(CullingMode::ALWAYS, item->cullMode);
    f->update(0);
    EXPECT_EQ((Trace{std::string("player:sniff x1") + B02}), take());
    player->popAnimation();
    f->update(0);
    EXPECT_EQ((Trace{std::string("player:walk x0") + B02}), take());
    expectAt(at(-120, 20, 0), mover(player)->points.at(0));
    EXPECT_EQ(CullingMode::ALWAYS, item->cullMode);
    arrive(player);
    f->update(0);
    // On the update after arrival the prop is shown (NEVER) and taken off the root to be carried.
    // The same mover is retargeted back to the player's start, (-30, 20, 0), instead of a second
    // mover being added.
    EXPECT_EQ(CullingMode::NEVER, item->cullMode);
    EXPECT_NE(root.get(), item->parent); // carried
    expectAt(at(-30, 20, 0), mover(player)->points.at(0));
    EXPECT_EQ(1, movers(player)); // the same mover goes on
    arrive(player);
    f->update(0);
    EXPECT_EQ((Trace{std::string("player:nose_toy x1") + B02}), take());
    // The drop waits for nose_toy progress 0.6: at 0.59 the prop is still carried and at 0.6 it is
    // back under the root. A later frame finds no toy and changes nothing.
    frame(player, "nose_toy", 0.59f);
    EXPECT_NE(root.get(), item->parent);
    frame(player, "nose_toy", 0.6f);
    EXPECT_EQ(root.get(), item->parent);
    frame(player, "nose_toy", 0.7f); // no toy left: nothing
    // Drop frames do not end the step; the player's pop of nose_toy is what leads to the friend's
    // sequence.
    EXPECT_EQ(7, f->step);
    player->popAnimation();
    f->update(0);
    EXPECT_EQ((Trace{"friend:seq 45"}), take());
    // The scene reports done only after the friend's sequence is popped.
    EXPECT_FALSE(f->update(0));
    friendPup->popAnimation();
    EXPECT_TRUE(f->update(0));
}

TEST_F(PropFollowUps, GiftItemReactionsAlwaysDifferAndTheSwapWaitsForTheFirstUpdate)
{
    // a, then b drawn until b % 3 != a % 3.
    struct Case {
        // draws is the whole scripted sequence, and used is how many of its numbers init takes.
        std::vector<int> draws;
        int friendSeq, playerSeq, used;
    };
    // From the table, residue 0 gives 54, 1 gives 45 and 2 gives 46, and the player's number is
    // redrawn while its residue matches the friend's. For {5, 2, 7}, 5 gives 46, 2 shares residue
    // 2 and is redrawn, and 7 gives 45: three draws. A first draw of -1 is expected to give 46,
    // like residue 2.
    const Case cases[] = {
        {{0, 1}, 54, 45, 2},         {{0, 3, 6, 2}, 54, 46, 4}, {{1, 4, 0}, 45, 54, 3},
        {{2, 5, 8, 11, 1}, 46, 45, 5}, {{5, 2, 7}, 46, 45, 3},   {{-1, 2, 0}, 46, 54, 3},
    };
    for (const Case& c : cases) {
        ScriptedRandom random(c.draws);
        std::unique_ptr<SocialMoodFollowUp> f(SocialMoodFollowUp::create("gift_item", player, friendPup));
        // init alone makes both picks; no nodes are set and no update runs for these cases.
        f->init(Zuq::Value());
        FollowUpGiftItem& g = static_cast<FollowUpGiftItem&>(*f);
        EXPECT_EQ(c.friendSeq, g.friendReaction);
        EXPECT_EQ(c.playerSeq, g.playerReaction);
        EXPECT_EQ(c.used, ScriptedRandom::draws());
    }
    take();
    // Both props sit at the origin, and the swap is checked before and after the first update.
    NodePtr box = prop("box", at(0, 0, 0)), toy = prop("toy", at(0, 0, 0));
    ScriptedRandom random({0, 1});
    std::unique_ptr<SocialMoodFollowUp> f = make("gift_item");
    // After init the toy is hidden (ALWAYS) and the box left DYNAMIC. The first update hides the
    // box, shows the toy and pushes both reactions.
    EXPECT_EQ(CullingMode::ALWAYS, toy->cullMode);
    EXPECT_EQ(CullingMode::DYNAMIC, box->cullMode);
    f->update(0);
    EXPECT_EQ(CullingMode::ALWAYS, box->cullMode);
    EXPECT_EQ(CullingMode::NEVER, toy->cullMode);
    EXPECT_EQ((Trace{"friend:seq 54", "player:seq 45"}), take());
    // No audio player here: nothing to wait for.
    EXPECT_TRUE(f->update(0));
}

TEST_F(PropFollowUps, GiveItemWalksBehindThePropAndLaunchesItOnceAtFiftyFivePercent)
{
    // (3, 4) from the friend at (30, 20) has length 5, so the unit is (0.6, 0.8), raw (39321,
    // 52428).
    NodePtr item = prop("item", at(33, 24, 0)); // (3, 4) from the friend
    ScriptedRandom random({0});
    std::unique_ptr<SocialMoodFollowUp> f = make("give_item");
    f->update(0);
    EXPECT_EQ((Trace{std::string("player:walk x0") + B0}), take());
    // 10 beyond the prop, away from the friend, with unit (39321, 52428).
    const V3 target = mover(player)->points.at(0);
    // Ten times the unit is added to the prop, 393210 and 524280 raw, which puts the point on the
    // far side of the prop from the friend.
    EXPECT_EQ(tFixed(33).raw() + 393210, target.x.raw());
    EXPECT_EQ(tFixed(24).raw() + 524280, target.y.raw());
    // The walk carries a pending look-at toward the friend's place.
    expectAt(at(30, 20, 0), mover(player)->lookAtPoint);
    EXPECT_TRUE(mover(player)->lookAtPending);
    arrive(player);
    f->update(0);
    EXPECT_EQ((Trace{std::string("player:nose_toy x1") + B02}), take());
    EXPECT_EQ(0, movers(item));
    // The launch depends on clip name and progress. nose_toy at 0.54 and a sniff frame add
    // nothing, 0.55 adds one flight mover, and a later 0.8 frame does not add a second.
    frame(player, "nose_toy", 0.54f);
    frame(player, "sniff", 0.9f);
    EXPECT_EQ(0, movers(item));
    frame(player, "nose_toy", 0.55f);
    frame(player, "nose_toy", 0.8f);
    ASSERT_EQ(1, movers(item));
    MoveControllerPtr flight = mover(item);
    // The flight has no path follower. It has zero turn rate, speed 50 and arrival radius 6, and
    // it aims at the friend's place.
    EXPECT_FALSE(flight->follower); // straight line
    EXPECT_EQ(tFixed(0), flight->turnRate);
    EXPECT_EQ(tFixed(50), flight->speed);
    EXPECT_EQ(tFixed(6), flight->arrivalRadius);
    expectAt(at(30, 20, 0), flight->points.at(0));
    // The step stays at 3 until the flight arrives. Its arrival, raised with the prop as sender,
    // lets the next update push the friend's sequence 54 from draw 0.
    EXPECT_EQ(3, f->step);
    flight->arrivalEvent(ObjectPtr(item));
    f->update(0);
    EXPECT_EQ((Trace{"friend:seq 54"}), take());
    friendPup->popAnimation(); // to_situp
    EXPECT_TRUE(f->update(0));
}

TEST_F(PropFollowUps, ChewItemSqueaksOnceAndPassesThePropThroughTheFriendsMouth)
{
    // With the prop exactly on the friend, the direction from friend to prop is zero, so the walk
    // target is the prop's own place with no offset.
    NodePtr item = prop("item", at(30, 20, 0)); // on the friend: zero direction
    std::unique_ptr<SocialMoodFollowUp> f = make("chew_item");
    FollowUpChewItem& chew = static_cast<FollowUpChewItem&>(*f);
    EXPECT_EQ(CullingMode::ALWAYS, item->cullMode);
    // The first update shows the prop (NEVER) as the player's walk begins.
    f->update(0);
    EXPECT_EQ(CullingMode::NEVER, item->cullMode);
    expectAt(at(30, 20, 0), mover(player)->points.at(0)); // the prop's place itself
    arrive(player);
    f->update(0);
    // The launch at nose_toy 0.55 sends the prop to the friend's place, and its arrival is raised
    // by hand.
    frame(player, "nose_toy", 0.55f);
    expectAt(at(30, 20, 0), mover(item)->points.at(0));
    mover(item)->arrivalEvent(ObjectPtr(item));
    take();
    // Two updates pass without a push, and the third starts the friend's chew.
    EXPECT_FALSE(f->update(0)); // step 4
    EXPECT_FALSE(f->update(0)); // step 5
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(f->update(0)); // the chew
    // Pushed bottom-up, so to_chew is on top and pops first, then chew_loop, then from_chew.
    EXPECT_EQ((Trace{std::string("friend:from_chew x1") + B0, std::string("friend:chew_loop x1") + B0,
                     std::string("friend:to_chew x1") + B0}),
              take());
    // Popping to_chew puts the prop in the friend's mouth, off the root.
    friendPup->popAnimation(); // to_chew: in the mouth
    EXPECT_NE(root.get(), item->parent);
    EXPECT_TRUE(chew.squeakPending);
    // squeakPending clears at chew_loop progress 0.5, not at 0.49.
    frame(friendPup, "chew_loop", 0.49f);
    EXPECT_TRUE(chew.squeakPending);
    frame(friendPup, "chew_loop", 0.5f);
    EXPECT_FALSE(chew.squeakPending);
    // Popping chew_loop puts the prop back under the root; only the pop of from_chew then ends the
    // scene.
    friendPup->popAnimation(); // chew_loop: dropped
    EXPECT_EQ(root.get(), item->parent);
    EXPECT_FALSE(f->update(0));
    friendPup->popAnimation(); // from_chew
    EXPECT_TRUE(f->update(0));
}

TEST_F(PropFollowUps, FixItemAndFixPuzzleSwapThePropsAtTheStartOfTheRepair)
{
    for (const char* name : {"fix_item", "fix_puzzle"}) {
        SCOPED_TRACE(name);
        const bool puzzle = std::string(name) == "fix_puzzle";
        // props is cleared so each kind sees only its own broken and fixed pair.
        props.clear();
        NodePtr broken = prop("broken", at(0, -40, 0)), fixed = prop("fixed", at(0, -40, 0));
        std::unique_ptr<SocialMoodFollowUp> f = make(name);
        // init shows broken and hides fixed, and the two swap on the update after the player
        // arrives.
        EXPECT_EQ(CullingMode::NEVER, broken->cullMode);
        EXPECT_EQ(CullingMode::ALWAYS, fixed->cullMode);
        f->update(0);
        // The distance kept from the prop is 20 for fix_puzzle and 15 for fix_item.
        const float reach = puzzle ? 20.0f : 15.0f;
        // (-30, 60) from the prop: unit (-0.447, 0.894).
        const V3 t = mover(player)->points.at(0);
        // The player's point is prop + reach × unit(player - prop); (-30, 60) has length 67.08, so
        // the unit is (-0.447, 0.894).
        EXPECT_NEAR(-reach * 0.4472, t.x.toDouble(), 0.02);
        EXPECT_NEAR(-40 + reach * 0.8944, t.y.toDouble(), 0.02);
        // fix_puzzle also walks the friend, to the mirrored point on its side, while fix_item
        // walks only the player.
        if (puzzle) {
            EXPECT_EQ((Trace{std::string("player:walk x0") + B02, std::string("friend:walk x0") + B02}), take());
            const V3 ft = mover(friendPup)->points.at(0);
            EXPECT_NEAR(reach * 0.4472, ft.x.toDouble(), 0.02); // (30, 60): the friend's own side
        } else {
            EXPECT_EQ((Trace{std::string("player:walk x0") + B02}), take());
        }
        arrive(player);
        f->update(0);
        EXPECT_EQ(CullingMode::ALWAYS, broken->cullMode);
        EXPECT_EQ(CullingMode::NEVER, fixed->cullMode);
        Trace fix{std::string("player:fixtoy x1") + B02};
        if (puzzle) {
            fix.push_back(std::string("friend:fixtoy x1") + B02);
        }
        EXPECT_EQ(fix, take());
        // Only the player's fixtoy pop ends either kind.
        friendPup->popAnimation(); // not watched
        EXPECT_FALSE(f->update(0));
        player->popAnimation();
        EXPECT_TRUE(f->update(0));
        f.reset();
        player->removeAllControllers();
        friendPup->removeAllControllers();
    }
}

// The dig: walks to 20 from the mound, the dig at the second arrival, the motion
// on explicit times, the jump, the reactions.
TEST_F(PropFollowUps, DigMoundRingAndTheJump)
{
    // 0 and 3 share residue 0, so 3 is redrawn and 1 is used, giving 54 and 45 before the two
    // later picks.
    ScriptedRandom random({0, 3, 1, 40, 15}); // friend 54, player 45, collectible 40, reward 15
    // The extra data names digspot_item nothing_here, which init turns into CollectibleType::NONE
    // and RewardType::NOTHING on the dig spot.
    std::unique_ptr<SocialMoodFollowUp> f = make("dig", R"({"digspot_item":"nothing_here"})");
    FollowUpDig& dig = static_cast<FollowUpDig&>(*f);
    // init builds the dig spot under the root, and the item billboard starts hidden at (-15, -20,
    // -10).
    ASSERT_TRUE(dig.digSpot);
    EXPECT_EQ(root.get(), dig.digSpot->parent);
    EXPECT_EQ(CollectibleType::NONE, dig.digSpot->collectible);
    EXPECT_EQ(RewardType::NOTHING, dig.digSpot->reward);
    EXPECT_EQ(54, dig.friendReaction);
    EXPECT_EQ(45, dig.playerReaction);
    EXPECT_EQ(CullingMode::ALWAYS, dig.itemBillboard->cullMode);
    expectAt(at(-15, -20, -10), dig.itemBillboard->localTransform.translation);
    EXPECT_EQ(8519, dig.riseVelocity.z.raw());

    f->update(0);
    // Both walk (B0) to points 20 from the origin along each puppy's own direction; (-30, 20) has
    // length 36.06, so the unit is (-0.832, 0.5547).
    EXPECT_EQ((Trace{std::string("player:walk x0") + B0, std::string("friend:walk x0") + B0}), take());
    const V3 pt = mover(player)->points.at(0), ft = mover(friendPup)->points.at(0);
    EXPECT_NEAR(-20 * 0.8320, pt.x.toDouble(), 0.01); // (-30, 20) from the origin
    EXPECT_NEAR(20 * 0.5547, pt.y.toDouble(), 0.01);
    EXPECT_NEAR(20 * 0.8320, ft.x.toDouble(), 0.01);
    arrive(player);
    // The dig starts only when both have arrived, and it starts from the arrival event, with no
    // update.
    EXPECT_TRUE(take().empty()); // waits for the friend
    arrive(friendPup);
    const std::string dig3[3] = {std::string("from_dig x1") + B0, std::string("dig_loop x0") + B0,
                                 std::string("to_dig x1") + B0};
    // Each puppy pushes the same three clips in order, to_dig last and so on top.
    EXPECT_EQ((Trace{"player:" + dig3[0], "player:" + dig3[1], "player:" + dig3[2], "friend:" + dig3[0],
                     "friend:" + dig3[1], "friend:" + dig3[2]}),
              take());
    f->update(100);
    // The friend's pop of to_dig leaves step 1; only the player's pop moves it to step 2.
    friendPup->popAnimation(); // the friend's to_dig is not waited for
    EXPECT_EQ(1, f->step);
    f->update(200);
    player->popAnimation(); // to_dig
    EXPECT_EQ(2, f->step);
    // The motion's clock runs from the update at 200 ms, so 700 is 0.5 s in. Both children of the
    // dig spot are then at -196608 raw, -3.0.
    f->update(700); // t = 0.5 s
    EXPECT_EQ(-196608, dig.digSpot->getChild(0)->localTransform.translation.z.raw());
    EXPECT_EQ(-196608, dig.digSpot->getChild(1)->localTransform.translation.z.raw());
    f->update(1200);
    EXPECT_EQ(2, f->step);
    // Step 3 comes on the first update more than 1000 ms after 200: 1200 is exactly 1000 and does
    // not advance it, 1201 does.
    f->update(1201); // first frame past 1000 ms
    EXPECT_EQ(3, f->step);
    f->update(1210);
    // The billboard is shown for the jump.
    EXPECT_EQ(CullingMode::NEVER, dig.itemBillboard->cullMode);
    const V3 before = dig.itemBillboard->localTransform.translation;
    // A frame with no elapsed time moves nothing and leaves the rise velocity as it was.
    f->update(1210); // a 0 ms frame
    expectAt(before, dig.itemBillboard->localTransform.translation);
    EXPECT_EQ(8519, dig.riseVelocity.z.raw());
    unsigned now = 1210;
    // 16 ms frames run until step 5, capped at 5000 ms so a jump that never lands still stops.
    while (dig.step == 4 && now < 5000) {
        now += 16;
        f->update(now);
    }
    EXPECT_EQ(5, dig.step);
    EXPECT_EQ(736u, now - 1210); // 46 frames of 16 ms
    EXPECT_LE(dig.itemBillboard->localTransform.translation.z, tFixed(7));
    take();
    // Reactions are pushed player first, then friend, and the update after that reports done.
    EXPECT_FALSE(f->update(now));
    EXPECT_EQ((Trace{"player:seq 45", "friend:seq 54"}), take());
    EXPECT_TRUE(f->update(now));
}

TEST_F(PropFollowUps, DigJumpLandsAtHeightSevenWithin730To760Ms)
{
    for (unsigned frameMs : {16u, 33u}) {
        // 0 and 1 differ in residue, so two draws serve the reactions and the two zeros go to the
        // later picks.
        ScriptedRandom random({0, 1, 0, 0});
        std::unique_ptr<SocialMoodFollowUp> f = make("dig");
        FollowUpDig& dig = static_cast<FollowUpDig&>(*f);
        unsigned elapsed = 0;
        // rise() is driven directly, without update, and the loop counts frames until it returns
        // true, capped at 5000 ms.
        while (!dig.rise(frameMs) && elapsed < 5000) {
            elapsed += frameMs;
        }
        // The landing frame is added after the loop: 46 frames of 16 ms are 736 ms.
        elapsed += frameMs;
        // The per-frame maths lands at 736 ms (16 ms frames) and 759 ms (33 ms).
        EXPECT_GE(elapsed, 730u) << frameMs;
        EXPECT_LE(elapsed, 760u) << frameMs;
        EXPECT_LE(dig.itemBillboard->localTransform.translation.z, tFixed(7));
        // Each init adds a new dig spot to the root, so the old one is removed before the next
        // frame length.
        root->removeChild(dig.digSpot);
        f.reset();
    }
}

// Props missing from the question: each kind skips that prop and still ends.
TEST_F(PropFollowUps, MissingPropsStillReachTheLastStep)
{
    for (const char* name : {"give_item", "chew_item", "fix_item", "fix_puzzle", "find_item", "gift_item"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<SocialMoodFollowUp> f = make(name);
        bool done = false;
        // Up to 40 updates. Each round raises an arrival on the player's newest mover, a nose_toy
        // frame at 0.7 (past the 0.55 and 0.6 thresholds above) and a pop on both stacks, so any
        // wait a kind has without props is met.
        for (int i = 0; i < 40 && !done; ++i) {
            done = f->update(static_cast<unsigned>(i));
            // Feed every wait: arrivals, the nose push frame and pops on both stacks.
            if (MoveControllerPtr m = mover(player)) {
                m->arrivalEvent(ObjectPtr(player));
            }
            frame(player, "nose_toy", 0.7f);
            player->popAnimation();
            friendPup->popAnimation();
        }
        EXPECT_TRUE(done);
        f.reset();
        player->removeAllControllers();
        friendPup->removeAllControllers();
    }
}
