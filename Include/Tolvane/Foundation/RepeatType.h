#ifndef TOLVANE_REPEATTYPE_H
#define TOLVANE_REPEATTYPE_H

#include <cstdint>

namespace Tolvane {

// How a controller maps its control time into its [minTime, maxTime] window.
struct RepeatType {
    enum Type : int32_t {
        CLAMP = 0,     // min to max once, then hold max
        REVERSE = 1,   // max down once, then hold min
        OSCILLATE = 2, // up to max, back down once, then hold min
        WRAP = 3       // up to max and start again, for ever
    };
};

} // namespace Tolvane

#endif
