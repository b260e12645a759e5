#ifndef PLATFORM_CEVENTMESSAGE_H
#define PLATFORM_CEVENTMESSAGE_H

#include "KavoEventTypes.h"

namespace Quendral {
namespace Kavo {

// Header of every message a module sends to an IEventListener: the message's size
// in bytes, then its event type.  Type-specific words follow in derived messages.
class CEventMessage {
public:
    CEventMessage(tEventType type, uint32_t size) : size(size), type(type) {}

    tEventType GetEventType() const { return type; }
    uint32_t GetSize() const { return size; }

private:
    uint32_t size;
    tEventType type;
};

} // namespace Kavo
} // namespace Quendral

#endif
