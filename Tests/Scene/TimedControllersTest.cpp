/*
 * Drives three time-based controllers by passing explicit millisecond clock values to update.
 * BlinkController toggles its node's culling mode, and EventController raises an event every
 * period up to a limit. BadgePopUpController moves a node in, holds it, moves it back, and then
 * raises its pop-up event. Each controller is attached to a Node with addController, or run alone,
 * and started with play. Each test then checks the return value of update, the node state and the
 * controller fields row by row.
 */
#include <Tolvane/Scene/BadgePopUpController.h>
#include <Tolvane/Scene/BlinkController.h>
#include <Tolvane/Scene/EventController.h>
#include <Tolvane/Scene/Node.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Tolvane;

namespace {

// A culling mode of NEVER keeps the node drawn and ALWAYS hides it, so these name the two blink
// states.
const int SHOWN = CullingMode::NEVER;
const int HIDDEN = CullingMode::ALWAYS;

struct Firings {
    int count = 0;
    void onEvent(VOID) { ++count; }
};

} // namespace

TEST(BlinkController, TogglesEveryIntervalOfApplicationTime)
{
    NodePtr item(new Node());
    item->cullMode = CullingMode::NEVER;
    BlinkControllerPtr blink(new BlinkController(250));
    item->addController(blink);
    // stopMode defaults to 1.
    EXPECT_EQ(1, blink->stopMode);
    // Before play, update returns false and leaves the node untouched.
    EXPECT_FALSE(blink->update(1000)); // not playing
    EXPECT_EQ(SHOWN, item->cullMode);

    blink->play();
    struct Row {
        uint32_t now;
        int mode;
    };
    // The first update toggles at once. After that, a toggle happens when at least 250 ms have
    // passed since the update that made the last one: 1010 + 250 = 1260, 1400 is too early, 1600
    // toggles, and 1600 + 250 = 1850 toggles again.
    const Row rows[] = {{1010, HIDDEN}, {1200, HIDDEN}, {1259, HIDDEN}, {1260, SHOWN},
                        {1400, SHOWN},  {1600, HIDDEN}, {1849, HIDDEN}, {1850, SHOWN}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.now);
        EXPECT_TRUE(blink->update(row.now));
        EXPECT_EQ(row.mode, item->cullMode);
    }
    // A second update with the same time returns false.
    EXPECT_FALSE(blink->update(1850));

    // stopMode 1 leaves it shown, 2 hidden, anything else as it is.
    blink->update(2100);
    // 2100 is 250 ms after the toggle at 1850, so the node is hidden when stop runs.
    EXPECT_EQ(HIDDEN, item->cullMode);
    blink->stop();
    EXPECT_EQ(SHOWN, item->cullMode);
    EXPECT_FALSE(blink->active);

    blink->stopMode = 2;
    blink->stop();
    EXPECT_EQ(HIDDEN, item->cullMode);
    blink->stopMode = 0;
    item->cullMode = CullingMode::DYNAMIC;
    blink->stop();
    // With stopMode 0, the DYNAMIC mode, 0, is left as it is.
    EXPECT_EQ(0, item->cullMode);

    // A dynamic element counts as shown; the last toggle time survives a stop, so
    // playing again inside the interval waits for it.
    blink->play();
    // 2200 is only 100 ms past the last toggle at 2100, so nothing changes. At 2350 the 250 ms are
    // up, and the dynamic node, counting as shown, becomes hidden.
    blink->update(2200);
    EXPECT_EQ(0, item->cullMode);
    blink->update(2350);
    EXPECT_EQ(HIDDEN, item->cullMode);

    BlinkController detached(250);
    // Stopping a controller with no node attached must leave nothing to change.
    detached.stop(); // no object: nothing to show
}

TEST(EventController, FiresEveryPeriodUpToTheLimit)
{
    struct Case {
        uint32_t period;
        int32_t limit;
        std::vector<uint32_t> firings; // control times, over 0..4000 in 50 ms steps
    };
    const Case cases[] = {
        {1000, -1, {1000, 2000, 3000, 4000}},
        {500, 3, {500, 1000, 1500}},
        {700, 0, {}},
    };
    // Clock values start at 20000 and the first update counts as control time 0, so firings land
    // on multiples of the period. A limit of -1 never runs out, while 0 allows none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        NodePtr owner(new Node());
        EventControllerPtr ev(new EventController(c.period, c.limit));
        owner->addController(ev);
        EXPECT_EQ(c.period, ev->maxTime);
        EXPECT_EQ(c.period, ev->nextTime);
        Firings f;
        ev->event.add(&f, &Firings::onEvent);
        ev->play();
        std::vector<uint32_t> seen;
        for (uint32_t t = 0; t <= 4000; t += 50) {
            // The controller is fetched back from the node, and update returns true only on the
            // updates that raise the event.
            if (owner->getController(0)->update(20000 + t)) {
                seen.push_back(t);
            }
        }
        EXPECT_EQ(c.firings, seen);
        EXPECT_EQ(int(c.firings.size()), f.count);
        // count on the controller matches the number of events raised.
        EXPECT_EQ(int(c.firings.size()), ev->count);
    }
}

TEST(EventController, LongFrameCatchesUpOncePerUpdate)
{
    EventController ev(1000, -1);
    Firings f;
    ev.event.add(&f, &Firings::onEvent);
    ev.play();
    EXPECT_FALSE(ev.update(100));
    // 3600 - 100 gives control time 3500, past three periods, but one update fires only once and
    // moves nextTime on by a single period, to 2000.
    EXPECT_TRUE(ev.update(3600)); // control time 3500
    EXPECT_EQ(1, f.count);
    // Each later update fires once more while control time is at or past nextTime. 3516 reaches
    // 2000 and 3532 reaches 3000, while 3548 falls short of 4000.
    EXPECT_TRUE(ev.update(3616));
    EXPECT_TRUE(ev.update(3632));
    EXPECT_FALSE(ev.update(3648));
    EXPECT_EQ(3, f.count);
    EXPECT_EQ(4000u, ev.nextTime);
    EXPECT_EQ(4000u, ev.maxTime);
    // Control time 4000 reaches nextTime, so the event fires again.
    EXPECT_TRUE(ev.update(4100));
}

TEST(EventController, ResetStartsAFullPeriodAndKeepsTheCount)
{
    EventController ev(500, 2);
    Firings f;
    ev.event.add(&f, &Firings::onEvent);
    ev.play();
    // The first update records the clock; 1500 reaches control time 500 and fires the first of two
    // allowed events.
    ev.update(1000);
    EXPECT_TRUE(ev.update(1500));
    ev.update(1800); // halfway into the second period
    // reset starts a full 500 ms period rather than continuing from the 300 ms already spent, and
    // keeps the controller active and the count as it was.
    ev.reset();
    EXPECT_EQ(500u, ev.nextTime);
    EXPECT_EQ(500u, ev.maxTime);
    EXPECT_TRUE(ev.active);
    EXPECT_FALSE(ev.update(1900)); // first update after reset adds no time
    EXPECT_FALSE(ev.update(2399));
    // 2400 is 500 ms after the update at 1900, completing the period.
    EXPECT_TRUE(ev.update(2400));
    EXPECT_EQ(2, f.count);

    // The limit is used up: reset does not revive it.
    ev.reset();
    // After this reset nothing fires even 6000 ms later, since both allowed events are spent.
    ev.update(3000);
    EXPECT_FALSE(ev.update(9000));
    EXPECT_EQ(2, f.count);
}

namespace {

// A node whose pop-up controller moves it between y 254 and y 186 at fixed x and z, oscillating,
// with finished counting the pop-up events received.
struct PopUp {
    NodePtr node{new Node()};
    BadgePopUpControllerPtr controller{new BadgePopUpController()};
    int finished = 0;
    PopUp()
    {
        // Start and end differ only in y, by 68.
        controller->startPosition = Vector3<tFixed>(tFixed(115.5), tFixed(254), tFixed(2));
        controller->endPosition = Vector3<tFixed>(tFixed(115.5), tFixed(186), tFixed(2));
        controller->repeatType = RepeatType::OSCILLATE;
        controller->popUpEvent.add(this, &PopUp::onPopUp);
        node->addController(controller);
        // Placed off the path, so the tests can see that the first update positions it.
        node->setPosition(Vector3<tFixed>(tFixed(-1), tFixed(-1), tFixed(-1)));
    }
    void onPopUp(const BadgePopUpController::BadgePopUpEventArgs& e)
    {
        EXPECT_EQ(0, e.type);
        ++finished;
    }
    // Reads the y of the node's local translation from its fixed-point value.
    double y() const { return node->localTransform.translation.y.toDouble(); }
};

} // namespace

TEST(BadgePopUpController, InRestOutThenEvent)
{
    PopUp p;
    // The controller's own time range defaults to 0..2000.
    EXPECT_EQ(2000u, p.controller->maxTime);
    EXPECT_EQ(0u, p.controller->minTime);
    p.controller->play();
    struct Row {
        uint32_t c;
        bool moved;
        double y;
        int finished;
    };
    // The fraction is t / 500 in 16.16: 65404 at t = 499, 131 at t = 1.
    const double at499 = 254 - 68.0 * 65404 / 65536;
    const double at1 = 254 - 68.0 * 131 / 65536;
    // Over 0..500 the node moves from 254 to 186, rests until 3500, then moves back over
    // 3500..4000; 250 ms into either move lands at 220. At 4000 the event fires, update returns
    // false and the node stays where the last moving update put it.
    const Row rows[] = {
        {0, true, 254, 0},    {250, true, 220, 0},  {499, true, at499, 0}, {500, true, 186, 0},   {3500, true, 186, 0},
        {3750, true, 220, 0}, {3999, true, at1, 0}, {4000, false, at1, 1}, {4500, false, at1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.c);
        EXPECT_EQ(row.moved, p.controller->update(10000 + row.c));
        // Positions are compared within one 16.16 step, 1/65536.
        EXPECT_NEAR(row.y, p.y(), 1.0 / 65536);
        EXPECT_EQ(115.5, p.node->localTransform.translation.x.toDouble());
        EXPECT_EQ(2.0, p.node->localTransform.translation.z.toDouble());
        EXPECT_EQ(row.finished, p.finished);
    }
    EXPECT_FALSE(p.controller->active);
    // Finishing stops the controller and zeroes its control time.
    EXPECT_EQ(0u, p.controller->controlTime);

    // Played again, it starts a new motion: the scene updated it while stopped, so
    // only the last frame's 16 ms count.
    p.controller->play();
    // The last update was at 14500, so 16 ms count: 16 / 500 x 65536 is 2097.15, kept as 2097.
    EXPECT_TRUE(p.controller->update(10000 + 4516));
    EXPECT_NEAR(254 - 68.0 * 2097 / 65536, p.y(), 1.0 / 65536);
    // Repeating the same time returns false and raises no second event.
    EXPECT_FALSE(p.controller->update(10000 + 4516));
    EXPECT_EQ(1, p.finished);
}

TEST(BadgePopUpController, LongFrameFinishesWithoutMoving)
{
    PopUp p;
    p.controller->play();
    p.controller->update(1000);
    // One update jumping to control time 3400 lands in the rest and puts the node at 186.
    EXPECT_TRUE(p.controller->update(1000 + 3400));
    EXPECT_EQ(186.0, p.y());
    // Jumping past 4000 finishes the motion without the return trip: y stays 186 and the event
    // fires once.
    EXPECT_FALSE(p.controller->update(1000 + 4100));
    EXPECT_EQ(186.0, p.y());
    EXPECT_EQ(1, p.finished);

    // Clamp never comes back to the minimum: in and stay, no event.
    PopUp clamp;
    clamp.controller->repeatType = RepeatType::CLAMP;
    clamp.controller->play();
    for (uint32_t t = 0; t <= 20000; t += 100) {
        clamp.controller->update(5000 + t);
    }
    EXPECT_EQ(186.0, clamp.y());
    EXPECT_EQ(0, clamp.finished);
}
