// World poses: world matrices from local poses and composite (skinning) matrices.
#include <cstring>

#include "VarrowLog.h"
#include "VarrowPose.h"

namespace varrow {

// Identity in this file's layout: each matrix is four rows of four floats, the first three rows
// holding the axes and the last row (elements 12..14) the translation, with element 15 equal to 1.
// It returns a null offset as the root, and it fills every matrix of a new world pose.
const float GlobalIdentity4x4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

namespace {

inline uintptr_t Align16(uintptr_t a)
{
    // Rounds up to the next multiple of 16, for example 40 becomes 48 and 48 stays 48.
    return (a + 15) & ~uintptr_t(15);
}

// Multiplies two affine 4x3 matrices so that d = a then b: each axis row of a is mapped through
// b's 3x3, and a's translation row also gets b's translation added. The fourth column of the
// result is forced to (0, 0, 0, 1) whatever the inputs hold. With a equal to the identity, d
// equals b with its last column reset.
void ColumnMatrixMultiply4x3Impl_Generic(float* d, const float* a, const float* b)
{
#if defined(__SSE2__)
    // Each row of the result as a0 x b's row 0 + a1 x row 1 + a2 x row 2 (+ b's row 3), element by
    // element the sums below.
    const __m128 b0 = _mm_loadu_ps(b), b1 = _mm_loadu_ps(b + 4), b2 = _mm_loadu_ps(b + 8), b3 = _mm_loadu_ps(b + 12);
    // Lanes 0..2 set to all ones and lane 3 to zero, so and-ing a row with it clears its w
    // element.
    const __m128 Keep = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    __m128 Rows[4];
    for (int row = 0; row < 4; ++row) {
        __m128 r = _mm_mul_ps(_mm_set1_ps(a[4 * row]), b0);
        r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(a[4 * row + 1]), b1));
        r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(a[4 * row + 2]), b2));
        Rows[row] = _mm_and_ps(r, Keep);
    }
    // Only the translation row gets b's row 3 added, and its w lane is then set to 1 (the set-ps
    // argument order puts 1 in lane 3).
    Rows[3] = _mm_or_ps(_mm_and_ps(_mm_add_ps(Rows[3], b3), Keep), _mm_set_ps(1, 0, 0, 0));
    for (int row = 0; row < 4; ++row) _mm_storeu_ps(d + 4 * row, Rows[row]);
#else
    // Works in a temporary so that d may alias a or b without corrupting inputs that are still
    // being read.
    float r[16];
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            r[4 * row + c] = a[4 * row] * b[c] + a[4 * row + 1] * b[4 + c] + a[4 * row + 2] * b[8 + c];
    for (int c = 0; c < 3; ++c) r[12 + c] = a[12] * b[c] + a[13] * b[4 + c] + a[14] * b[8 + c] + b[12 + c];
    r[3] = r[7] = r[11] = 0;
    r[15] = 1;
    std::memcpy(d, r, sizeof(r));
#endif
}

// Dest's columns as rows: for each axis r, column r of A x B (three rows of four).
void ColumnMatrixMultiply4x3TransposeImpl_Generic(float* d, const float* a, const float* b)
{
    // The full product goes to a temporary first, so d may share memory with a or b.
    float m[16];
    ColumnMatrixMultiply4x3Impl_Generic(m, a, b);
    for (int r = 0; r < 3; ++r) {
        d[4 * r + 0] = m[r];
        d[4 * r + 1] = m[4 + r];
        d[4 * r + 2] = m[8 + r];
        d[4 * r + 3] = m[12 + r];
    }
}

// The world_builder entries all take a local transform, a parent world matrix and an output; the
// composite builders below take the inverse-world and world matrices.
void BuildFullWorldPoseOnly_Generic(const transform& T, const float* Parent, float* Result)
{
    BuildFullWorldInline(T, Parent, Result);
}

void BuildPositionOrientationWorldPoseOnly_Generic(const transform& T, const float* Parent, float* Result)
{
    BuildPositionOrientationWorldInline(T, Parent, Result);
}

// Keeps the parent's three axis rows unchanged and moves only the translation. The new translation
// is the local position taken through the parent, for example position (1,0,0) under a parent with
// identity axes and translation (0,5,0) gives (1,5,0).
void BuildPositionWorldPoseOnly_Generic(const transform& T, const float* P, float* Result)
{
    float x = T.Position[0], y = T.Position[1], z = T.Position[2];
    float t[3];
    // The translation is computed before anything is written, so Result may be the same array as
    // P.
    for (int c = 0; c < 3; ++c) t[c] = x * P[c] + y * P[4 + c] + z * P[8 + c] + P[12 + c];
    // memcpy on overlapping memory is undefined, so the copy is skipped when building in place.
    if (Result != P) std::memcpy(Result, P, sizeof(float) * 12);
    Result[12] = t[0];
    Result[13] = t[1];
    Result[14] = t[2];
    Result[15] = 1;
}

void BuildIdentityWorldPoseOnly_Generic(const transform&, const float* Parent, float* Result)
{
    // With an identity local transform, the world matrix is the parent's matrix exactly.
    if (Result != Parent) std::memcpy(Result, Parent, sizeof(float) * 16);
}

void BuildSingleCompositeFromWorldPose_Generic(const float* InverseWorld, const float* World, float* Result)
{
    ColumnMatrixMultiply4x3Impl(Result, InverseWorld, World);
}

void BuildSingleCompositeFromWorldPoseTranspose_Generic(const float* InverseWorld, const float* World, float* Result)
{
    ColumnMatrixMultiply4x3TransposeImpl(Result, InverseWorld, World);
}

// Gives the root matrix for a walk: the identity when no offset is given, the offset itself when
// it is 16-byte aligned, otherwise a copy in Scratch. Scratch must be 16-byte aligned and outlive
// every use of the returned pointer, which is why callers declare it alignas(16) on their own
// stack.
inline const float* AlignedOffset(const float* Offset, float* Scratch)
{
    if (!Offset) return GlobalIdentity4x4;
    if (reinterpret_cast<uintptr_t>(Offset) % 16 == 0) return Offset;
    std::memcpy(Scratch, Offset, sizeof(float) * 16);
    return Scratch;
}

} // namespace

// Every entry point below calls through these non-const pointers rather than the _Generic
// functions directly, so reassigning a pointer changes the behaviour of all callers at once.
world_builder* BuildFullWorldPoseOnly = BuildFullWorldPoseOnly_Generic;
world_builder* BuildPositionOrientationWorldPoseOnly = BuildPositionOrientationWorldPoseOnly_Generic;
world_builder* BuildPositionWorldPoseOnly = BuildPositionWorldPoseOnly_Generic;
world_builder* BuildIdentityWorldPoseOnly = BuildIdentityWorldPoseOnly_Generic;
composite_builder* BuildSingleCompositeFromWorldPose = BuildSingleCompositeFromWorldPose_Generic;
composite_builder* BuildSingleCompositeFromWorldPoseTranspose = BuildSingleCompositeFromWorldPoseTranspose_Generic;
matrix_product* ColumnMatrixMultiply4x3Impl = ColumnMatrixMultiply4x3Impl_Generic;
matrix_product* ColumnMatrixMultiply4x3TransposeImpl = ColumnMatrixMultiply4x3TransposeImpl_Generic;

void ColumnMatrixMultiply4x3(float* Dest, const float* A, const float* B)
{
    ColumnMatrixMultiply4x3Impl(Dest, A, B);
}

// Returns the size of one block holding the header, rounded up to 16, followed by the matrices.
// For example, 10 bones with composites need 20 matrices of 64 bytes, which is the rounded header
// plus 1280 bytes. Negative counts are treated as zero.
int32_t GetResultingWorldPoseSize(int32_t BoneCount, int CompositeFlag)
{
    if (BoneCount < 0) BoneCount = 0;
    size_t Matrices = size_t(BoneCount) * (CompositeFlag == IncludeComposites ? 2 : 1);
    return int32_t(Align16(sizeof(world_pose)) + Matrices * 16 * sizeof(float));
}

// Lays a world_pose out inside caller memory that is at least GetResultingWorldPoseSize bytes
// long. The composite matrices follow directly after the world matrices, so both share one block.
world_pose* NewWorldPoseInPlace(int32_t BoneCount, int CompositeFlag, void* Memory)
{
    if (!Memory) return nullptr;
    if (BoneCount < 0) BoneCount = 0;
    auto* Pose = static_cast<world_pose*>(Memory);
    Pose->BoneCount = BoneCount;
    Pose->WorldTransformBuffer =
        reinterpret_cast<float*>(reinterpret_cast<char*>(Memory) + Align16(sizeof(world_pose)));
    Pose->CompositeTransformBuffer =
        CompositeFlag == IncludeComposites ? Pose->WorldTransformBuffer + 16 * BoneCount : nullptr;
    // The layout still works if the matrices are unaligned, so misalignment is only warned about;
    // the composite-buffer builders later reject it with an error.
    if (reinterpret_cast<uintptr_t>(Pose->WorldTransformBuffer) % 16 != 0)
        AnimLog(WarningLogMessage, "Pose", "world_pose WorldTransformBuffer is unaligned");
    if (Pose->CompositeTransformBuffer && reinterpret_cast<uintptr_t>(Pose->CompositeTransformBuffer) % 16 != 0)
        AnimLog(WarningLogMessage, "Pose", "world_pose CompositeTransformBuffer is unaligned");
    // Every matrix starts as the identity, so a bone never built reads as a valid matrix.
    int Count = BoneCount * (Pose->CompositeTransformBuffer ? 2 : 1);
    // One loop covers both buffers, because the composite buffer starts right where the world
    // buffer ends.
    for (int i = 0; i < Count; ++i) std::memcpy(Pose->WorldTransformBuffer + 16 * i, GlobalIdentity4x4, 64);
    return Pose;
}

world_pose* NewWorldPose(int32_t BoneCount)
{
    // A 16-byte-aligned block plus the header rounded to 16 puts the world matrices on a 16-byte
    // boundary.
    void* Memory = VarrowAnimAllocate(16, GetResultingWorldPoseSize(BoneCount, IncludeComposites));
    return Memory ? NewWorldPoseInPlace(BoneCount, IncludeComposites, Memory) : nullptr;
}

world_pose* NewWorldPoseNoComposite(int32_t BoneCount)
{
    void* Memory = VarrowAnimAllocate(16, GetResultingWorldPoseSize(BoneCount, ExcludeComposites));
    return Memory ? NewWorldPoseInPlace(BoneCount, ExcludeComposites, Memory) : nullptr;
}

void FreeWorldPose(world_pose* Pose)
{
    // Header and matrices form one allocation, so a single free releases all of them.
    if (Pose) VarrowAnimFree(Pose);
}

int32_t GetWorldPoseBoneCount(const world_pose& Pose)
{
    return Pose.BoneCount;
}
float* GetWorldPose4x4(const world_pose& Pose, int32_t BoneIndex)
{
    // Returns null for an out-of-range index instead of a pointer past the buffer.
    if (BoneIndex < 0 || BoneIndex >= Pose.BoneCount) return nullptr;
    return Pose.WorldTransformBuffer + 16 * BoneIndex;
}
float* GetWorldPoseComposite4x4(const world_pose& Pose, int32_t BoneIndex)
{
    // Also returns null for poses made without composites.
    if (!Pose.CompositeTransformBuffer || BoneIndex < 0 || BoneIndex >= Pose.BoneCount) return nullptr;
    return Pose.CompositeTransformBuffer + 16 * BoneIndex;
}
float* GetWorldPose4x4Array(const world_pose& Pose)
{
    return Pose.WorldTransformBuffer;
}
float* GetWorldPoseComposite4x4Array(const world_pose& Pose)
{
    return Pose.CompositeTransformBuffer;
}

namespace {
// Whether BuildBoneWorldMatrix takes the position-orientation builder for a transform.
inline bool PositionOrientationOnly(const transform& T)
{
    // True only when the orientation flag is set and the scale/shear flag is clear; the position
    // flag plays no part. For example, Orientation|Position gives true, Orientation|ScaleShear
    // gives false, and no flags at all gives false.
    return (T.Flags & (ScaleShearFlag | OrientationFlag)) == OrientationFlag;
}

// BuildPositionOrientationWorldInline for bones First .. First + 3 (each one's parent before it):
// the rotations of the four quaternions on four lanes, then each bone's rows onto its parent.
void BuildFourPositionOrientation(const skeleton& Skeleton, int32_t First, const local_pose& Pose, const float* Root,
                                  world_pose& Result)
{
    // Each orientation is loaded as (x, y, z, w); after the transpose, x holds the four bones' x
    // components, and likewise for y, z and w.
    const local_pose_entry* E = Pose.Transforms + First;
    __m128 x = _mm_loadu_ps(E[0].Transform.Orientation), y = _mm_loadu_ps(E[1].Transform.Orientation),
           z = _mm_loadu_ps(E[2].Transform.Orientation), w = _mm_loadu_ps(E[3].Transform.Orientation);
    _MM_TRANSPOSE4_PS(x, y, z, w);
    // QuaternionMatrix3x3Inline's arithmetic, lane by lane.
    const __m128 One = _mm_set1_ps(1.0f), Two = _mm_set1_ps(2.0f);
    auto Mul = [](__m128 a, __m128 b) { return _mm_mul_ps(a, b); };
    // A row-major 3x3 rotation for each lane, with M[r*3 + c] holding row r, column c.
    __m128 M[9] = {_mm_sub_ps(One, Mul(Two, _mm_add_ps(Mul(y, y), Mul(z, z)))),
                   Mul(Two, _mm_sub_ps(Mul(x, y), Mul(z, w))),
                   Mul(Two, _mm_add_ps(Mul(x, z), Mul(y, w))),
                   Mul(Two, _mm_add_ps(Mul(x, y), Mul(z, w))),
                   _mm_sub_ps(One, Mul(Two, _mm_add_ps(Mul(x, x), Mul(z, z)))),
                   Mul(Two, _mm_sub_ps(Mul(y, z), Mul(x, w))),
                   Mul(Two, _mm_sub_ps(Mul(x, z), Mul(y, w))),
                   Mul(Two, _mm_add_ps(Mul(y, z), Mul(x, w))),
                   _mm_sub_ps(One, Mul(Two, _mm_add_ps(Mul(x, x), Mul(y, y))))};
    // Columns of M per bone: Axis k of bone j is (M[k], M[3 + k], M[6 + k]) of lane j.
    __m128 Zero = _mm_setzero_ps();
    // After the transpose, Columns[k][j] is (M[k], M[3+k], M[6+k], 0) for lane j, which is bone
    // j's axis k as one vector.
    __m128 Columns[3][4];
    for (int k = 0; k < 3; ++k) {
        __m128 a = M[k], b = M[3 + k], c = M[6 + k], d = Zero;
        _MM_TRANSPOSE4_PS(a, b, c, d);
        Columns[k][0] = a;
        Columns[k][1] = b;
        Columns[k][2] = c;
        Columns[k][3] = d;
    }
    const __m128 Keep = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 Last = _mm_set_ps(1, 0, 0, 0);
    for (int j = 0; j < 4; ++j) {
        const int32_t i = First + j;
        const int32_t p = Skeleton.Bones[i].ParentIndex;
        // Bones are written in order j = 0..3, so a parent inside the same group of four is
        // already complete when its child reads it. A parent index that is negative or not lower
        // than the child's falls back to the root.
        const float* Parent = (p >= 0 && p < i) ? Result.WorldTransformBuffer + 16 * p : Root;
        float* Out = Result.WorldTransformBuffer + 16 * i;
        const __m128 p0 = _mm_loadu_ps(Parent), p1 = _mm_loadu_ps(Parent + 4), p2 = _mm_loadu_ps(Parent + 8),
                     p3 = _mm_loadu_ps(Parent + 12);
        // Output axis row k is axis k's x, y and z multiplied by the parent's three axis rows; the
        // parent's translation is excluded and the w lane is cleared.
        for (int k = 0; k < 3; ++k) {
            const __m128 c = Columns[k][j];
            __m128 r = _mm_mul_ps(_mm_shuffle_ps(c, c, 0x00), p0);
            r = _mm_add_ps(r, _mm_mul_ps(_mm_shuffle_ps(c, c, 0x55), p1));
            r = _mm_add_ps(r, _mm_mul_ps(_mm_shuffle_ps(c, c, 0xAA), p2));
            _mm_storeu_ps(Out + 4 * k, _mm_and_ps(r, Keep));
        }
        // The position always goes through the parent, whatever the position flag holds, so this
        // batch path matches the scalar builder only for the flag mix that PositionOrientationOnly
        // admits.
        const float* Position = E[j].Transform.Position;
        __m128 t = _mm_mul_ps(_mm_set1_ps(Position[0]), p0);
        t = _mm_add_ps(t, _mm_mul_ps(_mm_set1_ps(Position[1]), p1));
        t = _mm_add_ps(t, _mm_mul_ps(_mm_set1_ps(Position[2]), p2));
        t = _mm_add_ps(t, p3);
        _mm_storeu_ps(Out + 12, _mm_or_ps(_mm_and_ps(t, Keep), Last));
    }
}

// Builds world matrices for bones in [FirstBone, OnePastLastBone) in index order. A bone below
// OnePastLastValidLocalBone uses its local pose entry; other bones, and every bone when Pose is
// null, use the skeleton's rest transform. The index order is what lets each bone read its
// parent's finished matrix.
void Walk(const skeleton& Skeleton, int32_t FirstBone, int32_t OnePastLastBone, int32_t OnePastLastValidLocalBone,
          const local_pose* Pose, const float* Root, world_pose& Result)
{
    for (int32_t i = FirstBone; i < OnePastLastBone;) {
        // The batch of four is taken only when all four bones are inside the range and have local
        // entries, and all four transforms pass PositionOrientationOnly; otherwise one bone is
        // built at a time.
        if (Pose && i + 4 <= OnePastLastBone && i + 4 <= OnePastLastValidLocalBone) {
            const local_pose_entry* E = Pose->Transforms + i;
            if (PositionOrientationOnly(E[0].Transform) && PositionOrientationOnly(E[1].Transform) &&
                PositionOrientationOnly(E[2].Transform) && PositionOrientationOnly(E[3].Transform)) {
                BuildFourPositionOrientation(Skeleton, i, *Pose, Root, Result);
                i += 4;
                continue;
            }
        }
        const bone& Bone = Skeleton.Bones[i];
        int32_t p = Bone.ParentIndex;
        const float* Parent = (p >= 0 && p < i) ? Result.WorldTransformBuffer + 16 * p : Root;
        const transform& T = (Pose && i < OnePastLastValidLocalBone) ? Pose->Transforms[i].Transform : Bone.Transform;
        BuildBoneWorldMatrix(T, Parent, Result.WorldTransformBuffer + 16 * i);
        ++i;
    }
}

// Reads the world matrices, so it must run after they have been built for the same range. Each
// bone's Matrix16 goes in as the InverseWorld argument.
void Composites(const skeleton& Skeleton, int32_t FirstBone, int32_t OnePastLastBone, world_pose& Result)
{
    for (int32_t i = FirstBone; i < OnePastLastBone; ++i)
        BuildSingleCompositeFromWorldPose(Matrix16(Skeleton.Bones[i]), Result.WorldTransformBuffer + 16 * i,
                                          Result.CompositeTransformBuffer + 16 * i);
}

// Accepts a range only if it lies within both the skeleton and the result. The log names FirstBone
// when the start is negative, and otherwise names the end of the range, against the smaller of the
// two bone counts.
bool BoneRangeOk(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const world_pose& Result)
{
    const int32_t End = FirstBone + BoneCount;
    if (FirstBone >= 0 && BoneCount >= 0 && End <= Skeleton.BoneCount && End <= Result.BoneCount) return true;
    const int32_t Limit = Skeleton.BoneCount < Result.BoneCount ? Skeleton.BoneCount : Result.BoneCount;
    if (FirstBone < 0)
        AnimLog(ErrorLogMessage, "Pose", "%s %d is out of range [%d, %d]", "FirstBone", FirstBone, 0, Limit);
    else
        AnimLog(ErrorLogMessage, "Pose", "%s %d is out of range [%d, %d]", "OnePastLastBone", End, FirstBone, Limit);
    return false;
}

// The walk's two ranges: the valid local entries and the bones built.
bool WalkRangesOk(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, int32_t OnePastLastValid,
                  const local_pose& Pose, const world_pose& Result)
{
    // The valid end may be as large as the local pose's bone count, and zero means no entry is
    // used.
    if (OnePastLastValid < 0 || OnePastLastValid > Pose.BoneCount) {
        AnimLog(ErrorLogMessage, "Pose", "%s %d is out of range [%d, %d]", "OnePastLastValidLocalBone",
                OnePastLastValid, 0, Pose.BoneCount);
        return false;
    }
    return BoneRangeOk(Skeleton, FirstBone, BoneCount, Result);
}

// The world matrices read and the buffer written by the composite-buffer builders.
bool BuffersAligned(const world_pose& Pose, const float* Buffer)
{
    // Checks the world buffer first, so only the first failure is logged.
    const char* Failed = reinterpret_cast<uintptr_t>(Pose.WorldTransformBuffer) % 16 ? "IS_ALIGNED_16(WorldBuffer)"
                         : reinterpret_cast<uintptr_t>(Buffer) % 16                  ? "IS_ALIGNED_16(CompositeBuffer)"
                                                                                     : nullptr;
    if (Failed) AnimLog(ErrorLogMessage, "Pose", "%s was not true", Failed);
    return !Failed;
}

bool CompositeBoneCountOk(int32_t BoneCount)
{
    // Zero or negative counts are rejected before allocating.
    if (BoneCount > 0) return true;
    AnimLog(ErrorLogMessage, "Pose", "%s was not true", "BoneCount > 0");
    return false;
}
} // namespace

void BuildWorldPoseNoCompositeLOD(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount,
                                  int32_t FirstValidLocalBone, int32_t ValidLocalBoneCount, const local_pose& Pose,
                                  const float* Offset4x4, world_pose& Result)
{
    // Bones at or above this index take the skeleton's rest transform instead of a local entry.
    int32_t OnePastLastValid = FirstValidLocalBone + ValidLocalBoneCount;
    if (!WalkRangesOk(Skeleton, FirstBone, BoneCount, OnePastLastValid, Pose, Result)) return;
    alignas(16) float Scratch[16];
    Walk(Skeleton, FirstBone, FirstBone + BoneCount, OnePastLastValid, &Pose, AlignedOffset(Offset4x4, Scratch),
         Result);
}

void BuildWorldPoseLOD(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, int32_t FirstValidLocalBone,
                       int32_t ValidLocalBoneCount, const local_pose& Pose, const float* Offset4x4, world_pose& Result)
{
    // This check runs before the call below so that an invalid range returns before the composites
    // are built; the call below repeats the check.
    if (!WalkRangesOk(Skeleton, FirstBone, BoneCount, FirstValidLocalBone + ValidLocalBoneCount, Pose, Result)) return;
    BuildWorldPoseNoCompositeLOD(Skeleton, FirstBone, BoneCount, FirstValidLocalBone, ValidLocalBoneCount, Pose,
                                 Offset4x4, Result);
    // The composites come second because they read the world matrices that have just been written.
    if (Result.CompositeTransformBuffer) Composites(Skeleton, FirstBone, FirstBone + BoneCount, Result);
}

void BuildWorldPose(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const local_pose& Pose,
                    const float* Offset4x4, world_pose& Result)
{
    // Every bone in the built range counts as having a valid local entry.
    BuildWorldPoseLOD(Skeleton, FirstBone, BoneCount, FirstBone, BoneCount, Pose, Offset4x4, Result);
}

void BuildWorldPoseNoComposite(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const local_pose& Pose,
                               const float* Offset4x4, world_pose& Result)
{
    BuildWorldPoseNoCompositeLOD(Skeleton, FirstBone, BoneCount, FirstBone, BoneCount, Pose, Offset4x4, Result);
}

void BuildWorldPoseComposites(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, world_pose& Result)
{
    if (!Result.CompositeTransformBuffer) {
        AnimLog(ErrorLogMessage, "Pose", "%s is not allowed to be NULL", "Result.CompositeTransformBuffer");
        return;
    }
    if (!BoneRangeOk(Skeleton, FirstBone, BoneCount, Result)) return;
    Composites(Skeleton, FirstBone, FirstBone + BoneCount, Result);
}

void BuildRestWorldPose(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const float* Offset4x4,
                        world_pose& Result)
{
    if (!BoneRangeOk(Skeleton, FirstBone, BoneCount, Result)) return;
    alignas(16) float Scratch[16];
    // With no pose and a valid end of 0, every bone uses its rest transform and the batch path is
    // never taken.
    Walk(Skeleton, FirstBone, FirstBone + BoneCount, 0, nullptr, AlignedOffset(Offset4x4, Scratch), Result);
    if (Result.CompositeTransformBuffer) Composites(Skeleton, FirstBone, FirstBone + BoneCount, Result);
}

float* AllocateCompositeBuffer(int32_t BoneCount)
{
    if (!CompositeBoneCountOk(BoneCount)) return nullptr;
    // Sixteen floats per bone; the transposed form below uses twelve (three rows of four). For
    // example, 10 bones take 640 bytes here and 480 bytes transposed.
    return static_cast<float*>(VarrowAnimAllocate(16, BoneCount * 16 * int(sizeof(float))));
}

float* AllocateCompositeBufferTransposed(int32_t BoneCount)
{
    if (!CompositeBoneCountOk(BoneCount)) return nullptr;
    return static_cast<float*>(VarrowAnimAllocate(16, BoneCount * 12 * int(sizeof(float))));
}

void FreeCompositeBuffer(float* Buffer)
{
    if (Buffer) VarrowAnimFree(Buffer);
}

} // namespace varrow

namespace varrow {

// Builds like Walk, but the local entry for bone i is SparseBoneArrayReverse[i]. An entry that is
// negative or at least Pose.BoneCount selects the rest transform; for example, a reverse value of
// 2 for bone 5 makes bone 5 use Pose.Transforms[2].
void BuildWorldPoseSparse(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const int32_t*,
                          const int32_t* SparseBoneArrayReverse, const local_pose& Pose, const float* Offset4x4,
                          world_pose& Result)
{
    if (!BoneRangeOk(Skeleton, FirstBone, BoneCount, Result) || !SparseBoneArrayReverse) return;
    alignas(16) float Scratch[16];
    const float* Root = AlignedOffset(Offset4x4, Scratch);
    for (int32_t i = FirstBone; i < FirstBone + BoneCount; ++i) {
        const bone& Bone = Skeleton.Bones[i];
        int32_t p = Bone.ParentIndex;
        const float* Parent = (p >= 0 && p < i) ? Result.WorldTransformBuffer + 16 * p : Root;
        int32_t Entry = SparseBoneArrayReverse[i];
        const transform& T = (Entry >= 0 && Entry < Pose.BoneCount) ? Pose.Transforms[Entry].Transform : Bone.Transform;
        BuildBoneWorldMatrix(T, Parent, Result.WorldTransformBuffer + 16 * i);
    }
    if (Result.CompositeTransformBuffer) Composites(Skeleton, FirstBone, FirstBone + BoneCount, Result);
}

// Rebuilds ParentBone and every bone that descends from it in a single forward pass. A bone is
// rebuilt when its parent carries this call's stamp, which reaches all descendants because a
// parent's index is lower than its child's. For example, with ParentBone 2, bone 3 (parent 2) and
// bone 4 (parent 3) are rebuilt, while bone 5 (parent 0) is left alone.
void UpdateWorldPoseChildren(const skeleton& Skeleton, int32_t ParentBone, local_pose& Pose, const float* Offset4x4,
                             world_pose& Result)
{
    const int32_t n = Skeleton.BoneCount;
    if (ParentBone < 0 || ParentBone >= n) {
        AnimLog(ErrorLogMessage, "Pose", "%s %d is out of range [0, %d)", "ParentBone", ParentBone, n);
        return;
    }
    // Every bone rebuilt must have a local entry and a world matrix.
    const int32_t Limit = n < Pose.BoneCount ? (n < Result.BoneCount ? n : Result.BoneCount)
                                             : (Pose.BoneCount < Result.BoneCount ? Pose.BoneCount : Result.BoneCount);
    // Nothing is rebuilt when ParentBone has no local entry or no world slot.
    if (ParentBone >= Limit) return;
    alignas(16) float Scratch[16];
    const float* Root = AlignedOffset(Offset4x4, Scratch);
    // A new stamp each call, so marks left by earlier calls never match.
    const int32_t Stamp = ++Pose.TraversalID;
    auto Rebuild = [&](int32_t i) {
        int32_t p = Skeleton.Bones[i].ParentIndex;
        const float* Parent = (p >= 0 && p < i) ? Result.WorldTransformBuffer + 16 * p : Root;
        BuildBoneWorldMatrix(Pose.Transforms[i].Transform, Parent, Result.WorldTransformBuffer + 16 * i);
        Pose.Transforms[i].TraversalID = Stamp;
    };
    Rebuild(ParentBone);
    for (int32_t i = ParentBone + 1; i < Limit; ++i) {
        int32_t p = Skeleton.Bones[i].ParentIndex;
        if (p >= 0 && p < i && Pose.Transforms[p].TraversalID == Stamp) Rebuild(i);
    }
    // Composites are recomputed for every bone from ParentBone to the end of the skeleton, not
    // just the rebuilt ones, and only when the result holds all of the skeleton's bones.
    if (Result.CompositeTransformBuffer && n <= Result.BoneCount) Composites(Skeleton, ParentBone, n, Result);
}

void BuildCompositeBuffer(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const world_pose& Pose,
                          float* Buffer)
{
    // Slots are indexed by bone number, so Buffer must hold End matrices even though the first
    // FirstBone slots are never written.
    if (!Buffer || FirstBone < 0 || BoneCount < 0) return;
    int32_t End = FirstBone + BoneCount;
    if (End > Skeleton.BoneCount || End > Pose.BoneCount) return;
    if (!BuffersAligned(Pose, Buffer)) return;
    for (int32_t i = FirstBone; i < End; ++i)
        BuildSingleCompositeFromWorldPose(Matrix16(Skeleton.Bones[i]), Pose.WorldTransformBuffer + 16 * i,
                                          Buffer + 16 * i);
}

void BuildCompositeBufferTransposed(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount,
                                    const world_pose& Pose, float* Buffer)
{
    if (!Buffer || FirstBone < 0 || BoneCount < 0) return;
    int32_t End = FirstBone + BoneCount;
    if (End > Skeleton.BoneCount || End > Pose.BoneCount) return;
    if (!BuffersAligned(Pose, Buffer)) return;
    // The stride is 12 floats, matching AllocateCompositeBufferTransposed.
    for (int32_t i = FirstBone; i < End; ++i)
        BuildSingleCompositeFromWorldPoseTranspose(Matrix16(Skeleton.Bones[i]), Pose.WorldTransformBuffer + 16 * i,
                                                   Buffer + 12 * i);
}

// Output slot k holds the composite of bone Indices[k], so the buffer is packed by position in the
// list, not by bone number.
void BuildIndexedCompositeBuffer(const skeleton& Skeleton, const world_pose& Pose, const int32_t* Indices,
                                 int32_t IndexCount, float* Buffer)
{
    if (!Buffer || !Indices || IndexCount < 0) return;
    if (IndexCount > Skeleton.BoneCount || IndexCount > Pose.BoneCount) return;
    if (!BuffersAligned(Pose, Buffer)) return;
    for (int32_t k = 0; k < IndexCount; ++k) {
        int32_t i = Indices[k];
        // An invalid index is skipped, which leaves slot k unchanged instead of stopping the loop.
        if (i < 0 || i >= Skeleton.BoneCount || i >= Pose.BoneCount) continue;
        BuildSingleCompositeFromWorldPose(Matrix16(Skeleton.Bones[i]), Pose.WorldTransformBuffer + 16 * i,
                                          Buffer + 16 * k);
    }
}

void BuildIndexedCompositeBufferTransposed(const skeleton& Skeleton, const world_pose& Pose, const int32_t* Indices,
                                           int32_t IndexCount, float* Buffer)
{
    if (!Buffer || !Indices || IndexCount < 0) return;
    if (IndexCount > Skeleton.BoneCount || IndexCount > Pose.BoneCount) return;
    if (!BuffersAligned(Pose, Buffer)) return;
    for (int32_t k = 0; k < IndexCount; ++k) {
        int32_t i = Indices[k];
        // Same rule as the untransposed form, with a stride of 12 floats per slot.
        if (i < 0 || i >= Skeleton.BoneCount || i >= Pose.BoneCount) continue;
        BuildSingleCompositeFromWorldPoseTranspose(Matrix16(Skeleton.Bones[i]), Pose.WorldTransformBuffer + 16 * i,
                                                   Buffer + 12 * k);
    }
}

} // namespace varrow
