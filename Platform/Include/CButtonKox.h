#ifndef PLATFORM_CBUTTONKOX_H
#define PLATFORM_CBUTTONKOX_H

#include "IEventListener.h"
#include "KavoInputTypes.h"

#include <cstddef>

namespace Quendral {
namespace Kavo {

// The button module: button records go to every registered listener; it also keeps
// the buttons held and the touch mode.  Module objects are cheap handles onto one
// process-wide state; safe from any thread.  A listener is never called after
// UnregisterEventListener has returned.
class CButtonKox {
public:
    CButtonKox() {}

    void RegisterEventListener(IEventListener* listener);
    // A listener that is not registered is accepted.
    void UnregisterEventListener(IEventListener* listener);

    void SetTouchMode(bool drawingMode);
    bool GetTouchMode() const;
    // The buttons held after the last record posted.
    tButtonData2 GetButtonData() const;

    // The host (or a test) delivers a button record to the registered listeners.
    static void PostButtonEvent(const tButtonData2& data);
    static size_t GetListenerCount();
};

} // namespace Kavo
} // namespace Quendral

#endif
