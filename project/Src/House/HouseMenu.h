#ifndef SNORVEL_HOUSEMENU_H
#define SNORVEL_HOUSEMENU_H

#include "Behaviour/HouseLife.h"
#include "Shell/SnorvelGameState.h"
#include "Windows/TrickNames.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>
#include <tFixed.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class ActivityLogEvent;
class Billboard;
class Button;
class CharacterController;
class CollectiblesCaseWindow;
class FriendsListWindow;
class GameAreaLogEvent;
class GameLogEvent;
class InventoryItem;
class Puppy;
class PuppyAIController;
class PuppyGod;
class Sprite;
class StoreWindow;
class TaskWindow;
class Text;
class TrophyCaseWindow;

// The puppy house: a 3D room with up to three of the player's puppies, touchable
// furniture, the pop-up windows of the cases and catalogues, and a camera that pans
// along the room.  Covered by the bath or the closet it is exited and entered again
// (a full load); the view, mode, tutorial step and the way it was left survive.
//
// A node is shown with cull mode 2 (never culled) and hidden with 1 (always).
class HouseMenu : public SnorvelGameState, public HouseLife {
public:
    HouseMenu();
    ~HouseMenu() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch) override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // True while one of the eight pop-ups is present and shown.
    bool anyBoxOpen() const;

    // Building, in the order load calls them.
    void InitSpots();
    void InitArrows();
    void InitCoins();
    void InitPuppyPoints();
    void InitMicromods();
    void InitPuppies();
    void InitTrophies();
    void InitCollectibles();
    void InitTrickMenu();
    void InitPictureFrames();
    void InitTutorialGfx();

    // The camera from viewCentre, viewAngle and viewDistance (eye and look-at written
    // directly; the up vector is left as it is).
    void placeCamera();

    // The model file of each of the 14 props for the given micro-download switches
    // (switch 9 = 0: aqua toy box; switch 10 = 0: green bowl).
    static std::vector<std::string> spotModels(int32_t toyBoxSwitch, int32_t foodBowlSwitch);
    // The bag type of each shelf slot for the player's bag counts of types 1-4
    // (counts[0] unused): the basic bag, then 1, 2, 3, 4, 1, ... as owned, at most
    // eight fancy bags.
    static std::vector<int> shelfTypes(const int counts[5]);
    // The number of filled name slots: names other than "+++", each read within its
    // 16 bytes.
    static int countNamedSlots(const char names[3][16]);

    // Navigation (also used by the puppy manager).
    tFixed getSafeXLoc(int index, tFixed range) override;
    void resetNav(Vector3<tFixed> from, Vector3<tFixed> to, int index) override;
    // What the puppy manager reads of the house.
    int32_t getHouseMode() const override { return mode; }
    tFixed getViewCentreX() const override { return viewCentre.x; }
    SpatialPtr getToyNode() const override { return toyNode; }
    int32_t getToyPuppy() const override { return toyPuppy; }
    void setToyPuppy(int32_t index) override { toyPuppy = index; }

    // Puppy handlers.
    void puppyPressCallback(const UIEventArgs& args);
    void puppyReleaseCallback(const UIEventArgs& args);
    void pupMoveCallback(const ObjectPtr object);
    void pupBubbleCallback(const ObjectPtr object);
    // End of the greeting or return line: needs drive the moods again, free play.
    void instrucAudioCallback(const AudioEventArgs& args);
    // What the end of the greeting or return line does.
    void startFreePlay();

    // Prop, shelf and window handlers.  The care, door, case and display handlers
    // are filled by the activities they start.
    void toyBoxCallback(const UIEventArgs& args);
    void piggyBankCallback(const UIEventArgs& args);
    void foodDishCallback(const UIEventArgs& args);
    void waterDishCallback(const UIEventArgs& args);
    void bathroomCallback(const UIEventArgs& args);
    void closetCallback(const UIEventArgs& args);
    void exitDoorCallback(const UIEventArgs& args);
    void trophyCallback(const UIEventArgs& args);
    void collectibleCallback(const UIEventArgs& args);
    void portraitCallback(const UIEventArgs& args);
    void fridgeCallback(const UIEventArgs& args);
    void foodBagCallback(const UIEventArgs& args);
    void toyPicked(const InventoryItem* item);
    void toyBoxExitCallback(const InventoryItem* item);
    void dogPicked(const InventoryItem* item);

    // Doors and the dog picker.  With one puppy a door leaves after its sound; with
    // more it opens the picker (again: closes it, play mode).
    void toggleDogPicker();
    // True when the puppy at that index of `puppies` may go out; otherwise says why,
    // plays "no", raises its need bubble, sets mode 12 and returns false.
    bool isDogReady(int slot);
    // The index in `puppies` of the active puppy: the active slot when a puppy was
    // built for it, else 0.
    int activePuppyIndex() const;
    // End of the pick sound: the door sound follows.
    void gotoMapCallback(const AudioEventArgs& args);
    void gotoBathroomCallback(const AudioEventArgs& args);
    void gotoClosetCallback(const AudioEventArgs& args);
    // End of the door sound: the house leaves.
    void gotoMapAudioCallback(const AudioEventArgs& args);
    void gotoBathroomAudioCallback(const AudioEventArgs& args);
    void gotoClosetAudioCallback(const AudioEventArgs& args);

    // Care steps of free play; 1 while nothing was counted this frame.
    int updateWater(unsigned int now);
    int updateFood(unsigned int now);
    int updateToy(unsigned int now);

    // Care (HouseMenuCare.cpp).
    void waterCanCallback(const UIEventArgs& args);
    void toyCallback(const UIEventArgs& args);
    void toyingAudioCallback(const AudioEventArgs& args);
    // Moves puppy `index`'s pending points to the player with the title window and
    // the points badges (32, 33, 34, then 36).
    void awardPendingPoints(int index);
    // Unlocks and announces a badge the player does not hold.
    void awardBadge(int badge);
    // Feeding, water and toy play back to idle (every load: the puppies are new).
    void resetCare();
    // The toy's rotation: a quarter turn about x for the frisbee, else none.
    static Quaternion<tFixed> toyRotation(const std::string& worldModel);

    // Play loop and returns (HouseMenuPlay.cpp).
    // At most one once-per-save prompt, in free play when nothing is said.
    void updatePrompts();
    // The bath (room 1) or closet (room 2) reward for the active puppy.
    void payReturnReward(int room);
    // The hint line's end: the sparkle goes.
    void hintAudioCallback(const AudioEventArgs& args);

    // Arrows (HouseMenuPlay.cpp).
    void arrowLDownCallback(const UIEventArgs& args);
    void arrowRDownCallback(const UIEventArgs& args);
    void arrowUpCallback(const UIEventArgs& args);

    // Hardware buttons, hint and developer keys (HouseMenuControls.cpp).
    // The spoken hint for the part of the room in view; nothing when no hint spot
    // is strictly within 100 units of the view centre.
    void playHint();
    // The hint spot for a view centre: the nearest of those strictly within 100
    // (the earlier on equal distances), -1 for none.
    static int hintSpotFor(tFixed centreX);
    // Exists; nothing calls it (the camera never glides).
    void zoomTo(Vector3<tFixed> target, float angle, float distance);

    // Whistle and tricks (HouseMenuControls.cpp).
    void WhistleCallback(const UIEventArgs& args);
    void TrickMenuCallback(TrickNames::Type trick);

    // The first-visit tutorial and the second puppy's introduction (HouseMenuTutorial.cpp).
    // End of a tutorial line: the step goes up by one and its entry action runs.
    void introAudioCallback(const AudioEventArgs& args);
    // End of a line of the second puppy's introduction.
    void intro2AudioCallback(const AudioEventArgs& args);
    // The A button at tutorial steps 3, 9 and 20.
    void tutorialAButtonStep();
    // The current step's replay graphics and line (introAudioCallback as delegate).
    void replayTutorialStep();
    // The tutorial's start in begin (steps 0, 35 and 40 have their own), mode 0.
    void beginTutorial();
    void beginSecondPuppyIntro();
    // Every mode-0 frame after the first: the step rules while the tutorial is not
    // done, then the reminder; nothing while speech plays.
    void updateTutorial(unsigned int now);
    // The entry action of a step just reached; 43 ends the tutorial.
    void tutorialEntryAction(int32_t step);
    void endTutorial();
    // The steps whose line the reminder and the hint button replay.
    static bool tutorialHasReplay(int32_t step);

    // Piggy bank, fridge and number display (HouseMenuDisplays.cpp).
    // value 0..999 in the three digit sprites, over the fridge's or the coins' pop-up.
    void setNumberText(int value, bool fridge);
    void piggyBankAudioCallback(const AudioEventArgs& args);
    void fridgeAudioCallback(const AudioEventArgs& args);
    // The clips that speak n (0..999).
    static std::vector<std::string> spokenAmount(int n);

    // Trophy shelf (HouseMenuShelves.cpp).
    void PlaceFirstPlaceTrophy(int place);
    void PlaceSecondPlaceTrophy(int place);
    void PlaceThirdPlaceTrophy(int place);
    // The model file of a collectible slot (0 stuffed animal, 1 gem, 2 bone) for a
    // last find; "" when the find is none or outside 0..39.
    static std::string collectibleModel(int slot, int32_t lastFind, bool allBones);
    // The frame model of friend 0..9.
    static std::string frameModel(int friendIndex, int32_t friendship);
    // The furniture model of decoration record 0..2 for the player's switch.
    static std::string furnitureModel(int record, int32_t downloadSwitch);

    // Tables.
    static const char* const intro_single_speech[4];
    static const char* const intro_multiple_speech[4];
    static const char* const closet_return[9];
    static const char* const QUARTER_SILENCE;
    static const char* const MUSIC;
    static const char* const ROOM_MODEL;
    static const char* const FOOD_BAG_MODELS[5];
    static const float foodbag_pos[9][3];
    static const int32_t utility_anims[16];
    static const int32_t VIEW_MAX_X_RAW;
    static const int32_t VIEW_MIN_X_RAW;
    static const char* const fancyFoodSpeech[6];
    static const Vector3<tFixed> hint_sparkle_pos[12];
    static const int32_t PAN_SPEED_RAW = 6553;
    static const char* const notReadyIntroSpeech[5];
    static const char* const notReadyNeedSpeech[4];
    static const char* const PICKER_PROMPT;
    static const char* const PICK_SOUND;
    static const char* const DOOR_SOUND;
    static const float hint_loc[12];
    static const char* const hint_audio[24];
    static const char* const numberSpeech[37];
    static const char* const trophy_base;
    static const char* const varrow_suffix;
    static const Vector3<tFixed> _trophyPositions[9];
    static const char* const COLLECTIBLE_PREFIX;

    // Flags set by other screens and read here.
    static uint8_t new_food;
    static uint8_t new_toy;
    static uint8_t new_clothes;
    static uint8_t bathe_point;
    static uint8_t dressup_point;
    // Cleared by the first trick performed in the house in this run.
    static uint8_t firstActivationOfTrickPerformingActivity;

    // Members, in declaration order.
    NodePtr houseScene;
    std::vector<NodePtr> spotNodes;
    boost::shared_ptr<Sprite> hundredsDigit;
    boost::shared_ptr<Sprite> tensDigit;
    boost::shared_ptr<Sprite> onesDigit;
    boost::shared_ptr<StoreWindow> toyBoxWindow;
    NodePtr toyNode;
    uint32_t toyStepTime;
    int32_t toyMotion;
    float toyVelocityX;
    float toyVelocityZ;
    int32_t toyBounces;
    boost::shared_ptr<StoreWindow> dogPickerWindow;
    boost::shared_ptr<Billboard> waterPour;
    boost::shared_ptr<CharacterController> waterCharacter;
    uint32_t waterPourTime;
    uint8_t waterServed;
    boost::shared_ptr<Billboard> foodPour;
    boost::shared_ptr<CharacterController> foodCharacter;
    uint32_t foodPourTime;
    std::vector<NodePtr> foodBagNodes;
    int32_t selectedFoodBag;
    uint8_t foodServed;
    std::vector<boost::shared_ptr<Button>> arrowButtons;
    uint8_t arrowSoundPlayed;
    int32_t devNeedIndex;
    std::vector<NodePtr> micromodNodes;
    boost::shared_ptr<Sprite> coinsWindow;
    boost::shared_ptr<Text> coinsText;
    boost::shared_ptr<Sprite> pointsWindow;
    boost::shared_ptr<Text> pointsText;
    uint32_t lastUpdateTime;
    uint32_t lastPromptTime;
    Vector3<tFixed> viewCentre;
    Vector3<tFixed> viewVelocity;
    float viewAngle;
    float viewDistance;
    uint8_t freshEntry;
    int32_t returnRoom;
    int32_t tutorialStep;
    boost::shared_ptr<Sprite> tutorialPointer;
    boost::shared_ptr<Sprite> tutorialSprite;
    boost::shared_ptr<Billboard> hintSparkle;
    boost::shared_ptr<CharacterController> hintSparkleController;
    NodePtr tutorialCharacter1;
    NodePtr tutorialCharacter2;
    boost::shared_ptr<CharacterController> tutorialController1;
    boost::shared_ptr<CharacterController> tutorialController2;
    boost::shared_ptr<PuppyGod> puppyGod;
    std::vector<boost::shared_ptr<Puppy>> puppies;
    int32_t trickPuppy;
    int32_t drinkingPuppy;
    int32_t eatingPuppy;
    int32_t toyPuppy;
    int32_t mode;
    float frameDelta;
    NodePtr trophyModels[9];
    uint8_t noTrophies;
    NodePtr collectibleModels[3];
    uint8_t noCollectibles;
    NodePtr pictureFrames[10];
    uint8_t noPortraits;
    boost::shared_ptr<TrophyCaseWindow> trophyCaseWindow;
    boost::shared_ptr<CollectiblesCaseWindow> collectiblesCaseWindow;
    boost::shared_ptr<FriendsListWindow> friendsListWindow;
    boost::shared_ptr<TaskWindow> trickWindow;
    boost::shared_ptr<Button> whistleButton;
    boost::shared_ptr<GameLogEvent> gameLogEvent;
    boost::shared_ptr<GameAreaLogEvent> areaLogEvent;
    boost::shared_ptr<ActivityLogEvent> tutorialActivityEvent;

private:
    // One touchable model under parent: a node at position holding the mesh of the
    // file and a geometry-less button sharing the mesh's world bound.
    NodePtr makeProp(const std::string& file, const Vector3<tFixed>& position,
                     void (HouseMenu::*handler)(const UIEventArgs&), int tag);
    // A hidden camera-facing pouring picture of the character.
    boost::shared_ptr<Billboard> makePour(const std::string& character, const std::string& idle,
                                          boost::shared_ptr<CharacterController>& controller,
                                          const Vector3<tFixed>& offset);
    // True while a handler may touch the scene: loaded and not exited.
    bool sceneReady() const;
    // In mode 0: a line has ended but its end is not dispatched yet.  A tutorial
    // action taken now would run the line's end past the next step's line.
    bool tutorialLineEnding();

    // Care helpers (HouseMenuCare.cpp).
    // Puppies the care steps look at: those of the manager's list that were built.
    std::size_t carePuppyCount() const;
    PuppyAIController* brainOf(int index) const;
    // True when a puppy among the manager's list has busy code `code`.
    bool anyPuppyBusy(int32_t code) const;
    // The index whose need clock is lowest (the lower index on ties); -1 for none.
    int neediestPuppy(int need) const;
    // A puppy standing strictly between lo and hi in x (of exactly two) makes way.
    void moveAside(int chosen, int lo, int hi, const Vector3<tFixed>& right, const Vector3<tFixed>& left);
    void serveFood(unsigned int now);
    void countFeeding(unsigned int now);
    void speakFoodLine();
    void endFeeding();
    void serveWater(unsigned int now);
    void countDrink(unsigned int now);
    void endWater();
    void hitToy(unsigned int now);
    void playToySound(const char* name);
    void refuse();
    // The dog picker (step 10 of InitSpots): a tile per puppy slot's breed.
    void buildDogPicker();
    // Starts the door sound; while it plays the doors refuse.
    void playDoorSound(void (HouseMenu::*leave)(const AudioEventArgs&));
    // A door sound is on its way to leaving the house.
    bool leaving = false;

    // Tutorial helpers (HouseMenuTutorial.cpp).
    // Speaks a list with introAudioCallback and stamps lastPromptTime.
    void tutorialSpeak(const std::vector<std::string>& list);
    void tutorialStepRule(unsigned int now);
    // Puppy 0's pending points to the player, with the title window.
    void bankTutorialPoints();
    // A one-point bubble on puppy 0.
    void pushTutorialPoint();
    PuppyAIController* tutorialBrain() const;
    // A command on puppy 0, with a one-point path at (x, y, its own z) when asked.
    void tutorialCommand(int command, float x = 0, float y = 0, bool withPath = false);
    // Puppy 0's mood set, then its brain idled.
    void sadIdle(int moodValue);
    void showSparkleAt(const Vector3<tFixed>& position);
    // The water pour's position moved by (-65, 80, 35).
    Vector3<tFixed> besideTheWater() const;
    // Each of a puppy's eleven need clocks between half and all of its reset time.
    void randomiseNeeds(int index);

    // Buttons (HouseMenuControls.cpp).
    void tutorialButtons(uint32_t held);
    void panFromButtons(uint32_t held, bool tutorial);
    void callNeedBubbles();
    void developerKeys(uint32_t held);
    // Builds one mesh of the file's first model into the node.
    void buildModelInto(const NodePtr& node, const std::string& file);
    // A trophy of the key at a shelf place.
    void placeTrophy(int place, const char* key);
};

} // namespace Tolvane

#endif
