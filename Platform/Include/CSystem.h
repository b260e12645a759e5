#ifndef PLATFORM_CSYSTEM_H
#define PLATFORM_CSYSTEM_H

#include <glibmm/ustring.h>

namespace Zuq {

// Who is playing, as the system data holds it.  Safe from any thread.
class CSystem {
public:
    // The device locale, e.g. "en-us".
    static Glib::ustring GetLocale();
    // The selected player; any id but 0-2 means none is selected.
    static int GetCurrentPlayerID();
    // The developer switch.
    static bool AreCheatsEnabled();

private:
    CSystem() = delete;
};

} // namespace Zuq

#endif
