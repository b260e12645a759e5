// Measuring each track's level-of-detail error: how far mesh boxes move when a track is replaced
// by its time-0 value.
#include <cmath>
#include <cstring>
#include <vector>

#include "VarrowAnimBinding.h"
#include "VarrowAnimLOD.h"
#include "VarrowMesh.h"
#include "VarrowPose.h"

namespace varrow {

namespace {

// The negative sentinel marks slots never measured. CalculateAnimationLODEnd turns any negative
// error into infinity.
const float UnmeasuredError = -31415.0f;

bool HasErrorSpace(const track_group& g)
{
    // Space is usable when the count matches the track count and the array exists. A group with no
    // tracks needs no array.
    return g.TransformLODErrorCount == g.TransformTrackCount && (g.TransformTrackCount == 0 || g.TransformLODErrors);
}

// Corner k of a box, in the bone's space, to model space by a world matrix.
void Corner(const bone_binding& b, int k, const float* m, float* Out)
{
    float p[3];
    // Bit i of k picks max or min on axis i. For example k = 5 (binary 101) gives max x, min y and
    // max z.
    for (int i = 0; i < 3; ++i) p[i] = ((k >> i) & 1) ? b.OBBMax[i] : b.OBBMin[i];
    // m is read as a 4×4 matrix with basis rows at 0, 4 and 8 and translation at 12..14. The
    // corner is treated as a point with w = 1.
    for (int c = 0; c < 3; ++c) Out[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
}

} // namespace

animation_lod_builder* CalculateAnimationLODBegin(animation& Animation, float ManualScaler)
{
    // Returns null if allocation fails.
    auto* b = static_cast<animation_lod_builder*>(VarrowAnimAllocate(8, sizeof(animation_lod_builder)));
    if (!b) return nullptr;
    b->Animation = &Animation;
    b->ManualScaler = ManualScaler;
    bool AnyHad = false;
    for (int32_t i = 0; i < Animation.TrackGroupCount; ++i) {
        track_group* g = Animation.TrackGroups[i];
        if (g && g->TransformTrackCount > 0 && HasErrorSpace(*g)) AnyHad = true;
    }
    // The builder records that it allocated the error space only when no group already had any.
    // Cleanup frees arrays only in that case.
    b->AllocatedErrorSpace = !AnyHad;
    for (int32_t i = 0; i < Animation.TrackGroupCount; ++i) {
        track_group* g = Animation.TrackGroups[i];
        if (!g || g->TransformTrackCount <= 0) continue;
        if (!HasErrorSpace(*g)) {
            g->TransformLODErrors =
                static_cast<float*>(VarrowAnimAllocate(4, sizeof(float) * size_t(g->TransformTrackCount)));
            g->TransformLODErrorCount = g->TransformLODErrors ? g->TransformTrackCount : 0;
        }
        // Every slot is reset to the sentinel, including slots in arrays that existed before.
        for (int32_t k = 0; k < g->TransformLODErrorCount; ++k) g->TransformLODErrors[k] = UnmeasuredError;
    }
    return b;
}

namespace {

// Whether a played binding can be measured against the mesh binding; the refusals say why not.
bool BindingMeasurable(const animation_binding* ab, const mesh_binding& MeshBinding)
{
    auto Null = [](const char* Name) {
        AnimLog(ErrorLogMessage, "Binding", "%s is not allowed to be NULL", Name);
        return false;
    };
    if (!ab) return Null("AnimationBinding");
    if (!ab->ID.OnModel) return Null("ID.OnModel");
    const skeleton* OnSkeleton = ab->ID.OnModel->Skeleton;
    if (!OnSkeleton) return Null("OnSkeleton");
    // The binding must have between 1 and BoneCount tracks, because track j is accumulated as bone
    // j.
    if (ab->TrackBindingCount < 1 || ab->TrackBindingCount > OnSkeleton->BoneCount) {
        AnimLog(ErrorLogMessage, "Binding", "%s %d is out of range [%d, %d]", "BoneCount", ab->TrackBindingCount, 1,
                OnSkeleton->BoneCount);
        return false;
    }
    if (!ab->TrackBindings) return Null("AnimationBinding.TrackBindings");
    // The mesh must be bound to the same skeleton the animation's model uses, or the bone indices
    // would not line up.
    if (GetMeshBindingToSkeleton(MeshBinding) != OnSkeleton) {
        AnimLog(ErrorLogMessage, "Binding", "%s was not true",
                "GetMeshBindingToSkeleton((mesh_binding&)MeshBinding) == OnSkeleton");
        return false;
    }
    return true;
}

} // namespace

void CalculateAnimationLODAddMeshBinding(animation_lod_builder& Builder, const model& Model,
                                         const mesh_binding& MeshBinding, float ManualScaler)
{
    // The instance, control and poses are temporary and freed at the end. The loop runs only if
    // every allocation succeeded.
    model_instance* Instance = InstantiateModel(&Model);
    if (!Instance) return;
    control* c = PlayControlledAnimation(0, *Builder.Animation, *Instance);
    const skeleton& Skeleton = *Instance->Skeleton;
    const int32_t n = Skeleton.BoneCount;
    local_pose* Full = NewLocalPose(n);
    local_pose* Partial = NewLocalPose(n);
    world_pose* FullWorld = NewWorldPoseNoComposite(n);
    world_pose* PartialWorld = NewWorldPoseNoComposite(n);
    const mesh& Mesh = *MeshBinding.SourceMesh;
    model_control_binding& Head = Instance->BindingSentinel;
    // This walks the instance's circular list of control bindings, starting after the sentinel and
    // stopping when it returns to it.
    for (model_control_binding* b = Head.ModelNext; c && Full && Partial && FullWorld && PartialWorld && b != &Head;
         b = b->ModelNext) {
        animation_binding* ab = GetAnimationBindingFromControlBinding(*b);
        if (!BindingMeasurable(ab, MeshBinding)) continue;
        for (int32_t j = 0; j < ab->TrackBindingCount; ++j) {
            bound_transform_track& t = ab->TrackBindings[j];
            // Tracks with a source start at error 0 with their time-0 value cached. Tracks without
            // a source get infinite error.
            if (t.SourceTrack) {
                t.LODError = 0;
                SampleTrackUUULocalAtTime0(t.SourceTrack, t.LODTransform);
            } else {
                t.LODError = InfiniteValue();
            }
        }
        const animation& a = *Builder.Animation;
        // The frame count is rounded. With Duration 1 and TimeStep 0.3, 3.33 + 0.5 truncates to 3,
        // so frames 0..3 are sampled at times 0, 0.3, 0.6 and 0.9.
        const int32_t Frames = a.TimeStep > 0 ? int32_t(a.Duration / a.TimeStep + 0.5f) : 0;
        for (int32_t f = 0; f <= Frames; ++f) {
            sample_context Context{};
            Context.LocalClock = float(f) * a.TimeStep;
            Context.LocalDuration = a.Duration;
            SetContextFrameIndex(Context, Context.LocalClock, a.Duration, a.TimeStep);
            // The full pose: every track sampled at this time.
            BeginLocalPoseAccumulation(*Full, 0, n, nullptr);
            for (int32_t j = 0; j < ab->TrackBindingCount; ++j) {
                const bound_transform_track& t = ab->TrackBindings[j];
                if (!t.SourceTrack) continue;
                transform T;
                MakeIdentity(T);
                T.Flags = 0;
                SampleTrackUUULocal(Context, t.SourceTrack, t, T);
                AccumulateLocalTransform(*Full, j, j, 1.0f, Skeleton, t.QuaternionMode, T);
            }
            EndLocalPoseAccumulation(*Full, 0, n, Skeleton, nullptr);
            BuildWorldPoseNoComposite(Skeleton, 0, n, *Full, nullptr, *FullWorld);
            // For each track, only that bone is swapped for its time-0 value. The world pose is
            // rebuilt and compared with the full pose.
            for (int32_t j = 0; j < ab->TrackBindingCount; ++j) {
                bound_transform_track& t = ab->TrackBindings[j];
                if (!t.SourceTrack) continue;
                CopyLocalPose(*Full, *Partial);
                Partial->Transforms[j].Transform = t.LODTransform;
                BuildWorldPoseNoComposite(Skeleton, 0, n, *Partial, nullptr, *PartialWorld);
                for (int32_t k = 0; k < MeshBinding.BoneBindingCount && k < Mesh.BoneBindingCount; ++k) {
                    int32_t Bone = MeshBinding.ToBoneIndices[k];
                    // Mesh bones indexed below track j, and indices outside the skeleton, are
                    // skipped.
                    if (Bone < j || Bone >= n) continue;
                    for (int Corner8 = 0; Corner8 < 8; ++Corner8) {
                        float A[3], B[3];
                        Corner(Mesh.BoneBindings[k], Corner8, GetWorldPose4x4(*FullWorld, Bone), A);
                        Corner(Mesh.BoneBindings[k], Corner8, GetWorldPose4x4(*PartialWorld, Bone), B);
                        // This is the distance between matching box corners, scaled by the
                        // ManualScaler argument rather than Builder.ManualScaler. The largest
                        // value over all frames, corners and mesh bones is kept.
                        float d = float(std::sqrt(double((A[0] - B[0]) * (A[0] - B[0]) + (A[1] - B[1]) * (A[1] - B[1]) +
                                                         (A[2] - B[2]) * (A[2] - B[2]))));
                        d *= ManualScaler;
                        if (d > t.LODError) t.LODError = d;
                    }
                }
            }
        }
        // The binding's errors are merged into its source group's per-track array, keeping the
        // maximum across bindings and across mesh-binding calls.
        track_group* g = a.TrackGroups[ab->ID.SourceTrackGroupIndex];
        for (int32_t j = 0; j < ab->TrackBindingCount; ++j) {
            const bound_transform_track& t = ab->TrackBindings[j];
            // Track indices outside the group's error array are skipped.
            if (t.SourceTrackIndex < 0 || t.SourceTrackIndex >= g->TransformLODErrorCount) continue;
            float& e = g->TransformLODErrors[t.SourceTrackIndex];
            if (t.LODError > e) e = t.LODError;
        }
    }
    FreeLocalPose(Full);
    FreeLocalPose(Partial);
    FreeWorldPose(FullWorld);
    FreeWorldPose(PartialWorld);
    FreeControl(c);
    FreeModelInstance(Instance);
}

void CalculateAnimationLODEnd(animation_lod_builder& Builder)
{
    animation& a = *Builder.Animation;
    for (int32_t i = 0; i < a.TrackGroupCount; ++i) {
        track_group* g = a.TrackGroups[i];
        if (!g) continue;
        for (int32_t k = 0; k < g->TransformLODErrorCount; ++k)
            if (g->TransformLODErrors[k] < 0) g->TransformLODErrors[k] = InfiniteValue();
    }
}

void CalculateAnimationLODCleanup(animation_lod_builder* Builder)
{
    if (!Builder) return;
    // Error arrays are freed only when Begin allocated them, leaving the animation with no error
    // space.
    if (Builder->AllocatedErrorSpace) {
        animation& a = *Builder->Animation;
        for (int32_t i = 0; i < a.TrackGroupCount; ++i) {
            track_group* g = a.TrackGroups[i];
            if (!g || !g->TransformLODErrors) continue;
            VarrowAnimFree(g->TransformLODErrors);
            g->TransformLODErrors = nullptr;
            g->TransformLODErrorCount = 0;
        }
    }
    // The builder itself is always freed.
    VarrowAnimFree(Builder);
}

} // namespace varrow
