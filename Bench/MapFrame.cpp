// The town map's frame, entered through the real state handler with a returning
// player's profile, drawn headless through the OpenGL ES back end (llvmpipe),
// simulated audio, virtual clock.  Measured after the greeting:
//   MapFrame_Still   CPU time of a frame up to the submit (input, the map's update
//                    with the inactivity timer and the eleven animated props,
//                    propagate, cull, draw calls) with the camera at rest, and heap
//                    allocations per frame;
//   MapFrame_Glide   the same while the camera glides back and forth between the
//                    house and the clothing store (a new glide whenever one ends).
//                    The glide's frames allocate nothing; the arrival line that
//                    ends each glide (every 125 frames) starts a speech, which does.
// The harness's virtual clock is advanced outside the measure, and so is a reset of
// the inactivity count (as a touch would), so that no suggestion starts.  Needs
// build/SampleTitle.
#include "../Tests/Game/Support/GameRun.h"

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Town/MainMap.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>

#include <CKernelKox.h>
#include <GLES/gl.h>

#include <CountedAllocation.h>

#include <benchmark/benchmark.h>

namespace {

using Tolvane::MainMap;

int fixedDraw()
{
    return 7;
}

void run(benchmark::State& bench, bool glide)
{
    Tolvane::Random::Generator previous = Tolvane::Random::setGenerator(&fixedDraw);
    {
        GameRun game;
        Tolvane::SnorvelPlayer& profile = game.player();
        profile.onReset();
        Tolvane::FixedText::setCut(profile.puppyNames[0], "Rex");
        for (int flag : {1, 17, 18, 19}) {
            profile.tutorialsDone[flag] = 1;
        }
        MainMap* map = game.push(new MainMap());
        game.runUntil([&] { return map->hasBegun() && map->mapMode == MainMap::MODE_INPUT; }, 20000);
        // The ambience loops on; the arrival lines are left to end.
        game.runFor(3000);
        long frames = 0;
        long allocated = 0;
        for (auto _ : bench) {
            if (glide && !map->gliding) {
                bench.PauseTiming();
                map->focusSpot = map->focusSpot == 2 ? 6 : 2;
                map->glideToSpot(map->focusSpot);
                map->audioPlayer->stopSpeech();
                bench.ResumeTiming();
            }
            const long before = CountedAllocation::count();
            game.states().update(game.now());
            allocated += CountedAllocation::count() - before;
            ++frames;
            bench.PauseTiming();
            if (glide) {
                map->audioPlayer->stopSpeech(); // no arrival line between measures
            }
            map->ResetInactivityTimer();
            glFinish();
            Quendral::Kavo::CKernelKox::AdvanceVirtualTime(16);
            bench.ResumeTiming();
        }
        bench.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocated) / frames);
    }
    Tolvane::Random::setGenerator(previous);
}

void MapFrame_Still(benchmark::State& bench)
{
    run(bench, false);
}
BENCHMARK(MapFrame_Still)->Unit(benchmark::kMicrosecond);

void MapFrame_Glide(benchmark::State& bench)
{
    run(bench, true);
}
BENCHMARK(MapFrame_Glide)->Unit(benchmark::kMicrosecond);

} // namespace
