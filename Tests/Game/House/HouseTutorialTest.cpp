// The first-visit tutorial and the second puppy's introduction: entry, the step
// machine's lines, the A button, the reminder, the return from the bath, the end.

#include "CareKit.h"
#include "ScriptedRandom.h"
#include "SparkleTouch.h"

#include "Behaviour/PuppyNeedsController.h"
#include "Progress/BadgeName.h"
#include "Windows/TaskWindow.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/Sprite.h>

#include <KavoInputTypes.h>

#include <json/json.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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

// What the tutorial's end leaves: puppy 0's clocks in [h, 2h] and the activity's
// start and end together in the usage log.
void expectTheEndsRecords(TutorialRun& c, HouseMenu* house)
{
    ASSERT_TRUE(house->tutorialActivityEvent);
    for (int n = 0; n < 11; ++n) {
        const int32_t h = PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(n)) / 2;
        EXPECT_GE(c.brain(0).getNeedLevel(n), h) << n;
        EXPECT_LE(c.brain(0).getNeedLevel(n), 2 * h) << n;
    }
    const std::vector<Json::Value> records = c.run.playerData().logRecords();
    std::size_t start = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i]["record"].asString() == "ActivityStart") {
            start = i;
        }
    }
    ASSERT_LT(start + 1, records.size());
    const Json::Value& opened = records[start]["args"];
    EXPECT_EQ("DE", opened[0].asString());
    EXPECT_EQ("", opened[1].asString());
    EXPECT_EQ("1.0", opened[2].asString());
    const Json::Value& closed = records[start + 1];
    EXPECT_EQ("ActivityExit", closed["record"].asString());
    EXPECT_EQ(0, closed["args"][0].asInt());
    EXPECT_EQ(1, closed["args"][1].asInt());
}

// What a step that waits on a prop has done once its prop was touched: the bag's
// food or the water poured, the fridge's points shown, a door chosen.
bool stepTaken(const HouseMenu* house, int step)
{
    switch (step) {
    case 14:
        return shown(house->foodPour);
    case 18:
        return shown(house->pointsWindow);
    case 28:
        return shown(house->waterPour);
    case 35:
        return house->mode == 11;
    case 40:
        return house->mode == 10;
    default:
        return false;
    }
}

bool onScreen(const SparkleTouch::Point& p)
{
    return p.found && p.x >= 0 && p.x < 320 && p.y >= 0 && p.y < 240;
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
    // The ended line's end is forgotten, not dispatched.
    house->audioPlayer->stopAllAudio();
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

    // At the doors the sparkle is hidden in every silent frame, and the reminder's
    // replay shows it.
    for (int step : {35, 40}) {
        house->audioPlayer->stopAllAudio();
        house->tutorialStep = step;
        house->hintSparkle->cullMode = CullingMode::NEVER;
        c.run.frame();
        EXPECT_FALSE(shown(house->hintSparkle)) << step;
        const uint32_t from = house->lastUpdateTime;
        house->lastPromptTime = from;
        ASSERT_TRUE(c.run.runUntil([house, step] { return house->tutorialStep != step; }, 20000)) << step;
        EXPECT_GT(house->lastUpdateTime - from, 15000u) << step;
        EXPECT_EQ(step - 1, house->tutorialStep);
        EXPECT_TRUE(shown(house->hintSparkle)) << step;
    }
}

// The reminder's sparkle at each step that waits on a prop stands on that prop: a
// tap at its middle, in the view the tutorial has come to by then, does what the
// step asks.
TEST(HouseTutorial, TheRemindersSparkleStandsOnWhatTheStepAsksFor)
{
    struct Case {
        int step;
        float view; // as the whole tutorial leaves it (the water and the doors brought in)
    };
    for (const Case& k : {Case{14, 389.5f}, Case{18, 389.5f}, Case{28, 349.5f}, Case{35, -44.0f}, Case{40, -44.0f}}) {
        TutorialRun c(1);
        HouseMenu* house = c.start();
        ASSERT_TRUE(c.run.runUntil([house] { return house->tutorialStep >= 1; }, 30000));
        house->audioPlayer->stopAllAudio();
        house->viewCentre.x = tFixed(k.view);
        house->placeCamera();
        house->tutorialStep = k.step;
        c.run.frame();
        house->lastPromptTime = house->lastUpdateTime - 14000;
        ASSERT_TRUE(c.run.runUntil([&] { return house->tutorialStep == k.step - 1; }, 5000)) << k.step;
        c.run.frame();
        Vector3<tFixed> centre;
        ASSERT_TRUE(SparkleTouch::centreInRoom(house->hintSparkle.get(), centre)) << k.step;
        ASSERT_TRUE(c.run.runUntil([&] { return house->tutorialStep == k.step; }, 30000)) << k.step;
        c.run.frame();
        ASSERT_FALSE(house->audioPlayer->isSpeechPlaying()) << k.step;

        const SparkleTouch::Point p = SparkleTouch::project(*house->camera, centre);
        EXPECT_TRUE(onScreen(p)) << k.step << ": (" << p.x << ", " << p.y << ")";
        SparkleTouch::tap(*house, p);
        EXPECT_TRUE(stepTaken(house, k.step)) << k.step << ": a tap at (" << p.x << ", " << p.y << ")";
    }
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
    expectTheEndsRecords(c, house);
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

// The whole tutorial played as a child would: every line runs out on the virtual
// clock and each step's action is done through the house's own handlers; where the
// step's sparkle points at a bag, the fridge, the water or a door, by a tap where
// the sparkle stood, in the view the tutorial has come to.
TEST(HouseTutorial, TheWholeTutorialPlaysFromTheFirstLineToFreePlay)
{
    ScriptedRandom random({1073741823});
    TutorialRun c(1);
    HouseMenu* house = c.start();
    Vector3<tFixed> sparkle;                   // where the sparkle last showed
    std::map<int, SparkleTouch::Point> tapped; // step -> the tap that did it
    std::map<int, std::string> firstClip;
    std::string lastHead;
    std::map<int, int> actedAt; // step -> frame of the last try
    auto note = [&] {
        const std::string head = first(c.speech());
        const int step = house->tutorialStep;
        if (head != lastHead && head.compare(0, 4, "WV2_") == 0 && house->audioPlayer->isSpeechPlaying() &&
            firstClip.count(step) == 0) {
            firstClip[step] = head;
        }
        lastHead = head;
    };
    // A tap where the sparkle stood; remembered when it did what the step asks.  A
    // sparkle at the edge of the view is first brought in: the child pans left (the
    // water, the bathroom and the closet door lie left of where the tutorial left
    // the view; at the bathroom door the puppy stands in front of the sparkle until
    // the view has moved).
    auto tapSparkle = [&](int step) {
        SparkleTouch::Point p = SparkleTouch::project(*house->camera, sparkle);
        if (step >= 28 && p.x < 60) {
            press(house, 0x8);
            return false;
        }
        press(house, 0);
        const bool before = stepTaken(house, step);
        SparkleTouch::tap(*house, p);
        if (!before && stepTaken(house, step)) {
            tapped[step] = p;
        }
        return true;
    };
    auto act = [&](int step) {
        HouseMenu* h = house;
        switch (step) {
        case 3:
        case 9:
        case 20:
            press(h, 0x10);
            break;
        case 5:
            c.brain(0).busy = 9; // held down: the puppy is being petted
            h->puppyPressCallback(UIEventArgs(100, 100, h->puppies[0]->pettingButton.get()));
            break;
        case 12:
            press(h, 0x4); // right, held
            return false;
        case 33:
            press(h, 0x8); // left, held
            return false;
        case 14:
        case 18:
        case 28:
            return tapSparkle(step);
        case 22:
            h->WhistleCallback(UIEventArgs(10, 10, nullptr));
            break;
        case 24:
            // The traced trick: the trick window closes with its choice (the trick-picked event).
            if (!h->trickWindow || h->trickWindow->cullMode == CullingMode::ALWAYS) {
                return false;
            }
            h->trickWindow->selectedTrick = 0;
            h->trickWindow->close();
            break;
        case 35:
        case 40: {
            if (!tapSparkle(step)) {
                return false;
            }
            if (h->mode == 0) {
                break; // refused
            }
            GameRun& r = c.run;
            EXPECT_TRUE(r.runUntil([&r, h] { return r.states().getCurrentState().get() != h; }, 10000)) << step;
            Application::PopGameState();
            EXPECT_TRUE(r.runUntil([&r, h] { return r.states().getCurrentState().get() == h && h->mode == 0; },
                                   10000))
                << step;
            break;
        }
        default:
            return false;
        }
        return true;
    };
    int gapPresses = 0;
    for (int frame = 0; frame < 20000 && house->mode == 0; ++frame) {
        c.run.frame();
        note();
        if (shown(house->hintSparkle)) {
            SparkleTouch::centreInRoom(house->hintSparkle.get(), sparkle);
        }
        const int step = house->tutorialStep;
        // An impatient child: every action is tried again in each silent frame, also
        // in the one where a line has just ended and its end is not yet dispatched.
        // The bag and the water can are tried every two seconds (refused while the
        // puppy is busy); the pans are held.
        const bool slow = step == 12 || step == 33 || step == 14 || step == 28;
        const bool due = actedAt.count(step) == 0 || !slow || frame - actedAt[step] > 120;
        const bool gap = house->audioPlayer->isSpeechEventPending();
        if (!house->audioPlayer->isSpeechPlaying() && due && act(step)) {
            gapPresses += gap ? 1 : 0;
            actedAt[step] = frame;
            note();
        }
    }
    // (step, first line spoken at it); steps 5, 24, 26, 28, 29 and 33 wait for the
    // child or move on by themselves without a line of their own.
    const std::map<int, std::string> expected = {
        {0, "WV2_BN1479.ogg"},  {1, "WV2_BN1480.ogg"},  {2, "WV2_BN0268.ogg"},  {3, "WV2_BN1482.ogg"},
        {4, "WV2_BN1483.ogg"},  {6, "WV2_BN1484.ogg"},  {7, "WV2_BN1486.ogg"},  {8, "WV2_BN1488.ogg"},
        {9, "WV2_BN1489.ogg"},  {10, "WV2_BN1490.ogg"}, {11, "WV2_BN1491.ogg"}, {12, "WV2_BN1492.ogg"},
        {13, "WV2_BN1493.ogg"}, {14, "WV2_BN1494.ogg"}, {15, "WV2_BN1495.ogg"}, {16, "WV2_BN1496.ogg"},
        {17, "WV2_BN1497.ogg"}, {18, "WV2_BN0032.ogg"}, {19, "WV2_BN1500.ogg"}, {20, "WV2_BN1502.ogg"},
        {21, "WV2_BN1503.ogg"}, {22, "WV2_BN1504.ogg"}, {23, "WV2_BN1505.ogg"}, {25, "WV2_BN1506.ogg"},
        {27, "WV2_BN1508.ogg"}, {30, "WV2_BN1510.ogg"}, {31, "WV2_BN1512.ogg"}, {32, "WV2_BN1513.ogg"},
        {34, "WV2_BN1514.ogg"}, {35, "WV2_BN0746.ogg"}, {36, "WV2_BN1515.ogg"}, {37, "WV2_BN1517.ogg"},
        {38, "WV2_BN1518.ogg"}, {39, "WV2_BN1519.ogg"}, {40, "WV2_BN1520.ogg"}, {41, "WV2_BN1856.ogg"},
        {42, "WV2_BN1522.ogg"},
    };
    EXPECT_EQ(expected, firstClip);
    // The bag, the fridge, the water, the bathroom and the closet door each took a
    // tap at their sparkle, on the screen.
    for (int step : {14, 18, 28, 35, 40}) {
        ASSERT_EQ(1u, tapped.count(step)) << "step " << step;
        EXPECT_TRUE(onScreen(tapped[step]))
            << "step " << step << ": (" << tapped[step].x << ", " << tapped[step].y << ")";
    }
    EXPECT_GT(gapPresses, 10) << "presses landed as lines ended";
    // Four after the bath, one banked at 37 and the closet's one.
    EXPECT_EQ(6, c.run.player().puppyPoints);
    EXPECT_EQ(7, house->mode) << "stopped at step " << house->tutorialStep;
    EXPECT_EQ(1, c.run.player().tutorialsDone[Tutorials::HOUSE_TUTORIAL]);
    EXPECT_TRUE(shown(house->arrowButtons[0]));
    EXPECT_TRUE(shown(house->arrowButtons[1]));
    ASSERT_TRUE(c.brain(0).needs);
    EXPECT_TRUE(c.brain(0).needs->needsEffectMood);
    expectTheEndsRecords(c, house);
}
