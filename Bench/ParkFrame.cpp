// The dog park's frame, entered through the real state handler with a returning
// player's profile, drawn headless through the OpenGL ES back end (llvmpipe),
// simulated audio, virtual clock.  Measured after the welcome:
//   ParkFrame_Wander  CPU time of a frame up to the submit (input, the park's update
//                     with three wandering puppies, their collisions and the ball
//                     obstacle, propagate, cull, draw calls), and heap allocations per
//                     frame.
// Random draws come from a fixed sequence.  The harness's virtual clock is advanced
// outside the measure.  Needs build/SampleTitle.
#include "StateFrames.h"

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Town/ParkState.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using Tolvane::ParkState;

uint32_t seed = 1;

int sequenceDraw()
{
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
}

void ParkFrame_Wander(benchmark::State& bench)
{
    seed = 1;
    Tolvane::Random::Generator previous = Tolvane::Random::setGenerator(&sequenceDraw);
    {
        GameRun game;
        Tolvane::SnorvelPlayer& profile = game.player();
        profile.onReset();
        Tolvane::FixedText::setCut(profile.puppyNames[0], "Rex");
        profile.setPuppyBody(0, "varrow/husky/long_nose.VR2");
        profile.setPuppyEars(0, "varrow/husky/ears_long.VR2");
        profile.setPuppyTail(0, "varrow/husky/tail_med.VR2");
        profile.setPuppySkin(0, "breeds/husky_skin.png");
        ParkState::firstActivation = 0;
        ParkState* park = game.push(new ParkState());
        game.runUntil([&] { return park->hasBegun(); }, 20000);
        park->audioPlayer->stopSpeech();
        game.runFor(3000);
        measureStateFrames(bench, game);
    }
    Tolvane::Random::setGenerator(previous);
}
BENCHMARK(ParkFrame_Wander)->Unit(benchmark::kMicrosecond);

} // namespace
