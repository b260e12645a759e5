// Animation bindings (a track group bound to a skeleton), their cache, and controlled animation.
#pragma once

#include <cstdint>

#include "VarrowAnimSampling.h"
#include "VarrowControl.h"
#include "VarrowLog.h"

namespace varrow {

// Key for looking up a cached binding. BeginControlledAnimation fills one per track group through
// MakeDefaultAnimationBindingID, and the builder's setters then overwrite OnModel, FromBasis and
// ToBasis, TrackPattern and BonePattern, and TrackMapping before AcquireAnimationBindingFromID
// receives it.
struct animation_binding_identifier {
    const animation* Animation;
    int32_t SourceTrackGroupIndex;
    const char* TrackPattern;
    const char* BonePattern;
    // One entry per transform track of the source group, each a bone index or -1.
    // SetTrackMatchMapping checks this and keeps only the pointer, not the entries.
    const int32_t* TrackMapping;
    const model* OnModel;
    const model* FromBasis;
    const model* ToBasis;
};

// TrackBindings is indexed by bone: the sampling code reads entry i for skeleton bone i and never
// reads past TrackBindingCount.
struct animation_binding {
    animation_binding_identifier ID;
    // Non-null makes the binding rebased. Each sampled transform then goes through
    // RebaseTransform, and the block and four-at-a-time sampling paths are not taken.
    void* Retargeter;
    int32_t TrackBindingCount;
    bound_transform_track* TrackBindings;
    // Tracks sampled four at a time (SamplesInBatches tracks of the same knots and degrees) in
    // blocks, and the bones whose tracks are in none, in bone order.  Kept in the binding's own
    // memory, whose room for them is fixed when it is made; BlockCount 0 when it has no blocks.
    int32_t BlockCount;
    int32_t BlockCapacity;
    track_block* Blocks;
    float* BlockRows;
    size_t BlockRowCapacity; // floats
    int32_t OtherBoneCount;
    int32_t* OtherBones; // room for TrackBindingCount
    animation_binding* Left;
    animation_binding* Right;
    int32_t Height; // of the cache subtree rooted here
    int32_t UsedBy;
    animation_binding* PrevUnused;
    animation_binding* NextUnused;
};

// Counters read out by GetAnimationBindingCacheStatus. The two acquire counts keep lookups by
// identifier apart from acquires of a binding already held.
struct animation_binding_cache_status {
    int32_t CreatedCount;
    int32_t DestroyedCount;
    int32_t DirectAcquireCount;
    int32_t IdentifierAcquireCount;
    int32_t ReleaseCount;
    int32_t CurrentBindingCount;
    int32_t UsedBindingCount;
    int32_t HitCount;
    int32_t MissCount;
    int32_t FlushAllCount;
    int32_t FlushAllFreedCount;
    int32_t OverflowFreedCount;
};

// Per-bone (or per-track) weight factors.
struct track_mask {
    float DefaultWeight;
    int32_t BoneCount;
    float* BoneWeights;
};
// Controlled animation looks up the track mask by source track index and the model mask by bone
// index. It multiplies the results into the blend weight, and a product of 0.001 or less adds
// nothing.
float GetTrackMaskBoneWeight(const track_mask& Mask, int32_t BoneIndex);

void MakeDefaultAnimationBindingID(animation_binding_identifier& ID, const animation* Animation,
                                   int32_t TrackGroupIndex);
// AnimationInitializeBindingState calls AcquireAnimationBinding when a target names a binding and
// this one otherwise. A null result makes that initialisation return false. Each acquire is paired
// with the ReleaseAnimationBinding in AnimationCleanupBindingState.
animation_binding* AcquireAnimationBindingFromID(const animation_binding_identifier& ID);
animation_binding* AcquireAnimationBinding(animation_binding* Binding);
void ReleaseAnimationBinding(animation_binding* Binding);
int32_t GetMaximumAnimationBindingCount();
void SetMaximumAnimationBindingCount(int32_t Count);
void FlushAnimationBinding(animation_binding* Binding);
void FlushAllUnusedAnimationBindings();
void FlushAllBindingsForAnimation(const animation* Animation);
animation_binding* GetFirstAnimationBinding();
animation_binding* GetNextAnimationBinding(animation_binding* Binding);
animation_binding* GetFirstBindingForAnimation(const animation* Animation);
animation_binding* GetNextBindingForAnimation(const animation* Animation, animation_binding* Binding);
animation_binding* GetFirstUnusedAnimationBinding();
animation_binding* GetNextUnusedAnimationBinding(animation_binding* Binding);
bool IsAnimationUsed(const animation* Animation);
void RemapAnimationBindingPointers(animation_binding& Binding, const animation* NewAnimation);
void RemapAllAnimationBindingPointers(const animation* OldAnimation, const animation* NewAnimation);
// EndControlledAnimation calls this after binding a track group whose LODCopyScaler is 0 or more,
// passing that scaler as Scale.
void CopyLODErrorValuesFromAnimation(animation_binding& Binding, float Scale);
void GetAnimationBindingCacheStatus(animation_binding_cache_status& Status);
void ComputeTrackFlags(bound_transform_track& Track, const transform_track* SourceTrack);
// Groups a binding's tracks into its blocks (within the room it has) and lists the other bones.
void BuildTrackBlocks(animation_binding& Binding);
bool AreTrackFlagsConsistent(const bound_transform_track& Track);

// Controlled animation
enum accumulation_mode {
    // AccumulationModeFromTrackGroup picks VariableDeltaAccumulation when group flag bit 1 is set,
    // else ConstantOffsetAccumulationRoot for bit 4, else this mode.
    ConstantExtractionAccumulation = 0,
    VariableDeltaAccumulation = 1,
    // Under this mode bone 0 keeps no sampled translation or rotation when accumulated. When the
    // world pose is built directly it is sampled with SampleTrackIIU instead.
    ConstantOffsetAccumulationRoot = 2
};

// Per-control-binding state, placed in the binding's DerivedState bytes rather than allocated.
// AnimationBinding stays acquired until cleanup, and it is null when acquisition failed.
struct controlled_animation {
    animation_binding* AnimationBinding;
    int32_t AccumulationMode;
    const track_mask* TrackMask;
    const track_mask* ModelMask;
    const void* MirrorSpecification;
};

// One per track group of a builder, passed as the init data of the control binding. A non-null
// Binding is used in place of BindingID, a negative LODCopyScaler means no level-of-detail values
// are copied, and a null OnInstance leaves the group unbound.
struct controlled_animation_track_target {
    animation_binding* Binding;
    animation_binding_identifier BindingID;
    model_instance* OnInstance;
    int32_t AccumulationMode;
    float LODCopyScaler;
    const track_mask* TrackMask;
    const track_mask* ModelMask;
    const void* MirrorSpecification;
};

// BeginControlledAnimation allocates this in one block together with its Tracks array. The setters
// must run before EndControlledAnimation, which frees the builder on every path.
struct controlled_animation_builder {
    control* Control;
    float CurrentClock;
    const animation* Animation;
    int32_t TrackCount;
    controlled_animation_track_target* Tracks;
};

extern const model_control_callbacks ControlledAnimationCallbacks;

int32_t AccumulationModeFromTrackGroup(const track_group& TrackGroup);
// Matches track group names to ModelName with ASCII case folding and reports the first match.
// TrackGroupIndex is left unchanged when none matches.
bool FindTrackGroupForModel(const animation& Animation, const char* ModelName, int32_t& TrackGroupIndex);
control* PlayControlledAnimation(float StartTime, const animation& Animation, model_instance& Instance);
control* PlayControlledAnimationBinding(float StartTime, const animation& Animation, animation_binding& Binding,
                                        model_instance& Instance);
controlled_animation_builder* BeginControlledAnimation(float StartTime, const animation& Animation);
control* EndControlledAnimation(controlled_animation_builder* Builder);
void UseExistingControlForAnimation(controlled_animation_builder& Builder, control& Control);
void SetTrackGroupTarget(controlled_animation_builder& Builder, int32_t TrackGroupIndex, model_instance& Instance);
void SetTrackGroupBinding(controlled_animation_builder& Builder, int32_t TrackGroupIndex, animation_binding& Binding);
void SetTrackGroupBasisTransform(controlled_animation_builder& Builder, int32_t TrackGroupIndex, const model* FromModel,
                                 const model* ToModel);
void SetTrackGroupTrackMask(controlled_animation_builder& Builder, int32_t TrackGroupIndex, const track_mask* Mask);
void SetTrackGroupModelMask(controlled_animation_builder& Builder, int32_t TrackGroupIndex, const track_mask* Mask);
void SetTrackGroupAccumulation(controlled_animation_builder& Builder, int32_t TrackGroupIndex, int32_t Mode);
void SetTrackGroupLOD(controlled_animation_builder& Builder, int32_t TrackGroupIndex, bool CopyValuesFromAnimation,
                      float Scale);
void SetTrackMatchRule(controlled_animation_builder& Builder, int32_t TrackGroupIndex, const char* TrackPattern,
                       const char* BonePattern);
// Whether a builder has a target of that index; logs the range message when it has not.
bool TargetIndexOk(const controlled_animation_builder& Builder, int32_t TrackGroupIndex);
void SetTrackMatchMapping(controlled_animation_builder& Builder, int32_t TrackGroupIndex,
                          const int32_t* MappingFromTrackToBone, int32_t MapCount);
animation_binding* GetAnimationBindingFromControlBinding(model_control_binding& Binding);
bool ControlledAnimIsMirrored(const controlled_animation& State);
// Returns true for every input.
bool CheckLODTransform(const bound_transform_track& Track, const transform_track& SourceTrack);
// Expects State.AnimationBinding to be non-null; the accumulate callback checks this before
// calling.
void AccumulateControlledAnimation(controlled_animation& State, const sample_context& Context, float Weight,
                                   const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, local_pose& Pose,
                                   float AllowedError, const int32_t* SparseBoneArray);

} // namespace varrow
