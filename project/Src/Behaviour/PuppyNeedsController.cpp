#include "Behaviour/PuppyNeedsController.h"

namespace Tolvane {

const int32_t PuppyNeedsController::NEED_RESET_TIME[NEED_CLOCK_COUNT] = {
    1800, 1200, 900, 9600, 1800, 600, 900, 1800, 1800, 1800, 1200};

int32_t PuppyNeedsController::getNeedResetTime(PuppyNeedsNotification need)
{
    if (need < 0 || need >= NEED_CLOCK_COUNT) {
        return 0;
    }
    return NEED_RESET_TIME[need];
}

} // namespace Tolvane
