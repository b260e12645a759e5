// Knot search, window assembly and B-spline evaluation.
#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "VarrowBSpline.h"
#include "VarrowCurveFormats.h"
#include "VarrowLog.h"

namespace varrow {

namespace {

// Raw float bits. For non-negative floats, unsigned bit order matches numeric order; negative
// floats carry the sign bit and compare above every one of them.
inline uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Upper-bound binary search: the first index whose knot exceeds Key, or Count - 1 when none does.
// Knots {0, 10, 20} with Key 10 give 2; with Key 25, 3 is pulled back to 2. Count 0 returns -1.
template <typename T>
int SearchKnots(int Count, const T* Knots, T Key)
{
    int Lo = 0, Len = Count;
    while (Len > 0) {
        int Half = Len / 2;
        if (Key < Knots[Lo + Half]) {
            Len = Half;
        } else {
            Lo += Half + 1;
            Len -= Half + 1;
        }
    }
    return Lo == Count ? Count - 1 : Lo;
}

} // namespace

// The same search on bit patterns. Knots {0, 1, 2} with t 0.5 give 1; t -0.5, and -0.0 as well,
// sort after every knot and give 2. Knots must be non-negative and ascending for the order to
// hold.
int FindKnot(int KnotCount, const float* Knots, float t)
{
    // Compare bit patterns: a negative time sorts after every non-negative knot.
    uint32_t Key = Bits(t);
    int Lo = 0, Len = KnotCount;
    while (Len > 0) {
        int Half = Len / 2;
        if (Key < Bits(Knots[Lo + Half])) {
            Len = Half;
        } else {
            Lo += Half + 1;
            Len -= Half + 1;
        }
    }
    return Lo == KnotCount ? KnotCount - 1 : Lo;
}

int FindKnotUint16(int KnotCount, const uint16_t* Knots, uint16_t Key)
{
    return SearchKnots(KnotCount, Knots, Key);
}
int FindKnotUint8(int KnotCount, const uint8_t* Knots, uint8_t Key)
{
    return SearchKnots(KnotCount, Knots, Key);
}
// The last parameter is ignored; the plain search is used.
int FindCloseKnot(int KnotCount, const float* Knots, float t, int)
{
    return FindKnot(KnotCount, Knots, t);
}
int FindCloseKnotUint16(int KnotCount, const uint16_t* Knots, uint16_t Key, int)
{
    return FindKnotUint16(KnotCount, Knots, Key);
}
int FindCloseKnotUint8(int KnotCount, const uint8_t* Knots, uint8_t Key, int)
{
    return FindKnotUint8(KnotCount, Knots, Key);
}

// Lays out the window of 2d knots around KnotIndex, with KnotPointer at slot d (knot i) and
// ControlPointer at the control of slot d, so evaluators read knots -d .. d-1 and controls -d .. 0
// from there. Returns false when the window lies inside the curve and the pointers may point into
// its own storage, true when the window was assembled in the buffers with padding across an end.
bool ConstructBSplineBuffers(int Dimension, const curve2* PriorCurve, const curve2& Curve, const curve2* PostCurve,
                             float PriorCurveDuration, float CurveDuration, float PostCurveDuration, int KnotIndex,
                             float* KnotBuffer, float* ControlBuffer, const float*& KnotPointer,
                             const float*& ControlPointer, const float* IdentityVector)
{
    const int d = CurveGetDegree(Curve);
    const int K = CurveGetKnotCount(Curve);
    const int D = Dimension;
    const int i = KnotIndex;
    KnotPointer = KnotBuffer + d;
    ControlPointer = ControlBuffer + d * D;

    auto SetIdentitySlot = [&](int s, float Time) {
        KnotBuffer[s] = Time;
        if (IdentityVector)
            std::memcpy(ControlBuffer + s * D, IdentityVector, sizeof(float) * D);
        else
            std::memset(ControlBuffer + s * D, 0, sizeof(float) * D);
    };
    // An empty curve or an unsupported degree yields identity slots at time 0: 2d of them, or one
    // for degree 0. It counts as assembled.
    if (K <= 0 || d > MaxBSplineDegree) {
        for (int s = 0; s < 2 * d || s == 0; ++s) SetIdentitySlot(s, 0);
        return true;
    }

    // With a following curve, the curve's last knot is left out (it coincides with that curve's
    // start). K 5, d 2, i 4, looping: Last 4, End 6, so the window crosses the end.
    int Last = K;
    if (PostCurve) Last -= 1;
    const int First = i - d;
    const int End = i + d;
    const bool CrossesEnd = Last < End;

    if (d == 0 || (First >= 0 && !CrossesEnd)) {
        // Plain curves are read in place; other formats are unpacked into the buffers, starting at
        // the window's first knot so that slot d is knot i.
        if (const curve_data_da_k32f_c32f* Plain = CurveGetContentsOfDaK32fC32f(Curve)) {
            KnotPointer = Plain->Knots + i;
            ControlPointer = Plain->Controls + D * i;
        } else if (d == 0) {
            CurveExtractKnotValues(Curve, i, 1, KnotBuffer, ControlBuffer, IdentityVector);
        } else {
            CurveExtractKnotValues(Curve, First, 2 * d, KnotBuffer, ControlBuffer, IdentityVector);
        }
        return false;
    }

    // K 6, d 3, i 1, no loop: First -2, so Pre 2; Lo 0 and Hi 4, so knots 0 .. 3 fill slots 2 ..
    // 5, Filled becomes 6, and only the front needs padding.
    const int Pre = First < 0 ? -First : 0;
    const int Lo = First > 0 ? First : 0;
    const int Hi = End < Last ? End : Last;
    int Filled = Pre;
    if (Hi > Lo) {
        CurveExtractKnotValues(Curve, Lo, Hi - Lo, KnotBuffer + Pre, ControlBuffer + Pre * D, IdentityVector);
        Filled += Hi - Lo;
    } else {
        // Nothing of the curve lies in the window: anchor it on knot 0.
        CurveExtractKnotValues(Curve, 0, 1, KnotBuffer + Pre, ControlBuffer + Pre * D, IdentityVector);
        Filled = Pre + 1;
    }

    if (Pre > 0) {
        if (!PriorCurve) {
            // No prior curve: repeat the first extracted knot and control, clamping the curve.
            for (int s = Pre - 1; s >= 0; --s) {
                KnotBuffer[s] = KnotBuffer[Pre];
                std::memcpy(ControlBuffer + s * D, ControlBuffer + Pre * D, sizeof(float) * D);
            }
        } else if (CurveIsIdentity(*PriorCurve)) {
            // Identity prior: identity controls with knots stepped back one duration per slot;
            // first knot 0 and duration 1 give -1, then -2.
            for (int s = Pre - 1; s >= 0; --s)
                SetIdentitySlot(s, KnotBuffer[Pre] - float(Pre - s) * PriorCurveDuration);
        } else {
            // Reads the prior curve's knots backward from its last, skipping its end knot when it
            // has more than one, shifted by -duration and wrapping with a further shift. Knots {0,
            // 1, 2}, duration 2: L 2, so the slots get -1, -2, then -3.
            int L = CurveGetKnotCount(*PriorCurve);
            if (L > 1) L -= 1;
            int j = L - 1;
            float Shift = -PriorCurveDuration;
            for (int s = Pre - 1; s >= 0; --s) {
                if (L <= 0) {
                    SetIdentitySlot(s, KnotBuffer[s + 1] - PriorCurveDuration);
                    continue;
                }
                KnotBuffer[s] = CurveExtractKnotValue(*PriorCurve, j, ControlBuffer + s * D, IdentityVector) + Shift;
                if (--j < 0) {
                    j = L - 1;
                    Shift -= PriorCurveDuration;
                }
            }
        }
    }

    if (Filled < 2 * d) {
        if (!PostCurve) {
            for (int s = Filled; s < 2 * d; ++s) {
                KnotBuffer[s] = KnotBuffer[Filled - 1];
                std::memcpy(ControlBuffer + s * D, ControlBuffer + (Filled - 1) * D, sizeof(float) * D);
            }
        } else if (CurveIsIdentity(*PostCurve)) {
            // Identity following curve: each slot one duration after the one before it.
            for (int s = Filled; s < 2 * d; ++s) SetIdentitySlot(s, KnotBuffer[s - 1] + PostCurveDuration);
        } else {
            // Reads the following curve from knot 0, shifted forward by this curve's duration,
            // wrapping by its own duration.
            int L = CurveGetKnotCount(*PostCurve);
            if (L > 1) L -= 1;
            int j = 0;
            float Shift = CurveDuration;
            for (int s = Filled; s < 2 * d; ++s) {
                if (L <= 0) {
                    SetIdentitySlot(s, KnotBuffer[s - 1] + PostCurveDuration);
                    continue;
                }
                KnotBuffer[s] = CurveExtractKnotValue(*PostCurve, j, ControlBuffer + s * D, IdentityVector) + Shift;
                if (++j >= L) {
                    j = 0;
                    Shift += PostCurveDuration;
                }
            }
        }
    }
    return true;
}

// ---- evaluation

namespace {

// The basis weights of degrees 0 to 3, inline in the evaluators; Number is float, or four lanes
// of floats (lanes) computed with the same operations in the same order.
template <int Degree, typename Number>
inline void CoefficientsOf(const Number* k, Number t, Number* w)
{
    const Number One = Number(1.0f);
    switch (Degree) {
    case 0:
        w[0] = One;
        return;
    case 1: {
        Number u = (t - k[-1]) / (k[0] - k[-1]);
        w[-1] = One - u;
        w[0] = u;
        return;
    }
    case 2: {
        Number A = (t - k[-1]) / (k[0] - k[-1]);
        Number B = (t - k[-2]) / (k[0] - k[-2]);
        Number C = (t - k[-1]) / (k[1] - k[-1]);
        Number P = A + B - A * B;
        w[-2] = One - P;
        w[-1] = P - A * C;
        w[0] = A * C;
        return;
    }
    default: {
        Number E = (t - k[-3]) / (k[0] - k[-3]);
        Number F = (t - k[-1]) / (k[0] - k[-1]);
        Number G = (t - k[-2]) / (k[0] - k[-2]);
        Number H = (One - F) * (One - G);
        Number J = (t - k[-2]) / (k[1] - k[-2]);
        Number Q = G * (One - F);
        Number R = (t - k[-1]) / (k[1] - k[-1]);
        Number S = F * (One - R);
        Number X = (t - k[-1]) / (k[2] - k[-1]);
        w[-3] = (One - E) * H;
        w[-2] = E * H + (One - J) * Q + (One - J) * S;
        w[-1] = J * Q + J * S + (One - X) * (F * R);
        w[0] = X * (F * R);
        return;
    }
    }
}

// Four floats, one per track of a batch.
struct lanes {
    __m128 v;
    lanes() = default;
    explicit lanes(float f) : v(_mm_set1_ps(f)) {}
    explicit lanes(__m128 x) : v(x) {}
    friend lanes operator+(lanes a, lanes b) { return lanes(_mm_add_ps(a.v, b.v)); }
    friend lanes operator-(lanes a, lanes b) { return lanes(_mm_sub_ps(a.v, b.v)); }
    friend lanes operator*(lanes a, lanes b) { return lanes(_mm_mul_ps(a.v, b.v)); }
    friend lanes operator/(lanes a, lanes b) { return lanes(_mm_div_ps(a.v, b.v)); }
};

} // namespace

// Degrees 0 to 3 take the inline formulas; higher degrees take the recursion. For degrees above
// 15, w is left unwritten.
void Coefficients(int Degree, const float* k, float t, float* w)
{
    switch (Degree) {
    case 0:
        CoefficientsOf<0, float>(k, t, w);
        return;
    case 1:
        CoefficientsOf<1, float>(k, t, w);
        return;
    case 2:
        CoefficientsOf<2, float>(k, t, w);
        return;
    case 3:
        CoefficientsOf<3, float>(k, t, w);
        return;
    default: {
        // Cox-de Boor recursion; basis j of degree p spans knots k[j-1] .. k[j+p].
        if (Degree > 15) return;
        // 17 slots because Degree 15 reads index Degree + j + 1 = 16 when j is 0.
        float N[17] = {0}; // N[Degree + j], plus one zero past the end
        N[Degree] = 1;
        for (int p = 1; p <= Degree; ++p) {
            float Next[17] = {0};
            for (int j = -p; j <= 0; ++j) {
                // Terms whose lower basis is zero on this piece read no knots.
                float Value = 0;
                if (N[Degree + j] != 0) {
                    float a0 = k[j - 1], a1 = k[j + p - 1];
                    // Zero-width knot spans contribute nothing, which keeps repeated knots from
                    // dividing by zero.
                    if (a1 != a0) Value += (t - a0) / (a1 - a0) * N[Degree + j];
                }
                if (N[Degree + j + 1] != 0) {
                    float b0 = k[j], b1 = k[j + p];
                    if (b1 != b0) Value += (b1 - t) / (b1 - b0) * N[Degree + j + 1];
                }
                Next[Degree + j] = Value;
            }
            std::memcpy(N, Next, sizeof(N));
        }
        for (int j = -Degree; j <= 0; ++j) w[j] = N[Degree + j];
        return;
    }
    }
}

namespace {

inline void NormalizeLength(int D, float* r)
{
    float Sum = 0;
    for (int j = 0; j < D; ++j) Sum += r[j] * r[j];
    // Computed in double. A zero vector gives 0 times infinity, so NaN components.
    float Inv = float(1.0 / std::sqrt(double(Sum)));
    for (int j = 0; j < D; ++j) r[j] *= Inv;
}

// The first parameter is ignored in favour of Dim. Norm 1 scales by (3 - L) / 2, which is close to
// 1 / length when the length is near 1: L 1.1 gives 0.95.
template <int Degree, int Dim, int Norm> // Norm: 0 none, 1 Newton step for 3-vectors, 2 full length
void Evaluate(int, const float* k, const float* c, float t, float* r)
{
    float Weights[4];
    float* w = Weights + Degree;
    CoefficientsOf<Degree, float>(k, t, w);
    for (int j = 0; j < Dim; ++j) {
        float Sum = 0;
        for (int s = -Degree; s <= 0; ++s) Sum += w[s] * c[s * Dim + j];
        r[j] = Sum;
    }
    if (Norm == 1) {
        float L = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        float f = (3 - L) * 0.5f;
        for (int j = 0; j < Dim; ++j) r[j] *= f;
    } else if (Norm == 2) {
        NormalizeLength(Dim, r);
    }
}

// Any dimension; Weights[4] limits it to degrees 0 to 3.
template <int Degree>
void EvaluateGeneral(int D, bool Normalize, const float* k, const float* c, float t, float* r)
{
    float Weights[4];
    float* w = Weights + Degree;
    CoefficientsOf<Degree, float>(k, t, w);
    for (int j = 0; j < D; ++j) {
        float Sum = 0;
        for (int s = -Degree; s <= 0; ++s) Sum += w[s] * c[s * D + j];
        r[j] = Sum;
    }
    if (Normalize) NormalizeLength(D, r);
}

void SampleBSpline0xN(int D, bool N, const float* k, const float* c, float t, float* r)
{
    EvaluateGeneral<0>(D, N, k, c, t, r);
}
void SampleBSpline1xN(int D, bool N, const float* k, const float* c, float t, float* r)
{
    EvaluateGeneral<1>(D, N, k, c, t, r);
}
void SampleBSpline2xN(int D, bool N, const float* k, const float* c, float t, float* r)
{
    EvaluateGeneral<2>(D, N, k, c, t, r);
}
void SampleBSpline3xN(int D, bool N, const float* k, const float* c, float t, float* r)
{
    EvaluateGeneral<3>(D, N, k, c, t, r);
}

// Indexed by degree 0 to 3.
typedef void general_evaluator(int, bool, const float*, const float*, float, float*);
general_evaluator* const GeneralEvaluators[4] = {SampleBSpline0xN, SampleBSpline1xN, SampleBSpline2xN,
                                                 SampleBSpline3xN};

// One row per degree, indexed by dimension 0 to 9: specialised only for 1 to 4 and 9;
// SampleBSpline sends the null entries to GeneralEvaluators.
#define ROW(d)                                                                                                         \
    {                                                                                                                  \
        nullptr, Evaluate<d, 1, 0>, Evaluate<d, 2, 0>, Evaluate<d, 3, 0>, Evaluate<d, 4, 0>, nullptr, nullptr,         \
            nullptr, nullptr, Evaluate<d, 9, 0>                                                                        \
    }
bspline_evaluator* const Evaluators[4][10] = {ROW(0), ROW(1), ROW(2), ROW(3)};
#undef ROW
#define ROWN(d)                                                                                                        \
    {                                                                                                                  \
        nullptr, nullptr, nullptr, Evaluate<d, 3, 1>, Evaluate<d, 4, 2>, nullptr, nullptr, nullptr, nullptr, nullptr   \
    }
// Degree 0 is never normalized: the result is one control as stored. Degrees 1 to 3 normalize only
// dimension 3 (Newton step) and 4 (full length); other dimensions go to the general path, which
// normalizes fully.
bspline_evaluator* const NormalizedEvaluators[4][10] = {{nullptr, Evaluate<0, 1, 0>, Evaluate<0, 2, 0>,
                                                         Evaluate<0, 3, 0>, Evaluate<0, 4, 0>, nullptr, nullptr,
                                                         nullptr, nullptr, Evaluate<0, 9, 0>},
                                                        ROWN(1),
                                                        ROWN(2),
                                                        ROWN(3)};
#undef ROWN

} // namespace

namespace {
// Tries the hinted knot and the one after it before the binary search. Knots {0, 1, 2, 3}, hint 2:
// t 1.5 gives 2 without a search; t 2.5 gives 3 and stores 3. A hint at or past KnotCount counts
// as 0. Relaxed atomics suffice: a stale hint only costs a search. Callers keep KnotCount within
// uint16.
inline __attribute__((always_inline)) int FindKnotFromHintInline(int KnotCount, const float* Knots, float t, uint16_t* Hint)
{
    const uint32_t Key = Bits(t);
    const int Held = __atomic_load_n(Hint, __ATOMIC_RELAXED);
    const int h = Held < KnotCount ? Held : 0;
    // The knot the search finds is the first one above t; with knots that never descend, the
    // hinted knot or the one after it is that knot when t is just past the last sample.
    int i;
    if (Key < Bits(Knots[h]) && (h == 0 || Bits(Knots[h - 1]) <= Key))
        i = h;
    else if (h + 1 < KnotCount && Key < Bits(Knots[h + 1]) && Bits(Knots[h]) <= Key)
        i = h + 1;
    else
        i = FindKnot(KnotCount, Knots, t);
    if (i != Held) __atomic_store_n(Hint, uint16_t(i), __ATOMIC_RELAXED);
    return i;
}
} // namespace

int FindKnotFromHint(int KnotCount, const float* Knots, float t, uint16_t* Hint)
{
    return FindKnotFromHintInline(KnotCount, Knots, t, Hint);
}

namespace {
// The evaluator SampleBSpline picks for a plain curve's window at k, c; false for the cases the
// plain path leaves to the general one.
inline __attribute__((always_inline)) bool EvaluatePlainWindow(int d, int Dimension, bool Normalize, const float* k,
                                                               const float* c, float t, float* Result,
                                                               bool* Unnormalised)
{
#define VARROW_CASES(D)                                                                                                \
    case D:                                                                                                            \
        switch (Dimension) {                                                                                           \
        case 3:                                                                                                        \
            Evaluate<D, 3, 0>(3, k, c, t, Result);                                                                     \
            return true;                                                                                               \
        case 4:                                                                                                        \
            if (Normalize && D > 0 && !Unnormalised)                                                                   \
                Evaluate<D, 4, (D > 0 ? 2 : 0)>(4, k, c, t, Result);                                                   \
            else                                                                                                       \
                Evaluate<D, 4, 0>(4, k, c, t, Result);                                                                 \
            if (Normalize && D > 0 && Unnormalised) *Unnormalised = true;                                              \
            return true;                                                                                               \
        case 9:                                                                                                        \
            Evaluate<D, 9, 0>(9, k, c, t, Result);                                                                     \
            return true;                                                                                               \
        default:                                                                                                       \
            return false;                                                                                              \
        }
    // Normalized dimensions other than 4 above degree 0 go to the general path.
    if (Normalize && Dimension != 4 && d > 0) return false;
    switch (d) {
        VARROW_CASES(0)
        VARROW_CASES(1)
        VARROW_CASES(2)
        VARROW_CASES(3)
    default:
        return false;
    }
#undef VARROW_CASES
}
} // namespace

// The fast path covers only the DaK32fC32f format with at least 2 knots; false tells the caller to
// go the assembled-window way. The hint is used only when the knot count fits it.
bool SamplePlainCurveInside(int Dimension, bool Normalize, bool LoopAfter, const curve2& Curve, float t, float* Result,
                            uint16_t* KnotHint, bool* Unnormalised)
{
    if (Unnormalised) *Unnormalised = false;
    const curve_data_header* h = CurveHeader(Curve);
    if (!h || h->Format != CurveFormatDaK32fC32f) return false;
    const auto* r = reinterpret_cast<const curve_data_da_k32f_c32f*>(h);
    const int K = r->KnotCount;
    const int d = h->Degree;
    if (K < 2 || d > MaxBSplineDegree) return false;
    const int i = KnotHint && K <= 65535 ? FindKnotFromHintInline(K, r->Knots, t, KnotHint) : FindKnot(K, r->Knots, t);
    // The window Knots[i - d] .. Knots[i + d] must lie inside the curve, the looped end knot excluded.
    if (d != 0 && (i < d || i + d > K - (LoopAfter ? 1 : 0))) return false;
    return EvaluatePlainWindow(d, Dimension, Normalize, r->Knots + i, r->Controls + Dimension * i, t, Result,
                               Unnormalised);
}

// Returns -1 when either curve is not plain or the knot counts differ, otherwise a mask: 1 for the
// position written, 2 for the orientation (dimension 4, normalized).
int SamplePlainPositionOrientationInside(bool LoopAfter, const curve2& Position, const curve2& Orientation, float t,
                                         float* PositionResult, float* OrientationResult, uint16_t* KnotHint,
                                         bool* Unnormalised)
{
    if (Unnormalised) *Unnormalised = false;
    const curve_data_header* hp = CurveHeader(Position);
    const curve_data_header* ho = CurveHeader(Orientation);
    if (!hp || !ho || hp->Format != CurveFormatDaK32fC32f || ho->Format != CurveFormatDaK32fC32f) return -1;
    const auto* rp = reinterpret_cast<const curve_data_da_k32f_c32f*>(hp);
    const auto* ro = reinterpret_cast<const curve_data_da_k32f_c32f*>(ho);
    const int K = rp->KnotCount;
    const int dp = hp->Degree, dq = ho->Degree;
    if (K < 2 || ro->KnotCount != K || dp > MaxBSplineDegree || dq > MaxBSplineDegree) return -1;
    // Both curves' searches would find this knot.
    const int i = KnotHint && K <= 65535 ? FindKnotFromHintInline(K, rp->Knots, t, KnotHint) : FindKnot(K, rp->Knots, t);
    const int Last = K - (LoopAfter ? 1 : 0);
    int Done = 0;
    if ((dp == 0 || (i >= dp && i + dp <= Last)) &&
        EvaluatePlainWindow(dp, 3, false, rp->Knots + i, rp->Controls + 3 * i, t, PositionResult, nullptr))
        Done |= 1;
    if ((dq == 0 || (i >= dq && i + dq <= Last)) &&
        EvaluatePlainWindow(dq, 4, true, ro->Knots + i, ro->Controls + 4 * i, t, OrientationResult, Unnormalised))
        Done |= 2;
    return Done;
}

namespace {
// 1 / sqrt of four squared lengths, each in double and converted back, as NormalizeQuaternionLength.
inline __m128 InverseLengths(__m128 Sum)
{
    const __m128d One = _mm_set1_pd(1.0);
    const __m128d Low = _mm_div_pd(One, _mm_sqrt_pd(_mm_cvtps_pd(Sum)));
    const __m128d High = _mm_div_pd(One, _mm_sqrt_pd(_mm_cvtps_pd(_mm_movehl_ps(Sum, Sum))));
    return _mm_movelh_ps(_mm_cvtpd_ps(Low), _mm_cvtpd_ps(High));
}

// Four quaternions as four lanes of each component: ((x^2 + y^2) + z^2) + w^2 and 1 / sqrt of it in
// double, as NormalizeQuaternionLength.
inline void NormalizeFourQuaternions(__m128* q)
{
    // q[j] holds component j of four quaternions.
    const __m128 Sum =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(q[0], q[0]), _mm_mul_ps(q[1], q[1])), _mm_mul_ps(q[2], q[2])),
                   _mm_mul_ps(q[3], q[3]));
    const __m128 Factor = InverseLengths(Sum);
    for (int j = 0; j < 4; ++j) q[j] = _mm_mul_ps(q[j], Factor);
}

// Four pairs whose windows at their knots lie inside their curves, with position degree Dp and
// orientation degree Dq: the basis weights four pairs at a time, the positions weighted pair by
// pair, the orientations as four lanes of each component, then normalised together (above degree
// 0).  Every lane takes the scalar evaluators' operations in their order.
template <int Dp, int Dq>
void SampleFourPairs(const plain_pair* const* Pairs, const int* Knot, float t, float (*Positions)[4],
                     float (*Orientations)[4])
{
    // Both degrees are weighted from one set of knot lanes, since each pair's curves share knots.
    constexpr int D = Dp > Dq ? Dp : Dq;
    const float* k[4];
    for (int j = 0; j < 4; ++j) k[j] = Pairs[j]->Knots + Knot[j];
    lanes Knots[2 * D + 1];
    // Reads knots -D .. D-1, or only knot 0 when D is 0.
    for (int s = -D; s < (D > 0 ? D : 1); ++s) Knots[D + s] = lanes(_mm_setr_ps(k[0][s], k[1][s], k[2][s], k[3][s]));
    const lanes Time(t);
    lanes Wp[Dp + 1], Wq[Dq + 1];
    CoefficientsOf<Dp, lanes>(Knots + D, Time, Wp + Dp);
    CoefficientsOf<Dq, lanes>(Knots + D, Time, Wq + Dq);

    // Aligned for _mm_store_ps; column j holds pair j's weights.
    alignas(16) float WeightsP[Dp + 1][4];
    for (int s = 0; s <= Dp; ++s) _mm_store_ps(WeightsP[s], Wp[s].v);
    for (int j = 0; j < 4; ++j) {
        const float* c = Pairs[j]->PositionControls + 3 * Knot[j];
        __m128 Sum = _mm_setzero_ps();
        for (int s = -Dp; s <= 0; ++s)
            Sum = _mm_add_ps(Sum, _mm_mul_ps(_mm_set1_ps(WeightsP[Dp + s][j]),
                                             _mm_setr_ps(c[3 * s], c[3 * s + 1], c[3 * s + 2], 0.0f)));
        // The fourth component is 0.
        _mm_storeu_ps(Positions[j], Sum);
    }

    __m128 q[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    for (int s = -Dq; s <= 0; ++s) {
        // Each load is one pair's four components; the transpose turns them into one row per
        // component.
        __m128 x = _mm_loadu_ps(Pairs[0]->OrientationControls + 4 * (Knot[0] + s));
        __m128 y = _mm_loadu_ps(Pairs[1]->OrientationControls + 4 * (Knot[1] + s));
        __m128 z = _mm_loadu_ps(Pairs[2]->OrientationControls + 4 * (Knot[2] + s));
        __m128 w = _mm_loadu_ps(Pairs[3]->OrientationControls + 4 * (Knot[3] + s));
        _MM_TRANSPOSE4_PS(x, y, z, w);
        const __m128 Weight = Wq[Dq + s].v;
        q[0] = _mm_add_ps(q[0], _mm_mul_ps(Weight, x));
        q[1] = _mm_add_ps(q[1], _mm_mul_ps(Weight, y));
        q[2] = _mm_add_ps(q[2], _mm_mul_ps(Weight, z));
        q[3] = _mm_add_ps(q[3], _mm_mul_ps(Weight, w));
    }
    if (Dq > 0) NormalizeFourQuaternions(q);
    // Transposed back so that each pair's quaternion is one row.
    _MM_TRANSPOSE4_PS(q[0], q[1], q[2], q[3]);
    for (int j = 0; j < 4; ++j) _mm_storeu_ps(Orientations[j], q[j]);
}

typedef void four_pair_sampler(const plain_pair* const*, const int*, float, float (*)[4], float (*)[4]);
#define VARROW_ROW(p)                                                                                                  \
    {                                                                                                                  \
        SampleFourPairs<p, 0>, SampleFourPairs<p, 1>, SampleFourPairs<p, 2>, SampleFourPairs<p, 3>                     \
    }
// Indexed by position degree, then orientation degree, both 0 to 3.
four_pair_sampler* const FourPairSamplers[4][4] = {VARROW_ROW(0), VARROW_ROW(1), VARROW_ROW(2), VARROW_ROW(3)};
#undef VARROW_ROW
} // namespace

// Count up to 4; Pairs[0] sets the degrees the batch shares. Done[j] is 3 for joined pairs,
// otherwise the same 1/2 mask as SamplePlainPositionOrientationInside. Only four joined pairs take
// the four-lane sampler; with fewer, joined pairs are evaluated one at a time.
void SamplePlainPairs(int Count, bool LoopAfter, float t, const plain_pair* const* Pairs, uint16_t* const* Hints,
                      float (*Positions)[4], float (*Orientations)[4], int* Done)
{
    int Knot[4];
    bool Joins[4] = {}; // windows inside both curves, with pair 0's degrees
    int Together = 0;
    const int Dp = Pairs[0]->PositionDegree, Dq = Pairs[0]->OrientationDegree;
    for (int j = 0; j < Count; ++j) {
        const plain_pair& r = *Pairs[j];
        const int K = r.KnotCount;
        const int dp = r.PositionDegree, dq = r.OrientationDegree;
        const int i = FindKnotFromHintInline(K, r.Knots, t, Hints[j]);
        Knot[j] = i;
        const int Last = K - (LoopAfter ? 1 : 0);
        const bool PositionInside = dp == 0 || (i >= dp && i + dp <= Last);
        const bool OrientationInside = dq == 0 || (i >= dq && i + dq <= Last);
        if (PositionInside && OrientationInside && dp == Dp && dq == Dq) {
            Done[j] = 3;
            Joins[j] = true;
            ++Together;
            continue;
        }
        // On its own.
        Done[j] = 0;
        if (PositionInside &&
            EvaluatePlainWindow(dp, 3, false, r.Knots + i, r.PositionControls + 3 * i, t, Positions[j], nullptr))
            Done[j] |= 1;
        if (OrientationInside &&
            EvaluatePlainWindow(dq, 4, true, r.Knots + i, r.OrientationControls + 4 * i, t, Orientations[j], nullptr))
            Done[j] |= 2;
    }
    if (Together == 4) {
        FourPairSamplers[Dp][Dq](Pairs, Knot, t, Positions, Orientations);
        return;
    }
    for (int j = 0; j < Count; ++j) {
        if (!Joins[j]) continue;
        const plain_pair& r = *Pairs[j];
        const int i = Knot[j];
        EvaluatePlainWindow(Dp, 3, false, r.Knots + i, r.PositionControls + 3 * i, t, Positions[j], nullptr);
        EvaluatePlainWindow(Dq, 4, true, r.Knots + i, r.OrientationControls + 4 * i, t, Orientations[j], nullptr);
    }
}

namespace {
// A block's windows: one set of basis weights per curve serves the four lanes, and each control of
// a window is a row of four lanes, so every sum is one vector operation in the evaluators' order.
// Kp and Kq point at the windows' knot Knots[i] (or its place in an assembled window); P[s] and
// Q[s] at the position and orientation rows of the window's control s.  Sums gets the three
// position sums, the four orientation sums and the orientations' squared lengths; true when the
// orientations are to be normalised (above degree 0).
template <int Dp, int Dq>
bool SampleBlock(const float* Kp, const float* const* P, const float* Kq, const float* const* Q, float t,
                 __m128* Sums)
{
    float Wp[Dp + 1], Wq[Dq + 1];
    CoefficientsOf<Dp, float>(Kp, t, Wp + Dp);
    CoefficientsOf<Dq, float>(Kq, t, Wq + Dq);
    __m128 p0 = _mm_setzero_ps(), p1 = p0, p2 = p0;
    for (int s = 0; s <= Dp; ++s) {
        const __m128 w = _mm_set1_ps(Wp[s]);
        const float* r = P[s];
        p0 = _mm_add_ps(p0, _mm_mul_ps(w, _mm_load_ps(r)));
        p1 = _mm_add_ps(p1, _mm_mul_ps(w, _mm_load_ps(r + 4)));
        p2 = _mm_add_ps(p2, _mm_mul_ps(w, _mm_load_ps(r + 8)));
    }
    __m128 q0 = _mm_setzero_ps(), q1 = q0, q2 = q0, q3 = q0;
    for (int s = 0; s <= Dq; ++s) {
        const __m128 w = _mm_set1_ps(Wq[s]);
        const float* r = Q[s];
        q0 = _mm_add_ps(q0, _mm_mul_ps(w, _mm_load_ps(r)));
        q1 = _mm_add_ps(q1, _mm_mul_ps(w, _mm_load_ps(r + 4)));
        q2 = _mm_add_ps(q2, _mm_mul_ps(w, _mm_load_ps(r + 8)));
        q3 = _mm_add_ps(q3, _mm_mul_ps(w, _mm_load_ps(r + 12)));
    }
    Sums[0] = p0;
    Sums[1] = p1;
    Sums[2] = p2;
    Sums[3] = q0;
    Sums[4] = q1;
    Sums[5] = q2;
    Sums[6] = q3;
    // ((x^2 + y^2) + z^2) + w^2, as NormalizeQuaternionLength.
    Sums[7] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(q0, q0), _mm_mul_ps(q1, q1)), _mm_mul_ps(q2, q2)),
                         _mm_mul_ps(q3, q3));
    return Dq > 0;
}

typedef bool block_sampler(const float*, const float* const*, const float*, const float* const*, float, __m128*);
#define VARROW_ROW(p)                                                                                                  \
    {                                                                                                                  \
        SampleBlock<p, 0>, SampleBlock<p, 1>, SampleBlock<p, 2>, SampleBlock<p, 3>                                     \
    }
block_sampler* const BlockSamplers[4][4] = {VARROW_ROW(0), VARROW_ROW(1), VARROW_ROW(2), VARROW_ROW(3)};
#undef VARROW_ROW
// The window of degree d at knot i that crosses an end of the block's curves, as
// ConstructBSplineBuffers assembles it for each of them: its 2d knots, and the knot whose
// controls each of its slots takes.
void AssembleBlockWindow(const track_block& Block, int d, int i, bool LoopBefore, bool LoopAfter, float Duration,
                         float* Knots, int* From)
{
    const float* k = Block.Knots;
    const int K = Block.KnotCount;
    const int Last = K - (LoopAfter ? 1 : 0);
    const int First = i - d, End = i + d;
    const int Pre = First < 0 ? -First : 0;
    const int Lo = First > 0 ? First : 0;
    const int Hi = End < Last ? End : Last;
    int Filled = Pre;
    if (Hi > Lo) {
        for (int r = Lo; r < Hi; ++r, ++Filled) {
            Knots[Filled] = k[r];
            From[Filled] = r;
        }
    } else {
        Knots[Pre] = k[0];
        From[Pre] = 0;
        Filled = Pre + 1;
    }
    // Drops the end knot that coincides with the loop's start.
    const int L = K - 1; // the looped curve without its end knot
    if (Pre > 0) {
        if (!LoopBefore) {
            for (int s = Pre - 1; s >= 0; --s) {
                Knots[s] = Knots[Pre];
                From[s] = From[Pre];
            }
        } else {
            int j = L - 1;
            float Shift = -Duration;
            for (int s = Pre - 1; s >= 0; --s) {
                Knots[s] = k[j] + Shift;
                From[s] = j;
                if (--j < 0) {
                    j = L - 1;
                    Shift -= Duration;
                }
            }
        }
    }
    if (Filled < 2 * d) {
        if (!LoopAfter) {
            for (int s = Filled; s < 2 * d; ++s) {
                Knots[s] = Knots[Filled - 1];
                From[s] = From[Filled - 1];
            }
        } else {
            int j = 0;
            float Shift = Duration;
            for (int s = Filled; s < 2 * d; ++s) {
                Knots[s] = k[j] + Shift;
                From[s] = j;
                if (++j >= L) {
                    j = 0;
                    Shift += Duration;
                }
            }
        }
    }
}
} // namespace

namespace {
// One block's sums (as SampleBlock) at t.
bool SumBlock(const track_block& Block, bool LoopBefore, bool LoopAfter, float Duration, float t, __m128* Sums)
{
    const int K = Block.KnotCount;
    const int i = FindKnotFromHintInline(K, Block.Knots, t, &Block.KnotHint);
    const int Last = K - (LoopAfter ? 1 : 0);
    // Masked to 0 to 3 so the sampler table index stays in range.
    const int dp = Block.PositionDegree & 3, dq = Block.OrientationDegree & 3;
    float PositionKnots[BSplineKnotBufferSize], OrientationKnots[BSplineKnotBufferSize];
    alignas(16) float Turned[MaxBSplineDegree + 1][16]; // an assembled orientation window's rows
    const float* Kp = Block.Knots + i;
    const float* Kq = Kp;
    const float* P[MaxBSplineDegree + 1];
    const float* Q[MaxBSplineDegree + 1];
    int From[BSplineKnotBufferSize];
    if (dp == 0 || (i >= dp && i + dp <= Last)) {
        for (int s = 0; s <= dp; ++s) P[s] = Block.Rows + size_t(i - dp + s) * BlockRowFloats;
    } else {
        AssembleBlockWindow(Block, dp, i, LoopBefore, LoopAfter, Duration, PositionKnots, From);
        Kp = PositionKnots + dp;
        // P is filled before the orientation window reuses From.
        for (int s = 0; s <= dp; ++s) P[s] = Block.Rows + size_t(From[s]) * BlockRowFloats;
    }
    if (dq == 0 || (i >= dq && i + dq <= Last)) {
        for (int s = 0; s <= dq; ++s) Q[s] = Block.Rows + size_t(i - dq + s) * BlockRowFloats + 12;
    } else {
        AssembleBlockWindow(Block, dq, i, LoopBefore, LoopAfter, Duration, OrientationKnots, From);
        Kq = OrientationKnots + dq;
        // EnsureQuaternionContinuity over the window's controls, lane by lane: each turned to the
        // side of the one before it.
        const __m128 Sign = _mm_set1_ps(-0.0f);
        for (int s = 0; s <= dq; ++s) {
            const float* r = Block.Rows + size_t(From[s]) * BlockRowFloats + 12;
            __m128 c[4];
            for (int j = 0; j < 4; ++j) c[j] = _mm_load_ps(r + 4 * j);
            if (s > 0) {
                __m128 Dot = _mm_mul_ps(_mm_load_ps(Turned[s - 1]), c[0]);
                for (int j = 1; j < 4; ++j) Dot = _mm_add_ps(Dot, _mm_mul_ps(_mm_load_ps(Turned[s - 1] + 4 * j), c[j]));
                const __m128 Flip = _mm_and_ps(_mm_cmplt_ps(Dot, _mm_setzero_ps()), Sign);
                for (__m128& v : c) v = _mm_xor_ps(v, Flip);
            }
            for (int j = 0; j < 4; ++j) _mm_store_ps(Turned[s] + 4 * j, c[j]);
            Q[s] = Turned[s];
        }
    }
    return BlockSamplers[dp][dq](Kp, P, Kq, Q, t, Sums);
}
} // namespace

// Count up to MaxBlocksAtOnce. Out[l][0] is lane l's position x, y, z and orientation x; Out[l][1]
// is orientation y, z, w and 1.
void SampleTrackBlocks(const track_block* Blocks, int Count, bool LoopBefore, bool LoopAfter, float Duration, float t,
                       __m128 (*Lanes)[4][2])
{
    __m128 Sums[MaxBlocksAtOnce][8];
    bool Normalise[MaxBlocksAtOnce];
    for (int j = 0; j < Count; ++j) Normalise[j] = SumBlock(Blocks[j], LoopBefore, LoopAfter, Duration, t, Sums[j]);
    // The square roots and divisions of all the blocks together, so that they overlap.
    __m128 Factor[MaxBlocksAtOnce];
    // Computed for every block; blocks whose orientation degree is 0 skip using it.
    for (int j = 0; j < Count; ++j) Factor[j] = InverseLengths(Sums[j][7]);
    for (int j = 0; j < Count; ++j) {
        const __m128* S = Sums[j];
        __m128 p0 = S[0], p1 = S[1], p2 = S[2], q0 = S[3], q1 = S[4], q2 = S[5], q3 = S[6];
        if (Normalise[j]) {
            q0 = _mm_mul_ps(q0, Factor[j]);
            q1 = _mm_mul_ps(q1, Factor[j]);
            q2 = _mm_mul_ps(q2, Factor[j]);
            q3 = _mm_mul_ps(q3, Factor[j]);
        }
        // Lane l's position and orientation, then its orientation's last three and a 1.
        __m128 q4 = _mm_set1_ps(1.0f);
        // After the transpose, p0 holds lane 0's position and q0 lane 3's; q4 supplies the
        // trailing 1s.
        _MM_TRANSPOSE4_PS(p0, p1, p2, q0);
        _MM_TRANSPOSE4_PS(q1, q2, q3, q4);
        __m128(*Out)[2] = Lanes[j];
        Out[0][0] = p0;
        Out[0][1] = q1;
        Out[1][0] = p1;
        Out[1][1] = q2;
        Out[2][0] = p2;
        Out[2][1] = q3;
        Out[3][0] = q0;
        Out[3][1] = q4;
    }
}

void SampleBSpline(int Degree, int Dimension, bool Normalize, const float* Knots, const float* Controls, float t,
                   float* Result)
{
    if (Degree < 0 || Degree > MaxBSplineDegree) {
        AnimLog(ErrorLogMessage, "Curve", "%s %d is out of range [0, %d)", "Degree", Degree, MaxBSplineDegree + 1);
        return;
    }
    // The table covers dimensions 0 to 9; any other dimension, or a null entry, takes the general
    // evaluator.
    if (Dimension >= 0 && Dimension < 10) {
        bspline_evaluator* e = (Normalize ? NormalizedEvaluators : Evaluators)[Degree][Dimension];
        if (e) {
            e(Dimension, Knots, Controls, t, Result);
            return;
        }
    }
    GeneralEvaluators[Degree](Dimension, Normalize, Knots, Controls, t, Result);
}

// The caller must pass a degree of 0 to 3 and a dimension with an entry (1 to 4 or 9); nothing is
// checked.
void UncheckedSampleBSpline(int Degree, int Dimension, const float* Knots, const float* Controls, float t,
                            float* Result)
{
    Evaluators[Degree][Dimension](Dimension, Knots, Controls, t, Result);
}

void UncheckedSampleBSplineN(int Degree, int Dimension, const float* Knots, const float* Controls, float t,
                             float* Result)
{
    NormalizedEvaluators[Degree][Dimension](Dimension, Knots, Controls, t, Result);
}

// Negates any quaternion whose dot with the one before it, itself possibly negated, is negative,
// so neighbours lie on one side. The first is compared with zero and never flipped: (0,0,0,1) then
// (0,0,0,-1) leaves two copies of (0,0,0,1).
void EnsureQuaternionContinuity(int Count, float* q)
{
    const float Zero[4] = {0, 0, 0, 0};
    const float* Prev = Zero;
    for (int i = 0; i < Count; ++i, q += 4) {
        float Dot = Prev[0] * q[0] + Prev[1] * q[1] + Prev[2] * q[2] + Prev[3] * q[3];
        if (Dot < 0)
            for (int j = 0; j < 4; ++j) q[j] = -q[j];
        Prev = q;
    }
}

void EvaluateCurveAtKnotIndex(int Dimension, bool Normalize, bool LoopBefore, const curve2& Curve, bool LoopAfter,
                              float Duration, int KnotIndex, float t, float* Result, const float* IdentityVector)
{
    if (CurveIsIdentity(Curve)) {
        // Without an identity vector, Result is left untouched.
        if (IdentityVector) std::memcpy(Result, IdentityVector, sizeof(float) * Dimension);
        return;
    }
    if (CurveIsConstantOrIdentity(Curve)) {
        CurveExtractKnotValue(Curve, 0, Result, IdentityVector);
        return;
    }
    int Degree = CurveGetDegree(Curve);
    if (Degree > MaxBSplineDegree || Dimension > MaxBSplineDimension) return;
    // A search past the last knot lands on the knot count; it is pulled back to the last knot.
    if (KnotIndex == CurveGetKnotCount(Curve)) --KnotIndex;
    float KnotBuffer[BSplineKnotBufferSize];
    float ControlBuffer[BSplineControlBufferSize];
    const float* Knots;
    const float* Controls;
    // Looping passes the curve itself as the curve before and after, with one duration for all
    // three.
    bool Assembled = ConstructBSplineBuffers(Dimension, LoopBefore ? &Curve : nullptr, Curve,
                                             LoopAfter ? &Curve : nullptr, Duration, Duration, Duration, KnotIndex,
                                             KnotBuffer, ControlBuffer, Knots, Controls, IdentityVector);
    // Only assembled windows are flipped here, over the Degree + 1 controls the evaluator reads,
    // which start at the buffer's slot 0.
    if (Assembled && Dimension == 4 && Normalize) EnsureQuaternionContinuity(Degree + 1, ControlBuffer);
    SampleBSpline(Degree, Dimension, Normalize, Knots, Controls, t, Result);
}

void EvaluateCurveAtT(int Dimension, bool Normalize, bool LoopBefore, const curve2& Curve, bool LoopAfter,
                      float Duration, float t, float* Result, const float* IdentityVector)
{
    // Finds the knot for t, then evaluates there.
    EvaluateCurveAtKnotIndex(Dimension, Normalize, LoopBefore, Curve, LoopAfter, Duration, CurveFindKnot(Curve, t), t,
                             Result, IdentityVector);
}

} // namespace varrow
