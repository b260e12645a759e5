// Local poses, world poses and skeleton lookups.
#pragma once

#include <cstdint>

#include "VarrowAnimBase.h"

namespace varrow {

struct local_pose_entry {
    float Weight;
    int32_t Count;
    transform Transform;
    int32_t TraversalID;
};
static_assert(sizeof(local_pose_entry) % 16 == 0, "pose entries keep 16-byte alignment");

struct local_pose {
    int32_t BoneCount;
    local_pose_entry* Transforms;
    float FillThreshold;
    int32_t TraversalID;
    void* NextPose;
};

struct world_pose {
    int32_t BoneCount;
    float* WorldTransformBuffer;      // 16 floats per bone
    float* CompositeTransformBuffer;  // 16 floats per bone, or null
};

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
void BeginLocalPoseAccumulation(local_pose& Pose, int32_t FirstBone, int32_t BoneCount,
                                const int32_t* SparseBoneArray);
void AccumulateLocalTransform(local_pose& Pose, int32_t EntryIndex, int32_t BoneIndex, float Weight,
                              const skeleton& Skeleton, int Mode, const transform& T);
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
                       int32_t ValidLocalBoneCount, const local_pose& Pose, const float* Offset4x4,
                       world_pose& Result);
void BuildWorldPose(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const local_pose& Pose,
                    const float* Offset4x4, world_pose& Result);
void BuildWorldPoseNoComposite(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount,
                               const local_pose& Pose, const float* Offset4x4, world_pose& Result);
void BuildWorldPoseComposites(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, world_pose& Result);
void BuildRestWorldPose(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, const float* Offset4x4,
                        world_pose& Result);
void BuildWorldPoseSparse(const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount,
                          const int32_t* SparseBoneArray, const int32_t* SparseBoneArrayReverse,
                          const local_pose& Pose, const float* Offset4x4, world_pose& Result);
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
extern world_builder* BuildFullWorldPoseOnly;
extern world_builder* BuildPositionOrientationWorldPoseOnly;
extern world_builder* BuildPositionWorldPoseOnly;
extern world_builder* BuildIdentityWorldPoseOnly;
extern composite_builder* BuildSingleCompositeFromWorldPose;
extern composite_builder* BuildSingleCompositeFromWorldPoseTranspose;
extern matrix_product* ColumnMatrixMultiply4x3Impl;
extern matrix_product* ColumnMatrixMultiply4x3TransposeImpl;

// The builder a transform's flags allow.
inline void BuildBoneWorldMatrix(const transform& T, const float* Parent, float* Result) {
    if (T.Flags & ScaleShearFlag)
        BuildFullWorldPoseOnly(T, Parent, Result);
    else if (T.Flags & OrientationFlag)
        BuildPositionOrientationWorldPoseOnly(T, Parent, Result);
    else if (T.Flags & PositionFlag)
        BuildPositionWorldPoseOnly(T, Parent, Result);
    else
        BuildIdentityWorldPoseOnly(T, Parent, Result);
}

}  // namespace varrow
