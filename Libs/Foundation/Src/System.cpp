#include <Tolvane/Foundation/System.h>

#include <CSystemData.h>

namespace Tolvane {

namespace {
// Filled on the main thread before any loading thread exists; read-only afterwards.
std::string systemPath;
} // namespace

std::string System::getPath()
{
    if (systemPath.empty()) {
        systemPath = CSystemData::Instance()->GetCurrentTitlePath().raw();
    }
    return systemPath;
}

void System::resetPath()
{
    systemPath.clear();
}

} // namespace Tolvane
