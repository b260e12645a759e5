#ifndef SNORVEL_PUPPYNEEDSCONTROLLER_H
#define SNORVEL_PUPPYNEEDSCONTROLLER_H

#include "Behaviour/PuppyNeedsNotification.h"

#include <Tolvane/Foundation/Controller.h>
#include <Tolvane/Foundation/Event.h>
#include <Tolvane/Scene/Billboard.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace Tolvane {

class Camera;
class Node;
class SceneManager;
class SpriteManager;

// A puppy's needs model: eleven clocks of seconds of satisfaction left, kept in the
// player profile's row and written in place.  They run down in wall-clock seconds
// (CKernelKox::WallClockSeconds), care actions refill them, and the brain turns
// the neediest into a mood.
//
// It also shows the need and points bubbles above the puppy's head, one at a time:
// need bubbles for 4 s when an alert queued them (1 s otherwise), points bubbles
// once the puppy is idle, with a sound.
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
    // pending points; false for any other number, and on a node that is not a puppy.
    bool pushPuppyPoints(int points);
    // Queues a bubble for every need whose urgent (else warning) test holds.
    bool pushNeedsNotifications();

    // Bubble queue.  pushAlert adds need id's bubble (0-21) to the queue and makes it
    // due with the alert's 4 s display time; newAlert first drops everything queued.
    // Both return id; an id outside 0-21 is refused (nothing changes).
    PuppyNeedsNotification pushAlert(PuppyNeedsNotification id);
    PuppyNeedsNotification newAlert(PuppyNeedsNotification id);
    // Drops the lowest queued need bubble.
    void popNextNeedsBubble();
    // The lowest queued need id, 22 when none.
    PuppyNeedsNotification getNextNeedsBubble() const;
    // 0 one point queued, else 1 two points queued, else 2.
    int getNextPointsBubble() const;
    void popNextPointsBubble();
    // A bubble is showing or due.
    bool bubbleShowing() const { return bubbleStamp != 0; }

    // Bubble pictures, by need id 0-10, and for one and two points.
    static const std::string needs_sprites[NEED_CLOCK_COUNT];
    static const std::string points_sprites[2];
    static const std::string BUBBLE_FRAME;
    static const char* const POINTS_SOUND;
    static const int BUBBLE_COUNT = NEED_CLOCK_COUNT + 2;
    static const uint32_t ALERT_DISPLAY_TIME = 4000;
    static const uint32_t DISPLAY_TIME = 1000;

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

    // Bubbles: need ids 0-10, then one point (11) and two points (12); hidden
    // billboards under the puppy.
    BillboardPtr bubbles[BUBBLE_COUNT];
    // 0 when no bubble shows or is due; otherwise the time the current bubble's
    // display time counts from.  Writing 0 cancels the display.
    uint32_t bubbleStamp;
    // The queue came from an alert: 4 s display time, and bubblesDoneEvent at its end.
    bool alertMode;
    bool needBubbleFlags[NEED_NONE];
    bool pointsBubbleFlags[2];
    // Raised with the puppy when the last bubble of an alert has gone.
    Event<void, const ObjectPtr> bubblesDoneEvent;

private:
    void updateClocks(uint32_t now);
    void addBubble(SpriteManager& sprites, boost::shared_ptr<Camera> camera, const std::string& picture);
    void updateBubbles(uint32_t now);
    void hideBubbles();
    // firstUpdateTime - 1000, due at once; never 0, which would read as "nothing due".
    uint32_t dueStamp() const;
    void clearBubbleFlags();
    void awardPoints(bool earned, int points);
};

typedef boost::shared_ptr<PuppyNeedsController> PuppyNeedsControllerPtr;

} // namespace Tolvane

#endif
