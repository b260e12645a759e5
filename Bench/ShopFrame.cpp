// The pet shop's and the clothing store's frames, entered through the real state
// handler with a one-puppy profile (tours done), drawn headless through the OpenGL ES
// back end, simulated audio, virtual clock.  Measured once the greeting is over:
//   PetShopFrame_Chewing   CPU time of a frame up to the submit with the toys
//                          window open and a toy in the puppy's mouth, and heap
//                          allocations per frame;
//   StoreFrame_Idle        the store's frame with the puppy at rest.
// Needs build/SampleTitle.
#include "StateFrames.h"

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Town/PetShopState.h"
#include "Town/StoreState.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/UI/RadioboxContainer.h>

#include <benchmark/benchmark.h>

namespace {

int fixedDraw()
{
    return 7;
}

template <class State>
void run(benchmark::State& bench, const std::function<void(State&)>& prepare)
{
    Tolvane::Random::Generator previous = Tolvane::Random::setGenerator(&fixedDraw);
    Tolvane::PetShopState::firstActivation = 0;
    Tolvane::PetShopState::first_store_window_act = 0;
    Tolvane::StoreState::first_act = 0;
    Tolvane::StoreState::first_store_window_act = 0;
    {
        GameRun game;
        Tolvane::SnorvelPlayer& profile = game.player();
        profile.onReset();
        Tolvane::FixedText::setCut(profile.puppyNames[0], "Rex");
        profile.money = 100;
        State* state = game.push(new State());
        game.runUntil([&] { return state->hasBegun(); }, 20000);
        game.runFor(6000);
        if (prepare) {
            prepare(*state);
        }
        game.runFor(1000);
        measureStateFrames(bench, game);
    }
    Tolvane::Random::setGenerator(previous);
}

void PetShopFrame_Chewing(benchmark::State& bench)
{
    run<Tolvane::PetShopState>(bench, [](Tolvane::PetShopState& shop) {
        shop.toysCallback(Tolvane::UIEventArgs());
        for (const Tolvane::NodePtr& node : shop.toysWindow->itemContainer->items) {
            if (Tolvane::InventoryItem* tile = Tolvane::typeCast<Tolvane::InventoryItem>(node.get())) {
                if (tile->unlocked) {
                    shop.toysItemSelectedCallback(tile);
                    break;
                }
            }
        }
        shop.audioPlayer->stopSpeech();
    });
}
BENCHMARK(PetShopFrame_Chewing)->Unit(benchmark::kMicrosecond);

void StoreFrame_Idle(benchmark::State& bench)
{
    run<Tolvane::StoreState>(bench, nullptr);
}
BENCHMARK(StoreFrame_Idle)->Unit(benchmark::kMicrosecond);

} // namespace
