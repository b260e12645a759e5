#ifndef SNORVEL_STOREWINDOWCONTROLLER_H
#define SNORVEL_STOREWINDOWCONTROLLER_H

#include <Tolvane/Foundation/Controller.h>

#include <cstdint>

namespace Tolvane {

// The catalogue window's per-frame hook.  Playing from construction; does nothing
// beyond the controller clock: the window is driven by its widgets' events.
class StoreWindowController : public Controller {
    TOLVANE_RTTI(StoreWindowController, Controller)
public:
    StoreWindowController();
    ~StoreWindowController() override;

    bool update(uint32_t now) override;
};

} // namespace Tolvane

#endif
