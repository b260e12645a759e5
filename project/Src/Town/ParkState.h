#ifndef SNORVEL_PARKSTATE_H
#define SNORVEL_PARKSTATE_H

#include "Behaviour/PuppyFetchController.h"
#include "Behaviour/ThrowableObject.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/JSONMapData.h"
#include "Shell/SnorvelGameState.h"
#include "Windows/TaskWindow.h"
#include "Windows/TrickNames.h"

#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/DeformMeshController.h>
#include <Tolvane/UI/Button.h>
#include <Tolvane/UI/UIEventArgs.h>

#include <KavoInputTypes.h>
#include <tFixed.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {

class AIController;
class Billboard;
class EventController;
class MoveController;
class Puppy;
class PuppyGod;
class WaypointMap;

// The dog park: the player's puppy and up to two friend puppies wander between
// nine waypoints; the child throws the red ball for a fetch, blows the whistle to
// call the puppies to the front and picks a trick that the friends cheer; the
// exit sign leads back to the map.
//
// load() runs on the loading thread; everything else on the main thread, driven by
// input, controller and animation events.
class ParkState : public SnorvelGameState {
public:
    ParkState();
    ~ParkState() override;

    void enter() override;
    void load() override;
    void update(unsigned int now) override;
    void begin() override;
    void exit() override;
    void processTouchEvent(const Quendral::Kavo::tTouchData& touch) override;
    void processButtonEvent(const Quendral::Kavo::tButtonData2& buttons) override;

    void exitSignCallback(const UIEventArgs& args);
    void exitSignAudioCallback(const AudioEventArgs& args);
    void playFirstActivationIntro();
    void playSubsequentActivationIntro();

    // Fetch, whistle and tricks.
    void thrownObjectCallback(const ThrowableObject::ThrowableEventArgs& args);
    void fetchCallback(const PuppyFetchController::FetchEventArgs& args);
    void whistleCallback(const UIEventArgs& args);
    void playerPuppyMoveCallback1(const ObjectPtr object);
    void playerPuppyMoveCallback2(const ObjectPtr object);
    void npcPuppyMoveCallback(const ObjectPtr object);
    void trickMenuCallback(const TrickNames::Type trick);
    void performTrickCallback(const DeformMeshController::DeformMeshEventArgs& args);
    void npcCheerCallback(const DeformMeshController::DeformMeshEventArgs& args);
    void puppyPointTimerCallback(VOID);

    // The waypoint graph load() builds (its own copy, for the wandering controllers).
    static boost::shared_ptr<WaypointMap> makeWaypointMap();

    // Per run, never saved.
    static uint8_t firstActivation;
    static uint8_t firstActivationOfTrickPerformingActivity;

    // Files, places and values.
    static const char* const ENVIRONMENT_MODEL;
    static const char* const EXIT_SIGN_MODEL;
    static const char* const BALL_MODEL;
    static const char* const FRIEND_LOOKS;
    // The friends' look list under the title folder (FRIEND_LOOKS; tests point it elsewhere).
    static std::string friendLooksFile;
    static const char* const NAME_AUDIO;
    static const char* const MUSIC;
    static const char* const AMBIENCE;
    static const char* const BALL_OBSTACLE;
    static const char* const WANDER_CLIPS[10];
    static const float WAYPOINTS[9][2];
    static const int LINKS[12][2];
    static const Vector3<tFixed> BALL_HOME;
    static const Vector3<tFixed> FIRST_STOP;
    static const Vector3<tFixed> FRONT_SPOT;
    static const Vector3<tFixed> FRONT_LOOK_AT;
    static const Vector3<tFixed> FRIEND_SPOTS[2];
    static const Vector3<tFixed> CAMERA_EYE;
    static const Vector3<tFixed> CAMERA_TARGET;
    static const int32_t BALL_RADIUS = 15;
    static const int32_t RUN_SPEED = 100;
    static const int32_t BLEND_RAW = 0x3333; // 0.2 s
    static const int32_t POINT_EVERY = 5;
    static const uint32_t BUBBLE_PERIOD = 1000;
    static const int CHEER_SEQUENCE = 54;

    // Members in the order of the park's description.
    uint8_t puppyInPosition;
    int32_t fetchCount;
    uint8_t ballObstaclePending;
    boost::shared_ptr<Puppy> playerPuppy;
    std::vector<boost::shared_ptr<Puppy>> npcPuppies;
    boost::shared_ptr<AIController> playerAI;
    std::vector<boost::shared_ptr<AIController>> npcAIs;
    boost::shared_ptr<MoveController> playerMover;
    ButtonPtr whistleButton;
    TaskWindowPtr trickWindow;
    ThrowableObjectPtr ball;
    boost::shared_ptr<Billboard> pointsBubble;
    boost::shared_ptr<EventController> pointsBubbleTimer;
    std::string friendName;
    JSONMapData puppyNameAudio;
    boost::shared_ptr<PuppyGod> puppyGod;
    boost::shared_ptr<GameLogEvent> gameLog;
    boost::shared_ptr<GameAreaLogEvent> areaLog;
    // Kept for input tests and to take our handler off it; the park needs no other use.
    ButtonPtr exitSign;

private:
    // The puppy's own wandering controller, attached again (unless it still is)
    // in the wander state and started.
    void backToWandering(Puppy& puppy, const boost::shared_ptr<AIController>& ai);
    // Drops every subscriber of the puppy's body-mesh animation event.
    static void clearAnimationEvent(Puppy& puppy);
    static Event<void, const DeformMeshController::DeformMeshEventArgs&>* bodyEvent(Puppy* puppy);
    void setPlayActive(bool on);
    void releaseEveryone();
    void awardBadge(int badge);
    void pushLoop(Puppy& puppy, const char* clip, tFixed blend);
};

} // namespace Tolvane

#endif
