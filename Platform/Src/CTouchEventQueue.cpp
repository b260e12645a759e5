#include "CTouchEventQueue.h"

#include "CEventKox.h"

namespace Quendral {
namespace Kavo {

namespace {
const tEventType listenTo[1] = {kTouchEvent};
} // namespace

CTouchEventQueue::CTouchEventQueue() : IEventListener(listenTo, 1) {}

// A queue that goes away while registered is taken off first, so nothing posts to it.
CTouchEventQueue::~CTouchEventQueue() { CEventKox().UnregisterEventListener(this); }

tEventStatus CTouchEventQueue::Notify(const CEventMessage& message)
{
    if (message.GetEventType() != kTouchEvent) {
        return kEventStatusOK;
    }
    const CTouchMessage& input = static_cast<const CTouchMessage&>(message);
    std::lock_guard<std::mutex> guard(lock);
    pending.push_back(input.GetTouchData());
    return kEventStatusOKConsumed;
}

std::vector<tTouchData>& CTouchEventQueue::GetQueue()
{
    std::lock_guard<std::mutex> guard(lock);
    taken.swap(pending);
    pending.clear();
    return taken;
}

} // namespace Kavo
} // namespace Quendral
