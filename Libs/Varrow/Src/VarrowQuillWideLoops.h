#pragma once
// The LZ token loops are built twice on x86-64: for any CPU, and for x86-64-v3 CPUs (AVX2,
// BMI1/2, LZCNT, FMA, MOVBE, F16C), whose loop runs where the CPU and the system allow it.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILL_WIDE_LOOPS 1
#define QUILL_WIDE_TARGET __attribute__((target("arch=x86-64-v3")))
#else
#define QUILL_WIDE_LOOPS 0
#define QUILL_WIDE_TARGET
#endif

namespace varrow {

// Whether the x86-64-v3 loops run here (never where they are not built or the CPU lacks them).
bool QuillWideLoops();
// False keeps the loops for any CPU whatever this one has (tests compare the two); true gives
// the choice back to the CPU.
void AllowQuillWideLoops(bool Allowed);

// Runs Loop (inlined into it) built for x86-64-v3 CPUs; call it only where QuillWideLoops().
template <class LoopType>
QUILL_WIDE_TARGET bool QuillRunWide(const LoopType& Loop)
{
    return Loop();
}

} // namespace varrow
