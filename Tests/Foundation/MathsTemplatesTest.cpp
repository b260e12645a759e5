/*
 * Tests the tFixed instantiations of Vector3, Quaternion and Matrix, plus ColorRGBA, Vector2 and
 * SafeMath. It covers zero defaults, column-major storage, matrix products that floor each term,
 * and quaternions built from an axis and an angle in degrees. It also checks composition, Euler
 * angles, axis-angle extraction, rotation matrices, and index preconditions that abort. SafeMath
 * is checked for saturation and truncation toward zero. Most results are compared within a few LSB
 * through the Near helpers.
 */
#include "MathsHelpers.h"

#include <Tolvane/Mathematics/ColorRGBA.h>
#include <Tolvane/Mathematics/SafeMath.h>
#include <Tolvane/Mathematics/Vector2.h>

#include <gtest/gtest.h>

#include <limits>

using namespace MathsTest;
using Tolvane::Matrix;
using Tolvane::SafeMath;
using Tolvane::Vector2;

namespace {

TEST(Maths, DefaultsAreZero)
{
    V3 v;
    EXPECT_EQ(v, V3(R(0), R(0), R(0)));
    Q q;
    EXPECT_EQ(q, Q(R(0), R(0), R(0), R(0)));
    M4 m;
    for (unsigned i = 0; i < 16; ++i) {
        EXPECT_EQ(m.getElementRef(i).raw(), 0);
    }
    Tolvane::ColorRGBA<unsigned char> c;
    EXPECT_EQ(c.r + c.g + c.b + c.a, 0);
    // The four-argument constructor stores alpha last.
    EXPECT_EQ(Tolvane::ColorRGBA<unsigned char>(1, 2, 3, 255).a, 255);
}

TEST(Maths, MatrixIsColumnMajor)
{
    M4 m;
    m(1, 3) = tFixed(7); // row 1, column 3
    // Column-major: element index = column · 4 + row = 3 · 4 + 1 = 13.
    EXPECT_EQ(m.getElementRef(13), tFixed(7));
    EXPECT_EQ(m.getElements()[13].raw(), 7 << 16);
}

TEST(Maths, MatrixProducts)
{
    M4 a;
    for (unsigned i = 0; i < 16; ++i) {
        // Raw values that vary and are partly negative, so that products with the identity are
        // checked bit for bit.
        a.getElementRef(i) = R(static_cast<int32_t>(i * 12345 - 70000));
    }
    EXPECT_EQ(a * M4::identity(), a);
    EXPECT_EQ(M4::identity() * a, a);

    M4 t1 = M4::identity();
    M4 t2 = M4::identity();
    t1(0, 3) = tFixed(1);
    t1(1, 3) = tFixed(2);
    t1(2, 3) = tFixed(3);
    t2(0, 3) = tFixed(10);
    t2(1, 3) = F(-0.5);
    t2(2, 3) = tFixed(0);
    // Pure translations add: (1 + 10, 2 − 0.5, 3 + 0) = (11, 1.5, 3).
    M4 t = t1 * t2;
    EXPECT_EQ(t.transformPoint(V3()), V(11, 1.5, 3));
    M4 expected = M4::identity();
    expected(0, 3) = tFixed(11);
    expected(1, 3) = F(1.5);
    expected(2, 3) = tFixed(3);
    EXPECT_EQ(t, expected);

    // Each term floors on its own: 4 · (−1 raw · 0.5) = −4 raw, not −2.
    M4 h;
    M4 g;
    for (unsigned k = 0; k < 4; ++k) {
        h(0, k) = R(-1);
        g(k, 0) = R(0x8000);
    }
    // Each of the four terms floors −0.5 raw to −1 before the sum, giving −4.
    EXPECT_EQ((h * g)(0, 0).raw(), -4);
}

TEST(Maths, QuaternionFromAxisAngle)
{
    // The angle is in degrees: the half angle of 45° gives w = z = sin 45° ≈ 0.7071.
    Q q(V(0, 0, 1), tFixed(90));
    EXPECT_TRUE(NearQ(q, 0.7071, 0, 0, 0.7071, 8));
    M4 m;
    q.toRotationMatrix(m);
    // A quarter turn about z takes the x axis to the y axis.
    EXPECT_TRUE(NearV(m.transformPoint(V(1, 0, 0)), 0, 1, 0, 4));
    EXPECT_EQ(m.getElementRef(15), tFixed(1));
    // Elements 12 to 14 are the translation column, and OR-ing their raw bits shows that all three
    // are exactly zero.
    EXPECT_EQ(m.getElementRef(12).raw() | m.getElementRef(13).raw() | m.getElementRef(14).raw(), 0);

    // w truncates to 0 and the axis length carries into the result.
    Q half(V(0, 2, 0), tFixed(180));
    EXPECT_EQ(half.w.raw(), 0);
    EXPECT_TRUE(NearQ(half, 0, 0, 2, 0, 2));
    EXPECT_EQ(half.x.raw(), 0);
    EXPECT_EQ(half.z.raw(), 0);
}

TEST(Maths, QuaternionProductComposesRotations)
{
    Q z90(V(0, 0, 1), tFixed(90));
    Q x90(V(1, 0, 0), tFixed(90));
    // Both unit quarter turns: the product is (0.5, 0.5, 0.5, 0.5).
    EXPECT_TRUE(NearQ(z90 * x90, 0.5, 0.5, 0.5, 0.5, 4));
    EXPECT_EQ(Q::identity() * z90, z90);
}

TEST(Maths, EulerAngles)
{
    Q e;
    e.fromEulerAngles(tFixed(90), tFixed(0), tFixed(0));
    // With only the x angle set, fromEulerAngles matches the axis-angle constructor bit for bit.
    EXPECT_EQ(e, Q(V(1, 0, 0), tFixed(90)));

    e.fromEulerAngles(tFixed(30), tFixed(50), tFixed(70));
    EXPECT_TRUE(NearQ(e, 0.6544, 0.4262, 0.1998, 0.5917, 8));

    // Rx · Ry · Rz, in that order of the product.
    Q product = (Q(V(1, 0, 0), tFixed(30)) * Q(V(0, 1, 0), tFixed(50))) * Q(V(0, 0, 1), tFixed(70));
    // The same composition built from single-axis quaternions must agree within 4 LSB.
    EXPECT_TRUE(NearQ(e, product.w.toDouble(), product.x.toDouble(), product.y.toDouble(), product.z.toDouble(), 4));
}

TEST(Maths, AxisAngle)
{
    V3 axis;
    tFixed angle;
    // The identity has no defined axis, so (0, 0, 1) comes back with a zero angle.
    Q::identity().getAxisAngle(axis, angle);
    EXPECT_EQ(axis, V(0, 0, 1));
    EXPECT_EQ(angle.raw(), 0);

    Q(V(0, 0, 1), tFixed(90)).getAxisAngle(axis, angle);
    EXPECT_TRUE(NearV(axis, 0, 0, 1, 8));
    // The angle comes back in radians (1.5708 for 90°), unlike the constructor, which takes
    // degrees.
    EXPECT_TRUE(Near(angle, 1.5708, 16));

    // w = −1 gives a full turn of 2π with the same default axis.
    Q(R(-0x10000), R(0), R(0), R(0)).getAxisAngle(axis, angle);
    EXPECT_EQ(axis, V(0, 0, 1));
    EXPECT_TRUE(Near(angle, 6.2832, 16));

    // Not a unit quaternion: treated as |w| = 1 rather than a square root of a
    // negative number.
    Q(F(1.5), F(0.5), R(0), R(0)).getAxisAngle(axis, angle);
    EXPECT_EQ(axis, V(0, 0, 1));
    EXPECT_EQ(angle.raw(), 0);
}

TEST(Maths, RotationMatrixElements)
{
    Q q(F(0.1), F(0.2), F(0.3), F(0.4));
    M4 m;
    q.toRotationMatrix(m);
    // q is not unit length and the formula is applied as is: 2(yz + wx) = 2(0.3·0.4 + 0.1·0.2) =
    // 0.28. The column-major index of row 2, column 1 is 6.
    EXPECT_TRUE(Near(m(2, 1), 0.28, 4)); // 2(yz + wx)
    EXPECT_TRUE(Near(m.getElementRef(6), 0.28, 4));
    // 1 − 2(y² + z²) = 1 − 2(0.09 + 0.16) = 0.5.
    EXPECT_TRUE(Near(m(0, 0), 1 - 2 * (0.09 + 0.16), 4));
    EXPECT_TRUE(Near(m(0, 1), 2 * (0.2 * 0.3 - 0.1 * 0.4), 4));
}

TEST(Maths, IndexPreconditionsStopTheProgram)
{
    V3 v(tFixed(1), tFixed(2), tFixed(3));
    EXPECT_EQ(v[2], tFixed(3));
    // EXPECT_DEATH matches the failed condition text as a regular expression, so parentheses are
    // escaped.
    EXPECT_DEATH((void)v[3], "i < 3");
    M4 m;
    EXPECT_DEATH((void)m(4, 0), "\\(row < 4\\) && \\(col < 4\\)");
    EXPECT_DEATH((void)m.getElementRef(16), "i < 16");
}

TEST(SafeMath, NormalizeAndLengthsAvoidOverflow)
{
    V3 zero;
    // The zero vector is left unchanged instead of being divided by its zero length.
    SafeMath::safeNormalize(zero);
    EXPECT_EQ(zero, V3());

    V3 v = V(300, 400, 0);
    SafeMath::safeNormalize(v);
    EXPECT_TRUE(NearV(v, 0.6, 0.8, 0, 1));
    // The normalized component may exceed the truncated 0.6 by at most one raw unit.
    EXPECT_LE(v.x.raw(), static_cast<int32_t>(0.6 * 65536) + 1);

    Vector2<tFixed> p(F(-3), F(4));
    SafeMath::safeNormalize(p);
    EXPECT_TRUE(Near(p.x, -0.6, 1));
    EXPECT_TRUE(Near(p.y, 0.8, 1));
    Vector2<tFixed> p0;
    SafeMath::safeNormalize(p0);
    EXPECT_EQ(p0, Vector2<tFixed>());

    // 200² + 200² = 80000 does not fit in 16.16, so the squared length saturates to the largest
    // raw value.
    EXPECT_EQ(SafeMath::safeLengthSquared(V(200, 200, 0)).raw(), std::numeric_limits<int32_t>::max());
    // 300² + 400² would not fit either, yet the length comes back exactly 500.
    EXPECT_EQ(SafeMath::safeLength(V(300, 400, 0)), tFixed(500));
    // The 300 · −200 term alone is out of range, so the dot product saturates to the most negative
    // raw value.
    EXPECT_EQ(SafeMath::safeDotProduct(V(300, 0, 1), V(-200, 5, 2)).raw(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SafeMath::safeDotProduct(V(1, 2, 3), V(4, 5, 6)), tFixed(32));
    EXPECT_EQ(SafeMath::safeMultiply(F(1.5), F(1.5)), F(2.25));
    // Unlike operator*, which floors this product to −1 raw, safeMultiply truncates toward zero.
    EXPECT_EQ(SafeMath::safeMultiply(R(-1), R(0x8000)).raw(), 0); // truncates toward zero
    // The vector overload multiplies component by component: (2·0.5, 3·−1, 4·300).
    EXPECT_EQ(SafeMath::safeMultiply(V(2, 3, 4), V(0.5, -1, 300)), V(1, -3, 1200));
}

TEST(SafeMath, FloatMatrixConversion)
{
    Matrix<float> f;
    f.getElementRef(0) = -0.5f;
    f.getElementRef(5) = 0.99999f;
    f.getElementRef(12) = 1e6f;
    f.getElementRef(13) = std::numeric_limits<float>::quiet_NaN();
    f.getElementRef(14) = -1.25f;
    // Each float converts like tFixed(float): −1.25 · 65536 = −81920, 1e6 saturates, NaN gives 0,
    // and unset elements stay 0.
    M4 m = SafeMath::covertFloatMatrixToFixedMatrix(f);
    EXPECT_EQ(m.getElementRef(0).raw(), -32768);
    EXPECT_EQ(m.getElementRef(5).raw(), 65535);
    EXPECT_EQ(m.getElementRef(12).raw(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(m.getElementRef(13).raw(), 0);
    EXPECT_EQ(m.getElementRef(14).raw(), -81920);
    EXPECT_EQ(m.getElementRef(1).raw(), 0);
}

} // namespace
