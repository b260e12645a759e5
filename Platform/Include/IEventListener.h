#ifndef PLATFORM_IEVENTLISTENER_H
#define PLATFORM_IEVENTLISTENER_H

#include "CEventMessage.h"

#include <vector>

namespace Quendral {
namespace Kavo {

// Receives module messages of the types it was constructed with.  Modules call
// Notify on their own threads; implementations must only record what they need.
class IEventListener {
public:
    IEventListener(const tEventType* types, uint32_t count);
    virtual ~IEventListener();

    virtual tEventStatus Notify(const CEventMessage& message) = 0;

    // True when one of the listener's types is `type` or a group value covering it.
    bool ListensTo(tEventType type) const;

private:
    std::vector<tEventType> types;
};

} // namespace Kavo
} // namespace Quendral

#endif
