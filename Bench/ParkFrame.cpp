// The dog park's frame, entered through the real state handler with a returning
// player's profile, drawn headless through the OpenGL ES back end (llvmpipe),
// simulated audio, virtual clock.  Measured after the welcome:
//   ParkFrame_Wander  CPU time of a frame up to the submit (input, the park's update
//                     with three wandering puppies, their collisions and the ball
//                     obstacle, propagate, cull, draw calls), and heap allocations per
//                     frame.
// Random draws come from a fixed sequence.  The harness's virtual clock is advanced
// outside the measure.  Needs build/SampleTitle.
#include "../Tests/Game/Support/GameRun.h"

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Town/ParkState.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <CKernelKox.h>
#include <GLES/gl.h>

#include <CountedAllocation.h>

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
        long frames = 0;
        long allocated = 0;
        for (auto _ : bench) {
            const long before = CountedAllocation::count();
            game.states().update(game.now());
            allocated += CountedAllocation::count() - before;
            ++frames;
            bench.PauseTiming();
            glFinish();
            Quendral::Kavo::CKernelKox::AdvanceVirtualTime(16);
            bench.ResumeTiming();
        }
        bench.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocated) / frames);
    }
    Tolvane::Random::setGenerator(previous);
}
BENCHMARK(ParkFrame_Wander)->Unit(benchmark::kMicrosecond);

} // namespace
