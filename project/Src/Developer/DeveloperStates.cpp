/*
 * Maps developer start-state names to newly allocated game states. create compares the name
 * against a fixed list and returns null for any other name. createStartState reads the configured
 * name and builds a state only when one is set and the system is in developer mode, reporting
 * unknown names. createFriendVisit builds a joke visit from the current player's pending-joke
 * flags.
 */
#include "Developer/DeveloperStates.h"

#include "Developer/CheatMenuState.h"
#include "Developer/CollisionTestState.h"
#include "Developer/FPSTestState.h"
#include "Developer/LoadSceneTestState.h"
#include "Developer/MathLearningState.h"
#include "Developer/PickerState.h"
#include "Developer/PuppyHouseState.h"
#include "Developer/PuppyPickerTestState.h"
#include "Developer/SandboxState.h"
#include "DogShow/DogShowState.h"
#include "Progress/SnorvelPlayer.h"
#include "Town/GymState.h"
#include "Visits/SocialLearningState.h"

#include <Tolvane/Foundation/Random.h>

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
    if (name == "friend-visit") {
        return createFriendVisit();
    }
    if (name == "developer-menu") {
        return new CheatMenuState();
    }
    if (name == "collision-test") {
        return new CollisionTestState();
    }
    if (name == "math-prototype") {
        return new MathLearningState(false);
    }
    if (name == "picker") {
        return new PickerState();
    }
    if (name == "puppy-picker-test") {
        return new PuppyPickerTestState();
    }
    if (name == "sandbox") {
        return new SandboxState();
    }
    if (name == "puppy-yard") {
        return new PuppyHouseState();
    }
    // Names match only exactly, with case, so any other spelling gives null.
    return nullptr;
}

GameState* DeveloperStates::createFriendVisit()
{
    // As the town map launches a joke at meeting spot 7: the first friend with a joke
    // waiting (else cupcake), whose flag is cleared, a random joke, sidewalk 1.
    SnorvelPlayer* player = SnorvelPlayer::getCurrentPlayerData();
    // Stays 0 (cupcake) when no flag is set, and the first set flag wins. With flags only at 3 and
    // 6, sadie is chosen and only flag 3 is cleared.
    int friendIndex = 0;
    for (int i = 0; i < 10; ++i) {
        if (player->jokePending[i]) {
            friendIndex = i;
            break;
        }
    }
    static const char* const names[10] = {"cupcake", "ginger",  "zoe",   "sadie", "mona",
                                          "max",     "charlie", "lucky", "sam",   "buddy"};
    player->jokePending[friendIndex] = 0;
    // The joke number is Random::next(24) plus one, and it is appended to "data/social_joke_".
    const int joke = Random::next(24) + 1;
    return new SocialLearningState("data/social_joke_" + std::to_string(joke), 1, names[friendIndex]);
}

GameState* DeveloperStates::createStartState()
{
    CSystemData* system = CSystemData::Instance();
    const std::string name = system->GetStartState();
    // An empty name or a non-developer system gives null, which leaves the normal start to the
    // caller.
    if (name.empty() || !system->IsDeveloper()) {
        return nullptr;
    }
    GameState* state = create(name);
    if (!state) {
        // An unknown name is reported on stderr and also returns null.
        std::fprintf(stderr, "snorvel: unknown start state \"%s\"; starting normally\n", name.c_str());
    }
    return state;
}

} // namespace Tolvane
