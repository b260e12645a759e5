#include "CDebugKox.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Quendral {
namespace Kavo {

CDebugKox::CDebugKox(uint32_t moduleNumber) : moduleNumber(moduleNumber), level(kDebugLevelWarning) {}

void CDebugKox::SetDebugLevel(tDebugLevel newLevel)
{
    level = newLevel;
}

void CDebugKox::DebugOut(tDebugLevel messageLevel, const char* format, ...) const
{
    if (format == nullptr || messageLevel > level) {
        return;
    }
    static std::mutex outputLock; // one line at a time
    std::lock_guard<std::mutex> guard(outputLock);
    std::fprintf(stderr, "[%u] ", moduleNumber);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

} // namespace Kavo
} // namespace Quendral
