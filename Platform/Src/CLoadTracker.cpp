/*
 * Counts loads in progress with one process-wide atomic. Each LoadStarted must be matched by a
 * LoadFinished, and any thread can read the current count.
 */
#include "CLoadTracker.h"

#include <atomic>

namespace {
std::atomic<int> runningLoads{0};
} // namespace

void CLoadTracker::LoadStarted()
{
    runningLoads.fetch_add(1, std::memory_order_acq_rel);
}

void CLoadTracker::LoadFinished()
{
    runningLoads.fetch_sub(1, std::memory_order_acq_rel);
}

int CLoadTracker::GetRunningLoads()
{
    return runningLoads.load(std::memory_order_acquire);
}
