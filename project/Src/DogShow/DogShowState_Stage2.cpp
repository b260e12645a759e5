/*
 * Runs the dress-up round of the dog show as a step machine that update drives each frame by
 * currentState, with setStep and setSubStep stamping stateTime from the frame time. Speech lists
 * are played with member delegates, and their callbacks clear speechPlaying, which the intro and
 * judging steps poll before moving on. Touching the rack or a stand opens one of three store
 * windows. Their events try items on the puppy, confirm them into dogShow and the player profile,
 * or cancel back to the confirmed item. After OK, judging reveals the stars with speech, holds for
 * three seconds and pops the state.
 */
#include "DogShow/DogShowState_Stage2.h"

#include "DogShow/DogShowState.h"
#include "Progress/ExitReason.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Shell/FixedPoint.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <KavoInputTypes.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/RepeatType.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/VarrowHelper.h>
#include <Tolvane/UI/Button.h>

namespace Tolvane {

namespace {

// Binds a member function of this state as the handler that audio events for a speech list are
// delivered to.
typedef AudioPlayer::AudioEvent::MethodDelegate<DogShowState_Stage2> Stage2Delegate;

// Inserted between clips in speech lists as a short pause. Introduction and judging also treat it
// as a list item with its own index.
const char* const HALF_SILENCE = "half_second_silence.ogg";
// load registers these before the OK button, sparkle and star-panel sprites and characters whose
// names carry these prefixes are requested.
const char* const STAGE_SCENES[3] = {"math_game", "anim2d", "dog_show"};

// An empty pointer counts as hidden. Used to tell which store window is currently open.
bool shown(const SpatialPtr& node)
{
    return node && node->cullMode != CullingMode::ALWAYS;
}

} // namespace

// Picked at random by playTryOnIdleAnim. load adds the same nine sequences to the puppy, plus
// sequence 5, which it starts as the resting one.
const PuppyAnimSeqType DogShowState_Stage2::TRY_ON_CLOTHES_IDLES[TRY_ON_IDLE_COUNT] = {
    static_cast<PuppyAnimSeqType>(4),  static_cast<PuppyAnimSeqType>(45), static_cast<PuppyAnimSeqType>(1),
    static_cast<PuppyAnimSeqType>(41), static_cast<PuppyAnimSeqType>(7),  static_cast<PuppyAnimSeqType>(46),
    static_cast<PuppyAnimSeqType>(20), static_cast<PuppyAnimSeqType>(54), static_cast<PuppyAnimSeqType>(24)};

// Static, so it is shared by every show in a program run: the window intro speech plays on the
// first window opened in the run, not once per show.
bool DogShowState_Stage2::first_window_act = true;

DogShowState_Stage2::DogShowState_Stage2(DogShowState& show)
    : dogShow(show), currentState(0), subStep(0), stateTime(0), currentTime(0), speechPlaying(false), stars(0),
      level(0), numRequiredItems(0), colorTagIndex(0), specificTagIndex(0), passed(false), okPressed(false)
{
    // With no player, level stays at 0 from the initializer list.
    if (player != nullptr) {
        // A damaged save can hold any level: the round plays the nearest one.
        const int32_t saved = player->dressUpLevel;
        // For example, a saved 5 gives level 3 and a saved -1 gives level 0.
        level = saved < 0 ? 0 : (saved > 3 ? 3 : saved);
    }
}

DogShowState_Stage2::~DogShowState_Stage2() {}

// ---- lifecycle ----

void DogShowState_Stage2::enter()
{
    // Both log events exist before the base enter runs. exit completes and releases them.
    gameLog.reset(new GameLogEvent("SH"));
    gameAreaLog.reset(new GameAreaLogEvent("15"));
    SnorvelGameState::enter();
}

// A null node is ignored, and a sprite that cannot be fetched is skipped. The curtains are added
// before the round label.
void DogShowState_Stage2::setupLoadingScreen(boost::shared_ptr<Node> node)
{
    if (!node) {
        return;
    }
    for (const char* name : {"shared/curtains.png", "shared/round_2.png"}) {
        if (SpritePtr sprite = sceneManager.getSprite(name, PixelFormat::RGBA4444)) {
            node->addChild(sprite);
        }
    }
}

void DogShowState_Stage2::load()
{
    for (const char* scene : STAGE_SCENES) {
        sceneManager.addSceneInfo(scene);
    }
    // Must come before the store windows are built below, because each window filters its JSON
    // items by masterItemList.
    initRequirements();

    // The puppy, without its saved outfit, turned about 45 degrees about +z.
    if (player != nullptr) {
        int slot = player->activeSlot;
        // An out-of-range active slot falls back to slot 0 rather than indexing outside the
        // profile's slots.
        if (slot < 0 || slot >= PlayerDataRecord::SLOTS) {
            slot = 0;
        }
        puppy = player->getPlayerPuppy(audioPlayer, sceneManager, camera, slot, false, false, nullptr);
    }
    if (puppy) {
        puppy->setRotation(
            Quaternion<tFixed>(tFixed::fromRaw(60547), tFixed::fromRaw(0), tFixed::fromRaw(0), tFixed::fromRaw(25078)));
        sceneRoot->addChild(puppy);
        for (int sequence : {4, 45, 1, 41, 7, 46, 20, 54, 24, 5}) {
            puppy->addAnimationSequence(static_cast<PuppyAnimSeqType>(sequence));
        }
        // Starts sequence 5, the one added last, which is not among the try-on idles.
        puppy->pushAnimationSequence(static_cast<PuppyAnimSeqType>(5), 0, tFixed::fromRaw(0), 0.0f);
    }

    // Every UI sprite in this method is fetched in RGBA4444 through this helper.
    auto sprite = [this](const char* name) { return sceneManager.getSprite(name, PixelFormat::RGBA4444); };
    // OK stays hidden until the introduction speech completes.
    okButton.reset(
        new Button(sprite("math_game/ok_up.png"), sprite("math_game/ok_down.png"), sprite("math_game/ok_hi.png")));
    setShown(okButton, false);
    okButton->setPosition(at(282, 0, 0));
    okButton->releaseEvent.add(this, &DogShowState_Stage2::onOkPressed);
    uiRoot->addChild(okButton);
    // Has no down or highlight image. It sits at OK's position and is shown in place of OK while a
    // store window is open.
    okGrayButton.reset(new Button(sprite("math_game/ok_gray.png"), SpatialPtr(), SpatialPtr()));
    okGrayButton->setPosition(at(282, 0, 0));
    setShown(okGrayButton, false);
    uiRoot->addChild(okGrayButton);

    // The room, then the rack and the two stands as touchable buttons; their model
    // files place them.
    sceneRoot->addChild(varrow_helper::loadStaticScene("varrow/dressingroom/dressingroom_room.VR2"));
    // The rack mesh is the clothes scene's first child. It is detached from that scene before
    // being handed to a Button, and it is empty if the scene or its child is missing.
    NodePtr clothes = varrow_helper::loadStaticScene("varrow/dressingroom/dressingroom_clothes.VR2");
    SpatialPtr rackMesh = clothes ? clothes->getChild(0) : SpatialPtr();
    if (rackMesh) {
        clothes->removeChild(rackMesh);
    }
    const SpatialPtr stands[3] = {rackMesh,
                                  varrow_helper::loadStaticScene("varrow/dressingroom/dressingroom_glasses.VR2"),
                                  varrow_helper::loadStaticScene("varrow/dressingroom/dressingroom_hats.VR2")};
    // Indexed like stands: 0 rack opens shirts, 1 opens glasses, 2 opens hats.
    void (DogShowState_Stage2::*const standHandlers[3])(const UIEventArgs&) = {&DogShowState_Stage2::clothesCallback,
                                                                               &DogShowState_Stage2::glassesCallback,
                                                                               &DogShowState_Stage2::hatsCallback};
    for (int i = 0; i < 3; ++i) {
        ButtonPtr stand(new Button(stands[i], SpatialPtr(), SpatialPtr()));
        stand->releaseEvent.add(this, standHandlers[i]);
        sceneRoot->addChild(stand);
    }

    // The three item windows, each listing only the names of the master list.
    const int flags[3] = {StoreWindow::STORE_DRESSING_ROOM | StoreWindow::STORE_SHIRTS,
                          StoreWindow::STORE_DRESSING_ROOM | StoreWindow::STORE_GLASSES,
                          StoreWindow::STORE_DRESSING_ROOM | StoreWindow::STORE_HATS};
    const char* const files[3] = {"data/shirts.json", "data/glasses.json", "data/hats.json"};
    // Pointers to the members, so the loop can reset each window in place.
    boost::shared_ptr<StoreWindow>* windows[3] = {&shirtsWindow, &glassesWindow, &hatsWindow};
    for (int i = 0; i < 3; ++i) {
        windows[i]->reset(new StoreWindow(&sceneManager, audioPlayer, flags[i], &uiManager));
        (*windows[i])->addItemsFromJSONEx(files[i], masterItemList);
        (*windows[i])->updateVisibleButtons();
    }
    // Per window: bought confirms the item, exit cancels, selected tries an item on, removed takes
    // it off the puppy.
    shirtsWindow->itemBoughtEvent.add(this, &DogShowState_Stage2::shirtsDoneCallback);
    shirtsWindow->exitEvent.add(this, &DogShowState_Stage2::shirtsExitCallback);
    shirtsWindow->itemSelectedEvent.add(this, &DogShowState_Stage2::shirtsItemSelectedCallback);
    shirtsWindow->itemRemovedEvent.add(this, &DogShowState_Stage2::shirtsRemovedCallback);
    glassesWindow->itemBoughtEvent.add(this, &DogShowState_Stage2::glassesDoneCallback);
    glassesWindow->exitEvent.add(this, &DogShowState_Stage2::glassesExitCallback);
    glassesWindow->itemSelectedEvent.add(this, &DogShowState_Stage2::glassesItemSelectedCallback);
    glassesWindow->itemRemovedEvent.add(this, &DogShowState_Stage2::glassesRemovedCallback);
    hatsWindow->itemBoughtEvent.add(this, &DogShowState_Stage2::hatsDoneCallback);
    hatsWindow->exitEvent.add(this, &DogShowState_Stage2::hatsExitCallback);
    hatsWindow->itemSelectedEvent.add(this, &DogShowState_Stage2::hatsItemSelectedCallback);
    hatsWindow->itemRemovedEvent.add(this, &DogShowState_Stage2::hatsRemovedCallback);
    // Windows start hidden; only openWindow shows them, and only during the dressing step.
    for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
        setShown(window, false);
        uiRoot->addChild(window);
    }

    // Sparkles over the rack and stands, and beside OK.
    const int places[3][2] = {{86, 50}, {7, 99}, {86, 150}};
    for (int i = 0; i < 3; ++i) {
        standSparkles[i] = sceneManager.getCharacter("anim2d");
        if (standSparkles[i]) {
            standSparkles[i]->setPosition(at(places[i][0], places[i][1], 1));
            uiRoot->addChild(standSparkles[i]);
        }
    }
    okSparkle = sceneManager.getCharacter("anim2d");
    if (okSparkle) {
        okSparkle->setPosition(at(141, -20, 1));
        uiRoot->addChild(okSparkle);
    }

    // The star panel: the box and three stars, all at the panel's origin.
    starPanel.reset(new Node());
    setShown(starPanel, false);
    starPanel->setPosition(at(103, 20, 0));
    uiRoot->addChild(starPanel);
    if (SpritePtr box = sprite("dog_show/star_rating_box.png")) {
        starPanel->addChild(box);
    }
    const char* const starNames[3] = {"dog_show/star1.png", "dog_show/star2.png", "dog_show/star3.png"};
    for (int i = 0; i < 3; ++i) {
        starSprites[i] = sprite(starNames[i]);
        if (starSprites[i]) {
            setShown(starSprites[i], false);
            starPanel->addChild(starSprites[i]);
        }
    }

    // Only eye and target are replaced; the up vector read back from the camera is kept.
    if (camera) {
        Vector3<tFixed> eye, target, up;
        camera->getLookAt(eye, target, up);
        eye = Vector3<tFixed>(tFixed::fromRaw(0x0017F332), tFixed::fromRaw(static_cast<int32_t>(0xFFA9C520)),
                              tFixed::fromRaw(0x00200000));
        target = Vector3<tFixed>(tFixed::fromRaw(0x0027F333), tFixed::fromRaw(0x00AA1C29), tFixed::fromRaw(0x000A122D));
        camera->setLookAt(eye, target, up);
    }

    // The room becomes the active UI scene before the base load runs, so stand and OK touches are
    // handled until a window takes over.
    uiManager.setActiveUIScene(root, true);
    SnorvelGameState::load();
}

void DogShowState_Stage2::begin()
{
    if (audioPlayer != nullptr) {
        // Music plays at volume 60 and loops.
        audioPlayer->setMusicVolume(60);
        audioPlayer->playMusic("wv2_mus_DogShow.ogg", true);
    }
    SnorvelGameState::begin();
}

void DogShowState_Stage2::update(unsigned int now)
{
    // Stored before dispatch so any setStep or setSubStep called this frame stamps stateTime with
    // this frame's time.
    currentTime = now;
    switch (currentState) {
    case 0:
        updateIntro();
        break;
    case 1:
        updateDressup();
        break;
    case 2:
        updateJudging();
        break;
    case 3:
        // Step 3 pops the state on every update that reaches it.
        popGameState();
        break;
    default:
        break;
    }
    SnorvelGameState::update(now);
}

void DogShowState_Stage2::exit()
{
    // The show's original clothes go back on before the logs are completed and the base exit runs.
    dogShow.restoreOriginalClothes();
    completeAndRelease(gameAreaLog);
    completeAndRelease(gameLog);
    SnorvelGameState::exit();
}

// Entering a step always restarts it at substep 0 and restarts its timer.
void DogShowState_Stage2::setStep(int32_t step)
{
    currentState = step;
    subStep = 0;
    stateTime = currentTime;
}

void DogShowState_Stage2::setSubStep(int32_t step)
{
    subStep = step;
    stateTime = currentTime;
}

// ---- introduction ----

void DogShowState_Stage2::updateIntro()
{
    // Substep 0 closes any window and hides OK, then speaks the intro clip, a pause and the
    // level's hint. speechPlaying is set first, and the step only advances once it is cleared.
    if (subStep == 0) {
        onWindowExit();
        for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
            setShown(window, false);
        }
        setShown(okButton, false);
        std::vector<std::string> list = {"WV2_DNA0207.ogg", HALF_SILENCE};
        createHintSpeechList(list);
        speechPlaying = true;
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeechList(list, new Stage2Delegate(this, &DogShowState_Stage2::introDoneCallback));
        }
        setSubStep(1);
    } else if (subStep == 1 && !speechPlaying) {
        // speechPlaying is cleared only after the follow-up clip started from introDoneCallback
        // completes.
        setStep(1);
    }
}

void DogShowState_Stage2::introDoneCallback(const AudioEventArgs& args)
{
    // NEXT_ITEM with index 1 is the half-second pause after the intro clip, where the stand
    // sparkles start. The currentState check keeps the hint replay during dressing, which plays
    // its own sparkles, from repeating them here.
    if (currentState == 0 && args.kind == AudioEventArgs::NEXT_ITEM && args.index == 1) {
        for (const boost::shared_ptr<Character>& sparkle : standSparkles) {
            playSparkle(sparkle);
        }
    }
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    // Also runs on completion of a hint replayed during dressing, so OK is shown and the follow-up
    // clip plays again then.
    playSparkle(okSparkle);
    setShown(okButton, true);
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList({"WV2_BN1841.ogg"},
                                    new Stage2Delegate(this, &DogShowState_Stage2::speechDoneCallback));
    } else {
        speechPlaying = false;
    }
}

void DogShowState_Stage2::speechDoneCallback(const AudioEventArgs& args)
{
    // Progress and other events are ignored; only completion releases the polling step.
    if (args.kind == AudioEventArgs::COMPLETED) {
        speechPlaying = false;
    }
}

void DogShowState_Stage2::playSparkle(const boost::shared_ptr<Character>& sparkle)
{
    if (sparkle) {
        sparkle->playAnimation("sparkles", RepeatType::CLAMP);
    }
}

// ---- dressing ----

void DogShowState_Stage2::updateDressup()
{
    // Substep 0 resets okPressed, so only a press made during this dressing step leads to judging.
    if (subStep == 0) {
        setShown(okButton, true);
        setShown(okGrayButton, false);
        okPressed = false;
        setSubStep(1);
    } else if (subStep == 1 && okPressed) {
        setStep(2);
    }
}

void DogShowState_Stage2::onOkPressed(const UIEventArgs&)
{
    // Presses outside the dressing step, or repeated presses, are ignored.
    if (currentState == 1 && !okPressed) {
        okPressed = true;
    }
}

void DogShowState_Stage2::openWindow(const boost::shared_ptr<StoreWindow>& window)
{
    // Opening is refused outside the dressing step and for a window that was never created.
    if (currentState != 1 || !window) {
        return;
    }
    setShown(okButton, false);
    setShown(okGrayButton, true);
    setShown(window, true);
    // The window becomes the active UI scene, so touches go to it until onWindowExit gives root
    // back.
    uiManager.setActiveUIScene(window, false);
    if (first_window_act) {
        startWindowIntro();
        first_window_act = false;
    }
}

void DogShowState_Stage2::clothesCallback(const UIEventArgs&)
{
    openWindow(shirtsWindow);
}

void DogShowState_Stage2::glassesCallback(const UIEventArgs&)
{
    openWindow(glassesWindow);
}

void DogShowState_Stage2::hatsCallback(const UIEventArgs&)
{
    openWindow(hatsWindow);
}

void DogShowState_Stage2::startWindowIntro()
{
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList({"WV2_BN0487.ogg", HALF_SILENCE, "WV2_BN1549.ogg"},
                                    new Stage2Delegate(this, &DogShowState_Stage2::windowIntroAudioCallback));
    }
}

// Sparkles the buy button of whichever window is open when the intro speech completes. It checks
// shirts, then glasses, and falls back to hats when none is shown.
void DogShowState_Stage2::windowIntroAudioCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    StoreWindow* window = shown(shirtsWindow)    ? shirtsWindow.get()
                          : shown(glassesWindow) ? glassesWindow.get()
                                                 : hatsWindow.get();
    if (window != nullptr) {
        window->sparkleBuyButton(true);
    }
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeech("WV2_BN0488.ogg",
                                new Stage2Delegate(this, &DogShowState_Stage2::blinkButtonCompleteCallback));
    }
}

// Every window's buy-button sparkle is cleared, whichever one was lit.
void DogShowState_Stage2::blinkButtonCompleteCallback(const AudioEventArgs& args)
{
    if (args.kind != AudioEventArgs::COMPLETED) {
        return;
    }
    for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
        if (window) {
            window->sparkleBuyButton(false);
        }
    }
}

// Called by every confirm and cancel path and by the introduction; it swaps the gray OK back for
// the live one and returns input to the room.
void DogShowState_Stage2::onWindowExit()
{
    setShown(okButton, true);
    setShown(okGrayButton, false);
    uiManager.setActiveUIScene(root, true);
}

// Trying on.

void DogShowState_Stage2::playTryOnIdleAnim()
{
    // For example, a draw of 20 gives 20 % 9 = 2, which pushes sequence 1.
    const int r = Random::next() % TRY_ON_IDLE_COUNT;
    if (puppy) {
        puppy->pushAnimationSequence(TRY_ON_CLOTHES_IDLES[r], 1, tFixed::fromRaw(0x6666), 0.0f);
    }
}

// Trying on changes only the puppy's look. dogShow and the profile keep the confirmed item until
// the window's bought event arrives.
void DogShowState_Stage2::shirtsItemSelectedCallback(const InventoryItem* item)
{
    if (item == nullptr || !puppy) {
        return;
    }
    puppy->setShirt(sceneManager.getTexture(item->worldTexture));
    playTryOnIdleAnim();
}

void DogShowState_Stage2::glassesItemSelectedCallback(const InventoryItem* item)
{
    if (item == nullptr || !puppy) {
        return;
    }
    puppy->setGlasses(item->worldModel);
    playTryOnIdleAnim();
}

void DogShowState_Stage2::hatsItemSelectedCallback(const InventoryItem* item)
{
    if (item == nullptr || !puppy) {
        return;
    }
    puppy->setHat(item->worldModel);
    playTryOnIdleAnim();
}

// Only the puppy is changed; any confirmed shirt is left in dogShow and the profile.
void DogShowState_Stage2::shirtsRemovedCallback(const InventoryItem*)
{
    if (puppy) {
        puppy->removeShirt();
    }
}

void DogShowState_Stage2::glassesRemovedCallback(const InventoryItem*)
{
    if (puppy) {
        puppy->removeGlasses();
    }
}

void DogShowState_Stage2::hatsRemovedCallback(const InventoryItem*)
{
    if (puppy) {
        puppy->removeHat();
    }
}

// Confirming.

void DogShowState_Stage2::speakWornCount()
{
    // A count of 1 to 3 picks SP_NUM_ITEMS[count - 1]; for example, 2 worn items plays entry 1.
    // Level 1, a count of 0 or a count above 3 says nothing.
    const int worn = calcNumWornItems();
    if (worn >= 1 && worn <= 3 && level != 1 && audioPlayer != nullptr) {
        audioPlayer->playSpeech(SP_NUM_ITEMS[worn - 1]);
    }
}

// A null item confirms wearing no shirt: the stored texture name and the item name become empty,
// the profile slot is cleared and no count is spoken.
void DogShowState_Stage2::shirtsDoneCallback(const InventoryItem* item)
{
    // The active slot is used as it stands; it is 0 only when there is no player.
    const int slot = player != nullptr ? player->activeSlot : 0;
    // Shirts are stored by texture name, while glasses and hats below are stored by model name.
    // The item's own name is kept separately in wornShirt.
    dogShow.dressupShirt = item != nullptr ? item->worldTexture : "";
    wornShirt = item != nullptr ? item->itemName : "";
    if (player != nullptr) {
        player->setPuppyShirt(slot, dogShow.dressupShirt);
    }
    if (item != nullptr) {
        speakWornCount();
    }
    onWindowExit();
}

void DogShowState_Stage2::glassesDoneCallback(const InventoryItem* item)
{
    const int slot = player != nullptr ? player->activeSlot : 0;
    dogShow.dressupGlasses = item != nullptr ? item->worldModel : "";
    wornGlasses = item != nullptr ? item->itemName : "";
    if (player != nullptr) {
        player->setPuppyGlasses(slot, dogShow.dressupGlasses);
    }
    if (item != nullptr) {
        speakWornCount();
    }
    onWindowExit();
}

void DogShowState_Stage2::hatsDoneCallback(const InventoryItem* item)
{
    const int slot = player != nullptr ? player->activeSlot : 0;
    dogShow.dressupHat = item != nullptr ? item->worldModel : "";
    wornHat = item != nullptr ? item->itemName : "";
    if (player != nullptr) {
        player->setPuppyHat(slot, dogShow.dressupHat);
    }
    if (item != nullptr) {
        speakWornCount();
    }
    onWindowExit();
}

// Cancelling: the confirmed item goes back on.

void DogShowState_Stage2::shirtsExitCallback(const InventoryItem*)
{
    if (puppy) {
        // An empty confirmed name means nothing was confirmed, so the item being tried on comes
        // off.
        if (!dogShow.dressupShirt.empty()) {
            puppy->setShirt(sceneManager.getTexture(dogShow.dressupShirt));
        } else {
            puppy->removeShirt();
        }
    }
    onWindowExit();
}

void DogShowState_Stage2::glassesExitCallback(const InventoryItem*)
{
    if (puppy) {
        if (!dogShow.dressupGlasses.empty()) {
            puppy->setGlasses(dogShow.dressupGlasses);
        } else {
            puppy->removeGlasses();
        }
    }
    onWindowExit();
}

void DogShowState_Stage2::hatsExitCallback(const InventoryItem*)
{
    if (puppy) {
        if (!dogShow.dressupHat.empty()) {
            puppy->setHat(dogShow.dressupHat);
        } else {
            puppy->removeHat();
        }
    }
    onWindowExit();
}

// ---- judging ----

void DogShowState_Stage2::updateJudging()
{
    // Substeps 0 to 4 then 10. Whenever there is no audio player, speechPlaying is cleared at once
    // so each waiting substep passes on the next frame.
    switch (subStep) {
    case 0:
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(std::string("h_SX_SelectSfx_6.ogg"));
        }
        setShown(okButton, false);
        setShown(okGrayButton, false);
        // Sets stars and the announcement data before any of them is spoken or shown.
        judgeRound();
        setSubStep(1);
        break;
    case 1:
        // This substep does not wait; substep 2 waits for this speech to complete.
        speechPlaying = true;
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeechList({"WV2_DNA0153.ogg", "one_second_silence.ogg"},
                                        new Stage2Delegate(this, &DogShowState_Stage2::speechDoneCallback));
        } else {
            speechPlaying = false;
        }
        setSubStep(2);
        break;
    case 2:
        if (!speechPlaying) {
            setShown(starPanel, true);
            speechPlaying = true;
            if (audioPlayer != nullptr) {
                audioPlayer->playSpeechList({"WV2_DNA0184.ogg", HALF_SILENCE, "Drum_Roll_Sfx.ogg"},
                                            new Stage2Delegate(this, &DogShowState_Stage2::speechDoneCallback));
            } else {
                speechPlaying = false;
            }
            setSubStep(3);
        }
        break;
    case 3:
        if (!speechPlaying) {
            for (int i = 0; i < 3; ++i) {
                // The first `stars` sprites are shown; for example, 2 stars shows sprites 0 and 1
                // and hides sprite 2.
                setShown(starSprites[i], i < stars);
            }
            speechPlaying = true;
            if (audioPlayer != nullptr) {
                audioPlayer->playWav("StarDing_Sfx.wav", false);
                audioPlayer->playSpeechList(buildResultAnnouncement(),
                                            new Stage2Delegate(this, &DogShowState_Stage2::speechDoneCallback));
            } else {
                speechPlaying = false;
            }
            setSubStep(4);
        }
        break;
    case 4:
        if (!speechPlaying) {
            setSubStep(10);
        }
        break;
    case 10:
        // Holds the result for over three seconds. The unsigned subtraction still gives the
        // elapsed time if the clock wraps.
        if (currentTime - stateTime > 3000) {
            setStep(3);
        }
        break;
    default:
        break;
    }
}

// ---- buttons ----

void DogShowState_Stage2::processButtonEvent(const Quendral::Kavo::tButtonData2& buttons)
{
    const uint32_t mask = buttons.buttonState;
    // Bit 0x100 marks the show as quit and pops the state in any step.
    if (mask & 0x100) {
        dogShow.quitShow = true;
        popGameState();
    }
    // The remaining bits act only while dressing and before OK is pressed.
    if (currentState != 1 || okPressed) {
        return;
    }
    // The else-if chain gives bit 0x200 priority over 0x20, and 0x20 over 0xC0. This branch
    // replays only the hint and sparkles the stands.
    if (mask & 0x200) {
        std::vector<std::string> list;
        createHintSpeechList(list);
        if (audioPlayer != nullptr) {
            audioPlayer->playSpeechList(list, new Stage2Delegate(this, &DogShowState_Stage2::introDoneCallback));
        }
        for (const boost::shared_ptr<Character>& sparkle : standSparkles) {
            playSparkle(sparkle);
        }
    } else if (mask & 0x20) {
        UIEventArgs none;
        for (const boost::shared_ptr<StoreWindow>& window : {shirtsWindow, glassesWindow, hatsWindow}) {
            if (shown(window)) {
                // Cancels through the window's own exit path, so the confirmed item goes back on
                // and the room regains input.
                window->onExitPressed(none);
            }
        }
    } else if (mask & 0xC0) {
        if (audioPlayer != nullptr) {
            audioPlayer->playSfx(BaseAudio::LIMIT);
        }
    }
}

} // namespace Tolvane
