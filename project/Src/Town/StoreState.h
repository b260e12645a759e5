#ifndef SNORVEL_STORESTATE_H
#define SNORVEL_STORESTATE_H

#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>
#include <tFixed.h>

#include <cstdint>
#include <string>

namespace Quendral {
namespace Kavo {
struct tButtonData2;
} // namespace Kavo
} // namespace Quendral

namespace Tolvane {

class Button;
class Character;
class GameAreaLogEvent;
class GameLogEvent;
class InventoryItem;
class MoveController;
class Puppy;
class StoreWindow;

// A window of the clothing store, by the bit of its type flags.
enum WV2_STORE_TYPE : int32_t { WV2_STORE_SHIRTS = 0x400, WV2_STORE_HATS = 0x800, WV2_STORE_GLASSES = 0x1000 };

// The clothing store: shirts, hats and glasses counters and a door.  A counter opens
// its catalogue window; every unlocked item touched is tried on the active puppy
// with a pose, buying stores it in the puppy's saved outfit, closing a window puts
// the saved item of that kind back.  The first visit of a run with coins tours the
// counters; the tour blocks the counters and the hint, never the door.
class StoreState : public SnorvelGameState {
public:
    StoreState();
    ~StoreState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    void shirtsCallback(const UIEventArgs& args);
    void hatsCallback(const UIEventArgs& args);
    void glassesCallback(const UIEventArgs& args);
    void doorsCallback(const UIEventArgs& args);
    void doorsAudioCallback(const AudioEventArgs& args);

    void shirtsItemSelectedCallback(const InventoryItem* item);
    void hatsItemSelectedCallback(const InventoryItem* item);
    void glassesItemSelectedCallback(const InventoryItem* item);
    void shirtsItemBoughtCallback(const InventoryItem* item);
    void hatsItemBoughtCallback(const InventoryItem* item);
    void glassesItemBoughtCallback(const InventoryItem* item);
    void onItemBought();
    void shirtsExitCallback(const InventoryItem* item);
    void hatsExitCallback(const InventoryItem* item);
    void glassesExitCallback(const InventoryItem* item);
    void onWindowExit();

    void hintAudioCallback(const AudioEventArgs& args);
    void startStoreWindowIntro(WV2_STORE_TYPE type, bool fromHint);
    void storeWindowIntroAudioCallback(const AudioEventArgs& args);
    void blinkButtonCompleteCallback(const AudioEventArgs& args);

    // The first open window in the order shirts, glasses, hats; null when none.
    StoreWindow* firstOpenWindow() const;
    // The active slot, 0 when the saved value is out of range.
    int slot() const;

    // Developer buttons: add and take ten coins.
    static const uint32_t DEVELOPER_MORE = 0x40;
    static const uint32_t DEVELOPER_LESS = 0x80;

    static const float sparkle_locations[4][3];
    static const int32_t random_idles[5];
    static const int32_t tryonclothes_idles[9];
    static const Vector3<tFixed> CAMERA_EYE;
    static const Vector3<tFixed> CAMERA_TARGET;

    static uint8_t first_act;
    static uint8_t first_store_window_act;

    // Members, in the store's order.
    boost::shared_ptr<StoreWindow> shirtsWindow;
    boost::shared_ptr<StoreWindow> glassesWindow;
    boost::shared_ptr<StoreWindow> hatsWindow;
    boost::shared_ptr<Puppy> puppy;
    boost::shared_ptr<MoveController> moveController;
    boost::shared_ptr<Character> sparkles[4];
    int32_t introStep;
    bool tourPlaying;
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> areaLog;

    // The counters and the door (read by tests).
    boost::shared_ptr<Button> doorButton;
    boost::shared_ptr<Button> glassesButton;
    boost::shared_ptr<Button> hatsButton;
    boost::shared_ptr<Button> clothesButton;

private:
    enum Kind { SHIRTS, HATS, GLASSES };
    void openCounter(const boost::shared_ptr<StoreWindow>& window, WV2_STORE_TYPE type);
    void dress(Kind kind, const std::string& name);
    void tryOn(Kind kind, const InventoryItem* item);
    void bought(Kind kind, const InventoryItem* item);
    void putSavedBack(Kind kind);
    void showSparkle(int index, bool shown);
    void refreshAllMoney();
    bool sceneReady() const;
};

} // namespace Tolvane

#endif
