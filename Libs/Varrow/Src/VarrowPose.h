// Local poses, world poses and skeleton lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "VarrowAnimBase.h"

namespace varrow {

// One per bone. Weight and Count sum the contributions. TraversalID records which accumulation
// pass last wrote the entry, so an entry from an earlier pass is replaced by its first new
// contribution, not added to.
struct local_pose_entry {
    float Weight;
    int32_t Count;
    transform Transform;
    int32_t TraversalID;
};
// Keeps every entry in an array at a multiple of 16 bytes.
static_assert(sizeof(local_pose_entry) % 16 == 0, "pose entries keep 16-byte alignment");

// An entry counts as started only when its TraversalID equals this pose's.
struct local_pose {
    int32_t BoneCount;
    local_pose_entry* Transforms;
    float FillThreshold;
    int32_t TraversalID;
    void* NextPose;
};

struct world_pose {
    int32_t BoneCount;
    float* WorldTransformBuffer;     // 16 floats per bone
    float* CompositeTransformBuffer; // 16 floats per bone, or null
};

// Chooses the sign of the orientation weight in AccumulateLocalVectors. Direct keeps it and Negate
// always flips it. NearRest flips it when the incoming quaternion points away from the bone's rest
// orientation. NearSum does the same against the running sum once the entry has started.
enum quaternion_mode {
    QuaternionModeDirect = 0,
    QuaternionModeNegate = 1,
    QuaternionModeNearRest = 2,
    QuaternionModeNearSum = 3
};

enum composite_flag { IncludeComposites = 0, ExcludeComposites = 1 };

extern const float GlobalIdentity4x4[16];

// Local poses
int32_t GetResultingLocalPoseSize(int32_t BoneCount);
local_pose* NewLocalPoseInPlace(int32_t BoneCount, void* Memory);
local_pose* NewLocalPose(int32_t BoneCount);
void FreeLocalPose(local_pose* Pose);
int32_t GetLocalPoseBoneCount(const local_pose& Pose);
local_pose_entry* GetLocalPoseOpaqueTransformArray(local_pose& Pose);
transform* GetLocalPoseTransform(local_pose& Pose, int32_t BoneIndex);
float GetLocalPoseFillThreshold(const local_pose& Pose);
void SetLocalPoseFillThreshold(local_pose& Pose, float Threshold);
void BeginLocalPoseAccumulation(local_pose& Pose, int32_t FirstBone, int32_t BoneCount, const int32_t* SparseBoneArray);
// Four-component dot product, used as the quaternion hemisphere test.
inline float PoseDot4(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// Adds Weight x T into a pose entry (the first contribution of a traversal replaces it), T given as
// its flags and its sixteen floats in a row (position, orientation, scale-shear) in four vectors;
// inline in the per-frame loops.
__attribute__((always_inline)) inline void AccumulateLocalVectors(local_pose& Pose, int32_t EntryIndex,
                                                                  int32_t BoneIndex, float Weight,
                                                                  const skeleton& Skeleton, int Mode, uint32_t Flags,
                                                                  const __m128* V)
{
    // EntryIndex picks the pose slot, while BoneIndex is used only to look up the rest
    // orientation.
    local_pose_entry& E = Pose.Transforms[EntryIndex];
    const bool Started = E.TraversalID == Pose.TraversalID;
    bool Negated = false; // the orientation's weight is -Weight
    if (Mode == QuaternionModeNegate) {
        Negated = true;
    } else if (Mode == QuaternionModeNearRest || Mode == QuaternionModeNearSum) {
        alignas(16) float Q[4];
        // The two shuffles gather floats 3 to 6 of the transform, the orientation (V[0] lane 3 and
        // V[1] lanes 0 to 2), into Q in order.
        _mm_store_ps(
            Q, _mm_shuffle_ps(_mm_shuffle_ps(V[0], V[1], _MM_SHUFFLE(0, 0, 3, 3)), V[1], _MM_SHUFFLE(2, 1, 2, 0)));
        const transform& R = Skeleton.Bones[BoneIndex].Transform;
        // Before the entry has started there is no sum yet, so NearSum also compares with the rest
        // orientation.
        const float* Other = Mode == QuaternionModeNearSum && Started ? E.Transform.Orientation : R.Orientation;
        // q and -q are the same rotation. Negating when the dot product is negative keeps
        // opposite-signed copies from cancelling in the sum.
        Negated = PoseDot4(Q, Other) < 0;
    }
    transform& D = E.Transform;
    // Four lanes at a time, each lane with its own weight (the orientation's lanes 3 to 6).  A first
    // contribution of weight 1 is T itself: multiplying by 1 leaves every value as it is.
    static_assert(offsetof(transform, Orientation) == offsetof(transform, Position) + 12 &&
                      offsetof(transform, ScaleShear) == offsetof(transform, Orientation) + 16,
                  "the transform's floats are in a row");
    const __m128 W = _mm_set1_ps(Weight);
    __m128 W0 = W, W1 = W;
    // For Weight 0.5, W0 becomes (0.5, 0.5, 0.5, -0.5) and W1 becomes (-0.5, -0.5, -0.5, 0.5).
    if (Negated) {
        // The sign of lanes 3 to 6 turned.
        W0 = _mm_xor_ps(W, _mm_setr_ps(0, 0, 0, -0.0f));
        W1 = _mm_xor_ps(W, _mm_setr_ps(-0.0f, -0.0f, -0.0f, 0));
    }
    float* DF = D.Position;
    if (Started) {
        // Flags are combined, so the entry keeps every part that any contribution supplied.
        D.Flags |= Flags;
        // Unaligned loads and stores, so the transform's alignment inside the entry is not relied
        // on.
        _mm_storeu_ps(DF, _mm_add_ps(_mm_loadu_ps(DF), _mm_mul_ps(W0, V[0])));
        _mm_storeu_ps(DF + 4, _mm_add_ps(_mm_loadu_ps(DF + 4), _mm_mul_ps(W1, V[1])));
        _mm_storeu_ps(DF + 8, _mm_add_ps(_mm_loadu_ps(DF + 8), _mm_mul_ps(W, V[2])));
        _mm_storeu_ps(DF + 12, _mm_add_ps(_mm_loadu_ps(DF + 12), _mm_mul_ps(W, V[3])));
        // The raw Weight is added even when the orientation used -Weight.
        E.Weight += Weight;
        E.Count += 1;
        return;
    }
    // A first contribution replaces flags, values, weight and count, and stamps the current pass's
    // ID.
    D.Flags = Flags;
    _mm_storeu_ps(DF, _mm_mul_ps(W0, V[0]));
    _mm_storeu_ps(DF + 4, _mm_mul_ps(W1, V[1]));
    _mm_storeu_ps(DF + 8, _mm_mul_ps(W, V[2]));
    _mm_storeu_ps(DF + 12, _mm_mul_ps(W, V[3]));
    E.Weight = Weight;
    E.Count = 1;
    E.TraversalID = Pose.TraversalID;
}

// Adds Weight x T into a pose entry (the first contribution of a traversal replaces it).
__attribute__((always_inline)) inline void AccumulateLocalTransform(local_pose& Pose, int32_t EntryIndex,
                                                                    int32_t BoneIndex, float Weight,
                                                                    const skeleton& Skeleton, int Mode,
                                                                    const transform& T)
{
    const float* TF = T.Position;
    // Loads the sixteen contiguous floats from Position onward as four unaligned vectors.
    const __m128 V[4] = {_mm_loadu_ps(TF), _mm_loadu_ps(TF + 4), _mm_loadu_ps(TF + 8), _mm_loadu_ps(TF + 12)};
    AccumulateLocalVectors(Pose, EntryIndex, BoneIndex, Weight, Skeleton, Mode, T.Flags, V);
}

void EndLocalPoseAccumulationLOD(local_pose& Pose, int32_t FirstBone, int32_t BoneCount, const skeleton& Skeleton,
                                 float AllowedError, const int32_t* SparseBoneArray);
void EndLocalPoseAccumulation(local_pose& Pose, int32_t FirstBone, int32_t BoneCount, const skeleton& Skeleton,
                              const int32_t* SparseBoneArray);
void BuildRestLocalPose(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, local_pose& Pose);
void CopyLocalPoseBoneCount(const local_pose& Src, local_pose& Dst, int32_t BoneStart, int32_t BoneCount);
void CopyLocalPose(const local_pose& Src, local_pose& Dst);
void LinearBlendRanged(local_pose& Into, const local_pose& From, const local_pose& To, int32_t BoneStart,
                       int32_t BoneCount, float Amount);
void LinearBlend(local_pose& Into, const local_pose& From, const local_pose& To, float Amount);
void GetWorldMatrixFromLocalPose(const skeleton& Skeleton, int32_t BoneIndex, const local_pose& Pose,
                                 const float* Offset4x4, float* Result4x4, const int32_t* SparseBoneArray,
                                 const int32_t* SparseBoneArrayReverse);
bool FindBoneByName(const skeleton* Skeleton, const char* Name, int32_t& BoneIndex);
bool FindBoneByNameLowercase(const skeleton* Skeleton, const char* Name, int32_t& BoneIndex);
int32_t GetBoneCountForLOD(const skeleton& Skeleton, float AllowedError);
int32_t SparseBoneArrayCreateSingleBone(const skeleton& Skeleton, int32_t BoneIndex, int32_t* SparseBoneArray,
                                        int32_t* SparseBoneArrayReverse);
int32_t SparseBoneArrayAddBone(const skeleton& Skeleton, int32_t BoneIndex, int32_t InitialCount,
                               int32_t* SparseBoneArray, int32_t* SparseBoneArrayReverse);
bool SparseBoneArrayIsValid(int32_t SkeletonBoneCount, int32_t BoneCount, const int32_t* SparseBoneArray,
                            const int32_t* SparseBoneArrayReverse);
void SparseBoneArrayExpand(const skeleton& Skeleton, const local_pose& SparsePose, int32_t SparseCount,
                           const int32_t* SparseBoneArray, const int32_t* SparseBoneArrayReverse, int32_t BoneCount,
                           local_pose& DensePose);
void SetGlobalLODFadingFactor(float Factor);
float GetGlobalLODFadingFactor();
void FindAllowedErrorNumbers(float AllowedError, float& End, float& Scaler);

// World poses
int32_t GetResultingWorldPoseSize(int32_t BoneCount, int CompositeFlag);
world_pose* NewWorldPoseInPlace(int32_t BoneCount, int CompositeFlag, void* Memory);
world_pose* NewWorldPose(int32_t BoneCount);
world_pose* NewWorldPoseNoComposite(int32_t BoneCount);
void FreeWorldPose(world_pose* Pose);
int32_t GetWorldPoseBoneCount(const world_pose& Pose);
float* GetWorldPose4x4(const world_pose& Pose, int32_t BoneIndex);
float* GetWorldPoseComposite4x4(const world_pose& Pose, int32_t BoneIndex);
float* GetWorldPose4x4Array(const world_pose& Pose);
float* GetWorldPoseComposite4x4Array(const world_pose& Pose);
void BuildWorldPoseNoCompositeLOD(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount,
                                  int32_t FirstValidLocalBone, int32_t ValidLocalBoneCount, const local_pose& Pose,
                                  const float* Offset4x4, world_pose& Result);
void BuildWorldPoseLOD(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, int32_t FirstValidLocalBone,
                       int32_t ValidLocalBoneCount, const local_pose& Pose, const float* Offset4x4, world_pose& Result);
void BuildWorldPose(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const local_pose& Pose,
                    const float* Offset4x4, world_pose& Result);
void BuildWorldPoseNoComposite(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const local_pose& Pose,
                               const float* Offset4x4, world_pose& Result);
void BuildWorldPoseComposites(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, world_pose& Result);
void BuildRestWorldPose(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const float* Offset4x4,
                        world_pose& Result);
void BuildWorldPoseSparse(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount,
                          const int32_t* SparseBoneArray, const int32_t* SparseBoneArrayReverse, const local_pose& Pose,
                          const float* Offset4x4, world_pose& Result);
void UpdateWorldPoseChildren(const skeleton& Skeleton, int32_t ParentBone, local_pose& Pose, const float* Offset4x4,
                             world_pose& Result);
void BuildCompositeBuffer(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const world_pose& Pose,
                          float* Buffer);
void BuildCompositeBufferTransposed(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount,
                                    const world_pose& Pose, float* Buffer);
void BuildIndexedCompositeBuffer(const skeleton& Skeleton, const world_pose& Pose, const int32_t* Indices,
                                 int32_t IndexCount, float* Buffer);
void BuildIndexedCompositeBufferTransposed(const skeleton& Skeleton, const world_pose& Pose, const int32_t* Indices,
                                           int32_t IndexCount, float* Buffer);
float* AllocateCompositeBuffer(int32_t BoneCount);
float* AllocateCompositeBufferTransposed(int32_t BoneCount);
void FreeCompositeBuffer(float* Buffer);

// Matrix products in the row-vector layout: Dest = A x B (A applied first).
void ColumnMatrixMultiply4x3(float* Dest, const float* A, const float* B);

typedef void world_builder(const transform& T, const float* Parent, float* Result);
typedef void composite_builder(const float* InverseWorld, const float* World, float* Result);
typedef void matrix_product(float* Dest, const float* A, const float* B);
// BuildBoneWorldMatrix calls the position-only and identity builders through these pointers, and
// uses the inline builders below for the other two cases.
extern world_builder* BuildFullWorldPoseOnly;
extern world_builder* BuildPositionOrientationWorldPoseOnly;
extern world_builder* BuildPositionWorldPoseOnly;
extern world_builder* BuildIdentityWorldPoseOnly;
extern composite_builder* BuildSingleCompositeFromWorldPose;
extern composite_builder* BuildSingleCompositeFromWorldPoseTranspose;
// BuildMeshBinding4x4Array forms its skinning matrices through this pointer.
extern matrix_product* ColumnMatrixMultiply4x3Impl;
extern matrix_product* ColumnMatrixMultiply4x3TransposeImpl;

// Rotation matrix of a unit quaternion, row-major; the same arithmetic as QuaternionToMatrix3x3.
inline void QuaternionMatrix3x3Inline(float* M, const float* Q)
{
    // The quaternion is not normalised here. For (0, 0, 0.7071, 0.7071), a quarter turn about z,
    // the rows come out as (0, -1, 0), (1, 0, 0) and (0, 0, 1).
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

// World matrix of a bone from its linear part M (row-major 3x3), its position and the parent's
// world matrix: the composite 4x4 of (M, Position) times Parent, with the same products and
// sums, in the same order, as BuildCompositeTransform4x4 followed by ColumnMatrixMultiply4x3.
// Parent is read whole before Result is written, so the two may be the same matrix.
inline void ComposeBoneWorld(const float* M, const float* Position, const float* Parent, float* Result)
{
#if defined(__SSE2__)
    const __m128 p0 = _mm_loadu_ps(Parent), p1 = _mm_loadu_ps(Parent + 4), p2 = _mm_loadu_ps(Parent + 8),
                 p3 = _mm_loadu_ps(Parent + 12);
    // All ones in lanes 0 to 2 and zero in lane 3, so every result row has its fourth column
    // cleared.
    const __m128 Keep = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    for (int Axis = 0; Axis < 3; ++Axis) {
        // Row Axis of the result takes column Axis of M (entries Axis, 3+Axis and 6+Axis) against
        // the parent's first three rows, so the row-major M enters transposed, as the row-vector
        // layout needs.
        __m128 r = _mm_mul_ps(_mm_set1_ps(M[Axis]), p0);
        r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(M[3 + Axis]), p1));
        r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(M[6 + Axis]), p2));
        _mm_storeu_ps(Result + 4 * Axis, _mm_and_ps(r, Keep));
    }
    // The translation row is Position times the parent's first three rows, plus the parent's
    // translation row.
    __m128 t = _mm_mul_ps(_mm_set1_ps(Position[0]), p0);
    t = _mm_add_ps(t, _mm_mul_ps(_mm_set1_ps(Position[1]), p1));
    t = _mm_add_ps(t, _mm_mul_ps(_mm_set1_ps(Position[2]), p2));
    t = _mm_add_ps(t, p3);
    // After masking, lane 3 is set to 1, making the last row (x, y, z, 1).
    _mm_storeu_ps(Result + 12, _mm_or_ps(_mm_and_ps(t, Keep), _mm_set_ps(1, 0, 0, 0)));
#else
    float P[16];
    std::memcpy(P, Parent, sizeof(P));
    for (int Axis = 0; Axis < 3; ++Axis) {
        for (int c = 0; c < 3; ++c)
            Result[4 * Axis + c] = M[Axis] * P[c] + M[3 + Axis] * P[4 + c] + M[6 + Axis] * P[8 + c];
        // The scalar path zeroes the fourth column and sets Result[15] to 1, matching the vector
        // mask.
        Result[4 * Axis + 3] = 0;
    }
    for (int c = 0; c < 3; ++c)
        Result[12 + c] = Position[0] * P[c] + Position[1] * P[4 + c] + Position[2] * P[8 + c] + P[12 + c];
    Result[15] = 1;
#endif
}

// Position and orientation only (scale-shear taken as the identity).
inline void BuildPositionOrientationWorldInline(const transform& T, const float* Parent, float* Result)
{
    // Scale-shear is ignored, so the linear part is the rotation alone.
    float M[9];
    QuaternionMatrix3x3Inline(M, T.Orientation);
    ComposeBoneWorld(M, T.Position, Parent, Result);
}

// Every part, the linear part being rotation times scale-shear.
inline void BuildFullWorldInline(const transform& T, const float* Parent, float* Result)
{
    float R[9], M[9];
    QuaternionMatrix3x3Inline(R, T.Orientation);
    // ScaleShear is read as nine contiguous floats, row-major.
    const float* S = &T.ScaleShear[0][0];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) M[3 * r + c] = R[3 * r] * S[c] + R[3 * r + 1] * S[3 + c] + R[3 * r + 2] * S[6 + c];
    ComposeBoneWorld(M, T.Position, Parent, Result);
}

// The builder a transform's flags allow.
inline void BuildBoneWorldMatrix(const transform& T, const float* Parent, float* Result)
{
    // The flags are tested from most to least complete. For example, Position plus Orientation
    // takes the position-orientation builder, and no flags takes the identity builder. A set
    // ScaleShearFlag always uses the full builder, which reads Orientation too.
    if (T.Flags & ScaleShearFlag)
        BuildFullWorldInline(T, Parent, Result);
    else if (T.Flags & OrientationFlag)
        BuildPositionOrientationWorldInline(T, Parent, Result);
    else if (T.Flags & PositionFlag)
        BuildPositionWorldPoseOnly(T, Parent, Result);
    else
        BuildIdentityWorldPoseOnly(T, Parent, Result);
}

} // namespace varrow
