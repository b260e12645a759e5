/*
 * Holds an affine transform both as components (a rotation quaternion, a per-axis scale and a
 * translation) and as a cached 16.16 matrix that updateTransformMatrix rebuilds from them. Three
 * flags choose the arithmetic: isIdentity lets products skip work, and while isRSMatrix holds,
 * inverses and products are formed from the components. setMatrix clears isRSMatrix, and from then
 * on only matrix arithmetic is used. Inverses that cannot be formed from components go through
 * invertAffine in double precision.
 */
#include <Tolvane/Foundation/Transform.h>

#include <Tolvane/Foundation/Debug.h>

#include <cmath>

namespace Tolvane {

namespace {

const tFixed ONE(1);

// 1 / s; a zero component has no reciprocal and inverts to 0.
tFixed reciprocal(tFixed s)
{
    return s.raw() == 0 ? tFixed() : ONE / s;
}

// n / s; 0 where s is 0 (see reciprocal).
tFixed divided(tFixed n, tFixed s)
{
    return s.raw() == 0 ? tFixed() : n / s;
}

bool isIdentityRotation(const Quaternion<tFixed>& q)
{
    return q.w == ONE && q.x.raw() == 0 && q.y.raw() == 0 && q.z.raw() == 0;
}

// Nearest 16.16 value (the inverse is worked out in double precision).
tFixed toFixed(double d)
{
    // Rounds to the nearest multiple of 1/65536 before conversion; e.g. 0.1 gives 6553.6, which
    // rounds to 6554/65536.
    return tFixed::fromRaw(tFixed::fromDouble(std::nearbyint(d * 65536.0) / 65536.0));
}

// Inverse of an affine matrix (upper 3x3 block and translation), worked in
// double precision.  A singular block gives the zero matrix with element 15 = 1.
Matrix<tFixed> invertAffine(const Matrix<tFixed>& m)
{
    double a[3][3];
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            a[r][c] = m(r, c).toDouble();
        }
    }
    double cof[3][3];
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            // Cyclic indices give each cofactor with its sign already built in, so no (-1)^(r+c)
            // factor is needed.
            unsigned r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];
        }
    }
    // Determinant by expansion along row 0.
    double det = a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2];
    Matrix<tFixed> inv;
    inv(3, 3) = ONE;
    if (det == 0.0) {
        return inv;
    }
    double b[3][3];
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            b[r][c] = cof[c][r] / det; // adjugate over determinant
        }
    }
    double t[3] = {m(0, 3).toDouble(), m(1, 3).toDouble(), m(2, 3).toDouble()};
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            inv(r, c) = toFixed(b[r][c]);
        }
        // The inverse translation is -B t, where B is the inverted 3x3 block.
        inv(r, 3) = toFixed(-(b[r][0] * t[0] + b[r][1] * t[1] + b[r][2] * t[2]));
    }
    return inv;
}

} // namespace

Transform::Transform()
    : matrix(Matrix<tFixed>::identity()), rotation(Quaternion<tFixed>::identity()), translation(), scale(ONE, ONE, ONE),
      isIdentity(true), isUniformScale(true), isRSMatrix(true)
{
}

void Transform::makeIdentity()
{
    matrix.makeIdentity();
    rotation = Quaternion<tFixed>::identity();
    translation = Vector3<tFixed>();
    scale = Vector3<tFixed>(ONE, ONE, ONE);
    isIdentity = true;
    isUniformScale = true;
}

void Transform::setPosition(const Vector3<tFixed>& position)
{
    translation = position;
    // Set to false even for an identity value, so products no longer take the identity shortcut.
    isIdentity = false;
    updateTransformMatrix();
}

void Transform::setRotation(const Quaternion<tFixed>& q)
{
    if (!isRSMatrix) {
        // The assertion only reports; the components are still replaced and the matrix is rebuilt
        // from them.
        Debug::assertion(false, "Rotation and scaling not separate");
    }
    rotation = q;
    isIdentity = false;
    updateTransformMatrix();
}

void Transform::setScale(const Vector3<tFixed>& s)
{
    if (!isRSMatrix) {
        Debug::assertion(false, "Rotation and scaling are not separate");
    }
    scale = s;
    isIdentity = false;
    // Marked uneven even when all three components match, which sends getInverse off the uniform
    // path.
    isUniformScale = false;
    updateTransformMatrix();
}

void Transform::setUniformScale(tFixed s)
{
    if (!isRSMatrix) {
        Debug::assertion(false, "Rotation and scaling are not separate");
    }
    scale = Vector3<tFixed>(s, s, s);
    isIdentity = false;
    isUniformScale = true;
    updateTransformMatrix();
}

void Transform::setMatrix(const Matrix<tFixed>& m)
{
    matrix = m;
    // Only the translation is read back; rotation and scale keep their old values, and getInverse
    // and operator* do not use them while isRSMatrix is false.
    translation = Vector3<tFixed>(m.getElementRef(12), m.getElementRef(13), m.getElementRef(14));
    isIdentity = false;
    isUniformScale = false;
    isRSMatrix = false;
}

void Transform::updateTransformMatrix()
{
    rotation.toRotationMatrix(matrix);
    // Column col is multiplied by scale[col], so the block is R times diag(scale); e.g. scale
    // (2,1,1) doubles only the first column.
    for (unsigned col = 0; col < 3; ++col) {
        tFixed s = scale[col];
        for (unsigned row = 0; row < 3; ++row) {
            matrix(row, col) = matrix(row, col) * s;
        }
    }
    matrix.getElementRef(12) = translation.x;
    matrix.getElementRef(13) = translation.y;
    matrix.getElementRef(14) = translation.z;
}

Transform Transform::getInverse() const
{
    Transform inverse;
    if (isRSMatrix && isUniformScale) {
        // (T R s)⁻¹ = T(−R⁻¹t / s) R⁻¹ (1/s)
        Quaternion<tFixed> q = rotation.getInverse();
        inverse.setRotation(q);
        // −R⁻¹t/s, taken from the exact inverse of this matrix so that the
        // translation adds no error of its own.
        Matrix<tFixed> exact = invertAffine(matrix);
        inverse.translation = Vector3<tFixed>(exact(0, 3), exact(1, 3), exact(2, 3));
        inverse.isIdentity = false;
        inverse.updateTransformMatrix();
        // e.g. a uniform scale of 2 inverts to 0.5; a zero scale inverts to 0.
        inverse.setUniformScale(reciprocal(scale.x));
        return inverse;
    }
    if (isRSMatrix && isIdentityRotation(rotation)) {
        // (T S)⁻¹ = T(−t / s) S⁻¹, per axis.
        inverse.setRotation(rotation);
        // e.g. t (4,0,0) with scale (2,1,1) gives (-2,0,0) and an inverse scale of (0.5,1,1).
        inverse.translation = Vector3<tFixed>(divided(-translation.x, scale.x), divided(-translation.y, scale.y),
                                              divided(-translation.z, scale.z));
        inverse.isIdentity = false;
        inverse.updateTransformMatrix();
        inverse.setScale(Vector3<tFixed>(reciprocal(scale.x), reciprocal(scale.y), reciprocal(scale.z)));
        return inverse;
    }
    // A rotation with an uneven scale, or a raw matrix: no component form.
    inverse.setMatrix(invertAffine(matrix));
    return inverse;
}

Transform Transform::operator*(const Transform& other) const
{
    if (isIdentity) {
        // The other operand is returned unchanged, flags included.
        return other;
    }
    if (other.isIdentity) {
        return *this;
    }
    if (isRSMatrix && other.isRSMatrix && isUniformScale) {
        Transform r;
        r.setRotation(rotation * other.rotation);
        // This side's scale is not applied to the other's translation.
        r.translation = translation + rotation.rotate(other.translation);
        r.isIdentity = false;
        r.updateTransformMatrix();
        if (other.isUniformScale) {
            r.setUniformScale(scale.x * other.scale.x);
        } else {
            // The result's scale is this side's uniform factor times each of the other side's
            // components.
            r.setScale(Vector3<tFixed>(scale.x * other.scale.x, scale.x * other.scale.y, scale.x * other.scale.z));
        }
        return r;
    }
    // Used when this scale is uneven or either side is a raw matrix; the result is itself a raw
    // matrix.
    Transform r;
    r.matrix = matrix * other.matrix;
    r.translation = Vector3<tFixed>(r.matrix.getElementRef(12), r.matrix.getElementRef(13), r.matrix.getElementRef(14));
    r.isIdentity = false;
    r.isUniformScale = false;
    r.isRSMatrix = false;
    return r;
}

} // namespace Tolvane
