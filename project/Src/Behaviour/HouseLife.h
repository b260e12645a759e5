#ifndef SNORVEL_HOUSELIFE_H
#define SNORVEL_HOUSELIFE_H

#include "Behaviour/PuppyNeedsNotification.h"

#include <cstdint>

namespace Tolvane {

// What the puppy behaviour needs of the house.  The house state derives from it.
class HouseLife {
public:
    virtual ~HouseLife();

    // One flag per need 0-10: set while the need's first-time explanation has not
    // been spoken.  The title menu sets all eleven; the brain clears a flag when it
    // speaks that explanation.  Not saved.
    static uint8_t first_act[NEED_CLOCK_COUNT];
};

} // namespace Tolvane

#endif
