/*
 * Runs the training-centre room. load() builds the room, door, the child's puppy, a teacher puppy
 * read from a JSON look map, the trick window, a whistle and two hint sparkles. From then on,
 * speech lists started through speak() drive the flow: their audio callbacks show or hide
 * sparkles, chain the door hint and switch inputEnabled back on. A lesson runs in this order:
 * touching the teacher plays an opening, the teacher demonstrates the trick, and its body event's
 * animation-popped report leads to more speech. The whistle then opens the tracing window, and
 * each trick the menu reports counts as one success until the trick is learned. inputEnabled gates
 * the door, whistle, teacher and buttons, and three static flags carry first-time choices across
 * visits within a run.
 */
#include "Town/GymState.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Progress/AchievementTitle.h"
#include "Progress/BadgeName.h"
#include "Progress/ExitReason.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/TrickType.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Puppy/PuppyData.h"
#include "Puppy/PuppyDataMap.h"
#include "Shell/FixedPoint.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/RepeatType.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/UIManager.h>

#include <CJSonFile.h>

#include <cstring>

namespace Tolvane {

namespace {

// Delegate types that bind a GymState member to audio, body-animation and UI events; the
// destructor uses BodyCallback's dynamic type to find which body handlers are this object's.
typedef AudioPlayer::AudioEvent::MethodDelegate<GymState> AudioCallback;
typedef Event<void, const DeformMeshController::DeformMeshEventArgs&>::MethodDelegate<GymState> BodyCallback;
typedef UIBase::UIEvent::MethodDelegate<GymState> ButtonCallback;

const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const ONE_SILENCE = "one_second_silence.ogg";
const char* const WELCOME = "WV2_BN0463.ogg";
const char* const DOOR_HINT = "WV2_BN1361.ogg";
// A name slot counts as empty in puppyCountLine only when it equals this marker exactly.
const char* const EMPTY_SLOT = "+++";

const int32_t BLEND_HALF = 0x8000;
const int32_t BLEND_0_2 = 0x3333;
const int32_t BLEND_0_1 = 0x1999;
const int BUSY_HELD = 1;
// processButtonEvent tests these masks in this order, so a low-byte bit outranks back and back
// outranks hint; for example a state of 0x301 only plays the limit sound.
const uint32_t LOW_BUTTONS = 0xFF;
const uint32_t BACK_BUTTON = 0x100;
const uint32_t HINT_BUTTON = 0x200;

} // namespace

// These start at 1 and are set to 0 once, so later visits in the same run take the shorter
// openings; nothing here sets them back to 1.
uint8_t GymState::firstActivation = 1;
uint8_t GymState::firstActivationOfTrickLearningActivity = 1;
uint8_t GymState::firstActivationOfTrickPerformingActivity = 1;
// Out-of-class definition of the constant initialised in the header, needed wherever it is
// odr-used.
const int GymState::NUM_SUCCESSFUL_ATTEMPTS_TO_LEARN;

// Each speech table is indexed by Random::next with the table's size as argument, so resizing a
// table means changing the matching call too.
const char* const GymState::LESSON_GREETINGS[4] = {"WV2_BN1761.ogg", "WV2_BN1864.ogg", "WV2_BN1763.ogg",
                                                   "WV2_BN1764.ogg"};
const char* const GymState::DEMONSTRATION_PRAISE[5] = {"WV2_BN0816.ogg", "WV2_BN0817.ogg", "WV2_BN0818.ogg",
                                                       "WV2_BN0819.ogg", "WV2_BN0820.ogg"};
const char* const GymState::FIRST_SUCCESS_PRAISE[2] = {"WV2_BN1775.ogg", "WV2_BN1776.ogg"};
const char* const GymState::SECOND_SUCCESS_PRAISE[2] = {"WV2_BN1777.ogg", "WV2_BN1778.ogg"};
const char* const GymState::LEARNED_PRAISE[5] = {"WV2_BN0822.ogg", "WV2_BN0823.ogg", "WV2_BN0824.ogg", "WV2_BN0825.ogg",
                                                 "WV2_BN0826.ogg"};

const char* const GymState::ROOM_MODEL = "varrow/gym/gym_room.VR2";
const char* const GymState::DOOR_MODEL = "varrow/gym/gym_door.VR2";
const char* const GymState::TEACHER_LOOKS = "data/gym_teacher_map.json";
const char* const GymState::TEACHER_KEY = "Rocky";
const char* const GymState::MUSIC = "wv2_mus_TrainStation.ogg";
const char* const GymState::WHISTLE_SOUND = "Whistle_Sfx.wav";
const char* const GymState::LIMIT_SOUND = "h_KROM_LimitSfx_6.ogg";

// Built from raw fixed-point words by rawVector rather than from tFixed values.
const Vector3<tFixed> GymState::PLAYER_POSITION = rawVector(0xFFD80000u, 0x320000u, 0);
const Vector3<tFixed> GymState::TEACHER_POSITION = rawVector(0x1E0000u, 0x320000u, 0);
const Quaternion<tFixed> GymState::TEACHER_ROTATION(tFixed::fromRaw(63302), tFixed(0), tFixed(0),
                                                    tFixed::fromRaw(-16961));
const Vector3<tFixed> GymState::WHISTLE_OFFSET = rawVector(0, 0xB40000u, 0);
const Vector3<tFixed> GymState::WHISTLE_SPARKLE_POSITION = rawVector(0x10E0000u, 0xB90000u, 0);
const Vector3<tFixed> GymState::DOOR_SPARKLE_POSITION = rawVector(0x3C0000u, 0x7D0000u, 0);
const Vector3<tFixed> GymState::CAMERA_EYE = rawVector(0xFFFF0CCDu, 0xFFB0C51Eu, 0x2C0000u);
const Vector3<tFixed> GymState::CAMERA_TARGET = rawVector(0xFFFD0CCDu, 0xAA1C29u, 0x1F122Du);

Quaternion<tFixed> GymState::playerRotation()
{
    // With zero angles about x and y, only the z factor turns the puppy.
    const Quaternion<tFixed> aboutX(Vector3<tFixed>(tFixed(1), tFixed(0), tFixed(0)), tFixed(0));
    const Quaternion<tFixed> aboutY(Vector3<tFixed>(tFixed(0), tFixed(1), tFixed(0)), tFixed(0));
    const Quaternion<tFixed> aboutZ(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)), tFixed(30));
    return aboutX * aboutY * aboutZ;
}

// Input stays off until PlayIntroAudio decides; firstLessonOfVisit makes the visit's first
// non-first-ever lesson open with the welcome.
GymState::GymState()
    : inputEnabled(false), lessonActive(false), firstLessonOfVisit(true), successCount(0), lastUpdateTime(0),
      startingOwnSpeech(false)
{
}

GymState::~GymState()
{
    // Widgets and puppies may outlive the state in a UI manager or a scene: take our
    // handlers off them.
    if (doorButton) {
        doorButton->releaseEvent.delegates.clear();
    }
    if (whistleButton) {
        whistleButton->releaseEvent.delegates.clear();
    }
    if (teacher && teacher->pettingButton) {
        teacher->pettingButton->releaseEvent.delegates.clear();
    }
    // Only BodyCallback delegates bound to this object are erased; other listeners on the same
    // body event are kept. erase returns the next element, so the iterator advances by one only
    // when nothing was removed.
    for (Puppy* puppy : {teacher.get(), playerPuppy.get()}) {
        if (Event<void, const DeformMeshController::DeformMeshEventArgs&>* event = bodyEvent(puppy)) {
            auto& list = event->delegates;
            for (auto it = list.begin(); it != list.end();) {
                BodyCallback* mine = dynamic_cast<BodyCallback*>(it->get());
                it = mine != nullptr && mine->getObject() == this ? list.erase(it) : it + 1;
            }
        }
    }
    if (trickWindow) {
        // An open window holds the scene it hid (our root, its own ancestor).
        trickWindow->previousUIScene.reset();
        // The window's events hold delegates to this object, so all three lists are emptied.
        trickWindow->trickMenuEvent.delegates.clear();
        trickWindow->trickCompletedEvent.delegates.clear();
        trickWindow->trickNotKnownEvent.delegates.clear();
    }
}

void GymState::enter()
{
    // The log events are created before the base enter and are completed and released in exit().
    gameLog.reset(new GameLogEvent("DE"));
    areaLog.reset(new GameAreaLogEvent("10"));
    SnorvelGameState::enter();
}

void GymState::load()
{
    // Registers the "anim2d" scene info before getCharacter("anim2d") is asked for the two
    // sparkles below.
    sceneManager.addSceneInfo("anim2d");

    NodePtr room = varrow_helper::loadStaticScene(ROOM_MODEL);
    if (room) {
        sceneRoot->addChild(room);
    }

    DeformingMeshPtr door(new DeformingMesh(DOOR_MODEL, ""));
    doorButton.reset(new Button(door, SpatialPtr(), SpatialPtr()));
    doorButton->releaseEvent += new ButtonCallback(this, &GymState::doorCallback);
    sceneRoot->addChild(doorButton);

    // The child's puppy, dressed, on the left.
    int slot = player->activeSlot;
    // Any active slot outside 0..2 falls back to slot 0; for example -1 or 3 both load slot 0.
    if (slot < 0 || slot > 2) {
        slot = 0;
    }
    playerPuppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, slot, true, false, nullptr);
    playerPuppy->movePosition(PLAYER_POSITION);
    playerPuppy->setRotation(playerRotation());
    playerPuppy->addAnimation("idle");
    playerPuppy->pushAnimation("idle", 0, tFixed::fromRaw(BLEND_HALF), 1.0f);
    playerPuppy->aiController->busy = BUSY_HELD;
    playerPuppy->moodIdle = ANIM_NONE;
    sceneRoot->addChild(playerPuppy);
    playerPuppy->pettingEnabled = false;

    // The teacher, from the look list; an empty look when the list or the key is missing.
    PuppyDataMap looks;
    Zuq::CJSonFile file(System::getPath() + TEACHER_LOOKS, 0);
    // A failed load leaves the look map empty, so the teacher gets whatever getPuppyData returns
    // for a missing key.
    if (file.Load()) {
        looks.load(file.GetRoot());
    }
    PuppyData look = looks.getPuppyData(TEACHER_KEY);
    look.dropUnsafeNames();
    teacher.reset(new Puppy(audioPlayer, sceneManager, camera, look, false, nullptr));
    teacher->movePosition(TEACHER_POSITION);
    teacher->setRotation(TEACHER_ROTATION);
    teacher->addAnimation("no");
    teacher->addAnimation("bark");
    teacher->addAnimation("idle");
    teacher->pushAnimation("idle", 0, tFixed::fromRaw(BLEND_HALF), 1.0f);
    teacher->aiController->busy = BUSY_HELD;
    teacher->moodIdle = ANIM_NONE;
    teacher->pettingEnabled = false;
    sceneRoot->addChild(teacher);
    // Without a petting button the teacher never calls NpcPuppyCallback, so no lesson can start.
    if (teacher->pettingButton) {
        teacher->pettingButton->releaseEvent += new ButtonCallback(this, &GymState::NpcPuppyCallback);
    }

    // Every trick's sequence is registered on both puppies, so the teacher's demonstration and the
    // child's performance can push any of them later.
    for (int trick = 0; trick < TaskWindow::TRICK_COUNT; ++trick) {
        const PuppyAnimSeqType sequence = static_cast<PuppyAnimSeqType>(TaskWindow::TrickAnims[trick]);
        teacher->addAnimationSequence(sequence);
        playerPuppy->addAnimationSequence(sequence);
    }

    trickWindow.reset(new TaskWindow(sceneManager, *audioPlayer, uiManager));
    trickWindow->atTrainingCentre = true;
    // The three window events are hooked before the window loads.
    trickWindow->trickMenuEvent.add(this, &GymState::TrickMenuCallback);
    trickWindow->trickCompletedEvent.add(this, &GymState::TrickCompletedCallback);
    trickWindow->trickNotKnownEvent.add(this, &GymState::TrickNotKnownCallback);
    trickWindow->load();
    // In front of the whistle and the sparkles, which come later in the UI root.
    trickWindow->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(5.5f)));
    uiRoot->addChild(trickWindow);

    whistleButton.reset(new Button(sceneManager.getSprite("shared/whistle_up.png", PixelFormat::RGBA4444),
                                   sceneManager.getSprite("shared/whistle_down.png", PixelFormat::RGBA4444),
                                   SpatialPtr()));
    whistleButton->movePosition(WHISTLE_OFFSET);
    whistleButton->releaseEvent += new ButtonCallback(this, &GymState::WhistleCallback);
    uiRoot->addChild(whistleButton);

    whistleSparkle = sceneManager.getCharacter("anim2d");
    if (whistleSparkle) {
        // Both sparkles start hidden through ALWAYS culling; showSparkle makes them visible by
        // switching to NEVER.
        whistleSparkle->cullMode = CullingMode::ALWAYS;
        whistleSparkle->setPosition(WHISTLE_SPARKLE_POSITION);
    }
    doorSparkle = sceneManager.getCharacter("anim2d");
    if (doorSparkle) {
        doorSparkle->cullMode = CullingMode::ALWAYS;
        doorSparkle->setPosition(DOOR_SPARKLE_POSITION);
    }
    if (whistleSparkle) {
        uiRoot->addChild(whistleSparkle);
    }
    if (doorSparkle) {
        uiRoot->addChild(doorSparkle);
    }

    if (camera) {
        Vector3<tFixed> eye;
        Vector3<tFixed> target;
        Vector3<tFixed> up;
        // The current look-at is read only to keep its up vector; eye and target are replaced by
        // the room's own.
        camera->getLookAt(eye, target, up);
        camera->setLookAt(CAMERA_EYE, CAMERA_TARGET, up);
    }

    // The UI scene is made active before the base load runs.
    uiManager.setActiveUIScene(root, true);
    SnorvelGameState::load();
}

void GymState::begin()
{
    audioPlayer->setMusicVolume(60);
    audioPlayer->playMusic(MUSIC, true);
    // Music starts before the intro speech, so the two overlap.
    PlayIntroAudio();
    SnorvelGameState::begin();
}

void GymState::update(unsigned int now)
{
    // Assumes load() has already created trickWindow, since it is used here without a check.
    trickWindow->update(now);
    // Kept so a learned trick can stamp the needs bubble with the latest frame time.
    lastUpdateTime = now;
    SnorvelGameState::update(now);
}

void GymState::processTouchEvent(const Quendral::Kavo::tTouchData& touch)
{
    // Touches reach the window and the base state even while input is off.
    if (trickWindow) {
        trickWindow->processTouchEvent(touch);
    }
    GameState::processTouchEvent(touch);
}

void GymState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    // Buttons are ignored while input is off. The window sees them first, and while it is shown it
    // consumes them.
    if (!inputEnabled || !trickWindow) {
        return;
    }
    trickWindow->processButtonEvent(buttons);
    if (trickWindow->isShown()) {
        return;
    }
    const uint32_t mask = buttons.buttonState;
    if (mask & LOW_BUTTONS) {
        audioPlayer->playSfx(std::string(LIMIT_SOUND));
    } else if (mask & BACK_BUTTON) {
        popGameState();
    } else if (mask & HINT_BUTTON) {
        PlayHintAudio();
    }
}

void GymState::exit()
{
    // The training-centre tutorial is marked done on every exit, whether or not a lesson finished.
    player->tutorialsDone[Tutorials::TRAINING_CENTRE] = 1;
    completeAndRelease(areaLog);
    completeAndRelease(gameLog);
    SnorvelGameState::exit();
}

void GymState::doorCallback(const UIEventArgs&)
{
    // The door does nothing while speech holds input off.
    if (inputEnabled) {
        popGameState();
    }
}

// ---- speech ----

void GymState::speak(const std::vector<std::string>& list, void (GymState::*callback)(const AudioEventArgs&))
{
    // The flag is raised only for the duration of playPuppySpeechList's start, so any end report
    // from the list it replaces sees it and leaves input and the door hint to this new list. A
    // null callback passes no delegate at all.
    startingOwnSpeech = true;
    audioPlayer->playSpeechList(list, callback != nullptr ? new AudioCallback(this, callback) : nullptr);
    startingOwnSpeech = false;
}

void GymState::enableInput()
{
    // A replaced list's end report is ignored here; otherwise it could switch input on while the
    // new list still needs it off.
    if (!startingOwnSpeech) {
        inputEnabled = true;
    }
}

void GymState::showSparkle(const CharacterPtr& sparkle)
{
    if (sparkle) {
        sparkle->cullMode = CullingMode::NEVER;
        // The hint animation loops until hideSparkle culls the character again.
        sparkle->playAnimation("hintwhite", RepeatType::WRAP);
    }
}

void GymState::hideSparkle(const CharacterPtr& sparkle)
{
    if (sparkle) {
        sparkle->cullMode = CullingMode::ALWAYS;
    }
}

std::string GymState::puppyCountLine() const
{
    int empty = 0;
    for (int slot = 0; slot < 3; ++slot) {
        // The comparison is bounded by the slot's array size. For example, names "+++", "Rex",
        // "+++" count two empty slots and pick the first line; any other count picks the second.
        if (std::strncmp(player->puppyNames[slot], EMPTY_SLOT, sizeof(player->puppyNames[slot])) == 0) {
            ++empty;
        }
    }
    return empty == 2 ? "WV2_BN0495.ogg" : "WV2_BN0496.ogg";
}

void GymState::appendStatusLines(std::vector<std::string>& list) const
{
    const int last = player->getLastTrickLearned();
    const int top = player->getHighestUnlockedTrick();
    // Checked first, so once the last learned trick reaches PLAY_DEAD the all-learned lines play
    // even if last < top.
    if (last >= TrickType::PLAY_DEAD) {
        list.insert(list.end(), {"WV2_BN0498.ogg", HALF_SILENCE, "WV2_BN0499.ogg"});
    } else if (last >= top) {
        list.insert(list.end(), {"WV2_BN0494.ogg", HALF_SILENCE, puppyCountLine(), HALF_SILENCE, "WV2_BN0497.ogg"});
    } else {
        list.insert(list.end(), {"WV2_BN0492.ogg", HALF_SILENCE, "WV2_BN0493.ogg"});
    }
}

void GymState::PlayIntroAudio()
{
    const int last = player->getLastTrickLearned();
    const int top = player->getHighestUnlockedTrick();
    std::vector<std::string> list;
    // When there is nothing new to learn, or on any later visit, input opens at once; otherwise
    // input stays closed until the door hint ends.
    if (last >= top || firstActivation == 0) {
        // Cases 1, 2 and 4: the welcome and the status lines.
        list = {WELCOME, HALF_SILENCE};
        appendStatusLines(list);
        inputEnabled = true;
    } else {
        // Case 3: the first visit of the run with a trick to learn.
        list = {"WV2_BN1360.ogg", HALF_SILENCE, "WV2_BN0490.ogg"};
        inputEnabled = false;
    }
    // On the first visit the list is followed only by the door hint; on later visits the whistle
    // sparkle comes first and the door hint after it.
    speak(list, firstActivation != 0 ? &GymState::PlayDoorSparkleHintCallback
                                     : &GymState::PlayWhistleSparkleHintThenDoorSparkleCallback);
}

void GymState::PlayHintAudio()
{
    std::vector<std::string> list;
    appendStatusLines(list);
    // Used by the hint button; it plays the same status lines as the intro but without the
    // welcome.
    speak(list, &GymState::PlayWhistleSparkleHintThenDoorSparkleCallback);
}

void GymState::PlayWhistleSparkleCallback(const AudioEventArgs& args)
{
    switch (args.kind) {
    case AudioEventArgs::NEXT_ITEM:
        // Fires on the second-to-last index, for example index 3 in a 5-item list, and switches
        // input on there so the child can whistle during the final clip. A one-item list never
        // shows the sparkle.
        if (args.count > 1 && args.index == args.count - 2) {
            showSparkle(whistleSparkle);
            enableInput();
        }
        break;
    case AudioEventArgs::COMPLETED:
        hideSparkle(whistleSparkle);
        break;
    case AudioEventArgs::STOPPED:
        // A list stopped by other speech still hides the sparkle and gives the room back.
        hideSparkle(whistleSparkle);
        enableInput();
        break;
    default:
        break;
    }
}

void GymState::PlayWhistleSparkleHintThenDoorSparkleCallback(const AudioEventArgs& args)
{
    switch (args.kind) {
    case AudioEventArgs::NEXT_ITEM:
        // There is no count guard: for a one-item list count-2 is -1, so no sparkle is shown.
        if (args.index == args.count - 2) {
            showSparkle(whistleSparkle);
        }
        break;
    case AudioEventArgs::COMPLETED:
        hideSparkle(whistleSparkle);
        // A list the room is starting now replaces the door hint.
        if (!startingOwnSpeech) {
            showSparkle(doorSparkle);
            speak({DOOR_HINT}, &GymState::EnableUIWhenAudioFinishedCallback);
        }
        break;
    case AudioEventArgs::STOPPED:
        hideSparkle(whistleSparkle);
        // Both sparkles are hidden because the list may have been stopped during the chained door
        // hint's setup.
        hideSparkle(doorSparkle);
        enableInput();
        break;
    default:
        break;
    }
}

void GymState::PlayDoorSparkleHintCallback(const AudioEventArgs& args)
{
    // Only a completed list leads on to the door hint; a stopped one just gives input back.
    if (args.kind == AudioEventArgs::COMPLETED) {
        if (startingOwnSpeech) {
            return; // a list the room is starting now replaces the door hint
        }
        showSparkle(doorSparkle);
        speak({DOOR_HINT}, &GymState::EnableUIWhenAudioFinishedCallback);
    } else if (args.kind == AudioEventArgs::STOPPED) {
        enableInput();
    }
}

void GymState::EnableUIWhenAudioFinishedCallback(const AudioEventArgs& args)
{
    if (args.kind == AudioEventArgs::COMPLETED) {
        hideSparkle(doorSparkle);
        enableInput();
        // Cleared only when the door hint completes; if it is stopped, the flag stays set and the
        // next visit repeats the first-visit intro.
        firstActivation = 0;
    } else if (args.kind == AudioEventArgs::STOPPED) {
        hideSparkle(whistleSparkle);
        hideSparkle(doorSparkle);
        enableInput();
    }
}

// ---- lessons ----

int GymState::lessonTrick() const
{
    // For example, with last learned 3 the lesson trick is 4; BeginDemonstrateTrickCallback
    // range-checks the result.
    return player->getLastTrickLearned() + 1;
}

void GymState::NpcPuppyCallback(const UIEventArgs&)
{
    if (!inputEnabled) {
        return;
    }
    // Touching the teacher during a lesson restarts the opening; lessonActive and successCount are
    // left as they were.
    if (player->getLastTrickLearned() < player->getHighestUnlockedTrick()) {
        BeginLearnTrickActivity();
    } else {
        PlayNoTricksToLearnAudio();
    }
}

void GymState::PlayNoTricksToLearnAudio()
{
    std::vector<std::string> list;
    appendStatusLines(list);
    speak(list, &GymState::PlayWhistleSparkleCallback);
}

void GymState::BeginLearnTrickActivity()
{
    const int last = player->getLastTrickLearned();
    const int trick = last + 1;
    // Past the end of the trick table nothing happens, and input keeps its current state.
    if (trick >= TaskWindow::TRICK_COUNT) {
        return;
    }
    lessonActive = true;
    inputEnabled = false;
    std::vector<std::string> list;
    // When the last learned trick is 0 the opening has no callout, and firstLessonOfVisit is still
    // consumed.
    if (last == 0) {
        list = {"WV2_BN1390.ogg", HALF_SILENCE, "WV2_BN0811.ogg"};
        firstLessonOfVisit = false;
    } else {
        if (firstLessonOfVisit) {
            list = {WELCOME, HALF_SILENCE, "WV2_BN1760.ogg"};
            firstLessonOfVisit = false;
        } else {
            list = {LESSON_GREETINGS[Random::next(4)]};
        }
        list.push_back(HALF_SILENCE);
        list.push_back(TaskWindow::LearnTrickAnimCallout[trick]);
    }
    speak(list, &GymState::BeginDemonstrateTrickCallback);
}

void GymState::BeginDemonstrateTrickCallback(const AudioEventArgs& args)
{
    // A stopped opening gives input back but keeps lessonActive, so the whistle will open the
    // tracing window.
    if (args.kind == AudioEventArgs::STOPPED) {
        // The lesson stays active: touching the teacher repeats the opening.
        enableInput();
        return;
    }
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    // Re-derived from the player's progress at the moment the opening completes.
    const int trick = lessonTrick();
    if (trick < 0 || trick >= TaskWindow::TRICK_COUNT) {
        inputEnabled = true;
        return;
    }
    teacher->pushAnimationSequence(static_cast<PuppyAnimSeqType>(TaskWindow::TrickAnims[trick]),
                                   TaskWindow::TrickAnimLoopCounts[trick], tFixed::fromRaw(BLEND_0_2), 1.0f);
    // The handler sees every body event and reacts only to ANIMATION_POPPED.
    if (Event<void, const DeformMeshController::DeformMeshEventArgs&>* event = bodyEvent(teacher.get())) {
        *event += new BodyCallback(this, &GymState::ContinueLearnTrickActivityAudio);
    } else {
        // A teacher without a body shows nothing and never ends a clip: go on at once.
        DeformMeshController::DeformMeshEventArgs popped{};
        popped.type = DeformMeshController::ANIMATION_POPPED;
        ContinueLearnTrickActivityAudio(popped);
    }
}

void GymState::ContinueLearnTrickActivityAudio(const DeformMeshController::DeformMeshEventArgs& args)
{
    if (args.type != DeformMeshController::ANIMATION_POPPED) {
        return;
    }
    if (Event<void, const DeformMeshController::DeformMeshEventArgs&>* event = bodyEvent(teacher.get())) {
        // Empties the teacher's whole body-event list, so the continuation runs once per
        // demonstration.
        event->clear();
    }
    std::vector<std::string> list = {DEMONSTRATION_PRAISE[Random::next(5)], HALF_SILENCE};
    // Only the first demonstration in a run gets this longer line.
    if (firstActivationOfTrickLearningActivity != 0) {
        list.push_back("WV2_BN1759.ogg");
        firstActivationOfTrickLearningActivity = 0;
    } else {
        list.push_back("WV2_BN0812.ogg");
    }
    list.push_back(HALF_SILENCE);
    list.push_back("WV2_BN0813.ogg");
    speak(list, &GymState::PlayWhistleSparkleCallback);
}

void GymState::WhistleCallback(const UIEventArgs&)
{
    if (!inputEnabled) {
        return;
    }
    audioPlayer->playWav(WHISTLE_SOUND, false);
    if (lessonActive) {
        // The second argument turns true once at least one success has been counted in this
        // lesson.
        trickWindow->showTracingWindow(static_cast<TrickType::Type>(lessonTrick()), successCount != 0);
    } else {
        // Passes true once a trick has been performed from the menu in this run.
        trickWindow->open(firstActivationOfTrickPerformingActivity == 0);
    }
}

void GymState::TrickCompletedCallback(const TaskWindow::TrickCompletedEventArgs& args)
{
    // Traced attempts are handled through the menu callback; only an untraced completion makes the
    // teacher say no.
    if (args.traced) {
        return;
    }
    const std::string top = topClip(teacher.get());
    // A no already on top is left alone rather than stacked again, and a bark on top is replaced
    // by the no.
    if (top == "no") {
        return;
    }
    if (top == "bark") {
        teacher->popAnimation();
    }
    teacher->pushAnimation("no", 1, tFixed::fromRaw(BLEND_0_2), 1.0f);
    playClipSound(*teacher, "no");
}

void GymState::TrickMenuCallback(const TrickNames::Type trick)
{
    if (trick < 0 || trick >= TaskWindow::TRICK_COUNT) {
        return;
    }
    // Any clip above idle is popped, so a new trick replaces the one still playing instead of
    // stacking on it.
    if (topClip(playerPuppy.get()) != "idle") {
        playerPuppy->popAnimation();
    }
    playerPuppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(TaskWindow::TrickAnims[trick]),
                                       TaskWindow::TrickAnimLoopCounts[trick], tFixed::fromRaw(BLEND_0_2), 1.0f);
    // PerformTrickCallback fires when the child's trick clip pops and makes the teacher bark.
    if (Event<void, const DeformMeshController::DeformMeshEventArgs&>* event = bodyEvent(playerPuppy.get())) {
        *event += new BodyCallback(this, &GymState::PerformTrickCallback);
    }

    if (!lessonActive) {
        trickWindow->playPerformTrickCASequence();
        firstActivationOfTrickPerformingActivity = 0;
        return;
    }
    // With NUM_SUCCESSFUL_ATTEMPTS_TO_LEARN at 3: the first success plays the first praise, the
    // second plays the second praise, and the third marks the trick learned.
    ++successCount;
    if (successCount == 1) {
        // Three one-second silences come before the praise, so it plays while the puppy performs.
        speak({ONE_SILENCE, ONE_SILENCE, ONE_SILENCE, FIRST_SUCCESS_PRAISE[Random::next(2)]}, nullptr);
        return;
    }
    if (successCount < NUM_SUCCESSFUL_ATTEMPTS_TO_LEARN) {
        speak({ONE_SILENCE, ONE_SILENCE, ONE_SILENCE, SECOND_SUCCESS_PRAISE[Random::next(2)]}, nullptr);
        return;
    }

    // The trick is learned.
    player->setTrickLearned(static_cast<TrickType::Type>(lessonTrick()));
    // Thresholds: 1 learned trick gives the beginner badge, 5 the gymnast badge, 10 the acrobat
    // badge. awardBadge skips badges already held, so re-checking never awards twice.
    const int learned = countLearnedTricks();
    if (learned > 0) {
        awardBadge(BadgeName::BEGINNER_PERFORMER);
    }
    if (learned > 4) {
        awardBadge(BadgeName::GYMNAST);
    }
    if (learned > 9) {
        awardBadge(BadgeName::ACROBAT);
    }
    // Also checked again in awardPointBadges, after the points have risen.
    if (player->hasAllBadges()) {
        awardBadge(BadgeName::PERFECT_SNORVEL);
    }
    if (playerPuppy->aiController && playerPuppy->aiController->needs) {
        playerPuppy->aiController->needs->bubbleStamp = lastUpdateTime;
        playerPuppy->aiController->needs->pushPuppyPoints(1);
    }
    // The returned title is passed straight to the new-title window.
    const int title = player->incrementPuppyPoints(1);
    awardPointBadges();
    showNewTitleWindow(static_cast<AchievementTitle::Type>(title));
    queueEarnedBadges();
    PlayTrickActivityOutro();
    // The counter resets and the lesson ends after the outro is queued, so the next whistle opens
    // the trick menu.
    successCount = 0;
    lessonActive = false;
}

void GymState::PlayTrickActivityOutro()
{
    speak({ONE_SILENCE, ONE_SILENCE, ONE_SILENCE, LEARNED_PRAISE[Random::next(5)], HALF_SILENCE, "WV2_BN0821.ogg"},
          nullptr);
}

void GymState::PerformTrickCallback(const DeformMeshController::DeformMeshEventArgs& args)
{
    if (args.type != DeformMeshController::ANIMATION_POPPED) {
        return;
    }
    // The teacher barks unless it is already barking, and replaces a no that is on top.
    const std::string top = topClip(teacher.get());
    if (top != "bark") {
        if (top == "no") {
            teacher->popAnimation();
        }
        teacher->pushAnimation("bark", 1, tFixed::fromRaw(BLEND_0_1), 1.0f);
        playClipSound(*teacher, "bark");
    }
    if (Event<void, const DeformMeshController::DeformMeshEventArgs&>* event = bodyEvent(playerPuppy.get())) {
        // Empties the player's whole body-event list, so a single performance brings one bark.
        event->clear();
    }
}

void GymState::TrickNotKnownCallback(VOID)
{
    // A no on top is replaced by a fresh one; unlike TrickCompletedCallback, no sound is played
    // here.
    if (topClip(teacher.get()) == "no") {
        teacher->popAnimation();
    }
    teacher->pushAnimation("no", 1, tFixed::fromRaw(BLEND_0_2), 1.0f);
}

// ---- helpers ----

void GymState::playClipSound(Puppy& puppy, const std::string& clip)
{
    const std::string sound = puppy.getAnimationAudioFile(clip);
    // A clip with no audio file plays nothing.
    if (!sound.empty()) {
        audioPlayer->playWav(sound, false);
    }
}

void GymState::awardBadge(int badge)
{
    const BadgeName::Type id = static_cast<BadgeName::Type>(badge);
    // Unlocks the badge and shows its pop-up only the first time.
    if (!player->hasBadge(id)) {
        player->unlockBadge(id);
        showAchievementWindow(player->getBadgeName(id), false);
    }
}

void GymState::awardPointBadges()
{
    // Thresholds: 10 points give the sitter badge, 50 the caretaker badge, 100 the chief badge.
    if (player->puppyPoints > 9) {
        awardBadge(BadgeName::PUPPY_SITTER);
    }
    if (player->puppyPoints > 49) {
        awardBadge(BadgeName::PUPPY_CARETAKER);
    }
    if (player->puppyPoints > 99) {
        awardBadge(BadgeName::PUPPY_CHIEF);
    }
    if (player->hasAllBadges()) {
        awardBadge(BadgeName::PERFECT_SNORVEL);
    }
}

int GymState::countLearnedTricks() const
{
    int count = 0;
    // Counts over all TrickType::COUNT entries, not only the tricks in the window's table.
    for (int trick = 0; trick < TrickType::COUNT; ++trick) {
        if (player->isTrickLearned(static_cast<TrickType::Type>(trick))) {
            ++count;
        }
    }
    return count;
}

Event<void, const DeformMeshController::DeformMeshEventArgs&>* GymState::bodyEvent(Puppy* puppy)
{
    // Null for a null puppy or for one without a body controller, so callers skip hooking or
    // clearing handlers.
    return puppy != nullptr && puppy->bodyController ? &puppy->bodyController->animationEvent : nullptr;
}

std::string GymState::topClip(Puppy* puppy)
{
    // A null puppy gives an empty name, which matches none of "idle", "no" or "bark".
    return puppy != nullptr ? puppy->getBodyTopClipName() : std::string();
}

} // namespace Tolvane
