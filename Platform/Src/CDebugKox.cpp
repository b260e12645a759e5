#include "CDebugKox.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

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
    // The line is formatted first and written with one call, so it reaches the output
    // whole, in order with other writers, at the moment it describes.
    char prefix[16];
    int prefixLength = std::snprintf(prefix, sizeof prefix, "[%u] ", moduleNumber);
    std::string line(prefix, static_cast<std::size_t>(std::max(prefixLength, 0)));
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        std::size_t start = line.size();
        line.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&line[start], static_cast<std::size_t>(length) + 1, format, args);
        line.resize(start + static_cast<std::size_t>(length));
    }
    va_end(args);
    line += '\n';
    static auto* outputLock = new std::mutex; // never destroyed: static objects log while exiting
    std::lock_guard<std::mutex> guard(*outputLock);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace Kavo
} // namespace Quendral
