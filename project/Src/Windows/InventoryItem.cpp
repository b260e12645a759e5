/*
 * Builds one store tile from sprites and a price, and decides what it says when chosen. The
 * constructor stacks a box, overlay, price circle, lock and price text on the Radiobox bases, then
 * applies the locked and owned states through showLock and removePrice. On release, onItemSelect
 * first has the window count the click and decide on a flavour line. It then plays the list that
 * buildAnnouncement builds from the category, the owned and unlocked flags and the store type, and
 * finally passes the tile to the window.
 */
#include "Windows/InventoryItem.h"

#include "Shell/FixedPoint.h"
#include "Windows/StoreWindow.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Shown.h>

#include <cstdio>

namespace Tolvane {

// Every announcement list starts with this sound.
const char* const InventoryItem::HIGHLIGHT_SOUND = "h_SX_HighlightSfx_6.ogg";

namespace {

typedef UIBase::UIEvent::MethodDelegate<InventoryItem> UICallback;

// Status lines spoken after the callout; the branch taken in buildAnnouncement picks which one, if
// any.
const char* const SOLD_OUT_LINE = "WV2_BN1858.ogg";
const char* const LOCKED_LINE = "WV2_BN0364.ogg";
const char* const BADGE_EARNED_LINE = "WV2_BN1429.ogg";
const char* const BADGE_NOT_EARNED_LINE = "WV2_BN0056.ogg";

// Line numbers for randomLine; each number becomes a file name by zero-padding it to four digits.
const int CLOSET_LINES[] = {1745, 1746, 798, 875, 1747, 1748, 1749, 874, 1750, 27, 1751};
const int TOY_LINES[] = {1562, 1563, 1564, 1860};
const int HAT_LINES[] = {1569, 1570, 1571, 1861};
const int GLASSES_LINES[] = {1566, 1567, 1568};
const int SHIRT_LINES[] = {1557, 1558, 1559, 1560, 1561};
const int FOOD_LINES[] = {1552, 1553, 1554, 1555, 1556};

// Picks one entry by Random::next(N) and formats it, so the entry 27 becomes "WV2_BN0027.ogg".
template <std::size_t N>
std::string randomLine(const int (&numbers)[N])
{
    char name[32];
    std::snprintf(name, sizeof(name), "WV2_BN%04d.ogg", numbers[Random::next(static_cast<int>(N))]);
    return name;
}

// The flavour line of a category, "" for categories without a table.
std::string categoryLine(int category)
{
    // Only categories 1 to 5 have tables; any other value, 6 and 7 included, yields "", which
    // buildAnnouncement drops.
    switch (category) {
    case 1:
        return randomLine(TOY_LINES);
    case 2:
        return randomLine(HAT_LINES);
    case 3:
        return randomLine(GLASSES_LINES);
    case 4:
        return randomLine(SHIRT_LINES);
    case 5:
        return randomLine(FOOD_LINES);
    default:
        return "";
    }
}

} // namespace

InventoryItem::InventoryItem(StoreWindow* window, SpatialPtr icon, SpatialPtr highlight, SpatialPtr overlayImage,
                             int itemId, int price, bool unlocked, bool owned, bool smallStyle, int category)
    : Radiobox(icon, SpatialPtr(), SpatialPtr(), highlight), storeIndex(0), price(price), itemId(itemId),
      category(category), unlocked(unlocked), owned(owned), audioPlayer(window->audioPlayer), storeWindow(window)
{
    SceneManager& scene = *window->sceneManager;
    // The small style uses the toy/trophy box; z -1 puts the box behind the icon.
    SpritePtr box = scene.getSprite(smallStyle ? "store_menu/toy_trophy_box_up.png" : "store_menu/store_box.png",
                                    PixelFormat::RGBA4444);
    if (box) {
        box->movePosition(at(0, 0, -1));
        addChild(box);
    }

    // An overlay that is not a Sprite leaves overlay null and is not added; culling keeps it
    // hidden until removePrice shows it.
    overlay = boost::dynamic_pointer_cast<Sprite>(overlayImage);
    if (overlay) {
        overlay->cullMode = CullingMode::ALWAYS;
        overlay->setPosition(at(54, 8, 1));
        addChild(overlay);
    }

    // The price circle and lock are always loaded, but only the normal style attaches them as
    // children.
    priceCircle = scene.getSprite("store_menu/price_circle.png", PixelFormat::RGBA4444);
    if (priceCircle) {
        priceCircle->setPosition(at(52, 6, 1));
    }
    lock = scene.getSprite("store_menu/lock.png", PixelFormat::RGBA4444);
    if (lock) {
        lock->setPosition(at(54, 8, 1));
        lock->cullMode = CullingMode::ALWAYS;
    }
    if (!smallStyle) {
        if (priceCircle) addChild(priceCircle);
        if (lock) addChild(lock);
    }

    // One face per window; no face, no price text.
    FontPtr font = window->getPriceFont();
    if (font) {
        priceText.reset(new Text(font, 26, 20, ColorRGBA<unsigned char>(255, 255, 255, 255)));
        priceText->horizontalAlignment = 1;
        priceText->verticalAlignment = 0;
        priceText->setText(std::to_string(price));
        // The text goes at (60, 4), just off the circle's (52, 6).
        priceText->setPosition(at(52 + 8, 6 - 2, 1));
        addChild(priceText);
    }

    // showLock runs before removePrice, so a tile that is both locked and owned ends with its
    // overlay shown; removePrice does not hide the lock.
    if (!unlocked) {
        showLock();
    }
    if (owned) {
        removePrice();
    }
    releaseEvent += new UICallback(this, &InventoryItem::onItemSelect);
}

InventoryItem::~InventoryItem() = default;

// Also hides the pressed and highlight images, so an owned tile shows no selection state.
void InventoryItem::removePrice()
{
    setShown(priceCircle, false);
    setShown(priceText, false);
    setShown(overlay, true);
    setShown(pressedGeo, false);
    setShown(highlightGeo, false);
}

void InventoryItem::showLock()
{
    setShown(priceText, false);
    setShown(priceCircle, false);
    setShown(lock, true);
}

std::vector<std::string> InventoryItem::buildAnnouncement(bool useFlavorSpeech, int storeType) const
{
    std::vector<std::string> list = {HIGHLIGHT_SOUND};
    // The locked and sold-out lines are spoken only in clothing or toy stores, not in food stores.
    const bool shopLine = (storeType & (StoreWindow::STORE_CLOTHING | StoreWindow::STORE_TOYS)) != 0;
    // Branches are tried in order: category 7 comes before the locked check, and category 6 speaks
    // only its sound while unowned; an owned category 6 falls through to the owned branches.
    if (category == 7) {
        list.push_back(itemCallout);
        list.push_back(owned ? BADGE_EARNED_LINE : BADGE_NOT_EARNED_LINE);
    } else if (category == 6 && !owned) {
        list.push_back(itemSfx);
    } else if (!unlocked) {
        list.push_back(itemCallout);
        if (shopLine) list.push_back(LOCKED_LINE);
    } else if (owned && (storeType & StoreWindow::STORE_CLOSET) != 0) {
        list.push_back(itemCallout);
        if (useFlavorSpeech) list.push_back(randomLine(CLOSET_LINES));
    } else if (owned) {
        list.push_back(itemCallout);
        if (shopLine) list.push_back(SOLD_OUT_LINE);
    } else {
        // Unowned and unlocked: a flavour line from the category table, only in the three shop
        // types.
        list.push_back(itemCallout);
        const int shops = StoreWindow::STORE_CLOTHING | StoreWindow::STORE_FOOD | StoreWindow::STORE_TOYS;
        if (useFlavorSpeech && (storeType & shops) != 0) {
            std::string line = categoryLine(category);
            if (!line.empty()) list.push_back(line);
        }
    }
    return list;
}

void InventoryItem::announceItem(bool useFlavorSpeech, int storeType)
{
    // Without an audio player the tile stays silent.
    if (audioPlayer != nullptr) {
        audioPlayer->playSpeechList(buildAnnouncement(useFlavorSpeech, storeType));
    }
}

void InventoryItem::onItemSelect(const UIEventArgs&)
{
    // Counting must come first: incrementItemsClicked may reset the count and draw a new
    // threshold, and useItemFlavorSpeech reads the updated values.
    storeWindow->incrementItemsClicked();
    const bool useFlavorSpeech = storeWindow->useItemFlavorSpeech();
    announceItem(useFlavorSpeech, storeWindow->storeType);
    storeWindow->onItemSelect(this);
}

} // namespace Tolvane
