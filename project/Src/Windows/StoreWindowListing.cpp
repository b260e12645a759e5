// StoreWindow: catalogue files, listing rules and tile placement.

#include "Windows/StoreWindow.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Foundation/ContentSearch.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>

#include <CJSonFile.h>

#include <algorithm>

namespace Tolvane {

namespace {

// Top of the spoken price table; entries priced above it or below 0 are skipped.
const int MAX_PRICE = 999;
// Category whose ownership comes from the badge list rather than the micro-download switches.
const int BADGE_CATEGORY = 6;

bool any(int flags, int bits)
{
    return (flags & bits) != 0;
}

} // namespace

int StoreWindow::addItemsFromJSON(std::string fileName)
{
    return addItemsFromJSONEx(fileName, std::vector<std::string>());
}

// The first branch whose flags match decides, so a window with both STORE_BADGES and STORE_TOYS
// follows the badge rule. Returns false to leave the entry out, and owned and unlocked matter only
// when it returns true. Picker and dressing room list only names found in names. Clothing and toys
// drop entries with an unlock level above 0. Any type not named falls to the last branch, listed
// only when ownership equals ownedItemsOnly. A null playerData counts as owning and unlocking
// nothing, except where a branch sets a flag outright.
bool StoreWindow::listEntry(int category, int itemId, const std::string& name, int unlockLevel,
                            const std::vector<std::string>& names, bool& owned, bool& unlocked) const
{
    const SnorvelPlayer* player = playerData;
    if (any(storeType, STORE_MICROMODS | STORE_BADGES)) {
        if (category == BADGE_CATEGORY) {
            owned = player != nullptr && player->hasBadge(static_cast<BadgeName::Type>(itemId));
        } else {
            // Present: the switch is on (0) or off (1), not absent (2).
            const bool known = itemId >= 0 && itemId < SnorvelPlayer::MICRO_DOWNLOAD_COUNT;
            owned = known && player != nullptr &&
                    (player->microDownloadSwitches[itemId] == 0 || player->microDownloadSwitches[itemId] == 1);
        }
    } else if (any(storeType, STORE_DOG_PICKER | STORE_DRESSING_ROOM)) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            return false;
        }
        owned = true;
    } else if (any(storeType, STORE_CLOTHING | STORE_TOYS)) {
        owned = player != nullptr && player->ownsItem(category, itemId);
        if (unlockLevel > 0) {
            return false;
        }
    } else if (any(storeType, STORE_FOOD)) {
        owned = false;
    } else {
        owned = player != nullptr && player->ownsItem(category, itemId);
        if (owned != ownedItemsOnly) {
            return false;
        }
    }
    if (any(storeType, STORE_DRESSING_ROOM)) {
        unlocked = true;
    } else {
        unlocked = player != nullptr &&
                   player->isStoreItemUnlocked(static_cast<StoreItemCategory::StoreItemCategoryType>(category), itemId);
    }
    return true;
}

// Reads the file under the title folder and registers its scene names. Each inventory entry that
// passes the price range and listEntry becomes a tile appended at the next store index. Returns
// the index of the last tile added, or numItems as it was on entry when none is added. A file
// without an "inventory" array still registers its scenes.
int StoreWindow::addItemsFromJSONEx(std::string fileName, std::vector<std::string> names)
{
    int last = numItems;
    Zuq::CJSonFile file(System::getPath() + fileName, 0);
    file.Load();
    const Zuq::Value root = file.GetRoot();

    const Zuq::Value scenes = root["sceneInfo"];
    if (scenes.isArray()) {
        for (uint32_t i = 0; i < scenes.size(); ++i) {
            const std::string scene = scenes[i].asString();
            // Scene names stay inside the title folder.
            if (ContentSearch::isSafeName(scene)) {
                sceneManager->addSceneInfo(scene);
            }
        }
    }

    const Zuq::Value inventory = root["inventory"];
    if (!inventory.isArray()) {
        return last;
    }
    for (uint32_t i = 0; i < inventory.size(); ++i) {
        const Zuq::Value entry = inventory[i];
        const int category = entry["category"].asInt();
        const int itemId = entry["item_id"].asInt();
        const int price = entry["price"].asInt();
        const std::string itemName = entry["item_name"].asString();
        // Prices are spoken from a table of 0 to 999.
        if (price < 0 || price > MAX_PRICE) {
            continue;
        }
        // Only clothing and toy windows read unlock_level; elsewhere it stays 0.
        const int unlockLevel = any(storeType, STORE_CLOTHING | STORE_TOYS) ? entry["unlock_level"].asInt() : 0;
        bool owned = false;
        bool unlocked = false;
        if (!listEntry(category, itemId, itemName, unlockLevel, names, owned, unlocked)) {
            continue;
        }

        const std::string storeIcon = entry["store_icon"].asString();
        std::string icon = storeIcon;
        std::string overlayName;
        // Per-type override after listing: picker, micromods and badges show a tile unlocked only
        // when owned. Closet and dressing room show every tile unlocked. The toy box uses the
        // small icon, and every remaining type gets the shopping-bag overlay.
        if (any(storeType, STORE_DOG_PICKER | STORE_MICROMODS | STORE_BADGES)) {
            unlocked = owned;
        } else if (any(storeType, STORE_CLOSET | STORE_DRESSING_ROOM)) {
            unlocked = true;
        } else if (any(storeType, STORE_TOY_BOX)) {
            icon = getSmallIconString(storeIcon);
        } else {
            overlayName = "store_menu/shopping_bag.png";
        }

        SpatialPtr iconSprite = sceneManager->getSprite(icon, PixelFormat::RGBA4444);
        SpatialPtr highlight;
        // Types outside this set, such as the toy box and the picker, get no highlight sprite.
        if (any(storeType, STORE_CLOSET | SHOP_FLAGS | STORE_MICROMODS | STORE_BADGES | STORE_DRESSING_ROOM)) {
            highlight = sceneManager->getSprite("store_menu/store_box_highlight.png", PixelFormat::RGBA4444);
        }
        SpatialPtr overlaySprite;
        if (!overlayName.empty()) {
            overlaySprite = sceneManager->getSprite(overlayName, PixelFormat::RGBA4444);
        }
        const bool smallStyle = any(storeType, STORE_TOY_BOX | STORE_DOG_PICKER | STORE_OWNED_SMALL);
        InventoryItemPtr item(new InventoryItem(this, iconSprite, highlight, overlaySprite, itemId, price, unlocked,
                                                owned, smallStyle, category));
        item->itemCallout = entry["item_callout"].asString();
        item->worldTexture = entry["world_texture"].asString();
        item->worldModel = entry["world_model"].asString();
        item->itemSfx = entry["item_sfx"].asString();
        item->itemName = itemName;
        last = addItemToStore(item);
    }
    return last;
}

int StoreWindow::addItemToStore(InventoryItemPtr item)
{
    // Indices are given in order of adding, so after n adds the tiles hold 0 to n-1; the grid
    // place follows from the index alone.
    item->storeIndex = numItems;
    ++numItems;
    itemNode->addChild(item);
    itemContainer->addRadiobox(item);
    setItemPositionAndVisibility(item);
    return item->storeIndex;
}

void StoreWindow::setItemPositionAndVisibility(InventoryItemPtr item)
{
    // Guards the division below; with no rows the tile keeps its place and cull mode.
    if (rowsPerColumn <= 0) {
        return;
    }
    // Tiles fill columns top to bottom. With rowsPerColumn 3, index 7 is column 2, row 1, at x =
    // itemStartX + 2 * itemSpacingX. With firstVisibleColumn 1 and visibleColumns 2 it is shown
    // (page 1), while index 2 (column 0) is culled.
    const int column = item->storeIndex / rowsPerColumn;
    const int row = item->storeIndex % rowsPerColumn;
    item->setPosition(Vector3<tFixed>(tFixed(itemStartX + itemSpacingX * column),
                                      tFixed(itemStartY + itemSpacingY * row), tFixed(2)));
    const int page = column - firstVisibleColumn;
    item->cullMode = page >= 0 && page < visibleColumns ? CullingMode::NEVER : CullingMode::ALWAYS;
}

// Keeps indices packed: the first tile with that index is hidden and taken out of the radio group,
// and each later tile moves down one index and is placed again. With 3 rows, removing index 2
// pulls index 3 from column 1 into column 0. A second tile with the same index is not removed.
void StoreWindow::removeItemFromStore(int storeIndex)
{
    itemContainer->deselectAll();
    if (isShop()) {
        enableBuyButtons(false);
    }
    InventoryItemPtr removed;
    for (const NodePtr& node : itemContainer->items) {
        InventoryItemPtr item = typeCast<InventoryItem>(node);
        if (!item) {
            continue;
        }
        if (item->storeIndex == storeIndex && !removed) {
            item->cullMode = CullingMode::ALWAYS;
            removed = item;
        } else if (item->storeIndex > storeIndex) {
            --item->storeIndex;
            setItemPositionAndVisibility(item);
        }
    }
    if (!removed) {
        return;
    }
    itemContainer->removeUI(removed);
    --numItems;
    // A removal can shorten the last column, so the arrows are refreshed.
    updateVisibleButtons();
}

// Example: "ball.png" gives "ball_sm.png"; "ab", too short to hold an extension, gives "ab_sm".
std::string StoreWindow::getSmallIconString(std::string icon)
{
    if (icon.size() < 4) {
        return icon + "_sm";
    }
    return icon.insert(icon.size() - 4, "_sm");
}

} // namespace Tolvane
