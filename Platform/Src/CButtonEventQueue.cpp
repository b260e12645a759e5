#include "CButtonEventQueue.h"

#include "CButtonKox.h"

namespace Quendral {
namespace Kavo {

namespace {
const tEventType listenTo[1] = {kButtonEvent};
} // namespace

CButtonEventQueue::CButtonEventQueue() : IEventListener(listenTo, 1) {}

// A queue that goes away while registered is taken off first, so nothing posts to it.
CButtonEventQueue::~CButtonEventQueue()
{
    CButtonKox().UnregisterEventListener(this);
}

tEventStatus CButtonEventQueue::Notify(const CEventMessage& message)
{
    if (message.GetEventType() != kButtonEvent) {
        return kEventStatusOK;
    }
    const CButtonMessage& input = static_cast<const CButtonMessage&>(message);
    records.Push(input.GetButtonData());
    return kEventStatusOKConsumed;
}

std::vector<tButtonData2>& CButtonEventQueue::GetQueue()
{
    return records.Take();
}

} // namespace Kavo
} // namespace Quendral
