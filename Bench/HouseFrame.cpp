// The house's frame with three puppies, entered through the real state handler with a
// three-puppy profile, drawn headless through the OpenGL ES back end (llvmpipe),
// simulated audio, virtual clock.  Measured after the greeting and 60 frames of free
// play:
//   HouseFrame_Submit  CPU time of a frame up to the submit (input, the house's
//                      update with the puppy manager and brains, propagate, cull,
//                      draw calls), and heap allocations per frame;
//   HouseFrame_Pan     the same while the view pans (the camera placed every frame);
//   HouseFrame_Still   the same with every puppy kept on its clip (the house in its
//                      tutorial mode, where the manager sends nobody off, and the
//                      brains' random idles off).  Each clip a puppy starts
//                      allocates (the model runtime's animation records), and the
//                      idles start clips in turn, so this still allocates a little;
//   HouseFrame_Empty   the house's own frame: room, props, windows, camera, an
//                      empty manager; the steady state allocates nothing.
// The harness's virtual clock is advanced outside the measure.  Needs
// build/SampleTitle.
#include "StateFrames.h"

#include "Behaviour/PuppyAIController.h"
#include "House/HouseMenu.h"
#include "Puppy/Puppy.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"

#include <Tolvane/Foundation/Random.h>

#include <benchmark/benchmark.h>

namespace {

using Tolvane::HouseMenu;

int fixedDraw()
{
    return 7;
}

HouseMenu* enterHouse(GameRun& run, int puppies)
{
    Tolvane::SnorvelPlayer& profile = run.player();
    profile.onReset();
    const char* const names[3] = {"Rex", "Daisy", "Bo"};
    for (int slot = 0; slot < 3; ++slot) {
        Tolvane::FixedText::setCut(profile.puppyNames[slot], slot < puppies ? names[slot] : "+++");
    }
    profile.tutorialsDone[Tolvane::Tutorials::HOUSE_TUTORIAL] = 1;
    profile.tutorialsDone[Tolvane::Tutorials::SECOND_PUPPY_INTRO] = 1;
    HouseMenu* house = run.push(new HouseMenu());
    run.runUntil([&] { return house->mode == 7; }, 20000);
    for (int i = 0; i < 60; ++i) {
        run.frame();
    }
    return house;
}

enum Variant { PLAY, PAN, STILL, EMPTY };

void run(benchmark::State& bench, Variant variant)
{
    const bool pan = variant == PAN;
    Tolvane::Random::Generator previous = Tolvane::Random::setGenerator(&fixedDraw);
    {
        GameRun game;
        HouseMenu* house = enterHouse(game, variant == EMPTY ? 0 : 3);
        if (variant == STILL) {
            house->mode = 0;
            house->tutorialStep = 30;
            for (const Tolvane::PuppyPtr& puppy : house->puppies) {
                puppy->aiController->randomIdlesEnabled = false;
                puppy->aiController->idle();
            }
            game.runFor(3000);
        }
        measureStateFrames(bench, game, [&](long frames) {
            if (pan) {
                // Back and forth across the room without reaching its ends.
                house->viewVelocity.x = tFixed::fromRaw((frames / 200) % 2 == 0 ? 6553 : -6553);
            }
        });
    }
    Tolvane::Random::setGenerator(previous);
}

void HouseFrame_Submit(benchmark::State& bench)
{
    run(bench, PLAY);
}
BENCHMARK(HouseFrame_Submit)->Unit(benchmark::kMicrosecond);

void HouseFrame_Pan(benchmark::State& bench)
{
    run(bench, PAN);
}
BENCHMARK(HouseFrame_Pan)->Unit(benchmark::kMicrosecond);

void HouseFrame_Still(benchmark::State& bench)
{
    run(bench, STILL);
}
BENCHMARK(HouseFrame_Still)->Unit(benchmark::kMicrosecond);

void HouseFrame_Empty(benchmark::State& bench)
{
    run(bench, EMPTY);
}
BENCHMARK(HouseFrame_Empty)->Unit(benchmark::kMicrosecond);

} // namespace
