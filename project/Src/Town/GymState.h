#ifndef SNORVEL_GYMSTATE_H
#define SNORVEL_GYMSTATE_H

#include "Shell/SnorvelGameState.h"

namespace Tolvane {

// A location of the town map; for now it leaves again as soon as it begins.
class GymState : public SnorvelGameState {
public:
    GymState();
    ~GymState() override;

    void begin() override;
};

} // namespace Tolvane

#endif
