// Exported interface, animation: model instances and sampling, controls, local and world poses,
// meshes and mesh bindings.  Implemented in the VarrowAnim*/VarrowMesh*/VarrowPose* sources.
#pragma once
#include <cstdint>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowExportTypes.h"
#include "Varrow/VarrowRecords.h"
#include "Varrow/VarrowTransform.h"

// ---- Model instances and sampling ----
varrow_model_instance* VarrowInstantiateModel(const varrow_model* Model);
// Counterpart of VarrowInstantiateModel; the instance is handed out writable while the model it
// was made from is taken as const.
void VarrowFreeModelInstance(varrow_model_instance* Instance);
// This and VarrowGetSourceSkeleton take a const instance and return const pointers, so the model
// and skeleton can only be read through them.
const varrow_model* VarrowGetSourceModel(const varrow_model_instance* Instance);
const varrow_skeleton* VarrowGetSourceSkeleton(const varrow_model_instance* Instance);
void VarrowSetModelClock(varrow_model_instance* Instance, float Seconds);
// StartTime comes before the animation and the instance. The returned control is released by
// VarrowFreeControl, VarrowFreeControlOnceUnused or VarrowFreeControlIfComplete.
varrow_control* VarrowPlayControlledAnimation(float StartTime, const varrow_animation* Animation,
                                              varrow_model_instance* Instance);
// Covers bones FirstBone to FirstBone + BoneCount - 1 and writes them into a pose the caller owns,
// made by VarrowNewLocalPose or VarrowNewLocalPoseInPlace.
void VarrowSampleModelAnimations(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                 varrow_local_pose* Result);
void VarrowFreeCompletedModelControls(varrow_model_instance* Instance);
void VarrowAccumulateModelAnimations(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                     varrow_local_pose* Result);
// Same arguments as the plain accumulate call plus AllowedError, which
// VarrowEndLocalPoseAccumulationLOD also takes. The Sparse form below adds a SparseBoneArray, as
// Begin and End accumulation do.
void VarrowAccumulateModelAnimationsLOD(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                        varrow_local_pose* Result, float AllowedError);
void VarrowAccumulateModelAnimationsLODSparse(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                              varrow_local_pose* Result, float AllowedError,
                                              const int32_t* SparseBoneArray);
// Takes a BoneCount but no FirstBone. The caller supplies both a Scratch local pose and the
// world-pose Result; Offset4x4 is the same kind of argument VarrowBuildWorldPose takes.
void VarrowSampleModelAnimationsAccelerated(varrow_model_instance* Instance, int32_t BoneCount, const float* Offset4x4,
                                            varrow_local_pose* Scratch, varrow_world_pose* Result);
void VarrowSampleModelAnimationsAcceleratedLOD(varrow_model_instance* Instance, int32_t BoneCount,
                                               const float* Offset4x4, varrow_local_pose* Scratch,
                                               varrow_world_pose* Result, float AllowedError);
// Instance-wide form of VarrowRecenterControlClocks; VarrowRecenterAllControlClocks takes no
// instance at all.
void VarrowRecenterAllModelInstanceControlClocks(varrow_model_instance* Instance, float DeltaSeconds);

// ---- Controls ----
void VarrowSetControlSpeed(varrow_control* Control, float Speed);
float VarrowGetControlSpeed(const varrow_control* Control);
void VarrowSetControlLoopCount(varrow_control* Control, int32_t LoopCount);
int32_t VarrowGetControlLoopCount(const varrow_control* Control);
// Takes a writable control, unlike the loop-count getter above. The same holds for the
// duration-left and clamped-clock reads, so these reads need a non-const handle.
int32_t VarrowGetControlLoopIndex(varrow_control* Control);
void VarrowSetControlLoopIndex(varrow_control* Control, int32_t LoopIndex);
float VarrowGetControlDurationLeft(varrow_control* Control);
float VarrowGetControlLocalDuration(const varrow_control* Control);
float VarrowGetControlClampedLocalClock(varrow_control* Control);
void VarrowSetControlActive(varrow_control* Control, varrow_bool32 Active);
varrow_bool32 VarrowControlIsActive(const varrow_control* Control);
void VarrowSetControlWeight(varrow_control* Control, float Weight);
float VarrowGetControlWeight(const varrow_control* Control);
// Separate from VarrowGetControlWeight, which returns only the weight set through
// VarrowSetControlWeight.
float VarrowGetControlEffectiveWeight(const varrow_control* Control);
void VarrowSetControlEaseIn(varrow_control* Control, varrow_bool32 EaseIn);
void VarrowSetControlEaseOut(varrow_control* Control, varrow_bool32 EaseOut);
// Returns a float and takes a FromCurrent flag; the ease-out form has no such flag.
float VarrowEaseControlIn(varrow_control* Control, float Duration, varrow_bool32 FromCurrent);
float VarrowEaseControlOut(varrow_control* Control, float Duration);
// Deferred counterpart of VarrowFreeControl, which frees the control at once.
void VarrowFreeControlOnceUnused(varrow_control* Control);
// Frees the control now and unbinds it from its model instances; null is ignored.
void VarrowFreeControl(varrow_control* Control);
// The floats run start time, end time, start value, start tangent, end tangent, end value. All six
// share one type, so swapped arguments still compile.
void VarrowSetControlEaseInCurve(varrow_control* Control, float StartSeconds, float EndSeconds, float StartValue,
                                 float StartTangent, float EndTangent, float EndValue);
void VarrowSetControlEaseOutCurve(varrow_control* Control, float StartSeconds, float EndSeconds, float StartValue,
                                  float StartTangent, float EndTangent, float EndValue);
float VarrowGetControlEaseCurveMultiplier(const varrow_control* Control);
// The raw local clock has its own setter and getter, apart from the control clock set below.
void VarrowSetControlRawLocalClock(varrow_control* Control, float LocalClock);
float VarrowGetControlRawLocalClock(const varrow_control* Control);
void VarrowSetControlClock(varrow_control* Control, float Seconds);
// A second setter beside VarrowSetControlClock with the same arguments; choose between them
// deliberately.
void VarrowSetControlClockOnly(varrow_control* Control, float Seconds);
float VarrowGetControlClock(const varrow_control* Control);
float VarrowGetControlCycleDuration(const varrow_control* Control);
float VarrowGetControlDuration(const varrow_control* Control);
// Reports its two flags through caller-supplied varrow_bool32 pointers.
void VarrowGetControlLoopState(varrow_control* Control, varrow_bool32* UnderflowLoop, varrow_bool32* OverflowLoop);
// Takes two global times, a local time and a loop index in that order.
void VarrowSetControlTargetState(varrow_control* Control, float CurrentGlobalTime, float TargetGlobalTime,
                                 float LocalTime, int32_t LoopIndex);
void VarrowSetControlForceClampedLooping(varrow_control* Control, varrow_bool32 Clamp);
void VarrowRecenterControlClocks(varrow_control* Control, float DeltaSeconds);
void VarrowRecenterAllControlClocks(float DeltaSeconds);
// Begin, End and Next are named as a walk over the global control list: start at Begin, step with
// Next, stop at End.
varrow_control* VarrowGetGlobalControlsBegin();
varrow_control* VarrowGetGlobalControlsEnd();
varrow_control* VarrowGetGlobalNextControl(varrow_control* Control);
void** VarrowGetControlUserDataArray(const varrow_control* Control);
// The model-mask getter takes an instance. The two track-mask getters take an animation and a
// TrackGroupIndex.
varrow_track_mask* VarrowGetControlTrackGroupModelMask(varrow_control* Control, varrow_model_instance* Instance);
varrow_track_mask* VarrowGetControlTrackGroupTrackMask(varrow_control* Control, const varrow_animation* Animation,
                                                       int32_t TrackGroupIndex);
varrow_track_mask* VarrowGetSPUControlTrackGroupTrackMask(varrow_control* Control, const varrow_animation* Animation,
                                                          int32_t TrackGroupIndex);
varrow_bool32 VarrowControlIsComplete(const varrow_control* Control);
// Returns a flag, so callers can tell whether the control was released or is still theirs.
varrow_bool32 VarrowFreeControlIfComplete(varrow_control* Control);
varrow_bool32 VarrowControlHasEffect(varrow_control* Control);
void VarrowSetControlCompletionCheckFlag(varrow_control* Control, varrow_bool32 CheckComplete);
varrow_bool32 VarrowGetControlCompletionCheckFlag(const varrow_control* Control);
float VarrowGetControlCompletionClock(const varrow_control* Control);
void VarrowCompleteControlAt(varrow_control* Control, float Seconds);

// ---- Local poses and skeletons ----
varrow_local_pose* VarrowNewLocalPose(int32_t BoneCount);
void VarrowFreeLocalPose(varrow_local_pose* Pose);
// SparseBoneArray and SparseBoneArrayReverse are passed together. The matrix is written to the
// caller's Result4x4.
void VarrowGetWorldMatrixFromLocalPose(const varrow_skeleton* Skeleton, int32_t BoneIndex,
                                       const varrow_local_pose* Pose, const float* Offset4x4, float* Result4x4,
                                       const int32_t* SparseBoneArray, const int32_t* SparseBoneArrayReverse);
// The flag tells whether Name matched; the index comes back through BoneIndex.
varrow_bool32 VarrowFindBoneByName(const varrow_skeleton* Skeleton, const char* Name, int32_t* BoneIndex);
varrow_local_pose* VarrowNewLocalPoseInPlace(int32_t BoneCount, void* Memory);
int32_t VarrowGetResultingLocalPoseSize(int32_t BoneCount);
int32_t VarrowGetLocalPoseBoneCount(const varrow_local_pose* Pose);
varrow_transform* VarrowGetLocalPoseTransform(const varrow_local_pose* Pose, int32_t BoneIndex);
void* VarrowGetLocalPoseOpaqueTransformArray(const varrow_local_pose* Pose);
void VarrowBuildRestLocalPose(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                              varrow_local_pose* Pose);
// Opens the accumulation that VarrowAccumulateLocalTransform adds to and
// VarrowEndLocalPoseAccumulation or its LOD form closes. Begin and End take the same FirstBone,
// BoneCount and SparseBoneArray.
void VarrowBeginLocalPoseAccumulation(varrow_local_pose* Pose, int32_t FirstBone, int32_t BoneCount,
                                      const int32_t* SparseBoneArray);
// EntryIndex and BoneIndex are separate arguments, and QuaternionMode is a plain int32_t.
void VarrowAccumulateLocalTransform(varrow_local_pose* Pose, int32_t EntryIndex, int32_t BoneIndex, float Weight,
                                    const varrow_skeleton* Skeleton, int32_t QuaternionMode,
                                    const varrow_transform* Transform);
void VarrowEndLocalPoseAccumulation(varrow_local_pose* Pose, int32_t FirstBone, int32_t BoneCount,
                                    const varrow_skeleton* Skeleton, const int32_t* SparseBoneArray);
void VarrowEndLocalPoseAccumulationLOD(varrow_local_pose* Pose, int32_t FirstBone, int32_t BoneCount,
                                       const varrow_skeleton* Skeleton, float AllowedError,
                                       const int32_t* SparseBoneArray);
// Amount selects between From and To for every bone. The ranged form limits this to BoneStart
// through BoneStart + BoneCount - 1.
void VarrowLinearBlend(varrow_local_pose* Into, const varrow_local_pose* From, const varrow_local_pose* To,
                       float Amount);
void VarrowLinearBlendRanged(varrow_local_pose* Into, const varrow_local_pose* From, const varrow_local_pose* To,
                             int32_t BoneStart, int32_t BoneCount, float Amount);
void VarrowAdditiveBlend(varrow_local_pose* Into, const varrow_local_pose* Additive, const varrow_local_pose* Base,
                         float Amount);
// Adds a bone range and a TrackMask to the plain additive blend.
void VarrowMaskedAdditiveBlend(varrow_local_pose* Into, const varrow_local_pose* Additive,
                               const varrow_local_pose* Base, int32_t BoneStart, int32_t BoneCount,
                               const varrow_track_mask* TrackMask, float Amount);
void VarrowSetLocalPoseFillThreshold(varrow_local_pose* Pose, float Threshold);
float VarrowGetLocalPoseFillThreshold(const varrow_local_pose* Pose);

// ---- World poses ----
varrow_world_pose* VarrowNewWorldPose(int32_t BoneCount);
void VarrowFreeWorldPose(varrow_world_pose* Pose);
void VarrowBuildWorldPose(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                          const varrow_local_pose* LocalPose, const float* Offset4x4, varrow_world_pose* Result);
float* VarrowGetWorldPoseComposite4x4(const varrow_world_pose* Pose, int32_t BoneIndex);
varrow_world_pose* VarrowNewWorldPoseNoComposite(int32_t BoneCount);
varrow_world_pose* VarrowNewWorldPoseInPlace(int32_t BoneCount, varrow_bool32 IncludeComposites, void* Memory);
int32_t VarrowGetResultingWorldPoseSize(int32_t BoneCount, varrow_bool32 IncludeComposites);
int32_t VarrowGetWorldPoseBoneCount(const varrow_world_pose* Pose);
float* VarrowGetWorldPose4x4(const varrow_world_pose* Pose, int32_t BoneIndex);
float* VarrowGetWorldPose4x4Array(const varrow_world_pose* Pose);
float* VarrowGetWorldPoseComposite4x4Array(const varrow_world_pose* Pose);
// Buffers from this call and the transposed form are both released by VarrowFreeCompositeBuffer.
float* VarrowAllocateCompositeBuffer(int32_t BoneCount);
float* VarrowAllocateCompositeBufferTransposed(int32_t BoneCount);
void VarrowFreeCompositeBuffer(float* Buffer);

// ---- Meshes and mesh bindings ----
int32_t VarrowGetMeshVertexCount(const varrow_mesh* Mesh);
const varrow::data_type_definition* VarrowGetMeshVertexType(const varrow_mesh* Mesh);
// Buffer must hold VarrowGetMeshVertexCount vertices in the layout VertexType describes.
void VarrowCopyMeshVertices(const varrow_mesh* Mesh, const varrow::data_type_definition* VertexType, void* Buffer);
varrow_bool32 VarrowMeshIsRigid(const varrow_mesh* Mesh);
int32_t VarrowGetMeshIndexCount(const varrow_mesh* Mesh);
// BytesPerIndex sets the width written per index. Buffer must hold VarrowGetMeshIndexCount indices
// of that width.
void VarrowCopyMeshIndices(const varrow_mesh* Mesh, int32_t BytesPerIndex, void* Buffer);
// Counterpart of VarrowFreeMeshBinding. The in-place form needs VarrowGetResultingMeshBindingSize
// bytes, computed from the same mesh and skeletons.
varrow_mesh_binding* VarrowNewMeshBinding(const varrow_mesh* Mesh, const varrow_skeleton* FromSkeleton,
                                          const varrow_skeleton* ToSkeleton);
void VarrowFreeMeshBinding(varrow_mesh_binding* Binding);
int32_t VarrowGetMeshBindingBoneCount(const varrow_mesh_binding* Binding);
const int32_t* VarrowGetMeshBindingToBoneIndices(const varrow_mesh_binding* Binding);
varrow_mesh_deformer* VarrowNewMeshDeformer(const varrow::data_type_definition* InputVertexLayout,
                                            const varrow::data_type_definition* OutputVertexLayout,
                                            int32_t DeformationType, int32_t TailFlags);
void VarrowFreeMeshDeformer(varrow_mesh_deformer* Deformer);
void* VarrowGetMeshVertices(const varrow_mesh* Mesh);
void* VarrowGetMeshMorphVertices(const varrow_mesh* Mesh, int32_t MorphTargetIndex);
void VarrowCopyMeshMorphVertices(const varrow_mesh* Mesh, int32_t MorphTargetIndex,
                                 const varrow::data_type_definition* VertexType, void* Buffer);
int32_t VarrowGetMeshMorphVertexCount(const varrow_mesh* Mesh, int32_t MorphTargetIndex);
const varrow::data_type_definition* VarrowGetMeshMorphVertexType(const varrow_mesh* Mesh, int32_t MorphTargetIndex);
void* VarrowGetMeshIndices(const varrow_mesh* Mesh);
int32_t VarrowGetMeshBytesPerIndex(const varrow_mesh* Mesh);
int32_t VarrowGetMeshTriangleCount(const varrow_mesh* Mesh);
void VarrowTransformBoundingBox(const float* Affine3, const float* Linear3x3, float* Min3, float* Max3);
varrow_mesh_binding* VarrowNewMeshBindingInPlace(const varrow_mesh* Mesh, const varrow_skeleton* FromSkeleton,
                                                 const varrow_skeleton* ToSkeleton, void* Memory);
int32_t VarrowGetResultingMeshBindingSize(const varrow_mesh* Mesh, const varrow_skeleton* FromSkeleton,
                                          const varrow_skeleton* ToSkeleton);
const varrow_skeleton* VarrowGetMeshBindingFromSkeleton(const varrow_mesh_binding* Binding);
const int32_t* VarrowGetMeshBindingFromBoneIndices(const varrow_mesh_binding* Binding);
varrow_bool32 VarrowMeshBindingIsTransferred(const varrow_mesh_binding* Binding);
int32_t VarrowGetMeshBinding4x4ArraySize(const varrow_mesh_binding* Binding, int32_t BoneCount);
// Matrix4x4Array is sized by VarrowGetMeshBinding4x4ArraySize for the same binding and BoneCount.
void VarrowBuildMeshBinding4x4Array(const varrow_mesh_binding* Binding, const varrow_world_pose* WorldPose,
                                    int32_t FirstBoneIndex, int32_t BoneCount, float* Matrix4x4Array);
