// Curve formats, knot search and B-spline evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VarrowBSpline.h"
#include "VarrowCurveFormats.h"

using namespace varrow;

namespace {

// Bundles a float-keyed curve with the record and the knot and control vectors it reads. The curve
// points at Record and reads the vectors in place, as the check on Long in
// LoopingAndClampedWindows shows, so a copy of this struct would still point at the source
// object's storage.
struct plain_curve {
    curve_data_da_k32f_c32f Record{};
    std::vector<float> Knots, Controls;
    curve2 Curve{};
    plain_curve(int Degree, int Dimension, std::vector<float> k, std::vector<float> c)
        : Knots(std::move(k)), Controls(std::move(c))
    {
        // The constructor body runs after the member initialisers, so Knots.data() and
        // Controls.data() are the members' buffers, not the moved-from arguments. The knot count
        // comes from the vector, so an empty list gives the knotless curve that the classification
        // table below counts as identity.
        CurveMakeStaticDaK32fC32f(&Curve, &Record, int(Knots.size()), Degree, Dimension, Knots.data(), Controls.data());
    }
};

// Sets the header's format and degree and wraps the record in a curve2 that points at it. The
// record must therefore outlive the curve, and later header edits are seen by the curve, as the
// degree change in QuantisedWindowIsCopiedAndExtrapolation relies on.
template <typename R>
curve2 CurveOf(R& Record, int Format, int Degree)
{
    // Narrowed to uint8_t, so a format above 255 would wrap.
    Record.CurveDataHeader.Format = uint8_t(Format);
    Record.CurveDataHeader.Degree = uint8_t(Degree);
    curve2 c{};
    SetCurveData(c, nullptr, &Record);
    return c;
}

} // namespace

// FindKnot returns the index of the first knot greater than t: 0 gives 1, and 1.0 gives 2 because
// a knot equal to t is passed. With no greater knot it returns the last index, 3, for both 3.0 and
// 7.0. -0.5 lands there too, since negative times sort after every knot. An empty table gives -1.
TEST(VarrowCurve, KnotSearchTable)
{
    const float Knots[] = {0, 1, 2, 3};
    struct {
        float t;
        int Index;
    } Cases[] = {{0, 1}, {0.5f, 1}, {1.0f, 2}, {2.9f, 3}, {3.0f, 3}, {7.0f, 3}, {-0.5f, 3}};
    for (auto& c : Cases) EXPECT_EQ(FindKnot(4, Knots, c.t), c.Index) << c.t;
    EXPECT_EQ(FindKnot(0, Knots, 1.0f), -1);
    const uint16_t K16[] = {0, 10, 20};
    // The integer searches follow the same rule on raw keys: 10 passes knot 1 and stops at index
    // 2, and 9 stops at 1. 255 exceeds every 8-bit knot, so the last index is returned.
    EXPECT_EQ(FindKnotUint16(3, K16, 10), 2);
    EXPECT_EQ(FindKnotUint16(3, K16, 9), 1);
    const uint8_t K8[] = {0, 10, 20};
    EXPECT_EQ(FindKnotUint8(3, K8, 255), 2);
}

TEST(VarrowCurve, QuantisedKnotsAndSearchKeys)
{
    // Three knots at entries 0, 32, 64 with s = 64 knots per second, one dimension.
    std::vector<uint16_t> Entries = {0, 32, 64, 0, 10, 20};
    // Scale first, then offset: the control entry 10 decodes as 1.0 + 10 * 0.5 = 6.
    float ScaleOffsets[] = {0.5f, 1.0f};
    curve_data_da_k16u_c16u r{};
    // Stands for the 64 keys per second of the comment above: entry 32 reads back as time 0.5.
    r.OneOverKnotScaleTrunc = 0x4280;
    r.ControlScaleOffsetCount = 2;
    r.ControlScaleOffsets = ScaleOffsets;
    // Counts knot entries and control entries together; six entries at one dimension give the
    // three knots checked below.
    r.KnotControlCount = int32_t(Entries.size());
    r.KnotsControls = Entries.data();
    curve2 c = CurveOf(r, CurveFormatDaK16uC16u, 1);
    ASSERT_EQ(CurveGetKnotCount(c), 3);
    EXPECT_EQ(CurveGetDimension(c), 1);
    float Value = 0;
    // Returns the knot's time and writes its decoded controls through the pointer.
    EXPECT_FLOAT_EQ(CurveExtractKnotValue(c, 1, &Value, nullptr), 0.5f);
    EXPECT_FLOAT_EQ(Value, 1.0f + 10 * 0.5f);
    // 0.25 * 64 = 16 lies between the keys 0 and 32, so the first greater knot is index 1.
    EXPECT_EQ(CurveFindKnot(c, 0.25f), 1);           // key 16
    EXPECT_EQ(CurveFindKnot(c, 0.5f), 2);            // key 32 passes the knot
    EXPECT_EQ(CurveFindKnot(c, -0.01f), 2);          // key wraps to 0xFFFF
    // Only the low 16 bits of the key are compared, so a time 1024 seconds later (65536 keys)
    // finds the same knot as 0.25.
    EXPECT_EQ(CurveFindKnot(c, 1024.0f + 0.25f), 1); // 65536 + 16 keeps the low bits
    // Extraction past the last knot is cut to the knots that exist.
    float Knots[4] = {-1, -1, -1, -1};
    float Controls[4] = {-1, -1, -1, -1};
    // Starts at knot 2 and asks for three, but only knot 2 exists from there. Its time 64 / 64 =
    // 1.0 fills Knots[0], and the slots after it keep -1.
    CurveExtractKnotValues(c, 2, 3, Knots, Controls, nullptr);
    EXPECT_FLOAT_EQ(Knots[0], 1.0f);
    EXPECT_FLOAT_EQ(Knots[1], -1.0f);
    EXPECT_FLOAT_EQ(Controls[1], -1.0f);
}

TEST(VarrowCurve, PackedQuaternionDecoding)
{
    const float Root = 0.70710677f;
    {
        // Row 0 everywhere: 0 and 32767 span -1/sqrt2 .. +1/sqrt2.
        std::vector<uint16_t> e = {0, 0, 0, 32767}; // one knot: time, then a, b, c
        // Each knot takes four 16-bit entries: the time, then three packed components.
        // ScaleOffsetTableEntries 0 gives row 0 to every component, as the comment above says.
        curve_data_d4n_k16u_c15u r{};
        r.ScaleOffsetTableEntries = 0;
        r.OneOverKnotScale = 30.0f;
        r.KnotControlCount = 4;
        r.KnotsControls = e.data();
        curve2 c = CurveOf(r, CurveFormatD4nK16uC15u, 0);
        float q[4];
        // Writes all four quaternion components although only three are stored.
        CurveExtractKnotValue(c, 0, q, nullptr);
        // m = 0: a -> y, b -> z, c -> w
        EXPECT_NEAR(q[1], -Root, 1e-6);
        EXPECT_NEAR(q[2], -Root, 1e-6);
        EXPECT_NEAR(q[3], Root, 1e-5);
        // The 8-bit form uses a 7-bit range, so 127 plays the part of 32767 and gives the same end
        // values.
        std::vector<uint8_t> e8 = {0, 0, 0, 127};
        curve_data_d4n_k8u_c7u r8{};
        r8.OneOverKnotScale = 30.0f;
        r8.KnotControlCount = 4;
        r8.KnotsControls = e8.data();
        curve2 c8 = CurveOf(r8, CurveFormatD4nK8uC7u, 0);
        CurveExtractKnotValue(c8, 0, q, nullptr);
        EXPECT_NEAR(q[1], -Root, 1e-6);
        EXPECT_NEAR(q[3], Root, 1e-5);
    }
    {
        // a = 0x8000|100, b = 0x8000|200, c = 300: m = 2, a -> w, b -> x, c -> y, z negative.
        // Selectors: x row 1, y row 2, z row 0, w row 3.
        std::vector<uint16_t> e = {0, 0x8000 | 100, 0x8000 | 200, 300};
        curve_data_d4n_k16u_c15u r{};
        // Read one nibble per component from the low end, 1, 2, 0 and 3 are the rows for x, y, z
        // and w named above.
        r.ScaleOffsetTableEntries = 0x3021;
        r.OneOverKnotScale = 1.0f;
        r.KnotControlCount = 4;
        r.KnotsControls = e.data();
        curve2 c = CurveOf(r, CurveFormatD4nK16uC15u, 0);
        float q[4];
        CurveExtractKnotValue(c, 0, q, nullptr);
        // Maps a 15-bit value to 0..1. Each expected component is the row's offset [1] plus value
        // times the row's scale [0] times f.
        const float f = 1.0f / 32767;
        float w = QuaternionCurveScaleOffsetTable[3][1] + 100 * QuaternionCurveScaleOffsetTable[3][0] * f;
        float x = QuaternionCurveScaleOffsetTable[1][1] + 200 * QuaternionCurveScaleOffsetTable[1][0] * f;
        float y = QuaternionCurveScaleOffsetTable[2][1] + 300 * QuaternionCurveScaleOffsetTable[2][0] * f;
        EXPECT_NEAR(q[3], w, 1e-6);
        EXPECT_NEAR(q[0], x, 1e-6);
        EXPECT_NEAR(q[1], y, 1e-6);
        // The component not stored is rebuilt from unit length and comes out negative for this
        // input.
        EXPECT_NEAR(q[2], -std::sqrt(1 - (w * w + x * x + y * y)), 1e-6);
        EXPECT_LT(q[2], 0);
    }
    EXPECT_EQ(QuaternionCurveScaleOffsetTable[8][0], -QuaternionCurveScaleOffsetTable[0][0]);
    EXPECT_TRUE(std::signbit(QuaternionCurveScaleOffsetTable[15][1]));
}

TEST(VarrowCurve, ChannelFormatsDecode)
{
    // D9I1: uniform diagonal; D9I3: three independent diagonal entries; D3I1: a point on a line.
    std::vector<uint16_t> e1 = {0, 10};
    curve_data_d9i1_k16u_c16u r1{};
    // 64 keys per second again. The single control 10 decodes as 1.0 + 10 * 0.1 = 2 on each of
    // m[0], m[4] and m[8], and the off-diagonal entries are zero.
    r1.OneOverKnotScaleTrunc = 0x4280;
    r1.ControlScale = 0.1f;
    r1.ControlOffset = 1.0f;
    r1.KnotControlCount = 2;
    r1.KnotsControls = e1.data();
    curve2 c1 = CurveOf(r1, CurveFormatD9I1K16uC16u, 0);
    float m[9];
    CurveExtractKnotValue(c1, 0, m, nullptr);
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[4], 2.0f);
    EXPECT_FLOAT_EQ(m[8], 2.0f);
    EXPECT_EQ(m[1], 0.0f);

    // A time entry of 0, then one byte per diagonal entry: scale 1 with offsets 0, 10 and 20 gives
    // 1, 12 and 23.
    std::vector<uint8_t> e3 = {0, 1, 2, 3};
    curve_data_d9i3_k8u_c8u r3{};
    r3.OneOverKnotScaleTrunc = 0x4280;
    for (int j = 0; j < 3; ++j) {
        r3.ControlScales[j] = 1.0f;
        r3.ControlOffsets[j] = 10.0f * j;
    }
    r3.KnotControlCount = 4;
    r3.KnotsControls = e3.data();
    curve2 c3 = CurveOf(r3, CurveFormatD9I3K8uC8u, 0);
    CurveExtractKnotValue(c3, 0, m, nullptr);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[4], 12.0f);
    EXPECT_FLOAT_EQ(m[8], 23.0f);
    EXPECT_EQ(m[3], 0.0f);

    // Knots first, then one control per knot. Knot 1 has time 1.0 and control 2, which each axis j
    // maps to 1 + (j + 1) * 2, giving 3 and 7 at the ends.
    std::vector<float> e4 = {0.0f, 1.0f, 0.0f, 2.0f};
    curve_data_d3i1_k32f_c32f r4{};
    for (int j = 0; j < 3; ++j) {
        r4.ControlScales[j] = float(j + 1);
        r4.ControlOffsets[j] = 1.0f;
    }
    r4.KnotControlCount = 4;
    r4.KnotsControls = e4.data();
    curve2 c4 = CurveOf(r4, CurveFormatD3I1K32fC32f, 1);
    float v[3];
    EXPECT_FLOAT_EQ(CurveExtractKnotValue(c4, 1, v, nullptr), 1.0f);
    EXPECT_FLOAT_EQ(v[0], 3.0f);
    EXPECT_FLOAT_EQ(v[2], 7.0f);
    // 0.5 lies between knot times 0 and 1, so index 1.
    EXPECT_EQ(CurveFindKnot(c4, 0.5f), 1);
}

TEST(VarrowCurve, ConstantIdentityAndClassification)
{
    float Knots[3] = {-1, -1, -1};
    float v[9] = {0};
    curve_data_da_identity id{};
    id.Dimension = 3;
    curve2 ci = CurveOf(id, CurveFormatDaIdentity, 0);
    // Writes the identity values into v only once and writes no knot times, though three knots are
    // requested.
    CurveExtractKnotValues(ci, 0, 3, Knots, v, CurveIdentityScale);
    EXPECT_EQ(Knots[0], -1.0f); // no times for more than one knot
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[3], 0.0f); // copied once

    curve_data_d3_constant32f c3{};
    c3.Controls[0] = 5;
    curve2 cc = CurveOf(c3, CurveFormatD3Constant32f, 0);
    // A constant curve asked from knot 2 still answers with time 0 and its stored value.
    CurveExtractKnotValues(cc, 2, 4, Knots, v, nullptr);
    EXPECT_EQ(Knots[0], 0.0f);
    EXPECT_EQ(v[0], 5.0f);

    // One knot of degree 0 is a constant, and no knots is treated as identity. A degree-0 record
    // with controls but no knots is keyframed, and two knots of degree 1 are none of these.
    plain_curve One(0, 3, {0}, {1, 2, 3});
    plain_curve None(0, 3, {}, {});
    curve_data_da_k32f_c32f KeyRec{};
    float KeyControls[3] = {1, 2, 3};
    KeyRec.ControlCount = 3;
    KeyRec.Controls = KeyControls;
    curve2 KeyCurve = CurveOf(KeyRec, CurveFormatDaK32fC32f, 0);
    plain_curve Anim(1, 3, {0, 1}, {0, 0, 0, 1, 1, 1});
    struct {
        const curve2* c;
        bool Identity, Constant, Keyframed;
    } Cases[] = {{&ci, true, false, false},        {&cc, false, true, false},
                 {&One.Curve, false, true, false}, {&None.Curve, true, false, false},
                 {&KeyCurve, false, false, true},  {&Anim.Curve, false, false, false}};
    for (auto& c : Cases) {
        EXPECT_EQ(CurveIsIdentity(*c.c), c.Identity);
        EXPECT_EQ(CurveIsConstantNotIdentity(*c.c), c.Constant);
        EXPECT_EQ(CurveIsConstantOrIdentity(*c.c), c.Identity || c.Constant);
        EXPECT_EQ(CurveIsKeyframed(*c.c), c.Keyframed);
    }
    // A DaK32fC32f curve without knots has no dimension to read its controls with.
    float Out[3] = {-1, -1, -1};
    CurveExtractKnotValue(KeyCurve, 0, Out, nullptr);
    EXPECT_EQ(Out[0], -1.0f);
    // Soundness needs the dimension to match: the knotless keyframed record fails at 3, and Anim
    // passes only at its own 3.
    EXPECT_FALSE(CurveIsSound(KeyCurve, 3));
    EXPECT_TRUE(CurveIsSound(Anim.Curve, 3));
    EXPECT_FALSE(CurveIsSound(Anim.Curve, 4));
}

TEST(VarrowCurve, UnknownFormatIsRefused)
{
    float Controls[3] = {1, 2, 3}, Knots[1] = {0};
    curve_data_da_k32f_c32f r{};
    r.KnotCount = 1;
    r.Knots = Knots;
    r.ControlCount = 3;
    r.Controls = Controls;
    // With CurveFormatUnknown every query below refuses: no knots, search -1, Out untouched, not
    // sound and not initialised.
    curve2 c = CurveOf(r, CurveFormatUnknown, 0);
    EXPECT_EQ(CurveGetKnotCount(c), 0);
    EXPECT_EQ(CurveFindKnot(c, 0.5f), -1);
    float Out[3] = {-7, -7, -7};
    CurveExtractKnotValues(c, 0, 1, nullptr, Out, nullptr);
    EXPECT_EQ(Out[0], -7.0f);
    EXPECT_FALSE(CurveIsSound(c, 3));
    EXPECT_FALSE(CurveFormatIsInitializedCorrectly(c, false));
    // Edits the record the curve points at; format 1 with degree 4 still fails the soundness
    // check.
    r.CurveDataHeader.Format = 1;
    r.CurveDataHeader.Degree = 4;
    EXPECT_FALSE(CurveIsSound(c, 3));
}

TEST(VarrowBSpline, UniformWeights)
{
    const float k2[] = {-1, 0, 1, 2};
    float w[4];
    // Knots are passed at the end of the piece holding t, which is the index FindKnot returns
    // (knot value 1 for t = 0.5 in [0, 1]). The degree + 1 weights are written backwards from w +
    // degree and land in w[0..2].
    Coefficients(2, k2 + 2, 0.5f, w + 2);
    EXPECT_FLOAT_EQ(w[0], 1.0f / 8);
    EXPECT_FLOAT_EQ(w[1], 3.0f / 4);
    EXPECT_FLOAT_EQ(w[2], 1.0f / 8);
    const float k3[] = {-2, -1, 0, 1, 2, 3};
    Coefficients(3, k3 + 3, 0.5f, w + 3);
    // A uniform cubic at the middle of a piece gives 1/48, 23/48, 23/48 and 1/48, summing to 1.
    EXPECT_FLOAT_EQ(w[0], 1.0f / 48);
    EXPECT_FLOAT_EQ(w[1], 23.0f / 48);
    EXPECT_FLOAT_EQ(w[2], 23.0f / 48);
    EXPECT_FLOAT_EQ(w[3], 1.0f / 48);
    // Higher degrees go through the recursion: the weights still sum to 1.
    const float k4[] = {-3, -2, -1, 0, 1, 2, 3, 4};
    float w4[5];
    Coefficients(4, k4 + 4, 0.3f, w4 + 4);
    EXPECT_NEAR(w4[0] + w4[1] + w4[2] + w4[3] + w4[4], 1.0f, 1e-6);
}

TEST(VarrowBSpline, ControlsAtKnotAveragesReproduceTime)
{
    // Non-uniform knots; each control is the average of the degree knots it spans.
    const float k[] = {-0.7f, -0.2f, 0.0f, 0.5f, 1.6f, 2.0f, 3.1f};
    for (int d = 1; d <= 3; ++d) {
        // Knots[0] = 0.5 is the end of the piece [0, 0.5], the index FindKnot gives for t inside
        // it; negative offsets reach earlier knots.
        const float* Knots = k + 3; // piece [0, 0.5]
        float Controls[4];
        // Control j + d averages Knots[j .. j + d - 1]; for d = 2 the first is (-0.2 + 0) / 2 =
        // -0.1.
        for (int j = -d; j <= 0; ++j) {
            float Sum = 0;
            for (int m = j; m < j + d; ++m) Sum += Knots[m];
            Controls[j + d] = Sum / d;
        }
        for (float t : {0.0f, 0.13f, 0.37f, 0.5f}) {
            float r = 0;
            // Controls + d points at the last control of the window, matching the knot pointer.
            SampleBSpline(d, 1, false, Knots, Controls + d, t, &r);
            EXPECT_NEAR(r, t, 1e-5) << "degree " << d;
        }
    }
}

TEST(VarrowBSpline, Normalising)
{
    // Degree 2, three equal 3-vectors of length 2: one Newton step gives -0.5 v.
    const float Knots[] = {-1, 0, 1, 2};
    const float c3[] = {2, 0, 0, 2, 0, 0, 2, 0, 0};
    float r[4];
    // Uniform quadratic weights sum to 1, so the blend before normalising is (2, 0, 0), of length
    // 2.
    SampleBSpline(2, 3, true, Knots + 2, c3 + 6, 0.5f, r);
    EXPECT_NEAR(r[0], -1.0f, 1e-6);
    const float c4[] = {0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 3};
    // The 4-vector case reaches unit length exactly: (0, 0, 0, 3) becomes (0, 0, 0, 1).
    SampleBSpline(2, 4, true, Knots + 2, c4 + 8, 0.5f, r);
    EXPECT_NEAR(r[3], 1.0f, 1e-6);
    SampleBSpline(0, 4, true, Knots + 2, c4 + 8, 0.5f, r); // degree 0 is a plain copy
    EXPECT_EQ(r[3], 3.0f);
    r[0] = 42;
    SampleBSpline(4, 1, false, Knots + 2, c4, 0.5f, r); // refused
    EXPECT_EQ(r[0], 42.0f);
}

TEST(VarrowBSpline, LoopingAndClampedWindows)
{
    // Degree 3, knots 0..4 (the last repeats the first after duration 4).
    plain_curve c(3, 1, {0, 1, 2, 3, 4}, {10, 11, 12, 13, 10});
    float KB[BSplineKnotBufferSize], CB[BSplineControlBufferSize];
    const float *kp, *cp;
    // 0.5 lies between knots 0 and 1, so the index is 1.
    int i = CurveFindKnot(c.Curve, 0.5f);
    ASSERT_EQ(i, 1);
    // The curve is its own previous and next neighbour with duration 4, so the window's early
    // knots come from the previous loop shifted back by 4. Knots 2 and 3 become -2 and -1, with
    // controls 12 and 13. The degree-3 window holds six knots, and kp points at index i within KB.
    EXPECT_TRUE(ConstructBSplineBuffers(1, &c.Curve, c.Curve, &c.Curve, 4, 4, 4, i, KB, CB, kp, cp, nullptr));
    const float Looping[] = {-2, -1, 0, 1, 2, 3};
    for (int s = 0; s < 6; ++s) EXPECT_EQ(KB[s], Looping[s]) << s;
    EXPECT_EQ(CB[1], 13.0f); // knot 3 of the previous loop
    EXPECT_EQ(CB[0], 12.0f);
    EXPECT_EQ(kp, KB + 3);

    // Without neighbours the start is clamped: the first knot 0 and control 10 repeat in place of
    // earlier ones.
    EXPECT_TRUE(ConstructBSplineBuffers(1, nullptr, c.Curve, nullptr, 4, 4, 4, i, KB, CB, kp, cp, nullptr));
    EXPECT_EQ(KB[0], 0.0f);
    EXPECT_EQ(KB[1], 0.0f);
    EXPECT_EQ(CB[0], 10.0f);

    // Past the end with looping: the next loop's start follows.
    i = CurveFindKnot(c.Curve, 3.5f);
    EXPECT_TRUE(ConstructBSplineBuffers(1, &c.Curve, c.Curve, &c.Curve, 4, 4, 4, i, KB, CB, kp, cp, nullptr));
    // Knots after 4 come from the next loop shifted forward by 4, so 1 and 2 become 5 and 6.
    const float After[] = {1, 2, 3, 4, 5, 6};
    for (int s = 0; s < 6; ++s) EXPECT_EQ(KB[s], After[s]) << s;
    EXPECT_EQ(CB[3], 10.0f);

    // Inside: a plain curve is read in place.
    plain_curve Long(1, 1, {0, 1, 2, 3}, {0, 1, 2, 3});
    // The window fits inside the curve, so nothing is copied, and kp and cp point at knot and
    // control 2 of the vectors.
    EXPECT_FALSE(ConstructBSplineBuffers(1, nullptr, Long.Curve, nullptr, 3, 3, 3, 2, KB, CB, kp, cp, nullptr));
    EXPECT_EQ(kp, Long.Knots.data() + 2);
    EXPECT_EQ(cp, Long.Controls.data() + 2);
}

TEST(VarrowBSpline, QuantisedWindowIsCopiedAndExtrapolation)
{
    // Four knot keys, 0 to 192, then four controls; at 64 keys per second the knots are at 0, 1, 2
    // and 3.
    std::vector<uint16_t> e = {0, 64, 128, 192, 0, 100, 200, 300};
    float ScaleOffsets[] = {1.0f, 0.0f};
    curve_data_da_k16u_c16u r{};
    r.OneOverKnotScaleTrunc = 0x4280;
    r.ControlScaleOffsetCount = 2;
    r.ControlScaleOffsets = ScaleOffsets;
    r.KnotControlCount = 8;
    r.KnotsControls = e.data();
    curve2 c = CurveOf(r, CurveFormatDaK16uC16u, 1);
    float KB[BSplineKnotBufferSize], CB[BSplineControlBufferSize];
    const float *kp, *cp;
    // Returns false as in the in-place case, yet kp points into KB because the 16-bit keys are
    // converted there. KB[0] is knot 1 at 1.0, and CB[1] is knot 2's control, 200.
    EXPECT_FALSE(ConstructBSplineBuffers(1, nullptr, c, nullptr, 3, 3, 3, 2, KB, CB, kp, cp, nullptr));
    EXPECT_EQ(kp, KB + 1);
    EXPECT_EQ(KB[0], 1.0f);
    EXPECT_EQ(CB[1], 200.0f);

    // Degree 1 at t = 3.5 on knots 0..3: index 3, u = 1.5.
    float Out = 0;
    // Past the last knot, the line through knots 2 and 3 is extended: u = (3.5 - 2) / 1 = 1.5
    // gives 200 + 1.5 * 100 = 350.
    EvaluateCurveAtT(1, false, false, c, false, 3, 3.5f, &Out, nullptr);
    EXPECT_FLOAT_EQ(Out, 350.0f);

    // Degree 0 returns the control of the first knot after t.
    r.CurveDataHeader.Degree = 0;
    EvaluateCurveAtT(1, false, false, c, false, 3, 1.5f, &Out, nullptr);
    EXPECT_FLOAT_EQ(Out, 200.0f);
}

TEST(VarrowCurve, QuantisingEncoderRoundTrip)
{
    // Three knots, each one key plus two controls.
    std::vector<uint16_t> Entries(3 * 3);
    // Left at zero for the encoder to fill with two scales, then two offsets.
    float ScaleOffsets[4] = {};
    curve_data_da_k16u_c16u r{};
    r.ControlScaleOffsetCount = 4;
    r.ControlScaleOffsets = ScaleOffsets;
    r.KnotControlCount = int32_t(Entries.size());
    r.KnotsControls = Entries.data();
    curve2 c = CurveOf(r, CurveFormatDaK16uC16u, 2);
    const float Knots[3] = {0, 0.4f, 1.25f};
    const float Values[6] = {-1, 10, 0.5f, 20, 2, 10};
    CurveSetAllKnotValues(c, 3, 2, Knots, Values);
    ASSERT_EQ(CurveGetKnotCount(c), 3);
    float k[3], v[6];
    CurveExtractKnotValues(c, 0, 3, k, v, nullptr);
    // Knots stay within two key steps over the 1.25-second span. Controls stay within one step of
    // the first dimension's range of 3, and the second dimension's values 10, 20 and 10 sit on its
    // ends.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(k[i], Knots[i], 1.25f / 65535 * 2);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(v[i], Values[i], 3.0f / 65535);
    EXPECT_GT(Entries[2], 65000);            // the last knot lands just below the top of the range
    // Each offset is its dimension's minimum: -1 and 10.
    EXPECT_FLOAT_EQ(ScaleOffsets[2], -1.0f); // offsets follow the scales
    EXPECT_FLOAT_EQ(ScaleOffsets[3], 10.0f);

    // The 8-bit form in the same spirit.
    std::vector<uint8_t> Small(2 * 2);
    curve_data_da_k8u_c8u r8{};
    float ScaleOffsets8[2] = {};
    r8.ControlScaleOffsetCount = 2;
    r8.ControlScaleOffsets = ScaleOffsets8;
    r8.KnotControlCount = 4;
    r8.KnotsControls = Small.data();
    curve2 c8 = CurveOf(r8, CurveFormatDaK8uC8u, 1);
    const float Knots8[2] = {0, 2}, Values8[2] = {3, 5};
    CurveSetAllKnotValues(c8, 2, 1, Knots8, Values8);
    CurveExtractKnotValues(c8, 0, 2, k, v, nullptr);
    EXPECT_NEAR(k[1], 2.0f, 2.0f / 255 * 2);
    EXPECT_NEAR(v[1], 5.0f, 2.0f / 255);
    // Arrays too small for the request: nothing changes.
    CurveSetAllKnotValues(c8, 3, 1, Knots, Values);
    EXPECT_NEAR(v[1], 5.0f, 2.0f / 255);
}

TEST(VarrowCurve, FormatFromTypeDefinition)
{
    curve_data_d4n_k8u_c7u r{};
    r.CurveDataHeader.Format = 0;
    curve2 c{CurveDataD4nK8uC7uType, &r.CurveDataHeader};
    // Looks up the format number matching the curve's type and writes it into the header.
    CurveInitializeFormat(&c);
    EXPECT_EQ(r.CurveDataHeader.Format, 9);
    EXPECT_TRUE(CurveFormatIsInitializedCorrectly(c, true));
    EXPECT_EQ(CurveFindFormatFromDefinition(CurveDataD3I1K8uC8uType), 18);
    // For a type with no format record, CurveInitializeFormat writes 0xFF and the lookup returns
    // -1.
    c.CurveDataType = Curve2Type; // not a format record
    CurveInitializeFormat(&c);
    EXPECT_EQ(r.CurveDataHeader.Format, 0xFF);
    EXPECT_EQ(CurveFindFormatFromDefinition(Curve2Type), -1);
    EXPECT_STREQ(CurveTypeTable[7].Name, "DaK8uC8u");
}
