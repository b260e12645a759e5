#include "CharacterTestUtil.h"

#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/LipFlapController.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace Tolvane;
using namespace CharTest;

namespace {

const int SHOWN = CullingMode::NEVER;
const int HIDDEN = CullingMode::ALWAYS;

// Counts how often the frame controller is stopped (every play restarts it).
class CountingController : public AnimationController {
public:
    int stops = 0;
    void stop() override
    {
        ++stops;
        AnimationController::stop();
    }
};

struct Rig {
    CharacterPtr character{new Character()};
    CharacterControllerPtr controller{new CharacterController()};
    std::vector<std::string> events;
    uint32_t now = 1000;

    explicit Rig(const std::vector<std::pair<std::string, int>>& animations)
    {
        for (const auto& a : animations) {
            character->addAnimation(a.first, frames(a.second));
        }
        character->addController(controller);
        controller->animationEvent.add(this, &Rig::onAnimation);
    }
    void onAnimation(const CharacterController::CharacterEventArgs& e)
    {
        std::ostringstream s;
        s << e.previousAnimation << ">" << e.nextAnimation << (e.idle ? " idle" : "") << " @" << now;
        events.push_back(s.str());
    }
    // One scene update every 10 ms up to and including `until`.
    void runTo(uint32_t until)
    {
        while (now < until) {
            now += 10;
            character->update(now);
        }
    }
    int mode(const std::string& name) { return character->getAnimation(name)->cullMode; }
};

} // namespace

TEST(CharacterController, Defaults)
{
    CharacterController c;
    EXPECT_FALSE(c.active);
    EXPECT_EQ("idle", c.getIdleAnimationName());
    EXPECT_EQ(0xFFFFFFFFu, c.maxTime);
    EXPECT_EQ(RepeatType::CLAMP, c.repeatType);
    EXPECT_EQ(2000, c.minBlinkInterval);
    EXPECT_EQ(5000, c.maxBlinkInterval);
    EXPECT_TRUE(c.queue.empty());
    EXPECT_FALSE(c.hasAnimation("idle")); // no character yet
    c.pushAnimation("idle");
    EXPECT_TRUE(c.queue.empty());
}

// Idle, then A and B queued: A plays once, then B, then the idle loop again.
TEST(CharacterController, QueueAndIdleEventSequence)
{
    Rig r({{"idle", 3}, {"A", 2}, {"B", 3}});
    r.controller->play();
    r.character->update(r.now); // fresh: the first update starts the idle loop
    ASSERT_EQ(std::vector<std::string>{">idle idle @1000"}, r.events);
    EXPECT_EQ(SHOWN, r.mode("idle"));
    EXPECT_TRUE(r.character->isAnimating("idle"));
    EXPECT_EQ("idle", r.controller->getCurrentAnimationName());

    r.runTo(1500);
    r.controller->pushAnimation("A");
    EXPECT_EQ(HIDDEN, r.mode("idle"));
    EXPECT_EQ(SHOWN, r.mode("A"));
    r.controller->pushAnimation("B");
    r.controller->pushAnimation("missing");
    EXPECT_EQ((std::deque<std::string>{"A", "B"}), r.controller->queue);
    EXPECT_EQ(HIDDEN, r.mode("B"));
    EXPECT_EQ("A", r.controller->getCurrentAnimationName());

    // A: 2 frames, 166 ms; its controller starts at 1510 and runs out at 1680 (> 166),
    // seen by the character controller at the next update.
    r.runTo(1680);
    EXPECT_EQ(1u, r.events.size());
    EXPECT_EQ(SHOWN, r.mode("A"));
    r.runTo(1690);
    ASSERT_EQ(2u, r.events.size());
    EXPECT_EQ("A>B @1690", r.events[1]);
    EXPECT_EQ(HIDDEN, r.mode("A"));
    EXPECT_EQ(SHOWN, r.mode("B"));
    EXPECT_EQ("B", r.controller->getCurrentAnimationName());

    // B: 3 frames, 249 ms from 1690; out at 1940, noticed at 1950.
    r.runTo(3000);
    ASSERT_EQ(3u, r.events.size());
    EXPECT_EQ("B>idle idle @1950", r.events[2]);
    EXPECT_EQ(HIDDEN, r.mode("B"));
    EXPECT_EQ(SHOWN, r.mode("idle"));
    EXPECT_TRUE(r.controller->queue.empty());

    // Stopped: the queue does not move on.
    r.controller->pushAnimation("A");
    r.controller->stop();
    r.runTo(4000);
    EXPECT_EQ(3u, r.events.size());
    EXPECT_EQ("A", r.controller->getCurrentAnimationName());
}

TEST(CharacterController, IdleAnimationChanges)
{
    Rig r({{"idle", 2}, {"paw", 4}, {"A", 2}});
    r.controller->play();
    r.controller->setIdleAnimation("nothing");
    EXPECT_EQ("idle", r.controller->getIdleAnimationName());
    EXPECT_TRUE(r.events.empty());

    // Nothing queued: the new idle plays at once.
    r.controller->setIdleAnimation("paw");
    ASSERT_EQ(std::vector<std::string>{">paw idle @1000"}, r.events);
    EXPECT_EQ(SHOWN, r.mode("paw"));
    r.runTo(1100);
    EXPECT_EQ(1u, r.events.size());

    // While something is queued the name is only stored.
    r.controller->pushAnimation("A");
    r.controller->setIdleAnimation("idle");
    EXPECT_EQ(1u, r.events.size());
    EXPECT_EQ(SHOWN, r.mode("A"));
    EXPECT_EQ(HIDDEN, r.mode("idle"));
    r.runTo(1400);
    EXPECT_EQ("A>idle idle @1290", r.events.back());
    EXPECT_EQ(SHOWN, r.mode("idle"));

    // clearIdleAnimation changes nothing that plays.
    r.controller->setIdleAnimation("paw");
    r.controller->clearIdleAnimation();
    EXPECT_EQ("idle", r.controller->getIdleAnimationName());
    EXPECT_EQ(SHOWN, r.mode("paw"));
    EXPECT_EQ("paw", r.controller->currentAnimation);
}

TEST(CharacterController, MissingIdleRaisesTheEventAtEveryUpdate)
{
    Rig r({{"on", 2}, {"off", 2}});
    r.controller->play();
    r.controller->pushAnimation("on");
    r.controller->pushAnimation("off");
    r.runTo(1040);
    EXPECT_TRUE(r.events.empty());
    r.runTo(1500);
    ASSERT_GE(r.events.size(), 4u);
    EXPECT_EQ("on>off @1190", r.events[0]);
    EXPECT_EQ("off>idle idle @1370", r.events[1]);
    EXPECT_EQ("idle>idle idle @1380", r.events[2]);
    EXPECT_EQ("idle>idle idle @1390", r.events[3]);
    EXPECT_EQ(HIDDEN, r.mode("off"));
}

// With scripted draws the waits are 2000 + 0 and 2000 + 3000 ms of control time.
TEST(CharacterController, BlinksOverTheIdleAtRandomIntervals)
{
    ScriptedRandom random({0, 3000, 3001 + 17});
    Rig r({{"idle", 2}, {"blink", 3}, {"A", 2}});
    auto* counter = new CountingController();
    r.character->replaceAnimationController("blink", AnimationControllerPtr(counter));
    r.controller->play();
    r.controller->setBlinkAnimation("blink");
    EXPECT_EQ(655, r.character->getAnimation("blink")->localTransform.translation.z.raw());
    r.character->update(r.now); // control time 0 at 1000: first blink after 2000
    EXPECT_EQ(2000u, r.controller->nextBlinkTime);

    r.runTo(3000);
    EXPECT_EQ(0, counter->stops);
    r.runTo(3010); // control time 2010 > 2000
    EXPECT_EQ(1, counter->stops);
    EXPECT_EQ(SHOWN, r.mode("blink"));
    EXPECT_EQ(SHOWN, r.mode("idle"));
    EXPECT_EQ(7010u, r.controller->nextBlinkTime);
    r.runTo(3500); // the blink has run out; it stays on its last frame
    EXPECT_EQ(SHOWN, r.mode("blink"));
    EXPECT_FALSE(r.character->isAnimating("blink"));
    r.runTo(8010);
    EXPECT_EQ(1, counter->stops);
    r.runTo(8020);
    EXPECT_EQ(2, counter->stops);
    EXPECT_EQ(7020u + 2000 + 17, r.controller->nextBlinkTime);

    // Nothing blinks while something is queued; pushing hides the blink.
    r.controller->pushAnimation("A");
    EXPECT_EQ(HIDDEN, r.mode("blink"));
    for (int i = 0; i < 14; ++i) { // busy well past the next blink time, 180 ms each
        r.controller->pushAnimation("A");
    }
    r.runTo(11100);
    EXPECT_EQ(2, counter->stops);

    // Changing the blink hides the old one; an unknown blink plays nothing but the
    // time is still drawn.
    r.controller->setBlinkAnimation("none");
    r.runTo(30000);
    EXPECT_EQ(2, counter->stops);
    EXPECT_GT(r.controller->nextBlinkTime, 20000u);
}

TEST(CharacterController, EmptyBlinkRangeWaitsTheMinimum)
{
    ScriptedRandom random({123});
    Rig r({{"idle", 2}});
    r.controller->minBlinkInterval = 3000;
    r.controller->maxBlinkInterval = 1000; // inverted: no remainder to draw from
    r.controller->play();
    r.controller->playIdleAnimation();
    EXPECT_EQ(3000u, r.controller->nextBlinkTime);
    r.controller->maxBlinkInterval = 3000;
    r.controller->playIdleAnimation();
    EXPECT_EQ(3000u, r.controller->nextBlinkTime); // 123 % 1
}

TEST(CharacterController, LipFlap)
{
    ScriptedRandom random({0, 4, 1}); // the first draw is the idle's blink time
    Rig r({{"idle", 2}, {"mouth", 6}, {"eyes", 2}});
    r.controller->play();
    r.controller->setLipFlapAnimation("mouth", true);
    SpatialPtr mouth = r.character->getAnimation("mouth");
    auto lips = typeCast<LipFlapController>(r.character->getAnimationController(mouth));
    ASSERT_TRUE(lips);
    EXPECT_EQ(1, mouth->getControllerQuantity());
    EXPECT_EQ(6553, mouth->localTransform.translation.z.raw());
    EXPECT_FALSE(r.controller->isLipFlapPlaying());

    r.controller->playLipFlapAnimation(true);
    EXPECT_TRUE(r.controller->isLipFlapPlaying());
    EXPECT_EQ(RepeatType::WRAP, lips->repeatType);
    EXPECT_EQ(SHOWN, mouth->cullMode);
    auto sprite = boost::static_pointer_cast<AnimatedSprite>(mouth);
    r.runTo(1090); // first mouth update at 1010; the first tick at 1093
    EXPECT_EQ(0, sprite->currentFrame);
    r.runTo(1100);
    EXPECT_EQ(4, sprite->currentFrame);
    r.runTo(1180);
    EXPECT_EQ(1, sprite->currentFrame);

    // Stopping hides the mouth; its controller keeps running.
    r.controller->stopLipFlapAnimation();
    EXPECT_FALSE(r.controller->isLipFlapPlaying());
    EXPECT_EQ(HIDDEN, mouth->cullMode);
    EXPECT_TRUE(lips->active);
    r.controller->playLipFlapAnimation(false);
    EXPECT_EQ(RepeatType::CLAMP, lips->repeatType);
    EXPECT_EQ(0u, lips->controlTime);
    EXPECT_EQ(SHOWN, mouth->cullMode);

    // An ordered mouth replaces the random one; the old mouth is hidden on change.
    r.controller->setLipFlapAnimation("eyes", false);
    EXPECT_EQ(HIDDEN, mouth->cullMode);
    SpatialPtr eyes = r.character->getAnimation("eyes");
    auto ordered = r.character->getAnimationController(eyes);
    EXPECT_FALSE(isKindOf<LipFlapController>(ordered));
    EXPECT_EQ(1, eyes->getControllerQuantity());

    // A name the character lacks is stored but changes nothing.
    r.controller->setLipFlapAnimation("none", true);
    r.controller->playLipFlapAnimation(true);
    EXPECT_EQ("none", r.controller->lipFlapAnimation);
}
