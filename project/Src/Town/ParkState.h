#ifndef SNORVEL_PARKSTATE_H
#define SNORVEL_PARKSTATE_H

#include "Shell/SnorvelGameState.h"

namespace Tolvane {

// A location of the town map; for now it leaves again as soon as it begins.
class ParkState : public SnorvelGameState {
public:
    ParkState();
    ~ParkState() override;

    void begin() override;
};

} // namespace Tolvane

#endif
