#include "CKernelKox.h"

#include <atomic>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Quendral {
namespace Kavo {

namespace {

std::atomic<bool> virtualMode{false};
std::atomic<uint32_t> virtualTime{0};

// Serialises clock moves with their notifications, so observers see times in order.
// The lock and the list are never destroyed: an observer owned by another library's
// static object may still remove itself while the process exits.
std::recursive_mutex& observerLock()
{
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

// Shared, so a clock move can hold on to the ones it calls without copying them.
typedef std::map<int, std::shared_ptr<CKernelKox::TimeObserver>> ObserverList;

ObserverList& observers()
{
    static auto* list = new ObserverList;
    return *list;
}

int nextHandle = 1;

std::atomic<CKernelKox::WallClockFunction> wallClockFunction{nullptr};

uint32_t monotonicMSecs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

} // namespace

uint32_t CKernelKox::ElapsedMSecs()
{
    if (virtualMode.load(std::memory_order_acquire)) {
        return virtualTime.load(std::memory_order_acquire);
    }
    return monotonicMSecs();
}

int64_t CKernelKox::WallClockSeconds()
{
    WallClockFunction f = wallClockFunction.load(std::memory_order_acquire);
    if (f != nullptr) {
        return f();
    }
    if (virtualMode.load(std::memory_order_acquire)) {
        return VIRTUAL_WALL_CLOCK_START + virtualTime.load(std::memory_order_acquire) / 1000u;
    }
    return static_cast<int64_t>(time(nullptr));
}

CKernelKox::WallClockFunction CKernelKox::SetWallClockFunction(WallClockFunction function)
{
    return wallClockFunction.exchange(function, std::memory_order_acq_rel);
}

void CKernelKox::EnableVirtualClock(bool on)
{
    virtualMode.store(on, std::memory_order_release);
}

bool CKernelKox::IsVirtualClock()
{
    return virtualMode.load(std::memory_order_acquire);
}

void CKernelKox::SetVirtualTime(uint32_t msecs)
{
    std::lock_guard<std::recursive_mutex> guard(observerLock());
    virtualTime.store(msecs, std::memory_order_release);
    notifyObservers(msecs);
}

void CKernelKox::AdvanceVirtualTime(uint32_t msecs)
{
    std::lock_guard<std::recursive_mutex> guard(observerLock());
    uint32_t now = virtualTime.load(std::memory_order_acquire) + msecs; // wraps
    virtualTime.store(now, std::memory_order_release);
    notifyObservers(now);
}

uint32_t CKernelKox::GetVirtualTime()
{
    return virtualTime.load(std::memory_order_acquire);
}

int CKernelKox::AddTimeObserver(TimeObserver observer)
{
    std::lock_guard<std::recursive_mutex> guard(observerLock());
    int handle = nextHandle++;
    observers()[handle] = std::make_shared<TimeObserver>(std::move(observer));
    return handle;
}

void CKernelKox::RemoveTimeObserver(int handle)
{
    std::lock_guard<std::recursive_mutex> guard(observerLock());
    observers().erase(handle);
}

void CKernelKox::notifyObservers(uint32_t now)
{
    // Take the list first: an observer may add or remove observers.  The usual few
    // are taken on the stack, so moving the clock allocates nothing.
    typedef std::pair<int, std::shared_ptr<TimeObserver>> Entry;
    const size_t kOnStack = 8;
    Entry onStack[kOnStack];
    std::vector<Entry> more;
    Entry* current = onStack;
    if (observers().size() > kOnStack) {
        more.resize(observers().size());
        current = more.data();
    }
    size_t count = 0;
    for (const auto& entry : observers()) {
        current[count++] = entry;
    }
    for (size_t i = 0; i < count; ++i) {
        if (observers().count(current[i].first) != 0) {
            (*current[i].second)(now);
        }
    }
}

} // namespace Kavo
} // namespace Quendral
