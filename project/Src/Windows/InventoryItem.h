#ifndef SNORVEL_INVENTORYITEM_H
#define SNORVEL_INVENTORYITEM_H

#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>
#include <Tolvane/UI/Radiobox.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Tolvane {

class AudioPlayer;
class StoreWindow;

// One tile of a catalogue window: the item's icon in a box, its price on a badge,
// a lock while it cannot be had and an overlay (the shopping bag) once owned or
// sold.  Choosing it (touch or select) speaks it and tells the window; the window
// then makes it the selected tile.
//
// Children in order: icon and highlight (the bases), box, overlay, price circle and
// lock (normal style only), price text.  Without the font the tile has no price
// text (priceText null).
class InventoryItem : public Radiobox {
    TOLVANE_RTTI(InventoryItem, Radiobox)
public:
    InventoryItem(StoreWindow* storeWindow, SpatialPtr icon, SpatialPtr highlight, SpatialPtr overlay, int itemId,
                  int price, bool unlocked, bool owned, bool smallStyle, int category);
    ~InventoryItem() override;

    InventoryItem(const InventoryItem&) = delete;
    InventoryItem& operator=(const InventoryItem&) = delete;

    // Hides the price circle and text, shows the overlay; owned/unlocked unchanged.
    void removePrice();
    // Hides the price circle and text, shows the lock.
    void showLock();
    // Plays the tile's speech list (highlight sound, callout, a status or flavour line).
    void announceItem(bool useFlavorSpeech, int storeType);
    // The release handler: counts the click, speaks, tells the window.
    void onItemSelect(const UIEventArgs& args);

    // The speech list announceItem plays (drawing the flavour line, if any).
    std::vector<std::string> buildAnnouncement(bool useFlavorSpeech, int storeType) const;

    static const char* const HIGHLIGHT_SOUND;

    int storeIndex;
    int price;
    int itemId;
    int category;
    std::string worldTexture;
    std::string worldModel;
    std::string itemSfx;
    std::string itemName;
    bool unlocked;
    bool owned;
    std::string itemCallout;
    SpritePtr priceCircle;
    SpritePtr lock;
    SpritePtr overlay;
    TextPtr priceText;
    AudioPlayer* audioPlayer; // not owned
    StoreWindow* storeWindow; // not owned
};

typedef boost::shared_ptr<InventoryItem> InventoryItemPtr;

} // namespace Tolvane

#endif
