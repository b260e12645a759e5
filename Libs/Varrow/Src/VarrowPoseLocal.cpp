// Local poses: accumulation passes, blends and bone lookups.
#include <cmath>
#include <cstring>

#include "VarrowLog.h"
#include "VarrowPose.h"

namespace varrow {

namespace {

// Shared by every pose and skeleton: the fraction of AllowedError at or below which a bone's LOD
// error sends it fully to rest; the setter clamps it to [0, 1].
float GlobalAllowedLODErrorFadingFactor = 0.8f;

// Rounds up to a multiple of 16: 40 becomes 48 and 48 stays 48.
inline uintptr_t Align16(uintptr_t a)
{
    return (a + 15) & ~uintptr_t(15);
}

inline float Dot4(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// Rest transform with weight 1 and count 1, so the normalization in EndLocalPoseAccumulationLOD
// leaves it unscaled.
inline void SetRest(local_pose_entry& e, const transform& Rest)
{
    e.Transform = Rest;
    e.Weight = 1;
    e.Count = 1;
}

// Two null names match each other; a null never matches a non-null name.
inline bool SameNames(const char* a, const char* b)
{
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

inline char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Folds only ASCII A to Z; the final test needs both strings to end together, so a prefix is not a
// match.
bool SameNamesLowercase(const char* a, const char* b)
{
    if (!a || !b) return a == b;
    for (; *a && *b; ++a, ++b)
        if (Lower(*a) != Lower(*b)) return false;
    return *a == *b;
}

} // namespace

// One block: the header padded to 16 bytes, then one entry per bone; negative counts are treated
// as 0.
int32_t GetResultingLocalPoseSize(int32_t BoneCount)
{
    if (BoneCount < 0) BoneCount = 0;
    return int32_t(Align16(sizeof(local_pose)) + sizeof(local_pose_entry) * size_t(BoneCount));
}

local_pose* NewLocalPoseInPlace(int32_t BoneCount, void* Memory)
{
    // Memory must be 16-byte aligned and hold GetResultingLocalPoseSize(BoneCount) bytes; nothing
    // else is allocated.
    if (!Memory || reinterpret_cast<uintptr_t>(Memory) % 16 != 0) {
        AnimLog(ErrorLogMessage, "Pose", "%s was not true", "IS_ALIGNED_16(Memory)");
        return nullptr;
    }
    if (BoneCount < 0) BoneCount = 0;
    // Zeroing gives every entry TraversalID 0, the same as the pose's, so before any
    // BeginLocalPoseAccumulation all entries count as accumulated.
    std::memset(Memory, 0, size_t(GetResultingLocalPoseSize(BoneCount)));
    auto* Pose = static_cast<local_pose*>(Memory);
    Pose->BoneCount = BoneCount;
    Pose->Transforms = reinterpret_cast<local_pose_entry*>(static_cast<char*>(Memory) + Align16(sizeof(local_pose)));
    Pose->FillThreshold = 0.2f;
    Pose->TraversalID = 0;
    Pose->NextPose = nullptr;
    return Pose;
}

local_pose* NewLocalPose(int32_t BoneCount)
{
    // The pose lives in one allocated block, which FreeLocalPose hands back to VarrowAnimFree.
    void* Memory = VarrowAnimAllocate(16, GetResultingLocalPoseSize(BoneCount));
    if (!Memory) return nullptr;
    return NewLocalPoseInPlace(BoneCount, Memory);
}

void FreeLocalPose(local_pose* Pose)
{
    if (Pose) VarrowAnimFree(Pose);
}

int32_t GetLocalPoseBoneCount(const local_pose& Pose)
{
    return Pose.BoneCount;
}
local_pose_entry* GetLocalPoseOpaqueTransformArray(local_pose& Pose)
{
    return Pose.Transforms;
}
transform* GetLocalPoseTransform(local_pose& Pose, int32_t BoneIndex)
{
    // Out-of-range indices give null.
    if (BoneIndex < 0 || BoneIndex >= Pose.BoneCount) return nullptr;
    return &Pose.Transforms[BoneIndex].Transform;
}
float GetLocalPoseFillThreshold(const local_pose& Pose)
{
    return Pose.FillThreshold;
}
void SetLocalPoseFillThreshold(local_pose& Pose, float Threshold)
{
    Pose.FillThreshold = Threshold;
}

void BeginLocalPoseAccumulation(local_pose& Pose, int32_t, int32_t, const int32_t*)
{
    // Only bumps the pass counter; the other arguments are ignored. An entry whose TraversalID
    // differs from the pose's when EndLocalPoseAccumulationLOD runs is reset to rest.
    ++Pose.TraversalID;
}

// End is where the fade reaches rest, and Scaler maps the band from AllowedError down to End onto
// 0 to 1: with AllowedError 1 and factor 0.8, End is 0.8 and Scaler 5. A non-positive AllowedError
// gives 0 and 0, which turns the fade off.
void FindAllowedErrorNumbers(float AllowedError, float& End, float& Scaler)
{
    if (AllowedError > 0) {
        End = AllowedError * GlobalAllowedLODErrorFadingFactor;
        Scaler = 1.0f / (AllowedError - End);
    } else {
        End = 0;
        Scaler = 0;
    }
}

void SetGlobalLODFadingFactor(float Factor)
{
    if (Factor < 0) Factor = 0;
    if (Factor > 1) Factor = 1;
    GlobalAllowedLODErrorFadingFactor = Factor;
}
float GetGlobalLODFadingFactor()
{
    return GlobalAllowedLODErrorFadingFactor;
}

void EndLocalPoseAccumulationLOD(local_pose& Pose, int32_t FirstBone, int32_t BoneCount, const skeleton& Skeleton,
                                 float AllowedError, const int32_t* SparseBoneArray)
{
    // FirstBone must be a valid entry even when BoneCount is 0.
    if (FirstBone < 0 || FirstBone >= Pose.BoneCount) {
        AnimLog(ErrorLogMessage, "Pose", "%s %d is out of range [0, %d)", "FirstBone", FirstBone, Pose.BoneCount);
        return;
    }
    if (BoneCount < 0 || FirstBone + BoneCount > Pose.BoneCount) {
        AnimLog(ErrorLogMessage, "Pose", "%s %d is out of range [%d, %d]", "FirstBone + BoneCount",
                FirstBone + BoneCount, 0, Pose.BoneCount);
        return;
    }
    float End = 0, Scaler = 0;
    // With LODType 0 both AllowedError and Scaler end up 0, so e below is 0 and no bone fades.
    if (Skeleton.LODType != 0)
        FindAllowedErrorNumbers(AllowedError, End, Scaler);
    else
        AllowedError = 0;
    for (int32_t i = FirstBone; i < FirstBone + BoneCount; ++i) {
        // SparseBoneArray maps pose entry i to its skeleton bone b; without it they share one
        // index.
        int32_t b = SparseBoneArray ? SparseBoneArray[i] : i;
        if (b < 0 || b >= Skeleton.BoneCount) continue; // no bone to fall back on
        const bone& Bone = Skeleton.Bones[b];
        const transform& R = Bone.Transform;
        local_pose_entry& E = Pose.Transforms[i];
        // Untouched this pass: take the rest transform and skip normalization.
        if (E.TraversalID != Pose.TraversalID) {
            SetRest(E, R);
            continue;
        }
        // A weight under FillThreshold is topped up with rest: weight 0.05 and threshold 0.2 add
        // rest at 0.15.
        if (E.Weight < Pose.FillThreshold)
            AccumulateLocalTransform(Pose, i, b, Pose.FillThreshold - E.Weight, Skeleton, QuaternionModeNearSum, R);
        // e is 0 where LODError equals AllowedError and 1 where it equals End: with AllowedError 1
        // and Scaler 5, LODError 0.9 gives 0.5 and 0.7 gives 1.5. Bones at or above AllowedError
        // are not faded.
        float e = (AllowedError - Bone.LODError) * Scaler;
        if (e > 0) {
            if (e < 0.99f) {
                // Weight W*e/(1-e) is a fraction e of its sum with W, so with e at 0.5 rest gets
                // the same weight as the animation already accumulated.
                AccumulateLocalTransform(Pose, i, b, e * E.Weight / (1 - e), Skeleton, QuaternionModeNearRest, R);
            } else {
                SetRest(E, R);
                // One behind the pose's counter, so another end call before the next Begin treats
                // this entry as untouched.
                E.TraversalID = Pose.TraversalID - 1;
            }
        }
        transform& T = E.Transform;
        // Dividing by the total weight turns the weighted sums of position and scale-shear into
        // averages; the orientation is only renormalized below.
        if (E.Weight != 1.0f) {
            float Inv = 1.0f / E.Weight;
            for (int k = 0; k < 3; ++k) T.Position[k] *= Inv;
            float* S = ScaleShearOf(T);
            for (int k = 0; k < 9; ++k) S[k] *= Inv;
        }
        float L = Dot4(T.Orientation, T.Orientation);
        float f;
        // Far from unit length the exact 1/sqrt is used; within [0.9, 1.1] a polynomial close to
        // 1/sqrt(L) is used instead, giving f = 1 at L = 1 (a = 2, 2 * 8 * 0.0625).
        if (L > 1.1f || L < 0.9f) {
            f = float(1.0 / std::sqrt(double(L)));
        } else {
            float a = 3 - L;
            f = a * (12 - L * a * a) * 0.0625f;
        }
        for (int k = 0; k < 4; ++k) T.Orientation[k] *= f;
    }
}

void EndLocalPoseAccumulation(local_pose& Pose, int32_t FirstBone, int32_t BoneCount, const skeleton& Skeleton,
                              const int32_t* SparseBoneArray)
{
    // AllowedError 0 gives Scaler 0 through FindAllowedErrorNumbers, so only the fill and
    // normalization steps apply.
    EndLocalPoseAccumulationLOD(Pose, FirstBone, BoneCount, Skeleton, 0, SparseBoneArray);
}

void BuildRestLocalPose(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, local_pose& Pose)
{
    if (FirstBone < 0 || FirstBone >= Pose.BoneCount) return;
    if (BoneCount < 0 || FirstBone + BoneCount > Pose.BoneCount) return;
    // Pose entry i takes skeleton bone i directly; entries beyond the skeleton's bones are left as
    // they are.
    for (int32_t i = FirstBone; i < FirstBone + BoneCount && i < Skeleton.BoneCount; ++i) {
        SetRest(Pose.Transforms[i], Skeleton.Bones[i].Transform);
        // Stamping the current TraversalID makes a following end pass keep these entries instead
        // of resetting them.
        Pose.Transforms[i].TraversalID = Pose.TraversalID;
    }
}

void CopyLocalPoseBoneCount(const local_pose& Src, local_pose& Dst, int32_t BoneStart, int32_t BoneCount)
{
    const char* Failed = BoneStart < 0                           ? "BoneStart >= 0"
                         : BoneCount < 0                         ? "BoneCount >= 0"
                         : Src.BoneCount < BoneStart + BoneCount ? "Src.BoneCount >= BoneStart + BoneCount"
                         : Dst.BoneCount < BoneStart + BoneCount ? "Dst.BoneCount >= BoneStart + BoneCount"
                                                                 : nullptr;
    if (Failed) {
        AnimLog(ErrorLogMessage, "Pose", "%s was not true", Failed);
        return;
    }
    // Copying a pose onto itself skips the memcpy, whose buffers must not overlap, but still
    // applies the settings below.
    if (&Src != &Dst)
        std::memcpy(Dst.Transforms + BoneStart, Src.Transforms + BoneStart,
                    sizeof(local_pose_entry) * size_t(BoneCount));
    Dst.FillThreshold = Src.FillThreshold;
    Dst.TraversalID = Src.TraversalID;
    // Every Dst entry, not only the copied range, gets the copied pass counter, so an end pass
    // treats all of them as accumulated.
    for (int32_t i = 0; i < Dst.BoneCount; ++i) Dst.Transforms[i].TraversalID = Dst.TraversalID;
}

void CopyLocalPose(const local_pose& Src, local_pose& Dst)
{
    // Dst may be larger; entries past Src.BoneCount keep their transforms.
    if (Dst.BoneCount < Src.BoneCount) return;
    CopyLocalPoseBoneCount(Src, Dst, 0, Src.BoneCount);
}

void LinearBlendRanged(local_pose& Into, const local_pose& From, const local_pose& To, int32_t BoneStart,
                       int32_t BoneCount, float Amount)
{
    if (BoneStart < 0 || BoneCount < 0) return;
    int32_t End = BoneStart + BoneCount;
    if (Into.BoneCount < End || From.BoneCount < End || To.BoneCount < End) return;
    // The negated form also rejects NaN.
    if (!(Amount >= 0 && Amount <= 1)) {
        AnimLog(ErrorLogMessage, "Pose", "%s %f is out of range [%f, %f]", "Amount", double(Amount), 0.0, 1.0);
        return;
    }
    // Amounts within 0.001 of an end copy that pose outright, including its fill threshold and
    // pass counter.
    if (Amount <= 0.001f) {
        CopyLocalPoseBoneCount(From, Into, BoneStart, BoneCount);
        return;
    }
    if (Amount >= 0.999f) {
        CopyLocalPoseBoneCount(To, Into, BoneStart, BoneCount);
        return;
    }
    for (int32_t i = BoneStart; i < End; ++i) {
        local_pose_entry& e = Into.Transforms[i];
        transform Result;
        LinearBlendTransform(Result, From.Transforms[i].Transform, Amount, To.Transforms[i].Transform);
        e.Transform = Result;
        // Weight, count and pass counter come from From alone.
        e.Weight = From.Transforms[i].Weight;
        e.Count = From.Transforms[i].Count;
        e.TraversalID = From.Transforms[i].TraversalID;
    }
}

void LinearBlend(local_pose& Into, const local_pose& From, const local_pose& To, float Amount)
{
    if (From.BoneCount != To.BoneCount || Into.BoneCount < From.BoneCount) return;
    LinearBlendRanged(Into, From, To, 0, From.BoneCount, Amount);
}

void GetWorldMatrixFromLocalPose(const skeleton& Skeleton, int32_t BoneIndex, const local_pose& Pose,
                                 const float* Offset4x4, float* Result4x4, const int32_t*,
                                 const int32_t* SparseBoneArrayReverse)
{
    if (BoneIndex < 0 || BoneIndex >= Skeleton.BoneCount) {
        AnimLog(ErrorLogMessage, "Pose", "%s %d is out of range [0, %d)", "BoneIndex", BoneIndex, Skeleton.BoneCount);
        return;
    }
    alignas(16) float M[16];
    std::memcpy(M, GlobalIdentity4x4, sizeof(M));
    // Walks from the bone up to the root, combining each ancestor's composite matrix into M after
    // the ones below it; SparseBoneArrayReverse maps a skeleton bone to its pose entry.
    for (int32_t b = BoneIndex; b != -1;) {
        int32_t Entry = SparseBoneArrayReverse ? SparseBoneArrayReverse[b] : b;
        // Every bone on the chain needs a pose entry; one outside the sparse set aborts with
        // Result4x4 unwritten.
        if (Entry < 0 || Entry >= Pose.BoneCount) {
            AnimLog(ErrorLogMessage, "Pose", "%s %d is out of range [0, %d)",
                    SparseBoneArrayReverse ? "SparseBoneArrayReverse[BoneIndex]" : "BoneIndex", Entry, Pose.BoneCount);
            return;
        }
        alignas(16) float C[16], Product[16];
        BuildCompositeTransform4x4(Pose.Transforms[Entry].Transform, C);
        ColumnMatrixMultiply4x3Impl(Product, M, C);
        std::memcpy(M, Product, sizeof(M));
        int32_t Parent = Skeleton.Bones[b].ParentIndex;
        b = (Parent >= 0 && Parent < b) ? Parent : -1; // a parent must come first
    }
    // Offset4x4 is combined last, after the root.
    if (Offset4x4) {
        alignas(16) float Offset[16];
        std::memcpy(Offset, Offset4x4, sizeof(Offset));
        alignas(16) float Product[16];
        ColumnMatrixMultiply4x3Impl(Product, M, Offset);
        std::memcpy(Result4x4, Product, sizeof(Product));
    } else {
        std::memcpy(Result4x4, M, sizeof(M));
    }
}

bool FindBoneByName(const skeleton* Skeleton, const char* Name, int32_t& BoneIndex)
{
    if (!Skeleton) return false;
    // On failure BoneIndex is left at BoneCount, not -1; with a null skeleton it is not touched.
    for (BoneIndex = 0; BoneIndex < Skeleton->BoneCount; ++BoneIndex)
        if (SameNames(Skeleton->Bones[BoneIndex].Name, Name)) return true;
    return false;
}

bool FindBoneByNameLowercase(const skeleton* Skeleton, const char* Name, int32_t& BoneIndex)
{
    if (!Skeleton) return false;
    for (BoneIndex = 0; BoneIndex < Skeleton->BoneCount; ++BoneIndex)
        if (SameNamesLowercase(Skeleton->Bones[BoneIndex].Name, Name)) return true;
    return false;
}

int32_t GetBoneCountForLOD(const skeleton& Skeleton, float AllowedError)
{
    // A zero AllowedError or LODType 0 keeps every bone; otherwise the count stops at the first
    // bone whose LODError is below End, so with End 0.8 and errors 5, 2, 0.5, 3 it is 2 whatever
    // follows.
    if (AllowedError == 0 || Skeleton.LODType == 0) return Skeleton.BoneCount;
    float End = AllowedError * GlobalAllowedLODErrorFadingFactor;
    for (int32_t i = 0; i < Skeleton.BoneCount; ++i)
        if (Skeleton.Bones[i].LODError < End) return i;
    return Skeleton.BoneCount;
}

} // namespace varrow

namespace varrow {

int32_t SparseBoneArrayCreateSingleBone(const skeleton& Skeleton, int32_t BoneIndex, int32_t* Sparse, int32_t* Reverse)
{
    // Reverse and Sparse need room for Skeleton.BoneCount entries; Reverse is -1 for bones outside
    // the set.
    for (int32_t b = 0; b < Skeleton.BoneCount; ++b) Reverse[b] = -1;
    int32_t Count = 0;
    // Collects the bone and its ancestors, child first: bone 5 with parent 2 and root 0 gives
    // Sparse 5, 2, 0 and Reverse[5], Reverse[2], Reverse[0] as 0, 1, 2.
    for (int32_t b = BoneIndex; b >= 0 && b < Skeleton.BoneCount && Count < Skeleton.BoneCount;) {
        Sparse[Count] = b;
        Reverse[b] = Count;
        ++Count;
        int32_t p = Skeleton.Bones[b].ParentIndex;
        // Any index below b is followed, -1 ends the loop through the b >= 0 test, and a parent
        // not below b ends it too; Count never exceeds the bone count.
        b = p < b ? p : -1;
    }
    return Count;
}

int32_t SparseBoneArrayAddBone(const skeleton& Skeleton, int32_t BoneIndex, int32_t Count, int32_t* Sparse,
                               int32_t* Reverse)
{
    // Stops at the first bone already in the set. Adding bone 3 (parent 2) to 5, 2, 0 inserts it
    // at position 1, giving 5, 3, 2, 0 and count 4, then stops at 2.
    for (int32_t b = BoneIndex; b >= 0 && b < Skeleton.BoneCount && Reverse[b] == -1;) {
        // Keep the array in decreasing bone order: insert before the first smaller element.
        int32_t At = 0;
        while (At < Count && Sparse[At] > b) ++At;
        for (int32_t k = Count; k > At; --k) {
            Sparse[k] = Sparse[k - 1];
            // Shifted entries get their Reverse index updated so both arrays stay inverse to each
            // other.
            Reverse[Sparse[k]] = k;
        }
        Sparse[At] = b;
        Reverse[b] = At;
        ++Count;
        int32_t p = Skeleton.Bones[b].ParentIndex;
        b = p < b ? p : -1;
    }
    return Count;
}

bool SparseBoneArrayIsValid(int32_t SkeletonBoneCount, int32_t Count, const int32_t* Sparse, const int32_t* Reverse)
{
    // Checks only that Sparse and Reverse are in range and inverse to each other, with -1 marking
    // an absent bone; the ordering is not checked.
    for (int32_t k = 0; k < Count; ++k) {
        if (Sparse[k] < 0 || Sparse[k] >= SkeletonBoneCount) return false;
        if (Reverse[Sparse[k]] != k) return false;
    }
    for (int32_t b = 0; b < SkeletonBoneCount; ++b) {
        if (Reverse[b] == -1) continue;
        if (Reverse[b] < 0 || Reverse[b] >= Count) return false;
        if (Sparse[Reverse[b]] != b) return false;
    }
    return true;
}

void SparseBoneArrayExpand(const skeleton& Skeleton, const local_pose& SparsePose, int32_t SparseCount, const int32_t*,
                           const int32_t* Reverse, int32_t BoneCount, local_pose& DensePose)
{
    // BoneCount is clipped to both the dense pose and the skeleton.
    if (BoneCount > DensePose.BoneCount) BoneCount = DensePose.BoneCount;
    if (BoneCount > Skeleton.BoneCount) BoneCount = Skeleton.BoneCount;
    for (int32_t b = 0; b < BoneCount; ++b) {
        int32_t e = Reverse[b];
        // Only transforms are written: a bone present in the sparse pose takes its entry, every
        // other bone its rest transform; weights, counts and pass counters of DensePose are
        // unchanged.
        DensePose.Transforms[b].Transform = (e >= 0 && e < SparseCount && e < SparsePose.BoneCount)
                                                ? SparsePose.Transforms[e].Transform
                                                : Skeleton.Bones[b].Transform;
    }
}

} // namespace varrow
