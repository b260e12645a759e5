// The rendering performance test state's frame: the house room, 23 props, three
// puppies and the meter, entered through the real state handler, drawn headless
// through the OpenGL ES back end (llvmpipe), simulated audio, virtual clock.
// Measured after loading and 60 warm-up frames, for everything shown and with the
// scene, the props or the puppies switched off by their check boxes:
//   FpsHouse_Submit  CPU time of a frame up to the submit (input, update,
//                    propagate, cull, draw calls), and heap allocations per frame;
//   FpsHouse_Finish  the whole frame with glFinish (real time).
// Steady frames (no clip change, no meter refresh) should allocate nothing.
// Also the scene loading test state's load time (enter to loaded).
// Needs build/SampleTitle.
#include "../Tests/Game/Support/GameRun.h"

#include "Developer/FPSTestState.h"
#include "Developer/LoadSceneTestState.h"

#include <GLES/gl.h>

#include <CountedAllocation.h>

#include <benchmark/benchmark.h>

namespace {

using Tolvane::FPSTestState;

// 0 everything shown, 1 scene off, 2 props off, 3 puppies off.
FPSTestState* enterHouse(GameRun& run, int variant)
{
    FPSTestState* state = run.push(new FPSTestState());
    for (int i = 0; i < 3; ++i) {
        run.frame(); // loaded, drawn, begun
    }
    switch (variant) {
    case 1:
        state->sceneCullCallback(true);
        break;
    case 2:
        state->propsCullCallback(true);
        break;
    case 3:
        state->puppy1CullCallback(true);
        state->puppy2CullCallback(true);
        state->puppy3CullCallback(true);
        break;
    default:
        break;
    }
    for (int i = 0; i < 60; ++i) {
        run.frame();
    }
    return state;
}

const char* const VARIANTS[4] = {"all", "scene_off", "props_off", "puppies_off"};

void FpsHouse_Submit(benchmark::State& bench)
{
    GameRun run;
    enterHouse(run, static_cast<int>(bench.range(0)));
    bench.SetLabel(VARIANTS[bench.range(0)]);
    long frames = 0;
    long allocated = 0;
    for (auto _ : bench) {
        const long before = CountedAllocation::count();
        run.frameWhileLoading();
        allocated += CountedAllocation::count() - before;
        ++frames;
        bench.PauseTiming();
        glFinish(); // the GPU's work stays out of this measure
        bench.ResumeTiming();
    }
    bench.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocated) / frames);
}
BENCHMARK(FpsHouse_Submit)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void FpsHouse_Finish(benchmark::State& bench)
{
    GameRun run;
    enterHouse(run, static_cast<int>(bench.range(0)));
    bench.SetLabel(VARIANTS[bench.range(0)]);
    for (auto _ : bench) {
        run.frameWhileLoading();
        glFinish();
    }
}
BENCHMARK(FpsHouse_Finish)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

void LoadScene_Load(benchmark::State& bench)
{
    for (auto _ : bench) {
        GameRun run;
        Tolvane::LoadSceneTestState* state = run.push(new Tolvane::LoadSceneTestState());
        state->waitForLoad();
        bench.PauseTiming();
        run.frame();
        bench.ResumeTiming();
    }
}
BENCHMARK(LoadScene_Load)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
