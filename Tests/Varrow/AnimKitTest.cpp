// Mirroring, periodic-loop root motion and basis conversion of played animations.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimFixtures.h"
#include "VarrowAnimBinding.h"
#include "VarrowAnimKit.h"
#include "VarrowAnimRootMotion.h"
#include "VarrowControl.h"

using namespace varrow;
using namespace animtest;

namespace {

// The pose has room for 8 bones, so a skeleton used here must have at most 8.
struct scene {
    test_skeleton Skeleton;
    std::string Name = "Puppy";
    model Model{};
    local_pose* Pose = NewLocalPose(8);
    scene(const std::vector<std::pair<std::string, int>>& Hierarchy, const std::vector<transform>& Rest)
        : Skeleton(Hierarchy, Rest)
    {
        Model.Name = &Name[0];
        Model.Skeleton = &Skeleton.Skeleton;
        MakeIdentity(Model.InitialPlacement);
    }
    ~scene() { FreeLocalPose(Pose); }
    void Sample(model_instance& i, float Clock)
    {
        // Samples every bone of the skeleton at the given clock into Pose, which Local then reads.
        SetModelClock(i, Clock);
        SampleModelAnimationsLODSparse(i, 0, Skeleton.Skeleton.BoneCount, *Pose, 0, nullptr);
    }
    const transform& Local(int Bone) { return Pose->Transforms[Bone].Transform; }
};

// Same rotation: q and -q.
void ExpectSameRotation(const float* a, const float* b)
{
    // q and -q describe the same rotation, so for unit quaternions |dot| = 1 means equal
    // rotations.
    const float Dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    EXPECT_NEAR(std::fabs(Dot), 1.0f, 1e-5f) << a[0] << " " << a[1] << " " << a[2] << " " << a[3] << " vs " << b[0]
                                             << " " << b[1] << " " << b[2] << " " << b[3];
}

// The axis must be unit length for the result to be a unit quaternion.
std::vector<float> QuaternionAxis(float x, float y, float z, float Radians)
{
    const float s = std::sin(Radians / 2);
    return {x * s, y * s, z * s, std::cos(Radians / 2)};
}

} // namespace

TEST(VarrowMirror, TransformReflectsAcrossThePlane)
{
    const mirror_specification Spec{0, 0, nullptr};
    transform t;
    MakeIdentity(t);
    t.Position[0] = 1;
    t.Position[1] = 2;
    auto q = QuaternionAxis(0, 0, 1, 0.5f); // about z
    // 16 bytes are the four floats x, y, z, w.
    std::memcpy(t.Orientation, q.data(), 16);
    t.ScaleShear[0][1] = 0.25f;
    t.ScaleShear[1][2] = 0.5f;
    // The flags are recomputed so they match the position, orientation and shear set above.
    ResetTransformFlags(t);
    MirrorTransform(Spec, t);
    // Mirror across x = 0: x flips, a turn about z runs the other way, shear coupling x flips.
    EXPECT_FLOAT_EQ(t.Position[0], -1);
    EXPECT_FLOAT_EQ(t.Position[1], 2);
    const auto Expected = QuaternionAxis(0, 0, 1, -0.5f);
    ExpectSameRotation(t.Orientation, Expected.data());
    // Shear coupling x with y flips sign, while shear between y and z is left unchanged.
    EXPECT_FLOAT_EQ(t.ScaleShear[0][1], -0.25f);
    EXPECT_FLOAT_EQ(t.ScaleShear[1][2], 0.5f);
    // A reflection of the reflection is the original.
    MirrorTransform(Spec, t);
    EXPECT_FLOAT_EQ(t.Position[0], 1);
    ExpectSameRotation(t.Orientation, q.data());

    // A pose: partners swap and reflect; a bone masked out keeps its transform.
    transform Pose[3] = {Translation(1, 0, 0), Translation(2, 0, 0), Translation(3, 0, 0)};
    // Bone 0 is its own partner, and bones 1 and 2 swap. Bone 2 has weight 0, so it keeps 3, bone
    // 1 receives bone 2's 3 reflected to -3, and bone 0 reflects itself to -1.
    const int32_t Partners[3] = {0, 2, 1};
    const mirror_specification PoseSpec{0, 3, Partners};
    float Weights[3] = {1, 1, 0};
    const track_mask Mask{1, 3, Weights};
    MaskedMirrorPoseTransforms(PoseSpec, 3, Pose, &Mask);
    EXPECT_FLOAT_EQ(Pose[0].Position[0], -1);
    EXPECT_FLOAT_EQ(Pose[1].Position[0], -3);
    EXPECT_FLOAT_EQ(Pose[2].Position[0], 3);
}

TEST(VarrowMirror, PlayedAnimationSwapsPartnersAndReflects)
{
    // Root, and two children on either side of the x = 0 plane.
    scene s({{"Root", -1}, {"Left", 0}, {"Right", 0}}, {Identity(), Translation(1, 0, 0), Translation(-1, 0, 0)});
    test_animation a("Puppy", 1, 2);
    transform_track& Root = a.Track(0, "Root");
    // Degree 1 between knots 0 and 1 runs from (0, 0, 0) to (2, 1, 0), so at clock 1 the root is
    // at (2, 1, 0).
    a.Curve(Root.PositionCurve, 1, 3, {0, 1}, {0, 0, 0, 2, 1, 0});
    transform_track& Left = a.Track(1, "Left");
    const auto Turn = QuaternionAxis(0, 0, 1, 0.6f);
    std::vector<float> Keys = {0, 0, 0, 1};
    Keys.insert(Keys.end(), Turn.begin(), Turn.end());
    // Left's orientation goes from identity at time 0 to a 0.6 radian turn about z at time 1. Its
    // position below stays at (1, 0.5, 0).
    a.Curve(Left.OrientationCurve, 1, 4, {0, 1}, Keys);
    a.Curve(Left.PositionCurve, 0, 3, {0}, {1, 0.5f, 0});

    model_instance* i = InstantiateModel(&s.Model);
    controlled_animation_builder* b = BeginControlledAnimation(0, a.Animation);
    ASSERT_NE(b, nullptr);
    SetTrackGroupTarget(*b, 0, *i);
    const int32_t Partners[3] = {0, 2, 1};
    const mirror_specification Spec{0, 3, Partners};
    SetTrackGroupMirrorSpecification(*b, 5, &Spec); // out of range: nothing
    SetTrackGroupMirrorSpecification(*b, 0, &Spec);
    // Setting a specification on a targeted group gives the instance a mirror cache.
    ASSERT_NE(i->MirrorTransformCache, nullptr);
    control* c = EndControlledAnimation(b);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(ControlIsMirrored(*c));

    s.Sample(*i, 1.0f);
    // Root: its own track mirrored: (2, 1, 0) becomes (-2, 1, 0).
    EXPECT_NEAR(s.Local(0).Position[0], -2, 1e-5f);
    EXPECT_NEAR(s.Local(0).Position[1], 1, 1e-5f);
    // Right takes Left's animated transform mirrored; Left takes Right's rest transform mirrored.
    EXPECT_NEAR(s.Local(2).Position[0], -1, 1e-5f);
    EXPECT_NEAR(s.Local(2).Position[1], 0.5f, 1e-5f);
    const auto Mirrored = QuaternionAxis(0, 0, 1, -0.6f);
    ExpectSameRotation(s.Local(2).Orientation, Mirrored.data());
    // Left gets Right's rest offset (-1, 0, 0) reflected to (1, 0, 0) with an identity rotation,
    // so w squared is 1.
    EXPECT_NEAR(s.Local(1).Position[0], 1, 1e-5f);
    EXPECT_NEAR(s.Local(1).Orientation[3] * s.Local(1).Orientation[3], 1, 1e-5f);

    // Without a mirror set on its track group the same animation plays unmirrored.
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
    i = InstantiateModel(&s.Model);
    c = PlayControlledAnimation(0, a.Animation, *i);
    EXPECT_FALSE(ControlIsMirrored(*c));
    s.Sample(*i, 1.0f);
    EXPECT_NEAR(s.Local(0).Position[0], 2, 1e-5f);
    ExpectSameRotation(s.Local(1).Orientation, Turn.data());
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
}

TEST(VarrowMirror, SpecificationNeedsAnInstance)
{
    test_animation a("Puppy", 1, 1);
    controlled_animation_builder* b = BeginControlledAnimation(0, a.Animation);
    // Without SetTrackGroupTarget there is no instance, and the specification is not stored.
    const mirror_specification Spec{1, 0, nullptr};
    SetTrackGroupMirrorSpecification(*b, 0, &Spec);
    EXPECT_EQ(b->Tracks[0].MirrorSpecification, nullptr);
    control* c = EndControlledAnimation(b);
    ASSERT_NE(c, nullptr); // a builder without targets still makes a control
    FreeControl(c);
}

TEST(VarrowRootMotion, PeriodicLoopFollowsItsHelix)
{
    scene s({{"Root", -1}}, {Identity()});
    test_animation a("Puppy", 2, 1);
    a.Track(0, "Root");
    a.Group.AccumulationFlags = 1;
    a.Group.LoopTranslation[0] = 100; // not used while a periodic loop is set
    periodic_loop Loop{};
    Loop.Radius = 2;
    // At the first step, 1 second elapsed gives an angle of 0.5, T = (2 sin 0.5, 2 (1 - cos 0.5),
    // 0.25) = (0.959, 0.245, 0.25), and R = (0, 0, 0.5).
    Loop.dAngle = 0.5f; // radians per second
    Loop.dZ = 0.25f;    // along the axis per second
    Loop.BasisX[0] = 1;
    Loop.BasisY[1] = 1;
    Loop.Axis[2] = 1;
    a.Group.PeriodicLoop = &Loop;
    model_instance* i = InstantiateModel(&s.Model);
    control* c = PlayControlledAnimation(0, a.Animation, *i);
    SetControlLoopCount(*c, 0);
    struct step {
        float Clock, Elapsed;
    };
    for (const step& St : {step{1.0f, 1.0f}, step{1.5f, 0.5f}}) {
        SetModelClock(*i, St.Clock);
        float T[3], R[3];
        GetRootMotionVectors(*i, St.Elapsed, T, R, false);
        const float Angle = 0.5f * St.Elapsed;
        EXPECT_NEAR(T[0], 2 * std::sin(Angle), 1e-5f) << St.Clock;
        EXPECT_NEAR(T[1], 2 * (1 - std::cos(Angle)), 1e-5f) << St.Clock;
        EXPECT_NEAR(T[2], 0.25f * St.Elapsed, 1e-5f) << St.Clock;
        EXPECT_NEAR(R[0], 0, 1e-6f);
        EXPECT_NEAR(R[1], 0, 1e-6f);
        EXPECT_NEAR(R[2], Angle, 1e-6f) << St.Clock;
        // Asking for the inverse flips the sign of the rotation.
        GetRootMotionVectors(*i, St.Elapsed, T, R, true);
        EXPECT_NEAR(R[2], -Angle, 1e-6f);
    }
    // Without the periodic loop the loop translation applies again.
    a.Group.PeriodicLoop = nullptr;
    float T[3], R[3];
    GetRootMotionVectors(*i, 0.5f, T, R, false);
    // The loop translation of 100 over a 2 second duration moves 100 x 0.5 / 2 = 25 in half a
    // second.
    EXPECT_NEAR(T[0], 100 * 0.5f / 2, 1e-4f);
    EXPECT_NEAR(R[2], 0, 1e-6f);
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
}

TEST(VarrowBasis, RebasedTracksFollowTheTargetBasis)
{
    scene s({{"Root", -1}, {"Child", 0}}, {Identity(), Translation(1, 0, 0)});
    test_animation a("Puppy", 1, 2);
    a.Curve(a.Track(0, "Root").PositionCurve, 0, 3, {0}, {1, 0, 0});
    a.Curve(a.Track(1, "Child").PositionCurve, 0, 3, {0}, {0, 1, 0});
    // The animation was made for a model turned a quarter about z and moved along x.
    model From{}, To{};
    // The source basis is a quarter turn about z followed by +5 along x; the target basis is
    // identity.
    From.InitialPlacement = RotationZ(float(M_PI / 2), 5, 0, 0);
    MakeIdentity(To.InitialPlacement);

    model_instance* i = InstantiateModel(&s.Model);
    controlled_animation_builder* b = BeginControlledAnimation(0, a.Animation);
    SetTrackGroupTarget(*b, 0, *i);
    SetTrackGroupBasisTransform(*b, 0, &From, &To);
    control* c = EndControlledAnimation(b);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(ControlIsRetargeted(*c));
    s.Sample(*i, 0.5f);
    // Root: C x T x inverse(L) with C = quarter turn then +5 x: (1, 0, 0) -> (0, 1, 0) + (5, 0, 0).
    EXPECT_NEAR(s.Local(0).Position[0], 5, 1e-5f);
    EXPECT_NEAR(s.Local(0).Position[1], 1, 1e-5f);
    // Child: L x T x inverse(L): its offset turns with the basis, no translation added.
    EXPECT_NEAR(s.Local(1).Position[0], -1, 1e-5f);
    EXPECT_NEAR(s.Local(1).Position[1], 0, 1e-5f);
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);

    // Equal bases: no retargeter, the tracks play as stored.
    i = InstantiateModel(&s.Model);
    c = PlayControlledAnimation(0, a.Animation, *i);
    EXPECT_FALSE(ControlIsRetargeted(*c));
    s.Sample(*i, 0.5f);
    EXPECT_NEAR(s.Local(0).Position[0], 1, 1e-5f);
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
}

namespace {
allocate_callback PreviousAllocate = nullptr;
// Only allocations exactly the size of a retargeter fail, and any other allocation of that size
// fails too; every other request goes to the saved callback.
void* FailRetargeters(const char* File, int32_t Line, int32_t Alignment, size_t Size)
{
    if (Size == sizeof(retargeter)) return nullptr;
    return PreviousAllocate(File, Line, Alignment, Size);
}
std::vector<std::string> Warnings;
void CollectWarnings(log_message_type Type, const char*, const char* Message)
{
    // Messages of other types are dropped.
    if (Type == WarningLogMessage) Warnings.push_back(Message);
}
} // namespace

TEST(VarrowBasis, NoMemoryForRebasingWarnsAndPlaysUnrebased)
{
    scene s({{"Root", -1}}, {Identity()});
    test_animation a("Puppy", 1, 1);
    a.Curve(a.Track(0, "Root").PositionCurve, 0, 3, {0}, {1, 0, 0});
    model From{};
    From.InitialPlacement = Translation(5, 0, 0);
    model_instance* i = InstantiateModel(&s.Model);
    controlled_animation_builder* b = BeginControlledAnimation(0, a.Animation);
    SetTrackGroupTarget(*b, 0, *i);
    SetTrackGroupBasisTransform(*b, 0, &From, &s.Model);
    Warnings.clear();
    SetLogCallback(CollectWarnings);
    // The old callback is saved before the swap and restored right after EndControlledAnimation,
    // so only that call sees failing allocations.
    PreviousAllocate = AllocateCallback;
    AllocateCallback = FailRetargeters;
    control* c = EndControlledAnimation(b);
    AllocateCallback = PreviousAllocate;
    SetLogCallback(nullptr);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], "Out of memory for rebasing track group \"Puppy\".");
    EXPECT_FALSE(ControlIsRetargeted(*c));
    s.Sample(*i, 0.5f);
    // The track plays as stored, at x = 1, without the +5 from the source basis.
    EXPECT_NEAR(s.Local(0).Position[0], 1, 1e-5f);
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
}
