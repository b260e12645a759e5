// Catalogue window behaviour on the sample title's catalogues: choosing tiles, the
// refusals, the spoken price, the confirmation dialog and its answers, the coins and
// owned items after a purchase, the remove button, the piggy bank, the sparkle and
// leaving.  Headless, virtual clock, simulated audio.

#include "CatalogueHost.h"
#include "GameRun.h"
#include "ScriptedRandom.h"

#include "Progress/SnorvelPlayer.h"
#include "Windows/InventoryItem.h"

#include <Tolvane/UI/UIManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

typedef std::vector<std::string> Clips;

// The tests expect HL when a tile is chosen by the not-owned rules, SELECT when a confirming
// button or the buy touch acts, and LIMIT on each refusal. Clips are compared by file name only.
const std::string HL = "h_SX_HighlightSfx_6.ogg";
const std::string SELECT = "h_SX_SelectSfx_6.ogg";
const std::string LIMIT = "h_KROM_LimitSfx_6.ogg";
const std::string HALF = "half_second_silence.ogg";
// TOO_FEW is the whole speech list expected when buy is touched without enough coins. THANKS is
// the whole list expected after Yes completes a purchase.
const Clips TOO_FEW = {"h_KROM_WrongAnswerSfx_6.ogg", "WV2_BN0451.ogg", HALF, "WV2_BN1358.ogg"};
const Clips THANKS = {"Cash_Register_Sfx.ogg", HALF, "WV2_BN0455.ogg"};

// A null pointer reads as hidden, so parts that a window kind does not build test as not shown
// rather than crashing.
bool shown(const SpatialPtr& s)
{
    return s && s->cullMode != CullingMode::ALWAYS;
}

// The window's events in the order raised.
struct EventLog {
    void exit(const InventoryItem* item) { add("exit", item); }
    void bought(const InventoryItem* item) { add("bought", item); }
    void selected(const InventoryItem* item) { add("selected", item); }
    void removed(const InventoryItem* item) { add("removed", item); }
    // Each entry is the event name and the item's name joined by a colon, or "null" when the event
    // carries no item. This lets a whole sequence of events compare as one vector of strings.
    void add(const std::string& what, const InventoryItem* item)
    {
        entries.push_back(what + ":" + (item ? item->itemName : "null"));
    }
    std::vector<std::string> entries;
};

class CatalogueBuyingTest : public ::testing::Test {
protected:
    // The coins are set before the host is pushed. run.frame() then runs the host's load(), which
    // builds and activates the window, so host->window is only valid after that frame. Handlers
    // are attached next, and the building sounds are stopped so each test starts silent.
    void start(int flags, const std::string& file, int coins = 20)
    {
        run.player().money = coins;
        host = run.push(new CatalogueHost(flags, file));
        run.frame();
        window = host->window.get();
        // Record binds one EventLog method as a handler, so each of the four events appends to log
        // in the order the window raises them.
        typedef StoreWindow::ItemEvent::MethodDelegate<EventLog> Record;
        window->exitEvent += new Record(&log, &EventLog::exit);
        window->itemBoughtEvent += new Record(&log, &EventLog::bought);
        window->itemSelectedEvent += new Record(&log, &EventLog::selected);
        window->itemRemovedEvent += new Record(&log, &EventLog::removed);
        host->quiet();
    }

    // Finds a tile by its storeIndex, not by its position in the container, and returns null when
    // no tile has that index. Every container entry is expected to be an InventoryItem.
    InventoryItem* tile(int storeIndex)
    {
        for (const NodePtr& node : window->itemContainer->items) {
            InventoryItem* item = typeCast<InventoryItem>(node.get());
            if (item->storeIndex == storeIndex) return item;
        }
        return nullptr;
    }

    // A touch on a tile, as the UI manager delivers it.
    void choose(int storeIndex)
    {
        InventoryItem* item = tile(storeIndex);
        // A tap is a press followed by a release at the same point. The tile reacts on the
        // release.
        item->onPress(150, 100);
        item->onRelease(150, 100);
    }
    // The buy button the child sees: the enabled one reacts on release, the disabled
    // one on press.
    void touchBuy()
    {
        // The visible button decides which one gets the touch, so a disabled buy still reaches the
        // window's refusal path.
        if (shown(window->buyButton)) {
            window->buyButton->onPress(290, 220);
            window->buyButton->onRelease(290, 220);
        } else {
            window->buyOffButton->onPress(290, 220);
            window->buyOffButton->onRelease(290, 220);
        }
    }
    void answer(bool yes)
    {
        // The dialog's buttons take a full press and release, like any touch.
        ButtonPtr button = yes ? window->buyDialog->yesButton : window->buyDialog->noButton;
        button->onPress(100, 100);
        button->onRelease(100, 100);
    }
    // Buy counts as enabled only when the buy button is shown and its off twin is hidden. Both
    // shown or both hidden count as disabled.
    bool enabled() { return shown(window->buyButton) && !shown(window->buyOffButton); }
    InventoryItem* selected() { return window->getSelectedItem(); }
    std::string speaking() { return host->audioPlayer->getCurrentSpeechFile(); }
    // The dialog counts as open only when it is both the active UI scene and not culled.
    bool dialogOpen() { return host->uiManager.activeUIScene == window->buyDialog && shown(window->buyDialog); }
    // This becomes true again once input is handed back to the window.
    bool windowActive() { return host->uiManager.activeUIScene.get() == window; }

    // The run is built with drawing off, so the tests need no display. host and window are filled
    // in by start().
    GameRun run{[] {
        GameRun::Options options;
        options.draw = false;
        return options;
    }()};
    CatalogueHost* host = nullptr;
    StoreWindow* window = nullptr;
    EventLog log;
};

// appendPriceSpeech is static and appends to the list it is given. Prices below 0 or above 999
// append nothing, 0 has its own clip, and prices such as 35, 115 or 999 are spoken as two to four
// clips in sequence.
TEST(CataloguePriceSpeech, SaysEveryPriceFromTheTable)
{
    struct Case {
        int price;
        Clips clips;
    };
    const Case cases[] = {
        {0, {"WV2_BN0302.ogg"}},
        {5, {"Q7BN_OT_05_2.ogg"}},
        {20, {"Q7BN_OT_20_2.ogg"}},
        {35, {"Q7BN_OT_30_2.ogg", "Q7BN_OT_05_2.ogg"}},
        {100, {"Q7BN_OT_100_2.ogg"}},
        {115, {"Q7BN_OT_100_2.ogg", "WV2_BN0025.ogg", "Q7BN_OT_15_2.ogg"}},
        {120, {"Q7BN_OT_100_2.ogg", "WV2_BN0025.ogg", "Q7BN_OT_20_2.ogg"}},
        {300, {"Q7BN_OT_300_2.ogg"}},
        {999, {"Q7BN_OT_900_2.ogg", "WV2_BN0025.ogg", "Q7BN_OT_90_2.ogg", "Q7BN_OT_09_2.ogg"}},
        {-1, {}},
        {1000, {}},
    };
    for (const Case& c : cases) {
        Clips clips;
        StoreWindow::appendPriceSpeech(c.price, clips);
        EXPECT_EQ(clips, c.clips) << c.price;
    }
}

TEST_F(CatalogueBuyingTest, RefusalsAreSpokenAndChangeNothing)
{
    // Flags 0x402 with 7 coins. Each refusal below must leave the coins, the selection and the
    // active scene as they were.
    start(0x402, "data/shirts.json", 7); // stripes owned, sailor and super locked
    ASSERT_EQ(tile(0)->itemName, "stripes");
    ASSERT_EQ(tile(3)->itemName, "sailor");

    // With no tile chosen, the touch reaches the disabled button and only the limit sound plays.
    touchBuy(); // nothing chosen
    EXPECT_EQ(host->sfx(), LIMIT);

    choose(0);
    EXPECT_FALSE(enabled());
    EXPECT_EQ(selected(), tile(0));
    EXPECT_EQ(log.entries, std::vector<std::string>({"selected:stripes"}));
    // quiet() runs before each buy touch, so sfx() and speaking() report only what the touch
    // played and not the speech from choosing the tile.
    host->quiet();
    touchBuy();
    EXPECT_EQ(host->sfx(), LIMIT);
    // An owned tile and a locked tile both refuse with the limit sound, but each is followed by a
    // different clip.
    EXPECT_EQ(speaking(), "WV2_BN1858.ogg");

    choose(3);
    host->quiet();
    touchBuy();
    EXPECT_EQ(host->sfx(), LIMIT);
    EXPECT_EQ(speaking(), "WV2_BN0364.ogg");

    choose(4); // hearts, 20 coins, 7 held
    EXPECT_FALSE(enabled());
    host->quiet();
    touchBuy();
    // Too few coins plays the full TOO_FEW list instead of opening the dialog, and the chosen tile
    // stays selected.
    EXPECT_EQ(host->speech(), TOO_FEW);
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(windowActive());
    EXPECT_EQ(run.player().money, 7);
    EXPECT_EQ(selected(), tile(4));
}

TEST_F(CatalogueBuyingTest, BuyingAToyMarksItSold)
{
    // Toys with 20 coins. The coins drop from 20 to 8 below, so the frisbee costs 12.
    start(StoreWindow::STORE_TOYS, "data/toys.json", 20);
    ASSERT_EQ(window->numItems, 9);
    InventoryItem* frisbee = tile(1);
    ASSERT_EQ(frisbee->itemName, "frisbee");
    choose(1);
    EXPECT_TRUE(enabled());
    touchBuy();
    // Touching the enabled buy button plays the select sound and a spoken request that carries the
    // price, then opens the dialog.
    EXPECT_EQ(host->speech(),
              Clips({SELECT, "WV2_BN2112.ogg", HALF, "WV2_BN0453.ogg", "Q7BN_OT_12_2.ogg", "WV2_BN0454.ogg"}));
    EXPECT_TRUE(dialogOpen());
    EXPECT_NE(window->cullMode, CullingMode::ALWAYS); // the window stays under the dialog
    answer(true);
    // Yes plays THANKS, subtracts 12 from the coins, records ownership with the player through
    // ownsItem(1, 1), and switches the tile to its owned look: price text and circle hidden,
    // overlay shown.
    EXPECT_EQ(host->speech(), THANKS);
    EXPECT_EQ(run.player().money, 8);
    EXPECT_TRUE(run.player().ownsItem(1, 1));
    EXPECT_TRUE(frisbee->owned);
    EXPECT_FALSE(shown(frisbee->priceText));
    EXPECT_FALSE(shown(frisbee->priceCircle));
    EXPECT_TRUE(shown(frisbee->overlay));
    // A bought toy cannot be bought again, so the selection is cleared and buy goes disabled.
    EXPECT_EQ(selected(), nullptr);
    EXPECT_FALSE(enabled());
    EXPECT_TRUE(windowActive());
    EXPECT_FALSE(shown(window->buyDialog));
    EXPECT_EQ(log.entries, std::vector<std::string>({"selected:frisbee", "bought:frisbee"}));
    // The owner refreshes the coin text.
    EXPECT_EQ(window->moneyText->text, "20");
    // The purchase leaves moneyText at "20". refreshMoney() rewrites it from the current coins,
    // giving "8".
    window->refreshMoney();
    EXPECT_EQ(window->moneyText->text, "8");
    // Chosen again, it speaks by the owned rules.
    ScriptedRandom random({0});
    choose(1);
    EXPECT_EQ(host->speech().back(), "WV2_BN1858.ogg");
}

TEST_F(CatalogueBuyingTest, NoKeepsTheSelectionAndGivesTheUIBack)
{
    start(StoreWindow::STORE_TOYS, "data/toys.json", 20);
    choose(2);
    touchBuy();
    ASSERT_TRUE(dialogOpen());
    // No plays the select sound and one clip, then hands input back to the window. The tile stays
    // chosen and buy stays enabled, so it can be bought straight away.
    answer(false);
    EXPECT_EQ(host->speech(), Clips({SELECT, "WV2_BN0008.ogg"}));
    EXPECT_TRUE(windowActive());
    EXPECT_EQ(selected(), tile(2));
    EXPECT_TRUE(enabled());
    EXPECT_EQ(run.player().money, 20);
    EXPECT_EQ(log.entries, std::vector<std::string>({"selected:rope"}));
    // Cancel: nothing spoken, the UI back.
    touchBuy();
    // Cancel is called directly with an event at (-1, -1) and no sender. Unlike No, it speaks
    // nothing.
    window->buyDialog->onCancelButton(UIEventArgs(-1, -1, nullptr));
    EXPECT_TRUE(host->speech().empty());
    EXPECT_TRUE(windowActive());
}

TEST_F(CatalogueBuyingTest, FoodBagsAreBoughtAgainWhileTheCoinsLast)
{
    // Chicken costs 15, so 30 coins cover exactly two bags.
    start(StoreWindow::STORE_FOOD, "data/food.json", 30);
    InventoryItem* chicken = tile(2);
    ASSERT_EQ(chicken->price, 15);
    choose(2);
    touchBuy();
    answer(true);
    EXPECT_EQ(run.player().money, 15);
    EXPECT_EQ(run.player().getNumFoodBags(2), 1);
    // Food is counted in bags, not owned. The tile keeps its price, stays selected, and buy stays
    // enabled because 15 coins still meet the price of 15.
    EXPECT_FALSE(chicken->owned);
    EXPECT_TRUE(shown(chicken->priceText));
    EXPECT_EQ(selected(), chicken);
    EXPECT_TRUE(enabled());
    // Chosen again after a purchase, food speaks by the not-owned rules.
    ScriptedRandom random({0});
    // Resetting the click count and setting the threshold to 1 makes the speech for this choice a
    // fixed three-clip list.
    window->itemsClicked = 0;
    window->numClicksForFlavorSpeech = 1;
    choose(2);
    EXPECT_EQ(host->speech(), Clips({HL, "WV2_BN2103.ogg", "WV2_BN1552.ogg"}));
    touchBuy();
    answer(true);
    // The second bag takes the coins from 15 to 0. The price can no longer be met, so the
    // selection clears and buy goes disabled.
    EXPECT_EQ(run.player().money, 0);
    EXPECT_EQ(run.player().getNumFoodBags(2), 2);
    EXPECT_FALSE(enabled());
    EXPECT_EQ(selected(), nullptr);
}

TEST_F(CatalogueBuyingTest, AfterAFoodPurchaseTheButtonFollowsThePrice)
{
    // With 40 coins, one bag leaves 25, which still covers 15, so buy stays enabled. A second bag
    // leaves 10, which does not.
    start(StoreWindow::STORE_FOOD, "data/food.json", 40);
    choose(2);
    touchBuy();
    answer(true);
    EXPECT_EQ(run.player().money, 25);
    EXPECT_TRUE(enabled());
    touchBuy();
    answer(true);
    // 10 coins left: above the old fixed 9, below the price.
    EXPECT_EQ(run.player().money, 10);
    EXPECT_EQ(run.player().getNumFoodBags(2), 2);
    // After a purchase the button state depends on the price against the coins left. 10 coins
    // against a price of 15 disables buy and clears the selection.
    EXPECT_FALSE(enabled());
    EXPECT_EQ(selected(), nullptr);
    choose(2);
    EXPECT_FALSE(enabled());
    host->quiet();
    touchBuy();
    EXPECT_EQ(host->speech(), TOO_FEW);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(run.player().money, 10);

    // Yes with too few coins (the coins went down while the dialog was open) charges
    // nothing, plays the limit sound and gives the UI back.
    run.player().money = 20;
    choose(2);
    touchBuy();
    ASSERT_TRUE(dialogOpen());
    // Yes checks the coins again when it is answered. 14 is below 15, so no bag is added and no
    // bought event fires, even though buy was enabled at 20.
    run.player().money = 14;
    // Clearing the log here means the empty check below covers only the answer.
    log.entries.clear();
    answer(true);
    EXPECT_EQ(run.player().money, 14);
    EXPECT_EQ(run.player().getNumFoodBags(2), 2);
    EXPECT_EQ(host->sfx(), LIMIT);
    EXPECT_TRUE(windowActive());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(CatalogueBuyingTest, ClosetRemoveButtonAndChoosingOrder)
{
    // Flags 0x401 give a window that shows only owned items. The remove button acts like a tile:
    // its release raises removed with no item and enables buy.
    start(0x401, "data/shirts.json");
    ASSERT_EQ(window->numItems, 3); // the three shirts owned at start
    window->removeButton->onPress(160, 220);
    window->removeButton->onRelease(160, 220);
    EXPECT_EQ(host->sfx(), SELECT);
    EXPECT_EQ(log.entries, std::vector<std::string>({"removed:null"}));
    EXPECT_TRUE(enabled());
    window->removeButton->onRelease(160, 220); // already selected: nothing
    EXPECT_EQ(log.entries.size(), 1u);
    // Choosing a tile while remove is selected raises removed:null once more before selected:dots,
    // and takes the selection off remove.
    choose(1);
    EXPECT_EQ(log.entries, std::vector<std::string>({"removed:null", "removed:null", "selected:dots"}));
    EXPECT_EQ(selected(), tile(1));
    EXPECT_FALSE(window->removeButton->selected);
    // Outside the shops the enabled buy button hands over the chosen tile.
    host->quiet();
    // There is no dialog and no charge here. The select sound plays and bought fires with the
    // chosen tile at once.
    touchBuy();
    EXPECT_EQ(host->sfx(), SELECT);
    EXPECT_EQ(log.entries.back(), "bought:dots");
    EXPECT_FALSE(dialogOpen());
}

TEST_F(CatalogueBuyingTest, ClosetFlavourComesOnTheSecondOrThirdChoice)
{
    start(0x401, "data/shirts.json");
    // The closet threshold is 2 plus the first draw modulo 2, so draw 0 gives 2 and draw 1 gives
    // 3. Choices before the threshold speak two clips, and the choice that reaches it speaks
    // three, ending on the flavour clip.
    for (int draw : {0, 1}) {
        ScriptedRandom random({draw, 4});
        window->itemsClicked = 0;
        window->resetNumClicksForFlavorSpeech();
        const int threshold = 2 + draw;
        EXPECT_EQ(window->numClicksForFlavorSpeech, threshold);
        for (int choice = 1; choice <= 3; ++choice) {
            choose(choice - 1);
            const bool flavour = choice == threshold;
            EXPECT_EQ(host->speech().size(), flavour ? 3u : 2u) << draw << " " << choice;
            if (flavour) {
                EXPECT_EQ(host->speech().back(), "WV2_BN1747.ogg");
            }
            // The loop stops at the threshold because the counter restarts after the flavour
            // speech.
            if (choice == threshold) break;
        }
    }
    // Then counting starts again at 1 against a new threshold.
    ScriptedRandom random({1});
    choose(0);
    EXPECT_EQ(window->itemsClicked, 1);
    EXPECT_EQ(window->numClicksForFlavorSpeech, 3);
}

TEST_F(CatalogueBuyingTest, ASecondReleaseOnTheSelectedTileSpeaksAgain)
{
    start(StoreWindow::STORE_TOYS, "data/toys.json");
    choose(3);
    host->quiet();
    // Choosing the selected tile again raises selected a second time and replays its speech, while
    // the tile keeps its active look.
    choose(3);
    EXPECT_EQ(host->speech().at(1), "WV2_BN2114.ogg");
    EXPECT_EQ(selected(), tile(3));
    EXPECT_TRUE(shown(tile(3)->activeGeo));
    EXPECT_EQ(log.entries, std::vector<std::string>({"selected:squeaky_bone", "selected:squeaky_bone"}));
    // The select button releases the highlighted tile at (-1, -1) the same way.
    tile(4)->onSelect();
    EXPECT_EQ(selected(), tile(4));
    EXPECT_FALSE(shown(tile(3)->activeGeo));
}

TEST_F(CatalogueBuyingTest, PiggyBankSpeaksTheCoins)
{
    start(StoreWindow::STORE_TOYS, "data/toys.json", 1);
    // The coin count is spoken with the price clips, and 0 uses the same clip as a price of 0. The
    // clip after the count differs between 1 coin and 20 or 0 coins, and only 1 and 0 add a pause
    // and one more clip.
    window->piggyBankButton->onRelease(200, 220);
    EXPECT_EQ(host->speech(), Clips({"WV2_BN0032.ogg", "Q7BN_OT_01_2.ogg", "WV2_BN0044.ogg", HALF, "WV2_BN1346.ogg"}));
    run.player().money = 20;
    window->piggyBankButton->onRelease(200, 220);
    EXPECT_EQ(host->speech(), Clips({"WV2_BN0032.ogg", "Q7BN_OT_20_2.ogg", "WV2_BN0042.ogg"}));
    run.player().money = 0;
    window->piggyBankButton->onRelease(200, 220);
    EXPECT_EQ(host->speech(), Clips({"WV2_BN0032.ogg", "WV2_BN0302.ogg", "WV2_BN0042.ogg", HALF, "WV2_BN1346.ogg"}));
}

TEST_F(CatalogueBuyingTest, SparkleShowsOverTheBuyButtonUntilATileIsChosen)
{
    start(StoreWindow::STORE_TOYS, "data/toys.json", 20);
    // The sparkle is moved onto the buy button's translation and runs its hintwhite animation.
    // Choosing any tile hides it.
    window->sparkleBuyButton(true);
    EXPECT_TRUE(shown(window->sparkle));
    EXPECT_EQ(window->sparkle->localTransform.translation, window->buyButton->localTransform.translation);
    EXPECT_TRUE(window->sparkle->isAnimating("hintwhite"));
    choose(0); // the red ball is owned
    EXPECT_FALSE(shown(window->sparkle));
    EXPECT_FALSE(enabled());
    // The piggy bank turns the sparkle off without enabling the button for an owned
    // tile, nor for a locked one.
    window->sparkleBuyButton(true);
    window->piggyBankButton->onRelease(200, 220);
    EXPECT_FALSE(shown(window->sparkle));
    EXPECT_FALSE(enabled());
    // After the piggy bank, buy becomes enabled only for a chosen tile that is neither owned nor
    // locked. Rope, at 20 coins, passes.
    choose(5); // rocket, locked
    window->piggyBankButton->onRelease(200, 220);
    EXPECT_FALSE(enabled());
    choose(2);
    window->piggyBankButton->onRelease(200, 220);
    EXPECT_TRUE(enabled());
}

TEST_F(CatalogueBuyingTest, ExitClearsAndReportsInOrder)
{
    // Flags 0x801. Exit first ends the selected remove with removed:null and then raises exit with
    // no item. It also hides the sparkle, clears the selection, plays the select sound and stops
    // the speech started just before.
    start(0x801, "data/hats.json");
    window->removeButton->onRelease(160, 220);
    window->sparkleBuyButton(true);
    host->audioPlayer->playSpeech("WV2_BN2121.ogg");
    // Only exit's own events are checked below.
    log.entries.clear();
    window->exitButton->onPress(300, 220);
    window->exitButton->onRelease(300, 220);
    EXPECT_EQ(log.entries, std::vector<std::string>({"removed:null", "exit:null"}));
    EXPECT_FALSE(shown(window->sparkle));
    EXPECT_FALSE(enabled());
    EXPECT_EQ(selected(), nullptr);
    EXPECT_EQ(host->sfx(), SELECT);
    EXPECT_EQ(speaking(), "");
}

TEST_F(CatalogueBuyingTest, ThePickerHandsOverItsChoice)
{
    // The picker starts with no file, so it has no tiles and the first buy touch is refused.
    start(StoreWindow::STORE_DOG_PICKER, "");
    touchBuy();
    EXPECT_EQ(host->sfx(), LIMIT);
    // The names pick which entries of player_dogs.json become tiles. Jack Russell lands at index
    // 1, and updateVisibleButtons() runs afterwards, as load() does.
    window->addItemsFromJSONEx("data/player_dogs.json", {"Poodle", "Jack Russell"});
    window->updateVisibleButtons();
    ASSERT_EQ(window->numItems, 2);
    choose(1);
    EXPECT_TRUE(enabled());
    touchBuy();
    EXPECT_EQ(log.entries, std::vector<std::string>({"selected:Jack Russell", "bought:Jack Russell"}));
}

} // namespace
