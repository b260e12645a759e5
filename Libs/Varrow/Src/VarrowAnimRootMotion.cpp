// Root motion: the motion of a model's root over a span of model time, from its controls.
#include <cmath>
#include <cstring>

#include "VarrowAnimBinding.h"
#include "VarrowAnimKit.h"
#include "VarrowAnimRootMotion.h"
#include "VarrowCurveFormats.h"
#include "VarrowPose.h"

namespace varrow {

namespace {

// Quaternion conjugate with x, y, z first and w last; for a unit quaternion it is the inverse.
// Each r[i] reads only q[i], so r may be the same array as q.
inline void Conjugate(const float* q, float* r)
{
    r[0] = -q[0];
    r[1] = -q[1];
    r[2] = -q[2];
    r[3] = q[3];
}

// The kind the binding gave part 0 (position), 1 (orientation) or 2 (scale-shear) of a track.
inline int PartKind(const bound_transform_track& Track, int Part)
{
    // Two bits per part: bits 0-1 position, 2-3 orientation, 4-5 scale-shear. For TrackFlags 38
    // (binary 100110), parts 0, 1 and 2 give 2, 1 and 2.
    return (Track.TrackFlags >> (2 * Part)) & 3;
}

// Turns v in place by q through a 3x3 matrix; the product is staged in r and then copied, so v is
// never both input and output of MatrixVector3x3.
void Rotate(const float* q, float* v)
{
    float m[9];
    QuaternionToMatrix3x3(m, q);
    float r[3];
    MatrixVector3x3(r, m, v);
    std::memcpy(v, r, sizeof(r));
}

// Rotation about Axis by |Axis| radians as a 3x3 matrix (row by row, column vectors).
void AxisAngleMatrix(const float* Axis, float* m)
{
    // The axis length is the angle; the negated test also sends a NaN length to the identity.
    float Angle = float(std::sqrt(double(Axis[0] * Axis[0] + Axis[1] * Axis[1] + Axis[2] * Axis[2])));
    if (!(Angle > 0)) {
        const float I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(m, I, sizeof(I));
        return;
    }
    // Unit axis times the sine of half the angle, with the cosine of half the angle in w. Axis (0,
    // 0, π) gives q (0, 0, 1, 0), a half turn about z.
    float x = Axis[0] / Angle, y = Axis[1] / Angle, z = Axis[2] / Angle;
    float s = std::sin(Angle / 2), q[4] = {x * s, y * s, z * s, std::cos(Angle / 2)};
    QuaternionToMatrix3x3(m, q);
}

// Folds a local time into [0, Duration], counting the loops moved.
float FoldIntoLoop(float x, float Duration, int32_t& Loops)
{
    // f counts loops; the cast truncates toward zero, so a negative f takes one more step down.
    // With Duration 2: x 5 gives Loops 2 and x 1; x -3 gives f -1.5, Loops -2 and x 1; x -2 gives
    // Loops -2 and x exactly 2. Beyond ±1e9 loops Loops starts at 0 and the clamps pin x to an
    // end. Duration must be positive, which the caller in this file checks.
    float f = x / Duration;
    Loops = (f > -1.0e9f && f < 1.0e9f) ? int32_t(f) : 0;
    if (f < 0) Loops -= 1;
    x -= float(Loops) * Duration;
    // The clamps also catch rounding that leaves x just outside [0, Duration].
    if (x < 0) x = 0;
    if (x > Duration) x = Duration;
    return x;
}

} // namespace

// Gives the rotation vector (unit axis times angle in radians) that turns From into To. It
// computes d = To times the conjugate of From, so From should be unit length.
void QuaternionDifferenceToAngularVelocity(const float* From, const float* To, float* Result)
{
    float Inverse[4], d[4];
    Conjugate(From, Inverse);
    QuaternionMultiply(d, To, Inverse);
    // q and -q are the same rotation; making w non-negative picks the shorter arc, with an angle
    // of at most π.
    if (d[3] < 0)
        for (float& v : d) v = -v;
    float s = float(std::sqrt(double(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])));
    // 2·atan2(s, w)/s scales the vector part to axis times angle; as s nears 0 the ratio tends to
    // 2/w, which is about 2. From identity to (0, 0, 0.7071, 0.7071): s is 0.7071, atan2 is π/4, k
    // is 2.221, and Result is (0, 0, π/2).
    float k = s > 1e-7f ? 2.0f * std::atan2(s, d[3]) / s : 2.0f;
    for (int i = 0; i < 3; ++i) Result[i] = d[i] * k;
}

// Sets the root track's change over the whole animation: position is last knot minus first,
// orientation is the rotation vector from first knot to last. Only track binding 0 is read.
void ComputeTotalDeltasFromBinding(const animation_binding* Binding, float* TotalPositionDelta,
                                   float* TotalOrientationDelta)
{
    // If any pointer is null it logs and returns with the outputs untouched. Otherwise both
    // outputs start at zero, so an empty binding, or a part of lower kind, yields zero.
    if (!Binding || !TotalPositionDelta || !TotalOrientationDelta) {
        AnimLog(ErrorLogMessage, "Binding", "%s is not allowed to be NULL",
                !Binding              ? "Binding"
                : !TotalPositionDelta ? "TotalPositionDelta"
                                      : "TotalOrientationDelta");
        return;
    }
    for (int i = 0; i < 3; ++i) TotalPositionDelta[i] = TotalOrientationDelta[i] = 0;
    if (Binding->TrackBindingCount < 1 || !Binding->TrackBindings[0].SourceTrack) return;
    // Keyframed curves count too: their knots are their keys.  The binding's kinds say which
    // curves passed its check and are neither constant nor identities.
    const bound_transform_track& Root = Binding->TrackBindings[0];
    const transform_track& Track = *Root.SourceTrack;
    const curve2& P = Track.PositionCurve;
    // Only parts whose binding kind is at least TrackKeyframed, and which have knots, replace the
    // zeros.
    if (PartKind(Root, 0) >= TrackKeyframed && CurveGetKnotCount(P) > 0) {
        float First[3], Last[3];
        CurveExtractKnotValue(P, 0, First, CurveIdentityPosition);
        CurveExtractKnotValue(P, CurveGetKnotCount(P) - 1, Last, CurveIdentityPosition);
        for (int i = 0; i < 3; ++i) TotalPositionDelta[i] = Last[i] - First[i];
    }
    const curve2& O = Track.OrientationCurve;
    if (PartKind(Root, 1) >= TrackKeyframed && CurveGetKnotCount(O) > 0) {
        float First[4], Last[4];
        CurveExtractKnotValue(O, 0, First, CurveIdentityOrientation);
        CurveExtractKnotValue(O, CurveGetKnotCount(O) - 1, Last, CurveIdentityOrientation);
        QuaternionDifferenceToAngularVelocity(First, Last, TotalOrientationDelta);
    }
}

// Adds Weight times the motion between local times Lo and Hi into Translation and Rotation, and
// adds Weight to TotalWeight. Sign flips the motion but never the weight. Modes other than the two
// below add nothing, not even weight, so the later normalisation ignores them.
void AccumulateControlledAnimationMotionVectors(const controlled_animation& State, float Lo, float Hi, float Duration,
                                                float Weight, bool Inverted, const bound_transform_track& Root,
                                                const transform_track& Track, float& TotalWeight, float* Translation,
                                                float* Rotation)
{
    const float Sign = Inverted ? -1.0f : 1.0f;
    const animation_binding& ab = *State.AnimationBinding;
    if (State.AccumulationMode == VariableDeltaAccumulation) {
        // The track group's constant motion: along its periodic loop, or its loop translation per loop.
        const track_group& Group = *ab.ID.Animation->TrackGroups[ab.ID.SourceTrackGroupIndex];
        // With a periodic loop, both translation and rotation come from it over the span Hi - Lo.
        // Without one, Rotation is left alone.
        if (Group.PeriodicLoop) {
            float Vector[3], Log[3];
            ComputePeriodicLoopVector(*Group.PeriodicLoop, Hi - Lo, Vector);
            ComputePeriodicLoopLog(*Group.PeriodicLoop, Hi - Lo, Log);
            for (int i = 0; i < 3; ++i) {
                Translation[i] += Sign * Weight * Vector[i];
                Rotation[i] += Sign * Weight * Log[i];
            }
        } else {
            // Translation scales with the share of one loop: with Hi - Lo 0.5, Duration 2 and
            // Weight 1, a quarter of LoopTranslation is added.
            float f = Sign * Weight * (Hi - Lo) / Duration;
            for (int i = 0; i < 3; ++i) Translation[i] += f * Group.LoopTranslation[i];
        }
    } else if (State.AccumulationMode == ConstantOffsetAccumulationRoot) {
        int32_t LoLoops, HiLoops;
        // Value-initialised, so UnderflowLoop and OverflowLoop are false: each end is sampled
        // inside the loop, and whole loops are added from the total deltas instead.
        sample_context Context{};
        Context.LocalDuration = Duration;
        float Position[2][3], Orientation[2][4];
        // With Duration 2, Lo 1.5 and Hi 2.5 fold to 1.5 (0 loops) and 0.5 (1 loop). P(0.5) -
        // P(1.5) plus one total loop delta then gives the motion across the wrap.
        const float Ends[2] = {FoldIntoLoop(Lo, Duration, LoLoops), FoldIntoLoop(Hi, Duration, HiLoops)};
        for (int e = 0; e < 2; ++e) {
            Context.LocalClock = Ends[e];
            // Keyframed curves read Context.FrameIndex, which is set here from the animation's own
            // Duration and TimeStep, not from the control's.
            SetContextFrameIndex(Context, Ends[e], ab.ID.Animation->Duration, ab.ID.Animation->TimeStep);
            SampleTrackPOLocal(Context, &Track, Root, Position[e], Orientation[e]);
        }
        float dP[3], dR[3], TotalP[3], TotalR[3];
        // The orientation change between the ends is a rotation vector, so the per-loop TotalR is
        // added to it linearly, as positions are.
        QuaternionDifferenceToAngularVelocity(Orientation[0], Orientation[1], dR);
        ComputeTotalDeltasFromBinding(&ab, TotalP, TotalR);
        const float Loops = float(HiLoops - LoLoops);
        for (int i = 0; i < 3; ++i) {
            dP[i] = Sign * (Position[1][i] - Position[0][i] + Loops * TotalP[i]);
            dR[i] = Sign * (dR[i] + Loops * TotalR[i]);
        }
        const curve2& O = Track.OrientationCurve;
        // Skipped when the orientation kind is TrackIdentity. Otherwise both vectors are turned by
        // the first knot's orientation, and then the translation alone is turned by the inverse of
        // the orientation sampled at Lo's folded time.
        if (PartKind(Root, 1) != TrackIdentity) {
            float First[4];
            CurveExtractKnotValue(O, 0, First, CurveIdentityOrientation);
            Rotate(First, dP);
            Rotate(First, dR);
            float InverseStart[4];
            Conjugate(Orientation[0], InverseStart);
            Rotate(InverseStart, dP);
        }
        for (int i = 0; i < 3; ++i) {
            Rotation[i] += Weight * dR[i];
            Translation[i] += Weight * dP[i];
        }
    } else {
        return;
    }
    TotalWeight += Weight;
}

// Per-binding callback: turns one control's clock step into a local time span and passes that span
// on. It returns with the sums untouched in any of these cases: there is no controlled animation;
// the mode is ConstantExtractionAccumulation; the effective weight is at most 0.001; the root
// track is missing; or the local duration is at most 0.00001. The duration check also keeps
// FoldIntoLoop from dividing by zero.
void AnimationAccumulateLoopTransform(model_control_binding& Binding, float SecondsElapsed, float& TotalWeight,
                                      float* Translation, float* Rotation, bool Inverse)
{
    auto* State = static_cast<controlled_animation*>(
        Binding.Callbacks->GetControlledAnimation ? Binding.Callbacks->GetControlledAnimation(Binding) : nullptr);
    if (!State || State->AccumulationMode == ConstantExtractionAccumulation || !State->AnimationBinding) return;
    control& c = *Binding.Control;
    const float w = GetControlEffectiveWeight(c);
    if (w <= 0.001f) return;
    const animation_binding& ab = *State->AnimationBinding;
    if (ab.TrackBindingCount < 1 || !ab.TrackBindings[0].SourceTrack) return;
    const float Duration = GetControlLocalDuration(c);
    if (Duration <= 0.00001f) return;
    const float Now = GetControlRawLocalClock(c);
    bool Under, Over;
    GetControlLoopState(c, Under, Over);
    // Before is where the local clock stood SecondsElapsed ago at the current speed. A negative
    // speed puts Before above Now, and that flips Inverted.
    const float Before = Now - GetControlSpeed(c) * SecondsElapsed;
    float Lo = Before < Now ? Before : Now, Hi = Before < Now ? Now : Before;
    // Without underflow looping, a span wholly before 0 adds nothing and a partial one is cut at
    // 0; overflow clips at Duration in the same way. With Duration 2, Now 0.3, speed 1 and
    // SecondsElapsed 0.5, Before is -0.2 and the span becomes [0, 0.3].
    if (!Under) {
        if (Hi < 0) return;
        if (Lo < 0) Lo = 0;
    }
    if (!Over) {
        if (Lo > Duration) return;
        if (Hi > Duration) Hi = Duration;
    }
    // Inverted holds when exactly one of Inverse and backward time holds; when both hold they
    // cancel.
    AccumulateControlledAnimationMotionVectors(*State, Lo, Hi, Duration, w, Inverse != (Before > Now),
                                               ab.TrackBindings[0], *ab.TrackBindings[0].SourceTrack, TotalWeight,
                                               Translation, Rotation);
}

// Walks the instance's circular binding list from its sentinel and adds each binding's loop
// transform. It stops at the first control with no effect, so bindings after it are not visited.
// The sums are not cleared here.
void GetUnnormalizedRootMotionVectors(model_instance& Instance, float SecondsElapsed, float& TotalWeight,
                                      float* Translation, float* Rotation, bool Inverse)
{
    model_control_binding& Head = GetModelBindingSentinel(Instance);
    for (model_control_binding* b = Head.ModelNext; b != &Head; b = b->ModelNext) {
        if (!ControlHasEffect(*b->Control)) break;
        if (b->Callbacks && b->Callbacks->AccumulateLoopTransform)
            b->Callbacks->AccumulateLoopTransform(*b, SecondsElapsed, TotalWeight, Translation, Rotation, Inverse);
    }
}

void GetRootMotionVectors(model_instance& Instance, float SecondsElapsed, float* Translation, float* Rotation,
                          bool Inverse)
{
    // Clears the sums, then divides by the total weight when it exceeds 0.001. With weights 1 and
    // 3 and per-control x motions 2 and 6, the sum 20 becomes 5. At or below that threshold the
    // raw sums are returned.
    float Total = 0;
    for (int i = 0; i < 3; ++i) Translation[i] = Rotation[i] = 0;
    GetUnnormalizedRootMotionVectors(Instance, SecondsElapsed, Total, Translation, Rotation, Inverse);
    if (Total > 0.001f)
        for (int i = 0; i < 3; ++i) {
            Translation[i] /= Total;
            Rotation[i] /= Total;
        }
}

void ApplyRootMotionVectorsToMatrix(const float* ModelMatrix4x4, const float* Translation, const float* Rotation,
                                    float* Dest4x4)
{
    // AxisAngleMatrix writes the rows of a column-vector matrix. Motion takes it transposed, puts
    // the translation in elements 12-14 and sets element 15 to 1; this is the layout passed to
    // ColumnMatrixMultiply4x3.
    float R[9];
    AxisAngleMatrix(Rotation, R);
    alignas(16) float Motion[16];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) Motion[4 * r + c] = R[3 * c + r];
        Motion[4 * r + 3] = 0;
        Motion[12 + r] = Translation[r];
    }
    Motion[15] = 1;
    alignas(16) float Model[16];
    // Model is a 16-byte aligned copy, so the multiply reads only locals and Dest4x4 may be the
    // same memory as ModelMatrix4x4.
    std::memcpy(Model, ModelMatrix4x4, sizeof(Model));
    ColumnMatrixMultiply4x3(Dest4x4, Motion, Model);
}

void UpdateModelMatrix(model_instance& Instance, float SecondsElapsed, const float* ModelMatrix4x4, float* Dest4x4,
                       bool Inverse)
{
    float Translation[3], Rotation[3];
    GetRootMotionVectors(Instance, SecondsElapsed, Translation, Rotation, Inverse);
    ApplyRootMotionVectorsToMatrix(ModelMatrix4x4, Translation, Rotation, Dest4x4);
}

// Moves bone 0 only: adds Translation to its position, then turns its orientation by Rotation,
// read as axis times angle. The position changes even when there is no turn, and Flags are left as
// they are.
void ApplyRootMotionVectorsToLocalPose(local_pose& Pose, const float* Translation, const float* Rotation)
{
    if (Pose.BoneCount < 1) return;
    transform& T = Pose.Transforms[0].Transform;
    for (int i = 0; i < 3; ++i) T.Position[i] += Translation[i];
    float Angle =
        float(std::sqrt(double(Rotation[0] * Rotation[0] + Rotation[1] * Rotation[1] + Rotation[2] * Rotation[2])));
    if (!(Angle > 0)) return; // no turn: the orientation stays as it is
    // s folds the normalisation of the axis into sin(Angle/2); Rotation (0, π, 0) gives r (0, 1,
    // 0, 0).
    float s = std::sin(Angle / 2) / Angle;
    float r[4] = {Rotation[0] * s, Rotation[1] * s, Rotation[2] * s, std::cos(Angle / 2)};
    float q[4];
    QuaternionMultiply(q, r, T.Orientation);
    std::memcpy(T.Orientation, q, sizeof(q));
}

// Splits each component by its bit in AllowedDOFs. An allowed component goes to the Allowed output
// with 0 in the Disallowed one, otherwise the reverse, so each pair sums to the input. AllowedDOFs
// 0x21 keeps x translation and z rotation.
void ClipRootMotionVectors(const float* Translation, const float* Rotation, uint32_t AllowedDOFs,
                           float* AllowedTranslation, float* AllowedRotation, float* DisallowedTranslation,
                           float* DisallowedRotation)
{
    for (int i = 0; i < 3; ++i) {
        bool T = (AllowedDOFs >> i) & 1u, R = (AllowedDOFs >> (3 + i)) & 1u;
        AllowedTranslation[i] = T ? Translation[i] : 0;
        DisallowedTranslation[i] = T ? 0 : Translation[i];
        AllowedRotation[i] = R ? Rotation[i] : 0;
        DisallowedRotation[i] = R ? 0 : Rotation[i];
    }
}

} // namespace varrow
