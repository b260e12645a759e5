/*
 * Constructs a breed download from its folder; look and icon names start default.
 */
#include "Progress/BreedDownload.h"

namespace Tolvane {

BreedDownload::BreedDownload(const std::string& folder) : MicroDownload(folder) {}

} // namespace Tolvane
