#ifndef TOLVANE_SYSTEM_H
#define TOLVANE_SYSTEM_H

#include <string>

namespace Tolvane {

// The title folder, prefix of every relative asset path (callers append directly).
class System {
public:
    // Asks the platform the first time; an empty answer is asked again next time.
    static std::string getPath();
    // Forgets the cached folder, so that the next getPath asks the platform again: for
    // tests that point the platform at another title.  Not while a loading thread runs.
    static void resetPath();

private:
    System() = delete;
};

} // namespace Tolvane

#endif
