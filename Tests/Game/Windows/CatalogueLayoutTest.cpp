// Catalogue window construction by kind, tile placement, removal and paging with
// the arrows and the hardware buttons.

#include "CatalogueHost.h"
#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SpriteMatch.h"

#include "Windows/InventoryItem.h"
#include "Windows/StoreWindowController.h"

#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

// Builds the fixed-point vector that the tests compare translations against. z defaults to 0.
Vector3<tFixed> at(int x, int y, float z = 0.0f)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(z));
}

bool shown(const SpatialPtr& s)
{
    return s && s->cullMode != CullingMode::ALWAYS;
}

class CatalogueLayoutTest : public ::testing::Test {
protected:
    // A toys host with no file is pushed and one frame runs, so the host's scene manager, audio
    // player and UI manager exist before make() uses them.
    void start()
    {
        host = run.push(new CatalogueHost(StoreWindow::STORE_TOYS, ""));
        run.frame();
    }

    StoreWindowPtr make(int flags)
    {
        // The window shares the host's scene manager, audio and UI manager but is not added to the
        // UI root.
        return StoreWindowPtr(new StoreWindow(&host->sceneManager, host->audioPlayer, flags, &host->uiManager));
    }

    InventoryItemPtr tile(StoreWindow& window, int price = 5)
    {
        // Every test tile uses the same rope icon, so placement depends only on insertion order.
        // The price defaults to 5.
        SpatialPtr icon = host->sceneManager.getSprite("store_icons_toys/rope.png", PixelFormat::RGBA4444);
        return InventoryItemPtr(
            new InventoryItem(&window, icon, SpatialPtr(), SpatialPtr(), 2, price, true, false, false, 1));
    }

    // Adds n tiles and sets the arrows, as owners do after listing.
    StoreWindowPtr withTiles(int flags, int n)
    {
        StoreWindowPtr window = make(flags);
        for (int i = 0; i < n; ++i) {
            // addItemToStore returns the new tile's index, which is expected to run 0, 1, 2 in
            // order.
            EXPECT_EQ(window->addItemToStore(tile(*window)), i);
        }
        window->updateVisibleButtons();
        return window;
    }

    InventoryItem* item(StoreWindow& window, int i)
    {
        // Indexes the container by position, unlike the buying test's lookup by storeIndex.
        return typeCast<InventoryItem>(window.itemContainer->items[i].get());
    }

    GameRun run{[] {
        GameRun::Options options;
        options.draw = false;
        return options;
    }()};
    CatalogueHost* host = nullptr;
};

TEST_F(CatalogueLayoutTest, EachKindGetsItsPartsLayoutAndOffset)
{
    start();
    // Each row lists what one flags value should produce: base sprite, grid origin and spacing,
    // rows and visible columns, exit kind, arrow size, which buttons exist, title sprite, window
    // offset, and flavour threshold range.
    struct Case {
        int flags;
        const char* base;
        int startX, spacingX, startY, spacingY, rows, columns;
        int exit; // 0 none, 1 store, 2 shared
        bool smallArrows, buy, piggy, remove;
        const char* title;
        int offsetX, offsetY;
        int flavourMin, flavourMax;
    };
    const char* const store = "store_menu/store_base.png";
    // Rows with equal flavour minimum and maximum expect one fixed count whatever the draw. The
    // other rows accept the range a draw could give.
    const Case cases[] = {
        {0x402, store, 140, 75, 132, -80, 2, 2, 1, false, true, true, false, "store_menu/store_shirts_title.png", 0, 0,
         2, 5},
        {0x802, store, 140, 75, 132, -80, 2, 2, 1, false, true, true, false, "store_menu/store_hats_title.png", 0, 0, 2,
         5},
        {0x1001, store, 140, 75, 132, -74, 2, 2, 1, false, true, false, true, "store_menu/store_glasses_title.png", 0,
         0, 2, 3},
        {0x600, store, 140, 75, 132, -74, 2, 2, 1, false, true, false, true, "store_menu/store_shirts_title.png", 0, 0,
         2147483645, 2147483645},
        {0x4, store, 140, 75, 132, -80, 2, 2, 1, false, true, true, false, "store_menu/store_food_title.png", 0, 0, 2,
         5},
        {0x404, store, 140, 75, 132, -80, 2, 2, 1, false, true, true, false, "store_menu/store_food_title.png", 0, 0, 2,
         5},
        {0x8, store, 140, 75, 132, -80, 2, 2, 1, false, true, true, false, "store_menu/store_toys_title.png", 0, 0, 2,
         5},
        {0x10, "store_menu/toy_trophy_menu_base.png", 8, 50, 8, 50, 1, 3, 2, true, false, false, false, nullptr, 87, 36,
         2147483645, 2147483645},
        {0x30, "store_menu/toy_trophy_menu_base.png", 8, 50, 8, 50, 1, 3, 0, true, false, false, false, nullptr, 97, 36,
         2147483645, 2147483645},
        {0x20, "store_menu/puppy_picker_base.png", 8, 50, 8, 50, 1, 2, 0, true, true, false, false, nullptr, 97, 36,
         2147483645, 2147483645},
        {0x80, store, 140, 75, 132, -80, 2, 2, 1, false, false, false, false, "store_menu/main_micromods_title.png", 0,
         0, 2147483645, 2147483645},
        {0x100, store, 140, 75, 132, -80, 2, 2, 1, false, false, false, false, "store_menu/main_badges_title.png", 0, 0,
         2147483645, 2147483645},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << c.flags);
        // Each construction sees the draw 7, so the random threshold is the same in every row.
        ScriptedRandom random({7});
        StoreWindowPtr w = make(c.flags);
        EXPECT_STREQ(w->getType().getName(), "Tolvane.StoreWindow");
        // Child order is part of the layout: the base sprite is child 0 and the item node is child
        // 1. A store-style exit is child 2.
        EXPECT_TRUE(showsSprite(w->getChild(0), host->sceneManager, c.base));
        EXPECT_EQ(w->getChild(1), w->itemNode);
        EXPECT_EQ(w->itemStartX, c.startX);
        EXPECT_EQ(w->itemSpacingX, c.spacingX);
        EXPECT_EQ(w->itemStartY, c.startY);
        EXPECT_EQ(w->itemSpacingY, c.spacingY);
        EXPECT_EQ(w->rowsPerColumn, c.rows);
        EXPECT_EQ(w->visibleColumns, c.columns);
        // Most kinds sit at the origin. The toy box and trophy kinds are offset by 87 or 97 across
        // and 36 up.
        EXPECT_EQ(w->localTransform.translation, at(c.offsetX, c.offsetY));
        ASSERT_EQ(bool(w->exitButton), c.exit != 0);
        if (c.exit == 1) {
            EXPECT_TRUE(showsSprite(w->exitButton->releasedGeo, host->sceneManager, "store_menu/exit_up.png"));
            EXPECT_EQ(w->getChild(2), w->exitButton);
        } else if (c.exit == 2) {
            EXPECT_TRUE(showsSprite(w->exitButton->releasedGeo, host->sceneManager, "shared/exit_up.png"));
            EXPECT_EQ(w->exitButton->localTransform.translation, at(155, 53, 1.0f));
        }
        EXPECT_TRUE(showsSprite(w->leftArrow->releasedGeo, host->sceneManager,
                                c.smallArrows ? "store_menu/toy_trophy_left_arrow_up.png"
                                              : "store_menu/store_arrow_left_up.png"));
        EXPECT_EQ(w->leftArrow->localTransform.translation, c.smallArrows ? at(-20, 20) : at(0, 0));
        EXPECT_EQ(w->rightArrow->localTransform.translation, c.smallArrows ? at(164, 20) : at(0, 0));
        ASSERT_EQ(bool(w->buyButton), c.buy);
        // Buy, buy-off and the dialog exist together or not at all. When they exist, buy starts
        // hidden and buy-off shown, because nothing is chosen yet.
        EXPECT_EQ(bool(w->buyOffButton), c.buy);
        EXPECT_EQ(bool(w->buyDialog), c.buy);
        if (c.buy) {
            EXPECT_FALSE(shown(w->buyButton));
            EXPECT_TRUE(shown(w->buyOffButton));
            EXPECT_EQ(w->buyButton->localTransform.translation, at(280, 6));
            EXPECT_FALSE(shown(w->buyDialog));
            EXPECT_EQ(w->buyDialog->localTransform.translation, at(65, -20, 5.5f));
        }
        ASSERT_EQ(bool(w->piggyBankButton), c.piggy);
        EXPECT_EQ(bool(w->moneyText), c.piggy);
        if (c.piggy) {
            EXPECT_EQ(w->moneyText->localTransform.translation, at(191, 24));
            EXPECT_EQ(w->moneyText->text, "20");
            EXPECT_EQ(w->moneyText->horizontalAlignment, 2);
            EXPECT_EQ(w->moneyText->verticalAlignment, 1);
        }
        EXPECT_EQ(bool(w->removeButton), c.remove);
        EXPECT_EQ(c.title == nullptr, !w->titleSprite);
        if (c.title) {
            EXPECT_TRUE(showsSprite(w->titleSprite, host->sceneManager, c.title));
        }
        EXPECT_GE(w->numClicksForFlavorSpeech, c.flavourMin);
        EXPECT_LE(w->numClicksForFlavorSpeech, c.flavourMax);
        ASSERT_TRUE(w->sparkle);
        EXPECT_FALSE(shown(w->sparkle));
        // Every kind builds a hidden sparkle at (0, 240, 1) that stays there until
        // sparkleBuyButton moves it.
        EXPECT_EQ(w->sparkle->localTransform.translation, at(0, 240, 1.0f));
        // Each window has exactly one controller from construction, a StoreWindowController that
        // is already playing.
        ASSERT_EQ(w->getControllerQuantity(), 1);
        EXPECT_TRUE(isKindOf<StoreWindowController>(w->getController(0).get()));
        EXPECT_TRUE(w->getController(0)->isPlaying());
        // ownedItemsOnly is true exactly when the flags share a bit with 0x51. 0x1001 shares bit
        // 0x1, and 0x10 and 0x30 share bit 0x10, while 0x402, 0x80 and 0x100 share none.
        EXPECT_EQ(w->ownedItemsOnly, (c.flags & 0x51) != 0);
    }
    // The scripted draw 7 gives 2 + 7 % 4 = 5 in a shop and 2 + 7 % 2 = 3 in the closet.
    ScriptedRandom random({7});
    EXPECT_EQ(make(0x8)->numClicksForFlavorSpeech, 5);
    EXPECT_EQ(make(0x401)->numClicksForFlavorSpeech, 3);
}

TEST_F(CatalogueLayoutTest, TilesFillColumnsTopRowFirst)
{
    start();
    StoreWindowPtr w = withTiles(StoreWindow::STORE_TOYS, 3);
    // Tiles fill a column top to bottom and then move right. From the origin (140, 132) with
    // spacing 75 and -80, tile 1 lands at y 132 - 80 = 52 and tile 2 starts the next column at x
    // 140 + 75 = 215, all at z 2.
    EXPECT_EQ(item(*w, 0)->localTransform.translation, at(140, 132, 2.0f));
    EXPECT_EQ(item(*w, 1)->localTransform.translation, at(140, 52, 2.0f));
    EXPECT_EQ(item(*w, 2)->localTransform.translation, at(215, 132, 2.0f));
    EXPECT_EQ(w->itemNode->getChild(2), w->itemContainer->items[2]);

    StoreWindowPtr closet = withTiles(0x401, 2);
    // The closet's vertical spacing is -74, so its second tile sits at 132 - 74 = 58.
    EXPECT_EQ(item(*closet, 1)->localTransform.translation, at(140, 58, 2.0f));

    StoreWindowPtr toyBox = withTiles(StoreWindow::STORE_TOY_BOX, 4);
    // The toy box has one row and three visible columns spaced 50 apart from (8, 8), so tile 2
    // sits at 8 + 2 * 50 = 108.
    EXPECT_EQ(item(*toyBox, 0)->localTransform.translation, at(8, 8, 2.0f));
    EXPECT_EQ(item(*toyBox, 2)->localTransform.translation, at(108, 8, 2.0f));
    EXPECT_TRUE(shown(w->itemContainer->items[2]));
    EXPECT_FALSE(shown(toyBox->itemContainer->items[3])); // the fourth column waits
    EXPECT_FALSE(shown(toyBox->leftArrow));
    EXPECT_TRUE(shown(toyBox->rightArrow));

    StoreWindowPtr picker = withTiles(StoreWindow::STORE_DOG_PICKER, 3);
    // The picker shows two columns, so tile 1 sits at 8 + 50 = 58 and the third tile is hidden.
    EXPECT_EQ(item(*picker, 1)->localTransform.translation, at(58, 8, 2.0f));
    EXPECT_FALSE(shown(picker->itemContainer->items[2]));
}

TEST_F(CatalogueLayoutTest, RemovingATileRenumbersAndClosesTheGap)
{
    start();
    StoreWindowPtr w = withTiles(StoreWindow::STORE_TOYS, 4);
    InventoryItemPtr second = typeCast<InventoryItem>(w->itemContainer->items[1]);
    // Selecting tile 1 and enabling buy first shows that removing the selected tile clears the
    // selection and disables buy again.
    w->itemContainer->setActiveRadiobox(second.get());
    w->sparkleBuyButton(false);
    ASSERT_TRUE(shown(w->buyButton));
    w->removeItemFromStore(1);
    EXPECT_EQ(w->numItems, 3);
    EXPECT_EQ(w->itemContainer->getActiveRadiobox(), nullptr);
    EXPECT_FALSE(shown(w->buyButton));
    EXPECT_TRUE(shown(w->buyOffButton));
    EXPECT_FALSE(shown(second));
    EXPECT_EQ(second->parent, w->itemNode.get()); // stays a hidden child
    ASSERT_EQ(w->itemContainer->getCount(), 3);
    // Later tiles take over the freed indices. Old tile 2 becomes storeIndex 1 and moves to (140,
    // 52), and old tile 3 becomes index 2 at (215, 132).
    EXPECT_EQ(item(*w, 1)->storeIndex, 1);
    EXPECT_EQ(item(*w, 1)->localTransform.translation, at(140, 52, 2.0f));
    EXPECT_EQ(item(*w, 2)->storeIndex, 2);
    EXPECT_EQ(item(*w, 2)->localTransform.translation, at(215, 132, 2.0f));
    // An index no tile has changes nothing.
    w->removeItemFromStore(7);
    EXPECT_EQ(w->numItems, 3);
}

TEST_F(CatalogueLayoutTest, PagingWithArrowsAndButtons)
{
    start();
    // Nine tiles at two per column fill five columns. With two visible, the first visible column
    // can range from 0 to 5 - 2 = 3.
    StoreWindowPtr w = withTiles(StoreWindow::STORE_TOYS, 9); // columns 0 to 4
    const std::string limit = "h_KROM_LimitSfx_6.ogg", select = "h_SX_SelectSfx_6.ogg";
    EXPECT_FALSE(shown(w->leftArrow));
    EXPECT_TRUE(shown(w->rightArrow));
    host->quiet();
    // At column 0, scrollLeft plays the limit sound and does not move.
    w->scrollLeft();
    EXPECT_EQ(host->sfx(), limit);
    EXPECT_EQ(w->firstVisibleColumn, 0);
    for (int column = 1; column <= 3; ++column) {
        host->quiet();
        w->scrollRight();
        EXPECT_EQ(host->sfx(), select);
        EXPECT_EQ(w->firstVisibleColumn, column);
        EXPECT_TRUE(shown(w->leftArrow));
        EXPECT_EQ(shown(w->rightArrow), column < 3);
        // Each step shifts the item node left by one spacing of 75 and shows only tiles whose
        // column, i / 2, is one of the two visible.
        EXPECT_EQ(w->itemNode->localTransform.translation, at(-75 * column, 0));
        for (int i = 0; i < 9; ++i) {
            const int page = i / 2 - column;
            EXPECT_EQ(shown(w->itemContainer->items[i]), page >= 0 && page < 2) << i;
        }
    }
    host->quiet();
    // At column 3 the last column, 4, is already on screen, so scrollRight refuses.
    w->scrollRight();
    EXPECT_EQ(host->sfx(), limit);
    EXPECT_EQ(w->firstVisibleColumn, 3);
    // The on-screen arrows page without a limit test; scrolling clamps.
    host->quiet();
    w->rightButton(UIEventArgs(1, 1, w->rightArrow.get()));
    EXPECT_EQ(host->sfx(), select);
    EXPECT_EQ(w->firstVisibleColumn, 3);
    w->leftButton(UIEventArgs(1, 1, w->leftArrow.get()));
    EXPECT_EQ(w->firstVisibleColumn, 2);
    // scrollWindow clamps a large negative step to column 0 and hides the left arrow.
    w->scrollWindow(-10);
    EXPECT_EQ(w->firstVisibleColumn, 0);
    EXPECT_FALSE(shown(w->leftArrow));

    // Touching an arrow pages through the UI manager.
    host->uiManager.setActiveUIScene(w, false);
    w->rightArrow->onRelease(300, 120);
    EXPECT_EQ(w->firstVisibleColumn, 1);

    // One page: both arrows hidden; a single column never pages below 0.
    StoreWindowPtr four = withTiles(StoreWindow::STORE_TOYS, 4);
    EXPECT_FALSE(shown(four->leftArrow));
    EXPECT_FALSE(shown(four->rightArrow));
    StoreWindowPtr two = withTiles(StoreWindow::STORE_TOYS, 2);
    // Two tiles fill a single column, so the last start column is 0. Scrolling right by 1 leaves
    // both the column and the item node's position unchanged.
    two->scrollWindow(1);
    EXPECT_EQ(two->firstVisibleColumn, 0);
    EXPECT_EQ(two->itemNode->localTransform.translation, at(0, 0));
    host->quiet();
    two->scrollRight();
    EXPECT_EQ(host->sfx(), limit);
}

TEST_F(CatalogueLayoutTest, TheControllerDoesNothingButRun)
{
    start();
    StoreWindowPtr w = withTiles(StoreWindow::STORE_TOYS, 3);
    const Vector3<tFixed> before = w->localTransform.translation;
    // Two controller updates leave the window where it was. The controller's object is the window
    // itself.
    w->updateControllers(1000);
    w->updateControllers(1016);
    EXPECT_EQ(w->localTransform.translation, before);
    EXPECT_EQ(w->getController(0)->getObject(), w.get());
}

} // namespace
