/*
 * Runs the dress-up closet scene. load builds the room, the active puppy, four touchable objects,
 * three catalogue windows and five sparkles. begin starts the music and a two-step spoken
 * introduction, and the last step of that introduction clears the static firstActivation lock.
 * While the lock is set, the door, the windows and the leave and replay inputs are refused.
 * Touching clothes, hats or glasses opens the matching StoreWindow, whose events go through tryOn,
 * dress, confirm and putSavedBack; these read and write the outfit saved on the player for
 * dressedSlot(). Each audio callback and room-button callback checks sceneReady() first, so one
 * that arrives after exit does nothing.
 */
#include "House/ClosetState.h"

#include "House/HouseMenu.h"
#include "Progress/ClosetItemDownload.h"
#include "Progress/ExitReason.h"
#include "Progress/FixedText.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/SnorvelPlayer.h"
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
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>

#include <KavoInputTypes.h>

#include <cmath>
#include <vector>

namespace Tolvane {

namespace {

// Audio completion delegates that call back into a ClosetState member; each speech list below
// hands a new one to the audio player.
typedef AudioPlayer::AudioEvent::MethodDelegate<ClosetState> ClosetDelegate;

// Scene info name that load registers before it fetches the sparkle characters by the same name.
const char* const ANIM2D = "anim2d";
const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const INTRO_LINE = "WV2_BN0756.ogg";
const char* const SPARKLE_LINE = "WV2_BN0754.ogg";
const char* const OK_BUTTON_LINE = "WV2_BN0488.ogg";
const char* const HALF_SILENCE = "half_second_silence.ogg";
const char* const MUSIC = "wv2_mus_PuppyHouse.ogg";
const char* const HIGHLIGHT = "store_menu/store_box_highlight.png";
const char* const SPARKLE_ANIMATION = "hintwhite";
// The half angle of the puppy's 45 degree turn (pi / 8 in 16.16).
const int32_t HALF_TURN_RAW = 0x6487;
// Resting sequence pushed on the puppy at load; each try-on reaction is pushed over it.
const int32_t IDLE = 5;
const int32_t REACTION_BLEND_RAW = 26214; // 0.4 s
// Speed handed to cameraGlide when a window closes.
const int32_t GLIDE_SPEED = 200;
// Size of the saved outfit fields; confirm stores a name only when it is at most 127 characters.
const std::size_t OUTFIT_FIELD = 128;

// Treats a stopped speech like a finished one, so the introduction chain goes on even when its
// speech is cut off.
bool ended(const AudioEventArgs& args)
{
    return args.kind == AudioEventArgs::COMPLETED || args.kind == AudioEventArgs::STOPPED;
}

// Counts only a natural end. The window introduction steps use this, so stopping their speech, as
// openWindow does, ends that chain.
bool completed(const AudioEventArgs& args)
{
    return args.kind == AudioEventArgs::COMPLETED;
}

// 16.16 of a float, truncated toward zero.
tFixed fixedOf(float value)
{
    // Example: 235.0f becomes raw 15400960, and -0.5f becomes -32768.
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0f));
}

tFixed fixedOf(double value)
{
    // Double overload, used for the cos and sin results in load.
    return tFixed::fromRaw(static_cast<int32_t>(value * 65536.0));
}

// A name from a download is used only inside its folder.
bool usable(const std::string& name)
{
    // An empty name means the part is absent and passes; any other name must pass
    // ContentSearch::isSafeName.
    return name.empty() || ContentSearch::isSafeName(name);
}

} // namespace

// Handed to the puppy as its random idles in load.
const int32_t ClosetState::random_idles[5] = {3, 34, 38, 40, 39};
// Positions of the five sparkles, one row each, in the same order as sparkles[]; z stays 0.
const float ClosetState::sparkle_locations[5][3] = {
    {235, 85, 0}, {170, 28, 0}, {240, 12, 0}, {230, 172, 0}, {75, 168, 0}};
// Reactions registered in load; tryOn picks one of them each time a tile is tried on.
const int32_t ClosetState::tryonclothes_idles[9] = {4, 45, 1, 41, 7, 46, 20, 54, 24};
// Indexed by Category, so the order must stay shirts, hats, glasses.
const char* const ClosetState::OPENING_LINES[3] = {"WV2_BN0357.ogg", "WV2_BN0360.ogg", "WV2_BN0361.ogg"};
// Camera eye and target that load sets and that onWindowExit glides back to.
const Vector3<tFixed> ClosetState::VIEW_EYE(tFixed(74), tFixed(-182), tFixed(49));
const Vector3<tFixed> ClosetState::VIEW_TARGET(tFixed(52), tFixed(170), tFixed(-25));

// Static, so the lock outlives this state: once the introduction ends it stays 0 for later visits
// in the same run.
uint8_t ClosetState::firstActivation = 1;
// Cleared by windowOpenedCallback the first time a window's opening speech completes, so the
// window introduction plays once per run.
uint8_t ClosetState::first_store_window_act = 1;

ClosetState::ClosetState() {}

// Releases the members in reverse declaration order.
ClosetState::~ClosetState()
{
    areaLog.reset();
    gameLog.reset();
    for (int i = 4; i >= 0; --i) {
        sparkles[i].reset();
    }
    hatsWindow.reset();
    glassesWindow.reset();
    shirtsWindow.reset();
    puppy.reset();
}

bool ClosetState::sceneReady() const
{
    // False before loading finishes and once exited is set, which turns late callbacks into
    // no-ops.
    return isLoaded() && !exited;
}

int ClosetState::dressedSlot() const
{
    // Without a player, the first slot is dressed.
    if (player == nullptr) {
        return 0;
    }
    const int32_t active = player->activeSlot;
    // Only slots 0 to 2 exist; any other value falls back to 0.
    if (active < 0 || active > 2) {
        return 0;
    }
    // Example: an active slot 2 whose name reads "+++" dresses slot 0, while a named slot 2
    // dresses slot 2.
    const std::string name = FixedText::get(player->puppyNames[active]);
    // An active slot without a puppy means the first slot.
    return name.empty() || name == "+++" ? 0 : active;
}

// ---- lifecycle ----

void ClosetState::enter()
{
    // The log events are created before the base enter and are completed in exit.
    gameLog.reset(new GameLogEvent("DE"));
    areaLog.reset(new GameAreaLogEvent("6"));
    SnorvelGameState::enter();
}

void ClosetState::load()
{
    // Registered first so that getCharacter(ANIM2D) further down can find the sparkle character.
    sceneManager.addSceneInfo(ANIM2D);

    // The random idles are converted to the animation type that getPlayerPuppy takes.
    std::vector<PuppyAnimSeqType> idles;
    for (int32_t sequence : random_idles) {
        idles.push_back(static_cast<PuppyAnimSeqType>(sequence));
    }
    if (player != nullptr) {
        // Loads the puppy for dressedSlot(), so it appears wearing the outfit saved for that slot.
        puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, dressedSlot(), true, false, &idles);
    }
    if (puppy) {
        // HALF_TURN_RAW converted back to radians; the rotation quaternion is built from the
        // cosine and sine of this half angle.
        const double half = static_cast<double>(HALF_TURN_RAW) / 65536.0;
        puppy->setRotation(
            Quaternion<tFixed>(fixedOf(std::cos(half)), tFixed::fromRaw(0), tFixed::fromRaw(0), fixedOf(std::sin(half))));
        puppy->setPosition(tFixed::fromRaw(2506530), tFixed::fromRaw(-6323725), tFixed::fromRaw(0));
        sceneRoot->addChild(puppy);
        // The idle is registered and then pushed with no blend, so the puppy starts at rest.
        puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(IDLE));
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(IDLE), 0, tFixed::fromRaw(0), 0.0f);
        // Each try-on reaction is registered now so that tryOn can push any of them later.
        for (int32_t sequence : tryonclothes_idles) {
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
        }
    }

    // The room is decoration only; if it fails to load, the state goes on without it.
    if (NodePtr room = varrow_helper::loadStaticScene("varrow/closet/room.VR2")) {
        sceneRoot->addChild(room);
    }

    // A missing model leaves its button without anything to touch.
    SpatialPtr clothesMesh, doorMesh;
    // Clothes and door are deforming meshes opened from their files, while glasses and hats load
    // as static scenes.
    if (boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile("varrow/closet/clothes.VR2")) {
        clothesMesh.reset(new DeformingMesh(file, ""));
    }
    if (boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile("varrow/closet/door.VR2")) {
        doorMesh.reset(new DeformingMesh(file, ""));
    }
    SpatialPtr glassesScene = varrow_helper::loadStaticScene("varrow/closet/glasses.VR2");
    SpatialPtr hatsScene = varrow_helper::loadStaticScene("varrow/closet/hats.VR2");
    ButtonPtr clothesButton(new Button(clothesMesh, SpatialPtr(), SpatialPtr()));
    ButtonPtr doorButton(new Button(doorMesh, SpatialPtr(), SpatialPtr()));
    ButtonPtr glassesButton(new Button(glassesScene, SpatialPtr(), SpatialPtr()));
    ButtonPtr hatsButton(new Button(hatsScene, SpatialPtr(), SpatialPtr()));
    clothesButton->releaseEvent.add(this, &ClosetState::clothesCallback);
    doorButton->releaseEvent.add(this, &ClosetState::doorCallback);
    glassesButton->releaseEvent.add(this, &ClosetState::glassesCallback);
    hatsButton->releaseEvent.add(this, &ClosetState::hatsCallback);
    for (const ButtonPtr& button : {clothesButton, doorButton, glassesButton, hatsButton}) {
        sceneRoot->addChild(button);
    }

    // The three windows share the closet flag and differ only in their category flag.
    shirtsWindow.reset(new StoreWindow(&sceneManager, audioPlayer,
                                       StoreWindow::STORE_CLOSET | StoreWindow::STORE_SHIRTS, &uiManager));
    glassesWindow.reset(new StoreWindow(&sceneManager, audioPlayer,
                                        StoreWindow::STORE_CLOSET | StoreWindow::STORE_GLASSES, &uiManager));
    hatsWindow.reset(
        new StoreWindow(&sceneManager, audioPlayer, StoreWindow::STORE_CLOSET | StoreWindow::STORE_HATS, &uiManager));
    // Catalogue tiles come first, downloaded tiles are appended after them, and only then are the
    // visible buttons computed.
    shirtsWindow->addItemsFromJSON("data/shirts.json");
    glassesWindow->addItemsFromJSON("data/glasses.json");
    hatsWindow->addItemsFromJSON("data/hats.json");

    if (player != nullptr) {
        addDownloadedItems(shirtsWindow, player->downloadedShirts);
        addDownloadedItems(glassesWindow, player->downloadedGlasses);
        addDownloadedItems(hatsWindow, player->downloadedHats);
    }
    shirtsWindow->updateVisibleButtons();
    glassesWindow->updateVisibleButtons();
    hatsWindow->updateVisibleButtons();

    // Each window drives four events: selecting tries an item on, removing takes it off, buying
    // stores it through confirm, and exit puts the saved item back.
    shirtsWindow->itemBoughtEvent.add(this, &ClosetState::shirtsDoneCallback);
    shirtsWindow->exitEvent.add(this, &ClosetState::shirtsExitCallback);
    shirtsWindow->itemSelectedEvent.add(this, &ClosetState::shirtsItemSelectedCallback);
    shirtsWindow->itemRemovedEvent.add(this, &ClosetState::shirtsRemovedCallback);
    glassesWindow->itemBoughtEvent.add(this, &ClosetState::glassesDoneCallback);
    glassesWindow->exitEvent.add(this, &ClosetState::glassesExitCallback);
    glassesWindow->itemSelectedEvent.add(this, &ClosetState::glassesItemSelectedCallback);
    glassesWindow->itemRemovedEvent.add(this, &ClosetState::glassesRemovedCallback);
    hatsWindow->itemBoughtEvent.add(this, &ClosetState::hatsDoneCallback);
    hatsWindow->exitEvent.add(this, &ClosetState::hatsExitCallback);
    hatsWindow->itemSelectedEvent.add(this, &ClosetState::hatsItemSelectedCallback);
    hatsWindow->itemRemovedEvent.add(this, &ClosetState::hatsRemovedCallback);

    // The windows start hidden under uiRoot; openWindow shows one.
    for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
        setShown(window, false);
        uiRoot->addChild(window);
    }

    // Each sparkle is a separate character fetched from ANIM2D; a failed fetch leaves that entry
    // null, and the later loops skip it.
    for (int i = 0; i < 5; ++i) {
        sparkles[i] = sceneManager.getCharacter(ANIM2D);
        if (sparkles[i]) {
            setShown(sparkles[i], false);
            sparkles[i]->setPosition(Vector3<tFixed>(fixedOf(sparkle_locations[i][0]), fixedOf(sparkle_locations[i][1]),
                                                     fixedOf(sparkle_locations[i][2])));
        }
    }
    for (const boost::shared_ptr<Character>& sparkle : sparkles) {
        if (sparkle) {
            uiRoot->addChild(sparkle);
        }
    }

    // Only eye and target change; the camera's current up vector is kept.
    if (camera) {
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        camera->setLookAt(VIEW_EYE, VIEW_TARGET, up);
    }
    // The room is the active UI scene until a window opens.
    uiManager.setActiveUIScene(sceneRoot, true);
    SnorvelGameState::load();
}

void ClosetState::begin()
{
    if (audioPlayer != nullptr) {
        // Music plays looped at volume 60. Then the introduction line and a half second of silence
        // play, and their end runs audioIntroFinishedCallback1.
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic(MUSIC, true);
        audioPlayer->playSpeechList({INTRO_LINE, HALF_SILENCE},
                                    new ClosetDelegate(this, &ClosetState::audioIntroFinishedCallback1));
    }
    SnorvelGameState::begin();
}

void ClosetState::update(unsigned int now)
{
    SnorvelGameState::update(now);
}

void ClosetState::exit()
{
    // The sparkles are released here; the windows and the puppy stay until the destructor.
    for (boost::shared_ptr<Character>& sparkle : sparkles) {
        sparkle.reset();
    }
    completeAndRelease(areaLog);
    completeAndRelease(gameLog);
    SnorvelGameState::exit();
}

// ---- introduction, door and buttons ----

void ClosetState::showSparkles(bool shown)
{
    // Null sparkles are skipped. Showing a sparkle restarts its looping animation, and hiding it
    // only hides it.
    for (const boost::shared_ptr<Character>& sparkle : sparkles) {
        if (!sparkle) {
            continue;
        }
        setShown(sparkle, shown);
        if (shown) {
            sparkle->playAnimation(SPARKLE_ANIMATION, RepeatType::WRAP);
        }
    }
}

void ClosetState::audioIntroFinishedCallback1(const AudioEventArgs& args)
{
    // Step one: when the introduction ends, plays the sparkle line and shows the sparkles.
    if (!ended(args) || !sceneReady()) {
        return;
    }
    audioPlayer->playSpeechList({SPARKLE_LINE}, new ClosetDelegate(this, &ClosetState::audioIntroFinishedCallback2));
    showSparkles(true);
}

void ClosetState::audioIntroFinishedCallback2(const AudioEventArgs& args)
{
    if (!ended(args) || !sceneReady()) {
        return;
    }
    // Step two lifts the lock. If the scene exited before this point, the lock stays set and the
    // next visit's begin replays the whole introduction.
    firstActivation = 0;
    showSparkles(false);
}

void ClosetState::doorCallback(const UIEventArgs&)
{
    // Refuses silently while locked, unlike the buttons in processButtonEvent, which play the
    // limit sound.
    if (firstActivation != 0 || !sceneReady()) {
        return;
    }
    popGameState();
}

StoreWindow* ClosetState::shownWindow() const
{
    // Returns the first shown window in this order.
    for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
        if (isShown(window.get())) {
            return window.get();
        }
    }
    return nullptr;
}

void ClosetState::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    // Each bit of buttonState is handled on its own, so one event can trigger several of the
    // actions below, in this order.
    if (!sceneReady() || audioPlayer == nullptr) {
        return;
    }
    const uint32_t state = buttons.buttonState;
    const bool locked = firstActivation != 0;
    // Any of bits 0x10, 0x40 or 0x80 only plays the limit sound.
    if ((state & 0xd0) != 0) {
        audioPlayer->playSfx(BaseAudio::LIMIT);
    }
    // While locked, bit 0x20 does nothing. Otherwise it exits the shown window as if its exit
    // button were pressed, or plays the limit sound when no window is shown.
    if ((state & 0x20) != 0 && !locked) {
        if (StoreWindow* window = shownWindow()) {
            window->onExitPressed(UIEventArgs(0, 0, nullptr));
        } else {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        }
    }
    if ((state & 0x100) != 0) {
        if (locked) {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        } else {
            popGameState();
        }
    }
    // Cuts off any speech and replays the introduction line alone, with no callback, so the
    // introduction chain does not restart.
    if ((state & 0x200) != 0) {
        if (locked) {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        } else {
            audioPlayer->stopSpeech();
            audioPlayer->playSpeech(INTRO_LINE);
        }
    }
    // Scrolling ignores the lock, but a window can only be shown after the lock is lifted.
    if ((state & 0x8) != 0) {
        if (StoreWindow* window = shownWindow()) {
            window->scrollLeft();
        }
    }
    if ((state & 0x4) != 0) {
        if (StoreWindow* window = shownWindow()) {
            window->scrollRight();
        }
    }
}

// ---- the windows ----

void ClosetState::openWindow(const boost::shared_ptr<StoreWindow>& window, const char* line)
{
    // A null window, the lock or an exited scene makes the touch do nothing.
    if (firstActivation != 0 || !sceneReady() || !window) {
        return;
    }
    // The select sound and the category's opening line play as one speech list.
    const std::vector<std::string> list = {SELECT_SOUND, line};
    setShown(window, true);
    // The window takes UI input until onWindowExit hands it back to the room.
    uiManager.setActiveUIScene(window, false);
    // Stopping speech here cuts off any window introduction still running; its callbacks then see
    // STOPPED and end the chain.
    audioPlayer->stopSpeech();
    audioPlayer->playSpeechList(list, new ClosetDelegate(this, &ClosetState::windowOpenedCallback));
}

void ClosetState::clothesCallback(const UIEventArgs&)
{
    openWindow(shirtsWindow, OPENING_LINES[SHIRTS]);
}

void ClosetState::hatsCallback(const UIEventArgs&)
{
    openWindow(hatsWindow, OPENING_LINES[HATS]);
}

void ClosetState::glassesCallback(const UIEventArgs&)
{
    openWindow(glassesWindow, OPENING_LINES[GLASSES]);
}

void ClosetState::windowOpenedCallback(const AudioEventArgs& args)
{
    // Runs only after the first natural end of an opening list in a run.
    if (!completed(args) || !sceneReady() || first_store_window_act != 1) {
        return;
    }
    startWindowIntro();
    // Cleared after the introduction starts, so later openings go straight to browsing.
    first_store_window_act = 0;
}

void ClosetState::startWindowIntro()
{
    // Two lines with a second of silence between them; their completion leads to the OK-button
    // line.
    const std::vector<std::string> list = {"WV2_BN0487.ogg", "one_second_silence.ogg", "WV2_BN1549.ogg"};
    audioPlayer->stopSpeech();
    audioPlayer->playSpeechList(list, new ClosetDelegate(this, &ClosetState::windowIntroAudioCallback));
}

void ClosetState::windowIntroAudioCallback(const AudioEventArgs& args)
{
    if (!completed(args) || !sceneReady()) {
        return;
    }
    // The buy button sparkles on the shown window, or on the hats window if none is shown.
    StoreWindow* window = shownWindow();
    if (window == nullptr) {
        window = hatsWindow.get();
    }
    if (window != nullptr) {
        window->sparkleBuyButton(true);
    }
    // Plays the OK-button line; its completion stops the sparkle.
    audioPlayer->playSpeech(OK_BUTTON_LINE, new ClosetDelegate(this, &ClosetState::blinkButtonCompleteCallback));
}

void ClosetState::blinkButtonCompleteCallback(const AudioEventArgs& args)
{
    if (!completed(args) || !sceneReady()) {
        return;
    }
    // Stops the sparkle on all three windows, whichever one was sparkled.
    for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
        if (window) {
            window->sparkleBuyButton(false);
        }
    }
}

void ClosetState::onWindowExit()
{
    // Gives input back to the room and glides the camera back to VIEW_EYE and VIEW_TARGET at
    // GLIDE_SPEED.
    uiManager.setActiveUIScene(sceneRoot, true);
    cameraGlide.moveCamera(VIEW_EYE, VIEW_TARGET, tFixed(GLIDE_SPEED));
}

// ---- dressing ----

std::string ClosetState::tileName(Category category, const InventoryItem& item)
{
    // Shirts are worn as a texture and hats and glasses as a model, so the name used is the
    // texture or the model accordingly.
    return category == SHIRTS ? item.worldTexture : item.worldModel;
}

std::string ClosetState::savedName(Category category) const
{
    // No player means no saved outfit, and dress treats the empty name as taking the item off.
    if (player == nullptr) {
        return "";
    }
    const int slot = dressedSlot();
    switch (category) {
    case SHIRTS:
        return FixedText::get(player->puppyShirts[slot]);
    case HATS:
        return FixedText::get(player->puppyHats[slot]);
    case GLASSES:
        return FixedText::get(player->puppyGlasses[slot]);
    }
    return "";
}

void ClosetState::dress(Category category, const std::string& name)
{
    if (!puppy) {
        return;
    }
    switch (category) {
    case SHIRTS:
        // In every category, an empty name takes the item off.
        if (name.empty()) {
            puppy->removeShirt();
        } else {
            // A shirt is fetched as a texture by its name, while hats and glasses are handed the
            // name itself.
            puppy->setShirt(sceneManager.getTexture(name));
        }
        break;
    case HATS:
        if (name.empty()) {
            puppy->removeHat();
        } else {
            puppy->setHat(name);
        }
        break;
    case GLASSES:
        if (name.empty()) {
            puppy->removeGlasses();
        } else {
            puppy->setGlasses(name);
        }
        break;
    }
}

void ClosetState::tryOn(Category category, const InventoryItem* item)
{
    // A null item is ignored.
    if (item == nullptr || !puppy || !sceneReady()) {
        return;
    }
    // Trying on changes only the puppy; the player's saved outfit is untouched until confirm.
    dress(category, tileName(category, *item));
    // Takes a random one of the nine reactions and pushes it with a 0.4 s blend over the current
    // sequence.
    const int32_t reaction = tryonclothes_idles[Random::next(9)];
    puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(reaction), 1, tFixed::fromRaw(REACTION_BLEND_RAW), 0.0f);
}

void ClosetState::putSavedBack(Category category)
{
    // Restores the look saved for dressedSlot(), undoing any try-on or removal.
    dress(category, savedName(category));
}

void ClosetState::confirm(Category category, const InventoryItem* item)
{
    if (!sceneReady()) {
        return;
    }
    // Only the shirts window stops speech before storing.
    if (category == SHIRTS) {
        audioPlayer->stopSpeech();
    }
    // A null item stores an empty name, so the item is taken off and saved as off.
    const std::string name = item != nullptr ? tileName(category, *item) : std::string();
    // Example: a 127-character name is stored, while a 128-character one puts the saved item back.
    if (name.size() >= OUTFIT_FIELD) {
        // Too long for the saved field: nothing is stored, as if the window were left.
        putSavedBack(category);
        onWindowExit();
        return;
    }
    // Without a player the puppy is still dressed, but nothing is saved.
    if (player != nullptr) {
        const int slot = dressedSlot();
        switch (category) {
        case SHIRTS:
            player->setPuppyShirt(slot, name);
            break;
        case HATS:
            player->setPuppyHat(slot, name);
            break;
        case GLASSES:
            player->setPuppyGlasses(slot, name);
            break;
        }
    }
    dress(category, name);
    // Tells the house menu that a dress-up took place.
    HouseMenu::dressup_point = 1;
    onWindowExit();
}

void ClosetState::shirtsItemSelectedCallback(const InventoryItem* item)
{
    tryOn(SHIRTS, item);
}

void ClosetState::hatsItemSelectedCallback(const InventoryItem* item)
{
    tryOn(HATS, item);
}

void ClosetState::glassesItemSelectedCallback(const InventoryItem* item)
{
    tryOn(GLASSES, item);
}

// Takes the item off the puppy only; leaving through exit without OK puts the saved item back on.
void ClosetState::shirtsRemovedCallback(const InventoryItem*)
{
    dress(SHIRTS, "");
}

void ClosetState::hatsRemovedCallback(const InventoryItem*)
{
    dress(HATS, "");
}

void ClosetState::glassesRemovedCallback(const InventoryItem*)
{
    dress(GLASSES, "");
}

void ClosetState::shirtsDoneCallback(const InventoryItem* item)
{
    confirm(SHIRTS, item);
}

void ClosetState::hatsDoneCallback(const InventoryItem* item)
{
    confirm(HATS, item);
}

void ClosetState::glassesDoneCallback(const InventoryItem* item)
{
    confirm(GLASSES, item);
}

// Exit drops any try-on: the saved item is worn again and the room view returns.
void ClosetState::shirtsExitCallback(const InventoryItem*)
{
    if (sceneReady()) {
        putSavedBack(SHIRTS);
        onWindowExit();
    }
}

void ClosetState::hatsExitCallback(const InventoryItem*)
{
    if (sceneReady()) {
        putSavedBack(HATS);
        onWindowExit();
    }
}

void ClosetState::glassesExitCallback(const InventoryItem*)
{
    if (sceneReady()) {
        putSavedBack(GLASSES);
        onWindowExit();
    }
}

// ---- downloads ----

void ClosetState::addDownloadedItems(boost::shared_ptr<StoreWindow> window,
                                     std::list<boost::shared_ptr<ClosetItemDownload>> items)
{
    // The list is taken by value; an empty list or a null window adds nothing.
    if (items.empty() || !window) {
        return;
    }
    for (const boost::shared_ptr<ClosetItemDownload>& item : items) {
        if (!item) {
            continue;
        }
        const std::string metadata = item->getMetaData();
        const std::string icon = item->getIcon();
        const std::string model = item->getModel();
        const std::string texture = item->getTexture();
        // A single unusable name drops the whole item.
        if (!usable(metadata) || !usable(icon) || !usable(model) || !usable(texture)) {
            continue;
        }
        if (!metadata.empty()) {
            // The metadata is registered before the icon sprite is requested.
            sceneManager.addSceneInfo(metadata);
        }
        // An empty icon name leaves the tile without an icon; each tile still gets the store
        // highlight sprite.
        SpatialPtr iconSprite = icon.empty() ? SpatialPtr() : sceneManager.getSprite(icon, PixelFormat::RGBA4444);
        SpatialPtr highlight = sceneManager.getSprite(HIGHLIGHT, PixelFormat::RGBA4444);
        InventoryItemPtr tile(
            new InventoryItem(window.get(), iconSprite, highlight, SpatialPtr(), 0, 1, true, true, false, 0));
        tile->itemCallout = item->getCallout();
        tile->worldTexture = texture;
        // The model name is prefixed with the item's folder, while the texture name is used as
        // given.
        tile->worldModel = item->folder + model;
        tile->itemName = item->getName();
        // Tiles are appended here; load calls updateVisibleButtons afterwards.
        window->addItemToStore(tile);
    }
}

} // namespace Tolvane
