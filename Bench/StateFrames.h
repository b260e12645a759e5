#ifndef BENCH_STATEFRAMES_H
#define BENCH_STATEFRAMES_H

// The frame loop of the game-state benchmarks: each iteration times one update of
// the run's state stack (up to the submit), while the GPU's finish and the 16 ms
// clock advance (the harness's observer list) stay out of the measure.  Reports
// heap allocations per frame as "allocs_per_frame".
#include "../Tests/Game/Support/GameRun.h"

#include <CKernelKox.h>
#include <GLES/gl.h>

#include <CountedAllocation.h>

#include <benchmark/benchmark.h>

// `beforeFrame(frames)` runs inside the measure before each update.
template <class BeforeFrame>
void measureStateFrames(benchmark::State& bench, GameRun& game, BeforeFrame beforeFrame)
{
    long frames = 0;
    long allocated = 0;
    for (auto _ : bench) {
        beforeFrame(frames);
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

inline void measureStateFrames(benchmark::State& bench, GameRun& game)
{
    measureStateFrames(bench, game, [](long) {});
}

#endif
