/*
 * Runs the puppy adoption screen. load builds the environment, two arrows, two hint sparkles, an
 * exit sign and a ring of puppies made from the breed JSON and the downloaded breeds; it also
 * builds a yes/no adopt dialog that starts hidden. A step counter paces the flow: begin plays an
 * intro for the adoption mode, the audio callbacks move step on, and browsing and petting work
 * only at step 3. Arrow presses and pad input queue pendingMove, and update turns that into
 * zoomRight or zoomLeft, which walk one puppy in and another out (step 4). Accepting the dialog
 * writes the chosen look to the profile and pushes the naming state.
 */
#include "FrontEnd/PuppyPicker.h"

#include "Behaviour/PuppyAIController.h"
#include "FrontEnd/NamePickerState.h"
#include "House/HouseMenu.h"
#include "Progress/BreedDownload.h"
#include "Progress/ExitReason.h"
#include "Progress/FixedText.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Unlockable.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/RepeatType.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Tolvane {

namespace {

// These aliases bind UI, audio, dialog and mover arrival events to PuppyPicker members.
typedef UIBase::UIEvent::MethodDelegate<PuppyPicker> UICallback;
typedef AudioPlayer::AudioEvent::MethodDelegate<PuppyPicker> AudioCallback;
typedef Event<void, const DialogEventArgs&>::MethodDelegate<PuppyPicker> DialogCallback;
typedef Event<void, const ObjectPtr>::MethodDelegate<PuppyPicker> MoveCallback;

// processButtonEvent tests these bits against buttonState. Every bit except BACK is acted on only
// at step 3.
const uint32_t RIGHT = 0x4;
const uint32_t LEFT = 0x8;
const uint32_t CLOSE = 0x20;
const uint32_t REFUSED = 0xD0;
const uint32_t BACK = 0x100;
const uint32_t HINT = 0x200;

// Appended after intro and hint clips as a pause between lines.
const char* const HALF_SILENCE = "half_second_silence.ogg";

// Converts a float to 16.16 by scaling by 65536 and truncating toward zero, so 105.0 becomes raw
// 6881280.
tFixed truncated(float value)
{
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0f));
}

// A look fits only if each of its ten string fields is shorter than FIELD_LIMIT; a field exactly
// FIELD_LIMIT long fails.
bool fits(const PuppyData& look)
{
    for (const std::string* field : {&look.name, &look.body, &look.breed, &look.ears, &look.tail, &look.skin,
                                     &look.eyes, &look.hat, &look.glasses, &look.shirt}) {
        if (field->size() >= PuppyPicker::FIELD_LIMIT) {
            return false;
        }
    }
    return true;
}

} // namespace

// Ring positions 0 to 2 start at x -200, 0 and 200, and 0 is the centre the camera aims at.
// Positions 3 to 5 start at x 1000, and any puppy past the sixth is never moved by InitPuppies.
const int32_t PuppyPicker::PLAYER_X[6] = {-200, 0, 200, 1000, 1000, 1000};
const int32_t PuppyPicker::PLAYER_Y[6] = {-30, -30, -30, -30, -30, -30};
// Two sparkle spots in scene units; InitSparkles converts them with truncated.
const float PuppyPicker::SPARKLE_POSITIONS[2][2] = {{5.0f, 105.0f}, {270.0f, 105.0f}};

// The cursor and focus start at ring index 1, the centre position. The mode comes from the count
// of named slots and from whether the second puppy is unlocked.
PuppyPicker::PuppyPicker()
    : arrowHeld(false), lastUpdateTime(0), lastActivityTime(0), puppyCount(0), cursorIndex(1), focusIndex(1),
      leavingIndex(-1), introCount(0), pendingMove(0), step(1), adoptionMode(0), chosenLook(0)
{
    bool unlocked = player != nullptr && player->isUnlockableItemEarned(Unlockable::SECOND_PUPPY);
    adoptionMode = adoptionModeFor(namedSlots(), unlocked);
}

PuppyPicker::~PuppyPicker() {}

// No named slot gives 0. One gives 1 when the second puppy is unlocked and 3 otherwise, two give 4
// and more give 5; 2 is never returned.
int32_t PuppyPicker::adoptionModeFor(int named, bool secondPuppyUnlocked)
{
    switch (named) {
    case 0:
        return 0;
    case 1:
        return secondPuppyUnlocked ? 1 : 3;
    case 2:
        return 4;
    default:
        return 5;
    }
}

// A slot counts when it is non-empty and not the "+++" marker; with no player, none count.
int PuppyPicker::namedSlots() const
{
    if (player == nullptr) {
        return 0;
    }
    int count = 0;
    for (int slot = 0; slot < PlayerDataRecord::SLOTS; ++slot) {
        const char* name = player->puppyNames[slot];
        if (name[0] != '\0' && std::strncmp(name, "+++", PlayerDataRecord::NAME_WIDTH) != 0) {
            ++count;
        }
    }
    return count;
}

// The dialog counts as shown when it exists and its cullMode is anything but ALWAYS.
bool PuppyPicker::dialogShown() const
{
    return adoptDialog && adoptDialog->cullMode != CullingMode::ALWAYS;
}

void PuppyPicker::limitSound()
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::LIMIT);
    }
}

void PuppyPicker::selectSound()
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::SELECT);
    }
}

// The logs are created before the base enter and are completed in exit.
void PuppyPicker::enter()
{
    gameLog.reset(new GameLogEvent("DE"));
    areaLog.reset(new GameAreaLogEvent("5"));
    SnorvelGameState::enter();
}

void PuppyPicker::load()
{
    sceneManager.addSceneInfo("puppypicker");
    environment = varrow_helper::loadStaticScene("varrow/puppy_picker/puppypicker_environment.VR2");
    if (environment) {
        environment->cullMode = CullingMode::NEVER;
        sceneRoot->addChild(environment);
    }
    // step is set to 1 while loading; begin sets it to 0 when the intro starts.
    step = 1;
    InitArrows();
    InitSparkles();

    // The sign mesh is what is drawn. A button with no sprites shares the mesh's world bound, so a
    // touch on the sign triggers exitCallback.
    exitSign.reset(new Node());
    DeformingMeshPtr sign(
        new DeformingMesh(varrow_helper::openSceneFile("varrow/puppy_picker/puppypicker_exitsign.VR2"), ""));
    exitSign->addChild(sign);
    exitButton.reset(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
    exitButton->worldBound = sign->worldBound;
    exitButton->releaseEvent += new UICallback(this, &PuppyPicker::exitCallback);
    exitSign->addChild(exitButton);
    sceneRoot->addChild(exitSign);

    InitPuppies();

    // The dialog is built hidden and not yet attached; puppyCallback adds it to uiRoot when it is
    // needed.
    adoptDialog.reset(new DialogBox());
    adoptDialog->worldBound.reset(new BoundingRectangle());
    adoptDialog->closeEvent += new DialogCallback(this, &PuppyPicker::adoptDialogCallback);
    adoptDialog->setPosition(Vector3<tFixed>(tFixed(0), tFixed(-75), tFixed(0)));
    adoptDialog->cullMode = CullingMode::ALWAYS;

    // The eye and target lie on one line through the point (0, 20, 0), 184 units to either side,
    // tilted by 1.333 rad. Here s is about 178.8 and c about 43.4, so the eye is near (0, -158.8,
    // 43.4) and the target near (0, 198.8, -43.4). The up vector is kept from the camera's current
    // setting.
    if (camera) {
        const float a = 1.333f;
        const float d = 184.0f;
        const float s = d * std::sin(a);
        const float c = d * std::cos(a);
        const tFixed fx(PLAYER_X[1]), fy(20), fz(0);
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        eye = Vector3<tFixed>(fx, fy - truncated(s), fz + truncated(c));
        target = Vector3<tFixed>(fx, fy + truncated(s), fz - truncated(c));
        camera->setLookAt(eye, target, up);
    }
    uiManager.setActiveUIScene(root, true);
    SnorvelGameState::load();
}

// Builds the left and right arrows; the highlight sprite reuses the up image. A press queues a
// move through that side's callback, and both rolloff and release clear arrowHeld, so holding an
// arrow gives one sound.
void PuppyPicker::InitArrows()
{
    const char* sides[2] = {"left", "right"};
    for (int i = 0; i < 2; ++i) {
        const std::string base = std::string("puppypicker/arrow_") + sides[i];
        SpatialPtr up = sceneManager.getSprite(base + "_up.png", PixelFormat::RGBA4444);
        SpatialPtr down = sceneManager.getSprite(base + "_down.png", PixelFormat::RGBA4444);
        SpatialPtr hi = sceneManager.getSprite(base + "_up.png", PixelFormat::RGBA4444);
        ButtonPtr arrow(new Button(up, down, hi));
        arrows.push_back(arrow);
        arrow->pressEvent +=
            new UICallback(this, i == 0 ? &PuppyPicker::arrowLDownCallback : &PuppyPicker::arrowRDownCallback);
        arrow->rolloffEvent += new UICallback(this, &PuppyPicker::arrowUpCallback);
        arrow->releaseEvent += new UICallback(this, &PuppyPicker::arrowUpCallback);
        arrow->cullMode = CullingMode::NEVER;
        uiRoot->addChild(arrow);
    }
}

// Both sparkles start hidden. update shows them and loops their hintwhite animation at step 1 or
// after the first intro stage.
void PuppyPicker::InitSparkles()
{
    sceneManager.addSceneInfo("anim2d");
    for (const auto& position : SPARKLE_POSITIONS) {
        CharacterPtr sparkle = sceneManager.getCharacter("anim2d");
        if (!sparkle) {
            continue;
        }
        sparkle->setPosition(Vector3<tFixed>(truncated(position[0]), truncated(position[1]), tFixed(0)));
        sparkle->cullMode = CullingMode::ALWAYS;
        uiRoot->addChild(sparkle);
        sparkles.push_back(sparkle);
    }
}

// Returns false and stores nothing when the look is oversized, or when its name is the text
// FixedText::get gives for slot 0's breed, so that breed is not offered again. An accepted look is
// pushed to both lists together, so lookList and lookDescriptions share indexes.
bool PuppyPicker::takeLook(const PuppyData& look, const std::string& description)
{
    if (!fits(look)) {
        std::fprintf(stderr, "PuppyPicker: look \"%.32s\" has a field too long for the profile\n", look.name.c_str());
        return false;
    }
    if (player != nullptr && look.name == FixedText::get(player->puppyBreeds[0])) {
        return false;
    }
    lookList.push_back(look);
    lookDescriptions.push_back(description);
    return true;
}

// Builds the look list, then makes one puppy per look in a shuffled ring order. Each puppy is
// wired to puppyCallback and pupMoveCallback and given a move controller.
void PuppyPicker::InitPuppies()
{
    Zuq::CJSonFile file(System::getPath() + "data/puppy_breed_data.json", 0);
    file.Load();
    const Zuq::Value root = file.GetRoot();
    breedArray = root["breed"];
    // Mode 0 offers first_set and every other mode offers second_set.
    const Zuq::Value set = adoptionMode == 0 ? root["first_set"] : root["second_set"];

    if (breedArray.isArray()) {
        std::printf("loading standard puppies: \n");
        // For each name in the set, in set order, every breed entry with that name is taken.
        for (unsigned int n = 0; n < set.size(); ++n) {
            const std::string name = set[n].asString();
            for (unsigned int e = 0; e < breedArray.size(); ++e) {
                const Zuq::Value entry = breedArray[e];
                if (entry["name"].asString() != name) {
                    continue;
                }
                PuppyData look;
                look.load(entry);
                takeLook(look, entry["description"].asString());
            }
        }
    }
    // Downloaded breeds follow the standard ones with an empty description, so the idle narration
    // in update stays silent for them.
    if (player != nullptr && !player->downloadedBreeds.empty()) {
        std::printf("loading extra puppies: \n");
        for (const boost::shared_ptr<BreedDownload>& breed : player->downloadedBreeds) {
            if (breed) {
                takeLook(breed->look, "");
            }
        }
    }

    puppyCount = static_cast<int32_t>(lookList.size());
    // The ring starts at index 1; with a single look that look is the focus.
    if (puppyCount < 2) {
        cursorIndex = 0;
        focusIndex = 0;
    }
    // Ring position k shows the k-th distinct draw.  The draws are taken before the
    // puppies are made, so that nothing the puppies draw comes between them.
    std::vector<int> order;
    // The draws form a permutation of look indexes. With 3 looks, a draw of 2 followed by another
    // 2 is redrawn; after 192 (64 * 3) repeats, r steps to (r + 1) % 3 until it finds an undrawn
    // index. One always exists because fewer than puppyCount have been drawn.
    std::vector<bool> drawn(lookList.size(), false);
    for (int32_t k = 0; k < puppyCount; ++k) {
        int r = Random::next(puppyCount);
        // A generator that keeps repeating drawn values must not hold the load.
        for (int tries = 0; drawn[static_cast<std::size_t>(r)]; ++tries) {
            r = tries < 64 * puppyCount ? Random::next(puppyCount) : (r + 1) % puppyCount;
        }
        drawn[static_cast<std::size_t>(r)] = true;
        order.push_back(r);
    }
    for (int32_t k = 0; k < puppyCount; ++k) {
        PuppyPtr puppy(new Puppy(audioPlayer, sceneManager, camera, false, nullptr));
        const int r = order[static_cast<std::size_t>(k)];
        const PuppyData& look = lookList[static_cast<std::size_t>(r)];
        puppy->name = look.name;
        if (!look.body.empty()) {
            puppy->setBody(look.body);
        }
        if (!look.ears.empty()) {
            puppy->setEars(look.ears);
        }
        if (!look.tail.empty()) {
            puppy->setTail(look.tail);
        }
        if (!look.skin.empty()) {
            puppy->setSkinTexture(sceneManager.getTexture(look.skin));
        }
        if (!look.eyes.empty()) {
            puppy->setEyesTexture(sceneManager.getTexture(look.eyes));
        }
        if (look.size == "small" || look.size == "med" || look.size == "large") {
            puppy->setSize(look.size);
        }
        puppy->initIdlesList();
        if (k < 6) {
            puppy->movePosition(Vector3<tFixed>(tFixed(PLAYER_X[k]), tFixed(-60), tFixed(0)));
        }
        if (puppy->pettingButton) {
            puppy->pettingButton->releaseEvent += new UICallback(this, &PuppyPicker::puppyCallback);
            // userData keeps the look index r. It picks the look to adopt and the description to
            // speak, and it lets pupMoveCallback tell the puppies apart.
            puppy->pettingButton->userData = r;
        }
        for (const char* clip : {"idle2", "walk", "run", "bark"}) {
            puppy->addAnimation(clip);
        }
        // Only the focus puppy is in the scene at first; zoomRight and zoomLeft add the others as
        // they walk in.
        if (k == focusIndex) {
            sceneRoot->addChild(puppy);
        }
        puppyRing.push_back(puppy);
        if (puppy->bezierPath) {
            sceneRoot->addChild(puppy->bezierPath);
        }
        PuppyAIController* brain = puppy->aiController.get();
        // Arrivals of a puppy's mover report to pupMoveCallback; the turn rate, arrival radius,
        // speed and start angle are set only when the controller is added.
        if (brain != nullptr && brain->addMoveController(puppy.get(), puppy->bezierPath, puppy->puppyGod)) {
            if (brain->mover) {
                brain->mover->arrivalEvent += new MoveCallback(this, &PuppyPicker::pupMoveCallback);
            }
            brain->setTurnRate(tFixed(300.0f));
            brain->setArrivalRadius(tFixed(3.0f));
            brain->setSpeed(tFixed(97.5f));
            brain->setAngle(tFixed(270));
        }
    }
}

// Starts the music and the intro for the mode, then sets step to 0 until introAudioCallback moves
// on. Mode 4 hides the arrows and removes the puppies from the scene. Mode 5 plays only a pause,
// and introAudioCallback does nothing for it, so step stays 0.
void PuppyPicker::begin()
{
    SnorvelGameState::begin();
    if (audioPlayer == nullptr) {
        step = 0;
        return;
    }
    audioPlayer->setMusicVolume(60);
    audioPlayer->playMusic("wv2_mus_AdoptApup.ogg", true);
    std::vector<std::string> intro;
    switch (adoptionMode) {
    case 0:
        intro = {"WV2_BN1575.ogg", HALF_SILENCE, "WV2_BN1576.ogg", HALF_SILENCE};
        break;
    case 1:
        intro = {"WV2_BN0028.ogg", HALF_SILENCE, "WV2_BN1579.ogg", HALF_SILENCE, "WV2_BN1578.ogg", HALF_SILENCE};
        break;
    case 3:
        intro = {"WV2_BN1582.ogg", HALF_SILENCE, "WV2_BN1583.ogg", HALF_SILENCE};
        break;
    case 4:
        for (ButtonPtr& arrow : arrows) {
            arrow->cullMode = CullingMode::ALWAYS;
        }
        for (PuppyPtr& puppy : puppyRing) {
            sceneRoot->removeChild(puppy);
        }
        intro = {"WV2_BN0463.ogg", HALF_SILENCE, "WV2_BN1586.ogg", HALF_SILENCE};
        break;
    default:
        intro = {HALF_SILENCE};
        break;
    }
    audioPlayer->playSpeechList(intro, new AudioCallback(this, &PuppyPicker::introAudioCallback));
    step = 0;
}

void PuppyPicker::update(unsigned int now)
{
    // The idle timer starts from the time of the first update.
    if (lastActivityTime == 0) {
        lastActivityTime = now;
    }
    // Arrows and sparkles are revealed at step 1 (the hint) or at step 0 once introCount is 1,
    // which happens only in modes 0 and 3.
    if (step == 1 || (step == 0 && introCount == 1)) {
        for (std::size_t i = 0; i < 2; ++i) {
            if (i < arrows.size() && arrows[i]->cullMode == CullingMode::ALWAYS) {
                arrows[i]->cullMode = CullingMode::NEVER;
            }
            if (i < sparkles.size() && sparkles[i]->cullMode == CullingMode::ALWAYS) {
                sparkles[i]->cullMode = CullingMode::NEVER;
                sparkles[i]->playAnimation("hintwhite", RepeatType::WRAP);
            }
        }
    }
    bool moving = false;
    for (const PuppyPtr& puppy : puppyRing) {
        const PuppyAIController* brain = puppy->aiController.get();
        if (brain != nullptr && brain->mover && brain->mover->isPlaying()) {
            moving = true;
        }
    }
    // Once no mover is playing, any step above 2 falls back to 3. This ends a walk (step 4) and
    // also returns from steps 5 and 6.
    if (!moving && step > 2) {
        step = 3;
    }
    // A queued move runs only at step 3 with the focus puppy not busy, and it is cleared only when
    // that check passes: pendingMove 1 calls zoomRight and -1 calls zoomLeft.
    if (step == 3 && focusIndex >= 0 && focusIndex < puppyCount) {
        const PuppyAIController* brain = puppyRing[static_cast<std::size_t>(focusIndex)]->aiController.get();
        if (brain != nullptr && brain->busy == 0) {
            if (pendingMove == 1) {
                zoomRight();
            } else if (pendingMove == -1) {
                zoomLeft();
            }
            pendingMove = 0;
        }
    }
    // After more than 5000 ms with no activity and no speech, outside mode 4, the focus puppy's
    // description is spoken. With now at 12000 and the last activity at 6500, 5500 ms have passed.
    // The timer resets even when there is no description.
    if (now - lastActivityTime > 5000 && audioPlayer != nullptr && !audioPlayer->isSpeechPlaying() &&
        adoptionMode != 4) {
        // The description of the breed entry the focus look came from.
        std::string description;
        if (focusIndex >= 0 && focusIndex < puppyCount) {
            const ButtonPtr& button = puppyRing[static_cast<std::size_t>(focusIndex)]->pettingButton;
            const std::size_t look = button ? static_cast<std::size_t>(button->userData) : lookDescriptions.size();
            if (look < lookDescriptions.size()) {
                description = lookDescriptions[look];
            }
        }
        if (!description.empty()) {
            audioPlayer->playSpeech(description, new AudioCallback(this, &PuppyPicker::IPAudioCallback));
        }
        lastActivityTime = now;
    }
    lastUpdateTime = now;
    SnorvelGameState::update(now);
}

void PuppyPicker::exit()
{
    completeAndRelease(areaLog);
    completeAndRelease(gameLog);
    environment.reset();
    arrows.clear();
    sparkles.clear();
    puppyRing.clear();
    adoptDialog.reset();
    exitSign.reset();
    exitButton.reset();
    SnorvelGameState::exit();
}

void PuppyPicker::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t state = buttons.buttonState;
    // LEFT queues pendingMove 1 and RIGHT queues -1. Neither works while the dialog is shown, in
    // mode 4 or with fewer than two puppies.
    if (step == 3) {
        if ((state & LEFT) != 0 && !dialogShown() && adoptionMode != 4 && puppyCount > 1) {
            selectSound();
            pendingMove = 1;
        }
        if ((state & RIGHT) != 0 && !dialogShown() && adoptionMode != 4 && puppyCount > 1) {
            selectSound();
            pendingMove = -1;
        }
        // CLOSE hides an open dialog and detaches it; with no dialog open it sounds the limit
        // effect.
        if ((state & CLOSE) != 0) {
            if (dialogShown()) {
                adoptDialog->cullMode = CullingMode::ALWAYS;
                uiRoot->removeChild(adoptDialog);
            } else {
                limitSound();
            }
        } else if ((state & REFUSED) != 0) {
            limitSound();
        }
        if ((state & HINT) != 0 && audioPlayer != nullptr && !audioPlayer->isSpeechPlaying()) {
            playHint();
        }
    }
    // BACK is handled at every step, through the same path as the exit sign.
    if ((state & BACK) != 0) {
        leave();
    }
}

void PuppyPicker::leave()
{
    // With no look at all there is nothing to adopt, so mode 0 may leave too.
    if (adoptionMode != 0 || puppyCount == 0) {
        // Leaving plays the select effect and pops the state; in mode 0 with looks present, only
        // the limit effect plays.
        selectSound();
        popGameState();
    } else {
        limitSound();
    }
}

void PuppyPicker::exitCallback(const UIEventArgs&)
{
    leave();
}

// Works only at step 3 with no dialog and at least two puppies. arrowHeld makes one sound per
// hold, so repeated presses before the release replay neither the select nor the limit effect.
void PuppyPicker::arrowLDownCallback(const UIEventArgs&)
{
    if (step == 3 && !dialogShown() && puppyCount > 1) {
        if (!arrowHeld) {
            selectSound();
        }
        arrowHeld = true;
        pendingMove = 1;
    } else if (!arrowHeld) {
        limitSound();
        arrowHeld = true;
    }
}

void PuppyPicker::arrowRDownCallback(const UIEventArgs&)
{
    if (step == 3 && !dialogShown() && puppyCount > 1) {
        if (!arrowHeld) {
            selectSound();
        }
        arrowHeld = true;
        pendingMove = -1;
    } else if (!arrowHeld) {
        limitSound();
        arrowHeld = true;
    }
}

void PuppyPicker::arrowUpCallback(const UIEventArgs&)
{
    arrowHeld = false;
}

// The cursor wraps forward: with 4 puppies, cursor 3 becomes 0. leavingIndex is the index before
// the new focus, which is the old focus. Both puppies are removed and re-added, so each is in the
// scene once and last among sceneRoot's children. The new focus walks in from the right position,
// the old one walks off to the left, and step stays 4 until movement stops.
void PuppyPicker::zoomRight()
{
    if (step != 3 || puppyCount < 2) {
        return;
    }
    cursorIndex = cursorIndex + 1 >= puppyCount ? 0 : cursorIndex + 1;
    sceneRoot->removeChild(puppyRing[static_cast<std::size_t>(focusIndex)]);
    focusIndex = cursorIndex;
    leavingIndex = focusIndex - 1 < 0 ? puppyCount - 1 : focusIndex - 1;
    for (int32_t index : {focusIndex, leavingIndex}) {
        const PuppyPtr& puppy = puppyRing[static_cast<std::size_t>(index)];
        sceneRoot->removeChild(puppy);
        sceneRoot->addChild(puppy);
    }
    resetOnNav(false);
    resetOffNav(true);
    step = 4;
}

// Mirrors zoomRight: the cursor wraps backward (0 becomes puppyCount - 1), the new focus enters
// from the left and the old one leaves to the right.
void PuppyPicker::zoomLeft()
{
    if (step != 3 || puppyCount < 2) {
        return;
    }
    cursorIndex = cursorIndex - 1 < 0 ? puppyCount - 1 : cursorIndex - 1;
    sceneRoot->removeChild(puppyRing[static_cast<std::size_t>(focusIndex)]);
    focusIndex = cursorIndex;
    leavingIndex = focusIndex + 1 >= puppyCount ? 0 : focusIndex + 1;
    for (int32_t index : {focusIndex, leavingIndex}) {
        const PuppyPtr& puppy = puppyRing[static_cast<std::size_t>(index)];
        sceneRoot->removeChild(puppy);
        sceneRoot->addChild(puppy);
    }
    resetOnNav(true);
    resetOffNav(false);
    step = 4;
}

// Puts the entering puppy at ring position 0 (x -200) or 2 (x 200), y -30. It then follows three
// points: (±70, 10), a middle point whose raw x values for the two sides are negatives of each
// other, and the centre (0, -60), where InitPuppies places the puppies. It faces 90 when coming
// from the left and 270 when coming from the right, and a busy controller is idled before the new
// path is set.
void PuppyPicker::resetOnNav(bool fromLeft)
{
    const PuppyPtr& puppy = puppyRing[static_cast<std::size_t>(focusIndex)];
    PuppyAIController* brain = puppy->aiController.get();
    const int side = fromLeft ? 0 : 2;
    const tFixed third = tFixed::fromRaw(fromLeft ? static_cast<int32_t>(0xFFE8AAAB) : 0x00175555);
    puppy->setPosition(tFixed(PLAYER_X[side]), tFixed(PLAYER_Y[side]), tFixed(0));
    PuppyAIController::Path path = {Vector3<tFixed>(tFixed(fromLeft ? -70 : 70), tFixed(10), tFixed(0)),
                                    Vector3<tFixed>(third, tFixed(10), tFixed(0)),
                                    Vector3<tFixed>(tFixed(0), tFixed(-60), tFixed(0))};
    if (brain == nullptr || !brain->mover) {
        return;
    }
    brain->setAngle(tFixed(fromLeft ? 90 : 270));
    if (brain->busy != 0) {
        brain->idle();
    }
    brain->setPath(path, false, true);
}

// The leaving puppy walks from x ±70 to ±140 at y 10; sign is -1 when it leaves to the left.
void PuppyPicker::resetOffNav(bool toLeft)
{
    const PuppyPtr& puppy = puppyRing[static_cast<std::size_t>(leavingIndex)];
    PuppyAIController* brain = puppy->aiController.get();
    if (brain == nullptr || !brain->mover) {
        return;
    }
    const int sign = toLeft ? -1 : 1;
    PuppyAIController::Path path = {Vector3<tFixed>(tFixed(70 * sign), tFixed(10), tFixed(0)),
                                    Vector3<tFixed>(tFixed(140 * sign), tFixed(10), tFixed(0))};
    brain->setPath(path, false, true);
}

// Each ring puppy has a different look index, so matching userData identifies the leaving puppy,
// and that puppy is taken out of the scene when it arrives. Every arrival resets the idle timer.
void PuppyPicker::pupMoveCallback(const ObjectPtr object)
{
    if (leavingIndex >= 0 && leavingIndex < puppyCount) {
        Puppy* arrived = object ? typeCast<Puppy>(object.get()) : nullptr;
        const PuppyPtr& leaving = puppyRing[static_cast<std::size_t>(leavingIndex)];
        if (arrived != nullptr && arrived->pettingButton && leaving->pettingButton &&
            arrived->pettingButton->userData == leaving->pettingButton->userData) {
            sceneRoot->removeChild(leaving);
        }
    }
    lastActivityTime = lastUpdateTime;
}

// ---- the adoption flow ----

void PuppyPicker::showArrowsAndHideSparkles()
{
    for (ButtonPtr& arrow : arrows) {
        arrow->cullMode = CullingMode::NEVER;
    }
    for (CharacterPtr& sparkle : sparkles) {
        sparkle->cullMode = CullingMode::ALWAYS;
    }
}

// Acts only when a list completes at step 0. Mode 0 plays two further lists, showing the arrows
// and hiding the sparkles before the second, and reaches step 3 on the third completion. Mode 3
// plays one further list and reaches step 3 on the second; modes 1 and 4 go to step 3 straight
// away.
void PuppyPicker::introAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED || step != 0 || audioPlayer == nullptr) {
        return;
    }
    switch (adoptionMode) {
    case 0:
        ++introCount;
        if (introCount == 1) {
            audioPlayer->playSpeechList({"WV2_BN1577.ogg", HALF_SILENCE},
                                        new AudioCallback(this, &PuppyPicker::introAudioCallback));
        } else if (introCount == 2) {
            showArrowsAndHideSparkles();
            audioPlayer->playSpeechList({"WV2_BN1578.ogg", HALF_SILENCE},
                                        new AudioCallback(this, &PuppyPicker::introAudioCallback));
        } else {
            step = 3;
        }
        break;
    case 1:
    case 4:
        step = 3;
        break;
    case 3:
        ++introCount;
        if (introCount == 1) {
            audioPlayer->playSpeechList({"WV2_BN1585.ogg"}, new AudioCallback(this, &PuppyPicker::introAudioCallback));
        } else {
            showArrowsAndHideSparkles();
            step = 3;
        }
        break;
    default:
        break;
    }
    lastActivityTime = lastUpdateTime;
}

// Allowed only in modes 0 to 3 and at step 1 or 3. Setting step 1 makes update show the arrows and
// sparkles; instrucGetAudioCallback then moves to step 2 and instrucWaitAudioCallback back to 3.
void PuppyPicker::playHint()
{
    if (adoptionMode > 3 || (step != 1 && step != 3) || audioPlayer == nullptr) {
        return;
    }
    audioPlayer->playSpeechList({"WV2_BN1577.ogg", HALF_SILENCE},
                                new AudioCallback(this, &PuppyPicker::instrucGetAudioCallback));
    step = 1;
}

void PuppyPicker::instrucGetAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED || audioPlayer == nullptr) {
        return;
    }
    audioPlayer->playSpeech("WV2_BN1588.ogg", new AudioCallback(this, &PuppyPicker::instrucWaitAudioCallback));
    for (ButtonPtr& arrow : arrows) {
        arrow->cullMode = CullingMode::NEVER;
    }
    step = 2;
}

void PuppyPicker::instrucWaitAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    lastActivityTime = lastUpdateTime;
    step = 3;
    for (CharacterPtr& sparkle : sparkles) {
        sparkle->cullMode = CullingMode::ALWAYS;
    }
}

void PuppyPicker::IPAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    lastActivityTime = lastUpdateTime;
}

void PuppyPicker::rejectAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    step = 3;
    lastActivityTime = lastUpdateTime;
}

// The sender is a petting button and its parent is the Puppy. In modes 0 and 1 the dialog is
// removed and re-added so it is uiRoot's last child, then shown. Modes 3 and 4 refuse with a clip,
// after which rejectAudioCallback sets step 3. In mode 5 the puppy only barks.
void PuppyPicker::puppyCallback(const UIEventArgs& args)
{
    if (step != 3 || dialogShown() || args.sender == nullptr || args.sender->parent == nullptr) {
        return;
    }
    Puppy* puppy = typeCast<Puppy>(args.sender->parent);
    if (puppy == nullptr) {
        return;
    }
    chosenLook = static_cast<int32_t>(args.sender->userData);
    puppy->pushAnimation("bark", 1, tFixed::fromRaw(6553), 1.0f);
    if (adoptionMode == 0 || adoptionMode == 1) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech("WV2_BN1589.ogg");
        }
        if (adoptDialog) {
            uiRoot->removeChild(adoptDialog);
            uiRoot->addChild(adoptDialog);
            adoptDialog->cullMode = CullingMode::NEVER;
        }
        step = 6;
    } else if (adoptionMode == 3 || adoptionMode == 4) {
        limitSound();
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech(adoptionMode == 3 ? "WV2_BN0465.ogg" : "WV2_BN0466.ogg",
                                    new AudioCallback(this, &PuppyPicker::rejectAudioCallback));
        }
        step = 5;
    }
}

// Result 1 plays a clip whose completion runs acceptAudioCallback, and result 2 returns to step 3.
// For any result the dialog is hidden and detached.
void PuppyPicker::adoptDialogCallback(const DialogEventArgs& args)
{
    selectSound();
    if (args.result == 1) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech("WV2_BN0017.ogg", new AudioCallback(this, &PuppyPicker::acceptAudioCallback));
        }
    } else if (args.result == 2) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeech("WV2_BN0008.ogg");
        }
        step = 3;
    }
    if (adoptDialog) {
        uiRoot->removeChild(adoptDialog);
        adoptDialog->cullMode = CullingMode::ALWAYS;
    }
}

// The slot equals adoptionMode, so mode 0 writes slot 0 and mode 1 slot 1. If the set of named
// slots has not changed, this is also the slot NamePickerState counts its way to. Sizes small, med
// and large map to 0, 1 and 2; any other size leaves the stored size unchanged. HouseMenu is
// pushed, before NamePickerState, only in mode 1.
void PuppyPicker::acceptAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    const int slot = adoptionMode;
    // The look is written whenever it exists, also for a downloaded breed offered
    // without a breed file: a named slot must never be left without a look.
    if (player != nullptr && (slot == 0 || slot == 1) && chosenLook >= 0 &&
        chosenLook < static_cast<int32_t>(lookList.size())) {
        const PuppyData& look = lookList[static_cast<std::size_t>(chosenLook)];
        player->tutorialsDone[0] = 1;
        player->setPuppyBreed(slot, look.name);
        player->setPuppyBody(slot, look.body);
        player->setPuppyEars(slot, look.ears);
        player->setPuppyTail(slot, look.tail);
        player->setPuppySkin(slot, look.skin);
        player->setPuppyEyes(slot, look.eyes);
        if (look.size == "small") {
            player->setPuppySize(slot, 0);
        } else if (look.size == "med") {
            player->setPuppySize(slot, 1);
        } else if (look.size == "large") {
            player->setPuppySize(slot, 2);
        }
    }
    reenterOnUncover = false;
    if (adoptionMode == 1) {
        Application::PushGameState(new HouseMenu());
    }
    Application::PushGameState(new NamePickerState());
}

} // namespace Tolvane
