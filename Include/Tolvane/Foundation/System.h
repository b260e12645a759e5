#ifndef TOLVANE_SYSTEM_H
#define TOLVANE_SYSTEM_H

#include <string>

namespace Tolvane {

// The title folder, prefix of every relative asset path (callers append directly).
class System {
public:
    // Asks the platform the first time; an empty answer is asked again next time.
    static std::string getPath();

private:
    System() = delete;
};

} // namespace Tolvane

#endif
