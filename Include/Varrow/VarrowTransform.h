// Placement records: translation, rotation and a 3x3 scale-shear kept apart, with identity flags.
#pragma once
#include <cstdint>

namespace varrow {

// The flags are single bits meant to be combined with OR, so all three parts together are 0x7.
enum transform_flags : uint32_t {
    PositionFlag = 0x1,
    OrientationFlag = 0x2,
    ScaleShearFlag = 0x4,
};

// Maps p to Position + R(Orientation) * (ScaleShear * p). Orientation is x, y, z, w;
// ScaleShear is row by row.
struct transform {
    // Flags stores transform_flags bits in a uint32_t, the enum's underlying type, which keeps the
    // field at 4 bytes.
    uint32_t Flags;
    float Position[3];
    float Orientation[4];
    float ScaleShear[3][3];
};
// Flags (4), Position (12), Orientation (16) and ScaleShear (36) sum to 68. bone, model and
// track_group embed this record, so any change in size would move their later fields.
static_assert(sizeof(transform) == 68, "transform record");

extern const float GlobalIdentity3x3[3][3];
extern const float GlobalZeroVector[3];
extern const float GlobalIdentityQuaternion[4];

void MakeIdentity(transform& Transform);
void ZeroTransform(transform& Transform);
// Position3, Orientation4 and ScaleShear9 point at 3, 4 and 9 floats, with Orientation in x, y, z,
// w order and ScaleShear row by row, as in the record.
void SetTransform(transform& Transform, const float* Position3, const float* Orientation4, const float* ScaleShear9);
void SetTransformWithIdentityCheck(transform& Transform, const float* Position3, const float* Orientation4,
                                   const float* ScaleShear9);
void ResetTransformFlags(transform& Transform);
float GetTransformDeterminant(const transform& Transform);
void Multiply(transform& Result, const transform& A, const transform& B);
void PreMultiplyBy(transform& Transform, const transform& A);
void PostMultiplyBy(transform& Transform, const transform& A);
void PreMultiplyByInverse(transform& Transform, const transform& A);
void BuildInverse(transform& Result, const transform& Source);
void LinearBlendTransform(transform& Result, const transform& A, float T, const transform& B);
void TransformPoint(float* Dest3, const transform& Transform, const float* Point3);
void TransformPointInPlace(float* Point3, const transform& Transform);
void TransformVector(float* Dest3, const transform& Transform, const float* Vector3);
void TransformVectorInPlace(float* Vector3, const transform& Transform);
void TransformVectorInPlaceTransposed(float* Vector3, const transform& Transform);
void BuildCompositeTransform4x4(const transform& Transform, float* Matrix16);
void BuildCompositeTransform4x3(const transform& Transform, float* Matrix12);
void BuildCompositeTransform(const transform& Transform, int32_t Stride, float* Out);
void SimilarityTransform(transform& Transform, const float* Affine3, const float* Linear9, const float* InverseLinear9);

// Small 3x3 and quaternion helpers shared by the runtime (row-by-row matrices).
void QuaternionToMatrix3x3(float* Out9, const float* Quaternion4);
// The digit in each parameter name is its float count: 4 for a quaternion, 9 for a row-by-row 3x3
// matrix, 3 for a vector.
void QuaternionMultiply(float* Out4, const float* A4, const float* B4);
void MatrixMultiply3x3(float* Out9, const float* A9, const float* B9);
void MatrixTranspose3x3(float* Out9, const float* A9);
bool MatrixInvert3x3(float* Out9, const float* A9);
void MatrixVector3x3(float* Out3, const float* A9, const float* V3);

} // namespace varrow

// This global alias is the name the exported interface uses for the record.
typedef varrow::transform varrow_transform;
