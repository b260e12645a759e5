#ifndef SNORVEL_DOGSHOWSTATE_STAGE2_H
#define SNORVEL_DOGSHOWSTATE_STAGE2_H

#include "Behaviour/PuppyAnimSeqType.h"
#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Zuq {
class CJSonFile;
}

namespace Quendral {
namespace Kavo {
struct tButtonData2;
}
} // namespace Quendral

namespace Tolvane {

class Button;
class Character;
class DogShowState;
class GameAreaLogEvent;
class GameLogEvent;
class InventoryItem;
class Node;
class Puppy;
class Sprite;
class StoreWindow;

// The dog show's dress-up round (round 1).  The child hears a requirement drawn for
// the player's dress-up level, dresses the puppy from the shirts, glasses and hats
// windows (opened by touching the clothes rack and the two stands), presses OK and
// is judged with one to three stars, which go to the sequencer.
//
// Steps: 0 introduction, 1 dressing, 2 judging, 3 leaving.  The requirement data,
// the judging rule and the level counter live in DogShowState_Stage2Judging.cpp.
class DogShowState_Stage2 : public SnorvelGameState {
public:
    // Item pools by category, in drawing order.
    enum Pool { SHIRTS = 0, HATS = 1, GLASSES = 2, POOL_COUNT = 3 };
    typedef std::array<std::vector<std::string>, POOL_COUNT> ItemPools;

    static const int COLOR_TAG_COUNT = 10;
    static const int SPECIFIC_TAG_COUNT = 32;
    static const int TRY_ON_IDLE_COUNT = 9;

    static const char* const ITEM_COLOR_TAG[COLOR_TAG_COUNT];
    static const char* const ITEM_SPECIFIC_TAG[SPECIFIC_TAG_COUNT];
    // By count 1-3.
    static const char* const ITEM_NUM[3];
    static const char* const SP_NUM_ITEMS[3];
    // By stars 1-3.
    static const char* const SP_NUM_STARS[3];
    static const char* const SP_APPLAUSE[3];
    static const char* const SP_MAJ_ENCOURAGE[5];
    static const char* const SP_MED_ENCOURAGE[3];
    static const char* const SP_MIN_ENCOURAGE[3];
    static const PuppyAnimSeqType TRY_ON_CLOTHES_IDLES[TRY_ON_IDLE_COUNT];
    // The last encouragement index per star count (index 0 for 1 star); kept for the
    // program's lifetime.
    static int last_rand[3];
    // True until the first item window of the program run is opened.
    static bool first_window_act;

    explicit DogShowState_Stage2(DogShowState& show);
    ~DogShowState_Stage2() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void setupLoadingScreen(boost::shared_ptr<Node> node) override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    // ---- requirement sets and judging ----
    // Draws the requirement for `level` and reads its file from the title folder.
    void initRequirements();
    // Takes the last entry of "list" named as the drawn requirement.
    void loadDataSet(const Zuq::CJSonFile& file);
    // Appends names drawn from the pools (shirts, hats, glasses) to `out`, removing
    // them from the pools: with onePerPool first one from each non-empty pool, then
    // from what is left until `out` holds `count` names or nothing is left.
    static void createRandomSubset(std::vector<std::string>& out, ItemPools& pools, const int& count,
                                   const bool& onePerPool);
    // The three "remove" names, the correct names, then the wrong names.
    static void createMasterItemList(std::vector<std::string>& master, const std::vector<std::string>& correct,
                                     const std::vector<std::string>& wrong);
    // Appends the spoken instruction for `level`.
    void createHintSpeechList(std::vector<std::string>& list) const;
    // Sets stars, passed and feedbackSpeech and reports the stars for round 1.
    void judgeOutfit();
    bool isWearingRequiredItem() const;
    int calcNumWornItems() const;
    bool isWearingNumRequiredItems() const;
    // The encouragement clip for `stars` ("" for another count).
    std::string getApplauseSpeech();
    // The first step of judging: outfits judged, badges, judgeOutfit, level and counter.
    void judgeRound();
    // The result announcement spoken after the stars show.
    std::vector<std::string> buildResultAnnouncement();

    // ---- step machine ----
    void updateIntro();
    void updateDressup();
    void updateJudging();
    void startWindowIntro();
    void onWindowExit();
    void playTryOnIdleAnim();

    void onOkPressed(const UIEventArgs& args);
    void clothesCallback(const UIEventArgs& args);
    void glassesCallback(const UIEventArgs& args);
    void hatsCallback(const UIEventArgs& args);

    void shirtsItemSelectedCallback(const InventoryItem* item);
    void glassesItemSelectedCallback(const InventoryItem* item);
    void hatsItemSelectedCallback(const InventoryItem* item);
    void shirtsRemovedCallback(const InventoryItem* item);
    void glassesRemovedCallback(const InventoryItem* item);
    void hatsRemovedCallback(const InventoryItem* item);
    void shirtsDoneCallback(const InventoryItem* item);
    void glassesDoneCallback(const InventoryItem* item);
    void hatsDoneCallback(const InventoryItem* item);
    void shirtsExitCallback(const InventoryItem* item);
    void glassesExitCallback(const InventoryItem* item);
    void hatsExitCallback(const InventoryItem* item);

    void speechDoneCallback(const AudioEventArgs& args);
    void introDoneCallback(const AudioEventArgs& args);
    void windowIntroAudioCallback(const AudioEventArgs& args);
    void blinkButtonCompleteCallback(const AudioEventArgs& args);

    DogShowState& dogShow;
    int32_t currentState;
    int32_t subStep;
    uint32_t stateTime;
    uint32_t currentTime;
    bool speechPlaying;
    boost::shared_ptr<Button> okButton;
    boost::shared_ptr<Button> okGrayButton;
    boost::shared_ptr<Puppy> puppy;
    boost::shared_ptr<StoreWindow> shirtsWindow;
    boost::shared_ptr<StoreWindow> glassesWindow;
    boost::shared_ptr<StoreWindow> hatsWindow;
    boost::shared_ptr<Character> standSparkles[3];
    boost::shared_ptr<Character> okSparkle;
    boost::shared_ptr<Node> starPanel;
    boost::shared_ptr<Sprite> starSprites[3];
    int stars;
    std::string feedbackSpeech;
    int level;
    int numRequiredItems;
    int colorTagIndex;
    int specificTagIndex;
    bool passed;
    std::string wornShirt;
    std::string wornHat;
    std::string wornGlasses;
    bool okPressed;
    std::string requirementSpeech;
    ItemPools correctPools;
    ItemPools wrongPools;
    std::vector<std::string> correctItems;
    std::vector<std::string> wrongItems;
    std::vector<std::string> masterItemList;
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> gameAreaLog;

private:
    void setStep(int32_t step);
    void setSubStep(int32_t step);
    // Opens `window` over the room (dressing step only).
    void openWindow(const boost::shared_ptr<StoreWindow>& window);
    // Speaks the count of worn items after a confirmation (not at level 1).
    void speakWornCount();
    // Plays "sparkles" once on a sparkle character, when it exists.
    static void playSparkle(const boost::shared_ptr<Character>& sparkle);
};

} // namespace Tolvane

#endif
