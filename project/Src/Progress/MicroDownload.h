#ifndef SNORVEL_MICRODOWNLOAD_H
#define SNORVEL_MICRODOWNLOAD_H

#include <string>

namespace Tolvane {

// A downloaded content item: the folder (ending with "/") it came from.
class MicroDownload {
public:
    explicit MicroDownload(const std::string& folder);
    virtual ~MicroDownload();

    std::string folder;
};

} // namespace Tolvane

#endif
