/*
 * Keeps the listeners, touch mode and last button data in one module-wide struct, so every
 * CButtonKox object sees the same state. PostButtonEvent stores the data as the held state and
 * notifies each registered listener that listens to button events. Every access takes the module
 * lock.
 */
#include "CButtonKox.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Quendral {
namespace Kavo {

namespace {

struct ButtonModule {
    std::mutex lock; // held while delivering, see CEventKox
    std::vector<IEventListener*> listeners;
    bool touchMode = false;
    // Last data posted, which GetButtonData returns; all zeros until the first post.
    tButtonData2 held = {0, 0, 0, 0};
};

ButtonModule& module()
{
    static ButtonModule instance;
    return instance;
}

} // namespace

void CButtonKox::RegisterEventListener(IEventListener* listener)
{
    if (listener == nullptr) {
        return;
    }
    ButtonModule& m = module();
    std::lock_guard<std::mutex> guard(m.lock);
    // Duplicates are ignored, so a listener is notified once per event.
    if (std::find(m.listeners.begin(), m.listeners.end(), listener) == m.listeners.end()) {
        m.listeners.push_back(listener);
    }
}

void CButtonKox::UnregisterEventListener(IEventListener* listener)
{
    ButtonModule& m = module();
    std::lock_guard<std::mutex> guard(m.lock);
    m.listeners.erase(std::remove(m.listeners.begin(), m.listeners.end(), listener), m.listeners.end());
}

void CButtonKox::SetTouchMode(bool drawingMode)
{
    ButtonModule& m = module();
    std::lock_guard<std::mutex> guard(m.lock);
    m.touchMode = drawingMode;
}

bool CButtonKox::GetTouchMode() const
{
    ButtonModule& m = module();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.touchMode;
}

tButtonData2 CButtonKox::GetButtonData() const
{
    ButtonModule& m = module();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.held;
}

void CButtonKox::PostButtonEvent(const tButtonData2& data)
{
    CButtonMessage message(data);
    ButtonModule& m = module();
    // Notify runs with this non-recursive lock held, so a listener must not call methods here that
    // lock it again. Unregistration waits until delivery ends.
    std::lock_guard<std::mutex> guard(m.lock);
    m.held = data;
    for (IEventListener* listener : m.listeners) {
        if (listener->ListensTo(kButtonEvent)) {
            listener->Notify(message);
        }
    }
}

size_t CButtonKox::GetListenerCount()
{
    ButtonModule& m = module();
    std::lock_guard<std::mutex> guard(m.lock);
    return m.listeners.size();
}

} // namespace Kavo
} // namespace Quendral
