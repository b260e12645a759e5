#ifndef SNORVEL_PETSHOPSTATE_H
#define SNORVEL_PETSHOPSTATE_H

#include "Shell/SnorvelGameState.h"
#include "Progress/Tutorials.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>
#include <tFixed.h>

#include <cstdint>
#include <list>

namespace Quendral {
namespace Kavo {
struct tButtonData2;
} // namespace Kavo
} // namespace Quendral

namespace Tolvane {

class Button;
class Character;
class DeformingMesh;
class GameAreaLogEvent;
class GameLogEvent;
class InventoryItem;
class Puppy;
class StoreWindow;

// The pet shop: a room with a food counter, a toy counter and a door.  A counter
// opens its catalogue window over the room; a toy chosen in the toy window goes into
// the puppy's mouth.  Buying tells the house (new food, new toy) and the map
// (the profile's bought flags).  The first visit of a run tours the counters and
// the door with sparkles while touches are off; the door goes back to the map.
class PetShopState : public SnorvelGameState {
public:
    PetShopState();
    ~PetShopState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // Counters and door.
    void foodCallback(const UIEventArgs& args);
    void toysCallback(const UIEventArgs& args);
    void doorCallback(const UIEventArgs& args);
    void doorsAudioCallback(const AudioEventArgs& args);

    // Window events.
    void foodItemSelectedCallback(const InventoryItem* item);
    void toysItemSelectedCallback(const InventoryItem* item);
    void foodItemBoughtCallback(const InventoryItem* item);
    void toysItemBoughtCallback(const InventoryItem* item);
    void foodExitCallback(const InventoryItem* item);
    void toysExitCallback(const InventoryItem* item);

    // Greeting, tour and window introduction.
    void introAudioCallback(const AudioEventArgs& args);
    void playAudioIntroWithSparkles();
    void introAudioWithSparklesCallback(const AudioEventArgs& args);
    void startStoreWindowIntro(Tutorials::Type type);
    void storeWindowIntroAudioCallback(const AudioEventArgs& args);
    void blinkButtonCompleteCallback(const AudioEventArgs& args);

    // The open window (food first), or null.
    StoreWindow* openWindow() const;

    static const float sparkle_food_locations[4][3];
    static const float sparkle_toy_locations[3][3];
    static const float sparkle_door_locations[2][3];
    static const Vector3<tFixed> PUPPY_POSITION;
    static const Vector3<tFixed> CAMERA_EYE;
    static const Vector3<tFixed> CAMERA_TARGET;

    // Once per run, never saved.
    static uint8_t firstActivation;
    static uint8_t first_store_window_act;

    // Members, in the shop's order.
    boost::shared_ptr<StoreWindow> foodWindow;
    boost::shared_ptr<StoreWindow> toysWindow;
    std::list<boost::shared_ptr<Character>> foodSparkles;
    std::list<boost::shared_ptr<Character>> toySparkles;
    std::list<boost::shared_ptr<Character>> doorSparkles;
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> areaLog;
    boost::shared_ptr<Puppy> puppy;
    boost::shared_ptr<DeformingMesh> toyModel;
    int32_t introStep;

    // The counters and the door (read by tests).
    boost::shared_ptr<Button> foodButton;
    boost::shared_ptr<Button> toysButton;
    boost::shared_ptr<Button> doorButton;

private:
    void openCounter(const boost::shared_ptr<StoreWindow>& window, const char* line, Tutorials::Type type);
    void dropToy();
    void boughtSomething();
    bool sceneReady() const;
};

} // namespace Tolvane

#endif
