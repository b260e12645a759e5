#include <Tolvane/Framework/FlashState.h>

#include <CAppManager.h>

namespace Tolvane {

// The path and arguments go to the host as they are; the host never hands them to
// a shell.
void FlashState::launch()
{
    CAppManager* host = CAppManager::Instance();
    host->EnableInactivity(false);
    host->PushApp(Glib::ustring(appPath), appArguments.empty() ? nullptr : appArguments.c_str());
}

} // namespace Tolvane
