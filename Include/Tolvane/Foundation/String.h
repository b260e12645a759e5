#ifndef TOLVANE_STRING_H
#define TOLVANE_STRING_H

#include <string>

namespace Tolvane {

// Formatting into a string (placeholders as in StreamFormatter).
class String {
public:
    static std::string format(const char* format, ...);

private:
    String() = delete;
};

} // namespace Tolvane

#endif
