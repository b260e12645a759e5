#ifndef SNORVEL_DIGSPOTSTATE_H
#define SNORVEL_DIGSPOTSTATE_H

#include "Behaviour/PuppyAnimSeqType.h"
#include "Dig/DigSpot.h"
#include "Dig/RewardType.h"
#include "Progress/CollectibleType.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/JSONMapData.h"
#include "Puppy/PuppyDataMap.h"
#include "Shell/SnorvelGameState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <KavoInputTypes.h>
#include <tFixed.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tolvane {

class Puppy;
class PuppyGod;

// The treasure dig: the player's puppy and a friend take turns digging six mounds
// that hide one new collectible, one distracter and four kinds of coins.  A step
// machine over `phase`, advanced by update, speech callbacks, mound touches and
// the digger's arrival.  The player's coins, dig count and end badges are credited
// when the sixth mound has been revealed.
class DigSpotState : public SnorvelGameState {
public:
    DigSpotState();
    explicit DigSpotState(std::string friendName);
    ~DigSpotState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& data) override;

    // Set-up.
    void RandomizeSpots();
    void PlaceSpot(Vector3<tFixed> position, CollectibleType::Type collectible, RewardType::Type reward);
    void InitPuppies();
    // A camera glide; duration in tens of milliseconds.
    void zoomTo(int target, float angle, float distance, Vector3<tFixed> centre, float duration);
    void resetNav(Vector3<tFixed> start, Vector3<tFixed> end);
    // The camera from camCentre, camAngle and camDistance.
    void placeCamera();
    // The glide step run at the end of every update.
    void cameraStep(unsigned int now);
    // True when a and b (16.16, x-y plane) lie closer than `spacing`.
    static bool tooClose(const Vector3<tFixed>& a, const Vector3<tFixed>& b, float spacing);

    // Turns.
    void spotCallback(const UIEventArgs& args);
    void pupMoveCallback(const ObjectPtr object);
    void puppyCallback(const UIEventArgs& args);
    void instrucAudioCallback(const AudioEventArgs& args);
    void promptAudioCallback(const AudioEventArgs& args);
    void rewardAudioCallback(const AudioEventArgs& args);
    void outroFlavorAudioCallback(const AudioEventArgs& args);
    void addReward(RewardType::Type reward, unsigned int now);
    void setNumberText(int value, bool atEnd);
    // The friend's index in the speech tables: 0-9, 10 for any other name.
    int friendIndex() const;
    // The closing list for a coin total (without the clips of the find).
    static void fillTotalSpeech(int total, std::vector<std::string>& list);
    // The overview glide.
    void zoomOut();

    // Tables.
    static const float INIT_X[2];
    static const float INIT_Y[2];
    static const char* const dig_scene[3];
    static const char* const numberFiles[10];
    static const PuppyAnimSeqType sad_anim[4];
    static const PuppyAnimSeqType happy_anim[7];
    static const PuppyAnimSeqType elated_anim[4];
    static const char* const promptSpeech[6];
    static const char* const NPCTurnSpeech[11];
    static const char* const NPCFoundSpeech[11];
    static const char* const numberSpeech[23];
    static const char* const outroFlavorSpeech[5];
    static const float normalLocation[2][3];
    static const float exitLocation[2][3];
    static const char* const MUSIC;
    // The digger's dig chain ("to_dig", "dig_loop", "from_dig").
    static const PuppyAnimSeqType DIG_SEQUENCE = static_cast<PuppyAnimSeqType>(49);

    // Kept for the run (never saved).
    static uint8_t first_act;
    static int last_scene;
    // The digging progress, shared by all digs of a run.
    static float percent;

    NodePtr scene;
    NodePtr spotsNode;
    SpritePtr tensDigit;
    SpritePtr onesDigit;
    JSONMapData nameAudioMap;
    unsigned int lastUpdateTime;
    Vector3<tFixed> camCentre;
    float camAngle;
    float camDistance;
    Vector3<tFixed> zoomFromCentre;
    Vector3<tFixed> zoomToCentre;
    float zoomFromAngle;
    float zoomToAngle;
    float zoomFromDistance;
    float zoomToDistance;
    bool zooming;
    int zoomTarget;
    unsigned int zoomStart;
    unsigned int zoomEnd;
    PuppyDataMap npcPuppyMap;
    std::string friendName;
    // The friend's name as chosen by InitPuppies (friendName or the random pick).
    std::string chosenFriend;
    std::vector<boost::shared_ptr<Puppy>> puppies;
    int turn;
    unsigned int revealStart;
    int spotCount;
    std::vector<DigSpotPtr> spots;
    DigSpotPtr currentSpot;
    boost::shared_ptr<Billboard> itemNode;
    bool itemFlying;
    SpritePtr popUp;
    SpritePtr collectiblePicture;
    bool usedCollectible[CollectibleType::COUNT];
    bool usedReward[RewardType::COUNT];
    bool firstRound;
    CollectibleType::Type foundCollectible;
    int coinTotal;
    std::vector<Vector3<tFixed>> navPath;
    boost::shared_ptr<Billboard> starsNode;
    boost::shared_ptr<CharacterController> starsController;
    int phase;
    float frameTime;
    boost::shared_ptr<PuppyGod> puppyGod;
    std::unique_ptr<GameLogEvent> gameLog;
    std::unique_ptr<GameAreaLogEvent> areaLog;

private:
    void init();
    void startReveal(unsigned int now);
    void speakReveal(unsigned int now);
    void endOfDig();
    void award(int badge);
    SpritePtr sprite(const std::string& name);
};

} // namespace Tolvane

#endif
