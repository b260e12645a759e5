// The brain's mood half: mood changes from the priority need with their bubble,
// speech and scene; random idles; sleeping and waking.
#include "PuppyKit.h"

#include <gtest/gtest.h>

using namespace Tolvane;

namespace {

typedef std::vector<std::string> Calls;
typedef std::vector<std::pair<int, std::string>> Timeline;

const std::string DEFAULTS = " -1 -65536 0"; // default loops, blend and speed
const std::string IDLE_LOOP = " 0 19660 0";  // forever, 0.3 s blend

// A puppy whose needs drive its mood; a player with one puppy unless set.
struct MoodKit : PuppyKit {
    MoodKit() : PuppyKit(2000, true) {}

    // An alert's bubble shows from the next update once its model has run for 3 s.
    void warmUp() { runTo(next() + 100); }

    // Frames until the speech has ended and one more frame has run.
    void runPastSpeech()
    {
        for (int i = 0; i < 1000 && (audio->isSpeechPlaying() || speakingBefore); ++i) {
            frame();
        }
    }
};

} // namespace

TEST(PuppyMood, Tables)
{
    const int moods[23] = {1, 1, 3, 4, 7, 5, 6, 8, 6, 9, 10, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const int scenes[23] = {57, 58, 59, 60, 61, 62, 61, 63, 63, 61, 59, 64, 64, 59, 73, 73, 73, 73, 73, 73, 73, 73, 73};
    for (int id = 0; id <= 22; ++id) {
        EXPECT_EQ(PuppyAIController::MOOD_FOR_NEED[id], moods[id]) << id;
        EXPECT_EQ(PuppyAIController::getMoodChangeScene(id), scenes[id]) << id;
    }
    EXPECT_EQ(PuppyAIController::getMoodChangeScene(-1), ANIM_NONE);
    EXPECT_EQ(PuppyAIController::wakeLevel(), 675);

    // Loading the scenes ahead: need 10 shares need 2's scene, loaded through need 2.
    MoodKit kit;
    for (int id = 0; id <= 21; ++id) {
        kit.brain->addAnimationSeqForMoodChange(static_cast<PuppyNeedsNotification>(id));
    }
    EXPECT_EQ(kit.puppy->takeLog(), (Calls{"add 57", "add 58", "add 59", "add 60", "add 61", "add 62", "add 61",
                                           "add 63", "add 63", "add 61", "add 64", "add 64", "add 59"}));
}

// A single puppy's first hunger: bubble, line, pause and explanation, sad mood and
// the hunger scene, started in the same update.  The scene's end swaps the base
// idle.  Fed, it turns happy without a bubble, line or scene; hungry again, it
// says the line alone.
TEST(PuppyMood, FirstHungerOfASinglePuppy)
{
    MoodKit kit;
    kit.warmUp();
    kit.clocks[NEED_HUNGRY] = 100;
    const int origin = kit.next();
    kit.frame();
    EXPECT_EQ(kit.takeEventsFrom(origin),
              (Timeline{{0, "show 1"}, {0, "speech WV2_BN0904.ogg, half_second_silence.ogg, WV2_BN0906.ogg"}}));
    EXPECT_EQ(HouseLife::first_act[NEED_HUNGRY], 0);
    EXPECT_EQ(HouseLife::first_act[NEED_THIRSTY], 1);
    EXPECT_EQ(kit.brain->mood, MOOD_SAD);
    EXPECT_EQ(kit.brain->currentNeed, NEED_HUNGRY);
    EXPECT_EQ(kit.puppy->takeLog(), Calls{"push seq58" + DEFAULTS});
    EXPECT_EQ(kit.brain->busy, 10);
    EXPECT_TRUE(kit.needs->alertMode);

    // The scene ends: back on one animation, the sad idle takes over.
    kit.runTo(origin + 40);
    kit.puppy->finishTop();
    EXPECT_EQ(kit.brain->busy, 0);
    EXPECT_EQ(kit.puppy->takeLog(), (Calls{"pop", "push sad" + IDLE_LOOP}));
    EXPECT_EQ(kit.puppy->moodIdle, ANIM_SAD);

    // Fed: happy again once the speech is over, with nothing said, shown or played.
    kit.clocks[NEED_HUNGRY] = 1200;
    kit.runPastSpeech();
    kit.runTo(kit.next() + 130); // the hunger bubble has gone
    kit.takeEvents();
    kit.frame();
    EXPECT_EQ(kit.brain->mood, MOOD_HAPPY);
    EXPECT_EQ(kit.brain->currentNeed, NEED_NONE);
    EXPECT_TRUE(kit.brain->commands.empty());
    EXPECT_TRUE(kit.puppy->takeLog().empty());
    kit.runTo(kit.next() + 30);
    EXPECT_TRUE(kit.takeEvents().empty());
    EXPECT_FALSE(kit.brain->bubbleShowing());

    // Hungry again: the line alone.
    kit.clocks[NEED_HUNGRY] = 100;
    kit.frame();
    EXPECT_EQ(kit.takeSounds(), Calls{"speech WV2_BN0904.ogg"});
    EXPECT_EQ(kit.puppy->takeLog(), Calls{"push seq58" + DEFAULTS});
}

TEST(PuppyMood, SeveralPuppiesAndFirstTimeLines)
{
    struct Case {
        int need;
        int32_t puppyCount;
        bool firstTime;
        Calls speech;
    };
    const Case cases[] = {
        {NEED_HUNGRY, 2, false, {"speech WV2_BN0905.ogg"}},
        {NEED_HUNGRY, 2, true, {"speech WV2_BN0905.ogg, half_second_silence.ogg, WV2_BN0906.ogg"}},
        {NEED_THIRSTY, 1, true, {"speech WV2_BN0907.ogg, half_second_silence.ogg, WV2_BN0909.ogg"}},
        {NEED_DIRTY, 3, false, {"speech WV2_BN0911.ogg"}},
        {NEED_VISIT_FRIEND, 1, true, {"speech WV2_BN0927.ogg, half_second_silence.ogg, WV2_BN0929.ogg"}},
        {NEED_TRICK, 2, false, {"speech WV2_BN0938.ogg"}},
        {12, 1, true, {"speech WV2_BN0904.ogg"}}, // warnings consult no flag
        {11, 2, true, {"speech WV2_BN0908.ogg"}},
    };
    for (const Case& c : cases) {
        MoodKit kit;
        kit.brain->puppyCount = c.puppyCount;
        HouseLife::first_act[c.need < 11 ? c.need : c.need - 11] = c.firstTime ? 1 : 0;
        kit.brain->playAudioForMoodChange(static_cast<PuppyNeedsNotification>(c.need));
        kit.frame();
        EXPECT_EQ(kit.takeSounds(), c.speech) << c.need << " " << c.puppyCount;
        if (c.need < 11) {
            EXPECT_EQ(HouseLife::first_act[c.need], 0) << c.need;
        } else {
            EXPECT_EQ(HouseLife::first_act[c.need - 11], c.firstTime ? 1 : 0) << c.need;
        }
    }

    // Sleep lines: one of five by the draw, then, the first time, the pause alone.
    MoodKit kit;
    kit.clock.queueDraw(7); // 7 % 5 = 2
    kit.brain->playAudioForMoodChange(NEED_SLEEPY);
    kit.frame();
    EXPECT_EQ(kit.takeSounds(), Calls{"speech WV2_BN1809.ogg, half_second_silence.ogg"});
    kit.runPastSpeech();
    kit.clock.queueDraw(4);
    kit.brain->playAudioForMoodChange(static_cast<PuppyNeedsNotification>(13));
    kit.frame();
    EXPECT_EQ(kit.takeSounds(), Calls{"speech WV2_BN1811.ogg"});
    // Nothing to say for the other ids.
    kit.runPastSpeech();
    kit.brain->playAudioForMoodChange(static_cast<PuppyNeedsNotification>(17));
    kit.brain->playAudioForMoodChange(NEED_NONE);
    kit.brain->playAudioForMoodChange(static_cast<PuppyNeedsNotification>(40));
    kit.frame();
    EXPECT_TRUE(kit.takeSounds().empty());
}

// A new priority need while speech plays is acted on in the first update after the
// speech has ended, if it is still the priority.
TEST(PuppyMood, ChangeWaitsForSpeech)
{
    MoodKit kit;
    kit.warmUp();
    kit.audio->playSpeechList({"WV2_BN0919.ogg", "WV2_BN0920.ogg"}); // 2 s of someone else's speech
    kit.frame();
    kit.clocks[NEED_HUNGRY] = 500; // warning 12
    int changed = -1;
    for (int i = 0; i < 200 && changed < 0; ++i) {
        const int f = kit.frame();
        if (kit.brain->currentNeed != NEED_NONE) {
            changed = f;
            EXPECT_FALSE(kit.speakingBefore);
        } else {
            EXPECT_TRUE(kit.speakingBefore) << f;
        }
    }
    ASSERT_GT(changed, 0);
    // The warning: happy, the hunger bubble, the hunger line and the warning scene.
    EXPECT_EQ(kit.brain->currentNeed, 12);
    EXPECT_EQ(kit.brain->mood, MOOD_HAPPY);
    const Timeline events = kit.takeEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], std::make_pair(changed, std::string("show 1")));
    EXPECT_EQ(events.back(), std::make_pair(changed, std::string("speech WV2_BN0904.ogg")));
    EXPECT_EQ(kit.puppy->takeLog(), Calls{"push seq64" + DEFAULTS});

    // A busy puppy changes nothing either.
    kit.puppy->finishTop();
    kit.runPastSpeech();
    kit.brain->busy = 1;
    kit.clocks[NEED_HUNGRY] = 100;
    kit.runTo(kit.next() + 30);
    EXPECT_EQ(kit.brain->currentNeed, 12);
    kit.brain->busy = 0;
    kit.frame();
    EXPECT_EQ(kit.brain->currentNeed, NEED_HUNGRY);
    EXPECT_EQ(kit.brain->mood, MOOD_SAD);
}

// Moods follow the needs only with a needs model whose needsEffectMood is on.
TEST(PuppyMood, OnlyWhenNeedsEffectMood)
{
    PuppyKit kit; // needsEffectMood off
    kit.clocks[NEED_HUNGRY] = 100;
    kit.runTo(20);
    EXPECT_EQ(kit.brain->currentNeed, NEED_NONE);
    EXPECT_EQ(kit.brain->mood, MOOD_HAPPY);
    EXPECT_TRUE(kit.takeEvents().empty());
    kit.brain->setNeedsEffectMood(true);
    kit.frame();
    EXPECT_EQ(kit.brain->mood, MOOD_SAD);
}

// Random idles: after idleDelay of freedom, entry next() % count of the mood's
// list, queued and started at the next update; none while disabled or for an
// empty list, while the mood still changes.
TEST(PuppyMood, RandomIdles)
{
    MoodKit kit;
    kit.puppy->moodIdleLists[MOOD_HAPPY] = {static_cast<PuppyAnimSeqType>(0), static_cast<PuppyAnimSeqType>(2),
                                            static_cast<PuppyAnimSeqType>(5)};
    kit.clock.queueDraw(0); // idleStamp = first update time
    kit.clock.queueDraw(4); // 4 % 3 = 1: "curious"
    const int first = kit.next();
    const uint32_t start = kit.now() + PuppyKit::FRAME;
    int queued = -1;
    for (int i = 0; i < 100 && queued < 0; ++i) {
        const int f = kit.frame();
        if (!kit.brain->commands.empty()) {
            queued = f;
        }
    }
    // The first frame more than 2000 ms after the stamp: 61 frames = 2013 ms.
    ASSERT_EQ(queued - first, 61);
    EXPECT_GT(kit.now() - start, 2000u);
    EXPECT_EQ(kit.brain->getCurCommand(), 2);
    EXPECT_TRUE(kit.puppy->takeLog().empty());
    kit.frame();
    EXPECT_EQ(kit.puppy->takeLog(), Calls{"push curious" + DEFAULTS});

    // Disabled: no idles for a long time, but the mood still changes.
    kit.puppy->finishTop();
    kit.brain->randomIdlesEnabled = false;
    kit.runTo(kit.next() + 300);
    EXPECT_TRUE(kit.puppy->takeLog().empty());
    kit.clocks[NEED_THIRSTY] = 100;
    kit.frame();
    EXPECT_EQ(kit.brain->mood, MOOD_SAD);
    EXPECT_EQ(kit.puppy->takeLog(), Calls{"push seq57" + DEFAULTS});

    // An empty list for the mood: no idles in that mood.
    kit.puppy->finishTop();
    kit.puppy->takeLog();
    kit.brain->randomIdlesEnabled = true;
    kit.runTo(kit.next() + 300);
    EXPECT_TRUE(kit.brain->commands.empty());
    EXPECT_TRUE(kit.puppy->takeLog().empty());
    EXPECT_EQ(kit.brain->busy, 0);
}

// An exhausted puppy free for longer than idleDelay sleeps: the sleep loop, eyes
// closed, the sleep clock rising 10 a second on the scripted wall clock; once it is
// above 675 the puppy wakes (eyes open, loop popped, busy 10) with at least 676.
TEST(PuppySleep, SleepsAndWakes)
{
    PuppyKit kit;
    kit.brain->mood = MOOD_EXHAUSTED;
    kit.clocks[NEED_SLEEPY] = 0;
    kit.frame();
    const uint32_t stamp = kit.brain->idleStamp;
    int asleep = -1;
    for (int i = 0; i < 100 && asleep < 0; ++i) {
        const int f = kit.frame();
        if (kit.brain->busy == 8) {
            asleep = f;
        }
    }
    ASSERT_GT(asleep, 0);
    EXPECT_GT(kit.now() - stamp, 2000u);
    EXPECT_LE(kit.now() - PuppyKit::FRAME - stamp, 2000u);
    EXPECT_EQ(kit.puppy->takeLog(), (Calls{"push seq56 0 -65536 0", "eyes closed"}));
    EXPECT_TRUE(kit.needs->resting);
    EXPECT_TRUE(kit.needs->bubbleShowing() == false);

    // One wall-clock second a frame.
    int seconds = 0;
    while (kit.brain->busy == 8 && seconds < 200) {
        kit.clock.advance(1);
        ++seconds;
        kit.frame();
        if (kit.brain->busy == 8) {
            EXPECT_LE(kit.clocks[NEED_SLEEPY], 675 + 10);
            EXPECT_TRUE(kit.puppy->takeLog().empty());
        }
    }
    // The brain reads the clock before the needs model counts the frame's second:
    // it sees 680 after 68 counted seconds, in the 69th frame.
    EXPECT_EQ(seconds, 69);
    EXPECT_GE(kit.clocks[NEED_SLEEPY], 676);
    EXPECT_EQ(kit.clocks[NEED_SLEEPY], 679); // 680, then this frame's second awake
    EXPECT_EQ(kit.brain->busy, 10);
    EXPECT_FALSE(kit.needs->resting);
    EXPECT_EQ(kit.puppy->takeLog(), (Calls{"eyes open", "pop"}));
    // Back on the base idle, the brain is free.
    kit.puppy->raise(4);
    EXPECT_EQ(kit.brain->busy, 0);
}

// A sleep clock already above 675 closes and reopens the eyes in one update.
TEST(PuppySleep, AlreadyRested)
{
    PuppyKit kit;
    kit.brain->mood = MOOD_EXHAUSTED;
    kit.clocks[NEED_SLEEPY] = 700;
    int slept = -1;
    for (int i = 0; i < 100 && slept < 0; ++i) {
        kit.frame();
        if (!kit.puppy->log.empty()) {
            slept = i;
        }
    }
    ASSERT_GT(slept, 0);
    EXPECT_EQ(kit.puppy->takeLog(), (Calls{"push seq56 0 -65536 0", "eyes closed", "eyes open", "pop"}));
    EXPECT_EQ(kit.brain->busy, 10);
    EXPECT_FALSE(kit.needs->resting);
    EXPECT_EQ(kit.clocks[NEED_SLEEPY], 700);
}

// Without a needs model an exhausted puppy still lies down; a command wakes it.
TEST(PuppySleep, WithoutNeedsModel)
{
    ScriptedClock clock;
    FakePuppyPtr puppy = makeFakePuppy();
    PuppyAIControllerPtr brain(new PuppyAIController(puppy.get(), nullptr));
    puppy->aiController = brain;
    puppy->addController(brain);
    brain->setIdleCallback();
    brain->idle();
    brain->mood = MOOD_EXHAUSTED;
    puppy->takeLog();
    for (uint32_t t = 1000; t < 5000; t += 33) {
        puppy->updateControllers(t);
    }
    EXPECT_EQ(brain->busy, 8);
    EXPECT_EQ(puppy->takeLog(), Calls{"push seq56 0 -65536 0"});
    brain->idle();
    EXPECT_EQ(brain->busy, 0);
}
