// The first-visit tutorial and the second puppy's introduction: entry, the step
// machine's lines, the A button, the reminder, the return from the bath, the end.

#include "CareKit.h"
#include "ScriptedRandom.h"

#include "Behaviour/PuppyNeedsController.h"
#include "Progress/BadgeName.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/Sprite.h>

#include <KavoInputTypes.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using CareTest::CareRun;
using CareTest::shown;

namespace {

// A house whose tutorial is not done.
struct TutorialRun : CareRun {
    explicit TutorialRun(int puppies) : CareRun(puppies)
    {
        run.player().tutorialsDone[Tutorials::HOUSE_TUTORIAL] = 0;
    }
};

AudioEventArgs completed()
{
    AudioEventArgs args;
    args.kind = AudioEventArgs::COMPLETED;
    return args;
}

void press(HouseMenu* house, uint32_t mask)
{
    Quendral::Kavo::tButtonData2 data{};
    data.buttonState = mask;
    house->processButtonEvent(data);
}

std::string first(const std::vector<std::string>& list)
{
    return list.empty() ? "" : list[0];
}

} // namespace

TEST(HouseTutorial, FirstEntryResetsThePointsAndTheLinesAdvanceToTheAButton)
{
    TutorialRun c(1);
    c.run.player().puppyPoints = 17;
    HouseMenu* house = c.start();
    EXPECT_EQ(0, house->mode);
    EXPECT_EQ(0, house->tutorialStep);
    EXPECT_EQ(0, c.run.player().puppyPoints);
    EXPECT_TRUE(c.run.player().hasBadge(static_cast<BadgeName::Type>(9)));
    EXPECT_FALSE(c.brain(0).randomIdlesEnabled);
    EXPECT_EQ("WV2_BN1479.ogg", first(c.speech()));

    // Step 2's line plays with the A-button picture.
    ASSERT_TRUE(c.run.runUntil([house] { return house->tutorialStep == 2; }, 60000));
    EXPECT_EQ("WV2_BN0268.ogg", first(c.speech()));
    EXPECT_TRUE(shown(house->tutorialSprite));
    ASSERT_TRUE(c.run.runUntil([house] { return house->tutorialStep == 3; }, 30000));
    c.run.frame();
    EXPECT_FALSE(shown(house->tutorialSprite)) << "hidden in the silent frames";

    // A at step 3: the love bubble and its line; the end of the line brings step 4.
    press(house, 0x10);
    EXPECT_EQ("WV2_BN1482.ogg", first(c.speech()));
    EXPECT_EQ(3, house->tutorialStep);
    ASSERT_TRUE(c.run.runUntil([house] { return house->tutorialStep == 4; }, 30000));
    EXPECT_EQ("WV2_BN1483.ogg", first(c.speech()));
    EXPECT_TRUE(shown(house->tutorialPointer));
    ASSERT_TRUE(c.run.runUntil([house] { return house->tutorialStep == 5; }, 30000));
    EXPECT_FALSE(shown(house->tutorialPointer));
}

TEST(HouseTutorial, TheAButtonActsOnlyAtItsStepsAndAStoppedLineDoesNotAdvance)
{
    TutorialRun c(1);
    HouseMenu* house = c.start();
    c.run.runUntil([house] { return !house->audioPlayer->isSpeechPlaying(); }, 30000);
    house->audioPlayer->stopSpeech();
    for (int step : {4, 6, 21}) {
        house->tutorialStep = step;
        press(house, 0x10);
        EXPECT_FALSE(house->audioPlayer->isSpeechPlaying()) << step;
        EXPECT_EQ(step, house->tutorialStep);
    }
    house->tutorialStep = 20;
    press(house, 0x10);
    EXPECT_EQ("WV2_BN1502.ogg", first(c.speech()));
    EXPECT_TRUE(c.run.player().isTrickLearned(static_cast<TrickType::Type>(0)));
    house->tutorialStep = 20;
    AudioEventArgs stopped;
    stopped.kind = AudioEventArgs::STOPPED;
    house->introAudioCallback(stopped);
    EXPECT_EQ(20, house->tutorialStep) << "stopped, not completed";
    // A completion outside mode 0 is ignored.
    house->mode = 7;
    house->introAudioCallback(completed());
    EXPECT_EQ(20, house->tutorialStep);
}

TEST(HouseTutorial, TheReminderReplaysStepFourteenWithTheSparkle)
{
    TutorialRun c(1);
    HouseMenu* house = c.start();
    c.run.runUntil([house] { return house->tutorialStep == 1; }, 30000);
    house->audioPlayer->stopSpeech();
    house->tutorialStep = 14;
    c.run.frame();
    house->lastPromptTime = house->lastUpdateTime;
    const uint32_t stamp = house->lastPromptTime;
    c.run.runUntil([house, stamp] { return house->lastUpdateTime - stamp >= 14980; }, 20000);
    EXPECT_EQ(14, house->tutorialStep) << "not before 15000";
    c.run.frame();
    c.run.frame();
    EXPECT_EQ(13, house->tutorialStep);
    EXPECT_EQ("WV2_BN1493.ogg", first(c.speech()));
    EXPECT_TRUE(shown(house->hintSparkle));
    EXPECT_EQ(Vector3<tFixed>(tFixed(293), tFixed(143), tFixed(40)), house->hintSparkle->localTransform.translation);
    ASSERT_TRUE(c.run.runUntil([house] { return house->tutorialStep == 14; }, 30000));
    EXPECT_FALSE(shown(house->hintSparkle)) << "step 14's entry hides it";

    // At the doors the sparkle is hidden in every silent frame.
    house->tutorialStep = 35;
    house->hintSparkle->cullMode = CullingMode::NEVER;
    c.run.frame();
    EXPECT_FALSE(shown(house->hintSparkle));
}

TEST(HouseTutorial, ReturningFromTheTutorialBathLeavesExactlyFourPoints)
{
    for (int held : {0, 9, 250}) {
        TutorialRun c(1);
        HouseMenu* house = c.start();
        c.run.runUntil([house] { return house->tutorialStep >= 1; }, 30000);
        house->tutorialStep = 35;
        c.run.player().puppyPoints = held;
        c.coverAndReturn(1);
        EXPECT_EQ(4, c.run.player().puppyPoints) << held;
        EXPECT_EQ("WV2_BN0746.ogg", first(c.speech()));
        EXPECT_EQ(0, house->mode);
    }
}

TEST(HouseTutorial, TheEndRandomisesTheClocksAndStartsFreePlay)
{
    ScriptedRandom random({1073741823});
    TutorialRun c(1);
    HouseMenu* house = c.start();
    c.run.runUntil([house] { return house->tutorialStep >= 1; }, 30000);
    house->audioPlayer->stopSpeech();
    house->tutorialStep = 42;
    house->introAudioCallback(completed());
    EXPECT_EQ(7, house->mode);
    EXPECT_EQ(1, c.run.player().tutorialsDone[Tutorials::HOUSE_TUTORIAL]);
    EXPECT_TRUE(c.brain(0).randomIdlesEnabled);
    EXPECT_TRUE(shown(house->arrowButtons[0]));
    EXPECT_TRUE(shown(house->arrowButtons[1]));
    ASSERT_TRUE(house->tutorialActivityEvent);
    for (int n = 0; n < 11; ++n) {
        const int32_t h = PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(n)) / 2;
        EXPECT_GE(c.brain(0).getNeedLevel(n), h) << n;
        EXPECT_LE(c.brain(0).getNeedLevel(n), 2 * h) << n;
    }
}

TEST(HouseTutorial, TwoPuppiesGetTheIntroductionThreeTheGreeting)
{
    {
        ScriptedRandom random({0});
        CareRun c(2);
        c.run.player().tutorialsDone[Tutorials::SECOND_PUPPY_INTRO] = 0;
        HouseMenu* house = c.start();
        EXPECT_EQ(0, house->mode);
        EXPECT_EQ("WV2_BN0028.ogg", first(c.speech()));
        c.contentPuppies();
        const int32_t before = c.brain(0).getNeedLevel(3);
        ASSERT_TRUE(c.run.runUntil([house] { return house->tutorialStep == 1; }, 30000));
        EXPECT_EQ("WV2_BN1476.ogg", first(c.speech()));
        ASSERT_TRUE(c.run.runUntil([house] { return house->mode == 7; }, 30000));
        EXPECT_EQ(1, c.run.player().tutorialsDone[Tutorials::SECOND_PUPPY_INTRO]);
        EXPECT_TRUE(c.brain(1).randomIdlesEnabled);
        const int32_t h = PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(3)) / 2;
        EXPECT_EQ(h, c.brain(1).getNeedLevel(3)) << "a zero draw puts the clock at half";
        EXPECT_LE(c.brain(0).getNeedLevel(3), before) << "puppy 0's clocks are left alone";
    }
    {
        CareRun c(3);
        c.run.player().tutorialsDone[Tutorials::SECOND_PUPPY_INTRO] = 0;
        HouseMenu* house = c.start();
        EXPECT_EQ(1, house->mode) << "the greeting";
    }
}
