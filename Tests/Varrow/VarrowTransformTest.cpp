// Transform algebra.
#include <gtest/gtest.h>

#include <cmath>

#include "Varrow/Varrow.h"

using namespace varrow;

namespace {
// Builds a rotation of AngleZ about z as the quaternion (0, 0, sin(a/2), cos(a/2)); the identity
// check lets the flags show which parts differ from identity.
transform Make(const float P[3], float AngleZ, const float S[9])
{
    const float Q[4] = {0, 0, std::sin(AngleZ / 2), std::cos(AngleZ / 2)};
    transform T;
    SetTransformWithIdentityCheck(T, P, Q, S);
    return T;
}
const float Identity9[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const float Zero3[3] = {0, 0, 0};
const float IdentityQ[4] = {0, 0, 0, 1};

// Compares component by component within the tolerance, streaming the index of any component that
// fails.
void ExpectNear3(const float* A, const float* B, float Tolerance = 1e-5f)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(A[i], B[i], Tolerance) << i;
}
} // namespace

TEST(VarrowTransform, IdentityAndFlags)
{
    transform T;
    MakeIdentity(T);
    float M[16];
    BuildCompositeTransform4x4(T, M);
    // i % 5 == 0 selects indices 0, 5, 10 and 15, the diagonal of the 4x4 matrix.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(M[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

    // SetTransform sets all three flags (7) whatever the values are; the identity-check variant
    // then clears the flag of each part that is identity.
    SetTransform(T, Zero3, IdentityQ, Identity9);
    EXPECT_EQ(T.Flags, 7u);
    SetTransformWithIdentityCheck(T, Zero3, IdentityQ, Identity9);
    EXPECT_EQ(T.Flags, 0u);

    // 0.0005 is close enough to zero to leave the position flag clear, yet the value is still
    // stored and still reaches the matrix translation M[12].
    const float Tiny[3] = {0.0005f, 0, 0};
    SetTransformWithIdentityCheck(T, Tiny, IdentityQ, Identity9);
    EXPECT_EQ(T.Flags, 0u);
    EXPECT_EQ(T.Position[0], 0.0005f);
    BuildCompositeTransform4x4(T, M);
    EXPECT_EQ(M[12], 0.0005f);

    // (0, 0, 0, -1) is the same rotation as identity, yet it is flagged: the check looks at the
    // components, not at the rotation they describe.
    const float Flipped[4] = {0, 0, 0, -1};
    SetTransformWithIdentityCheck(T, Zero3, Flipped, Identity9);
    EXPECT_EQ(T.Flags, uint32_t(OrientationFlag));
}

TEST(VarrowTransform, CompositeHonoursScaleShearFlag)
{
    const float Scale[9] = {2, 0, 0, 0, 3, 0, 0, 0, 4};
    transform T;
    SetTransform(T, Zero3, IdentityQ, Scale);
    float M[16];
    BuildCompositeTransform4x4(T, M);
    EXPECT_EQ(M[0], 2.0f);
    EXPECT_EQ(M[5], 3.0f);
    EXPECT_EQ(M[10], 4.0f);
    // Clearing only the scale-shear flag makes the composite ignore the stored scale, so the
    // diagonal returns to 1.
    T.Flags &= ~uint32_t(ScaleShearFlag);
    BuildCompositeTransform4x4(T, M);
    EXPECT_EQ(M[0], 1.0f);
    EXPECT_EQ(M[10], 1.0f);
}

TEST(VarrowTransform, ProductInverseAndPoints)
{
    const float PA[3] = {1, 2, 3}, PB[3] = {-2, 0.5f, 4};
    const float SA[9] = {2, 0, 0, 0, 1, 0, 0, 0, 0.5f};
    const float SB[9] = {1, 0.25f, 0, 0, 1, 0, 0, 0, 3};
    const transform A = Make(PA, 0.7f, SA), B = Make(PB, -1.2f, SB);
    transform AB;
    // Multiply(AB, A, B) applies B first and then A, as the point checks below confirm.
    Multiply(AB, A, B);
    const float P[3] = {0.3f, -1.5f, 2.0f};
    float ViaB[3], ViaAB[3], ViaBoth[3];
    TransformPoint(ViaB, B, P);
    TransformPoint(ViaBoth, A, ViaB);
    TransformPoint(ViaAB, AB, P);
    ExpectNear3(ViaAB, ViaBoth);

    // The 4x4 matrix maps a row vector the same way.
    float M[16];
    BuildCompositeTransform4x4(AB, M);
    float Row[3];
    // Row-vector convention: row i of M holds the image of axis i, and elements 12 to 14 hold the
    // translation.
    for (int c = 0; c < 3; ++c) Row[c] = P[0] * M[c] + P[1] * M[4 + c] + P[2] * M[8 + c] + M[12 + c];
    ExpectNear3(Row, ViaAB, 1e-4f);

    transform Inverse, Round;
    BuildInverse(Inverse, A);
    // Inverse times A must map P back to itself; the looser tolerance allows for the non-uniform
    // scale and shear.
    Multiply(Round, Inverse, A);
    float Back[3];
    TransformPoint(Back, Round, P);
    ExpectNear3(Back, P, 1e-4f);

    transform I1, I2, II;
    MakeIdentity(I1);
    MakeIdentity(I2);
    // A product of identities keeps every flag clear and a unit w.
    Multiply(II, I1, I2);
    EXPECT_EQ(II.Flags, 0u);
    EXPECT_EQ(II.Orientation[3], 1.0f);
}

TEST(VarrowTransform, BlendTakesTheShortArc)
{
    const float QA[4] = {0, 0, 0, 2}; // not normalised: the blend normalises it
    const float QB[4] = {0, 0, -0.5f, -0.8660254f};
    transform A, B, R;
    SetTransform(A, Zero3, QA, Identity9);
    SetTransform(B, Zero3, QB, Identity9);
    // The flags are overwritten so each operand contributes a single flag; the blend's result
    // carries their union.
    A.Flags = OrientationFlag;
    B.Flags = PositionFlag;
    // At t = 0 the result is A's orientation normalised: w = 2 becomes 1.
    LinearBlendTransform(R, A, 0.0f, B);
    EXPECT_EQ(R.Flags, uint32_t(OrientationFlag | PositionFlag));
    EXPECT_FLOAT_EQ(R.Orientation[3], 1.0f);
    LinearBlendTransform(R, A, 1.0f, B);
    // B's quaternion is negated (negative dot product with A).
    EXPECT_NEAR(R.Orientation[2], 0.5f, 1e-6f);
    EXPECT_NEAR(R.Orientation[3], 0.8660254f, 1e-6f);
    // Result may be the first operand.
    LinearBlendTransform(A, A, 1.0f, B);
    EXPECT_NEAR(A.Orientation[3], 0.8660254f, 1e-6f);
}
