#include "Developer/DeveloperStates.h"

#include "Developer/FPSTestState.h"
#include "Developer/LoadSceneTestState.h"
#include "DogShow/DogShowState.h"
#include "Town/GymState.h"

#include <CSystemData.h>

#include <cstdio>

namespace Tolvane {

GameState* DeveloperStates::create(const std::string& name)
{
    if (name == "fps-test") {
        return new FPSTestState();
    }
    if (name == "load-scene-test") {
        return new LoadSceneTestState();
    }
    // The whole show, as the town map's dog-show spot starts it.
    if (name == "dog-show") {
        return new DogShowState();
    }
    // The training centre on its own (the town map normally opens it).
    if (name == "training-centre") {
        return new GymState();
    }
    return nullptr;
}

GameState* DeveloperStates::createStartState()
{
    CSystemData* system = CSystemData::Instance();
    const std::string name = system->GetStartState();
    if (name.empty() || !system->IsDeveloper()) {
        return nullptr;
    }
    GameState* state = create(name);
    if (!state) {
        std::fprintf(stderr, "snorvel: unknown start state \"%s\"; starting normally\n", name.c_str());
    }
    return state;
}

} // namespace Tolvane
