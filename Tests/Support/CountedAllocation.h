/*
 * Counts heap allocations made through operator new. Every replaced new form bumps one shared
 * atomic counter before allocating with malloc or aligned_alloc. Every delete form releases with
 * free, so blocks from either allocation path go back through one routine. AllocationCount records
 * the counter on construction, and made() returns the difference, for tests that check how many
 * allocations an operation performs.
 */
#ifndef TESTS_SUPPORT_COUNTEDALLOCATION_H
#define TESTS_SUPPORT_COUNTEDALLOCATION_H

// Replaces every form of the global allocation functions with ones that count every
// allocation of the program (all threads). Defines them: include this in exactly one
// source of a test or bench program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace CountedAllocation {

// An inline variable, so the header's definition is a single object across translation units.
// Relaxed atomic operations suffice because only the count itself is read; it orders no other
// memory.
inline std::atomic<long> total{0};

inline long count()
{
    return total.load(std::memory_order_relaxed);
}

inline void* allocate(std::size_t size)
{
    total.fetch_add(1, std::memory_order_relaxed);
    // A zero-size request still gets a distinct non-null block by asking malloc for one byte. The
    // count is bumped before this, so a failed request is counted too.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

inline void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    total.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 10 bytes at 64-byte alignment becomes (10 + 63) / 64 x 64 = 64.
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace CountedAllocation

// The allocations made since it was made.
class AllocationCount {
public:
    AllocationCount() : start(CountedAllocation::count()) {}
    // The counter gathers allocations from all threads, so work on other threads between
    // construction and made() is included.
    long made() const { return CountedAllocation::count() - start; }

private:
    long start;
};

void* operator new(std::size_t size)
{
    return CountedAllocation::allocate(size);
}
void* operator new[](std::size_t size)
{
    return CountedAllocation::allocate(size);
}
// The nothrow forms reuse the throwing path and turn bad_alloc into a null return, as the nothrow
// forms of operator new must.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return CountedAllocation::allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return CountedAllocation::allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation::allocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return CountedAllocation::allocateAligned(size, alignment);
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

#endif
