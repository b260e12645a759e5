/*
 * Exercises developer states, each pushed on a GameRun with drawing off and driven by button masks
 * or direct calls. The collision test places named puppies and builds a three-point nav path. The
 * math prototype picks questions from ScriptedRandom draws and fills a speech list. The picker
 * shows an FPS meter, the sandbox ignores buttons, and the puppy picker sets a fixed camera. The
 * puppy yard counts petting strokes and moves a walker. The helpers build held-button data, fill
 * the three puppy-name slots and read the camera's eye or target.
 */
#include "Developer/CollisionTestState.h"
#include "Developer/FPSMeter.h"
#include "Developer/MathLearningState.h"
#include "Developer/PickerState.h"
#include "Developer/PuppyHouseState.h"
#include "Developer/PuppyPickerTestState.h"
#include "Developer/SandboxState.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "GameRun.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "ScriptedRandom.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>

#include <gtest/gtest.h>

using namespace Tolvane;

namespace {

typedef std::vector<std::string> Clips;

// Button data with the mask in the first two fields and zero in the others.
Quendral::Kavo::tButtonData2 held(uint32_t mask)
{
    return Quendral::Kavo::tButtonData2{mask, mask, 0, 0};
}

GameRun::Options noDraw()
{
    GameRun::Options o;
    o.draw = false;
    return o;
}

void namePuppies(SnorvelPlayer& player, const std::vector<std::string>& names)
{
    for (int slot = 0; slot < 3; ++slot) {
        // Slots past the given names get "+++", which the collision test treats as an empty slot.
        player.setPuppyName(slot, slot < static_cast<int>(names.size()) ? names[static_cast<size_t>(slot)] : "+++");
    }
}

Vector3<tFixed> eyeOf(const GameState& state)
{
    Vector3<tFixed> e, t, u;
    // getLookAt fills eye, target and up together; only the eye is returned.
    state.camera->getLookAt(e, t, u);
    return e;
}

Vector3<tFixed> targetOf(const GameState& state)
{
    Vector3<tFixed> e, t, u;
    state.camera->getLookAt(e, t, u);
    return t;
}

} // namespace

TEST(CollisionTest, ResetNavPathAndTheSelectButton)
{
    GameRun run(noDraw());
    namePuppies(run.player(), {"Rex", "Bo", "Kit"});
    CollisionTestState* state = run.push(new CollisionTestState());
    run.frame();
    ASSERT_EQ(3u, state->puppies.size());
    EXPECT_EQ(0, state->puppies[2]->localTransform.translation.y.raw()) << "the third stands at (0, 0, 0)";
    // The first puppy stands at x 5, the third at the origin; the yard has one obstacle and knows
    // all three puppies.
    EXPECT_EQ(5, state->puppies[0]->localTransform.translation.x.toInt());
    ASSERT_EQ(1u, state->puppyGod->obstacles.size());
    EXPECT_EQ(3u, state->puppyGod->puppies.size());

    PuppyAIController& brain = *state->puppies[1]->aiController;
    // The old paths are cleared so the one after 0x10 is the only entry.
    brain.paths.clear();
    state->processButtonEvent(held(0x10));
    ASSERT_EQ(1u, brain.paths.size());
    const std::vector<Vector3<tFixed>> path = brain.paths.back();
    ASSERT_EQ(3u, path.size());
    // Raw values are 16.16: the path runs (25, −40), (12.5, −40) with 12.5 × 65536 = 819200, then
    // (0, −100).
    EXPECT_EQ(25 << 16, path[0].x.raw());
    EXPECT_EQ(-(40 << 16), path[0].y.raw());
    EXPECT_EQ(static_cast<int32_t>(12.5 * 65536), path[1].x.raw());
    EXPECT_EQ(-(40 << 16), path[1].y.raw());
    EXPECT_EQ(0, path[2].x.raw());
    EXPECT_EQ(-(100 << 16), path[2].y.raw());
    EXPECT_EQ(100, state->puppies[1]->localTransform.translation.y.toInt());

    // From the left of the goal the offsets turn negative.
    state->resetNav(Vector3<tFixed>(tFixed(-10), tFixed(0), tFixed(0)), Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0)), 1);
    EXPECT_EQ(-(25 << 16), brain.paths.back()[0].x.raw());
    EXPECT_EQ(static_cast<int32_t>(-12.5 * 65536), brain.paths.back()[1].x.raw());

    // The eye: all four directions in one event, the target stays.
    const Vector3<tFixed> eye = eyeOf(*state);
    const Vector3<tFixed> target = targetOf(*state);
    // 0x4 with 0x1 moves the eye 15 along x and along y.
    state->processButtonEvent(held(0x4 | 0x1));
    EXPECT_EQ(eye.x.raw() + (15 << 16), eyeOf(*state).x.raw());
    EXPECT_EQ(eye.y.raw() + (15 << 16), eyeOf(*state).y.raw());
    // With all four bits set, the eye's x stays where the last event left it and the target's y
    // never moves.
    state->processButtonEvent(held(0x8 | 0x2 | 0x4 | 0x1));
    EXPECT_EQ(eye.x.raw() + (15 << 16), eyeOf(*state).x.raw());
    EXPECT_EQ(target.y.raw(), targetOf(*state).y.raw());
}

TEST(CollisionTest, NamedSlotsInSlotOrderAndSelectWithOnePuppy)
{
    GameRun run(noDraw());
    namePuppies(run.player(), {"+++", "Bo", "+++"});
    CollisionTestState* state = run.push(new CollisionTestState());
    run.frame();
    // Only slot 1 is named, so one puppy is placed, at the first puppy's x 5; select needs at
    // least two, and 0x100 ends the run.
    ASSERT_EQ(1u, state->puppies.size()) << "the named slot, not the unnamed first one";
    EXPECT_EQ(5, state->puppies[0]->localTransform.translation.x.toInt());
    state->processButtonEvent(held(0x10)); // nothing with one puppy
    EXPECT_TRUE(state->puppies[0]->aiController->paths.empty());
    state->processButtonEvent(held(0x100));
    run.frame();
    EXPECT_TRUE(run.ended());
}

TEST(MathPrototype, QuestionKindsIntroAndButtons)
{
    GameRun run(noDraw());
    // The math prototype can't be entered again, and its repeat mask is 0xDF.
    MathLearningState* state = run.push(new MathLearningState(false));
    run.frame();
    run.frame();
    EXPECT_FALSE(state->isReenterable());
    EXPECT_EQ(0xDFu, state->buttonRepeatMask);
    ASSERT_TRUE(state->puppy);
    EXPECT_EQ("idle", state->puppy->getBodyTopClipName());
    const Clips intro{"WV2_DNA0165.ogg", "h_SX_CrowdCheerSfx_6.ogg", "WV2_DNA0017.ogg", "WV2_DNA0018.ogg"};
    EXPECT_EQ(intro, state->audioPlayer->getSpeechList());
    EXPECT_EQ("x + y = ?", state->questionText->text);

    // 0x10 during the introduction stops it; the stop asks the first question too.
    {
        // The first question, asked when 0x10 stops the introduction, uses both queued draws.
        ScriptedRandom draws({7, 3});
        state->processButtonEvent(held(0x10));
        run.frame();
        EXPECT_EQ(Clips({"WV2_DNA0028.ogg", "WV2_DNA0043.ogg"}), state->questionSpeech)
            << "the list is emptied before each question";
        EXPECT_EQ(2, ScriptedRandom::draws());
    }

    struct Case {
        int kind;
        int draw;
        Clips clips;
        bool shown;
    };
    // Each case has a question kind, one draw and the expected speech; kind 4 shows the text "6"
    // and the equation box, kinds 1 to 3 keep both culled, kind 7 gives no speech.
    const Case cases[] = {{1, 12, {"WV2_DNA0028.ogg", "WV2_DNA0042.ogg"}, false},
                          {2, 4, {"WV2_DNA0029.ogg", "WV2_DNA0044.ogg"}, false},
                          {3, 19, {"WV2_DNA0030.ogg", "WV2_DNA0076.ogg"}, false},
                          {4, 25, {"WV2_DNA0031.ogg"}, true},
                          {7, 0, {}, false}};
    for (const Case& c : cases) {
        ScriptedRandom draws({c.draw});
        state->setupQuestion(1, c.kind);
        EXPECT_EQ(c.clips, state->questionSpeech) << c.kind;
        EXPECT_EQ(c.shown ? CullingMode::NEVER : CullingMode::ALWAYS, state->questionText->cullMode) << c.kind;
        EXPECT_EQ(c.shown ? CullingMode::NEVER : CullingMode::ALWAYS, state->equationBox->cullMode) << c.kind;
        if (c.kind == 4) {
            EXPECT_EQ("6", state->questionText->text);
        }
    }
    // Another mode repeats the list as it stands.
    state->setupQuestion(2, 1);
    EXPECT_TRUE(state->questionSpeech.empty());

    // 0x100 and 0x10 together: the pop is asked and a question is spoken.
    state->processButtonEvent(held(0x110));
    EXPECT_EQ(2u, state->questionSpeech.size());
    run.frame();
    EXPECT_TRUE(run.ended());
}

TEST(SmallTestStates, PickerMeterAndCatalogue)
{
    GameRun run(noDraw());
    PickerState* state = run.push(new PickerState());
    run.frame();
    ASSERT_TRUE(state->meter && state->catalogue);
    EXPECT_EQ(-100, state->meter->localTransform.translation.y.toInt());
    EXPECT_EQ("Calculating...", state->meter->text->text);
    // The meter still reads "Calculating..." after runFor(1900) and shows an "FPS: " line after
    // 200 more.
    run.runFor(1900);
    EXPECT_EQ("Calculating...", state->meter->text->text);
    run.runFor(200);
    EXPECT_EQ(0u, state->meter->text->text.find("FPS: "));
    // Bits 0–7 and 0x200 leave the picker current; 0x100 pops it.
    state->processButtonEvent(held(0xFF | 0x200));
    run.frame();
    EXPECT_EQ(state, run.current());
    state->processButtonEvent(held(0x100));
    run.frame();
    EXPECT_TRUE(run.ended());
}

TEST(SmallTestStates, PuppyPickerViewCameraAndSandbox)
{
    GameRun run(noDraw());
    SandboxState* sandbox = run.push(new SandboxState());
    run.frame();
    EXPECT_EQ(0, sandbox->sceneRoot->getQuantity());
    // Every low bit at once still leaves the sandbox current.
    sandbox->processButtonEvent(held(0xFFFF));
    run.frame();
    EXPECT_EQ(sandbox, run.current()) << "no button leaves the sandbox";

    PuppyPickerTestState* state = run.push(new PuppyPickerTestState());
    ASSERT_TRUE(run.runUntil([&] { return run.current() == state && state->isLoaded(); }, 5000));
    ASSERT_GT(state->sceneRoot->getQuantity(), 0);
    EXPECT_EQ(CullingMode::NEVER, state->sceneRoot->getChild(0)->cullMode);
    // The angle is given in raw 16.16 form, so the expected eye and target match the state bit for
    // bit.
    const tFixed angle = tFixed::fromRaw(87359);
    const tFixed s = tFixed(184) * sin(angle);
    const tFixed c = tFixed(184) * cos(angle);
    // The eye sits at y 20 − 184·sin, z 184·cos, and the target mirrors it at y 20 + 184·sin, z
    // −184·cos, both at x 0.
    EXPECT_EQ((tFixed(20) - s).raw(), eyeOf(*state).y.raw());
    EXPECT_EQ(c.raw(), eyeOf(*state).z.raw());
    EXPECT_EQ((tFixed(20) + s).raw(), targetOf(*state).y.raw());
    EXPECT_EQ((-c).raw(), targetOf(*state).z.raw());
    EXPECT_EQ(0, eyeOf(*state).x.raw());
    state->processButtonEvent(held(0x100));
    run.frame();
    run.frame();
    // 0x100 pops the picker, and two frames later the sandbox beneath is current again.
    EXPECT_EQ(sandbox, run.current());
}

TEST(PuppyYard, PettingWalkingAndButtons)
{
    GameRun run(noDraw());
    namePuppies(run.player(), {"Rex"});
    PuppyHouseState* state = run.push(new PuppyHouseState());
    run.frame();
    ASSERT_EQ(1u, state->petData.size());
    ASSERT_EQ(4, state->sceneRoot->getQuantity());
    // With one named puppy there is one pet entry; child 1 is the sad puppy with the petting
    // button, and child 3 is the walker.
    Puppy* sad = dynamic_cast<Puppy*>(state->sceneRoot->getChild(1).get());
    Puppy* walker = dynamic_cast<Puppy*>(state->sceneRoot->getChild(3).get());
    ASSERT_TRUE(sad && walker && sad->pettingButton);
    Button& button = *sad->pettingButton;
    EXPECT_EQ(reinterpret_cast<intptr_t>(&state->petData[0]), button.userData);
    EXPECT_EQ("sad", sad->getBodyTopClipName());

    // Strokes over several touches add up; 50 makes the puppy happy.
    testing::internal::CaptureStdout();
    // Each press prints the count. A release below 50 keeps it, so the next 25 presses go on from
    // 30.
    for (int i = 0; i < 30; ++i) {
        button.pressEvent(UIEventArgs(0, 0, &button));
    }
    button.releaseEvent(UIEventArgs(0, 0, &button));
    EXPECT_EQ(30, state->petData[0].pressCount);
    for (int i = 0; i < 25; ++i) {
        button.pressEvent(UIEventArgs(0, 0, &button));
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(50, state->petData[0].pressCount);
    // 55 presses in all, but the count stops at 50, so the last lines printed are 49, 50, 50.
    EXPECT_NE(std::string::npos, out.find("49\n50\n50\n"));
    EXPECT_EQ("happy", sad->getBodyTopClipName());
    // Dragged off and lifted elsewhere: no release, the count stays; the next
    // release on the puppy resets it and the sad clip resumes.
    button.rolloffEvent(UIEventArgs(0, 0, &button));
    EXPECT_EQ(50, state->petData[0].pressCount);
    button.releaseEvent(UIEventArgs(0, 0, &button));
    EXPECT_EQ(0, state->petData[0].pressCount);
    EXPECT_EQ("sad", sad->getBodyTopClipName());

    // The walker reaches (10, 0, 0) and barks.
    ASSERT_TRUE(run.runUntil([&] { return walker->getBodyTopClipName() == "bark"; }, 20000));
    // The walker barks on arrival near x 10, within 8 units.
    EXPECT_NEAR(10.0f, walker->localTransform.translation.x.toFloat(), 8.0f) << "within the arrival radius";

    // 0x4 wins over 0x8; 0x8 alone sends it left.
    state->processButtonEvent(held(0x4 | 0x8));
    EXPECT_EQ(10, state->moveController->currentTarget.x.toInt());
    state->processButtonEvent(held(0x8));
    EXPECT_EQ(-10, state->moveController->currentTarget.x.toInt());
    state->processButtonEvent(held(0x100 | 0x4));
    EXPECT_EQ(10, state->moveController->currentTarget.x.toInt());
    run.frame();
    EXPECT_TRUE(run.ended());
}
