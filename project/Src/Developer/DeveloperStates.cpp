#include "Developer/DeveloperStates.h"

#include "Developer/FPSTestState.h"
#include "Developer/LoadSceneTestState.h"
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
    // A location on its own, until the town map leads to it.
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
