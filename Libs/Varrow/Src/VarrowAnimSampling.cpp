// Track sampling: curves in a sample context into transforms and world matrices.
#include "VarrowAnimSampling.h"

#include <cmath>
#include <cstring>

#include "VarrowBSpline.h"
#include "VarrowCurveFormats.h"
#include "VarrowLog.h"
#include "VarrowPose.h"

namespace varrow {

namespace {

// Indexed by part: 0 position, 1 orientation, 2 scale-shear. Dimensions, PartFlags, PartOf and
// CurveOf below share this order.
const float* const IdentityFor[3] = {CurveIdentityPosition, CurveIdentityOrientation, CurveIdentityScaleShear};

// EvaluateCurve's way for curves SamplePlainCurveInside does not take; out of line, so the
// callers of the plain path stay small.
__attribute__((noinline)) void EvaluateCurveGeneral(const sample_context& Context, int Dimension, const curve2& Curve,
                                                    float* Result, const float* Identity, bool Normalize)
{
    // Identity is checked before constant, and it yields the Identity values rather than a knot.
    if (CurveIsIdentity(Curve)) {
        std::memcpy(Result, Identity, sizeof(float) * Dimension);
        return;
    }
    if (CurveIsConstantOrIdentity(Curve)) {
        CurveExtractKnotValue(Curve, 0, Result, Identity);
        return;
    }
    // Keyframed curves ignore LocalClock and take the knot at Context.FrameIndex, so
    // SetContextFrameIndex must have run for that clock.
    if (CurveIsKeyframed(Curve)) {
        CurveExtractKnotValue(Curve, Context.FrameIndex, Result, Identity);
        return;
    }
    int Degree = CurveGetDegree(Curve);
    // Beyond the fixed buffer sizes nothing is written, and Result keeps whatever the caller put
    // there.
    if (Degree > MaxBSplineDegree || Dimension > MaxBSplineDimension) return;
    int Index = CurveFindKnot(Curve, Context.LocalClock);
    float KnotBuffer[BSplineKnotBufferSize];
    float ControlBuffer[BSplineControlBufferSize];
    const float* Knots;
    const float* Controls;
    // When the context loops under or over, the curve is passed as its own neighbour, with
    // LocalDuration as every length, so the window around Index can extend past either end into
    // the same curve. Knots and Controls end up pointing at the data to sample.
    bool Assembled =
        ConstructBSplineBuffers(Dimension, Context.UnderflowLoop ? &Curve : nullptr, Curve,
                                Context.OverflowLoop ? &Curve : nullptr, Context.LocalDuration, Context.LocalDuration,
                                Context.LocalDuration, Index, KnotBuffer, ControlBuffer, Knots, Controls, Identity);
    // EvaluateCurve runs EnsureQuaternionContinuity on the Degree + 1 quaternion controls only
    // when the buffers were assembled and the sample is normalised.
    if (Assembled && Normalize && Dimension == 4) EnsureQuaternionContinuity(Degree + 1, ControlBuffer);
    SampleBSpline(Degree, Dimension, Normalize, Knots, Controls, Context.LocalClock, Result);
}

// Evaluates a curve of a sound track at the context's clock.
inline void EvaluateCurve(const sample_context& Context, int Dimension, const curve2& Curve, float* Result,
                          const float* Identity, bool Normalize, uint16_t* KnotHint = nullptr,
                          bool* Unnormalised = nullptr)
{
    // The plain path is tried first and reports whether it handled the curve. KnotHint and
    // Unnormalised reach only that path.
    if (!SamplePlainCurveInside(Dimension, Normalize, Context.OverflowLoop, Curve, Context.LocalClock, Result, KnotHint,
                                Unnormalised))
        EvaluateCurveGeneral(Context, Dimension, Curve, Result, Identity, Normalize);
}

// Direct evaluation for the fast samplers: the plain or normalised table entry.
void EvaluateDirect(const sample_context& Context, int Dimension, const curve2& Curve, float* Result,
                    const float* Identity, bool Normalize)
{
    // No identity, constant or keyframed checks are made here. Through the sampler table only
    // curves of character 2 reach this point, and keyframed tracks never get these samplers. A
    // degree above the limit leaves Result at the LODTransform value the sampler copied.
    int Degree = CurveGetDegree(Curve);
    if (Degree > MaxBSplineDegree) return;
    int Index = CurveFindKnot(Curve, Context.LocalClock);
    float KnotBuffer[BSplineKnotBufferSize];
    float ControlBuffer[BSplineControlBufferSize];
    const float* Knots;
    const float* Controls;
    bool Assembled =
        ConstructBSplineBuffers(Dimension, Context.UnderflowLoop ? &Curve : nullptr, Curve,
                                Context.OverflowLoop ? &Curve : nullptr, Context.LocalDuration, Context.LocalDuration,
                                Context.LocalDuration, Index, KnotBuffer, ControlBuffer, Knots, Controls, Identity);
    if (Normalize) {
        if (Assembled && Dimension == 4) EnsureQuaternionContinuity(Degree + 1, ControlBuffer);
        // The N variant normalises and is used for orientations; plain sampling is used for
        // positions.
        UncheckedSampleBSplineN(Degree, Dimension, Knots, Controls, Context.LocalClock, Result);
    } else {
        UncheckedSampleBSpline(Degree, Dimension, Knots, Controls, Context.LocalClock, Result);
    }
}

float* PartOf(transform& T, int Part)
{
    switch (Part) {
    case 0:
        return T.Position;
    case 1:
        return T.Orientation;
    default:
        // Any Part other than 0 or 1 means scale-shear, and CurveOf follows the same rule.
        return ScaleShearOf(T);
    }
}

const curve2& CurveOf(const transform_track& Track, int Part)
{
    switch (Part) {
    case 0:
        return Track.PositionCurve;
    case 1:
        return Track.OrientationCurve;
    default:
        return Track.ScaleShearCurve;
    }
}

// Floats per part: position 3, quaternion 4, 3x3 scale-shear 9.
const int Dimensions[3] = {3, 4, 9};
const uint32_t PartFlags[3] = {PositionFlag, OrientationFlag, ScaleShearFlag};

inline void NormalizeQuaternion(float* q)
{
    // Divides by the length, so q must not be all zeros.
    float L = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    float Inv = float(1.0 / std::sqrt(double(L)));
    for (int i = 0; i < 4; ++i) q[i] *= Inv;
}

} // namespace

// A TimeStep that is not positive, NaN included, gives frame 0. At exactly Duration the frame is
// rounded to nearest; other clocks truncate toward zero. With Duration 1 and TimeStep 0.25: clock
// 1 gives 4.5, so frame 4; clock 0.6 gives 2; clock -0.2 gives -0.8, so frame 0.
void SetContextFrameIndex(sample_context& Context, float Clock, float Duration, float TimeStep)
{
    if (!(TimeStep > 0)) {
        Context.FrameIndex = 0;
        return;
    }
    float Frame = (Clock == Duration) ? Duration / TimeStep + 0.5f : Clock / TimeStep;
    // Out-of-range and NaN frames become 0 before the cast.
    if (!(Frame > -2.0e9f && Frame < 2.0e9f)) Frame = 0;
    Context.FrameIndex = int32_t(Frame);
}

namespace {
// One part of a track into Out by the track's flags for it.
inline void SamplePart(const sample_context& Context, uint32_t Character, const curve2& Curve, int Dim,
                       const float* Constant, const float* Identity, uint32_t Flag, bool Normalize, float* Out,
                       uint32_t& Flags, uint16_t* KnotHint = nullptr, bool* Unnormalised = nullptr)
{
    // Character is the part's two-bit kind from the binding. Identity writes the identity values
    // and returns without setting Flag; every other kind sets it. Constant copies the binding's
    // stored value.
    switch (Character) {
    case TrackIdentity:
        std::memcpy(Out, Identity, sizeof(float) * size_t(Dim));
        return;
    case TrackConstant:
        std::memcpy(Out, Constant, sizeof(float) * size_t(Dim));
        break;
    case TrackKeyframed:
        CurveExtractKnotValue(Curve, Context.FrameIndex, Out, Identity);
        break;
    default:
        EvaluateCurve(Context, Dim, Curve, Out, Identity, Normalize, KnotHint, Unnormalised);
        break;
    }
    Flags |= Flag;
}
} // namespace

// The same as the deferred form, without the Unnormalised output.
void SampleTrackUUULocal(const sample_context& Context, const transform_track* SourceTrack,
                         const bound_transform_track& Track, transform& Result)
{
    SampleTrackUUULocalDeferred(Context, SourceTrack, Track, Result, nullptr);
}

// Flags are only ORed into Result.Flags and never cleared, so callers must start from a reset
// transform. Unnormalised is cleared first and may then be set by the plain samplers.
void SampleTrackUUULocalDeferred(const sample_context& Context, const transform_track* SourceTrack,
                                 const bound_transform_track& Track, transform& Result, bool* Unnormalised)
{
    if (Unnormalised) *Unnormalised = false;
    const uint32_t f = Track.TrackFlags;
    // Knot hints only for the curves this binding was made for.
    const bool Own = SourceTrack == Track.SourceTrack;
    // The joint path needs three things: position and orientation both of kind TrackAnimated in
    // the low four bits, the binding made for this track, and the binding's mark that the two
    // curves share knots. Bit 0 of Done means position was sampled and bit 1 means orientation
    // was. A negative Done falls back to the part-by-part path below, and an unset bit sends that
    // part to EvaluateCurveGeneral.
    if (Own && (Track.AscendingKnots & SameKnotsBit) && (f & 15) == (TrackAnimated | TrackAnimated << 2)) {
        const int Done = SamplePlainPositionOrientationInside(
            Context.OverflowLoop, SourceTrack->PositionCurve, SourceTrack->OrientationCurve, Context.LocalClock,
            Result.Position, Result.Orientation, &Track.KnotHint[0], Unnormalised);
        if (Done >= 0) {
            if (!(Done & 1))
                EvaluateCurveGeneral(Context, 3, SourceTrack->PositionCurve, Result.Position, CurveIdentityPosition,
                                     false);
            if (!(Done & 2))
                EvaluateCurveGeneral(Context, 4, SourceTrack->OrientationCurve, Result.Orientation,
                                     CurveIdentityOrientation, true);
            Result.Flags |= PositionFlag | OrientationFlag;
            SamplePart(Context, (f >> 4) & 3, SourceTrack->ScaleShearCurve, 9, ScaleShearOf(Track.LODTransform),
                       CurveIdentityScaleShear, ScaleShearFlag, false, ScaleShearOf(Result), Result.Flags);
            return;
        }
    }
    // Position and orientation use their own hint slots only when bit 0 or bit 1 of
    // AscendingKnots, respectively, is set.
    SamplePart(Context, f & 3, SourceTrack->PositionCurve, 3, Track.LODTransform.Position, CurveIdentityPosition,
               PositionFlag, false, Result.Position, Result.Flags,
               Own && (Track.AscendingKnots & 1) ? &Track.KnotHint[0] : nullptr);
    SamplePart(Context, (f >> 2) & 3, SourceTrack->OrientationCurve, 4, Track.LODTransform.Orientation,
               CurveIdentityOrientation, OrientationFlag, true, Result.Orientation, Result.Flags,
               Own && (Track.AscendingKnots & 2) ? &Track.KnotHint[1] : nullptr, Unnormalised);
    SamplePart(Context, (f >> 4) & 3, SourceTrack->ScaleShearCurve, 9, ScaleShearOf(Track.LODTransform),
               CurveIdentityScaleShear, ScaleShearFlag, false, ScaleShearOf(Result), Result.Flags);
}

// Reads knot 0 of each sound, non-identity curve and sets only those parts' flags, then normalises
// the orientation. Without a track the result is the identity.
void SampleTrackUUULocalAtTime0(const transform_track* SourceTrack, transform& Result)
{
    MakeIdentity(Result);
    if (!SourceTrack) return;
    for (int Part = 0; Part < 3; ++Part) {
        const curve2& Curve = CurveOf(*SourceTrack, Part);
        // A curve that cannot be read as this part's value counts as the identity.
        if (!CurveIsSound(Curve, Dimensions[Part]) || CurveIsIdentity(Curve)) continue;
        Result.Flags |= PartFlags[Part];
        CurveExtractKnotValue(Curve, 0, PartOf(Result, Part), IdentityFor[Part]);
    }
    NormalizeQuaternion(Result.Orientation);
}

// Ignores the binding's kinds and tests each curve itself. Keyframed curves go to
// EvaluateCurveGeneral and read Context.FrameIndex, which
// AccumulateControlledAnimationMotionVectors sets first. Scale-shear is not sampled.
void SampleTrackPOLocal(const sample_context& Context, const transform_track* SourceTrack, const bound_transform_track&,
                        float* ResultPosition, float* ResultOrientation)
{
    const curve2& P = SourceTrack->PositionCurve;
    if (!CurveIsSound(P, 3) || CurveIsIdentity(P))
        std::memcpy(ResultPosition, CurveIdentityPosition, sizeof(float) * 3);
    else
        EvaluateCurve(Context, 3, P, ResultPosition, CurveIdentityPosition, false);
    const curve2& O = SourceTrack->OrientationCurve;
    if (!CurveIsSound(O, 4) || CurveIsIdentity(O))
        std::memcpy(ResultOrientation, CurveIdentityOrientation, sizeof(float) * 4);
    else
        EvaluateCurve(Context, 4, O, ResultOrientation, CurveIdentityOrientation, true);
}

// Returns 0 for identity, 1 for constant and 2 for anything else, keyframed included; these values
// are the base-3 digits for the sampler table.
int CurveKnotCharacter(const curve2& Curve)
{
    if (CurveIsIdentity(Curve)) return 0;
    if (CurveIsConstantOrIdentity(Curve)) return 1;
    return 2;
}

// ---- world-pose samplers

void SampleTrackIII(const sample_context&, const transform_track*, const bound_transform_track& Track, const transform&,
                    const float* Parent, float* Result)
{
    // The fixed samplers below build from the binding's LODTransform: constant parts come from it
    // directly, and animated parts are evaluated into a copy of it.
    BuildIdentityWorldPoseOnly(Track.LODTransform, Parent, Result);
}

void SampleTrackCII(const sample_context&, const transform_track*, const bound_transform_track& Track, const transform&,
                    const float* Parent, float* Result)
{
    BuildPositionWorldPoseOnly(Track.LODTransform, Parent, Result);
}

void SampleTrackCCI(const sample_context&, const transform_track*, const bound_transform_track& Track, const transform&,
                    const float* Parent, float* Result)
{
    BuildPositionOrientationWorldPoseOnly(Track.LODTransform, Parent, Result);
}

void SampleTrackCAI(const sample_context& Context, const transform_track* SourceTrack,
                    const bound_transform_track& Track, const transform&, const float* Parent, float* Result)
{
    // Evaluated into a copy because the binding is const; position stays at the LODTransform's
    // constant value.
    transform T = Track.LODTransform;
    EvaluateDirect(Context, 4, SourceTrack->OrientationCurve, T.Orientation, CurveIdentityOrientation, true);
    BuildPositionOrientationWorldPoseOnly(T, Parent, Result);
}

void SampleTrackACI(const sample_context& Context, const transform_track* SourceTrack,
                    const bound_transform_track& Track, const transform&, const float* Parent, float* Result)
{
    transform T = Track.LODTransform;
    EvaluateDirect(Context, 3, SourceTrack->PositionCurve, T.Position, CurveIdentityPosition, false);
    BuildPositionOrientationWorldPoseOnly(T, Parent, Result);
}

void SampleTrackAII(const sample_context& Context, const transform_track* SourceTrack,
                    const bound_transform_track& Track, const transform&, const float* Parent, float* Result)
{
    transform T = Track.LODTransform;
    EvaluateDirect(Context, 3, SourceTrack->PositionCurve, T.Position, CurveIdentityPosition, false);
    BuildPositionWorldPoseOnly(T, Parent, Result);
}

void SampleTrackAAI(const sample_context& Context, const transform_track* SourceTrack,
                    const bound_transform_track& Track, const transform&, const float* Parent, float* Result)
{
    transform T = Track.LODTransform;
    EvaluateDirect(Context, 3, SourceTrack->PositionCurve, T.Position, CurveIdentityPosition, false);
    EvaluateDirect(Context, 4, SourceTrack->OrientationCurve, T.Orientation, CurveIdentityOrientation, true);
    BuildPositionOrientationWorldPoseOnly(T, Parent, Result);
}

void SampleTrackUUU(const sample_context& Context, const transform_track* SourceTrack,
                    const bound_transform_track& Track, const transform&, const float* Parent, float* Result)
{
    // Starts from identity, so a curve beyond the spline limits, which writes nothing, leaves the
    // identity in place.
    transform T;
    MakeIdentity(T);
    SampleTrackUUULocal(Context, SourceTrack, Track, T);
    BuildBoneWorldMatrix(T, Parent, Result);
}

void SampleTrackSSS(const sample_context&, const transform_track*, const bound_transform_track&, const transform& Rest,
                    const float* Parent, float* Result)
{
    // Builds from the Rest transform and never looks at the track.
    BuildBoneWorldMatrix(Rest, Parent, Result);
}

void SampleTrackIIU(const sample_context& Context, const transform_track* SourceTrack, const bound_transform_track&,
                    const transform&, const float* Parent, float* Result)
{
    const curve2& S = SourceTrack->ScaleShearCurve;
    // Without a usable scale-shear curve, the parent matrix is passed through; the copy is skipped
    // when Result is Parent.
    if (!CurveIsSound(S, 9) || CurveIsIdentity(S)) {
        if (Result != Parent) std::memcpy(Result, Parent, sizeof(float) * 16);
        return;
    }
    transform T;
    MakeIdentity(T);
    T.Flags = ScaleShearFlag;
    // Keyframed curves are read by FrameIndex directly here; other kinds go through EvaluateCurve.
    if (CurveIsKeyframed(S))
        CurveExtractKnotValue(S, Context.FrameIndex, ScaleShearOf(T), CurveIdentityScaleShear);
    else
        EvaluateCurve(Context, 9, S, ScaleShearOf(T), CurveIdentityScaleShear, false);
    BuildFullWorldPoseOnly(T, Parent, Result);
}

void SampleTrackUUUAtTime0(const sample_context&, const transform_track*, const bound_transform_track& Track,
                           const transform&, const float* Parent, float* Result)
{
    // Builds from the binding's LODTransform without sampling.
    BuildBoneWorldMatrix(Track.LODTransform, Parent, Result);
}

void SampleTrackUUUBlendWithTime0(const sample_context& Context, const transform_track* SourceTrack,
                                  const bound_transform_track& Track, const transform&, const float* Parent,
                                  float* Result, float BlendAmount)
{
    transform T;
    MakeIdentity(T);
    // Flags are cleared so that only the parts SampleTrackUUULocal sets are marked before T is
    // blended with LODTransform by BlendAmount.
    T.Flags = 0;
    SampleTrackUUULocal(Context, SourceTrack, Track, T);
    LinearBlendTransform(T, T, BlendAmount, Track.LODTransform);
    BuildBoneWorldMatrix(T, Parent, Result);
}

namespace {
// Indexed 9p + 3o + s by the CurveKnotCharacter of position, orientation and scale-shear. Constant
// position, animated orientation and identity scale-shear give 9 + 6 + 0 = 15, which is
// SampleTrackCAI. Every entry with non-identity scale-shear, and every identity-position entry
// except all-identity, is SampleTrackUUU.
track_sampler* const Samplers[27] = {
    SampleTrackIII, SampleTrackUUU, SampleTrackUUU, SampleTrackUUU, SampleTrackUUU, SampleTrackUUU, SampleTrackUUU,
    SampleTrackUUU, SampleTrackUUU, SampleTrackCII, SampleTrackUUU, SampleTrackUUU, SampleTrackCCI, SampleTrackUUU,
    SampleTrackUUU, SampleTrackCAI, SampleTrackUUU, SampleTrackUUU, SampleTrackAII, SampleTrackUUU, SampleTrackUUU,
    SampleTrackACI, SampleTrackUUU, SampleTrackUUU, SampleTrackAAI, SampleTrackUUU, SampleTrackUUU};
} // namespace

track_sampler* GetTrackSamplerFor(const transform_track& Track)
{
    // Keyframed tracks take the general sampler because the fixed ones evaluate splines directly
    // and never read FrameIndex.
    if (TransformTrackHasKeyframedCurves(Track)) return SampleTrackUUU;
    int p = CurveKnotCharacter(Track.PositionCurve);
    int o = CurveKnotCharacter(Track.OrientationCurve);
    int s = CurveKnotCharacter(Track.ScaleShearCurve);
    return Samplers[9 * p + 3 * o + s];
}
track_sampler* GetTrackSamplerUUU()
{
    return SampleTrackUUU;
}
track_sampler* GetTrackSamplerSSS()
{
    return SampleTrackSSS;
}
track_sampler* GetTrackSamplerIII()
{
    return SampleTrackIII;
}
track_sampler* GetTrackSamplerIIU()
{
    return SampleTrackIIU;
}

// ---- lookups

namespace {
// Orders strings by unsigned bytes, like strcmp, and reads null as the empty string. It is
// case-sensitive, so a sorted group must be sorted this way.
int ByteDifference(const char* a, const char* b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    while (*x && *x == *y) ++x, ++y;
    return int(*x) - int(*y);
}

bool SameName(const char* a, const char* b)
{
    // Two nulls match; a null and a string do not.
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

inline char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Case-insensitive for A-Z. '*' matches any run, shortest first, with backtracking; '?' matches
// one character. Only the text matched by '*' and '?' goes to Out, joined without the literals and
// cut to Room - 1 characters plus a terminator: Name arm_l with pattern *_* gives arml.
bool Match(const char* n, const char* p, char* Out, int Room)
{
    for (;;) {
        if (*p == '\0') {
            if (*n != '\0') return false;
            if (Room > 0) *Out = '\0';
            return true;
        }
        if (*p == '*') {
            // Try the shortest run first.
            for (int Take = 0;; ++Take) {
                // Copy is Take capped to leave room for the terminator; later captures are written
                // after it.
                int Copy = Take < Room - 1 ? Take : (Room > 0 ? Room - 1 : 0);
                if (Room > 0) std::memcpy(Out, n, size_t(Copy));
                if (Match(n + Take, p + 1, Out + Copy, Room - Copy)) return true;
                if (n[Take] == '\0') return false;
            }
        }
        if (*n == '\0') return false;
        if (*p == '?') {
            // Room > 1 keeps a byte free for the terminator.
            if (Room > 1) {
                *Out++ = *n;
                --Room;
            }
        } else if (Lower(*p) != Lower(*n)) {
            return false;
        }
        ++p;
        ++n;
    }
}
} // namespace

bool WildCardMatch(const char* Name, const char* Pattern, char* Out, int OutSize)
{
    // A null Name or Pattern fails without writing Out.
    if (!Name || !Pattern) return false;
    return Match(Name, Pattern, Out, OutSize);
}

bool FindTrackByName(const track_group* Group, const char* Name, int32_t& Index)
{
    // Index stays -1 unless a track is found. Bit 1 of AccumulationFlags marks names as sorted by
    // ByteDifference and selects binary search; otherwise a linear scan with SameName returns the
    // first equal name.
    Index = -1;
    if (!Group) return false;
    int32_t Count = Group->TransformTrackCount > 0 ? Group->TransformTrackCount : 0;
    const transform_track* Tracks = Group->TransformTracks;
    if (Count > 0 && !Tracks) return false;
    if (Group->AccumulationFlags & 2) {
        int32_t Low = 0;
        while (Count > 0) {
            // The window is [Low, Low + Count). With Count 5 and Low 0 it probes 2; a greater name
            // moves the window to Low 3, Count 2, and the next probe is 4.
            int32_t Probe = Low + Count / 2;
            int d = ByteDifference(Name, Tracks[Probe].Name);
            if (d == 0) {
                Index = Probe;
                return true;
            }
            if (d < 0) {
                Count = Probe - Low;
            } else {
                int32_t OldLow = Low;
                Low = Probe + 1;
                Count = OldLow + Count - Probe - 1;
            }
        }
        return false;
    }
    for (int32_t i = 0; i < Count; ++i)
        if (SameName(Tracks[i].Name, Name)) {
            Index = i;
            return true;
        }
    return false;
}

bool FindTrackByRule(const track_group* Group, const char* ProcessedName, const char* Pattern, int32_t& Index)
{
    Index = -1;
    if (!Group || !ProcessedName) return false;
    char Text[512];
    // Each name is run through Pattern, and its captured text is compared exactly to
    // ProcessedName; the first match wins. Captures longer than 511 bytes are cut, and a null
    // Pattern finds nothing.
    for (int32_t i = 0; i < Group->TransformTrackCount; ++i)
        if (WildCardMatch(Group->TransformTracks[i].Name, Pattern, Text, sizeof(Text)) &&
            std::strcmp(Text, ProcessedName) == 0) {
            Index = i;
            return true;
        }
    return false;
}

bool FindVectorTrackByName(const track_group* Group, const char* Name, int32_t& Index)
{
    Index = -1;
    if (!Group) return false;
    for (int32_t i = 0; i < Group->VectorTrackCount; ++i)
        if (SameName(Group->VectorTracks[i].Name, Name)) {
            Index = i;
            return true;
        }
    return false;
}

bool FindVectorTrackByRule(const track_group* Group, const char* ProcessedName, const char* Pattern, int32_t& Index)
{
    Index = -1;
    if (!Group || !ProcessedName) return false;
    char Text[512];
    for (int32_t i = 0; i < Group->VectorTrackCount; ++i)
        if (WildCardMatch(Group->VectorTracks[i].Name, Pattern, Text, sizeof(Text)) &&
            std::strcmp(Text, ProcessedName) == 0) {
            Index = i;
            return true;
        }
    return false;
}

void GetTrackGroupFlags(const track_group& Group, uint32_t& Flags, uint32_t& VDADOFs)
{
    // The low 16 bits are the flags and the rest are VDADOFs: AccumulationFlags 0x003F0002 gives
    // Flags 2 and VDADOFs 0x3F.
    Flags = uint32_t(Group.AccumulationFlags) & 0xFFFFu;
    VDADOFs = uint32_t(Group.AccumulationFlags >> 16);
}

void SetTrackGroupFlags(track_group& Group, uint32_t Flags, uint32_t VDADOFs)
{
    // Flags must fit in 16 bits, or they mix with VDADOFs.
    Group.AccumulationFlags = int32_t(Flags | (VDADOFs << 16));
}

bool TransformTrackIsIdentity(const transform_track& t)
{
    return CurveIsIdentity(t.PositionCurve) && CurveIsIdentity(t.OrientationCurve) &&
           CurveIsIdentity(t.ScaleShearCurve);
}

bool TransformTrackIsAnimated(const transform_track& t)
{
    // True when any curve is neither constant nor identity.
    return !CurveIsConstantOrIdentity(t.PositionCurve) || !CurveIsConstantOrIdentity(t.OrientationCurve) ||
           !CurveIsConstantOrIdentity(t.ScaleShearCurve);
}

bool TransformTrackHasKeyframedCurves(const transform_track& t)
{
    return CurveIsKeyframed(t.PositionCurve) || CurveIsKeyframed(t.OrientationCurve) ||
           CurveIsKeyframed(t.ScaleShearCurve);
}

// Bitwise reflected CRC-32 with polynomial 0xEDB88320. The mask is all ones only when the low bit
// is set, so the polynomial is XORed only then. The initial value and final inversion are left to
// the caller, so calls chain over several buffers; VectorTrackKeyForBone starts at 0xFFFFFFFF and
// inverts at the end.
uint32_t Crc32(uint32_t Crc, const void* Bytes, size_t Count)
{
    const uint8_t* p = static_cast<const uint8_t*>(Bytes);
    for (size_t i = 0; i < Count; ++i) {
        Crc ^= p[i];
        for (int k = 0; k < 8; ++k) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return Crc;
}

// Hashes the bone's name, then each ancestor's name via ParentIndex up to the root, then
// TrackName, all into one CRC. Null bone names are skipped, and Steps caps the walk at BoneCount +
// 1 bones so a parent cycle cannot loop forever. Errors log and return 0.
uint32_t VectorTrackKeyForBone(const skeleton& Skeleton, int32_t BoneIndex, const char* TrackName)
{
    if (!TrackName) {
        AnimLog(ErrorLogMessage, "Track", "%s is not allowed to be NULL", "TrackName");
        return 0;
    }
    if (BoneIndex < 0 || BoneIndex >= Skeleton.BoneCount) {
        AnimLog(ErrorLogMessage, "Track", "%s %d is out of range [%d, %d]", "BoneIndex", BoneIndex, 0,
                Skeleton.BoneCount);
        return 0;
    }
    uint32_t Crc = 0xFFFFFFFFu;
    for (int32_t b = BoneIndex, Steps = 0; b >= 0 && b < Skeleton.BoneCount && Steps <= Skeleton.BoneCount;
         b = Skeleton.Bones[b].ParentIndex, ++Steps) {
        const char* Name = Skeleton.Bones[b].Name;
        if (Name) Crc = Crc32(Crc, Name, std::strlen(Name));
    }
    Crc = Crc32(Crc, TrackName, std::strlen(TrackName));
    return ~Crc;
}

// For each row of the row-major 3x3 Linear, picks the column with the largest magnitude, taking
// the lower column on ties, and keeps its signed entry: row (0, -2, 1) gives Swizzle 1 and Value
// -2.
void FindSwizzlesFromLinear(const float* Linear, int32_t* Swizzle, float* Values)
{
    for (int r = 0; r < 3; ++r) {
        int Best = 0;
        for (int c = 1; c < 3; ++c)
            if (std::fabs(Linear[3 * r + c]) > std::fabs(Linear[3 * r + Best])) Best = c;
        Swizzle[r] = Best;
        Values[r] = Linear[3 * r + Best];
    }
}

} // namespace varrow
