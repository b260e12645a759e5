#ifndef SNORVEL_PUPPYNEEDSNOTIFICATION_H
#define SNORVEL_PUPPYNEEDSNOTIFICATION_H

#include <cstdint>

namespace Tolvane {

// A puppy's needs: 0-10 index the need clocks; 11-21 are the same needs at warning
// level (need + 11); 22 is no need.
enum PuppyNeedsNotification : int32_t {
    NEED_THIRSTY = 0,
    NEED_HUNGRY = 1,
    NEED_SLEEPY = 2,
    NEED_DIRTY = 3,
    NEED_DOG_SHOW = 4,
    NEED_LOVE = 5,
    NEED_OUTSIDE = 6,
    NEED_DRESS_UP = 7,
    NEED_TOY = 8,
    NEED_TRICK = 9,
    NEED_VISIT_FRIEND = 10,
    NEED_WARNING_FIRST = 11,
    NEED_WARNING_LAST = 21,
    NEED_NONE = 22
};

// Need clocks kept per puppy.
const int NEED_CLOCK_COUNT = 11;

} // namespace Tolvane

#endif
