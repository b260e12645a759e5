#include "Town/GymState.h"

namespace Tolvane {

GymState::GymState() {}

GymState::~GymState() {}

void GymState::begin()
{
    SnorvelGameState::begin();
    popGameState();
}

} // namespace Tolvane
