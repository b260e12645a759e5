#ifndef SNORVEL_MICRODOWNLOADNAME_H
#define SNORVEL_MICRODOWNLOADNAME_H

#include <cstdint>

namespace Tolvane {

// The micro-downloads, 0-12; each has an on/off switch in the profile.
class MicroDownloadName {
public:
    enum Type : int32_t { FIRST = 0, LAST = 12, COUNT = 13 };

    // Switch values.
    enum Switch : int32_t { SWITCH_ON = 0, SWITCH_OFF = 1, SWITCH_NEVER_SEEN = 2 };

private:
    MicroDownloadName() = delete;
};

} // namespace Tolvane

#endif
