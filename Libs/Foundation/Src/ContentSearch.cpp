/*
 * Checks a relative path: a name that is empty, starts with '/', or has a segment that is exactly
 * ".." is rejected.
 */
#include <Tolvane/Foundation/ContentSearch.h>

namespace Tolvane {

bool ContentSearch::isSafeName(const std::string& name)
{
    if (name.empty() || name[0] == '/') {
        return false;
    }
    std::string::size_type start = 0;
    // Using <= also visits the empty segment after a trailing '/'; e.g. "a/../b" splits into a,
    // .., b and fails on the second.
    while (start <= name.size()) {
        std::string::size_type end = name.find('/', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (end - start == 2 && name.compare(start, 2, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace Tolvane
