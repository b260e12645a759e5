#ifndef PLATFORM_CSYSTEMDATA_H
#define PLATFORM_CSYSTEMDATA_H

#include <glibmm/ustring.h>

#include <mutex>

// System data the host provides.  The host sets the values from its options before
// the game runs; folders end with "/".  Safe from any thread.
class CSystemData {
public:
    static CSystemData* Instance();

    // The title folder; empty until the host sets it.
    Glib::ustring GetCurrentTitlePath() const;
    void SetCurrentTitlePath(const Glib::ustring& path);

private:
    CSystemData() {}

    mutable std::mutex lock;
    Glib::ustring titlePath;
};

#endif
