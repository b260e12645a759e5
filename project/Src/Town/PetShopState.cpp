/*
 * Runs the pet shop scene: load() builds the room, the food, toy and door buttons, two hidden
 * catalogue windows, the player's puppy and hidden sparkle sprites, and begin() plays the
 * greeting. Everything after that is driven by callbacks: button releases open a window, audio
 * completions step the first-visit tour and the window introduction, and window events put a toy
 * in the puppy's mouth, record purchases and close the window. The two static flags and introStep
 * are shared by the tour, the counters and the button handler. Audio callbacks can arrive at any
 * time, so most handlers first check sceneReady().
 */
#include "Town/PetShopState.h"
#include "Town/ShopDoor.h"

#include "House/HouseMenu.h"
#include "Progress/BadgeName.h"
#include "Progress/ExitReason.h"
#include "Progress/FixedText.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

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

#include <cmath>
#include <string>
#include <vector>

namespace Tolvane {

namespace {

typedef AudioPlayer::AudioEvent::MethodDelegate<PetShopState> ShopDelegate;

const char* const ANIM2D = "anim2d";
const char* const SPARKLE_ANIMATION = "hintwhite";
const char* const MUSIC = "wv2_mus_AdoptApup.ogg";
const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const LIMIT_SOUND = "h_KROM_LimitSfx_6.ogg";
const char* const FOOD_LINE = "WV2_BN0348.ogg";
const char* const TOYS_LINE = "WV2_BN0349.ogg";
const char* const CHEW_CLIPS[] = {"from_chew", "chew_loop", "to_chew"};
const int32_t CHEW_SEQUENCE = 48;
const double PUPPY_TURN = 0.0523529052734375;

// Converts to 16.16 fixed point by scaling by 65536 and truncating toward zero, e.g. 0.5 becomes
// raw 32768.
tFixed fixedOf(double value)
{
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0));
}

// Same 16.16 scaling for each of the three coordinates, e.g. {215, 105, 0} becomes raw {14090240,
// 6881280, 0}.
Vector3<tFixed> pixelPlace(const float entry[3])
{
    return Vector3<tFixed>(tFixed::fromRaw(static_cast<int32_t>(entry[0] * 65536.0f)),
                           tFixed::fromRaw(static_cast<int32_t>(entry[1] * 65536.0f)),
                           tFixed::fromRaw(static_cast<int32_t>(entry[2] * 65536.0f)));
}

// The animation is restarted only when showing, so hiding leaves a sprite as it was and only
// changes its visibility.
void showSparkles(const std::list<CharacterPtr>& sparkles, bool shown)
{
    for (const CharacterPtr& sparkle : sparkles) {
        setShown(sparkle, shown);
        if (shown) {
            sparkle->playAnimation(SPARKLE_ANIMATION, RepeatType::OSCILLATE);
        }
    }
}

// A window with its buy dialog up must not be closed by the exit button; processButtonEvent checks
// this first.
bool dialogShowing(const StoreWindow& window)
{
    return isShown(window.buyDialog.get());
}

} // namespace

const float PetShopState::sparkle_food_locations[4][3] = {{215, 105, 0}, {270, 110, 0}, {220, 175, 0}, {265, 180, 0}};
const float PetShopState::sparkle_toy_locations[3][3] = {{150, 60, 0}, {200, 55, 0}, {250, 50, 0}};
const float PetShopState::sparkle_door_locations[2][3] = {{85, 130, 0}, {115, 130, 0}};
const Vector3<tFixed> PetShopState::PUPPY_POSITION(tFixed::fromRaw(static_cast<int32_t>(0xFFB3D647u)),
                                                   tFixed::fromRaw(static_cast<int32_t>(0xFFF6CEC0u)),
                                                   tFixed::fromRaw(0));
const Vector3<tFixed> PetShopState::CAMERA_EYE(tFixed::fromRaw(static_cast<int32_t>(0xFF8BF333u)),
                                               tFixed::fromRaw(static_cast<int32_t>(0xFF8BC51Eu)),
                                               tFixed::fromRaw(0x280000));
const Vector3<tFixed> PetShopState::CAMERA_TARGET(tFixed::fromRaw(0x6EF334), tFixed::fromRaw(0xAA1C29),
                                                  tFixed::fromRaw(0x1F122D));

uint8_t PetShopState::firstActivation = 1;
uint8_t PetShopState::first_store_window_act = 1;

// introStep starts at zero; playAudioIntroWithSparkles resets it before each tour anyway.
PetShopState::PetShopState() : introStep(0) {}

PetShopState::~PetShopState()
{
    toyModel.reset();
    puppy.reset();
    areaLog.reset();
    gameLog.reset();
    doorSparkles.clear();
    toySparkles.clear();
    foodSparkles.clear();
    toysWindow.reset();
    foodWindow.reset();
}

// Audio callbacks can still fire after exit() or before loading ends, and those handlers use
// audioPlayer, so each one checks this first.
bool PetShopState::sceneReady() const
{
    return isLoaded() && !exited && audioPlayer != nullptr;
}

// ---- lifecycle ----

void PetShopState::enter()
{
    // The logs exist before the base enter() runs, and exit() completes them in reverse order.
    gameLog.reset(new GameLogEvent("DE"));
    areaLog.reset(new GameAreaLogEvent("7"));
    SnorvelGameState::enter();
}

void PetShopState::load()
{
    sceneManager.addSceneInfo(ANIM2D);

    // A room file that cannot be loaded leaves the room out and loading carries on.
    if (NodePtr room = varrow_helper::loadStaticScene("varrow/food_store/petstore_WORLD.VR2")) {
        sceneRoot->addChild(room);
    }
    // A missing model leaves its counter with nothing to touch.
    SpatialPtr meshes[3];
    const char* const files[3] = {"varrow/food_store/petstore_FOOD.VR2", "varrow/food_store/petstore_TOYS.VR2",
                                  "varrow/food_store/petstore_DOOR.VR2"};
    for (int i = 0; i < 3; ++i) {
        if (boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile(files[i])) {
            meshes[i].reset(new DeformingMesh(file, ""));
        }
    }
    // When meshes[i] stayed null the button is still made with an empty spatial, so its release
    // handler and instruction sound stay wired.
    foodButton.reset(new Button(meshes[0], SpatialPtr(), SpatialPtr()));
    toysButton.reset(new Button(meshes[1], SpatialPtr(), SpatialPtr()));
    doorButton.reset(new Button(meshes[2], SpatialPtr(), SpatialPtr()));
    foodButton->instructionSound = "WV2_BN0345.ogg";
    toysButton->instructionSound = "WV2_BN0346.ogg";
    doorButton->instructionSound = "WV2_BN1354.ogg";
    foodButton->releaseEvent.add(this, &PetShopState::foodCallback);
    toysButton->releaseEvent.add(this, &PetShopState::toysCallback);
    doorButton->releaseEvent.add(this, &PetShopState::doorCallback);
    sceneRoot->addChild(foodButton);
    sceneRoot->addChild(toysButton);
    sceneRoot->addChild(doorButton);

    // Both windows start hidden and are filled from their JSON catalogue before their events are
    // hooked; openCounter shows them later.
    foodWindow.reset(new StoreWindow(&sceneManager, audioPlayer, StoreWindow::STORE_FOOD, &uiManager));
    setShown(foodWindow, false);
    foodWindow->addItemsFromJSON("data/food.json");
    foodWindow->updateVisibleButtons();
    foodWindow->exitEvent.add(this, &PetShopState::foodExitCallback);
    foodWindow->itemSelectedEvent.add(this, &PetShopState::foodItemSelectedCallback);
    foodWindow->itemBoughtEvent.add(this, &PetShopState::foodItemBoughtCallback);

    toysWindow.reset(new StoreWindow(&sceneManager, audioPlayer, StoreWindow::STORE_TOYS, &uiManager));
    setShown(toysWindow, false);
    toysWindow->addItemsFromJSON("data/toys.json");
    toysWindow->updateVisibleButtons();
    toysWindow->exitEvent.add(this, &PetShopState::toysExitCallback);
    toysWindow->itemSelectedEvent.add(this, &PetShopState::toysItemSelectedCallback);
    toysWindow->itemBoughtEvent.add(this, &PetShopState::toysItemBoughtCallback);

    uiRoot->addChild(toysWindow);
    uiRoot->addChild(foodWindow);

    if (player != nullptr) {
        int slot = player->activeSlot;
        // An out-of-range slot falls back to the first one, e.g. activeSlot 5 or -1 loads slot 0.
        if (slot < 0 || slot > 2) {
            slot = 0;
        }
        puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, slot, true, false, nullptr);
    }
    if (puppy) {
        puppy->setPosition(PUPPY_POSITION.x, PUPPY_POSITION.y, PUPPY_POSITION.z);
        puppy->setRotation(Quaternion<tFixed>(fixedOf(std::cos(PUPPY_TURN)), tFixed::fromRaw(0), tFixed::fromRaw(0),
                                              fixedOf(std::sin(PUPPY_TURN))));
        puppy->addAnimation("idle2");
        puppy->pushAnimation("idle2", 0, tFixed::fromRaw(0), 1.0f);
        // The chew sequence is registered here so that toysItemSelectedCallback can push it later
        // without adding it again.
        puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(CHEW_SEQUENCE));
        sceneRoot->addChild(puppy);
    }

    if (camera) {
        Vector3<tFixed> eye, target, up;
        // Only the up vector is read back, so the camera keeps its own up while eye and target are
        // replaced.
        camera->getLookAt(eye, target, up);
        camera->setLookAt(CAMERA_EYE, CAMERA_TARGET, up);
    }
    uiManager.setActiveUIScene(sceneRoot, true);

    // Each table pairs a location array with its row count and its sparkle list; the counts 4, 3
    // and 2 must match the static arrays' rows.
    struct Table {
        const float (*entries)[3];
        int count;
        std::list<CharacterPtr>* list;
    };
    const Table tables[3] = {{sparkle_food_locations, 4, &foodSparkles},
                             {sparkle_toy_locations, 3, &toySparkles},
                             {sparkle_door_locations, 2, &doorSparkles}};
    for (const Table& table : tables) {
        for (int i = 0; i < table.count; ++i) {
            // A sparkle that cannot be made is left out.
            CharacterPtr sparkle = sceneManager.getCharacter(ANIM2D);
            if (sparkle) {
                setShown(sparkle, false);
                sparkle->setPosition(pixelPlace(table.entries[i]));
                table.list->push_back(sparkle);
            }
        }
    }
    // A second pass attaches the sprites to uiRoot only after every list has been filled.
    for (const Table& table : tables) {
        for (const CharacterPtr& sparkle : *table.list) {
            uiRoot->addChild(sparkle);
        }
    }
    SnorvelGameState::load();
}

void PetShopState::begin()
{
    if (audioPlayer != nullptr) {
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic(MUSIC, true);
        std::vector<std::string> greeting = {"WV2_BN1352.ogg"};
        // A player with no money hears a second line after half a second of silence.
        if (player != nullptr && player->money == 0) {
            greeting.push_back(HALF_SILENCE);
            greeting.push_back("WV2_BN1353.ogg");
        }
        audioPlayer->playSpeechList(greeting, new ShopDelegate(this, &PetShopState::introAudioCallback));
    }
    // On the first visit touches stay off until the tour's last step turns them back on.
    if (firstActivation != 0) {
        uiManager.touchEnabled = false;
    }
    SnorvelGameState::begin();
}

void PetShopState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void PetShopState::exit()
{
    completeAndRelease(areaLog);
    completeAndRelease(gameLog);
    SnorvelGameState::exit();
}

// ---- greeting and tour ----

void PetShopState::introAudioCallback(const AudioEventArgs& args)
{
    // Only a completed greeting starts the tour; the flag is cleared once the tour starts, so
    // later visits in this run skip it.
    if (firstActivation != 0 && args.kind == AudioEventArgs::COMPLETED && sceneReady()) {
        playAudioIntroWithSparkles();
        firstActivation = 0;
    }
}

// Reused by processButtonEvent to replay the tour; the half second of silence gives the first
// completion that moves to step 1.
void PetShopState::playAudioIntroWithSparkles()
{
    introStep = 0;
    audioPlayer->playSpeechList({HALF_SILENCE}, new ShopDelegate(this, &PetShopState::introAudioWithSparklesCallback));
}

// Each completed clip advances introStep: 1 shows the food sparkles with the food line, 2 the
// toys, 3 the door, and 4 hides the last sparkles and turns touches on. A stopped clip hides every
// sparkle and leaves introStep where it was.
void PetShopState::introAudioWithSparklesCallback(const AudioEventArgs& args)
{
    if (!sceneReady()) {
        return;
    }
    if (args.kind == AudioEventArgs::STOPPED) {
        showSparkles(foodSparkles, false);
        showSparkles(toySparkles, false);
        showSparkles(doorSparkles, false);
        return;
    }
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    ++introStep;
    switch (introStep) {
    case 1:
        audioPlayer->playSpeechList({"WV2_BN0345.ogg", HALF_SILENCE},
                                    new ShopDelegate(this, &PetShopState::introAudioWithSparklesCallback));
        showSparkles(foodSparkles, true);
        break;
    case 2:
        audioPlayer->playSpeechList({"WV2_BN0346.ogg", HALF_SILENCE},
                                    new ShopDelegate(this, &PetShopState::introAudioWithSparklesCallback));
        showSparkles(foodSparkles, false);
        showSparkles(toySparkles, true);
        break;
    case 3:
        audioPlayer->playSpeechList({"WV2_BN1354.ogg", HALF_SILENCE},
                                    new ShopDelegate(this, &PetShopState::introAudioWithSparklesCallback));
        showSparkles(toySparkles, false);
        showSparkles(doorSparkles, true);
        break;
    default:
        showSparkles(doorSparkles, false);
        uiManager.touchEnabled = true;
        // With the tour heard, the counters give their short select line and not the full window
        // introduction.
        first_store_window_act = 0;
        break;
    }
}

// ---- counters and windows ----

StoreWindow* PetShopState::openWindow() const
{
    // When both windows are shown the food window is returned.
    if (isShown(foodWindow.get())) {
        return foodWindow.get();
    }
    if (isShown(toysWindow.get())) {
        return toysWindow.get();
    }
    return nullptr;
}

void PetShopState::openCounter(const boost::shared_ptr<StoreWindow>& window, const char* line, Tutorials::Type type)
{
    if (!sceneReady() || !window) {
        return;
    }
    setShown(window, true);
    // The window becomes the active UI scene, so touches go to it until an exit callback gives the
    // room back.
    uiManager.setActiveUIScene(window, false);
    // The first counter opened while the flag is still set gets the full introduction, and the
    // flag is then cleared for both counters.
    if (first_store_window_act == 0) {
        audioPlayer->playSpeechList({SELECT_SOUND, line});
    } else {
        startStoreWindowIntro(type);
        first_store_window_act = 0;
    }
}

void PetShopState::foodCallback(const UIEventArgs&)
{
    openCounter(foodWindow, FOOD_LINE, Tutorials::PET_SHOP_FOOD_WINDOW);
}

void PetShopState::toysCallback(const UIEventArgs&)
{
    openCounter(toysWindow, TOYS_LINE, Tutorials::PET_SHOP_TOYS_WINDOW);
}

void PetShopState::startStoreWindowIntro(Tutorials::Type type)
{
    if (!sceneReady()) {
        return;
    }
    const bool toys = type == Tutorials::PET_SHOP_TOYS_WINDOW;
    // The base list is the select sound, the counter's line, a pause and one more line; the extra
    // tutorial line is added only once per profile per window.
    std::vector<std::string> list = {SELECT_SOUND, toys ? TOYS_LINE : FOOD_LINE, HALF_SILENCE, "WV2_BN0362.ogg"};
    if (player != nullptr) {
        if (toys && player->tutorialsDone[Tutorials::PET_SHOP_TOYS_WINDOW] == 0) {
            player->tutorialsDone[Tutorials::PET_SHOP_TOYS_WINDOW] = 1;
            list.push_back(HALF_SILENCE);
            list.push_back("WV2_BN1550.ogg");
        } else if (type == Tutorials::PET_SHOP_FOOD_WINDOW &&
                   player->tutorialsDone[Tutorials::PET_SHOP_FOOD_WINDOW] == 0) {
            player->tutorialsDone[Tutorials::PET_SHOP_FOOD_WINDOW] = 1;
            list.push_back(HALF_SILENCE);
            list.push_back("WV2_BN1551.ogg");
        }
    }
    audioPlayer->playSpeechList(list, new ShopDelegate(this, &PetShopState::storeWindowIntroAudioCallback));
}

void PetShopState::storeWindowIntroAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED || !sceneReady()) {
        return;
    }
    // Prefers the toy window when it is shown, otherwise the food window.
    StoreWindow* window = isShown(toysWindow.get()) ? toysWindow.get() : foodWindow.get();
    if (window != nullptr) {
        window->sparkleBuyButton(true);
    }
    // The buy button keeps sparkling while this line plays; its completion turns the sparkle off
    // on both windows.
    audioPlayer->playSpeech("WV2_BN0363.ogg", new ShopDelegate(this, &PetShopState::blinkButtonCompleteCallback));
}

void PetShopState::blinkButtonCompleteCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED || !sceneReady()) {
        return;
    }
    if (toysWindow) {
        toysWindow->sparkleBuyButton(false);
    }
    if (foodWindow) {
        foodWindow->sparkleBuyButton(false);
    }
}

// ---- toys on the puppy ----

void PetShopState::dropToy()
{
    if (!toyModel) {
        return;
    }
    if (puppy) {
        puppy->detachToy(NodePtr());
    }
    // The model is hidden by its cull mode before being released, in case the scene still holds
    // it.
    toyModel->cullMode = CullingMode::ALWAYS;
    toyModel.reset();
}

void PetShopState::foodItemSelectedCallback(const InventoryItem*) {}

void PetShopState::toysItemSelectedCallback(const InventoryItem* item)
{
    if (item == nullptr || !item->unlocked || !sceneReady() || !puppy) {
        return;
    }
    // The old toy comes off first, so a toy that cannot be loaded leaves none behind.
    dropToy();
    // "varrow/" + a relative name without ".." (the loader's checked join).
    const std::string file = "varrow/" + item->worldModel;
    // The name is rejected when empty, when the scene-name check fails, or when it starts with a
    // slash or backslash.
    if (item->worldModel.empty() || !varrow_helper::isSafeSceneName(item->worldModel) ||
        item->worldModel[0] == '/' || item->worldModel[0] == '\\') {
        return;
    }
    boost::shared_ptr<varrow_file> model = varrow_helper::openSceneFile(file);
    if (!model) {
        return;
    }
    toyModel.reset(new DeformingMesh(model, ""));
    const std::string top = puppy->getBodyTopClipName();
    bool chewing = false;
    // The chew sequence is restarted only when the body's top clip is none of the chew clips, e.g.
    // a top clip of "chew_loop" leaves it running.
    for (const char* clip : CHEW_CLIPS) {
        chewing = chewing || top == clip;
    }
    if (!chewing) {
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(CHEW_SEQUENCE), 1, tFixed(1), 0.0f);
    }
    puppy->setToy(toyModel);
}

// ---- buying ----

void PetShopState::boughtSomething()
{
    if (toysWindow) {
        toysWindow->refreshMoney();
    }
    if (foodWindow) {
        foodWindow->refreshMoney();
    }
}

void PetShopState::foodItemBoughtCallback(const InventoryItem*)
{
    if (!sceneReady()) {
        return;
    }
    audioPlayer->playWav("Bark_Sfx.wav", false);
    if (player != nullptr) {
        player->newFoodBought = 1;
    }
    boughtSomething();
    // The static house flag is set as well as the player's own flag.
    HouseMenu::new_food = 1;
}

void PetShopState::toysItemBoughtCallback(const InventoryItem*)
{
    if (!sceneReady()) {
        return;
    }
    audioPlayer->playWav("Bark_Sfx.wav", false);
    if (player != nullptr) {
        // The count goes up before the check, so the collector badge comes with the tenth toy
        // bought when the count starts at zero.
        player->toysBought += 1;
        player->newToyBought = 1;
        if (!player->hasBadge(BadgeName::TOY_COLLECTOR) && player->toysBought > 9) {
            player->unlockBadge(BadgeName::TOY_COLLECTOR);
            showAchievementWindow(player->getBadgeName(BadgeName::TOY_COLLECTOR), false);
        }
        // Checked after the collector badge, so a purchase that unlocks that badge can also
        // complete the set.
        if (!player->hasBadge(BadgeName::PERFECT_SNORVEL) && player->hasAllBadges()) {
            player->unlockBadge(BadgeName::PERFECT_SNORVEL);
            showAchievementWindow(player->getBadgeName(BadgeName::PERFECT_SNORVEL), false);
        }
    }
    boughtSomething();
    HouseMenu::new_toy = 1;
}

// ---- closing and leaving ----

void PetShopState::foodExitCallback(const InventoryItem*)
{
    if (sceneReady()) {
        uiManager.setActiveUIScene(sceneRoot, true);
    }
}

// Closing the toy window takes the toy out of the puppy's mouth; closing the food window leaves
// the puppy alone.
void PetShopState::toysExitCallback(const InventoryItem*)
{
    if (sceneReady()) {
        dropToy();
        uiManager.setActiveUIScene(sceneRoot, true);
    }
}

void PetShopState::doorCallback(const UIEventArgs& args)
{
    if (!sceneReady()) {
        return;
    }
    // The dereference relies on sceneReady() having checked audioPlayer.
    leaveThroughShopDoor(args, doorButton.get(), *audioPlayer,
                         new ShopDelegate(this, &PetShopState::doorsAudioCallback));
}

void PetShopState::doorsAudioCallback(const AudioEventArgs&)
{
    // Any kind of audio event leaves the shop, unless the state has already exited.
    if (!exited) {
        popGameState();
    }
}

void PetShopState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    if (!sceneReady()) {
        return;
    }
    // With no window open, any of the low eight bits gives the limit sound and bit 0x200 replays
    // the tour once it has been heard; with a window open, 0x20 closes a window with no buy
    // dialog, 0x08 and 0x04 scroll, and 0x200 replays that window's introduction.
    const uint32_t mask = buttons.buttonState;
    if ((mask & 0x100) != 0) {
        popGameState();
    }
    StoreWindow* window = openWindow();
    if (window == nullptr) {
        if ((mask & 0xFF) != 0) {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        }
        if ((mask & 0x200) != 0) {
            if (first_store_window_act == 0) {
                playAudioIntroWithSparkles();
            } else {
                audioPlayer->playSfx(BaseAudio::LIMIT);
            }
        }
        return;
    }
    if ((mask & 0x20) != 0) {
        if (isShown(foodWindow.get()) && !dialogShowing(*foodWindow)) {
            foodWindow->onExitPressed(UIEventArgs(0, 0, nullptr));
        } else if (isShown(toysWindow.get()) && !dialogShowing(*toysWindow)) {
            toysWindow->onExitPressed(UIEventArgs(0, 0, nullptr));
        }
    }
    if ((mask & 0x08) != 0) {
        window->scrollLeft();
    }
    if ((mask & 0x04) != 0) {
        window->scrollRight();
    }
    // 0xD3 holds none of the exit and scroll bits 0x20, 0x08 and 0x04, so those bits never give
    // the limit sound.
    if ((mask & 0xD3) != 0) {
        audioPlayer->playSfx(std::string(LIMIT_SOUND));
    }
    if ((mask & 0x200) != 0) {
        if (isShown(toysWindow.get())) {
            startStoreWindowIntro(Tutorials::PET_SHOP_TOYS_WINDOW);
        } else if (isShown(foodWindow.get())) {
            startStoreWindowIntro(Tutorials::PET_SHOP_FOOD_WINDOW);
        }
    }
}

} // namespace Tolvane
