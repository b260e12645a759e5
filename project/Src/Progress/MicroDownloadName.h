#ifndef SNORVEL_MICRODOWNLOADNAME_H
#define SNORVEL_MICRODOWNLOADNAME_H

namespace Tolvane {

// The micro-downloads, 0-12; each has an on/off switch in the profile.
class MicroDownloadName {
public:
    enum Type {
        FIRST = 0,
        LAST = 12,
        COUNT = 13
    };

    // Switch values.
    enum Switch {
        SWITCH_ON = 0,
        SWITCH_OFF = 1,
        SWITCH_NEVER_SEEN = 2
    };

private:
    MicroDownloadName() = delete;
};

} // namespace Tolvane

#endif
