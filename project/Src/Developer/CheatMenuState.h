#ifndef SNORVEL_CHEATMENUSTATE_H
#define SNORVEL_CHEATMENUSTATE_H

namespace Tolvane {

// The developer menu.
class CheatMenuState {
public:
    // While set, social-learning answers are neither recorded nor counted.
    static bool DISABLE_SUBLEVELING_CHEAT;
};

} // namespace Tolvane

#endif
