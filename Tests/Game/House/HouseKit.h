#ifndef SNORVEL_TESTS_HOUSEKIT_H
#define SNORVEL_TESTS_HOUSEKIT_H

// Runs the house headless with a profile holding `puppies` named puppies.

#include "GameRun.h"

#include "House/HouseMenu.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"

#include <memory>

namespace HouseTest {

inline void nameSlots(Tolvane::SnorvelPlayer& profile, int puppies)
{
    const char* const names[3] = {"Rex", "Daisy", "Bo"};
    for (int slot = 0; slot < 3; ++slot) {
        Tolvane::FixedText::setCut(profile.puppyNames[slot], slot < puppies ? names[slot] : "+++");
    }
    profile.tutorialsDone[Tolvane::Tutorials::HOUSE_TUTORIAL] = 1;
    profile.tutorialsDone[Tolvane::Tutorials::SECOND_PUPPY_INTRO] = 1;
}

inline GameRun::Options options(bool draw)
{
    GameRun::Options o;
    o.draw = draw;
    return o;
}

struct HouseRun {
    explicit HouseRun(int puppies, bool draw = false) : run(options(draw))
    {
        run.player().onReset();
        nameSlots(run.player(), puppies);
    }

    // Pushes the house and runs frames until it has begun (no update yet).
    template <class State = Tolvane::HouseMenu>
    State* start(State* state = new State())
    {
        house = run.push(state);
        for (int i = 0; i < 10 && !state->hasBegun(); ++i) {
            run.frame();
        }
        return state;
    }

    GameRun run;
    Tolvane::HouseMenu* house = nullptr;
};

} // namespace HouseTest

#endif
