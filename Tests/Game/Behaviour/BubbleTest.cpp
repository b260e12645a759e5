// Need and points bubbles on 33 ms virtual frames: which bubble shows from which
// frame to which, the points sound and the end-of-alert event.
#include "PuppyKit.h"

#include <Tolvane/Scene/Billboard.h>

#include <gtest/gtest.h>

using namespace Tolvane;

namespace {

typedef std::vector<std::pair<int, std::string>> Timeline;


} // namespace

TEST(NeedBubbles, BuiltHiddenAboveTheHead)
{
    PuppyKit kit;
    PuppyNeedsController& n = *kit.needs;
    EXPECT_EQ(n.bubbleStamp, 0u);
    EXPECT_FALSE(n.alertMode);
    EXPECT_FALSE(n.bubbleShowing());
    EXPECT_EQ(n.getNextNeedsBubble(), NEED_NONE);
    EXPECT_EQ(n.getNextPointsBubble(), 2);
    for (int k = 0; k < PuppyNeedsController::BUBBLE_COUNT; ++k) {
        const BillboardPtr& bubble = n.bubbles[k];
        ASSERT_TRUE(bubble) << k;
        EXPECT_EQ(bubble->parent, kit.puppy.get());
        EXPECT_EQ(bubble->cullMode, CullingMode::ALWAYS);
        EXPECT_EQ(bubble->localTransform.translation, Vector3<tFixed>(tFixed(-20), tFixed(0), tFixed(45)));
        NodePtr scale = boost::dynamic_pointer_cast<Node>(bubble->getChild(0));
        ASSERT_TRUE(scale);
        EXPECT_EQ(scale->localTransform.scale, Vector3<tFixed>(tFixed(0.5f), tFixed(0.5f), tFixed(0.5f)));
        EXPECT_TRUE(kit.shows(scale->getChild(0), "shared/single_bubble.png")) << k;
        const std::string picture =
            k < 11 ? PuppyNeedsController::needs_sprites[k] : PuppyNeedsController::points_sprites[k - 11];
        EXPECT_TRUE(kit.shows(scale->getChild(1), picture)) << k;
        // The picture lies 1 in front of the frame.
        EXPECT_EQ(scale->getChild(1)->localTransform.translation.z - scale->getChild(0)->localTransform.translation.z,
                  tFixed(1));
    }
    EXPECT_EQ(PuppyNeedsController::needs_sprites[10], "shared/wants_to_visit_a_friend.png");
}

// newAlert(1) on a model that has run 10 s: hunger from the next update for 4 s,
// then bubblesDoneEvent once, with the puppy.
TEST(NeedBubbles, AlertTimeline)
{
    PuppyKit kit;
    kit.runTo(304); // 10 032 ms after the first update
    EXPECT_EQ(kit.brain->newAlert(NEED_HUNGRY), NEED_HUNGRY);
    EXPECT_TRUE(kit.brain->bubbleShowing());
    const int origin = kit.next();
    kit.runTo(origin + 200);
    // 122 frames = 4026 ms, the first time past 4000.
    EXPECT_EQ(kit.takeEventsFrom(origin), (Timeline{{0, "show 1"}, {122, "hide 1"}, {122, "done"}}));
    EXPECT_EQ(kit.doneCount, 1);
    EXPECT_EQ(kit.doneWith.get(), kit.puppy.get());
    EXPECT_TRUE(kit.needs->alertMode); // stays set until the next queue operation
    EXPECT_FALSE(kit.brain->bubbleShowing());
}

TEST(NeedBubbles, QueueTimelines)
{
    struct Case {
        const char* name;
        void (*queue)(PuppyKit&);
        Timeline expected;
    };
    const Case cases[] = {
        {"thirst then dirt in one frame",
         [](PuppyKit& k) {
             k.brain->pushAlert(NEED_THIRSTY);
             k.brain->pushAlert(NEED_DIRTY);
         },
         {{0, "show 0"}, {122, "hide 0"}, {122, "show 3"}, {244, "hide 3"}, {244, "done"}}},
        {"the hunger warning shows the hunger picture",
         [](PuppyKit& k) { k.brain->pushAlert(static_cast<PuppyNeedsNotification>(12)); },
         {{0, "show 1"}, {122, "hide 1"}, {122, "done"}}},
        {"newAlert drops what was queued",
         [](PuppyKit& k) {
             k.brain->pushAlert(NEED_THIRSTY);
             k.brain->newAlert(NEED_TOY);
         },
         {{0, "show 8"}, {122, "hide 8"}, {122, "done"}}},
        {"a queue of notifications shows 1 s each, with no event",
         [](PuppyKit& k) {
             k.clocks[NEED_THIRSTY] = 800; // warning 11
             k.clocks[NEED_DIRTY] = 100;   // urgent 3
             EXPECT_TRUE(k.brain->pushNeedsNotifications());
         },
         {{0, "show 3"}, {31, "hide 3"}, {31, "show 0"}, {62, "hide 0"}}},
        {"points other than 1 or 2 change nothing", [](PuppyKit& k) { EXPECT_FALSE(k.needs->pushPuppyPoints(3)); }, {}},
    };
    for (const Case& c : cases) {
        PuppyKit kit;
        kit.runTo(304);
        c.queue(kit);
        const int origin = kit.next();
        kit.runTo(origin + 300);
        EXPECT_EQ(kit.takeEventsFrom(origin), c.expected) << c.name;
        EXPECT_EQ(kit.puppy->pendingPoints, 0) << c.name;
        EXPECT_FALSE(kit.brain->bubbleShowing()) << c.name;
    }
}

// bubbleShowing holds from the queue operation until the last bubble has expired.
TEST(NeedBubbles, ShowingOverAWholeQueue)
{
    PuppyKit kit;
    kit.runTo(304);
    kit.brain->pushAlert(NEED_THIRSTY);
    kit.brain->pushAlert(NEED_DIRTY);
    const int origin = kit.next();
    std::vector<int> notShowing;
    for (int i = 0; i < 300; ++i) {
        const int f = kit.frame() - origin;
        if (!kit.brain->bubbleShowing()) {
            notShowing.push_back(f);
        }
    }
    ASSERT_FALSE(notShowing.empty());
    EXPECT_EQ(notShowing.front(), 244);
    EXPECT_EQ(notShowing.size(), 300u - 244u); // from then on, never again
}

// Points wait for an idle puppy, then show for 1 s with the points sound.
TEST(NeedBubbles, PointsWaitForTheIdlePuppy)
{
    PuppyKit kit;
    kit.runTo(304);
    kit.brain->pushCommand(ANIM_EAT_TWO_POINTS, nullptr);
    int origin = kit.next();
    kit.frame(); // eats: hunger refilled, two points earned
    EXPECT_EQ(kit.brain->busy, 2);
    EXPECT_EQ(kit.puppy->pendingPoints, 2);
    EXPECT_TRUE(kit.needs->pointsBubbleFlags[1]);
    kit.runTo(origin + 200);
    EXPECT_TRUE(kit.takeEvents().empty()); // still eating: nothing shows
    EXPECT_FALSE(kit.brain->bubbleShowing());

    kit.puppy->finishTop(); // back on the happy idle
    ASSERT_TRUE(kit.brain->isIdle());
    origin = kit.next();
    kit.runTo(origin + 100);
    EXPECT_EQ(kit.takeEventsFrom(origin), (Timeline{{0, "show 12"}, {0, "wav PuppyPoint_Sfx.wav"}, {31, "hide 12"}}));
    EXPECT_EQ(kit.doneCount, 0); // not an alert
}

// A point during an alert clears the alert mode: the alert bubble goes 1 s after
// it appeared (or at the next update when that has passed) and the point follows
// at once, idle or not.
TEST(NeedBubbles, PointsDuringAnAlert)
{
    struct Case {
        int pointAfter; // frames after the alert bubble appeared
        Timeline expected;
    };
    const Case cases[] = {
        {10, {{0, "show 5"}, {31, "hide 5"}, {31, "show 11"}, {31, "wav PuppyPoint_Sfx.wav"}, {62, "hide 11"}}},
        {60, {{0, "show 5"}, {61, "hide 5"}, {61, "show 11"}, {61, "wav PuppyPoint_Sfx.wav"}, {92, "hide 11"}}},
    };
    for (const Case& c : cases) {
        PuppyKit kit;
        kit.runTo(304);
        kit.brain->newAlert(NEED_LOVE);
        kit.brain->pushCommand(static_cast<PuppyAnimSeqType>(20), nullptr); // barks: not idle
        const int origin = kit.next();
        kit.runTo(origin + c.pointAfter + 1);
        ASSERT_FALSE(kit.brain->isIdle());
        EXPECT_TRUE(kit.needs->pushPuppyPoints(1));
        EXPECT_FALSE(kit.needs->alertMode);
        kit.runTo(origin + 200);
        EXPECT_EQ(kit.takeEventsFrom(origin), c.expected) << c.pointAfter;
        EXPECT_EQ(kit.doneCount, 0) << c.pointAfter;
        EXPECT_EQ(kit.puppy->pendingPoints, 1);
    }
}

// A model first updated at exactly 1000 ms makes its due stamp 1000 - 1000 = 0,
// which would read as "nothing due": the alert would never show and the house,
// waiting for bubblesDoneEvent, would wait for ever.  It shows once 3000 ms have
// passed, as any alert queued at the start does.
TEST(NeedBubbles, DueStampOfAFirstUpdateAtOneSecond)
{
    PuppyKit kit(1000);
    kit.frame();
    EXPECT_EQ(kit.needs->firstUpdateTime, 1000u);
    kit.brain->newAlert(NEED_HUNGRY);
    EXPECT_NE(kit.needs->bubbleStamp, 0u);
    EXPECT_TRUE(kit.brain->bubbleShowing());
    kit.runTo(400);
    // Frame 91 runs at 4003 ms.
    EXPECT_EQ(kit.takeEvents(), (Timeline{{91, "show 1"}, {213, "hide 1"}, {213, "done"}}));
    EXPECT_EQ(kit.doneCount, 1);
}

TEST(NeedBubbles, QueueOperations)
{
    PuppyKit kit;
    kit.frame();
    PuppyNeedsController& n = *kit.needs;
    // Ids outside 0-21 are refused: returned, nothing queued.
    for (int id : {-1, 22, 23, 1000}) {
        EXPECT_EQ(n.pushAlert(static_cast<PuppyNeedsNotification>(id)), id);
        EXPECT_EQ(n.newAlert(static_cast<PuppyNeedsNotification>(id)), id);
    }
    EXPECT_EQ(n.bubbleStamp, 0u);
    EXPECT_FALSE(n.alertMode);
    EXPECT_EQ(n.getNextNeedsBubble(), NEED_NONE);

    n.pushAlert(static_cast<PuppyNeedsNotification>(21));
    n.pushAlert(NEED_DIRTY);
    EXPECT_EQ(n.bubbleStamp, n.firstUpdateTime - 1000);
    EXPECT_EQ(n.getNextNeedsBubble(), NEED_DIRTY);
    n.popNextNeedsBubble();
    EXPECT_EQ(n.getNextNeedsBubble(), 21);
    n.popNextNeedsBubble();
    n.popNextNeedsBubble(); // nothing left: nothing happens
    EXPECT_EQ(n.getNextNeedsBubble(), NEED_NONE);

    EXPECT_TRUE(n.pushPuppyPoints(2));
    EXPECT_EQ(n.getNextPointsBubble(), 1);
    n.pointsBubbleFlags[0] = true;
    EXPECT_EQ(n.getNextPointsBubble(), 0);
    n.popNextPointsBubble();
    EXPECT_EQ(n.getNextPointsBubble(), 1);
    n.popNextPointsBubble();
    EXPECT_EQ(n.getNextPointsBubble(), 2);

    // Without a needs model the brain shows no bubble; the queue forwards report it.
    PuppyAIController bare(kit.puppy.get(), nullptr);
    EXPECT_FALSE(bare.bubbleShowing());
    testing::internal::CaptureStderr();
    EXPECT_EQ(bare.newAlert(NEED_HUNGRY), NEED_HUNGRY);
    EXPECT_EQ(bare.getNextNeedsBubble(), NEED_NONE);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("newAlert called without a needs model"), std::string::npos);
}

// A needs model on a node that is not a puppy: points are refused, not a crash.
TEST(NeedBubbles, PointsOnANodeThatIsNotAPuppy)
{
    ScriptedClock clock;
    SceneManager scenes("/nonexistent/");
    NodePtr node(new Node());
    int32_t clocks[11] = {1800, 1200, 900, 9600, 1800, 600, 900, 1800, 1800, 1800, 1200};
    PuppyNeedsControllerPtr n(new PuppyNeedsController(node.get(), clocks, scenes, boost::shared_ptr<Camera>(), false));
    node->addController(n);
    n->play();
    EXPECT_FALSE(n->pushPuppyPoints(1));
    EXPECT_EQ(n->getNextPointsBubble(), 2);
    EXPECT_TRUE(n->bathe()); // a care action that would award a point still refills
    EXPECT_EQ(clocks[3], 9600);
    // Need bubbles still work, and the end of the alert names the node.
    int done = 0;
    struct Listener {
        int* count;
        void onDone(const ObjectPtr) { ++*count; }
    } listener{&done};
    n->bubblesDoneEvent.add(&listener, &Listener::onDone);
    n->update(2000);
    n->newAlert(NEED_THIRSTY);
    for (uint32_t t = 2033; t < 12000; t += 33) {
        node->updateControllers(t);
    }
    EXPECT_EQ(done, 1);
}
