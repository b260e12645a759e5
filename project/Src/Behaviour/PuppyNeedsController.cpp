/*
 * Keeps a puppy's eleven need clocks, stored in an external row written in place, and the thought
 * bubbles above its head. Each update first drains the clocks by the wall-clock seconds passed,
 * then advances the bubbles if the base Controller step succeeds. Care actions refill single
 * clocks and may queue a points bubble; getPriorityNeed, checkNeed and pushNeedsNotifications read
 * the clocks against per-need thresholds. Bubbles queue as flags, and bubbleStamp both times the
 * bubble showing and, when set through dueStamp, tells updateBubbles to show the next one.
 */
#include "Behaviour/PuppyNeedsController.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyActor.h"

#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/SceneManager.h>
#include <Tolvane/Scene/Sprite.h>

#include <CKernelKox.h>

#include <limits>

namespace Tolvane {

// Indexed by need id. The urgent and warning tests are mostly quarters and halves of these, e.g.
// thirst 450 and 900.
const int32_t PuppyNeedsController::NEED_RESET_TIME[NEED_CLOCK_COUNT] = {1800, 1200, 900,  9600, 1800, 600,
                                                                         900,  1800, 1800, 1800, 1200};

// Created in this order, so bubble slot i shows need i.
const std::string PuppyNeedsController::needs_sprites[NEED_CLOCK_COUNT] = {"shared/thirsty.png",
                                                                           "shared/hungry.png",
                                                                           "shared/sleepy.png",
                                                                           "shared/dirty.png",
                                                                           "shared/dogshow.png",
                                                                           "shared/love.png",
                                                                           "shared/outside.png",
                                                                           "shared/dressup.png",
                                                                           "shared/toy.png",
                                                                           "shared/trick.png",
                                                                           "shared/wants_to_visit_a_friend.png"};
// These take bubble slots 11 and 12, after the eleven need bubbles.
const std::string PuppyNeedsController::points_sprites[2] = {"shared/points_1.png", "shared/points_2.png"};
const std::string PuppyNeedsController::BUBBLE_FRAME = "shared/single_bubble.png";
const char* const PuppyNeedsController::POINTS_SOUND = "PuppyPoint_Sfx.wav";

namespace {

bool isAlertId(int id)
{
    // Accepts urgent ids 0-10 and warning ids 11-21; NEED_NONE and negatives are refused.
    return id >= 0 && id < NEED_NONE;
}

int32_t saturate(int64_t v)
{
    // Clamps to the int32 range, since sleep grows without a cap while resting and goOut subtracts
    // with no floor.
    if (v > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

} // namespace

int32_t PuppyNeedsController::getNeedResetTime(PuppyNeedsNotification need)
{
    if (need < 0 || need >= NEED_CLOCK_COUNT) {
        return 0;
    }
    return NEED_RESET_TIME[need];
}

int32_t PuppyNeedsController::randomShare(int32_t base, int32_t span)
{
    // For Random::next between 0 and 2147483647, r runs 0 to 1, so randomShare(900, 900) gives 900
    // to 1800, and r = 0.5 gives 1350.
    const double r = static_cast<double>(Random::next()) / 2147483647.0;
    return base + static_cast<int32_t>(r * span);
}

int32_t PuppyNeedsController::urgentThreshold(int need)
{
    switch (need) {
    case NEED_SLEEPY:
        // Sleep is never urgent.
        return -1;
    case NEED_VISIT_FRIEND:
        // Equal to the default quarter of 1200.
        return 300;
    default:
        return need >= 0 && need < NEED_CLOCK_COUNT ? NEED_RESET_TIME[need] / 4 : -1;
    }
}

int32_t PuppyNeedsController::warningThreshold(int need)
{
    switch (need) {
    case NEED_THIRSTY:
    case NEED_HUNGRY:
    case NEED_DIRTY:
        // Thirst 900, hunger 600, dirt 4800.
        return NEED_RESET_TIME[need] / 2;
    case NEED_LOVE:
        return 300;
    case NEED_VISIT_FRIEND:
        return 600;
    default:
        // For these needs warning equals urgent, so the warning branch in pushNeedsNotifications
        // never fires for them; for sleep it stays -1.
        return urgentThreshold(need);
    }
}

PuppyNeedsController::PuppyNeedsController(Node* node, int32_t* row, SceneManager& scenes,
                                           boost::shared_ptr<Camera> camera, bool effectMood)
    : clocks(row), needsEffectMood(effectMood), resting(false), lastSecond(0), firstUpdateTime(0), puppyNode(node),
      bubbleStamp(0), alertMode(false)
{
    // Adds all 13 bubbles in order, then resets the stamp and flags so nothing is due yet.
    repeatType = RepeatType::WRAP;
    for (const std::string& picture : needs_sprites) {
        addBubble(scenes, camera, picture);
    }
    for (const std::string& picture : points_sprites) {
        addBubble(scenes, camera, picture);
    }
    bubbleStamp = 0;
    clearBubbleFlags();
}

// Billboard -> node scaled by 0.5 -> frame, then the picture in front of it;
// hung above the puppy's head, hidden.
void PuppyNeedsController::addBubble(SpriteManager& sprites, boost::shared_ptr<Camera> camera,
                                     const std::string& picture)
{
    // Takes the first empty slot, so slots fill in call order; a call after all 13 are filled adds
    // nothing.
    int slot = 0;
    while (slot < BUBBLE_COUNT && bubbles[slot]) {
        ++slot;
    }
    if (slot == BUBBLE_COUNT) {
        return;
    }
    BillboardPtr billboard(new Billboard(camera));
    NodePtr scale(new Node());
    scale->setUniformScale(tFixed(0.5f));
    billboard->addChild(scale);
    scale->addChild(sprites.getSprite(BUBBLE_FRAME, PixelFormat::RGBA4444));
    SpritePtr image = sprites.getSprite(picture, PixelFormat::RGBA4444);
    image->movePosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)));
    scale->addChild(image);
    // Without a node the billboard is still stored, just not attached.
    if (puppyNode != nullptr) {
        puppyNode->addChild(billboard);
    }
    billboard->movePosition(Vector3<tFixed>(tFixed(-20), tFixed(0), tFixed(45)));
    // Hidden; updateBubbles switches a bubble to NEVER to show it.
    billboard->cullMode = CullingMode::ALWAYS;
    bubbles[slot] = billboard;
    bubbleStamp = 0;
}

PuppyNeedsController::~PuppyNeedsController() {}

void PuppyNeedsController::clearBubbleFlags()
{
    // Empties the queue but leaves bubbleStamp, so a bubble already showing keeps its time.
    for (bool& f : needBubbleFlags) {
        f = false;
    }
    pointsBubbleFlags[0] = false;
    pointsBubbleFlags[1] = false;
}

bool PuppyNeedsController::update(uint32_t now)
{
    // Clocks advance even when the base step fails; only the bubbles depend on it.
    updateClocks(now);
    if (!Controller::update(now)) {
        return false;
    }
    updateBubbles(now);
    return true;
}

uint32_t PuppyNeedsController::dueStamp() const
{
    const uint32_t stamp = firstUpdateTime - 1000;
    // Example: firstUpdateTime 1000 gives 0, replaced by 0xFFFFFFFF; at now = 1000 the unsigned
    // difference now - stamp wraps to 1001.
    return stamp == 0 ? 0xFFFFFFFFu : stamp;
}

void PuppyNeedsController::hideBubbles()
{
    for (const BillboardPtr& bubble : bubbles) {
        if (bubble) {
            bubble->cullMode = CullingMode::ALWAYS;
        }
    }
}

void PuppyNeedsController::updateBubbles(uint32_t now)
{
    PuppyActor* puppy = typeCast<PuppyActor>(puppyNode);
    if (bubbleStamp == 0) {
        // Points bubbles wait for an idle puppy; need bubbles are made due by their queue operation.
        if (puppy != nullptr && puppy->aiController && puppy->aiController->isIdle() &&
            (pointsBubbleFlags[0] || pointsBubbleFlags[1])) {
            // A points bubble becomes due only once the puppy's controller is idle; until then
            // bubbleStamp stays 0 and the step ends.
            bubbleStamp = dueStamp();
        }
        if (bubbleStamp == 0) {
            return;
        }
    }
    const uint32_t displayTime = alertMode ? ALERT_DISPLAY_TIME : DISPLAY_TIME;
    // Unsigned subtraction keeps working across a wrap of now.
    if (now - bubbleStamp <= displayTime) {
        return;
    }
    // Everything is hidden first, so at most one bubble shows.
    hideBubbles();
    // Lowest flagged id first, so urgent ids 0-10 show before warnings 11-21.
    const PuppyNeedsNotification next = getNextNeedsBubble();
    if (next != NEED_NONE) {
        // Maps a warning id onto its need's bubble, e.g. 12 (hunger warning) to slot 1.
        const BillboardPtr& bubble = bubbles[next % NEED_CLOCK_COUNT];
        if (bubble) {
            bubble->cullMode = CullingMode::NEVER;
        }
        needBubbleFlags[next] = false;
        bubbleStamp = now;
        return;
    }
    if (pointsBubbleFlags[0] || pointsBubbleFlags[1]) {
        // The one-point bubble goes before the two-point one.
        const int which = pointsBubbleFlags[0] ? 0 : 1;
        const BillboardPtr& bubble = bubbles[NEED_CLOCK_COUNT + which];
        if (bubble) {
            bubble->cullMode = CullingMode::NEVER;
        }
        pointsBubbleFlags[which] = false;
        bubbleStamp = now;
        if (puppy != nullptr && puppy->aiController && puppy->aiController->audio != nullptr) {
            puppy->aiController->audio->playWav(POINTS_SOUND, false);
        }
        return;
    }
    // Queue empty: the display ends, and an alert queue reports its end.
    bubbleStamp = 0;
    if (alertMode) {
        // The puppy as a shared pointer; empty when no shared pointer owns it.
        ObjectPtr owner = object != nullptr ? object->weak_from_this().lock() : ObjectPtr();
        bubblesDoneEvent(owner);
    }
}

PuppyNeedsNotification PuppyNeedsController::pushAlert(PuppyNeedsNotification id)
{
    if (!isAlertId(id)) {
        return id;
    }
    // Alert mode covers the whole queue, including flags queued earlier; the stamp is replaced
    // even if a bubble is showing.
    alertMode = true;
    needBubbleFlags[id] = true;
    bubbleStamp = dueStamp();
    return id;
}

PuppyNeedsNotification PuppyNeedsController::newAlert(PuppyNeedsNotification id)
{
    if (!isAlertId(id)) {
        return id;
    }
    // Drops points flags as well as need flags.
    clearBubbleFlags();
    return pushAlert(id);
}

void PuppyNeedsController::popNextNeedsBubble()
{
    const PuppyNeedsNotification next = getNextNeedsBubble();
    if (next != NEED_NONE) {
        // Drops the bubble without showing it and leaves bubbleStamp alone.
        needBubbleFlags[next] = false;
    }
}

PuppyNeedsNotification PuppyNeedsController::getNextNeedsBubble() const
{
    for (int id = 0; id < NEED_NONE; ++id) {
        if (needBubbleFlags[id]) {
            return static_cast<PuppyNeedsNotification>(id);
        }
    }
    return NEED_NONE;
}

int PuppyNeedsController::getNextPointsBubble() const
{
    if (pointsBubbleFlags[0]) {
        return 0;
    }
    // 2 means none is queued.
    return pointsBubbleFlags[1] ? 1 : 2;
}

void PuppyNeedsController::popNextPointsBubble()
{
    if (pointsBubbleFlags[0]) {
        pointsBubbleFlags[0] = false;
    } else {
        // With neither flag set this clears an already false flag, so nothing changes.
        pointsBubbleFlags[1] = false;
    }
}

void PuppyNeedsController::updateClocks(uint32_t now)
{
    const int64_t second = Quendral::Kavo::CKernelKox::WallClockSeconds();
    // lastSecond 0 marks the first call: it records the time and drains nothing.
    if (lastSecond == 0) {
        lastSecond = second;
    }
    if (firstUpdateTime == 0) {
        firstUpdateTime = now;
    }
    if (second == lastSecond) {
        return;
    }
    // Whole seconds since the last change; after a long gap e can be large.
    const int64_t e = second - lastSecond;
    lastSecond = second;
    // lastSecond still advances, so seconds passed without a row are not replayed after
    // attachClocks.
    if (clocks == nullptr) {
        return;
    }
    for (int need = 0; need < NEED_CLOCK_COUNT; ++need) {
        int64_t clock = clocks[need];
        switch (need) {
        case NEED_THIRSTY:
        case NEED_HUNGRY:
        case NEED_OUTSIDE:
            // Thirst, hunger and outside drain 1 per second and stop at 0.
            clock -= e;
            if (clock < 0) {
                clock = 0;
            }
            break;
        case NEED_SLEEPY:
            // Sleep drains 1 per second awake and refills 10 per second resting, e.g. 30 s asleep
            // adds 300.
            clock += resting ? 10 * e : -e;
            if (clock < 0) {
                clock = 0;
            }
            break;
        case NEED_DIRTY:
            // Dirt never drains with time; only bathe and goOut change it.
            break;
        default: {
            clock -= e;
            if (clock < 0) {
                const int32_t full = NEED_RESET_TIME[need];
                // The other wants wrap rather than stick at 0: toy refills to 450 + r * 1350,
                // between 450 and 1800.
                clock = randomShare(full / 4, 3 * full / 4);
            }
            break;
        }
        }
        // Written back on every second passed.
        clocks[need] = saturate(clock);
    }
}

PuppyNeedsNotification PuppyNeedsController::getPriorityNeed() const
{
    if (clocks == nullptr) {
        return NEED_NONE;
    }
    // Lowest clock below the threshold wins; on equal clocks the lower id.
    auto pick = [this](const int* ids, int count, bool warning) {
        int best = -1;
        for (int i = 0; i < count; ++i) {
            const int need = ids[i];
            const int32_t limit = warning ? NEED_RESET_TIME[need] / 2 : NEED_RESET_TIME[need] / 4;
            // Uses quarter/half of the reset time directly, not urgentThreshold, and sleep is in
            // no list. Example: thirst 400 (<450) and hunger 200 (<300) are both urgent; hunger
            // has the lower clock and wins.
            if (clocks[need] < limit && (best < 0 || clocks[need] < clocks[best])) {
                best = need;
            }
        }
        return best;
    };
    static const int basic[] = {NEED_THIRSTY, NEED_HUNGRY, NEED_DIRTY};
    // Dog show through visit friend.
    static const int wants[] = {4, 5, 6, 7, 8, 9, 10};
    static const int warn[] = {NEED_THIRSTY, NEED_HUNGRY};
    int need = pick(basic, 3, false);
    if (need >= 0) {
        return static_cast<PuppyNeedsNotification>(need);
    }
    need = pick(wants, 7, false);
    if (need >= 0) {
        return static_cast<PuppyNeedsNotification>(need);
    }
    need = pick(warn, 2, true);
    if (need >= 0) {
        // A warning returns need + 11, e.g. thirst at 800 gives 11.
        return static_cast<PuppyNeedsNotification>(need + NEED_WARNING_FIRST);
    }
    return NEED_NONE;
}

bool PuppyNeedsController::checkNeed(int id) const
{
    if (clocks == nullptr || id < 0 || id > NEED_WARNING_LAST) {
        return false;
    }
    // Warning ids map back to their clock, e.g. 14 to dirt, tested against 4800.
    const int need = id < NEED_CLOCK_COUNT ? id : id - NEED_WARNING_FIRST;
    const int32_t limit = id < NEED_CLOCK_COUNT ? urgentThreshold(need) : warningThreshold(need);
    // A limit of -1 never holds.
    return limit >= 0 && clocks[need] < limit;
}

bool PuppyNeedsController::isDesperate() const
{
    for (int need = 0; need < NEED_CLOCK_COUNT; ++need) {
        if (checkNeed(need)) {
            return true;
        }
    }
    return false;
}

void PuppyNeedsController::awardPoints(bool earned, int points)
{
    if (earned) {
        // pushPuppyPoints clears the bubble queue and leaves alert mode.
        pushPuppyPoints(points);
    }
}

bool PuppyNeedsController::drink(int points)
{
    if (clocks != nullptr) {
        // Refills to 900-1800 whatever the clock was; only 1 or 2 points are accepted downstream.
        clocks[NEED_THIRSTY] = randomShare(900, 900);
        awardPoints(points != 0, points);
    }
    return true;
}

bool PuppyNeedsController::eat(int points)
{
    if (clocks != nullptr) {
        clocks[NEED_HUNGRY] = randomShare(600, 600);
        awardPoints(points != 0, points);
    }
    return true;
}

bool PuppyNeedsController::bathe()
{
    if (clocks != nullptr) {
        // Points only when dirt is below its 4800 warning; then the clock is set to full.
        const bool earned = clocks[NEED_DIRTY] < 4800;
        clocks[NEED_DIRTY] = 9600;
        awardPoints(earned, 1);
    }
    return true;
}

bool PuppyNeedsController::playToy()
{
    if (clocks != nullptr) {
        // Points only below 450, the toy's urgent quarter.
        const bool earned = clocks[NEED_TOY] < 450;
        clocks[NEED_TOY] = 1800;
        awardPoints(earned, 1);
    }
    return true;
}

bool PuppyNeedsController::dressUp()
{
    if (clocks != nullptr) {
        // Points only below 900, half of the full 1800.
        const bool earned = clocks[NEED_DRESS_UP] < 900;
        clocks[NEED_DRESS_UP] = randomShare(900, 900);
        awardPoints(earned, 1);
    }
    return true;
}

bool PuppyNeedsController::playPet()
{
    if (clocks != nullptr) {
        // Points only below 150, a quarter of 600.
        const bool earned = clocks[NEED_LOVE] < 150;
        clocks[NEED_LOVE] = randomShare(300, 300);
        awardPoints(earned, 1);
    }
    return true;
}

bool PuppyNeedsController::visitFriend()
{
    if (clocks != nullptr) {
        // Visiting and tricks refill without points.
        clocks[NEED_VISIT_FRIEND] = randomShare(600, 600);
    }
    return true;
}

bool PuppyNeedsController::playTrick()
{
    if (clocks != nullptr) {
        clocks[NEED_TRICK] = randomShare(900, 900);
    }
    return true;
}

bool PuppyNeedsController::goOut()
{
    if (clocks != nullptr) {
        // An outing makes the puppy dirtier by 1440 with no floor at 0.
        clocks[NEED_DIRTY] = saturate(static_cast<int64_t>(clocks[NEED_DIRTY]) - 1440);
        clocks[NEED_OUTSIDE] = randomShare(450, 450);
    }
    return true;
}

bool PuppyNeedsController::dogShow()
{
    if (clocks != nullptr) {
        // A negative result is raised to 0 by updateClocks when the next second passes.
        clocks[NEED_SLEEPY] = saturate(static_cast<int64_t>(clocks[NEED_SLEEPY]) - 67);
        clocks[NEED_DOG_SHOW] = randomShare(900, 900);
    }
    return true;
}

void PuppyNeedsController::rest(bool on)
{
    PuppyActor* puppy = typeCast<PuppyActor>(puppyNode);
    if (puppy != nullptr) {
        if (on) {
            puppy->closeEyes(true);
        } else {
            puppy->closeEyes(false);
            if (puppy->aiController) {
                // Eyes open, the brain is made busy, and the top clip is popped before sleep is
                // floored at SLEEP_WAKE_FLOOR.
                puppy->aiController->busy = 10;
            }
            puppy->popAnimation();
            if (clocks != nullptr && clocks[NEED_SLEEPY] < SLEEP_WAKE_FLOOR) {
                clocks[NEED_SLEEPY] = SLEEP_WAKE_FLOOR;
            }
        }
    }
    // Set even when the node is not a puppy, so clocks refill while resting.
    resting = on;
}

bool PuppyNeedsController::attachClocks(int32_t* row)
{
    if (row == nullptr) {
        // The old row is kept.
        return false;
    }
    clocks = row;
    return true;
}

bool PuppyNeedsController::pushPuppyPoints(int points)
{
    PuppyActor* puppy = typeCast<PuppyActor>(puppyNode);
    if ((points != 1 && points != 2) || puppy == nullptr) {
        return false;
    }
    // Points replace any queued needs and end alert mode; no stamp is set, so updateBubbles shows
    // them once the puppy is idle.
    alertMode = false;
    clearBubbleFlags();
    pointsBubbleFlags[points - 1] = true;
    puppy->pendingPoints += points;
    return true;
}

bool PuppyNeedsController::pushNeedsNotifications()
{
    alertMode = false;
    clearBubbleFlags();
    bool any = false;
    // Each need queues its urgent id or else its warning id, never both, e.g. thirst at 700 fails
    // 450 but passes 900 and queues 11.
    for (int need = 0; need < NEED_CLOCK_COUNT; ++need) {
        if (checkNeed(need)) {
            needBubbleFlags[need] = true;
            any = true;
        } else if (checkNeed(need + NEED_WARNING_FIRST)) {
            needBubbleFlags[need + NEED_WARNING_FIRST] = true;
            any = true;
        }
    }
    if (any) {
        bubbleStamp = dueStamp();
    }
    return any;
}

} // namespace Tolvane
