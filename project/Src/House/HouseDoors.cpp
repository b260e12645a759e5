// HouseMenu: the doors, the dog picker and leaving the house.

#include "House/HouseMenu.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "House/BathroomState.h"
#include "House/ClosetState.h"
#include "Progress/BreedDownload.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Foundation/ContentSearch.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>

#include <string>
#include <vector>

namespace Tolvane {

namespace {

// Audio completion delegates that call back into HouseMenu members.
typedef AudioPlayer::AudioEvent::MethodDelegate<HouseMenu> HouseDelegate;

const char* const PLAYER_DOGS = "data/player_dogs.json";
// Command pushed on a puppy that isDogReady refuses.
const int32_t NO_COMMAND = 19;

// Counts a stopped sound as finished, so the pick and door chains go on even when a sound is cut
// off.
bool acts(const AudioEventArgs& args)
{
    return args.kind == AudioEventArgs::COMPLETED || args.kind == AudioEventArgs::STOPPED;
}

} // namespace

// Opening lines of a refusal, one picked at random in isDogReady.
const char* const HouseMenu::notReadyIntroSpeech[5] = {"WV2_BN0039.ogg", "WV2_BN0029.ogg", "WV2_BN0309.ogg",
                                                       "WV2_BN0037.ogg", "WV2_BN0310.ogg"};
// Need lines, indexed by the refusal reason in isDogReady.
const char* const HouseMenu::notReadyNeedSpeech[4] = {"WV2_BN0306.ogg", "WV2_BN0305.ogg", "WV2_BN0307.ogg",
                                                      "WV2_BN0307.ogg"};
const char* const HouseMenu::PICKER_PROMPT = "WV2_BN0303.ogg";
const char* const HouseMenu::PICK_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const HouseMenu::DOOR_SOUND = "HouseDoor_Sfx.wav";

// ---- the picker ----

void HouseMenu::buildDogPicker()
{
    // Rebuilding the picker clears any leave in progress.
    leaving = false;
    std::vector<std::string> names;
    if (player != nullptr) {
        // Collects the non-empty breed names of the three save slots; they go to
        // addItemsFromJSONEx and are matched against downloads below.
        for (int slot = 0; slot < 3; ++slot) {
            const std::string breed = FixedText::get(player->puppyBreeds[slot]);
            if (!breed.empty()) {
                names.push_back(breed);
            }
        }
    }

    dogPickerWindow.reset(new StoreWindow(&sceneManager, audioPlayer, StoreWindow::STORE_DOG_PICKER, &uiManager));
    setShown(dogPickerWindow, false);
    dogPickerWindow->addItemsFromJSONEx(PLAYER_DOGS, names);

    if (player != nullptr) {
        // A null download, or one whose icon names fail ContentSearch::isSafeName, adds no tile.
        for (const boost::shared_ptr<BreedDownload>& breed : player->downloadedBreeds) {
            if (!breed) {
                continue;
            }
            // Names from a download are used only inside their folders.
            if (!ContentSearch::isSafeName(breed->iconMetadata) || !ContentSearch::isSafeName(breed->iconFile)) {
                continue;
            }
            // Adds one tile for each slot whose breed matches, so two slots with the same breed
            // give two tiles for one download.
            for (const std::string& name : names) {
                if (name != breed->look.name) {
                    continue;
                }
                sceneManager.addSceneInfo(breed->iconMetadata);
                SpatialPtr icon = sceneManager.getSprite(breed->iconFile, PixelFormat::RGBA4444);
                InventoryItemPtr tile(new InventoryItem(dogPickerWindow.get(), icon, SpatialPtr(), SpatialPtr(), 0, 1,
                                                        true, true, true, 0));
                // dogPicked matches this name against the slot breeds.
                tile->itemName = breed->look.name;
                dogPickerWindow->addItemToStore(tile);
            }
        }
    }

    // Visible buttons are computed once all tiles are in; the window stays hidden until
    // toggleDogPicker shows it.
    dogPickerWindow->updateVisibleButtons();
    dogPickerWindow->itemSelectedEvent.add(this, &HouseMenu::dogPicked);
    uiRoot->addChild(dogPickerWindow);
}

int HouseMenu::activePuppyIndex() const
{
    // Falls back to 0 when there is no player, or when the slot is out of range or holds no puppy.
    const int32_t active = player != nullptr ? player->activeSlot : 0;
    if (active >= 0 && static_cast<std::size_t>(active) < puppies.size() && puppies[active]) {
        return active;
    }
    return 0;
}

// ---- doors ----

void HouseMenu::exitDoorCallback(const UIEventArgs&)
{
    if (!sceneReady()) {
        return;
    }
    // The hint sparkle is hidden even when the touch is refused.
    setShown(hintSparkle, false);
    // Leaving works only from modes 7 and 9, with no box open and no leave under way.
    if (leaving || anyBoxOpen() || (mode != 7 && mode != 9)) {
        audioPlayer->playSfx(BaseAudio::LIMIT);
        return;
    }
    mode = 9;
    toggleDogPicker();
}

void HouseMenu::bathroomCallback(const UIEventArgs&)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    // Besides modes 7 and 11, the bathroom opens in mode 0 at tutorial step 35, provided that
    // step's line is not ending.
    if (leaving || anyBoxOpen() || !(mode == 7 || mode == 11 || (mode == 0 && tutorialStep == 35 && !tutorialLineEnding()))) {
        audioPlayer->playSfx(BaseAudio::LIMIT);
        return;
    }
    mode = 11;
    toggleDogPicker();
}

void HouseMenu::closetCallback(const UIEventArgs&)
{
    if (!sceneReady()) {
        return;
    }
    setShown(hintSparkle, false);
    // Same rule as the bathroom, but with tutorial step 40.
    if (leaving || anyBoxOpen() || !(mode == 7 || mode == 10 || (mode == 0 && tutorialStep == 40 && !tutorialLineEnding()))) {
        audioPlayer->playSfx(BaseAudio::LIMIT);
        return;
    }
    mode = 10;
    toggleDogPicker();
}

void HouseMenu::playDoorSound(void (HouseMenu::*leave)(const AudioEventArgs&))
{
    // A door sound that cannot start is reported as completed at the next update,
    // so the house still leaves.
    leaving = true;
    // When the door sound completes, the given leave callback runs.
    audioPlayer->playWav(DOOR_SOUND, false, new HouseDelegate(this, leave));
}

void HouseMenu::toggleDogPicker()
{
    if (!sceneReady()) {
        return;
    }
    // With one puppy or none there is nothing to pick, so the door is taken at once.
    const std::size_t held = puppyGod ? puppyGod->puppies.size() : 0;
    if (held <= 1) {
        if (mode == 10) {
            playDoorSound(&HouseMenu::gotoClosetAudioCallback);
        } else if (mode == 11) {
            playDoorSound(&HouseMenu::gotoBathroomAudioCallback);
        } else if (mode == 9) {
            // The lone puppy that is tested is the one that goes out.
            if (isDogReady(activePuppyIndex())) {
                // Goes out only when isDogReady passes; on a refusal, mode 12 is set and the house
                // stays.
                playDoorSound(&HouseMenu::gotoMapAudioCallback);
            }
        }
        // Every single-puppy case ends with the picker hidden.
        setShown(dogPickerWindow, false);
        return;
    }
    if (!dogPickerWindow) {
        return;
    }
    // Otherwise the call toggles the picker: showing it plays the prompt, and hiding it returns to
    // mode 7.
    if (!isShown(dogPickerWindow.get())) {
        audioPlayer->playSpeechList(std::vector<std::string>(1, PICKER_PROMPT));
        setShown(dogPickerWindow, true);
    } else {
        setShown(dogPickerWindow, false);
        mode = 7;
    }
}

void HouseMenu::dogPicked(const InventoryItem* item)
{
    if (!sceneReady()) {
        return;
    }
    if (item != nullptr && player != nullptr) {
        // The first slot whose breed equals the tile name becomes active, so duplicate breeds
        // choose the lowest slot.
        for (int slot = 0; slot < 3; ++slot) {
            const std::string breed = FixedText::get(player->puppyBreeds[slot]);
            if (!breed.empty() && breed == item->itemName) {
                player->activeSlot = slot;
                break;
            }
        }
    }
    // When the pick sound completes, the goto callback runs, and that callback plays the door
    // sound.
    if (mode == 10) {
        leaving = true;
        audioPlayer->playSfx(std::string(PICK_SOUND), new HouseDelegate(this, &HouseMenu::gotoClosetCallback));
    } else if (mode == 11) {
        leaving = true;
        audioPlayer->playSfx(std::string(PICK_SOUND), new HouseDelegate(this, &HouseMenu::gotoBathroomCallback));
    } else if (mode == 9) {
        // A refused puppy leaves the picker hidden and mode 12 set.
        if (isDogReady(activePuppyIndex())) {
            leaving = true;
            audioPlayer->playSfx(std::string(PICK_SOUND), new HouseDelegate(this, &HouseMenu::gotoMapCallback));
        }
    }
    setShown(dogPickerWindow, false);
}

bool HouseMenu::isDogReady(int slot)
{
    // A slot that is out of range, empty or without an AI controller passes.
    if (slot < 0 || static_cast<std::size_t>(slot) >= puppies.size() || !puppies[slot] ||
        !puppies[slot]->aiController) {
        // No puppy there to refuse.
        return true;
    }
    Puppy& puppy = *puppies[slot];
    PuppyAIController& brain = *puppy.aiController;
    const bool thirsty = brain.isDehydrated();
    const bool hungry = brain.isStarving();
    const bool dirty = brain.isFilthy();
    if (!thirsty && !hungry && !dirty) {
        return true;
    }
    // Pops 22 needs bubbles before pushing the alert.
    for (int i = 0; i < 22; ++i) {
        brain.popNextNeedsBubble();
    }
    // Thirst is reported before hunger, and hunger before dirt.
    const PuppyNeedsNotification reason = thirsty ? NEED_THIRSTY : hungry ? NEED_HUNGRY : NEED_DIRTY;
    const int line = static_cast<int>(static_cast<double>(Random::next()) / 2147483647.0 * 4.0);
    std::vector<std::string> list;
    list.push_back(notReadyIntroSpeech[line >= 0 && line <= 4 ? line : 0]);
    list.push_back(notReadyNeedSpeech[reason]);
    audioPlayer->playSpeechList(list);
    puppy.pushCommand(static_cast<PuppyAnimSeqType>(NO_COMMAND), nullptr);
    brain.pushAlert(reason);
    // Every door callback refuses mode 12.
    mode = 12;
    return false;
}

// ---- leaving ----

void HouseMenu::gotoMapCallback(const AudioEventArgs& args)
{
    if (!acts(args) || !sceneReady()) {
        return;
    }
    // Second step: plays the door sound, whose completion leaves for the map.
    playDoorSound(&HouseMenu::gotoMapAudioCallback);
    setShown(dogPickerWindow, false);
}

void HouseMenu::gotoBathroomCallback(const AudioEventArgs& args)
{
    if (!acts(args) || !sceneReady()) {
        return;
    }
    playDoorSound(&HouseMenu::gotoBathroomAudioCallback);
    setShown(dogPickerWindow, false);
}

void HouseMenu::gotoClosetCallback(const AudioEventArgs& args)
{
    if (!acts(args) || !sceneReady()) {
        return;
    }
    playDoorSound(&HouseMenu::gotoClosetAudioCallback);
    setShown(dogPickerWindow, false);
}

void HouseMenu::gotoMapAudioCallback(const AudioEventArgs& args)
{
    if (!acts(args) || !sceneReady()) {
        return;
    }
    // Leaves the house first, then sends the active puppy out.
    popGameState();
    const int index = activePuppyIndex();
    if (static_cast<std::size_t>(index) < puppies.size() && puppies[index] && puppies[index]->aiController) {
        puppies[index]->aiController->goOut();
    }
}

void HouseMenu::gotoBathroomAudioCallback(const AudioEventArgs& args)
{
    if (!acts(args) || !sceneReady()) {
        return;
    }
    // returnRoom is set to 1 for the bathroom, and freshEntry is cleared.
    Application::PushGameState(new BathroomState(BathroomState::HOUSE_BATHROOM, nullptr));
    returnRoom = 1;
    freshEntry = 0;
}

void HouseMenu::gotoClosetAudioCallback(const AudioEventArgs& args)
{
    if (!acts(args) || !sceneReady()) {
        return;
    }
    // returnRoom is set to 2 for the closet, and freshEntry is cleared.
    Application::PushGameState(new ClosetState());
    returnRoom = 2;
    freshEntry = 0;
}

} // namespace Tolvane
