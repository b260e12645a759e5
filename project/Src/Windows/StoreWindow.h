#ifndef SNORVEL_STOREWINDOW_H
#define SNORVEL_STOREWINDOW_H

#include "Windows/DialogBox.h"
#include "Windows/DialogEventArgs.h"
#include "Windows/InventoryItem.h"

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/Radiobox.h>
#include <Tolvane/UI/RadioboxContainer.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Tolvane {

class AudioPlayer;
class SceneManager;
class SnorvelPlayer;
class UIManager;

// The catalogue window: a pop-up grid of item tiles to buy food, toys and clothes,
// to pick an owned toy, garment or puppy, or to look at badges and extras.  The type
// flags given at construction decide its sprites, buttons and layout, which entries
// of a catalogue file it lists and how choosing and buying behave.  It reports
// through its four events and never shows, hides or deletes itself.
//
// Built on the owner's loading thread; everything else on the main thread.  Without
// the font there is no coin text or price text; without the "anim2d" character no
// sparkle.
class StoreWindow : public Node {
    TOLVANE_RTTI(StoreWindow, Node)
public:
    enum StoreType {
        STORE_CLOSET = 0x1,
        STORE_CLOTHING = 0x2,
        STORE_FOOD = 0x4,
        STORE_TOYS = 0x8,
        STORE_TOY_BOX = 0x10,
        STORE_DOG_PICKER = 0x20,
        STORE_OWNED_SMALL = 0x40,
        STORE_MICROMODS = 0x80,
        STORE_BADGES = 0x100,
        STORE_DRESSING_ROOM = 0x200,
        STORE_SHIRTS = 0x400,
        STORE_HATS = 0x800,
        STORE_GLASSES = 0x1000
    };
    static constexpr int SHOP_FLAGS = STORE_CLOTHING | STORE_FOOD | STORE_TOYS;
    static constexpr int NUMBER_SPEECH_COUNT = 37;
    static constexpr int NEVER_FLAVOR = 2147483645;

    typedef Event<void, const InventoryItem*> ItemEvent;

    StoreWindow(SceneManager* sceneManager, AudioPlayer* audioPlayer, int storeType, UIManager* uiManager);
    ~StoreWindow() override;

    StoreWindow(const StoreWindow&) = delete;
    StoreWindow& operator=(const StoreWindow&) = delete;

    // Listing (catalogue files from the title folder).
    int addItemsFromJSON(std::string fileName);
    int addItemsFromJSONEx(std::string fileName, std::vector<std::string> names);
    int addItemToStore(InventoryItemPtr item);
    void setItemPositionAndVisibility(InventoryItemPtr item);
    void removeItemFromStore(int storeIndex);
    // The name with "_sm" before its last four characters (appended to a shorter name).
    static std::string getSmallIconString(std::string icon);

    // Paging.
    void scrollWindow(int columns);
    void scrollLeft();
    void scrollRight();
    void leftButton(const UIEventArgs& args);
    void rightButton(const UIEventArgs& args);
    void updateVisibleButtons();

    // Choosing.
    void onItemSelect(const InventoryItem* item);
    void incrementItemsClicked();
    bool useItemFlavorSpeech();
    void resetNumClicksForFlavorSpeech();

    // Buying.
    void onBuyPressed(const UIEventArgs& args);
    void buyConfirmationDialogCallback(const DialogEventArgs& args);
    void setItemStateToSold(int storeIndex);
    void refreshMoney();
    void onPiggyBankPressed(const UIEventArgs& args);
    void sparkleBuyButton(bool on);

    void onRemoveItem(bool selected);
    void onExitPressed(const UIEventArgs& args);
    // The callout of the tile with that store index, "" when none has it.
    std::string getAudioString(int storeIndex);

    // The clips that say a price of 0 to 999 (nothing for other prices).
    static void appendPriceSpeech(int price, std::vector<std::string>& list);
    // The face of the tiles' price text (14 px, space 4), opened once; null when the
    // font file cannot be opened.
    FontPtr getPriceFont();
    // The selected tile, or null.
    InventoryItem* getSelectedItem() const;
    bool isShop() const { return (storeType & SHOP_FLAGS) != 0; }

    ItemEvent exitEvent;
    ItemEvent itemBoughtEvent;
    ItemEvent itemSelectedEvent;
    ItemEvent itemRemovedEvent;
    TextPtr moneyText;
    ButtonPtr exitButton;
    ButtonPtr buyButton;
    ButtonPtr buyOffButton;
    ButtonPtr leftArrow;
    ButtonPtr rightArrow;
    RadioboxPtr removeButton;
    ButtonPtr piggyBankButton;
    SpritePtr titleSprite;
    int storeType;
    RadioboxContainerPtr itemContainer;
    RadioboxContainerPtr removeContainer;
    NodePtr itemNode;
    SceneManager* sceneManager; // not owned
    AudioPlayer* audioPlayer;   // not owned
    CharacterPtr sparkle;
    DialogBoxPtr buyDialog;
    int numItems;
    int itemStartX;
    int itemSpacingX;
    int itemStartY;
    int itemSpacingY;
    int rowsPerColumn;
    int visibleColumns;
    int firstVisibleColumn;
    int itemsClicked;
    int numClicksForFlavorSpeech;
    bool ownedItemsOnly;
    SnorvelPlayer* playerData; // not owned
    UIManager* uiManager;      // not owned

    static const char* const numberSpeech[NUMBER_SPEECH_COUNT];
    // The font of the coin count and the price text, under the title folder.
    static std::string fontFile;

private:
    bool hasBuyButtons() const { return buyButton && buyOffButton; }
    void enableBuyButtons(bool enabled);
    // The shop rule: a tile can be bought when not owned, unlocked and affordable.
    bool canBuy(const InventoryItem* item) const;
    int coins() const;
    int drawFlavorThreshold() const;
    int lastColumn() const;
    // Decides whether an entry is listed and how its tile is marked.
    bool listEntry(int category, int itemId, const std::string& name, int unlockLevel,
                   const std::vector<std::string>& names, bool& owned, bool& unlocked) const;

    FontPtr priceFont;
    bool priceFontTried = false;
};

typedef boost::shared_ptr<StoreWindow> StoreWindowPtr;

} // namespace Tolvane

#endif
