#include "Developer/CheatMenuState.h"

namespace Tolvane {

bool CheatMenuState::DISABLE_SUBLEVELING_CHEAT = false;

} // namespace Tolvane
