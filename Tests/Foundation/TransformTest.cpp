/*
 * Tests Transform, which keeps rotation, translation and scale, a composed 4×4 matrix, and the
 * flags isIdentity, isUniformScale and isRSMatrix. Setters rebuild the matrix from the components.
 * setMatrix switches to a matrix mode where isRSMatrix is false and the scale is stale.
 * Composition and inversion work on the components while both sides allow it, and otherwise fall
 * back to the matrix product. Round trips are checked within bounds derived from the quaternion's
 * length error.
 */
#include "MathsHelpers.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Transform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace MathsTest;
using Tolvane::Transform;

namespace {

// Sets rotation, then position, then uniform scale.
Transform make(const Q& rotation, const V3& position, tFixed uniformScale)
{
    Transform t;
    t.setRotation(rotation);
    t.setPosition(position);
    t.setUniformScale(uniformScale);
    return t;
}

void expectFlags(const Transform& t, bool identity, bool uniform, bool rs)
{
    EXPECT_EQ(t.isIdentity, identity);
    EXPECT_EQ(t.isUniformScale, uniform);
    EXPECT_EQ(t.isRSMatrix, rs);
}

// Compares every member and flag exactly, for results that must be plain copies.
void expectSame(const Transform& a, const Transform& b)
{
    EXPECT_EQ(a.matrix, b.matrix);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.translation, b.translation);
    EXPECT_EQ(a.scale, b.scale);
    expectFlags(a, b.isIdentity, b.isUniformScale, b.isRSMatrix);
}

TEST(Transform, ConstructionAndSetters)
{
    Transform t;
    // A default transform is the identity with all three flags set.
    EXPECT_EQ(t.matrix, M4::identity());
    expectFlags(t, true, true, true);

    t.setPosition(V(1, 2, 3));
    // The translation lives in elements 12 to 14, the column-major last column.
    EXPECT_EQ(t.matrix.getElementRef(12), tFixed(1));
    EXPECT_EQ(t.matrix.getElementRef(13), tFixed(2));
    EXPECT_EQ(t.matrix.getElementRef(14), tFixed(3));
    // A position clears isIdentity but keeps the uniform and rotation-scale flags.
    expectFlags(t, false, true, true);

    // The scale applies to the rotated axes.
    Transform r;
    r.setRotation(Q(V(0, 0, 1), tFixed(90)));
    r.setUniformScale(tFixed(2));
    EXPECT_TRUE(NearV(r.matrix.transformVector(V(1, 0, 0)), 0, 2, 0, 8));
    EXPECT_TRUE(NearV(r.matrix.transformVector(V(0, 1, 0)), -2, 0, 0, 8));
    EXPECT_TRUE(NearV(r.matrix.transformVector(V(0, 0, 1)), 0, 0, 2, 8));

    // Equal values still count as uneven once setScale is used.
    r.setScale(V(2, 2, 2));
    expectFlags(r, false, false, true);
}

TEST(Transform, SetMatrixSwitchesToMatrixMode)
{
    M4 m = M4::identity();
    m.getElementRef(0) = tFixed(3);
    m.getElementRef(12) = tFixed(7);
    Transform t;
    t.setUniformScale(tFixed(5));
    t.setMatrix(m);
    EXPECT_EQ(t.matrix, m);
    // setMatrix reads the translation back from elements 12 to 14.
    EXPECT_EQ(t.translation, V(7, 0, 0));
    EXPECT_EQ(t.scale, V(5, 5, 5)); // stale
    expectFlags(t, false, false, false);

    t.makeIdentity();
    EXPECT_EQ(t.matrix, M4::identity());
    // makeIdentity sets isIdentity and isUniformScale again but leaves isRSMatrix false.
    expectFlags(t, true, true, false);

    // The setters only report, then rebuild from the components.
    Tolvane::Debug::setReporting(true);
    Tolvane::Debug::resetFailedAssertions();
    // Each setter reports once in matrix mode, and the two messages are worded differently, so
    // each is searched for by its own text.
    t.setRotation(Q(V(1, 0, 0), tFixed(90)));
    EXPECT_EQ(Tolvane::Debug::getFailedAssertionCount(), 1u);
    EXPECT_NE(Tolvane::Debug::getLastFailedAssertion().find("Rotation and scaling not separate"), std::string::npos);
    t.setUniformScale(tFixed(2));
    EXPECT_NE(Tolvane::Debug::getLastFailedAssertion().find("Rotation and scaling are not separate"),
              std::string::npos);
    Tolvane::Debug::setReporting(false);
    EXPECT_FALSE(t.isRSMatrix);
    // The matrix is rebuilt from the components: a quarter turn about x with scale 2 takes (0, 1,
    // 0) to (0, 0, 2), while isRSMatrix stays false.
    EXPECT_TRUE(NearV(t.matrix.transformVector(V(0, 1, 0)), 0, 0, 2, 8));
}

TEST(Transform, CompositionWithTheIdentityCopies)
{
    Transform a = make(Q(V(0, 0, 1), tFixed(30)), V(1, 2, 3), tFixed(2));
    Transform b;
    b.setScale(V(1, 2, 3));
    Transform id;
    // The identity on either side yields the other operand exactly, flags included.
    expectSame(id * b, b);
    expectSame(a * id, a);
    expectSame(id * id, id);
}

TEST(Transform, CompositionOnComponents)
{
    Transform a;
    a.setPosition(V(1, 2, 3));
    a.setUniformScale(tFixed(2));
    Transform b;
    b.setPosition(V(4, 5, 6));
    Transform ab = a * b;
    EXPECT_EQ(ab.translation, V(5, 7, 9)); // the parent's scale leaves the offset's length alone
    // The scales multiply: 2 · 1.
    EXPECT_EQ(ab.scale, V(2, 2, 2));
    expectFlags(ab, false, true, true);

    Transform c = make(Q(V(0, 0, 1), tFixed(90)), V(1, 2, 3), tFixed(2));
    Transform d = make(Q(V(1, 0, 0), tFixed(90)), V(4, 5, 6), tFixed(3));
    Transform cd = c * d;
    EXPECT_TRUE(NearQ(cd.rotation, 0.5, 0.5, 0.5, 0.5, 4));
    // c.t + R_z90·d.t = (1, 2, 3) + (−5, 4, 6) = (−4, 6, 9), with no factor of c's scale.
    EXPECT_TRUE(NearV(cd.translation, -4, 6, 9, 16));
    // The uniform scales multiply: 2 · 3 = 6.
    EXPECT_EQ(cd.scale, V(6, 6, 6));
    expectFlags(cd, false, true, true);
    // The matrix is rebuilt from the composed components.
    EXPECT_EQ(cd.matrix.getElementRef(12), cd.translation.x);

    // An uneven right side keeps its unevenness.
    Transform e;
    e.setScale(V(1, 2, 3));
    Transform ce = c * e;
    // The left's uniform 2 scales each of the right's components: (2, 4, 6).
    EXPECT_EQ(ce.scale, V(2, 4, 6));
    expectFlags(ce, false, false, true);
}

TEST(Transform, CompositionFallsBackToTheMatrixProduct)
{
    Transform a;
    a.setScale(V(1, 2, 3));
    a.setPosition(V(1, 1, 1));
    Transform b;
    b.setPosition(V(1, 1, 1));
    Transform ab = a * b;
    // An uneven scale on the left forces the matrix product, and all three flags go false.
    expectFlags(ab, false, false, false);
    EXPECT_EQ(ab.matrix, a.matrix * b.matrix);
    // In the matrix product the left's scale does reach the offset: (1·1, 2·1, 3·1) + (1, 1, 1) =
    // (2, 3, 4). Rotation and scale reset to identity values.
    EXPECT_EQ(ab.translation, V(2, 3, 4));
    EXPECT_EQ(ab.rotation, Q::identity());
    EXPECT_EQ(ab.scale, V(1, 1, 1));

    Transform raw;
    raw.setMatrix(b.matrix);
    Transform u;
    u.setUniformScale(tFixed(2));
    // A matrix-mode right side also forces the product, and here the uniform 2 doubles the raw
    // translation (1, 1, 1).
    Transform ur = u * raw;
    expectFlags(ur, false, false, false);
    EXPECT_EQ(ur.translation, V(2, 2, 2));
}

TEST(Transform, InverseMatchesTheOldAnswerWithoutRotationOrScale)
{
    Transform t;
    t.setPosition(V(1, -2, 3.5));
    // With no rotation and unit scale, the inverse just negates the position.
    Transform inv = t.getInverse();
    EXPECT_EQ(inv.translation, V(-1, 2, -3.5));
    EXPECT_EQ(inv.rotation, Q::identity());
    EXPECT_EQ(inv.scale, V(1, 1, 1));
    expectFlags(inv, false, true, true);

    Transform none;
    // isIdentity is cleared on every inverse, even that of the identity.
    expectFlags(none.getInverse(), false, true, true);
    EXPECT_EQ(none.getInverse().matrix, M4::identity());
}

TEST(Transform, InverseUndoesRotationAndScale)
{
    Transform t = make(Q(V(0, 0, 1), tFixed(90)), V(1, 2, 3), tFixed(2));
    Transform inv = t.getInverse();
    EXPECT_TRUE(NearQ(inv.rotation, 0.7071, 0, 0, -0.7071, 8));
    // The scale inverts component by component: 1/2.
    EXPECT_EQ(inv.scale, V(0.5, 0.5, 0.5));
    EXPECT_TRUE(inv.isUniformScale);
    // −R⁻¹t/s, not just −t.
    EXPECT_TRUE(NearV(inv.translation, -1, 0.5, -1.5, 4));
}

// Round trips.  A 16.16 quaternion is a unit one only to a few LSB, and its
// matrix is a rotation only to that precision, so the block of T·T⁻¹ is the
// identity to within a bound that follows the quaternion's length error; the
// translation of T·T⁻¹ adds no error of its own.
int rotationBound(const Q& q)
{
    double n = q.w.toDouble() * q.w.toDouble() + q.x.toDouble() * q.x.toDouble() + q.y.toDouble() * q.y.toDouble() +
               q.z.toDouble() * q.z.toDouble();
    // A base of 6 LSB plus three times the length error in raw units: a squared length of 1 −
    // 1/65536 gives 6 + 3 = 9.
    return 6 + static_cast<int>(3.0 * 65536.0 * std::fabs(1.0 - n));
}

void splitErrors(const M4& m, int& block, int& translation)
{
    block = 0;
    translation = 0;
    for (unsigned i = 0; i < 16; ++i) {
        int d = std::abs(m.getElementRef(i).raw() - ((i % 5) == 0 ? 0x10000 : 0));
        // Elements 12 to 14 count as translation; all others, element 15 included, count toward
        // the block.
        int& worst = (i >= 12 && i < 15) ? translation : block;
        worst = std::max(worst, d);
    }
}

TEST(Transform, InverseRoundTrips)
{
    Q euler;
    euler.fromEulerAngles(tFixed(30), tFixed(50), tFixed(70));
    Transform uneven;
    uneven.setRotation(Q(V(0, 1, 0), tFixed(40)));
    uneven.setScale(V(1, 2, 0.5));
    uneven.setPosition(V(10, -20, 5));
    Transform unevenAxis;
    unevenAxis.setScale(V(4, 0.25, 2));
    unevenAxis.setPosition(V(-3, 8, 1));
    Transform raw;
    // Built through setMatrix, so its inverse must take the matrix path.
    raw.setMatrix(make(Q(V(1, 0, 0), tFixed(-75)), V(0, 3, -12), tFixed(3)).matrix);

    struct Case {
        const char* name;
        Transform t;
        int bound;
    };
    const Case cases[] = {
        {"z90 s2", make(Q(V(0, 0, 1), tFixed(90)), V(1, 2, 3), tFixed(2)), rotationBound(Q(V(0, 0, 1), tFixed(90)))},
        {"euler s0.5", make(euler, V(-7, 4, 9), tFixed(0.5)), rotationBound(euler)},
        {"x33 s3", make(Q(V(1, 0, 0), tFixed(33)), V(25, -40, 12), tFixed(3)),
         rotationBound(Q(V(1, 0, 0), tFixed(33)))},
        {"uneven rotated", uneven, 4},
        {"uneven axis", unevenAxis, 1},
        {"raw", raw, 4},
    };
    for (const Case& c : cases) {
        Transform inv = c.t.getInverse();
        int block = 0;
        int translation = 0;
        // Both orders are checked for the block, and the translation only for T·T⁻¹.
        splitErrors(c.t.matrix * inv.matrix, block, translation);
        EXPECT_LE(block, c.bound) << c.name;
        EXPECT_LE(translation, 2) << c.name;
        splitErrors(inv.matrix * c.t.matrix, block, translation);
        EXPECT_LE(block, c.bound) << c.name;
    }

    // Composed as transforms (rotation and scale apart on both sides) the
    // rotation and scale cancel as well.
    Transform r = make(euler, V(0, 0, 0), tFixed(2));
    // Composed on components, the scales 2 and 0.5 multiply to exactly 1.
    Transform rr = r * r.getInverse();
    EXPECT_TRUE(NearQ(rr.rotation, 1, 0, 0, 0, 4));
    EXPECT_EQ(rr.scale, V(1, 1, 1));
    Transform unit = make(Q(V(0, 0, 1), tFixed(90)), V(1, 2, 3), tFixed(1));
    // With unit scale, the composed translation returns to zero within 16 LSB.
    EXPECT_TRUE(NearV((unit * unit.getInverse()).translation, 0, 0, 0, 16));
}

TEST(Transform, DetachedChildKeepsItsWorldPlacement)
{
    // A child placed by a raw world matrix re-parented under a rotated, scaled
    // node: local = parent⁻¹ · world, then parent · local gives the world back.
    Transform parent = make(Q(V(0, 0, 1), tFixed(60)), V(30, -10, 2), tFixed(2));
    Transform world;
    world.setMatrix(make(Q(V(0, 1, 0), tFixed(20)), V(12, 5, 7), tFixed(1.5)).matrix);
    // world is in matrix mode, so both compositions go through the matrix product.
    Transform local = parent.getInverse() * world;
    Transform again = parent * local;
    for (unsigned i = 0; i < 16; ++i) {
        // 64 raw units is 64/65536 ≈ 0.001.
        EXPECT_LE(std::abs(again.matrix.getElementRef(i).raw() - world.matrix.getElementRef(i).raw()), 64)
            << i; // 0.001
    }
}

TEST(Transform, ZeroScaleInvertsToZero)
{
    Transform t;
    t.setPosition(V(1, 2, 3));
    t.setScale(V(2, 0, 4));
    Transform inv = t.getInverse();
    // A zero scale component inverts to 0 instead of dividing by zero, while the others give 1/2
    // and 1/4.
    EXPECT_EQ(inv.scale, V(0.5, 0, 0.25));
    // Each translation component is negated and divided by its scale, with the zero axis giving 0:
    // (−1/2, 0, −3/4).
    EXPECT_EQ(inv.translation, V(-0.5, 0, -0.75));
}

} // namespace
