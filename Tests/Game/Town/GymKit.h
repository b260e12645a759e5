#ifndef TESTS_GAME_TOWN_GYMKIT_H
#define TESTS_GAME_TOWN_GYMKIT_H

// Runs a GymState on the virtual clock with the simulated audio, the sample title
// and an injected profile (one named puppy unless the set-up says otherwise).
// Random draws are scripted (0 past the script).  Every speech list the state
// starts is recorded, in order, by polling the audio player once per frame and
// after every call the test makes into the state.

#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SoundFiles.h"

#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Town/GymState.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Character.h>

#include <CAudioKox.h>
#include <KavoInputTypes.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GymKit {

typedef std::vector<std::string> Clips;

// The profile's puppy in slot `slot`, a sample-title look.
inline void namePuppy(Tolvane::SnorvelPlayer& p, int slot, const std::string& name)
{
    p.setPuppyName(slot, name);
    p.setPuppyBody(slot, "varrow/husky/long_nose.VR2");
    p.setPuppyEars(slot, "varrow/husky/ears_long.VR2");
    p.setPuppyTail(slot, "varrow/husky/tail_med.VR2");
    p.setPuppySkin(slot, "breeds/husky_skin.png");
    p.setPuppySize(slot, 1);
}

// Learns tricks 0 .. last (none for -1) and nothing else.
inline void learnUpTo(Tolvane::SnorvelPlayer& p, int last)
{
    for (int t = 0; t < 10; ++t) {
        p.tricksLearned[t] = t <= last ? 1 : 0;
    }
}

// Resets the run-long flags as a fresh program start has them.
inline void freshRun()
{
    Tolvane::GymState::firstActivation = 1;
    Tolvane::GymState::firstActivationOfTrickLearningActivity = 1;
    Tolvane::GymState::firstActivationOfTrickPerformingActivity = 1;
}

class GymRun {
public:
    explicit GymRun(const std::function<void(Tolvane::SnorvelPlayer&)>& setup = nullptr,
                    const std::vector<int>& draws = {}, bool draw = false)
    {
        GameRun::Options options;
        options.draw = draw;
        run.reset(new GameRun(options));
        boost::shared_ptr<Tolvane::SnorvelPlayer> p(new Tolvane::SnorvelPlayer());
        p->reset();
        namePuppy(*p, 0, "Rex");
        if (setup) {
            setup(*p);
        }
        run->setPlayer(p);
        random.reset(new ScriptedRandom(draws));
        state = run->push(new Tolvane::GymState());
    }

    // Frames until the state has begun.
    void begin()
    {
        ASSERT_TRUE(run->runUntil([this] { return state->hasBegun(); }, 10000));
        poll();
    }

    Tolvane::SnorvelPlayer& profile() { return *Tolvane::SnorvelPlayer::getCurrentPlayerData(); }
    Tolvane::AudioPlayer& audio() { return *state->audioPlayer; }

    // The list on the speech channel ("" entries never: empty when none ever started).
    Clips speech() { return audio().getSpeechList(); }
    bool speaking() { return audio().isSpeechPlaying(); }
    std::string currentClip() { return audio().getCurrentSpeechFile(); }

    // Records a list that differs from the last one seen.
    void poll()
    {
        const Clips now = speech();
        if (!now.empty() && (lists.empty() || now != lists.back() || audio().getSpeechIndex() < lastIndex)) {
            lists.push_back(now);
        }
        lastIndex = audio().getSpeechIndex();
    }
    // The lists recorded since the last call.
    std::vector<Clips> takeLists()
    {
        std::vector<Clips> out;
        out.swap(lists);
        return out;
    }

    void frame()
    {
        run->frame();
        poll();
    }
    // Frames until `done` holds; true when it did within the limit.
    bool until(const std::function<bool()>& done, uint32_t limitMs = 60000)
    {
        for (uint32_t start = run->now(); run->now() - start < limitMs;) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }
    // Frames until the speech channel falls silent and stays so once its end has
    // been reported (a list's end may start the next list).
    bool untilQuiet(uint32_t limitMs = 60000)
    {
        for (uint32_t start = run->now(); run->now() - start < limitMs;) {
            if (!speaking()) {
                frame();
                if (!speaking()) {
                    return true;
                }
            }
            frame();
        }
        return false;
    }
    // Frames until the clip is playing.
    bool untilClip(const std::string& clip, uint32_t limitMs = 60000)
    {
        return until([this, clip] { return currentClip() == clip; }, limitMs);
    }

    void button(uint32_t bits)
    {
        Quendral::Kavo::tButtonData2 b{};
        b.buttonState = bits;
        b.buttonTransition = bits;
        state->processButtonEvent(b);
        poll();
    }
    void release(const Tolvane::ButtonPtr& widget)
    {
        ASSERT_TRUE(widget);
        widget->onPress(0, 0);
        widget->onRelease(0, 0);
        poll();
    }
    void touchTeacher() { release(state->teacher->pettingButton); }
    void whistle() { release(state->whistleButton); }
    void door() { release(state->doorButton); }

    // The trick window's events as the window raises them.
    void traced()
    {
        Tolvane::TaskWindow& w = *state->trickWindow;
        w.trickCompletedEvent(Tolvane::TaskWindow::TrickCompletedEventArgs{true});
        w.close(); // raises the trick-picked event with the traced trick
        poll();
    }
    void failedStroke()
    {
        state->trickWindow->trickCompletedEvent(Tolvane::TaskWindow::TrickCompletedEventArgs{false});
        poll();
    }
    void backWhileTracing()
    {
        state->trickWindow->selectedTrick = -1;
        state->trickWindow->close();
        poll();
    }

    bool shown(const Tolvane::CharacterPtr& sparkle) const
    {
        return sparkle && sparkle->cullMode == Tolvane::CullingMode::NEVER;
    }
    std::string teacherTop() { return state->teacher->getBodyTopClipName(); }
    std::string puppyTop() { return state->playerPuppy->getBodyTopClipName(); }

    // Names of the files playing on the WAV channels.
    std::vector<std::string> wavs() { return playingWavs(audio()); }
    std::string sfx() { return soundFile(audio().getSfxId()); }

    std::unique_ptr<GameRun> run;
    std::unique_ptr<ScriptedRandom> random;
    Tolvane::GymState* state = nullptr;

private:
    std::vector<Clips> lists;
    int32_t lastIndex = -1;
};

} // namespace GymKit

#endif
