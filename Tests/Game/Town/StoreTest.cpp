// The clothing store: its room, the greeting and the tour (only with coins), the
// counters and the window introduction, trying on, buying, closing, the hardware
// buttons (developer money buttons among them) and the door.

#include "ShopKit.h"
#include "SparkleTouch.h"

#include "House/HouseMenu.h"
#include "Progress/BadgeName.h"
#include "Progress/FixedText.h"
#include "Progress/Tutorials.h"
#include "Puppy/Puppy.h"
#include "Town/StoreState.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/UI/UIManager.h>

using namespace Tolvane;
using namespace ShopKit;

namespace {

// Each test builds its own Store, so every visit begins from a new game run with ShopRun's
// defaults: 100 coins, the puppy Rex and the given scripted draws.
typedef ShopRun<StoreState> Store;

// H is the half-second pause that the expected speech lists place after lines; SELECT opens a
// counter's speech list, and LIMIT is what sfx() reports after a refused button.
const char* const H = "half_second_silence.ogg";
const char* const SELECT = "h_SX_SelectSfx_6.ogg";
const char* const LIMIT = "h_KROM_LimitSfx_6.ogg";
// These are the model names hatOn reports: CAP is the saved hat, and tiles 3 and 2 of the hats
// window dress BEANIE and COWBOY.
const std::string CAP = "varrow/hats/baseball cap.VR2";
const std::string BEANIE = "varrow/hats/beanie.VR2";
const std::string COWBOY = "varrow/hats/cowboy hat.VR2";

// StoreState keeps its first-visit flags in statics that outlive each Store, so the fixture sets
// them around every test.
class ClothingStore : public ::testing::Test {
protected:
    // A later visit of the run: tour and window introduction done.
    void SetUp() override { run(0, 0); }
    // Both flags go back to 1 so that whatever runs next sees a run with the tour and window
    // introduction still owed.
    void TearDown() override { run(1, 1); }
    // A 1 means that act is still to come; the tests see first_act drop to 0 once the tour ends
    // and first_store_window_act drop to 0 once the introduction is spoken. new_clothes is cleared
    // so that one purchase can be checked as exactly 1.
    static void run(uint8_t tour, uint8_t windowIntro)
    {
        StoreState::first_act = tour;
        StoreState::first_store_window_act = windowIntro;
        HouseMenu::new_clothes = 0;
    }
    // Counts the tour sparkles with cull mode NEVER; the tests expect 0 outside the tour and
    // exactly 1 during each of its steps.
    static int shownSparkles(const StoreState& st)
    {
        int n = 0;
        for (const CharacterPtr& s : st.sparkles) {
            n += shown(s) ? 1 : 0;
        }
        return n;
    }
};

// Builds a Setup that replaces ShopRun's default 100 coins with the given amount.
Store::Setup coins(int money)
{
    return [money](SnorvelPlayer& p) { p.money = money; };
}

// Gives the name of the hat node's first child, which is the worn model's path, or an empty string
// when no hat is on.
std::string hatOn(const StoreState& st)
{
    return st.puppy->hasHat() ? st.puppy->hatNode->getChild(0)->name : std::string();
}

} // namespace

TEST_F(ClothingStore, TheRoomIsBuiltAsPlaced)
{
    Store s;
    StoreState& st = *s.state;
    // The expected values are compared in raw fixed-point form so that each position check is
    // exact.
    ASSERT_TRUE(st.puppy && st.moveController && st.shirtsWindow && st.glassesWindow && st.hatsWindow);
    EXPECT_EQ(st.shirtsWindow->storeType, 0x402);
    EXPECT_EQ(st.glassesWindow->storeType, 0x1002);
    EXPECT_EQ(st.hatsWindow->storeType, 0x802);
    const Vector3<tFixed>& p = st.puppy->localTransform.translation;
    EXPECT_EQ(p.x.raw(), static_cast<int32_t>(0xFFB3D647u));
    EXPECT_EQ(st.puppy->localTransform.rotation.z.raw(), 3429);
    EXPECT_EQ(st.sparkles[3]->localTransform.translation.x.raw(), 95 << 16);
    // No sparkle shows on a later visit, because SetUp cleared the tour flag.
    EXPECT_EQ(shownSparkles(st), 0);
    Vector3<tFixed> eye, target, up;
    st.camera->getLookAt(eye, target, up);
    EXPECT_EQ(eye.z.raw(), 0x2EAA55);
    EXPECT_EQ(target.z.raw(), static_cast<int32_t>(0xFFFDBC85u));
    EXPECT_EQ(st.uiManager.activeUIScene, st.sceneRoot);
    EXPECT_TRUE(st.uiManager.touchEnabled);
}

TEST_F(ClothingStore, NoCoinsNoTourOnAnyVisit)
{
    // The flags are back at first-visit values, yet with no coins only the greeting plays, on both
    // visits, and first_act stays 1, so the tour is still owed.
    run(1, 1);
    Store s(coins(0));
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(s.untilQuiet());
        EXPECT_EQ(s.takeLists(), std::vector<Clips>({{"WV2_BN1355.ogg", H, "WV2_BN1353.ogg"}}));
        EXPECT_FALSE(s.state->tourPlaying);
        EXPECT_EQ(shownSparkles(*s.state), 0);
        EXPECT_EQ(StoreState::first_act, 1);
        // Button bit 0x100 pops the store; after one frame the state below is current again, and
        // enterShop pushes a new store.
        s.button(0x100);
        s.frame();
        ASSERT_TRUE(s.left());
        s.enterShop();
    }
    // With coins the tour comes.
    s.button(0x100);
    s.frame();
    // Five coins with first_act still 1 are enough for the next entry to start the tour.
    s.profile().money = 5;
    s.enterShop();
    EXPECT_TRUE(s.state->tourPlaying);
    EXPECT_TRUE(s.untilClip("WV2_BN0352.ogg"));
}

TEST_F(ClothingStore, TheTourBlocksCountersAndHintButNotTheDoor)
{
    run(1, 1);
    Store s;
    StoreState& st = *s.state;
    ASSERT_TRUE(st.tourPlaying);
    struct Step {
        const char* clip;
        int sparkle;
    };
    // Each step pairs a tour line with the one sparkle that must oscillate while it plays; sparkle
    // 2 comes before 1, so the order is not the index order.
    const Step steps[] = {{"WV2_BN0352.ogg", 0}, {"WV2_BN0355.ogg", 2}, {"WV2_BN0356.ogg", 1}, {"WV2_BN1354.ogg", 3}};
    for (const Step& step : steps) {
        ASSERT_TRUE(s.untilClip(step.clip));
        EXPECT_EQ(shownSparkles(st), 1) << step.clip;
        EXPECT_TRUE(shown(st.sparkles[step.sparkle])) << step.clip;
        EXPECT_EQ(RepeatType::OSCILLATE, sparkleRepeat(st.sparkles[step.sparkle])) << step.clip;
        // At every step, a counter touch opens no window and the hint bit 0x200 leaves the current
        // clip playing.
        s.touch(st.hatsButton);
        EXPECT_FALSE(shown(st.hatsWindow));
        s.button(0x200);
        EXPECT_EQ(s.currentClip(), step.clip) << "the hint does nothing";
    }
    // Once the tour's speech ends, the sparkles hide, tourPlaying clears and first_act becomes 0;
    // only then does the same touch open the hats window.
    ASSERT_TRUE(s.untilQuiet());
    EXPECT_EQ(shownSparkles(st), 0);
    EXPECT_FALSE(st.tourPlaying);
    EXPECT_EQ(StoreState::first_act, 0);
    s.touch(st.hatsButton);
    EXPECT_TRUE(shown(st.hatsWindow));
}

// Each sparkle of the tour stands on what its line names: after the tour a tap at
// its middle opens that counter's window, or leaves by the door.
TEST_F(ClothingStore, EachTourSparkleStandsOnWhatItPointsAt)
{
    run(1, 1);
    Store s;
    StoreState& st = *s.state;
    struct Step {
        const char* clip;
        int sparkle;
        StoreWindow* window; // null: the door
    };
    const Step steps[] = {{"WV2_BN0352.ogg", 0, st.shirtsWindow.get()},
                          {"WV2_BN0355.ogg", 2, st.hatsWindow.get()},
                          {"WV2_BN0356.ogg", 1, st.glassesWindow.get()},
                          {"WV2_BN1354.ogg", 3, nullptr}};
    // Each centre is read one frame after its clip starts, while that sparkle is shown; every one
    // must be found before the taps begin.
    SparkleTouch::Point centres[4];
    for (const Step& step : steps) {
        ASSERT_TRUE(s.untilClip(step.clip));
        s.frame();
        centres[step.sparkle] = SparkleTouch::centreOnScreen(st.sparkles[step.sparkle].get());
        ASSERT_TRUE(centres[step.sparkle].found) << step.clip;
    }
    ASSERT_TRUE(s.untilQuiet());
    for (const Step& step : steps) {
        SparkleTouch::Point p = centres[step.sparkle];
        if (step.window == nullptr) {
            // The puppy stands in front of the door, its head up to the middle of the
            // door's sparkle: the door is the sparkle's upper half.
            p.y -= 6;
        }
        // The taps come after the tour, when the counters answer; a window must show on its tap,
        // and 0x20 must hide it before the next tap.
        SparkleTouch::tap(st, p);
        if (step.window != nullptr) {
            EXPECT_EQ(CullingMode::NEVER, step.window->cullMode)
                << step.clip << ": a tap at (" << p.x << ", " << p.y << ")";
            s.button(0x20);
            EXPECT_EQ(CullingMode::ALWAYS, step.window->cullMode) << step.clip;
        } else {
            // The door step is last in steps, so no tap follows the pop that happens within five
            // seconds.
            EXPECT_FALSE(st.doorButton->active) << step.clip << ": a tap at (" << p.x << ", " << p.y << ")";
            EXPECT_TRUE(s.until([&] { return s.left(); }, 5000));
        }
    }
}

TEST_F(ClothingStore, LeavingDuringTheTourToursAgainNextTime)
{
    run(1, 1);
    Store s;
    ASSERT_TRUE(s.untilClip("WV2_BN0355.ogg"));
    // Leaving during the second line cuts the speech and plays the door sound once; a second door
    // touch adds no sound, and first_act stays 1, so the next entry tours again.
    s.touch(s.state->doorButton);
    EXPECT_FALSE(s.speaking());
    EXPECT_EQ(s.wavs(), std::vector<std::string>({"HouseDoor_Sfx.wav"}));
    s.touch(s.state->doorButton);
    EXPECT_EQ(s.wavs().size(), 1u);
    ASSERT_TRUE(s.until([&] { return s.left(); }, 5000));
    EXPECT_EQ(StoreState::first_act, 1);
    s.enterShop();
    EXPECT_TRUE(s.state->tourPlaying);
}

TEST_F(ClothingStore, TheFirstCounterOfARunGetsTheIntroduction)
{
    // Here the tour is done but the window introduction is pending: the first counter speaks the
    // full introduction, marks the profile's tutorial and drops first_store_window_act to 0.
    run(0, 1);
    Store s;
    StoreState& st = *s.state;
    ASSERT_TRUE(s.untilQuiet());
    s.takeLists();
    s.touch(st.glassesButton);
    EXPECT_EQ(st.uiManager.activeUIScene, st.glassesWindow);
    EXPECT_EQ(s.takeLists(), std::vector<Clips>({{SELECT, "WV2_BN0361.ogg", H, "WV2_BN0362.ogg", H, "WV2_BN1549.ogg", H}}));
    EXPECT_EQ(s.profile().tutorialsDone[Tutorials::CLOTHING_STORE_WINDOW], 1);
    EXPECT_EQ(StoreState::first_store_window_act, 0);
    // The window's own sparkle shows only while WV2_BN0363 plays and hides when the speech ends.
    ASSERT_TRUE(s.untilClip("WV2_BN0363.ogg"));
    EXPECT_TRUE(shown(st.glassesWindow->sparkle));
    ASSERT_TRUE(s.untilQuiet());
    EXPECT_FALSE(shown(st.glassesWindow->sparkle));
    s.button(0x20);
    s.takeLists();
    // Later openings: the select sound and the line.
    s.touch(st.clothesButton);
    EXPECT_EQ(s.takeLists(), std::vector<Clips>({{SELECT, "WV2_BN0357.ogg", H}}));
    s.button(0x20);
    s.takeLists();
    // A new run of the program with the line already spoken for this profile.
    StoreState::first_store_window_act = 1;
    s.touch(st.hatsButton);
    // With the static back at 1 but the profile's tutorial done, the hats counter speaks its line
    // followed by one introduction line, not the full first introduction.
    EXPECT_EQ(s.takeLists(), std::vector<Clips>({{SELECT, "WV2_BN0360.ogg", H, "WV2_BN0362.ogg", H}}));
}

TEST_F(ClothingStore, TryingOnDressesThePuppyAndClosingPutsTheSavedItemBack)
{
    // Draws for the poses: 0, 8, 3.
    Store s([](SnorvelPlayer& p) { p.setPuppyHat(0, CAP); }, {0, 8, 3});
    StoreState& st = *s.state;
    EXPECT_EQ(hatOn(st), CAP) << "the saved outfit is on";
    s.touch(st.hatsButton);
    StoreWindow& w = *st.hatsWindow;
    // Tile 12 must be locked; choosing it changes neither the hat nor the body-top clip.
    InventoryItem* top = Store::tile(w, 12);
    ASSERT_NE(top, nullptr);
    ASSERT_FALSE(top->unlocked);
    const std::string before = st.puppy->getBodyTopClipName();
    s.choose(top);
    EXPECT_EQ(hatOn(st), CAP) << "a locked item is not tried on";
    EXPECT_EQ(st.puppy->getBodyTopClipName(), before);
    s.choose(Store::tile(w, 3));
    EXPECT_EQ(hatOn(st), BEANIE);
    s.choose(Store::tile(w, 2));
    EXPECT_EQ(hatOn(st), COWBOY);
    // Bit 0x20 closes the window; with no purchase, CAP goes back on and the room scene becomes
    // the active UI scene again.
    s.button(0x20);
    EXPECT_EQ(hatOn(st), CAP) << "closing without buying restores the saved hat";
    EXPECT_EQ(st.uiManager.activeUIScene, st.sceneRoot);
    EXPECT_FALSE(shown(st.hatsWindow));

    // No saved glasses: closing takes the tried pair off.
    s.touch(st.glassesButton);
    // The profile holds no glasses, so closing after trying tile 0 leaves the puppy bare.
    s.choose(Store::tile(*st.glassesWindow, 0));
    EXPECT_TRUE(st.puppy->hasGlasses());
    s.button(0x20);
    EXPECT_FALSE(st.puppy->hasGlasses());

    // Shirts: on while tried, off again.
    s.touch(st.clothesButton);
    s.choose(Store::tile(*st.shirtsWindow, 2));
    EXPECT_TRUE(st.puppy->shirtOn);
    s.button(0x20);
    EXPECT_FALSE(st.puppy->shirtOn);
}

TEST_F(ClothingStore, BuyingKeepsTheItemOnAndStoresIt)
{
    // Starting from 500 coins, the cowboy hat leaves 465, so it costs 35.
    Store s([](SnorvelPlayer& p) { p.money = 500; });
    StoreState& st = *s.state;
    s.touch(st.hatsButton);
    // The purchase stores the model path in the profile, counts clothesBought and new_clothes, and
    // plays the bark sound.
    s.buy(*st.hatsWindow, Store::tile(*st.hatsWindow, 2));
    EXPECT_EQ(FixedText::get(s.profile().puppyHats[0]), COWBOY);
    EXPECT_EQ(s.profile().money, 465);
    EXPECT_EQ(s.profile().clothesBought, 1);
    EXPECT_EQ(HouseMenu::new_clothes, 1);
    EXPECT_EQ(s.wavs(), std::vector<std::string>({"Bark_Sfx.wav"}));
    // The shirts window's money text shows the new total as well, although the hats window made
    // the sale.
    EXPECT_EQ(st.shirtsWindow->moneyText->text, "465");
    s.button(0x20);
    // After closing, the bought hat stays on and the saved hat is not put back.
    EXPECT_EQ(hatOn(st), COWBOY);

    s.touch(st.clothesButton);
    s.buy(*st.shirtsWindow, Store::tile(*st.shirtsWindow, 2));
    EXPECT_EQ(FixedText::get(s.profile().puppyShirts[0]), "shirts/shirt_hearts.png");
    s.button(0x20);
    EXPECT_TRUE(st.puppy->shirtOn);
}

TEST_F(ClothingStore, TheTenthItemEarnsTheBadgeOnce)
{
    // Starting from 8 items bought, the purchases reach 9, 10 and 11; the badge comes at 10 with
    // one pop-up queued, and 11 queues no second pop-up.
    Store s([](SnorvelPlayer& p) {
        p.money = 999;
        p.clothesBought = 8;
    });
    StoreState& st = *s.state;
    s.touch(st.clothesButton);
    s.buy(*st.shirtsWindow, Store::tile(*st.shirtsWindow, 2));
    EXPECT_FALSE(s.profile().hasBadge(BadgeName::FASHION_HOUND));
    s.buy(*st.shirtsWindow, Store::tile(*st.shirtsWindow, 4));
    EXPECT_TRUE(s.profile().hasBadge(BadgeName::FASHION_HOUND));
    EXPECT_EQ(st.badgePopUpQueue.size(), 1u);
    s.buy(*st.shirtsWindow, Store::tile(*st.shirtsWindow, 5));
    EXPECT_EQ(s.profile().clothesBought, 11);
    EXPECT_EQ(st.badgePopUpQueue.size(), 1u);
}

TEST_F(ClothingStore, ExitButtonAndHint)
{
    Store s([](SnorvelPlayer& p) { p.tutorialsDone[Tutorials::CLOTHING_STORE_WINDOW] = 1; });
    StoreState& st = *s.state;
    ASSERT_TRUE(s.untilQuiet());
    s.takeLists();
    // Bit 0x20 with no window open is refused with the LIMIT sound.
    s.button(0x20);
    EXPECT_EQ(s.sfx(), LIMIT) << "no window: system sound 4";

    // The hint with no window: the tour again after a quarter second, touches
    // answering; a counter stops it.
    s.button(0x200);
    EXPECT_EQ(s.takeLists(), std::vector<Clips>({{"quarter_second_silence.ogg"}}));
    // The replayed tour lights sparkle 0 while tourPlaying stays false, which is why the counter
    // touch still opens a window and hides every sparkle.
    ASSERT_TRUE(s.untilClip("WV2_BN0352.ogg"));
    EXPECT_TRUE(shown(st.sparkles[0]));
    EXPECT_FALSE(st.tourPlaying);
    s.touch(st.hatsButton);
    s.frame();
    EXPECT_EQ(shownSparkles(st), 0);
    EXPECT_TRUE(shown(st.hatsWindow));
    s.takeLists();

    // The hint in a window: the introduction without the counter line.
    s.button(0x200);
    EXPECT_EQ(s.takeLists(), std::vector<Clips>({{"WV2_BN0362.ogg", H}}));
    ASSERT_TRUE(s.untilClip("WV2_BN0363.ogg"));
    EXPECT_TRUE(shown(st.hatsWindow->sparkle));

    // The purchase dialog blocks the exit with system sound 4.
    s.choose(Store::tile(*st.hatsWindow, 2));
    // Pressing buy without an answer leaves the confirmation dialog shown; all audio is stopped so
    // that the next sfx read comes only from the 0x20 press.
    st.hatsWindow->onBuyPressed(UIEventArgs());
    ASSERT_TRUE(shown(st.hatsWindow->buyDialog));
    s.audio().stopAllAudio();
    s.button(0x20);
    EXPECT_EQ(s.sfx(), LIMIT);
    EXPECT_TRUE(shown(st.hatsWindow));
}

TEST_F(ClothingStore, DeveloperButtonsKeepMoneyInRange)
{
    // Each case gives the developer flag, starting money and button bits, then the expected money,
    // moneyEarned and sound.
    struct Case {
        bool developer;
        int money;
        uint32_t bits;
        int after;
        int earned;
        const char* sound;
    };
    // Non-developers get LIMIT and no change. Developers move by 10 within 0 to 999: 995 plus 10
    // gives 999 while moneyEarned still counts 10, and 5 minus 10 gives 0 with nothing earned.
    const Case cases[] = {
        {false, 50, StoreState::DEVELOPER_MORE, 50, 0, LIMIT}, {false, 50, StoreState::DEVELOPER_LESS, 50, 0, LIMIT},
        {true, 50, StoreState::DEVELOPER_MORE, 60, 10, "Coins_Found_Sfx.ogg"},
        {true, 995, StoreState::DEVELOPER_MORE, 999, 10, "Coins_Found_Sfx.ogg"},
        {true, 50, StoreState::DEVELOPER_LESS, 40, 0, "Coins_Found_Sfx.ogg"},
        {true, 5, StoreState::DEVELOPER_LESS, 0, 0, "Coins_Found_Sfx.ogg"},
    };
    for (const Case& c : cases) {
        // Each case enters a new Store with moneyEarned zeroed, so the earned amount is compared
        // directly; the hats window's money text must match the clamped total.
        Store s([&](SnorvelPlayer& p) {
            p.money = c.money;
            p.moneyEarned = 0;
        });
        s.profile().developer = c.developer;
        s.audio().stopAllAudio();
        s.button(c.bits);
        EXPECT_EQ(s.profile().money, c.after) << c.money << " " << c.bits;
        EXPECT_EQ(s.profile().moneyEarned, c.earned);
        EXPECT_EQ(s.sfx(), c.sound);
        EXPECT_EQ(s.state->hatsWindow->moneyText->text, std::to_string(c.after));
    }
}

TEST_F(ClothingStore, UnsafeCatalogueNamesAreNeitherWornNorStored)
{
    Store s([](SnorvelPlayer& p) { p.money = 500; });
    StoreState& st = *s.state;
    s.touch(st.hatsButton);
    InventoryItem* cowboy = Store::tile(*st.hatsWindow, 2);
    // Each name is absolute or steps up through parent directories; none of them is put on the
    // puppy.
    for (const char* name : {"/etc/hat.VR2", "varrow/../../hat.VR2", "..\\hat.VR2"}) {
        cowboy->worldModel = name;
        s.choose(cowboy);
        EXPECT_FALSE(st.puppy->hasHat()) << name;
    }
    // Buying the rewritten tile still counts the purchase but leaves the stored hat name empty.
    s.buy(*st.hatsWindow, cowboy);
    EXPECT_EQ(FixedText::get(s.profile().puppyHats[0]), "");
    EXPECT_EQ(s.profile().clothesBought, 1) << "the purchase itself counts";
}
