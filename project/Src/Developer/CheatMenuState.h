#ifndef SNORVEL_CHEATMENUSTATE_H
#define SNORVEL_CHEATMENUSTATE_H

#include "Shell/SnorvelGameState.h"

namespace Tolvane {

// The developer menu.  For now it leaves again as soon as it begins.
class CheatMenuState : public SnorvelGameState {
public:
    CheatMenuState();
    ~CheatMenuState() override;

    void begin() override;

    // While set, social-learning answers are neither recorded nor counted.
    static bool DISABLE_SUBLEVELING_CHEAT;
};

} // namespace Tolvane

#endif
