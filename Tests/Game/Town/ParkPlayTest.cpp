// The dog park's fetch, whistle and tricks.

#include "ParkKit.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyFetchController.h"
#include "Progress/BadgeName.h"

#include <Tolvane/Scene/Billboard.h>

using namespace Tolvane;
using ParkKit::Options;
using ParkKit::ParkRun;

namespace {

Options withDraws(const std::vector<int>& draws)
{
    Options o;
    o.draws = draws;
    return o;
}

DeformMeshController::DeformMeshEventArgs popped(const std::string& clip)
{
    DeformMeshController::DeformMeshEventArgs args{};
    args.type = DeformMeshController::ANIMATION_POPPED;
    args.name = clip;
    return args;
}

tFixed distance(const Vector3<tFixed>& a, const Vector3<tFixed>& b)
{
    const double dx = (a.x - b.x).toDouble();
    const double dy = (a.y - b.y).toDouble();
    return tFixed(static_cast<float>(std::sqrt(dx * dx + dy * dy)));
}

} // namespace

TEST(ParkFetch, AThrowRunsTheFetchAndTheBallComesBack)
{
    ParkRun g;
    g.begin();
    ParkState& s = *g.state;
    // Drag the ball up the screen: it flies off and lands further into the park.
    s.ball->onPress(100, 100);
    s.ball->onRelease(101, 160);
    EXPECT_FALSE(s.ball->active);
    EXPECT_FALSE(s.whistleButton->active) << "no whistle from the throw until the ball is back";
    EXPECT_TRUE(g.hasBallObstacle()) << "the obstacle stays where the ball lay while it flies";

    ASSERT_TRUE(g.until([&] { return !s.ball->flying; }, 5000));
    EXPECT_FALSE(g.hasBallObstacle()) << "removed on landing";
    EXPECT_TRUE(g.wavPlaying("Bloop_Sfx.wav"));
    ASSERT_EQ(1, s.playerPuppy->getControllerQuantity());
    EXPECT_TRUE(typeCast<PuppyFetchController>(ParkRun::onlyController(*s.playerPuppy)) != nullptr);
    EXPECT_EQ(std::string("run"), s.playerPuppy->getBodyTopClipName());
    EXPECT_FALSE(s.ball->active);
    EXPECT_FALSE(s.whistleButton->active);

    // The puppy brings it back to the home spot and drops it there.
    ASSERT_TRUE(g.until([&] { return s.fetchCount == 1; }, 20000));
    EXPECT_TRUE(s.ball->active);
    EXPECT_TRUE(s.whistleButton->active);
    EXPECT_EQ(tFixed(0), s.ball->localTransform.translation.z);
    // Dropped from the mouth of a puppy at the home spot.
    EXPECT_LT(distance(s.ball->localTransform.translation, ParkState::BALL_HOME), tFixed(40));
    EXPECT_TRUE(g.playerWandering());
    EXPECT_EQ(1, g.profile().puppyPoints) << "the first fetch earns a point";
    EXPECT_EQ(CullingMode::NEVER, s.pointsBubble->cullMode);

    // Once the puppy has wandered clear of the ball, it is an obstacle again where it lies.
    ASSERT_TRUE(g.until([&] { return s.ballObstaclePending == 0; }, 20000));
    ASSERT_TRUE(g.hasBallObstacle());
    EXPECT_EQ(s.ball->localTransform.translation.x, s.puppyGod->obstacles.back().centre.x);
    EXPECT_EQ(s.ball->localTransform.translation.y, s.puppyGod->obstacles.back().centre.y);
}

TEST(ParkFetch, PointsOnTheFirstAndEverySixthFetchWithBadgesOnce)
{
    Options o;
    o.setup = [](SnorvelPlayer& p) { p.puppyPoints = 20; };
    ParkRun g(o);
    g.begin();
    ParkState& s = *g.state;
    SnorvelPlayer& p = g.profile();
    ASSERT_FALSE(p.hasBadge(BadgeName::PUPPY_SITTER));

    std::vector<int> points;
    for (int fetch = 1; fetch <= 6; ++fetch) {
        if (fetch == 2) {
            p.puppyPoints = 60; // past the second threshold on a fetch that earns nothing
        }
        g.delivered();
        points.push_back(p.puppyPoints);
        if (fetch == 1) {
            EXPECT_TRUE(p.hasBadge(BadgeName::PUPPY_SITTER)) << "missed earlier, given on the earning fetch";
            EXPECT_FALSE(p.hasBadge(BadgeName::PUPPY_CARETAKER));
            EXPECT_EQ(1u, s.badgePopUpQueue.size());
        }
        if (fetch == 2) {
            EXPECT_FALSE(p.hasBadge(BadgeName::PUPPY_CARETAKER)) << "a fetch without a point checks nothing";
        }
    }
    EXPECT_EQ((std::vector<int>{21, 60, 60, 60, 60, 61}), points);
    EXPECT_EQ(6, s.fetchCount);
    EXPECT_TRUE(p.hasBadge(BadgeName::PUPPY_CARETAKER));
    EXPECT_FALSE(p.hasBadge(BadgeName::PUPPY_CHIEF));
}

TEST(ParkFetch, TheBubbleShowsForOnePeriodAfterEachPoint)
{
    ParkRun g;
    g.begin();
    ParkState& s = *g.state;
    g.run->runFor(450); // somewhere inside the timer's period
    g.delivered();
    EXPECT_EQ(CullingMode::NEVER, s.pointsBubble->cullMode);
    EXPECT_TRUE(g.wavPlaying("PuppyPoint_Sfx.wav"));
    const uint32_t shownAt = g.run->now();
    ASSERT_TRUE(g.until([&] { return s.pointsBubble->cullMode == CullingMode::ALWAYS; }, 3000));
    const uint32_t shownFor = g.run->now() - shownAt;
    EXPECT_GE(shownFor, 1000u);
    EXPECT_LT(shownFor, 1000u + 40u) << "hidden by the first tick a full period after the point";
}

TEST(ParkFetch, TheObstacleReturnsOnlyWhenTheSquaresNoLongerTouch)
{
    ParkRun g;
    g.begin();
    ParkState& s = *g.state;
    // Keep the puppy where the test puts it.
    s.playerPuppy->removeAllControllers();
    const tFixed r = s.puppyGod->getPuppyCollisionRadius(s.playerPuppy.get());
    s.puppyGod->removeObstacle("ball");
    s.ball->setPosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0)));
    const struct {
        tFixed px, py;
        bool clear;
    } table[] = {
        {tFixed(15) + r, tFixed(0), false},                        // touching on the right
        {tFixed(15) + r + tFixed::fromRaw(1), tFixed(0), true},    // just clear
        {tFixed(0), -(tFixed(15) + r), false},                     // touching below
        {tFixed(0), -(tFixed(15) + r) - tFixed::fromRaw(1), true}, // just clear below
        {tFixed(10), tFixed(10), false},                           // overlapping
    };
    for (const auto& row : table) {
        s.puppyGod->removeObstacle("ball");
        s.ballObstaclePending = 1;
        s.playerPuppy->setPosition(Vector3<tFixed>(row.px, row.py, tFixed(0)));
        s.update(g.run->now());
        EXPECT_EQ(row.clear, s.ballObstaclePending == 0) << row.px.toDouble() << "," << row.py.toDouble();
        EXPECT_EQ(row.clear, g.hasBallObstacle());
    }
}

TEST(ParkWhistle, CallTrickCheerAndRelease)
{
    ParkRun g(withDraws({2, 0, 3}));
    g.begin();
    ParkState& s = *g.state;
    g.whistle();
    EXPECT_TRUE(g.wavPlaying("Whistle_Sfx.wav"));
    EXPECT_FALSE(s.ball->active) << "no throw from a whistle until the trick or the menu is done";
    EXPECT_FALSE(s.whistleButton->active);
    ASSERT_TRUE(s.playerMover);
    EXPECT_EQ(s.playerMover.get(), ParkRun::onlyController(*s.playerPuppy));
    EXPECT_EQ(tFixed(100), s.playerMover->speed);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(typeCast<MoveController>(ParkRun::onlyController(*s.npcPuppies[i])) != nullptr);
        EXPECT_FALSE(g.wandering(i));
    }

    // The player's puppy runs through the first stop to the front spot, turns to the
    // camera and the menu opens with the tracing hints (no trick yet in this run).
    ASSERT_TRUE(g.until([&] { return s.puppyInPosition != 0; }, 20000));
    // As close as the ball (an obstacle at its home spot, just behind) lets it come.
    EXPECT_LE(distance(s.playerPuppy->localTransform.translation, ParkState::FRONT_SPOT), tFixed(21));
    EXPECT_EQ(0, s.playerPuppy->getControllerQuantity());
    EXPECT_EQ(std::string("idle"), s.playerPuppy->getBodyTopClipName());
    EXPECT_TRUE(s.trickWindow->isShown());
    EXPECT_FALSE(s.trickWindow->skipInstructions);

    // The friends stand at their places facing the ball's home.
    ASSERT_TRUE(g.until(
        [&] {
            return s.npcPuppies[0]->getBodyTopClipName() == "idle" && s.npcPuppies[1]->getBodyTopClipName() == "idle";
        },
        20000));
    EXPECT_LT(distance(s.npcPuppies[0]->localTransform.translation, ParkState::FRIEND_SPOTS[0]), tFixed(10));
    EXPECT_LT(distance(s.npcPuppies[1]->localTransform.translation, ParkState::FRIEND_SPOTS[1]), tFixed(10));

    // A trick: performed, then the friends cheer; one friend's "from_situp" frees both.
    s.trickWindow->selectedTrick = 1; // traced "sit"
    s.trickWindow->close();
    EXPECT_EQ(0, ParkState::firstActivationOfTrickPerformingActivity);
    EXPECT_NE(std::string("idle"), s.playerPuppy->getBodyTopClipName());
    s.performTrickCallback(popped("sit_loop"));
    EXPECT_TRUE(g.playerWandering());
    EXPECT_EQ(0, s.puppyInPosition);
    EXPECT_TRUE(s.ball->active && s.whistleButton->active);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(std::string("to_situp"), s.npcPuppies[i]->getBodyTopClipName());
    }
    s.npcCheerCallback(popped("situp_bark"));
    EXPECT_FALSE(g.wandering(0)) << "only the final clip releases";
    ASSERT_TRUE(g.until([&] { return g.wandering(0) && g.wandering(1); }, 20000))
        << "the first friend's \"from_situp\" releases both";

    // The second call: the menu opens without hints; leaving it frees everyone.
    g.run->runFor(200);
    g.whistle();
    ASSERT_TRUE(g.until([&] { return s.puppyInPosition != 0; }, 20000));
    EXPECT_TRUE(s.trickWindow->skipInstructions);
    s.trickWindow->close(); // left without a trick: -1
    EXPECT_TRUE(g.playerWandering());
    EXPECT_TRUE(g.wandering(0) && g.wandering(1));
    EXPECT_NE(std::string("to_situp"), s.npcPuppies[0]->getBodyTopClipName()) << "no cheer";
    EXPECT_TRUE(s.ball->active && s.whistleButton->active);
    for (int i = 0; i < 60; ++i) {
        g.frame();
    }
}

TEST(ParkWhistle, APressWhileWaitingSendsThePuppyBackToWandering)
{
    ParkRun g(withDraws({2, 0, 3}));
    g.begin();
    ParkState& s = *g.state;
    g.whistle();
    ASSERT_TRUE(g.until([&] { return s.puppyInPosition != 0; }, 20000));
    // The window hides the whistle; a press that still arrives only frees the player's puppy.
    s.whistleCallback(UIEventArgs());
    EXPECT_EQ(0, s.puppyInPosition);
    EXPECT_TRUE(g.playerWandering());
    EXPECT_FALSE(g.wandering(0));
    // A trick picked now is not performed: everyone is released instead.
    s.trickMenuCallback(static_cast<TrickNames::Type>(2));
    EXPECT_TRUE(g.wandering(0) && g.wandering(1));
    EXPECT_EQ(1, ParkState::firstActivationOfTrickPerformingActivity);
    for (int i = 0; i < 60; ++i) {
        g.frame();
    }
}
