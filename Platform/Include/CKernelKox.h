#ifndef PLATFORM_CKERNELKOX_H
#define PLATFORM_CKERNELKOX_H

#include <cstdint>
#include <functional>

namespace Quendral {
namespace Kavo {

// The kernel clock: elapsed milliseconds as an unsigned 32-bit count that wraps.
//
// Real mode (the default) reads CLOCK_MONOTONIC.  Virtual mode answers a time that
// only moves when the host (or a test) sets or advances it, so runs are
// deterministic.  The mode and the virtual time are process-wide; every module
// object reads the same clock.  All operations are safe from any thread.
//
// Observers are told after every SetVirtualTime/AdvanceVirtualTime, on the thread
// that moved the clock (the simulated audio module finishes its sounds there).
class CKernelKox {
public:
    CKernelKox() {}
    ~CKernelKox() {}

    // Elapsed milliseconds of the current mode.
    uint32_t GetElapsedTimeAsMSecs() const { return ElapsedMSecs(); }
    static uint32_t ElapsedMSecs();

    // Turning virtual mode on keeps the current virtual time (0 at start-up).
    static void EnableVirtualClock(bool on);
    static bool IsVirtualClock();
    static void SetVirtualTime(uint32_t msecs);
    static void AdvanceVirtualTime(uint32_t msecs);
    static uint32_t GetVirtualTime();

    // Wall-clock seconds.  time() by default; in virtual mode a fixed start second
    // plus the virtual milliseconds / 1000, so runs stay deterministic.  Tests may
    // replace the source (null restores the default); returns the previous one.
    typedef int64_t (*WallClockFunction)();
    static const int64_t VIRTUAL_WALL_CLOCK_START = 1000000000;
    static int64_t WallClockSeconds();
    static WallClockFunction SetWallClockFunction(WallClockFunction function);

    typedef std::function<void(uint32_t now)> TimeObserver;
    // Returns a handle for RemoveTimeObserver.  Removal waits for a running call.
    static int AddTimeObserver(TimeObserver observer);
    static void RemoveTimeObserver(int handle);

private:
    static void notifyObservers(uint32_t now);
};

} // namespace Kavo
} // namespace Quendral

#endif
