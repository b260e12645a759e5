// The house's hardware buttons, the spoken hint, the developer keys, and the
// whistle with the tricks it calls for.

#include "House/HouseMenu.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Dig/CollectiblesCaseWindow.h"
#include "Progress/BadgeName.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Windows/FriendsListWindow.h"
#include "Windows/StoreWindow.h"
#include "Windows/TaskWindow.h"
#include "Windows/TrophyCaseWindow.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>

#include <KavoInputTypes.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tolvane {

namespace {

// Turns each hardware button event in the house into panning, window control, hints, refusals or
// developer keys, and runs the whistle that picks a puppy to perform a trick. processButtonEvent
// is the entry point: mode 0 goes to tutorialButtons alone, an open box receives the event and its
// own close keys, and otherwise the buttons pan, call need bubbles, play a hint or refuse. The
// whistle sets trickPuppy and walks the puppies into place. TrickMenuCallback later reads
// trickPuppy to play the chosen trick and, outside the tutorial, turns idles and moods back on;
// both halves share mode, tutorialStep, viewVelocity and viewCentre with the rest of HouseMenu.
typedef AudioPlayer::AudioEvent::MethodDelegate<HouseMenu> HouseDelegate;

// Bit masks tested against tButtonData2::buttonState; SHOULDERS is SHOULDER_L | SHOULDER_R (0x40 |
// 0x80), so one test refuses either shoulder.
const uint32_t LEFT = 0x8;
const uint32_t RIGHT = 0x4;
const uint32_t SELECT = 0x10;
const uint32_t CLOSE = 0x20;
const uint32_t SHOULDERS = 0xc0;
const uint32_t SHOULDER_L = 0x40;
const uint32_t SHOULDER_R = 0x80;
const uint32_t LEAVE = 0x100;
const uint32_t HINT = 0x200;

const char* const TOY_BOX_LINE = "WV2_BN0333.ogg";
const char* const NOTHING_NEEDED_LINE = "WV2_BN0701.ogg";
const char* const DEVELOPER_POINT_SOUND = "h_KROM_CorrectAnswerSfx_6.ogg";
const char* const WHISTLE_SOUND = "Whistle_Sfx.wav";
const char* const TUTORIAL_WHISTLE_LINE = "WV2_BN1504.ogg";
// Need clock read by the whistle to choose the puppy; NEED_CLOCKS is how many clocks the developer
// key refills, indices 0 to 10.
const int32_t NEED_TRICK_CLOCK = 9;
const int32_t NEED_CLOCKS = 11;
const int32_t BARK = 20;
// Raw 16.16 values: 13107 / 65536 is about 0.2, the trick's blend passed through tFixed::fromRaw,
// and HINT_RANGE_RAW is 100 whole units, the reach of a hint spot from the view centre.
const int32_t TRICK_BLEND_RAW = 13107;
const int32_t HINT_RANGE_RAW = 100 * 65536;

// The tutorial steps whose line the hint button replays.
bool hasReplay(int32_t step)
{
    // Linear search over a small static table; any step not listed leaves the hint button doing
    // nothing in the tutorial.
    static const int32_t steps[] = {3, 5, 9, 12, 14, 18, 20, 22, 24, 28, 33, 35, 40};
    return std::find(std::begin(steps), std::end(steps), step) != std::end(steps);
}

} // namespace

// Room x of the twelve hint spots; hint_audio holds two clips per spot, read at 2 * spot for a
// single puppy and 2 * spot + 1 otherwise, so spot 3 with one puppy plays entry 6.
const float HouseMenu::hint_loc[12] = {-500, -425, -225, -250, -135, -50, 0, 85, 200, 350, 400, 500};
const char* const HouseMenu::hint_audio[24] = {
    "WV2_BN1345.ogg", "WV2_BN1345.ogg", "WV2_BN0296.ogg", "WV2_BN0296.ogg", "WV2_BN0296.ogg", "WV2_BN0296.ogg",
    "WV2_BN0285.ogg", "WV2_BN0286.ogg", "WV2_BN0291.ogg", "WV2_BN0292.ogg", "WV2_BN0287.ogg", "WV2_BN0289.ogg",
    "WV2_BN0293.ogg", "WV2_BN0293.ogg", "WV2_BN0295.ogg", "WV2_BN0295.ogg", "WV2_BN0294.ogg", "WV2_BN0294.ogg",
    "WV2_BN0299.ogg", "WV2_BN0300.ogg", "WV2_BN0297.ogg", "WV2_BN0298.ogg", "WV2_BN1529.ogg", "WV2_BN1529.ogg"};
// Shared by every HouseMenu; set to 0 by the first trick performed, after which the whistle opens
// the trick window with open(true).
uint8_t HouseMenu::firstActivationOfTrickPerformingActivity = 1;

// ---- buttons ----

void HouseMenu::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    // Nothing is handled until the scene is ready; mode 0 is handed to tutorialButtons whole, so
    // none of the later leave, shoulder or developer handling here runs in it.
    if (!sceneReady()) {
        return;
    }
    const uint32_t held = buttons.buttonState;
    if (mode == 0) {
        tutorialButtons(held);
        return;
    }

    // With a box open the buttons do not pan; the event goes to every window and the view stops.
    if (anyBoxOpen()) {
        // Each window ignores the event while hidden.
        if (trophyCaseWindow) {
            trophyCaseWindow->processButtonEvent(buttons);
        }
        if (collectiblesCaseWindow) {
            collectiblesCaseWindow->processButtonEvent(buttons);
        }
        if (friendsListWindow) {
            friendsListWindow->processButtonEvent(buttons);
        }
        if (trickWindow) {
            trickWindow->processButtonEvent(buttons);
        }
        viewVelocity.x = tFixed(0);
        if (isShown(toyBoxWindow.get())) {
            // The hint key wins over the scroll keys in the same event, and LEFT wins over RIGHT.
            if (held & HINT) {
                audioPlayer->playSpeech(TOY_BOX_LINE);
            } else if (held & LEFT) {
                toyBoxWindow->scrollLeft();
            } else if (held & RIGHT) {
                toyBoxWindow->scrollRight();
            }
            // Either close or leave shuts the toy box and cuts its speech.
            if (held & (CLOSE | LEAVE)) {
                audioPlayer->stopSpeech();
                setShown(toyBoxWindow, false);
            }
        }
        if (held & CLOSE) {
            // Close shuts the coins or points pop-up together with its three digit sprites; only
            // when neither is shown does it close the dog picker, setting mode 7 first.
            if (isShown(coinsWindow.get()) || isShown(pointsWindow.get())) {
                audioPlayer->stopSpeech();
                setShown(isShown(coinsWindow.get()) ? coinsWindow : pointsWindow, false);
                setShown(hundredsDigit, false);
                setShown(tensDigit, false);
                setShown(onesDigit, false);
            } else if (isShown(dogPickerWindow.get())) {
                mode = 7;
                toggleDogPicker();
            }
        }
    } else {
        panFromButtons(held, false);
        if (held & SELECT) {
            callNeedBubbles();
        }
        // A hint never interrupts speech already playing.
        if ((held & HINT) && !audioPlayer->isSpeechPlaying()) {
            playHint();
        }
        if (held & CLOSE) {
            refuse();
        }
    }

    // Leave opens the dog picker only from modes 7 or 9 with no box open, setting mode 9; every
    // other case is refused.
    if (held & LEAVE) {
        setShown(hintSparkle, false);
        // A door sound already on its way refuses a second leave.
        if ((mode == 7 || mode == 9) && !anyBoxOpen() && !leaving) {
            mode = 9;
            toggleDogPicker();
        } else {
            refuse();
        }
    }
    // Shoulder presses are refused even for a developer, whose developerKeys call below still acts
    // on them.
    if (held & SHOULDERS) {
        refuse();
    }
    if (player != nullptr && player->developer) {
        developerKeys(held);
    }
}

void HouseMenu::tutorialButtons(uint32_t held)
{
    // While a line plays or is ending the view is held still and select and hint are ignored.
    if (audioPlayer->isSpeechPlaying() || tutorialLineEnding()) {
        viewVelocity.x = tFixed(0);
    } else {
        panFromButtons(held, true);
        // Select only advances the tutorial at steps 3, 9 and 20.
        if ((held & SELECT) && (tutorialStep == 3 || tutorialStep == 9 || tutorialStep == 20)) {
            tutorialAButtonStep();
        }
        if ((held & HINT) && hasReplay(tutorialStep)) {
            // Resets the prompt timer, then replays; the decrement comes after replayTutorialStep,
            // so that call sees the step unchanged.
            lastPromptTime = lastUpdateTime;
            replayTutorialStep();
            tutorialStep -= 1;
        }
    }
    // The developer's leave key skips the whole house tutorial, even while speech plays, by
    // marking it done and popping the game state.
    if (player != nullptr && player->developer && (held & LEAVE)) {
        player->tutorialsDone[Tutorials::HOUSE_TUTORIAL] = 1;
        popGameState();
    }
}

void HouseMenu::panFromButtons(uint32_t held, bool tutorial)
{
    // Panning needs the matching arrow to be shown; arrowButtons[0] is left and [1] is right, as
    // InitArrows builds them.
    const bool leftShown = !arrowButtons.empty() && isShown(arrowButtons[0].get());
    const bool rightShown = arrowButtons.size() > 1 && isShown(arrowButtons[1].get());
    // The tutorial tests for open windows too; outside it none is open here.
    const bool free = !tutorial || !anyBoxOpen();
    // LEFT wins when both are held and any other case stops the view. Example: held = 0xC (LEFT |
    // RIGHT) with both arrows shown pans at -PAN_SPEED_RAW.
    if ((held & LEFT) && free && leftShown) {
        if (tutorial) {
            // In the tutorial a pan counts as activity and restarts the prompt timer.
            lastPromptTime = lastUpdateTime;
        }
        viewVelocity.x = tFixed::fromRaw(-PAN_SPEED_RAW);
    } else if ((held & RIGHT) && free && rightShown) {
        if (tutorial) {
            lastPromptTime = lastUpdateTime;
        }
        viewVelocity.x = tFixed::fromRaw(PAN_SPEED_RAW);
    } else {
        viewVelocity.x = tFixed(0);
    }
}

void HouseMenu::callNeedBubbles()
{
    bool any = false;
    // Walks only indices valid in both puppyGod->puppies and puppies; a null puppy or one without
    // a needs controller is passed over.
    const std::size_t count = puppyGod ? std::min(puppyGod->puppies.size(), puppies.size()) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        PuppyAIController* brain = puppies[i] ? puppies[i]->aiController.get() : nullptr;
        if (brain == nullptr || !brain->needs) {
            continue;
        }
        const PuppyNeedsNotification need = brain->needs->getPriorityNeed();
        // Only a priority need of 21 or less raises an alert bubble.
        if (need <= 21) {
            brain->pushAlert(need);
            any = true;
        }
    }
    // With no bubble to show, the no-need line plays unless speech is already running, in which
    // case the press is refused.
    if (!any) {
        if (audioPlayer->isSpeechPlaying()) {
            refuse();
        } else {
            audioPlayer->playSpeech(NOTHING_NEEDED_LINE);
        }
    }
}

void HouseMenu::developerKeys(uint32_t held)
{
    // Right shoulder adds one puppy point, shows the title window for the value
    // incrementPuppyPoints returns, and checks the point badges.
    if (held & SHOULDER_R) {
        audioPlayer->playSfx(std::string(DEVELOPER_POINT_SOUND));
        showNewTitleWindow(static_cast<AchievementTitle::Type>(player->incrementPuppyPoints(1)));
        queueEarnedBadges();
        const int thresholds[3][2] = {
            {BadgeName::PUPPY_SITTER, 9}, {BadgeName::PUPPY_CARETAKER, 49}, {BadgeName::PUPPY_CHIEF, 99}};
        for (const auto& t : thresholds) {
            // Strictly greater: the sitter badge comes at 10 points, caretaker at 50, chief at
            // 100; a badge already held is not awarded again.
            if (!player->hasBadge(static_cast<BadgeName::Type>(t[0])) && player->puppyPoints > t[1]) {
                awardBadge(t[0]);
            }
        }
        // Checked after the point badges in the same press.
        if (!player->hasBadge(BadgeName::PERFECT_SNORVEL) && player->hasAllBadges()) {
            awardBadge(BadgeName::PERFECT_SNORVEL);
        }
    }
    if (held & SHOULDER_L) {
        const std::size_t count = puppyGod ? std::min(puppyGod->puppies.size(), puppies.size()) : 0;
        for (std::size_t i = 0; i < count; ++i) {
            PuppyAIController* brain = puppies[i] ? puppies[i]->aiController.get() : nullptr;
            if (brain == nullptr) {
                continue;
            }
            // Left shoulder refills every need clock to its reset time, then sets one clock,
            // devNeedIndex, to a quarter of its reset time less 10.
            for (int32_t n = 0; n < NEED_CLOCKS; ++n) {
                brain->setNeed(n, PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(n)));
            }
            const int32_t full =
                PuppyNeedsController::getNeedResetTime(static_cast<PuppyNeedsNotification>(devNeedIndex));
            brain->setNeed(devNeedIndex, full / 4 - 10);
        }
        // Each press moves to the next clock, wrapping from 10 back to 0.
        devNeedIndex = (devNeedIndex + 1) % NEED_CLOCKS;
    }
}

// ---- hint ----

int HouseMenu::hintSpotFor(tFixed centreX)
{
    // Returns the index of the hint_loc nearest the view centre among those strictly within 100
    // units, or -1. Example: centre -240 has -225 at 15 and -250 at 10 in range, so 3 is returned;
    // ties keep the lower index.
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < 12; ++i) {
        // The range test is done in raw 16.16 integers; the distance is compared in float.
        const int64_t loc = static_cast<int32_t>(hint_loc[i] * 65536.0f);
        if (std::llabs(loc - static_cast<int64_t>(centreX.raw())) >= HINT_RANGE_RAW) {
            continue;
        }
        const float distance = std::fabs(static_cast<float>(centreX.raw()) / 65536.0f - hint_loc[i]);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void HouseMenu::playHint()
{
    const int spot = hintSpotFor(viewCentre.x);
    // Outside every spot's range the hint plays nothing.
    if (spot < 0) {
        return;
    }
    const std::size_t held = puppyGod ? puppyGod->puppies.size() : 0;
    // hintAudioCallback hides the sparkle once this clip completes.
    audioPlayer->playSpeech(hint_audio[2 * spot + (held == 1 ? 0 : 1)],
                            new HouseDelegate(this, &HouseMenu::hintAudioCallback));
    setShown(hintSparkle, true);
    if (hintSparkle) {
        // hint_sparkle_pos shares its indices with hint_loc.
        hintSparkle->setPosition(hint_sparkle_pos[spot]);
    }
}

void HouseMenu::zoomTo(Vector3<tFixed>, float, float) {}

// ---- whistle and tricks ----

void HouseMenu::InitTrickMenu()
{
    // TrickMenuCallback is subscribed before load(); the whistle sits 180 up and stays hidden
    // until the house tutorial is done.
    trickWindow.reset(new TaskWindow(sceneManager, *audioPlayer, uiManager));
    trickWindow->trickMenuEvent.add(this, &HouseMenu::TrickMenuCallback);
    trickWindow->load();
    uiRoot->addChild(trickWindow);

    whistleButton.reset(new Button(sceneManager.getSprite("shared/whistle_up.png", PixelFormat::RGBA4444),
                                   sceneManager.getSprite("shared/whistle_down.png", PixelFormat::RGBA4444),
                                   SpatialPtr()));
    whistleButton->movePosition(Vector3<tFixed>(tFixed(0), tFixed(180), tFixed(0)));
    whistleButton->releaseEvent.add(this, &HouseMenu::WhistleCallback);
    uiRoot->addChild(whistleButton);
    if (player != nullptr && player->tutorialsDone[Tutorials::HOUSE_TUTORIAL] == 0) {
        setShown(whistleButton, false);
    }
}

void HouseMenu::WhistleCallback(const UIEventArgs&)
{
    if (!sceneReady() || !trickWindow) {
        return;
    }
    // Tutorial step 22 whistles, plays its line reported to introAudioCallback, hides the whistle
    // and shows the tracing window for trick 0.
    if (mode == 0 && tutorialStep == 22) {
        if (tutorialLineEnding()) {
            return;
        }
        audioPlayer->playWav(WHISTLE_SOUND, false);
        audioPlayer->playSpeechList(std::vector<std::string>(1, TUTORIAL_WHISTLE_LINE),
                                    new HouseDelegate(this, &HouseMenu::introAudioCallback));
        setShown(whistleButton, false);
        trickWindow->showTracingWindow(static_cast<TrickType::Type>(0), true);
    } else if (mode == 7) {
        // In mode 7 an open box refuses the whistle unless that box is the trick window itself.
        if (anyBoxOpen() && !trickWindow->isShown()) {
            refuse();
            return;
        }
        audioPlayer->playWav(WHISTLE_SOUND, false);
        // Opened again while open it would forget the scene it hid.
        if (!trickWindow->isShown()) {
            trickWindow->open(firstActivationOfTrickPerformingActivity == 0);
        }
    } else {
        // Any other mode or tutorial step is refused before a puppy is chosen.
        refuse();
        return;
    }

    // Chooses the puppy with the lowest NEED_TRICK_CLOCK level; ties keep the lower index, and
    // with no usable puppy nothing moves.
    const int count = puppyGod ? static_cast<int>(std::min(puppyGod->puppies.size(), puppies.size())) : 0;
    int chosen = -1;
    int32_t lowest = 0;
    for (int i = 0; i < count; ++i) {
        if (!puppies[i] || !puppies[i]->aiController) {
            continue;
        }
        const int32_t clock = puppies[i]->aiController->getNeedLevel(NEED_TRICK_CLOCK);
        if (chosen < 0 || clock < lowest) {
            chosen = i;
            lowest = clock;
        }
    }
    if (chosen < 0) {
        return;
    }
    trickPuppy = chosen;
    Puppy& puppy = *puppies[chosen];
    puppy.lookAtCamera = true;
    // The chosen puppy looks at the camera and walks to the view centre at y 50, with idles and
    // need moods off until a trick is played.
    resetNav(puppy.localTransform.translation, Vector3<tFixed>(viewCentre.x, tFixed(50), tFixed(0)), chosen);
    puppy.aiController->randomIdlesEnabled = false;
    puppy.aiController->setNeedsEffectMood(false);

    if (count > 1) {
        // (trickPuppy + 1) % 2 names the other of two puppies: 0 gives 1, 1 gives 0.
        const int other = (trickPuppy + 1) % 2;
        if (puppies[other] && puppies[other]->aiController) {
            Puppy& friendPuppy = *puppies[other];
            PuppyAIController& brain = *friendPuppy.aiController;
            if (brain.mover) {
                brain.mover->setLookAt(Vector3<tFixed>(viewCentre.x, tFixed(70), tFixed(0)));
            }
            const Vector3<tFixed> from = friendPuppy.localTransform.translation;
            // The friend stands 50 to the side of the centre it is already on: with the centre at
            // 0, a friend at -100 goes to -50 and one at 30 goes to 50.
            const tFixed side = from.x < viewCentre.x ? viewCentre.x - tFixed(50) : viewCentre.x + tFixed(50);
            resetNav(from, Vector3<tFixed>(side, tFixed(50), tFixed(0)), other);
            brain.randomIdlesEnabled = false;
            brain.setNeedsEffectMood(false);
        }
    }
}

void HouseMenu::TrickMenuCallback(TrickNames::Type trick)
{
    // Rejects a trick outside the TaskWindow tables and a trickPuppy that is unset, out of range
    // or without a brain.
    if (trick < 0 || trick >= TaskWindow::TRICK_COUNT || !sceneReady()) {
        return;
    }
    if (trickPuppy < 0 || static_cast<std::size_t>(trickPuppy) >= puppies.size() || !puppies[trickPuppy] ||
        !puppies[trickPuppy]->aiController) {
        return;
    }
    Puppy& puppy = *puppies[trickPuppy];
    // Plays the trick's animation with its loop count, blended over the raw TRICK_BLEND_RAW.
    puppy.pushAnimationSequence(static_cast<PuppyAnimSeqType>(TaskWindow::TrickAnims[trick]),
                                TaskWindow::TrickAnimLoopCounts[trick], tFixed::fromRaw(TRICK_BLEND_RAW), 1.0f);
    puppy.aiController->playTrick();
    if (trickWindow) {
        trickWindow->playPerformTrickCASequence();
    }
    // From here on the whistle opens the trick window with open(true).
    firstActivationOfTrickPerformingActivity = 0;

    // At tutorial steps 23 or 24 the step jumps to 25 and the call returns early, so idles and
    // moods stay off.
    if (mode == 0 && (tutorialStep == 23 || tutorialStep == 24)) {
        setShown(tutorialPointer, false);
        tutorialStep = 25;
        return;
    }
    // Outside that case idles and moods come back for both puppies, and the other one barks.
    puppy.aiController->randomIdlesEnabled = true;
    puppy.aiController->setNeedsEffectMood(true);
    const std::size_t count = puppyGod ? std::min(puppyGod->puppies.size(), puppies.size()) : 0;
    if (count > 1) {
        const int other = (trickPuppy + 1) % 2;
        if (puppies[other] && puppies[other]->aiController) {
            puppies[other]->pushCommand(static_cast<PuppyAnimSeqType>(BARK), nullptr);
            puppies[other]->aiController->randomIdlesEnabled = true;
            puppies[other]->aiController->setNeedsEffectMood(true);
        }
    }
}

} // namespace Tolvane
