#ifndef SNORVEL_PUPPYNEEDSCONTROLLER_H
#define SNORVEL_PUPPYNEEDSCONTROLLER_H

#include "Behaviour/PuppyNeedsNotification.h"

#include <Tolvane/Foundation/Controller.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Tolvane {

class Camera;
class Node;
class SceneManager;

// A puppy's needs model: eleven clocks of seconds of satisfaction left, kept in the
// player profile's row and written in place.  They run down in wall-clock seconds
// (CKernelKox::WallClockSeconds), care actions refill them, and the brain turns
// the neediest into a mood.
class PuppyNeedsController : public Controller {
    TOLVANE_RTTI(PuppyNeedsController, Controller)
public:
    // Full time in seconds of each need clock, in need order.
    static const int32_t NEED_RESET_TIME[NEED_CLOCK_COUNT];

    // The full time of need 0-10; 0 for any other id.
    static int32_t getNeedResetTime(PuppyNeedsNotification need);

    // base + trunc(Random::next() / 2147483647.0 * span).
    static int32_t randomShare(int32_t base, int32_t span);

    // clocks: the puppy's row of eleven clocks (not owned); null leaves the model
    // without clocks.
    PuppyNeedsController(Node* node, int32_t* clocks, SceneManager& scenes, boost::shared_ptr<Camera> camera,
                         bool needsEffectMood);
    ~PuppyNeedsController() override;

    // The clocks, then the controller's own step.
    bool update(uint32_t now) override;

    // The need to express now; 22 when none is due.
    PuppyNeedsNotification getPriorityNeed() const;
    // Urgent test for ids 0-10, warning test for 11-21; false for other ids.
    bool checkNeed(int id) const;
    bool isDesperate() const;

    // Care actions; each returns true.
    bool drink(int points);
    bool eat(int points);
    bool bathe();
    bool playToy();
    bool dressUp();
    bool playPet();
    bool visitFriend();
    bool playTrick();
    bool goOut();
    bool dogShow();

    // Puts the puppy to sleep (eyes closed) or wakes it (eyes open, brain busy 10,
    // sleep loop popped, sleep raised to at least 450).
    void rest(bool on);
    // Replaces the clock row; refuses null.
    bool attachClocks(int32_t* row);

    // Queues the points bubble for 1 or 2 points and adds them to the puppy's
    // pending points; false for any other number.
    bool pushPuppyPoints(int points);
    // Queues a bubble for every need whose urgent (else warning) test holds.
    bool pushNeedsNotifications();

    // Thresholds below which a clock is urgent / at warning level; -1 for never.
    static int32_t urgentThreshold(int need);
    static int32_t warningThreshold(int need);

    static const int32_t SLEEP_WAKE_FLOOR = 450;

    int32_t* clocks;
    bool needsEffectMood;
    bool resting;
    int64_t lastSecond;
    uint32_t firstUpdateTime;
    Node* puppyNode; // not owned

    // Bubble queue (shown by the bubble display).
    uint32_t bubbleStamp;
    bool alertMode;
    bool needBubbleFlags[NEED_NONE];
    bool pointsBubbleFlags[2];

private:
    void updateClocks(uint32_t now);
    void clearBubbleFlags();
    void awardPoints(bool earned, int points);
};

typedef boost::shared_ptr<PuppyNeedsController> PuppyNeedsControllerPtr;

} // namespace Tolvane

#endif
