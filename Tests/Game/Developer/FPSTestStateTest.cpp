/*
 * Checks the rendering test state. Loading builds the house room, props, three puppies, a checkbox
 * menu and an FPS meter in a fixed child order, and two player download switches pick the prop
 * meshes. Button masks move the camera eye and target, held bits repeat each frame, checkboxes
 * toggle node culling, and a puppy's petting button freezes and frees it. FpsRun sets the switches
 * on the player before pushing the state so load reads them, then runs three frames, after which
 * the tests expect the scene in place.
 */
#include "Developer/FPSTestState.h"

#include "Behaviour/PuppyAIController.h"
#include "Developer/FPSMeter.h"
#include "GameRun.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"

#include <CButtonKox.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/Checkbox.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using Quendral::Kavo::CButtonKox;

namespace {

Quendral::Kavo::tButtonData2 held(uint32_t mask)
{
    // The same mask goes into the first two fields and the last two are zero.
    return Quendral::Kavo::tButtonData2{mask, mask, 0, 0};
}

GameRun::Options logicOnly()
{
    GameRun::Options o;
    o.draw = false;
    return o;
}

struct FpsRun {
    explicit FpsRun(int toyBoxSwitch = 1, int bowlSwitch = 1) : run(logicOnly())
    {
        run.player().microDownloadSwitches[9] = toyBoxSwitch;
        run.player().microDownloadSwitches[10] = bowlSwitch;
        state = run.push(new FPSTestState());
        run.frame();
        run.frame();
        run.frame();
    }
    void look(Vector3<tFixed>& eye, Vector3<tFixed>& target) const
    {
        Vector3<tFixed> up;
        state->camera->getLookAt(eye, target, up);
    }
    // dynamic_pointer_cast yields an empty pointer when the child is not a Node, which the
    // ASSERT_TRUE checks catch.
    NodePtr prop(int index) const { return boost::dynamic_pointer_cast<Node>(state->propsNode->getChild(index)); }
    GameRun run;
    FPSTestState* state = nullptr;
};

} // namespace

TEST(FPSTestState, LoadBuildsTheSceneInOrder)
{
    FpsRun r;
    FPSTestState* s = r.state;
    // 0x200 lies outside this mask, so its menu toggle does not repeat in the held-button test
    // while 0x1 does.
    EXPECT_EQ(s->buttonRepeatMask, 0xFFu);
    ASSERT_EQ(s->sceneRoot->getQuantity(), 5);
    EXPECT_EQ(s->sceneRoot->getChild(0), s->sceneNode);
    EXPECT_GT(s->sceneNode->getQuantity(), 0) << "the house room";
    EXPECT_EQ(s->sceneRoot->getChild(1), s->propsNode);
    EXPECT_EQ(s->sceneRoot->getChild(2), s->puppy1);
    EXPECT_EQ(s->sceneRoot->getChild(3), s->puppy2);
    EXPECT_EQ(s->sceneRoot->getChild(4), s->puppy3);
    EXPECT_EQ(s->uiRoot->getChild(0), s->menuNode);
    EXPECT_TRUE(isKindOf<FPSMeter>(s->uiRoot->getChild(1)));

    // 14 props, the water marker, then each bag and its food marker.
    ASSERT_EQ(s->propsNode->getQuantity(), 14 + 1 + 2 * 9);
    for (int i = 0; i < 14; ++i) {
        NodePtr prop = r.prop(i);
        ASSERT_TRUE(prop);
        ASSERT_EQ(prop->getQuantity(), 2) << i;
        EXPECT_TRUE(isKindOf<DeformingMesh>(prop->getChild(0))) << i;
        ASSERT_TRUE(isKindOf<Button>(prop->getChild(1))) << i;
        // The button's bound compares equal to the mesh's bound pointer, so both share one bound
        // object.
        EXPECT_EQ(prop->getChild(1)->worldBound, prop->getChild(0)->worldBound) << "shared bound " << i;
    }
    EXPECT_TRUE(isKindOf<Billboard>(s->propsNode->getChild(14)));
    EXPECT_EQ(s->propsNode->getChild(14)->cullMode, CullingMode::ALWAYS);
    for (int bag = 0; bag < 9; ++bag) {
        NodePtr node = r.prop(15 + 2 * bag);
        EXPECT_EQ(node->cullMode, CullingMode::NEVER);
        EXPECT_EQ(boost::dynamic_pointer_cast<Button>(node->getChild(1))->userData, bag);
        EXPECT_EQ(s->propsNode->getChild(16 + 2 * bag)->cullMode, CullingMode::ALWAYS) << "food marker";
    }

    ASSERT_EQ(s->menuNode->getQuantity(), 6);
    EXPECT_EQ(s->menuNode->cullMode, CullingMode::NEVER);
    EXPECT_TRUE(isKindOf<BoundingRectangle>(s->menuNode->worldBound.get()) ||
                dynamic_cast<BoundingRectangle*>(s->menuNode->worldBound.get()));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(isKindOf<Checkbox>(s->menuNode->getChild(i)));
    }

    EXPECT_TRUE(s->puppy1->hasHat()) << "the beanie";
    EXPECT_EQ(s->puppy2->localTransform.translation.x.toInt(), 50);
    EXPECT_EQ(s->puppy3->localTransform.translation.x.toInt(), 100);
    for (const PuppyPtr& p : {s->puppy1, s->puppy2, s->puppy3}) {
        EXPECT_EQ(p->getBodyTopClipName(), "happy_alt");
    }

    Vector3<tFixed> eye, target;
    r.look(eye, target);
    // Raw fixed-point values carry 16 fraction bits, so 75 << 16 is a z of 75 units; the other raw
    // values are compared exactly.
    EXPECT_EQ(eye.x.raw(), 0);
    EXPECT_EQ(static_cast<uint32_t>(eye.y.raw()), 0xFF0AC51Fu);
    EXPECT_EQ(eye.z.raw(), 75 << 16);
    EXPECT_EQ(target.y.raw(), 0x00AA1C29);
    EXPECT_EQ(target.z.raw(), 0x001E122D);
    EXPECT_EQ(s->uiManager.activeUIScene, s->root);
}

TEST(FPSTestState, MicroDownloadVariants)
{
    struct Row {
        int toyBox, bowl;
        const char* toyName;
        const char* bowlName;
    };
    // Toy box switch 0 gives the aqua box and 1 or 2 the yellow one; bowl switch 0 gives green and
    // 2 gives red.
    const Row rows[] = {{0, 0, "toybox_aqua", "food_bowl_green"},
                        {1, 2, "toybox_yellow", "food_bowl_red"},
                        {2, 0, "toybox_yellow", "food_bowl_green"}};
    for (const Row& row : rows) {
        FpsRun r(row.toyBox, row.bowl);
        EXPECT_EQ(r.prop(0)->getChild(0)->name, row.toyName);
        EXPECT_EQ(r.prop(2)->getChild(0)->name, row.bowlName);
    }
}

TEST(FPSTestState, ButtonTableMovesTheCamera)
{
    struct Row {
        uint32_t mask;
        int eye[3];
        int target[3];
    };
    // Each row is one press from the freshly loaded camera, with the expected moves in whole
    // units. Rows with several bits show which bit acts: 0x1 alone moves the eye 10 along z, but
    // with 0x4 only the x move appears. With 0x10 only the target moves, with 0x20 eye and target
    // move together, and 0x20 | 0x40 moves nothing.
    const Row rows[] = {
        {0x1, {0, 0, 10}, {0, 0, 0}},
        {0x1 | 0x4, {10, 0, 0}, {0, 0, 0}},
        {0x2 | 0x8 | 0x40, {0, 10, 0}, {0, 0, 0}},
        {0x80, {0, -10, 0}, {0, 0, 0}},
        {0x10 | 0x20 | 0x1, {0, 0, 0}, {0, 0, 10}},
        {0x10 | 0x80, {0, 0, 0}, {0, -10, 0}},
        {0x20 | 0x8, {-10, 0, 0}, {-10, 0, 0}},
        {0x20 | 0x2 | 0x40, {0, 0, -10}, {0, 0, -10}},
        {0x20 | 0x40, {0, 0, 0}, {0, 0, 0}},
        {0x100 | 0x8, {-10, 0, 0}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mask);
        FpsRun r;
        Vector3<tFixed> eye0, target0, eye, target;
        r.look(eye0, target0);
        r.state->processButtonEvent(held(row.mask));
        r.look(eye, target);
        EXPECT_EQ((eye - eye0).x.raw(), row.eye[0] * 65536);
        EXPECT_EQ((eye - eye0).y.raw(), row.eye[1] * 65536);
        EXPECT_EQ((eye - eye0).z.raw(), row.eye[2] * 65536);
        EXPECT_EQ((target - target0).x.raw(), row.target[0] * 65536);
        EXPECT_EQ((target - target0).y.raw(), row.target[1] * 65536);
        EXPECT_EQ((target - target0).z.raw(), row.target[2] * 65536);
        // The pop lands within the next two frames, after the 0x8 move has already been applied.
        if (row.mask & 0x100) {
            r.run.frame();
            r.run.frame();
            EXPECT_TRUE(r.run.ended()) << "0x100 pops the state";
        }
    }
}

TEST(FPSTestState, HeldDirectionsRepeatEveryFrameButNotTheMenuOrBack)
{
    FpsRun r;
    Vector3<tFixed> eye0, target0, eye, target;
    r.look(eye0, target0);
    // Posting goes through the input queue, so the press acts on the next frame: 0x200 hides the
    // menu once, while 0x1 adds 10 along z on every frame, 30 after three.
    CButtonKox::PostButtonEvent(held(0x1 | 0x200));
    r.run.frame();
    EXPECT_EQ(r.state->menuNode->cullMode, CullingMode::ALWAYS);
    r.run.frame();
    r.run.frame();
    r.look(eye, target);
    EXPECT_EQ((eye - eye0).z.raw(), 30 << 16) << "10 per frame while held";
    EXPECT_EQ(r.state->menuNode->cullMode, CullingMode::ALWAYS) << "0x200 does not repeat";
    // A zero mask stops the repeat, so two more frames leave the eye in place and the state
    // running.
    CButtonKox::PostButtonEvent(held(0));
    r.run.frame();
    r.run.frame();
    r.look(eye, target);
    EXPECT_EQ((eye - eye0).z.raw(), 30 << 16);
    EXPECT_FALSE(r.run.ended());
}

TEST(FPSTestState, CheckBoxesHideAndShowTheirNodes)
{
    FpsRun r;
    FPSTestState* s = r.state;
    const SpatialPtr nodes[5] = {s->sceneNode, s->puppy1, s->puppy2, s->puppy3, s->propsNode};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Checkbox i + 1 of the menu drives nodes[i]; its first release hides the node and the
        // second shows it again.
        boost::shared_ptr<Checkbox> box = boost::dynamic_pointer_cast<Checkbox>(s->menuNode->getChild(i + 1));
        ASSERT_TRUE(box);
        box->onRelease(0, 0);
        EXPECT_EQ(nodes[i]->cullMode, CullingMode::ALWAYS);
        box->onRelease(0, 0);
        EXPECT_EQ(nodes[i]->cullMode, CullingMode::NEVER);
    }
    EXPECT_EQ(s->propsNode->getChild(14)->cullMode, CullingMode::ALWAYS) << "markers stay hidden";
}

TEST(FPSTestState, TouchFreezesAndFreesAPuppy)
{
    FpsRun r;
    // The loop checks puppies 2 and 3. The first release sets the AI busy flag and stops
    // animations, and 500 ms of frames do not undo it. The second release clears the flag and
    // resumes happy_alt.
    for (const PuppyPtr& puppy : {r.state->puppy2, r.state->puppy3}) {
        ASSERT_TRUE(puppy->pettingButton);
        UIEventArgs touch(100, 100, puppy->pettingButton.get());
        puppy->pettingButton->releaseEvent(touch);
        EXPECT_EQ(puppy->aiController->busy, 1);
        EXPECT_FALSE(puppy->isPlayingAnimations());
        r.run.runFor(500);
        EXPECT_EQ(puppy->aiController->busy, 1) << "stays frozen";
        puppy->pettingButton->releaseEvent(touch);
        EXPECT_EQ(puppy->aiController->busy, 0);
        EXPECT_TRUE(puppy->isPlayingAnimations());
        EXPECT_EQ(puppy->getBodyTopClipName(), "happy_alt");
    }
    // A button that belongs to no puppy and a null sender go to the callback directly; the test
    // needs only that both calls return.
    Button stray{SpatialPtr(), SpatialPtr(), SpatialPtr()};
    r.state->puppyCallback(UIEventArgs(0, 0, &stray));
    r.state->puppyCallback(UIEventArgs(0, 0, nullptr));
}
