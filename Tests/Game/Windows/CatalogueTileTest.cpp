// Catalogue tiles: what a tile shows by its flags in both styles, its price text,
// and what it speaks when chosen (scripted random draws, simulated audio).

#include "CatalogueHost.h"
#include "GameRun.h"
#include "ScriptedRandom.h"
#include "SpriteMatch.h"

#include "Windows/InventoryItem.h"

#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tolvane;

namespace {

// The first sound of every announcement in these tests.
const std::string HL = "h_SX_HighlightSfx_6.ogg";

// Null counts as hidden, so parts a tile never built read as not shown.
bool shown(const SpatialPtr& s)
{
    return s && s->cullMode != CullingMode::ALWAYS;
}

// Compares direct children by pointer, because a part can exist, and even be visible, without
// being attached.
bool isChild(const Node& node, const SpatialPtr& s)
{
    for (int i = 0; i < node.getQuantity(); ++i) {
        if (node.getChild(i) == s) return true;
    }
    return false;
}

class CatalogueTileTest : public ::testing::Test {
protected:
    void start(int flags)
    {
        host = run.push(new CatalogueHost(flags, ""));
        run.frame();
        window = host->window.get();
    }

    // Builds a tile directly, without a catalogue, from the red_ball icon, the store highlight
    // and, unless withOverlay is false, the shopping bag as overlay. Fixed callout and sfx names
    // let the speech cases name exactly what they expect.
    InventoryItemPtr tile(int itemId, int price, bool unlocked, bool owned, bool small, int category,
                          bool withOverlay = true)
    {
        SceneManager& scene = host->sceneManager;
        SpatialPtr icon = scene.getSprite("store_icons_toys/red_ball.png", PixelFormat::RGBA4444);
        SpatialPtr highlight = scene.getSprite("store_menu/store_box_highlight.png", PixelFormat::RGBA4444);
        SpatialPtr overlay;
        if (withOverlay) overlay = scene.getSprite("store_menu/shopping_bag.png", PixelFormat::RGBA4444);
        InventoryItemPtr item(
            new InventoryItem(window, icon, highlight, overlay, itemId, price, unlocked, owned, small, category));
        item->itemCallout = "callout.ogg";
        item->itemSfx = "sfx.ogg";
        return item;
    }

    GameRun run{[] {
        GameRun::Options options;
        options.draw = false;
        return options;
    }()};
    CatalogueHost* host = nullptr;
    StoreWindow* window = nullptr;
};

TEST_F(CatalogueTileTest, ShowsPriceLockAndOverlayByItsFlagsInBothStyles)
{
    start(StoreWindow::STORE_TOYS);
    struct Case {
        bool unlocked, owned, small;
        bool circle, text, lock, overlay;
    };
    // Big style: unlocked and not owned shows the circle and price; locked shows the lock; owned
    // shows the overlay, plus the lock when also locked. Small style shows the price only when
    // unlocked and not owned, shows the overlay when owned, and never shows the circle or lock.
    const Case cases[] = {
        {true, false, false, true, true, false, false}, {false, false, false, false, false, true, false},
        {true, true, false, false, false, false, true}, {false, true, false, false, false, true, true},
        {true, false, true, false, true, false, false}, {false, false, true, false, false, false, false},
        {true, true, true, false, false, false, true},  {false, true, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << " owned " << c.owned << " small " << c.small);
        // Price 25 and category 1 for all cases; only the three flags vary.
        InventoryItemPtr item = tile(3, 25, c.unlocked, c.owned, c.small, 1);
        // In small style the circle and lock are never children, so never drawn.
        EXPECT_EQ(shown(item->priceCircle) && isChild(*item, item->priceCircle), c.circle);
        EXPECT_EQ(shown(item->lock) && isChild(*item, item->lock), c.lock);
        EXPECT_EQ(shown(item->priceText), c.text);
        EXPECT_EQ(shown(item->overlay), c.overlay);
        EXPECT_FALSE(shown(item->activeGeo)); // the highlight waits for selection
        EXPECT_EQ(item->owned, c.owned);
        EXPECT_EQ(item->unlocked, c.unlocked);
    }
}

TEST_F(CatalogueTileTest, ChildrenPositionsAndPriceText)
{
    start(StoreWindow::STORE_TOYS);
    InventoryItemPtr item = tile(3, 0, true, false, false, 1);
    // Big style child order: icon, highlight, box, overlay, circle, lock, text.
    ASSERT_EQ(item->getQuantity(), 7);
    EXPECT_TRUE(showsSprite(item->getChild(0), host->sceneManager, "store_icons_toys/red_ball.png"));
    EXPECT_EQ(item->getChild(1), item->activeGeo);
    EXPECT_TRUE(showsSprite(item->getChild(2), host->sceneManager, "store_menu/store_box.png"));
    EXPECT_EQ(item->getChild(3), item->overlay);
    EXPECT_EQ(item->getChild(4), item->priceCircle);
    EXPECT_EQ(item->getChild(5), item->lock);
    EXPECT_EQ(item->getChild(6), item->priceText);
    // The box lies behind the icon by one.
    SpritePtr fresh = host->sceneManager.getSprite("store_menu/store_box.png", PixelFormat::RGBA4444);
    // The expected box position is the sprite's own position moved one step further back on z.
    Vector3<tFixed> expectedBox = fresh->localTransform.translation;
    expectedBox.z = expectedBox.z - tFixed(1);
    EXPECT_EQ(item->getChild(2)->localTransform.translation, expectedBox);
    EXPECT_EQ(item->overlay->localTransform.translation, Vector3<tFixed>(tFixed(54), tFixed(8), tFixed(1)));
    EXPECT_EQ(item->priceCircle->localTransform.translation, Vector3<tFixed>(tFixed(52), tFixed(6), tFixed(1)));
    EXPECT_EQ(item->lock->localTransform.translation, Vector3<tFixed>(tFixed(54), tFixed(8), tFixed(1)));
    EXPECT_EQ(item->priceText->localTransform.translation, Vector3<tFixed>(tFixed(60), tFixed(4), tFixed(1)));
    // A price of zero still shows as "0".
    EXPECT_EQ(item->priceText->text, "0");
    EXPECT_EQ(item->priceText->width, 26);
    EXPECT_EQ(item->priceText->height, 20);
    EXPECT_EQ(item->priceText->horizontalAlignment, 1);
    EXPECT_EQ(item->priceText->verticalAlignment, 0);
    EXPECT_EQ(item->priceText->font->spaceWidth, 4);
    EXPECT_STREQ(item->getType().getName(), "Tolvane.InventoryItem");
    // The tile hands out a shared pointer to itself that equals the one already holding it.
    EXPECT_EQ(item->getSharedPointer(), item);

    // Small style: icon, mark, box, overlay, text.
    InventoryItemPtr small = tile(3, 7, true, false, true, 1);
    // Small style has no circle or lock, so five children, with the trophy box in place of the
    // store box.
    ASSERT_EQ(small->getQuantity(), 5);
    EXPECT_TRUE(showsSprite(small->getChild(2), host->sceneManager, "store_menu/toy_trophy_box_up.png"));
    EXPECT_EQ(small->getChild(4), small->priceText);

    // A closet tile for a download: no overlay given, owned, no price shown.
    InventoryItemPtr download = tile(0, 1, true, true, false, 0, false);
    EXPECT_FALSE(download->overlay);
    EXPECT_FALSE(shown(download->priceText));
    EXPECT_FALSE(shown(download->priceCircle));
    EXPECT_FALSE(shown(download->lock));

    // removePrice and showLock change only what they show.
    item->removePrice();
    EXPECT_FALSE(shown(item->priceText));
    EXPECT_TRUE(shown(item->overlay));
    EXPECT_FALSE(item->owned);
    item->showLock();
    EXPECT_TRUE(shown(item->lock));
    EXPECT_TRUE(item->unlocked);
}

TEST_F(CatalogueTileTest, SpeechRules)
{
    start(StoreWindow::STORE_TOYS);
    struct Case {
        const char* what;
        int category;
        bool unlocked, owned, flavour;
        int storeType;
        // The scripted random value the announcement receives; it picks the extra file, so draw 6
        // in the toy shop gives WV2_BN1564.ogg.
        int draw;
        std::vector<std::string> expected;
    };
    // Every announcement starts with the highlight sound and then the callout, except an unearned
    // badge, which uses the sfx. A third file follows in a shop when flavour is asked and the
    // category has a table, for a locked clothing store tile, for owned tiles in the toy shop and
    // the flavoured closet, and for category 7 even with flavour off.
    const Case cases[] = {
        {"toy shop, flavour", 1, true, false, true, 0x8, 6, {HL, "callout.ogg", "WV2_BN1564.ogg"}},
        {"toy shop, no flavour", 1, true, false, false, 0x8, 6, {HL, "callout.ogg"}},
        {"food shop, flavour", 5, true, false, true, 0x4, 9, {HL, "callout.ogg", "WV2_BN1556.ogg"}},
        {"hats, flavour", 2, true, false, true, 0x802, 3, {HL, "callout.ogg", "WV2_BN1861.ogg"}},
        {"glasses, flavour", 3, true, false, true, 0x1002, 4, {HL, "callout.ogg", "WV2_BN1567.ogg"}},
        {"shirts, flavour", 4, true, false, true, 0x402, 0, {HL, "callout.ogg", "WV2_BN1557.ogg"}},
        {"no table for the category", 0, true, false, true, 0x8, 0, {HL, "callout.ogg"}},
        {"flavour outside the shops", 1, true, false, true, 0x10, 0, {HL, "callout.ogg"}},
        {"locked, clothing store", 4, false, false, true, 0x402, 0, {HL, "callout.ogg", "WV2_BN0364.ogg"}},
        {"locked, closet", 4, false, false, true, 0x401, 0, {HL, "callout.ogg"}},
        {"owned, closet, flavour", 4, true, true, true, 0x401, 13, {HL, "callout.ogg", "WV2_BN0798.ogg"}},
        {"owned, closet, no flavour", 4, true, true, false, 0x401, 13, {HL, "callout.ogg"}},
        {"owned, toy shop", 1, true, true, true, 0x8, 0, {HL, "callout.ogg", "WV2_BN1858.ogg"}},
        {"owned, toy box", 1, true, true, true, 0x10, 0, {HL, "callout.ogg"}},
        {"badge not earned", 6, false, false, true, 0x100, 0, {HL, "sfx.ogg"}},
        {"badge earned", 6, true, true, true, 0x100, 0, {HL, "callout.ogg"}},
        {"category 7 owned", 7, false, true, false, 0x80, 0, {HL, "callout.ogg", "WV2_BN1429.ogg"}},
        {"category 7 not owned", 7, true, false, false, 0x80, 0, {HL, "callout.ogg", "WV2_BN0056.ogg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InventoryItemPtr item = tile(2, 10, c.unlocked, c.owned, false, c.category);
        // Supplies the draw as the next random value, so the chosen file is fixed.
        ScriptedRandom random({c.draw});
        item->announceItem(c.flavour, c.storeType);
        EXPECT_EQ(host->speech(), c.expected);
    }

    // An empty callout keeps its place.
    InventoryItemPtr nameless = tile(0, 1, true, true, true, 0, false);
    nameless->itemCallout.clear();
    // With flavour off in the dog picker nothing follows the callout slot, so the list is exactly
    // two long.
    nameless->announceItem(false, StoreWindow::STORE_DOG_PICKER);
    EXPECT_EQ(host->speech(), std::vector<std::string>({HL, ""}));
}

} // namespace
