#ifndef TOLVANE_MATHEMATICS_QUATERNION_H
#define TOLVANE_MATHEMATICS_QUATERNION_H

#include <Tolvane/Mathematics/Matrix.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <cmath>
#include <cstdint>

namespace Tolvane {

// Rotation quaternion w + xi + yj + zk, identity (1, 0, 0, 0).  Rotations are
// active and right-handed: a positive angle about +z turns +x towards +y.
// The angle conversions are written for tFixed components.
template <class T>
class Quaternion {
public:
    T w;
    T x;
    T y;
    T z;

    // All zero (not the identity).
    Quaternion() : w(0), x(0), y(0), z(0) {}
    Quaternion(T w, T x, T y, T z) : w(w), x(x), y(y), z(z) {}

    // Rotation by angleDegrees about axis.  The axis is not normalised: a unit
    // axis gives a unit quaternion.
    Quaternion(const Vector3<T>& axis, T angleDegrees)
    {
        T s;
        T c;
        halfAngleSinCos(angleDegrees, s, c);
        w = c;
        x = s * axis.x;
        y = s * axis.y;
        z = s * axis.z;
    }

    static Quaternion identity() { return Quaternion(T(1), T(0), T(0), T(0)); }

    // this · other
    Quaternion operator*(const Quaternion& o) const
    {
        return Quaternion(w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                          w * o.y + y * o.w + z * o.x - x * o.z, w * o.z + z * o.w + x * o.y - y * o.x);
    }

    // Rotation about x by ax, then y by ay, then z by az (degrees), composed as
    // Rx · Ry · Rz.
    void fromEulerAngles(T ax, T ay, T az)
    {
        T s1, c1, s2, c2, s3, c3;
        halfAngleSinCos(ax, s1, c1);
        halfAngleSinCos(ay, s2, c2);
        halfAngleSinCos(az, s3, c3);
        T p = s1 * s2;
        T q = c1 * c2;
        T u = s1 * c2;
        T v = c1 * s2;
        w = c3 * q - s3 * p;
        x = c3 * u + s3 * v;
        y = c3 * v - s3 * u;
        z = c3 * p + s3 * q;
    }

    // Axis and angle of a unit quaternion; the angle comes out in radians.  With
    // |w| >= 1 there is no axis: the answer is (0, 0, 1) and 0 (w > 0) or 2π.
    void getAxisAngle(Vector3<T>& axis, T& angle) const
    {
        float wf = static_cast<float>(w.raw()) * (1.0f / 65536.0f);
        if (wf > 1.0f) {
            wf = 1.0f;
        } else if (wf < -1.0f) {
            wf = -1.0f;
        }
        angle = T::fromRaw(static_cast<int32_t>(std::acos(wf) * 2.0f * 65536.0f));
        if (w.raw() >= 0x10000 || w.raw() <= -0x10000) {
            axis = Vector3<T>(T(0), T(0), T(1));
            return;
        }
        T rest = T(1) - w * w;
        T s = T::fromRaw(T::fromDouble(std::sqrt(static_cast<double>(rest.raw()) / 65536.0)));
        axis = Vector3<T>(x / s, y / s, z / s);
    }

    // The rotation as a matrix for column vectors (zero translation).
    void toRotationMatrix(Matrix<T>& m) const
    {
        T X = x + x;
        T Y = y + y;
        T Z = z + z;
        T one(1);
        m.getElementRef(0) = one - y * Y - z * Z;
        m.getElementRef(1) = x * Y + w * Z;
        m.getElementRef(2) = x * Z - w * Y;
        m.getElementRef(3) = T(0);
        m.getElementRef(4) = x * Y - w * Z;
        m.getElementRef(5) = one - x * X - z * Z;
        m.getElementRef(6) = y * Z + w * X;
        m.getElementRef(7) = T(0);
        m.getElementRef(8) = x * Z + w * Y;
        m.getElementRef(9) = y * Z - w * X;
        m.getElementRef(10) = one - x * X - y * Y;
        m.getElementRef(11) = T(0);
        m.getElementRef(12) = T(0);
        m.getElementRef(13) = T(0);
        m.getElementRef(14) = T(0);
        m.getElementRef(15) = one;
    }

    // Conjugate over the squared length: (w·k, −x·k, −y·k, −z·k) with k = 1/n.
    // A quaternion of zero length has the inverse (0, 0, 0, 0).
    Quaternion getInverse() const
    {
        T n = w * w + x * x + y * y + z * z;
        if (n.raw() <= 0) {
            return Quaternion();
        }
        T k = T(1) / n;
        return Quaternion(w * k, (-x) * k, (-y) * k, (-z) * k);
    }

    // q · (0, v) · q⁻¹, vector part.
    Vector3<T> rotate(const Vector3<T>& v) const
    {
        Quaternion r = (*this * Quaternion(T(0), v.x, v.y, v.z)) * getInverse();
        return Vector3<T>(r.x, r.y, r.z);
    }

    bool operator==(const Quaternion& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

private:
    // Sine and cosine of half an angle given in degrees: the half angle goes to
    // radians in single precision as a raw 16.16 integer, the functions in double.
    static void halfAngleSinCos(T degrees, T& s, T& c)
    {
        T h = degrees * T::fromRaw(0x8000);
        int32_t r = static_cast<int32_t>(static_cast<float>(h.raw()) * 0.017453292f);
        double half = static_cast<double>(r) / 65536.0;
        s = T::fromRaw(T::fromDouble(std::sin(half)));
        c = T::fromRaw(T::fromDouble(std::cos(half)));
    }
};

} // namespace Tolvane

#endif
