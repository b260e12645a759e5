#include "Town/PetShopState.h"

namespace Tolvane {

PetShopState::PetShopState() {}

PetShopState::~PetShopState() {}

void PetShopState::begin()
{
    SnorvelGameState::begin();
    popGameState();
}

} // namespace Tolvane
