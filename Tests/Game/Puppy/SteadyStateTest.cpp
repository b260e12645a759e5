// A puppy's frame (brain, three animation stacks, palettes, attachment nodes) allocates
// nothing once it idles, in C++ or in the model-file runtime; nor do three puppies.

#include "PuppyFrame.h"

#include "Puppy/PuppyEyesController.h"

#include <Varrow/VarrowFile.h>

#include <gtest/gtest.h>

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

// Counts the allocations of `frames` frames.
long countOver(PuppyFrame::Frame& frame, int frames)
{
    runtimeAllocate = varrow::AllocateCallback;
    varrow::AllocateCallback = countedRuntimeAllocate;
    allocations = 0;
    counting = true;
    for (int i = 0; i < frames; ++i) {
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

TEST(PuppySteadyState, IdlingPuppiesAllocateNothingPerFrame)
{
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        PuppyFrame::Frame frame(count);
        for (const Tolvane::PuppyPtr& puppy : frame.puppies) {
            ASSERT_TRUE(puppy->bodyMesh->model && puppy->earsMesh->model && puppy->tailMesh->model);
        }
        // Warm up: the idle starts and completes a pass.
        for (int i = 0; i < 120; ++i) {
            frame.step();
        }
        ASSERT_EQ("happy", frame.puppies[0]->getBodyTopClipName());
        // 200 frames: more than three passes of the idle, each with its loop event.
        EXPECT_EQ(0, countOver(frame, 200));
        for (const Tolvane::PuppyPtr& puppy : frame.puppies) {
            EXPECT_EQ(1, puppy->getBodyAnimationCount());
            EXPECT_GT(puppy->bodyMesh->vertexBuffer->paletteMatrixCount, 0);
        }
    }
}

TEST(PuppySteadyState, TheCounterSeesAnAllocation)
{
    PuppyFrame::Frame frame(1);
    counting = true;
    allocations = 0;
    frame.puppies[0]->pushAnimation("a clip name longer than any short string", 1, tFixed(0), 1.0f);
    counting = false;
    EXPECT_GT(allocations.load(), 0);
}

TEST(PuppySteadyState, ABlinkingPuppyAllocatesNothingPerFrame)
{
    PuppyFrame::Frame frame(1);
    const Tolvane::PuppyPtr& puppy = frame.puppies[0];
    puppy->setEyesTexture(frame.scenes.getTexture("jackrussell/jack_russell_eye_sheet.png"));
    ASSERT_TRUE(puppy->eyesController);
    for (int i = 0; i < 120; ++i) {
        frame.step();
    }
    // 400 frames of 16 ms: at least two blinks (one every 2 to 3 s).
    uint32_t changes = 0;
    int lastFrame = puppy->eyesController->frame;
    counting = true;
    allocations = 0;
    for (int i = 0; i < 400; ++i) {
        frame.step();
        changes += puppy->eyesController->frame != lastFrame ? 1 : 0;
        lastFrame = puppy->eyesController->frame;
    }
    counting = false;
    EXPECT_EQ(0, allocations.load());
    EXPECT_GE(changes, 10u);
}
