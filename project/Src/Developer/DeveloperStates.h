#ifndef SNORVEL_DEVELOPERSTATES_H
#define SNORVEL_DEVELOPERSTATES_H

#include <string>

namespace Tolvane {

class GameState;

// The developer and test states the desktop host can start by name
// (`snorvel --developer --start-state NAME`).
class DeveloperStates {
public:
    // A new state for the name, or null when the name is unknown.
    static GameState* create(const std::string& name);
    // The start state the platform asks for: the named state when developer mode is
    // on and the name is known; null otherwise (an unknown name is reported on
    // standard error).
    static GameState* createStartState();
    // "friend-visit": a joke visit as the town map launches one at meeting spot 7.
    static GameState* createFriendVisit();
};

} // namespace Tolvane

#endif
