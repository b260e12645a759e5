// The activities no visit builds: the dig question, sharing a treat, the empty
// trick, and the activity record.
#include "Dig/DigSpotState.h"
#include "Visits/SocialDigSpot.h"
#include "Visits/SocialLearningData.h"
#include "Visits/SocialSharing.h"
#include "Visits/SocialTrick.h"

#include "GameRun.h"
#include "SceneKit.h"
#include "ScriptedRandom.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/UI/Radiobox.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using SceneKit::SceneState;

namespace {

// An activity of type A set up as a visit would, on the scene harness.
template <class A>
class ActivityRun {
public:
    // The SceneState is built with a builder that makes the activity. Members are set up in
    // declaration order, so `random` exists before `run`. The builder and `leaveHook` capture
    // `this`, so an ActivityRun must stay where it was constructed.
    ActivityRun() : random({0})
    {
        state = run.push(new SceneState("cupcake", [this](SceneState& s) {
            // `owned` keeps the activity alive until SceneState::exit. `activity` is a raw pointer
            // that is valid only until then.
            boost::shared_ptr<A> a(new A());
            s.owned = a;
            activity = a.get();
            a->sceneRoot = s.root3d();
            a->uiRoot = s.ui();
            a->sceneManager = &s.scenes();
            a->audioPlayer = s.audio();
            a->playerPuppy = s.player;
            a->friendPuppy = s.friendPup;
            // These hooks count, rather than act, so the tests can check that leaving and
            // finishing each happen exactly once.
            a->leaveHook = [this] { ++leaves; };
            a->finished.add(this, &ActivityRun::onFinished);
            a->loadData(Zuq::Value::Parse("{}"));
            // The step function always returns false, so SceneState never sets `done` and the
            // activity alone decides when anything ends.
            return [a](uint32_t now) {
                a->update(now);
                return false;
            };
        }));
        // `running` is still false during this frame, so SceneState::update skips the step
        // function and the activity is not updated before the test starts.
        run.frame();
        state->running = true;
    }

    void onFinished(VOID) { ++finishes; }

    ScriptedRandom random;
    GameRun run;
    SceneState* state = nullptr;
    A* activity = nullptr;
    int leaves = 0;
    int finishes = 0;
};

// Scans the controllers from the highest index down. With [MoveA, Other, MoveB] it returns MoveB,
// and with no MoveController it returns an empty pointer.
MoveControllerPtr lastMover(const SpatialPtr& s)
{
    for (int i = s->getControllerQuantity() - 1; i >= 0; --i) {
        if (MoveControllerPtr m = boost::dynamic_pointer_cast<MoveController>(s->getController(i))) {
            return m;
        }
    }
    return MoveControllerPtr();
}

} // namespace

TEST(SocialDigSpotQuestion, OkWithoutAChoiceDoesNothingAndNoLeavesOnce)
{
    ActivityRun<SocialDigSpot> r;
    SocialDigSpot& d = *r.activity;
    EXPECT_EQ(-1, d.kind);
    ASSERT_TRUE(d.bubble && d.choices && d.okButton);
    EXPECT_EQ(d.uiRoot.get(), d.bubble->parent);
    EXPECT_EQ(d.uiRoot.get(), d.okButton->parent);
    EXPECT_EQ(2, static_cast<int>(d.choices->items.size()));
    d.start();
    r.run.runFor(5000);

    // With no radiobox active yet, OK leaves the bubble shown and `confirmed` false.
    d.okButtonCallback(UIEventArgs());
    EXPECT_NE(CullingMode::ALWAYS, d.bubble->cullMode);
    EXPECT_FALSE(d.confirmed);

    Radiobox* no = typeCast<Radiobox>(d.choices->items[1].get());
    ASSERT_TRUE(no);
    // A press followed by a release selects the radiobox. Index 1 is the "no" choice.
    no->onPress(0, 0);
    no->onRelease(0, 0);
    EXPECT_EQ(1, d.choices->getActiveRadioboxIndex());
    d.okButtonCallback(UIEventArgs());
    EXPECT_EQ(CullingMode::ALWAYS, d.bubble->cullMode);
    EXPECT_FALSE(d.choseYes);
    // After the choice is confirmed, a repeated OK must not start a second leave.
    d.okButtonCallback(UIEventArgs()); // a second OK: nothing more
    ASSERT_TRUE(r.run.runUntil([&] { return r.leaves > 0; }, 10000));
    // The extra time gives a duplicate leave a chance to show up before `leaves` is checked.
    r.run.runFor(3000);
    EXPECT_EQ(1, r.leaves);
    // Choosing no must not move the player, so no MoveController should be present.
    EXPECT_EQ(0, lastMover(d.playerPuppy) ? 1 : 0);
    EXPECT_FALSE(d.digPushed);
}

TEST(SocialDigSpotQuestion, YesPushesTheDigOnlyOnThePlayersArrivalAndOnce)
{
    ActivityRun<SocialDigSpot> r;
    SocialDigSpot& d = *r.activity;
    Radiobox* yes = typeCast<Radiobox>(d.choices->items[0].get());
    yes->onPress(0, 0);
    yes->onRelease(0, 0);
    d.okButtonCallback(UIEventArgs());
    EXPECT_TRUE(d.choseYes);
    ASSERT_TRUE(r.run.runUntil([&] { return lastMover(d.playerPuppy) != nullptr; }, 10000));
    MoveControllerPtr mine = lastMover(d.playerPuppy), theirs = lastMover(d.friendPuppy);
    ASSERT_TRUE(theirs);
    // The player's first waypoint is checked at x 100, y 0.
    EXPECT_EQ(tFixed(100), mine->points.at(0).x);
    EXPECT_EQ(tFixed(0), mine->points.at(0).y);
    // The depth is taken before any arrival, so the expectation below shows exactly one state was
    // pushed.
    const int depth = r.run.states().getStackSize();
    // The friend's arrival alone must not push the dig.
    theirs->arrivalEvent(ObjectPtr(d.friendPuppy));
    EXPECT_FALSE(d.digPushed);
    mine->arrivalEvent(ObjectPtr(d.playerPuppy));
    // A second player arrival must not push another dig. The stack check below grows by one, not
    // two.
    mine->arrivalEvent(ObjectPtr(d.playerPuppy));
    EXPECT_TRUE(d.digPushed);
    EXPECT_EQ(0, r.leaves);
    r.run.frame();
    EXPECT_EQ(depth + 1, r.run.states().getStackSize());
    EXPECT_TRUE(boost::dynamic_pointer_cast<DigSpotState>(r.run.states().getTop()));
}

TEST(SocialSharingRun, TheFriendGivesTheTreatAfterTheGreetingAndFinishesOnce)
{
    ActivityRun<SocialSharing> r;
    SocialSharing& s = *r.activity;
    EXPECT_EQ(BaseSocial::SHARING, s.kind);
    // The treat follow-up is built at load but not attached to the 3D root.
    ASSERT_TRUE(s.followUp);
    // Roles swapped: the friend walks.
    EXPECT_EQ(s.friendPuppy, s.followUp->playerPuppy);
    EXPECT_EQ(s.playerPuppy, s.followUp->friendPuppy);
    EXPECT_TRUE(s.followUp->getItem("item"));
    EXPECT_FALSE(s.followUp->sceneRoot);
    r.run.runFor(200);
    // Until start, the follow-up's step stays 0 even though frames run.
    EXPECT_EQ(0, s.followUp->step) << "not stepped before the greeting";
    s.start();
    ASSERT_TRUE(r.run.runUntil([&] { return s.followUpRunning; }, 20000));
    r.run.frame();
    EXPECT_EQ(1, s.followUp->step);
    // The give: the friend's arrival, the launch at 55 %, the treat's arrival and
    // the first pop of the player's reaction.
    lastMover(s.friendPuppy)->arrivalEvent(ObjectPtr(s.friendPuppy));
    r.run.frame();
    EXPECT_EQ(3, s.followUp->step);
    SpatialPtr treat = s.followUp->getItem("item");
    // A posed event for "nose_toy" at progress 0.55 stands for the launch point, after which the
    // treat gets a mover.
    DeformMeshController::DeformMeshEventArgs nose{};
    nose.type = DeformMeshController::ANIMATION_POSED;
    nose.name = "nose_toy";
    nose.progress = 0.55f;
    s.friendPuppy->bodyController->animationEvent(nose);
    ASSERT_TRUE(lastMover(treat));
    lastMover(treat)->arrivalEvent(ObjectPtr(treat));
    r.run.frame();
    EXPECT_EQ(5, s.followUp->step);
    // Popping the player's reaction animation lets the follow-up go on toward finishing.
    s.playerPuppy->popAnimation();
    ASSERT_TRUE(r.run.runUntil([&] { return r.finishes > 0; }, 20000));
    // Running longer checks that `finished` fires only once and that the follow-up stops.
    r.run.runFor(2000);
    EXPECT_EQ(1, r.finishes);
    EXPECT_FALSE(s.followUpRunning);
}

TEST(SocialTrickRun, DoesNothingAndNeverFinishes)
{
    ActivityRun<SocialTrick> r;
    EXPECT_EQ(BaseSocial::TRICK, r.activity->kind);
    r.activity->start();
    r.run.runFor(3000);
    EXPECT_EQ(0, r.finishes);
    EXPECT_EQ(0, r.leaves);
}

TEST(SocialLearningDataRecord, TypesMoodsAndWhatLeavesTheFields)
{
    // With reporting on, a failed assertion is recorded, so WRONG_TYPE and WRONG_MOOD can be read
    // back.
    Debug::setReporting(true);
    SocialLearningData fresh;
    EXPECT_EQ(-1, fresh.activityType);
    EXPECT_EQ(-1, fresh.mood);
    EXPECT_TRUE(fresh.dataName.empty());

    // The index in this table is the expected mood value, so "shy" at index 14 loads as mood 14.
    const char* const moods[15] = {"happy",   "sad",   "mad",        "bored",   "confused",
                                   "curious", "friendly", "jealous", "scared",  "angry",
                                   "excited", "frustrated", "nervous", "proud", "shy"};
    for (int i = 0; i < 15; ++i) {
        SocialLearningData d;
        d.load(Zuq::Value::Parse(std::string(R"({"type":"mood","data":{"name":"q)") + std::to_string(i) +
                                 R"(","mood":")" + moods[i] + "\"}}"));
        EXPECT_EQ(0, d.activityType);
        EXPECT_EQ(i, d.mood) << moods[i];
        EXPECT_EQ("q" + std::to_string(i), d.dataName);
    }
    SocialLearningData d;
    d.load(Zuq::Value::Parse(R"({"type":"dig","data":{"name":"x","mood":"shy"}})"));
    // A non-mood record reads no mood data and leaves mood -1 and an empty name.
    EXPECT_EQ(2, d.activityType);
    EXPECT_EQ(-1, d.mood);
    EXPECT_TRUE(d.dataName.empty());
    d.load(Zuq::Value::Parse(R"({"type":"joke","data":{}})"));
    EXPECT_EQ(1, d.activityType);

    Debug::resetFailedAssertions();
    // Type matching is case-sensitive. "Mood" fails and keeps the previous type 1.
    d.load(Zuq::Value::Parse(R"({"type":"Mood","data":{}})"));
    EXPECT_EQ(1, d.activityType);
    EXPECT_EQ(SocialLearningData::WRONG_TYPE, Debug::getLastFailedAssertion());
    d.load(Zuq::Value::Parse(R"({"type":"mood","data":{"name":"n","mood":"shy"}})"));
    EXPECT_EQ(14, d.mood);
    // An unknown mood keeps the previous mood 14 but still takes the new name "m".
    d.load(Zuq::Value::Parse(R"({"type":"mood","data":{"name":"m","mood":"grumpy"}})"));
    EXPECT_EQ(14, d.mood);
    EXPECT_EQ("m", d.dataName);
    EXPECT_EQ(SocialLearningData::WRONG_MOOD, Debug::getLastFailedAssertion());
    // An array input, which has no type field, is expected to give type 0.
    d.load(Zuq::Value::Parse("[]"));
    EXPECT_EQ(0, d.activityType);
    // Reporting is switched back off so later tests run with it disabled.
    Debug::setReporting(false);
}
