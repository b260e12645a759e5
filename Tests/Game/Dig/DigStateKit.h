#ifndef TESTS_GAME_DIG_DIGSTATEKIT_H
#define TESTS_GAME_DIG_DIGSTATEKIT_H

// Runs a DigSpotState on the virtual clock with the simulated audio and an injected
// profile.  Random draws come from a script first and then from a counter (0, 1,
// 2, ...), so that loops that draw until they find something always end.

#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SoundFiles.h"

#include "Dig/DigSpotState.h"
#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <CAudioKox.h>
#include <KavoInputTypes.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DigKit {

typedef std::vector<std::string> Clips;

// Scripted draws, then counting up from a start.
using Draws = ScriptedThenCounting;

// Positions (u, v) and contents of the six mounds for a dig whose scene draw is
// `scene`: u = v = 0 gives (-80, 100); contents as the set-up draws them.
inline std::vector<int> sixMounds(int scene, const std::vector<int>& contents)
{
    // (-80,100) (80,100) (-280,480) (0,480) (280,480) (0,290)
    const int uv[6][2] = {{0, 0}, {100, 0}, {0, 100}, {50, 100}, {100, 100}, {50, 50}};
    std::vector<int> d{scene};
    for (int i = 0; i < 6; ++i) {
        d.push_back(uv[i][0]);
        d.push_back(uv[i][1]);
        d.push_back(contents[static_cast<size_t>(i)]);
    }
    return d;
}

class DigRun {
public:
    // The draws start after the profile is made (a reset profile draws too).
    DigRun(const std::vector<int>& draws, int counterStart, const std::function<void(Tolvane::SnorvelPlayer&)>& setup,
           const std::string& friendName = "", bool draw = false)
    {
        GameRun::Options options;
        options.draw = draw;
        run.reset(new GameRun(options));
        boost::shared_ptr<Tolvane::SnorvelPlayer> p(new Tolvane::SnorvelPlayer());
        p->reset();
        if (setup) {
            setup(*p);
        }
        run->setPlayer(p);
        // The loading screen's paw draws once on entry, before the state's load.
        std::vector<int> script{0};
        script.insert(script.end(), draws.begin(), draws.end());
        random.reset(new Draws(script, counterStart));
        state = run->push(new Tolvane::DigSpotState(friendName));
    }
    void begin()
    {
        ASSERT_TRUE(run->runUntil([this] { return state->hasBegun(); }, 5000));
    }

    Tolvane::SnorvelPlayer& profile() { return *Tolvane::SnorvelPlayer::getCurrentPlayerData(); }
    Clips speech() { return state->audioPlayer->getSpeechList(); }
    std::string sfx()
    {
        return soundFile(state->audioPlayer->getSfxId());
    }
    void button(uint32_t bits)
    {
        Quendral::Kavo::tButtonData2 b{};
        b.buttonState = bits;
        b.buttonTransition = bits;
        state->processButtonEvent(b);
    }
    // Frames until the phase is `phase` (or the limit passed); true when reached.
    bool until(int phase, uint32_t limitMs = 60000)
    {
        return run->runUntil([this, phase] { return state->phase == phase; }, limitMs);
    }
    // The player's pick: the mound's button is released.
    void pick(int mound)
    {
        Tolvane::DigSpot& spot = *state->spots[static_cast<size_t>(mound)];
        spot.button->onPress(0, 0);
        spot.button->onRelease(0, 0);
    }

    std::unique_ptr<GameRun> run;
    std::unique_ptr<Draws> random;
    Tolvane::DigSpotState* state = nullptr;
};

} // namespace DigKit

#endif
