// Animation controls, model instances and the rings of model-control bindings.
#pragma once

#include <cstdint>

#include "VarrowAnimBase.h"

namespace varrow {

struct control;
struct model_instance;
struct model_control_binding;
struct local_pose;
struct world_pose;
struct track_mask;

// Per-binding function table. Sampling only calls the accumulate and build entries when they are
// non-null, and creating or freeing a binding only calls the initialize and cleanup entries when
// they are non-null, so a table may leave any of these four empty.
struct model_control_callbacks {
    void* (*GetControlledAnimation)(model_control_binding& Binding);
    void* (*GetControlledPose)(model_control_binding& Binding);
    void* (*GetSPUControlledAnimation)(model_control_binding& Binding);
    // Called once from CreateModelControlBinding, after the binding is linked into both rings and
    // while DerivedState is still zeroed; its bool result is ignored there.
    bool (*InitializeBindingState)(model_control_binding& Binding, void* InitData);
    // Adds this binding's contribution for bones FirstBone..FirstBone+BoneCount-1 into Pose. The
    // range has already been clamped to what the pose, and without a sparse array the skeleton,
    // can hold.
    void (*AccumulateBindingState)(model_control_binding& Binding, int32_t FirstBone, int32_t BoneCount,
                                   local_pose& Pose, float AllowedError, const int32_t* SparseBoneArray);
    // Writes a world pose straight from the binding, bypassing the local pose. It is used only
    // when this binding's control is the single effective one on the instance and is neither
    // mirrored nor retargeted.
    void (*BuildDirect)(model_control_binding& Binding, int32_t BoneCount, const float* Offset4x4, world_pose& Result,
                        float AllowedError);
    void (*AccumulateLoopTransform)(model_control_binding& Binding, float SecondsElapsed, float& TotalWeight,
                                    float* Translation, float* Rotation, bool Inverse);
    // Called while freeing a binding, after it has been unlinked from both rings and before its
    // memory is released.
    void (*CleanupBindingState)(model_control_binding& Binding);
    bool (*ControlIsRebased)(model_control_binding& Binding);
    bool (*ControlIsMirrored)(model_control_binding& Binding);
};

// One node shared by two circular doubly linked rings: the ring of all bindings of one control and
// the ring of all bindings of one model instance. Each ring's head is a sentinel embedded in its
// owner, so an empty ring is a sentinel linked to itself.
struct model_control_binding {
    control* Control;
    // Links in the control's ring, headed by control::BindingSentinel. A binding that is not in
    // the ring points both links at itself.
    model_control_binding* ControlPrev;
    model_control_binding* ControlNext;
    model_instance* ModelInstance;
    // Links in the instance's ring, headed by model_instance::BindingSentinel. Bindings whose
    // control has an effect are kept ahead of those without, because accumulation stops at the
    // first binding lacking an effect.
    model_control_binding* ModelPrev;
    model_control_binding* ModelNext;
    // Stays null in a sentinel, since InitializeSentinel zeroes the whole struct.
    const model_control_callbacks* Callbacks;
    // Opaque storage the callbacks keep per binding. It is 48 bytes, 8-byte aligned, and zeroed
    // before InitializeBindingState runs.
    alignas(8) unsigned char DerivedState[48];
};

// Distinct bits that are combined into control::Flags.
enum control_flags {
    ControlActive = 0x01,
    ControlCheckCompletion = 0x02,
    ControlFreeOnceUnused = 0x04,
    ControlEaseIn = 0x08,
    ControlEaseOut = 0x10,
    ControlForceClampedLooping = 0x20
};

struct control {
    // Head of this control's ring of bindings. Only its ControlPrev and ControlNext links are
    // used.
    model_control_binding BindingSentinel;
    uint32_t Flags;
    float Clock;
    float PendingClockDelta;
    float LocalClock;
    float Speed;
    float LocalDuration;
    int32_t LoopIndex;
    int32_t LoopCount;
    float CompletionClock;
    float Weight;
    float EaseInStartClock;
    float EaseInEndClock;
    uint32_t EaseInValues;
    float EaseOutStartClock;
    float EaseOutEndClock;
    uint32_t EaseOutValues;
    void* UserData[4];
    control* GlobalNext;
    control* GlobalPrev;
};

// The 16-byte alignment is also checked at runtime: InstantiateModel frees and rejects an
// allocation that is not 16-aligned.
struct alignas(16) model_instance {
    // Stored as non-const through a const_cast of the model passed to InstantiateModel.
    model* Model;
    // Copied from Model->Skeleton when instantiated. Sampling clamps bone ranges against its
    // BoneCount.
    skeleton* Skeleton;
    // Head of this instance's ring of bindings, walked through ModelNext and ModelPrev.
    model_control_binding BindingSentinel;
    // Null until CreateMirrorTransformCache allocates one transform per bone (at least one).
    // FreeModelInstance releases it.
    transform* MirrorTransformCache;
    // Links used by global_list<model_instance> to chain every live instance.
    model_instance* GlobalNext;
    model_instance* GlobalPrev;
    // Four opaque slots, zeroed by InstantiateModel and handed out by GetModelUserDataArray.
    void* UserData[4];
};

// Controls
control* CreateControl(float StartClock, float LocalDuration);
void FreeControl(control* Control);
void FreeControlOnceUnused(control& Control);
// FreeModelControlBinding calls this after unlinking, so the binding just freed no longer counts
// as a use of the control.
bool FreeControlIfUnused(control* Control);
// Called by FreeCompletedModelControls once for each distinct control it finds in an instance's
// ring; its result is ignored there.
bool FreeControlIfComplete(control* Control);
bool ControlIsUnused(const control& Control);
void SetControlClock(control& Control, float t);
void SetControlClockOnly(control& Control, float t);
float GetControlClock(const control& Control);
void SetControlRawLocalClock(control& Control, float t);
float GetControlRawLocalClock(control& Control);
float GetControlClampedLocalClock(control& Control);
int32_t GetControlLoopIndex(control& Control);
void SetControlLoopIndex(control& Control, int32_t Index);
void GetControlLoopState(control& Control, bool& UnderflowLoop, bool& OverflowLoop);
int32_t GetControlLoopCount(const control& Control);
void SetControlLoopCount(control& Control, int32_t Count);
float GetControlLocalDuration(const control& Control);
float GetControlSpeed(const control& Control);
void SetControlSpeed(control& Control, float Speed);
float GetControlDurationLeft(control& Control);
float GetControlDuration(const control& Control);
float GetControlCycleDuration(const control& Control);
void SetControlTargetState(control& Control, float CurrentClock, float TargetClock, float LocalClock,
                           int32_t LoopIndex);
void SetControlForceClampedLooping(control& Control, bool On);
void RecenterControlClocks(control& Control, float dt);
void RecenterAllControlClocks(float dt);
void SetControlCompletionCheckFlag(control& Control, bool On);
bool GetControlCompletionCheckFlag(const control& Control);
void CompleteControlAt(control& Control, float t);
float GetControlCompletionClock(const control& Control);
bool ControlIsComplete(const control& Control);
void SetControlActive(control& Control, bool On);
bool ControlIsActive(const control& Control);
void SetControlWeight(control& Control, float Weight);
float GetControlWeight(const control& Control);
// Decides ring order: relinking with HasEffect moves a binding to the front, and accumulation
// stops at the first binding whose control fails this test.
bool ControlHasEffect(const control& Control);
float GetControlEaseCurveMultiplier(const control& Control);
float GetControlEffectiveWeight(const control& Control);
void SetControlEaseIn(control& Control, bool On);
void SetControlEaseOut(control& Control, bool On);
void SetControlEaseInCurve(control& Control, float StartSeconds, float EndSeconds, float p0, float p1, float p2,
                           float p3);
void SetControlEaseOutCurve(control& Control, float StartSeconds, float EndSeconds, float p0, float p1, float p2,
                            float p3);
float EaseControlIn(control& Control, float Duration, bool FromCurrent);
float EaseControlOut(control& Control, float Duration);
model_control_binding& GetControlBindingSentinel(control& Control);
void** GetControlUserDataArray(control& Control);
bool ControlIsMirrored(control& Control);
bool ControlIsRetargeted(control& Control);
const track_mask* GetControlTrackGroupModelMask(control& Control, const model_instance& Instance);
const track_mask* GetControlTrackGroupTrackMask(control& Control, const animation* Animation, int32_t TrackGroupIndex);
const track_mask* GetSPUControlTrackGroupTrackMask(control& Control, const animation* Animation,
                                                   int32_t TrackGroupIndex);
control* GetGlobalControlsBegin();
control* GetGlobalControlsEnd();
control* GetGlobalNextControl(control* Control);

// Model instances
model_instance* InstantiateModel(const model* Model);
// Frees every binding in the instance's ring first, then unregisters the instance and releases its
// mirror cache and memory. A null argument is ignored.
void FreeModelInstance(model_instance* Instance);
const model* GetSourceModel(const model_instance& Instance);
const skeleton* GetSourceSkeleton(const model_instance& Instance);
model_control_binding& GetModelBindingSentinel(model_instance& Instance);
void** GetModelUserDataArray(model_instance& Instance);
void SetModelClock(model_instance& Instance, float t);
void FreeCompletedModelControls(model_instance& Instance);
void RecenterAllModelInstanceControlClocks(model_instance& Instance, float dt);
// Begins accumulation on Pose, accumulates every effective binding, then ends with LOD against the
// instance's skeleton.
void SampleModelAnimationsLODSparse(model_instance& Instance, int32_t FirstBone, int32_t BoneCount, local_pose& Pose,
                                    float AllowedError, const int32_t* SparseBoneArray);
// Only adds into Pose; the caller must already have begun accumulation on it.
void AccumulateModelAnimationsLODSparse(model_instance& Instance, int32_t FirstBone, int32_t BoneCount,
                                        local_pose& Pose, float AllowedError, const int32_t* SparseBoneArray);
// Returns whether Control has any binding to Instance. Only the first such binding is sampled.
bool SampleSingleModelAnimationLODSparse(model_instance& Instance, control& Control, int32_t FirstBone,
                                         int32_t BoneCount, local_pose& Pose, float AllowedError,
                                         const int32_t* SparseBoneArray);
void SampleModelAnimationsAcceleratedLOD(model_instance& Instance, int32_t BoneCount, const float* Offset4x4,
                                         local_pose* Scratch, world_pose& Result, float AllowedError);
bool CreateMirrorTransformCache(model_instance& Instance);
model_instance* GetGlobalModelInstancesBegin();
model_instance* GetGlobalModelInstancesEnd();
model_instance* GetGlobalNextModelInstance(model_instance* Instance);

// Bindings and rings
model_control_binding* CreateModelControlBinding(const model_control_callbacks& Callbacks, control& Control,
                                                 model_instance& Instance, bool ActiveFirst, void* InitData);
void FreeModelControlBinding(model_control_binding* Binding);
// Frees bindings until the ring is empty, which can also free controls that are left unused.
void FreeModelRing(model_control_binding& Head);
void FreeControlRing(model_control_binding& Head);
// Overwrites all link fields without unlinking first, so Binding must not currently be in any
// ring.
void LinkModelControlBinding(model_control_binding& Binding, control& Control, model_instance& Instance,
                             bool ActiveFirst);
void UnlinkModelControlBinding(model_control_binding& Binding);
void RelinkModelSideOfControlBinding(model_control_binding& Binding, bool HasEffect);
// Makes Head an empty ring on both sides, with every other field zero.
void InitializeSentinel(model_control_binding& Head);
// Begin/Next/End iterate an instance's ring; End is the sentinel itself, so an empty ring has
// Begin equal to End.
model_control_binding* ModelControlsBegin(model_instance& Instance);
model_control_binding* ModelControlsNext(model_control_binding* Binding);
model_control_binding* ModelControlsEnd(model_instance& Instance);
model_control_binding* ControlModelsBegin(control& Control);
model_control_binding* ControlModelsNext(model_control_binding* Binding);
model_control_binding* ControlModelsEnd(control& Control);
control* GetControlFromBinding(const model_control_binding& Binding);
model_instance* GetModelInstanceFromBinding(const model_control_binding& Binding);

} // namespace varrow
