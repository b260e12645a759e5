#ifndef SNORVEL_PUPPYAICONTROLLER_H
#define SNORVEL_PUPPYAICONTROLLER_H

#include "Behaviour/BezierPath.h"
#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyActor.h"
#include "Behaviour/PuppyAnimSeqType.h"
#include "Behaviour/PuppyMoodType.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Behaviour/PuppyNeedsNotification.h"

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Tolvane {

class AudioPlayer;
class Camera;
class PuppyGod;
class SceneManager;

// A puppy's brain: the command queue with optional walk paths, the busy code, walks,
// idling on demand, and the way to the puppy's needs model and mover.
//
// Busy codes: 0 free, 1 held by a scene, 2 eating, 3 drinking, 4 nosing the toy,
// 5 flipping the toy, 6 running, 7 walking, 8 sleeping, 9 being petted, 10 any
// other command or just woken up.
class PuppyAIController : public Controller {
    TOLVANE_RTTI(PuppyAIController, Controller)
public:
    typedef std::vector<Vector3<tFixed>> Path;

    // Base idle per mood.
    static const PuppyAnimSeqType MOOD_IDLE[MOOD_COUNT];
    // The mood's base idle; a mood outside 0-10 counts as happy.
    static PuppyAnimSeqType getIdleForMood(PuppyMoodType mood);

    static const uint32_t DEFAULT_IDLE_DELAY = 2000;
    static const int32_t IDLE_BLEND_RAW = 19660; // 0.3 s

    PuppyAIController(Node* puppy, AudioPlayer* audio);
    ~PuppyAIController() override;

    // Creates the needs model on the clock row, plays it and attaches it to node.
    bool addNeedsController(Node* node, int32_t* clocks, SceneManager& scenes, boost::shared_ptr<Camera> camera,
                            bool needsEffectMood);
    // Creates a Bézier-mode mover (paused), listens to its arrivals and attaches it.
    bool addMoveController(Node* node, BezierPathPtr path, PuppyGod* god);
    // Listens to the puppy body's animation events.
    void setIdleCallback();
    // Loads the clips of the mood-change scene played for notification n (none for
    // notifications without one).
    void addAnimationSeqForMoodChange(PuppyNeedsNotification n);

    // Queues a command; a path (copied) goes with walk and run commands.
    void pushCommand(PuppyAnimSeqType command, const Path* path);
    // The front command, or 73.
    PuppyAnimSeqType getCurCommand() const;
    // Starts a walk now, outside the queue.
    void setPath(Path path, bool takeHeading, bool run);

    // The per-frame step; always false.
    bool update(uint32_t now) override;

    bool isBusy() const;
    bool isIdle() const;
    // Stops whatever the puppy does and returns it to its mood's idle.
    void idle();
    // Ends a walk or run (the first step of idle()).
    void stopMove();
    bool playPet();

    void pupMoveCallback(const ObjectPtr object);
    void animDoneCallback(const PuppyBodyEventArgs& args);

    // Mover forwards (need a mover).
    void setSpeed(tFixed speed);
    void setArrivalRadius(tFixed radius);
    void setTurnRate(tFixed rate);
    void setAngle(tFixed degrees);

    // Care forwards: false without a needs model.
    bool visitFriend();
    bool playTrick();
    bool dressUp();
    bool goOut();
    bool dogShow();
    bool bathe();
    bool playToy();
    bool eat(int points);
    bool drink(int points);

    // Need queries (need a needs model).
    bool isDehydrated() const;
    bool isStarving() const;
    bool isFilthy() const;
    bool isThirsty() const;
    bool isHungry() const;
    bool isDirty() const;
    bool isDesperate() const;
    // The clock of need 0-10; 0 for other ids.
    int32_t getNeedLevel(int id) const;
    // Writes the clock of need 0-10; false (nothing written) for other ids.
    bool setNeed(int id, int32_t seconds);
    void setNeedsEffectMood(bool on);

    // Bubble forwards.  bubbleShowing is false without a needs model; the others
    // need one (pushAlert and newAlert return the id they were given).
    bool bubbleShowing() const;
    PuppyNeedsNotification pushAlert(PuppyNeedsNotification id);
    PuppyNeedsNotification newAlert(PuppyNeedsNotification id);
    void popNextNeedsBubble();
    PuppyNeedsNotification getNextNeedsBubble() const;
    bool pushNeedsNotifications();

    // The mood taken on when a need becomes the priority, by need id 0-22.
    static const PuppyMoodType MOOD_FOR_NEED[NEED_NONE + 1];
    // The mood-change scene of a need id; ANIM_NONE for ids without one.
    static PuppyAnimSeqType getMoodChangeScene(int need);
    // The speech of a mood change: the need's line for one puppy or for several,
    // then, the first time for needs 0-10, half a second of silence and the
    // explanation.
    void playAudioForMoodChange(PuppyNeedsNotification need);
    // Queues the need's mood-change scene.
    void pushAnimationSeqForMoodChange(PuppyNeedsNotification need);

    // The five sleep lines, one picked at random for needs 2 and 13.
    static const std::string SLEEP_LINES[5];
    // Sleeping ends once the sleep clock is above three quarters of its full time.
    static int32_t wakeLevel();

    AudioPlayer* audio; // not owned
    Node* puppyNode;    // not owned
    PuppyNeedsControllerPtr needs;
    MoveControllerPtr mover;
    uint32_t idleDelay;
    uint32_t idleStamp;
    int32_t busy;
    PuppyMoodType mood;
    PuppyNeedsNotification currentNeed;
    bool randomIdlesEnabled;
    int32_t puppyCount;
    std::deque<PuppyAnimSeqType> commands;
    std::deque<Path> paths;
    uint32_t lastUpdateTime;

protected:
    PuppyActor* puppy() const { return typeCast<PuppyActor>(puppyNode); }
    // Steps of the update that belong to the mood half of the brain.
    void moodStep(uint32_t now);
    void randomIdleStep(uint32_t now);
    void sleepStep(uint32_t now);
    void startCommand();
    // Pops every animation, then plays the mood's idle forever.
    void playMoodIdle(PuppyActor& puppy, PuppyAnimSeqType idle);
    bool hasMover(const char* operation) const;
    bool hasNeeds(const char* operation) const;
    uint32_t randomSecondBefore(uint32_t time) const;

private:
    Event<void, const ObjectPtr>::DelegatePtr arrivalDelegate; // our handler on the mover
};

typedef boost::shared_ptr<PuppyAIController> PuppyAIControllerPtr;

} // namespace Tolvane

#endif
