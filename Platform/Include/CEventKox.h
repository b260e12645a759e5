#ifndef PLATFORM_CEVENTKOX_H
#define PLATFORM_CEVENTKOX_H

#include "IEventListener.h"
#include "KavoInputTypes.h"

#include <cstddef>

namespace Quendral {
namespace Kavo {

// The event module: touch records go to every registered listener.  Module objects
// are cheap handles onto one process-wide list; safe from any thread.  A listener
// is never called after UnregisterEventListener has returned.
class CEventKox {
public:
    CEventKox() {}

    // flags are accepted and not used.  Registering twice keeps one entry.
    void RegisterEventListener(IEventListener* listener, uint32_t flags = 0);
    // A listener that is not registered is accepted.
    void UnregisterEventListener(IEventListener* listener);

    // The host (or a test) delivers a touch record to the registered listeners.
    static void PostTouchEvent(const tTouchData& data);
    static size_t GetListenerCount();
};

} // namespace Kavo
} // namespace Quendral

#endif
