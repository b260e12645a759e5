#ifndef PLATFORM_CDEBUGKOX_H
#define PLATFORM_CDEBUGKOX_H

#include <cstdint>

namespace Quendral {
namespace Kavo {

typedef uint32_t tDebugLevel;
const tDebugLevel kDebugLevelCritical = 1;
const tDebugLevel kDebugLevelWarning = 2;
const tDebugLevel kDebugLevelInfo = 3;
const tDebugLevel kDebugLevelVerbose = 4;

// Debug output of one module, to standard error.  A message is written when its
// level is at most the module's debug level.
class CDebugKox {
public:
    explicit CDebugKox(uint32_t moduleNumber);

    void SetDebugLevel(tDebugLevel level);
    tDebugLevel GetDebugLevel() const { return level; }

    // printf-style; callers with plain text pass "%s".
    void DebugOut(tDebugLevel messageLevel, const char* format, ...) const __attribute__((format(printf, 3, 4)));

private:
    uint32_t moduleNumber;
    tDebugLevel level;
};

} // namespace Kavo
} // namespace Quendral

#endif
