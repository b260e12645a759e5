#ifndef SNORVEL_PUPPYNEEDSCONTROLLER_H
#define SNORVEL_PUPPYNEEDSCONTROLLER_H

#include "Behaviour/PuppyNeedsNotification.h"

#include <cstdint>

namespace Tolvane {

// A puppy's needs model.
class PuppyNeedsController {
public:
    // Full time in seconds of each need clock, in need order.
    static const int32_t NEED_RESET_TIME[NEED_CLOCK_COUNT];

    // The full time of need 0-10; 0 for any other id.
    static int32_t getNeedResetTime(PuppyNeedsNotification need);
};

} // namespace Tolvane

#endif
