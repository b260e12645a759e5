/*
 * Stores the folder a downloaded item came from; subclasses add their own data.
 */
#include "Progress/MicroDownload.h"

namespace Tolvane {

MicroDownload::MicroDownload(const std::string& folder) : folder(folder) {}

MicroDownload::~MicroDownload() {}

} // namespace Tolvane
