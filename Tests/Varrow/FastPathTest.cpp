// The per-frame fast paths against the general ones they stand in for: float-keyed curves
// sampled straight from their arrays, and bone world matrices built inline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Varrow/VarrowTransform.h"
#include "VarrowAnimBinding.h"
#include "VarrowBSpline.h"
#include "VarrowCurveFormats.h"
#include "VarrowPose.h"

using namespace varrow;

namespace {

bool SameBits(const float* a, const float* b, int Count)
{
    return std::memcmp(a, b, sizeof(float) * size_t(Count)) == 0;
}

} // namespace

// Every degree, dimension, normalisation and loop setting; uneven knots; times across the
// curve, on knots, before it and past it. Where the fast path answers, it must equal the
// general path (window assembly, then the evaluator table) bit for bit; where it declines,
// the general path is what runs.
TEST(VarrowFastPath, PlainCurveEqualsGeneralPathBitForBit)
{
    std::mt19937 Random(17);
    std::uniform_real_distribution<float> Value(-2.0f, 2.0f), Step(0.02f, 0.3f);
    for (int Degree = 0; Degree <= 3; ++Degree) {
        for (int Dimension : {3, 4, 9}) {
            for (bool Normalize : {false, true}) {
                for (bool Loop : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "degree " << Degree << " dimension " << Dimension
                                                    << (Normalize ? " normalised" : "") << (Loop ? " looped" : ""));
                    const int KnotCount = 12;
                    std::vector<float> Knots(KnotCount), Controls(size_t(KnotCount * Dimension));
                    float t = 0;
                    for (float& k : Knots) k = (t += Step(Random));
                    for (float& c : Controls) c = Value(Random);
                    curve_data_da_k32f_c32f Record{};
                    curve2 Curve{};
                    CurveMakeStaticDaK32fC32f(&Curve, &Record, KnotCount, Degree, Dimension, Knots.data(),
                                              Controls.data());
                    const float Duration = Knots.back();
                    int Fast = 0;
                    for (int s = -3; s <= 203; ++s) {
                        const float At = s == 203 ? Knots[5] : Duration * float(s) / 200.0f;
                        float Quick[9], General[9];
                        std::memset(Quick, 0x7F, sizeof(Quick));
                        if (!SamplePlainCurveInside(Dimension, Normalize, Loop, Curve, At, Quick)) continue;
                        ++Fast;
                        EvaluateCurveAtKnotIndex(Dimension, Normalize, Loop, Curve, Loop, Duration,
                                                 FindKnot(KnotCount, Knots.data(), At), At, General,
                                                 Dimension == 4 ? CurveIdentityOrientation : nullptr);
                        EXPECT_TRUE(SameBits(Quick, General, Dimension)) << "at t = " << At;
                        // Left unnormalised and finished by the caller: the same bits.
                        float Deferred[9];
                        bool Unnormalised = false;
                        ASSERT_TRUE(SamplePlainCurveInside(Dimension, Normalize, Loop, Curve, At, Deferred, nullptr,
                                                           &Unnormalised));
                        EXPECT_EQ(Unnormalised, Normalize && Dimension == 4 && Degree > 0);
                        if (Unnormalised) NormalizeQuaternionLength(Deferred);
                        EXPECT_TRUE(SameBits(Deferred, General, Dimension)) << "deferred, at t = " << At;
                    }
                    // The fast path declines only the 3-vector and 9-vector normalised cases above degree 0.
                    if (Normalize && Dimension != 4 && Degree > 0)
                        EXPECT_EQ(Fast, 0);
                    else
                        EXPECT_GT(Fast, 50); // the windows near the ends take the general path
                }
            }
        }
    }
}

// Curves the fast path is not for leave Result alone and report false.
TEST(VarrowFastPath, PlainCurveDeclinesOtherCurves)
{
    float Knots[1] = {0}, Controls[4] = {0, 0, 0, 1};
    curve_data_da_k32f_c32f Constant{};
    curve2 One{};
    CurveMakeStaticDaK32fC32f(&One, &Constant, 1, 1, 4, Knots, Controls);
    curve_data_da_identity Identity{};
    Identity.CurveDataHeader.Format = CurveFormatDaIdentity;
    curve2 None{};
    SetCurveData(None, nullptr, &Identity);
    float Out[4] = {5, 5, 5, 5};
    EXPECT_FALSE(SamplePlainCurveInside(4, true, false, One, 0.5f, Out));
    EXPECT_FALSE(SamplePlainCurveInside(4, true, false, None, 0.5f, Out));
    EXPECT_EQ(Out[0], 5);
}

// The inline world-matrix builders against the composite matrix and the 4x3 product, for
// every flag combination that reaches them, including a result written over its parent.
TEST(VarrowFastPath, InlineWorldMatrixEqualsCompositeTimesParent)
{
    std::mt19937 Random(4);
    std::uniform_real_distribution<float> Value(-1.5f, 1.5f);
    for (int Case = 0; Case < 200; ++Case) {
        transform T;
        MakeIdentity(T);
        for (float& p : T.Position) p = Value(Random);
        float L = 0;
        for (float& q : T.Orientation) {
            q = Value(Random);
            L += q * q;
        }
        for (float& q : T.Orientation) q /= std::sqrt(L);
        const bool Full = Case % 2 == 0;
        if (Full)
            for (auto& Row : T.ScaleShear)
                for (float& s : Row) s = Value(Random);
        T.Flags = PositionFlag | OrientationFlag | (Full ? ScaleShearFlag : 0u);
        alignas(16) float Parent[16];
        for (float& p : Parent) p = Value(Random);
        Parent[3] = Parent[7] = Parent[11] = 0;
        Parent[15] = 1;
        alignas(16) float Composite[16], Expected[16], Result[16];
        BuildCompositeTransform4x4(T, Composite);
        ColumnMatrixMultiply4x3(Expected, Composite, Parent);
        BuildBoneWorldMatrix(T, Parent, Result);
        EXPECT_TRUE(SameBits(Result, Expected, 16)) << "case " << Case;
        BuildBoneWorldMatrix(T, Parent, Parent); // in place
        EXPECT_TRUE(SameBits(Parent, Expected, 16)) << "case " << Case << " in place";
    }
}

// The hinted knot search gives the plain search's answer from any hint, for knots that never
// descend in the search's bit order: repeated knots, negative times (they sort last), times
// before, on, between and past the knots, and the hint it leaves is that answer.
TEST(VarrowFastPath, HintedKnotSearchEqualsPlainSearch)
{
    const std::vector<std::vector<float>> Tables = {
        {0, 1, 2, 3}, {0, 0.25f, 0.25f, 0.25f, 0.5f, 1}, {0, 0}, {0.5f, 2, 7, 7.5f}};
    const float Times[] = {-1, -0.0f, 0, 0.1f, 0.25f, 0.3f, 0.5f, 1, 1.5f, 2, 2.5f, 3, 7, 7.25f, 7.5f, 9};
    for (const std::vector<float>& Knots : Tables) {
        const int Count = int(Knots.size());
        for (int Start = 0; Start <= Count; ++Start) {
            for (float t : Times) {
                uint16_t Hint = uint16_t(Start);
                const int Expected = FindKnot(Count, Knots.data(), t);
                EXPECT_EQ(FindKnotFromHint(Count, Knots.data(), t, &Hint), Expected) << "t " << t << " hint " << Start;
                EXPECT_EQ(Hint, Expected);
            }
        }
    }
}

// With a hint carried from sample to sample, a clock running forward, jumping back and
// wrapping still samples exactly as without one.
TEST(VarrowFastPath, PlainCurveWithHintEqualsWithout)
{
    std::vector<float> Knots(31), Controls(31 * 4);
    for (int k = 0; k < 31; ++k) Knots[size_t(k)] = float(k) / 30.0f;
    for (size_t i = 0; i < Controls.size(); ++i) Controls[i] = std::sin(float(i));
    for (int Degree = 0; Degree <= 3; ++Degree) {
        curve_data_da_k32f_c32f Record{};
        curve2 Curve{};
        CurveMakeStaticDaK32fC32f(&Curve, &Record, 31, Degree, 4, Knots.data(), Controls.data());
        uint16_t Hint = 0;
        float t = 0;
        for (int Frame = 0; Frame < 400; ++Frame) {
            t = Frame % 97 == 50 ? t * 0.25f : t + 1.0f / 60;
            if (t > 1) t -= 1;
            float WithHint[4], Without[4];
            const bool a = SamplePlainCurveInside(4, true, true, Curve, t, WithHint, &Hint);
            const bool b = SamplePlainCurveInside(4, true, true, Curve, t, Without);
            ASSERT_EQ(a, b);
            if (a) {
                EXPECT_TRUE(SameBits(WithHint, Without, 4)) << "degree " << Degree << " t " << t;
            }
        }
    }
}

// A track whose position and orientation knots are the same values samples both with one knot
// search: the same bits, flags and deferred normalisation as sampling them one by one, for every
// pair of degrees, looped or not, with the clock running on, jumping back and leaving the curve.
TEST(VarrowFastPath, PositionAndOrientationWithOneSearchEqualOneByOne)
{
    const int KnotCount = 14;
    std::mt19937 Random(5);
    std::uniform_real_distribution<float> Value(-2.0f, 2.0f), Step(0.02f, 0.3f);
    std::vector<float> Knots(KnotCount), Copy, Other, PositionControls(3 * KnotCount), OrientationControls(4 * KnotCount);
    float At = 0;
    for (float& k : Knots) k = (At += Step(Random));
    Copy = Knots;
    Other = Knots;
    Other[6] += 0.01f;
    for (float& c : PositionControls) c = Value(Random);
    for (float& c : OrientationControls) c = Value(Random);
    const float Duration = Knots.back();
    for (int Case = 0; Case < 2; ++Case) {
        for (int PositionDegree = 0; PositionDegree <= 3; ++PositionDegree) {
            for (int OrientationDegree = 0; OrientationDegree <= 3; ++OrientationDegree) {
                for (bool Loop : {false, true}) {
                    SCOPED_TRACE(testing::Message() << (Case ? "other knots" : "same knots") << " degrees "
                                                    << PositionDegree << "/" << OrientationDegree
                                                    << (Loop ? " looped" : ""));
                    curve_data_da_k32f_c32f PositionRecord{}, OrientationRecord{};
                    transform_track Track{};
                    CurveMakeStaticDaK32fC32f(&Track.PositionCurve, &PositionRecord, KnotCount, PositionDegree, 3,
                                              Knots.data(), PositionControls.data());
                    CurveMakeStaticDaK32fC32f(&Track.OrientationCurve, &OrientationRecord, KnotCount,
                                              OrientationDegree, 4, Case ? Other.data() : Copy.data(),
                                              OrientationControls.data());
                    bound_transform_track Together{};
                    Together.SourceTrack = &Track;
                    ComputeTrackFlags(Together, &Track);
                    EXPECT_EQ((Together.AscendingKnots & SameKnotsBit) != 0, Case == 0);
                    bound_transform_track OneByOne = Together;
                    OneByOne.AscendingKnots = uint8_t(OneByOne.AscendingKnots & ~SameKnotsBit);
                    sample_context Context{};
                    Context.LocalDuration = Duration;
                    Context.UnderflowLoop = Context.OverflowLoop = Loop;
                    float t = -0.2f;
                    for (int Frame = 0; Frame < 300; ++Frame) {
                        t = Frame % 61 == 30 ? t * 0.3f : t + Duration / 100;
                        if (t > Duration + 0.2f) t -= Duration + 0.4f;
                        if (Frame == 299) t = Knots[7]; // on a knot
                        Context.LocalClock = t;
                        for (bool Defer : {false, true}) {
                            transform a, b;
                            MakeIdentity(a);
                            MakeIdentity(b);
                            a.Flags = b.Flags = 0;
                            bool UnnormalisedA = false, UnnormalisedB = true;
                            SampleTrackUUULocalDeferred(Context, &Track, Together, a,
                                                        Defer ? &UnnormalisedA : nullptr);
                            SampleTrackUUULocalDeferred(Context, &Track, OneByOne, b,
                                                        Defer ? &UnnormalisedB : nullptr);
                            ASSERT_TRUE(SameBits(a.Position, b.Position, 3)) << "t " << t;
                            ASSERT_TRUE(SameBits(a.Orientation, b.Orientation, 4)) << "t " << t;
                            ASSERT_TRUE(SameBits(ScaleShearOf(a), ScaleShearOf(b), 9)) << "t " << t;
                            ASSERT_EQ(a.Flags, b.Flags);
                            if (Defer) {
                                ASSERT_EQ(UnnormalisedA, UnnormalisedB) << "t " << t;
                            }
                        }
                    }
                }
            }
        }
    }
}
