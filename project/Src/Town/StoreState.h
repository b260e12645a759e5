#ifndef SNORVEL_STORESTATE_H
#define SNORVEL_STORESTATE_H

#include "Shell/SnorvelGameState.h"

namespace Tolvane {

// A location of the town map; for now it leaves again as soon as it begins.
class StoreState : public SnorvelGameState {
public:
    StoreState();
    ~StoreState() override;

    void begin() override;
};

} // namespace Tolvane

#endif
