#ifndef PLATFORM_CMETAINFO_H
#define PLATFORM_CMETAINFO_H

#include <glibmm/ustring.h>

#include <cstdint>

namespace Zuq {

// A title's metadata, read from "metainfo.json" in the title folder:
//   {"product_id": 1234, "part_number": "...", "package_version": "..."}
// A missing or unreadable file, or a member of the wrong type, reads as 0 or "".
class CMetaInfo {
public:
    // `titlePath` is the title folder; a missing "/" at its end is supplied.
    explicit CMetaInfo(const Glib::ustring& titlePath);

    uint32_t GetProductId() const { return productId; }
    Glib::ustring GetPartNumber() const { return partNumber; }
    Glib::ustring GetPackageVersion() const { return packageVersion; }

private:
    uint32_t productId = 0;
    Glib::ustring partNumber;
    Glib::ustring packageVersion;
};

} // namespace Zuq

#endif
