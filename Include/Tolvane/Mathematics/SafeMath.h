#ifndef TOLVANE_MATHEMATICS_SAFEMATH_H
#define TOLVANE_MATHEMATICS_SAFEMATH_H

#include <Tolvane/Mathematics/Matrix.h>
#include <Tolvane/Mathematics/Vector2.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

namespace Tolvane {

// Products, lengths and normalisations of 16.16 values computed in single
// precision, where the 16.16 range would overflow.  Inputs enter as
// float(raw) / 65536; results leave truncated toward zero, saturating at the
// 32-bit range (NaN gives 0).
class SafeMath {
public:
    static tFixed safeMultiply(tFixed a, tFixed b);
    static Vector3<tFixed> safeMultiply(const Vector3<tFixed>& a, const Vector3<tFixed>& b);
    static tFixed safeDotProduct(const Vector3<tFixed>& a, const Vector3<tFixed>& b);
    static tFixed safeLengthSquared(const Vector3<tFixed>& v);
    static tFixed safeLength(const Vector3<tFixed>& v);
    // A zero vector stays zero.
    static void safeNormalize(Vector2<tFixed>& v);
    static void safeNormalize(Vector3<tFixed>& v);
    static Matrix<tFixed> covertFloatMatrixToFixedMatrix(const Matrix<float>& m);

    // The conversions on their own.
    static float toFloat(tFixed v);
    static tFixed fromFloat(float f);

private:
    SafeMath() = delete;
};

} // namespace Tolvane

#endif
