#ifndef SNORVEL_CLOSETSTATE_H
#define SNORVEL_CLOSETSTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>
#include <tFixed.h>

#include <cstdint>
#include <list>
#include <string>

namespace Quendral {
namespace Kavo {
struct tButtonData2;
} // namespace Kavo
} // namespace Quendral

namespace Tolvane {

class Character;
class ClosetItemDownload;
class GameAreaLogEvent;
class GameLogEvent;
class InventoryItem;
class Puppy;
class StoreWindow;

// The dress-up closet: the active puppy in a room with four touchable objects.  The
// clothes, hats and glasses open a catalogue window of the items the player owns
// (and has downloaded); choosing a tile tries it on, OK stores it in the player's
// saved outfit for the active slot, exit puts the saved outfit back.  The door or
// button 0x100 leaves.  During the first introduction of a run the room is locked.
class ClosetState : public SnorvelGameState {
public:
    ClosetState();
    ~ClosetState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // The room and the introduction.
    void doorCallback(const UIEventArgs& args);
    void audioIntroFinishedCallback1(const AudioEventArgs& args);
    void audioIntroFinishedCallback2(const AudioEventArgs& args);

    // Opening a window.
    void clothesCallback(const UIEventArgs& args);
    void hatsCallback(const UIEventArgs& args);
    void glassesCallback(const UIEventArgs& args);
    void windowOpenedCallback(const AudioEventArgs& args);
    void startWindowIntro();
    void windowIntroAudioCallback(const AudioEventArgs& args);
    void blinkButtonCompleteCallback(const AudioEventArgs& args);
    void onWindowExit();

    // Window events: try on, take off, store (OK), put the saved item back (exit).
    void shirtsItemSelectedCallback(const InventoryItem* item);
    void hatsItemSelectedCallback(const InventoryItem* item);
    void glassesItemSelectedCallback(const InventoryItem* item);
    void shirtsRemovedCallback(const InventoryItem* item);
    void hatsRemovedCallback(const InventoryItem* item);
    void glassesRemovedCallback(const InventoryItem* item);
    void shirtsDoneCallback(const InventoryItem* item);
    void hatsDoneCallback(const InventoryItem* item);
    void glassesDoneCallback(const InventoryItem* item);
    void shirtsExitCallback(const InventoryItem* item);
    void hatsExitCallback(const InventoryItem* item);
    void glassesExitCallback(const InventoryItem* item);

    // One owned tile per downloaded item, after the window's catalogue tiles.  An
    // item whose metadata, icon, model or texture name is absolute or has a ".."
    // segment is left out.
    void addDownloadedItems(boost::shared_ptr<StoreWindow> window,
                            std::list<boost::shared_ptr<ClosetItemDownload>> items);

    // The shown window, looked for in the order shirts, glasses, hats; null when none.
    StoreWindow* shownWindow() const;
    // The save slot being dressed: the active slot when it holds a puppy, else 0.
    int dressedSlot() const;

    enum Category { SHIRTS = 0, HATS = 1, GLASSES = 2 };

    // Tables.
    static const int32_t random_idles[5];
    static const float sparkle_locations[5][3];
    static const int32_t tryonclothes_idles[9];
    static const char* const OPENING_LINES[3];
    static const Vector3<tFixed> VIEW_EYE;
    static const Vector3<tFixed> VIEW_TARGET;

    // Once per run (never saved): the lock of the first introduction, and the
    // window introduction still to come.
    static uint8_t firstActivation;
    static uint8_t first_store_window_act;

    // Members, in declaration order.
    boost::shared_ptr<Puppy> puppy;
    boost::shared_ptr<StoreWindow> shirtsWindow;
    boost::shared_ptr<StoreWindow> glassesWindow;
    boost::shared_ptr<StoreWindow> hatsWindow;
    boost::shared_ptr<Character> sparkles[5];
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> areaLog;

private:
    void openWindow(const boost::shared_ptr<StoreWindow>& window, const char* line);
    // Puts the named item of the category on the puppy ("" takes it off).
    void dress(Category category, const std::string& name);
    void tryOn(Category category, const InventoryItem* item);
    void confirm(Category category, const InventoryItem* item);
    void putSavedBack(Category category);
    std::string savedName(Category category) const;
    static std::string tileName(Category category, const InventoryItem& item);
    void showSparkles(bool shown);
    bool sceneReady() const;
};

} // namespace Tolvane

#endif
