// Less common local-pose and skeleton operations.
#pragma once

#include <cstdint>

#include "VarrowPose.h"

namespace varrow {

// Only pointers to track_mask appear below, so a forward declaration is enough.
struct track_mask;

// In both world-to-local conversions, Offset4x4 replaces the parent frame of bones without an
// earlier parent and may be null for the identity.
void LocalPoseFromWorldPose(const skeleton* Skeleton, local_pose* Result, const world_pose& World,
                            const float* Offset4x4, int32_t FirstBone, int32_t BoneCount);
void LocalPoseFromWorldPoseNoScale(const skeleton* Skeleton, local_pose* Result, const world_pose& World,
                                   const float* Offset4x4, int32_t FirstBone, int32_t BoneCount);
void GetAttachmentOffset(const skeleton& Skeleton, int32_t BoneIndex, const local_pose& Pose, const float* Offset4x4,
                         float* Result4x4, const int32_t* SparseBoneArray, const int32_t* SparseBoneArrayReverse);
// The per-bone blend weight goes from WeightNone to WeightAll with the mask's weight for that
// bone.
void ModulationCompositeLocalPoseSparse(local_pose& Pose, float WeightNone, float WeightAll, const track_mask* Mask,
                                        const local_pose& Composite, const int32_t* SparseBoneArray);
// Both strides are byte distances between consecutive elements.
void BuildSkeletonRelativeTransform(int32_t TransformStride, const transform* Transforms, int32_t ParentStride,
                                    const int32_t* Parents, int32_t BoneIndex, transform& Result);
void BuildSkeletonRelativeTransforms(int32_t TransformStride, const transform* Transforms, int32_t ParentStride,
                                     const int32_t* Parents, int32_t Count, int32_t ResultStride, transform* Results);
// BoneIndex is set to -1 first and keeps it unless a bone matches.
bool FindBoneByRule(const skeleton* Skeleton, const char* ProcessedName, const char* Pattern, int32_t& BoneIndex);
// Returns null for a negative count or a failed allocation; release with FreeSkeleton.
skeleton* NewSkeleton(int32_t BoneCount);
void FreeSkeleton(skeleton* Skeleton);

} // namespace varrow
