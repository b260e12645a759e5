#ifndef TOLVANE_AUDIOEVENTARGS_H
#define TOLVANE_AUDIOEVENTARGS_H

#include <cstdint>

namespace Tolvane {

// The argument of audio delegates (valid during the call only).
struct AudioEventArgs {
    enum Kind {
        NONE = 0,      // nothing pending
        NEXT_ITEM = 1, // the play-list clip at `index` ended and more follow
        COMPLETED = 2,
        STOPPED = 3
    };

    int32_t kind = NONE;
    int32_t index = 0; // speech only: the play-list index of the clip that ended
    int32_t count = 0; // speech only: the play list's length
};

} // namespace Tolvane

#endif
