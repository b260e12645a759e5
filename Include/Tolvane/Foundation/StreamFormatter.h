#ifndef TOLVANE_STREAMFORMATTER_H
#define TOLVANE_STREAMFORMATTER_H

#include <cstdarg>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace Tolvane {

// Formats text with typed placeholders "{index:type}", values taken from a variable
// argument list strictly in placeholder order (the index is not used):
//   {0:C}  an int, written as the character of its low byte
//   {0:N}  an int, written in decimal
//   {0:F}  a double, written in the stream's current format
// Only the letter after ':' counts ("{0:Number}" is an integer).  A malformed
// placeholder stops formatting: it and the rest of the format are written unchanged
// and no further value is read.
class StreamFormatter {
public:
    enum PlaceholderType : int32_t { INVALID = 0, CHARACTER = 1, NUMBER = 2, FLOAT = 3 };

    static void format(std::ostream& stream, const std::string& format, va_list args);
    // Analyses one placeholder, starting with its '{': {index, type}; type is
    // INVALID when the placeholder is malformed.
    static std::pair<int32_t, int32_t> getType(const std::string& placeholder);

private:
    StreamFormatter() = delete;
};

} // namespace Tolvane

#endif
