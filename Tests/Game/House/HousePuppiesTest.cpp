// The house's puppies: placement, the free-spot search, approach paths and handlers.

#include "HouseKit.h"
#include "ScriptedRandom.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace Tolvane;
using HouseTest::HouseRun;

namespace {

int32_t raw(float value)
{
    // Converts a float to its 16.16 raw value, so positions can be compared exactly.
    return tFixed(value).raw();
}

class CoverState : public SnorvelGameState {};

// Re-enters the house after a visit to the bathroom or closet.
void visitAndReturn(HouseRun& h, HouseMenu* house)
{
    // The frame after the push runs the house's exit. Mode 9 then marks it, so the wait below ends
    // only after begin has run again.
    h.run.push(new CoverState());
    h.run.frame();
    house->mode = 9;
    Application::PopGameState();
    ASSERT_TRUE(h.run.runUntil([&] { return house->mode != 9; }, 2000));
}

} // namespace

TEST(HousePuppies, LinedUpByCountWithTheirSettings)
{
    // Puppies are 80 apart and centred on -300, the default view centre: one puppy sits at -300,
    // two at -340 and -260, three at -380, -300 and -220.
    const float expected[3][3] = {{-300}, {-340, -260}, {-380, -300, -220}};
    for (int n = 1; n <= 3; ++n) {
        HouseRun h(n);
        HouseMenu* house = h.start();
        ASSERT_EQ(static_cast<std::size_t>(n), house->puppies.size());
        ASSERT_EQ(static_cast<std::size_t>(n), house->puppyGod->puppies.size());
        for (int i = 0; i < n; ++i) {
            const PuppyPtr& puppy = house->puppies[i];
            EXPECT_EQ(raw(expected[n - 1][i]), puppy->localTransform.translation.x.raw()) << n << " " << i;
            EXPECT_EQ(50 * 65536, puppy->localTransform.translation.y.raw());
            EXPECT_EQ(0, puppy->localTransform.translation.z.raw());
            // The petting button's userData is the puppy's index. puppyPressCallback uses that
            // button to tell the puppies apart.
            EXPECT_EQ(i, puppy->pettingButton->userData);
            EXPECT_EQ(house->puppyGod.get(), puppy->puppyGod);
            EXPECT_EQ(house->sceneRoot.get(), puppy->parent);
            EXPECT_EQ(house->sceneRoot.get(), puppy->bezierPath->parent);
            PuppyAIController& brain = *puppy->aiController;
            EXPECT_EQ(n, brain.puppyCount);
            ASSERT_TRUE(brain.mover);
            EXPECT_EQ(97.5f, brain.mover->speed.toFloat());
            EXPECT_EQ(3.0f, brain.mover->arrivalRadius.toFloat());
            EXPECT_EQ(80.0f, brain.mover->turnRate.toFloat());
        }
        EXPECT_EQ(static_cast<HouseLife*>(house), house->puppyGod->house);
        ASSERT_EQ(2u, house->puppyGod->obstacles.size());
        EXPECT_EQ(house->sceneRoot.get(), house->puppyGod->parent);
    }
}

TEST(HousePuppies, ReturnPlacementForTheActivePuppyOrTheFirst)
{
    struct Case {
        int puppies;
        int active;
        int placed;
    };
    // The active slot's puppy is placed if the slot is a valid index. Otherwise puppy 0 is placed:
    // slot 2 with two puppies falls back to 0, and so does slot -1.
    for (const Case& c : {Case{3, 1, 1}, Case{2, 0, 0}, Case{2, 2, 0}, Case{1, -1, 0}}) {
        HouseRun h(c.puppies);
        h.run.player().activeSlot = c.active;
        HouseMenu* house = h.start();
        house->freshEntry = 0;
        house->returnRoom = 1;
        visitAndReturn(h, house);
        ASSERT_EQ(static_cast<std::size_t>(c.puppies), house->puppies.size());
        for (int i = 0; i < c.puppies; ++i) {
            const Vector3<tFixed>& at = house->puppies[i]->localTransform.translation;
            if (i == c.placed) {
                EXPECT_EQ(-90 * 65536, at.x.raw()) << c.active;
                EXPECT_EQ(120 * 65536, at.y.raw()) << c.active;
                EXPECT_EQ(0, at.z.raw());
            } else {
                EXPECT_NE(-90 * 65536, at.x.raw()) << c.active << " " << i;
            }
        }
    }
}

TEST(HousePuppies, NoNamedSlotBuildsNoPuppyAndTheFrameRuns)
{
    HouseRun h(0);
    HouseMenu* house = h.start();
    EXPECT_TRUE(house->puppies.empty());
    EXPECT_TRUE(house->puppyGod->puppies.empty());
    // A return with no puppies must still run begin, the placement and later frames without an
    // index into an empty list.
    house->freshEntry = 0;
    visitAndReturn(h, house);
    h.run.runFor(200);
    EXPECT_TRUE(house->puppies.empty());
}

TEST(HousePuppies, NamesAreReadWithinTheirField)
{
    char names[3][16];
    std::memset(names, '+', sizeof(names)); // no terminator anywhere: 16 '+' each
    // Each field is read as 16 bytes with no terminator needed. A run of 16 '+' is not the "+++"
    // marker, so all three count as named.
    EXPECT_EQ(3, HouseMenu::countNamedSlots(names));
    std::memcpy(names[0], "+++", 4);
    std::memcpy(names[1], "Rex", 4);
    std::memcpy(names[2], "+++", 4);
    EXPECT_EQ(1, HouseMenu::countNamedSlots(names));
    // Bytes after a terminator are ignored, so this field still reads as "+++" and stays unnamed.
    std::memcpy(names[0], "+++\0junk", 8);
    EXPECT_EQ(1, HouseMenu::countNamedSlots(names));
}

TEST(HousePuppies, FreeSpotSearch)
{
    HouseRun h(3);
    HouseMenu* house = h.start();
    // A candidate is the centre - 63.75 plus the draw mod 128. A candidate is clear when every
    // other puppy is at least 40 away from it.
    const tFixed range = tFixed(0.75f);
    const float c = house->viewCentre.x.toFloat();
    auto place = [&](int i, float x) { house->puppies[i]->localTransform.translation.x = tFixed(x); };

    // The range: draws 0 and 127 (k = 128) give c - 63.75 and c + 63.25.
    place(1, c + 500);
    place(2, c + 600);
    {
        ScriptedRandom random({0});
        EXPECT_EQ(raw(c - 63.75f), house->getSafeXLoc(0, range).raw());
        EXPECT_EQ(1, ScriptedRandom::draws());
    }
    {
        ScriptedRandom random({127, 128});
        EXPECT_EQ(raw(c + 63.25f), house->getSafeXLoc(0, range).raw());
        EXPECT_EQ(raw(c - 63.75f), house->getSafeXLoc(0, range).raw()); // 128 mod 128
    }
    // Exactly 40 away is clear; 39 away is not.
    place(1, c - 63.75f + 40);
    {
        ScriptedRandom random({0});
        EXPECT_EQ(raw(c - 63.75f), house->getSafeXLoc(0, range).raw());
        EXPECT_EQ(1, ScriptedRandom::draws());
    }
    place(1, c - 63.75f + 39);
    {
        ScriptedRandom random({0, 100});
        EXPECT_EQ(raw(c + 36.25f), house->getSafeXLoc(0, range).raw());
        EXPECT_EQ(2, ScriptedRandom::draws());
    }
    // The puppy searching does not block itself.
    place(0, c + 700);
    {
        ScriptedRandom random({0});
        EXPECT_EQ(raw(c - 63.75f), house->getSafeXLoc(1, range).raw());
    }
    // A crowded room: every candidate blocked, the centre after exactly 1000 draws.
    place(1, c - 30);
    place(2, c + 30);
    {
        ScriptedRandom random({5, 60, 127, 0, 64});
        EXPECT_EQ(house->viewCentre.x.raw(), house->getSafeXLoc(0, range).raw());
        EXPECT_EQ(1000, ScriptedRandom::draws());
    }
    // The 1000th candidate is never used, even when clear.
    {
        std::vector<int> draws(999, 64);
        draws.push_back(0);
        place(1, c + 20);
        place(2, c + 60);
        // 64 gives c + 0.25 (blocked by c + 20); the 1000th, 0, gives c - 63.75 (clear).
        ScriptedRandom random(draws);
        EXPECT_EQ(house->viewCentre.x.raw(), house->getSafeXLoc(0, range).raw());
        EXPECT_EQ(1000, ScriptedRandom::draws());
    }
}

TEST(HousePuppies, ApproachPaths)
{
    HouseRun h(1);
    HouseMenu* house = h.start();
    PuppyAIController& brain = *house->puppies[0]->aiController;
    struct Case {
        float from;
        float side;
    };
    const Vector3<tFixed> to(tFixed(345), tFixed(28), tFixed(0));
    for (const Case& c : {Case{-300, -25}, Case{500, 25}, Case{345, 25}}) {
        brain.commands.clear();
        brain.paths.clear();
        // The approach comes from the side the puppy starts on: -25 when it starts left of 345,
        // and +25 when it starts right of 345 or level with it. The path is two points at y 88,
        // first at the full offset and then at half, and it ends on the target.
        house->resetNav(Vector3<tFixed>(tFixed(c.from), tFixed(50), tFixed(0)), to, 0);
        ASSERT_FALSE(brain.paths.empty()) << c.from;
        const PuppyAIController::Path& path = brain.paths.back();
        ASSERT_EQ(3u, path.size());
        EXPECT_EQ(raw(345 + c.side), path[0].x.raw()) << c.from;
        EXPECT_EQ(raw(88), path[0].y.raw());
        EXPECT_EQ(raw(345 + c.side / 2), path[1].x.raw()) << c.from;
        EXPECT_EQ(raw(88), path[1].y.raw());
        EXPECT_EQ(to.x.raw(), path[2].x.raw());
        EXPECT_EQ(to.y.raw(), path[2].y.raw());
        EXPECT_EQ(ANIM_RUN, brain.commands.back());
    }
    // A puppy index out of range sends nobody.
    brain.paths.clear();
    // There is one puppy, so index 3 and the negative index are both out of range and add no path.
    house->resetNav(to, to, 3);
    house->resetNav(to, to, -1);
    EXPECT_TRUE(brain.paths.empty());
}

TEST(HousePuppies, BubbleArrivalAndGreetingHandlers)
{
    HouseRun h(2);
    HouseMenu* house = h.start();
    const PuppyPtr puppy = house->puppies[1];

    // The need bubble closes: free play in every mode but the tutorial.
    for (int mode : {1, 9, 12, 7}) {
        house->mode = mode;
        puppy->aiController->needs->bubblesDoneEvent(puppy);
        EXPECT_EQ(7, house->mode) << mode;
    }
    house->mode = 0;
    puppy->aiController->needs->bubblesDoneEvent(puppy);
    EXPECT_EQ(0, house->mode);
    house->mode = 7;

    // Arrival of the toy puppy: the step time only with the toy commands; the
    // look at the camera ends in any case.
    h.run.frame();
    h.run.frame();
    ASSERT_NE(0u, house->lastUpdateTime);
    PuppyAIController& brain = *puppy->aiController;
    struct Case {
        int toyPuppy;
        PuppyAnimSeqType command;
        bool stamped;
    };
    // The step time is stamped only when this puppy (index 1) is the toy puppy and its last
    // command is one of the two toy commands. Toy puppy 0, toy puppy -1, or the run command leave
    // it at 5.
    for (const Case& c : {Case{1, ANIM_NOSE_TOY, true}, Case{1, ANIM_FLIP_TOY, true}, Case{1, ANIM_RUN, false},
                          Case{0, ANIM_NOSE_TOY, false}, Case{-1, ANIM_FLIP_TOY, false}}) {
        house->toyPuppy = c.toyPuppy;
        house->toyStepTime = 5;
        brain.commands.assign(1, c.command);
        puppy->lookAtCamera = true;
        brain.mover->arrivalEvent(puppy);
        EXPECT_EQ(c.stamped ? house->lastUpdateTime : 5u, house->toyStepTime) << c.toyPuppy << " " << c.command;
        EXPECT_FALSE(puppy->lookAtCamera);
    }
    brain.commands.clear();

    // Not a puppy: nothing.
    puppy->lookAtCamera = true;
    // Objects that are not puppies are ignored by both handlers.
    house->pupMoveCallback(ObjectPtr(new Node()));
    EXPECT_TRUE(puppy->lookAtCamera);
    house->pupBubbleCallback(ObjectPtr(new Node()));
    EXPECT_EQ(7, house->mode);
}

TEST(HousePuppies, AGreetingEndingAfterTheHouseLeftDoesNothing)
{
    HouseRun h(1);
    HouseMenu* house = h.start();
    EXPECT_EQ(1, house->mode);
    h.run.push(new CoverState());
    h.run.frame();
    ASSERT_TRUE(house->isExited());
    AudioEventArgs done;
    done.kind = AudioEventArgs::COMPLETED;
    // The house has exited, so a greeting completion and a bubble event no longer move it out of
    // mode 1.
    house->instrucAudioCallback(done);
    EXPECT_EQ(1, house->mode);
    house->pupBubbleCallback(ObjectPtr());
    EXPECT_EQ(1, house->mode);
}

TEST(HousePuppies, PuppiesFacingTheCameraGetItsEye)
{
    HouseRun h(2);
    HouseMenu* house = h.start();
    h.run.frame();
    house->puppies[1]->lookAtCamera = true;
    // The look-at point is zeroed so that the next frame's write of the camera's eye can be seen.
    house->puppies[1]->aiController->mover->lookAtPoint = Vector3<tFixed>();
    h.run.frame();
    Vector3<tFixed> eye, target, up;
    house->camera->getLookAt(eye, target, up);
    EXPECT_EQ(eye.y.raw(), house->puppies[1]->aiController->mover->lookAtPoint.y.raw());
}

TEST(HousePuppies, FreePlayRunsTheManagersFrame)
{
    ScriptedRandom random({3});
    HouseRun h(2); // play scenes are for two puppies
    HouseMenu* house = h.start();
    ASSERT_TRUE(h.run.runUntil([&] { return house->mode == 7; }, 10000));
    h.run.frame();
    // The manager's play-scene clock starts on the house's frames in free play.
    EXPECT_NE(0u, house->puppyGod->sceneTime);
    h.run.runFor(30000);
    EXPECT_EQ(2u, house->puppies.size());
}

TEST(HousePuppies, TutorialPettingPressOnlyAtStepFiveWhileThePuppyIsPetted)
{
    HouseRun h(2);
    HouseMenu* house = h.start();
    house->tutorialPointer.reset(new Sprite());
    house->tutorialPointer->cullMode = CullingMode::NEVER;
    PuppyAIController& first = *house->puppies[0]->aiController;
    // The press comes from the second puppy's petting button. Acting on it also depends on the
    // first puppy being busy.
    const UIEventArgs onSecond(100, 100, house->puppies[1]->pettingButton.get());
    struct Case {
        int mode;
        int step;
        int busy;
        bool acts;
    };
    // The press acts only when the mode is 0, the step is 5 and the first puppy's busy is
    // non-zero. The step then goes to 6, the pointer is hidden, two lines play and the first
    // puppy's mood is set to 0.
    for (const Case& c : {Case{0, 4, 9, false}, Case{7, 5, 9, false}, Case{0, 5, 0, false}, Case{0, 5, 9, true}}) {
        house->mode = c.mode;
        house->tutorialStep = c.step;
        first.busy = c.busy;
        // The pointer is reshown before each case, so a hidden pointer shows that this press
        // acted.
        house->tutorialPointer->cullMode = CullingMode::NEVER;
        house->puppyPressCallback(onSecond);
        EXPECT_EQ(c.acts ? c.step + 1 : c.step, house->tutorialStep) << c.mode << " " << c.step << " " << c.busy;
        EXPECT_EQ(c.acts ? CullingMode::ALWAYS : CullingMode::NEVER, house->tutorialPointer->cullMode);
        if (c.acts) {
            EXPECT_EQ((std::vector<std::string>{"WV2_BN1484.ogg", "WV2_BN1485.ogg"}),
                      house->audioPlayer->getSpeechList());
            EXPECT_EQ(0, static_cast<int>(first.mood));
        }
    }
    // A widget that is not on a puppy does nothing.
    ButtonPtr loose(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
    house->tutorialStep = 5;
    first.busy = 9;
    // A button that is not any puppy's petting button leaves the step at 5, even with every other
    // condition met.
    house->puppyPressCallback(UIEventArgs(1, 1, loose.get()));
    EXPECT_EQ(5, house->tutorialStep);
}
