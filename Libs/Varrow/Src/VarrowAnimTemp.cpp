// TEMPORARY: weak stand-ins until the transform, type and allocator code lands.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "VarrowAnimBase.h"

namespace varrow {

// Zeroes the whole transform, Flags and Position included, then sets only the quaternion's w and
// the scale-shear diagonal to 1.
__attribute__((weak)) void MakeIdentity(transform& T) {
    std::memset(&T, 0, sizeof(T));
    T.Orientation[3] = 1;
    T.ScaleShear[0][0] = T.ScaleShear[1][1] = T.ScaleShear[2][2] = 1;
}

// Writes a column-major 4x4 matrix, so m[4*c + r] holds M[r][c] and the position sits in
// m[12..14]. The quaternion formula gives a rotation only for a unit quaternion, and the
// quaternion is not normalised here.
__attribute__((weak)) void BuildCompositeTransform4x4(const transform& T, float* m) {
    float x = T.Orientation[0], y = T.Orientation[1], z = T.Orientation[2], w = T.Orientation[3];
    float R[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                     {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                     {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    float M[3][3];
    // Without ScaleShearFlag the stored scale-shear is ignored even if it is not identity; with
    // it, M = R * ScaleShear.
    if (T.Flags & ScaleShearFlag) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                M[r][c] = R[r][0] * T.ScaleShear[0][c] + R[r][1] * T.ScaleShear[1][c] + R[r][2] * T.ScaleShear[2][c];
    } else {
        std::memcpy(M, R, sizeof(M));
    }
    for (int c = 0; c < 3; ++c) {
        m[4 * c + 0] = M[0][c];
        m[4 * c + 1] = M[1][c];
        m[4 * c + 2] = M[2][c];
        m[4 * c + 3] = 0;
    }
    m[12] = T.Position[0];
    m[13] = T.Position[1];
    m[14] = T.Position[2];
    m[15] = 1;
}

// Result.Flags is the union of both inputs' flags. A component flagged in neither input gets its
// identity value instead of a blend.
__attribute__((weak)) void LinearBlendTransform(transform& Result, const transform& A, float t, const transform& B) {
    float u = 1 - t;
    uint32_t Flags = A.Flags | B.Flags;
    Result.Flags = Flags;
    for (int i = 0; i < 3; ++i) Result.Position[i] = (Flags & PositionFlag) ? u * A.Position[i] + t * B.Position[i] : 0;
    if (Flags & OrientationFlag) {
        float d = 0;
        for (int i = 0; i < 4; ++i) d += A.Orientation[i] * B.Orientation[i];
        // Flips B when the dot product is negative so the blend takes the shorter arc. With A =
        // (0,0,0,1) and B = (0,0,0,-1), s = -t and q stays A instead of passing through zero.
        float s = d >= 0 ? t : -t;
        float q[4], L = 0;
        for (int i = 0; i < 4; ++i) {
            q[i] = u * A.Orientation[i] + s * B.Orientation[i];
            L += q[i] * q[i];
        }
        float Inv = float(1.0 / std::sqrt(double(L)));
        for (int i = 0; i < 4; ++i) Result.Orientation[i] = q[i] * Inv;
    } else {
        Result.Orientation[0] = Result.Orientation[1] = Result.Orientation[2] = 0;
        Result.Orientation[3] = 1;
    }
    float* r = ScaleShearOf(Result);
    const float* a = ScaleShearOf(A);
    const float* b = ScaleShearOf(B);
    // Indices 0, 4 and 8 of the nine floats are the diagonal of a row-major 3x3, so the unflagged
    // case writes the identity.
    for (int i = 0; i < 9; ++i) r[i] = (Flags & ScaleShearFlag) ? u * a[i] + t * b[i] : (i % 4 == 0 ? 1.0f : 0.0f);
}

// A Size of 0 becomes 1 and the alignment is raised to at least 16. The size is rounded up to a
// multiple of the alignment, as aligned_alloc requires: Alignment 4 with Size 20 allocates 32
// bytes at 16.
__attribute__((weak)) void* AllocateAligned(const char*, int32_t, int32_t Alignment, size_t Size) {
    if (Size == 0) Size = 1;
    size_t a = size_t(Alignment < 16 ? 16 : Alignment);
    return std::aligned_alloc(a, (size_t(Size) + a - 1) / a * a);
}
__attribute__((weak)) void Deallocate(const char*, int32_t, void* Block) { std::free(Block); }

__attribute__((weak)) log_callback GetLogCallback() { return nullptr; }

// Compares only the pointers; types are never compared by content or name here.
__attribute__((weak)) bool DataTypesAreEqualWithNames(const data_type_definition* A, const data_type_definition* B) {
    return A == B;
}

}  // namespace varrow
