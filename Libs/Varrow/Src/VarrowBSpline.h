// Knot search, B-spline windows and evaluation.
#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <cstdint>

#include "VarrowAnimBase.h"

namespace varrow {

int FindKnot(int KnotCount, const float* Knots, float t);
int FindKnotUint16(int KnotCount, const uint16_t* Knots, uint16_t Key);
int FindKnotUint8(int KnotCount, const uint8_t* Knots, uint8_t Key);
int FindCloseKnot(int KnotCount, const float* Knots, float t, int Hint);
int FindCloseKnotUint16(int KnotCount, const uint16_t* Knots, uint16_t Key, int Hint);
int FindCloseKnotUint8(int KnotCount, const uint8_t* Knots, uint8_t Key, int Hint);

// Largest window in use: degree 3, dimension 9.
enum {
    MaxBSplineDegree = 3,
    MaxBSplineDimension = 9,
    BSplineKnotBufferSize = 2 * MaxBSplineDegree,
    BSplineControlBufferSize = 2 * MaxBSplineDegree * MaxBSplineDimension
};

bool ConstructBSplineBuffers(int Dimension, const curve2* PriorCurve, const curve2& Curve, const curve2* PostCurve,
                             float PriorCurveDuration, float CurveDuration, float PostCurveDuration, int KnotIndex,
                             float* KnotBuffer, float* ControlBuffer, const float*& KnotPointer,
                             const float*& ControlPointer, const float* IdentityVector);

typedef void bspline_evaluator(int Dimension, const float* Knots, const float* Controls, float t, float* Result);

void SampleBSpline(int Degree, int Dimension, bool Normalize, const float* Knots, const float* Controls, float t,
                   float* Result);
void UncheckedSampleBSpline(int Degree, int Dimension, const float* Knots, const float* Controls, float t,
                            float* Result);
void UncheckedSampleBSplineN(int Degree, int Dimension, const float* Knots, const float* Controls, float t,
                             float* Result);

// Samples a float-keyed curve (two or more knots, degree 0 to 3, dimension 3, 4 or 9) straight from
// its arrays when the knot window at t lies inside the curve, with the evaluator SampleBSpline
// would use; false (nothing written) otherwise. A knot hint (only for knots that never descend in
// the search's order) starts the knot search where the last sample found its knot.
// With Unnormalised, a normalised quaternion above degree 0 is left unnormalised and
// *Unnormalised set, for the caller to finish with NormalizeQuaternionLength.
bool SamplePlainCurveInside(int Dimension, bool Normalize, bool LoopAfter, const curve2& Curve, float t, float* Result,
                            uint16_t* KnotHint = nullptr, bool* Unnormalised = nullptr);

// SamplePlainCurveInside for a track's position (3) and orientation (4, normalised) curves whose
// knots are the same, with one knot search (the hint is the position's). -1 (nothing written)
// when either is not a float-keyed curve or their knot counts differ; otherwise bit 0 set when
// the position was sampled, bit 1 the orientation; a curve not sampled is the general path's.
int SamplePlainPositionOrientationInside(bool LoopAfter, const curve2& Position, const curve2& Orientation, float t,
                                         float* PositionResult, float* OrientationResult, uint16_t* KnotHint,
                                         bool* Unnormalised);

// A track's position and orientation curves when both are float-keyed with the same knots: their
// arrays and degrees (0 to 3), read without the curve records.
struct plain_pair {
    const float* Knots;
    const float* PositionControls;
    const float* OrientationControls;
    int32_t KnotCount; // 2 to 65535
    uint8_t PositionDegree;
    uint8_t OrientationDegree;
};

// SamplePlainPositionOrientationInside for Count (1 to 4) such pairs at once, each with its own knot
// hint; the weights and the orientations' normalisation (above degree 0, in double as the
// normalised evaluators) run on four lanes.  Done[j] as that function's result for pair j;
// Positions[j] holds three values and Orientations[j] four.
void SamplePlainPairs(int Count, bool LoopAfter, float t, const plain_pair* const* Pairs, uint16_t* const* Hints,
                      float (*Positions)[4], float (*Orientations)[4], int* Done);

// Four tracks whose position and orientation curves all have the same knots and degrees, their
// controls laid out four tracks wide: for each knot, the three position components and then the
// four orientation components, each as four lanes, lane l for the track of bone Bones[l].
constexpr int BlockRowFloats = 28;
struct track_block {
    const float* Knots;
    const float* Rows; // KnotCount rows of BlockRowFloats, 16-byte aligned
    int32_t KnotCount; // 2 to 65535
    uint8_t PositionDegree;
    uint8_t OrientationDegree;
    mutable uint16_t KnotHint; // read and written relaxed, as KnotHint of a bound track
    int32_t Bones[4];          // -1 for an unused lane (its rows copy lane 0's)
};

// Count (up to MaxBlocksAtOnce) blocks' positions and orientations at t: for lane l of block j the
// bits SampleTrackUUULocal gives that lane's track, each curve's window taken from the rows where
// it lies inside the curve and assembled at the curve's ends otherwise, looped before and after as
// asked, over a curve duration Duration.  Lanes[j][l] holds the transform's first eight floats:
// position and orientation x, then orientation y, z, w and 1 (the identity scale-shear's first).
constexpr int MaxBlocksAtOnce = 8;
void SampleTrackBlocks(const track_block* Blocks, int Count, bool LoopBefore, bool LoopAfter, float Duration, float t,
                       __m128 (*Lanes)[4][2]);

// The length normalisation of the normalised evaluators, for four values.
inline void NormalizeQuaternionLength(float* r)
{
    float Sum = 0;
    for (int j = 0; j < 4; ++j) Sum += r[j] * r[j];
    float Inv = float(1.0 / std::sqrt(double(Sum)));
    for (int j = 0; j < 4; ++j) r[j] *= Inv;
}
// FindKnot's answer for knots that never descend, trying the hinted knot and the next first; the
// hint becomes the answer.
int FindKnotFromHint(int KnotCount, const float* Knots, float t, uint16_t* Hint);

// Basis weights of the piece ending at Knots[0], written at Weights[-Degree] .. Weights[0].
void Coefficients(int Degree, const float* Knots, float t, float* Weights);

void EnsureQuaternionContinuity(int Count, float* Quaternions);

void EvaluateCurveAtKnotIndex(int Dimension, bool Normalize, bool LoopBefore, const curve2& Curve, bool LoopAfter,
                              float Duration, int KnotIndex, float t, float* Result, const float* IdentityVector);
void EvaluateCurveAtT(int Dimension, bool Normalize, bool LoopBefore, const curve2& Curve, bool LoopAfter,
                      float Duration, float t, float* Result, const float* IdentityVector);

} // namespace varrow
