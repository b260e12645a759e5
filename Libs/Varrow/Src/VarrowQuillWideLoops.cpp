/*
 * Decides whether the x86-64-v3 loops may run. It combines a one-time CPU probe, which fails on
 * any missing feature or where the loops are not built, with a process-wide switch that any thread
 * may flip.
 */
#include "VarrowQuillWideLoops.h"

#include <atomic>

#if QUILL_WIDE_LOOPS
#include <cpuid.h>
#endif

namespace varrow {

namespace {

bool CpuRunsWideLoops()
{
#if QUILL_WIDE_LOOPS
    // The compiler's check covers the system's saving of the wide registers; cpuid the rest.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("bmi") || !__builtin_cpu_supports("bmi2") ||
        !__builtin_cpu_supports("fma")) {
        return false;
    }
    unsigned A = 0, B = 0, C = 0, D = 0;
    if (!__get_cpuid(1, &A, &B, &C, &D) || (C & bit_MOVBE) == 0 || (C & bit_F16C) == 0) {
        return false;
    }
    return __get_cpuid(0x80000001u, &A, &B, &C, &D) && (C & bit_LZCNT) != 0;
#else
    return false;
#endif
}

std::atomic<bool> WideAllowed{true};

} // namespace

bool QuillWideLoops()
{
    // The probe runs once, on the first call; the switch is read on every call.
    static const bool CpuHasThem = CpuRunsWideLoops();
    return CpuHasThem && WideAllowed.load(std::memory_order_relaxed);
}

void AllowQuillWideLoops(bool Allowed)
{
    WideAllowed.store(Allowed, std::memory_order_relaxed);
}

} // namespace varrow
