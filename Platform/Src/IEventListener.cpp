/*
 * Stores the event types a listener accepts and answers whether it accepts a given type.
 */
#include "IEventListener.h"

namespace Quendral {
namespace Kavo {

IEventListener::IEventListener(const tEventType* list, uint32_t count)
{
    if (list != nullptr) {
        types.assign(list, list + count);
    }
}

IEventListener::~IEventListener() {}

// Matches exactly, or when both share the top 16 bits and type's bits all lie in t: t 0x00010006
// accepts 0x00010002.
bool IEventListener::ListensTo(tEventType type) const
{
    for (tEventType t : types) {
        if (t == type) {
            return true;
        }
        bool sameGroup = (t & 0xFFFF0000u) == (type & 0xFFFF0000u);
        if (sameGroup && (type & ~t) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace Kavo
} // namespace Quendral
