/*
 * Works on 16.16 fixed-point values by converting them to float, doing the arithmetic there and
 * converting back, so products and sums of squares are never formed in the fixed type itself. Each
 * result is rounded once on the way back through tFixed::fromDouble.
 */
#include <Tolvane/Mathematics/SafeMath.h>

#include <cmath>

namespace Tolvane {

float SafeMath::toFloat(tFixed v)
{
    // e.g. a raw value of 98304 becomes 1.5; float keeps 24 significant bits, so raw magnitudes
    // above 2^24 lose their lowest bits here.
    return static_cast<float>(v.raw()) * (1.0f / 65536.0f);
}

tFixed SafeMath::fromFloat(float f)
{
    return tFixed::fromRaw(tFixed::fromDouble(static_cast<double>(f)));
}

tFixed SafeMath::safeMultiply(tFixed a, tFixed b)
{
    return fromFloat(toFloat(a) * toFloat(b));
}

Vector3<tFixed> SafeMath::safeMultiply(const Vector3<tFixed>& a, const Vector3<tFixed>& b)
{
    return Vector3<tFixed>(safeMultiply(a.x, b.x), safeMultiply(a.y, b.y), safeMultiply(a.z, b.z));
}

tFixed SafeMath::safeDotProduct(const Vector3<tFixed>& a, const Vector3<tFixed>& b)
{
    float s = (toFloat(a.x) * toFloat(b.x) + toFloat(a.y) * toFloat(b.y)) + toFloat(a.z) * toFloat(b.z);
    return fromFloat(s);
}

tFixed SafeMath::safeLengthSquared(const Vector3<tFixed>& v)
{
    float x = toFloat(v.x);
    float y = toFloat(v.y);
    float z = toFloat(v.z);
    return fromFloat((x * x + y * y) + z * z);
}

tFixed SafeMath::safeLength(const Vector3<tFixed>& v)
{
    float x = toFloat(v.x);
    float y = toFloat(v.y);
    float z = toFloat(v.z);
    return fromFloat(std::sqrt((x * x + y * y) + z * z));
}

void SafeMath::safeNormalize(Vector2<tFixed>& v)
{
    float x = toFloat(v.x);
    float y = toFloat(v.y);
    float n = std::sqrt(x * x + y * y);
    // A zero vector has no direction and is left as it is.
    if (n == 0.0f) {
        return;
    }
    float k = 1.0f / n;
    v.x = fromFloat(x * k);
    v.y = fromFloat(y * k);
}

void SafeMath::safeNormalize(Vector3<tFixed>& v)
{
    float x = toFloat(v.x);
    float y = toFloat(v.y);
    float z = toFloat(v.z);
    float n = std::sqrt((x * x + y * y) + z * z);
    if (n == 0.0f) {
        return;
    }
    float k = 1.0f / n;
    v.x = fromFloat(x * k);
    v.y = fromFloat(y * k);
    v.z = fromFloat(z * k);
}

Matrix<tFixed> SafeMath::covertFloatMatrixToFixedMatrix(const Matrix<float>& m)
{
    Matrix<tFixed> r;
    // Converts all 16 elements one by one through fromFloat.
    for (unsigned i = 0; i < 16; ++i) {
        r.getElementRef(i) = fromFloat(m.getElementRef(i));
    }
    return r;
}

} // namespace Tolvane
