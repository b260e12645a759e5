/*
 * Checks the load-scene test state. Loading builds a sidewalk scene, one walking husky, an orbit
 * camera and a text readout. Held button masks set angular, radius and strafe speeds that each
 * update applies to the orbit, 0x10 and 0x20 step the puppy count and toggle the scene, and a
 * class-wide counter refreshes the frame-time text. LoadSceneRun pushes the state with drawing off
 * and runs two frames, and its eye and target helpers read the camera's look-at afresh on each
 * call.
 */
#include "Developer/LoadSceneTestState.h"

#include "GameRun.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Tolvane;

namespace {

Quendral::Kavo::tButtonData2 held(uint32_t mask)
{
    return Quendral::Kavo::tButtonData2{mask, mask, 0, 0};
}

struct LoadSceneRun {
    LoadSceneRun() : run(options()), state(run.push(new LoadSceneTestState()))
    {
        run.frame();
        run.frame();
    }
    static GameRun::Options options()
    {
        GameRun::Options o;
        o.draw = false;
        return o;
    }
    Vector3<tFixed> eye() const
    {
        Vector3<tFixed> e, t, u;
        state->camera->getLookAt(e, t, u);
        return e;
    }
    Vector3<tFixed> target() const
    {
        Vector3<tFixed> e, t, u;
        state->camera->getLookAt(e, t, u);
        return t;
    }
    GameRun run;
    LoadSceneTestState* state;
};

} // namespace

TEST(LoadSceneTestState, LoadBuildsSceneHuskyCameraAndText)
{
    GameRun::Options o;
    o.draw = false;
    GameRun run(o);
    LoadSceneTestState* state = run.push(new LoadSceneTestState());
    // The test expects waitForLoad to leave the state loaded without any frame being run.
    state->waitForLoad();
    ASSERT_TRUE(state->isLoaded());

    ASSERT_TRUE(state->scene);
    EXPECT_GT(state->scene->getQuantity(), 0) << "the sidewalk model";
    EXPECT_EQ(state->scene->cullMode, CullingMode::NEVER);
    EXPECT_EQ(state->sceneRoot->getChild(0), state->scene);
    ASSERT_EQ(state->puppies.size(), 1u);
    const PuppyPtr& puppy = state->puppies[0];
    EXPECT_EQ(state->sceneRoot->getChild(1), puppy);
    EXPECT_TRUE(puppy->bodyMesh && puppy->earsMesh && puppy->tailMesh);
    EXPECT_EQ(puppy->earsFileStem, "varrow/husky/ears_wolf");
    EXPECT_TRUE(puppy->isPlayingAnimations());
    EXPECT_EQ(puppy->getBodyTopClipName(), "walk");
    // The expected raw w and z are cos and sin of h scaled by 65536, truncated toward zero by the
    // cast.
    const double h = 40033.0 / 65536.0;
    EXPECT_EQ(puppy->localTransform.rotation.w.raw(), static_cast<int32_t>(std::cos(h) * 65536.0));
    EXPECT_EQ(puppy->localTransform.rotation.z.raw(), static_cast<int32_t>(std::sin(h) * 65536.0));

    Vector3<tFixed> e, t, u;
    state->camera->getLookAt(e, t, u);
    EXPECT_EQ(e.x.raw(), -979763);
    EXPECT_EQ(e.z.raw(), 50 * 65536);
    EXPECT_EQ(t.y.raw(), 9837609);

    ASSERT_TRUE(state->frameTimeText);
    EXPECT_EQ(state->frameTimeText->text, "OMG IM A TEXT");
    EXPECT_EQ(state->frameTimeText->color.r, 1);
    EXPECT_EQ(state->uiRoot->getChild(0), state->frameTimeText);
    EXPECT_EQ(state->uiManager.activeUIScene, state->root);
}

TEST(LoadSceneTestState, SpeedsFromHeldButtonsWithOppositeBits)
{
    LoadSceneRun r;
    struct Row {
        uint32_t mask;
        float angular, radius, strafe;
    };
    // Rows run in order on one state, so each mask replaces the previous speeds and the zero row
    // ends with all three at 0. Where both opposite bits are held the negative one wins: 0x8 | 0x4
    // gives -5, 0x1 | 0x2 gives -200 and 0x40 | 0x80 gives -100. Bits of different axes combine,
    // as in 5, 200, 100.
    const Row rows[] = {
        {0x8, -5, 0, 0},
        {0x4, 5, 0, 0},
        {0x8 | 0x4, -5, 0, 0},
        {0x1, 0, -200, 0},
        {0x2, 0, 200, 0},
        {0x1 | 0x2, 0, -200, 0},
        {0x40, 0, 0, -100},
        {0x80, 0, 0, 100},
        {0x40 | 0x80, 0, 0, -100},
        {0x4 | 0x2 | 0x80, 5, 200, 100},
        {0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mask);
        r.state->processButtonEvent(held(row.mask));
        EXPECT_EQ(r.state->angularSpeed, row.angular);
        EXPECT_EQ(r.state->radiusSpeed, row.radius);
        EXPECT_EQ(r.state->strafeSpeed, row.strafe);
    }
}

TEST(LoadSceneTestState, EyeOrbitsAtFiveRadiansASecond)
{
    LoadSceneRun r;
    r.run.frame(); // the first update only records the time
    r.run.frame();
    // From the second update on the eye sits on the orbit: target + (500, 0) at z 50.
    EXPECT_NEAR(r.eye().x.toDouble(), r.target().x.toDouble() + 500.0, 1e-3);
    EXPECT_NEAR(r.eye().y.toDouble(), r.target().y.toDouble(), 1e-3);
    EXPECT_EQ(r.eye().z.raw(), 50 * 65536);

    r.state->processButtonEvent(held(0x4));
    r.run.runFor(1000);
    r.state->processButtonEvent(held(0));
    // The test expects runFor(1000) to give 1000 / 16 + 1 = 63 updates of 16 ms, so speed 5 turns
    // the angle to 5 * 0.016 * 63 = 5.04 radians, with the eye at radius 500 around the target.
    const uint32_t frames = 1000 / 16 + 1;
    EXPECT_NEAR(r.state->orbitAngle, 5.0f * 0.016f * static_cast<float>(frames), 1e-3);
    const double a = r.state->orbitAngle;
    EXPECT_NEAR(r.eye().x.toDouble(), r.target().x.toDouble() + 500.0 * std::cos(a), 0.01);
    EXPECT_NEAR(r.eye().y.toDouble(), r.target().y.toDouble() + 500.0 * std::sin(a), 0.01);
    // Angular motion alone leaves the radius at 500.
    EXPECT_EQ(r.state->orbitRadius, 500.0f);

    // Sliding right moves the target along the camera's right vector.
    const Vector3<tFixed> before = r.target();
    const Vector3<tFixed> right = r.state->camera->getRight();
    r.state->processButtonEvent(held(0x80));
    r.run.frame();
    r.state->processButtonEvent(held(0));
    // Strafe speed 100 over one 16 ms frame is 1.6 units along the right vector read before the
    // move.
    const double step = 100.0 * 0.016;
    EXPECT_NEAR(r.target().x.toDouble() - before.x.toDouble(), right.x.toDouble() * step, 0.01);
    EXPECT_NEAR(r.target().y.toDouble() - before.y.toDouble(), right.y.toDouble() * step, 0.01);
}

TEST(LoadSceneTestState, PuppyCountStepsAndSceneToggle)
{
    LoadSceneRun r;
    const PuppyPtr puppy = r.state->puppies.at(0);
    // Each 0x10 | 0x20 press steps the shown count, and the test expects exactly this sequence
    // from the loaded state. The single puppy is culled only at a count of 0, and the scene stays
    // shown because 0x10 takes precedence.
    const int counts[] = {2, 1, 0, 1, 2, 3, 2, 1, 0};
    for (int count : counts) {
        r.state->processButtonEvent(held(0x10 | 0x20));
        EXPECT_EQ(r.state->shownPuppies, count);
        EXPECT_EQ(puppy->cullMode, count > 0 ? CullingMode::NEVER : CullingMode::ALWAYS) << count;
        EXPECT_EQ(r.state->scene->cullMode, CullingMode::NEVER) << "0x10 wins over 0x20";
    }
    // 0x20 alone hides the scene, and 0x20 | 0x4 shows it again.
    r.state->processButtonEvent(held(0x20));
    EXPECT_EQ(r.state->scene->cullMode, CullingMode::ALWAYS);
    r.state->processButtonEvent(held(0x20 | 0x4));
    EXPECT_EQ(r.state->scene->cullMode, CullingMode::NEVER);
}

TEST(LoadSceneTestState, ReadoutOnThe31stUpdateOverTheFramesItSpans)
{
    LoadSceneRun r;
    // The counter is static, so it is set here whatever earlier tests left; lastSampleTime 0 makes
    // the first update only stamp the time.
    LoadSceneTestState::updateFramRateCounter = 30;
    r.state->lastSampleTime = 0;
    r.state->frameTimeText->setText("OMG IM A TEXT");
    uint32_t t = 50000;
    r.state->update(t);
    EXPECT_EQ(r.state->frameTimeText->text, "OMG IM A TEXT") << "the first sample only records the time";
    for (int i = 1; i <= 30; ++i) {
        r.state->update(t + 16 * i);
    }
    EXPECT_EQ(r.state->frameTimeText->text, "OMG IM A TEXT");
    r.state->update(t + 16 * 31);
    // The readout averages the span from 50000 to 50496 over its 31 updates: 496 / 31 = 16 ms.
    EXPECT_EQ(r.state->frameTimeText->text, "frameRate(m/s) 16");
    EXPECT_EQ(LoadSceneTestState::updateFramRateCounter, 0);

    // The counter is shared and survives another instance's construction.
    r.state->update(t + 16 * 32);
    // Constructing another instance leaves the counter at the 1 from the update above.
    LoadSceneTestState other;
    EXPECT_EQ(LoadSceneTestState::updateFramRateCounter, 1);
}

TEST(LoadSceneTestState, TouchingThePuppyTogglesTheWalkAndBackPops)
{
    LoadSceneRun r;
    const PuppyPtr puppy = r.state->puppies.at(0);
    ASSERT_TRUE(puppy->pettingButton);
    UIEventArgs onPuppy(160, 120, puppy->pettingButton.get());
    // Each release toggles the walk: the first stops animations and the second resumes with walk.
    puppy->pettingButton->releaseEvent(onPuppy);
    EXPECT_FALSE(puppy->isPlayingAnimations());
    puppy->pettingButton->releaseEvent(onPuppy);
    EXPECT_TRUE(puppy->isPlayingAnimations());
    EXPECT_EQ(puppy->getBodyTopClipName(), "walk");

    Button stray{SpatialPtr(), SpatialPtr(), SpatialPtr()};
    // A foreign button and a null sender leave the puppy walking.
    r.state->puppyCallback(UIEventArgs(0, 0, &stray));
    r.state->puppyCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_TRUE(puppy->isPlayingAnimations());

    // The back bit does not stop the same mask from setting its speed, and the pop lands within
    // two frames.
    r.state->processButtonEvent(held(0x100 | 0x8));
    EXPECT_EQ(r.state->angularSpeed, -5.0f);
    r.run.frame();
    r.run.frame();
    EXPECT_TRUE(r.run.ended());
}

TEST(LoadSceneTestState, MissingSceneModelGivesAnEmptyNode)
{
    // loadStaticScene gives an empty node for a file it cannot read; the state
    // keeps going with it.
    NodePtr empty = varrow_helper::loadStaticScene("varrow/no_such_scene.VR2");
    // An unreadable file gives a non-null node with no children.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getQuantity(), 0);
}
