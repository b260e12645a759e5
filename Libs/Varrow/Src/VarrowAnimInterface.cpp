// The exported functions of the animation runtime: each forwards to its varrow:: operation.
#include "Varrow/VarrowAnimationExports.h"
#include "Varrow/VarrowCurveExports.h"
#include "VarrowAnimBinding.h"
#include "VarrowControl.h"
#include "VarrowCurveFormats.h"
#include "VarrowMesh.h"
#include "VarrowPose.h"

using namespace varrow;

namespace {
// Exposes the animation runtime as a C-style API over opaque handles: each export turns handle
// pointers into the references the varrow operations take. Most exports check their pointer
// arguments first and return a neutral value on null (nullptr, 0, -1 or false); the control
// exports mostly convert the handle straight through the helper C, which also strips const so
// read-only exports can call non-const operations. Booleans cross the boundary as varrow_bool32:
// inputs are read as "nonzero means true" and outputs are produced by B as exactly 1 or 0.
// AdditiveBlendRanged is defined here and both additive-blend exports use it, one for the whole
// pose and one for a masked bone range.
inline control& C(const varrow_control* c)
{
    return *const_cast<control*>(c);
}
// Produces exactly 1 or 0 rather than an arbitrary nonzero value, so callers comparing a
// varrow_bool32 against 1 get a consistent answer.
inline varrow_bool32 B(bool v)
{
    return v ? 1 : 0;
}
} // namespace

namespace varrow {

// For each bone in the range, takes the base transform's inverse post-multiplied by the additive
// transform, weights that delta by Amount and the mask, and post-multiplies it onto Into's
// existing transform.
void AdditiveBlendRanged(local_pose& Into, const local_pose& Additive, const local_pose& Base, int32_t BoneStart,
                         int32_t BoneCount, const track_mask* Mask, float Amount)
{
    // Negative start or count does nothing and logs nothing. A count of zero passes every check
    // and the loop runs no iterations.
    if (BoneStart < 0 || BoneCount < 0) return;
    // End is one past the last bone. For example, BoneStart 2 and BoneCount 3 give End 5, covering
    // bones 2, 3 and 4, so every pose needs at least 5 bones.
    int32_t End = BoneStart + BoneCount;
    // If any of the three poses is too short, the function returns silently and Into is left
    // untouched.
    if (Into.BoneCount < End || Additive.BoneCount < End || Base.BoneCount < End) return;
    // The test is written as a negated range so that NaN also fails it and gets logged. A value
    // such as 1.5 is logged and nothing is blended.
    if (!(Amount >= 0 && Amount <= 1)) {
        AnimLog(ErrorLogMessage, "Pose", "%s %f is out of range [%f, %f]", "Amount", double(Amount), 0.0, 1.0);
        return;
    }
    // Identity is the zero-weight end of the per-bone blend, so a bone whose weight is 0 receives
    // an identity step and keeps its current transform.
    transform Identity;
    MakeIdentity(Identity);
    for (int32_t i = BoneStart; i < End; ++i) {
        transform D, Step;
        // Inverting the base first and then post-multiplying by the additive transform yields the
        // additive's offset relative to the base, not the additive transform itself.
        BuildInverse(D, Base.Transforms[i].Transform);
        PostMultiplyBy(D, Additive.Transforms[i].Transform);
        // The mask weight scales Amount, and a null mask means full weight. For example, Amount
        // 0.5 with a mask weight of 0.4 gives w = 0.2.
        float w = Amount * (Mask ? GetTrackMaskBoneWeight(*Mask, i) : 1.0f);
        // Step is blended between Identity and the delta D by w, so partial weights apply a
        // partial offset instead of scaling the bone's whole transform.
        LinearBlendTransform(Step, Identity, w, D);
        // Into is changed in place: the step multiplies onto whatever transform Into already
        // holds, rather than replacing it.
        PostMultiplyBy(Into.Transforms[i].Transform, Step);
    }
}

} // namespace varrow

// ---- Model instances and sampling
varrow_model_instance* VarrowInstantiateModel(const varrow_model* Model)
{
    // Model is passed through without a null check.
    return InstantiateModel(Model);
}
void VarrowFreeModelInstance(varrow_model_instance* Instance)
{
    FreeModelInstance(Instance);
}
const varrow_model* VarrowGetSourceModel(const varrow_model_instance* Instance)
{
    // A null instance yields nullptr instead of being dereferenced.
    return Instance ? GetSourceModel(*Instance) : nullptr;
}
const varrow_skeleton* VarrowGetSourceSkeleton(const varrow_model_instance* Instance)
{
    return Instance ? GetSourceSkeleton(*Instance) : nullptr;
}
void VarrowSetModelClock(varrow_model_instance* Instance, float Seconds)
{
    // A null instance is ignored.
    if (Instance) SetModelClock(*Instance, Seconds);
}
varrow_control* VarrowPlayControlledAnimation(float StartTime, const varrow_animation* Animation,
                                              varrow_model_instance* Instance)
{
    // If either pointer is missing, returns nullptr and no control is created.
    if (!Animation || !Instance) return nullptr;
    return PlayControlledAnimation(StartTime, *Animation, *Instance);
}
void VarrowSampleModelAnimations(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                 varrow_local_pose* Result)
{
    // Plain sampling is the LOD/sparse routine with an allowed error of 0 and no sparse bone
    // array, which is its full-precision, dense form.
    if (Instance && Result) SampleModelAnimationsLODSparse(*Instance, FirstBone, BoneCount, *Result, 0, nullptr);
}
void VarrowFreeCompletedModelControls(varrow_model_instance* Instance)
{
    // A null instance is ignored.
    if (Instance) FreeCompletedModelControls(*Instance);
}
void VarrowAccumulateModelAnimations(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                     varrow_local_pose* Result)
{
    // Same dense, zero-error form as plain sampling, but through the accumulate routine.
    if (Instance && Result) AccumulateModelAnimationsLODSparse(*Instance, FirstBone, BoneCount, *Result, 0, nullptr);
}
void VarrowAccumulateModelAnimationsLOD(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                        varrow_local_pose* Result, float AllowedError)
{
    // Only the allowed error comes from the caller; the sparse bone array is still null.
    if (Instance && Result)
        AccumulateModelAnimationsLODSparse(*Instance, FirstBone, BoneCount, *Result, AllowedError, nullptr);
}
void VarrowAccumulateModelAnimationsLODSparse(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                              varrow_local_pose* Result, float AllowedError,
                                              const int32_t* SparseBoneArray)
{
    // The most general form: every other accumulate export calls the same routine with some of
    // these arguments fixed.
    if (Instance && Result)
        AccumulateModelAnimationsLODSparse(*Instance, FirstBone, BoneCount, *Result, AllowedError, SparseBoneArray);
}
void VarrowSampleModelAnimationsAccelerated(varrow_model_instance* Instance, int32_t BoneCount, const float* Offset4x4,
                                            varrow_local_pose* Scratch, varrow_world_pose* Result)
{
    // Only Instance and Result are checked. Offset4x4 and Scratch are forwarded as given, and the
    // allowed error is fixed at 0.
    if (Instance && Result) SampleModelAnimationsAcceleratedLOD(*Instance, BoneCount, Offset4x4, Scratch, *Result, 0);
}
void VarrowSampleModelAnimationsAcceleratedLOD(varrow_model_instance* Instance, int32_t BoneCount,
                                               const float* Offset4x4, varrow_local_pose* Scratch,
                                               varrow_world_pose* Result, float AllowedError)
{
    // Same checks as the non-LOD form, with the caller's allowed error.
    if (Instance && Result)
        SampleModelAnimationsAcceleratedLOD(*Instance, BoneCount, Offset4x4, Scratch, *Result, AllowedError);
}
void VarrowRecenterAllModelInstanceControlClocks(varrow_model_instance* Instance, float DeltaSeconds)
{
    // A null instance is ignored.
    if (Instance) RecenterAllModelInstanceControlClocks(*Instance, DeltaSeconds);
}

// ---- Controls
void VarrowSetControlSpeed(varrow_control* c, float Speed)
{
    // Like most control exports below, this converts the handle through C with no null check, so c
    // must point to a live control.
    SetControlSpeed(C(c), Speed);
}
float VarrowGetControlSpeed(const varrow_control* c)
{
    return GetControlSpeed(C(c));
}
void VarrowSetControlLoopCount(varrow_control* c, int32_t LoopCount)
{
    SetControlLoopCount(C(c), LoopCount);
}
int32_t VarrowGetControlLoopCount(const varrow_control* c)
{
    return GetControlLoopCount(C(c));
}
// This getter takes a non-const handle, unlike most other getters here.
int32_t VarrowGetControlLoopIndex(varrow_control* c)
{
    return GetControlLoopIndex(C(c));
}
void VarrowSetControlLoopIndex(varrow_control* c, int32_t LoopIndex)
{
    SetControlLoopIndex(C(c), LoopIndex);
}
float VarrowGetControlDurationLeft(varrow_control* c)
{
    return GetControlDurationLeft(C(c));
}
float VarrowGetControlLocalDuration(const varrow_control* c)
{
    return GetControlLocalDuration(C(c));
}
float VarrowGetControlClampedLocalClock(varrow_control* c)
{
    return GetControlClampedLocalClock(C(c));
}
void VarrowSetControlActive(varrow_control* c, varrow_bool32 Active)
{
    // Any nonzero Active value counts as true.
    SetControlActive(C(c), Active != 0);
}
varrow_bool32 VarrowControlIsActive(const varrow_control* c)
{
    return B(ControlIsActive(C(c)));
}
void VarrowSetControlWeight(varrow_control* c, float Weight)
{
    SetControlWeight(C(c), Weight);
}
float VarrowGetControlWeight(const varrow_control* c)
{
    return GetControlWeight(C(c));
}
float VarrowGetControlEffectiveWeight(const varrow_control* c)
{
    return GetControlEffectiveWeight(C(c));
}
void VarrowSetControlEaseIn(varrow_control* c, varrow_bool32 EaseIn)
{
    SetControlEaseIn(C(c), EaseIn != 0);
}
void VarrowSetControlEaseOut(varrow_control* c, varrow_bool32 EaseOut)
{
    SetControlEaseOut(C(c), EaseOut != 0);
}
// The float result of EaseControlIn is returned unchanged. FromCurrent follows the same
// nonzero-is-true rule.
float VarrowEaseControlIn(varrow_control* c, float Duration, varrow_bool32 FromCurrent)
{
    return EaseControlIn(C(c), Duration, FromCurrent != 0);
}
float VarrowEaseControlOut(varrow_control* c, float Duration)
{
    return EaseControlOut(C(c), Duration);
}
void VarrowFreeControlOnceUnused(varrow_control* c)
{
    // Unlike most control exports, a null handle is skipped here before it reaches C.
    if (c) FreeControlOnceUnused(C(c));
}
void VarrowFreeControl(varrow_control* c)
{
    // The raw pointer is passed on without going through C.
    FreeControl(c);
}
void VarrowSetControlEaseInCurve(varrow_control* c, float Start, float End, float p0, float p1, float p2, float p3)
{
    // The range and the four curve values are forwarded in the same order they arrive.
    SetControlEaseInCurve(C(c), Start, End, p0, p1, p2, p3);
}
void VarrowSetControlEaseOutCurve(varrow_control* c, float Start, float End, float p0, float p1, float p2, float p3)
{
    SetControlEaseOutCurve(C(c), Start, End, p0, p1, p2, p3);
}
float VarrowGetControlEaseCurveMultiplier(const varrow_control* c)
{
    return GetControlEaseCurveMultiplier(C(c));
}
void VarrowSetControlRawLocalClock(varrow_control* c, float LocalClock)
{
    SetControlRawLocalClock(C(c), LocalClock);
}
float VarrowGetControlRawLocalClock(const varrow_control* c)
{
    return GetControlRawLocalClock(C(c));
}
void VarrowSetControlClock(varrow_control* c, float Seconds)
{
    SetControlClock(C(c), Seconds);
}
void VarrowSetControlClockOnly(varrow_control* c, float Seconds)
{
    SetControlClockOnly(C(c), Seconds);
}
float VarrowGetControlClock(const varrow_control* c)
{
    return GetControlClock(C(c));
}
float VarrowGetControlCycleDuration(const varrow_control* c)
{
    return GetControlCycleDuration(C(c));
}
float VarrowGetControlDuration(const varrow_control* c)
{
    return GetControlDuration(C(c));
}
void VarrowGetControlLoopState(varrow_control* c, varrow_bool32* Underflow, varrow_bool32* Overflow)
{
    // Local bools are needed because the operation writes bool references while the export reports
    // varrow_bool32. Each out-pointer is optional, and null ones are simply not written.
    bool u, o;
    GetControlLoopState(C(c), u, o);
    if (Underflow) *Underflow = B(u);
    if (Overflow) *Overflow = B(o);
}
void VarrowSetControlTargetState(varrow_control* c, float Current, float Target, float Local, int32_t LoopIndex)
{
    SetControlTargetState(C(c), Current, Target, Local, LoopIndex);
}
void VarrowSetControlForceClampedLooping(varrow_control* c, varrow_bool32 Clamp)
{
    SetControlForceClampedLooping(C(c), Clamp != 0);
}
void VarrowRecenterControlClocks(varrow_control* c, float DeltaSeconds)
{
    RecenterControlClocks(C(c), DeltaSeconds);
}
void VarrowRecenterAllControlClocks(float DeltaSeconds)
{
    RecenterAllControlClocks(DeltaSeconds);
}
varrow_control* VarrowGetGlobalControlsBegin()
{
    // The global control list is exposed through three calls: this one, End and Next. All three
    // pass raw pointers straight through.
    return GetGlobalControlsBegin();
}
varrow_control* VarrowGetGlobalControlsEnd()
{
    return GetGlobalControlsEnd();
}
varrow_control* VarrowGetGlobalNextControl(varrow_control* c)
{
    // c is passed through without going through C.
    return GetGlobalNextControl(c);
}
void** VarrowGetControlUserDataArray(const varrow_control* c)
{
    // The user-data array pointer comes from the operation as is.
    return GetControlUserDataArray(C(c));
}
varrow_track_mask* VarrowGetControlTrackGroupModelMask(varrow_control* c, varrow_model_instance* Instance)
{
    // Both handles are required. The mask comes back const from the operation, and the const is
    // removed for the C API.
    if (!c || !Instance) return nullptr;
    return const_cast<track_mask*>(GetControlTrackGroupModelMask(*c, *Instance));
}
varrow_track_mask* VarrowGetControlTrackGroupTrackMask(varrow_control* c, const varrow_animation* Animation,
                                                       int32_t TrackGroupIndex)
{
    // Only c is checked; Animation is forwarded even when null.
    return c ? const_cast<track_mask*>(GetControlTrackGroupTrackMask(*c, Animation, TrackGroupIndex)) : nullptr;
}
varrow_track_mask* VarrowGetSPUControlTrackGroupTrackMask(varrow_control* c, const varrow_animation* Animation,
                                                          int32_t TrackGroupIndex)
{
    // Same checks and const removal as the non-SPU variant.
    return c ? const_cast<track_mask*>(GetSPUControlTrackGroupTrackMask(*c, Animation, TrackGroupIndex)) : nullptr;
}
varrow_bool32 VarrowControlIsComplete(const varrow_control* c)
{
    return B(ControlIsComplete(C(c)));
}
varrow_bool32 VarrowFreeControlIfComplete(varrow_control* c)
{
    // The raw pointer is passed on directly, not converted through C.
    return B(FreeControlIfComplete(c));
}
varrow_bool32 VarrowControlHasEffect(varrow_control* c)
{
    return B(ControlHasEffect(C(c)));
}
void VarrowSetControlCompletionCheckFlag(varrow_control* c, varrow_bool32 Check)
{
    SetControlCompletionCheckFlag(C(c), Check != 0);
}
varrow_bool32 VarrowGetControlCompletionCheckFlag(const varrow_control* c)
{
    return B(GetControlCompletionCheckFlag(C(c)));
}
float VarrowGetControlCompletionClock(const varrow_control* c)
{
    return GetControlCompletionClock(C(c));
}
void VarrowCompleteControlAt(varrow_control* c, float Seconds)
{
    CompleteControlAt(C(c), Seconds);
}

// ---- Local poses and skeletons
varrow_local_pose* VarrowNewLocalPose(int32_t BoneCount)
{
    // The requested bone count is forwarded without validation.
    return NewLocalPose(BoneCount);
}
void VarrowFreeLocalPose(varrow_local_pose* Pose)
{
    FreeLocalPose(Pose);
}
void VarrowGetWorldMatrixFromLocalPose(const varrow_skeleton* Skeleton, int32_t BoneIndex,
                                       const varrow_local_pose* Pose, const float* Offset4x4, float* Result4x4,
                                       const int32_t* SparseBoneArray, const int32_t* SparseBoneArrayReverse)
{
    if (Skeleton && Pose && Result4x4)
        GetWorldMatrixFromLocalPose(*Skeleton, BoneIndex, *Pose, Offset4x4, Result4x4, SparseBoneArray,
                                    SparseBoneArrayReverse);
}
varrow_bool32 VarrowFindBoneByName(const varrow_skeleton* Skeleton, const char* Name, int32_t* BoneIndex)
{
    // BoneIndex is both input and output. Its incoming value seeds the search, or 0 if the pointer
    // is null, and the result is written back only when a pointer was given. Skeleton and Name are
    // not checked here.
    int32_t Index = BoneIndex ? *BoneIndex : 0;
    bool Found = FindBoneByName(Skeleton, Name, Index);
    if (BoneIndex) *BoneIndex = Index;
    return B(Found);
}
varrow_local_pose* VarrowNewLocalPoseInPlace(int32_t BoneCount, void* Memory)
{
    // Memory is forwarded without a null or size check.
    return NewLocalPoseInPlace(BoneCount, Memory);
}
int32_t VarrowGetResultingLocalPoseSize(int32_t BoneCount)
{
    // The size is computed from BoneCount alone.
    return GetResultingLocalPoseSize(BoneCount);
}
int32_t VarrowGetLocalPoseBoneCount(const varrow_local_pose* Pose)
{
    // A null pose reports 0 bones.
    return Pose ? GetLocalPoseBoneCount(*Pose) : 0;
}
varrow_transform* VarrowGetLocalPoseTransform(const varrow_local_pose* Pose, int32_t BoneIndex)
{
    // Const is removed, so the caller gets a writable transform pointer from a const pose handle.
    // BoneIndex is not range-checked here.
    return Pose ? GetLocalPoseTransform(*const_cast<local_pose*>(Pose), BoneIndex) : nullptr;
}
void* VarrowGetLocalPoseOpaqueTransformArray(const varrow_local_pose* Pose)
{
    // Const is removed in the same way as for single transforms.
    return Pose ? GetLocalPoseOpaqueTransformArray(*const_cast<local_pose*>(Pose)) : nullptr;
}
void VarrowBuildRestLocalPose(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                              varrow_local_pose* Pose)
{
    // Both pointers are required; the bone range is forwarded as given.
    if (Skeleton && Pose) BuildRestLocalPose(*Skeleton, FirstBone, BoneCount, *Pose);
}
void VarrowBeginLocalPoseAccumulation(varrow_local_pose* Pose, int32_t FirstBone, int32_t BoneCount,
                                      const int32_t* SparseBoneArray)
{
    // A null pose is ignored. A null sparse array is forwarded as is.
    if (Pose) BeginLocalPoseAccumulation(*Pose, FirstBone, BoneCount, SparseBoneArray);
}
void VarrowAccumulateLocalTransform(varrow_local_pose* Pose, int32_t EntryIndex, int32_t BoneIndex, float Weight,
                                    const varrow_skeleton* Skeleton, int32_t QuaternionMode,
                                    const varrow_transform* Transform)
{
    // Pose, skeleton and transform are all required. Weight and QuaternionMode are forwarded
    // without checks.
    if (Pose && Skeleton && Transform)
        AccumulateLocalTransform(*Pose, EntryIndex, BoneIndex, Weight, *Skeleton, QuaternionMode, *Transform);
}
void VarrowEndLocalPoseAccumulation(varrow_local_pose* Pose, int32_t FirstBone, int32_t BoneCount,
                                    const varrow_skeleton* Skeleton, const int32_t* SparseBoneArray)
{
    // Skipped if either the pose or the skeleton is null.
    if (Pose && Skeleton) EndLocalPoseAccumulation(*Pose, FirstBone, BoneCount, *Skeleton, SparseBoneArray);
}
void VarrowEndLocalPoseAccumulationLOD(varrow_local_pose* Pose, int32_t FirstBone, int32_t BoneCount,
                                       const varrow_skeleton* Skeleton, float AllowedError,
                                       const int32_t* SparseBoneArray)
{
    // Same checks as the non-LOD end call, with the caller's allowed error.
    if (Pose && Skeleton)
        EndLocalPoseAccumulationLOD(*Pose, FirstBone, BoneCount, *Skeleton, AllowedError, SparseBoneArray);
}
void VarrowLinearBlend(varrow_local_pose* Into, const varrow_local_pose* From, const varrow_local_pose* To,
                       float Amount)
{
    // Amount is not range-checked here, unlike the additive blends, which validate it inside
    // AdditiveBlendRanged.
    if (Into && From && To) LinearBlend(*Into, *From, *To, Amount);
}
void VarrowLinearBlendRanged(varrow_local_pose* Into, const varrow_local_pose* From, const varrow_local_pose* To,
                             int32_t BoneStart, int32_t BoneCount, float Amount)
{
    // The bone range is forwarded to the ranged linear blend without checks.
    if (Into && From && To) LinearBlendRanged(*Into, *From, *To, BoneStart, BoneCount, Amount);
}
void VarrowAdditiveBlend(varrow_local_pose* Into, const varrow_local_pose* Additive, const varrow_local_pose* Base,
                         float Amount)
{
    // Blends the whole of Into, from bone 0 through Into's bone count, with no mask. If Additive
    // or Base has fewer bones than Into, AdditiveBlendRanged does nothing.
    if (Into && Additive && Base) AdditiveBlendRanged(*Into, *Additive, *Base, 0, Into->BoneCount, nullptr, Amount);
}
void VarrowMaskedAdditiveBlend(varrow_local_pose* Into, const varrow_local_pose* Additive,
                               const varrow_local_pose* Base, int32_t BoneStart, int32_t BoneCount,
                               const varrow_track_mask* TrackMask, float Amount)
{
    // A null TrackMask is allowed and means full weight for every bone in the range.
    if (Into && Additive && Base) AdditiveBlendRanged(*Into, *Additive, *Base, BoneStart, BoneCount, TrackMask, Amount);
}
void VarrowSetLocalPoseFillThreshold(varrow_local_pose* Pose, float Threshold)
{
    // A null pose is ignored.
    if (Pose) SetLocalPoseFillThreshold(*Pose, Threshold);
}
float VarrowGetLocalPoseFillThreshold(const varrow_local_pose* Pose)
{
    // A null pose reports a threshold of 0.
    return Pose ? GetLocalPoseFillThreshold(*Pose) : 0.0f;
}

// ---- World poses
varrow_world_pose* VarrowNewWorldPose(int32_t BoneCount)
{
    // The requested bone count is forwarded without validation.
    return NewWorldPose(BoneCount);
}
void VarrowFreeWorldPose(varrow_world_pose* Pose)
{
    FreeWorldPose(Pose);
}
void VarrowBuildWorldPose(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                          const varrow_local_pose* LocalPose, const float* Offset4x4, varrow_world_pose* Result)
{
    // Offset4x4 is forwarded even when null; only the skeleton, local pose and result are checked.
    if (Skeleton && LocalPose && Result)
        BuildWorldPose(*Skeleton, FirstBone, BoneCount, *LocalPose, Offset4x4, *Result);
}
float* VarrowGetWorldPoseComposite4x4(const varrow_world_pose* Pose, int32_t BoneIndex)
{
    // BoneIndex is not range-checked here.
    return Pose ? GetWorldPoseComposite4x4(*Pose, BoneIndex) : nullptr;
}
varrow_world_pose* VarrowNewWorldPoseNoComposite(int32_t BoneCount)
{
    return NewWorldPoseNoComposite(BoneCount);
}
varrow_world_pose* VarrowNewWorldPoseInPlace(int32_t BoneCount, varrow_bool32 IncludeComposites, void* Memory)
{
    // The inner parameter has the opposite sense: IncludeComposites 1 passes 0, and 0 passes 1.
    return NewWorldPoseInPlace(BoneCount, IncludeComposites ? 0 : 1, Memory);
}
int32_t VarrowGetResultingWorldPoseSize(int32_t BoneCount, varrow_bool32 IncludeComposites)
{
    // Uses the same inversion as the in-place constructor, so the size queried here matches the
    // layout that constructor builds.
    return GetResultingWorldPoseSize(BoneCount, IncludeComposites ? 0 : 1);
}
int32_t VarrowGetWorldPoseBoneCount(const varrow_world_pose* Pose)
{
    // A null pose reports 0 bones.
    return Pose ? GetWorldPoseBoneCount(*Pose) : 0;
}
float* VarrowGetWorldPose4x4(const varrow_world_pose* Pose, int32_t BoneIndex)
{
    return Pose ? GetWorldPose4x4(*Pose, BoneIndex) : nullptr;
}
float* VarrowGetWorldPose4x4Array(const varrow_world_pose* Pose)
{
    return Pose ? GetWorldPose4x4Array(*Pose) : nullptr;
}
float* VarrowGetWorldPoseComposite4x4Array(const varrow_world_pose* Pose)
{
    return Pose ? GetWorldPoseComposite4x4Array(*Pose) : nullptr;
}
float* VarrowAllocateCompositeBuffer(int32_t BoneCount)
{
    // The transposed and untransposed allocators both take only a bone count.
    return AllocateCompositeBuffer(BoneCount);
}
float* VarrowAllocateCompositeBufferTransposed(int32_t BoneCount)
{
    return AllocateCompositeBufferTransposed(BoneCount);
}
void VarrowFreeCompositeBuffer(float* Buffer)
{
    FreeCompositeBuffer(Buffer);
}

// ---- Meshes and mesh bindings
int32_t VarrowGetMeshVertexCount(const varrow_mesh* Mesh)
{
    // A null mesh reports 0 vertices.
    return Mesh ? GetMeshVertexCount(*Mesh) : 0;
}
const data_type_definition* VarrowGetMeshVertexType(const varrow_mesh* Mesh)
{
    return Mesh ? GetMeshVertexType(*Mesh) : nullptr;
}
void VarrowCopyMeshVertices(const varrow_mesh* Mesh, const data_type_definition* VertexType, void* Buffer)
{
    // VertexType and Buffer are forwarded without checks.
    if (Mesh) CopyMeshVertices(*Mesh, VertexType, Buffer);
}
varrow_bool32 VarrowMeshIsRigid(const varrow_mesh* Mesh)
{
    // A null mesh reports rigid (1), while the other mesh queries report 0 or false for null.
    return B(!Mesh || MeshIsRigid(*Mesh));
}
int32_t VarrowGetMeshIndexCount(const varrow_mesh* Mesh)
{
    return Mesh ? GetMeshIndexCount(*Mesh) : 0;
}
void VarrowCopyMeshIndices(const varrow_mesh* Mesh, int32_t BytesPerIndex, void* Buffer)
{
    // BytesPerIndex is forwarded without validation.
    if (Mesh) CopyMeshIndices(*Mesh, BytesPerIndex, Buffer);
}
varrow_mesh_binding* VarrowNewMeshBinding(const varrow_mesh* Mesh, const varrow_skeleton* FromSkeleton,
                                          const varrow_skeleton* ToSkeleton)
{
    // If any of the three inputs is missing, returns nullptr.
    if (!Mesh || !FromSkeleton || !ToSkeleton) return nullptr;
    return NewMeshBinding(*Mesh, *FromSkeleton, *ToSkeleton);
}
void VarrowFreeMeshBinding(varrow_mesh_binding* Binding)
{
    FreeMeshBinding(Binding);
}
int32_t VarrowGetMeshBindingBoneCount(const varrow_mesh_binding* Binding)
{
    return Binding ? GetMeshBindingBoneCount(*Binding) : 0;
}
const int32_t* VarrowGetMeshBindingToBoneIndices(const varrow_mesh_binding* Binding)
{
    return Binding ? GetMeshBindingToBoneIndices(*Binding) : nullptr;
}
varrow_mesh_deformer* VarrowNewMeshDeformer(const data_type_definition* InputVertexLayout,
                                            const data_type_definition* OutputVertexLayout, int32_t DeformationType,
                                            int32_t TailFlags)
{
    // The layouts, deformation type and flags are passed through unchecked.
    return NewMeshDeformer(InputVertexLayout, OutputVertexLayout, DeformationType, TailFlags);
}
void VarrowFreeMeshDeformer(varrow_mesh_deformer* Deformer)
{
    FreeMeshDeformer(Deformer);
}
void* VarrowGetMeshVertices(const varrow_mesh* Mesh)
{
    return Mesh ? GetMeshVertices(*Mesh) : nullptr;
}
void* VarrowGetMeshMorphVertices(const varrow_mesh* Mesh, int32_t i)
{
    // The morph index i is forwarded without a range check.
    return Mesh ? GetMeshMorphVertices(*Mesh, i) : nullptr;
}
void VarrowCopyMeshMorphVertices(const varrow_mesh* Mesh, int32_t i, const data_type_definition* VertexType,
                                 void* Buffer)
{
    if (Mesh) CopyMeshMorphVertices(*Mesh, i, VertexType, Buffer);
}
int32_t VarrowGetMeshMorphVertexCount(const varrow_mesh* Mesh, int32_t i)
{
    return Mesh ? GetMeshMorphVertexCount(*Mesh, i) : 0;
}
const data_type_definition* VarrowGetMeshMorphVertexType(const varrow_mesh* Mesh, int32_t i)
{
    return Mesh ? GetMeshMorphVertexType(*Mesh, i) : nullptr;
}
void* VarrowGetMeshIndices(const varrow_mesh* Mesh)
{
    return Mesh ? GetMeshIndices(*Mesh) : nullptr;
}
int32_t VarrowGetMeshBytesPerIndex(const varrow_mesh* Mesh)
{
    return Mesh ? GetMeshBytesPerIndex(*Mesh) : 0;
}
int32_t VarrowGetMeshTriangleCount(const varrow_mesh* Mesh)
{
    return Mesh ? GetMeshTriangleCount(*Mesh) : 0;
}
void VarrowTransformBoundingBox(const float* Affine3, const float* Linear3x3, float* Min3, float* Max3)
{
    // All four pointers are forwarded without checks.
    TransformBoundingBox(Affine3, Linear3x3, Min3, Max3);
}
varrow_mesh_binding* VarrowNewMeshBindingInPlace(const varrow_mesh* Mesh, const varrow_skeleton* FromSkeleton,
                                                 const varrow_skeleton* ToSkeleton, void* Memory)
{
    if (!Mesh || !FromSkeleton || !ToSkeleton) return nullptr;
    // Same null checks as the allocating form. Memory itself is not checked.
    return NewMeshBindingInPlace(*Mesh, *FromSkeleton, *ToSkeleton, Memory);
}
int32_t VarrowGetResultingMeshBindingSize(const varrow_mesh* Mesh, const varrow_skeleton* FromSkeleton,
                                          const varrow_skeleton* ToSkeleton)
{
    // Missing inputs yield a size of 0.
    if (!Mesh || !FromSkeleton || !ToSkeleton) return 0;
    return GetResultingMeshBindingSize(*Mesh, *FromSkeleton, *ToSkeleton);
}
const varrow_skeleton* VarrowGetMeshBindingFromSkeleton(const varrow_mesh_binding* Binding)
{
    return Binding ? GetMeshBindingFromSkeleton(*Binding) : nullptr;
}
const int32_t* VarrowGetMeshBindingFromBoneIndices(const varrow_mesh_binding* Binding)
{
    return Binding ? GetMeshBindingFromBoneIndices(*Binding) : nullptr;
}
varrow_bool32 VarrowMeshBindingIsTransferred(const varrow_mesh_binding* Binding)
{
    // A null binding reports false.
    return B(Binding && MeshBindingIsTransferred(*Binding));
}
int32_t VarrowGetMeshBinding4x4ArraySize(const varrow_mesh_binding* Binding, int32_t BoneCount)
{
    // A null binding reports a size of 0.
    return Binding ? GetMeshBinding4x4ArraySize(*Binding, BoneCount) : 0;
}
void VarrowBuildMeshBinding4x4Array(const varrow_mesh_binding* Binding, const varrow_world_pose* WorldPose,
                                    int32_t FirstBoneIndex, int32_t BoneCount, float* Matrix4x4Array)
{
    // Binding, world pose and output array are all required; the bone range is forwarded as given.
    if (Binding && WorldPose && Matrix4x4Array)
        BuildMeshBinding4x4Array(*Binding, *WorldPose, FirstBoneIndex, BoneCount, Matrix4x4Array);
}

// ---- Curves
int32_t VarrowCurveGetKnotCount(const varrow_curve2* Curve)
{
    return Curve ? CurveGetKnotCount(*Curve) : 0;
}
int32_t VarrowCurveFindKnot(const varrow_curve2* Curve, float T)
{
    // A null curve returns -1, which is distinct from any valid knot index such as 0.
    return Curve ? CurveFindKnot(*Curve, T) : -1;
}
int32_t VarrowCurveGetDegree(const varrow_curve2* Curve)
{
    return Curve ? CurveGetDegree(*Curve) : 0;
}
int32_t VarrowCurveGetDimension(const varrow_curve2* Curve)
{
    return Curve ? CurveGetDimension(*Curve) : 0;
}
void VarrowCurveExtractKnotValues(const varrow_curve2* Curve, int32_t KnotIndex, int32_t KnotCount, float* KnotResults,
                                  float* ControlResults, const float* IdentityVector)
{
    // The output and identity pointers are forwarded unchecked; only Curve is required.
    if (Curve) CurveExtractKnotValues(*Curve, KnotIndex, KnotCount, KnotResults, ControlResults, IdentityVector);
}
varrow_bool32 VarrowCurveIsIdentity(const varrow_curve2* Curve)
{
    // Each curve predicate reports false for a null curve.
    return B(Curve && CurveIsIdentity(*Curve));
}
varrow_bool32 VarrowCurveIsConstantOrIdentity(const varrow_curve2* Curve)
{
    return B(Curve && CurveIsConstantOrIdentity(*Curve));
}
varrow_bool32 VarrowCurveIsConstantNotIdentity(const varrow_curve2* Curve)
{
    return B(Curve && CurveIsConstantNotIdentity(*Curve));
}
varrow_bool32 VarrowCurveIsKeyframed(const varrow_curve2* Curve)
{
    return B(Curve && CurveIsKeyframed(*Curve));
}
void VarrowCurveInitializeFormat(varrow_curve2* Curve)
{
    // Curve is passed on without a null check.
    CurveInitializeFormat(Curve);
}
