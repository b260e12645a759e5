// Less common local-pose operations: poses from world poses, attachment offsets, modulation,
// skeleton-relative transforms, bone lookup by rule and skeleton allocation.
#include <cmath>
#include <cstring>

#include "VarrowAnimBinding.h"
#include "VarrowPose.h"
#include "VarrowPoseExtra.h"

namespace varrow {

namespace {

// Column-vector 3x3 (row by row) of a row-vector 4x4 matrix.
void Linear3x3(const float* m, float* a)
{
    // Transposes the upper-left 3x3 while repacking it, so a[3*r+c] takes m[4*c+r]; for example
    // a[1] (row 0, column 1) reads m[4] (row 1, column 0).
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a[3 * r + c] = m[4 * c + r];
}

// Reads a row-major 3x3 in m[0..8] and writes a unit quaternion with the scalar part in q[3] and
// the vector part in q[0..2].
void QuaternionFromMatrix(const float* m, float* q)
{
    float Trace = m[0] + m[4] + m[8];
    // The branch is picked by the trace, then by the largest diagonal entry, so the root s stays
    // large and the divisions stay well-conditioned; for the identity, Trace is 3, s is 4 and q
    // comes out as (0, 0, 0, 1).
    if (Trace > 0) {
        float s = std::sqrt(Trace + 1.0f) * 2;
        q[3] = 0.25f * s;
        q[0] = (m[7] - m[5]) / s;
        q[1] = (m[2] - m[6]) / s;
        q[2] = (m[3] - m[1]) / s;
    } else if (m[0] > m[4] && m[0] > m[8]) {
        float s = std::sqrt(1.0f + m[0] - m[4] - m[8]) * 2;
        q[3] = (m[7] - m[5]) / s;
        q[0] = 0.25f * s;
        q[1] = (m[1] + m[3]) / s;
        q[2] = (m[2] + m[6]) / s;
    } else if (m[4] > m[8]) {
        float s = std::sqrt(1.0f + m[4] - m[0] - m[8]) * 2;
        q[3] = (m[2] - m[6]) / s;
        q[0] = (m[1] + m[3]) / s;
        q[1] = 0.25f * s;
        q[2] = (m[5] + m[7]) / s;
    } else {
        float s = std::sqrt(1.0f + m[8] - m[0] - m[4]) * 2;
        q[3] = (m[3] - m[1]) / s;
        q[0] = (m[2] + m[6]) / s;
        q[1] = (m[5] + m[7]) / s;
        q[2] = 0.25f * s;
    }
    float L = float(std::sqrt(double(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3])));
    for (int i = 0; i < 4; ++i) q[i] /= L;
}

// A = Q S with Q a rotation and S the remaining scale-shear; false when it does not converge.
bool PolarDecompose(const float* A, float Tolerance, float* Q, float* S)
{
    // Newton iteration toward the nearest rotation: each step averages Q with the inverse of its
    // transpose, for at most 64 steps. For A = 2I the diagonal goes 2, 1.25, 1.025, 1.0003, then
    // about 1, and the loop ends once a step moves the nine entries by less than Tolerance in
    // total, leaving S = 2I.
    std::memcpy(Q, A, sizeof(float) * 9);
    bool Converged = false;
    for (int Step = 0; Step < 64 && !Converged; ++Step) {
        float T[9], InvT[9];
        MatrixTranspose3x3(T, Q);
        // A singular iterate ends the loop with Converged still false; S is still computed from
        // the Q reached so far.
        if (!MatrixInvert3x3(InvT, T)) break;
        float Next[9], Change = 0;
        for (int i = 0; i < 9; ++i) {
            Next[i] = 0.5f * (Q[i] + InvT[i]);
            Change += std::fabs(Next[i] - Q[i]);
        }
        std::memcpy(Q, Next, sizeof(Next));
        Converged = Change < Tolerance;
    }
    float Qt[9];
    MatrixTranspose3x3(Qt, Q);
    // S = Q^T A, which equals Q^-1 A while Q is orthogonal, so Q S gives back A.
    MatrixMultiply3x3(S, Qt, A);
    return Converged;
}

// Inverts a row-vector affine 4x4 (translation in m[12..14]) through its 3x3 part; a singular 3x3
// yields the identity instead.
void AffineInverse(const float* m, float* r)
{
    float a[9], Inv[9];
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) a[3 * row + c] = m[4 * row + c];
    if (!MatrixInvert3x3(Inv, a)) {
        std::memcpy(r, GlobalIdentity4x4, sizeof(float) * 16);
        return;
    }
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) r[4 * row + c] = Inv[3 * row + c];
        r[4 * row + 3] = 0;
    }
    // The new translation is minus the old one multiplied, as a row vector, by the inverted 3x3; a
    // pure translation (5, 0, 0) becomes (-5, 0, 0).
    for (int c = 0; c < 3; ++c) r[12 + c] = -(m[12] * Inv[c] + m[13] * Inv[3 + c] + m[14] * Inv[6 + c]);
    r[15] = 1;
}

// The half-open range [First, First + Count) must fit the skeleton, the result pose and the world
// pose; Count 0 passes whenever First is not negative and within all three counts.
bool RangeOk(const skeleton& Skeleton, const local_pose& Result, const world_pose& World, int32_t First, int32_t Count)
{
    int32_t End = First + Count;
    return First >= 0 && Count >= 0 && End <= Skeleton.BoneCount && End <= Result.BoneCount && End <= World.BoneCount;
}

void LocalMatrix(const skeleton& Skeleton, const world_pose& World, const float* Offset, int32_t b, float* Local)
{
    int32_t p = Skeleton.Bones[b].ParentIndex;
    // A parent index that is negative or not below b counts as no parent, so such a bone is made
    // relative to Offset, or to the identity when Offset is null.
    const float* Parent =
        (p >= 0 && p < b) ? World.WorldTransformBuffer + 16 * p : (Offset ? Offset : GlobalIdentity4x4);
    alignas(16) float Inverse[16];
    AffineInverse(Parent, Inverse);
    ColumnMatrixMultiply4x3(Local, World.WorldTransformBuffer + 16 * b, Inverse);
}

} // namespace

void LocalPoseFromWorldPose(const skeleton* Skeleton, local_pose* Result, const world_pose& World,
                            const float* Offset4x4, int32_t FirstBone, int32_t BoneCount)
{
    if (!Skeleton || !Result || !RangeOk(*Skeleton, *Result, World, FirstBone, BoneCount)) return;
    for (int32_t b = FirstBone + BoneCount - 1; b >= 0; --b) {
        alignas(16) float Local[16];
        LocalMatrix(*Skeleton, World, Offset4x4, b, Local);
        float A[9], Q[9], S[9], q[4];
        Linear3x3(Local, A);
        // A decomposition that does not converge only logs a warning; the Q and S it reached are
        // still stored.
        if (!PolarDecompose(A, 1e-5f, Q, S))
            AnimLog(WarningLogMessage, "Pose", "Unable to accurately decompose MAX transform Q");
        QuaternionFromMatrix(Q, q);
        // Local + 12 is the translation row of the local matrix; it is stored together with the
        // quaternion from Q and the scale-shear S.
        SetTransformWithIdentityCheck(Result->Transforms[b].Transform, Local + 12, q, S);
    }
}

void LocalPoseFromWorldPoseNoScale(const skeleton* Skeleton, local_pose* Result, const world_pose& World,
                                   const float* Offset4x4, int32_t FirstBone, int32_t BoneCount)
{
    if (!Skeleton || !Result || !RangeOk(*Skeleton, *Result, World, FirstBone, BoneCount)) return;
    for (int32_t b = FirstBone + BoneCount - 1; b >= 0; --b) {
        alignas(16) float Local[16];
        LocalMatrix(*Skeleton, World, Offset4x4, b, Local);
        float A[9], q[4];
        Linear3x3(Local, A);
        // No polar decomposition here: the quaternion comes straight from the linear part and is
        // renormalized, so it equals the bone's rotation exactly only when that part carries no
        // scale or shear.
        QuaternionFromMatrix(A, q);
        transform& T = Result->Transforms[b].Transform;
        MakeIdentity(T);
        std::memcpy(T.Position, Local + 12, sizeof(T.Position));
        std::memcpy(T.Orientation, q, sizeof(q));
        // Only position and orientation are flagged, so the scale-shear left by MakeIdentity is
        // not marked as present.
        T.Flags = PositionFlag | OrientationFlag;
    }
}

void GetAttachmentOffset(const skeleton& Skeleton, int32_t BoneIndex, const local_pose& Pose, const float* Offset4x4,
                         float* Result4x4, const int32_t* SparseBoneArray, const int32_t* SparseBoneArrayReverse)
{
    alignas(16) float W[16];
    // W starts as identity because GetWorldMatrixFromLocalPose returns without writing on a bad
    // bone or sparse index; the result is then the plain offset or the identity.
    std::memcpy(W, GlobalIdentity4x4, sizeof(W));
    GetWorldMatrixFromLocalPose(Skeleton, BoneIndex, Pose, nullptr, W, SparseBoneArray, SparseBoneArrayReverse);
    alignas(16) float Inverse[16];
    // The attachment offset is the inverse of the bone's world matrix, combined with Offset4x4
    // when one is given and returned alone otherwise.
    AffineInverse(W, Inverse);
    if (Offset4x4) {
        alignas(16) float Offset[16];
        std::memcpy(Offset, Offset4x4, sizeof(Offset));
        ColumnMatrixMultiply4x3(Result4x4, Inverse, Offset);
    } else {
        std::memcpy(Result4x4, Inverse, sizeof(Inverse));
    }
}

void ModulationCompositeLocalPoseSparse(local_pose& Pose, float WeightNone, float WeightAll, const track_mask* Mask,
                                        const local_pose& Composite, const int32_t* SparseBoneArray)
{
    if (Pose.BoneCount != Composite.BoneCount) return;
    // Without a mask every bone takes WeightAll, which also makes the end weights equal for the
    // test below.
    if (!Mask) WeightNone = WeightAll;
    // Equal end weights give every bone the same d: under 0.001 Pose is left as is, over 0.999
    // Composite is copied over it whole, and otherwise the mask is dropped since it cannot change
    // d.
    if (std::fabs(WeightAll - WeightNone) < 0.001f) {
        if (WeightAll < 0.001f) return;
        if (WeightAll > 0.999f) {
            CopyLocalPose(Composite, Pose);
            return;
        }
        Mask = nullptr;
    }
    for (int32_t i = 0; i < Pose.BoneCount; ++i) {
        float d = WeightAll;
        // d runs from WeightNone at mask weight 0 to WeightAll at mask weight 1; with 0.2, 1.0 and
        // a bone weight of 0.5, d is 0.6. SparseBoneArray maps the pose entry to the bone index
        // the mask is read with.
        if (Mask)
            d = WeightNone +
                (WeightAll - WeightNone) * GetTrackMaskBoneWeight(*Mask, SparseBoneArray ? SparseBoneArray[i] : i);
        transform& T = Pose.Transforms[i].Transform;
        const transform& C = Composite.Transforms[i].Transform;
        // Flags are merged first, so a component that only Composite has is blended with whatever
        // Pose holds in that slot.
        T.Flags |= C.Flags;
        if (T.Flags & PositionFlag)
            for (int k = 0; k < 3; ++k) T.Position[k] = (1 - d) * T.Position[k] + d * C.Position[k];
        if (T.Flags & ScaleShearFlag)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) T.ScaleShear[r][c] = (1 - d) * T.ScaleShear[r][c] + d * C.ScaleShear[r][c];
        if (T.Flags & OrientationFlag) {
            float Dot = 0;
            for (int k = 0; k < 4; ++k) Dot += T.Orientation[k] * C.Orientation[k];
            // Negating Composite's share when the dot product is negative blends toward the nearer
            // of its two equivalent quaternions; the sum is then normalized, and a near-zero
            // length gives a zero quaternion.
            float s = Dot >= 0 ? d : -d, L = 0;
            for (int k = 0; k < 4; ++k) {
                T.Orientation[k] = (1 - d) * T.Orientation[k] + s * C.Orientation[k];
                L += T.Orientation[k] * T.Orientation[k];
            }
            L = float(std::sqrt(double(L)));
            for (int k = 0; k < 4; ++k) T.Orientation[k] = L > 1e-5f ? T.Orientation[k] / L : 0.0f;
        }
    }
}

void BuildSkeletonRelativeTransform(int32_t TransformStride, const transform* Transforms, int32_t ParentStride,
                                    const int32_t* Parents, int32_t BoneIndex, transform& Result)
{
    // Strides are in bytes, so transforms and parent indices can be fields of larger records; a
    // stride of sizeof(transform) reads a packed array.
    auto At = [&](int32_t i) -> const transform& {
        return *reinterpret_cast<const transform*>(reinterpret_cast<const char*>(Transforms) +
                                                   size_t(i) * TransformStride);
    };
    auto ParentOf = [&](int32_t i) {
        return *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(Parents) + size_t(i) * ParentStride);
    };
    int32_t p = ParentOf(BoneIndex);
    // A bone without an earlier parent is its own skeleton-relative transform.
    if (p < 0 || p >= BoneIndex) {
        Result = At(BoneIndex);
        return;
    }
    Multiply(Result, At(p), At(BoneIndex));
    // Climbs while each ancestor index is strictly below the previous one, applying each on the
    // left with PreMultiplyBy, so the walk ends even if parent links loop.
    for (int32_t a = ParentOf(p), Last = p; a >= 0 && a < Last; Last = a, a = ParentOf(a)) PreMultiplyBy(Result, At(a));
}

void BuildSkeletonRelativeTransforms(int32_t TransformStride, const transform* Transforms, int32_t ParentStride,
                                     const int32_t* Parents, int32_t Count, int32_t ResultStride, transform* Results)
{
    auto In = [&](int32_t i) -> const transform& {
        return *reinterpret_cast<const transform*>(reinterpret_cast<const char*>(Transforms) +
                                                   size_t(i) * TransformStride);
    };
    auto Out = [&](int32_t i) -> transform& {
        return *reinterpret_cast<transform*>(reinterpret_cast<char*>(Results) + size_t(i) * ResultStride);
    };
    auto ParentOf = [&](int32_t i) {
        return *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(Parents) + size_t(i) * ParentStride);
    };
    const bool InPlace = static_cast<const void*>(Transforms) == static_cast<const void*>(Results);
    // Bones are visited in index order and only parents below i are used, so Out(p) already holds
    // the parent's skeleton-relative transform and each bone needs one product.
    for (int32_t i = 0; i < Count; ++i) {
        int32_t p = ParentOf(i);
        bool Root = p < 0 || p >= i;
        // When Results is the Transforms array, Out(i) still holds the local transform: roots stay
        // as they are and children are premultiplied by their parent's result.
        if (InPlace) {
            if (!Root) PreMultiplyBy(Out(i), Out(p));
        } else if (Root) {
            Out(i) = In(i);
        } else {
            Multiply(Out(i), Out(p), In(i));
        }
    }
}

bool FindBoneByRule(const skeleton* Skeleton, const char* ProcessedName, const char* Pattern, int32_t& BoneIndex)
{
    // BoneIndex stays -1 when no bone matches or when Skeleton or ProcessedName is null.
    BoneIndex = -1;
    if (!Skeleton || !ProcessedName) return false;
    char Text[512];
    // A bone matches when WildCardMatch accepts its name against Pattern and the text it writes
    // into Text equals ProcessedName; the first such bone wins.
    for (int32_t i = 0; i < Skeleton->BoneCount; ++i)
        if (WildCardMatch(Skeleton->Bones[i].Name, Pattern, Text, sizeof(Text)) &&
            std::strcmp(Text, ProcessedName) == 0) {
            BoneIndex = i;
            return true;
        }
    return false;
}

skeleton* NewSkeleton(int32_t BoneCount)
{
    if (BoneCount < 0) return nullptr;
    // Rounds the header size up to a multiple of 16 so the bone array, placed in the same block,
    // starts 16-byte aligned; a 40-byte header would take 48.
    size_t Header = (sizeof(skeleton) + 15) & ~size_t(15);
    size_t Size = Header + sizeof(bone) * size_t(BoneCount);
    void* Memory = VarrowAnimAllocate(16, Size);
    if (!Memory) return nullptr;
    // Zero-filling gives every bone all-zero fields until the caller sets them.
    std::memset(Memory, 0, Size);
    auto* s = static_cast<skeleton*>(Memory);
    s->BoneCount = BoneCount;
    s->Bones = reinterpret_cast<bone*>(static_cast<char*>(Memory) + Header);
    return s;
}

void FreeSkeleton(skeleton* Skeleton)
{
    // Bones live in the skeleton's own block, so one free releases both; a null skeleton is
    // ignored.
    if (Skeleton) VarrowAnimFree(Skeleton);
}

} // namespace varrow
