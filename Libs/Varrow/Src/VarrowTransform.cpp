// Transform records: identity tests, composition, inversion, blending and matrices.
#include <cmath>
#include <cstring>

#include "Varrow/VarrowTransform.h"

namespace varrow {

// Transforms map a point p to Position + R(ScaleShear·p), where R is the rotation of the
// Orientation quaternion (x, y, z, w). Flags marks which of the three parts differ from identity.
// Transforms are composed (Multiply and its Pre/Post wrappers), inverted, blended, applied to
// points and vectors, conjugated by a linear map, and laid out as column-major matrices.
// Internally every 3x3 matrix is a row-major array of nine floats; the matrix helpers build their
// result in a local array before copying it out, so Out may be one of the inputs. Flags are either
// recomputed by IdentityFlags or taken as the OR of the inputs' flags.
const float GlobalIdentity3x3[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const float GlobalZeroVector[3] = {0, 0, 0};
const float GlobalIdentityQuaternion[4] = {0, 0, 0, 1};

namespace {
// Builds a float from an exact bit pattern; memcpy avoids the aliasing rules that a pointer cast
// would break.
float FloatBits(uint32_t Bits)
{
    float F;
    std::memcpy(&F, &Bits, 4);
    return F;
}
const float PositionThreshold = FloatBits(0x3A83126F);    // 0.001
const float OrientationThreshold = FloatBits(0x38D1B717); // 0.0001
const float ScaleShearThreshold = FloatBits(0x3A83126F);  // 0.001

// Sums each part's absolute distance from identity and sets that part's flag unless the sum is
// below its threshold; written as !(x < T), so a NaN sum also sets the flag. Example: Orientation
// (0, 0, 0, -1) is the same rotation as identity, yet O = |-1 - 1| = 2, so OrientationFlag is set.
uint32_t IdentityFlags(const transform& T)
{
    uint32_t Flags = 0;
    const float P = std::fabs(T.Position[0]) + std::fabs(T.Position[1]) + std::fabs(T.Position[2]);
    if (!(P < PositionThreshold)) Flags |= PositionFlag;
    const float O = std::fabs(T.Orientation[0]) + std::fabs(T.Orientation[1]) + std::fabs(T.Orientation[2]) +
                    std::fabs(T.Orientation[3] - 1.0f);
    if (!(O < OrientationThreshold)) Flags |= OrientationFlag;
    float S = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) S += std::fabs(T.ScaleShear[r][c] - GlobalIdentity3x3[r][c]);
    if (!(S < ScaleShearThreshold)) Flags |= ScaleShearFlag;
    return Flags;
}

// Flat row-major view of ScaleShear so it can be passed to the nine-float helpers.
const float* SS(const transform& T)
{
    return &T.ScaleShear[0][0];
}
float* SS(transform& T)
{
    return &T.ScaleShear[0][0];
}
} // namespace

// Assumes a unit quaternion and does not normalise it; (0, 0, 0, 1) yields the identity matrix.
void QuaternionToMatrix3x3(float* M, const float* Q)
{
    const float x = Q[0], y = Q[1], z = Q[2], w = Q[3];
    M[0] = 1 - 2 * (y * y + z * z);
    M[1] = 2 * (x * y - z * w);
    M[2] = 2 * (x * z + y * w);
    M[3] = 2 * (x * y + z * w);
    M[4] = 1 - 2 * (x * x + z * z);
    M[5] = 2 * (y * z - x * w);
    M[6] = 2 * (x * z - y * w);
    M[7] = 2 * (y * z + x * w);
    M[8] = 1 - 2 * (x * x + y * y);
}

// Product A·B; as rotations, B applies first. All inputs are read into locals first, so Out may
// alias A or B.
void QuaternionMultiply(float* Out, const float* A, const float* B)
{
    const float ax = A[0], ay = A[1], az = A[2], aw = A[3];
    const float bx = B[0], by = B[1], bz = B[2], bw = B[3];
    Out[0] = aw * bx + ax * bw + ay * bz - az * by;
    Out[1] = aw * by - ax * bz + ay * bw + az * bx;
    Out[2] = aw * bz + ax * by - ay * bx + az * bw;
    Out[3] = aw * bw - (ax * bx + ay * by + az * bz);
}

void MatrixMultiply3x3(float* Out, const float* A, const float* B)
{
    float R[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) R[3 * r + c] = A[3 * r] * B[c] + A[3 * r + 1] * B[3 + c] + A[3 * r + 2] * B[6 + c];
    std::memcpy(Out, R, sizeof(R));
}

void MatrixTranspose3x3(float* Out, const float* A)
{
    float R[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) R[3 * r + c] = A[3 * c + r];
    std::memcpy(Out, R, sizeof(R));
}

// Uses cofactors divided by the determinant. When the determinant is exactly zero it returns false
// and leaves Out unchanged.
bool MatrixInvert3x3(float* Out, const float* m)
{
    const float c0 = m[4] * m[8] - m[5] * m[7];
    const float c1 = m[3] * m[8] - m[5] * m[6];
    const float c2 = m[3] * m[7] - m[4] * m[6];
    const float Det = m[0] * c0 - m[1] * c1 + m[2] * c2;
    if (Det == 0.0f) return false;
    const float I = 1.0f / Det;
    float R[9];
    R[0] = c0 * I;
    R[1] = (m[2] * m[7] - m[1] * m[8]) * I;
    R[2] = (m[1] * m[5] - m[2] * m[4]) * I;
    R[3] = -c1 * I;
    R[4] = (m[0] * m[8] - m[2] * m[6]) * I;
    R[5] = (m[2] * m[3] - m[0] * m[5]) * I;
    R[6] = c2 * I;
    R[7] = (m[1] * m[6] - m[0] * m[7]) * I;
    R[8] = (m[0] * m[4] - m[1] * m[3]) * I;
    std::memcpy(Out, R, sizeof(R));
    return true;
}

void MatrixVector3x3(float* Out, const float* A, const float* V)
{
    const float x = V[0], y = V[1], z = V[2];
    Out[0] = A[0] * x + A[1] * y + A[2] * z;
    Out[1] = A[3] * x + A[4] * y + A[5] * z;
    Out[2] = A[6] * x + A[7] * y + A[8] * z;
}

// Exact identity values with Flags 0.
void MakeIdentity(transform& T)
{
    T.Flags = 0;
    std::memcpy(T.Position, GlobalZeroVector, sizeof(T.Position));
    std::memcpy(T.Orientation, GlobalIdentityQuaternion, sizeof(T.Orientation));
    std::memcpy(T.ScaleShear, GlobalIdentity3x3, sizeof(T.ScaleShear));
}

// Every byte becomes zero, including Orientation and ScaleShear, with Flags 0.
// LinearBlendTransform therefore treats each part as identity and writes identity values for it.
void ZeroTransform(transform& T)
{
    std::memset(&T, 0, sizeof(T));
}

// Copies 3, 4 and 9 floats and marks all three parts non-identity without testing them; the next
// function sets Flags by measuring the values instead.
void SetTransform(transform& T, const float* P, const float* O, const float* S)
{
    std::memcpy(T.Position, P, 12);
    std::memcpy(T.Orientation, O, 16);
    std::memcpy(T.ScaleShear, S, 36);
    T.Flags = PositionFlag | OrientationFlag | ScaleShearFlag;
}

void SetTransformWithIdentityCheck(transform& T, const float* P, const float* O, const float* S)
{
    std::memcpy(T.Position, P, 12);
    std::memcpy(T.Orientation, O, 16);
    std::memcpy(T.ScaleShear, S, 36);
    T.Flags = IdentityFlags(T);
}

void ResetTransformFlags(transform& T)
{
    T.Flags = IdentityFlags(T);
}

// Determinant of ScaleShear alone; a unit quaternion's rotation contributes a factor of 1.
float GetTransformDeterminant(const transform& T)
{
    const float* m = SS(T);
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// Result maps p to A(B(p)): position PA + RA·SA·PB, rotation A·B, and scale-shear RBᵀ·SA·RB·SB, so
// that RA·RB times it equals RA·SA·RB·SB. Result must be a separate object, because SS(Result) is
// written before SS(A), the positions and the orientations are read; the wrappers below use a
// temporary for this reason.
void Multiply(transform& Result, const transform& A, const transform& B)
{
    float RA[9], RB[9], RBT[9], Tmp[9];
    QuaternionToMatrix3x3(RA, A.Orientation);
    QuaternionToMatrix3x3(RB, B.Orientation);
    MatrixTranspose3x3(RBT, RB);
    MatrixMultiply3x3(Tmp, RB, SS(B));
    MatrixMultiply3x3(Tmp, SS(A), Tmp);
    MatrixMultiply3x3(SS(Result), RBT, Tmp);
    float V[3], W[3];
    MatrixVector3x3(V, SS(A), B.Position);
    MatrixVector3x3(W, RA, V);
    for (int i = 0; i < 3; ++i) Result.Position[i] = A.Position[i] + W[i];
    QuaternionMultiply(Result.Orientation, A.Orientation, B.Orientation);
    Result.Flags = A.Flags | B.Flags;
}

// T becomes A applied after T; PostMultiplyBy applies A first.
void PreMultiplyBy(transform& T, const transform& A)
{
    transform R;
    Multiply(R, A, T);
    T = R;
}

void PostMultiplyBy(transform& T, const transform& A)
{
    transform R;
    Multiply(R, T, A);
    T = R;
}

// T becomes the inverse of A applied after T.
void PreMultiplyByInverse(transform& T, const transform& A)
{
    transform Inverse, R;
    BuildInverse(Inverse, A);
    Multiply(R, Inverse, T);
    T = R;
}

// Inverts p ↦ P + R·S·p into p ↦ S⁻¹·Rᵀ·(p − P), rewritten as P' + R'·S'·p with R' the conjugate
// quaternion (the inverse only for unit length) and S' = R·S⁻¹·Rᵀ. A singular ScaleShear is
// replaced by identity, which leaves only the rotation and translation inverted. Source's parts
// are read before each is overwritten, so Result may be Source.
void BuildInverse(transform& Result, const transform& Source)
{
    const float Q[4] = {-Source.Orientation[0], -Source.Orientation[1], -Source.Orientation[2], Source.Orientation[3]};
    float R[9], RT[9], SInv[9], Tmp[9];
    QuaternionToMatrix3x3(R, Q);
    MatrixTranspose3x3(RT, R);
    if (!MatrixInvert3x3(SInv, SS(Source))) std::memcpy(SInv, GlobalIdentity3x3, sizeof(SInv));
    MatrixMultiply3x3(Tmp, SInv, R);
    MatrixMultiply3x3(SS(Result), RT, Tmp);
    const float NegP[3] = {-Source.Position[0], -Source.Position[1], -Source.Position[2]};
    float V[3];
    MatrixVector3x3(V, SS(Result), NegP);
    MatrixVector3x3(Result.Position, R, V);
    std::memcpy(Result.Orientation, Q, sizeof(Q));
    Result.Flags = IdentityFlags(Result);
}

// A part flagged in neither input is written as exact identity; any other part is interpolated,
// and Flags becomes the OR of both inputs' flags without being remeasured.
void LinearBlendTransform(transform& Result, const transform& A, float t, const transform& B)
{
    const float u = 1.0f - t;
    const uint32_t Flags = A.Flags | B.Flags;
    if (Flags & PositionFlag) {
        for (int i = 0; i < 3; ++i) Result.Position[i] = u * A.Position[i] + t * B.Position[i];
    } else {
        std::memcpy(Result.Position, GlobalZeroVector, 12);
    }
    if (Flags & OrientationFlag) {
        const float Dot = A.Orientation[0] * B.Orientation[0] + A.Orientation[1] * B.Orientation[1] +
                          A.Orientation[2] * B.Orientation[2] + A.Orientation[3] * B.Orientation[3];
        // q and −q give the same rotation, so a negative dot flips B's weight. Example: A =
        // (0,0,0,1), B = (0,0,0,−1), t = 0.5: s = −0.5 gives Q = (0,0,0,1). With +t, Q would be
        // zero and the length division below would fail.
        const float s = Dot >= 0 ? t : -t;
        float Q[4];
        for (int i = 0; i < 4; ++i) Q[i] = u * A.Orientation[i] + s * B.Orientation[i];
        const float Length =
            static_cast<float>(std::sqrt(static_cast<double>(Q[0] * Q[0] + Q[1] * Q[1] + Q[2] * Q[2] + Q[3] * Q[3])));
        const float Inverse = 1.0f / Length;
        for (int i = 0; i < 4; ++i) Result.Orientation[i] = Q[i] * Inverse;
    } else {
        std::memcpy(Result.Orientation, GlobalIdentityQuaternion, 16);
    }
    if (Flags & ScaleShearFlag) {
        for (int i = 0; i < 9; ++i) SS(Result)[i] = u * SS(A)[i] + t * SS(B)[i];
    } else {
        std::memcpy(Result.ScaleShear, GlobalIdentity3x3, 36);
    }
    Result.Flags = Flags;
}

// Applies ScaleShear, then the rotation, with no translation. V is read before Dest is written, so
// Dest may be V.
void TransformVector(float* Dest, const transform& T, const float* V)
{
    float R[9], S[3];
    QuaternionToMatrix3x3(R, T.Orientation);
    MatrixVector3x3(S, SS(T), V);
    MatrixVector3x3(Dest, R, S);
}

void TransformPoint(float* Dest, const transform& T, const float* P)
{
    float V[3];
    TransformVector(V, T, P);
    for (int i = 0; i < 3; ++i) Dest[i] = T.Position[i] + V[i];
}

void TransformPointInPlace(float* P, const transform& T)
{
    TransformPoint(P, T, P);
}
void TransformVectorInPlace(float* V, const transform& T)
{
    TransformVector(V, T, V);
}

// Applies the transpose of the linear part, Sᵀ·Rᵀ·V, taking Rᵀ from the conjugated quaternion.
void TransformVectorInPlaceTransposed(float* V, const transform& T)
{
    const float Q[4] = {-T.Orientation[0], -T.Orientation[1], -T.Orientation[2], T.Orientation[3]};
    float R[9], ST[9], W[3];
    QuaternionToMatrix3x3(R, Q);
    MatrixVector3x3(W, R, V);
    MatrixTranspose3x3(ST, SS(T));
    MatrixVector3x3(V, ST, W);
}

namespace {
// R·ScaleShear. When ScaleShearFlag is clear, ScaleShear is treated as exactly identity even if it
// deviates within the threshold.
void CompositeLinear(const transform& T, float* M)
{
    QuaternionToMatrix3x3(M, T.Orientation);
    if (T.Flags & ScaleShearFlag) MatrixMultiply3x3(M, M, SS(T));
}
} // namespace

// Each group of four floats is a column: the image of one axis, padded with 0, then Position and
// 1. Example: identity rotation and Position (5, 6, 7) give 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1.
void BuildCompositeTransform4x4(const transform& T, float* Out)
{
    float M[9];
    CompositeLinear(T, M);
    for (int Axis = 0; Axis < 3; ++Axis) {
        for (int Row = 0; Row < 3; ++Row) Out[4 * Axis + Row] = M[3 * Row + Axis];
        Out[4 * Axis + 3] = 0;
    }
    Out[12] = T.Position[0];
    Out[13] = T.Position[1];
    Out[14] = T.Position[2];
    Out[15] = 1;
}

// Twelve floats: three columns of three, then Position in 9–11.
void BuildCompositeTransform4x3(const transform& T, float* Out)
{
    float M[9];
    CompositeLinear(T, M);
    for (int Axis = 0; Axis < 3; ++Axis)
        for (int Row = 0; Row < 3; ++Row) Out[3 * Axis + Row] = M[3 * Row + Axis];
    Out[9] = T.Position[0];
    Out[10] = T.Position[1];
    Out[11] = T.Position[2];
}

// Writes only the 3x3 linear part, each column starting Stride floats after the previous one;
// floats between columns are left untouched. Unlike the two builders above, it always multiplies
// ScaleShear, whatever the flags.
void BuildCompositeTransform(const transform& T, int32_t Stride, float* Out)
{
    float R[9], M[9];
    QuaternionToMatrix3x3(R, T.Orientation);
    MatrixMultiply3x3(M, R, SS(T));
    for (int Axis = 0; Axis < 3; ++Axis)
        for (int Row = 0; Row < 3; ++Row) Out[Axis * Stride + Row] = M[3 * Row + Axis];
}

// Conjugates T by the map x ↦ Linear·x + Affine: Position becomes Linear·P + Affine, and rotation
// and scale-shear become Linear·X·InverseLinear. InverseLinear is taken as given and is not
// checked against Linear.
void SimilarityTransform(transform& T, const float* Affine, const float* Linear, const float* InverseLinear)
{
    float P[3];
    MatrixVector3x3(P, Linear, T.Position);
    for (int i = 0; i < 3; ++i) T.Position[i] = P[i] + Affine[i];
    float Q[4];
    std::memcpy(Q, T.Orientation, 16);
    const double L = std::sqrt(double(Q[0]) * Q[0] + double(Q[1]) * Q[1] + double(Q[2]) * Q[2] + double(Q[3]) * Q[3]);
    if (L > 0)
        for (float& C : Q) C = static_cast<float>(C / L);
    float R[9], M[9];
    QuaternionToMatrix3x3(R, Q);
    MatrixMultiply3x3(M, Linear, R);
    MatrixMultiply3x3(M, M, InverseLinear);
    // Unit quaternion of the rotation matrix M.
    const float Trace = M[0] + M[4] + M[8];
    float O[4];
    // The branch is chosen by the trace, else by the largest diagonal entry, which keeps S well
    // away from zero before dividing by it. Example: M = identity gives trace 3, S = √4·2 = 4, w =
    // 1 and x = y = z = 0.
    if (Trace > 0) {
        const float S = static_cast<float>(std::sqrt(double(Trace) + 1.0)) * 2;
        O[3] = 0.25f * S;
        O[0] = (M[7] - M[5]) / S;
        O[1] = (M[2] - M[6]) / S;
        O[2] = (M[3] - M[1]) / S;
    } else if (M[0] > M[4] && M[0] > M[8]) {
        const float S = static_cast<float>(std::sqrt(1.0 + M[0] - M[4] - M[8])) * 2;
        O[3] = (M[7] - M[5]) / S;
        O[0] = 0.25f * S;
        O[1] = (M[1] + M[3]) / S;
        O[2] = (M[2] + M[6]) / S;
    } else if (M[4] > M[8]) {
        const float S = static_cast<float>(std::sqrt(1.0 + M[4] - M[0] - M[8])) * 2;
        O[3] = (M[2] - M[6]) / S;
        O[0] = (M[1] + M[3]) / S;
        O[1] = 0.25f * S;
        O[2] = (M[5] + M[7]) / S;
    } else {
        const float S = static_cast<float>(std::sqrt(1.0 + M[8] - M[0] - M[4])) * 2;
        O[3] = (M[3] - M[1]) / S;
        O[0] = (M[2] + M[6]) / S;
        O[1] = (M[5] + M[7]) / S;
        O[2] = 0.25f * S;
    }
    std::memcpy(T.Orientation, O, 16);
    float SSNew[9];
    MatrixMultiply3x3(SSNew, Linear, SS(T));
    MatrixMultiply3x3(SS(T), SSNew, InverseLinear);
    T.Flags = IdentityFlags(T);
}

} // namespace varrow
