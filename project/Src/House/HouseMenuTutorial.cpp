/*
 * Runs the house tutorial and the second-puppy introduction as numbered step machines that advance
 * when speech ends. When a line finishes, introAudioCallback raises tutorialStep and calls
 * tutorialEntryAction, which sets up the new step. While no speech plays, updateTutorial calls
 * tutorialStepRule every frame, and each step's condition there either starts the next line or
 * raises the step directly; the A button does the same for steps 3, 9 and 20. After 15 seconds
 * without a prompt, a step with a replay repeats its hint and steps back one, so the completion
 * lands on the same step again. Both entry methods set mode 0, which the completion handlers
 * require, and the two ends set mode 7.
 */
#include "House/HouseMenu.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Progress/ActivityLogEvent.h"
#include "Progress/BadgeName.h"
#include "Progress/ExitReason.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>

#include <string>
#include <vector>

namespace Tolvane {

namespace {

// Delegates that bind HouseMenu methods to audio completion and UI press events.
typedef AudioPlayer::AudioEvent::MethodDelegate<HouseMenu> TutorialDelegate;
typedef UIBase::UIEvent::MethodDelegate<HouseMenu> TutorialUIDelegate;

// Half-second pause appended to speech lists between or after lines.
const char* const SILENCE = "half_second_silence.ogg";
// Milliseconds without a prompt after which updateTutorial replays the current step's hint.
const uint32_t REMINDER_MS = 15000;
// Number of need clocks that updateTutorial and randomiseNeeds set in a loop.
const int NEED_CLOCKS = 11;
// Step whose entry action ends the tutorial.
const int LAST_STEP = 43;

// Puppy commands of the tutorial.
const int CONFUSED = 1;
const int CURIOUS = 2;
const int RUN = 13;
const int BARK = 20;
const int SAD_SIGH = 37;
const int SNIFF = 40;
const int DANCE = 45;
const int POSE_CHAIN = 54;
const int FLOURISH = 65;

// Turns one of the command ids above into the type that pushCommand takes.
PuppyAnimSeqType seq(int id)
{
    return static_cast<PuppyAnimSeqType>(id);
}

// Builds a tFixed position from float coordinates.
Vector3<tFixed> at(float x, float y, float z)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(z));
}

} // namespace

// ---- graphics ----

void HouseMenu::InitTutorialGfx()
{
    // The pointer and A button sprites start hidden; individual steps show and hide them.
    tutorialPointer = sceneManager.getSprite("house/stylus.png", PixelFormat::RGBA4444);
    if (tutorialPointer) {
        tutorialPointer->movePosition(at(160, 90, 0));
        uiRoot->addChild(tutorialPointer);
        setShown(tutorialPointer, false);
    }
    tutorialSprite = sceneManager.getSprite("house/A_button.png", PixelFormat::RGBA4444);
    if (tutorialSprite) {
        tutorialSprite->movePosition(at(135, 185, 0));
        uiRoot->addChild(tutorialSprite);
        setShown(tutorialSprite, false);
    }

    // The hint sparkle is a half-scale billboard in the 3D scene; showSparkleAt moves and shows
    // it, and any shelf press hides it.
    hintSparkle.reset(new Billboard(camera));
    CharacterPtr sparkle = sceneManager.getCharacter("anim2d");
    hintSparkleController.reset(new CharacterController());
    if (sparkle) {
        sparkle->addController(hintSparkleController);
        hintSparkleController->setIdleAnimation("hintwhite");
        hintSparkleController->play();
        sparkle->setUniformScale(tFixed(0.5f));
        hintSparkle->addChild(sparkle);
    }
    setShown(hintSparkle, false);
    sceneRoot->addChild(hintSparkle);

    // The two screen sparkles, each in a holder node that is moved, shown and hidden.
    // Only the tutorial shows them: a finished tutorial does not load them.
    if (player != nullptr && player->tutorialsDone[Tutorials::HOUSE_TUTORIAL] != 0) {
        return;
    }
    // Pointers to the member slots let one loop build both characters.
    NodePtr* characters[2] = {&tutorialCharacter1, &tutorialCharacter2};
    boost::shared_ptr<CharacterController>* controllers[2] = {&tutorialController1, &tutorialController2};
    for (int i = 0; i < 2; ++i) {
        characters[i]->reset(new Node());
        CharacterPtr character = sceneManager.getCharacter("anim2d");
        controllers[i]->reset(new CharacterController());
        if (character) {
            character->addController(*controllers[i]);
            (*controllers[i])->setIdleAnimation("hintwhite");
            (*controllers[i])->play();
            (*characters[i])->addChild(character);
        }
        // Each holder is added hidden, even if its character failed to load, so steps can still
        // position and show it.
        setShown(*characters[i], false);
        uiRoot->addChild(*characters[i]);
    }
}

// ---- helpers ----

void HouseMenu::tutorialSpeak(const std::vector<std::string>& list)
{
    if (audioPlayer != nullptr) {
        // When the list completes, introAudioCallback runs and advances tutorialStep.
        audioPlayer->playSpeechList(list, new TutorialDelegate(this, &HouseMenu::introAudioCallback));
    }
    // Restarts the reminder timer that updateTutorial checks.
    lastPromptTime = lastUpdateTime;
}

void HouseMenu::bankTutorialPoints()
{
    // Needs a player and a first puppy; otherwise pending points stay where they are.
    if (player == nullptr || puppies.empty() || !puppies[0]) {
        return;
    }
    const int32_t points = puppies[0]->pendingPoints;
    // Zeroed before crediting so the same points cannot be banked twice.
    puppies[0]->pendingPoints = 0;
    // The result of incrementPuppyPoints is treated as a title type and passed to
    // showNewTitleWindow.
    showNewTitleWindow(static_cast<AchievementTitle::Type>(player->incrementPuppyPoints(points)));
    queueEarnedBadges();
}

void HouseMenu::pushTutorialPoint()
{
    // Pushes one point through the first puppy's needs controller; the steps follow it with
    // bankTutorialPoints, either at once or, as in steps 36 and 37, one step later.
    PuppyAIController* brain = tutorialBrain();
    if (brain != nullptr && brain->needs) {
        brain->needs->pushPuppyPoints(1);
    }
}

PuppyAIController* HouseMenu::tutorialBrain() const
{
    // Null when there is no first puppy.
    return !puppies.empty() && puppies[0] ? puppies[0]->aiController.get() : nullptr;
}

void HouseMenu::tutorialCommand(int command, float x, float y, bool withPath)
{
    if (puppies.empty() || !puppies[0]) {
        return;
    }
    // With a path, the command gets a single waypoint at (x, y) at the puppy's current height z;
    // without one, it gets nullptr.
    if (withPath) {
        std::vector<Vector3<tFixed>> path(1, Vector3<tFixed>(tFixed(x), tFixed(y), puppies[0]->localTransform.translation.z));
        puppies[0]->pushCommand(seq(command), &path);
    } else {
        puppies[0]->pushCommand(seq(command), nullptr);
    }
}

// Sets the first puppy's mood from the given value and makes it idle; the steps pass 0, 1 and 3.
void HouseMenu::sadIdle(int moodValue)
{
    PuppyAIController* brain = tutorialBrain();
    if (brain != nullptr) {
        brain->mood = static_cast<PuppyMoodType>(moodValue);
        brain->idle();
    }
}

void HouseMenu::showSparkleAt(const Vector3<tFixed>& position)
{
    if (hintSparkle) {
        hintSparkle->setPosition(position);
        setShown(hintSparkle, true);
    }
}

Vector3<tFixed> HouseMenu::besideTheWater() const
{
    // Without a water node, the offset is taken from the origin.
    Vector3<tFixed> p = waterPour ? waterPour->localTransform.translation : Vector3<tFixed>();
    // Example: water at (400, 50, 0) gives (335, 130, 35).
    return Vector3<tFixed>(p.x + tFixed(-65), p.y + tFixed(80), p.z + tFixed(35));
}

void HouseMenu::randomiseNeeds(int index)
{
    // Ignores an index outside puppies and a puppy without an AI controller.
    if (index < 0 || static_cast<std::size_t>(index) >= puppies.size() || !puppies[index] ||
        !puppies[index]->aiController) {
        return;
    }
    for (int n = 0; n < NEED_CLOCKS; ++n) {
        // Each need gets half its reset time plus a random share of that half. Example: reset time
        // 1000 gives h = 500, and r = 0.5 sets 750.
        const int32_t h = PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(n)) / 2;
        // Random::next() divided by 2^31−1.
        const double r = Random::next() / 2147483647.0;
        puppies[index]->aiController->setNeed(n, h + static_cast<int32_t>(r * h));
    }
}

// ---- entry ----

void HouseMenu::beginTutorial()
{
    PuppyAIController* brain = tutorialBrain();
    // Step 0 starts the tutorial from the beginning; steps 35 and 40 have their own setup, and any
    // other step only sets the mode.
    if (tutorialStep == 0) {
        // Badge 9 is awarded only if the player does not have it yet.
        if (player != nullptr && !player->hasBadge(static_cast<BadgeName::Type>(9))) {
            awardBadge(9);
        }
        if (player != nullptr) {
            // Adding the negation of the current points brings them to zero.
            player->incrementPuppyPoints(-player->puppyPoints);
        }
        if (brain != nullptr) {
            brain->randomIdlesEnabled = false;
        }
        if (!puppies.empty() && puppies[0] && puppies[0]->pettingButton) {
            // During the tutorial, presses on the first puppy reach puppyPressCallback.
            puppies[0]->pettingButton->pressEvent += new TutorialUIDelegate(this, &HouseMenu::puppyPressCallback);
        }
        if (!puppies.empty() && puppies[0]) {
            const Vector3<tFixed> p = puppies[0]->localTransform.translation;
            // Dance, then run 50 units toward -y from where the puppy stood.
            tutorialCommand(DANCE);
            std::vector<Vector3<tFixed>> path(1, Vector3<tFixed>(p.x, p.y - tFixed(50), p.z));
            puppies[0]->pushCommand(seq(RUN), &path);
        }
        tutorialSpeak({"WV2_BN1479.ogg", SILENCE});
    } else if (tutorialStep == 35) {
        if (player != nullptr) {
            player->incrementPuppyPoints(-player->puppyPoints);
            // Points are zeroed, then set to 4; the title returned for the new total is shown.
            showNewTitleWindow(static_cast<AchievementTitle::Type>(player->incrementPuppyPoints(4)));
        }
        if (brain != nullptr) {
            brain->randomIdlesEnabled = false;
        }
        tutorialSpeak({"WV2_BN0746.ogg", SILENCE});
    } else if (tutorialStep == 40) {
        pushTutorialPoint();
        bankTutorialPoints();
        if (brain != nullptr) {
            brain->randomIdlesEnabled = false;
        }
        tutorialSpeak({"WV2_BN1520.ogg", SILENCE});
    }
    // introAudioCallback and intro2AudioCallback only advance in mode 0, and the shelf callbacks
    // refuse outside mode 7.
    mode = 0;
}

void HouseMenu::beginSecondPuppyIntro()
{
    // tutorialStep also counts the steps of this intro.
    tutorialStep = 0;
    if (player != nullptr && !player->hasBadge(static_cast<BadgeName::Type>(10))) {
        awardBadge(10);
    }
    // The first two puppies, where present, stop random idles until the intro's last step.
    for (std::size_t i = 0; i < 2 && i < puppies.size(); ++i) {
        if (puppies[i] && puppies[i]->aiController) {
            puppies[i]->aiController->randomIdlesEnabled = false;
        }
    }
    if (puppies.size() > 1 && puppies[1]) {
        puppies[1]->pushCommand(seq(DANCE), nullptr);
    }
    if (audioPlayer != nullptr) {
        // All four items form one list, so intro2AudioCallback runs once, when the whole list
        // finishes.
        audioPlayer->playSpeechList({"WV2_BN0028.ogg", SILENCE, "WV2_BN1475.ogg", SILENCE},
                                    new TutorialDelegate(this, &HouseMenu::intro2AudioCallback));
    }
    mode = 0;
}

// ---- per frame ----

void HouseMenu::updateTutorial(unsigned int now)
{
    // Nothing advances while a line plays; the line's completion handler moves the step on.
    if (audioPlayer != nullptr && audioPlayer->isSpeechPlaying()) {
        return;
    }
    // Step rules run only while the house tutorial is unfinished; the reminder below can still run
    // after it.
    if (player != nullptr && player->tutorialsDone[Tutorials::HOUSE_TUTORIAL] == 0) {
        setShown(tutorialSprite, false);
        PuppyAIController* brain = tutorialBrain();
        if (brain != nullptr) {
            // Holds every need clock at its reset time on each frame of the tutorial.
            for (int n = 0; n < NEED_CLOCKS; ++n) {
                brain->setNeed(n, PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(n)));
            }
        }
        tutorialStepRule(now);
    }
    // The step rule may have started a line.
    if (audioPlayer != nullptr && audioPlayer->isSpeechPlaying()) {
        return;
    }
    // The unsigned subtraction gives the right elapsed time even when now wraps. Example: at step
    // 12 with no prompt for over 15000 ms, the hint replays and the step drops to 11; when the
    // replay ends, introAudioCallback raises it to 12 and runs step 12's entry action again.
    if (now - lastPromptTime > REMINDER_MS && tutorialHasReplay(tutorialStep)) {
        lastPromptTime = lastUpdateTime;
        replayTutorialStep();
        tutorialStep -= 1;
    }
}

void HouseMenu::tutorialStepRule(unsigned int now)
{
    PuppyAIController* brain = tutorialBrain();
    Puppy* puppy = !puppies.empty() ? puppies[0].get() : nullptr;
    if (brain == nullptr || puppy == nullptr) {
        return;
    }
    // Most cases wait for the puppy's brain to report idle before acting.
    const bool idle = brain->isIdle();
    const tFixed puppyX = puppy->localTransform.translation.x;
    ButtonPtr left = arrowButtons.size() > 0 ? arrowButtons[0] : ButtonPtr();
    ButtonPtr right = arrowButtons.size() > 1 ? arrowButtons[1] : ButtonPtr();
    // Runs on every frame without speech. Cases that speak move on when their line ends; cases 23,
    // 26, 28, 29 and 33 raise the step themselves and restart the reminder timer. A case whose
    // condition fails is tried again on the next frame.
    switch (tutorialStep) {
    case 1:
        if (idle) {
            tutorialSpeak({"WV2_BN1480.ogg", SILENCE});
        }
        break;
    case 8:
        if (idle) {
            sadIdle(1);
            tutorialSpeak({"WV2_BN1488.ogg"});
            setShown(tutorialSprite, true);
        }
        break;
    case 10:
        // Waits until the puppy is more than 85 units right of the view centre.
        if (viewCentre.x + tFixed(85) < puppyX) {
            tutorialSpeak({"WV2_BN1490.ogg"});
        }
        break;
    case 12:
        // Waits until the view centre has passed the puppy's x, then stops the view.
        if (viewCentre.x > puppyX) {
            tutorialCommand(SNIFF);
            setShown(right, false);
            tutorialSpeak({"WV2_BN1492.ogg", SILENCE});
            viewVelocity.x = tFixed(0);
        }
        break;
    case 13:
        if (idle) {
            showSparkleAt(at(293, 143, 40));
            tutorialSpeak({"WV2_BN1493.ogg"});
        }
        break;
    case 14:
        // Waits for updateFood to return 0.
        if (updateFood(now) == 0) {
            setShown(right, true);
            tutorialSpeak({"WV2_BN1494.ogg", SILENCE});
        }
        break;
    case 17:
        if (idle) {
            showSparkleAt(at(488, 128, 25));
            tutorialSpeak({"WV2_BN1497.ogg", SILENCE, "WV2_BN1498.ogg"});
        }
        break;
    case 19:
        if (idle) {
            tutorialSpeak({"WV2_BN1500.ogg", SILENCE, "WV2_BN1501.ogg"});
            setShown(tutorialSprite, true);
        }
        break;
    case 23:
        if (idle) {
            tutorialCommand(FLOURISH);
            ++tutorialStep;
            lastPromptTime = lastUpdateTime;
        }
        break;
    case 25:
        if (idle) {
            pushTutorialPoint();
            bankTutorialPoints();
            setShown(tutorialPointer, false);
            tutorialSpeak({"WV2_BN1506.ogg", SILENCE, "WV2_BN1507.ogg"});
        }
        break;
    case 26:
        // Waits for the run clip. The speech here has no completion handler, so the step is raised
        // directly.
        if (puppy->getBodyTopClipName() == "run") {
            brain->newAlert(static_cast<PuppyNeedsNotification>(0));
            setShown(left, true);
            if (audioPlayer != nullptr) {
                audioPlayer->playSpeechList({"WV2_BN1508.ogg", SILENCE});
            }
            ++tutorialStep;
            lastPromptTime = lastUpdateTime;
        }
        break;
    case 27:
        if (idle) {
            showSparkleAt(besideTheWater());
            tutorialSpeak({"WV2_BN1509.ogg"});
        }
        break;
    case 28:
        // Waits for updateWater to return 0.
        if (updateWater(now) == 0) {
            ++tutorialStep;
            lastPromptTime = lastUpdateTime;
        }
        break;
    case 29:
        if (idle) {
            sadIdle(0);
            tutorialCommand(BARK);
            ++tutorialStep;
            lastPromptTime = lastUpdateTime;
        }
        break;
    case 30:
        if (idle) {
            pushTutorialPoint();
            bankTutorialPoints();
            tutorialSpeak({"WV2_BN1510.ogg", SILENCE, "WV2_BN1511.ogg", SILENCE});
        }
        break;
    case 33:
        // Waits until the view centre is left of 3.5, then stops the view.
        if (viewCentre.x < tFixed(3.5f)) {
            brain->newAlert(static_cast<PuppyNeedsNotification>(3));
            tutorialCommand(BARK);
            ++tutorialStep;
            lastPromptTime = lastUpdateTime;
            viewVelocity.x = tFixed(0);
        }
        break;
    case 34:
        if (idle) {
            showSparkleAt(at(-150, 180, 30));
            tutorialSpeak({"WV2_BN1514.ogg"});
        }
        break;
    case 35:
    // Steps that beginTutorial also sets up; here they only hide the sparkle.
    case 40:
        setShown(hintSparkle, false);
        break;
    case 39:
        if (idle) {
            showSparkleAt(at(-65, 180, 30));
            tutorialSpeak({"WV2_BN1519.ogg"});
        }
        break;
    default:
        break;
    }
}

bool HouseMenu::tutorialHasReplay(int32_t step)
{
    // The 13 steps that replayTutorialStep handles, each with its own case there.
    static const int32_t steps[] = {3, 5, 9, 12, 14, 18, 20, 22, 24, 28, 33, 35, 40};
    for (int32_t s : steps) {
        if (s == step) {
            return true;
        }
    }
    return false;
}

void HouseMenu::replayTutorialStep()
{
    // Each case shows a hint and sets the line to replay; the caller then lowers tutorialStep by
    // one so that the line's completion returns to the same step.
    std::vector<std::string> list;
    switch (tutorialStep) {
    case 3:
        setShown(tutorialSprite, true);
        list = {"WV2_BN0268.ogg"};
        break;
    case 5:
        setShown(tutorialPointer, true);
        list = {"WV2_BN1483.ogg"};
        break;
    case 9:
        setShown(tutorialSprite, true);
        list = {"WV2_BN1488.ogg"};
        break;
    case 12:
        setShown(tutorialCharacter2, true);
        list = {"WV2_BN1491.ogg"};
        break;
    case 14:
        showSparkleAt(at(293, 143, 40));
        list = {"WV2_BN1493.ogg"};
        break;
    case 18:
        showSparkleAt(at(468, 128, 25));
        list = {"WV2_BN1498.ogg"};
        break;
    case 20:
        setShown(tutorialSprite, true);
        list = {"WV2_BN1500.ogg", "WV2_BN1501.ogg"};
        break;
    case 22:
        if (tutorialCharacter2) {
            tutorialCharacter2->setPosition(at(270, 185, 10));
        }
        setShown(tutorialCharacter2, true);
        list = {"WV2_BN1503.ogg"};
        break;
    case 24:
        setShown(tutorialPointer, true);
        list = {"WV2_BN1505.ogg"};
        break;
    case 28:
        showSparkleAt(besideTheWater());
        list = {"WV2_BN1509.ogg"};
        break;
    case 33:
        if (tutorialCharacter1) {
            tutorialCharacter1->setPosition(at(10, 20, 10));
        }
        setShown(tutorialCharacter1, true);
        setShown(arrowButtons.size() > 0 ? arrowButtons[0] : ButtonPtr(), false);
        list = {"WV2_BN1513.ogg"};
        break;
    case 35:
        showSparkleAt(at(-150, 180, 30));
        list = {"WV2_BN1514.ogg"};
        break;
    case 40:
        showSparkleAt(at(-65, 180, 30));
        list = {"WV2_BN1519.ogg"};
        break;
    // Steps without a replay play nothing.
    default:
        return;
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(list, new TutorialDelegate(this, &HouseMenu::introAudioCallback));
    }
}

// ---- buttons ----

void HouseMenu::tutorialAButtonStep()
{
    PuppyAIController* brain = tutorialBrain();
    int alert = -1;
    const char* line = nullptr;
    // Only steps 3, 9 and 20 react to the A button; each raises an alert and speaks a line whose
    // completion advances the step.
    switch (tutorialStep) {
    case 3:
        alert = 5;
        line = "WV2_BN1482.ogg";
        break;
    case 9:
        alert = 1;
        line = "WV2_BN1489.ogg";
        break;
    case 20:
        alert = 9;
        line = "WV2_BN1502.ogg";
        break;
    default:
        return;
    }
    if (brain != nullptr && brain->needs) {
        brain->newAlert(static_cast<PuppyNeedsNotification>(alert));
    }
    // Step 20 also marks trick 0 as learned.
    if (tutorialStep == 20 && player != nullptr) {
        player->setTrickLearned(static_cast<TrickType::Type>(0));
    }
    tutorialSpeak({line, SILENCE});
    setShown(tutorialSprite, false);
}

// ---- completion handlers ----

void HouseMenu::introAudioCallback(const AudioEventArgs& args)
{
    // Ignores events other than COMPLETED, any mode other than 0, and a scene that is not ready.
    if (args.kind != AudioEventArgs::COMPLETED || mode != 0 || !sceneReady()) {
        return;
    }
    lastPromptTime = lastUpdateTime;
    tutorialStep += 1;
    tutorialEntryAction(tutorialStep);
}

void HouseMenu::tutorialEntryAction(int32_t step)
{
    PuppyAIController* brain = tutorialBrain();
    Puppy* puppy = !puppies.empty() ? puppies[0].get() : nullptr;
    // Without a first puppy and its brain, only the final step still acts, so the tutorial can
    // still end.
    if (brain == nullptr || puppy == nullptr) {
        if (step == LAST_STEP) {
            endTutorial();
        }
        return;
    }
    ButtonPtr left = arrowButtons.size() > 0 ? arrowButtons[0] : ButtonPtr();
    ButtonPtr right = arrowButtons.size() > 1 ? arrowButtons[1] : ButtonPtr();
    // A point in front of the current view, at y 50, toward which puppies are sent when they look
    // at the camera.
    const Vector3<tFixed> front(viewCentre.x, tFixed(50), tFixed(0));
    // Steps without a case here only wait for their step rule or a button.
    switch (step) {
    case 1:
        tutorialCommand(BARK);
        break;
    case 2: {
        sadIdle(1);
        tutorialSpeak({"WV2_BN0268.ogg"});
        // Falls back to puppy 0 when trickPuppy is out of range.
        const int index = trickPuppy >= 0 && static_cast<std::size_t>(trickPuppy) < puppies.size() ? trickPuppy : 0;
        if (puppies[index]) {
            puppies[index]->lookAtCamera = true;
            resetNav(puppies[index]->localTransform.translation, front, index);
        }
        setShown(tutorialSprite, true);
        break;
    }
    case 4:
        setShown(tutorialPointer, true);
        tutorialSpeak({"WV2_BN1483.ogg"});
        break;
    case 5:
        setShown(tutorialPointer, false);
        break;
    case 7:
        pushTutorialPoint();
        bankTutorialPoints();
        sadIdle(0);
        puppy->showHearts(false);
        tutorialSpeak({"WV2_BN1486.ogg", "WV2_BN1487.ogg"});
        break;
    case 8:
        setShown(hintSparkle, false);
        tutorialCommand(BARK);
        break;
    case 10:
        tutorialCommand(BARK);
        resetNav(puppy->localTransform.translation, at(388, 83, 0), 0);
        break;
    case 11:
        setShown(tutorialCharacter2, true);
        if (tutorialCharacter2) {
            tutorialCharacter2->setPosition(at(270, 20, 10));
        }
        setShown(right, true);
        tutorialSpeak({"WV2_BN1491.ogg"});
        break;
    case 12:
        setShown(tutorialCharacter2, false);
        brain->setNeed(1, PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(1)));
        tutorialCommand(BARK);
        break;
    case 14:
        setShown(hintSparkle, false);
        break;
    case 15:
        sadIdle(0);
        pushTutorialPoint();
        bankTutorialPoints();
        tutorialSpeak({"WV2_BN1495.ogg"});
        break;
    case 16: {
        const tFixed z = puppy->localTransform.translation.z;
        // Runs to (445, 100) and faces (465, 120) at the puppy's current height.
        tutorialCommand(RUN, 445, 100, true);
        if (brain->mover) {
            brain->mover->setLookAt(Vector3<tFixed>(tFixed(465), tFixed(120), z));
        }
        tutorialSpeak({"WV2_BN1496.ogg"});
        break;
    }
    case 17:
        tutorialCommand(POSE_CHAIN);
        break;
    case 19:
        puppy->lookAtCamera = true;
        resetNav(puppy->localTransform.translation, front, 0);
        tutorialCommand(BARK);
        break;
    case 21:
        if (tutorialCharacter2) {
            tutorialCharacter2->setPosition(at(270, 185, 10));
        }
        setShown(tutorialCharacter2, true);
        setShown(whistleButton, true);
        tutorialSpeak({"WV2_BN1503.ogg"});
        break;
    case 22:
        setShown(tutorialCharacter2, false);
        break;
    case 23:
        if (tutorialPointer) {
            tutorialPointer->movePosition(at(5, 80, 8));
        }
        setShown(tutorialPointer, true);
        tutorialSpeak({"WV2_BN1505.ogg"});
        break;
    case 24:
        setShown(tutorialPointer, false);
        break;
    case 26:
        sadIdle(3);
        tutorialCommand(SAD_SIGH);
        brain->setNeed(0, PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(0)));
        resetNav(puppy->localTransform.translation, at(325, 58, 0), 0);
        break;
    case 28:
        setShown(hintSparkle, false);
        break;
    case 31:
        tutorialCommand(CONFUSED);
        tutorialSpeak({"WV2_BN1512.ogg"});
        break;
    case 32:
        if (tutorialCharacter1) {
            tutorialCharacter1->setPosition(at(10, 20, 10));
        }
        setShown(tutorialCharacter1, true);
        tutorialSpeak({"WV2_BN1513.ogg"});
        tutorialCommand(RUN, -90, 120, true);
        break;
    case 33:
        setShown(tutorialCharacter1, false);
        setShown(left, true);
        break;
    case 36:
        pushTutorialPoint();
        tutorialSpeak({"WV2_BN1515.ogg", "WV2_BN1516.ogg"});
        break;
    case 37:
        bankTutorialPoints();
        tutorialSpeak({"WV2_BN1517.ogg"});
        break;
    case 38: {
        // Players in regions 2 and 3 hear a different line.
        const bool british = player != nullptr && (player->region == 2 || player->region == 3);
        tutorialSpeak({british ? "WV2_BN1855.ogg" : "WV2_BN1518.ogg"});
        break;
    }
    case 39:
        tutorialCommand(RUN, -80, 120, true);
        tutorialCommand(BARK);
        break;
    case 41:
        tutorialCommand(FLOURISH);
        tutorialSpeak({"WV2_BN1856.ogg"});
        break;
    case 42:
        if (tutorialCharacter1) {
            tutorialCharacter1->setPosition(at(10, 20, 10));
        }
        if (tutorialCharacter2) {
            tutorialCharacter2->setPosition(at(270, 20, 10));
        }
        setShown(tutorialCharacter1, true);
        setShown(tutorialCharacter2, true);
        tutorialSpeak({"WV2_BN1522.ogg"});
        break;
    // Reached when step 42's line completes.
    case LAST_STEP:
        endTutorial();
        break;
    default:
        break;
    }
}

void HouseMenu::endTutorial()
{
    setShown(tutorialCharacter1, false);
    setShown(tutorialCharacter2, false);
    // Every arrow button is shown again.
    for (const ButtonPtr& arrow : arrowButtons) {
        setShown(arrow, true);
    }
    tutorialCommand(FLOURISH);
    // Replaces the need values held during the tutorial with random ones.
    randomiseNeeds(0);
    PuppyAIController* brain = tutorialBrain();
    if (brain != nullptr) {
        brain->randomIdlesEnabled = true;
        brain->setNeedsEffectMood(true);
    }
    if (player != nullptr) {
        // Stops updateTutorial from running step rules again and stops InitTutorialGfx from
        // loading the screen sparkles.
        player->tutorialsDone[Tutorials::HOUSE_TUTORIAL] = 1;
    }
    tutorialActivityEvent.reset(new ActivityLogEvent("DE", "", "1.0"));
    tutorialActivityEvent->exitValue = 0;
    tutorialActivityEvent->exit(ExitReason::Completed);
    // Mode 7 lets the shelf callbacks open their windows.
    mode = 7;
}

void HouseMenu::intro2AudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED || mode != 0 || !sceneReady()) {
        return;
    }
    // Step 1 plays the next line with this same handler; step 2 ends the intro.
    tutorialStep += 1;
    if (tutorialStep == 1) {
        if (!puppies.empty() && puppies[0]) {
            puppies[0]->pushCommand(seq(CURIOUS), nullptr);
            puppies[0]->pushCommand(seq(FLOURISH), nullptr);
        }
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeechList(std::vector<std::string>(1, "WV2_BN1476.ogg"),
                                        new TutorialDelegate(this, &HouseMenu::intro2AudioCallback));
        }
    } else if (tutorialStep == 2) {
        // Restores random idles and mood effects on the two puppies stopped by
        // beginSecondPuppyIntro.
        for (std::size_t i = 0; i < 2 && i < puppies.size(); ++i) {
            if (puppies[i] && puppies[i]->aiController) {
                puppies[i]->aiController->randomIdlesEnabled = true;
                puppies[i]->aiController->setNeedsEffectMood(true);
            }
        }
        if (player != nullptr) {
            player->tutorialsDone[Tutorials::SECOND_PUPPY_INTRO] = 1;
        }
        // The second puppy starts with random needs.
        randomiseNeeds(1);
        mode = 7;
    }
}

} // namespace Tolvane
