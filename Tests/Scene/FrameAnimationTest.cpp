#include "CharacterTestUtil.h"

#include <Tolvane/Scene/AnimatedSprite.h>
#include <Tolvane/Scene/AnimationController.h>
#include <Tolvane/Scene/LipFlapController.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using namespace CharTest;

namespace {

const int SHOWN = CullingMode::NEVER;
const int HIDDEN = CullingMode::ALWAYS;

struct Stepped {
    AnimatedSpritePtr sprite;
    AnimationControllerPtr controller;
    Stepped(int n, RepeatType::Type type, AnimationController* c = new AnimationController())
        : sprite(frames(n)), controller(c)
    {
        sprite->addController(controller);
        controller->repeatType = type;
        controller->restart();
    }
};

} // namespace

TEST(AnimatedSprite, NewFramesShowOnlyTheCurrentOne)
{
    AnimatedSpritePtr s = frames(3);
    EXPECT_EQ(3, s->getFrameCount());
    EXPECT_EQ(0, s->currentFrame);
    EXPECT_EQ((std::vector<int>{SHOWN, HIDDEN, HIDDEN}), cullModes(*s));

    // Showing the current frame changes nothing, even a mode set from outside.
    s->getChild(1)->cullMode = CullingMode::DYNAMIC;
    s->showFrame(0);
    EXPECT_EQ((std::vector<int>{SHOWN, 0, HIDDEN}), cullModes(*s));
    s->showFrame(2);
    EXPECT_EQ(2, s->currentFrame);
    EXPECT_EQ((std::vector<int>{HIDDEN, 0, SHOWN}), cullModes(*s));

    // A frame put past the end grows the slots; a replaced frame loses its parent.
    SpatialPtr old = s->getChild(1);
    SpatialPtr replacement(new Node());
    s->setFrame(replacement, 1);
    EXPECT_EQ(nullptr, old->parent);
    EXPECT_EQ(HIDDEN, replacement->cullMode);
    s->setFrame(SpatialPtr(new Node()), 5);
    EXPECT_EQ(6, s->getFrameCount());
    EXPECT_EQ(nullptr, s->getChild(4));
    s->showFrame(4); // an empty slot: the old frame is hidden, nothing crashes
    EXPECT_EQ(4, s->currentFrame);
    EXPECT_EQ(HIDDEN, s->getChild(2)->cullMode);
}

// Frames of a 5-frame sprite (83 ms each, window 415 ms) as the control time runs,
// for every repeat type.  Rows are control times reached one update after another.
TEST(AnimationController, FrameTimingForEveryRepeatType)
{
    struct Row {
        uint32_t controlTime;
        int frame;
        bool playing;
    };
    struct Case {
        RepeatType::Type type;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        {RepeatType::CLAMP,
         {{0, 0, true},
          {82, 0, true},
          {83, 1, true},
          {166, 2, true},
          {249, 3, true},
          {331, 3, true},
          {332, 4, true},
          {415, 4, true},
          {416, 4, false},
          {2000, 4, false}}},
        {RepeatType::WRAP,
         // 416 wraps to 1; later times count on from the wrapped value.
         {{0, 0, true}, {332, 4, true}, {415, 4, true}, {416, 0, true}, {500, 1, true}, {900, 0, true}}},
        {RepeatType::REVERSE,
         {{0, 4, true}, {83, 4, true}, {84, 3, true}, {332, 1, true}, {333, 0, true}, {415, 0, true}, {5000, 0, true}}},
        {RepeatType::OSCILLATE,
         {{0, 0, true},
          {100, 1, true},
          {414, 4, true},
          {500, 3, true},
          {747, 1, true},
          {748, 0, true},
          {830, 0, true},
          {831, 0, false},
          {3000, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Stepped s(5, c.type);
        const uint32_t start = 7000;
        for (const Row& row : c.rows) {
            SCOPED_TRACE(row.controlTime);
            const int before = s.sprite->currentFrame;
            const bool changed = s.controller->update(start + row.controlTime);
            EXPECT_EQ(row.frame, s.sprite->currentFrame);
            EXPECT_EQ(row.frame != before, changed);
            EXPECT_EQ(SHOWN, s.sprite->getChild(row.frame)->cullMode);
            EXPECT_EQ(row.playing, s.controller->isPlaying());
        }
    }
}

TEST(AnimationController, DefaultsAndRateSetters)
{
    AnimationController c;
    EXPECT_FALSE(c.active);
    EXPECT_EQ(12, c.framesPerSecond);
    EXPECT_EQ(83u, c.millisecondsPerFrame);
    EXPECT_EQ(0, c.frameCount);
    EXPECT_EQ(0u, c.maxTime);

    c.setFrameCount(12);
    EXPECT_EQ(996u, c.maxTime);
    c.setFramesPerSecond(24);
    EXPECT_EQ(41u, c.millisecondsPerFrame);
    EXPECT_EQ(492u, c.maxTime);
    c.setMillisecondsPerFrame(100);
    EXPECT_EQ(10, c.framesPerSecond);
    EXPECT_EQ(1200u, c.maxTime);

    // A rate or frame time of 0 would divide by zero: ignored.
    c.setFramesPerSecond(0);
    c.setMillisecondsPerFrame(0);
    EXPECT_EQ(10, c.framesPerSecond);
    EXPECT_EQ(100u, c.millisecondsPerFrame);
    EXPECT_EQ(1200u, c.maxTime);
}

TEST(AnimationController, RestartInactiveAndGrowingSprites)
{
    Stepped s(3, RepeatType::CLAMP);
    // Inactive: nothing happens.
    s.controller->stop();
    EXPECT_FALSE(s.controller->update(100));
    EXPECT_FALSE(s.controller->update(500));
    EXPECT_EQ(0, s.sprite->currentFrame);
    EXPECT_EQ(0, s.controller->frameCount);

    // First update after restart adds no time; it reports a change only when another
    // frame was shown.
    s.controller->restart();
    EXPECT_FALSE(s.controller->update(1000));
    EXPECT_EQ(3, s.controller->frameCount);
    EXPECT_EQ(249u, s.controller->maxTime);
    EXPECT_TRUE(s.controller->update(1200));
    EXPECT_EQ(2, s.sprite->currentFrame);
    EXPECT_FALSE(s.controller->update(1200)); // same time
    s.controller->restart();
    EXPECT_TRUE(s.controller->update(5000));
    EXPECT_EQ(0, s.sprite->currentFrame);

    // A frame slot added while running is used at the next update.
    EXPECT_TRUE(s.controller->update(5000 + 249));
    EXPECT_EQ(2, s.sprite->currentFrame);
    s.sprite->setFrame(SpatialPtr(new Node()), 3);
    EXPECT_TRUE(s.controller->update(5000 + 250));
    EXPECT_EQ(4, s.controller->frameCount);
    EXPECT_EQ(332u, s.controller->maxTime);
    EXPECT_EQ(3, s.sprite->currentFrame);
}

TEST(AnimationController, NoFramesOrNoFrameTimeLeaveTheSpriteAlone)
{
    Stepped empty(0, RepeatType::WRAP);
    EXPECT_FALSE(empty.controller->update(10));
    EXPECT_FALSE(empty.controller->update(500));
    EXPECT_EQ(0, empty.sprite->currentFrame);
    EXPECT_EQ(0, empty.sprite->getFrameCount());

    // Clamp on no frames counts as finished once time has passed.
    Stepped once(0, RepeatType::CLAMP);
    once.controller->update(10);
    EXPECT_TRUE(once.controller->isPlaying());
    once.controller->update(20);
    EXPECT_FALSE(once.controller->isPlaying());

    Stepped zero(3, RepeatType::WRAP);
    zero.controller->millisecondsPerFrame = 0; // written directly
    EXPECT_FALSE(zero.controller->update(10));
    EXPECT_FALSE(zero.controller->update(300));
    EXPECT_EQ(0, zero.sprite->currentFrame);

    Stepped lips(0, RepeatType::WRAP, new LipFlapController());
    EXPECT_FALSE(lips.controller->update(10));
    EXPECT_FALSE(lips.controller->update(500));
    EXPECT_EQ(0, lips.sprite->currentFrame);
}

TEST(LipFlapController, RandomFrameAtEveryTick)
{
    ScriptedRandom random({5, 2, 2, 9, 1});
    Stepped s(6, RepeatType::WRAP, new LipFlapController());
    EXPECT_TRUE(isKindOf<AnimationController>(s.controller));
    EXPECT_FALSE(s.controller->update(1000));
    EXPECT_FALSE(s.controller->update(1082));
    EXPECT_EQ(0, ScriptedRandom::draws());

    struct Row {
        uint32_t now;
        int frame;
        int draws;
    };
    // 9 % 6 = 3; a drawn frame may be the one already shown.  Wrap goes on past
    // the 498 ms window.
    const Row rows[] = {{1083, 5, 1}, {1100, 5, 1}, {1166, 2, 2}, {1249, 2, 3},
                        {1260, 2, 3}, {1332, 3, 4}, {1415, 1, 5}, {1581, 1, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.now);
        const bool ticked = s.controller->update(row.now);
        EXPECT_EQ(row.frame, s.sprite->currentFrame);
        EXPECT_EQ(row.draws, ScriptedRandom::draws());
        EXPECT_EQ(ticked, row.now != 1100 && row.now != 1260);
        EXPECT_EQ(SHOWN, s.sprite->getChild(row.frame)->cullMode);
    }
}

TEST(LipFlapController, ClampStopsDrawingAfterTheLastTick)
{
    ScriptedRandom random({1});
    Stepped s(3, RepeatType::CLAMP, new LipFlapController());
    s.controller->update(100);
    int ticks = 0;
    for (uint32_t t = 110; t <= 2000; t += 10) {
        ticks += s.controller->update(t) ? 1 : 0;
    }
    EXPECT_EQ(2, ticks); // ticks 1 and 2; 3 frames x 83 ms then the last one holds
    EXPECT_EQ(2, ScriptedRandom::draws());
}
