/*
 * Builds the arena scene with the player's puppy and the two contestants chosen by the
 * DogShowState, then runs a small step machine through update. PARADE starts the contestants
 * running and plays the opening announcement, WAIT lasts WAIT_MS, and LEAVE pops the stage. The
 * speech delegate and updateIntro share speechPlaying: updateIntro sets it, and speechDoneCallback
 * clears it on COMPLETED, which lets the parade end. Buttons can end the whole show through
 * dogShow.quitShow, or pop the stage early.
 */
#include "DogShow/DogShowState_Intro.h"

#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyAIController.h"
#include "DogShow/DogShowState.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyData.h"
#include "Shell/FixedPoint.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/VarrowHelper.h>

#include <KavoInputTypes.h>

#include <string>

namespace Tolvane {

namespace {

// Binds speechDoneCallback to this stage; a new delegate is allocated for each playSpeechList
// call.
typedef AudioPlayer::AudioEvent::MethodDelegate<DogShowState_Intro> IntroDelegate;

// Each puppy registers both sequences in load and starts in IDLE; updateIntro commands the
// contestants with RUN.
const PuppyAnimSeqType IDLE = static_cast<PuppyAnimSeqType>(5);
const PuppyAnimSeqType RUN = static_cast<PuppyAnimSeqType>(13);

} // namespace

// Index 0 starts where it ends, so the player's puppy stays put; the contestants start at x -800
// and -650 and run to x -50 and 50.
const Vector3<tFixed> DogShowState_Intro::PUPPY_START_POS[3] = {at(0, -60, 0), at(-800, -10, 0), at(-650, -10, 0)};
const Vector3<tFixed> DogShowState_Intro::PUPPY_DEST_POS[3] = {at(0, -60, 0), at(-50, -50, 0), at(50, -50, 0)};
const char* const DogShowState_Intro::MUSIC = "wv2_mus_DogShow.ogg";

DogShowState_Intro::DogShowState_Intro(DogShowState& show)
    : dogShow(show), currentState(PARADE), subStep(0), stateTime(0), currentTime(0), speechPlaying(false)
{
}

DogShowState_Intro::~DogShowState_Intro()
{
    puppies.clear();
}

void DogShowState_Intro::enter()
{
    // Resetting here makes a re-entered stage start the parade again; currentTime is the last
    // update's time, or 0 before any update.
    subStep = 0;
    stateTime = currentTime;
    speechPlaying = false;
    currentState = PARADE;
    SnorvelGameState::enter();
}

void DogShowState_Intro::load()
{
    sceneManager.addSceneInfo("math_game");
    sceneRoot->addChild(varrow_helper::loadStaticScene("varrow/dogshow/arena_environment.VR2"));

    puppies.clear();
    // -1 marks the player's slot, so index 0 is always the player's puppy and 1 and 2 are the file
    // entries of the two contestants.
    const int ids[3] = {-1, dogShow.getNPCPuppyID(0), dogShow.getNPCPuppyID(1)};
    for (int i = 0; i < 3; ++i) {
        PuppyPtr puppy;
        if (ids[i] == -1) {
            if (player != nullptr) {
                // With no player, this slot stays empty; the loop still pushes it so the indices
                // keep matching the position tables.
                puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, dogShow.activeSlot(), false, false,
                                               nullptr);
            }
        } else {
            puppy.reset(new Puppy(audioPlayer, sceneManager, camera, dogShow.getNPCPuppyData(ids[i]), false, nullptr));
        }
        // The indices stay those of the table even without a puppy.
        puppies.push_back(puppy);
        if (!puppy) {
            continue;
        }
        puppy->setPosition(PUPPY_START_POS[i].x, PUPPY_START_POS[i].y, PUPPY_START_POS[i].z);
        PuppyAIController* brain = puppy->aiController.get();
        // Only contestants get a move controller; if addMoveController fails, the puppy keeps its
        // start place and none of the movement settings are applied.
        if (ids[i] != -1 && brain != nullptr &&
            brain->addMoveController(puppy.get(), puppy->bezierPath, puppy->puppyGod)) {
            brain->setTurnRate(tFixed(80.0f));
            brain->setArrivalRadius(tFixed(3.0f));
            brain->setSpeed(tFixed(97.5f));
            brain->setAngle(tFixed(270.0f));
            if (brain->mover) {
                brain->mover->setLookAt(at(0, -200, 0));
            }
        }
        puppy->setRotation(Quaternion<tFixed>::identity());
        puppy->setEyeMood(PuppyEyeEmotions::NORMAL);
        puppy->addAnimationSequence(IDLE);
        puppy->addAnimationSequence(RUN);
        puppy->pushAnimationSequence(IDLE, 0, tFixed(0), 0.0f);
        sceneRoot->addChild(puppy);
        // The contestant's path node goes into the scene next to the puppy.
        if (puppy->bezierPath) {
            sceneRoot->addChild(puppy->bezierPath);
        }
    }

    if (camera) {
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        // A fixed camera pose for the arena; the up vector is kept from the camera's current one.
        eye = Vector3<tFixed>(raw(0), raw(0xFF45C51Fu), raw(0x370000u));
        target = Vector3<tFixed>(raw(0x20CCCu), raw(0xAA1C29u), raw(0x1A122Du));
        camera->setLookAt(eye, target, up);
    }
    uiManager.setActiveUIScene(uiRoot, true);
    SnorvelGameState::load();
}

void DogShowState_Intro::begin()
{
    if (audioPlayer != nullptr) {
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic(MUSIC, true);
    }
    SnorvelGameState::begin();
}

void DogShowState_Intro::exit()
{
    SnorvelGameState::exit();
}

void DogShowState_Intro::update(unsigned int now)
{
    // Stored first so the step methods compare against this frame's time.
    currentTime = now;
    switch (currentState) {
    case PARADE:
        updateIntro();
        break;
    case WAIT:
        updateOutro();
        // Leaves on the update that finds the wait over, not one frame later.
        if (currentState == LEAVE) {
            popGameState();
        }
        break;
    case LEAVE:
        popGameState();
        break;
    default:
        break;
    }
    SnorvelGameState::update(now);
}

std::vector<Vector3<tFixed>> DogShowState_Intro::contestantPath(int k)
{
    const Vector3<tFixed>& dest = PUPPY_DEST_POS[k];
    // For k = 1 the destination is (-50, -50, 0), so the run goes through (-60, 10, 0) and then to
    // (-50, -50, 0).
    return {Vector3<tFixed>(dest.x - tFixed(10), dest.y + tFixed(60), dest.z), dest};
}

void DogShowState_Intro::updateIntro()
{
    // Sub-step 0 runs once: it starts both runs and the announcement, then moves to sub-step 1.
    if (subStep == 0) {
        for (int k = 1; k <= 2; ++k) {
            // Bounds and null check, because load can leave empty slots.
            if (k < static_cast<int>(puppies.size()) && puppies[k]) {
                std::vector<Vector3<tFixed>> path = contestantPath(k);
                puppies[k]->pushCommand(RUN, &path);
            }
        }
        // Set before the call so the callback can clear it; without an audio player it is cleared
        // at once, and the next update moves on to WAIT.
        speechPlaying = true;
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeechList({"WV2_DNA0164.ogg", "half_second_silence.ogg", "WV2_DNA0002.ogg"},
                                        new IntroDelegate(this, &DogShowState_Intro::speechDoneCallback));
        } else {
            speechPlaying = false;
        }
        stateTime = currentTime;
        subStep = 1;
    } else if (subStep == 1 && !speechPlaying) {
        currentState = WAIT;
        stateTime = currentTime;
        subStep = 0;
    }
}

void DogShowState_Intro::updateOutro()
{
    // Unsigned subtraction, which stays correct across a timer wrap. For example, stateTime 5000
    // and now 7000 gives 2000, which is at least WAIT_MS, so the stage moves to LEAVE.
    if (currentTime - stateTime >= WAIT_MS) {
        currentState = LEAVE;
        subStep = 0;
        stateTime = currentTime;
    }
}

void DogShowState_Intro::speechDoneCallback(const AudioEventArgs& args)
{
    // Only a completed list clears the flag; any other kind of event leaves the parade waiting.
    if (args.kind == AudioEventArgs::COMPLETED) {
        speechPlaying = false;
    }
}

void DogShowState_Intro::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t word = buttons.buttonState;
    // The leave button sets quitShow so that the sequencer ends the show instead of pushing the
    // next stage.
    if (word & 0x100) {
        dogShow.quitShow = true;
        popGameState();
    }
    // These buttons play the LIMIT sound whether or not the skip below is allowed.
    if ((word & 0x30) && audioPlayer != nullptr) {
        audioPlayer->playSfx(BaseAudio::LIMIT);
    }
    if (word & 0xF0) {
        // Skipping is allowed with the developer switch, or once firstDogShow is 0.
        if (player != nullptr && (player->developer || player->firstDogShow == 0)) {
            popGameState();
        }
    }
}

} // namespace Tolvane
