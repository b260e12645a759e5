// The training centre's frame: the room, the player's puppy and the teacher on
// their idle clips, the whistle and the hidden trick window, entered through the
// real state handler, drawn headless through the OpenGL ES back end (llvmpipe),
// simulated audio, virtual clock.  Measured once the introduction and the door hint
// are over:
//   GymFrame_Idle  CPU time of a frame up to the submit, and heap allocations per
//                  frame.
// The harness's virtual clock is advanced outside the measure.  Needs
// build/SampleTitle.
#include "StateFrames.h"

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Town/GymState.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <benchmark/benchmark.h>

namespace {

int fixedDraw()
{
    return 7;
}

void GymFrame_Idle(benchmark::State& bench)
{
    Tolvane::Random::Generator previous = Tolvane::Random::setGenerator(&fixedDraw);
    {
        GameRun game;
        Tolvane::SnorvelPlayer& profile = game.player();
        profile.onReset();
        Tolvane::FixedText::setCut(profile.puppyNames[0], "Rex");
        profile.setPuppyBody(0, "varrow/husky/long_nose.VR2");
        profile.setPuppyEars(0, "varrow/husky/ears_long.VR2");
        profile.setPuppyTail(0, "varrow/husky/tail_med.VR2");
        Tolvane::GymState::firstActivation = 0;
        Tolvane::GymState* gym = game.push(new Tolvane::GymState());
        game.runUntil([&] { return gym->hasBegun(); }, 20000);
        // The introduction, then the door hint: quiet for a whole second.
        for (int tries = 0; tries < 60; ++tries) {
            game.runUntil([&] { return !gym->audioPlayer->isSpeechPlaying(); }, 30000);
            game.runFor(1000);
            if (!gym->audioPlayer->isSpeechPlaying()) {
                break;
            }
        }
        game.runFor(2000);
        measureStateFrames(bench, game);
    }
    Tolvane::Random::setGenerator(previous);
}
BENCHMARK(GymFrame_Idle)->Unit(benchmark::kMicrosecond);

} // namespace
