#ifndef TOLVANE_TRANSFORM_H
#define TOLVANE_TRANSFORM_H

#include <Tolvane/Mathematics/Matrix.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

namespace Tolvane {

// Placement of a scene element: rotation, translation and scale held apart,
// plus the 4x4 16.16 matrix the renderer uses.  While isRSMatrix is set,
// matrix = T·R·S of the components; after setMatrix the matrix is authoritative
// and rotation and scale are stale.
class Transform {
public:
    Matrix<tFixed> matrix;
    Quaternion<tFixed> rotation;
    Vector3<tFixed> translation;
    Vector3<tFixed> scale;
    bool isIdentity;
    bool isUniformScale;
    bool isRSMatrix;

    // The identity, all three flags set.
    Transform();

    // Back to the identity; isRSMatrix is left as it is.
    void makeIdentity();

    void setPosition(const Vector3<tFixed>& position);
    void setRotation(const Quaternion<tFixed>& rotation);
    void setScale(const Vector3<tFixed>& scale);
    void setUniformScale(tFixed scale);
    // Takes a whole matrix (translation in elements 12-14) and clears all flags.
    void setMatrix(const Matrix<tFixed>& matrix);

    // Rebuilds matrix from the components; flags unchanged.
    void updateTransformMatrix();

    // The transform that undoes this one: matrix · inverse.matrix is the identity
    // up to 16.16 rounding.  Component form (inverse rotation, reciprocal scale,
    // translation −R⁻¹t/s) where one exists; matrix form (all flags clear) for a
    // rotated, unevenly scaled transform and for one given by setMatrix.
    Transform getInverse() const;

    // this · other: other places a point first, then this.
    Transform operator*(const Transform& other) const;
};

} // namespace Tolvane

#endif
