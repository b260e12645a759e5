// The model-file and animation runtime as plain exported functions: VarrowX forwards to varrow::X.
// Flags cross this interface as 32-bit values 0 or 1; null or 0 results mean failure.
#pragma once
#include <cstdint>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowFileLayout.h"
#include "Varrow/VarrowRecords.h"
#include "Varrow/VarrowTransform.h"

namespace varrow {
// Opaque run-time objects of the animation runtime.
struct model_instance;
struct control;
struct local_pose;
struct world_pose;
struct mesh_binding;
struct mesh_deformer;
struct track_mask;
} // namespace varrow

typedef varrow::model_instance varrow_model_instance;
typedef varrow::control varrow_control;
typedef varrow::local_pose varrow_local_pose;
typedef varrow::world_pose varrow_world_pose;
typedef varrow::mesh_binding varrow_mesh_binding;
typedef varrow::mesh_deformer varrow_mesh_deformer;
typedef varrow::track_mask varrow_track_mask;
typedef int32_t varrow_bool32;

// ---- Exported tables -------------------------------------------------------------------------
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_Old;
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_32Bit_LittleEndian;
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_32Bit_BigEndian;
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_64Bit_LittleEndian;
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_64Bit_BigEndian;
extern const varrow::vrn_file_magic_value* const VarrowVRNFileMV_ThisPlatform;

extern const varrow::data_type_definition* const VarrowFileInfoType;
extern const varrow::data_type_definition* const VarrowArtToolInfoType;
extern const varrow::data_type_definition* const VarrowExporterInfoType;
extern const varrow::data_type_definition* const VarrowTextureType;
extern const varrow::data_type_definition* const VarrowMaterialType;
extern const varrow::data_type_definition* const VarrowSkeletonType;
extern const varrow::data_type_definition* const VarrowBoneType;
extern const varrow::data_type_definition* const VarrowVertexDataType;
extern const varrow::data_type_definition* const VarrowTriTopologyType;
extern const varrow::data_type_definition* const VarrowMeshType;
extern const varrow::data_type_definition* const VarrowModelType;
extern const varrow::data_type_definition* const VarrowAnimationType;
extern const varrow::data_type_definition* const VarrowTrackGroupType;
extern const varrow::data_type_definition* const VarrowTransformTrackType;
extern const varrow::data_type_definition* const VarrowCurve2Type;
extern const varrow::data_type_definition* const VarrowPWNT3432VertexType;
extern const varrow::data_type_definition* const VarrowPNT332VertexType;
extern const varrow::data_type_definition* const VarrowCurveDataDaK32fC32fType;

// ---- Files and layout --------------------------------------------------------------------------
varrow_file* VarrowReadEntireFile(const char* FileName);
varrow_file* VarrowReadEntireFileFromMemory(int32_t Size, const void* Bytes);
varrow_file_info* VarrowGetFileInfo(varrow_file* File);
uint32_t VarrowGetFileTypeTag(varrow_file* File);
void VarrowFreeFileSection(varrow_file* File, int32_t SectionIndex);
void VarrowFreeAllFileSections(varrow_file* File);
void VarrowFreeFile(varrow_file* File);
int32_t VarrowGetFileSectionOfLoadedObject(varrow_file* File, const void* Address);
uint32_t VarrowGetInMemoryFileCRC(varrow_file* File);
varrow_bool32 VarrowFileCRCIsValid(const char* FileName);
varrow_bool32 VarrowFileCRCIsValidFromMemory(int32_t Size, const void* Bytes);
varrow_bool32 VarrowGetMagicValueProperties(const varrow::vrn_file_magic_value* Magic, int32_t* PointerBits,
                                            varrow_bool32* IsLittleEndian);
varrow_bool32 VarrowIsVarrowFile(const varrow::vrn_file_magic_value* Magic, uint32_t* TotalHeaderSize,
                                 varrow_bool32* IsByteReversed, varrow_bool32* IsPointerSizeDifferent);
const char* VarrowGetStandardSectionName(int32_t SectionIndex);
// Writer side of the kit: not offered, these fail.
varrow_bool32 VarrowRecompressFile(const char* Source, const char* Destination, int32_t MapCount,
                                   const int32_t* CompressionMap);
varrow_bool32 VarrowConvertFileToRaw(const char* Source, const char* Destination);
varrow_bool32 VarrowConvertFileInfoToRaw(const varrow_file_info* FileInfo, const char* Destination);

// ---- Data types --------------------------------------------------------------------------------
int32_t VarrowGetTotalObjectSize(const varrow::data_type_definition* Type);
int32_t VarrowGetTotalTypeSize(const varrow::data_type_definition* Type);
varrow_bool32 VarrowDataTypesAreEqual(const varrow::data_type_definition* A, const varrow::data_type_definition* B);
varrow_bool32 VarrowDataTypesAreEqualWithNames(const varrow::data_type_definition* A,
                                               const varrow::data_type_definition* B);
void* VarrowConvertTree(const varrow::data_type_definition* SourceType, void* SourceRoot,
                        const varrow::data_type_definition* TargetType);
int32_t VarrowGetConvertedTreeSize(const varrow::data_type_definition* SourceType, void* SourceRoot,
                                   const varrow::data_type_definition* TargetType);
void VarrowConvertSingleObject(const varrow::data_type_definition* SourceType, const void* Source,
                               const varrow::data_type_definition* TargetType, void* Target);
void VarrowMergeSingleObject(const varrow::data_type_definition* SourceType, const void* Source,
                             const varrow::data_type_definition* TargetType, void* Target);

// ---- Transforms --------------------------------------------------------------------------------
void VarrowMakeIdentity(varrow_transform* Transform);
void VarrowZeroTransform(varrow_transform* Transform);
void VarrowSetTransform(varrow_transform* Transform, const float* Position3, const float* Orientation4,
                        const float* ScaleShear9);
void VarrowSetTransformWithIdentityCheck(varrow_transform* Transform, const float* Position3,
                                         const float* Orientation4, const float* ScaleShear9);
float VarrowGetTransformDeterminant(const varrow_transform* Transform);
void VarrowMultiply(varrow_transform* Result, const varrow_transform* A, const varrow_transform* B);
void VarrowPreMultiplyBy(varrow_transform* Transform, const varrow_transform* A);
void VarrowPostMultiplyBy(varrow_transform* Transform, const varrow_transform* A);
void VarrowBuildInverse(varrow_transform* Result, const varrow_transform* Source);
void VarrowLinearBlendTransform(varrow_transform* Result, const varrow_transform* A, float T,
                                const varrow_transform* B);
void VarrowTransformPoint(float* Dest3, const varrow_transform* Transform, const float* Point3);
void VarrowTransformPointInPlace(float* Point3, const varrow_transform* Transform);
void VarrowTransformVector(float* Dest3, const varrow_transform* Transform, const float* Vector3);
void VarrowTransformVectorInPlace(float* Vector3, const varrow_transform* Transform);
void VarrowTransformVectorInPlaceTransposed(float* Vector3, const varrow_transform* Transform);
void VarrowBuildCompositeTransform4x4(const varrow_transform* Transform, float* Matrix16);
void VarrowBuildCompositeTransform4x3(const varrow_transform* Transform, float* Matrix12);
void VarrowBuildCompositeTransform(const varrow_transform* Transform, int32_t Stride, float* Out);
void VarrowSimilarityTransform(varrow_transform* Transform, const float* Affine3, const float* Linear9,
                               const float* InverseLinear9);

// =================================================================================================
// Animation runtime: meshes, curves, controls, model instances, poses. Implemented in the
// VarrowAnim*/VarrowMesh*/VarrowPose*/VarrowCurve* sources.
// =================================================================================================

// ---- Model instances and sampling ----
varrow_model_instance* VarrowInstantiateModel(const varrow_model* Model);
void VarrowFreeModelInstance(varrow_model_instance* Instance);
const varrow_model* VarrowGetSourceModel(const varrow_model_instance* Instance);
const varrow_skeleton* VarrowGetSourceSkeleton(const varrow_model_instance* Instance);
void VarrowSetModelClock(varrow_model_instance* Instance, float Seconds);
varrow_control* VarrowPlayControlledAnimation(float StartTime, const varrow_animation* Animation,
                                              varrow_model_instance* Instance);
void VarrowSampleModelAnimations(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                 varrow_local_pose* Result);
void VarrowFreeCompletedModelControls(varrow_model_instance* Instance);
void VarrowAccumulateModelAnimations(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                     varrow_local_pose* Result);
void VarrowAccumulateModelAnimationsLOD(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                        varrow_local_pose* Result, float AllowedError);
void VarrowAccumulateModelAnimationsLODSparse(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                              varrow_local_pose* Result, float AllowedError,
                                              const int32_t* SparseBoneArray);
void VarrowSampleModelAnimationsAccelerated(varrow_model_instance* Instance, int32_t BoneCount,
                                            const float* Offset4x4, varrow_local_pose* Scratch,
                                            varrow_world_pose* Result);
void VarrowSampleModelAnimationsAcceleratedLOD(varrow_model_instance* Instance, int32_t BoneCount,
                                               const float* Offset4x4, varrow_local_pose* Scratch,
                                               varrow_world_pose* Result, float AllowedError);
void VarrowRecenterAllModelInstanceControlClocks(varrow_model_instance* Instance, float DeltaSeconds);

// ---- Controls ----
void VarrowSetControlSpeed(varrow_control* Control, float Speed);
float VarrowGetControlSpeed(const varrow_control* Control);
void VarrowSetControlLoopCount(varrow_control* Control, int32_t LoopCount);
int32_t VarrowGetControlLoopCount(const varrow_control* Control);
int32_t VarrowGetControlLoopIndex(varrow_control* Control);
void VarrowSetControlLoopIndex(varrow_control* Control, int32_t LoopIndex);
float VarrowGetControlDurationLeft(varrow_control* Control);
float VarrowGetControlLocalDuration(const varrow_control* Control);
float VarrowGetControlClampedLocalClock(varrow_control* Control);
void VarrowSetControlActive(varrow_control* Control, varrow_bool32 Active);
varrow_bool32 VarrowControlIsActive(const varrow_control* Control);
void VarrowSetControlWeight(varrow_control* Control, float Weight);
float VarrowGetControlWeight(const varrow_control* Control);
float VarrowGetControlEffectiveWeight(const varrow_control* Control);
void VarrowSetControlEaseIn(varrow_control* Control, varrow_bool32 EaseIn);
void VarrowSetControlEaseOut(varrow_control* Control, varrow_bool32 EaseOut);
float VarrowEaseControlIn(varrow_control* Control, float Duration, varrow_bool32 FromCurrent);
float VarrowEaseControlOut(varrow_control* Control, float Duration);
void VarrowFreeControlOnceUnused(varrow_control* Control);
// Frees the control now and unbinds it from its model instances; null is ignored.
void VarrowFreeControl(varrow_control* Control);
void VarrowSetControlEaseInCurve(varrow_control* Control, float StartSeconds, float EndSeconds, float StartValue,
                                 float StartTangent, float EndTangent, float EndValue);
void VarrowSetControlEaseOutCurve(varrow_control* Control, float StartSeconds, float EndSeconds, float StartValue,
                                  float StartTangent, float EndTangent, float EndValue);
float VarrowGetControlEaseCurveMultiplier(const varrow_control* Control);
void VarrowSetControlRawLocalClock(varrow_control* Control, float LocalClock);
float VarrowGetControlRawLocalClock(const varrow_control* Control);
void VarrowSetControlClock(varrow_control* Control, float Seconds);
void VarrowSetControlClockOnly(varrow_control* Control, float Seconds);
float VarrowGetControlClock(const varrow_control* Control);
float VarrowGetControlCycleDuration(const varrow_control* Control);
float VarrowGetControlDuration(const varrow_control* Control);
void VarrowGetControlLoopState(varrow_control* Control, varrow_bool32* UnderflowLoop, varrow_bool32* OverflowLoop);
void VarrowSetControlTargetState(varrow_control* Control, float CurrentGlobalTime, float TargetGlobalTime,
                                 float LocalTime, int32_t LoopIndex);
void VarrowSetControlForceClampedLooping(varrow_control* Control, varrow_bool32 Clamp);
void VarrowRecenterControlClocks(varrow_control* Control, float DeltaSeconds);
void VarrowRecenterAllControlClocks(float DeltaSeconds);
varrow_control* VarrowGetGlobalControlsBegin();
varrow_control* VarrowGetGlobalControlsEnd();
varrow_control* VarrowGetGlobalNextControl(varrow_control* Control);
void** VarrowGetControlUserDataArray(const varrow_control* Control);
varrow_track_mask* VarrowGetControlTrackGroupModelMask(varrow_control* Control, varrow_model_instance* Instance);
varrow_track_mask* VarrowGetControlTrackGroupTrackMask(varrow_control* Control, const varrow_animation* Animation,
                                                      int32_t TrackGroupIndex);
varrow_track_mask* VarrowGetSPUControlTrackGroupTrackMask(varrow_control* Control,
                                                         const varrow_animation* Animation,
                                                         int32_t TrackGroupIndex);
varrow_bool32 VarrowControlIsComplete(const varrow_control* Control);
varrow_bool32 VarrowFreeControlIfComplete(varrow_control* Control);
varrow_bool32 VarrowControlHasEffect(varrow_control* Control);
void VarrowSetControlCompletionCheckFlag(varrow_control* Control, varrow_bool32 CheckComplete);
varrow_bool32 VarrowGetControlCompletionCheckFlag(const varrow_control* Control);
float VarrowGetControlCompletionClock(const varrow_control* Control);
void VarrowCompleteControlAt(varrow_control* Control, float Seconds);

// ---- Local poses and skeletons ----
varrow_local_pose* VarrowNewLocalPose(int32_t BoneCount);
void VarrowFreeLocalPose(varrow_local_pose* Pose);
void VarrowGetWorldMatrixFromLocalPose(const varrow_skeleton* Skeleton, int32_t BoneIndex,
                                       const varrow_local_pose* Pose, const float* Offset4x4, float* Result4x4,
                                       const int32_t* SparseBoneArray, const int32_t* SparseBoneArrayReverse);
varrow_bool32 VarrowFindBoneByName(const varrow_skeleton* Skeleton, const char* Name, int32_t* BoneIndex);
varrow_local_pose* VarrowNewLocalPoseInPlace(int32_t BoneCount, void* Memory);
int32_t VarrowGetResultingLocalPoseSize(int32_t BoneCount);
int32_t VarrowGetLocalPoseBoneCount(const varrow_local_pose* Pose);
varrow_transform* VarrowGetLocalPoseTransform(const varrow_local_pose* Pose, int32_t BoneIndex);
void* VarrowGetLocalPoseOpaqueTransformArray(const varrow_local_pose* Pose);
void VarrowBuildRestLocalPose(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                              varrow_local_pose* Pose);
void VarrowBeginLocalPoseAccumulation(varrow_local_pose* Pose, int32_t FirstBone, int32_t BoneCount,
                                      const int32_t* SparseBoneArray);
void VarrowAccumulateLocalTransform(varrow_local_pose* Pose, int32_t EntryIndex, int32_t BoneIndex, float Weight,
                                    const varrow_skeleton* Skeleton, int32_t QuaternionMode,
                                    const varrow_transform* Transform);
void VarrowEndLocalPoseAccumulation(varrow_local_pose* Pose, int32_t FirstBone, int32_t BoneCount,
                                    const varrow_skeleton* Skeleton, const int32_t* SparseBoneArray);
void VarrowEndLocalPoseAccumulationLOD(varrow_local_pose* Pose, int32_t FirstBone, int32_t BoneCount,
                                       const varrow_skeleton* Skeleton, float AllowedError,
                                       const int32_t* SparseBoneArray);
void VarrowLinearBlend(varrow_local_pose* Into, const varrow_local_pose* From, const varrow_local_pose* To,
                       float Amount);
void VarrowLinearBlendRanged(varrow_local_pose* Into, const varrow_local_pose* From, const varrow_local_pose* To,
                             int32_t BoneStart, int32_t BoneCount, float Amount);
void VarrowAdditiveBlend(varrow_local_pose* Into, const varrow_local_pose* Additive, const varrow_local_pose* Base,
                         float Amount);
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
float* VarrowAllocateCompositeBuffer(int32_t BoneCount);
float* VarrowAllocateCompositeBufferTransposed(int32_t BoneCount);
void VarrowFreeCompositeBuffer(float* Buffer);

// ---- Meshes and mesh bindings ----
int32_t VarrowGetMeshVertexCount(const varrow_mesh* Mesh);
const varrow::data_type_definition* VarrowGetMeshVertexType(const varrow_mesh* Mesh);
void VarrowCopyMeshVertices(const varrow_mesh* Mesh, const varrow::data_type_definition* VertexType, void* Buffer);
varrow_bool32 VarrowMeshIsRigid(const varrow_mesh* Mesh);
int32_t VarrowGetMeshIndexCount(const varrow_mesh* Mesh);
void VarrowCopyMeshIndices(const varrow_mesh* Mesh, int32_t BytesPerIndex, void* Buffer);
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
void VarrowBuildMeshBinding4x4Array(const varrow_mesh_binding* Binding, const varrow_world_pose* WorldPose,
                                    int32_t FirstBoneIndex, int32_t BoneCount, float* Matrix4x4Array);

// ---- Curves ----
int32_t VarrowCurveGetKnotCount(const varrow_curve2* Curve);
int32_t VarrowCurveFindKnot(const varrow_curve2* Curve, float T);
int32_t VarrowCurveGetDegree(const varrow_curve2* Curve);
int32_t VarrowCurveGetDimension(const varrow_curve2* Curve);
void VarrowCurveExtractKnotValues(const varrow_curve2* Curve, int32_t KnotIndex, int32_t KnotCount, float* KnotResults,
                                  float* ControlResults, const float* IdentityVector);
varrow_bool32 VarrowCurveIsIdentity(const varrow_curve2* Curve);
varrow_bool32 VarrowCurveIsConstantOrIdentity(const varrow_curve2* Curve);
varrow_bool32 VarrowCurveIsConstantNotIdentity(const varrow_curve2* Curve);
varrow_bool32 VarrowCurveIsKeyframed(const varrow_curve2* Curve);
void VarrowCurveInitializeFormat(varrow_curve2* Curve);
#include "Varrow/VarrowKit.h"
