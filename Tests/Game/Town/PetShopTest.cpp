// The pet shop: its room, the greeting and the first-visit tour, the counters and
// their window introduction, toys on the puppy, buying, the hardware buttons and
// the door.

#include "ShopKit.h"
#include "SparkleTouch.h"

#include "House/HouseMenu.h"
#include "Progress/BadgeName.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Town/PetShopState.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/UI/UIManager.h>

using namespace Tolvane;
using namespace ShopKit;

namespace {

// The run helper specialised for the pet shop state.
typedef ShopRun<PetShopState> Shop;

// H is the pause clip, SELECT the sound when a counter opens, and LIMIT the sound the shop gives
// for a press it refuses.
const char* const H = "half_second_silence.ogg";
const char* const SELECT = "h_SX_SelectSfx_6.ogg";
const char* const LIMIT = "h_KROM_LimitSfx_6.ogg";

class PetShop : public ::testing::Test {
protected:
    // A later visit of the run: tour and window introduction done.
    void SetUp() override { run(0, 0); }
    // Sets the flags back to 1, 1, the first-visit values. They are static, so they would
    // otherwise carry into the next test.
    void TearDown() override { run(1, 1); }
    // Sets the shop's static tour and window-introduction flags and clears the house's new-item
    // flags. Because they are static, the values hold across every Shop built afterwards in the
    // same test.
    static void run(uint8_t tour, uint8_t windowIntro)
    {
        PetShopState::firstActivation = tour;
        PetShopState::first_store_window_act = windowIntro;
        HouseMenu::new_food = 0;
        HouseMenu::new_toy = 0;
    }
    // Counts how many sparkles in a list are currently drawn.
    static int shownCount(const std::list<CharacterPtr>& sparkles)
    {
        int n = 0;
        for (const CharacterPtr& s : sparkles) {
            n += shown(s) ? 1 : 0;
        }
        return n;
    }
};

// Returns a profile setup that captures the coin amount by value.
Shop::Setup coins(int money)
{
    return [money](SnorvelPlayer& p) { p.money = money; };
}

} // namespace

TEST_F(PetShop, TheRoomIsBuiltAsPlaced)
{
    Shop s;
    PetShopState& st = *s.state;
    ASSERT_TRUE(st.puppy && st.foodWindow && st.toysWindow);
    const Vector3<tFixed>& p = st.puppy->localTransform.translation;
    // The puppy's placement is compared as exact raw fixed-point values.
    EXPECT_EQ(p.x.raw(), static_cast<int32_t>(0xFFB3D647u));
    EXPECT_EQ(p.y.raw(), static_cast<int32_t>(0xFFF6CEC0u));
    EXPECT_EQ(st.puppy->localTransform.rotation.w.raw(), 65446);
    EXPECT_EQ(st.puppy->localTransform.rotation.z.raw(), 3429);
    EXPECT_EQ(st.puppy->getBodyTopClipName(), "idle2");
    // The two counters differ only by store type, compared here as plain values.
    EXPECT_EQ(st.foodWindow->storeType, 0x4);
    EXPECT_EQ(st.toysWindow->storeType, 0x8);
    EXPECT_FALSE(shown(st.foodWindow));
    EXPECT_FALSE(shown(st.toysWindow));
    // Four food, three toy and two door sparkles: the same counts the tour shows.
    EXPECT_EQ(st.foodSparkles.size(), 4u);
    EXPECT_EQ(st.toySparkles.size(), 3u);
    EXPECT_EQ(st.doorSparkles.size(), 2u);
    EXPECT_EQ(st.doorSparkles.front()->localTransform.translation.x.raw(), 85 << 16);
    EXPECT_EQ(shownCount(st.foodSparkles) + shownCount(st.toySparkles) + shownCount(st.doorSparkles), 0);
    EXPECT_EQ(st.foodButton->instructionSound, "WV2_BN0345.ogg");
    EXPECT_EQ(st.doorButton->instructionSound, "WV2_BN1354.ogg");
    EXPECT_EQ(st.uiManager.activeUIScene, st.sceneRoot);
    Vector3<tFixed> eye, target, up;
    st.camera->getLookAt(eye, target, up);
    EXPECT_EQ(eye.x.raw(), static_cast<int32_t>(0xFF8BF333u));
    EXPECT_EQ(target.z.raw(), 0x1F122D);
    // The toys window comes first in the UI root, so the food window draws over it.
    int toysAt = -1, foodAt = -1;
    for (int i = 0; i < st.uiRoot->getQuantity(); ++i) {
        if (st.uiRoot->getChild(i) == st.toysWindow) {
            toysAt = i;
        }
        if (st.uiRoot->getChild(i) == st.foodWindow) {
            foodAt = i;
        }
    }
    EXPECT_LT(toysAt, foodAt);
}

TEST_F(PetShop, TheGreetingNamesTheEmptyPurse)
{
    struct Case {
        int money;
        Clips greeting;
    };
    // With 0 coins the greeting adds a pause and an empty-purse line. With 1 coin or 999, only the
    // greeting plays.
    const Case cases[] = {{0, {"WV2_BN1352.ogg", H, "WV2_BN1353.ogg"}}, {1, {"WV2_BN1352.ogg"}}, {999, {"WV2_BN1352.ogg"}}};
    for (const Case& c : cases) {
        Shop s(coins(c.money));
        // takeLists returns the speech lists queued so far; the greeting is the first of them.
        const std::vector<Clips> lists = s.takeLists();
        ASSERT_FALSE(lists.empty());
        EXPECT_EQ(lists.front(), c.greeting) << c.money;
        EXPECT_EQ(soundFile(s.audio().getMusicId()), "wv2_mus_AdoptApup.ogg");
        EXPECT_TRUE(s.state->uiManager.touchEnabled) << "no tour on a later visit";
    }
}

TEST_F(PetShop, TheFirstVisitToursWithTouchesOff)
{
    // Both flags at 1 make this the first visit, with the tour.
    run(1, 1);
    Shop s;
    PetShopState& st = *s.state;
    EXPECT_FALSE(st.uiManager.touchEnabled);
    // During the tour, neither a counter touch nor the hint press (0x200) gets through; the hint
    // press draws the limit sound.
    s.touch(st.foodButton);
    EXPECT_FALSE(shown(st.foodWindow)) << "touches wait for the tour";
    s.button(0x200);
    EXPECT_EQ(s.sfx(), LIMIT) << "no hint before the tour's end";

    ASSERT_TRUE(s.untilClip("WV2_BN0345.ogg"));
    // The tour flag is already 0 once the first tour line starts, so leaving from here on means no
    // tour next time.
    EXPECT_EQ(PetShopState::firstActivation, 0);
    EXPECT_EQ(shownCount(st.foodSparkles), 4);
    // The repeat mode is oscillate, so each sparkle rises, falls once and then holds.
    EXPECT_EQ(RepeatType::OSCILLATE, sparkleRepeat(st.foodSparkles.front())) << "up, down once, then hold";
    ASSERT_TRUE(s.untilClip("WV2_BN0346.ogg"));
    EXPECT_EQ(shownCount(st.foodSparkles), 0);
    EXPECT_EQ(shownCount(st.toySparkles), 3);
    ASSERT_TRUE(s.untilClip("WV2_BN1354.ogg"));
    EXPECT_EQ(shownCount(st.toySparkles), 0);
    EXPECT_EQ(shownCount(st.doorSparkles), 2);
    EXPECT_FALSE(st.uiManager.touchEnabled);
    // The window-introduction flag is still 1 during the last tour line and is 0 once everything
    // is quiet.
    EXPECT_EQ(PetShopState::first_store_window_act, 1);
    ASSERT_TRUE(s.untilQuiet());
    EXPECT_EQ(shownCount(st.doorSparkles), 0);
    EXPECT_TRUE(st.uiManager.touchEnabled);
    EXPECT_EQ(PetShopState::first_store_window_act, 0);
    // The greeting, then a lone pause, then each tour line followed by a pause.
    const std::vector<Clips> expected = {{"WV2_BN1352.ogg"}, {H}, {"WV2_BN0345.ogg", H}, {"WV2_BN0346.ogg", H},
                                         {"WV2_BN1354.ogg", H}};
    EXPECT_EQ(s.takeLists(), expected);

    // Now a counter opens with the select sound and its line only.
    s.touch(st.foodButton);
    EXPECT_TRUE(shown(st.foodWindow));
    EXPECT_EQ(st.uiManager.activeUIScene, st.foodWindow);
    EXPECT_EQ(st.sceneRoot->cullMode, CullingMode::NEVER) << "the room stays drawn";
    // The tour has cleared the introduction flag, so opening a counter gives only the select sound
    // and the counter's line.
    EXPECT_EQ(s.takeLists(), std::vector<Clips>({{SELECT, "WV2_BN0348.ogg"}}));
}

// Each sparkle of the tour stands on what its line names: after the tour a tap at
// its middle opens that counter's window, or leaves by the door.
TEST_F(PetShop, EachTourSparkleStandsOnWhatItPointsAt)
{
    typedef std::vector<SparkleTouch::Point> Points;
    // Reads each sparkle's centre in screen coordinates, plus whether it was found on screen.
    auto centres = [](const std::list<CharacterPtr>& sparkles) {
        Points points;
        for (const CharacterPtr& sparkle : sparkles) {
            points.push_back(SparkleTouch::centreOnScreen(sparkle.get()));
        }
        return points;
    };
    Points food, toys, doors;
    {
        run(1, 1);
        Shop s;
        PetShopState& st = *s.state;
        ASSERT_TRUE(s.untilClip("WV2_BN0345.ogg"));
        // Runs one frame after the clip starts, so the sparkles shown with it are drawn before
        // their centres are read.
        s.frame();
        food = centres(st.foodSparkles);
        ASSERT_TRUE(s.untilClip("WV2_BN0346.ogg"));
        s.frame();
        toys = centres(st.toySparkles);
        ASSERT_TRUE(s.untilClip("WV2_BN1354.ogg"));
        s.frame();
        doors = centres(st.doorSparkles);
        ASSERT_TRUE(s.untilQuiet());
        ASSERT_EQ(4u, food.size());
        ASSERT_EQ(3u, toys.size());
        ASSERT_EQ(2u, doors.size());
        // Pairs each counter's sparkle centres with the window that a tap there must open.
        const std::pair<Points*, StoreWindow*> counters[2] = {{&food, st.foodWindow.get()},
                                                              {&toys, st.toysWindow.get()}};
        for (const auto& counter : counters) {
            for (const SparkleTouch::Point& p : *counter.first) {
                ASSERT_TRUE(p.found);
                SparkleTouch::tap(st, p);
                EXPECT_EQ(CullingMode::NEVER, counter.second->cullMode) << "a tap at (" << p.x << ", " << p.y << ")";
                // 0x20 closes the open window, so the next sparkle's tap starts from the room.
                s.button(0x20);
                EXPECT_EQ(CullingMode::ALWAYS, counter.second->cullMode);
            }
        }
        SparkleTouch::tap(st, doors[0]);
        EXPECT_FALSE(st.doorButton->active) << "a tap at (" << doors[0].x << ", " << doors[0].y << ")";
        EXPECT_TRUE(s.until([&] { return s.left(); }, 5000));
    }
    // The door fires once: the other door sparkle on a later visit.
    Shop s;
    SparkleTouch::tap(*s.state, doors[1]);
    EXPECT_FALSE(s.state->doorButton->active) << "a tap at (" << doors[1].x << ", " << doors[1].y << ")";
}

TEST_F(PetShop, BackLeavesAtOnceEvenDuringTheTour)
{
    run(1, 1);
    Shop s;
    ASSERT_TRUE(s.untilClip("WV2_BN0345.ogg"));
    // Pressed mid-tour; the press is seen after one frame.
    s.button(0x100);
    s.frame();
    EXPECT_TRUE(s.left());

    // The tour started, so the next visit has none; the first counter gets the
    // whole introduction (the once-per-profile line included).
    s.enterShop();
    PetShopState& st = *s.state;
    EXPECT_TRUE(st.uiManager.touchEnabled);
    ASSERT_TRUE(s.untilQuiet());
    EXPECT_EQ(s.takeLists(), std::vector<Clips>({{"WV2_BN1352.ogg"}}));
    s.touch(st.toysButton);
    // The first counter opened gets the select sound, its line, a pause, the introduction line, a
    // pause and the once-per-profile line.
    EXPECT_EQ(s.takeLists(), std::vector<Clips>({{SELECT, "WV2_BN0349.ogg", H, "WV2_BN0362.ogg", H, "WV2_BN1550.ogg"}}));
    EXPECT_EQ(PetShopState::first_store_window_act, 0);
    // The buy button sparkles during "WV2_BN0363.ogg" and goes out after it.
    ASSERT_TRUE(s.untilClip("WV2_BN0363.ogg"));
    EXPECT_TRUE(shown(st.toysWindow->sparkle));
    ASSERT_TRUE(s.untilQuiet());
    EXPECT_FALSE(shown(st.toysWindow->sparkle));
}

TEST_F(PetShop, LeavingDuringTheGreetingKeepsTheTourForTheNextVisit)
{
    run(1, 1);
    Shop s;
    // Leaving before the first tour line starts keeps the tour flag at 1, so the next visit tours
    // again.
    s.button(0x100);
    s.frame();
    ASSERT_TRUE(s.left());
    EXPECT_EQ(PetShopState::firstActivation, 1);
    s.enterShop();
    EXPECT_FALSE(s.state->uiManager.touchEnabled);
    EXPECT_TRUE(s.untilClip("WV2_BN0345.ogg"));
}

TEST_F(PetShop, WindowLinesAreSpokenOncePerProfile)
{
    struct Case {
        bool toys;
        Tutorials::Type flag;
        const char* line;
        const char* once;
    };
    // Each case gives the counter, its profile tutorial flag, its opening line and its
    // once-per-profile line.
    const Case cases[] = {{false, Tutorials::PET_SHOP_FOOD_WINDOW, "WV2_BN0348.ogg", "WV2_BN1551.ogg"},
                          {true, Tutorials::PET_SHOP_TOYS_WINDOW, "WV2_BN0349.ogg", "WV2_BN1550.ogg"}};
    for (const Case& c : cases) {
        // No tour, but the window introduction is still pending.
        run(0, 1);
        Shop s;
        PetShopState& st = *s.state;
        ASSERT_TRUE(s.untilQuiet());
        // Throws away the greeting so only the window's lists are compared.
        s.takeLists();
        s.touch(c.toys ? st.toysButton : st.foodButton);
        EXPECT_EQ(s.takeLists(), std::vector<Clips>({{SELECT, c.line, H, "WV2_BN0362.ogg", H, c.once}}));
        EXPECT_EQ(s.profile().tutorialsDone[c.flag], 1);
        // Opening one window leaves the other window's tutorial flag untouched.
        EXPECT_EQ(s.profile().tutorialsDone[c.toys ? Tutorials::PET_SHOP_FOOD_WINDOW : Tutorials::PET_SHOP_TOYS_WINDOW],
                  0);
        // The hint inside the window: the whole introduction, without the line.
        s.button(0x200);
        EXPECT_EQ(s.takeLists(), std::vector<Clips>({{SELECT, c.line, H, "WV2_BN0362.ogg"}}));
        EXPECT_EQ(PetShopState::first_store_window_act, 0);
        // The next run of the program: the introduction again, the line not.
        s.button(0x20);
        // Sets the flag back to 1, as a new run of the program would. The profile flag already set
        // keeps the once-per-profile line silent.
        PetShopState::first_store_window_act = 1;
        s.touch(c.toys ? st.toysButton : st.foodButton);
        EXPECT_EQ(s.takeLists(), std::vector<Clips>({{SELECT, c.line, H, "WV2_BN0362.ogg"}}));
    }
}

TEST_F(PetShop, ToysGoIntoTheMouthOneAtATime)
{
    Shop s;
    PetShopState& st = *s.state;
    s.touch(st.toysButton);
    StoreWindow& w = *st.toysWindow;
    // The rocket is locked: nothing happens.
    InventoryItem* rocket = Shop::tile(w, 16);
    ASSERT_NE(rocket, nullptr);
    ASSERT_FALSE(rocket->unlocked);
    s.choose(rocket);
    EXPECT_FALSE(st.puppy->hasToy());
    EXPECT_EQ(st.puppy->getBodyTopClipName(), "idle2");

    // The first unlocked toy goes into the mouth and starts the chew chain.
    s.choose(Shop::tile(w, 0));
    ASSERT_TRUE(st.puppy->hasToy());
    EXPECT_EQ(st.puppy->toyNode->getChild(0), st.toyModel);
    EXPECT_EQ(st.puppy->getBodyTopClipName(), "to_chew");
    const SpatialPtr first = st.toyModel;
    s.choose(Shop::tile(w, 1));
    s.choose(Shop::tile(w, 2));
    ASSERT_TRUE(st.toyModel);
    EXPECT_NE(st.toyModel, first);
    EXPECT_EQ(st.puppy->toyNode->getChild(0), st.toyModel);
    // Counts non-empty slots under the mouth node; switching toys must replace the model, not add
    // a second one.
    int toys = 0;
    for (int i = 0; i < st.puppy->toyNode->getQuantity(); ++i) {
        toys += st.puppy->toyNode->getChild(i) ? 1 : 0;
    }
    EXPECT_EQ(toys, 1) << "one toy in the mouth";
    EXPECT_EQ(st.puppy->getBodyTopClipName(), "to_chew") << "the chew chain is not pushed again";

    // Closing the window takes the toy out and hides the first model too.
    s.button(0x20);
    EXPECT_FALSE(st.puppy->hasToy());
    EXPECT_FALSE(st.toyModel);
    EXPECT_EQ(first->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(st.uiManager.activeUIScene, st.sceneRoot);
    EXPECT_FALSE(shown(st.toysWindow));
}

TEST_F(PetShop, AToyThatCannotBeLoadedLeavesNoToyBehind)
{
    Shop s;
    PetShopState& st = *s.state;
    s.touch(st.toysButton);
    StoreWindow& w = *st.toysWindow;
    s.choose(Shop::tile(w, 0));
    ASSERT_TRUE(st.puppy->hasToy());
    // A missing file and paths containing "..": each one must leave the puppy with no toy and no
    // model.
    for (const char* name : {"toys/missing.VR2", "../toys/ball_red.VR2", "toys/../../x.VR2"}) {
        InventoryItem* rope = Shop::tile(w, 2);
        rope->worldModel = name;
        s.choose(rope);
        EXPECT_FALSE(st.puppy->hasToy()) << name;
        EXPECT_FALSE(st.toyModel) << name;
        // Choosing tile 0 again gives each bad name a puppy that already holds a toy to clear.
        s.choose(Shop::tile(w, 0));
        EXPECT_TRUE(st.puppy->hasToy());
    }
}

TEST_F(PetShop, BuyingCountsToysTowardsTheBadgeAndFoodNever)
{
    Shop s([](SnorvelPlayer& p) {
        p.money = 999;
        p.toysBought = 8;
    });
    PetShopState& st = *s.state;
    s.touch(st.foodButton);
    for (int i = 0; i < 3; ++i) {
        // The same food tile is bought three times for 15 in total, so 999 - 15 = 984, which is
        // also the window's money text. toysBought stays at 8, and newFoodBought is 1 after three
        // buys.
        s.buy(*st.foodWindow, Shop::tile(*st.foodWindow, 0));
    }
    EXPECT_EQ(s.profile().toysBought, 8);
    EXPECT_EQ(s.profile().newFoodBought, 1);
    EXPECT_EQ(s.profile().newToyBought, 0);
    EXPECT_EQ(HouseMenu::new_food, 1);
    EXPECT_EQ(HouseMenu::new_toy, 0);
    EXPECT_EQ(s.wavs(), std::vector<std::string>(3, "Bark_Sfx.wav")) << "a bark per bag";
    EXPECT_EQ(s.profile().money, 999 - 15);
    ASSERT_TRUE(st.foodWindow->moneyText);
    EXPECT_EQ(st.foodWindow->moneyText->text, "984");
    EXPECT_FALSE(s.profile().hasBadge(BadgeName::TOY_COLLECTOR));
    s.button(0x20);

    s.touch(st.toysButton);
    // toysBought goes from 8 to 9, then 10, where the badge is given. The purchase at 11 queues no
    // second pop-up.
    s.buy(*st.toysWindow, Shop::tile(*st.toysWindow, 1));
    EXPECT_EQ(s.profile().toysBought, 9);
    EXPECT_FALSE(s.profile().hasBadge(BadgeName::TOY_COLLECTOR));
    EXPECT_EQ(s.profile().newToyBought, 1);
    EXPECT_EQ(HouseMenu::new_toy, 1);
    s.buy(*st.toysWindow, Shop::tile(*st.toysWindow, 2));
    EXPECT_EQ(s.profile().toysBought, 10);
    EXPECT_TRUE(s.profile().hasBadge(BadgeName::TOY_COLLECTOR));
    EXPECT_EQ(st.badgePopUpQueue.size(), 1u);
    s.buy(*st.toysWindow, Shop::tile(*st.toysWindow, 3));
    EXPECT_EQ(s.profile().toysBought, 11);
    EXPECT_EQ(st.badgePopUpQueue.size(), 1u) << "the badge shows once";
    EXPECT_EQ(st.toysWindow->moneyText->text, std::to_string(s.profile().money));
}

TEST_F(PetShop, ThePurchaseDialogBlocksTheExitButNotThePaging)
{
    Shop s;
    PetShopState& st = *s.state;
    s.touch(st.toysButton);
    StoreWindow& w = *st.toysWindow;
    s.choose(Shop::tile(w, 1));
    // The buy press is made by hand to open the confirmation dialog.
    w.onBuyPressed(UIEventArgs());
    ASSERT_TRUE(shown(w.buyDialog));
    s.button(0x20);
    EXPECT_TRUE(shown(st.toysWindow)) << "the dialog blocks the exit";
    const int column = w.firstVisibleColumn;
    // 0x04 pages one column forward and 0x08 pages back, even with the dialog up.
    s.button(0x04);
    EXPECT_EQ(w.firstVisibleColumn, column + 1);
    s.button(0x08);
    EXPECT_EQ(w.firstVisibleColumn, column);
    // The dialog is answered NO and then hidden by hand; only after that does 0x20 close the
    // window.
    w.buyConfirmationDialogCallback(DialogEventArgs(DialogEventArgs::NO));
    w.buyDialog->cullMode = CullingMode::ALWAYS;
    s.button(0x20);
    EXPECT_FALSE(shown(st.toysWindow));
}

TEST_F(PetShop, ButtonsWithNoWindowOpen)
{
    Shop s;
    ASSERT_TRUE(s.untilQuiet());
    s.takeLists();
    for (uint32_t bits : {0x01u, 0x10u, 0x20u, 0x80u}) {
        // Audio is stopped before each press, so the sound read back is the one that press caused.
        s.audio().stopAllAudio();
        s.button(bits);
        EXPECT_EQ(s.sfx(), "h_KROM_LimitSfx_6.ogg") << bits;
    }
    // The hint replays the tour, touches stay on.
    s.button(0x200);
    EXPECT_EQ(s.takeLists(), std::vector<Clips>({{H}}));
    ASSERT_TRUE(s.untilClip("WV2_BN0345.ogg"));
    EXPECT_TRUE(s.state->uiManager.touchEnabled);
    // A counter touched during the replay stops it: the sparkles go out.
    s.touch(s.state->foodButton);
    s.frame();
    EXPECT_EQ(shownCount(s.state->foodSparkles), 0);
    EXPECT_TRUE(shown(s.state->foodWindow));
}

TEST_F(PetShop, TheDoorFiresOnceAndCutsAllSound)
{
    Shop s;
    PetShopState& st = *s.state;
    // The greeting is still speaking when the door is touched.
    ASSERT_TRUE(s.speaking());
    s.touch(st.doorButton);
    EXPECT_FALSE(st.doorButton->active);
    EXPECT_FALSE(s.speaking());
    EXPECT_FALSE(s.audio().isMusicPlaying());
    EXPECT_EQ(s.wavs(), std::vector<std::string>({"HouseDoor_Sfx.wav"}));
    // A second touch of the door adds no sound.
    s.touch(st.doorButton);
    EXPECT_EQ(s.wavs().size(), 1u) << "one door sound";
    EXPECT_FALSE(s.left()) << "the door sound plays out first";
    ASSERT_TRUE(s.until([&] { return s.left(); }, 5000));
}

TEST_F(PetShop, TheHouseAndTheMapLearnOfThePurchases)
{
    Shop s(coins(999), {}, false, true);
    PetShopState& st = *s.state;
    s.touch(st.foodButton);
    s.buy(*st.foodWindow, Shop::tile(*st.foodWindow, 1));
    s.button(0x20);
    s.touch(st.toysButton);
    s.buy(*st.toysWindow, Shop::tile(*st.toysWindow, 3));
    s.button(0x20);
    s.touch(st.doorButton);
    ASSERT_TRUE(s.until([&] { return s.left() && s.map->hasBegun(); }, 10000));
    EXPECT_EQ(HouseMenu::new_food, 1);
    EXPECT_EQ(HouseMenu::new_toy, 1);
    EXPECT_EQ(s.profile().newFoodBought, 1) << "kept for the map's suggestions";
    EXPECT_EQ(s.profile().newToyBought, 1);
    EXPECT_TRUE(s.profile().ownsItem(1, 3));

    // The map's exit clears the profile's flags; the house's stay for its next visit.
    Quendral::Kavo::tButtonData2 back{};
    back.buttonState = 0x100;
    s.map->processButtonEvent(back);
    ASSERT_TRUE(s.run->runUntil([&] { return s.run->current() == s.below; }, 5000));
    EXPECT_EQ(s.profile().newFoodBought, 0);
    EXPECT_EQ(s.profile().newToyBought, 0);
    EXPECT_EQ(HouseMenu::new_food, 1);
    EXPECT_EQ(HouseMenu::new_toy, 1);
}
