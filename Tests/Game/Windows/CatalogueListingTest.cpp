// Catalogue files: one catalogue fixture listed by every kind of window against one
// profile fixture (owned flags, bags, a locked unlockable, badges, download switches),
// with the entries that must never be listed or indexed.

#include "CatalogueHost.h"
#include "GameRun.h"
#include "SpriteMatch.h"

#include "Progress/SnorvelPlayer.h"
#include "Windows/InventoryItem.h"

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace Tolvane;

namespace {

// One catalogue row; fixtureJson writes its fields under the keys category, item_id, item_name,
// price and unlock_level.
struct Entry {
    int category, itemId;
    const char* name;
    int price, unlockLevel;
};

// The order here is store order, and every expected listing keeps it. dear_toy (price 1000) and
// negative_toy (price -1) appear in none of the expected listings, and level_toy (unlock level 1)
// is missing from the toy shop and clothing store listings.
const Entry ENTRIES[] = {
    {1, 0, "owned_toy", 5, 0},     {1, 2, "new_toy", 10, 0},    {1, 16, "locked_toy", 20, 0},
    {1, 3, "level_toy", 15, 1},    {1, 40, "bad_id_toy", 5, 0}, {1, 4, "dear_toy", 1000, 0},
    {1, 5, "negative_toy", -1, 0}, {6, 2, "held_badge", 0, 0},  {6, 3, "new_badge", 0, 0},
    {6, 37, "bad_badge", 0, 0},    {8, 1, "on_extra", 0, 0},    {8, 2, "off_extra", 0, 0},
    {8, 3, "absent_extra", 0, 0},  {8, 13, "bad_extra", 0, 0},  {8, -1, "negative_extra", 0, 0},
    {5, 1, "food_bag", 7, 0},
};

// Builds the catalogue text: a sceneInfo array holding the given names verbatim, then one
// inventory object per ENTRIES row. Every row shares the red_ball store icon, and the other texts
// come from the name, so new_toy gets "new_toy.ogg", "new_toy_sfx.ogg", "toys/new_toy.VR2" and
// "new_toy.png". Names are written unescaped, so none may hold a quote or a backslash.
std::string fixtureJson(const std::vector<std::string>& scenes)
{
    std::ostringstream out;
    out << "{\"sceneInfo\": [";
    // The separator goes before every name but the first, so an empty list gives "[]".
    for (size_t i = 0; i < scenes.size(); ++i) out << (i ? ", " : "") << "\"" << scenes[i] << "\"";
    out << "], \"inventory\": [";
    bool first = true;
    for (const Entry& e : ENTRIES) {
        out << (first ? "" : ", ") << "{\"category\": " << e.category << ", \"item_id\": " << e.itemId
            << ", \"item_name\": \"" << e.name << "\", \"price\": " << e.price
            << ", \"unlock_level\": " << e.unlockLevel << ", \"store_icon\": \"store_icons_toys/red_ball.png\""
            << ", \"item_callout\": \"" << e.name << ".ogg\", \"item_sfx\": \"" << e.name << "_sfx.ogg\""
            << ", \"world_model\": \"toys/" << e.name << ".VR2\", \"world_texture\": \"" << e.name << ".png\"}";
        first = false;
    }
    out << "]}";
    return out.str();
}

class CatalogueListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is the profile the listings are judged against. food_bag, held_badge and the
        // download switches set here are what make those tiles owned in the expected strings.
        SnorvelPlayer& p = run.player();
        p.ownedItems[0][3] = 1; // level_toy
        p.foodBags[1] = 3;
        // held_badge has item id 2, while new_badge (id 3) stays unearned.
        p.badges[2] = 1;
        // Every switch starts at 2. With index 1 at 0 and index 2 at 1, the rewards listing
        // expects on_extra (id 1) and off_extra (id 2) owned and absent_extra (id 3) not.
        for (int i = 0; i < SnorvelPlayer::MICRO_DOWNLOAD_COUNT; ++i) p.microDownloadSwitches[i] = 2;
        p.microDownloadSwitches[1] = 0;
        p.microDownloadSwitches[2] = 1;
        // A scene outside the title folder, reachable only through "..".
        const std::string folder = run.playerData().root();
        // The copy is the food icon sheet under another name. Loading it through either outside
        // scene name would make its sprites findable, which the first test checks for.
        std::filesystem::copy_file(System::getPath() + "metadata/store_icons_food.tex", folder + "/outside.tex");
        // A path from the metadata folder to the copy, which climbs out through "..".
        const std::string outside =
            std::filesystem::relative(folder + "/outside", System::getPath() + "metadata").string();
        // The scene list holds one valid sheet, the relative escape, the absolute path, an empty
        // name, and the store sheet.
        file = writeCatalogue(folder, "fixture.json",
                              fixtureJson({"store_icons_toys", outside, folder + "/outside", "", "store_menu"}));
    }

    // "name:OU" per listed tile in store order (O owned, U unlocked, - not).
    std::string listing(int flags, std::vector<std::string> names = {})
    {
        // The host is built once per test and reused, so each later call only replaces the window.
        if (host == nullptr) {
            host = run.push(new CatalogueHost(StoreWindow::STORE_TOYS, ""));
            run.frame();
        }
        // A fresh window on every call means tiles from an earlier kind never carry over; the
        // reset drops the old window.
        window.reset(new StoreWindow(&host->sceneManager, host->audioPlayer, flags, &host->uiManager));
        // lastIndex keeps the return value for the index checks.
        lastIndex = window->addItemsFromJSONEx(file, names);
        std::string out;
        for (const NodePtr& node : window->itemContainer->items) {
            // Every tile in the container is expected to be an InventoryItem.
            const InventoryItem* item = typeCast<InventoryItem>(node.get());
            out += std::string(out.empty() ? "" : " ") + item->itemName + ":" + (item->owned ? "O" : "-") +
                   (item->unlocked ? "U" : "-");
        }
        return out;
    }

    GameRun run{[] {
        GameRun::Options options;
        options.draw = false;
        return options;
    }()};
    std::string file;
    CatalogueHost* host = nullptr;
    StoreWindowPtr window;
    // Set to -100 so it differs from every value the checks expect, which are all zero or more.
    int lastIndex = -100;
};

TEST_F(CatalogueListingTest, EveryKindListsAndMarksTheEntriesByItsRules)
{
    const std::string shop = "owned_toy:OU new_toy:-U locked_toy:-- bad_id_toy:-- held_badge:-- new_badge:-- "
                             "bad_badge:-- on_extra:-- off_extra:-- absent_extra:-- bad_extra:-- "
                             "negative_extra:-- food_bag:OU";
    // The badge and extras windows share this listing. Here new_toy, not owned_toy, is marked
    // owned, the reverse of the shop listing, and level_toy is listed.
    const std::string rewards = "owned_toy:-- new_toy:OU locked_toy:-- level_toy:-- bad_id_toy:-- held_badge:OU "
                                "new_badge:-- bad_badge:-- on_extra:OU off_extra:OU absent_extra:-- bad_extra:-- "
                                "negative_extra:-- food_bag:OU";
    struct Case {
        const char* kind;
        int flags;
        std::vector<std::string> names;
        std::string expected;
        bool overlay, highlight, small;
    };
    // Picker names are matched case-sensitively and the result keeps store order: "Owned_toy"
    // finds nothing, and held_badge, though named first, comes last. Picker kinds given no names
    // list nothing.
    const Case cases[] = {
        {"toy shop", 0x8, {}, shop, true, true, false},
        {"clothing store", 0x402, {}, shop, true, true, false},
        {"food shop",
         0x4,
         {},
         "owned_toy:-U new_toy:-U locked_toy:-- level_toy:-U bad_id_toy:-- held_badge:-- new_badge:-- "
         "bad_badge:-- on_extra:-- off_extra:-- absent_extra:-- bad_extra:-- negative_extra:-- food_bag:-U",
         true,
         true,
         false},
        {"closet", 0x401, {}, "owned_toy:OU level_toy:OU food_bag:OU", false, true, false},
        {"toy box", 0x10, {}, "owned_toy:OU level_toy:OU food_bag:OU", false, false, true},
        {"dog picker",
         0x20,
         {"held_badge", "new_toy", "bad_id_toy", "Owned_toy"},
         "new_toy:OU bad_id_toy:OU held_badge:OU",
         false,
         false,
         true},
        {"dog picker without names", 0x20, {}, "", false, false, true},
        {"dressing room", 0x600, {"food_bag", "locked_toy"}, "locked_toy:OU food_bag:OU", false, true, false},
        {"dressing room without names", 0xa00, {}, "", false, true, false},
        {"badges", 0x100, {}, rewards, false, true, false},
        {"extras", 0x80, {}, rewards, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(listing(c.flags, c.names), c.expected);
        // Expects the last index used: numItems - 1, or 0 when nothing was listed. The toy shop's
        // 13 tiles give 12, and an empty dog picker gives 0.
        EXPECT_EQ(lastIndex, window->numItems - 1 + (window->numItems == 0 ? 1 : 0));
        for (const NodePtr& node : window->itemContainer->items) {
            const InventoryItem* item = typeCast<InventoryItem>(node.get());
            EXPECT_EQ(bool(item->overlay), c.overlay);
            EXPECT_EQ(bool(item->activeGeo), c.highlight);
            // The highlight, when present, is child 1, which pushes the box from child 1 to child
            // 2.
            EXPECT_TRUE(showsSprite(item->getChild(c.highlight ? 2 : 1), host->sceneManager,
                                    c.small ? "store_menu/toy_trophy_box_up.png" : "store_menu/store_box.png"));
            // Only the toy box (0x10) uses the small icon, whose name follows getSmallIconString.
            EXPECT_TRUE(
                showsSprite(item->getChild(0), host->sceneManager,
                            c.flags == 0x10 ? "store_icons_toys/red_ball_sm.png" : "store_icons_toys/red_ball.png"));
        }
        // The unsafe scene names loaded nothing.
        SpriteInfo info;
        EXPECT_FALSE(host->sceneManager.findSpriteInfo("store_icons_food/kibble.png", info));
    }
}

TEST_F(CatalogueListingTest, TilesCarryTheEntryTextsAndStoreIndexes)
{
    listing(0x8);
    StoreWindow& window = *this->window;
    // The toy shop: 13 tiles, as in the first test's shop listing.
    ASSERT_EQ(window.numItems, 13);
    // Tile 1 is new_toy, the second entry in store order.
    const InventoryItem* item = typeCast<InventoryItem>(window.itemContainer->items[1].get());
    EXPECT_EQ(item->storeIndex, 1);
    EXPECT_EQ(item->itemId, 2);
    EXPECT_EQ(item->category, 1);
    EXPECT_EQ(item->price, 10);
    EXPECT_EQ(item->itemCallout, "new_toy.ogg");
    EXPECT_EQ(item->itemSfx, "new_toy_sfx.ogg");
    EXPECT_EQ(item->worldModel, "toys/new_toy.VR2");
    EXPECT_EQ(item->worldTexture, "new_toy.png");
    EXPECT_EQ(item->priceText->text, "10");
    // getAudioString takes a store index; 13 is one past the last tile and gives an empty string.
    EXPECT_EQ(window.getAudioString(1), "new_toy.ogg");
    EXPECT_EQ(window.getAudioString(13), "");

    // A second file appends after the first; a file that cannot be read adds nothing
    // and returns the count on entry.
    EXPECT_EQ(window.addItemsFromJSON("data/food.json"), 18);
    EXPECT_EQ(window.numItems, 19);
    EXPECT_EQ(window.addItemsFromJSON("data/no_such_catalogue.json"), 19);
    // A file that parses but has the wrong shapes (sceneInfo a number, inventory an object) is
    // handled like one that cannot be read.
    EXPECT_EQ(window.addItemsFromJSON(writeCatalogue(run.playerData().root(), "broken.json",
                                                     "{\"sceneInfo\": 3, \"inventory\": {\"a\": 1}}")),
              19);
    EXPECT_EQ(window.numItems, 19);
}

// ".png" gets "_sm" at its start, and names shorter than four characters ("abc", "") get "_sm"
// appended.
TEST(CatalogueSmallIcon, InsertsBeforeTheExtensionAndAppendsToShortNames)
{
    EXPECT_EQ(StoreWindow::getSmallIconString("store_icons_toys/red_ball.png"), "store_icons_toys/red_ball_sm.png");
    EXPECT_EQ(StoreWindow::getSmallIconString("a.png"), "a_sm.png");
    EXPECT_EQ(StoreWindow::getSmallIconString(".png"), "_sm.png");
    EXPECT_EQ(StoreWindow::getSmallIconString("abc"), "abc_sm");
    EXPECT_EQ(StoreWindow::getSmallIconString(""), "_sm");
}

} // namespace
