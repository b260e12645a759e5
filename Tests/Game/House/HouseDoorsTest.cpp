// The house's doors: which mode takes which door, the dog picker, the readiness test
// at the front door, and leaving for the bath, the closet and the map.

#include "HouseKit.h"
#include "ScriptedRandom.h"
#include "SoundFiles.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Behaviour/PuppyNeedsController.h"
#include "House/BathroomState.h"
#include "House/ClosetState.h"
#include "Progress/BreedDownload.h"
#include "Puppy/Puppy.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include <CAudioKox.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/UI/RadioboxContainer.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tolvane;
using HouseTest::HouseRun;

namespace {

const char* const LIMIT = "h_KROM_LimitSfx_6.ogg";
const char* const SELECT = "h_SX_SelectSfx_6.ogg";
const char* const DOOR = "HouseDoor_Sfx.wav";

class CoverState : public SnorvelGameState {};

std::string sfx(HouseMenu& house)
{
    return soundFile(house.audioPlayer->getSfxId());
}

// Checks every WAV channel because the door wav can start on any free channel. Returns true as
// soon as one channel holds DOOR, so a second sound elsewhere does not hide it.
bool doorSounding(HouseMenu& house)
{
    for (int channel = 0; channel < AudioPlayer::WAV_CHANNELS; ++channel) {
        if (soundFile(house.audioPlayer->getWavId(channel)) == DOOR) {
            return true;
        }
    }
    return false;
}

// A null node counts as hidden, so a window or sparkle that was never built reads the same as one
// culled away. Only CullingMode::NEVER counts as shown.
bool shown(const SpatialPtr& node)
{
    return node && node->cullMode == CullingMode::NEVER;
}

// Every need clock full: nothing keeps a puppy in.
void healthy(SnorvelPlayer& profile)
{
    // All three slots are filled, not just the ones holding puppies. Each need is set to its own
    // NEED_RESET_TIME entry, so a test can lower one clock and leave that need as the only one in
    // play.
    for (int slot = 0; slot < 3; ++slot) {
        for (int need = 0; need < NEED_CLOCK_COUNT; ++need) {
            profile.needClocks[slot][need] = PuppyNeedsController::NEED_RESET_TIME[need];
        }
    }
}

// Breed names are written slot by slot. Slots past the end of names get an empty text, so Doors(1)
// names only slot 0.
void breeds(SnorvelPlayer& profile, std::vector<std::string> names)
{
    for (int slot = 0; slot < 3; ++slot) {
        FixedText::setOrRefuse(profile.puppyBreeds[slot], slot < static_cast<int>(names.size()) ? names[slot] : "");
    }
}

// A house of `puppies` healthy puppies, begun, in free play, on top of a cover state
// (the title or the map it came from).
struct Doors {
    // The profile is written before the cover state is pushed and a frame is run, and before
    // start() builds the house, so the house reads these needs and breeds when it begins. names is
    // cut to the puppy count: Doors(2) keeps Beagle and Poodle and drops Collie.
    explicit Doors(int puppies, std::vector<std::string> names = {"Beagle", "Poodle", "Collie"})
        : h(puppies)
    {
        healthy(h.run.player());
        names.resize(static_cast<std::size_t>(puppies));
        breeds(h.run.player(), names);
        below = h.run.push(new CoverState());
        h.run.frame();
    }
    // One frame runs after h.start() so the house has begun before mode is forced to 7. Otherwise
    // whatever mode that first frame set would still be in place when a test touches a door.
    HouseMenu* start()
    {
        house = h.start();
        h.run.frame();
        house->mode = 7;
        return house;
    }
    // Only children of the picker's item container that cast to InventoryItem are kept. The size
    // checks in the tests therefore count tiles and nothing else in the container.
    std::vector<InventoryItem*> tiles() const
    {
        std::vector<InventoryItem*> out;
        for (const NodePtr& node : house->dogPickerWindow->itemContainer->items) {
            if (InventoryItem* tile = typeCast<InventoryItem>(node.get())) {
                out.push_back(tile);
            }
        }
        return out;
    }
    // Gives the first tile whose itemName matches, or nullptr when no tile carries that name.
    InventoryItem* tile(const std::string& name) const
    {
        for (InventoryItem* t : tiles()) {
            if (t->itemName == name) {
                return t;
            }
        }
        return nullptr;
    }

    HouseRun h;
    CoverState* below = nullptr;
    HouseMenu* house = nullptr;
};

enum DoorKind { FRONT, BATH, CLOSET };

// Calls the door callbacks directly, with a fixed point (10, 10) and no sender, so no touch needs
// to land on the door's graphics.
void touch(HouseMenu& house, DoorKind door)
{
    const UIEventArgs args(10, 10, nullptr);
    if (door == FRONT) {
        house.exitDoorCallback(args);
    } else if (door == BATH) {
        house.bathroomCallback(args);
    } else {
        house.closetCallback(args);
    }
}

} // namespace

// Each case sets a mode and tutorial step, touches one door, then checks the mode after, whether
// the door wav started, and the sfx. An accepted touch starts the door and plays no sfx; a refused
// one plays LIMIT and keeps the mode. For example {BATH, 0, 35, true, 11} is taken and moves to
// 11, while the same door at step 34 or 40 is refused and stays at 0.
TEST(HouseDoors, EachDoorTakesItsModesAndTutorialStep)
{
    struct Case {
        DoorKind door;
        int mode;
        int step;
        bool accepted;
        int after;
    };
    const Case cases[] = {
        {FRONT, 7, 0, true, 9},     {FRONT, 9, 0, true, 9},     {FRONT, 0, 35, false, 0},  {FRONT, 0, 40, false, 0},
        {FRONT, 10, 0, false, 10},  {FRONT, 12, 0, false, 12},  {FRONT, 1, 0, false, 1},   {BATH, 7, 0, true, 11},
        {BATH, 11, 0, true, 11},    {BATH, 0, 35, true, 11},    {BATH, 0, 34, false, 0},   {BATH, 0, 40, false, 0},
        {BATH, 9, 0, false, 9},     {BATH, 12, 0, false, 12},   {CLOSET, 7, 0, true, 10},  {CLOSET, 10, 0, true, 10},
        {CLOSET, 0, 40, true, 10},  {CLOSET, 0, 35, false, 0},  {CLOSET, 11, 0, false, 11}, {CLOSET, 12, 0, false, 12},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh house, so a door left sounding by one case cannot change the
        // next.
        Doors d(1);
        HouseMenu* house = d.start();
        // A new sparkle is made visible before every touch. The last check then proves the touch
        // hides it whether the door takes it or not.
        house->hintSparkle.reset(new Billboard(house->camera));
        house->mode = c.mode;
        house->tutorialStep = c.step;
        house->hintSparkle->cullMode = CullingMode::NEVER;
        // Audio is stopped so sfx and doorSounding see only what this touch started.
        house->audioPlayer->stopAllAudio();
        touch(*house, c.door);
        // The door kind prints as its enum number in declaration order: 0 front, 1 bath, 2 closet.
        const std::string where = std::to_string(c.door) + " mode " + std::to_string(c.mode) + " step " +
                                  std::to_string(c.step);
        EXPECT_EQ(c.after, house->mode) << where;
        EXPECT_EQ(c.accepted, doorSounding(*house)) << where;
        EXPECT_EQ(c.accepted ? "" : LIMIT, sfx(*house)) << where;
        EXPECT_FALSE(shown(house->hintSparkle)) << where;
    }
}

// With the toy box window shown, all three doors refuse with LIMIT and the mode stays 7. After the
// box is hidden, a bath touch starts the door, and a second touch while it sounds gets LIMIT.
TEST(HouseDoors, AnOpenBoxOrADoorOnItsWayRefusesEveryDoor)
{
    Doors d(1);
    HouseMenu* house = d.start();
    house->toyBoxWindow->cullMode = CullingMode::NEVER;
    for (DoorKind door : {FRONT, BATH, CLOSET}) {
        house->mode = 7;
        house->audioPlayer->stopAllAudio();
        touch(*house, door);
        EXPECT_EQ(7, house->mode);
        EXPECT_EQ(LIMIT, sfx(*house));
        EXPECT_FALSE(doorSounding(*house));
    }
    house->toyBoxWindow->cullMode = CullingMode::ALWAYS;

    // A second touch while the first door sounds would leave twice.
    touch(*house, BATH);
    EXPECT_TRUE(doorSounding(*house));
    touch(*house, BATH);
    EXPECT_EQ(LIMIT, sfx(*house));
    ASSERT_TRUE(d.h.run.runUntil([&] { return d.h.run.current() != house; }, 3000));
    d.h.run.frame();
    // A stack size of 3 once the house is left shows the repeated touch added no second state.
    EXPECT_EQ(3, d.h.run.states().getStackSize());
}

TEST(HouseDoors, OnePuppyGoesToTheBathAndComesBackToTheSameView)
{
    Doors d(1);
    HouseMenu* house = d.start();
    // The view is moved before leaving, so the check after returning proves the house kept it.
    // -250 as tFixed has the raw value -250 * 65536.
    house->viewCentre.x = tFixed(-250);
    touch(*house, BATH);
    EXPECT_EQ(11, house->mode);
    EXPECT_TRUE(doorSounding(*house));
    EXPECT_FALSE(shown(house->dogPickerWindow));
    ASSERT_TRUE(d.h.run.runUntil([&] { return dynamic_cast<BathroomState*>(d.h.run.current()) != nullptr; }, 3000));
    BathroomState* bath = static_cast<BathroomState*>(d.h.run.current());
    EXPECT_EQ(BathroomState::HOUSE_BATHROOM, bath->location);
    // returnRoom is 1 after the bath here and 2 after the closet below. freshEntry is 0 in both.
    EXPECT_EQ(1, house->returnRoom);
    EXPECT_EQ(0, house->freshEntry);
    EXPECT_EQ(11, house->mode);
    EXPECT_TRUE(house->isExited());

    // Popping the bath state returns to the house. The wait also needs hasBegun() again before the
    // view and puppy position are read.
    Application::PopGameState();
    ASSERT_TRUE(d.h.run.runUntil([&] { return d.h.run.current() == house && house->hasBegun(); }, 3000));
    EXPECT_EQ(-250 * 65536, house->viewCentre.x.raw());
    ASSERT_EQ(1u, house->puppies.size());
    const Vector3<tFixed>& at = house->puppies[0]->localTransform.translation;
    // On return the lone puppy stands at (-90, 120, 0), in the same raw 16.16 form as the view.
    EXPECT_EQ(-90 * 65536, at.x.raw());
    EXPECT_EQ(120 * 65536, at.y.raw());
    EXPECT_EQ(0, at.z.raw());
}

TEST(HouseDoors, OnePuppyGoesToTheClosetEvenWhenTheDoorSoundCannotStart)
{
    Doors d(1);
    HouseMenu* house = d.start();
    // Every WAV channel taken: the door sound cannot start and completes at once.
    for (int i = 0; i < AudioPlayer::WAV_CHANNELS; ++i) {
        // Filling every channel keeps the door wav from starting. The 500 ms wait, shorter than
        // the 3000 used elsewhere, shows leaving does not wait for a door sound that never ran.
        house->audioPlayer->playWav("StarDing_Sfx.wav", true);
    }
    touch(*house, CLOSET);
    EXPECT_EQ(10, house->mode);
    EXPECT_FALSE(doorSounding(*house));
    ASSERT_TRUE(d.h.run.runUntil([&] { return dynamic_cast<ClosetState*>(d.h.run.current()) != nullptr; }, 500));
    EXPECT_EQ(2, house->returnRoom);
    EXPECT_EQ(0, house->freshEntry);
}

TEST(HouseDoors, TwoPuppiesPickOneAndTheOtherDoorsWait)
{
    Doors d(2);
    HouseMenu* house = d.start();
    // With two puppies, a closet touch sets mode 10 but opens the picker and plays a speech line
    // instead of the door. The open picker counts as an open box, so every door, the closet too,
    // refuses until a pick.
    touch(*house, CLOSET);
    EXPECT_EQ(10, house->mode);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN0303.ogg"}, house->audioPlayer->getSpeechList());
    EXPECT_TRUE(shown(house->dogPickerWindow));
    EXPECT_FALSE(doorSounding(*house));
    EXPECT_TRUE(house->anyBoxOpen());
    for (DoorKind door : {FRONT, BATH, CLOSET}) {
        house->audioPlayer->stopSfx();
        touch(*house, door);
        EXPECT_EQ(LIMIT, sfx(*house));
        EXPECT_EQ(10, house->mode);
    }
    ASSERT_EQ(2u, d.tiles().size());
    InventoryItem* poodle = d.tile("Poodle");
    ASSERT_NE(nullptr, poodle);
    // Picking Poodle makes slot 1 active, plays SELECT and hides the picker. The door sound only
    // starts on a later frame, hence the runUntil.
    house->dogPicked(poodle);
    EXPECT_EQ(1, d.h.run.player().activeSlot);
    EXPECT_EQ(SELECT, sfx(*house));
    EXPECT_FALSE(shown(house->dogPickerWindow));
    ASSERT_TRUE(d.h.run.runUntil([&] { return doorSounding(*house); }, 2000));
    ASSERT_TRUE(d.h.run.runUntil([&] { return dynamic_cast<ClosetState*>(d.h.run.current()) != nullptr; }, 3000));
    EXPECT_EQ(2, house->returnRoom);
}

TEST(HouseDoors, ThePickerClosesBackToPlay)
{
    Doors d(3);
    HouseMenu* house = d.start();
    touch(*house, BATH);
    EXPECT_TRUE(shown(house->dogPickerWindow));
    EXPECT_EQ(3u, d.tiles().size());
    // Closing the picker puts the mode back to 7. A pick made after that only changes activeSlot:
    // Collie gives slot 2 and no sfx plays.
    house->toggleDogPicker();
    EXPECT_FALSE(shown(house->dogPickerWindow));
    EXPECT_EQ(7, house->mode);
    // A pick in play mode changes the active puppy and nothing else.
    house->dogPicked(d.tile("Collie"));
    EXPECT_EQ(2, d.h.run.player().activeSlot);
    EXPECT_EQ("", sfx(*house));
}

TEST(HouseDoors, PuppiesOfOneBreedShareATileThatPicksTheLowerSlot)
{
    // Two Beagles share one tile, so three puppies give two tiles. Picking that tile chooses slot
    // 1, the lower of Beagle's slots 1 and 2.
    Doors d(3, {"Pug", "Beagle", "Beagle"});
    HouseMenu* house = d.start();
    d.h.run.player().activeSlot = 0;
    ASSERT_EQ(2u, d.tiles().size());
    house->dogPicked(d.tile("Beagle"));
    EXPECT_EQ(1, d.h.run.player().activeSlot);
    // A tile no slot holds leaves the active slot as it is.
    house->dogPicked(d.tile("Pug"));
    EXPECT_EQ(0, d.h.run.player().activeSlot);
    // A tile built by hand, with a breed name held by no slot, shows dogPicked leaves activeSlot
    // at 0 when nothing matches.
    InventoryItem stray(house->dogPickerWindow.get(), SpatialPtr(), SpatialPtr(), SpatialPtr(), 0, 1, true, true, true,
                        0);
    stray.itemName = "Dalmatian";
    house->dogPicked(&stray);
    EXPECT_EQ(0, d.h.run.player().activeSlot);
}

TEST(HouseDoors, DownloadedBreedsGetATilePerPuppyAndUnsafeNamesNone)
{
    struct Download {
        const char* name;
        const char* metadata;
        const char* icon;
    };
    // Only the first download has a plain relative metadata folder and icon path. The second
    // climbs out with "../" and the third has an absolute icon path. Fluffy is named by no puppy
    // slot.
    const Download downloads[] = {{"Spotty", "spotty_icons", "spotty_icons/spotty.png"},
                                  {"Spotty", "../spotty_icons", "spotty_icons/spotty.png"},
                                  {"Spotty", "spotty_icons", "/abs/spotty.png"},
                                  {"Fluffy", "fluffy_icons", "fluffy_icons/fluffy.png"}};
    Doors d(3, {"Spotty", "Beagle", "Spotty"});
    for (const Download& download : downloads) {
        boost::shared_ptr<BreedDownload> breed(new BreedDownload("/tmp/none/"));
        breed->look.name = download.name;
        breed->iconMetadata = download.metadata;
        breed->iconFile = download.icon;
        d.h.run.player().downloadedBreeds.push_back(breed);
    }
    d.start();
    const std::vector<InventoryItem*> tiles = d.tiles();
    // Three tiles come out: Beagle, then one Spotty tile for each Spotty puppy (slots 0 and 2).
    // Each Spotty tile has price 1, item id 0, owned, unlocked and its own index in storeIndex.
    // Fluffy gets no tile.
    ASSERT_EQ(3u, tiles.size());
    EXPECT_EQ("Beagle", tiles[0]->itemName);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ("Spotty", tiles[i]->itemName);
        EXPECT_EQ(1, tiles[i]->price);
        EXPECT_EQ(0, tiles[i]->itemId);
        EXPECT_TRUE(tiles[i]->owned);
        EXPECT_TRUE(tiles[i]->unlocked);
        EXPECT_EQ(i, tiles[i]->storeIndex);
    }
    // The second Spotty tile still picks slot 0, the lower slot holding that breed.
    d.house->dogPicked(tiles[2]);
    EXPECT_EQ(0, d.h.run.player().activeSlot);
}

TEST(HouseDoors, ANeedyPuppyIsKeptInWithItsReason)
{
    struct Case {
        std::vector<int> needs; // clocks set low
        const char* line;
        PuppyNeedsNotification bubble;
    };
    // The bubble and line follow a fixed order across the cases: thirsty wins over hungry, and
    // hungry wins over dirty. Dirty alone gives its own line.
    const Case cases[] = {{{NEED_THIRSTY}, "WV2_BN0306.ogg", NEED_THIRSTY},
                          {{NEED_THIRSTY, NEED_HUNGRY}, "WV2_BN0306.ogg", NEED_THIRSTY},
                          {{NEED_HUNGRY, NEED_DIRTY}, "WV2_BN0305.ogg", NEED_HUNGRY},
                          {{NEED_DIRTY}, "WV2_BN0307.ogg", NEED_DIRTY}};
    for (const Case& c : cases) {
        Doors d(1);
        for (int need : c.needs) {
            d.h.run.player().needClocks[0][need] = 100;
        }
        HouseMenu* house = d.start();
        PuppyAIController& brain = *house->puppies[0]->aiController;
        // Toy and love alerts are pushed first. The bubble loop then checks that the refusal
        // cleared every bubble except the reason's own.
        brain.pushAlert(NEED_TOY);
        brain.pushAlert(NEED_LOVE);
        // The scripted draw of 0 fixes the opening line to WV2_BN0039, so the speech list can be
        // checked in full.
        ScriptedRandom random({0});
        touch(*house, FRONT);
        // The front door refuses into mode 12 without the door sound. The speech list is the
        // opening line followed by the line for the reason.
        EXPECT_EQ(12, house->mode) << c.line;
        EXPECT_FALSE(doorSounding(*house));
        EXPECT_EQ(std::vector<std::string>({"WV2_BN0039.ogg", c.line}), house->audioPlayer->getSpeechList());
        EXPECT_EQ(static_cast<PuppyAnimSeqType>(19), brain.getCurCommand());
        // Only the reason's bubble is left.
        for (int need = 0; need < NEED_NONE; ++need) {
            EXPECT_EQ(need == c.bubble, brain.needs->needBubbleFlags[need]) << c.line << " " << need;
        }
        // Every door refuses until the alert has closed.
        touch(*house, CLOSET);
        EXPECT_EQ(LIMIT, sfx(*house));
        EXPECT_EQ(12, house->mode);
        // Mode 12 lasts until the alert closes and the house returns to mode 7 on its own, with
        // the house still the current state.
        ASSERT_TRUE(d.h.run.runUntil([&] { return house->mode == 7; }, 10000)) << c.line;
        EXPECT_EQ(d.h.run.current(), house);
    }
}

TEST(HouseDoors, TheOpeningLineOfARefusalDependsOnTheDraw)
{
    const std::pair<int, const char*> draws[] = {{0, "WV2_BN0039.ogg"},
                                                 {1073741823, "WV2_BN0029.ogg"},
                                                 {1073741824, "WV2_BN0309.ogg"},
                                                 {2147483646, "WV2_BN0037.ogg"},
                                                 {INT_MAX, "WV2_BN0310.ogg"}};
    Doors d(1);
    d.h.run.player().needClocks[0][NEED_DIRTY] = 100;
    HouseMenu* house = d.start();
    for (const auto& draw : draws) {
        // Each listed draw gives its own opening line. Neighbouring values 1073741823 and
        // 1073741824, and 2147483646 and INT_MAX, give different lines. isDogReady must take
        // exactly one draw per call.
        ScriptedRandom random({draw.first});
        // The mode is reset to 7 before each check, so every call starts from the same mode.
        house->mode = 7;
        EXPECT_FALSE(house->isDogReady(0));
        EXPECT_EQ(1, ScriptedRandom::draws());
        EXPECT_EQ(std::vector<std::string>({draw.second, "WV2_BN0307.ogg"}), house->audioPlayer->getSpeechList());
    }
}

TEST(HouseDoors, TwoPuppiesAtTheFrontDoorThePickedOneIsDirty)
{
    Doors d(2);
    d.h.run.player().needClocks[1][NEED_DIRTY] = 100;
    HouseMenu* house = d.start();
    touch(*house, FRONT);
    EXPECT_TRUE(shown(house->dogPickerWindow));
    // The refusal comes after the pick. Only slot 1 is dirty, so picking Poodle gives mode 12 and
    // the dirty line, plays no SELECT, and drives puppy 1's brain rather than puppy 0's.
    house->dogPicked(d.tile("Poodle"));
    EXPECT_EQ(1, d.h.run.player().activeSlot);
    EXPECT_FALSE(shown(house->dogPickerWindow));
    EXPECT_EQ(12, house->mode);
    EXPECT_EQ("WV2_BN0307.ogg", house->audioPlayer->getSpeechList().back());
    EXPECT_EQ("", sfx(*house));
    PuppyAIController& brain = *house->puppies[1]->aiController;
    EXPECT_EQ(static_cast<PuppyAnimSeqType>(19), brain.getCurCommand());
    EXPECT_TRUE(brain.needs->needBubbleFlags[NEED_DIRTY]);
    // A full second with no door sound and the house still current shows a refused pick never goes
    // on to leave.
    d.h.run.runFor(1000);
    EXPECT_FALSE(doorSounding(*house));
    EXPECT_EQ(d.h.run.current(), house);
    ASSERT_TRUE(d.h.run.runUntil([&] { return house->mode == 7; }, 10000)) << "the alert closes";
}

TEST(HouseDoors, TheFrontDoorSendsTheLonePuppyOutWhateverTheActiveSlotSays)
{
    Doors d(1);
    // With one puppy, activePuppyIndex gives 0 even though activeSlot says 2. The front door then
    // sends that puppy out.
    d.h.run.player().activeSlot = 2; // left from a save with more puppies
    d.h.run.player().needClocks[0][NEED_OUTSIDE] = 10;
    const int32_t dirt = d.h.run.player().needClocks[0][NEED_DIRTY];
    HouseMenu* house = d.start();
    EXPECT_EQ(0, house->activePuppyIndex());
    touch(*house, FRONT);
    EXPECT_EQ(9, house->mode);
    EXPECT_TRUE(doorSounding(*house));
    // The front door returns to the cover state below the house. After the outing the outside
    // clock is at least 450 and the dirt clock has dropped by about 1440, within 5.
    ASSERT_TRUE(d.h.run.runUntil([&] { return d.h.run.current() == d.below; }, 3000));
    EXPECT_GE(d.h.run.player().needClocks[0][NEED_OUTSIDE], 450);
    EXPECT_NEAR(dirt - 1440, d.h.run.player().needClocks[0][NEED_DIRTY], 5);
}

TEST(HouseDoors, ThePickSoundLeadsToTheDoorOnlyWhenItEnds)
{
    Doors d(2);
    HouseMenu* house = d.start();
    touch(*house, BATH);
    // Picking Beagle here plays SELECT and arms the bathroom callbacks. The door must wait for
    // that sound to end.
    house->dogPicked(d.tile("Beagle"));
    EXPECT_EQ(0, d.h.run.player().activeSlot);
    // Other kinds of event do nothing; completed or stopped go on.
    AudioEventArgs next;
    // A NEXT_ITEM event reaches neither callback's action. Stopping the sfx counts as an end, so
    // it starts the door sound.
    next.kind = AudioEventArgs::NEXT_ITEM;
    house->gotoBathroomCallback(next);
    EXPECT_FALSE(doorSounding(*house));
    house->audioPlayer->stopSfx();
    EXPECT_TRUE(doorSounding(*house));
    house->gotoBathroomAudioCallback(next);
    // One frame after a NEXT_ITEM to the audio callback the house is still current. Only the door
    // sound's real end leads to the bath.
    d.h.run.frame();
    EXPECT_EQ(d.h.run.current(), house);
    ASSERT_TRUE(d.h.run.runUntil([&] { return dynamic_cast<BathroomState*>(d.h.run.current()) != nullptr; }, 3000));
}

TEST(HouseDoors, ThePickerOnScreen)
{
    // This run is built by hand, not through Doors, so the screen is drawn and pixels and a
    // screenshot can be read.
    HouseRun h(2, true);
    healthy(h.run.player());
    breeds(h.run.player(), {"Beagle", "Poodle"});
    HouseMenu* house = h.start();
    h.run.frame();
    house->mode = 7;
    // The point (140, 150) is sampled before and after the picker opens. A summed red, green and
    // blue change above 30 shows the picker drew there. The fourth channel is not compared.
    const std::array<int, 4> before = h.run.pixel(140, 150);
    touch(*house, FRONT);
    h.run.frame();
    h.run.screenshot("house_dog_picker.png");
    // The picker with its two tiles below the middle of the screen.
    const std::array<int, 4> after = h.run.pixel(140, 150);
    EXPECT_GT(std::abs(after[0] - before[0]) + std::abs(after[1] - before[1]) + std::abs(after[2] - before[2]), 30);
}
