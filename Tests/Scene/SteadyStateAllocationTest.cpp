// Posing a skinned mesh frame after frame allocates nothing, in C++ or in the model-file
// runtime.

#include "SkinnedFixtures.h"
#include "SkinnedFrame.h"

#include <Varrow/VarrowFile.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

varrow::allocate_callback runtimeAllocate = nullptr;

void* countedRuntimeAllocate(const char* file, int32_t line, int32_t alignment, size_t size)
{
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return runtimeAllocate(file, line, alignment, size);
}

// Counts the allocations of 100 frames.
long countOver100Frames(SkinnedFrame::Frame& frame)
{
    runtimeAllocate = varrow::AllocateCallback;
    varrow::AllocateCallback = countedRuntimeAllocate;
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) {
        frame.step();
    }
    counting = false;
    varrow::AllocateCallback = runtimeAllocate;
    return allocations.load();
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

TEST(SteadyState, HundredFramesOfOneAnimationAllocateNothing)
{
    SkinnedFrame::Frame frame(SkinnedTest::titleFolder() + "varrow/");
    ASSERT_TRUE(frame.mesh->model);
    frame.playOne();
    EXPECT_EQ(0, countOver100Frames(frame));
    EXPECT_EQ(60, frame.mesh->vertexBuffer->paletteMatrixCount);
    EXPECT_GT(frame.lastProgress, 0.0f) << "kind 3 was raised every frame";
}

TEST(SteadyState, HundredFramesOfACrossFadeAllocateNothing)
{
    SkinnedFrame::Frame frame(SkinnedTest::titleFolder() + "varrow/");
    frame.playOne();
    frame.startLongCrossFade();
    ASSERT_NE(nullptr, frame.controller->incomingControl);
    EXPECT_EQ(0, countOver100Frames(frame));
    EXPECT_NE(nullptr, frame.controller->incomingControl) << "still fading";
}

TEST(SteadyState, TheCounterSeesBothKindsOfAllocation)
{
    runtimeAllocate = varrow::AllocateCallback;
    varrow::AllocateCallback = countedRuntimeAllocate;
    allocations = 0;
    counting = true;
    std::string* text = new std::string(100, 'x');
    const long cpp = allocations.load();
    varrow_local_pose* pose = VarrowNewLocalPose(4);
    counting = false;
    varrow::AllocateCallback = runtimeAllocate;
    EXPECT_GE(cpp, 1);
    EXPECT_GT(allocations.load(), cpp);
    VarrowFreeLocalPose(pose);
    delete text;
}
