// Periodic-loop root motion, basis conversion, mirroring and the local-pose layouts.
#include "VarrowAnimKit.h"

#include <cmath>
#include <cstring>

namespace varrow {

// ---- Periodic loops

void ComputePeriodicLoopVector(const periodic_loop& Loop, float Seconds, float* Result3)
{
    // Angle grows linearly with time: dAngle 0.5 rad/s at Seconds 2 gives Angle 1.
    const float Angle = Loop.dAngle * Seconds;
    // c is 1 - cos rather than cos, so both in-plane terms are zero at Angle 0 and the path starts
    // at the origin. At Angle π/2, s = 1 and c = 1, so the in-plane part is Radius × (BasisX +
    // BasisY).
    const float s = std::sin(Angle), c = 1.0f - std::cos(Angle);
    for (int i = 0; i < 3; ++i)
        Result3[i] = Loop.Radius * (s * Loop.BasisX[i] + c * Loop.BasisY[i]) + Loop.dZ * Seconds * Loop.Axis[i];
}

// Axis is not normalised here, so its length scales the result along with dAngle and Seconds.
void ComputePeriodicLoopLog(const periodic_loop& Loop, float Seconds, float* Result3)
{
    const float Angle = Loop.dAngle * Seconds;
    for (int i = 0; i < 3; ++i) Result3[i] = Loop.Axis[i] * Angle;
}

// ---- Basis conversion

retargeter* AcquireRetargeter(const model* FromBasis, const model* ToBasis)
{
    // Returns null if allocation fails. Otherwise the caller owns the result and hands it back
    // through ReleaseRetargeter.
    auto* r = static_cast<retargeter*>(VarrowAnimAllocate(16, sizeof(retargeter)));
    if (!r) return nullptr;
    transform From, ToInverse;
    MakeIdentity(From);
    transform To;
    MakeIdentity(To);
    // A null model counts as identity placement, so with both models null Conversion comes out as
    // identity.
    if (FromBasis) From = FromBasis->InitialPlacement;
    if (ToBasis) To = ToBasis->InitialPlacement;
    BuildInverse(ToInverse, To);
    Multiply(r->Conversion, ToInverse, From);
    r->Linear = r->Conversion;
    // Linear is Conversion with zero translation, so non-root bones get only the rotation and
    // scale part. The flags are reset after the position is edited by hand.
    r->Linear.Position[0] = r->Linear.Position[1] = r->Linear.Position[2] = 0;
    ResetTransformFlags(r->Linear);
    // LinearInverse is built once here, so RebaseTransform needs two multiplies per bone and no
    // inversion.
    BuildInverse(r->LinearInverse, r->Linear);
    return r;
}

void ReleaseRetargeter(void* Retargeter)
{
    // A null pointer is accepted and ignored.
    if (Retargeter) VarrowAnimFree(Retargeter);
}

void RebaseTransform(const retargeter& r, bool IsRoot, transform& T)
{
    transform Left;
    // Left-multiplying by Linear for a child cancels the inverse(L) that ends its parent's
    // product, so the chain composes to C × World × inverse(L).
    Multiply(Left, IsRoot ? r.Conversion : r.Linear, T);
    Multiply(T, Left, r.LinearInverse);
}

// ---- Mirroring

void MirrorTransform(const mirror_specification& Spec, transform& T)
{
    // An axis outside 0..2 leaves T unchanged.
    const int a = Spec.MirrorAxis;
    if (a < 0 || a > 2) return;
    // For axis 0 this negates position x and quaternion y and z, and keeps x and w.
    T.Position[a] = -T.Position[a];
    for (int i = 0; i < 3; ++i)
        if (i != a) T.Orientation[i] = -T.Orientation[i];
    // An entry flips when exactly one of its indices is the axis. For axis 0, [0][1], [0][2],
    // [1][0] and [2][0] flip, while the diagonal and [1][2], [2][1] keep their sign.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if ((i == a) != (j == a)) T.ScaleShear[i][j] = -T.ScaleShear[i][j];
    ResetTransformFlags(T);
}

void MaskedMirrorPoseTransforms(const mirror_specification& Spec, int32_t BoneCount, transform* Transforms,
                                const track_mask* Mask)
{
    if (!Transforms || BoneCount <= 0) return;
    // Skeletons of up to 64 bones mirror without allocating.
    transform Local[64];
    // A copy is needed because bones are overwritten in place. When i and its partner swap, the
    // later one would otherwise read a value that was already mirrored.
    transform* Old = BoneCount <= 64
                         ? Local
                         : static_cast<transform*>(VarrowAnimAllocate(16, sizeof(transform) * size_t(BoneCount)));
    if (!Old) return;
    std::memcpy(static_cast<void*>(Old), Transforms, sizeof(transform) * size_t(BoneCount));
    for (int32_t i = 0; i < BoneCount; ++i) {
        // A bone whose mask weight is at most 0.001 keeps its value: it is neither swapped nor
        // mirrored.
        if (Mask && !(GetTrackMaskBoneWeight(*Mask, i) > 0.001f)) continue;
        int32_t Partner = i;
        if (Spec.MirrorBoneIndices && i < Spec.BoneCount) Partner = Spec.MirrorBoneIndices[i];
        // A partner table shorter than BoneCount, or a partner index out of range, falls back to
        // the bone itself.
        if (Partner < 0 || Partner >= BoneCount) Partner = i;
        Transforms[i] = Old[Partner];
        MirrorTransform(Spec, Transforms[i]);
    }
    // Only a heap buffer is freed; the 64-entry stack array is not.
    if (Old != Local) VarrowAnimFree(Old);
}

namespace {

// The transform a bound track gives at the context (time 0, blended, or sampled).
void ChooseTrackTransform(const bound_transform_track& t, const sample_context& Context, float AllowedError, float End,
                          float Scaler, transform& T)
{
    const float e = t.LODError;
    // An error at or below End uses the precomputed LOD transform and skips sampling.
    if (e <= End) {
        T = t.LODTransform;
        return;
    }
    MakeIdentity(T);
    T.Flags = 0;
    SampleTrackUUULocal(Context, t.SourceTrack, t, T);
    // Between End and AllowedError, the sampled value is blended toward the LOD transform. With
    // AllowedError 1, e 0.6 and Scaler 2 the blend factor is 0.8. Above AllowedError the pure
    // sample is kept.
    if (AllowedError >= e) LinearBlendTransform(T, T, (AllowedError - e) * Scaler, t.LODTransform);
}

} // namespace

void AccumulateMirroredAnimation(controlled_animation& s, const sample_context& Context, float Weight,
                                 model_instance& Instance, int32_t FirstBone, int32_t BoneCount, local_pose& Pose,
                                 float AllowedError, const int32_t* SparseBoneArray)
{
    // Without the cache nothing can be mirrored, so this logs and accumulates nothing.
    if (!Instance.MirrorTransformCache) {
        AnimLog(ErrorLogMessage, "Control", "%s is not allowed to be NULL", "Instance.MirrorTransformCache");
        return;
    }
    if (!s.AnimationBinding || !s.MirrorSpecification || !Instance.Skeleton) return;
    const animation_binding& ab = *s.AnimationBinding;
    const skeleton& Skeleton = *Instance.Skeleton;
    const auto& Spec = *static_cast<const mirror_specification*>(s.MirrorSpecification);
    transform* Cache = Instance.MirrorTransformCache;
    float End, Scaler;
    FindAllowedErrorNumbers(AllowedError, End, Scaler);
    const int32_t n = Skeleton.BoneCount;
    // The weight multiplies the track mask (indexed by source track) by the model mask (indexed by
    // bone). It is 1 when neither mask is set.
    auto MaskOf = [&](int32_t b, const bound_transform_track& t) {
        float m = 1;
        if (s.TrackMask && t.SourceTrack) m *= GetTrackMaskBoneWeight(*s.TrackMask, t.SourceTrackIndex);
        if (s.ModelMask) m *= GetTrackMaskBoneWeight(*s.ModelMask, b);
        return m;
    };
    // The first pass fills the cache for the whole skeleton, not just FirstBone..BoneCount,
    // because mirroring reads partner bones that may lie outside the requested range. Bones that
    // are unbound or masked out keep their rest transform.
    for (int32_t b = 0; b < n; ++b) {
        Cache[b] = Skeleton.Bones[b].Transform;
        if (b >= ab.TrackBindingCount) continue;
        const bound_transform_track& t = ab.TrackBindings[b];
        if (!t.SourceTrack || !(MaskOf(b, t) > 0.001f)) continue;
        ChooseTrackTransform(t, Context, AllowedError, End, Scaler, Cache[b]);
        // In this accumulation mode the root gets zero translation and identity rotation before it
        // is mirrored.
        if (s.AccumulationMode == ConstantOffsetAccumulationRoot && b == 0) {
            Cache[b].Position[0] = Cache[b].Position[1] = Cache[b].Position[2] = 0;
            Cache[b].Orientation[0] = Cache[b].Orientation[1] = Cache[b].Orientation[2] = 0;
            Cache[b].Orientation[3] = 1;
        }
    }
    // The mirror runs with no mask, so every partner swap sees sampled values.
    MaskedMirrorPoseTransforms(Spec, n, Cache, nullptr);
    const auto* Retargeter = static_cast<const retargeter*>(ab.Retargeter);
    // The second pass covers only the requested pose slots. SparseBoneArray maps slot k to
    // skeleton bone b.
    for (int32_t k = FirstBone; k < FirstBone + BoneCount; ++k) {
        const int32_t b = SparseBoneArray ? SparseBoneArray[k] : k;
        if (b < 0 || b >= n || b >= ab.TrackBindingCount || k >= Pose.BoneCount) continue;
        int32_t Partner = b;
        if (Spec.MirrorBoneIndices && b < Spec.BoneCount) Partner = Spec.MirrorBoneIndices[b];
        if (Partner < 0 || Partner >= n || Partner >= ab.TrackBindingCount) Partner = b;
        const bound_transform_track& t = ab.TrackBindings[b];
        // A bone is skipped only when neither it nor its partner has a source track, since the
        // mirrored value at b came from the partner.
        if (!t.SourceTrack && !ab.TrackBindings[Partner].SourceTrack) continue;
        // The weight uses bone b's own track and mask, not the partner's.
        const float wb = Weight * MaskOf(b, t);
        if (wb <= 0.001f) continue;
        transform T = Cache[b];
        // A bone with a negative ParentIndex is treated as root and gets the full Conversion,
        // translation included.
        if (Retargeter) RebaseTransform(*Retargeter, Skeleton.Bones[b].ParentIndex < 0, T);
        AccumulateLocalTransform(Pose, k, b, wb, Skeleton, QuaternionModeNearRest, T);
    }
}

void SetTrackGroupMirrorSpecification(controlled_animation_builder& Builder, int32_t i,
                                      const mirror_specification* Specification)
{
    // An invalid track-group index is ignored silently.
    if (!TargetIndexOk(Builder, i)) return;
    controlled_animation_track_target& t = Builder.Tracks[i];
    if (!t.OnInstance) {
        AnimLog(ErrorLogMessage, "Control", "%s is not allowed to be NULL",
                "Builder.Tracks[TrackGroupIndex].OnInstance");
        return;
    }
    t.MirrorSpecification = Specification;
    // The cache is created only for a non-null specification. Clearing the specification with null
    // leaves any existing cache in place.
    if (Specification) CreateMirrorTransformCache(*t.OnInstance);
}

// ---- Layouts of the local pose

#define VM(kind, name)                                                                                                 \
    {                                                                                                                  \
        kind##Member, name, nullptr, 0, {0, 0, 0}, 0                                                                   \
    }
// VM makes a member with no referenced type; VMR also records the referenced type; VEND makes the
// EndMember entry that closes each layout.
#define VMR(kind, name, ref)                                                                                           \
    {                                                                                                                  \
        kind##Member, name, ref, 0, {0, 0, 0}, 0                                                                       \
    }
#define VEND                                                                                                           \
    {                                                                                                                  \
        EndMember, nullptr, nullptr, 0, {0, 0, 0}, 0                                                                   \
    }
// Each LocalPoseType Transforms entry points at an array laid out by LocalPoseTransformType. Each
// layout ends with VEND.
const data_type_definition LocalPoseTransformType[] = {VM(Real32, "Weight"), VM(Int32, "Count"),
                                                       VM(Transform, "Transform"), VM(Int32, "TraversalID"), VEND};
const data_type_definition LocalPoseType[] = {VMR(ReferenceToArray, "Transforms", LocalPoseTransformType),
                                              VM(Real32, "FillThreshold"), VM(Int32, "TraversalID"),
                                              VM(EmptyReference, "NextPose"), VEND};
#undef VM
#undef VMR
#undef VEND

} // namespace varrow
