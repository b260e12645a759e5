// The curve formats: knot counts, knot search and decoding of knots and control values.
#include "VarrowCurveFormats.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "VarrowBSpline.h"
#include "VarrowCurveEditing.h"

namespace varrow {

const float CurveIdentityPosition[3] = {0, 0, 0};
const float CurveIdentityOrientation[4] = {0, 0, 0, 1};
const float CurveIdentityScaleShear[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const float CurveIdentityScale[3] = {1, 1, 1};
const float CurveIdentityNormal[3] = {0, 0, 1};
const float CurveIdentityShear[6] = {0, 0, 0, 0, 0, 0};

namespace {

// A compile-time table of 0 to 255 as floats; Unsigned converts stored integers through it.
struct byte_table {
    float Values[256];
    constexpr byte_table() : Values()
    {
        for (int i = 0; i < 256; ++i) Values[i] = float(i);
    }
};
constexpr byte_table ByteTable;

// An unchecked cast of the curve's data object; callers reach it only after the header's format
// has selected the matching record.
template <typename R>
const R* Rec(const curve2& Curve)
{
    return static_cast<const R*>(CurveDataObject(Curve));
}

// The stored 16 bits are the top half of a float's bit pattern, so the decoded scale has its low
// 16 mantissa bits zero. SetAllDaQ quantises with this same truncated value, so stored knots and
// decoded times agree.
inline float KnotScaleFromTrunc(uint16_t Trunc)
{
    return FloatFromBits(uint32_t(Trunc) << 16);
}

// The quantised search key for a time: floor-like truncation, then the low bits.
inline int64_t QuantisedKey(float t, float Scale)
{
    // NaN gives key 0, and the clamp keeps the int64 conversion in range. The conversion truncates
    // toward zero, so negatives are stepped down: -0.5 gives -1, as floor would.
    float Key = t * Scale;
    if (!(Key == Key)) return 0;
    if (Key > 9.0e18f) Key = 9.0e18f;
    if (Key < -9.0e18f) Key = -9.0e18f;
    int64_t k = int64_t(Key);
    if (Key < 0) k -= 1;
    return k;
}

inline int FindQuantised(int Count, const uint16_t* Knots, float t, float Scale)
{
    // Only the low 16 bits of the key are searched, matching the stored knot width: a key of 65537
    // searches for 1 and a key of -1 for 0xFFFF.
    return FindKnotUint16(Count, Knots, uint16_t(uint64_t(QuantisedKey(t, Scale)) & 0xFFFFu));
}
inline int FindQuantised(int Count, const uint8_t* Knots, float t, float Scale)
{
    // The 8-bit form keeps the low 8 bits: a key of 257 searches for 1.
    return FindKnotUint8(Count, Knots, uint8_t(uint64_t(QuantisedKey(t, Scale)) & 0xFFu));
}

inline float Unsigned(uint16_t v)
{
    // Computes high byte x 256 + low byte, so 0x0102 gives 258.
    return ByteTable.Values[v >> 8] * 256.0f + ByteTable.Values[v & 0xFF];
}
inline float Unsigned(uint8_t v)
{
    return ByteTable.Values[v];
}

// Clamps an extraction range to the knots that exist; false when nothing is left.
inline bool ClampRange(int KnotCount, int& First, int& Count)
{
    // A negative First trims Count by the same amount: with 5 knots, First -2 and Count 4 become
    // First 0 and Count 2, while First 3 with Count 10 becomes Count 2.
    if (First < 0) {
        Count += First;
        First = 0;
    }
    if (First >= KnotCount) return false;
    if (Count > KnotCount - First) Count = KnotCount - First;
    return Count > 0;
}

template <typename K>
void DecodeKnotTimes(const K* Entries, int First, int Count, float Scale, float* Knots)
{
    if (!Knots) return;
    // Stored values are time x Scale, so times come back by dividing: a stored 300 with Scale 100
    // gives 3.
    float Inv = 1.0f / Scale;
    for (int i = 0; i < Count; ++i) Knots[i] = Unsigned(Entries[First + i]) * Inv;
}

// ---- DaKeyframes32f
int DimKeyframes(const curve2& c)
{
    return Rec<curve_data_da_keyframes32f>(c)->Dimension;
}
int CountKeyframes(const curve2& c)
{
    const auto* r = Rec<curve_data_da_keyframes32f>(c);
    // Keyframes store Dimension floats per key, so 12 controls of dimension 3 are 4 keys; a
    // non-positive Dimension counts none.
    return r->Dimension > 0 ? r->ControlCount / r->Dimension : 0;
}
// Formats without knot times (keyframes, identity, constants) always report knot 0.
int FindZero(const curve2&, float)
{
    return 0;
}
int FindCloseZero(const curve2&, float, int)
{
    return 0;
}
// No knot times exist, so Knots is never written; the controls of keys First to First+Count-1 are
// copied.
void ExtractKeyframes(const curve2& c, int First, int Count, float*, float* Controls, const float*)
{
    const auto* r = Rec<curve_data_da_keyframes32f>(c);
    if (!ClampRange(CountKeyframes(c), First, Count) || !Controls) return;
    std::memcpy(Controls, r->Controls + First * r->Dimension, sizeof(float) * Count * r->Dimension);
}

// ---- DaK32fC32f
int DimK32f(const curve2& c)
{
    const auto* r = Rec<curve_data_da_k32f_c32f>(c);
    // Dimension is derived from the counts, so a curve with no knots reports 0.
    return r->KnotCount > 0 ? r->ControlCount / r->KnotCount : 0;
}
int CountK32f(const curve2& c)
{
    return Rec<curve_data_da_k32f_c32f>(c)->KnotCount;
}
int FindK32f(const curve2& c, float t)
{
    const auto* r = Rec<curve_data_da_k32f_c32f>(c);
    return FindKnot(r->KnotCount, r->Knots, t);
}
// The hint is ignored; every close-search function in this file performs the full search.
int FindCloseK32f(const curve2& c, float t, int)
{
    return FindK32f(c, t);
}
void ExtractK32f(const curve2& c, int First, int Count, float* Knots, float* Controls, const float*)
{
    const auto* r = Rec<curve_data_da_k32f_c32f>(c);
    if (!ClampRange(r->KnotCount, First, Count)) return;
    if (Knots) std::memcpy(Knots, r->Knots + First, sizeof(float) * Count);
    int Dim = DimK32f(c);
    if (Controls) std::memcpy(Controls, r->Controls + First * Dim, sizeof(float) * Count * Dim);
}

// ---- DaIdentity
int DimIdentity(const curve2& c)
{
    return Rec<curve_data_da_identity>(c)->Dimension;
}
int CountNone(const curve2&)
{
    return 0;
}
// First is ignored and the identity vector is written once, whatever Count is. The knot time is
// written only when exactly one knot is asked for.
void ExtractIdentity(const curve2& c, int, int Count, float* Knots, float* Controls, const float* Identity)
{
    if (Count == 1 && Knots) Knots[0] = 0;
    int Dim = DimIdentity(c);
    if (Controls && Identity && Dim > 0) std::memcpy(Controls, Identity, sizeof(float) * Dim);
}

// ---- constants
int DimConstantA(const curve2& c)
{
    // The constant's value count is its dimension.
    return Rec<curve_data_da_constant32f>(c)->ControlCount;
}
int DimThree(const curve2&)
{
    return 3;
}
int DimFour(const curve2&)
{
    return 4;
}
int DimNine(const curve2&)
{
    return 9;
}
int CountOne(const curve2&)
{
    return 1;
}
// First and Count are ignored: the single knot time is 0 and the whole constant is written.
void ExtractConstantA(const curve2& c, int, int, float* Knots, float* Controls, const float*)
{
    const auto* r = Rec<curve_data_da_constant32f>(c);
    if (Knots) Knots[0] = 0;
    if (Controls && r->ControlCount > 0) std::memcpy(Controls, r->Controls, sizeof(float) * r->ControlCount);
}
void ExtractConstant3(const curve2& c, int, int, float* Knots, float* Controls, const float*)
{
    if (Knots) Knots[0] = 0;
    if (Controls) std::memcpy(Controls, Rec<curve_data_d3_constant32f>(c)->Controls, sizeof(float) * 3);
}
void ExtractConstant4(const curve2& c, int, int, float* Knots, float* Controls, const float*)
{
    if (Knots) Knots[0] = 0;
    if (Controls) std::memcpy(Controls, Rec<curve_data_d4_constant32f>(c)->Controls, sizeof(float) * 4);
}

// ---- DaK16uC16u, DaK8uC8u
template <typename R>
int DimDaQ(const curve2& c)
{
    // ControlScaleOffsets holds all scales and then all offsets, two floats per channel.
    return Rec<R>(c)->ControlScaleOffsetCount / 2;
}
template <typename R>
int CountDaQ(const curve2& c)
{
    // Entries are KnotCount times followed by KnotCount x Dim values, so 40 entries of dimension 3
    // make 10 knots.
    return Rec<R>(c)->KnotControlCount / (DimDaQ<R>(c) + 1);
}
template <typename R>
int FindDaQ(const curve2& c, float t)
{
    const auto* r = Rec<R>(c);
    return FindQuantised(CountDaQ<R>(c), r->KnotsControls, t, KnotScaleFromTrunc(r->OneOverKnotScaleTrunc));
}
template <typename R>
int FindCloseDaQ(const curve2& c, float t, int)
{
    return FindDaQ<R>(c, t);
}
template <typename R>
void ExtractDaQ(const curve2& c, int First, int Count, float* Knots, float* Controls, const float*)
{
    const auto* r = Rec<R>(c);
    using K = std::remove_pointer_t<decltype(r->KnotsControls)>;
    int KnotCount = CountDaQ<R>(c);
    if (!ClampRange(KnotCount, First, Count)) return;
    DecodeKnotTimes(r->KnotsControls, First, Count, KnotScaleFromTrunc(r->OneOverKnotScaleTrunc), Knots);
    if (!Controls) return;
    int Dim = DimDaQ<R>(c);
    const float* Scales = r->ControlScaleOffsets;
    const float* Offsets = r->ControlScaleOffsets + Dim;
    for (int i = 0; i < Count; ++i) {
        // Control values for knot i start after all knot times, at KnotCount + i x Dim. Each
        // decodes as offset + raw x scale, so raw 150 with scale 0.01 and offset -1 gives 0.5.
        const K* q = r->KnotsControls + KnotCount + (First + i) * Dim;
        for (int j = 0; j < Dim; ++j) *Controls++ = Offsets[j] + Unsigned(q[j]) * Scales[j];
    }
}

// ---- D4nK16uC15u, D4nK8uC7u
template <typename K>
struct d4n_traits;
// TopBit marks the flag bit of each entry; Factor holds a float bit pattern that is read through
// FloatFromBits.
template <>
struct d4n_traits<uint16_t> {
    static constexpr uint32_t Factor = 0x38000100u; // 1/32767
    static constexpr unsigned TopBit = 0x8000u;
};
template <>
struct d4n_traits<uint8_t> {
    static constexpr uint32_t Factor = 0x3C010204u; // 1/127
    static constexpr unsigned TopBit = 0x80u;
};

template <typename R>
int CountD4n(const curve2& c)
{
    // Four entries per knot: one time and three of the four components.
    return Rec<R>(c)->KnotControlCount / 4;
}
template <typename R>
int FindD4n(const curve2& c, float t)
{
    const auto* r = Rec<R>(c);
    return FindQuantised(CountD4n<R>(c), r->KnotsControls, t, r->OneOverKnotScale);
}
template <typename R>
int FindCloseD4n(const curve2& c, float t, int)
{
    return FindD4n<R>(c, t);
}
template <typename R>
void ExtractD4n(const curve2& c, int First, int Count, float* Knots, float* Controls, const float*)
{
    const auto* r = Rec<R>(c);
    using K = std::remove_pointer_t<decltype(r->KnotsControls)>;
    int KnotCount = CountD4n<R>(c);
    if (!ClampRange(KnotCount, First, Count)) return;
    DecodeKnotTimes(r->KnotsControls, First, Count, r->OneOverKnotScale, Knots);
    if (!Controls) return;
    float Scale[4], Offset[4];
    float Factor = FloatFromBits(d4n_traits<K>::Factor);
    // Each channel's 4-bit selector at bits 4i picks a row of QuaternionCurveScaleOffsetTable,
    // giving that channel's scale (times Factor) and its offset.
    for (int i = 0; i < 4; ++i) {
        int Row = (r->ScaleOffsetTableEntries >> (4 * i)) & 0xF;
        Scale[i] = QuaternionCurveScaleOffsetTable[Row][0] * Factor;
        Offset[i] = QuaternionCurveScaleOffsetTable[Row][1];
    }
    const unsigned Top = d4n_traits<K>::TopBit;
    for (int i = 0; i < Count; ++i) {
        const K* e = r->KnotsControls + KnotCount + 3 * (First + i);
        unsigned a = e[0], b = e[1], cc = e[2];
        // The top bits of b and c give the omitted channel m (2 x b + c), and the stored three
        // fill the channels after it in cyclic order: m = 1 puts a, b, c at channels 2, 3 and 0.
        int m = 2 * ((b & Top) ? 1 : 0) + ((cc & Top) ? 1 : 0);
        int d0 = (m + 1) & 3, d1 = (m + 2) & 3, d2 = (m + 3) & 3;
        float u = Offset[d0] + Unsigned(K(a & (Top - 1))) * Scale[d0];
        float v = Offset[d1] + Unsigned(K(b & (Top - 1))) * Scale[d1];
        float w = Offset[d2] + Unsigned(K(cc & (Top - 1))) * Scale[d2];
        float Sum = ((0.0f + u * u) + v * v) + w * w;
        // The omitted component is rebuilt so the four components have unit length, with a's top
        // bit giving its sign.
        float Missing = float(std::sqrt(double(1.0f - Sum)));
        if (a & Top) Missing = -Missing;
        float* q = Controls + 4 * i;
        q[d0] = u;
        q[d1] = v;
        q[d2] = w;
        q[m] = Missing;
    }
}

// ---- D3K, D9I3, D3I1 (three-channel records)
template <typename R, int Divisor>
int CountThree(const curve2& c)
{
    // Divisor is entries per knot: 4 for one time plus three values (D3K, D9I3), 2 for one time
    // plus one value (D3I1).
    return Rec<R>(c)->KnotControlCount / Divisor;
}

template <typename R, int Divisor>
int FindThree(const curve2& c, float t)
{
    const auto* r = Rec<R>(c);
    return FindQuantised(CountThree<R, Divisor>(c), r->KnotsControls, t, KnotScaleFromTrunc(r->OneOverKnotScaleTrunc));
}
template <typename R, int Divisor>
int FindCloseThree(const curve2& c, float t, int)
{
    return FindThree<R, Divisor>(c, t);
}
// D3I1K32fC32f stores float times, so it searches them directly instead of by quantised key.
int FindD3I1Float(const curve2& c, float t)
{
    const auto* r = Rec<curve_data_d3i1_k32f_c32f>(c);
    return FindKnot(r->KnotControlCount / 2, r->KnotsControls, t);
}
int FindCloseD3I1Float(const curve2& c, float t, int)
{
    return FindD3I1Float(c, t);
}

template <typename R>
void ThreeTimes(const R* r, int First, int Count, float* Knots)
{
    // Float knot times are copied as stored; quantised ones are decoded with the truncated scale.
    if constexpr (std::is_same_v<R, curve_data_d3i1_k32f_c32f>) {
        if (Knots) std::memcpy(Knots, r->KnotsControls + First, sizeof(float) * Count);
    } else {
        DecodeKnotTimes(r->KnotsControls, First, Count, KnotScaleFromTrunc(r->OneOverKnotScaleTrunc), Knots);
    }
}
// Float values pass through unchanged; integer ones convert through Unsigned.
inline float Value(float v)
{
    return v;
}
inline float Value(uint16_t v)
{
    return Unsigned(v);
}
inline float Value(uint8_t v)
{
    return Unsigned(v);
}

template <typename R>
void ExtractD3K(const curve2& c, int First, int Count, float* Knots, float* Controls, const float*)
{
    const auto* r = Rec<R>(c);
    int KnotCount = CountThree<R, 4>(c);
    if (!ClampRange(KnotCount, First, Count)) return;
    ThreeTimes(r, First, Count, Knots);
    if (!Controls) return;
    for (int i = 0; i < Count; ++i) {
        const auto* q = r->KnotsControls + KnotCount + 3 * (First + i);
        // Channel j decodes as offset[j] + raw x scale[j], from the three values stored after all
        // knot times.
        for (int j = 0; j < 3; ++j) *Controls++ = r->ControlOffsets[j] + Value(q[j]) * r->ControlScales[j];
    }
}

template <typename R>
void ExtractD9I3(const curve2& c, int First, int Count, float* Knots, float* Controls, const float*)
{
    const auto* r = Rec<R>(c);
    int KnotCount = CountThree<R, 4>(c);
    if (!ClampRange(KnotCount, First, Count)) return;
    ThreeTimes(r, First, Count, Knots);
    if (!Controls) return;
    for (int i = 0; i < Count; ++i) {
        const auto* q = r->KnotsControls + KnotCount + 3 * (First + i);
        // Each knot yields a 3x3 matrix, zero except at positions 0, 4 and 8, which take the three
        // decoded values.
        float* m = Controls + 9 * i;
        std::memset(m, 0, sizeof(float) * 9);
        for (int j = 0; j < 3; ++j) m[4 * j] = r->ControlOffsets[j] + Value(q[j]) * r->ControlScales[j];
    }
}

template <typename R>
void ExtractD3I1(const curve2& c, int First, int Count, float* Knots, float* Controls, const float*)
{
    const auto* r = Rec<R>(c);
    int Half = r->KnotControlCount / 2;
    if (!ClampRange(Half, First, Count)) return;
    ThreeTimes(r, First, Count, Knots);
    if (!Controls) return;
    for (int i = 0; i < Count; ++i) {
        // One stored value per knot feeds all three channels through their own scales and offsets:
        // x = 2 with scales {1,2,3} and zero offsets gives {2,4,6}.
        float x = Value(r->KnotsControls[Half + First + i]);
        for (int j = 0; j < 3; ++j) *Controls++ = r->ControlOffsets[j] + x * r->ControlScales[j];
    }
}

// ---- D9I1
template <typename R>
int CountD9I1(const curve2& c)
{
    return Rec<R>(c)->KnotControlCount / 2;
}
template <typename R>
int FindD9I1(const curve2& c, float t)
{
    const auto* r = Rec<R>(c);
    return FindQuantised(CountD9I1<R>(c), r->KnotsControls, t, KnotScaleFromTrunc(r->OneOverKnotScaleTrunc));
}
template <typename R>
int FindCloseD9I1(const curve2& c, float t, int)
{
    return FindD9I1<R>(c, t);
}
template <typename R>
void ExtractD9I1(const curve2& c, int First, int Count, float* Knots, float* Controls, const float*)
{
    const auto* r = Rec<R>(c);
    int Half = r->KnotControlCount / 2;
    if (!ClampRange(Half, First, Count)) return;
    DecodeKnotTimes(r->KnotsControls, First, Count, KnotScaleFromTrunc(r->OneOverKnotScaleTrunc), Knots);
    if (!Controls) return;
    for (int i = 0; i < Count; ++i) {
        // One shared scale and offset decode a single value written to all three diagonal entries,
        // so v = 1.5 gives diag(1.5, 1.5, 1.5).
        float v = Value(r->KnotsControls[Half + First + i]) * r->ControlScale + r->ControlOffset;
        float* m = Controls + 9 * i;
        std::memset(m, 0, sizeof(float) * 9);
        m[0] = m[4] = m[8] = v;
    }
}

// ---- slot 7 for the plain formats
void SetAllIdentity(curve2& c, int, int Dimension, const float*, const float*)
{
    // Identity curves store nothing but their dimension, narrowed to int16.
    static_cast<curve_data_da_identity*>(CurveDataObjectMutable(c))->Dimension = int16_t(Dimension);
}
void SetAllK32f(curve2& c, int KnotCount, int Dimension, const float* Knots, const float* Controls)
{
    auto* r = static_cast<curve_data_da_k32f_c32f*>(CurveDataObjectMutable(c));
    // Writes into the existing arrays only. More knots or values than they hold are refused, fewer
    // leave the tail as it was, and the counts are not updated.
    if (KnotCount > r->KnotCount || KnotCount * Dimension > r->ControlCount) return;
    if (Knots) std::memcpy(r->Knots, Knots, sizeof(float) * KnotCount);
    if (Controls) std::memcpy(r->Controls, Controls, sizeof(float) * KnotCount * Dimension);
}
void SetAllConstantA(curve2& c, int, int, const float*, const float* Controls)
{
    auto* r = static_cast<curve_data_da_constant32f*>(CurveDataObjectMutable(c));
    // Writes exactly ControlCount values; the Dimension argument is not consulted.
    if (Controls && r->ControlCount > 0) std::memcpy(r->Controls, Controls, sizeof(float) * r->ControlCount);
}
void SetAllConstant3(curve2& c, int, int, const float*, const float* Controls)
{
    if (Controls)
        std::memcpy(static_cast<curve_data_d3_constant32f*>(CurveDataObjectMutable(c))->Controls, Controls,
                    sizeof(float) * 3);
}
void SetAllConstant4(curve2& c, int, int, const float*, const float* Controls)
{
    if (Controls)
        std::memcpy(static_cast<curve_data_d4_constant32f*>(CurveDataObjectMutable(c))->Controls, Controls,
                    sizeof(float) * 4);
}

// Quantises knots and values into the curve's existing arrays.
template <typename R>
void SetAllDaQ(curve2& c, int KnotCount, int Dimension, const float* Knots, const float* Controls)
{
    auto* r = static_cast<R*>(CurveDataObjectMutable(c));
    using K = std::remove_pointer_t<decltype(r->KnotsControls)>;
    // Max is the largest stored integer: 65535 for uint16 and 255 for uint8.
    const float Max = float(K(~K(0)));
    if (KnotCount <= 0 || Dimension < 0 || !Knots || !Controls) return;
    // The record's arrays must already hold at least this many scales, offsets and entries;
    // nothing is allocated.
    if (r->ControlScaleOffsetCount < 2 * Dimension || r->KnotControlCount < KnotCount * (Dimension + 1)) return;
    float Last = Knots[KnotCount - 1];
    // The scale maps the last knot time to Max, falling back to 1 when that time is zero or less.
    // It is truncated to its top 16 bits, and the truncated value is used for quantising, so
    // decoding with KnotScaleFromTrunc reproduces the same times.
    float Scale = Last > 0 ? Max / Last : 1.0f;
    uint32_t Bits;
    std::memcpy(&Bits, &Scale, 4);
    r->OneOverKnotScaleTrunc = uint16_t(Bits >> 16);
    const float Truncated = KnotScaleFromTrunc(r->OneOverKnotScaleTrunc);
    // Rounds half up into 0..Max; NaN and negative inputs give 0.
    auto Quantise = [Max](float v) -> K {
        if (!(v >= 0)) return 0;
        if (v > Max) return K(Max);
        float q = v + 0.5f;
        return q > Max ? K(Max) : K(q);
    };
    for (int i = 0; i < KnotCount; ++i) r->KnotsControls[i] = Quantise(Knots[i] * Truncated);
    float* Scales = r->ControlScaleOffsets;
    float* Offsets = r->ControlScaleOffsets + Dimension;
    // Each channel's range Lo..Hi is spread over 0..Max with offset Lo, and a constant channel
    // gets scale 1 so nothing divides by zero. Example: values {1,3,2} with Max 255 give scale
    // 2/255, offset 1 and stored {0,255,128}.
    for (int j = 0; j < Dimension; ++j) {
        float Lo = Controls[j], Hi = Controls[j];
        for (int i = 1; i < KnotCount; ++i) {
            float v = Controls[i * Dimension + j];
            if (v < Lo) Lo = v;
            if (v > Hi) Hi = v;
        }
        Scales[j] = Hi > Lo ? (Hi - Lo) / Max : 1.0f;
        Offsets[j] = Lo;
        for (int i = 0; i < KnotCount; ++i)
            r->KnotsControls[KnotCount + i * Dimension + j] = Quantise((Controls[i * Dimension + j] - Lo) / Scales[j]);
    }
}

// OPS forwards to OPS_I so that T3, which expands to three arguments, is split before OPS_I counts
// them. OPS_I fills curve_format_ops positionally: dimension, count, find, close find, extract,
// the two sample hooks, set-all, then the reserve, copy and swizzle slots of curve_edit_slots.
#define OPS(...) OPS_I(__VA_ARGS__)
#define OPS_I(dim, count, find, close, extract, setall, edit)                                                          \
    {                                                                                                                  \
        dim, count, find, close, extract, edit::TransformSamples, edit::NoteSampleTransform, setall,                   \
            edit::AggrCurveData, edit::CopyCurve, edit::ScaleOffsetSwizzle                                             \
    }
#define EDIT(f) curve_edit_slots<f>

} // namespace

#define Q16 curve_data_da_k16u_c16u
#define Q8 curve_data_da_k8u_c8u
#define N16 curve_data_d4n_k16u_c15u
#define N8 curve_data_d4n_k8u_c7u
// The parentheses keep the commas inside the template arguments from splitting the macro's
// arguments.
#define T3(R, Div) (CountThree<R, Div>), (FindThree<R, Div>), (FindCloseThree<R, Div>)
// Row i must describe format i: the header's Format byte indexes this table, and EDIT(i) relies on
// record_of<i> naming the same record. Rows with a null set-all slot are skipped by
// CurveSetAllKnotValues.
const curve_type_table_row CurveTypeTable[CurveFormatCount] = {
    {CurveDataDaKeyframes32fType, "DaKeyframes32f",
     OPS(DimKeyframes, CountKeyframes, FindZero, FindCloseZero, ExtractKeyframes, nullptr, EDIT(0))},
    {CurveDataDaK32fC32fType, "DaK32fC32f",
     OPS(DimK32f, CountK32f, FindK32f, FindCloseK32f, ExtractK32f, SetAllK32f, EDIT(1))},
    {CurveDataDaIdentityType, "DaIdentity",
     OPS(DimIdentity, CountNone, FindZero, FindCloseZero, ExtractIdentity, SetAllIdentity, EDIT(2))},
    {CurveDataDaConstant32fType, "DaConstant32f",
     OPS(DimConstantA, CountOne, FindZero, FindCloseZero, ExtractConstantA, SetAllConstantA, EDIT(3))},
    {CurveDataD3Constant32fType, "D3Constant32f",
     OPS(DimThree, CountOne, FindZero, FindCloseZero, ExtractConstant3, SetAllConstant3, EDIT(4))},
    {CurveDataD4Constant32fType, "D4Constant32f",
     OPS(DimFour, CountOne, FindZero, FindCloseZero, ExtractConstant4, SetAllConstant4, EDIT(5))},
    {CurveDataDaK16uC16uType, "DaK16uC16u",
     OPS(DimDaQ<Q16>, CountDaQ<Q16>, FindDaQ<Q16>, FindCloseDaQ<Q16>, ExtractDaQ<Q16>, SetAllDaQ<Q16>, EDIT(6))},
    {CurveDataDaK8uC8uType, "DaK8uC8u",
     OPS(DimDaQ<Q8>, CountDaQ<Q8>, FindDaQ<Q8>, FindCloseDaQ<Q8>, ExtractDaQ<Q8>, SetAllDaQ<Q8>, EDIT(7))},
    {CurveDataD4nK16uC15uType, "D4nK16uC15u",
     OPS(DimFour, CountD4n<N16>, FindD4n<N16>, FindCloseD4n<N16>, ExtractD4n<N16>, nullptr, EDIT(8))},
    {CurveDataD4nK8uC7uType, "D4nK8uC7u",
     OPS(DimFour, CountD4n<N8>, FindD4n<N8>, FindCloseD4n<N8>, ExtractD4n<N8>, nullptr, EDIT(9))},
    {CurveDataD3K16uC16uType, "D3K16uC16u",
     OPS(DimThree, T3(curve_data_d3_k16u_c16u, 4), ExtractD3K<curve_data_d3_k16u_c16u>, nullptr, EDIT(10))},
    {CurveDataD3K8uC8uType, "D3K8uC8u",
     OPS(DimThree, T3(curve_data_d3_k8u_c8u, 4), ExtractD3K<curve_data_d3_k8u_c8u>, nullptr, EDIT(11))},
    {CurveDataD9I1K16uC16uType, "D9I1K16uC16u",
     OPS(DimNine, CountD9I1<curve_data_d9i1_k16u_c16u>, FindD9I1<curve_data_d9i1_k16u_c16u>,
         FindCloseD9I1<curve_data_d9i1_k16u_c16u>, ExtractD9I1<curve_data_d9i1_k16u_c16u>, nullptr, EDIT(12))},
    {CurveDataD9I3K16uC16uType, "D9I3K16uC16u",
     OPS(DimNine, T3(curve_data_d9i3_k16u_c16u, 4), ExtractD9I3<curve_data_d9i3_k16u_c16u>, nullptr, EDIT(13))},
    {CurveDataD9I1K8uC8uType, "D9I1K8uC8u",
     OPS(DimNine, CountD9I1<curve_data_d9i1_k8u_c8u>, FindD9I1<curve_data_d9i1_k8u_c8u>,
         FindCloseD9I1<curve_data_d9i1_k8u_c8u>, ExtractD9I1<curve_data_d9i1_k8u_c8u>, nullptr, EDIT(14))},
    {CurveDataD9I3K8uC8uType, "D9I3K8uC8u",
     OPS(DimNine, T3(curve_data_d9i3_k8u_c8u, 4), ExtractD9I3<curve_data_d9i3_k8u_c8u>, nullptr, EDIT(15))},
    {CurveDataD3I1K32fC32fType, "D3I1K32fC32f",
     OPS(DimThree, (CountThree<curve_data_d3i1_k32f_c32f, 2>), FindD3I1Float, FindCloseD3I1Float,
         ExtractD3I1<curve_data_d3i1_k32f_c32f>, nullptr, EDIT(16))},
    {CurveDataD3I1K16uC16uType, "D3I1K16uC16u",
     OPS(DimThree, T3(curve_data_d3i1_k16u_c16u, 2), ExtractD3I1<curve_data_d3i1_k16u_c16u>, nullptr, EDIT(17))},
    {CurveDataD3I1K8uC8uType, "D3I1K8uC8u",
     OPS(DimThree, T3(curve_data_d3i1_k8u_c8u, 2), ExtractD3I1<curve_data_d3i1_k8u_c8u>, nullptr, EDIT(18))},
};
#undef T3
#undef Q16
#undef Q8
#undef N16
#undef N8
#undef OPS
#undef OPS_I
#undef EDIT

#define R(scale, offset)                                                                                               \
    {                                                                                                                  \
        FloatFromBitsConst(scale), FloatFromBitsConst(offset)                                                          \
    }
namespace {
// Builds the value as (1 + mantissa / 2^23) x 2^(exponent - 127) with the sign applied, so
// 0x3F800000 gives 1.0. Only signed zero is handled specially, which limits it to values like the
// table's.
constexpr float FloatFromBitsConst(uint32_t Bits)
{
    // Exact for the table's values: sign, exponent and mantissa assembled arithmetically.
    int Exponent = int((Bits >> 23) & 0xFF);
    uint32_t Mantissa = Bits & 0x7FFFFF;
    if (Exponent == 0 && Mantissa == 0) return (Bits >> 31) ? -0.0f : 0.0f;
    double Value = 1.0 + double(Mantissa) / 8388608.0;
    int e = Exponent - 127;
    while (e > 0) {
        Value *= 2;
        --e;
    }
    while (e < 0) {
        Value /= 2;
        ++e;
    }
    return float((Bits >> 31) ? -Value : Value);
}
} // namespace
// Sixteen {scale, offset} pairs indexed by the 4-bit channel selectors of the D4n formats; each
// scale is multiplied by the format's Factor when decoding.
const float QuaternionCurveScaleOffsetTable[16][2] = {
    R(0x3FB504F3, 0xBF3504F3), R(0x3F3504F3, 0xBEB504F3), R(0x3EB504F3, 0xBF07C3B6), R(0x3EB504F3, 0xBE3504F3),
    R(0x3EB504F3, 0x3E3504F3), R(0x3E3504F3, 0xBE3504F3), R(0x3E3504F3, 0xBDB504F3), R(0x3E3504F3, 0x00000000),
    R(0xBFB504F3, 0x3F3504F3), R(0xBF3504F3, 0x3EB504F3), R(0xBEB504F3, 0x3F07C3B6), R(0xBEB504F3, 0x3E3504F3),
    R(0xBEB504F3, 0xBE3504F3), R(0xBE3504F3, 0x3E3504F3), R(0xBE3504F3, 0x3DB504F3), R(0xBE3504F3, 0x80000000),
};
#undef R

// The macros expand to 0 through 255 in order: B4(n) gives n to n+3, B16 gives four B4 runs, and
// B64 four B16 runs, so B64(192) ends at 255.
const float ByteToFloatTable[256] = {
#define B4(n) float(n), float(n + 1), float(n + 2), float(n + 3)
#define B16(n) B4(n), B4(n + 4), B4(n + 8), B4(n + 12)
#define B64(n) B16(n), B16(n + 16), B16(n + 32), B16(n + 48)
    B64(0), B64(64), B64(128), B64(192)
#undef B64
#undef B16
#undef B4
};

// ---- dispatch

namespace {
// Unknown or missing formats yield null, and each dispatcher below then returns its neutral value
// instead of calling a slot.
inline const curve_format_ops* OpsFor(const curve2& Curve)
{
    const curve_data_header* h = CurveHeader(Curve);
    if (!h || h->Format >= CurveFormatCount) return nullptr; // unknown formats are refused
    return &CurveTypeTable[h->Format].Ops;
}
} // namespace

int CurveGetKnotCount(const curve2& Curve)
{
    const curve_format_ops* o = OpsFor(Curve);
    return o ? o->GetKnotCount(Curve) : 0;
}

int CurveFindKnot(const curve2& Curve, float t)
{
    const curve_format_ops* o = OpsFor(Curve);
    // Returns -1 when the curve has no usable format.
    return o ? o->FindKnot(Curve, t) : -1;
}

int CurveFindCloseKnot(const curve2& Curve, float t, int Hint)
{
    const curve_format_ops* o = OpsFor(Curve);
    return o ? o->FindCloseKnot(Curve, t, Hint) : -1;
}

void CurveExtractKnotValues(const curve2& Curve, int First, int Count, float* Knots, float* Controls,
                            const float* Identity)
{
    const curve_format_ops* o = OpsFor(Curve);
    if (o) o->ExtractKnotValues(Curve, First, Count, Knots, Controls, Identity);
}

void CurveSetAllKnotValues(curve2& Curve, int KnotCount, int Dimension, const float* Knots, const float* Controls)
{
    const curve_format_ops* o = OpsFor(Curve);
    // Formats without a set-all slot (0 and 8 to 18) are left unchanged.
    if (o && o->SetAllKnotValues) o->SetAllKnotValues(Curve, KnotCount, Dimension, Knots, Controls);
}

float CurveExtractKnotValue(const curve2& Curve, int Index, float* Control, const float* Identity)
{
    float Knot = 0;
    // Extracts a single knot. The returned time stays 0 for formats that write no knot times, such
    // as keyframes.
    CurveExtractKnotValues(Curve, Index, 1, &Knot, Control, Identity);
    return Knot;
}

int CurveGetDimensionUnchecked(const curve2& Curve)
{
    const curve_format_ops* o = OpsFor(Curve);
    return o ? o->GetDimensionUnchecked(Curve) : 0;
}

int CurveGetDimension(const curve2& Curve)
{
    // A curve with no knots reports dimension 0, so DaIdentity, whose knot count is always 0,
    // always reports 0 here.
    return CurveGetKnotCount(Curve) == 0 ? 0 : CurveGetDimensionUnchecked(Curve);
}

int CurveGetDegree(const curve2& Curve)
{
    const curve_data_header* h = CurveHeader(Curve);
    return h ? h->Degree : 0;
}

const data_type_definition* CurveGetDataTypeDefinition(const curve2& Curve)
{
    return CurveDataType(Curve);
}

namespace {
inline int FormatOf(const curve2& Curve)
{
    const curve_data_header* h = CurveHeader(Curve);
    return h ? h->Format : int(CurveFormatUnknown);
}
} // namespace

bool CurveIsIdentity(const curve2& Curve)
{
    switch (FormatOf(Curve)) {
    case CurveFormatDaIdentity:
        return true;
    // A DaK32fC32f with no knots and no values also counts as identity.
    case CurveFormatDaK32fC32f: {
        const auto* r = Rec<curve_data_da_k32f_c32f>(Curve);
        return r->KnotCount == 0 && r->ControlCount == 0;
    }
    default:
        return false;
    }
}

bool CurveIsConstantNotIdentity(const curve2& Curve)
{
    switch (FormatOf(Curve)) {
    case CurveFormatDaConstant32f:
    case CurveFormatD3Constant32f:
    case CurveFormatD4Constant32f:
        return true;
    case CurveFormatDaK32fC32f:
        // A single-knot DaK32fC32f is treated as a constant.
        return Rec<curve_data_da_k32f_c32f>(Curve)->KnotCount == 1;
    default:
        return false;
    }
}

bool CurveIsConstantOrIdentity(const curve2& Curve)
{
    return CurveIsIdentity(Curve) || CurveIsConstantNotIdentity(Curve);
}

bool CurveIsKeyframed(const curve2& Curve)
{
    switch (FormatOf(Curve)) {
    case CurveFormatDaKeyframes32f:
        return true;
    case CurveFormatDaK32fC32f: {
        const auto* r = Rec<curve_data_da_k32f_c32f>(Curve);
        // A DaK32fC32f with values but no knot times also counts as keyframed.
        return r->KnotCount == 0 && r->ControlCount > 0;
    }
    default:
        return false;
    }
}

bool CurveIsTypeDaK32fC32f(const curve2& Curve)
{
    return FormatOf(Curve) == CurveFormatDaK32fC32f;
}

const curve_data_da_k32f_c32f* CurveGetContentsOfDaK32fC32f(const curve2& Curve)
{
    return CurveIsTypeDaK32fC32f(Curve) ? Rec<curve_data_da_k32f_c32f>(Curve) : nullptr;
}

int CurveFindFormatFromDefinition(const data_type_definition* Definition)
{
    // The first match wins; null definitions are skipped, and -1 means none matched.
    for (int i = 0; i < CurveFormatCount; ++i)
        if (CurveFormatTypeDefinitions[i] && DataTypesAreEqualWithNames(CurveFormatTypeDefinitions[i], Definition))
            return i;
    return -1;
}

void CurveInitializeFormat(curve2* Curve)
{
    if (!Curve) return;
    auto* h = static_cast<curve_data_header*>(CurveDataObjectMutable(*Curve));
    if (!h) return;
    int Found = CurveFindFormatFromDefinition(CurveDataType(*Curve));
    // An unrecognised type stores CurveFormatUnknown rather than leaving the old byte.
    h->Format = uint8_t(Found < 0 ? CurveFormatUnknown : Found);
}

bool CurveFormatIsInitializedCorrectly(const curve2& Curve, bool CheckTypes)
{
    const curve_data_header* h = CurveHeader(Curve);
    if (!h || h->Format >= CurveFormatCount) return false;
    // With CheckTypes, the curve's data type must also match the format's definition, compared by
    // names.
    if (CheckTypes) return DataTypesAreEqualWithNames(CurveFormatTypeDefinitions[h->Format], CurveDataType(Curve));
    return true;
}

void CurveMakeStaticDaK32fC32f(curve2* Curve, curve_data_da_k32f_c32f* Record, int KnotCount, int Degree, int Dimension,
                               float* Knots, float* Controls)
{
    // Nothing is copied: the record keeps the caller's Knots and Controls pointers, so those
    // arrays must outlive the curve. Curve and Record must be non-null.
    SetCurveData(*Curve, CurveFormatTypeDefinitions[CurveFormatDaK32fC32f], Record);
    Record->CurveDataHeader.Format = CurveFormatDaK32fC32f;
    Record->CurveDataHeader.Degree = uint8_t(Degree);
    Record->KnotCount = KnotCount;
    Record->Knots = Knots;
    Record->ControlCount = KnotCount * Dimension;
    Record->Controls = Controls;
}

int GetResultingDaK32fC32fCurveDataSize(int KnotCount, int Dimension)
{
    // The record plus 4 bytes per knot time and 4 per value: 10 knots of dimension 3 add 40 + 120
    // bytes.
    return int(sizeof(curve_data_da_k32f_c32f)) + 4 * KnotCount + 4 * KnotCount * Dimension;
}

void CurveCreateDaK32fC32fInPlace(int KnotCount, int Degree, int Dimension, curve2* Curve, void* Memory)
{
    // Memory must hold that many bytes. Knot times follow the record directly, and values follow
    // the knot times.
    std::memset(Memory, 0, size_t(GetResultingDaK32fC32fCurveDataSize(KnotCount, Dimension)));
    auto* Record = static_cast<curve_data_da_k32f_c32f*>(Memory);
    float* Knots = reinterpret_cast<float*>(static_cast<char*>(Memory) + sizeof(curve_data_da_k32f_c32f));
    CurveMakeStaticDaK32fC32f(Curve, Record, KnotCount, Degree, Dimension, Knots, Knots + KnotCount);
}

int GetResultingDaK32fC32fCurveSize(const curve2& Curve)
{
    // Identity curves count as dimension 0 and add no value storage; sizeof(curve2) covers the
    // curve object itself.
    int Dimension = CurveIsIdentity(Curve) ? 0 : CurveGetDimensionUnchecked(Curve);
    return int(sizeof(curve2)) + GetResultingDaK32fC32fCurveDataSize(CurveGetKnotCount(Curve), Dimension);
}

bool CurveIsSound(const curve2& Curve, int Dimension)
{
    const curve_data_header* h = CurveHeader(Curve);
    if (!h || h->Format >= CurveFormatCount || h->Degree > MaxBSplineDegree) return false;
    // The format byte comes from the file: it must name the record the curve really holds.
    const data_type_definition* Type = CurveDataType(Curve);
    const data_type_definition* Row = CurveFormatTypeDefinitions[h->Format];
    if (!Type || (Type != Row && !DataTypesAreEqualWithNames(Type, Row))) return false;
    // A negative count fails, and a non-zero count needs an array.
    auto ArrayOk = [](int32_t Count, const void* Pointer) { return Count >= 0 && (Count == 0 || Pointer); };
    switch (h->Format) {
    case CurveFormatDaKeyframes32f: {
        const auto* r = Rec<curve_data_da_keyframes32f>(Curve);
        return ArrayOk(r->ControlCount, r->Controls) && r->Dimension == Dimension && r->ControlCount >= Dimension;
    }
    case CurveFormatDaK32fC32f: {
        const auto* r = Rec<curve_data_da_k32f_c32f>(Curve);
        if (!ArrayOk(r->KnotCount, r->Knots) || !ArrayOk(r->ControlCount, r->Controls)) return false;
        if (r->KnotCount == 0) return r->ControlCount == 0; // identity; keyframes without knots are refused
        return r->ControlCount / r->KnotCount == Dimension;
    }
    case CurveFormatDaIdentity:
        return Rec<curve_data_da_identity>(Curve)->Dimension == Dimension;
    case CurveFormatDaConstant32f: {
        const auto* r = Rec<curve_data_da_constant32f>(Curve);
        return ArrayOk(r->ControlCount, r->Controls) && r->ControlCount == Dimension;
    }
    case CurveFormatD3Constant32f:
        return Dimension == 3;
    case CurveFormatD4Constant32f:
        return Dimension == 4;
    case CurveFormatDaK16uC16u:
    case CurveFormatDaK8uC8u: {
        const auto* r = Rec<curve_data_da_k8u_c8u>(Curve); // same layout up to the pointer type
        return ArrayOk(r->ControlScaleOffsetCount, r->ControlScaleOffsets) &&
               ArrayOk(r->KnotControlCount, r->KnotsControls) && r->ControlScaleOffsetCount / 2 == Dimension &&
               CurveGetKnotCount(Curve) > 0;
    }
    case CurveFormatD4nK16uC15u:
    case CurveFormatD4nK8uC7u: {
        // Only the count and array pointer are read, through the 8-bit record view, for both
        // widths; at least one knot is required.
        const auto* r = Rec<curve_data_d4n_k8u_c7u>(Curve);
        return ArrayOk(r->KnotControlCount, r->KnotsControls) && Dimension == 4 && CurveGetKnotCount(Curve) > 0;
    }
    case CurveFormatD9I1K16uC16u:
    case CurveFormatD9I1K8uC8u: {
        const auto* r = Rec<curve_data_d9i1_k8u_c8u>(Curve);
        return ArrayOk(r->KnotControlCount, r->KnotsControls) && Dimension == 9 && CurveGetKnotCount(Curve) > 0;
    }
    // The remaining formats (10, 11, 13, 15, 16, 17, 18) are checked through the D3K8 record view,
    // with the dimension taken from the table's dimension slot.
    default: {
        const auto* r = Rec<curve_data_d3_k8u_c8u>(Curve);
        return ArrayOk(r->KnotControlCount, r->KnotsControls) && CurveGetDimensionUnchecked(Curve) == Dimension &&
               CurveGetKnotCount(Curve) > 0;
    }
    }
}

} // namespace varrow
