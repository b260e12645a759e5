/*
 * Per-frame hook of the catalogue window: playing once constructed, it passes on a false base
 * update and otherwise returns true without further work.
 */
#include "Windows/StoreWindowController.h"

#include "Windows/StoreWindow.h"

namespace Tolvane {

StoreWindowController::StoreWindowController()
{
    play();
}

StoreWindowController::~StoreWindowController() = default;

bool StoreWindowController::update(uint32_t now)
{
    if (!Controller::update(now)) {
        return false;
    }
    StoreWindow* window = typeCast<StoreWindow>(getObject());
    (void)window;
    return true;
}

} // namespace Tolvane
