/*
 * Drives PuppyAIController on a fake puppy whose clip stack logs every push, pop and call, so each
 * test reads back exactly what the brain asked for. The Brain fixture wires the controller, an
 * optional needs model over a shared clock array and an optional mover, then settles on the mood's
 * idle and clears the log. Each frame advances 33 ms and updates all of the puppy's controllers.
 * The tests cover queued commands taken one at a time, the busy codes each command sets, paths
 * handed to the mover, clip-end events from the fake stack (raise, finishTop) that free the brain,
 * idle() resets, looping sounds, and the fallbacks when the mover, the needs model or the puppy
 * itself is missing.
 */
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsController.h"

#include "FakePuppy.h"
#include "ScriptedClock.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Mathematics/SafeMath.h>
#include <Tolvane/Scene/SceneManager.h>

#include <CAudioKox.h>
#include <CKernelKox.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace Tolvane;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

typedef std::vector<std::string> Calls;
typedef Vector3<tFixed> V3;

const std::string DEFAULTS = " -1 -65536 0"; // default loops, blend and speed
const std::string IDLE_LOOP = " 0 19660 0";  // loop forever, 0.3 s blend

// A puppy with its brain, resting on its happy idle, with a needs model and a mover.
struct Brain {
    // The brain is registered as the puppy's aiController and controller before the needs model
    // and mover attach. It is then placed at the origin and played its idle, and the log is
    // cleared, so every test's log starts empty.
    explicit Brain(bool withNeeds = true, bool withMover = true) : puppy(makeFakePuppy())
    {
        // The needs model is handed this array and writes to it; tests read it back after care
        // actions (for example clocks[1] going from 100 to 600 after eating).
        const int32_t full[11] = {1800, 1200, 900, 9600, 1800, 600, 900, 1800, 1800, 1800, 1200};
        for (int i = 0; i < 11; ++i) {
            clocks[i] = full[i];
        }
        brain.reset(new PuppyAIController(puppy.get(), nullptr));
        puppy->aiController = brain;
        puppy->addController(brain);
        brain->setIdleCallback();
        if (withNeeds) {
            brain->addNeedsController(puppy.get(), clocks, scenes, boost::shared_ptr<Camera>(), false);
        }
        if (withMover) {
            brain->addMoveController(puppy.get(), puppy->bezierPath, nullptr);
        }
        puppy->place(tFixed(0), tFixed(0), tFixed(0));
        brain->idle();
        puppy->takeLog();
    }

    // One frame of the puppy's controllers (brain, needs, mover).
    void frame()
    {
        // Time moves 33 ms a frame, so the first frame runs at 1033.
        now += 33;
        puppy->updateControllers(now);
        puppy->refreshWorld();
    }

    // Declared first so it is built before, and destroyed after, the puppy and brain that run
    // during its lifetime.
    ScriptedClock clock;
    SceneManager scenes{"/nonexistent/"};
    FakePuppyPtr puppy;
    PuppyAIControllerPtr brain;
    int32_t clocks[11];
    uint32_t now = 1000;
};

} // namespace

TEST(PuppyAIController, DefaultsAndMoodIdles)
{
    Brain b(false, false);
    const PuppyAIController& brain = *b.brain;
    EXPECT_EQ(brain.getType().getName(), std::string("Tolvane.PuppyAIController"));
    EXPECT_EQ(brain.idleDelay, 2000u);
    EXPECT_EQ(brain.busy, 0);
    EXPECT_EQ(brain.mood, MOOD_HAPPY);
    EXPECT_EQ(brain.currentNeed, NEED_NONE);
    EXPECT_TRUE(brain.randomIdlesEnabled);
    EXPECT_EQ(brain.puppyCount, 1);
    EXPECT_EQ(brain.repeatType, RepeatType::WRAP);
    EXPECT_EQ(brain.getCurCommand(), ANIM_NONE);

    // One expected idle clip per mood value, 0 to 10.
    const int expected[11] = {3, 8, 11, 11, 6, 4, 4, 7, 4, 6, 8};
    for (int mood = 0; mood < 11; ++mood) {
        EXPECT_EQ(PuppyAIController::getIdleForMood(static_cast<PuppyMoodType>(mood)), expected[mood]) << mood;
    }
    // A mood written out of range by a scene counts as happy.
    EXPECT_EQ(PuppyAIController::getIdleForMood(static_cast<PuppyMoodType>(11)), ANIM_HAPPY);
    EXPECT_EQ(PuppyAIController::getIdleForMood(static_cast<PuppyMoodType>(-4)), ANIM_HAPPY);
    // idle() with an unknown mood pops the current clip and pushes the happy idle, looped with a
    // 0.3 s blend.
    b.brain->mood = static_cast<PuppyMoodType>(42);
    b.brain->idle();
    EXPECT_EQ(b.puppy->takeLog(), (Calls{"pop", "push happy" + IDLE_LOOP}));
}

TEST(PuppyAIController, EatWithoutPoints)
{
    Brain b;
    b.clocks[1] = 100;
    b.brain->pushCommand(ANIM_EAT, nullptr);
    // isBusy is true as soon as the eat command is queued, before any frame runs it.
    EXPECT_TRUE(b.brain->isBusy()); // from the moment it is queued
    EXPECT_EQ(b.brain->getCurCommand(), ANIM_EAT);
    b.frame();
    EXPECT_EQ(b.puppy->takeLog(), Calls{"push eat" + DEFAULTS});
    EXPECT_EQ(b.brain->busy, 2);
    EXPECT_EQ(b.clocks[1], 600); // refilled (draw 0), no points
    EXPECT_EQ(b.puppy->pendingPoints, 0);
    EXPECT_TRUE(b.brain->commands.empty());
    EXPECT_TRUE(b.brain->isBusy());

    // The clip ends: back on the idle, free again, idle stamp from the last update.
    b.clock.queueDraw(2147483647);
    b.puppy->finishTop();
    EXPECT_EQ(b.brain->busy, 0);
    EXPECT_EQ(b.brain->idleStamp, b.now - 1000);
    EXPECT_TRUE(b.puppy->takeLog().empty()); // the mood's idle is already the current one
    EXPECT_FALSE(b.brain->isBusy());
    EXPECT_TRUE(b.brain->isIdle());
}

TEST(PuppyAIController, RunThroughThreePointsToArrival)
{
    Brain b;
    // Three points passed by pointer; the brain copies them to the mover when the command runs.
    const std::vector<V3> path{V3(tFixed(40), tFixed(0), tFixed(0)), V3(tFixed(60), tFixed(30), tFixed(0)),
                               V3(tFixed(30), tFixed(60), tFixed(0))};
    b.brain->pushCommand(ANIM_RUN, &path);
    // Starting the run clears the pet press and hides the hearts billboard.
    b.puppy->petPressed = true;
    b.puppy->heartsBillboard->cullMode = CullingMode::NEVER;
    b.frame();
    EXPECT_EQ(b.puppy->takeLog(), Calls{"push run" + DEFAULTS}); // setPath starts only the mover
    EXPECT_EQ(b.brain->busy, 6);
    EXPECT_TRUE(b.brain->mover->active);
    EXPECT_EQ(b.brain->mover->points, path);
    EXPECT_FALSE(b.puppy->petPressed);
    EXPECT_EQ(b.puppy->heartsBillboard->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(b.brain->paths.size(), 1u); // stays queued until arrival

    int frames = 0;
    // The loop is capped at 1000 frames, so a mover that never stops fails the test instead of
    // hanging it.
    while (b.brain->mover->active && frames < 1000) {
        b.frame();
        ++frames;
        EXPECT_EQ(b.brain->busy, 6);
    }
    ASSERT_FALSE(b.brain->mover->active);
    EXPECT_TRUE(b.brain->paths.empty());
    EXPECT_EQ(b.puppy->takeLog(), Calls{"pop"});
    // The puppy ends within one unit of the final point.
    EXPECT_LT(SafeMath::safeLength(b.puppy->localTransform.translation - path.back()), tFixed(1));
    EXPECT_TRUE(b.brain->isIdle());
    EXPECT_EQ(b.brain->busy, 6); // freed by the end of the cross-fade
    // A kind 4 event with a single clip on the stack clears busy.
    b.puppy->raise(4);
    EXPECT_EQ(b.brain->busy, 0);
    EXPECT_FALSE(b.brain->isBusy());
}

TEST(PuppyAIController, SetPathWhileBusy)
{
    Brain b;
    // While busy is 10, setPath only starts the mover: no clip is pushed, busy is kept, and
    // nothing is queued in paths.
    b.brain->busy = 10;
    b.brain->setPath(std::vector<V3>{V3(tFixed(50), tFixed(0), tFixed(0))}, false, false);
    EXPECT_TRUE(b.puppy->takeLog().empty());
    EXPECT_EQ(b.brain->busy, 10);
    EXPECT_TRUE(b.brain->mover->active);
    EXPECT_TRUE(b.brain->paths.empty());

    // Free (or held by a scene): the walk clip and busy 7.
    Brain free;
    free.brain->busy = 1;
    free.brain->setPath(std::vector<V3>{V3(tFixed(50), tFixed(0), tFixed(0))}, false, false);
    EXPECT_EQ(free.puppy->takeLog(), Calls{"push walk" + DEFAULTS});
    EXPECT_EQ(free.brain->busy, 7);
    EXPECT_TRUE(free.brain->isBusy());

    // An empty path starts nothing.
    Brain empty;
    // An empty point list neither pushes a clip, changes busy nor activates the mover.
    empty.brain->setPath(std::vector<V3>(), false, true);
    EXPECT_TRUE(empty.puppy->takeLog().empty());
    EXPECT_EQ(empty.brain->busy, 0);
    EXPECT_FALSE(empty.brain->mover->active);
}

TEST(PuppyAIController, TwoCommandsOneAfterTheOther)
{
    Brain b;
    // Commands are taken one per frame, and the second stays queued while the first keeps busy
    // set.
    b.brain->pushCommand(static_cast<PuppyAnimSeqType>(20), nullptr); // bark
    b.brain->pushCommand(ANIM_DRINK_POINT, nullptr);
    b.frame();
    EXPECT_EQ(b.puppy->takeLog(), Calls{"push bark" + DEFAULTS});
    EXPECT_EQ(b.brain->busy, 10);
    EXPECT_FALSE(b.brain->isIdle());
    b.frame();
    EXPECT_TRUE(b.puppy->takeLog().empty()); // waits for the first to end
    b.puppy->finishTop();
    EXPECT_EQ(b.brain->busy, 0);
    b.frame();
    EXPECT_EQ(b.puppy->takeLog(), Calls{"push drink" + DEFAULTS});
    EXPECT_EQ(b.brain->busy, 3);
    // The drink-with-point command leaves one point pending on the puppy.
    EXPECT_EQ(b.puppy->pendingPoints, 1);
}

TEST(PuppyAIController, CommandTable)
{
    struct Case {
        int command;
        int busy;
        Calls calls;
    };
    // Busy code and log per command; command 21 also calls playPet on the puppy.
    const Case cases[] = {
        {22, 4, {"push nose_toy" + DEFAULTS}},
        {23, 5, {"push flip_toy" + DEFAULTS}},
        {14, 3, {"push drink" + DEFAULTS}},
        {17, 2, {"push eat" + DEFAULTS}},
        {21, 9, {"push sniff" + DEFAULTS, "playPet"}},
        {57, 10, {"push seq57" + DEFAULTS}},
    };
    for (const Case& c : cases) {
        // A fresh Brain per case, so queues, busy codes and logs never carry over.
        Brain b;
        b.brain->pushCommand(static_cast<PuppyAnimSeqType>(c.command), nullptr);
        b.frame();
        EXPECT_EQ(b.brain->busy, c.busy) << c.command;
        EXPECT_EQ(b.puppy->takeLog(), c.calls) << c.command;
    }
}

TEST(PuppyAIController, IdleWhileWalkingAndAsleep)
{
    Brain b;
    const std::vector<V3> path{V3(tFixed(80), tFixed(0), tFixed(0))};
    // The walk runs on the first frame; on the second the queued bark waits, since the walk holds
    // busy 7.
    b.brain->pushCommand(ANIM_WALK, &path);
    b.brain->pushCommand(static_cast<PuppyAnimSeqType>(20), nullptr);
    b.frame();
    b.frame();
    ASSERT_EQ(b.brain->busy, 7);
    b.puppy->takeLog();
    // idle() stops the mover and empties both command and path queues, as well as resetting the
    // clip stack.
    b.brain->idle();
    // Walk clip popped, then the stack emptied and the mood's idle played.
    EXPECT_EQ(b.puppy->takeLog(), (Calls{"pop", "pop", "push happy" + IDLE_LOOP}));
    EXPECT_EQ(b.brain->busy, 0);
    EXPECT_FALSE(b.brain->mover->active);
    EXPECT_TRUE(b.brain->commands.empty());
    EXPECT_TRUE(b.brain->paths.empty());
    EXPECT_FALSE(b.brain->isBusy());
    const V3 stopped = b.puppy->localTransform.translation;
    b.frame();
    // With the mover stopped, a further frame leaves the puppy where it was.
    EXPECT_EQ(b.puppy->localTransform.translation, stopped);

    // Asleep: the eyes open and a low sleep clock is raised to 450.
    b.brain->busy = 8;
    b.clocks[2] = 100;
    b.puppy->stack.push_back("sleep_loop");
    // The needs model is put to rest with a sleeping clip on top, so idle() has to wake it before
    // the stack is reset.
    b.brain->needs->rest(true);
    b.puppy->takeLog();
    b.brain->idle();
    EXPECT_EQ(b.puppy->takeLog(), (Calls{"eyes open", "pop", "pop", "push happy" + IDLE_LOOP}));
    EXPECT_EQ(b.clocks[2], 450);
    EXPECT_FALSE(b.brain->needs->resting);
    EXPECT_EQ(b.brain->busy, 0);
}

TEST(PuppyAIController, IdleTestAndMoodIdleSwap)
{
    Brain b;
    EXPECT_TRUE(b.brain->isIdle());
    b.brain->pushCommand(static_cast<PuppyAnimSeqType>(58), nullptr); // a mood-change scene
    EXPECT_FALSE(b.brain->isIdle());
    EXPECT_FALSE(b.brain->isBusy()); // ordinary commands do not count as busy
    b.frame();
    EXPECT_FALSE(b.brain->isIdle());
    b.brain->mood = MOOD_SAD;
    b.puppy->takeLog();
    b.puppy->finishTop();
    // The mood's idle differs from the current one: swapped in, from an empty stack.
    EXPECT_EQ(b.puppy->takeLog(), (Calls{"pop", "push sad" + IDLE_LOOP}));
    EXPECT_EQ(b.puppy->moodIdle, ANIM_SAD);
    EXPECT_TRUE(b.brain->isIdle());

    // Events other than kinds 1 and 4, and kind 4 with more than one clip, leave the brain busy.
    b.brain->busy = 10;
    // Two clips on the stack, so even kind 4 leaves busy at 10.
    b.puppy->stack = {"sad", "bark"};
    b.puppy->raise(0);
    b.puppy->raise(2);
    b.puppy->raise(3);
    b.puppy->raise(4);
    EXPECT_EQ(b.brain->busy, 10);
}

TEST(PuppyAIController, LoopingClipPlaysItsSoundEachTime)
{
    using namespace Quendral::Kavo;
    char folderTemplate[] = "/tmp/brainsoundXXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = std::string(folderTemplate) + "/";
    {
        // 16-bit mono PCM, 8000 Hz, one second of silence.
        const uint32_t samples = 8000;
        // 8000 samples at 2 bytes each give 16000 data bytes. The RIFF size is that plus the 36
        // header bytes after it, and the format chunk gives PCM, one channel, 8000 Hz, 16000
        // bytes/s, 2-byte frames and 16 bits.
        const uint32_t bytes = samples * 2;
        std::ofstream out(folder + "bark1.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        out << std::string(bytes, '\0');
    }
    // A virtual clock and the simulated audio backend keep sounds deterministic. Both are
    // restored, and the player instance is released, at the end so later tests see the defaults.
    CKernelKox::EnableVirtualClock(true);
    CKernelKox::SetVirtualTime(5000);
    AudioPlayer::releaseInstance();
    CAudioKox::SetDefaultBackend(CAudioKox::kBackendSimulated);
    {
        // Scoped so the player and the brain are destroyed before releaseInstance runs.
        AudioPlayer audio;
        audio.addAudioPath(folder);
        Brain b;
        b.brain->audio = &audio;
        b.brain->pushCommand(static_cast<PuppyAnimSeqType>(20), nullptr);
        b.frame();
        EXPECT_EQ(audio.findFreeWavChannel(), 0);
        // Each kind 1 event on the looping bark plays its sound again. The one-second file keeps
        // every play on its own channel, so the first free channel moves from 0 to 3.
        b.puppy->raise(1);
        b.puppy->raise(1);
        b.puppy->raise(1);
        EXPECT_EQ(audio.findFreeWavChannel(), 3); // three plays, each still sounding
        // Kind 4 into a clip without a sound plays nothing.
        b.puppy->finishTop();
        EXPECT_EQ(audio.findFreeWavChannel(), 3);
        audio.stopAllAudio();
    }
    AudioPlayer::releaseInstance();
    CAudioKox::SetDefaultBackend(CAudioKox::kBackendSdlMixer);
    CKernelKox::EnableVirtualClock(false);
    std::remove((folder + "bark1.wav").c_str());
    rmdir(folderTemplate);
}

TEST(PuppyAIController, MissingMoverOrNeedsAndPathlessWalks)
{
    Brain b(false, false);
    // Without a mover or needs model, each call writes a message to stderr naming the call and the
    // source path, and changes nothing.
    CaptureStderr();
    b.brain->setSpeed(tFixed(90));
    b.brain->setAngle(tFixed(90));
    b.brain->setPath(std::vector<V3>{V3(tFixed(5), tFixed(0), tFixed(0))}, false, true);
    EXPECT_FALSE(b.brain->isHungry());
    EXPECT_EQ(b.brain->getNeedLevel(1), 0);
    EXPECT_FALSE(b.brain->setNeed(1, 10));
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("setSpeed"), std::string::npos);
    EXPECT_NE(err.find("setPath"), std::string::npos);
    EXPECT_NE(err.find("isHungry"), std::string::npos);
    EXPECT_NE(err.find("project/Src/PuppyAIController"), std::string::npos);
    EXPECT_EQ(b.brain->busy, 0);
    EXPECT_TRUE(b.puppy->takeLog().empty());
    // Care forwards without a needs model are plain false.
    EXPECT_FALSE(b.brain->eat(2));
    EXPECT_FALSE(b.brain->bathe());
    EXPECT_FALSE(b.brain->playPet());

    // A walk command with no path queued is dropped unplayed.
    Brain w;
    // A run with no path queued is dropped on the first frame without a clip; the bark behind it
    // plays on the next.
    w.brain->pushCommand(ANIM_RUN, nullptr);
    w.brain->pushCommand(static_cast<PuppyAnimSeqType>(20), nullptr);
    CaptureStderr();
    w.frame();
    GetCapturedStderr();
    EXPECT_TRUE(w.puppy->takeLog().empty());
    EXPECT_EQ(w.brain->busy, 0);
    w.frame();
    EXPECT_EQ(w.puppy->takeLog(), Calls{"push bark" + DEFAULTS});
}

TEST(PuppyAIController, NotAPuppy)
{
    Node plain;
    // On a node that is not a puppy, update records the time and returns false, and leaves the
    // queued command in place. idle() does not clear it either.
    PuppyAIController brain(&plain, nullptr);
    brain.pushCommand(ANIM_EAT, nullptr);
    EXPECT_FALSE(brain.update(500));
    EXPECT_EQ(brain.lastUpdateTime, 500u);
    EXPECT_EQ(brain.commands.size(), 1u);
    EXPECT_EQ(brain.idleStamp, 0u);
    EXPECT_FALSE(brain.isBusy());
    EXPECT_FALSE(brain.isIdle());
    brain.idle();
    EXPECT_EQ(brain.commands.size(), 1u);
}
