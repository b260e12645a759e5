// A sample-title puppy's frame while it idles: its brain, the body, ears and tail
// animation stacks (sampling, world pose, palette), the attachment nodes and the world
// transforms, for one puppy and for the house's three.  Needs build/SampleTitle.

#include "../Tests/Game/Puppy/PuppyFrame.h"

#include <benchmark/benchmark.h>

static void PuppyFrame_Idle(benchmark::State& state)
{
    PuppyFrame::Frame frame(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) {
        frame.step();
    }
    for (auto _ : state) {
        frame.step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PuppyFrame_Idle)->Arg(1)->Arg(3);

// The same during the cross-fade into a bark.
static void PuppyFrame_Bark(benchmark::State& state)
{
    PuppyFrame::Frame frame(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) {
        frame.step();
    }
    for (const Tolvane::PuppyPtr& puppy : frame.puppies) {
        puppy->addAnimationSequence(static_cast<Tolvane::PuppyAnimSeqType>(20));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (const Tolvane::PuppyPtr& puppy : frame.puppies) {
            if (puppy->getBodyAnimationCount() < 2) {
                puppy->pushAnimation("bark", 0, tFixed(1000), 1.0f);
            }
        }
        state.ResumeTiming();
        frame.step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PuppyFrame_Bark)->Arg(1)->Arg(3);
