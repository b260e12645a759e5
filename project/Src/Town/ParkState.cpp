#include "Town/ParkState.h"

namespace Tolvane {

ParkState::ParkState() {}

ParkState::~ParkState() {}

void ParkState::begin()
{
    SnorvelGameState::begin();
    popGameState();
}

} // namespace Tolvane
