/*
 * Runs the clothing store scene: load builds the floor, the door, three counter buttons, four tour
 * sparkles, the player's puppy and three hidden catalogue windows, and begin starts the music and
 * greeting. Play is driven by callbacks. Counter presses open a window, selecting an item dresses
 * the puppy, buying saves it to the active slot, and closing a window restores the saved outfit.
 * Audio completions chain the tour and the window intro one speech list at a time. Every callback
 * first checks sceneReady, so events that arrive after exit or before audio exists do nothing.
 */
#include "Town/StoreState.h"
#include "Town/ShopDoor.h"

#include "Behaviour/MoveController.h"
#include "House/HouseMenu.h"
#include "Progress/BadgeName.h"
#include "Progress/ExitReason.h"
#include "Progress/FixedText.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Foundation/ContentSearch.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIManager.h>

#include <KavoInputTypes.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tolvane {

namespace {

typedef AudioPlayer::AudioEvent::MethodDelegate<StoreState> StoreDelegate;

const char* const ANIM2D = "anim2d";
const char* const SPARKLE_ANIMATION = "hintwhite";
const char* const MUSIC = "wv2_mus_AdoptApup.ogg";
const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const LIMIT_SOUND = "h_KROM_LimitSfx_6.ogg";
const int32_t IDLE_SEQUENCE = 5;
const int32_t IDLE_BLEND_RAW = 0x4CCC;
const int32_t POSE_BLEND_RAW = 0x6666;
const double PUPPY_TURN = 0.0523529052734375;

tFixed fixedOf(double value)
{
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0));
}

// Catalogue and save names reach the loaders only relative and without "..".
bool safeName(const std::string& name)
{
    // All three checks must pass; a name starting with a backslash is refused even when the other
    // two accept it.
    return ContentSearch::isSafeName(name) && varrow_helper::isSafeSceneName(name) && name[0] != '\\';
}

} // namespace

const float StoreState::sparkle_locations[4][3] = {{235, 95, 0}, {230, 33, 0}, {230, 162, 0}, {95, 128, 0}};
const int32_t StoreState::random_idles[5] = {3, 34, 38, 40, 39};
const int32_t StoreState::tryonclothes_idles[9] = {4, 45, 1, 41, 7, 46, 20, 54, 24};
const Vector3<tFixed> StoreState::CAMERA_EYE(tFixed::fromRaw(static_cast<int32_t>(0xFF914F91u)),
                                             tFixed::fromRaw(static_cast<int32_t>(0xFF92DEF6u)),
                                             tFixed::fromRaw(0x2EAA55));
const Vector3<tFixed> StoreState::CAMERA_TARGET(tFixed::fromRaw(0x775784), tFixed::fromRaw(0xBB4031),
                                                tFixed::fromRaw(static_cast<int32_t>(0xFFFDBC85u)));

// These statics outlive each StoreState, so the tour and the long window intro play at most once
// per run, not once per visit.
uint8_t StoreState::first_act = 1;
uint8_t StoreState::first_store_window_act = 1;

StoreState::StoreState() : introStep(0), tourPlaying(false) {}

// Releases the logs first, then the sparkles from last to first, then the puppy's controller, the
// puppy and the three windows.
StoreState::~StoreState()
{
    areaLog.reset();
    gameLog.reset();
    for (int i = 3; i >= 0; --i) {
        sparkles[i].reset();
    }
    moveController.reset();
    puppy.reset();
    hatsWindow.reset();
    glassesWindow.reset();
    shirtsWindow.reset();
}

bool StoreState::sceneReady() const
{
    // Guards every callback: false before loading ends, after exit, or without an audio player.
    return isLoaded() && !exited && audioPlayer != nullptr;
}

int StoreState::slot() const
{
    // Valid slots are 0 to 2; a missing player or an out-of-range value such as 5 falls back to
    // slot 0.
    if (player == nullptr || player->activeSlot < 0 || player->activeSlot > 2) {
        return 0;
    }
    return player->activeSlot;
}

// ---- lifecycle ----

void StoreState::enter()
{
    // Both log events are created before the base enter and are completed in exit.
    gameLog.reset(new GameLogEvent("DE"));
    areaLog.reset(new GameAreaLogEvent("13"));
    SnorvelGameState::enter();
}

void StoreState::load()
{
    // Loads the "anim2d" scene info, from which the four sparkle characters are made below.
    sceneManager.addSceneInfo(ANIM2D);

    // A missing model leaves its counter with nothing to touch.
    const char* const files[5] = {"varrow/clothingstore/floor.VR2", "varrow/clothingstore/doors.VR2",
                                  "varrow/clothingstore/hats.VR2", "varrow/clothingstore/glasses.VR2",
                                  "varrow/clothingstore/clothes.VR2"};
    // Indices are floor, doors, hats, glasses and clothes. A file that fails to open leaves an
    // empty pointer, and the code below skips it.
    SpatialPtr meshes[5];
    for (int i = 0; i < 5; ++i) {
        if (boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile(files[i])) {
            meshes[i].reset(new DeformingMesh(file, ""));
        }
    }
    if (meshes[0]) {
        sceneRoot->addChild(meshes[0]);
    }
    // Each counter gets its own node, so its button exists and receives presses even when its
    // model is missing.
    NodePtr hatsNode(new Node()), glassesNode(new Node()), clothesNode(new Node());
    if (meshes[3]) {
        glassesNode->addChild(meshes[3]);
    }
    if (meshes[2]) {
        hatsNode->addChild(meshes[2]);
    }
    if (meshes[4]) {
        clothesNode->addChild(meshes[4]);
    }
    glassesButton.reset(new Button(glassesNode, SpatialPtr(), SpatialPtr()));
    hatsButton.reset(new Button(hatsNode, SpatialPtr(), SpatialPtr()));
    clothesButton.reset(new Button(clothesNode, SpatialPtr(), SpatialPtr()));
    // The door button uses the door mesh directly, which may be empty if that file failed to open.
    doorButton.reset(new Button(meshes[1], SpatialPtr(), SpatialPtr()));
    glassesButton->releaseEvent.add(this, &StoreState::glassesCallback);
    hatsButton->releaseEvent.add(this, &StoreState::hatsCallback);
    clothesButton->releaseEvent.add(this, &StoreState::shirtsCallback);
    doorButton->releaseEvent.add(this, &StoreState::doorsCallback);

    for (int i = 0; i < 4; ++i) {
        // A sparkle that cannot be made is left out.
        sparkles[i] = sceneManager.getCharacter(ANIM2D);
        if (sparkles[i]) {
            setShown(sparkles[i], false);
            // Table positions are whole units turned into 16.16 fixed point; for example, 235
            // becomes raw 235 * 65536.
            sparkles[i]->setPosition(Vector3<tFixed>(tFixed::fromRaw(static_cast<int32_t>(sparkle_locations[i][0] * 65536.0f)),
                                                     tFixed::fromRaw(static_cast<int32_t>(sparkle_locations[i][1] * 65536.0f)),
                                                     tFixed::fromRaw(static_cast<int32_t>(sparkle_locations[i][2] * 65536.0f))));
            // Sparkles go under the UI root, not the scene root, and stay hidden until the tour
            // lights them.
            uiRoot->addChild(sparkles[i]);
        }
    }
    sceneRoot->addChild(doorButton);
    sceneRoot->addChild(glassesButton);
    sceneRoot->addChild(hatsButton);
    sceneRoot->addChild(clothesButton);

    std::vector<PuppyAnimSeqType> idles;
    for (int32_t sequence : random_idles) {
        idles.push_back(static_cast<PuppyAnimSeqType>(sequence));
    }
    if (player != nullptr) {
        // The random idle table is handed to the puppy as its idle set; with no player there is no
        // puppy, and all puppy steps below are skipped.
        puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, slot(), true, false, &idles);
    }
    if (puppy) {
        moveController.reset(new MoveController());
        puppy->addController(moveController);
        puppy->setPosition(tFixed::fromRaw(static_cast<int32_t>(0xFFB3D647u)),
                           tFixed::fromRaw(static_cast<int32_t>(0xFFF6CEC0u)), tFixed::fromRaw(0));
        puppy->setRotation(Quaternion<tFixed>(fixedOf(std::cos(PUPPY_TURN)), tFixed::fromRaw(0), tFixed::fromRaw(0),
                                              fixedOf(std::sin(PUPPY_TURN))));
        puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(IDLE_SEQUENCE));
        // The base idle runs on layer 0, and try-on poses later go on layer 1 over it.
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(IDLE_SEQUENCE), 0, tFixed::fromRaw(IDLE_BLEND_RAW),
                                     0.0f);
        // Every try-on pose is registered now, so tryOn can push any of them later without adding
        // it first.
        for (int32_t sequence : tryonclothes_idles) {
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
        }
        sceneRoot->addChild(puppy);
    }

    // One row per window: the member to fill, its type flags, its catalogue file and the three
    // handlers for exit, select and buy.
    struct WindowSpec {
        boost::shared_ptr<StoreWindow>* window;
        int flags;
        const char* file;
        void (StoreState::*exit)(const InventoryItem*);
        void (StoreState::*selected)(const InventoryItem*);
        void (StoreState::*bought)(const InventoryItem*);
    };
    const WindowSpec specs[3] = {
        {&shirtsWindow, StoreWindow::STORE_CLOTHING | StoreWindow::STORE_SHIRTS, "data/shirts.json",
         &StoreState::shirtsExitCallback, &StoreState::shirtsItemSelectedCallback, &StoreState::shirtsItemBoughtCallback},
        {&glassesWindow, StoreWindow::STORE_CLOTHING | StoreWindow::STORE_GLASSES, "data/glasses.json",
         &StoreState::glassesExitCallback, &StoreState::glassesItemSelectedCallback,
         &StoreState::glassesItemBoughtCallback},
        {&hatsWindow, StoreWindow::STORE_CLOTHING | StoreWindow::STORE_HATS, "data/hats.json",
         &StoreState::hatsExitCallback, &StoreState::hatsItemSelectedCallback, &StoreState::hatsItemBoughtCallback},
    };
    for (const WindowSpec& spec : specs) {
        // Each window starts hidden, is filled from its JSON file and has its visible buttons
        // computed before it joins the UI. It is stored through the row's member pointer.
        boost::shared_ptr<StoreWindow> window(new StoreWindow(&sceneManager, audioPlayer, spec.flags, &uiManager));
        setShown(window, false);
        window->addItemsFromJSON(spec.file);
        window->updateVisibleButtons();
        window->exitEvent.add(this, spec.exit);
        window->itemSelectedEvent.add(this, spec.selected);
        window->itemBoughtEvent.add(this, spec.bought);
        uiRoot->addChild(window);
        *spec.window = window;
    }

    if (camera) {
        Vector3<tFixed> eye, target, up;
        // Only the current up vector is kept; eye and target are replaced by the store's fixed
        // view.
        camera->getLookAt(eye, target, up);
        camera->setLookAt(CAMERA_EYE, CAMERA_TARGET, up);
    }
    // The scene root is made the active UI scene before the base load, so counters and the door
    // receive input.
    uiManager.setActiveUIScene(sceneRoot, true);
    SnorvelGameState::load();
}

void StoreState::begin()
{
    if (audioPlayer != nullptr) {
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic(MUSIC, true);
        // The greeting is a line followed by half a second of silence. Without coins an extra line
        // is added and no callback is attached, so the tour cannot start.
        std::vector<std::string> greeting = {"WV2_BN1355.ogg", HALF_SILENCE};
        if (player == nullptr || player->money == 0) {
            // No tour without coins: first_act waits for a visit with some.
            greeting.push_back("WV2_BN1353.ogg");
            audioPlayer->playSpeechList(greeting);
        } else if (first_act == 0) {
            audioPlayer->playSpeechList(greeting);
        } else {
            tourPlaying = true;
            introStep = 0;
            // The tour starts only when the greeting completes. hintAudioCallback then plays one
            // step per completed list.
            audioPlayer->playSpeechList(greeting, new StoreDelegate(this, &StoreState::hintAudioCallback));
        }
    }
    SnorvelGameState::begin();
}

void StoreState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void StoreState::exit()
{
    // Both logs are completed and released before the base exit runs.
    completeAndRelease(areaLog);
    completeAndRelease(gameLog);
    SnorvelGameState::exit();
}

// ---- the tour ----

void StoreState::showSparkle(int index, bool shown)
{
    // A sparkle that could not be created is skipped, so the tour runs even with missing sparkles.
    const CharacterPtr& sparkle = sparkles[index];
    if (!sparkle) {
        return;
    }
    setShown(sparkle, shown);
    if (shown) {
        sparkle->playAnimation(SPARKLE_ANIMATION, RepeatType::OSCILLATE);
    }
}

void StoreState::hintAudioCallback(const AudioEventArgs& args)
{
    if (!sceneReady()) {
        return;
    }
    // A stopped list ends the tour at any step and hides every sparkle. first_act stays set, so
    // the next visit with coins replays the tour.
    if (args.kind == AudioEventArgs::STOPPED) {
        for (int i = 0; i < 4; ++i) {
            showSparkle(i, false);
        }
        tourPlaying = false;
        return;
    }
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    // Step: its line, the sparkle it lights (the one before goes out).
    struct Step {
        const char* line;
        int previous;
        int next;
    };
    // The sparkle order is 0, 2, 1, 3. Each completion advances introStep: step 1 lights 0, step 2
    // swaps 0 for 2, step 3 swaps 2 for 1, step 4 swaps 1 for 3, and step 5 falls through below.
    static const Step steps[4] = {{"WV2_BN0352.ogg", -1, 0}, {"WV2_BN0355.ogg", 0, 2},
                                  {"WV2_BN0356.ogg", 2, 1},  {"WV2_BN1354.ogg", 1, 3}};
    ++introStep;
    // Steps outside 1 to 4 end the tour: sparkle 3 goes out and first_act is cleared, so later
    // visits greet without a tour.
    if (introStep >= 1 && introStep <= 4) {
        const Step& step = steps[introStep - 1];
        audioPlayer->playSpeechList({step.line, HALF_SILENCE}, new StoreDelegate(this, &StoreState::hintAudioCallback));
        if (step.previous >= 0) {
            showSparkle(step.previous, false);
        }
        showSparkle(step.next, true);
        return;
    }
    showSparkle(3, false);
    first_act = 0;
    tourPlaying = false;
}

// ---- counters and windows ----

StoreWindow* StoreState::firstOpenWindow() const
{
    // The order is shirts, glasses, hats, and the first shown window wins.
    for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
        if (isShown(window.get())) {
            return window.get();
        }
    }
    return nullptr;
}

void StoreState::openCounter(const boost::shared_ptr<StoreWindow>& window, WV2_STORE_TYPE type)
{
    // Counters do nothing while the tour plays, before the scene is ready, or if the window was
    // not built.
    if (tourPlaying || !sceneReady() || !window) {
        return;
    }
    setShown(window, true);
    // The window becomes the active UI scene, so counter and door input stops until onWindowExit
    // restores the scene root.
    uiManager.setActiveUIScene(window, false);
    startStoreWindowIntro(type, false);
}

void StoreState::shirtsCallback(const UIEventArgs&)
{
    openCounter(shirtsWindow, WV2_STORE_SHIRTS);
}

void StoreState::hatsCallback(const UIEventArgs&)
{
    openCounter(hatsWindow, WV2_STORE_HATS);
}

void StoreState::glassesCallback(const UIEventArgs&)
{
    openCounter(glassesWindow, WV2_STORE_GLASSES);
}

void StoreState::startStoreWindowIntro(WV2_STORE_TYPE type, bool fromHint)
{
    if (!sceneReady()) {
        return;
    }
    std::vector<std::string> list;
    if (!fromHint) {
        // The type's bit picks the counter line: 0x400 is shirts, 0x800 is hats, and any other
        // value gets the third line.
        const char* line = (type & 0x400) != 0   ? "WV2_BN0357.ogg"
                           : (type & 0x800) != 0 ? "WV2_BN0360.ogg"
                                                 : "WV2_BN0361.ogg";
        list = {SELECT_SOUND, line, HALF_SILENCE};
    }
    // After the first long intro of the run, a counter plays only the select sound and its line. A
    // hint request always gets the long intro.
    if (first_store_window_act == 0 && !fromHint) {
        audioPlayer->playSpeechList(list);
        return;
    }
    list.push_back("WV2_BN0362.ogg");
    list.push_back(HALF_SILENCE);
    // The tutorial line plays once per save: the flag is set before the list plays, so even a
    // stopped list will not repeat it.
    if (player != nullptr && player->tutorialsDone[Tutorials::CLOTHING_STORE_WINDOW] == 0) {
        player->tutorialsDone[Tutorials::CLOTHING_STORE_WINDOW] = 1;
        list.push_back("WV2_BN1549.ogg");
        list.push_back(HALF_SILENCE);
    }
    // Only the long intro is chained. When it completes, the buy button sparkles and a further
    // line plays.
    audioPlayer->playSpeechList(list, new StoreDelegate(this, &StoreState::storeWindowIntroAudioCallback));
    first_store_window_act = 0;
}

void StoreState::storeWindowIntroAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED || !sceneReady()) {
        return;
    }
    // Shirts, then hats, is checked. When neither is shown, the glasses window is used.
    StoreWindow* window = isShown(shirtsWindow.get())  ? shirtsWindow.get()
                          : isShown(hatsWindow.get()) ? hatsWindow.get()
                                                      : glassesWindow.get();
    if (window != nullptr) {
        window->sparkleBuyButton(true);
    }
    audioPlayer->playSpeech("WV2_BN0363.ogg", new StoreDelegate(this, &StoreState::blinkButtonCompleteCallback));
}

void StoreState::blinkButtonCompleteCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED || !sceneReady()) {
        return;
    }
    // Every built window stops its buy-button sparkle, whichever one was lit.
    for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, hatsWindow, glassesWindow}) {
        if (window) {
            window->sparkleBuyButton(false);
        }
    }
    // Clears tourPlaying at the end of the intro chain, whichever path led here.
    tourPlaying = false;
}

// ---- dressing ----

void StoreState::dress(Kind kind, const std::string& name)
{
    if (!puppy) {
        return;
    }
    // An empty or refused name removes the item of that kind. The empty check runs first, so
    // safeName is not called for an empty name.
    const bool off = name.empty() || !safeName(name);
    switch (kind) {
    case SHIRTS:
        if (off) {
            puppy->removeShirt();
        } else {
            // Shirts are a texture fetched by name, while hats and glasses are passed as model
            // names.
            puppy->setShirt(sceneManager.getTexture(name));
        }
        break;
    case HATS:
        if (off) {
            puppy->removeHat();
        } else {
            puppy->setHat(name);
        }
        break;
    case GLASSES:
        if (off) {
            puppy->removeGlasses();
        } else {
            puppy->setGlasses(name);
        }
        break;
    }
}

void StoreState::tryOn(Kind kind, const InventoryItem* item)
{
    // Locked or null items are not tried on.
    if (item == nullptr || !item->unlocked || !sceneReady() || !puppy) {
        return;
    }
    // Shirts are named by worldTexture; hats and glasses by worldModel.
    const std::string& name = kind == SHIRTS ? item->worldTexture : item->worldModel;
    if (!safeName(name)) {
        return;
    }
    dress(kind, name);
    // Random::next(9) indexes the nine-entry try-on table, and the pose plays on layer 1 over the
    // base idle.
    const int32_t pose = tryonclothes_idles[Random::next(9)];
    puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(pose), 1, tFixed::fromRaw(POSE_BLEND_RAW), 0.0f);
}

void StoreState::shirtsItemSelectedCallback(const InventoryItem* item)
{
    tryOn(SHIRTS, item);
}

void StoreState::hatsItemSelectedCallback(const InventoryItem* item)
{
    tryOn(HATS, item);
}

void StoreState::glassesItemSelectedCallback(const InventoryItem* item)
{
    tryOn(GLASSES, item);
}

void StoreState::bought(Kind kind, const InventoryItem* item)
{
    if (!sceneReady()) {
        return;
    }
    // The purchase is saved to the active slot only with a player and a safe name. onItemBought
    // still runs for a null item or a refused name.
    if (item != nullptr && player != nullptr) {
        const std::string& name = kind == SHIRTS ? item->worldTexture : item->worldModel;
        // An unsafe name is never worn, so it is not stored either.
        if (safeName(name)) {
            switch (kind) {
            case SHIRTS:
                player->setPuppyShirt(slot(), name);
                break;
            case HATS:
                player->setPuppyHat(slot(), name);
                break;
            case GLASSES:
                player->setPuppyGlasses(slot(), name);
                break;
            }
        }
    }
    onItemBought();
}

void StoreState::shirtsItemBoughtCallback(const InventoryItem* item)
{
    bought(SHIRTS, item);
}

void StoreState::hatsItemBoughtCallback(const InventoryItem* item)
{
    bought(HATS, item);
}

void StoreState::glassesItemBoughtCallback(const InventoryItem* item)
{
    bought(GLASSES, item);
}

void StoreState::refreshAllMoney()
{
    for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
        if (window) {
            window->refreshMoney();
        }
    }
}

void StoreState::onItemBought()
{
    if (!sceneReady()) {
        return;
    }
    audioPlayer->playWav("Bark_Sfx.wav", false);
    if (player != nullptr) {
        player->clothesBought += 1;
        // The fashion badge unlocks on the tenth purchase, when the count goes from 9 to 10.
        if (!player->hasBadge(BadgeName::FASHION_HOUND) && player->clothesBought > 9) {
            player->unlockBadge(BadgeName::FASHION_HOUND);
            showAchievementWindow(player->getBadgeName(BadgeName::FASHION_HOUND), false);
        }
        // This is checked after the fashion badge, so unlocking that badge can complete the set on
        // the same purchase.
        if (!player->hasBadge(BadgeName::PERFECT_SNORVEL) && player->hasAllBadges()) {
            player->unlockBadge(BadgeName::PERFECT_SNORVEL);
            showAchievementWindow(player->getBadgeName(BadgeName::PERFECT_SNORVEL), false);
        }
    }
    refreshAllMoney();
    // Flags the house menu that new clothes were bought.
    HouseMenu::new_clothes = 1;
}

// ---- closing and leaving ----

void StoreState::putSavedBack(Kind kind)
{
    // Without a player there is no saved outfit, so the item of this kind is removed.
    if (player == nullptr) {
        dress(kind, "");
        return;
    }
    const int s = slot();
    switch (kind) {
    case SHIRTS:
        // The saved entry of the active slot is read back. An empty text makes dress remove the
        // item.
        dress(kind, FixedText::get(player->puppyShirts[s]));
        break;
    case HATS:
        dress(kind, FixedText::get(player->puppyHats[s]));
        break;
    case GLASSES:
        dress(kind, FixedText::get(player->puppyGlasses[s]));
        break;
    }
}

void StoreState::onWindowExit()
{
    // The camera glides back to the store's fixed view, and input returns to the counters and
    // door.
    cameraGlide.moveCamera(CAMERA_EYE, CAMERA_TARGET, tFixed(200));
    uiManager.setActiveUIScene(sceneRoot, true);
}

void StoreState::shirtsExitCallback(const InventoryItem*)
{
    if (sceneReady()) {
        putSavedBack(SHIRTS);
        onWindowExit();
    }
}

void StoreState::hatsExitCallback(const InventoryItem*)
{
    if (sceneReady()) {
        putSavedBack(HATS);
        onWindowExit();
    }
}

void StoreState::glassesExitCallback(const InventoryItem*)
{
    if (sceneReady()) {
        putSavedBack(GLASSES);
        onWindowExit();
    }
}

void StoreState::doorsCallback(const UIEventArgs& args)
{
    if (!sceneReady()) {
        return;
    }
    // The door is not blocked by the tour. The state is popped when the door sound ends.
    leaveThroughShopDoor(args, doorButton.get(), *audioPlayer,
                         new StoreDelegate(this, &StoreState::doorsAudioCallback));
}

void StoreState::doorsAudioCallback(const AudioEventArgs&)
{
    // Any audio event, whether stopped or completed, pops unless the state has already exited.
    // This keeps a late callback from popping twice.
    if (!exited) {
        popGameState();
    }
}

void StoreState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    if (!sceneReady()) {
        return;
    }
    const uint32_t mask = buttons.buttonState;
    // Bit 0x100 pops the state; the rest of this record is still handled.
    if ((mask & 0x100) != 0) {
        popGameState();
    }
    if ((mask & 0x20) != 0) {
        StoreWindow* target = nullptr;
        for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
            // A window whose buy dialog is shown is not closed by bit 0x20. If no window
            // qualifies, the limit effect plays.
            if (isShown(window.get()) && !isShown(window->buyDialog.get())) {
                target = window.get();
                break;
            }
        }
        if (target != nullptr) {
            target->onExitPressed(UIEventArgs(0, 0, nullptr));
        } else {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        }
    }
    // Each developer bit is handled on its own, so holding both adds 10 and then takes 10. Without
    // developer mode, each set bit plays the limit sound instead.
    for (uint32_t bit : {DEVELOPER_MORE, DEVELOPER_LESS}) {
        if ((mask & bit) == 0) {
            continue;
        }
        if (player == nullptr || !player->developer) {
            audioPlayer->playSfx(std::string(LIMIT_SOUND));
            continue;
        }
        audioPlayer->playSfx(std::string("Coins_Found_Sfx.ogg"));
        player->addCoins(bit == DEVELOPER_MORE ? 10 : -10);
        refreshAllMoney();
    }
    if (StoreWindow* window = firstOpenWindow()) {
        // Scrolling reaches only the first open window in the order shirts, glasses, hats.
        if ((mask & 0x08) != 0) {
            window->scrollLeft();
        }
        if ((mask & 0x04) != 0) {
            window->scrollRight();
        }
    }
    // Any of the bits 0x01, 0x02 or 0x10 only plays the limit sound.
    if ((mask & 0x13) != 0) {
        audioPlayer->playSfx(std::string(LIMIT_SOUND));
    }
    // With no window open, the tour is replayed from step 1 after a quarter-second silence. With a
    // window open, the long window intro plays again.
    if ((mask & 0x200) != 0 && !tourPlaying) {
        if (firstOpenWindow() == nullptr) {
            introStep = 0;
            audioPlayer->playSpeechList({"quarter_second_silence.ogg"},
                                        new StoreDelegate(this, &StoreState::hintAudioCallback));
        } else {
            startStoreWindowIntro(WV2_STORE_SHIRTS, true);
        }
    }
}

} // namespace Tolvane
