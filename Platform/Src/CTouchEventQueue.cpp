#include "CTouchEventQueue.h"

#include "CEventKox.h"

namespace Quendral {
namespace Kavo {

namespace {
const tEventType listenTo[1] = {kTouchEvent};
} // namespace

CTouchEventQueue::CTouchEventQueue() : IEventListener(listenTo, 1) {}

// A queue that goes away while registered is taken off first, so nothing posts to it.
CTouchEventQueue::~CTouchEventQueue()
{
    CEventKox().UnregisterEventListener(this);
}

tEventStatus CTouchEventQueue::Notify(const CEventMessage& message)
{
    if (message.GetEventType() != kTouchEvent) {
        return kEventStatusOK;
    }
    const CTouchMessage& input = static_cast<const CTouchMessage&>(message);
    records.Push(input.GetTouchData());
    return kEventStatusOKConsumed;
}

std::vector<tTouchData>& CTouchEventQueue::GetQueue()
{
    return records.Take();
}

} // namespace Kavo
} // namespace Quendral
