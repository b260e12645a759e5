#ifndef TOLVANE_MISSINGASSETS_H
#define TOLVANE_MISSINGASSETS_H

#include <string>
#include <vector>

namespace Tolvane {

// Tells standard error about content that could not be loaded ("could not load the
// texture /title/images/x.png"), once per kind and path for the whole run, so that
// a missing or damaged file shows in the log without flooding it.  Thread-safe.
class MissingAssets {
public:
    // Prints the line the first time; true then, false for a repeat.
    static bool report(const std::string& kind, const std::string& path);

    // The lines printed so far, oldest first.
    static std::vector<std::string> reported();

    // Forgets what was reported (tests).
    static void clear();
};

} // namespace Tolvane

#endif
