// The house's hardware buttons, the spoken hint, the developer keys and the whistle.

#include "CareKit.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Windows/StoreWindow.h"
#include "Windows/TaskWindow.h"

#include <Tolvane/Scene/Billboard.h>

#include <KavoInputTypes.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using CareTest::CareRun;
using CareTest::shown;

namespace {

// The refusal sound that SfxWatch::name results are compared with.
const std::string LIMIT = "h_KROM_LimitSfx_6.ogg";
// The raw fixed-point pan speed per millisecond. At 65536 raw units to one unit, it is just under
// 0.1 units per ms.
const int32_t PAN = 6553;

// Sends one button event whose state is the given mask, with every other field zero-initialised. A
// mask of 0 releases every button.
void press(HouseMenu* house, uint32_t mask)
{
    Quendral::Kavo::tButtonData2 data{};
    data.buttonState = mask;
    house->processButtonEvent(data);
}

// Starts the limit-sound watch: the sfx id changes when a sound is played.
struct SfxWatch {
    // Records the sound-effect id at construction. played reports whether any sound started since
    // then, and name gives that sound's file or an empty string, so a silent press never matches
    // LIMIT.
    explicit SfxWatch(CareRun& c) : c(c), before(c.house->audioPlayer->getSfxId()) {}
    bool played() const { return c.house->audioPlayer->getSfxId() != before; }
    std::string name() const { return played() ? c.sfx() : ""; }
    CareRun& c;
    uint32_t before;
};

// Compares all three coordinates exactly, after converting each float to tFixed.
bool at(const Vector3<tFixed>& v, float x, float y, float z)
{
    return v.x == tFixed(x) && v.y == tFixed(y) && v.z == tFixed(z);
}

// The house over another state, so that leaving it shows that state.
HouseMenu* playOverAState(CareRun& c, GameState*& below)
{
    // The cover state is pushed and given one frame before the house is played above it. below
    // receives that state, so tests can wait until it is current again as proof that the house has
    // left.
    below = c.run.push(new CareTest::CoverState());
    c.run.frame();
    return c.play();
}

Vector3<tFixed> pathEnd(const PuppyAIController& brain)
{
    // Returns the last point of the last path, or a zero vector when there is none.
    return brain.paths.empty() || brain.paths.back().empty() ? Vector3<tFixed>() : brain.paths.back().back();
}

} // namespace

TEST(HouseButtons, DirectionsPanLeftFirstAndAtTheLeftLimitRight)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    // 0x8 together with 0x4 pans left at -6553 raw while the left arrow shows. With the left arrow
    // hidden the same pair pans right, and 0x8 alone stops the pan.
    press(house, 0x8 | 0x4);
    EXPECT_EQ(-PAN, house->viewVelocity.x.raw());
    // At the left limit the left arrow is hidden: the same event pans right.
    house->arrowButtons[0]->cullMode = CullingMode::ALWAYS;
    press(house, 0x8 | 0x4);
    EXPECT_EQ(PAN, house->viewVelocity.x.raw());
    press(house, 0x8);
    EXPECT_EQ(0, house->viewVelocity.x.raw()) << "left alone with its arrow hidden stops";
    press(house, 0);
    EXPECT_EQ(0, house->viewVelocity.x.raw());

    // The held direction keeps panning at 6553 per ms until released.
    house->arrowButtons[0]->cullMode = CullingMode::NEVER;
    // Two frames of 16 ms each move the view by 6553 * 32 = 209696 raw. The sum is widened to 64
    // bits before the comparison.
    const int32_t x0 = house->viewCentre.x.raw();
    press(house, 0x4);
    c.run.frame();
    c.run.frame();
    EXPECT_EQ(static_cast<int64_t>(x0) + 6553LL * 32, house->viewCentre.x.raw()) << "16 ms per frame";

    // The arrows: the select sound once per press, release stops.
    press(house, 0);
    SfxWatch first(c);
    // Pressing the right arrow plays the select sound only on the first call. Releasing the arrow
    // stops the pan and clears arrowSoundPlayed.
    house->arrowRDownCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_EQ("h_SX_SelectSfx_6.ogg", first.name());
    SfxWatch again(c);
    house->arrowRDownCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_FALSE(again.played()) << "one select sound per press";
    house->arrowUpCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_EQ(0, house->viewVelocity.x.raw());
    EXPECT_EQ(0, house->arrowSoundPlayed);
}

TEST(HouseButtons, BackWithTheToyBoxOpenClosesItThenLeavesByTheFrontDoor)
{
    CareRun c(1);
    GameState* below = nullptr;
    HouseMenu* house = playOverAState(c, below);
    c.contentPuppies();
    // With the toy box forced open, one back press (0x100) closes the box and sets mode 9. The
    // state below must become current within 5000 ms.
    house->toyBoxWindow->cullMode = CullingMode::NEVER;
    press(house, 0x100);
    EXPECT_FALSE(shown(house->toyBoxWindow));
    EXPECT_EQ(9, house->mode) << "the same press leaves by the front door";
    EXPECT_TRUE(c.run.runUntil([&c, below] { return c.run.current() == below; }, 5000));
}

TEST(HouseButtons, ToyBoxPagesRepeatsItsLineAndCloses)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    house->toyBoxWindow->cullMode = CullingMode::NEVER;
    // With the box open, 0x200 together with 0x8 replays the box's line. 0x20 then closes the box
    // and stops the speech.
    press(house, 0x200 | 0x8);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN0333.ogg"}, c.speech());
    EXPECT_TRUE(shown(house->toyBoxWindow));
    press(house, 0x20);
    EXPECT_FALSE(shown(house->toyBoxWindow));
    EXPECT_FALSE(house->audioPlayer->isSpeechPlaying());
    EXPECT_EQ(7, house->mode) << "0x20 does not leave";
}

TEST(HouseButtons, UnusedButtonsGiveTheLimitSoundOnly)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    // Without developer rights, 0x20, 0x40 and 0x80 each give only the limit sound, leaving points
    // and devNeedIndex unchanged.
    c.run.player().developer = false;
    const int32_t points = c.run.player().puppyPoints;
    for (uint32_t mask : {0x20u, 0x40u, 0x80u}) {
        SfxWatch watch(c);
        press(house, mask);
        EXPECT_EQ(LIMIT, watch.name()) << mask;
    }
    EXPECT_EQ(points, c.run.player().puppyPoints);
    EXPECT_EQ(0, house->devNeedIndex);
}

TEST(HouseButtons, SelectCallsTheNeedBubblesOrSpeaks)
{
    CareRun c(2);
    HouseMenu* house = c.play();
    c.contentPuppies();
    // With speech stopped and the puppies content, select speaks a line. A second press while that
    // line plays is refused.
    house->audioPlayer->stopSpeech();
    press(house, 0x10);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN0701.ogg"}, c.speech());
    SfxWatch during(c);
    press(house, 0x10);
    EXPECT_EQ(LIMIT, during.name()) << "nothing needed while speech plays";

    // Once puppy 1's thirst is at 0, its priority need is at most 21. Select then plays no sound
    // and queues that need as the puppy's next bubble.
    c.brain(1).setNeed(NEED_THIRSTY, 0);
    ASSERT_LE(c.brain(1).needs->getPriorityNeed(), 21);
    const PuppyNeedsNotification need = c.brain(1).needs->getPriorityNeed();
    SfxWatch bubble(c);
    press(house, 0x10);
    EXPECT_FALSE(bubble.played());
    EXPECT_EQ(need, c.brain(1).getNextNeedsBubble());
}

TEST(HouseButtons, DeveloperNeedsKeyLowersEachNeedInTurn)
{
    CareRun c(2);
    HouseMenu* house = c.play();
    c.run.player().developer = true;
    // The test makes twelve presses. The lowered need runs from 0 to 10, and the twelfth press
    // wraps back to need 0. On both puppies the lowered need reads a quarter of its reset time
    // minus 10, and every other need reads its full reset time. devNeedIndex moves on each time,
    // so after need 10 it reads 0.
    for (int press11 = 0; press11 < 12; ++press11) {
        const int lowered = press11 % 11;
        SfxWatch watch(c);
        press(house, 0x40);
        EXPECT_EQ(LIMIT, watch.name()) << "0xc0 is tested first";
        for (int p = 0; p < 2; ++p) {
            for (int n = 0; n < 11; ++n) {
                const int32_t full = PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(n));
                EXPECT_EQ(n == lowered ? full / 4 - 10 : full, c.brain(p).getNeedLevel(n)) << press11 << " " << n;
            }
        }
        EXPECT_EQ((lowered + 1) % 11, house->devNeedIndex);
    }
}

TEST(HouseButtons, DeveloperPointKeyAddsAPointAndItsBadge)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.run.player().developer = true;
    // Starting from 9 points, the developer point key reaches 10, earns PUPPY_SITTER and plays the
    // correct-answer sound.
    c.run.player().puppyPoints = 9;
    ASSERT_FALSE(c.run.player().hasBadge(BadgeName::PUPPY_SITTER));
    press(house, 0x80);
    EXPECT_EQ(10, c.run.player().puppyPoints);
    EXPECT_TRUE(c.run.player().hasBadge(BadgeName::PUPPY_SITTER));
    EXPECT_EQ("h_KROM_CorrectAnswerSfx_6.ogg", c.sfx());
}

TEST(HouseButtons, BackOpensTheDogPickerAndCloseShutsIt)
{
    CareRun c(2);
    HouseMenu* house = c.play();
    c.contentPuppies();
    // Back opens the dog picker and sets mode 9, and a second back is refused. 0x20 closes the
    // picker and mode returns to 7. In mode 1, back is refused and no picker opens.
    press(house, 0x100);
    EXPECT_EQ(9, house->mode);
    EXPECT_TRUE(shown(house->dogPickerWindow));
    SfxWatch again(c);
    press(house, 0x100);
    EXPECT_EQ(LIMIT, again.name()) << "the picker is an open box";
    EXPECT_TRUE(shown(house->dogPickerWindow));
    press(house, 0x20);
    EXPECT_FALSE(shown(house->dogPickerWindow));
    EXPECT_EQ(7, house->mode);
    // Not in the greeting or a door's mode.
    house->mode = 1;
    SfxWatch greeting(c);
    press(house, 0x100);
    EXPECT_EQ(LIMIT, greeting.name());
    EXPECT_FALSE(shown(house->dogPickerWindow));
}

TEST(HouseButtons, ASecondBackWhileTheDoorSoundPlaysIsRefused)
{
    CareRun c(1);
    GameState* below = nullptr;
    HouseMenu* house = playOverAState(c, below);
    c.contentPuppies();
    // The first back sets mode 9. The second back is refused, and the state below still becomes
    // current within 5000 ms.
    press(house, 0x100);
    ASSERT_EQ(9, house->mode);
    SfxWatch second(c);
    press(house, 0x100);
    EXPECT_EQ(LIMIT, second.name());
    EXPECT_TRUE(c.run.runUntil([&c, below] { return c.run.current() == below; }, 5000));
}

TEST(HouseButtons, PopUpsCloseOnTheirButtonFirstShownOnly)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    house->coinsWindow->cullMode = CullingMode::NEVER;
    house->pointsWindow->cullMode = CullingMode::NEVER;
    house->onesDigit = house->tensDigit;
    house->tensDigit->cullMode = CullingMode::NEVER;
    // One 0x20 press hides the coins window and the digit node but leaves the points window shown.
    // A second press closes the points window.
    press(house, 0x20);
    EXPECT_FALSE(shown(house->coinsWindow));
    EXPECT_TRUE(shown(house->pointsWindow)) << "only the first shown closes";
    EXPECT_FALSE(shown(house->tensDigit));
    press(house, 0x20);
    EXPECT_FALSE(shown(house->pointsWindow));
}

TEST(HouseTutorialButtons, SpeechStopsThePanAndOnlyTheDeveloperSkipActs)
{
    CareRun c(1);
    GameState* below = nullptr;
    HouseMenu* house = playOverAState(c, below);
    // In tutorial mode 0 while speech plays, pressing every button only stops the pan. There is no
    // limit sound, and the step and mode are unchanged.
    house->mode = 0;
    house->tutorialStep = 5;
    house->viewVelocity.x = tFixed::fromRaw(PAN);
    house->audioPlayer->playSpeech("WV2_BN0701.ogg");
    SfxWatch watch(c);
    press(house, 0x8 | 0x10 | 0x20 | 0x40 | 0x200 | 0x100);
    EXPECT_EQ(0, house->viewVelocity.x.raw());
    EXPECT_FALSE(watch.played()) << "no limit sounds in the tutorial";
    EXPECT_EQ(5, house->tutorialStep);
    EXPECT_EQ(0, house->mode);

    // A developer's back marks HOUSE_TUTORIAL as done, and the house leaves within 1000 ms.
    c.run.player().developer = true;
    c.run.player().tutorialsDone[Tutorials::HOUSE_TUTORIAL] = 0;
    press(house, 0x100);
    EXPECT_EQ(1, c.run.player().tutorialsDone[Tutorials::HOUSE_TUTORIAL]);
    EXPECT_TRUE(c.run.runUntil([&c, below] { return c.run.current() == below; }, 1000));
}

TEST(HouseTutorialButtons, SilentDirectionsRestampAndHintReplaysSomeSteps)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    // The opening speech is waited out, because the replay checks below need silence.
    c.run.runUntil([house] { return !house->audioPlayer->isSpeechPlaying(); }, 10000);
    house->mode = 0;
    // lastPromptTime is set to 1, so a restamp shows as a change to lastUpdateTime.
    house->lastPromptTime = 1;
    house->tutorialStep = 6;
    press(house, 0x4);
    EXPECT_EQ(PAN, house->viewVelocity.x.raw());
    EXPECT_EQ(house->lastUpdateTime, house->lastPromptTime);
    house->lastPromptTime = 1;
    // At step 6 the hint neither replays nor restamps, but it still stops the pan.
    press(house, 0x200);
    EXPECT_EQ(6, house->tutorialStep) << "no replay at step 6";
    EXPECT_EQ(1u, house->lastPromptTime);
    EXPECT_EQ(0, house->viewVelocity.x.raw());
    // At each of these steps the hint moves tutorialStep back by one and restamps the prompt time.
    for (int step : {3, 5, 9, 12, 14, 18, 20, 22, 24, 28, 33, 35, 40}) {
        house->tutorialStep = step;
        house->lastPromptTime = 1;
        press(house, 0x200);
        EXPECT_EQ(step - 1, house->tutorialStep);
        EXPECT_EQ(house->lastUpdateTime, house->lastPromptTime);
        // The replay speaks; the next press needs silence (a stopped line does not advance).
        house->audioPlayer->stopSpeech();
        EXPECT_EQ(step - 1, house->tutorialStep);
    }
    // Developer keys do nothing in the tutorial.
    c.run.player().developer = true;
    // devNeedIndex stays 0 in mode 0, even for a developer.
    press(house, 0x40);
    EXPECT_EQ(0, house->devNeedIndex);
}

// ---- hint ----

TEST(HouseHint, NearestSpotWithinAHundredEarlierOnTies)
{
    // Each case maps a view x to the spot hintSpotFor returns. 700 and -700 lie beyond every spot
    // and give -1.
    struct Case {
        float x;
        int spot;
    };
    const Case cases[] = {{40, 6}, {-237.5f, 2}, {-300, 3}, {510, 11}, {275, 8}, {700, -1}, {-700, -1}};
    for (const Case& k : cases) {
        EXPECT_EQ(k.spot, HouseMenu::hintSpotFor(tFixed(k.x))) << k.x;
    }
}

TEST(HouseHint, TwoPuppiesAtFortyHearThePiggyBankSpotWithTheSparkle)
{
    CareRun c(2);
    HouseMenu* house = c.play();
    c.contentPuppies();
    house->audioPlayer->stopSpeech();
    // At x 40 the hint speaks that spot's line and shows the sparkle at (-5, 120, 25).
    house->viewCentre.x = tFixed(40);
    press(house, 0x200);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN0293.ogg"}, c.speech());
    EXPECT_TRUE(shown(house->hintSparkle));
    EXPECT_TRUE(at(house->hintSparkle->localTransform.translation, -5, 120, 25));
    // The sparkle goes with the end of the line.
    EXPECT_TRUE(c.run.runUntil([house] { return !shown(house->hintSparkle); }, 10000));

    house->audioPlayer->stopSpeech();
    // At -250 two puppies hear a different line from the one-puppy line of
    // OnePuppyHearsTheOnePuppyLine.
    house->viewCentre.x = tFixed(-250);
    press(house, 0x200);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN0286.ogg"}, c.speech()) << "the several-puppies line";
    house->audioPlayer->stopSpeech();

    // At 700 no spot is near, so there is no speech and no sound, and the sparkle stays hidden.
    house->viewCentre.x = tFixed(700);
    house->hintSparkle->cullMode = CullingMode::ALWAYS;
    SfxWatch silent(c);
    press(house, 0x200);
    EXPECT_FALSE(house->audioPlayer->isSpeechPlaying());
    EXPECT_FALSE(silent.played());
    EXPECT_FALSE(shown(house->hintSparkle));
}

TEST(HouseHint, OnePuppyHearsTheOnePuppyLine)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    house->audioPlayer->stopSpeech();
    house->viewCentre.x = tFixed(-250);
    press(house, 0x200);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN0285.ogg"}, c.speech());
}

// ---- whistle ----

TEST(HouseWhistle, OnePuppyIsCalledAndTheMenuOpens)
{
    // Set to 1 so the first menu shows its hints. Choosing a trick clears it to 0, and later menus
    // skip the instructions.
    HouseMenu::firstActivationOfTrickPerformingActivity = 1;
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    // The called puppy's path ends at (-280, 50, 0), at the view's x. The puppy looks at the
    // camera and has random idles off.
    house->viewCentre.x = tFixed(-280);
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_TRUE(house->trickWindow->isShown());
    EXPECT_FALSE(house->trickWindow->skipInstructions) << "the first menu of a run has its hints";
    EXPECT_EQ(0, house->trickPuppy);
    EXPECT_TRUE(c.puppy(0).lookAtCamera);
    EXPECT_FALSE(c.brain(0).randomIdlesEnabled);
    EXPECT_TRUE(at(pathEnd(c.brain(0)), -280, 50, 0));

    const int32_t points = c.run.player().puppyPoints;
    const int32_t pending = c.puppy(0).pendingPoints;
    // Closing with trick 3 chosen restores idles and raises need 9 to at least 900, with no change
    // to points.
    house->trickWindow->selectedTrick = 3;
    house->trickWindow->close();
    EXPECT_EQ(points, c.run.player().puppyPoints) << "a trick gives no points";
    EXPECT_EQ(pending, c.puppy(0).pendingPoints);
    EXPECT_TRUE(c.brain(0).randomIdlesEnabled);
    EXPECT_GE(c.brain(0).getNeedLevel(9), 900);
    EXPECT_EQ(0, HouseMenu::firstActivationOfTrickPerformingActivity);

    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_TRUE(house->trickWindow->skipInstructions) << "later menus suppress the hints";
    // Closed without a choice: the puppy stays without idles.
    house->trickWindow->close();
    EXPECT_FALSE(c.brain(0).randomIdlesEnabled);
}

TEST(HouseWhistle, TheOtherOfTwoComesAlongAndBarks)
{
    CareRun c(2);
    HouseMenu* house = c.play();
    c.contentPuppies();
    house->viewCentre.x = tFixed(-300);
    // Need 9 picks the trick puppy: the lower level, puppy 1's 400, is called.
    c.brain(0).setNeed(9, 500);
    c.brain(1).setNeed(9, 400);
    // Puppy 0 at -360 is sent to -350, 50 to its own side of the view's -300, and looks at (-300,
    // 70, 0). After trick 1 its last command is 20, and both puppies idle again.
    c.place(0, -360);
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_EQ(1, house->trickPuppy) << "the lowest trick clock";
    EXPECT_TRUE(at(pathEnd(c.brain(0)), -350, 50, 0)) << "the other stands on its own side";
    EXPECT_TRUE(at(c.brain(0).mover->lookAtPoint, -300, 70, 0));
    EXPECT_FALSE(c.brain(0).randomIdlesEnabled);
    house->TrickMenuCallback(static_cast<TrickNames::Type>(1));
    EXPECT_EQ(20, c.brain(0).commands.empty() ? -1 : static_cast<int>(c.brain(0).commands.back()));
    EXPECT_TRUE(c.brain(0).randomIdlesEnabled);
    EXPECT_TRUE(c.brain(1).randomIdlesEnabled);
}

TEST(HouseWhistle, ThreePuppiesLeaveTheThirdAloneAndTiesTakeTheLowerIndex)
{
    CareRun c(3);
    HouseMenu* house = c.play();
    c.contentPuppies();
    for (int i = 0; i < 3; ++i) {
        // Puppy 2 has the lowest level and is called, and puppy 0 keeps its idles. With all three
        // at 300 the lowest index, 0, is called.
        c.brain(i).setNeed(9, i == 2 ? 100 : 300);
    }
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_EQ(2, house->trickPuppy);
    EXPECT_FALSE(c.brain(1).randomIdlesEnabled) << "(2 + 1) mod 2 = 1 comes along";
    EXPECT_TRUE(c.brain(0).randomIdlesEnabled) << "the third is left alone";
    house->trickWindow->close();

    for (int i = 0; i < 3; ++i) {
        c.brain(i).setNeed(9, 300);
    }
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_EQ(0, house->trickPuppy);
}

TEST(HouseWhistle, TutorialStepTwentyTwoTracesTrickZeroOtherModesRefuse)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    house->mode = 0;
    // In tutorial mode the whistle is refused at step 21. At step 22 it opens the menu for
    // tracing, hides the whistle button and speaks. Trick 0 at step 23 moves the tutorial to 25
    // and keeps idles off.
    house->tutorialStep = 21;
    SfxWatch refused(c);
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_EQ(LIMIT, refused.name());
    EXPECT_FALSE(house->trickWindow->isShown());

    house->tutorialStep = 22;
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_TRUE(house->trickWindow->isShown());
    EXPECT_TRUE(house->trickWindow->openedForTracing);
    EXPECT_FALSE(shown(house->whistleButton));
    EXPECT_EQ(std::vector<std::string>{"WV2_BN1504.ogg"}, c.speech());

    house->tutorialStep = 23;
    house->TrickMenuCallback(static_cast<TrickNames::Type>(0));
    EXPECT_EQ(25, house->tutorialStep);
    EXPECT_FALSE(c.brain(0).randomIdlesEnabled) << "the tutorial keeps idles off";

    // In mode 7, with the toy box open and the trick window hidden, the whistle gives the limit
    // sound.
    house->mode = 7;
    house->toyBoxWindow->cullMode = CullingMode::NEVER;
    house->trickWindow->cullMode = CullingMode::ALWAYS;
    SfxWatch box(c);
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    EXPECT_EQ(LIMIT, box.name()) << "another box is open";
}

TEST(HouseWhistle, AnOpenMenuIsNotOpenedAgainAndOddTricksAreIgnored)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    // The house's scene is kept so the test can check that closing the window gives it back.
    const NodePtr houseScene = house->uiManager.activeUIScene;
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    ASSERT_TRUE(house->trickWindow->isShown());
    // The whistle again (it is hidden, but a call may still come): the window keeps
    // the house's scene to give back.
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    house->trickWindow->close();
    EXPECT_EQ(houseScene, house->uiManager.activeUIScene);

    // Tricks 10 and -1 are out of range, so neither adds a command nor changes need 9.
    const std::size_t animations = c.brain(0).commands.size();
    const int32_t clock = c.brain(0).getNeedLevel(9);
    house->TrickMenuCallback(static_cast<TrickNames::Type>(10));
    house->TrickMenuCallback(static_cast<TrickNames::Type>(-1));
    EXPECT_EQ(animations, c.brain(0).commands.size());
    EXPECT_EQ(clock, c.brain(0).getNeedLevel(9));
}

TEST(HouseWhistle, LeavingWithTheMenuOpenReleasesIt)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    house->WhistleCallback(UIEventArgs(0, 0, nullptr));
    ASSERT_TRUE(house->trickWindow->isShown());
    // A weak pointer does not keep the window alive, so its expiry after leaving shows that
    // nothing else still holds the window.
    boost::weak_ptr<TaskWindow> window = house->trickWindow;
    c.coverAndReturn(1);
    EXPECT_TRUE(window.expired()) << "the open window held the scene that holds it";
}
