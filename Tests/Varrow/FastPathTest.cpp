// The per-frame fast paths against the general ones they stand in for: float-keyed curves
// sampled straight from their arrays, and bone world matrices built inline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AnimFixtures.h"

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

namespace {

// Tracks of their own knots and controls for the four-track paths: bone b's curves have degrees
// Degrees[b] (position, orientation); odd bones' orientation knots differ slightly from their
// position knots, so those tracks take the one-by-one path.
struct batch_tracks {
    static constexpr int KnotCount = 12;
    std::vector<std::vector<float>> Knots, OrientationKnots, Positions, Orientations;
    std::vector<curve_data_da_k32f_c32f> PositionRecords, OrientationRecords;
    std::vector<curve_data_da_identity> Identities;
    std::vector<transform_track> Tracks;
    std::vector<bound_transform_track> Bound;
    float Duration = 0;

    batch_tracks(const std::vector<std::pair<int, int>>& Degrees)
    {
        const size_t n = Degrees.size();
        Knots.resize(n);
        OrientationKnots.resize(n);
        Positions.resize(n);
        Orientations.resize(n);
        PositionRecords.resize(n);
        OrientationRecords.resize(n);
        Identities.resize(n);
        Tracks.resize(n);
        Bound.resize(n);
        std::mt19937 Random(unsigned(7 + n));
        std::uniform_real_distribution<float> Value(-1.5f, 1.5f), Step(0.05f, 0.25f);
        for (size_t b = 0; b < n; ++b) {
            float At = 0;
            for (int k = 0; k < KnotCount; ++k) Knots[b].push_back(At += Step(Random));
            OrientationKnots[b] = Knots[b];
            if (b % 2 == 1 && b > 4) OrientationKnots[b][5] += 0.01f;
            Duration = std::max(Duration, Knots[b].back());
            for (int k = 0; k < 3 * KnotCount; ++k) Positions[b].push_back(Value(Random));
            for (int k = 0; k < 4 * KnotCount; ++k) Orientations[b].push_back(Value(Random));
            transform_track& t = Tracks[b];
            CurveMakeStaticDaK32fC32f(&t.PositionCurve, &PositionRecords[b], KnotCount, Degrees[b].first, 3,
                                      Knots[b].data(), Positions[b].data());
            CurveMakeStaticDaK32fC32f(&t.OrientationCurve, &OrientationRecords[b], KnotCount, Degrees[b].second, 4,
                                      OrientationKnots[b].data(), Orientations[b].data());
            Identities[b].CurveDataHeader.Format = 2;
            Identities[b].Dimension = 9;
            t.ScaleShearCurve = curve2{CurveDataDaIdentityType, &Identities[b].CurveDataHeader};
            Bound[b] = bound_transform_track{};
            Bound[b].SourceTrack = &t;
            ComputeTrackFlags(Bound[b], &t);
            Bound[b].SourceTrackIndex = int16_t(b);
            Bound[b].QuaternionMode = uint8_t(b % 4);
            Bound[b].LODError = 1;
        }
    }
};

} // namespace

// Four plain pairs sampled together give, where they answer, the bits of sampling each track on
// its own; mixed degrees, fewer than four, windows crossing a looped end and the clock running
// on, jumping back and leaving the curves included.
TEST(VarrowFastPath, FourPairsEqualOneByOne)
{
    const std::vector<std::pair<int, int>> Degrees = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 3}, {2, 3}, {2, 3},
                                                      {2, 3}, {0, 2}, {0, 2}, {3, 0}, {3, 0}, {1, 1}, {2, 1}};
    batch_tracks Tracks(Degrees);
    std::vector<size_t> Pairs; // the tracks that make plain pairs
    for (size_t b = 0; b < Degrees.size(); ++b)
        if (Tracks.Bound[b].AscendingKnots & PairBit) Pairs.push_back(b);
    ASSERT_EQ(Pairs.size(), Degrees.size() - 5);
    for (bool Loop : {false, true}) {
        sample_context Context{};
        Context.LocalDuration = Tracks.Duration;
        Context.UnderflowLoop = Context.OverflowLoop = Loop;
        float t = -0.1f;
        for (int Frame = 0; Frame < 240; ++Frame) {
            t = Frame % 47 == 20 ? t * 0.4f : t + Tracks.Duration / 90;
            if (t > Tracks.Duration + 0.1f) t -= Tracks.Duration + 0.2f;
            Context.LocalClock = t;
            for (size_t First = 0; First < Pairs.size(); First += 4) {
                const int Count = int(std::min<size_t>(4, Pairs.size() - First) - (Frame % 5 == 0 ? 1 : 0));
                const plain_pair* Batch[4];
                uint16_t* Hints[4];
                for (int j = 0; j < Count; ++j) {
                    Batch[j] = &Tracks.Bound[Pairs[First + size_t(j)]].Pair;
                    Hints[j] = &Tracks.Bound[Pairs[First + size_t(j)]].KnotHint[0];
                }
                float Positions[4][4], Orientations[4][4];
                int Done[4];
                SamplePlainPairs(Count, Loop, t, Batch, Hints, Positions, Orientations, Done);
                for (int j = 0; j < Count; ++j) {
                    const size_t b = Pairs[First + size_t(j)];
                    SCOPED_TRACE(testing::Message() << "bone " << b << " t " << t << (Loop ? " looped" : ""));
                    float Position[3], Orientation[4];
                    const bool PositionDone =
                        SamplePlainCurveInside(3, false, Loop, Tracks.Tracks[b].PositionCurve, t, Position);
                    const bool OrientationDone =
                        SamplePlainCurveInside(4, true, Loop, Tracks.Tracks[b].OrientationCurve, t, Orientation);
                    ASSERT_EQ((PositionDone ? 1 : 0) | (OrientationDone ? 2 : 0), Done[j]);
                    if (PositionDone) {
                        ASSERT_TRUE(SameBits(Positions[j], Position, 3));
                    }
                    if (OrientationDone) {
                        ASSERT_TRUE(SameBits(Orientations[j], Orientation, 4));
                    }
                }
            }
        }
    }
}

// A control's tracks added to a pose in batches of four leave every entry with the bits, flags,
// weight and count of sampling and adding each track on its own, in every quaternion mode, for a
// first contribution and a second one.
TEST(VarrowFastPath, ControlInBatchesEqualsTrackByTrack)
{
    const std::vector<std::pair<int, int>> Degrees = {{1, 1}, {1, 1}, {2, 3}, {1, 1}, {1, 1}, {3, 3}, {3, 3},
                                                      {3, 3}, {3, 3}, {0, 2}, {1, 1}, {1, 1}, {2, 2}};
    batch_tracks Tracks(Degrees);
    animtest::test_skeleton Skeleton = animtest::Chain(int(Degrees.size()));
    const int32_t Bones = Skeleton.Skeleton.BoneCount;
    animation_binding Binding{};
    Binding.TrackBindingCount = Bones;
    Binding.TrackBindings = Tracks.Bound.data();
    controlled_animation State{};
    State.AnimationBinding = &Binding;
    local_pose* Batched = NewLocalPose(Bones);
    local_pose* OneByOne = NewLocalPose(Bones);
    for (bool Loop : {false, true}) {
        sample_context Context{};
        Context.LocalDuration = Tracks.Duration;
        Context.UnderflowLoop = Context.OverflowLoop = Loop;
        for (int Frame = 0; Frame < 120; ++Frame) {
            Context.LocalClock = float(Frame) * Tracks.Duration / 100 - 0.05f;
            BeginLocalPoseAccumulation(*Batched, 0, Bones, nullptr);
            BeginLocalPoseAccumulation(*OneByOne, 0, Bones, nullptr);
            for (float Weight : {0.6f, 0.4f}) {
                AccumulateControlledAnimation(State, Context, Weight, Skeleton.Skeleton, 0, Bones, *Batched, 0,
                                              nullptr);
                for (int32_t b = 0; b < Bones; ++b) {
                    transform T;
                    MakeIdentity(T);
                    SampleTrackUUULocal(Context, &Tracks.Tracks[size_t(b)], Tracks.Bound[size_t(b)], T);
                    AccumulateLocalTransform(*OneByOne, b, b, Weight, Skeleton.Skeleton,
                                             Tracks.Bound[size_t(b)].QuaternionMode, T);
                }
            }
            for (int32_t b = 0; b < Bones; ++b) {
                SCOPED_TRACE(testing::Message() << "bone " << b << " frame " << Frame << (Loop ? " looped" : ""));
                const local_pose_entry& a = Batched->Transforms[b];
                const local_pose_entry& e = OneByOne->Transforms[b];
                ASSERT_EQ(e.Transform.Flags, a.Transform.Flags);
                ASSERT_TRUE(SameBits(e.Transform.Position, a.Transform.Position, 16));
                ASSERT_EQ(e.Weight, a.Weight);
                ASSERT_EQ(e.Count, a.Count);
            }
        }
    }
    FreeLocalPose(Batched);
    FreeLocalPose(OneByOne);
}

// World matrices built four position-orientation bones at a time (parents inside and before the
// four) equal the bone-by-bone builder's bits; bones with a scale-shear or position only break the
// fours up.  The 4x3 product equals its element-by-element sums.
TEST(VarrowFastPath, FourBonesAtATimeEqualBoneByBone)
{
    std::mt19937 Random(12);
    std::uniform_real_distribution<float> Value(-1.2f, 1.2f);
    const int32_t Bones = 14;
    std::vector<std::pair<std::string, int>> Hierarchy;
    std::vector<transform> Rest;
    for (int32_t i = 0; i < Bones; ++i) {
        Hierarchy.push_back({"b" + std::to_string(i), i == 0 ? -1 : int(Random() % unsigned(i))});
        Rest.push_back(animtest::Identity());
    }
    animtest::test_skeleton Skeleton(Hierarchy, Rest);
    local_pose* Pose = NewLocalPose(Bones);
    for (int Case = 0; Case < 20; ++Case) {
        for (int32_t i = 0; i < Bones; ++i) {
            transform& T = Pose->Transforms[i].Transform;
            MakeIdentity(T);
            for (float& p : T.Position) p = Value(Random);
            for (float& q : T.Orientation) q = Value(Random);
            for (auto& Row : T.ScaleShear)
                for (float& s : Row) s = Value(Random);
            const int Kind = int(Random() % 8);
            T.Flags = Kind == 0   ? (PositionFlag | OrientationFlag | ScaleShearFlag)
                      : Kind == 1 ? PositionFlag
                      : Kind == 2 ? OrientationFlag
                                  : PositionFlag | OrientationFlag;
        }
        alignas(16) float Offset[16];
        for (float& o : Offset) o = Value(Random);
        Offset[3] = Offset[7] = Offset[11] = 0;
        Offset[15] = 1;
        world_pose* World = NewWorldPose(Bones);
        BuildWorldPose(Skeleton.Skeleton, 0, Bones, *Pose, Offset, *World);
        std::vector<float> Expected(16 * size_t(Bones));
        for (int32_t i = 0; i < Bones; ++i) {
            const int32_t p = Skeleton.Bones[size_t(i)].ParentIndex;
            BuildBoneWorldMatrix(Pose->Transforms[i].Transform, p >= 0 ? &Expected[16 * size_t(p)] : Offset,
                                 &Expected[16 * size_t(i)]);
            ASSERT_TRUE(SameBits(GetWorldPose4x4(*World, i), &Expected[16 * size_t(i)], 16)) << Case << " " << i;
            const float* a = reinterpret_cast<const float*>(Skeleton.Bones[size_t(i)].InverseWorldTransform);
            const float* w = &Expected[16 * size_t(i)];
            float Plain[16];
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    Plain[4 * r + c] = a[4 * r] * w[c] + a[4 * r + 1] * w[4 + c] + a[4 * r + 2] * w[8 + c];
            for (int c = 0; c < 3; ++c) Plain[12 + c] = a[12] * w[c] + a[13] * w[4 + c] + a[14] * w[8 + c] + w[12 + c];
            Plain[3] = Plain[7] = Plain[11] = 0;
            Plain[15] = 1;
            ASSERT_TRUE(SameBits(GetWorldPoseComposite4x4(*World, i), Plain, 16)) << Case << " " << i;
        }
        FreeWorldPose(World);
    }
    FreeLocalPose(Pose);
}

namespace {

// "Puppy": a skeleton of 23 bones and an animation whose tracks (bound by name, not in bone order)
// fall into kinds of the same knots and degrees: nine tracks of one knot array (some with their
// own copies of it), five of the same knots with other degrees, three of other knots; then tracks
// that no block takes (orientation knots unlike the position's, an animated scale-shear, a
// constant position), and bones with no track.
struct block_scene {
    static constexpr int Bones = 23, KnotCount = 12;
    animtest::test_skeleton Skeleton;
    std::string Name = "Puppy";
    model Model{};
    std::vector<float> Knots, OtherKnots;

    static animtest::test_skeleton MakeSkeleton()
    {
        std::mt19937 Random(31);
        std::vector<std::pair<std::string, int>> Hierarchy;
        std::vector<transform> Rest;
        for (int i = 0; i < Bones; ++i) {
            Hierarchy.push_back({"bone" + std::to_string(i), i == 0 ? -1 : int(Random() % unsigned(i))});
            Rest.push_back(animtest::RotationZ(0.2f * float(i), 1, 0.5f, 0));
        }
        return animtest::test_skeleton(Hierarchy, Rest);
    }

    block_scene() : Skeleton(MakeSkeleton())
    {
        Model.Name = &Name[0];
        Model.Skeleton = &Skeleton.Skeleton;
        MakeIdentity(Model.InitialPlacement);
        std::mt19937 Random(3);
        std::uniform_real_distribution<float> Step(0.05f, 0.15f);
        float At = 0, OtherAt = 0;
        for (int k = 0; k < KnotCount; ++k) {
            Knots.push_back(k == 0 ? 0 : At += Step(Random));
            OtherKnots.push_back(k == 0 ? 0 : OtherAt += Step(Random));
        }
        Knots.back() = OtherKnots.back() = 1;
    }

    // Seed varies the values, so two animations of the same shape differ.
    std::unique_ptr<animtest::test_animation> Animation(unsigned Seed) const
    {
        auto a = std::make_unique<animtest::test_animation>("Puppy", 1.0f, 20);
        std::mt19937 Random(Seed);
        std::uniform_real_distribution<float> Value(-1, 1);
        auto Values = [&](int Count) {
            std::vector<float> v(static_cast<size_t>(Count));
            for (float& x : v) x = Value(Random);
            return v;
        };
        // Track j animates bone Bone[j]; bones 4, 17 and 21 have none.
        const int Bone[20] = {22, 0, 5, 3, 9, 1, 2, 14, 6, 7, 8, 10, 11, 12, 13, 15, 16, 18, 19, 20};
        for (int j = 0; j < 20; ++j) {
            transform_track& t = a->Track(j, "bone" + std::to_string(Bone[j]));
            int Dp = 1, Dq = 1;
            std::vector<float> k = Knots;
            if (j >= 9 && j < 14) Dp = 2, Dq = 3;
            if (j >= 14 && j < 17) k = OtherKnots;
            if (j == 12) Dp = 0, Dq = 3;
            a->Curve(t.PositionCurve, Dp, 3, k, Values(3 * KnotCount));
            if (j == 17) k[4] += 0.01f;
            a->Curve(t.OrientationCurve, Dq, 4, k, Values(4 * KnotCount));
            if (j == 18) a->Curve(t.ScaleShearCurve, 1, 9, k, Values(9 * KnotCount));
            if (j == 19) a->Curve(t.PositionCurve, 0, 3, {0}, Values(3));
        }
        // Tracks 0 to 4 share one knot array; the rest of the first kind have copies of it.
        for (int j = 1; j < 5; ++j) {
            auto* p = const_cast<curve_data_da_k32f_c32f*>(CurveGetContentsOfDaK32fC32f(a->Tracks[0].PositionCurve));
            for (curve2* c : {&a->Tracks[size_t(j)].PositionCurve, &a->Tracks[size_t(j)].OrientationCurve})
                const_cast<curve_data_da_k32f_c32f*>(CurveGetContentsOfDaK32fC32f(*c))->Knots = p->Knots;
        }
        return a;
    }
};

} // namespace

// A model whose controls sample their tracks in blocks of four ends every frame with the local and
// world poses, bit for bit, of the same binding sampled bone by bone (which equals sampling each
// track on its own); two looping controls, one under a model mask, the clock running across the
// curves' looped ends and onto knots, the whole skeleton and a range of it; and after the binding
// is moved to another animation of the same shape.
TEST(VarrowFastPath, ModelSampledInBlocksEqualsGeneralPath)
{
    block_scene Scene;
    const int32_t Bones = block_scene::Bones;
    auto Walk = Scene.Animation(1), Run = Scene.Animation(2), Trot = Scene.Animation(3);
    model_instance* Instance = InstantiateModel(&Scene.Model);
    control* First = PlayControlledAnimation(0, Walk->Animation, *Instance);
    controlled_animation_builder* Builder = BeginControlledAnimation(0.3f, Run->Animation);
    SetTrackGroupTarget(*Builder, 0, *Instance);
    std::vector<float> MaskWeights(Bones, 1.0f);
    MaskWeights[3] = 0;
    MaskWeights[7] = 0.5f;
    MaskWeights[9] = 0.0005f;
    track_mask Mask{1.0f, Bones, MaskWeights.data()};
    SetTrackGroupModelMask(*Builder, 0, &Mask);
    control* Second = EndControlledAnimation(Builder);
    ASSERT_TRUE(First && Second);
    SetControlLoopCount(*First, 0);
    SetControlLoopCount(*Second, 0);
    SetControlWeight(*First, 0.7f);
    SetControlWeight(*Second, 0.45f);

    animation_binding* Bindings[2] = {GetFirstBindingForAnimation(&Walk->Animation),
                                      GetFirstBindingForAnimation(&Run->Animation)};
    ASSERT_TRUE(Bindings[0] && Bindings[1]);
    // Kinds of 9, 5 and 3 tracks: three blocks, two and one.
    EXPECT_EQ(Bindings[0]->BlockCount, 6);
    EXPECT_EQ(Bindings[0]->OtherBoneCount, Bones - 17);

    local_pose* InBlocks = NewLocalPose(Bones);
    local_pose* BoneByBone = NewLocalPose(Bones);
    world_pose* WorldInBlocks = NewWorldPose(Bones);
    world_pose* WorldBoneByBone = NewWorldPose(Bones);
    auto Compare = [&](int32_t FirstBone, int32_t Count, float Clock) {
        SetModelClock(*Instance, Clock);
        SampleModelAnimationsLODSparse(*Instance, FirstBone, Count, *InBlocks, 0, nullptr);
        int32_t Saved[2];
        for (int j = 0; j < 2; ++j) {
            Saved[j] = Bindings[j]->BlockCount;
            Bindings[j]->BlockCount = 0;
        }
        SampleModelAnimationsLODSparse(*Instance, FirstBone, Count, *BoneByBone, 0, nullptr);
        for (int j = 0; j < 2; ++j) Bindings[j]->BlockCount = Saved[j];
        for (int32_t b = FirstBone; b < FirstBone + Count; ++b) {
            SCOPED_TRACE(testing::Message() << "bone " << b << " clock " << Clock << " range " << FirstBone);
            const local_pose_entry& a = InBlocks->Transforms[b];
            const local_pose_entry& e = BoneByBone->Transforms[b];
            ASSERT_EQ(e.Transform.Flags, a.Transform.Flags);
            ASSERT_TRUE(SameBits(e.Transform.Position, a.Transform.Position, 16));
            ASSERT_EQ(e.Weight, a.Weight);
            ASSERT_EQ(e.Count, a.Count);
        }
        if (FirstBone == 0 && Count == Bones) {
            BuildWorldPose(Scene.Skeleton.Skeleton, 0, Bones, *InBlocks, nullptr, *WorldInBlocks);
            BuildWorldPose(Scene.Skeleton.Skeleton, 0, Bones, *BoneByBone, nullptr, *WorldBoneByBone);
            ASSERT_TRUE(SameBits(GetWorldPose4x4Array(*WorldInBlocks), GetWorldPose4x4Array(*WorldBoneByBone),
                                 16 * Bones));
            ASSERT_TRUE(SameBits(GetWorldPoseComposite4x4Array(*WorldInBlocks),
                                 GetWorldPoseComposite4x4Array(*WorldBoneByBone), 16 * Bones));
        }
    };
    auto Run200 = [&]() {
        for (int Frame = 0; Frame < 200; ++Frame) {
            float Clock = float(Frame) / 37;
            if (Frame % 50 == 49) Clock = 1 + Scene.Knots[5]; // on a knot, a loop on
            Compare(0, Bones, Clock);
            if (::testing::Test::HasFatalFailure()) return;
            if (Frame % 10 == 0) Compare(3, 12, Clock);
            if (::testing::Test::HasFatalFailure()) return;
        }
    };
    Run200();
    // The first binding's tracks now come from another animation's curves: its blocks with them.
    RemapAnimationBindingPointers(*Bindings[0], &Trot->Animation);
    EXPECT_EQ(Bindings[0]->BlockCount, 6);
    Run200();

    FreeWorldPose(WorldInBlocks);
    FreeWorldPose(WorldBoneByBone);
    FreeLocalPose(InBlocks);
    FreeLocalPose(BoneByBone);
    FreeControl(First);
    FreeControl(Second);
    FreeModelInstance(Instance);
}
