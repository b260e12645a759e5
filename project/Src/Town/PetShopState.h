#ifndef SNORVEL_PETSHOPSTATE_H
#define SNORVEL_PETSHOPSTATE_H

#include "Shell/SnorvelGameState.h"

namespace Tolvane {

// A location of the town map; for now it leaves again as soon as it begins.
class PetShopState : public SnorvelGameState {
public:
    PetShopState();
    ~PetShopState() override;

    void begin() override;
};

} // namespace Tolvane

#endif
