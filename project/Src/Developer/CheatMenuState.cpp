#include "Developer/CheatMenuState.h"

namespace Tolvane {

bool CheatMenuState::DISABLE_SUBLEVELING_CHEAT = false;

CheatMenuState::CheatMenuState() {}

CheatMenuState::~CheatMenuState() {}

void CheatMenuState::begin()
{
    SnorvelGameState::begin();
    popGameState();
}

} // namespace Tolvane
