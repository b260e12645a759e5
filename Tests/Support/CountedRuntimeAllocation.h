#ifndef TESTS_SUPPORT_COUNTEDRUNTIMEALLOCATION_H
#define TESTS_SUPPORT_COUNTEDRUNTIMEALLOCATION_H

// While one lives, the model-file runtime's allocations are counted with the C++ ones.
// Includes CountedAllocation.h: include this in exactly one source of a program.

#include "CountedAllocation.h"

#include <Varrow/VarrowFile.h>

class CountedRuntimeAllocation {
public:
    CountedRuntimeAllocation()
    {
        chained() = varrow::AllocateCallback;
        varrow::AllocateCallback = allocate;
    }
    ~CountedRuntimeAllocation() { varrow::AllocateCallback = chained(); }
    CountedRuntimeAllocation(const CountedRuntimeAllocation&) = delete;
    CountedRuntimeAllocation& operator=(const CountedRuntimeAllocation&) = delete;

private:
    static varrow::allocate_callback& chained()
    {
        static varrow::allocate_callback callback = nullptr;
        return callback;
    }
    static void* allocate(const char* file, int32_t line, int32_t alignment, size_t size)
    {
        CountedAllocation::total.fetch_add(1, std::memory_order_relaxed);
        return chained()(file, line, alignment, size);
    }
};

#endif
