/*
 * Builds a closet item from its folder and the six description strings. The strings are stored
 * exactly as given; the base keeps the folder.
 */
#include "Progress/ClosetItemDownload.h"

namespace Tolvane {

ClosetItemDownload::ClosetItemDownload(const std::string& folder, const std::string& name, const std::string& metadata,
                                       const std::string& storeIcon, const std::string& worldModel,
                                       const std::string& worldTexture, const std::string& callout)
    : MicroDownload(folder), name(name), metadata(metadata), storeIcon(storeIcon), worldModel(worldModel),
      worldTexture(worldTexture), callout(callout)
{
}

} // namespace Tolvane
