/*
 * Declares a two-component vector template with component-wise sum, difference, negation and
 * scaling, a dot product, exact equality, and index access to x and y.
 */
#ifndef TOLVANE_MATHEMATICS_VECTOR2_H
#define TOLVANE_MATHEMATICS_VECTOR2_H

#include <Tolvane/Mathematics/MathAssert.h>

namespace Tolvane {

// Two components x, y.  Arithmetic is the component type's own (16.16 products
// for tFixed).
template <class T>
class Vector2 {
public:
    T x;
    T y;

    Vector2() : x(0), y(0) {}
    Vector2(T x, T y) : x(x), y(y) {}

    // Index 0 reads x and every other index that gets past the assertion reads y.
    T operator[](unsigned i) const
    {
        TOLVANE_MATH_ASSERT(i < 2);
        return i == 0 ? x : y;
    }
    T& operator[](unsigned i)
    {
        TOLVANE_MATH_ASSERT(i < 2);
        return i == 0 ? x : y;
    }

    Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
    Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
    Vector2 operator-() const { return Vector2(-x, -y); }
    // Every component is multiplied by the same scalar; no component-wise product between two
    // vectors is offered.
    Vector2 operator*(T s) const { return Vector2(x * s, y * s); }
    Vector2& operator+=(const Vector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(T s)
    {
        x *= s;
        y *= s;
        return *this;
    }

    // Both products are formed separately before the addition, so with tFixed each is its own
    // 16.16 product and the sum may wrap.
    T dot(const Vector2& o) const { return x * o.x + y * o.y; }

    // Exact comparison of both components, with no tolerance.
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
};

} // namespace Tolvane

#endif
