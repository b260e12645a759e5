#ifndef PLATFORM_CMICRODOWNLOADS_H
#define PLATFORM_CMICRODOWNLOADS_H

#include <glibmm/ustring.h>

#include <vector>

namespace Zuq {

// The downloaded-content folders of a player.
class CMicroDownloads {
public:
    // The system data's content folders, in the order given, without a trailing "/".
    // Every player sees the same folders on the desktop.
    static std::vector<Glib::ustring> get(int playerId);

private:
    CMicroDownloads() = delete;
};

} // namespace Zuq

#endif
