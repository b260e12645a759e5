#ifndef TOLVANE_MATHEMATICS_MATHASSERT_H
#define TOLVANE_MATHEMATICS_MATHASSERT_H

#include <cstdio>
#include <cstdlib>

namespace Tolvane {

// Index checks of the maths templates: a failure is a programming error and stops
// the program, in every build.
[[noreturn]] inline void mathAssertionFailed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: Assertion failed: %s\n", file, line, expression);
    std::abort();
}

} // namespace Tolvane

#define TOLVANE_MATH_ASSERT(expression)                                                                                \
    ((expression) ? (void)0 : ::Tolvane::mathAssertionFailed(#expression, __FILE__, __LINE__))

#endif
