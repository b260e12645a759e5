// Controls: clocks, loops, easing, weights and the rings they sit on.
#include <gtest/gtest.h>

#include <vector>

#include "AnimFixtures.h"
#include "VarrowControl.h"

using namespace varrow;

namespace {

// Walks the global control list from its begin to its end through GetGlobalNextControl and reports
// whether the pointer appears. The tests call it after a free to check that the control was
// unlinked, comparing only the pointer value and never dereferencing it.
bool OnGlobalList(control* c)
{
    for (control* i = GetGlobalControlsBegin(); i != GetGlobalControlsEnd(); i = GetGlobalNextControl(i))
        if (i == c) return true;
    return false;
}

// Instantiates a model over a three-bone chain. The tests below expect that destroying the fixture
// frees the bound controls marked with FreeControlOnceUnused and leaves the other bound controls
// alive.
struct instance_fixture {
    animtest::test_skeleton Skeleton = animtest::Chain(3);
    std::string Name = "Model";
    model Model{};
    model_instance* Instance = nullptr;
    model_control_callbacks Empty{};
    instance_fixture()
    {
        // The model borrows the fixture's own string and skeleton, so the model must not outlive
        // the fixture.
        Model.Name = &Name[0];
        Model.Skeleton = &Skeleton.Skeleton;
        MakeIdentity(Model.InitialPlacement);
        Instance = InstantiateModel(&Model);
    }
    ~instance_fixture() { FreeModelInstance(Instance); }
    control* Bound(float Start = 0, float Duration = 2)
    {
        control* c = CreateControl(Start, Duration);
        // Binds with the empty callback set, passing the control's current activity.
        CreateModelControlBinding(Empty, *c, *Instance, ControlIsActive(*c), nullptr);
        return c;
    }
    // Collects the bound controls in the instance's ring order, which the ordering test compares
    // element by element.
    std::vector<control*> Ring()
    {
        std::vector<control*> r;
        for (auto* b = ModelControlsBegin(*Instance); b != ModelControlsEnd(*Instance); b = ModelControlsNext(b))
            r.push_back(b->Control);
        return r;
    }
};

} // namespace

TEST(VarrowControl, NewControlDefaults)
{
    // A control created at start 5 with duration 2 has an effective weight of 1 and sits at local
    // clock 0 in loop 0.
    control* c = CreateControl(5.0f, 2.0f);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(OnGlobalList(c));
    EXPECT_EQ(GetControlEffectiveWeight(*c), 1.0f);
    EXPECT_EQ(GetControlClampedLocalClock(*c), 0.0f);
    EXPECT_EQ(GetControlLoopIndex(*c), 0);
    // At speed 2 the 2-second duration leaves 2 / 2 = 1 second. The clock still reads the start
    // time of 5.
    SetControlSpeed(*c, 2.0f);
    EXPECT_EQ(GetControlDurationLeft(*c), 1.0f);
    EXPECT_EQ(GetControlClock(*c), 5.0f);
    FreeControl(c);
    EXPECT_FALSE(OnGlobalList(c));
}

TEST(VarrowControl, FoldInWrapsAndClampsLoops)
{
    // This control has duration 2 and three loops. At clock 10 the loop index clamps to the last
    // loop, 2, and the raw local clock is 10 − 2·2 = 6. The time left is 3·2 − 10 = −4, and the
    // clamped local clock is the full duration, 2.
    control* c = CreateControl(0, 2);
    SetControlLoopCount(*c, 3);
    SetControlClock(*c, 10);
    EXPECT_EQ(GetControlLoopIndex(*c), 2);
    EXPECT_FLOAT_EQ(GetControlRawLocalClock(*c), 6.0f);
    EXPECT_FLOAT_EQ(GetControlDurationLeft(*c), -4.0f);
    EXPECT_FLOAT_EQ(GetControlClampedLocalClock(*c), 2.0f);
    bool Under, Over;
    GetControlLoopState(*c, Under, Over);
    EXPECT_TRUE(Under);
    EXPECT_FALSE(Over);
    // Forcing clamped looping clears the Under flag that the unforced state reported.
    SetControlForceClampedLooping(*c, true);
    GetControlLoopState(*c, Under, Over);
    EXPECT_FALSE(Under);
    FreeControl(c);

    // Within the loops: time moves through loop boundaries.
    c = CreateControl(0, 2);
    SetControlLoopCount(*c, 3);
    // A clock of 2.5 is one full loop of 2 plus 0.5, which leaves 3·2 − 2.5 = 3.5.
    SetControlClock(*c, 2.5f);
    EXPECT_EQ(GetControlLoopIndex(*c), 1);
    EXPECT_FLOAT_EQ(GetControlRawLocalClock(*c), 0.5f);
    EXPECT_FLOAT_EQ(GetControlDurationLeft(*c), 3.5f);
    FreeControl(c);
}

TEST(VarrowControl, EndlessAndBackwards)
{
    control* c = CreateControl(0, 1);
    // A loop count of 0 makes the control endless. Stepping by 1.25 up to clock 6.25 with duration
    // 1 lands in loop 6, the time left is infinite, and both flags are set.
    SetControlLoopCount(*c, 0);
    bool Under, Over;
    for (int i = 1; i <= 5; ++i) SetControlClock(*c, i * 1.25f);
    EXPECT_EQ(GetControlLoopIndex(*c), 6);
    EXPECT_EQ(GetControlDurationLeft(*c), InfiniteValue());
    GetControlLoopState(*c, Under, Over);
    EXPECT_TRUE(Under && Over);
    FreeControl(c);

    // Backwards from the last of three loops down to a negative clock in loop 0.
    c = CreateControl(0, 2);
    // This control starts at position 2·2 + 1 = 5 in loop 2 and runs at speed −1. At clock 4 the
    // position is 5 − 4 = 1, which is loop 0 at local 1.
    SetControlLoopCount(*c, 3);
    SetControlLoopIndex(*c, 2);
    SetControlRawLocalClock(*c, 1.0f);
    SetControlSpeed(*c, -1);
    SetControlClock(*c, 4.0f);
    EXPECT_EQ(GetControlLoopIndex(*c), 0);
    EXPECT_FLOAT_EQ(GetControlRawLocalClock(*c), 1.0f);
    // At clock 6 the position is 5 − 6 = −1. The loop index stays 0 instead of going negative, the
    // raw local clock is −1, the clamped local clock is 0, and the time left is −1.
    SetControlClock(*c, 6.0f);
    EXPECT_EQ(GetControlLoopIndex(*c), 0);
    EXPECT_FLOAT_EQ(GetControlRawLocalClock(*c), -1.0f);
    EXPECT_EQ(GetControlClampedLocalClock(*c), 0.0f);
    EXPECT_FLOAT_EQ(GetControlDurationLeft(*c), -1.0f);
    FreeControl(c);
}

TEST(VarrowControl, ZeroLengthControlNeverWraps)
{
    // With duration 0, neither a later clock nor a target state moves the loop index off 0, and
    // the clamped local clock stays 0.
    control* c = CreateControl(0, 0);
    SetControlLoopCount(*c, 0);
    SetControlClock(*c, 5.0f);
    EXPECT_EQ(GetControlLoopIndex(*c), 0);
    EXPECT_EQ(GetControlClampedLocalClock(*c), 0.0f);
    SetControlTargetState(*c, 0, 1, 0.5f, 0);
    EXPECT_EQ(GetControlLoopIndex(*c), 0);
    FreeControl(c);
}

TEST(VarrowControl, TargetState)
{
    control* c = CreateControl(0, 2);
    SetControlLoopCount(*c, 0);
    // At clock 4 stand at local 0.5 in loop 3: now, at clock 1, that is 3 seconds earlier.
    SetControlTargetState(*c, 1, 4, 0.5f, 3);
    EXPECT_EQ(GetControlLoopIndex(*c), 1);
    EXPECT_FLOAT_EQ(GetControlRawLocalClock(*c), 1.5f);
    SetControlClock(*c, 4);
    EXPECT_EQ(GetControlLoopIndex(*c), 3);
    EXPECT_FLOAT_EQ(GetControlRawLocalClock(*c), 0.5f);
    FreeControl(c);
}

TEST(VarrowControl, EaseCurves)
{
    control* c = CreateControl(0, 10);
    // The return value is the clock at which the ease ends: the clock of 0 plus the 1-second ease.
    // EaseControlOut below returns 2 + 1 = 3 the same way.
    EXPECT_EQ(EaseControlIn(*c, 1, false), 1.0f);
    const struct {
        float t, m;
    } In[] = {{-1, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {2, 1}};
    for (auto& e : In) {
        SetControlClock(*c, e.t);
        EXPECT_FLOAT_EQ(GetControlEaseCurveMultiplier(*c), e.m) << e.t;
    }
    EXPECT_EQ(GetControlEffectiveWeight(*c), 1.0f); // exactly
    EXPECT_EQ(EaseControlOut(*c, 1), 3.0f);
    // The ease-out runs from clock 2 to clock 3, so its midpoint gives 0.5.
    SetControlClock(*c, 2.5f);
    EXPECT_FLOAT_EQ(GetControlEaseCurveMultiplier(*c), 0.5f);
    SetControlClock(*c, 3.5f);
    EXPECT_EQ(GetControlEffectiveWeight(*c), 0.0f); // exactly
    // The control still reports an effect at weight 0 while it is active.
    EXPECT_TRUE(ControlHasEffect(*c));
    SetControlActive(*c, false);
    EXPECT_EQ(GetControlEffectiveWeight(*c), 0.0f);
    FreeControl(c);

    // A zero-length ease-in reaches 1 at once.
    c = CreateControl(3, 10);
    EaseControlIn(*c, 0, false);
    EXPECT_EQ(GetControlEaseCurveMultiplier(*c), 1.0f);
    // Easing in from the current multiplier starts where the ease-out left off.
    SetControlEaseOutCurve(*c, 3, 4, 1, 1, 0, 0);
    SetControlEaseIn(*c, false);
    SetControlEaseOut(*c, true);
    SetControlClock(*c, 3.5f);
    // With the from-current flag the new ease-in starts at the 0.5 that the ease-out reached at
    // clock 3.5, instead of jumping.
    EaseControlIn(*c, 1, true);
    EXPECT_NEAR(GetControlEaseCurveMultiplier(*c), 0.5f, 0.01f);
    FreeControl(c);
}

TEST(VarrowControl, WeightAndActivityOrderTheInstanceRing)
{
    instance_fixture f;
    ASSERT_NE(f.Instance, nullptr);
    control* a = f.Bound();
    control* b = f.Bound();
    // At equal weight the newer binding comes first. A weight of 0.5 keeps that order, while a
    // weight of 0 or inactivity sends the control behind the one that still has an effect.
    EXPECT_EQ(f.Ring(), (std::vector<control*>{b, a}));
    SetControlWeight(*b, 0.5f);
    EXPECT_EQ(f.Ring(), (std::vector<control*>{b, a}));
    SetControlWeight(*b, 0);
    EXPECT_EQ(f.Ring(), (std::vector<control*>{a, b}));
    SetControlActive(*a, false);
    EXPECT_EQ(f.Ring(), (std::vector<control*>{b, a}));
    SetControlActive(*a, true);
    EXPECT_EQ(f.Ring(), (std::vector<control*>{a, b}));
    // The model clock reaches every control, with or without effect.
    SetModelClock(*f.Instance, 1.5f);
    EXPECT_EQ(GetControlClock(*b), 1.5f);
    FreeControl(a);
    FreeControl(b);
    // Freeing a bound control also removes it from the instance ring.
    EXPECT_TRUE(f.Ring().empty());
}

TEST(VarrowControl, FreeOnceUnused)
{
    control* Loose = CreateControl(0, 1);
    // A control with no binding is freed at once.
    FreeControlOnceUnused(*Loose);
    EXPECT_FALSE(OnGlobalList(Loose));

    control* Kept;
    control* Marked;
    {
        instance_fixture f;
        Kept = f.Bound();
        Marked = f.Bound();
        FreeControlOnceUnused(*Marked);
        // A control that is still bound survives its mark until the instance goes away.
        EXPECT_TRUE(OnGlobalList(Marked));
    }
    EXPECT_FALSE(OnGlobalList(Marked));
    EXPECT_TRUE(OnGlobalList(Kept));
    EXPECT_TRUE(ControlIsUnused(*Kept));
    FreeControl(Kept);

    // Completion.
    instance_fixture f;
    control* c = f.Bound();
    // Completion at clock 2 does not free the control while the model clock is still 0. Once the
    // clock reaches 2 the control is freed and leaves the ring.
    CompleteControlAt(*c, 2);
    FreeCompletedModelControls(*f.Instance);
    EXPECT_TRUE(OnGlobalList(c));
    SetModelClock(*f.Instance, 2);
    FreeCompletedModelControls(*f.Instance);
    EXPECT_FALSE(OnGlobalList(c));
    EXPECT_TRUE(f.Ring().empty());
}

TEST(VarrowControl, InstanceNeedsOrderedSkeleton)
{
    model m{};
    // Instantiation fails without a skeleton, when a parent index comes after its child, and when
    // a parent index lies outside the three bones.
    EXPECT_EQ(InstantiateModel(&m), nullptr);
    animtest::test_skeleton s = animtest::Chain(3);
    s.Bones[1].ParentIndex = 2; // a parent after its child
    m.Skeleton = &s.Skeleton;
    EXPECT_EQ(InstantiateModel(&m), nullptr);
    s.Bones[1].ParentIndex = 7;
    EXPECT_EQ(InstantiateModel(&m), nullptr);
    s.Bones[1].ParentIndex = 0;
    model_instance* i = InstantiateModel(&m);
    ASSERT_NE(i, nullptr);
    // A successful instance is 16-byte aligned and keeps a pointer to its source skeleton.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(i) % 16, 0u);
    EXPECT_EQ(GetSourceSkeleton(*i), &s.Skeleton);
    EXPECT_TRUE(CreateMirrorTransformCache(*i)); // freed with the instance
    FreeModelInstance(i);
}

TEST(VarrowControl, EaseOutThenInHoldsALineBetween)
{
    // Both curves switched on, the ease-in scheduled after the ease-out ends.
    control* c = CreateControl(0, 10);
    // The ease-out goes from 1 to 0.2 over clock 0 to 1, and the ease-in goes from 0.6 to 1 over
    // clock 3 to 4.
    SetControlEaseOutCurve(*c, 0, 1, 1, 1, 0.2f, 0.2f);
    SetControlEaseInCurve(*c, 3, 4, 0.6f, 0.6f, 1, 1);
    SetControlEaseIn(*c, true);
    SetControlEaseOut(*c, true);
    const struct {
        float t, m;
    } Cases[] = {{-1, 1}, {1, 0.2f}, {2, 0.4f}, {3, 0.6f}, {5, 1}};
    for (auto& e : Cases) {
        SetControlClock(*c, e.t);
        EXPECT_NEAR(GetControlEaseCurveMultiplier(*c), e.m, 2.5e-3) << e.t;
    }
    FreeControl(c);
}
