#ifndef TOLVANE_MATHEMATICS_MATRIX_H
#define TOLVANE_MATHEMATICS_MATRIX_H

#include <Tolvane/Mathematics/MathAssert.h>
#include <Tolvane/Mathematics/Vector3.h>

namespace Tolvane {

// 4x4 matrix, 16 elements in column-major order (the layout the graphics library
// loads): row r, column c is element 4·c + r.  Applies to column vectors; an
// affine transform keeps its translation in elements 12, 13, 14.
template <class T>
class Matrix {
public:
    // All zero.
    Matrix()
    {
        for (unsigned i = 0; i < 16; ++i) {
            elements[i] = T(0);
        }
    }

    static Matrix identity()
    {
        Matrix m;
        m.makeIdentity();
        return m;
    }

    void makeIdentity()
    {
        for (unsigned i = 0; i < 16; ++i) {
            elements[i] = T((i % 5) == 0 ? 1 : 0);
        }
    }

    T& operator()(unsigned row, unsigned col)
    {
        TOLVANE_MATH_ASSERT((row < 4) && (col < 4));
        return elements[4 * col + row];
    }
    const T& operator()(unsigned row, unsigned col) const
    {
        TOLVANE_MATH_ASSERT((row < 4) && (col < 4));
        return elements[4 * col + row];
    }

    T& getElementRef(unsigned i)
    {
        TOLVANE_MATH_ASSERT(i < 16);
        return elements[i];
    }
    const T& getElementRef(unsigned i) const
    {
        TOLVANE_MATH_ASSERT(i < 16);
        return elements[i];
    }

    // The 16 elements, column-major, ready for the graphics library.
    const T* getElements() const { return elements; }
    T* getElements() { return elements; }

    // this (left) times other (right); each term is formed on its own, then the
    // four are added.
    Matrix operator*(const Matrix& other) const
    {
        Matrix c;
        for (unsigned col = 0; col < 4; ++col) {
            for (unsigned row = 0; row < 4; ++row) {
                c.elements[4 * col + row] =
                    elements[row] * other.elements[4 * col] + elements[4 + row] * other.elements[4 * col + 1] +
                    elements[8 + row] * other.elements[4 * col + 2] + elements[12 + row] * other.elements[4 * col + 3];
            }
        }
        return c;
    }

    // M · (p, 1), dropping the fourth row.
    Vector3<T> transformPoint(const Vector3<T>& p) const
    {
        return Vector3<T>(elements[0] * p.x + elements[4] * p.y + elements[8] * p.z + elements[12],
                          elements[1] * p.x + elements[5] * p.y + elements[9] * p.z + elements[13],
                          elements[2] * p.x + elements[6] * p.y + elements[10] * p.z + elements[14]);
    }

    // M · (v, 0): the upper 3x3 block only.
    Vector3<T> transformVector(const Vector3<T>& v) const
    {
        return Vector3<T>(elements[0] * v.x + elements[4] * v.y + elements[8] * v.z,
                          elements[1] * v.x + elements[5] * v.y + elements[9] * v.z,
                          elements[2] * v.x + elements[6] * v.y + elements[10] * v.z);
    }

    bool operator==(const Matrix& o) const
    {
        for (unsigned i = 0; i < 16; ++i) {
            if (!(elements[i] == o.elements[i])) {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const Matrix& o) const { return !(*this == o); }

private:
    T elements[16];
};

} // namespace Tolvane

#endif
