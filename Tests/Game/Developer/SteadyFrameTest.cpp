// The rendering test state's frame (the house, 23 props, three puppies, the menu
// and the meter, drawn headless) allocates nothing while no clip changes and the
// meter does not refresh.
#include "Developer/FPSMeter.h"
#include "Developer/FPSTestState.h"
#include "GameRun.h"
#include "Puppy/Puppy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* countedAllocate(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

// Every form of the global allocation functions, so that all of them pair with these.
void* operator new(std::size_t size)
{
    return countedAllocate(size);
}
void* operator new[](std::size_t size)
{
    return countedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    const std::size_t a = static_cast<std::size_t>(alignment);
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

TEST(FPSTestStateFrame, SteadyFramesAllocateNothing)
{
    GameRun run;
    Tolvane::FPSTestState* state = run.push(new Tolvane::FPSTestState());
    for (int i = 0; i < 70; ++i) {
        run.frame();
    }
    Tolvane::FPSMeterPtr meter = boost::dynamic_pointer_cast<Tolvane::FPSMeter>(state->uiRoot->getChild(1));
    ASSERT_TRUE(meter);
    const Tolvane::PuppyPtr puppies[3] = {state->puppy1, state->puppy2, state->puppy3};
    int steady = 0;
    for (int i = 0; i < 40; ++i) {
        std::string clips[3];
        for (int p = 0; p < 3; ++p) {
            clips[p] = puppies[p]->getBodyTopClipName();
        }
        const uint32_t refresh = meter->lastRefreshTime;
        allocations = 0;
        counting = true;
        run.frame();
        counting = false;
        bool changed = meter->lastRefreshTime != refresh;
        for (int p = 0; p < 3; ++p) {
            changed = changed || clips[p] != puppies[p]->getBodyTopClipName();
        }
        if (!changed) {
            ++steady;
            EXPECT_EQ(allocations.load(), 0) << "frame " << i;
        }
    }
    EXPECT_GT(steady, 20);
}
