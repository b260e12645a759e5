// Event traces of the mesh animation stack, driven by explicit application times.

#include "SkinnedFixtures.h"

#include <Tolvane/Scene/Node.h>

#include <functional>
#include <sstream>

using namespace SkinnedTest;

namespace {

// Alias for the event arguments that every handler in this file receives.
typedef DeformMeshController::DeformMeshEventArgs Args;

// The model has two bones, with Tail a child of Root placed one unit along x, and one six-vertex
// mesh bound to both bones, so a clip that turns Tail moves palette entry 1.
skinned_model dogModel()
{
    skinned_model m;
    m.Name = "Dog";
    m.Bones.resize(2);
    m.Bones[0].Name = "Root";
    m.Bones[1].Name = "Tail";
    m.Bones[1].Parent = 0;
    m.Bones[1].Position[0] = 1;
    m.Meshes = {meshOf({"Root", "Tail"}, 6)};
    return m;
}

// Each test starts with a dog mesh and a controller on it, four names in the animation table and
// play() already called, so a test only pushes entries and drives update() with absolute times.
class StackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const skinned_model dog = dogModel();
        mesh.reset(new DeformingMesh(writeModels("dog.VR2", {dog}), "Dog"));
        // The remaining setup and every test dereference the model, so a failed load stops the
        // test here.
        ASSERT_TRUE(mesh->model);
        turn_clip clip;
        clip.Bone = "Tail";
        clip.Angle = 1.0f;
        clipA = varrow_helper::openSceneFile(writeClip("dog_a.VR2", dog, clip));
        clip.Angle = -1.0f;
        clipB = varrow_helper::openSceneFile(writeClip("dog_b.VR2", dog, clip));
        // clipCat is clipB with only its TrackGroup changed, so it loads but cannot be bound to
        // the dog.
        clip.TrackGroup = "Cat";
        clipCat = varrow_helper::openSceneFile(writeClip("cat.VR2", dog, clip));
        controller.reset(new DeformMeshController(1000));
        mesh->addController(controller);
        controller->animationEvent.add(this, &StackTest::record);
        // addAnimation returns the table size after the add; C reuses B's file under a new name
        // and still counts as a new entry.
        EXPECT_EQ(1, controller->addAnimation(clipA, "A"));
        EXPECT_EQ(2, controller->addAnimation(clipB, "B"));
        EXPECT_EQ(3, controller->addAnimation(clipB, "C"));
        EXPECT_EQ(4, controller->addAnimation(clipCat, "Cat"));
        controller->play();
    }
    // The handler holds this fixture, so it is unsubscribed before the fixture's members are
    // destroyed.
    void TearDown() override { controller->animationEvent.clear(); }

    // record runs for every raised event. It checks the sender, keeps the full arguments for field
    // checks and appends "type:name" to the trace, with a space before every item after the first.
    // It then forwards to onEvent so a test can act in the middle of a raise.
    void record(const Args& a)
    {
        EXPECT_EQ(controller.get(), a.controller);
        EXPECT_EQ(mesh.get(), a.mesh);
        events.push_back(a);
        trace << (trace.tellp() > 0 ? " " : "") << a.type << ":" << a.name;
        if (onEvent) {
            onEvent(a);
        }
    }

    // The events of one update at the given application time.
    std::string at(uint32_t ms)
    {
        // str("") empties the buffer and clear() resets the stream flags, so each call returns
        // only its own update's events.
        trace.str("");
        trace.clear();
        // now keeps the last absolute time so that after() and until() can advance relative to it.
        now = ms;
        controller->update(ms);
        return trace.str();
    }
    std::string after(uint32_t ms) { return at(now + ms); }

    // Updates every step up to the time; returns each update's events that were not empty,
    // with the time: "1700=4:B 3:B".
    std::vector<std::string> until(uint32_t ms, uint32_t step = 100)
    {
        std::vector<std::string> seen;
        // Only whole steps are taken, so from 1200 with step 100, until(3300) stops exactly at
        // 3300. Updates that raise nothing are dropped from the result.
        while (now + step <= ms) {
            const std::string e = after(step);
            if (!e.empty()) {
                seen.push_back(std::to_string(now) + "=" + e);
            }
        }
        return seen;
    }

    // As until(), without the updates that only posed.
    std::vector<std::string> untilBesidesPosing(uint32_t ms, uint32_t step = 100)
    {
        std::vector<std::string> kept;
        for (const std::string& s : until(ms, step)) {
            const std::string e = s.substr(s.find('=') + 1);
            // An update is dropped when its events are a single posing event ("3:B"). "4:B 3:B"
            // has a space and "2:B" does not start with '3', so both are kept.
            if (e.size() < 2 || e[0] != '3' || e.find(' ') != std::string::npos) {
                kept.push_back(s);
            }
        }
        return kept;
    }

    // popAnimation raises its events synchronously, so this returns what the pop itself raised,
    // with no update in between.
    std::string popNow()
    {
        trace.str("");
        trace.clear();
        controller->popAnimation();
        return trace.str();
    }

    DeformingMeshPtr mesh;
    DeformMeshControllerPtr controller;
    boost::shared_ptr<varrow_file> clipA, clipB, clipCat;
    std::vector<Args> events;
    std::ostringstream trace;
    // A handler may clear this hook from inside itself so that it fires only once.
    std::function<void(const Args&)> onEvent;
    uint32_t now = 0;
};

// One unit is raw 65536, so this is 0.5. It is passed to pushAnimation as the cross-fade length.
const tFixed HALF_SECOND = tFixed::fromRaw(32768);

} // namespace

TEST_F(StackTest, FirstEntryStartsPosesEveryFrameAndCountsPasses)
{
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    EXPECT_EQ("", controller->isAnimationAdded("A") ? "" : "A missing");
    // The first update after the push starts A at clock 0 and poses it in the same update.
    EXPECT_EQ("0:A 3:A", at(1000));
    EXPECT_EQ(0.0f, events[0].clock);
    EXPECT_EQ(1.0f, events[0].duration);
    EXPECT_EQ(0, events[0].loopCount) << "endless";
    EXPECT_EQ("3:A", after(16));

    // Progress rises over the pass; one kind 1 when the pass is complete.
    float last = -1;
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        events.clear();
        const std::string e = after(100);
        ASSERT_FALSE(events.empty());
        ASSERT_EQ(DeformMeshController::ANIMATION_POSED, events[0].type);
        // An update that also ends a pass has its clock wrapped, so progress is compared only on
        // pose-only updates.
        if (events.size() == 1) {
            EXPECT_GT(events[0].progress, last);
        }
        last = events[0].progress;
        if (e != "3:A") {
            seen.push_back(std::to_string(now) + "=" + e);
        }
    }
    // A started at 1000 and its one-second pass ends at 2000; the first update past that time,
    // 2016, reports it.
    EXPECT_EQ(std::vector<std::string>{"2016=3:A 1:A"}, seen);
    EXPECT_EQ(1, events.back().loopIndex);

    // Several passes in one step still raise one kind 1.
    events.clear();
    // The clock moves from 1.216 to 4.716, crossing three pass ends. Only one kind 1 is raised,
    // and loopIndex is the number of passes completed, 4.
    EXPECT_EQ("3:A 1:A", after(3500));
    EXPECT_EQ(4, events.back().loopIndex);
}

TEST_F(StackTest, FiniteEntryOverEndlessOneCrossFadesPlaysOutAndHandsBack)
{
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    EXPECT_EQ("0:A 3:A", at(1000));
    EXPECT_EQ("3:A", at(1100));
    // B asks for two passes with a half-second cross-fade.
    controller->pushAnimation("B", 2, HALF_SECOND, 1.0f);
    EXPECT_EQ("0:B", at(1200)) << "no 3 or 1 while the cross-fade runs";
    EXPECT_EQ(2, events.back().loopCount);
    // B eases in from clock 0.2 to 0.7; the test sees the clock of the update before.
    // B's last pass ends at 3200; the update after sees it (the clock of the update before).
    EXPECT_EQ((std::vector<std::string>{"1800=4:B 3:B", "2200=3:B 1:B", "3300=2:B"}), untilBesidesPosing(3300));
    EXPECT_EQ("B", events.back().name) << "raised while B is still on top";
    ASSERT_EQ(1u, controller->stack.size());
    EXPECT_EQ("A", controller->top()->name);
    // With B popped, A restarts on the next update. Its zero-length fade reports kind 4 one update
    // later still.
    EXPECT_EQ("0:A", at(3400));
    EXPECT_EQ(0.0f, events.back().clock) << "A starts again from its beginning";
    EXPECT_EQ("4:A 3:A", at(3500));
    EXPECT_EQ("3:A", at(3600));
}

TEST_F(StackTest, EntryPushedDuringACrossFadeWaitsForItToFinish)
{
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    at(1000);
    controller->pushAnimation("B", 0, HALF_SECOND, 1.0f);
    EXPECT_EQ("0:B", at(1100));
    // C is pushed while B is still fading in.
    controller->pushAnimation("C", 0, tFixed(0), 1.0f);
    // The events name the top entry, C, while B's cross-fade completes.
    EXPECT_EQ((std::vector<std::string>{"1700=4:C 3:C"}), untilBesidesPosing(1700));
    // C starts only after B's fade has finished, and its zero fade completes one update later.
    EXPECT_EQ("0:C", after(100));
    EXPECT_EQ("4:C 3:C", after(100));
}

TEST_F(StackTest, OwnerPopRaisesAtOnceAndTheEntryBelowStartsNextUpdate)
{
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    at(1000);
    controller->pushAnimation("B", 0, tFixed(0), 1.0f);
    EXPECT_EQ("0:B", at(1100));
    EXPECT_EQ("4:B 3:B", at(1200));
    // The pop raises kind 2 for B immediately, with no update.
    EXPECT_EQ("2:B", popNow());
    EXPECT_EQ("0:A", at(1300));
    EXPECT_EQ("4:A 3:A", at(1400));

    // Popping A empties the stack.
    controller->popAnimation();
    EXPECT_TRUE(controller->stack.empty());
    EXPECT_EQ("", popNow()) << "an empty stack raises nothing";
    EXPECT_EQ("3:", at(1500)) << "the last animation plays on with an empty name";
}

TEST_F(StackTest, FinishedEntryWithNothingBelowLeavesTheLastPose)
{
    // The attachment node on Tail lets the test check that node transforms also stay frozen.
    NodePtr tail = mesh->getAttachmentNode("Tail", Matrix<tFixed>::identity());
    controller->pushAnimation("B", 1, tFixed(0), 1.0f);
    EXPECT_EQ("0:B 3:B", at(1000));
    // B's single pass ends one second after it started at 1000 (about 2000), and the next update
    // reports it.
    EXPECT_EQ((std::vector<std::string>{"2100=2:B"}), untilBesidesPosing(2100));
    // Tail's palette entry and the node's transform are taken after the entry has finished. Both
    // must keep the same raw bits through later updates.
    const Matrix<tFixed> palette = mesh->vertexBuffer->paletteMatrices[1];
    const Matrix<tFixed> attached = tail->localTransform.matrix;
    EXPECT_FALSE(isIdentity(palette));
    EXPECT_EQ(std::vector<std::string>{}, until(2500));
    for (unsigned e = 0; e < 16; ++e) {
        EXPECT_EQ(palette.getElementRef(e).raw(), mesh->vertexBuffer->paletteMatrices[1].getElementRef(e).raw());
        EXPECT_EQ(attached.getElementRef(e).raw(), tail->localTransform.matrix.getElementRef(e).raw());
    }
}

TEST_F(StackTest, OfTwoPushesInOneFrameTheLaterStartsFirst)
{
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    // Both pushes land before any update, so B is on top and plays first; A waits below it.
    controller->pushAnimation("B", 1, tFixed(0), 1.0f);
    EXPECT_EQ("0:B 3:B", at(1000));
    EXPECT_EQ((std::vector<std::string>{"2100=2:B", "2200=0:A", "2300=4:A 3:A"}), untilBesidesPosing(2300));
}

TEST_F(StackTest, PauseHoldsTheClockAndPlayGoesOnFromIt)
{
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    at(1000);
    EXPECT_EQ("3:A", at(1400));
    EXPECT_FLOAT_EQ(0.4f, events.back().clock);
    controller->pause();
    // While paused, updates raise nothing, yet they still move the controller's notion of the last
    // time.
    EXPECT_EQ(std::vector<std::string>{}, until(3000));
    EXPECT_FLOAT_EQ(0.4f, controller->getModelClock());
    controller->play();
    EXPECT_EQ("3:A", at(3100));
    // 0.4 plus only the 100 ms from 3000 to 3100 gives 0.5; the paused 1600 ms are not counted.
    EXPECT_FLOAT_EQ(0.5f, events.back().clock);

    // stop() starts the clock again from 0; the stack is kept.
    controller->stop();
    controller->play();
    EXPECT_EQ("3:A", at(5000));
    EXPECT_FLOAT_EQ(0.0f, controller->getModelClock());
    EXPECT_EQ(1u, controller->stack.size());
}

TEST_F(StackTest, KindTwoHandlersSeeTheirPushPoppedAndTheirPopTwice)
{
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    controller->pushAnimation("B", 0, tFixed(0), 1.0f);
    at(1000);

    // A push from the handler is what the raising pop removes.
    onEvent = [&](const Args& a) {
        if (a.type == 2) {
            onEvent = nullptr;
            controller->pushAnimation("C", 0, tFixed(0), 1.0f);
        }
    };
    EXPECT_EQ("2:B", popNow());
    ASSERT_EQ(2u, controller->stack.size());
    EXPECT_EQ("B", controller->top()->name);

    // A pop from the handler raises kind 2 for the same entry; the outer pop takes the one below.
    controller->pushAnimation("C", 0, tFixed(0), 1.0f);
    onEvent = [&](const Args& a) {
        if (a.type == 2) {
            onEvent = nullptr;
            controller->popAnimation();
        }
    };
    EXPECT_EQ("2:C 2:C", popNow());
    ASSERT_EQ(1u, controller->stack.size());
    EXPECT_EQ("A", controller->top()->name);
}

TEST_F(StackTest, EntryThatCannotPlayPopsWithKindTwo)
{
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    at(1000);
    EXPECT_EQ("3:A", at(1100));
    controller->pushAnimation("Missing", 0, tFixed(0), 1.0f);
    // An unknown name fails on its first update, raises kind 2 and is popped from the stack.
    EXPECT_EQ("2:Missing", at(1200));
    EXPECT_EQ("0:A", at(1300)) << "flows waiting on kind 2 go on";
    EXPECT_EQ("4:A 3:A", at(1400));
    controller->pushAnimation("Cat", 1, tFixed(0), 1.0f);
    EXPECT_EQ("2:Cat", at(1500)) << "no track group for this model";
    // Only A is left; the failed Cat entry was removed like Missing.
    EXPECT_EQ(1u, controller->stack.size());
}

TEST_F(StackTest, KindTwoWithoutAControlReportsZeros)
{
    // The entry is popped before any update, so no control was ever created for it.
    controller->pushAnimation("A", 3, tFixed(0), 1.0f);
    EXPECT_EQ("2:A", popNow());
    const Args& a = events.back();
    EXPECT_EQ(0.0f, a.duration);
    EXPECT_EQ(0.0f, a.clock);
    EXPECT_EQ(0.0f, a.progress);
    EXPECT_EQ(0, a.loopCount);
    EXPECT_EQ(0, a.loopIndex);
    // The push left pending set; the update clears it even though the stack is empty.
    EXPECT_EQ("", at(1000)) << "pending with an empty stack starts nothing";
    EXPECT_FALSE(controller->pending);
}

TEST_F(StackTest, TheTableKeepsFirstNamesAndTheirFiles)
{
    // -1 signals a name that is already taken; the first registration of B is kept.
    EXPECT_EQ(-1, controller->addAnimation(clipA, "B"));
    EXPECT_EQ(4u, controller->files.size()) << "one entry per added name, B's file twice";
    EXPECT_EQ(varrow_helper::getFileInfo(clipB)->Animations[0], controller->animations["B"]);
    const boost::shared_ptr<varrow_file> model = varrow_helper::openSceneFile("varrow/dog.VR2");
    // A file with no animations and an empty pointer both add nothing and return the unchanged
    // count, 4.
    EXPECT_EQ(4, controller->addAnimation(model, "NoClip")) << "a file without animations";
    EXPECT_EQ(4, controller->addAnimation(boost::shared_ptr<varrow_file>(), "Empty"));
    EXPECT_FALSE(controller->isAnimationAdded("NoClip"));
    EXPECT_FALSE(controller->isAnimationAdded("Empty"));
    EXPECT_EQ(4u, controller->files.size());
    // Clearing the names keeps the files they were loaded from.
    controller->removeAllAnimations();
    EXPECT_FALSE(controller->isAnimationAdded("A"));
    EXPECT_EQ(4u, controller->files.size());
}

TEST_F(StackTest, ReplacedControlsAreFreedSoTheInstanceDoesNotGrow)
{
    // Counts every control in the library's global list, so any control a replaced entry fails to
    // free shows up as growth.
    auto controls = [] {
        int n = 0;
        for (varrow_control* c = VarrowGetGlobalControlsBegin(); c != VarrowGetGlobalControlsEnd();
             c = VarrowGetGlobalNextControl(c)) {
            ++n;
        }
        return n;
    };
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    at(1000);
    const int before = controls();
    // Twenty push, start, fade, pop and restart cycles, each a 20 ms step.
    for (int i = 0; i < 20; ++i) {
        controller->pushAnimation("B", 0, tFixed(0), 1.0f);
        EXPECT_EQ("0:B", after(20));
        EXPECT_EQ("4:B 3:B", after(20));
        controller->popAnimation();
        EXPECT_EQ("0:A", after(20));
        EXPECT_EQ("4:A 3:A", after(20));
    }
    EXPECT_EQ(before, controls());
}

// A controller on a plain Node has no mesh to drive, so update returns false, no event is raised
// and the push stays pending.
TEST(DeformMeshControllerOnOtherObjects, DoesNothing)
{
    NodePtr node(new Node());
    DeformMeshControllerPtr controller(new DeformMeshController(1000));
    node->addController(controller);
    int raised = 0;
    struct Counter {
        int* n;
        void on(const DeformMeshController::DeformMeshEventArgs&) { ++*n; }
    } counter{&raised};
    controller->animationEvent.add(&counter, &Counter::on);
    controller->play();
    controller->pushAnimation("A", 0, tFixed(0), 1.0f);
    EXPECT_FALSE(controller->update(1000));
    EXPECT_FALSE(controller->update(2000));
    EXPECT_EQ(0, raised);
    EXPECT_TRUE(controller->pending);
    controller->animationEvent.clear();
}
