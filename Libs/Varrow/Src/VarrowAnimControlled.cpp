// Controlled animation: an animation's track group played on a model instance through a control.
#include <cstring>
#include <new>

#include "VarrowAnimBinding.h"
#include "VarrowAnimKit.h"
#include "VarrowAnimRootMotion.h"
#include "VarrowBSpline.h"
#include "VarrowPose.h"

namespace varrow {

namespace {

// What MakeIdentity writes, as a constant to copy.
const transform Identity = {0, {0, 0, 0}, {0, 0, 0, 1}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Fails the build if the state outgrows the bytes a control binding sets aside for it, because
// StateOf places it there without allocating.
static_assert(sizeof(controlled_animation) <= sizeof(model_control_binding::DerivedState),
              "controlled animation fits a binding");

// No constructor runs on these bytes. AnimationInitializeBindingState writes all five fields
// itself.
inline controlled_animation& StateOf(model_control_binding& b)
{
    return *reinterpret_cast<controlled_animation*>(b.DerivedState);
}

// Returning the state marks the binding as a controlled animation for
// GetAnimationBindingFromControlBinding and the mask lookups below. The pose and SPU getters
// return null, so those lookups do not take it for another kind.
void* AnimationGetControlledAnimation(model_control_binding& b)
{
    return &StateOf(b);
}
void* AnimationGetControlledPose(model_control_binding&)
{
    return nullptr;
}
void* AnimationGetSPUControlledAnimation(model_control_binding&)
{
    return nullptr;
}

// InitData is the builder's controlled_animation_track_target for this group, as
// EndControlledAnimation passes it. An explicitly set Binding is acquired again rather than looked
// up, and the result is false when neither way yields a binding.
bool AnimationInitializeBindingState(model_control_binding& b, void* InitData)
{
    auto& Target = *static_cast<controlled_animation_track_target*>(InitData);
    controlled_animation& s = StateOf(b);
    s.AnimationBinding =
        Target.Binding ? AcquireAnimationBinding(Target.Binding) : AcquireAnimationBindingFromID(Target.BindingID);
    s.AccumulationMode = Target.AccumulationMode;
    s.TrackMask = Target.TrackMask;
    s.ModelMask = Target.ModelMask;
    s.MirrorSpecification = Target.MirrorSpecification;
    return s.AnimationBinding != nullptr;
}

void AnimationAccumulateBindingState(model_control_binding& b, int32_t FirstBone, int32_t BoneCount, local_pose& Pose,
                                     float AllowedError, const int32_t* SparseBoneArray)
{
    controlled_animation& s = StateOf(b);
    control& c = *b.Control;
    // A weight of 0.001 or less counts as no contribution, the same cut-off the per-bone masks
    // use.
    float w = GetControlEffectiveWeight(c);
    if (w <= 0.001f) return;
    // A binding whose animation binding could not be made contributes nothing.
    if (!s.AnimationBinding) return;
    const animation& Animation = *s.AnimationBinding->ID.Animation;
    sample_context Context;
    // The clamped clock picks the frame index against the animation's own duration and time step,
    // and the control's loop state is passed on in the context.
    Context.LocalClock = GetControlClampedLocalClock(c);
    SetContextFrameIndex(Context, Context.LocalClock, Animation.Duration, Animation.TimeStep);
    Context.LocalDuration = GetControlLocalDuration(c);
    bool Under, Over;
    GetControlLoopState(c, Under, Over);
    Context.UnderflowLoop = Under;
    Context.OverflowLoop = Over;
    // Mirrored state is handed the whole model instance rather than only its skeleton.
    if (s.MirrorSpecification) {
        AccumulateMirroredAnimation(s, Context, w, *b.ModelInstance, FirstBone, BoneCount, Pose, AllowedError,
                                    SparseBoneArray);
        return;
    }
    AccumulateControlledAnimation(s, Context, w, *b.ModelInstance->Skeleton, FirstBone, BoneCount, Pose, AllowedError,
                                  SparseBoneArray);
}

// Writes the world pose straight from the tracks of the one binding with effect.
void AnimationBuildDirect(model_control_binding& b, int32_t BoneCount, const float* Offset4x4, world_pose& World,
                          float AllowedError)
{
    // Both checks log and return without writing any of the world pose.
    if (!Offset4x4) {
        AnimLog(ErrorLogMessage, "Control", "%s is not allowed to be NULL", "Offset4x4");
        return;
    }
    if (reinterpret_cast<uintptr_t>(Offset4x4) % 16 != 0) {
        AnimLog(ErrorLogMessage, "Control", "%s was not true", "IS_ALIGNED_16(Offset4x4)");
        return;
    }
    controlled_animation& s = StateOf(b);
    if (!s.AnimationBinding) return;
    const animation_binding& ab = *s.AnimationBinding;
    const skeleton& Skeleton = *b.ModelInstance->Skeleton;
    control& c = *b.Control;
    sample_context Context;
    float Clock = GetControlRawLocalClock(c);
    float Duration = GetControlLocalDuration(c);
    // The raw clock is clamped into [0, Duration] here. With Duration 2, a clock of 2.5 samples at
    // 2 and a clock of -0.1 samples at 0.
    Context.LocalClock = Clock > Duration ? Duration : (Clock < 0 ? 0 : Clock);
    Context.LocalDuration = Duration;
    SetContextFrameIndex(Context, Context.LocalClock, ab.ID.Animation->Duration, ab.ID.Animation->TimeStep);
    bool Under, Over;
    GetControlLoopState(c, Under, Over);
    Context.UnderflowLoop = Under;
    Context.OverflowLoop = Over;
    float End, Scaler;
    FindAllowedErrorNumbers(AllowedError, End, Scaler);
    // The number of bones written is the smallest of the four counts. For example, 40 requested,
    // 35 track bindings, 40 skeleton bones and 40 world matrices give 35.
    int32_t n = BoneCount < ab.TrackBindingCount ? BoneCount : ab.TrackBindingCount;
    if (n > Skeleton.BoneCount) n = Skeleton.BoneCount;
    if (n > World.BoneCount) n = World.BoneCount;
    for (int32_t i = 0; i < n; ++i) {
        const bone& Bone = Skeleton.Bones[i];
        const bound_transform_track& t = ab.TrackBindings[i];
        int32_t p = Bone.ParentIndex;
        // A parent is used only if it comes earlier in bone order, so its world matrix is already
        // written in this pass. Any other bone is placed under Offset4x4.
        const float* Parent = (p >= 0 && p < i) ? World.WorldTransformBuffer + 16 * p : Offset4x4;
        float* Result = World.WorldTransformBuffer + 16 * i;
        float Mask = 1;
        if (s.TrackMask && t.SourceTrack) Mask *= GetTrackMaskBoneWeight(*s.TrackMask, t.SourceTrackIndex);
        if (s.ModelMask) Mask *= GetTrackMaskBoneWeight(*s.ModelMask, i);
        // A masked-out bone, or one without a source track, gets its rest transform, so every bone
        // in range still receives a world matrix.
        if (Mask < 0.001f || !t.SourceTrack) {
            BuildBoneWorldMatrix(Bone.Transform, Parent, Result);
        } else if (s.AccumulationMode == ConstantOffsetAccumulationRoot && i == 0) {
            SampleTrackIIU(Context, t.SourceTrack, t, Bone.Transform, Parent, Result);
        } else if (t.LODError <= End) {
            SampleTrackUUUAtTime0(Context, t.SourceTrack, t, Bone.Transform, Parent, Result);
        } else if (AllowedError >= t.LODError) {
            SampleTrackUUUBlendWithTime0(Context, t.SourceTrack, t, Bone.Transform, Parent, Result,
                                         (AllowedError - t.LODError) * Scaler);
        } else {
            t.Sampler(Context, t.SourceTrack, t, Bone.Transform, Parent, Result);
        }
    }
    // Composites are rebuilt only for the n bones written, and only when the world pose has a
    // composite buffer.
    if (World.CompositeTransformBuffer) BuildWorldPoseComposites(Skeleton, 0, n, World);
}

void AnimationCleanupBindingState(model_control_binding& b)
{
    ReleaseAnimationBinding(StateOf(b).AnimationBinding);
    // Nulled so the accumulate and build callbacks, which both check it, do nothing if they are
    // called after cleanup.
    StateOf(b).AnimationBinding = nullptr;
}

bool AnimationControlIsRebased(model_control_binding& b)
{
    const controlled_animation& s = StateOf(b);
    // A binding with a retargeter counts as rebased. A failed acquisition counts as neither
    // rebased nor mirrored.
    return s.AnimationBinding && s.AnimationBinding->Retargeter;
}

bool AnimationControlIsMirrored(model_control_binding& b)
{
    const controlled_animation& s = StateOf(b);
    return s.AnimationBinding && s.MirrorSpecification;
}

inline char Lower(char c)
{
    // Only ASCII letters fold, so names that differ in any other character never match.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
bool SameNameIgnoringCase(const char* a, const char* b)
{
    // Two null names match, and one null name matches nothing. Otherwise the names must end
    // together, so "Hero" and "hERO" match but "Hero" and "Heroes" do not.
    if (!a || !b) return a == b;
    for (; *a && *b; ++a, ++b)
        if (Lower(*a) != Lower(*b)) return false;
    return *a == *b;
}

} // namespace

bool TargetIndexOk(const controlled_animation_builder& Builder, int32_t i)
{
    if (i >= 0 && i < Builder.TrackCount) return true;
    AnimLog(ErrorLogMessage, "Control", "%s %d is out of range [0, %d)", "TrackGroupIndex", i, Builder.TrackCount);
    return false;
}

// Positional initialisation, so the order must follow the fields of the callbacks type.
const model_control_callbacks ControlledAnimationCallbacks = {
    AnimationGetControlledAnimation,  AnimationGetControlledPose,      AnimationGetSPUControlledAnimation,
    AnimationInitializeBindingState,  AnimationAccumulateBindingState, AnimationBuildDirect,
    AnimationAccumulateLoopTransform, AnimationCleanupBindingState,    AnimationControlIsRebased,
    AnimationControlIsMirrored,
};

void AccumulateControlledAnimation(controlled_animation& s, const sample_context& Context, float Weight,
                                   const skeleton& Skeleton, int32_t FirstBone, int32_t BoneCount, local_pose& Pose,
                                   float AllowedError, const int32_t* SparseBoneArray)
{
    animation_binding& ab = *s.AnimationBinding;
    float End, Scaler;
    // End and Scaler turn AllowedError into the thresholds and blend scale that each track's
    // LODError is compared with.
    FindAllowedErrorNumbers(AllowedError, End, Scaler);
    // Bones are sampled a few at a time and their quaternions normalised together, so the square
    // roots of neighbouring bones overlap; then each is added to the pose in bone order.  Tracks
    // that sample in batches go four at a time, straight into the pose.
    struct pending {
        transform T;
        // k is the pose entry written and b is the skeleton bone whose track and parent are used.
        // They differ only when a sparse bone array maps one to the other.
        int32_t k, b;
        float w;
        int QuaternionMode;
        bool Unnormalised;
    };
    constexpr int Batch = 8;
    pending Pending[Batch];
    int Count = 0;
    struct batched {
        int32_t k, b;
        float w;
        const bound_transform_track* t;
    };
    // Up to eight groups of four sampled before any is added, so the groups' work overlaps.
    constexpr int Chunk = 32;
    batched Batched[Chunk];
    int BatchedCount = 0;
    const bool Rebased = ab.Retargeter != nullptr;
    const bool RootAtRest = s.AccumulationMode == ConstantOffsetAccumulationRoot;
    // Holding the root at rest clears its translation and rotation but leaves its scale-shear. The
    // rebase comes after that and before the add, and it takes its root test from the bone's
    // parent index.
    auto Accumulate = [&](int32_t k, int32_t b, float w, int QuaternionMode, transform& T) {
        if (RootAtRest && b == 0) {
            T.Position[0] = T.Position[1] = T.Position[2] = 0;
            T.Orientation[0] = T.Orientation[1] = T.Orientation[2] = 0;
            T.Orientation[3] = 1;
        }
        if (Rebased)
            RebaseTransform(*static_cast<const retargeter*>(ab.Retargeter), Skeleton.Bones[b].ParentIndex < 0, T);
        AccumulateLocalTransform(Pose, k, b, w, Skeleton, QuaternionMode, T);
    };
    auto Flush = [&]() {
        // All queued quaternions are normalised in one pass before any transform is added, and the
        // adds keep the order in which the bones were queued.
        for (int i = 0; i < Count; ++i)
            if (Pending[i].Unnormalised) NormalizeQuaternionLength(Pending[i].T.Orientation);
        for (int i = 0; i < Count; ++i) {
            pending& p = Pending[i];
            Accumulate(p.k, p.b, p.w, p.QuaternionMode, p.T);
        }
        Count = 0;
    };
    auto FlushBatched = [&]() {
        float Positions[Chunk][4], Orientations[Chunk][4];
        int Done[Chunk];
        // Lanes are sampled in groups of up to four; with 11 queued tracks the groups hold 4, 4
        // and 3.
        for (int g = 0; g < BatchedCount; g += 4) {
            const int n = BatchedCount - g < 4 ? BatchedCount - g : 4;
            const plain_pair* Pairs[4];
            uint16_t* Hints[4];
            for (int j = 0; j < n; ++j) {
                const bound_transform_track& t = *Batched[g + j].t;
                Pairs[j] = &t.Pair;
                Hints[j] = &t.KnotHint[0];
            }
            SamplePlainPairs(n, Context.OverflowLoop, Context.LocalClock, Pairs, Hints, Positions + g, Orientations + g,
                             Done + g);
        }
        const __m128 One = _mm_set1_ps(1.0f);
        const __m128 Unit = _mm_setr_ps(0, 0, 0, 1);
        for (int j = 0; j < BatchedCount; ++j) {
            const batched& p = Batched[j];
            // A lane whose Done is not 3 is sampled again, one track at a time.
            if (Done[j] == 3) {
                // Position, orientation and an identity scale-shear as sixteen floats in a row.
                const __m128 P = _mm_loadu_ps(Positions[j]), Q = _mm_loadu_ps(Orientations[j]);
                // The rows read p0 p1 p2 q0, then q1 q2 q3 1, then 0 0 0 1 twice, which lays out
                // the 3x3 identity after the quaternion.
                const __m128 V[4] = {
                    _mm_shuffle_ps(P, _mm_shuffle_ps(P, Q, _MM_SHUFFLE(0, 0, 2, 2)), _MM_SHUFFLE(2, 0, 1, 0)),
                    _mm_shuffle_ps(Q, _mm_shuffle_ps(Q, One, _MM_SHUFFLE(0, 0, 3, 3)), _MM_SHUFFLE(2, 0, 2, 1)), Unit,
                    Unit};
                AccumulateLocalVectors(Pose, p.k, p.b, p.w, Skeleton, p.t->QuaternionMode,
                                       PositionFlag | OrientationFlag, V);
            } else { // a window crossing the curves' ends: the general way
                transform T = Identity;
                SampleTrackUUULocal(Context, p.t->SourceTrack, *p.t, T);
                AccumulateLocalTransform(Pose, p.k, p.b, p.w, Skeleton, p.t->QuaternionMode, T);
            }
        }
        BatchedCount = 0;
    };
    // The weight bone b's track adds, 0 when it adds nothing.
    auto WeightOf = [&](const bound_transform_track& t, int32_t b) {
        float wb = Weight;
        if (s.TrackMask) wb *= GetTrackMaskBoneWeight(*s.TrackMask, t.SourceTrackIndex);
        if (s.ModelMask) wb *= GetTrackMaskBoneWeight(*s.ModelMask, b);
        return wb;
    };
    auto PerBone = [&](int32_t k, int32_t b) {
        // The binding and the pose are sized from the skeleton; never reach past either.
        if (b < 0 || b >= ab.TrackBindingCount || b >= Skeleton.BoneCount || k >= Pose.BoneCount) return;
        const bound_transform_track& t = ab.TrackBindings[b];
        // Unlike the direct build, a bone without a source track adds nothing to the pose.
        if (!t.SourceTrack) return;
        const float wb = WeightOf(t, b);
        if (wb <= 0.001f) return;
        const float e = t.LODError;
        // Only the full-sampling case is batched, and only when neither the rebase nor the root
        // rule applies. FlushBatched adds its results directly and skips the Accumulate step that
        // applies those two.
        if (e > End && AllowedError < e && SamplesInBatches(t) && !Rebased && !(RootAtRest && b == 0)) {
            // Its curves' values around the last knot found, asked for now: they are read when the
            // batch is full.
            const int32_t Hint = __atomic_load_n(&t.KnotHint[0], __ATOMIC_RELAXED);
            __builtin_prefetch(t.Pair.Knots + Hint);
            __builtin_prefetch(t.Pair.PositionControls + 3 * Hint);
            __builtin_prefetch(t.Pair.OrientationControls + 4 * Hint);
            Batched[BatchedCount++] = {k, b, wb, &t};
            // Flushing at 32 keeps Batched within its bounds.
            if (BatchedCount == Chunk) FlushBatched();
            return;
        }
        // The slot is filled in place and counts as pending only once Count is advanced below.
        pending& p = Pending[Count];
        transform& T = p.T;
        p.Unnormalised = false;
        // These are the same three level-of-detail cases as in the direct build. The deferred
        // sampler may leave the quaternion unnormalised and reports this through p.Unnormalised,
        // which Flush reads.
        if (e <= End) {
            T = t.LODTransform;
        } else if (AllowedError >= e) {
            MakeIdentity(T);
            T.Flags = 0;
            SampleTrackUUULocal(Context, t.SourceTrack, t, T);
            LinearBlendTransform(T, T, (AllowedError - e) * Scaler, t.LODTransform);
        } else {
            MakeIdentity(T);
            T.Flags = 0;
            SampleTrackUUULocalDeferred(Context, t.SourceTrack, t, T, &p.Unnormalised);
        }
        p.k = k;
        p.b = b;
        p.w = wb;
        p.QuaternionMode = t.QuaternionMode;
        // Flushing at eight keeps Count within the bounds of Pending.
        if (++Count == Batch) Flush();
    };
    // Blocks are used only when pose entry and bone index coincide and no rebase is needed.
    // Otherwise every bone in range goes through PerBone.
    if (ab.BlockCount > 0 && !SparseBoneArray && !Rebased) {
        // Blocks of four tracks sampled eight blocks at a time, then added lane by lane; a lane whose
        // bone is outside the range is left out, and one that must not take the block's values (a
        // level of detail, the root held at rest) goes the bone-by-bone way.  Then the bones of the
        // tracks in no block.  Entry and bone indices are the same here.
        const int32_t EndBone = FirstBone + BoneCount;
        // Lanes for bones past the skeleton or the pose fall back to PerBone, whose own checks
        // then skip them.
        const int32_t Bounds = Skeleton.BoneCount < Pose.BoneCount ? Skeleton.BoneCount : Pose.BoneCount;
        const bool Unmasked = !s.TrackMask && !s.ModelMask;
        const __m128 Unit = _mm_setr_ps(0, 0, 0, 1);
        constexpr int Ahead = MaxBlocksAtOnce;
        for (int32_t g0 = 0; g0 < ab.BlockCount; g0 += Ahead) {
            const int n = ab.BlockCount - g0 < Ahead ? int(ab.BlockCount - g0) : Ahead;
            __m128 Rows[Ahead][4][2];
            // Samples up to MaxBlocksAtOnce blocks into Rows, two rows per lane.
            SampleTrackBlocks(ab.Blocks + g0, n, Context.UnderflowLoop, Context.OverflowLoop, Context.LocalDuration,
                              Context.LocalClock, Rows);
            for (int j = 0; j < n; ++j) {
                const track_block& Block = ab.Blocks[g0 + j];
                for (int l = 0; l < 4; ++l) {
                    const int32_t b = Block.Bones[l];
                    if (b < FirstBone || b >= EndBone) continue; // an unused lane is -1
                    const bound_transform_track& t = ab.TrackBindings[b];
                    const float e = t.LODError;
                    // A lane takes the block's values only in the full-sampling case. The
                    // level-of-detail cases, the root held at rest and out-of-bounds bones are
                    // handled bone by bone.
                    if (!(e > End && AllowedError < e) || (RootAtRest && b == 0) || b >= Bounds) {
                        PerBone(b, b);
                        continue;
                    }
                    // With no masks, every lane's weight is the control's weight, so the mask
                    // lookups are skipped.
                    const float wb = Unmasked ? Weight : WeightOf(t, b);
                    if (wb <= 0.001f) continue;
                    // The two sampled rows followed by Unit twice, the same shape that
                    // FlushBatched builds.
                    const __m128 V[4] = {Rows[j][l][0], Rows[j][l][1], Unit, Unit};
                    AccumulateLocalVectors(Pose, b, b, wb, Skeleton, t.QuaternionMode, PositionFlag | OrientationFlag,
                                           V);
                }
            }
        }
        // Bones whose tracks are in no block, limited to the requested range.
        for (int32_t j = 0; j < ab.OtherBoneCount; ++j) {
            const int32_t b = ab.OtherBones[j];
            if (b >= FirstBone && b < EndBone) PerBone(b, b);
        }
    } else {
        // Without blocks, k walks the requested pose entries, and the sparse array, when given,
        // names each entry's bone.
        for (int32_t k = FirstBone; k < FirstBone + BoneCount; ++k) PerBone(k, SparseBoneArray ? SparseBoneArray[k] : k);
    }
    // Both queues may still hold entries, so both are drained before returning.
    if (BatchedCount > 0) FlushBatched();
    Flush();
}

int32_t AccumulationModeFromTrackGroup(const track_group& Group)
{
    uint32_t Flags, High;
    // Bit 1 is tested first, so flags 5 (both bits set) give VariableDeltaAccumulation. High is
    // not used.
    GetTrackGroupFlags(Group, Flags, High);
    if (Flags & 1) return VariableDeltaAccumulation;
    if (Flags & 4) return ConstantOffsetAccumulationRoot;
    return ConstantExtractionAccumulation;
}

bool FindTrackGroupForModel(const animation& Animation, const char* ModelName, int32_t& TrackGroupIndex)
{
    // Null track groups are skipped, and a null group array or a count of 0 finds nothing.
    if (Animation.TrackGroups)
        for (int32_t i = 0; i < Animation.TrackGroupCount; ++i) {
            const track_group* g = Animation.TrackGroups[i];
            if (g && SameNameIgnoringCase(g->Name, ModelName)) {
                TrackGroupIndex = i;
                return true;
            }
        }
    return false;
}

controlled_animation_builder* BeginControlledAnimation(float StartTime, const animation& Animation)
{
    // A negative group count is treated as 0, which gives a builder with no targets.
    int32_t Count = Animation.TrackGroupCount > 0 ? Animation.TrackGroupCount : 0;
    // The header is rounded up to 16 bytes so that Tracks starts aligned within the one 16-aligned
    // block; a 40-byte header becomes 48.
    size_t Header = (sizeof(controlled_animation_builder) + 15) & ~size_t(15);
    auto* b = static_cast<controlled_animation_builder*>(
        VarrowAnimAllocate(16, Header + sizeof(controlled_animation_track_target) * size_t(Count)));
    if (!b) return nullptr;
    b->Control = nullptr;
    b->CurrentClock = StartTime;
    b->Animation = &Animation;
    b->TrackCount = Count;
    b->Tracks = reinterpret_cast<controlled_animation_track_target*>(reinterpret_cast<char*>(b) + Header);
    for (int32_t i = 0; i < Count; ++i) {
        controlled_animation_track_target& t = b->Tracks[i];
        t.Binding = nullptr;
        // Every target starts with no instance, the default identifier, no explicit binding, its
        // group's accumulation mode (0 when the group is null), no masks, no mirror and
        // LODCopyScaler -1, meaning no copy.
        MakeDefaultAnimationBindingID(t.BindingID, &Animation, i);
        t.OnInstance = nullptr;
        const track_group* g = Animation.TrackGroups ? Animation.TrackGroups[i] : nullptr;
        t.AccumulationMode = g ? AccumulationModeFromTrackGroup(*g) : 0;
        t.LODCopyScaler = -1.0f;
        t.TrackMask = t.ModelMask = nullptr;
        t.MirrorSpecification = nullptr;
    }
    return b;
}

control* EndControlledAnimation(controlled_animation_builder* Builder)
{
    if (!Builder) return nullptr;
    const animation& Animation = *Builder->Animation;
    // A control supplied through UseExistingControlForAnimation is used as it is. Otherwise one is
    // created with the animation's duration.
    control* c = Builder->Control;
    bool Created = false;
    if (!c) {
        c = CreateControl(Builder->CurrentClock, Animation.Duration);
        Created = c != nullptr;
    }
    if (!c) {
        AnimLog(ErrorLogMessage, "Control", "Unable to create control");
        VarrowAnimFree(Builder);
        return nullptr;
    }
    float Local = GetControlLocalDuration(*c);
    // The control's local duration must lie in [0, Duration]; the negated test also rejects NaN.
    if (!(Local >= 0 && Local <= Animation.Duration)) {
        AnimLog(ErrorLogMessage, "Control", "%s %f is out of range [%f, %f]", "Control->LocalDuration", double(Local),
                0.0, double(Animation.Duration));
        if (Created) FreeControl(c); // do not leave a control nobody holds
        VarrowAnimFree(Builder);
        return nullptr;
    }
    // Only targets given an instance are bound. A failed bind is logged and the rest still go
    // ahead, so the control may come back with fewer bindings than targets.
    for (int32_t i = 0; i < Builder->TrackCount; ++i) {
        controlled_animation_track_target& t = Builder->Tracks[i];
        if (!t.OnInstance) continue;
        model_control_binding* b =
            CreateModelControlBinding(ControlledAnimationCallbacks, *c, *t.OnInstance, ControlIsActive(*c), &t);
        if (!b) {
            AnimLog(ErrorLogMessage, "Control", "Unable to bind track group");
            continue;
        }
        animation_binding* ab = StateOf(*b).AnimationBinding;
        // Skipped when the binding could not be acquired.
        if (t.LODCopyScaler >= 0 && ab) CopyLODErrorValuesFromAnimation(*ab, t.LODCopyScaler);
    }
    // The builder is freed here, as on each failure path, so the caller must not use it after this
    // call.
    VarrowAnimFree(Builder);
    return c;
}

control* PlayControlledAnimation(float StartTime, const animation& Animation, model_instance& Instance)
{
    int32_t Index = -1;
    // The track group is found by the model's name; without a match nothing is created.
    if (!FindTrackGroupForModel(Animation, Instance.Model->Name, Index)) {
        AnimLog(WarningLogMessage, "Control", "Unable to find matching track_group for Model: %s in Animation: %s\n",
                Instance.Model->Name ? Instance.Model->Name : "", Animation.Name ? Animation.Name : "");
        return nullptr;
    }
    controlled_animation_builder* b = BeginControlledAnimation(StartTime, Animation);
    if (!b) return nullptr;
    SetTrackGroupTarget(*b, Index, Instance);
    // Level-of-detail error values are copied at scale 1.
    SetTrackGroupLOD(*b, Index, true, 1.0f);
    return EndControlledAnimation(b);
}

control* PlayControlledAnimationBinding(float StartTime, const animation& Animation, animation_binding& Binding,
                                        model_instance& Instance)
{
    int32_t Index = -1;
    // Unlike PlayControlledAnimation, this logs no warning when no group matches.
    if (!FindTrackGroupForModel(Animation, Instance.Model->Name, Index)) return nullptr;
    controlled_animation_builder* b = BeginControlledAnimation(StartTime, Animation);
    if (!b) return nullptr;
    SetTrackGroupTarget(*b, Index, Instance);
    SetTrackGroupLOD(*b, Index, true, 1.0f);
    // The explicit binding replaces the identifier lookup for this group.
    SetTrackGroupBinding(*b, Index, Binding);
    return EndControlledAnimation(b);
}

void UseExistingControlForAnimation(controlled_animation_builder& Builder, control& Control)
{
    // With a control set here, EndControlledAnimation neither creates a control nor frees this one
    // on failure.
    Builder.Control = &Control;
}

void SetTrackGroupTarget(controlled_animation_builder& Builder, int32_t i, model_instance& Instance)
{
    if (!TargetIndexOk(Builder, i)) return;
    Builder.Tracks[i].OnInstance = &Instance;
    // The model also goes into the identifier, so the binding looked up is made for it.
    Builder.Tracks[i].BindingID.OnModel = Instance.Model;
}

void SetTrackGroupBinding(controlled_animation_builder& Builder, int32_t i, animation_binding& Binding)
{
    if (TargetIndexOk(Builder, i)) Builder.Tracks[i].Binding = &Binding;
}

void SetTrackGroupBasisTransform(controlled_animation_builder& Builder, int32_t i, const model* FromModel,
                                 const model* ToModel)
{
    if (!TargetIndexOk(Builder, i)) return;
    Builder.Tracks[i].BindingID.FromBasis = FromModel;
    Builder.Tracks[i].BindingID.ToBasis = ToModel;
}

void SetTrackGroupTrackMask(controlled_animation_builder& Builder, int32_t i, const track_mask* Mask)
{
    if (TargetIndexOk(Builder, i)) Builder.Tracks[i].TrackMask = Mask;
}

void SetTrackGroupModelMask(controlled_animation_builder& Builder, int32_t i, const track_mask* Mask)
{
    if (TargetIndexOk(Builder, i)) Builder.Tracks[i].ModelMask = Mask;
}

void SetTrackGroupAccumulation(controlled_animation_builder& Builder, int32_t i, int32_t Mode)
{
    if (TargetIndexOk(Builder, i)) Builder.Tracks[i].AccumulationMode = Mode;
}

void SetTrackGroupLOD(controlled_animation_builder& Builder, int32_t i, bool Copy, float Scale)
{
    // A disabled copy is stored as -1, the value EndControlledAnimation reads as no copy.
    if (TargetIndexOk(Builder, i)) Builder.Tracks[i].LODCopyScaler = Copy ? Scale : -1.0f;
}

void SetTrackMatchRule(controlled_animation_builder& Builder, int32_t i, const char* TrackPattern,
                       const char* BonePattern)
{
    if (!TargetIndexOk(Builder, i)) return;
    Builder.Tracks[i].BindingID.TrackPattern = TrackPattern;
    Builder.Tracks[i].BindingID.BonePattern = BonePattern;
}

// Checks run in order, and the first failure logs and returns with the mapping unchanged.
// SetTrackGroupTarget must come first, because the skeleton checked is the target instance's. With
// a 20-bone skeleton, entries 19 and -1 pass while 20 and -2 fail.
void SetTrackMatchMapping(controlled_animation_builder& Builder, int32_t i, const int32_t* Mapping, int32_t MapCount)
{
    auto Null = [](const char* Name) { AnimLog(ErrorLogMessage, "Control", "%s is not allowed to be NULL", Name); };
    auto NotTrue = [](const char* Condition) { AnimLog(ErrorLogMessage, "Control", "%s was not true", Condition); };
    if (!Mapping) return Null("MappingFromTrackToBone");
    if (!TargetIndexOk(Builder, i)) return;
    controlled_animation_track_target& t = Builder.Tracks[i];
    if (!t.OnInstance) return Null("TrackTarget.OnInstance");
    if (!t.BindingID.Animation) return Null("TrackTarget.BindingID.Animation");
    const animation& a = *t.BindingID.Animation;
    const int32_t g = t.BindingID.SourceTrackGroupIndex;
    if (g < 0 || g >= a.TrackGroupCount) {
        AnimLog(ErrorLogMessage, "Control", "%s %d is out of range [0, %d)", "TrackGroupIndex", g, a.TrackGroupCount);
        return;
    }
    if (!a.TrackGroups[g]) return Null("TrackGroup");
    const skeleton* s = t.OnInstance->Skeleton;
    if (!s) return Null("Skeleton");
    if (MapCount != a.TrackGroups[g]->TransformTrackCount) return NotTrue("MapCount == TrackGroup.TransformTrackCount");
    for (int32_t k = 0; k < MapCount; ++k)
        if (Mapping[k] != -1 && (Mapping[k] < 0 || Mapping[k] >= s->BoneCount))
            return NotTrue("MappingFromTrackToBone[TrackIdx] == -1 || (MappingFromTrackToBone[TrackIdx] >= 0 && "
                           "MappingFromTrackToBone[TrackIdx] < Skeleton->BoneCount)");
    // Only the pointer is kept, so the array has to stay valid for as long as the identifier is
    // used.
    t.BindingID.TrackMapping = Mapping;
}

bool ControlledAnimIsMirrored(const controlled_animation& State)
{
    return State.MirrorSpecification != nullptr;
}

bool CheckLODTransform(const bound_transform_track&, const transform_track&)
{
    return true;
}

animation_binding* GetAnimationBindingFromControlBinding(model_control_binding& b)
{
    // Goes through the callback, so bindings of other kinds, which lack it or return null, give
    // null.
    if (!b.Callbacks || !b.Callbacks->GetControlledAnimation) return nullptr;
    auto* s = static_cast<controlled_animation*>(b.Callbacks->GetControlledAnimation(b));
    return s ? s->AnimationBinding : nullptr;
}

const track_mask* GetControlTrackGroupModelMask(control& c, const model_instance& Instance)
{
    // Walks the control's circular binding list from its sentinel. The first binding on Instance
    // that reports a kind decides the result.
    for (model_control_binding* b = c.BindingSentinel.ControlNext; b != &c.BindingSentinel; b = b->ControlNext) {
        if (b->ModelInstance != &Instance || !b->Callbacks) continue;
        if (b->Callbacks->GetControlledAnimation)
            if (auto* s = static_cast<controlled_animation*>(b->Callbacks->GetControlledAnimation(*b)))
                return s->ModelMask;
        // A pose or SPU binding on this instance carries no model mask.
        if (b->Callbacks->GetControlledPose && b->Callbacks->GetControlledPose(*b)) return nullptr;
        if (b->Callbacks->GetSPUControlledAnimation && b->Callbacks->GetSPUControlledAnimation(*b)) return nullptr;
    }
    return nullptr;
}

const track_mask* GetControlTrackGroupTrackMask(control& c, const animation* Animation, int32_t TrackGroupIndex)
{
    if (!Animation) {
        AnimLog(ErrorLogMessage, "Control", "%s is not allowed to be NULL", "Animation");
        return nullptr;
    }
    if (TrackGroupIndex < 0 || TrackGroupIndex >= Animation->TrackGroupCount) {
        AnimLog(ErrorLogMessage, "Control", "%s %d is out of range [0, %d)", "TrackGroupIndex", TrackGroupIndex,
                Animation->TrackGroupCount);
        return nullptr;
    }
    // Returns the mask of the first controlled-animation binding made for this animation and
    // group. A binding whose acquisition failed is passed over.
    for (model_control_binding* b = c.BindingSentinel.ControlNext; b != &c.BindingSentinel; b = b->ControlNext) {
        if (!b->Callbacks || !b->Callbacks->GetControlledAnimation) continue;
        auto* s = static_cast<controlled_animation*>(b->Callbacks->GetControlledAnimation(*b));
        if (s && s->AnimationBinding && s->AnimationBinding->ID.Animation == Animation &&
            s->AnimationBinding->ID.SourceTrackGroupIndex == TrackGroupIndex)
            return s->TrackMask;
    }
    return nullptr;
}

const track_mask* GetSPUControlTrackGroupTrackMask(control&, const animation* Animation, int32_t TrackGroupIndex)
{
    (void)Animation;
    (void)TrackGroupIndex;
    return nullptr; // no binding carries another platform's animation
}

} // namespace varrow
