// Track sampling, animation bindings and their cache, and controlled animation on instances.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AnimFixtures.h"
#include "VarrowAnimBinding.h"
#include "VarrowAnimLOD.h"
#include "VarrowAnimRootMotion.h"
#include "VarrowControl.h"
#include "VarrowCurveFormats.h"

using namespace varrow;
using namespace animtest;

namespace {

// Shared fixture for the tests. It holds a three-bone chain skeleton, a model named "Puppy" on
// that skeleton, and one local pose and one world pose of 60 transforms each, which every call to
// Sample fills. Model.Name and Model.Skeleton point into members of this object, so the scene must
// outlive every instance and binding made from Model.
struct scene {
    test_skeleton Skeleton = Chain(3);
    std::string Name = "Puppy";
    model Model{};
    // Sixty transforms is more than the chain's three bones; Sample only fills the first BoneCount
    // entries.
    local_pose* Pose = NewLocalPose(60);
    world_pose* World = NewWorldPose(60);
    scene()
    {
        Model.Name = &Name[0];
        Model.Skeleton = &Skeleton.Skeleton;
        MakeIdentity(Model.InitialPlacement);
    }
    ~scene()
    {
        FreeLocalPose(Pose);
        FreeWorldPose(World);
    }
    // Sets the instance clock and then samples every skeleton bone into Pose. It then composes
    // World from Pose with no offset matrix, so both poses describe the same clock. Tests read the
    // result through Local.
    void Sample(model_instance& i, float Clock)
    {
        SetModelClock(i, Clock);
        SampleModelAnimationsLODSparse(i, 0, Skeleton.Skeleton.BoneCount, *Pose, 0, nullptr);
        BuildWorldPose(Skeleton.Skeleton, 0, Skeleton.Skeleton.BoneCount, *Pose, nullptr, *World);
    }
    // The returned reference points into Pose, so the next Sample overwrites what it refers to.
    const transform& Local(int Bone) { return Pose->Transforms[Bone].Transform; }
};

// "Puppy": bone1 turns from its rest orientation by 90 degrees about z over one second.
struct turning : test_animation {
    // The group is named in lower case while the model is "Puppy", so playing it needs a name
    // match that ignores case. Track 0 gets no curves. Track 1 gets a constant position of (1, 0,
    // 0): degree 0, one knot at 0, dimension 3. Its orientation is degree 1 with knots 0 and 1.
    turning() : test_animation("puppy", 1.0f, 2)
    {
        Track(0, "bone0");
        transform_track& t = Track(1, "bone1");
        Curve(t.PositionCurve, 0, 3, {0}, {1, 0, 0});
        std::vector<float> q = QuaternionZ(0);
        std::vector<float> r = QuaternionZ(float(M_PI / 2));
        // Appending the second quaternion gives eight floats, one 4-vector per knot: identity at 0
        // and a quarter turn about z at 1.
        q.insert(q.end(), r.begin(), r.end());
        Curve(t.OrientationCurve, 1, 4, {0, 1}, q);
    }
};

// A group that sets bone1's position to a constant.
struct placing : test_animation {
    // The group name matches the model exactly. It has a single track, bound to bone1 by name,
    // whose only curve is the constant position (x, y, 0).
    placing(float x, float y) : test_animation("Puppy", 1.0f, 1)
    {
        transform_track& t = Track(0, "bone1");
        Curve(t.PositionCurve, 0, 3, {0}, {x, y, 0});
    }
};

// Returns a snapshot of the cache counters. They are global and build up across tests, so the
// tests compare the difference from an earlier snapshot.
animation_binding_cache_status Status()
{
    animation_binding_cache_status s;
    GetAnimationBindingCacheStatus(s);
    return s;
}

// Walks the global control list by pointer identity. The tests use it to see whether freeing an
// instance also freed a control that was marked to free once unused.
bool OnGlobalList(control* c)
{
    for (control* i = GetGlobalControlsBegin(); i != GetGlobalControlsEnd(); i = GetGlobalNextControl(i))
        if (i == c) return true;
    return false;
}

} // namespace

TEST(VarrowAnimation, RotatingBoneTurnsTheXAxis)
{
    scene s;
    turning a;
    model_instance* i = InstantiateModel(&s.Model);
    // The control starts at clock 10 and runs the animation's one-second duration once.
    control* c = PlayControlledAnimation(10.0f, a.Animation, *i); // group name matched without case
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GetControlLocalDuration(*c), 1.0f);
    EXPECT_EQ(GetControlLoopCount(*c), 1);
    s.Sample(*i, 10.5f);
    // At clock 10.5 the local clock is 0.5, halfway between identity and a quarter turn.
    // Normalising the midpoint of (0,0,0,1) and (0,0,0.707,0.707) gives (0,0,0.383,0.924), and its
    // z part 0.383 equals sin(pi/8), the half-angle sine of 45 degrees.
    EXPECT_NEAR(s.Local(1).Orientation[2], std::sin(float(M_PI / 8)), 1e-5);
    s.Sample(*i, 11.0f);
    // World matrix of bone1 relative to bone0: the x axis (elements 0..2) now points along y.
    float Local1[16];
    BuildCompositeTransform4x4(s.Local(1), Local1);
    EXPECT_NEAR(Local1[0], 0.0f, 1e-5);
    EXPECT_NEAR(Local1[1], 1.0f, 1e-5);
    EXPECT_NEAR(Local1[2], 0.0f, 1e-5);
    // The turn only changes the orientation; the constant position curve still gives x = 1.
    EXPECT_EQ(s.Local(1).Position[0], 1.0f);
    // Bone 2 has no track: its rest transform.
    EXPECT_EQ(std::memcmp(&s.Local(2), &s.Skeleton.Bones[2].Transform, sizeof(transform)), 0);
    // At clock 11 the single loop has fully elapsed, so no time is left.
    EXPECT_LE(GetControlDurationLeft(*c), 0.0f);
    // This only marks the control. It is removed once nothing uses it, which happens when the
    // instance is freed on the next step.
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
    EXPECT_FALSE(OnGlobalList(c));
}

TEST(VarrowAnimation, CrossFadeBlendsByWeight)
{
    scene s;
    placing A(1, 0), B(0, 1);
    model_instance* i = InstantiateModel(&s.Model);
    control* a = PlayControlledAnimation(0, A.Animation, *i);
    control* b = PlayControlledAnimation(0, B.Animation, *i);
    // The weights sum to one, so the blended position is 0.25*(1,0) + 0.75*(0,1) = (0.25, 0.75).
    SetControlWeight(*a, 0.25f);
    SetControlWeight(*b, 0.75f);
    s.Sample(*i, 0.5f);
    EXPECT_NEAR(s.Local(1).Position[0], 0.25f, 1e-6);
    EXPECT_NEAR(s.Local(1).Position[1], 0.75f, 1e-6);

    // An ease from a to b over one second: halfway the weights are equal.
    SetControlWeight(*a, 1);
    SetControlWeight(*b, 1);
    // The eases begin at the instance's current clock, so this must come first. Both eases then
    // run from clock 1 to clock 2.
    SetModelClock(*i, 1);
    EaseControlOut(*a, 1);
    EaseControlIn(*b, 1, false);
    // At 1.5 both eases are half done, so the two groups get equal shares and the position lands
    // near (0.5, 0.5).
    s.Sample(*i, 1.5f);
    EXPECT_NEAR(s.Local(1).Position[0], 0.5f, 1e-2);
    EXPECT_NEAR(s.Local(1).Position[1], 0.5f, 1e-2);
    // At 2.5 both eases are complete, so a contributes nothing and b's constant (0, 1) remains
    // alone.
    s.Sample(*i, 2.5f);
    EXPECT_EQ(GetControlEffectiveWeight(*a), 0.0f);
    EXPECT_EQ(GetControlEffectiveWeight(*b), 1.0f);
    EXPECT_NEAR(s.Local(1).Position[1], 1.0f, 1e-6);
    EXPECT_NEAR(s.Local(1).Position[0], 0.0f, 1e-6);
    // These controls were never marked to free once unused, so the test frees them itself after
    // the instance is gone.
    FreeModelInstance(i);
    FreeControl(a);
    FreeControl(b);
}

TEST(VarrowAnimation, BindingCacheCountsUses)
{
    scene s;
    turning a;
    // Taken before any instance exists, so the differences below count only this test's activity.
    animation_binding_cache_status Before = Status();
    model_instance* i1 = InstantiateModel(&s.Model);
    model_instance* i2 = InstantiateModel(&s.Model);
    control* c1 = PlayControlledAnimation(0, a.Animation, *i1);
    control* c2 = PlayControlledAnimation(0, a.Animation, *i2);
    // All three plays share one binding identifier: same animation, same model, group 0. Only the
    // first creates a binding, and the other two are cache hits.
    control* c3 = PlayControlledAnimation(0, a.Animation, *i1);
    FreeControlOnceUnused(*c1);
    FreeControlOnceUnused(*c2);
    FreeControlOnceUnused(*c3);
    animation_binding* b = GetFirstBindingForAnimation(&a.Animation);
    ASSERT_NE(b, nullptr);
    // Each control keeps one use of the binding after it is marked, because their instances are
    // still alive.
    EXPECT_EQ(b->UsedBy, 3);
    EXPECT_EQ(Status().CreatedCount - Before.CreatedCount, 1);
    EXPECT_EQ(Status().HitCount - Before.HitCount, 2);
    // There is one track binding per skeleton bone, three here, not per track. Bone 2 has no track
    // named after it, hence the source index -1.
    EXPECT_EQ(b->TrackBindingCount, 3);
    EXPECT_EQ(b->TrackBindings[0].SourceTrackIndex, 0);
    EXPECT_EQ(b->TrackBindings[2].SourceTrackIndex, -1);
    EXPECT_EQ(b->TrackBindings[1].TrackFlags, 1 | (3 << 2)); // constant position, animated orientation
    EXPECT_EQ(b->TrackBindings[0].LODError, 0.0f);           // all identity: always the time-0 value
    FreeModelInstance(i1);
    // Freeing i1 releases the uses held by c1 and c3 and removes both controls. c2 and its use
    // remain.
    EXPECT_EQ(b->UsedBy, 1);
    EXPECT_FALSE(OnGlobalList(c1));
    EXPECT_FALSE(OnGlobalList(c3));
    EXPECT_TRUE(OnGlobalList(c2));
    FreeModelInstance(i2);
    // The last release removes the binding from the lookup entirely. The counters show it freed as
    // overflow rather than kept as unused.
    EXPECT_EQ(GetFirstBindingForAnimation(&a.Animation), nullptr);
    EXPECT_EQ(Status().CurrentBindingCount, Before.CurrentBindingCount);
    EXPECT_EQ(Status().OverflowFreedCount - Before.OverflowFreedCount, 1);
    EXPECT_FALSE(OnGlobalList(c2));
}

TEST(VarrowAnimation, CacheKeepsUnusedBindingsUpToItsMaximum)
{
    scene s;
    turning a;
    placing p1(1, 0), p2(0, 1);
    const animation* Animations[] = {&a.Animation, &p1.Animation, &p2.Animation};
    animation_binding* Bindings[3];
    for (int k = 0; k < 3; ++k) {
        animation_binding_identifier ID;
        MakeDefaultAnimationBindingID(ID, Animations[k], 0);
        ID.OnModel = &s.Model;
        Bindings[k] = AcquireAnimationBindingFromID(ID);
        ASSERT_NE(Bindings[k], nullptr);
    }
    int32_t Existing = Status().CurrentBindingCount;
    // Suppose N bindings exist. A maximum of N-1 puts the cache one over, so the first release
    // frees its binding, leaving N-1. The next two releases keep theirs unused, since N-1 is not
    // over the limit.
    SetMaximumAnimationBindingCount(Existing - 1);
    ReleaseAnimationBinding(Bindings[0]); // over the maximum: freed at once
    EXPECT_EQ(Status().CurrentBindingCount, Existing - 1);
    ReleaseAnimationBinding(Bindings[1]);
    ReleaseAnimationBinding(Bindings[2]);
    // Unused bindings are listed in release order, so Bindings[1] comes before Bindings[2].
    EXPECT_EQ(GetFirstUnusedAnimationBinding(), Bindings[1]);
    EXPECT_EQ(GetNextUnusedAnimationBinding(Bindings[1]), Bindings[2]);
    // A miss now frees the more recently released of the two.
    animation_binding_identifier ID;
    MakeDefaultAnimationBindingID(ID, &a.Animation, 0);
    ID.OnModel = &s.Model;
    // The binding for a was freed above, so this is a miss that creates a new one. The count goes
    // back to N, and one unused binding is freed to get under the limit again.
    animation_binding* Again = AcquireAnimationBindingFromID(ID);
    EXPECT_EQ(GetFirstUnusedAnimationBinding(), Bindings[1]);
    EXPECT_EQ(GetNextUnusedAnimationBinding(Bindings[1]), nullptr);
    // Flushing a single binding does nothing while it has a user.
    FlushAnimationBinding(Again); // in use: stays
    EXPECT_EQ(GetFirstBindingForAnimation(&a.Animation), Again);
    // With a maximum of zero, flushing all unused bindings empties the unused list, and the final
    // release frees Again at once.
    SetMaximumAnimationBindingCount(0);
    FlushAllUnusedAnimationBindings();
    EXPECT_EQ(GetFirstUnusedAnimationBinding(), nullptr);
    ReleaseAnimationBinding(Again);
    EXPECT_EQ(GetFirstBindingForAnimation(&a.Animation), nullptr);
}

TEST(VarrowAnimation, TreeOrderAndLookups)
{
    scene s;
    std::vector<std::unique_ptr<placing>> Many;
    std::vector<animation_binding*> Held;
    // Forty animations, each with its own binding on the same model. Many owns the animations so
    // their addresses stay fixed while the bindings refer to them.
    for (int k = 0; k < 40; ++k) {
        Many.push_back(std::make_unique<placing>(float(k), 0));
        animation_binding_identifier ID;
        MakeDefaultAnimationBindingID(ID, &Many.back()->Animation, 0);
        ID.OnModel = &s.Model;
        Held.push_back(AcquireAnimationBindingFromID(ID));
    }
    int Count = 0;
    // Iteration follows the cache's tree order. Each binding's animation address must be below the
    // next one's, so the order is by animation pointer.
    for (animation_binding* b = GetFirstAnimationBinding(); b; b = GetNextAnimationBinding(b), ++Count) {
        if (animation_binding* n = GetNextAnimationBinding(b)) {
            EXPECT_LT(reinterpret_cast<uintptr_t>(b->ID.Animation), reinterpret_cast<uintptr_t>(n->ID.Animation));
        }
    }
    EXPECT_EQ(Count, 40);
    // Releasing every second binding must not disturb lookups of the others still held, which the
    // next loop checks.
    for (int k = 0; k < 40; k += 2) ReleaseAnimationBinding(Held[size_t(k)]);
    for (int k = 1; k < 40; k += 2) {
        EXPECT_EQ(GetFirstBindingForAnimation(&Many[size_t(k)]->Animation), Held[size_t(k)]);
        EXPECT_TRUE(IsAnimationUsed(&Many[size_t(k)]->Animation));
        ReleaseAnimationBinding(Held[size_t(k)]);
    }
    // After every binding is released, the test expects none to remain.
    EXPECT_EQ(GetFirstAnimationBinding(), nullptr);
}

namespace {
// Collects every logged message for the row being run. The callback is installed only around
// Row.Run, so other tests never add to it.
std::vector<std::string> BindingMessages;
void CollectBindingMessages(log_message_type, const char*, const char* Message)
{
    BindingMessages.push_back(Message);
}

// "Puppy" tracks named so that names, rules and mappings each bind the chain's bones differently.
struct crossed : test_animation {
    // The tracks are ordered bone1, bone0, x_bone2. By name, bone0 binds track 1, bone1 binds
    // track 0, and bone2 binds nothing because "x_bone2" is not its name. Only track 1 has a
    // curve: a constant position.
    crossed() : test_animation("Puppy", 1, 3)
    {
        Track(0, "bone1");
        Curve(Track(1, "bone0").PositionCurve, 0, 3, {0}, {1, 0, 0});
        Track(2, "x_bone2");
    }
};
} // namespace

// The ways a track group is bound besides bone names (explicit mappings with their refusals and
// name rules), moving bindings to another animation, and flushing the bindings of one animation.
TEST(VarrowBinding, NonDefaultPaths)
{
    scene s;
    crossed a, b;
    // b differs from a only here, so the remap row can tell whose track flags a binding carries.
    b.Curve(b.Tracks[0].PositionCurve, 0, 3, {0}, {0, 2, 0}); // track 0 constant in b only
    // Crossed sends tracks 0 and 2 both to bone1 and track 1 to bone0. TooFar names bone 3, which
    // a three-bone skeleton does not have.
    const int32_t Crossed[3] = {1, 0, 1}, TooFar[3] = {0, 3, -1};
    // A copy at a different address, so binding identifiers made with Twin differ from those made
    // with s.Model in OnModel only.
    model Twin = s.Model; // a second model on the same skeleton

    // Plays a through a builder prepared by Prepare; the binding it got, held until the row ends.
    model_instance* Instance = nullptr;
    // Makes a fresh instance, stored in Instance so the row loop can free it. It starts a builder
    // for group 0 aimed at that instance and lets Prepare change the builder before the control is
    // made. The control frees itself with the instance, and the instance's first control gives the
    // binding to check.
    auto Play = [&](const std::function<void(controlled_animation_builder&)>& Prepare) -> animation_binding* {
        Instance = InstantiateModel(&s.Model);
        controlled_animation_builder* Builder = BeginControlledAnimation(0, a.Animation);
        SetTrackGroupTarget(*Builder, 0, *Instance);
        Prepare(*Builder);
        control* c = EndControlledAnimation(Builder);
        if (!c) return nullptr;
        FreeControlOnceUnused(*c);
        return GetAnimationBindingFromControlBinding(*ModelControlsBegin(*Instance));
    };
    // Gets a binding straight from the cache, without a control, for group 0 of Animation on model
    // On. The caller must release it.
    auto Acquire = [&](const animation& Animation, const model& On) {
        animation_binding_identifier ID;
        MakeDefaultAnimationBindingID(ID, &Animation, 0);
        ID.OnModel = &On;
        return AcquireAnimationBindingFromID(ID);
    };

    // One case of the table. A row with empty Tracks checks its own results inside Run and returns
    // null.
    struct row {
        const char* Name;
        std::function<animation_binding*()> Run; // the binding whose tracks are checked, if any
        std::vector<int> Tracks;                 // per bone
        std::string Message;                     // logged, when not empty
    };
    // Each row runs one path and names the bone-to-track result and the message to expect. It must
    // leave no binding for a behind, which the loop checks after every row.
    const std::vector<row> Rows = {
        {"bone names", [&] { return Play([](controlled_animation_builder&) {}); }, {1, 0, -1}, ""},
        {"mapping: the last track naming a bone",
         [&] { return Play([&](controlled_animation_builder& B) { SetTrackMatchMapping(B, 0, Crossed, 3); }); },
         {1, 2, -1},
         ""},
        {"mapping refused: null",
         [&] { return Play([&](controlled_animation_builder& B) { SetTrackMatchMapping(B, 0, nullptr, 3); }); },
         {1, 0, -1},
         "MappingFromTrackToBone is not allowed to be NULL"},
        {"mapping refused: no such target",
         [&] { return Play([&](controlled_animation_builder& B) { SetTrackMatchMapping(B, 1, Crossed, 3); }); },
         {1, 0, -1},
         "TrackGroupIndex 1 is out of range [0, 1)"},
        {"mapping refused: target without instance",
         [&] {
             // The field is broken only around the mapping call and restored before the builder
             // ends. So the refusal is logged, and the control still binds by bone names, giving
             // {1, 0, -1}.
             return Play([&](controlled_animation_builder& B) {
                 B.Tracks[0].OnInstance = nullptr;
                 SetTrackMatchMapping(B, 0, Crossed, 3);
                 B.Tracks[0].OnInstance = Instance;
             });
         },
         {1, 0, -1},
         "TrackTarget.OnInstance is not allowed to be NULL"},
        {"mapping refused: binding without animation",
         [&] {
             // Same pattern as the previous row: the animation pointer is cleared only for the
             // mapping call.
             return Play([&](controlled_animation_builder& B) {
                 B.Tracks[0].BindingID.Animation = nullptr;
                 SetTrackMatchMapping(B, 0, Crossed, 3);
                 B.Tracks[0].BindingID.Animation = &a.Animation;
             });
         },
         {1, 0, -1},
         "TrackTarget.BindingID.Animation is not allowed to be NULL"},
        {"mapping refused: no such track group",
         [&] {
             // The group index is out of range only during the mapping call; the message reports
             // the bad index 4.
             return Play([&](controlled_animation_builder& B) {
                 B.Tracks[0].BindingID.SourceTrackGroupIndex = 4;
                 SetTrackMatchMapping(B, 0, Crossed, 3);
                 B.Tracks[0].BindingID.SourceTrackGroupIndex = 0;
             });
         },
         {1, 0, -1},
         "TrackGroupIndex 4 is out of range [0, 1)"},
        {"mapping refused: instance without skeleton",
         [&] {
             // The instance is the one Play just made from s.Model, so restoring the model's
             // skeleton puts back its original pointer.
             return Play([&](controlled_animation_builder& B) {
                 Instance->Skeleton = nullptr;
                 SetTrackMatchMapping(B, 0, Crossed, 3);
                 Instance->Skeleton = s.Model.Skeleton;
             });
         },
         {1, 0, -1},
         "Skeleton is not allowed to be NULL"},
        {"mapping refused: one entry per track",
         [&] { return Play([&](controlled_animation_builder& B) { SetTrackMatchMapping(B, 0, Crossed, 2); }); },
         {1, 0, -1},
         "MapCount == TrackGroup.TransformTrackCount was not true"},
        {"mapping refused: no such bone",
         [&] { return Play([&](controlled_animation_builder& B) { SetTrackMatchMapping(B, 0, TooFar, 3); }); },
         {1, 0, -1},
         "MappingFromTrackToBone[TrackIdx] == -1 || (MappingFromTrackToBone[TrackIdx] >= 0 && "
         "MappingFromTrackToBone[TrackIdx] < Skeleton->BoneCount) was not true"},
        {"rule: what the wildcards match, letter case aside",
         [&] { return Play([](controlled_animation_builder& B) { SetTrackMatchRule(B, 0, "X_B*", "B*"); }); },
         {-1, -1, 2},
         ""},
        {"rule: a bone pattern no bone matches",
         [&] { return Play([](controlled_animation_builder& B) { SetTrackMatchRule(B, 0, "*", "tail*"); }); },
         {-1, -1, -1},
         ""},
        {"remap to another animation",
         [&] {
             // Moving the binding re-keys it under b and repoints every source track into b. It
             // also recomputes the flags from b's curves. Bone1, bound to track 0, now gets flag 1
             // from b's constant position, and bone0 keeps track 1.
             animation_binding* Moved = Acquire(a.Animation, s.Model);
             RemapAnimationBindingPointers(*Moved, &b.Animation);
             EXPECT_EQ(Moved->ID.Animation, &b.Animation);
             EXPECT_EQ(GetFirstBindingForAnimation(&a.Animation), nullptr);
             EXPECT_EQ(GetFirstBindingForAnimation(&b.Animation), Moved);
             EXPECT_EQ(Moved->TrackBindings[1].SourceTrack, &b.Tracks[0]);
             EXPECT_EQ(Moved->TrackBindings[1].TrackFlags, 1); // b's track 0 has a constant position
             EXPECT_EQ(Moved->TrackBindings[0].SourceTrack, &b.Tracks[1]);
             ReleaseAnimationBinding(Moved);
             return nullptr;
         },
         {},
         ""},
        {"remap refused: no animation",
         [&] {
             // A null target is refused and logged, and the binding stays keyed under a.
             animation_binding* Kept = Acquire(a.Animation, s.Model);
             RemapAnimationBindingPointers(*Kept, nullptr);
             EXPECT_EQ(GetFirstBindingForAnimation(&a.Animation), Kept);
             ReleaseAnimationBinding(Kept);
             return nullptr;
         },
         {},
         "NewAnimationPointer is not allowed to be NULL"},
        {"flush one animation's bindings",
         [&] {
             // With room for ten, the three released bindings stay cached, so the flush has
             // something to remove. The flush removes both of a's bindings, on the model and on
             // Twin, but not b's.
             SetMaximumAnimationBindingCount(10); // released bindings stay in the cache
             animation_binding* Held[3] = {Acquire(a.Animation, s.Model), Acquire(a.Animation, Twin),
                                           Acquire(b.Animation, s.Model)};
             for (animation_binding* h : Held) ReleaseAnimationBinding(h);
             FlushAllBindingsForAnimation(&a.Animation);
             EXPECT_EQ(GetFirstBindingForAnimation(&a.Animation), nullptr);
             EXPECT_EQ(GetFirstBindingForAnimation(&b.Animation), Held[2]);
             // A maximum of zero together with the full flush clears b's cached binding, so no row
             // leaves it behind.
             SetMaximumAnimationBindingCount(0);
             FlushAllUnusedAnimationBindings();
             EXPECT_EQ(GetFirstBindingForAnimation(&b.Animation), nullptr);
             return nullptr;
         },
         {},
         ""},
        {"flush refused: a binding in use",
         [&] {
             // The binding is still held, so the flush is refused and logged, and the binding
             // stays until it is released below.
             animation_binding* Used = Acquire(a.Animation, s.Model);
             FlushAllBindingsForAnimation(&a.Animation);
             EXPECT_EQ(GetFirstBindingForAnimation(&a.Animation), Used);
             ReleaseAnimationBinding(Used);
             return nullptr;
         },
         {},
         "FlushAllBindingsForAnimation() tried to flush an animation still in use (Anim)"},
    };
    // SCOPED_TRACE tags every failure with the row name.
    for (const row& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        BindingMessages.clear();
        SetLogCallback(CollectBindingMessages);
        animation_binding* Bound = Row.Run();
        // Removed right after the run so that later output, from this test or others, never
        // reaches BindingMessages.
        SetLogCallback(nullptr);
        if (!Row.Tracks.empty()) {
            ASSERT_NE(Bound, nullptr);
            ASSERT_EQ(Bound->TrackBindingCount, 3);
            for (int Bone = 0; Bone < 3; ++Bone)
                EXPECT_EQ(Bound->TrackBindings[Bone].SourceTrackIndex, Row.Tracks[size_t(Bone)]) << "bone " << Bone;
        }
        if (!Row.Message.empty()) {
            // On failure this shows the last collected message, or says that none was logged.
            EXPECT_TRUE(std::find(BindingMessages.begin(), BindingMessages.end(), Row.Message) != BindingMessages.end())
                << (BindingMessages.empty() ? "(no message)" : BindingMessages.back());
        }
        // Freeing the instance also frees the control Play marked, along with its use of the
        // binding.
        if (Instance) FreeModelInstance(Instance);
        Instance = nullptr;
        // Every row must end with no binding for a, so the next row acquires one afresh instead of
        // reusing this row's.
        EXPECT_EQ(GetFirstBindingForAnimation(&a.Animation), nullptr);
    }
}

TEST(VarrowAnimation, PlayingNeedsAMatchingGroup)
{
    scene s;
    // A group named "Kitten" with no tracks. Its name matches no model, so nothing can be bound.
    test_animation Other("Kitten", 1, 0);
    model_instance* i = InstantiateModel(&s.Model);
    animation_binding_cache_status Before = Status();
    // The play is refused: no binding is created and no control is attached to the instance.
    EXPECT_EQ(PlayControlledAnimation(0, Other.Animation, *i), nullptr);
    EXPECT_EQ(Status().CreatedCount, Before.CreatedCount);
    EXPECT_EQ(ModelControlsBegin(*i), ModelControlsEnd(*i));
    FreeModelInstance(i);
}

TEST(VarrowAnimation, MissingAnimationBindingContributesNothing)
{
    scene s;
    placing p(5, 0);
    model_instance* i = InstantiateModel(&s.Model);
    controlled_animation_builder* b = BeginControlledAnimation(0, p.Animation);
    SetTrackGroupTarget(*b, 0, *i);
    // Changed after the target is set, so the builder's identifier points at a group the animation
    // does not have.
    b->Tracks[0].BindingID.SourceTrackGroupIndex = 7; // no such group: the cache gives nothing
    control* c = EndControlledAnimation(b);
    ASSERT_NE(c, nullptr);
    // A control is still made and attached even without a binding, so it counts as in use.
    EXPECT_FALSE(ControlIsUnused(*c));
    s.Sample(*i, 0.5f);
    // With no binding, the control adds nothing, and bone1 keeps its rest position, whose x the
    // test expects to be 1.
    EXPECT_EQ(s.Local(1).Position[0], 1.0f); // rest
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
    EXPECT_FALSE(OnGlobalList(c));
}

TEST(VarrowAnimation, UnsoundCurvesAreLeftOut)
{
    scene s;
    placing p(5, 0);
    // A position curve whose control vectors are nine wide, and an orientation of unknown format.
    p.Curve(p.Tracks[0].PositionCurve, 1, 9, {0, 1}, std::vector<float>(18, 2.0f));
    p.Curve(p.Tracks[0].OrientationCurve, 1, 4, {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1});
    // Curves.back() is the record just made for the orientation, so this overwrites its format
    // byte after Curve filled it.
    p.Curves.back()->Record.CurveDataHeader.Format = 0xFF;
    // A scale-shear whose format byte claims more than its record holds.
    curve_data_da_identity Small{};
    Small.CurveDataHeader.Format = 1;
    Small.Dimension = 9;
    p.Tracks[0].ScaleShearCurve.CurveDataType = CurveDataDaIdentityType;
    p.Tracks[0].ScaleShearCurve.CurveData = &Small.CurveDataHeader;
    model_instance* i = InstantiateModel(&s.Model);
    control* c = PlayControlledAnimation(0, p.Animation, *i);
    animation_binding* b = GetFirstBindingForAnimation(&p.Animation);
    ASSERT_NE(b, nullptr);
    // All three unsound curves are left out, so no curve kind is set for bone1's track.
    EXPECT_EQ(b->TrackBindings[1].TrackFlags, 0);
    s.Sample(*i, 0.5f);
    // Each left-out curve samples as identity: position 0, orientation w = 1, scale-shear diagonal
    // 1. None of them gives the rest transform.
    EXPECT_EQ(s.Local(1).Position[0], 0.0f);
    EXPECT_EQ(s.Local(1).Orientation[3], 1.0f);
    EXPECT_EQ(s.Local(1).ScaleShear[0][0], 1.0f);
    EXPECT_EQ(b->TrackBindings[1].Sampler, GetTrackSamplerUUU());
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
}

TEST(VarrowAnimation, ClipStartsCopyLODErrorsAndTimeZeroValues)
{
    scene s;
    test_animation a("Puppy", 1.0f, 3);
    // bone0: a constant position and a turning orientation whose first key is twice unit length.
    transform_track& t0 = a.Track(0, "bone0");
    a.Curve(t0.PositionCurve, 0, 3, {0}, {1, 2, 3});
    // The first key (0,0,0,2) has length 2. The time-0 value the test expects has w = 1, so the
    // key is normalised.
    a.Curve(t0.OrientationCurve, 1, 4, {0, 1}, {0, 0, 0, 2, 0, 0, 0.6f, 0.8f});
    // bone1: an orientation whose format byte names another record, and a scale-shear.
    transform_track& t1 = a.Track(1, "bone1");
    a.Curve(t1.OrientationCurve, 1, 4, {0, 1}, {0, 0, 1, 0, 0, 0, 0, 1});
    // Curves.back() is bone1's orientation record, now claimed as a different record format. The
    // expected flags show the orientation is left out and only the scale-shear counts.
    a.Curves.back()->Record.CurveDataHeader.Format = CurveFormatDaIdentity;
    std::vector<float> Scale(18, 0.0f);
    // Indices 0, 4 and 8 are the diagonal of the first 3x3 key, and 9, 13 and 17 of the second, so
    // both keys scale every axis by 2.
    for (int k : {0, 4, 8, 9, 13, 17}) Scale[size_t(k)] = 2;
    a.Curve(t1.ScaleShearCurve, 1, 9, {0, 1}, Scale);
    // bone2: a position whose control vectors are four wide.
    transform_track& t2 = a.Track(2, "bone2");
    // A four-wide position is unsound, so bone2 ends up with no flags at all.
    a.Curve(t2.PositionCurve, 1, 4, {0, 1}, {5, 5, 5, 5, 6, 6, 6, 6});
    float Errors[3] = {0.5f, 1.5f, 2.5f};
    a.Group.TransformLODErrorCount = 3;
    // The group holds a pointer to this local array, so Errors must live as long as the animation
    // is played here.
    a.Group.TransformLODErrors = Errors;
    model_instance* i = InstantiateModel(&s.Model);
    // The second pass is served from the cache, so the LOD values must already be in the cached
    // binding.
    for (int Start = 0; Start < 2; ++Start) { // the second start shares the cached binding
        control* c = PlayControlledAnimation(0, a.Animation, *i);
        ASSERT_NE(c, nullptr);
        animation_binding* b = GetFirstBindingForAnimation(&a.Animation);
        ASSERT_NE(b, nullptr);
        for (int Bone = 0; Bone < 3; ++Bone) {
            SCOPED_TRACE(Bone);
            const bound_transform_track& t = b->TrackBindings[Bone];
            // Tracks are named bone0 to bone2 in order, so each bone's track index equals the bone
            // index and picks the matching error.
            EXPECT_EQ(t.LODError, Errors[Bone]);
            transform Expected;
            SampleTrackUUULocalAtTime0(&a.Tracks[size_t(Bone)], Expected);
            EXPECT_EQ(std::memcmp(&t.LODTransform, &Expected, sizeof(transform)), 0);
        }
        const transform& L0 = b->TrackBindings[0].LODTransform;
        EXPECT_EQ(L0.Flags, uint32_t(PositionFlag | OrientationFlag));
        EXPECT_EQ(L0.Position[2], 3.0f);
        EXPECT_EQ(L0.Orientation[3], 1.0f);
        EXPECT_EQ(b->TrackBindings[1].LODTransform.Flags, uint32_t(ScaleShearFlag));
        EXPECT_EQ(b->TrackBindings[1].LODTransform.ScaleShear[1][1], 2.0f);
        EXPECT_EQ(b->TrackBindings[2].LODTransform.Flags, 0u);
        FreeControlOnceUnused(*c);
    }
    FreeModelInstance(i);
}

TEST(VarrowAnimation, SamplingStaysInsideSmallPoses)
{
    scene s;
    turning a;
    model_instance* i = InstantiateModel(&s.Model);
    control* c = PlayControlledAnimation(0, a.Animation, *i);
    local_pose* Small = NewLocalPose(2);
    SetModelClock(*i, 0.5f);
    // Sixty bones are asked for, but the skeleton has three and the pose holds two. The test
    // expects only the transforms both can hold to be written.
    SampleModelAnimationsLODSparse(*i, 0, 60, *Small, 0, nullptr); // asks for more than either holds
    // Bone1 still gets its value at local clock 0.5: 45 degrees about z, with z part sin(pi/8).
    EXPECT_NEAR(Small->Transforms[1].Transform.Orientation[2], std::sin(float(M_PI / 8)), 1e-5);
    FreeLocalPose(Small);
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
}

TEST(VarrowAnimation, KeyframedTracks)
{
    scene s;
    placing p(0, 0);
    // Keyframes (no knots): one orientation per frame, turning past the other hemisphere.
    std::vector<float> Keys;
    for (float a : {0.0f, 2.0f, 4.0f}) {
        auto q = QuaternionZ(a);
        Keys.insert(Keys.end(), q.begin(), q.end());
    }
    // Curve first sets up the orientation slot. Its data pointer is then replaced by the keyframe
    // record below.
    p.Curve(p.Tracks[0].OrientationCurve, 0, 4, {}, {});
    curve_data_da_keyframes32f Record{};
    Record.CurveDataHeader.Format = 0;
    Record.Dimension = 4;
    // ControlCount counts floats, not keys: three quaternions of four floats give 12.
    Record.ControlCount = int32_t(Keys.size());
    Record.Controls = Keys.data();
    p.Tracks[0].OrientationCurve.CurveDataType = CurveDataDaKeyframes32fType;
    p.Tracks[0].OrientationCurve.CurveData = &Record.CurveDataHeader;
    // Keys are half a second apart, so clock t is frame t / 0.5.
    p.Animation.TimeStep = 0.5f;
    model_instance* i = InstantiateModel(&s.Model);
    control* c = PlayControlledAnimation(0, p.Animation, *i);
    animation_binding* b = GetFirstBindingForAnimation(&p.Animation);
    ASSERT_NE(b, nullptr);
    // Bits 2 and 3 of TrackFlags hold the orientation kind. Here they read 2 for keyframes, where
    // the linear orientation earlier read 3.
    EXPECT_EQ((b->TrackBindings[1].TrackFlags >> 2) & 3, 2);
    EXPECT_EQ(b->TrackBindings[1].QuaternionMode, QuaternionModeNearRest);
    // 0.6 / 0.5 = 1.2, which selects frame 1. Its key is a turn of 2 radians, whose half-angle
    // sine is sin(1). fabs leaves aside the sign the quaternion mode may choose.
    s.Sample(*i, 0.6f); // frame 1
    EXPECT_NEAR(std::fabs(s.Local(1).Orientation[2]), std::sin(1.0f), 1e-5);
    // At the end, 1.0 / 0.5 = 2 selects the last key, a turn of 4 radians, with half-angle sine
    // sin(2).
    s.Sample(*i, 1.0f); // the end: frame 2 (rounded), the last key
    EXPECT_NEAR(std::fabs(s.Local(1).Orientation[2]), std::sin(2.0f), 1e-5);
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);
}

TEST(VarrowSampling, LookupsAndSamplers)
{
    test_animation g("G", 1, 3);
    g.Track(0, "a");
    g.Track(1, "b");
    g.Track(2, "c");
    int32_t Index;
    // Under this flag the lookup is case-sensitive: "B" finds nothing and leaves Index at -1.
    g.Group.AccumulationFlags = 2; // sorted: binary search
    EXPECT_TRUE(FindTrackByName(&g.Group, "b", Index));
    EXPECT_EQ(Index, 1);
    EXPECT_FALSE(FindTrackByName(&g.Group, "B", Index));
    EXPECT_EQ(Index, -1);
    g.Group.AccumulationFlags = 0;
    // Unsorted, with two tracks now named "a", the search returns the first, index 0.
    g.Track(2, "a");
    EXPECT_TRUE(FindTrackByName(&g.Group, "a", Index));
    EXPECT_EQ(Index, 0);
    // An empty track pattern with bone pattern "B*" matches track "b" regardless of letter case.
    EXPECT_TRUE(FindTrackByRule(&g.Group, "", "B*", Index));
    EXPECT_EQ(Index, 1);
    char Text[16];
    // The text matched by the wildcard ("Head") is copied into Text, bounded by its size.
    EXPECT_TRUE(WildCardMatch("Bip01 Head", "bip01 *", Text, sizeof(Text)));
    EXPECT_STREQ(Text, "Head");

    transform_track& t = g.Tracks[0];
    g.Curve(t.PositionCurve, 0, 3, {0}, {1, 2, 3});
    g.Curve(t.OrientationCurve, 1, 4, {0, 1}, {0, 0, 0, 1, 0, 0, 1, 0});
    // A constant position with a linear orientation selects SampleTrackCAI. An identity position
    // with a constant orientation selects SampleTrackUUU, and all identity selects SampleTrackIII.
    EXPECT_EQ(GetTrackSamplerFor(t), &SampleTrackCAI);
    g.Identity(t.PositionCurve);
    g.Curve(t.OrientationCurve, 0, 4, {0}, {0, 0, 0, 1});
    EXPECT_EQ(GetTrackSamplerFor(t), &SampleTrackUUU);
    g.Identity(t.OrientationCurve);
    EXPECT_EQ(GetTrackSamplerFor(t), &SampleTrackIII);

    sample_context Context{};
    // 1.0 / (1/30) gives frame 30. At 0.99 the ratio is 29.7, which gives 29, so the frame rounds
    // down before the end. A zero step gives frame 0.
    SetContextFrameIndex(Context, 1.0f, 1.0f, 1.0f / 30);
    EXPECT_EQ(Context.FrameIndex, 30);
    SetContextFrameIndex(Context, 0.99f, 1.0f, 1.0f / 30);
    EXPECT_EQ(Context.FrameIndex, 29);
    SetContextFrameIndex(Context, 0.5f, 1.0f, 0);
    EXPECT_EQ(Context.FrameIndex, 0);
}

TEST(VarrowSampling, LoopingUsesTheNeighbouringLoops)
{
    // A linear ramp 0 -> 1 -> 0 over two seconds (the last knot repeats the first).
    test_animation g("G", 2, 1);
    transform_track& t = g.Track(0, "a");
    // Positions are x = 0, 1 and 0 at knots 0, 1 and 2. Degree 2 with three knots gives three
    // 3-vector controls.
    g.Curve(t.PositionCurve, 2, 3, {0, 1, 2}, {0, 0, 0, 1, 0, 0, 0, 0, 0});
    bound_transform_track b{};
    // The direct sampler reads the curve kinds from the bound track, so its flags must be computed
    // before sampling.
    ComputeTrackFlags(b, &t);
    sample_context c{};
    c.LocalDuration = 2;
    c.LocalClock = 1.9f;
    transform Clamped, Looping;
    MakeIdentity(Clamped);
    MakeIdentity(Looping);
    SampleTrackUUULocal(c, &t, b, Clamped);
    // Allowing one loop on each side lets the sample near the end at 1.9 draw on the next loop's
    // start. The clamped sample does not, so the two values differ.
    c.UnderflowLoop = c.OverflowLoop = 1;
    SampleTrackUUULocal(c, &t, b, Looping);
    EXPECT_NE(Clamped.Position[0], Looping.Position[0]);
    EXPECT_TRUE(Looping.Flags & PositionFlag);
}

TEST(VarrowAnimation, DirectWorldPoseMatchesTheLocalPosePath)
{
    scene s;
    turning a;
    placing p(0, 2);
    model_instance* i = InstantiateModel(&s.Model);
    local_pose* Scratch = NewLocalPose(60);
    world_pose* Direct = NewWorldPose(60);
    // A placement that turns and moves the model, given to both paths as the same 4x4 offset.
    transform Place = RotationZ(0.7f, 1, 2, 3);
    float Offset[16];
    BuildCompositeTransform4x4(Place, Offset);
    // Samples one clock both ways: straight into a world pose through the accelerated path, and
    // through local pose then world pose. It requires both world matrices and composite matrices
    // of every bone to agree.
    auto Compare = [&](float Clock) {
        SetModelClock(*i, Clock);
        SampleModelAnimationsAcceleratedLOD(*i, 60, Offset, Scratch, *Direct, 0);
        SampleModelAnimationsLODSparse(*i, 0, 3, *s.Pose, 0, nullptr);
        BuildWorldPose(s.Skeleton.Skeleton, 0, 3, *s.Pose, Offset, *s.World);
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 16; ++k) {
                EXPECT_NEAR(GetWorldPose4x4(*Direct, b)[k], GetWorldPose4x4(*s.World, b)[k], 1e-5) << b << " " << k;
                EXPECT_NEAR(GetWorldPoseComposite4x4(*Direct, b)[k], GetWorldPoseComposite4x4(*s.World, b)[k], 1e-5);
            }
    };
    Compare(0.3f); // no controls: the rest pose
    control* c1 = PlayControlledAnimation(0, a.Animation, *i);
    Compare(0.3f); // one control: straight from its tracks
    control* c2 = PlayControlledAnimation(0, p.Animation, *i);
    SetControlWeight(*c2, 0.5f);
    Compare(0.6f); // two: through the scratch pose
    FreeControlOnceUnused(*c1);
    FreeControlOnceUnused(*c2);
    FreeModelInstance(i);
    FreeLocalPose(Scratch);
    FreeWorldPose(Direct);
}

TEST(VarrowRootMotion, LoopTranslationAndRootTrack)
{
    scene s;
    // Mode 1: the track group's constant translation per loop.
    test_animation Stride("Puppy", 1, 1);
    Stride.Track(0, "bone0"); // root motion needs a root track
    // This flag selects the group's LoopTranslation as the root motion.
    Stride.Group.AccumulationFlags = 1;
    Stride.Group.LoopTranslation[1] = 2;
    model_instance* i = InstantiateModel(&s.Model);
    control* c = PlayControlledAnimation(0, Stride.Animation, *i);
    SetControlLoopCount(*c, 0);
    SetModelClock(*i, 0.5f);
    float T[3], R[3];
    // The translation is 2 per one-second loop, so half a second gives 1 along y. Passing true
    // gives the inverse, -1.
    GetRootMotionVectors(*i, 0.5f, T, R, false);
    EXPECT_NEAR(T[1], 1.0f, 1e-6);
    GetRootMotionVectors(*i, 0.5f, T, R, true);
    EXPECT_NEAR(T[1], -1.0f, 1e-6);
    FreeControlOnceUnused(*c);
    FreeModelInstance(i);

    // Mode 2: the root track's own motion, across a loop boundary, with the root moving one unit
    // along x per loop: as a B-spline, and as keys a quarter second apart.
    const std::vector<float> Keys = {0, 0, 0, 0.25f, 0, 0, 0.5f, 0, 0, 0.75f, 0, 0, 1, 0, 0};
    curve_data_da_keyframes32f Keyed{};
    Keyed.Dimension = 3;
    Keyed.ControlCount = int32_t(Keys.size());
    Keyed.Controls = const_cast<float*>(Keys.data());
    for (bool Keyframed : {false, true}) {
        SCOPED_TRACE(Keyframed ? "keyframed root" : "B-spline root");
        test_animation Walk("Puppy", 1, 1);
        transform_track& t = Walk.Track(0, "bone0");
        // As a B-spline, the root moves linearly from x = 0 at knot 0 to x = 1 at knot 1.
        Walk.Curve(t.PositionCurve, 1, 3, {0, 1}, {0, 0, 0, 1, 0, 0});
        if (Keyframed) {
            t.PositionCurve.CurveDataType = CurveDataDaKeyframes32fType;
            t.PositionCurve.CurveData = &Keyed.CurveDataHeader;
            Walk.Animation.TimeStep = 0.25f;
        }
        // This flag takes the root motion from the root track's own movement.
        Walk.Group.AccumulationFlags = 4;
        i = InstantiateModel(&s.Model);
        c = PlayControlledAnimation(0, Walk.Animation, *i);
        SetControlLoopCount(*c, 0);
        SetModelClock(*i, 0.75f);
        GetRootMotionVectors(*i, 0.5f, T, R, false);
        // At clock 0.75, looking back 0.5, the root went from x = 0.25 to x = 0.75, a step of 0.5.
        EXPECT_NEAR(T[0], 0.5f, 1e-5);
        SetModelClock(*i, 1.25f);
        GetRootMotionVectors(*i, 0.5f, T, R, false);
        EXPECT_NEAR(T[0], 0.5f, 1e-5); // 0.75 -> 1.0 in one loop, then 0 -> 0.25 in the next
        // The root's own motion stays out of the pose in this mode.
        SampleModelAnimationsLODSparse(*i, 0, 3, *s.Pose, 0, nullptr);
        // The root's motion goes into the motion vectors, so the pose keeps x = 0 for the root
        // bone.
        EXPECT_EQ(s.Local(0).Position[0], 0.0f);

        float Model[16], Moved[16];
        BuildCompositeTransform4x4(RotationZ(float(M_PI / 2)), Model);
        UpdateModelMatrix(*i, 0.5f, Model, Moved, false);
        // The 0.5 step along local x, turned a quarter turn about z, lands on world y, which the
        // test reads at element 13.
        EXPECT_NEAR(Moved[13], 0.5f, 1e-5); // the step is taken in the model's own axes
        FreeControlOnceUnused(*c);
        FreeModelInstance(i);
    }

    float At[3], Ar[3], Dt[3], Dr[3];
    const float Tr[3] = {1, 2, 3}, Ro[3] = {4, 5, 6};
    // The mask keeps x translation and z rotation in At and Ar and zeroes the rest there. The
    // other components go to Dt and Dr.
    ClipRootMotionVectors(Tr, Ro, XTranslation | ZRotation, At, Ar, Dt, Dr);
    EXPECT_EQ(At[0], 1.0f);
    EXPECT_EQ(At[1], 0.0f);
    EXPECT_EQ(Dt[1], 2.0f);
    EXPECT_EQ(Ar[2], 6.0f);
    EXPECT_EQ(Dr[0], 4.0f);
}

TEST(VarrowAnimation, MeasuredLODErrors)
{
    scene s;
    turning a; // bone1 turns 90 degrees about z; bone0 has an identity track
    test_animation Extra("Other", 1, 1);
    track_group* Groups[2] = {&a.Group, &Extra.Group};
    // The animation now has two groups. Only "puppy" matches the model, so "Other" is never
    // measured.
    a.Animation.TrackGroups = Groups;
    a.Animation.TrackGroupCount = 2;
    // The LOD measurement steps through the animation at this interval.
    a.Animation.TimeStep = 0.25f;
    // A mesh whose one bone binding is bone1, with a unit box around it.
    bone_binding Box{};
    std::string BoneName = "bone1";
    Box.BoneName = &BoneName[0];
    for (int k = 0; k < 3; ++k) {
        Box.OBBMin[k] = -1;
        Box.OBBMax[k] = 1;
    }
    mesh Mesh{};
    Mesh.BoneBindingCount = 1;
    Mesh.BoneBindings = &Box;
    // The mesh binding finds bone1 by name on the chain skeleton, using the same skeleton for both
    // arguments.
    mesh_binding* mb = NewMeshBinding(Mesh, s.Skeleton.Skeleton, s.Skeleton.Skeleton);
    animation_lod_builder* b = CalculateAnimationLODBegin(a.Animation, 1);
    ASSERT_NE(b, nullptr);
    // The begin call gives a's group one error per track, two here.
    ASSERT_EQ(a.Group.TransformLODErrorCount, 2);
    EXPECT_EQ(a.Group.TransformLODErrors[0], -31415.0f);
    CalculateAnimationLODAddMeshBinding(*b, s.Model, *mb, 1);
    CalculateAnimationLODEnd(*b);
    // Bone0's track has no curves, so it never moves and its error is 0.
    EXPECT_EQ(a.Group.TransformLODErrors[0], 0.0f);
    // The far corner (1, 1, z) of the box swings by a quarter turn: |(1,1) - (-1,1)| = 2.
    EXPECT_NEAR(a.Group.TransformLODErrors[1], 2.0f, 1e-4);
    EXPECT_EQ(Extra.Group.TransformLODErrors[0], InfiniteValue()); // never measured
    // Cleanup takes back the error arrays, so the group ends with a null array and a count of
    // zero.
    CalculateAnimationLODCleanup(b);
    const float* Errors = a.Group.TransformLODErrors; // by value: records are packed
    EXPECT_EQ(Errors, nullptr);
    EXPECT_EQ(a.Group.TransformLODErrorCount, 0);
    FreeMeshBinding(mb);
}
