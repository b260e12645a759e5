// StoreWindow: construction, paging, choosing, removing and leaving.

#include "Windows/StoreWindow.h"

#include "Progress/SnorvelPlayer.h"
#include "Windows/StoreWindowController.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Framework/BaseAudio.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/UI/UIManager.h>

namespace Tolvane {

const char* const StoreWindow::numberSpeech[NUMBER_SPEECH_COUNT] = {
    "WV2_BN0302.ogg",    "Q7BN_OT_01_2.ogg",  "Q7BN_OT_02_2.ogg",  "Q7BN_OT_03_2.ogg",  "Q7BN_OT_04_2.ogg",
    "Q7BN_OT_05_2.ogg",  "Q7BN_OT_06_2.ogg",  "Q7BN_OT_07_2.ogg",  "Q7BN_OT_08_2.ogg",  "Q7BN_OT_09_2.ogg",
    "Q7BN_OT_10_2.ogg",  "Q7BN_OT_11_2.ogg",  "Q7BN_OT_12_2.ogg",  "Q7BN_OT_13_2.ogg",  "Q7BN_OT_14_2.ogg",
    "Q7BN_OT_15_2.ogg",  "Q7BN_OT_16_2.ogg",  "Q7BN_OT_17_2.ogg",  "Q7BN_OT_18_2.ogg",  "Q7BN_OT_19_2.ogg",
    "Q7BN_OT_20_2.ogg",  "Q7BN_OT_30_2.ogg",  "Q7BN_OT_40_2.ogg",  "Q7BN_OT_50_2.ogg",  "Q7BN_OT_60_2.ogg",
    "Q7BN_OT_70_2.ogg",  "Q7BN_OT_80_2.ogg",  "Q7BN_OT_90_2.ogg",  "Q7BN_OT_100_2.ogg", "Q7BN_OT_200_2.ogg",
    "Q7BN_OT_300_2.ogg", "Q7BN_OT_400_2.ogg", "Q7BN_OT_500_2.ogg", "Q7BN_OT_600_2.ogg", "Q7BN_OT_700_2.ogg",
    "Q7BN_OT_800_2.ogg", "Q7BN_OT_900_2.ogg",
};

// Shared by the piggy bank's money text (size 24) and the tiles' price font (size 14), both opened
// under System::getPath().
std::string StoreWindow::fontFile = "fonts/QebCurry.ttf";

namespace {

typedef UIBase::UIEvent::MethodDelegate<StoreWindow> UICallback;
typedef UIBase::BoolEvent::MethodDelegate<StoreWindow> BoolCallback;
typedef Event<void, const DialogEventArgs&>::MethodDelegate<StoreWindow> DialogCallback;

const char* const SELECT_SOUND = "h_SX_SelectSfx_6.ogg";
const char* const LIMIT_SOUND = "h_KROM_LimitSfx_6.ogg";

// Builds fixed-point positions from ints; z defaults to 0.
Vector3<tFixed> at(int x, int y, float z = 0.0f)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(z));
}

// True when at least one of the bits is set, so a store type can match a group of flags.
bool any(int flags, int bits)
{
    return (flags & bits) != 0;
}

} // namespace

// The initial layout values are those of the large store (two rows, columns 75 apart, rows 80
// apart going down); the branches below override them per store type.
StoreWindow::StoreWindow(SceneManager* sceneManager, AudioPlayer* audioPlayer, int storeType, UIManager* uiManager)
    : storeType(storeType), sceneManager(sceneManager), audioPlayer(audioPlayer), numItems(0), itemStartX(140),
      itemSpacingX(75), itemStartY(132), itemSpacingY(-80), rowsPerColumn(2), visibleColumns(2), firstVisibleColumn(0),
      itemsClicked(0), numClicksForFlavorSpeech(0), ownedItemsOnly(false), playerData(nullptr), uiManager(uiManager)
{
    SceneManager& scene = *sceneManager;
    worldBound.reset(new BoundingRectangle());

    // playerData may stay null; coins() then returns 0.
    playerData = SnorvelPlayer::getCurrentPlayerData();
    ownedItemsOnly = any(storeType, STORE_CLOSET | STORE_TOY_BOX | STORE_OWNED_SMALL);

    itemContainer.reset(new RadioboxContainer());
    removeContainer.reset(new RadioboxContainer());
    // The store_menu sprite sheet must be added before any of its sprites is fetched below.
    scene.addSceneInfo("store_menu");

    const char* base;
    // Toy box and small owned are tested first, so a type that also carries the picker flag still
    // gets this layout.
    if (any(storeType, STORE_TOY_BOX | STORE_OWNED_SMALL)) {
        base = "store_menu/toy_trophy_menu_base.png";
        itemStartX = 8;
        itemSpacingX = 50;
        itemStartY = 8;
        itemSpacingY = 50;
        rowsPerColumn = 1;
        visibleColumns = 3;
    } else if (any(storeType, STORE_DOG_PICKER)) {
        base = "store_menu/puppy_picker_base.png";
        itemStartX = 8;
        itemSpacingX = 50;
        itemStartY = 8;
        itemSpacingY = 50;
        rowsPerColumn = 1;
        visibleColumns = 2;
    } else {
        base = "store_menu/store_base.png";
        rowsPerColumn = 2;
        visibleColumns = 2;
        if (any(storeType, STORE_CLOSET | STORE_DRESSING_ROOM)) {
            // Closet and dressing room pack their rows closer: 74 apart instead of 80.
            itemSpacingY = -74;
        }
    }
    // Added first, so the base is the first child.
    addChild(scene.getSprite(base, PixelFormat::RGBA4444));

    // scrollWindow moves this node left by whole columns to page the tiles.
    itemNode.reset(new Node());
    itemNode->worldBound.reset(new BoundingRectangle());
    itemNode->setPosition(at(0, 0));
    addChild(itemNode);

    auto sprite = [&scene](const char* name) -> SpatialPtr { return scene.getSprite(name, PixelFormat::RGBA4444); };
    // These types get the large exit button and arrows; the rest get the small arrows, pushed
    // outside the small base, and the toy box adds its own exit later.
    if (any(storeType, STORE_CLOSET | SHOP_FLAGS | STORE_MICROMODS | STORE_BADGES | STORE_DRESSING_ROOM)) {
        exitButton.reset(
            new Button(sprite("store_menu/exit_up.png"), sprite("store_menu/exit_down.png"), SpatialPtr()));
        addChild(exitButton);
        exitButton->releaseEvent += new UICallback(this, &StoreWindow::onExitPressed);
        leftArrow.reset(new Button(sprite("store_menu/store_arrow_left_up.png"),
                                   sprite("store_menu/store_arrow_left_down.png"), SpatialPtr()));
        rightArrow.reset(new Button(sprite("store_menu/store_arrow_right_up.png"),
                                    sprite("store_menu/store_arrow_right_down.png"), SpatialPtr()));
    } else {
        leftArrow.reset(new Button(sprite("store_menu/toy_trophy_left_arrow_up.png"),
                                   sprite("store_menu/toy_trophy_left_arrow_down.png"), SpatialPtr()));
        leftArrow->movePosition(at(-20, 20));
        rightArrow.reset(new Button(sprite("store_menu/toy_trophy_right_arrow_up.png"),
                                    sprite("store_menu/toy_trophy_right_arrow_down.png"), SpatialPtr()));
        rightArrow->movePosition(at(164, 20));
    }
    leftArrow->releaseEvent += new UICallback(this, &StoreWindow::leftButton);
    rightArrow->releaseEvent += new UICallback(this, &StoreWindow::rightButton);
    addChild(leftArrow);
    addChild(rightArrow);

    // Only the types outside this set get buy buttons; hasBuyButtons guards every later use.
    if (!any(storeType, STORE_TOY_BOX | STORE_OWNED_SMALL | STORE_MICROMODS | STORE_BADGES)) {
        buyButton.reset(new Button(sprite("store_menu/ok_up.png"), sprite("store_menu/ok_down.png"), SpatialPtr()));
        buyButton->movePosition(at(280, 6));
        // The ok button starts culled and the ok_off button shown, until enableBuyButtons swaps
        // them.
        buyButton->cullMode = CullingMode::ALWAYS;
        buyOffButton.reset(new Button(sprite("store_menu/ok_off.png"), SpatialPtr(), SpatialPtr()));
        buyOffButton->movePosition(at(280, 6));
        addChild(buyButton);
        addChild(buyOffButton);
        buyButton->releaseEvent += new UICallback(this, &StoreWindow::onBuyPressed);
        // The off button reacts on press rather than release, so onBuyPressed also runs while
        // buying is refused.
        buyOffButton->pressEvent += new UICallback(this, &StoreWindow::onBuyPressed);
        // The confirmation dialog starts hidden and sits at z 5.5, above the tiles.
        buyDialog.reset(new DialogBox());
        buyDialog->worldBound.reset(new BoundingRectangle());
        buyDialog->closeEvent += new DialogCallback(this, &StoreWindow::buyConfirmationDialogCallback);
        buyDialog->cullMode = CullingMode::ALWAYS;
        buyDialog->movePosition(at(65, -20, 5.5f));
        addChild(buyDialog);
    }

    if (isShop()) {
        piggyBankButton.reset(
            new Button(sprite("store_menu/total_box.png"), sprite("store_menu/total_box.png"), SpatialPtr()));
        piggyBankButton->releaseEvent += new UICallback(this, &StoreWindow::onPiggyBankPressed);
        // If the font cannot be opened, the piggy bank shows no money text.
        FontPtr font = Font::fromFile(System::getPath() + fontFile, 24);
        if (font) {
            font->spaceWidth = 4;
            moneyText.reset(new Text(font, 75, 82, ColorRGBA<unsigned char>(255, 255, 255, 255)));
            moneyText->horizontalAlignment = 2;
            moneyText->verticalAlignment = 1;
            moneyText->setText(std::to_string(coins()));
            moneyText->setPosition(at(191, 24));
            piggyBankButton->addChild(moneyText);
        }
        addChild(piggyBankButton);
    }

    // The remove button has its own container, so selecting it and selecting a tile clear each
    // other through onRemoveItem and onItemSelect.
    if (any(storeType, STORE_CLOSET | STORE_DRESSING_ROOM)) {
        removeButton.reset(new Radiobox(sprite("store_menu/remove_item_bttn.png"), SpatialPtr(), SpatialPtr(),
                                        sprite("store_menu/remove_item_bttn_hi.png")));
        removeButton->activeEvent += new BoolCallback(this, &StoreWindow::onRemoveItem);
        removeContainer->addRadiobox(removeButton);
        addChild(removeButton);
    }

    const char* title = nullptr;
    // Among clothing types, shirts, then hats, then glasses are checked, so the first flag found
    // picks the title; a type matching none gets no title sprite.
    if (any(storeType, STORE_CLOSET | STORE_CLOTHING | STORE_DRESSING_ROOM)) {
        if (any(storeType, STORE_SHIRTS)) {
            title = "store_menu/store_shirts_title.png";
        } else if (any(storeType, STORE_HATS)) {
            title = "store_menu/store_hats_title.png";
        } else if (any(storeType, STORE_GLASSES)) {
            title = "store_menu/store_glasses_title.png";
        }
    } else if (any(storeType, STORE_FOOD)) {
        title = "store_menu/store_food_title.png";
    } else if (any(storeType, STORE_TOYS)) {
        title = "store_menu/store_toys_title.png";
    } else if (any(storeType, STORE_MICROMODS)) {
        title = "store_menu/main_micromods_title.png";
    } else if (any(storeType, STORE_BADGES)) {
        title = "store_menu/main_badges_title.png";
    }
    if (title != nullptr) {
        titleSprite = scene.getSprite(title, PixelFormat::RGBA4444);
        addChild(titleSprite);
    }

    // An exact match, unlike the flag tests: the toy box combined with another flag gets no exit
    // button.
    if (storeType == STORE_TOY_BOX) {
        exitButton.reset(new Button(sprite("shared/exit_up.png"), sprite("shared/exit_down.png"), SpatialPtr()));
        exitButton->movePosition(at(155, 53, 1.0f));
        addChild(exitButton);
        exitButton->releaseEvent += new UICallback(this, &StoreWindow::onExitPressed);
    }

    addController(ControllerPtr(new StoreWindowController()));

    if (any(storeType, STORE_DOG_PICKER)) {
        movePosition(at(97, 36));
    } else if (any(storeType, STORE_TOY_BOX | STORE_OWNED_SMALL)) {
        movePosition(at(87, 36));
    }

    // The sparkle stays culled until sparkleBuyButton(true) moves it onto the buy button.
    scene.addSceneInfo("anim2d");
    sparkle = scene.getCharacter("anim2d");
    if (sparkle) {
        sparkle->setPosition(at(0, 240, 1.0f));
        sparkle->cullMode = CullingMode::ALWAYS;
        addChild(sparkle);
    }

    // The first click threshold; incrementItemsClicked draws a new one each time it is reached.
    numClicksForFlavorSpeech = drawFlavorThreshold();
}

StoreWindow::~StoreWindow()
{
    removeAllControllers();
}

// Shops draw 2 plus the draw modulo 4 and the closet 2 plus the draw modulo 2; isShop is checked
// first, so a shop with the closet flag uses the shop range.
int StoreWindow::drawFlavorThreshold() const
{
    if (isShop()) {
        return 2 + Random::next() % 4;
    }
    if (any(storeType, STORE_CLOSET)) {
        return 2 + Random::next() % 2;
    }
    return NEVER_FLAVOR;
}

int StoreWindow::coins() const
{
    return playerData != nullptr ? playerData->money : 0;
}

// The font is opened once per window; a failure is remembered too, so every tile after the first
// gets null without another attempt.
FontPtr StoreWindow::getPriceFont()
{
    if (!priceFontTried) {
        priceFontTried = true;
        priceFont = Font::fromFile(System::getPath() + fontFile, 14);
        if (priceFont) {
            priceFont->spaceWidth = 4;
        }
    }
    return priceFont;
}

// Null when nothing is active or the active radiobox is not an InventoryItem.
InventoryItem* StoreWindow::getSelectedItem() const
{
    return typeCast<InventoryItem>(itemContainer->getActiveRadiobox());
}

// Shows either the ok or the ok_off image, never both; a no-op for types without buy buttons.
void StoreWindow::enableBuyButtons(bool enabled)
{
    if (hasBuyButtons()) {
        setShown(buyButton, enabled);
        setShown(buyOffButton, !enabled);
    }
}

// ---- Paging ----

int StoreWindow::lastColumn() const
{
    // Index of the column that holds the last item: 7 items in 2 rows give 6 / 2 = 3.
    return rowsPerColumn > 0 ? (numItems - 1) / rowsPerColumn : 0;
}

// Clamps to lastColumn() - 1 first and to 0 after; with numItems 0 and one row, lastColumn() is
// -1, the first clamp gives -2 and the second gives 0.
void StoreWindow::scrollWindow(int columns)
{
    firstVisibleColumn += columns;
    if (firstVisibleColumn > lastColumn() - 1) {
        firstVisibleColumn = lastColumn() - 1;
    }
    // A window of one column never pages below 0.
    if (firstVisibleColumn < 0) {
        firstVisibleColumn = 0;
    }
    itemNode->setPosition(at(-firstVisibleColumn * itemSpacingX, 0));
    updateVisibleButtons();
}

// A tile's column is storeIndex / rowsPerColumn: index 5 in 2 rows is column 2, so with
// firstVisibleColumn 1 it is on page 1 and shown when two columns are visible.
void StoreWindow::updateVisibleButtons()
{
    for (const NodePtr& node : itemContainer->items) {
        InventoryItem* item = typeCast<InventoryItem>(node.get());
        if (item == nullptr || rowsPerColumn <= 0) {
            continue;
        }
        const int page = item->storeIndex / rowsPerColumn - firstVisibleColumn;
        setShown(node, page >= 0 && page < visibleColumns);
    }
    setShown(leftArrow, firstVisibleColumn >= 1);
    // The right arrow shows while a column lies beyond the visible ones: lastColumn 4, two
    // visible, first 2 gives 0, and column 4 is still offscreen.
    setShown(rightArrow, lastColumn() - visibleColumns - firstVisibleColumn >= 0);
}

void StoreWindow::scrollRight()
{
    // Same test as the right arrow: at the end only the limit sound plays and nothing moves.
    if (lastColumn() - visibleColumns - firstVisibleColumn < 0) {
        audioPlayer->playSfx(std::string(LIMIT_SOUND));
    } else {
        scrollWindow(1);
        audioPlayer->playSfx(std::string(SELECT_SOUND));
    }
}

void StoreWindow::scrollLeft()
{
    if (firstVisibleColumn < 1) {
        audioPlayer->playSfx(std::string(LIMIT_SOUND));
    } else {
        scrollWindow(-1);
        audioPlayer->playSfx(std::string(SELECT_SOUND));
    }
    // Refreshes the arrows on the limit path too, which scrollWindow does only when it runs.
    setShown(leftArrow, firstVisibleColumn >= 1);
    setShown(rightArrow, lastColumn() - visibleColumns - firstVisibleColumn >= 0);
}

void StoreWindow::leftButton(const UIEventArgs&)
{
    // No limit check here: scrollWindow clamps, and the select sound plays even when nothing
    // moves.
    scrollWindow(-1);
    audioPlayer->playSfx(std::string(SELECT_SOUND));
}

void StoreWindow::rightButton(const UIEventArgs&)
{
    scrollWindow(1);
    audioPlayer->playSfx(std::string(SELECT_SOUND));
}

// ---- Choosing ----

void StoreWindow::incrementItemsClicked()
{
    // The count restarts only on the click after the threshold was reached, so with threshold 3
    // the third click gets flavour speech and the fourth counts as 1 under a new threshold.
    if (itemsClicked >= numClicksForFlavorSpeech) {
        itemsClicked = 0;
        numClicksForFlavorSpeech = drawFlavorThreshold();
    }
    ++itemsClicked;
}

bool StoreWindow::useItemFlavorSpeech()
{
    // True exactly on the click that reaches the threshold.
    return itemsClicked >= numClicksForFlavorSpeech;
}

void StoreWindow::resetNumClicksForFlavorSpeech()
{
    numClicksForFlavorSpeech = drawFlavorThreshold();
}

void StoreWindow::onItemSelect(const InventoryItem* item)
{
    // Turning the sparkle off sets the buttons from the container's active tile; the line below
    // sets them again from the tile just chosen.
    sparkleBuyButton(false);
    if (hasBuyButtons()) {
        // Shops apply canBuy; every other type with buy buttons enables them for any tile.
        enableBuyButtons(isShop() ? canBuy(item) : true);
    }
    if (any(storeType, STORE_CLOSET | STORE_DRESSING_ROOM)) {
        removeContainer->deselectAll();
    }
    itemSelectedEvent(item);
}

bool StoreWindow::canBuy(const InventoryItem* item) const
{
    // A null item, an owned or a locked one, or a price above the coins refuses the purchase; a
    // price equal to the coins is allowed.
    return item != nullptr && !item->owned && item->unlocked && item->price <= coins();
}

void StoreWindow::onRemoveItem(bool)
{
    audioPlayer->playSfx(std::string(SELECT_SOUND));
    itemContainer->deselectAll();
    enableBuyButtons(true);
    itemRemovedEvent(nullptr);
}

void StoreWindow::sparkleBuyButton(bool on)
{
    if (!hasBuyButtons()) {
        return;
    }
    // Turning the sparkle on moves it to the buy button's local position and plays its animation;
    // the buttons are left as they are.
    if (on) {
        if (sparkle) {
            sparkle->setPosition(buyButton->localTransform.translation);
            sparkle->cullMode = CullingMode::NEVER;
            sparkle->playAnimation("hintwhite", static_cast<RepeatType::Type>(2));
        }
        return;
    }
    setShown(sparkle, false);
    InventoryItem* item = getSelectedItem();
    if (isShop()) {
        // Owned and locked tiles stay refused here as on choosing.
        enableBuyButtons(canBuy(item));
    } else {
        // Outside shops only the price against the coins counts.
        enableBuyButtons(item != nullptr && coins() >= item->price);
    }
}

void StoreWindow::onExitPressed(const UIEventArgs&)
{
    // Clears both selections and disables buying before the exit event, so the window reopens with
    // nothing chosen.
    sparkleBuyButton(false);
    itemContainer->deselectAll();
    removeContainer->deselectAll();
    enableBuyButtons(false);
    audioPlayer->playSfx(BaseAudio::SELECT);
    // Stops any speech still playing from a tile.
    audioPlayer->stopSpeech();
    exitEvent(nullptr);
}

// Linear search for the first tile with this store index; returns "" when none matches.
std::string StoreWindow::getAudioString(int storeIndex)
{
    for (const NodePtr& node : itemContainer->items) {
        InventoryItem* item = typeCast<InventoryItem>(node.get());
        if (item != nullptr && item->storeIndex == storeIndex) {
            return item->itemCallout;
        }
    }
    return "";
}

} // namespace Tolvane
