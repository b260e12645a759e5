/*
 * Runs the collectibles case popup under caseRoot: a base sprite, two arrows that scroll a
 * three-slot view over the forty collectibles, and an exit button. The constructor counts found
 * and total items per category from the current player. load builds the tree hidden. open shows
 * it, speaks an intro and remembers the active UI scene, and close restores that scene. Each slot
 * button carries its slot index in userData. A press moves the slot's picture, and a release moves
 * it back and speaks how many of that category are found and still needed. firstIndex is the id
 * shown in slot 0.
 */
#include "Dig/CollectiblesCaseWindow.h"

#include "Progress/SnorvelPlayer.h"
#include "Progress/Tutorials.h"
#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/UIManager.h>

namespace Tolvane {

namespace {

typedef UIBase::UIEvent::MethodDelegate<CollectiblesCaseWindow> CaseDelegate;

const uint32_t HINT_BUTTON = 0x200;
// Two bits, 0x100 and 0x20; either one closes the case.
const uint32_t BACK_BUTTONS = 0x120;
const uint32_t SELECT_BUTTON = 0x10;

const char* const INTRO_NEW = "WV2_BN1351.ogg";
const char* const INTRO_SOME_FOUND = "WV2_BN0317.ogg";
const char* const INTRO_NONE_FOUND = "WV2_BN1350.ogg";
const char* const YOU_HAVE_FOUND = "WV2_BN0319.ogg";
const char* const YOU_STILL_NEED = "WV2_BN0062.ogg";
const char* const PAUSE = "half_second_silence.ogg";

// Per category: all found, found one, found several (and none), missing one,
// missing several.
const char* const BONE_CLIPS[5] = {"WV2_BN0324.ogg", "WV2_BN0321.ogg", "WV2_BN0320.ogg", "WV2_BN0323.ogg",
                                   "WV2_BN0322.ogg"};
const char* const GEM_CLIPS[5] = {"WV2_BN0332.ogg", "WV2_BN0034.ogg", "WV2_BN0329.ogg", "WV2_BN0331.ogg",
                                  "WV2_BN0330.ogg"};
const char* const STUFFED_CLIPS[5] = {"WV2_BN0328.ogg", "WV2_BN0036.ogg", "WV2_BN0325.ogg", "WV2_BN0327.ogg",
                                      "WV2_BN0326.ogg"};

// Slot boxes are 73 units apart on x, all at the same y.
const int SLOT_X[CollectiblesCaseWindow::SLOT_COUNT] = {50, 123, 196};
const int SLOT_Y = 135;
// A press moves the picture by -5 on y, and a release or rolloff moves it by +5, so a matched pair
// returns it to rest.
const int PRESS_DROP = 5;

Vector3<tFixed> offset(int x, int y)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(0));
}

} // namespace

// These references alias the catalogue's tables, so the case reads the same rows.
const char* const (&CollectiblesCaseWindow::COLLECTIBLE_IMAGES)[CollectibleCatalogue::COLLECTIBLE_COUNT] =
    CollectibleCatalogue::COLLECTIBLE_IMAGES;
const int32_t (&CollectiblesCaseWindow::imageTypes)[CollectibleCatalogue::COLLECTIBLE_COUNT] =
    CollectibleCatalogue::imageTypes;
// This name tags the picture child so that slotPicture can find it among the box's children.
const char* const CollectiblesCaseWindow::PICTURE_NAME = "trophy_sprite";
const char* const CollectiblesCaseWindow::QUESTION_MARK = "housepopups/collectible_question_mark.png";

CollectiblesCaseWindow::CollectiblesCaseWindow(SceneManager& sceneManager, AudioPlayer& audioPlayer,
                                               UIManager& uiManager)
    : sceneManager(sceneManager), audioPlayer(audioPlayer), uiManager(uiManager),
      player(SnorvelPlayer::getCurrentPlayerData()), slotPressed{false, false, false}, firstIndex(0), bonesFound(0),
      gemsFound(0), stuffedFound(0), bonesTotal(0), gemsTotal(0), stuffedTotal(0)
{
    // Runs only here, so the spoken counts reflect the finds at construction time; the pictures
    // ask the player again each time they are built.
    QueryNumberOfCollectiblesFound();
}

CollectiblesCaseWindow::~CollectiblesCaseWindow()
{
    if (isVisible()) {
        close();
    }
    arrows.clear();
    for (ButtonPtr& slot : slots) {
        slot.reset();
    }
    caseRoot.reset();
    previousScene.reset();
}

void CollectiblesCaseWindow::QueryNumberOfCollectiblesFound()
{
    for (int id = 0; id < CollectibleCatalogue::COLLECTIBLE_COUNT; ++id) {
        // A null player still adds to the totals but never to the found counts.
        const bool found = player != nullptr && player->hasCollectible(static_cast<CollectibleType::Type>(id));
        const int add = found ? 1 : 0;
        // Any category other than bone or stuffed animal is counted as a gem. With the catalogue
        // table this gives 12 bones, 12 gems and 16 stuffed animals.
        switch (imageTypes[id]) {
        case CollectibleCatalogue::DINOSAUR_BONE:
            ++bonesTotal;
            bonesFound += add;
            break;
        case CollectibleCatalogue::STUFFED_ANIMAL:
            ++stuffedTotal;
            stuffedFound += add;
            break;
        default:
            ++gemsTotal;
            gemsFound += add;
            break;
        }
    }
}

void CollectiblesCaseWindow::load()
{
    sceneManager.addSceneInfo("housepopups");
    LoadMenu();
}

void CollectiblesCaseWindow::LoadMenu()
{
    caseRoot.reset(new Node());
    caseRoot->worldBound.reset(new BoundingRectangle());

    caseRoot->addChild(sceneManager.getSprite("housepopups/trophy_collectible_base.png", PixelFormat::RGBA4444));

    arrows.clear();
    const char* const arrowNames[2] = {"housepopups/trophy_collectible_arrow_left",
                                       "housepopups/trophy_collectible_arrow_right"};
    void (CollectiblesCaseWindow::*arrowHandlers[2])(const UIEventArgs&) = {
        &CollectiblesCaseWindow::LeftArrowButtonReleasedCallback,
        &CollectiblesCaseWindow::RightArrowButtonReleasedCallback};
    for (int i = 0; i < 2; ++i) {
        ButtonPtr arrow = Button::create(sceneManager, arrowNames[i], false);
        arrow->releaseEvent += new CaseDelegate(this, arrowHandlers[i]);
        caseRoot->addChild(arrow);
        arrows.push_back(arrow);
    }

    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        ButtonPtr box = Button::create(sceneManager, "housepopups/trophy_collectible_box", false);
        // The slot index, 0 to 2, is read back by slotOf.
        box->userData = slot;
        box->pressEvent += new CaseDelegate(this, &CollectiblesCaseWindow::ButtonPressedCallback);
        box->releaseEvent += new CaseDelegate(this, &CollectiblesCaseWindow::ButtonReleasedCallback);
        box->rolloffEvent += new CaseDelegate(this, &CollectiblesCaseWindow::ButtonRolloffCallback);
        box->movePosition(offset(SLOT_X[slot], SLOT_Y));
        // At load firstIndex is 0, so the slots show ids 0, 1 and 2.
        SpritePtr picture = sceneManager.getSprite(GetCollectibleImage(firstIndex + slot), PixelFormat::RGBA4444);
        picture->name = PICTURE_NAME;
        box->addChild(picture);
        caseRoot->addChild(box);
        slots[slot] = box;
    }

    ButtonPtr exit = Button::create(sceneManager, "housepopups/exit", false);
    exit->releaseEvent += new CaseDelegate(this, &CollectiblesCaseWindow::ClosePopupCallback);
    exit->movePosition(offset(-20, 0));
    caseRoot->addChild(exit);

    // caseRoot is made active and then culled, so it stays hidden until open clears the cull.
    uiManager.setActiveUIScene(caseRoot, true);
    addChild(caseRoot);
    cullMode = CullingMode::ALWAYS;
}

void CollectiblesCaseWindow::open()
{
    PlayIntroAudio();
    // The scene active before opening is kept so that close can hand input back to it.
    previousScene = uiManager.activeUIScene;
    uiManager.setActiveUIScene(caseRoot, true);
    UpdateArrows();
    cullMode = CullingMode::NEVER;
}

void CollectiblesCaseWindow::close()
{
    if (player != nullptr) {
        // Marking the tutorial done makes later intros use one of the two returning-player clips.
        player->tutorialsDone[Tutorials::COLLECTIBLES_CASE] = 1;
    }
    cullMode = CullingMode::ALWAYS;
    // Closing a case that was never opened keeps the owner's scene active.
    if (previousScene) {
        uiManager.setActiveUIScene(previousScene, true);
    }
    previousScene.reset();
}

bool CollectiblesCaseWindow::isVisible() const
{
    // Visibility is read from the cull mode that open and close set.
    return cullMode == CullingMode::NEVER;
}

void CollectiblesCaseWindow::update(unsigned int) {}

void CollectiblesCaseWindow::processButtonEvent(const Quendral::Kavo::tButtonData2& data)
{
    // A hidden case ignores every button.
    if (cullMode == CullingMode::ALWAYS) {
        return;
    }
    // The three bit tests are independent; one event can replay the intro, close and play the
    // limit sound together.
    if ((data.buttonState & HINT_BUTTON) != 0) {
        PlayIntroAudio();
    }
    if ((data.buttonState & BACK_BUTTONS) != 0) {
        // Speech is stopped before closing so that an intro or count still playing is cut off.
        audioPlayer.stopSpeech();
        close();
    }
    if ((data.buttonState & SELECT_BUTTON) != 0) {
        audioPlayer.playSfx(BaseAudio::LIMIT);
    }
}

void CollectiblesCaseWindow::PlayIntroAudio()
{
    // A null player counts as not seen, so it always hears INTRO_NEW.
    const bool seen = player != nullptr && player->tutorialsDone[Tutorials::COLLECTIBLES_CASE] != 0;
    if (!seen) {
        audioPlayer.playSpeech(INTRO_NEW);
    } else if (bonesFound + gemsFound + stuffedFound > 0) {
        audioPlayer.playSpeech(INTRO_SOME_FOUND);
    } else {
        audioPlayer.playSpeech(INTRO_NONE_FOUND);
    }
}

std::string CollectiblesCaseWindow::GetCollectibleImage(int id) const
{
    // Unfound items, and every item when there is no player, show the question mark.
    if (player != nullptr && player->hasCollectible(static_cast<CollectibleType::Type>(id))) {
        return CollectibleCatalogue::casePicture(id);
    }
    return QUESTION_MARK;
}

SpatialPtr CollectiblesCaseWindow::slotPicture(int slot) const
{
    // The picture is found by name rather than by child position, because UpdateImages removes it
    // and adds it again.
    if (slot < 0 || slot >= SLOT_COUNT || !slots[slot]) {
        return SpatialPtr();
    }
    const Node& box = *slots[slot];
    for (int i = 0; i < box.getQuantity(); ++i) {
        SpatialPtr child = box.getChild(i);
        if (child && child->name == PICTURE_NAME) {
            return child;
        }
    }
    return SpatialPtr();
}

void CollectiblesCaseWindow::UpdateImages()
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        SpatialPtr old = slotPicture(slot);
        if (!old) {
            continue;
        }
        // The old picture is removed before the new one is added, so each box keeps exactly one
        // tagged child.
        slots[slot]->removeChild(old);
        SpritePtr picture = sceneManager.getSprite(GetCollectibleImage(firstIndex + slot), PixelFormat::RGBA4444);
        picture->name = PICTURE_NAME;
        slots[slot]->addChild(picture);
    }
}

void CollectiblesCaseWindow::UpdateArrows()
{
    if (arrows.size() < 2) {
        return;
    }
    // Only the arrow at the reached end is hidden; moving off an end shows both again. At
    // firstIndex 0 the right arrow keeps whatever cull mode it already had.
    if (firstIndex == 0) {
        arrows[0]->cullMode = CullingMode::ALWAYS;
    } else if (firstIndex == LAST_FIRST_INDEX) {
        arrows[1]->cullMode = CullingMode::ALWAYS;
    } else {
        arrows[0]->cullMode = CullingMode::NEVER;
        arrows[1]->cullMode = CullingMode::NEVER;
    }
}

void CollectiblesCaseWindow::LeftArrowButtonReleasedCallback(const UIEventArgs&)
{
    audioPlayer.playSfx(BaseAudio::SELECT);
    // One step per release, clamped at 0: slots showing ids 5, 6, 7 then show 4, 5, 6.
    firstIndex = firstIndex - 1 < 0 ? 0 : firstIndex - 1;
    UpdateImages();
    UpdateArrows();
}

void CollectiblesCaseWindow::RightArrowButtonReleasedCallback(const UIEventArgs&)
{
    audioPlayer.playSfx(BaseAudio::SELECT);
    // Clamped at LAST_FIRST_INDEX, so the last slot never goes past the highest id that end
    // allows.
    firstIndex = firstIndex + 1 > LAST_FIRST_INDEX ? LAST_FIRST_INDEX : firstIndex + 1;
    UpdateImages();
    UpdateArrows();
}

int CollectiblesCaseWindow::slotOf(const UIEventArgs& args) const
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        // Only the three slot boxes match, so arrows, exit or any other sender give -1.
        if (args.sender != nullptr && args.sender == slots[slot].get()) {
            return static_cast<int>(args.sender->userData);
        }
    }
    return -1;
}

void CollectiblesCaseWindow::ButtonPressedCallback(const UIEventArgs& args)
{
    const int slot = slotOf(args);
    // The pressed flag stops a repeated press from moving the picture twice.
    if (slot < 0 || slotPressed[slot]) {
        return;
    }
    if (SpatialPtr picture = slotPicture(slot)) {
        picture->movePosition(offset(0, -PRESS_DROP));
    }
    slotPressed[slot] = true;
}

void CollectiblesCaseWindow::ButtonRolloffCallback(const UIEventArgs& args)
{
    const int slot = slotOf(args);
    // Rolling off undoes the move only after a press, so the picture is never lifted above its
    // rest position.
    if (slot < 0 || !slotPressed[slot]) {
        return;
    }
    if (SpatialPtr picture = slotPicture(slot)) {
        picture->movePosition(offset(0, PRESS_DROP));
    }
    slotPressed[slot] = false;
}

void CollectiblesCaseWindow::ButtonReleasedCallback(const UIEventArgs& args)
{
    // The select sound plays on every release, even one with no matching press.
    audioPlayer.playSfx(BaseAudio::SELECT);
    const int slot = slotOf(args);
    if (slot < 0 || !slotPressed[slot]) {
        return;
    }
    if (SpatialPtr picture = slotPicture(slot)) {
        picture->movePosition(offset(0, PRESS_DROP));
    }
    // The count is spoken only for a release that followed a press on the same slot.
    PlayAudioForButton(slot);
    slotPressed[slot] = false;
}

void CollectiblesCaseWindow::ClosePopupCallback(const UIEventArgs&)
{
    audioPlayer.playSfx(BaseAudio::SELECT);
    close();
}

// Instruction events are accepted and ignored.
void CollectiblesCaseWindow::InstructionsCallback(const InstructionsEventArgs&) {}

void CollectiblesCaseWindow::PlayAudioForButton(int slot)
{
    // The category comes from the id shown in the slot, not from the slot index; an id past 39
    // stays silent.
    switch (CollectibleCatalogue::category(firstIndex + slot)) {
    case CollectibleCatalogue::DINOSAUR_BONE:
        PlayDinosaurBonesAudio();
        break;
    case CollectibleCatalogue::GEM:
        PlayJewelAudio();
        break;
    case CollectibleCatalogue::STUFFED_ANIMAL:
        PlayStuffedAnimalsAudio();
        break;
    default:
        break;
    }
}

void CollectiblesCaseWindow::PlayDinosaurBonesAudio()
{
    playCountAudio(bonesFound, bonesTotal, BONE_CLIPS);
}

void CollectiblesCaseWindow::PlayJewelAudio()
{
    playCountAudio(gemsFound, gemsTotal, GEM_CLIPS);
}

void CollectiblesCaseWindow::PlayStuffedAnimalsAudio()
{
    playCountAudio(stuffedFound, stuffedTotal, STUFFED_CLIPS);
}

void CollectiblesCaseWindow::playCountAudio(int found, int total, const char* const clips[5])
{
    // Example: with 4 of 12 bones found, the list is "you have found", the number clips for 4,
    // clips[2], a pause, "you still need", the number clips for 8 and clips[4]. With 11 found,
    // clips[3] is used for the last one, and with 0 found, clips[2] is used.
    if (found == total) {
        audioPlayer.playSpeech(clips[0]);
        return;
    }
    std::vector<std::string> list;
    list.push_back(YOU_HAVE_FOUND);
    SnorvelGameState::fillNumberAudioList(found, list);
    list.push_back(found == 1 ? clips[1] : clips[2]);
    list.push_back(PAUSE);
    list.push_back(YOU_STILL_NEED);
    SnorvelGameState::fillNumberAudioList(total - found, list);
    list.push_back(total - found == 1 ? clips[3] : clips[4]);
    audioPlayer.playSpeechList(list);
}

bool CollectiblesCaseWindow::HasEarnedAnyCollectibles() const
{
    // This is the same sum the intro uses to choose between its two returning-player clips.
    return bonesFound + gemsFound + stuffedFound > 0;
}

} // namespace Tolvane
