/*
 * Shared test helpers for the tFixed instantiations of Vector3, Matrix and Quaternion. Short
 * aliases and builders make values from raw bits (R) or from doubles (F, V). The Near family
 * returns gtest AssertionResults that compare in raw units, so a failure prints the value, its raw
 * bits and the expected number. maxIdentityError gives the worst raw distance of a matrix from the
 * identity.
 */
#ifndef TESTS_MATHS_MATHSHELPERS_H
#define TESTS_MATHS_MATHSHELPERS_H

#include <Tolvane/Mathematics/Matrix.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace MathsTest {

using V3 = Tolvane::Vector3<tFixed>;
using M4 = Tolvane::Matrix<tFixed>;
using Q = Tolvane::Quaternion<tFixed>;

// Raw bits, with no scaling: R(1) is 1/65536.
inline tFixed R(int32_t raw)
{
    return tFixed::fromRaw(raw);
}
// Goes through tFixed's double constructor, which truncates toward zero, so F(0.8) is raw 52428.
inline tFixed F(double d)
{
    return tFixed(d);
}
inline V3 V(double x, double y, double z)
{
    return V3(F(x), F(y), F(z));
}

// Within `lsb` raw units of the expected value.
inline ::testing::AssertionResult Near(tFixed got, double expected, int lsb)
{
    // The expected raw value is expected · 65536 truncated toward zero, and the difference is
    // taken in long long so that extreme raw values cannot overflow. For example, 0.7071 gives
    // 46340, so a raw 46341 is 1 LSB away.
    long long diff = static_cast<long long>(got.raw()) - static_cast<long long>(expected * 65536.0);
    if (std::llabs(diff) <= lsb) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << got.toDouble() << " (raw " << got.raw() << ") is not within " << lsb
                                         << " LSB of " << expected;
}

inline ::testing::AssertionResult NearV(const V3& got, double x, double y, double z, int lsb)
{
    // All three components are evaluated before the result is combined, and the message prints the
    // whole vector rather than only the first component that is off.
    auto a = Near(got.x, x, lsb);
    auto b = Near(got.y, y, lsb);
    auto c = Near(got.z, z, lsb);
    if (a && b && c) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << got.x.toDouble() << ", " << got.y.toDouble() << ", "
                                         << got.z.toDouble() << ") vs (" << x << ", " << y << ", " << z << ")";
}

inline ::testing::AssertionResult NearQ(const Q& q, double w, double x, double y, double z, int lsb)
{
    // Short-circuits at the first component out of tolerance; the message still shows all four.
    if (Near(q.w, w, lsb) && Near(q.x, x, lsb) && Near(q.y, y, lsb) && Near(q.z, z, lsb)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << q.w.toDouble() << ", " << q.x.toDouble() << ", " << q.y.toDouble()
                                         << ", " << q.z.toDouble() << ") vs (" << w << ", " << x << ", " << y << ", "
                                         << z << ")";
}

// Largest raw difference from the identity over all 16 elements.
inline int maxIdentityError(const M4& m)
{
    int worst = 0;
    for (unsigned i = 0; i < 16; ++i) {
        // In the 16-element array the diagonal sits at indices 0, 5, 10 and 15, the only ones
        // divisible by 5.
        int expected = (i % 5) == 0 ? 0x10000 : 0;
        int d = std::abs(m.getElementRef(i).raw() - expected);
        if (d > worst) {
            worst = d;
        }
    }
    return worst;
}

} // namespace MathsTest

#endif
