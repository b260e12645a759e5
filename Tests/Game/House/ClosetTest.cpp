// The closet: its scene, the lock of the first introduction, the buttons, the three
// wardrobe windows (try on, take off, store, put back), downloaded items and the
// usage log.

#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SoundFiles.h"

#include "House/ClosetState.h"
#include "House/HouseMenu.h"
#include "Progress/ClosetItemDownload.h"
#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "Puppy/Puppy.h"
#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"

#include "screen_colours.h"

#include <CAudioKox.h>
#include <KavoInputTypes.h>
#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/Radiobox.h>
#include <Tolvane/UI/RadioboxContainer.h>
#include <Tolvane/UI/UIManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tolvane;

namespace {

const char* const LIMIT = "h_KROM_LimitSfx_6.ogg";
const char* const SELECT = "h_SX_SelectSfx_6.ogg";
const std::string BEANIE = "varrow/hats/beanie.VR2";
const std::string CAP = "varrow/hats/baseball cap.VR2";
const std::string FLOWER = "varrow/hats/flower hat.VR2";

// A node counts as visible only when it exists and is set never to be culled, so a null pointer
// reads as hidden rather than crashing a check.
bool shown(const SpatialPtr& node)
{
    return node && node->cullMode == CullingMode::NEVER;
}

// Builds a button report with every field zeroed except the state bits, so press() hands the
// closet exactly the given bits; several bits in one value model buttons that arrive in the same
// event.
Quendral::Kavo::tButtonData2 buttons(uint32_t state)
{
    Quendral::Kavo::tButtonData2 data = {};
    data.buttonState = state;
    return data;
}

// An empty state pushed under the closet: when the closet pops, this becomes current, which is how
// the tests see that a button or the door left the room.
class CoverState : public SnorvelGameState {};

class ClosetTest : public ::testing::Test {
protected:
    // A one-puppy profile (slot 0, "Rex"), the closet on top of a stand-in house.
    void start(bool firstVisit, bool draw = false)
    {
        GameRun::Options options;
        options.draw = draw;
        run.reset(new GameRun(options));
        run->player().onReset();
        FixedText::setCut(run->player().puppyNames[0], "Rex");
        FixedText::setOrRefuse(run->player().puppyBreeds[0], "Beagle");
        // Both statics are set before the closet is pushed because it reads them when it begins: 1
        // locks the room until the first introduction ends and also arms the window introduction,
        // 0 starts unlocked.
        ClosetState::firstActivation = firstVisit ? 1 : 0;
        ClosetState::first_store_window_act = firstVisit ? 1 : 0;
        // dressup_point is static and outlives each run; zeroing it lets a test tell a stored
        // outfit (it reads 1 after OK stores something) from an exit or a refused store (it stays
        // 0).
        HouseMenu::dressup_point = 0;
        // setUp runs after the profile reset and the default name and breed, but before the closet
        // exists, so the slots and outfits it sets are the ones the closet dresses.
        if (setUp) {
            setUp(run->player());
        }
        // The cover goes on first and gets one frame of its own, so it is already running when the
        // closet is pushed on top of it.
        below = run->push(new CoverState());
        run->frame();
        closet = run->push(new ClosetState());
        // Gives the closet up to ten frames to begin; the assert ends the test if it has not.
        for (int i = 0; i < 10 && !closet->hasBegun(); ++i) {
            run->frame();
        }
        ASSERT_TRUE(closet->hasBegun());
    }
    void TearDown() override
    {
        // The run is released before the statics are cleared; the loop in
        // AnActiveSlotWithoutAPuppyDressesTheFirst also calls this by hand between rounds, and the
        // second call gtest makes at the end finds the run already empty.
        run.reset();
        ClosetState::firstActivation = 0;
        ClosetState::first_store_window_act = 0;
    }

    // Maps the current sound-effect id to its file name; after stopSfx() it reads as an empty
    // string, which the tests use to show that an input made no sound.
    std::string sfx() const { return soundFile(closet->audioPlayer->getSfxId()); }
    std::string speech() const { return closet->audioPlayer->getCurrentSpeechFile(); }
    // Calls the closet's button handler directly, so the effect of the bits can be checked before
    // the next run->frame().
    void press(uint32_t state) { closet->processButtonEvent(buttons(state)); }
    bool active(const SpatialPtr& node) const { return closet->uiManager.activeUIScene == node; }
    // The introduction has run through: the lock is lifted.
    void finishIntroduction()
    {
        // Waits for the static lock to clear; an ASSERT inside a helper returns only from the
        // helper, so the calling test carries on after a failure here.
        ASSERT_TRUE(run->runUntil([&] { return ClosetState::firstActivation == 0; }, 20000));
    }
    std::vector<InventoryItem*> tiles(StoreWindow& window) const
    {
        std::vector<InventoryItem*> out;
        // Keeps only InventoryItem nodes, in container order, so an index into the result is a
        // tile's position in the store and matches its storeIndex.
        for (const NodePtr& node : window.itemContainer->items) {
            if (InventoryItem* tile = typeCast<InventoryItem>(node.get())) {
                out.push_back(tile);
            }
        }
        return out;
    }
    // Returns the first tile with that itemName, or nullptr when none matches; choose() asserts on
    // the null case.
    InventoryItem* tile(StoreWindow& window, const std::string& name) const
    {
        for (InventoryItem* t : tiles(window)) {
            if (t->itemName == name) {
                return t;
            }
        }
        return nullptr;
    }
    static void choose(InventoryItem* item)
    {
        ASSERT_NE(nullptr, item);
        // Press then release at one point inside the tile, as a touch would, so the choice goes
        // through the item's own handlers instead of calling the window directly.
        item->onPress(150, 100);
        item->onRelease(150, 100);
    }
    static void ok(StoreWindow& window)
    {
        // The window shows one of two OK buttons; whichever buyButton is hidden, the helper falls
        // back to buyOffButton.
        ButtonPtr button = shown(window.buyButton) ? window.buyButton : window.buyOffButton;
        button->onPress(290, 220);
        button->onRelease(290, 220);
    }
    static void removeItem(StoreWindow& window)
    {
        window.removeButton->onPress(160, 220);
        window.removeButton->onRelease(160, 220);
    }
    static void leave(StoreWindow& window)
    {
        window.exitButton->onPress(300, 220);
        window.exitButton->onRelease(300, 220);
    }
    std::string hatOn() const
    {
        // The worn hat is identified by the name of the hat node's first child; an empty string
        // means no hat.
        Puppy& puppy = *closet->puppy;
        return puppy.hasHat() ? puppy.hatNode->getChild(0)->name : "";
    }
    // Slot 0's stored hat, which is what survives leaving the closet, unlike hatOn().
    std::string savedHat() const { return FixedText::get(run->player().puppyHats[0]); }

    std::unique_ptr<GameRun> run;
    std::function<void(SnorvelPlayer&)> setUp;
    // Set by start() from what push returns; both are used only while run is alive, and TearDown
    // releases run.
    CoverState* below = nullptr;
    ClosetState* closet = nullptr;
};

TEST_F(ClosetTest, TheSceneAsItIsBuilt)
{
    start(false);
    ClosetState& c = *closet;
    ASSERT_TRUE(c.puppy);
    // Position and rotation are compared as raw fixed values, so no rounding in a conversion can
    // hide a small change.
    const Vector3<tFixed>& at = c.puppy->localTransform.translation;
    EXPECT_EQ(2506530, at.x.raw());
    EXPECT_EQ(-6323725, at.y.raw());
    EXPECT_EQ(0, at.z.raw());
    const Quaternion<tFixed>& turn = c.puppy->localTransform.rotation;
    EXPECT_EQ(60547, turn.w.raw());
    EXPECT_EQ(0, turn.x.raw());
    EXPECT_EQ(0, turn.y.raw());
    EXPECT_EQ(25078, turn.z.raw());
    EXPECT_EQ(c.sceneRoot.get(), c.puppy->parent);

    // Room, then the four buttons in the order clothes, door, glasses, hats.
    std::vector<Button*> roomButtons;
    // Only Button children are collected; the puppy and the room's other nodes are not Buttons,
    // which is why exactly four remain.
    for (int i = 0; i < c.sceneRoot->getQuantity(); ++i) {
        if (Button* button = typeCast<Button>(c.sceneRoot->getChild(i).get())) {
            roomButtons.push_back(button);
        }
    }
    ASSERT_EQ(4u, roomButtons.size());
    for (Button* button : roomButtons) {
        // Each room object carries just its released model, with nothing for the pressed or
        // highlighted states.
        EXPECT_TRUE(button->releasedGeo) << "every object has its model";
        EXPECT_FALSE(button->pressedGeo);
        EXPECT_FALSE(button->highlightGeo);
    }

    EXPECT_EQ(0x401, c.shirtsWindow->storeType);
    EXPECT_EQ(0x1001, c.glassesWindow->storeType);
    EXPECT_EQ(0x801, c.hatsWindow->storeType);
    for (const boost::shared_ptr<StoreWindow>& window : {c.shirtsWindow, c.glassesWindow, c.hatsWindow}) {
        EXPECT_FALSE(shown(window));
        EXPECT_EQ(c.uiRoot.get(), window->parent);
    }
    // The owned items of a new profile.
    EXPECT_EQ(3, c.shirtsWindow->numItems);
    EXPECT_EQ(3, c.glassesWindow->numItems);
    EXPECT_EQ(3, c.hatsWindow->numItems);

    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(c.sparkles[i]) << i;
        EXPECT_FALSE(shown(c.sparkles[i]));
        // Each sparkle sits at its table entry times 65536, truncated: a location of 1.5 would
        // give raw 98304.
        EXPECT_EQ(static_cast<int32_t>(ClosetState::sparkle_locations[i][0] * 65536),
                  c.sparkles[i]->localTransform.translation.x.raw());
        EXPECT_EQ(static_cast<int32_t>(ClosetState::sparkle_locations[i][1] * 65536),
                  c.sparkles[i]->localTransform.translation.y.raw());
    }
    Vector3<tFixed> eye, target, up;
    c.camera->getLookAt(eye, target, up);
    // The camera's whole-unit values in raw form, e.g. 74 becomes 74 * 65536 = 4849664.
    EXPECT_EQ(74 * 65536, eye.x.raw());
    EXPECT_EQ(-182 * 65536, eye.y.raw());
    EXPECT_EQ(49 * 65536, eye.z.raw());
    EXPECT_EQ(52 * 65536, target.x.raw());
    EXPECT_EQ(170 * 65536, target.y.raw());
    EXPECT_EQ(-25 * 65536, target.z.raw());
    EXPECT_TRUE(active(c.sceneRoot));

    // Music and the opening list.
    EXPECT_TRUE(c.audioPlayer->isMusicPlaying());
    // The opening speech list is one line followed by half a second of silence.
    EXPECT_EQ(std::vector<std::string>({"WV2_BN0756.ogg", "half_second_silence.ogg"}),
              c.audioPlayer->getSpeechList());
}

TEST_F(ClosetTest, ThePuppyWearsItsSavedOutfitAndTheActiveSlotsOne)
{
    setUp = [](SnorvelPlayer& p) {
        FixedText::setCut(p.puppyNames[1], "Daisy");
        p.activeSlot = 1;
        p.setPuppyHat(1, CAP);
        p.setPuppyShirt(1, "shirts/shirt_dots.png");
        p.setPuppyHat(0, BEANIE);
    };
    start(false);
    EXPECT_EQ(1, closet->dressedSlot());
    EXPECT_EQ("Daisy", closet->puppy->name);
    EXPECT_EQ(CAP, hatOn());
    EXPECT_TRUE(closet->puppy->hasShirt());
    EXPECT_FALSE(closet->puppy->hasGlasses());
}

TEST_F(ClosetTest, AnActiveSlotWithoutAPuppyDressesTheFirst)
{
    // Slot 2 has no named puppy and -1 and 7 are not usable slots; each round expects the closet
    // to fall back to slot 0 and its beanie.
    for (int active : {2, -1, 7}) {
        setUp = [active](SnorvelPlayer& p) {
            p.activeSlot = active;
            p.setPuppyHat(0, BEANIE);
        };
        start(false);
        EXPECT_EQ(0, closet->dressedSlot()) << active;
        EXPECT_EQ(BEANIE, hatOn()) << active;
        TearDown();
    }
}

TEST_F(ClosetTest, TheFirstIntroductionOfARunLocksTheRoom)
{
    start(true);
    ClosetState& c = *closet;
    // A touch with no sender; the four callbacks are called directly, as if their buttons were
    // tapped.
    const UIEventArgs touch(10, 10, nullptr);
    c.clothesCallback(touch);
    c.hatsCallback(touch);
    c.glassesCallback(touch);
    c.doorCallback(touch);
    EXPECT_FALSE(c.shownWindow());
    EXPECT_TRUE(active(c.sceneRoot));
    EXPECT_EQ("WV2_BN0756.ogg", speech());

    // While locked, both bit values give the limit sound, and 0x200 does not restart the opening
    // line.
    for (uint32_t bits : {0x100u, 0x200u}) {
        c.audioPlayer->stopSfx();
        press(bits);
        EXPECT_EQ(LIMIT, sfx()) << bits;
    }
    EXPECT_EQ("WV2_BN0756.ogg", speech()) << "0x200 does not speak while locked";
    c.audioPlayer->stopSfx();
    // 0x20 makes no sound while locked, and the frame after it shows the closet is still on top.
    press(0x20);
    EXPECT_EQ("", sfx());
    run->frame();
    EXPECT_EQ(closet, run->current());

    // The second line, with the sparkles; the lock lifts when it ends.
    ASSERT_TRUE(run->runUntil([&] { return speech() == "WV2_BN0754.ogg"; }, 10000));
    for (const boost::shared_ptr<Character>& sparkle : c.sparkles) {
        EXPECT_TRUE(shown(sparkle));
        EXPECT_TRUE(sparkle->isAnimating("hintwhite"));
    }
    EXPECT_EQ(1, ClosetState::firstActivation);
    c.hatsCallback(touch);
    EXPECT_FALSE(c.shownWindow());
    finishIntroduction();
    for (const boost::shared_ptr<Character>& sparkle : c.sparkles) {
        EXPECT_FALSE(shown(sparkle));
    }

    // Now the same inputs work.
    c.hatsCallback(touch);
    EXPECT_EQ(c.hatsWindow.get(), c.shownWindow());
    EXPECT_TRUE(active(c.hatsWindow));
    EXPECT_TRUE(shown(c.sceneRoot)) << "the room stays drawn behind the window";
    // An opened window queues the select sound and then that window's own line.
    EXPECT_EQ(std::vector<std::string>({SELECT, "WV2_BN0360.ogg"}), c.audioPlayer->getSpeechList());
    press(0x20);
    EXPECT_FALSE(c.shownWindow());
    EXPECT_TRUE(active(c.sceneRoot));
    // Once unlocked, 0x200 starts the opening line again.
    press(0x200);
    EXPECT_EQ("WV2_BN0756.ogg", speech());
    // The door pops the closet, so after one frame the cover state is current.
    c.doorCallback(touch);
    run->frame();
    EXPECT_EQ(below, run->current());
}

TEST_F(ClosetTest, ASecondVisitIsUnlockedAtOnceAndTheIntroductionRunsThrough)
{
    start(false);
    ClosetState& c = *closet;
    c.glassesCallback(UIEventArgs(10, 10, nullptr));
    EXPECT_EQ(c.glassesWindow.get(), c.shownWindow());
    EXPECT_EQ(std::vector<std::string>({SELECT, "WV2_BN0361.ogg"}), c.audioPlayer->getSpeechList());
    // The stopped first list started the second line, which the window's list stopped.
    for (const boost::shared_ptr<Character>& sparkle : c.sparkles) {
        EXPECT_FALSE(shown(sparkle));
    }
    // 0x100 leaves the closet even with the glasses window shown.
    press(0x100);
    run->frame();
    EXPECT_EQ(below, run->current());
}

TEST_F(ClosetTest, ButtonsWithoutAWindowAndTogetherInOneEvent)
{
    setUp = [](SnorvelPlayer& p) {
        // Eight owned ids in the shirts category give eight tiles, more than one screen, so the
        // window can scroll right.
        for (int id : {3, 6, 10, 1, 2, 4, 16, 5}) {
            p.ownedItems[3][id] = 1;
        }
    };
    start(false);
    ClosetState& c = *closet;
    press(0x20);
    EXPECT_EQ(LIMIT, sfx()) << "0x20 with no window";
    for (uint32_t bits : {0x10u, 0x40u, 0x80u}) {
        c.audioPlayer->stopSfx();
        press(bits);
        EXPECT_EQ(LIMIT, sfx()) << bits;
    }
    c.audioPlayer->stopSfx();
    press(0x8); // no window: nothing
    EXPECT_EQ("", sfx());

    c.clothesCallback(UIEventArgs(10, 10, nullptr));
    ASSERT_EQ(8, c.shirtsWindow->numItems);
    press(0x4);
    EXPECT_EQ(1, c.shirtsWindow->firstVisibleColumn);
    EXPECT_EQ(SELECT, sfx());
    // Limit sound, then the scroll: two sounds, the scroll's last.
    const uint32_t before = c.audioPlayer->getSfxId();
    // 0x40 and 0x8 in one event: the first gives the limit sound, the second scrolls back to
    // column 0, and each started sound moves the id by one, hence before + 2.
    press(0x48);
    EXPECT_EQ(0, c.shirtsWindow->firstVisibleColumn);
    EXPECT_EQ(before + 2, c.audioPlayer->getSfxId());
    EXPECT_EQ(SELECT, sfx());
}

TEST_F(ClosetTest, ThreeHatsInARowLeaveTheLastWithOneReactionEach)
{
    setUp = [](SnorvelPlayer& p) { p.setPuppyHat(0, BEANIE); };
    start(false);
    ClosetState& c = *closet;
    c.hatsCallback(UIEventArgs(10, 10, nullptr));
    StoreWindow& hats = *c.hatsWindow;
    // ScriptedRandom hands out 9, 7, 10 in turn, one draw per try-on; each draw is expected to
    // produce the reaction at the same index.
    const std::pair<const char*, int> picks[] = {{"cap", 9}, {"bow", 7}, {"beanie", 10}};
    const char* const reactions[] = {"happy_alt", "to_situp", "dance"};
    ScriptedRandom random({9, 7, 10});
    int n = 0;
    for (const auto& pick : picks) {
        InventoryItem* item = tile(hats, pick.first);
        const int drawsBefore = ScriptedRandom::draws();
        ASSERT_NE(nullptr, item);
        hats.onItemSelect(item); // the window's part of a choice
        EXPECT_EQ(item->worldModel, hatOn()) << pick.first;
        EXPECT_EQ(drawsBefore + 1, ScriptedRandom::draws()) << "one reaction";
        EXPECT_EQ(reactions[n], c.puppy->getBodyTopClipName()) << pick.first;
        EXPECT_EQ(BEANIE, savedHat()) << "a try-on stores nothing";
        ++n;
    }
    // The last pick was the beanie itself, so the worn hat equals the saved one here.
    EXPECT_EQ(BEANIE, hatOn());
    // Exit puts the saved hat back: here the beanie, after a cap was tried last.
    choose(tile(hats, "cap"));
    leave(hats);
    EXPECT_EQ(BEANIE, hatOn());
    // An exit stores nothing, so dressup_point stays 0 and the room gets input again.
    EXPECT_EQ(0, HouseMenu::dressup_point);
    EXPECT_TRUE(active(c.sceneRoot));
    EXPECT_FALSE(shown(c.hatsWindow));
}

TEST_F(ClosetTest, RemoveThenOkEmptiesTheFieldRemoveThenExitRestores)
{
    setUp = [](SnorvelPlayer& p) {
        p.setPuppyHat(0, BEANIE);
        p.setPuppyGlasses(0, "varrow/glasses/round_glasses.VR2");
    };
    start(false);
    ClosetState& c = *closet;
    c.glassesCallback(UIEventArgs(10, 10, nullptr));
    // Remove takes the glasses off only for the visit; exit puts them back and the profile path is
    // unchanged.
    removeItem(*c.glassesWindow);
    EXPECT_FALSE(c.puppy->hasGlasses());
    leave(*c.glassesWindow);
    EXPECT_TRUE(c.puppy->hasGlasses());
    EXPECT_EQ("varrow/glasses/round_glasses.VR2", FixedText::get(run->player().puppyGlasses[0]));

    c.hatsCallback(UIEventArgs(10, 10, nullptr));
    removeItem(*c.hatsWindow);
    EXPECT_EQ("", hatOn());
    // Remove then OK stores an empty hat; dressup_point becomes 1 and the camera glides at speed
    // 200 back to the room view, eye y -182 and look-at z -25, the values of the scene as built.
    ok(*c.hatsWindow);
    EXPECT_EQ("", savedHat());
    EXPECT_EQ("", hatOn());
    EXPECT_EQ(1, HouseMenu::dressup_point);
    EXPECT_TRUE(active(c.sceneRoot));
    EXPECT_EQ(200 * 65536, c.cameraGlide.speed.raw());
    EXPECT_EQ(-182 * 65536, c.cameraGlide.eyeTarget.y.raw());
    EXPECT_EQ(-25 * 65536, c.cameraGlide.lookAtTarget.z.raw());
}

TEST_F(ClosetTest, OkStoresTheChosenItemForTheActiveSlotAndTheExitSavesIt)
{
    setUp = [](SnorvelPlayer& p) {
        FixedText::setCut(p.puppyNames[1], "Daisy");
        p.activeSlot = 1;
    };
    start(false);
    ClosetState& c = *closet;
    c.clothesCallback(UIEventArgs(10, 10, nullptr));
    // The "dots" tile stores its shirt path in slot 1, the active slot, and slot 0 stays empty.
    choose(tile(*c.shirtsWindow, "dots"));
    EXPECT_TRUE(c.puppy->hasShirt());
    ok(*c.shirtsWindow);
    EXPECT_EQ("shirts/shirt_dots.png", FixedText::get(run->player().puppyShirts[1]));
    EXPECT_EQ("", FixedText::get(run->player().puppyShirts[0]));
    EXPECT_EQ(1, HouseMenu::dressup_point);

    c.hatsCallback(UIEventArgs(10, 10, nullptr));
    // The "bow" tile's model is the flower hat file, so the check is on the stored path, not the
    // tile name.
    choose(tile(*c.hatsWindow, "bow"));
    ok(*c.hatsWindow);
    EXPECT_EQ(FLOWER, FixedText::get(run->player().puppyHats[1]));

    // Leaving saves the profile: the outfit reaches the save file.
    Application::PopGameState();
    run->frame();
    Application::PopGameState(); // nothing left that holds the profile
    run->frame();
    run->playerData().dropProfile();
    SnorvelPlayer* again = run->playerData().profile();
    EXPECT_EQ(FLOWER, FixedText::get(again->puppyHats[1]));
    EXPECT_EQ("shirts/shirt_dots.png", FixedText::get(again->puppyShirts[1]));
}

TEST_F(ClosetTest, LeavingWithAWindowOpenKeepsTheSavedOutfit)
{
    setUp = [](SnorvelPlayer& p) { p.setPuppyHat(0, BEANIE); };
    start(false);
    closet->hatsCallback(UIEventArgs(10, 10, nullptr));
    choose(tile(*closet->hatsWindow, "cap"));
    // The cap was only tried on, so leaving by button keeps the beanie in the save.
    press(0x100);
    run->frame();
    EXPECT_EQ(below, run->current());
    Application::PopGameState(); // nothing left that holds the profile
    run->frame();
    run->playerData().dropProfile();
    EXPECT_EQ(BEANIE, FixedText::get(run->playerData().profile()->puppyHats[0]));
}

TEST_F(ClosetTest, TheWindowIntroductionComesOnceAfterAnOpeningLineThatCompletes)
{
    start(false);
    // Armed after start(false), so the room is unlocked but the window introduction is still
    // pending.
    ClosetState::first_store_window_act = 1;
    ClosetState& c = *closet;
    // An opening line that is cut short does not start it.
    c.hatsCallback(UIEventArgs(10, 10, nullptr));
    // Cutting the opening line short leaves the flag at 1, so nothing starts; 0x20 then closes the
    // window.
    c.audioPlayer->stopSpeech();
    EXPECT_EQ(1, ClosetState::first_store_window_act);
    press(0x20);

    c.glassesCallback(UIEventArgs(10, 10, nullptr));
    // This time the glasses line completes, the introduction list (a line, a second of silence, a
    // line) starts, and the flag is cleared so it runs only once.
    ASSERT_TRUE(run->runUntil([&] { return speech() == "WV2_BN0487.ogg"; }, 10000));
    EXPECT_EQ(std::vector<std::string>({"WV2_BN0487.ogg", "one_second_silence.ogg", "WV2_BN1549.ogg"}),
              c.audioPlayer->getSpeechList());
    EXPECT_EQ(0, ClosetState::first_store_window_act);
    // During the later line the sparkle marks the shown window's OK; a frame after speech ends it
    // is hidden.
    ASSERT_TRUE(run->runUntil([&] { return speech() == "WV2_BN0488.ogg"; }, 15000));
    EXPECT_TRUE(shown(c.glassesWindow->sparkle)) << "the sparkle on the shown window's OK";
    ASSERT_TRUE(run->runUntil([&] { return !c.audioPlayer->isSpeechPlaying(); }, 10000));
    run->frame();
    EXPECT_FALSE(shown(c.glassesWindow->sparkle));
    press(0x20);

    c.clothesCallback(UIEventArgs(10, 10, nullptr));
    ASSERT_TRUE(run->runUntil([&] { return !c.audioPlayer->isSpeechPlaying(); }, 10000));
    // Opening the shirts window afterwards does not queue the introduction again.
    run->runFor(500);
    EXPECT_NE("WV2_BN0487.ogg", c.audioPlayer->getSpeechList().front());
}

TEST_F(ClosetTest, OkInTheHatsDuringTheWindowIntroductionLetsItFinish)
{
    start(false);
    ClosetState::first_store_window_act = 1;
    ClosetState& c = *closet;
    c.hatsCallback(UIEventArgs(10, 10, nullptr));
    ASSERT_TRUE(run->runUntil([&] { return speech() == "WV2_BN0487.ogg"; }, 10000));
    // OK closes the hats window but the introduction's line keeps playing and later reaches the
    // sparkle line, which then goes on the hats window.
    removeItem(*c.hatsWindow);
    ok(*c.hatsWindow);
    EXPECT_EQ("WV2_BN0487.ogg", speech());
    EXPECT_FALSE(c.shownWindow());
    ASSERT_TRUE(run->runUntil([&] { return speech() == "WV2_BN0488.ogg"; }, 20000))
        << "the introduction goes on";
    EXPECT_TRUE(shown(c.hatsWindow->sparkle)) << "no window shown: the hats window's";
}

TEST_F(ClosetTest, OkInTheShirtsStopsTheWindowIntroduction)
{
    start(false);
    ClosetState::first_store_window_act = 1;
    ClosetState& c = *closet;
    c.clothesCallback(UIEventArgs(10, 10, nullptr));
    ASSERT_TRUE(run->runUntil([&] { return speech() == "WV2_BN0487.ogg"; }, 10000));
    removeItem(*c.shirtsWindow);
    // OK in the shirts window stops speech, and eight seconds later neither sparkle has appeared
    // nor the sparkle line played.
    ok(*c.shirtsWindow);
    EXPECT_FALSE(c.audioPlayer->isSpeechPlaying());
    run->runFor(8000);
    EXPECT_FALSE(shown(c.hatsWindow->sparkle));
    EXPECT_FALSE(shown(c.shirtsWindow->sparkle));
    EXPECT_NE("WV2_BN0488.ogg", speech());
}

TEST_F(ClosetTest, DownloadedItemsFollowTheCatalogueAndUnsafeOnesAreLeftOut)
{
    const std::string folder = "/tmp/snorvel-closet-pack/";
    setUp = [folder](SnorvelPlayer& p) {
        auto item = [&](const std::string& name, const std::string& metadata, const std::string& icon,
                        const std::string& model) {
            return boost::shared_ptr<ClosetItemDownload>(
                new ClosetItemDownload(folder, name, metadata, icon, model, "", "WV2_BN2121.ogg"));
        };
        // Only "party" and "bow2" are expected as tiles; the three others, whose model, icon or
        // metadata path starts with ".." or "/", are left out.
        p.downloadedHats.push_back(item("party", "party_icons", "party_icons/party.png", "party.VR2"));
        p.downloadedHats.push_back(item("up", "party_icons", "party_icons/party.png", "../party.VR2"));
        p.downloadedHats.push_back(item("abs", "party_icons", "/etc/party.png", "party.VR2"));
        p.downloadedHats.push_back(item("meta", "../party_icons", "party_icons/party.png", "party.VR2"));
        p.downloadedHats.push_back(item("bow2", "", "", "sub/bow.VR2"));
    };
    start(false);
    const std::vector<InventoryItem*> hats = tiles(*closet->hatsWindow);
    // Three owned catalogue hats come first (cap at 0), then the accepted downloads in push order
    // at 3 and 4.
    ASSERT_EQ(5u, hats.size());
    EXPECT_EQ("cap", hats[0]->itemName);
    EXPECT_EQ("party", hats[3]->itemName);
    EXPECT_EQ("bow2", hats[4]->itemName);
    EXPECT_EQ(folder + "party.VR2", hats[3]->worldModel) << "folder and name, no separator added";
    EXPECT_EQ(folder + "sub/bow.VR2", hats[4]->worldModel);
    // Each download tile is priced 1, has id 0, is owned and unlocked, and carries the download's
    // callout.
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(1, hats[i]->price);
        EXPECT_EQ(0, hats[i]->itemId);
        EXPECT_TRUE(hats[i]->owned);
        EXPECT_TRUE(hats[i]->unlocked);
        EXPECT_EQ("WV2_BN2121.ogg", hats[i]->itemCallout);
        EXPECT_EQ(i, hats[i]->storeIndex);
    }
    // Stored as the folder followed by the model name.
    closet->hatsCallback(UIEventArgs(10, 10, nullptr));
    choose(hats[3]);
    ok(*closet->hatsWindow);
    EXPECT_EQ(folder + "party.VR2", savedHat());
    // Downloaded hats add nothing to the shirts window, which keeps its three items.
    EXPECT_EQ(0, closet->shirtsWindow->numItems - 3);
}

TEST_F(ClosetTest, AnOutfitNameTooLongForItsFieldIsNotStored)
{
    // "/tmp/" (5) + 115 + "/" (1) + "hat.VR2" (7) = 128 characters; the 114 folder gives 127, the
    // length that still fits.
    const std::string folder = "/tmp/" + std::string(115, 'f') + "/";
    setUp = [folder](SnorvelPlayer& p) {
        p.setPuppyHat(0, BEANIE);
        p.downloadedHats.push_back(boost::shared_ptr<ClosetItemDownload>(
            new ClosetItemDownload(folder, "long", "", "", "hat.VR2", "", "")));
        p.downloadedHats.push_back(boost::shared_ptr<ClosetItemDownload>(
            new ClosetItemDownload("/tmp/" + std::string(114, 'f') + "/", "fits", "", "", "hat.VR2", "", "")));
    };
    start(false);
    ClosetState& c = *closet;
    InventoryItem* longHat = tile(*c.hatsWindow, "long");
    InventoryItem* fits = tile(*c.hatsWindow, "fits");
    ASSERT_TRUE(longHat && fits);
    ASSERT_EQ(128u, longHat->worldModel.size());
    ASSERT_EQ(127u, fits->worldModel.size());
    c.hatsCallback(UIEventArgs(10, 10, nullptr));
    choose(longHat);
    ok(*c.hatsWindow);
    // The 128-character choice is refused: saved and worn hat stay the beanie, dressup_point stays
    // 0, and the room gets input again as on any OK.
    EXPECT_EQ(BEANIE, savedHat());
    EXPECT_EQ(BEANIE, hatOn());
    EXPECT_EQ(0, HouseMenu::dressup_point);
    EXPECT_TRUE(active(c.sceneRoot));

    c.hatsCallback(UIEventArgs(10, 10, nullptr));
    choose(fits);
    ok(*c.hatsWindow);
    EXPECT_EQ(fits->worldModel, savedHat());
    EXPECT_EQ(1, HouseMenu::dressup_point);
}

TEST_F(ClosetTest, EveryReactionIsReadyBeforeTheFirstTryOn)
{
    // Static so the captureless lambda can reach them; the wrapper counts every clip file opened
    // and then defers to the saved opener.
    static int opened = 0;
    static Puppy::ClipFileOpener original = nullptr;
    original = Puppy::clipFileOpener;
    Puppy::clipFileOpener = [](const std::string& path) {
        ++opened;
        return original(path);
    };
    // Clears the loaded clips, so the count starts from an empty cache and covers everything the
    // closet load opens.
    Puppy::forgetClipFiles();
    start(false);
    const int afterLoad = opened;
    EXPECT_GT(afterLoad, 0);
    closet->hatsCallback(UIEventArgs(10, 10, nullptr));
    // Nine try-ons, alternating bow and cap, with draws 0 through 8 and a frame after each for the
    // chosen reaction to start.
    for (int k = 0; k < 9; ++k) {
        ScriptedRandom random({k});
        choose(tile(*closet->hatsWindow, k % 2 ? "cap" : "bow"));
        run->frame();
    }
    EXPECT_EQ(afterLoad, opened) << "no clip file opened after the load";
    // Restores the opener so later tests open clip files as before.
    Puppy::clipFileOpener = original;
}

TEST_F(ClosetTest, AVisitsUsageRecords)
{
    // Built by hand instead of start(), so the log can be cleared after the cover is up and only
    // the closet visit is recorded.
    GameRun::Options options;
    options.draw = false;
    run.reset(new GameRun(options));
    run->player().onReset();
    FixedText::setCut(run->player().puppyNames[0], "Rex");
    ClosetState::firstActivation = 0;
    below = run->push(new CoverState());
    run->frame();
    run->playerData().clearLog();
    closet = run->push(new ClosetState());
    run->runFor(200);
    Application::PopGameState();
    run->frame();
    const std::vector<Json::Value> records = run->playerData().logRecords();
    // Four records in order: game start with argument "DE", area start with "6", area exit, game
    // exit.
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ("GameStart", records[0]["record"].asString());
    EXPECT_EQ("DE", records[0]["args"][0].asString());
    EXPECT_EQ("GameAreaStart", records[1]["record"].asString());
    EXPECT_EQ("6", records[1]["args"][0].asString());
    EXPECT_EQ("GameAreaExit", records[2]["record"].asString());
    EXPECT_EQ("GameExit", records[3]["record"].asString());
}

TEST_F(ClosetTest, TheClosetOnScreen)
{
    setUp = [](SnorvelPlayer& p) { p.setPuppyHat(0, "varrow/hats/top hat.VR2"); };
    start(false, true);
    run->runFor(100);
    run->screenshot("closet.png");
    // pixel() returns four channels; the first three must be within 20 of the expected closet
    // colour.
    const std::array<int, 4> wall = run->pixel(10, 10);
    EXPECT_NEAR(CLOSET_SCREEN.r, wall[0], 20);
    EXPECT_NEAR(CLOSET_SCREEN.g, wall[1], 20);
    EXPECT_NEAR(CLOSET_SCREEN.b, wall[2], 20);
    // The hats window over the right of the room; the room stays in view on the left.
    const std::array<int, 4> roomRight = run->pixel(122, 10);
    closet->hatsCallback(UIEventArgs(10, 10, nullptr));
    run->runFor(100);
    run->screenshot("closet_hats.png");
    const std::array<int, 4> window = run->pixel(122, 10);
    EXPECT_GT(std::abs(window[0] - roomRight[0]) + std::abs(window[1] - roomRight[1]) +
                  std::abs(window[2] - roomRight[2]),
              30);
    EXPECT_EQ(wall, run->pixel(10, 10));
}

} // namespace
