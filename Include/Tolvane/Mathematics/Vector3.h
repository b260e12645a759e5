#ifndef TOLVANE_MATHEMATICS_VECTOR3_H
#define TOLVANE_MATHEMATICS_VECTOR3_H

#include <Tolvane/Mathematics/MathAssert.h>

namespace Tolvane {

// Three components x, y, z (z is up in the world).  Arithmetic is the component
// type's own: for tFixed every product is a floored 16.16 product and sums wrap,
// so lengths of scene-sized vectors go through SafeMath.
template <class T>
class Vector3 {
public:
    T x;
    T y;
    T z;

    Vector3() : x(0), y(0), z(0) {}
    Vector3(T x, T y, T z) : x(x), y(y), z(z) {}

    T operator[](unsigned i) const
    {
        TOLVANE_MATH_ASSERT(i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    T& operator[](unsigned i)
    {
        TOLVANE_MATH_ASSERT(i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    Vector3 operator*(T s) const { return Vector3(x * s, y * s, z * s); }
    Vector3& operator+=(const Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(T s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    // Sum of three separately formed products.
    T dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    // (y·o.z − z·o.y, z·o.x − x·o.z, x·o.y − y·o.x)
    Vector3 cross(const Vector3& o) const { return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }

    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }
};

} // namespace Tolvane

#endif
