/*
 * Builds a std::string with StreamFormatter's placeholder syntax; a null format yields an empty
 * string.
 */
#include <Tolvane/Foundation/String.h>

#include <Tolvane/Foundation/StreamFormatter.h>

#include <cstdarg>
#include <sstream>

namespace Tolvane {

std::string String::format(const char* format, ...)
{
    std::ostringstream stream;
    va_list args;
    va_start(args, format);
    StreamFormatter::format(stream, format != nullptr ? format : "", args);
    va_end(args);
    return stream.str();
}

} // namespace Tolvane
