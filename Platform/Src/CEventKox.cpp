#include "CEventKox.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Quendral {
namespace Kavo {

namespace {

// Posting holds the lock while it notifies, so unregistration waits for a running
// delivery and a listener is never called once it has been taken off.
// Never destroyed: listeners owned by static objects unregister while the process exits.
std::mutex& touchLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<IEventListener*>& touchListeners()
{
    static auto* list = new std::vector<IEventListener*>;
    return *list;
}

} // namespace

void CEventKox::RegisterEventListener(IEventListener* listener, uint32_t)
{
    if (listener == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(touchLock());
    auto& list = touchListeners();
    if (std::find(list.begin(), list.end(), listener) == list.end()) {
        list.push_back(listener);
    }
}

void CEventKox::UnregisterEventListener(IEventListener* listener)
{
    std::lock_guard<std::mutex> guard(touchLock());
    auto& list = touchListeners();
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void CEventKox::PostTouchEvent(const tTouchData& data)
{
    CTouchMessage message(data);
    std::lock_guard<std::mutex> guard(touchLock());
    for (IEventListener* listener : touchListeners()) {
        if (listener->ListensTo(kTouchEvent)) {
            listener->Notify(message);
        }
    }
}

size_t CEventKox::GetListenerCount()
{
    std::lock_guard<std::mutex> guard(touchLock());
    return touchListeners().size();
}

} // namespace Kavo
} // namespace Quendral
