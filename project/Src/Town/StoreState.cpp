#include "Town/StoreState.h"

namespace Tolvane {

StoreState::StoreState() {}

StoreState::~StoreState() {}

void StoreState::begin()
{
    SnorvelGameState::begin();
    popGameState();
}

} // namespace Tolvane
