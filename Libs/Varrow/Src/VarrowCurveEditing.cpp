// Curve-format slots for building and editing: reservations, copies and channel rewrites.
#include "VarrowCurveEditing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "VarrowCurveFormats.h"

namespace varrow {

namespace {

// Maps each format index F, the row of CurveTypeTable whose EDIT(F) slots it fills, to that
// format's record type. Only 0 to 18 are specialised, so any other F fails to compile.
template <int F>
struct record_of;
template <>
struct record_of<0> {
    using type = curve_data_da_keyframes32f;
};
template <>
struct record_of<1> {
    using type = curve_data_da_k32f_c32f;
};
template <>
struct record_of<2> {
    using type = curve_data_da_identity;
};
template <>
struct record_of<3> {
    using type = curve_data_da_constant32f;
};
template <>
struct record_of<4> {
    using type = curve_data_d3_constant32f;
};
template <>
struct record_of<5> {
    using type = curve_data_d4_constant32f;
};
template <>
struct record_of<6> {
    using type = curve_data_da_k16u_c16u;
};
template <>
struct record_of<7> {
    using type = curve_data_da_k8u_c8u;
};
template <>
struct record_of<8> {
    using type = curve_data_d4n_k16u_c15u;
};
template <>
struct record_of<9> {
    using type = curve_data_d4n_k8u_c7u;
};
template <>
struct record_of<10> {
    using type = curve_data_d3_k16u_c16u;
};
template <>
struct record_of<11> {
    using type = curve_data_d3_k8u_c8u;
};
template <>
struct record_of<12> {
    using type = curve_data_d9i1_k16u_c16u;
};
template <>
struct record_of<13> {
    using type = curve_data_d9i3_k16u_c16u;
};
template <>
struct record_of<14> {
    using type = curve_data_d9i1_k8u_c8u;
};
template <>
struct record_of<15> {
    using type = curve_data_d9i3_k8u_c8u;
};
template <>
struct record_of<16> {
    using type = curve_data_d3i1_k32f_c32f;
};
template <>
struct record_of<17> {
    using type = curve_data_d3i1_k16u_c16u;
};
template <>
struct record_of<18> {
    using type = curve_data_d3i1_k8u_c8u;
};

template <int F>
using rec_t = typename record_of<F>::type;
// Casts the curve's data object to the record of format F without checking the header's format
// byte, so callers must already know the curve holds format F.
template <int F>
rec_t<F>* Rec(curve2& c)
{
    return static_cast<rec_t<F>*>(CurveDataObjectMutable(c));
}
template <int F>
const rec_t<F>* Rec(const curve2& c)
{
    return static_cast<const rec_t<F>*>(CurveDataObject(c));
}

// Groups formats by table row: 6 and 7 are the DaK16uC16u and DaK8uC8u pair. The helpers below
// group rows 8–9, 10–11, 12 and 14, 13 and 15, and 16–18 the same way.
constexpr bool IsDaQ(int F)
{
    return F == 6 || F == 7;
}
constexpr bool IsD4n(int F)
{
    return F == 8 || F == 9;
}
constexpr bool IsD3K(int F)
{
    return F == 10 || F == 11;
}
constexpr bool IsD9I1(int F)
{
    return F == 12 || F == 14;
}
constexpr bool IsD9I3(int F)
{
    return F == 13 || F == 15;
}
constexpr bool IsD3I1(int F)
{
    return F >= 16 && F <= 18;
}

// Copies only the overlapping prefix, the smaller of the two counts, into the destination's
// existing storage; nothing is resized. With 4 destination and 6 source elements, the last two
// source elements are dropped; with the counts reversed, the destination's last two keep their
// values. A null pointer or a non-positive overlap copies nothing.
template <typename T>
void CopyArray(T* Destination, int32_t DestinationCount, const T* Source, int32_t SourceCount)
{
    const int32_t n = std::min(DestinationCount, SourceCount);
    if (Destination && Source && n > 0) std::memcpy(Destination, Source, sizeof(T) * size_t(n));
}

// Rewrites Count float vectors of Dimension channels in place.
void SwizzleFloatVectors(float* Values, int Count, int Dimension, const float* Scales, const float* Offsets,
                         const int* Swizzle)
{
    // Dimension is capped at 16 because each vector is first saved into the 16-float Old buffer.
    // Reading from Old means a swap such as Swizzle {1,0} sees the original values, not ones
    // already rewritten. Scales, Offsets and Swizzle must hold Dimension entries.
    if (!Values || Dimension <= 0 || Dimension > 16) return;
    float Old[16];
    for (int k = 0; k < Count; ++k) {
        float* v = Values + k * Dimension;
        std::memcpy(Old, v, sizeof(float) * size_t(Dimension));
        for (int j = 0; j < Dimension; ++j) {
            // An out-of-range swizzle entry keeps the channel's own value, and duplicates are
            // allowed. Swizzle {2,0,1} on {a,b,c} with unit scales and zero offsets gives {c,a,b}.
            const int From = (Swizzle[j] >= 0 && Swizzle[j] < Dimension) ? Swizzle[j] : j;
            v[j] = Old[From] * Scales[j] + Offsets[j];
        }
    }
}

// Per-channel scales and offsets of quantised values: new scale j = old scale of Swizzle[j] x
// Scales[j], new offset j = old offset of Swizzle[j] x Scales[j] + Offsets[j].
void SwizzleScaleOffset(float* ChannelScales, float* ChannelOffsets, int Channels, const int* From, const float* Scales,
                        const float* Offsets)
{
    // Quantised entries keep their stored values, so the rewrite is folded into the decode
    // parameters: offset + q x scale becomes (offset + q x scale) x S + O. Example: old scale 0.5,
    // offset 2, S 3, O 1 give scale 1.5 and offset 7; a stored 4 that decoded to 4 now decodes to
    // 13 = 4 x 3 + 1. Channels must be at most 16 and each From entry in range, which callers
    // enforce with IsPermutation.
    float OldScale[16], OldOffset[16];
    std::memcpy(OldScale, ChannelScales, sizeof(float) * size_t(Channels));
    std::memcpy(OldOffset, ChannelOffsets, sizeof(float) * size_t(Channels));
    for (int j = 0; j < Channels; ++j) {
        ChannelScales[j] = OldScale[From[j]] * Scales[j];
        ChannelOffsets[j] = OldOffset[From[j]] * Scales[j] + Offsets[j];
    }
}

// Reorders each group of Channels entries so entry j takes old entry From[j]. The group is copied
// to Old first, so overlapping moves read original values. Channels must be at most 16.
template <typename K>
void PermuteEntries(K* Entries, int Count, int Channels, const int* From)
{
    K Old[16];
    for (int k = 0; k < Count; ++k) {
        K* e = Entries + k * Channels;
        std::memcpy(Old, e, sizeof(K) * size_t(Channels));
        for (int j = 0; j < Channels; ++j) e[j] = Old[From[j]];
    }
}

// True only when the first Count entries hold each of 0 to Count-1 exactly once: {0,0,2} fails at
// the second entry and {0,3,1} fails on the out-of-range 3. Count must be at most 16 for the Seen
// buffer.
bool IsPermutation(const int* Swizzle, int Count)
{
    bool Seen[16] = {};
    for (int j = 0; j < Count; ++j) {
        if (Swizzle[j] < 0 || Swizzle[j] >= Count || Seen[Swizzle[j]]) return false;
        Seen[Swizzle[j]] = true;
    }
    return true;
}

} // namespace

// Does nothing for any format; the TransformSamples slot of every table row points here.
template <int F>
void curve_edit_slots<F>::TransformSamples()
{
}
// Does nothing for any format; the NoteSampleTransform slot of every table row points here.
template <int F>
void curve_edit_slots<F>::NoteSampleTransform()
{
}

// Only grows the allocator's size; the returned offsets are dropped. The record is reserved first,
// then the arrays in the order the format stores them, with negative counts clamped to zero;
// formats 2, 4 and 5 reserve only the record. Example: DaK16uC16u with 10 knots of 3 values
// reserves the record, 6 floats (scales then offsets), and 40 uint16 entries (10 knot times
// followed by 30 control values).
template <int F>
void curve_edit_slots<F>::AggrCurveData(aggr_allocator& A, int Knots, int Dimension)
{
    using R = rec_t<F>;
    AggrReserve(A, sizeof(R), alignof(R));
    if (Knots < 0) Knots = 0;
    if (Dimension < 0) Dimension = 0;
    const size_t k = size_t(Knots), d = size_t(Dimension);
    if constexpr (F == 0) {
        // Dimension floats per key and no knot times.
        AggrReserve(A, sizeof(float) * d * k, 4);
    } else if constexpr (F == 1) {
        // One float time per knot, then Dimension floats per knot.
        AggrReserve(A, sizeof(float) * k, 4);
        AggrReserve(A, sizeof(float) * d * k, 4);
    } else if constexpr (F == 3) {
        // A constant holds a single vector of Dimension floats.
        AggrReserve(A, sizeof(float) * d, 4);
    } else if constexpr (IsDaQ(F)) {
        using K = std::remove_pointer_t<decltype(R::KnotsControls)>;
        AggrReserve(A, sizeof(float) * 2 * d, 4);
        AggrReserve(A, sizeof(K) * k * (d + 1), alignof(K));
    } else if constexpr (IsD4n(F) || IsD3K(F) || IsD9I3(F)) {
        using K = std::remove_pointer_t<decltype(R::KnotsControls)>;
        // Four entries per knot: one time plus three stored values.
        AggrReserve(A, sizeof(K) * 4 * k, alignof(K));
    } else if constexpr (IsD9I1(F) || IsD3I1(F)) {
        using K = std::remove_pointer_t<decltype(R::KnotsControls)>;
        // Two entries per knot: one time plus one stored value.
        AggrReserve(A, sizeof(K) * 2 * k, alignof(K));
    }
}

// Copies only scale fields and array contents, never the header, counts or pointers. Destination
// must already own arrays of the same format, and CopyArray truncates to the smaller count.
// Nothing happens when either record is missing or both curves share one record.
template <int F>
void curve_edit_slots<F>::CopyCurve(curve2& Destination, const curve2& Source)
{
    auto* d = Rec<F>(Destination);
    const auto* s = Rec<F>(Source);
    if (!d || !s || d == s) return;
    if constexpr (F == 0) {
        d->Dimension = s->Dimension;
        CopyArray(d->Controls, d->ControlCount, s->Controls, s->ControlCount);
    } else if constexpr (F == 1) {
        CopyArray(d->Knots, d->KnotCount, s->Knots, s->KnotCount);
        CopyArray(d->Controls, d->ControlCount, s->Controls, s->ControlCount);
    } else if constexpr (F == 2) {
        d->Dimension = s->Dimension;
    } else if constexpr (F == 3) {
        CopyArray(d->Controls, d->ControlCount, s->Controls, s->ControlCount);
    } else if constexpr (F == 4 || F == 5) {
        // The fixed-size in-record arrays of formats 4 and 5 are copied whole.
        std::memcpy(d->Controls, s->Controls, sizeof(d->Controls));
    } else if constexpr (IsDaQ(F)) {
        d->OneOverKnotScaleTrunc = s->OneOverKnotScaleTrunc;
        CopyArray(d->ControlScaleOffsets, d->ControlScaleOffsetCount, s->ControlScaleOffsets,
                  s->ControlScaleOffsetCount);
        CopyArray(d->KnotsControls, d->KnotControlCount, s->KnotsControls, s->KnotControlCount);
    } else if constexpr (IsD4n(F)) {
        d->ScaleOffsetTableEntries = s->ScaleOffsetTableEntries;
        d->OneOverKnotScale = s->OneOverKnotScale;
        CopyArray(d->KnotsControls, d->KnotControlCount, s->KnotsControls, s->KnotControlCount);
    } else if constexpr (IsD9I1(F)) {
        d->OneOverKnotScaleTrunc = s->OneOverKnotScaleTrunc;
        d->ControlScale = s->ControlScale;
        d->ControlOffset = s->ControlOffset;
        CopyArray(d->KnotsControls, d->KnotControlCount, s->KnotsControls, s->KnotControlCount);
    } else {
        // Format 16 stores float knot times and so has no truncated knot scale to copy. This
        // branch covers formats 10, 11, 13, 15, 16, 17 and 18.
        if constexpr (F != 16) d->OneOverKnotScaleTrunc = s->OneOverKnotScaleTrunc;
        std::memcpy(d->ControlScales, s->ControlScales, sizeof(d->ControlScales));
        std::memcpy(d->ControlOffsets, s->ControlOffsets, sizeof(d->ControlOffsets));
        CopyArray(d->KnotsControls, d->KnotControlCount, s->KnotsControls, s->KnotControlCount);
    }
}

// A mismatched dimension or invalid swizzle makes each branch return with nothing changed. Float
// formats rewrite values directly and accept any swizzle. Quantised formats only move entries and
// adjust decode parameters, so they require a true permutation. Knot times are never touched.
template <int F>
void curve_edit_slots<F>::ScaleOffsetSwizzle(curve2& Curve, int Dimension, const float* Scales, const float* Offsets,
                                             const int* Swizzle)
{
    auto* r = Rec<F>(Curve);
    if (!r || !Scales || !Offsets || !Swizzle) return;
    if constexpr (F == 2) {
        // DaIdentity holds no values, so nothing changes.
        return;
    } else if constexpr (F == 0) {
        const int D = r->Dimension;
        if (D != Dimension || D <= 0) return;
        SwizzleFloatVectors(r->Controls, r->ControlCount / D, D, Scales, Offsets, Swizzle);
    } else if constexpr (F == 1) {
        // The dimension is derived as ControlCount / KnotCount, so zero knots are rejected before
        // the division.
        if (r->KnotCount <= 0 || r->ControlCount / r->KnotCount != Dimension) return;
        SwizzleFloatVectors(r->Controls, r->KnotCount, Dimension, Scales, Offsets, Swizzle);
    } else if constexpr (F == 3) {
        if (r->ControlCount != Dimension) return;
        SwizzleFloatVectors(r->Controls, 1, Dimension, Scales, Offsets, Swizzle);
    } else if constexpr (F == 4 || F == 5) {
        if (Dimension != (F == 4 ? 3 : 4)) return;
        SwizzleFloatVectors(r->Controls, 1, Dimension, Scales, Offsets, Swizzle);
    } else if constexpr (IsDaQ(F)) {
        // D comes from the record, which stores all scales then all offsets; D above 16 is refused
        // for the 16-wide work buffers. Entries start with Knots knot times, so control values
        // begin at KnotsControls + Knots.
        const int D = r->ControlScaleOffsetCount / 2;
        if (D != Dimension || D <= 0 || D > 16 || !IsPermutation(Swizzle, D)) return;
        const int Knots = r->KnotControlCount / (D + 1);
        SwizzleScaleOffset(r->ControlScaleOffsets, r->ControlScaleOffsets + D, D, Swizzle, Scales, Offsets);
        PermuteEntries(r->KnotsControls + Knots, Knots, D, Swizzle);
    } else if constexpr (IsD3K(F)) {
        if (Dimension != 3 || !IsPermutation(Swizzle, 3)) return;
        // Four entries per knot here, the first Knots of them being times.
        const int Knots = r->KnotControlCount / 4;
        SwizzleScaleOffset(r->ControlScales, r->ControlOffsets, 3, Swizzle, Scales, Offsets);
        PermuteEntries(r->KnotsControls + Knots, Knots, 3, Swizzle);
    } else if constexpr (IsD3I1(F)) {
        // One stored value spread over three channels: only the channel scales and offsets move.
        if (Dimension != 3 || !IsPermutation(Swizzle, 3)) return;
        SwizzleScaleOffset(r->ControlScales, r->ControlOffsets, 3, Swizzle, Scales, Offsets);
    } else if constexpr (IsD9I1(F)) {
        // One stored value per knot drives all diagonal entries, so only Scales[0] and Offsets[0]
        // apply and Dimension and Swizzle are ignored. Example: old offset 1 and scale 2 with S 3
        // and O 4 become offset 7 and scale 6, so 1 + 2q turns into 7 + 6q = (1 + 2q) x 3 + 4.
        r->ControlOffset = r->ControlOffset * Scales[0] + Offsets[0];
        r->ControlScale *= Scales[0];
    } else if constexpr (IsD9I3(F)) {
        // The diagonal channels sit at matrix positions 0, 4 and 8.
        if (Dimension != 9) return;
        // Swizzle, Scales and Offsets are nine-entry matrix arrays; diagonal channel c reads them
        // at 4c. A position p of 0, 4 or 8 becomes channel p / 4, so Swizzle[0]=8, Swizzle[4]=0,
        // Swizzle[8]=4 give From {2,0,1}. Any other position refuses the whole rewrite, and
        // off-diagonal entries are ignored.
        int From[3];
        float S[3], O[3];
        for (int c = 0; c < 3; ++c) {
            const int Position = Swizzle[4 * c];
            if (Position != 0 && Position != 4 && Position != 8) return;
            From[c] = Position / 4;
            S[c] = Scales[4 * c];
            O[c] = Offsets[4 * c];
        }
        if (!IsPermutation(From, 3)) return;
        const int Knots = r->KnotControlCount / 4;
        SwizzleScaleOffset(r->ControlScales, r->ControlOffsets, 3, From, S, O);
        PermuteEntries(r->KnotsControls + Knots, Knots, 3, From);
    } else if constexpr (IsD4n(F)) {
        // Only the signs of the scales count: a negative one flips the selector to the negated row.
        if (Dimension != 4 || !IsPermutation(Swizzle, 4)) return;
        using K = std::remove_pointer_t<decltype(r->KnotsControls)>;
        // Each entry's top bit is a flag rather than value: bit 15 with Low 0x7FFF for uint16, bit
        // 7 with Low 0x7F for uint8.
        constexpr int Bits = sizeof(K) * 8 - 1;
        constexpr uint32_t Top = 1u << Bits, Low = Top - 1;
        bool Negate[4];
        uint16_t Selectors = 0;
        // ScaleOffsetTableEntries holds one 4-bit table selector per channel at bits 4i. New
        // channel i takes the selector of old channel Swizzle[i], with bit 3 toggled for a
        // negative scale. Scale magnitudes and all Offsets are ignored.
        for (int i = 0; i < 4; ++i) {
            Negate[i] = Scales[i] < 0;
            uint32_t Selector = (r->ScaleOffsetTableEntries >> (4 * Swizzle[i])) & 0xF;
            if (Negate[i]) Selector ^= 8;
            Selectors = uint16_t(Selectors | (Selector << (4 * i)));
        }
        r->ScaleOffsetTableEntries = Selectors;
        int Inverse[4];
        // Inverse maps an old channel to its new position; it is well defined because Swizzle was
        // checked to be a permutation.
        for (int i = 0; i < 4; ++i) Inverse[Swizzle[i]] = i;
        const int Knots = r->KnotControlCount / 4;
        K* e = r->KnotsControls + Knots;
        // For each knot, the top bits of b and c name the dropped channel m (2 x b + c), and a's
        // top bit is its sign. The three values are spread into Raw at their old channels, then
        // written back starting after the new missing channel. Example with Swizzle {1,2,3,0}: old
        // m 2 puts a, b, c at old channels 3, 0, 1. The new missing channel is Inverse[2] = 1, so
        // those values land at new channels 2, 3, 0, with b's top bit clear and c's set.
        for (int k = 0; k < Knots; ++k, e += 3) {
            const uint32_t a = e[0], b = e[1], c = e[2];
            const int m = int(((b & Top) ? 2 : 0) + ((c & Top) ? 1 : 0));
            uint32_t Raw[4] = {0, 0, 0, 0};
            Raw[(m + 1) & 3] = a & Low;
            Raw[(m + 2) & 3] = b & Low;
            Raw[(m + 3) & 3] = c & Low;
            const int NewMissing = Inverse[m];
            // The sign of the missing component flips when that channel's new scale is negative.
            // Stored values keep their own selectors, so nothing is re-quantised.
            const bool Sign = ((a & Top) != 0) != Negate[NewMissing];
            e[0] = K((Sign ? Top : 0) | Raw[Swizzle[(NewMissing + 1) & 3]]);
            e[1] = K(((NewMissing & 2) ? Top : 0) | Raw[Swizzle[(NewMissing + 2) & 3]]);
            e[2] = K(((NewMissing & 1) ? Top : 0) | Raw[Swizzle[(NewMissing + 3) & 3]]);
        }
    }
}

// The member definitions live only in this file, so each format is instantiated here for
// CurveTypeTable to take the addresses of its slots.
template struct curve_edit_slots<0>;
template struct curve_edit_slots<1>;
template struct curve_edit_slots<2>;
template struct curve_edit_slots<3>;
template struct curve_edit_slots<4>;
template struct curve_edit_slots<5>;
template struct curve_edit_slots<6>;
template struct curve_edit_slots<7>;
template struct curve_edit_slots<8>;
template struct curve_edit_slots<9>;
template struct curve_edit_slots<10>;
template struct curve_edit_slots<11>;
template struct curve_edit_slots<12>;
template struct curve_edit_slots<13>;
template struct curve_edit_slots<14>;
template struct curve_edit_slots<15>;
template struct curve_edit_slots<16>;
template struct curve_edit_slots<17>;
template struct curve_edit_slots<18>;

namespace {
// Returns null for a curve without a header or with a format at or beyond CurveFormatCount, so the
// entry points below do nothing for such curves.
const curve_format_ops* EditOpsFor(const curve2& Curve)
{
    const curve_data_header* h = CurveHeader(Curve);
    if (!h || h->Format >= CurveFormatCount) return nullptr;
    return &CurveTypeTable[h->Format].Ops;
}
} // namespace

void CurveScaleOffsetSwizzle(curve2& Curve, int Dimension, const float* Scales, const float* Offsets,
                             const int* Swizzle)
{
    if (const curve_format_ops* o = EditOpsFor(Curve))
        o->ScaleOffsetSwizzle(Curve, Dimension, Scales, Offsets, Swizzle);
}

// Sizes come from the existing curve. CurveGetDimension returns 0 for a curve with no knots, so a
// DaIdentity curve reserves only its record.
void CurveAggrCurveData(const curve2& Curve, aggr_allocator& Allocator)
{
    if (const curve_format_ops* o = EditOpsFor(Curve))
        o->AggrCurveData(Allocator, CurveGetKnotCount(Curve), CurveGetDimension(Curve));
}

void CurveCopyCurve(curve2& Destination, const curve2& Source)
{
    // Copies only between curves of the same format. A non-null o already means Destination has a
    // header.
    const curve_format_ops* o = EditOpsFor(Destination);
    if (o && CurveHeader(Source) && CurveHeader(Source)->Format == CurveHeader(Destination)->Format)
        o->CopyCurve(Destination, Source);
}

// ---- Line fit for the one-channel encoders

void ExtractPCALine3Dim(int32_t Count, const float* Points, int32_t Stride, float* Origin, float* Direction,
                        bool ScaleToExtent)
{
    // Outputs are zeroed first, so no points or a null array leave a zero origin and direction.
    // Stride counts bytes between points.
    for (int i = 0; i < 3; ++i) Origin[i] = Direction[i] = 0;
    if (Count <= 0 || !Points) return;
    auto Point = [&](int32_t k) {
        return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(Points) + size_t(k) * size_t(Stride));
    };
    float Mean[3] = {0, 0, 0};
    for (int32_t k = 0; k < Count; ++k)
        for (int i = 0; i < 3; ++i) Mean[i] += Point(k)[i];
    for (float& m : Mean) m /= float(Count);
    // C accumulates the unnormalised scatter matrix of the centred points; its overall scale does
    // not affect the direction found below.
    float C[3][3] = {};
    for (int32_t k = 0; k < Count; ++k) {
        float d[3];
        for (int i = 0; i < 3; ++i) d[i] = Point(k)[i] - Mean[i];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) C[i][j] += d[i] * d[j];
    }
    // Power iteration: 25 multiplications by C from {1,2,3}, normalised each step, approach the
    // direction of greatest spread. If C is zero, as for identical points, v collapses to zero.
    float v[3] = {1, 2, 3};
    for (int Step = 0; Step < 25; ++Step) {
        float w[3];
        for (int i = 0; i < 3; ++i) w[i] = C[i][0] * v[0] + C[i][1] * v[1] + C[i][2] * v[2];
        const float Length = float(std::sqrt(double(w[0] * w[0] + w[1] * w[1] + w[2] * w[2])));
        for (int i = 0; i < 3; ++i) v[i] = Length > 1e-5f ? w[i] / Length : 0.0f;
    }
    // Without scaling, Direction gets the unit (or zero) axis and Origin stays zero, not the mean.
    if (!ScaleToExtent) {
        for (int i = 0; i < 3; ++i) Direction[i] = v[i];
        return;
    }
    float Min = 1.9140881e38f, Max = -1.9140881e38f;
    // Projects each centred point on the axis to find the extent along it.
    for (int32_t k = 0; k < Count; ++k) {
        float t = 0;
        for (int i = 0; i < 3; ++i) t += (Point(k)[i] - Mean[i]) * v[i];
        Min = std::min(Min, t);
        Max = std::max(Max, t);
    }
    // Zero extent, which includes a zero axis, yields the first point as origin and {1,1,1} as
    // direction.
    if (Min == Max) {
        for (int i = 0; i < 3; ++i) {
            Origin[i] = Point(0)[i];
            Direction[i] = 1;
        }
        return;
    }
    // Origin + s x Direction for s from 0 to 1 spans the projections. Points (0,0,0) and (2,0,0)
    // give mean (1,0,0), axis (1,0,0) and projections -1 and 1, so Direction is (2,0,0) and Origin
    // is (0,0,0).
    for (int i = 0; i < 3; ++i) {
        Direction[i] = v[i] * (Max - Min);
        Origin[i] = Mean[i] + v[i] * Min;
    }
}

// ---- One-block allocation

void AggrInitialize(aggr_allocator& Allocator)
{
    // Must precede any reservation; all offsets count from the start of the one block.
    Allocator.Size = 0;
}

// Rounds Size up to a multiple of Alignment and returns that offset: Size 5 with Alignment 4 gives
// offset 8 and a new Size of 8 + Bytes. Alignment 0 counts as 1. Offsets are aligned in memory
// only when the block's start is aligned at least as strictly.
size_t AggrReserve(aggr_allocator& Allocator, size_t Bytes, size_t Alignment)
{
    if (Alignment < 1) Alignment = 1;
    const size_t Offset = (Allocator.Size + Alignment - 1) / Alignment * Alignment;
    Allocator.Size = Offset + Bytes;
    return Offset;
}

// Reserves the skeleton record and then its bone array, both 16-aligned, keeping their offsets for
// ClaimAggrSkeleton; a negative count becomes 0.
void AggrSkeleton(aggr_allocator& Allocator, int32_t BoneCount, aggr_skeleton_offsets& Offsets)
{
    if (BoneCount < 0) BoneCount = 0;
    Offsets.BoneCount = BoneCount;
    Offsets.Skeleton = AggrReserve(Allocator, sizeof(skeleton), 16);
    Offsets.Bones = AggrReserve(Allocator, sizeof(bone) * size_t(BoneCount), 16);
}

// Block must span at least the allocator's final Size, and Offsets must come from AggrSkeleton on
// that same allocator. The skeleton and all bones are zeroed before BoneCount and Bones are linked
// in.
skeleton* ClaimAggrSkeleton(void* Block, const aggr_skeleton_offsets& Offsets)
{
    if (!Block) return nullptr;
    auto* Base = static_cast<uint8_t*>(Block);
    auto* s = reinterpret_cast<skeleton*>(Base + Offsets.Skeleton);
    std::memset(static_cast<void*>(s), 0, sizeof(skeleton));
    std::memset(Base + Offsets.Bones, 0, sizeof(bone) * size_t(Offsets.BoneCount));
    s->BoneCount = Offsets.BoneCount;
    s->Bones = reinterpret_cast<bone*>(Base + Offsets.Bones);
    return s;
}

} // namespace varrow
