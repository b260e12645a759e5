/*
 * Returns the system's content folders with trailing slashes removed, keeping a lone "/" as it is.
 * The int argument is ignored.
 */
#include "CMicroDownloads.h"

#include "CSystemData.h"

namespace Zuq {

std::vector<Glib::ustring> CMicroDownloads::get(int)
{
    std::vector<Glib::ustring> folders = CSystemData::Instance()->GetContentPaths();
    for (Glib::ustring& folder : folders) {
        std::string raw = folder.raw();
        while (raw.size() > 1 && raw.back() == '/') {
            raw.pop_back();
        }
        folder = raw;
    }
    return folders;
}

} // namespace Zuq
