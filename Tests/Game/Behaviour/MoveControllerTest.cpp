/*
 * Exercises a controller that walks a scene node toward one destination or along a list of points,
 * turning its heading at a capped rate and firing an arrival event when done. The Walker fixture
 * attaches a controller to a fake puppy and records the time of each arrival. It can also re-arm
 * the controller from inside that arrival callback, and step stores the time before calling update
 * so the callback sees it. The tests cover the turn arithmetic alone, the heading-to-rotation
 * rule, defaults and arming, straight and turning walks, look-at turns after arrival, Bezier-path
 * mode and offline path simulation.
 */
#include "Behaviour/MoveController.h"
#include "Behaviour/PuppyBezierPathController.h"

#include "FakePuppy.h"

#include <Tolvane/Mathematics/SafeMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tolvane;

namespace {

// Positions are fixed point and the walk traces compare them exactly, so expected values there are
// written as raw fixed-point numbers rather than with float tolerances.
typedef Vector3<tFixed> V3;

// Time delta passed straight to getNextAngle in the turn table; the walk tests instead space their
// update times 33 apart.
const tFixed DT33 = tFixed::fromRaw(2162); // 33 ms through single precision

// Builds a point on the ground plane with z held at 0; the doubles go through tFixed, so derived
// values carry fixed-point rounding.
V3 at(double x, double y)
{
    return V3(tFixed(x), tFixed(y), tFixed(0));
}

// Returns the point at a bearing in degrees and distance r from the origin, so a case can name its
// target by bearing and ask getNextAngle to turn toward it from at(0, 0).
V3 polar(double degrees, double r)
{
    const double a = degrees * M_PI / 180.0;
    return at(r * std::cos(a), r * std::sin(a));
}

// Owns one fake puppy and one controller wired to it; passing true uses the constructor that hands
// the puppy's bezierPath to the controller, which gives it a follower.
struct Walker {
    Walker(bool bezier = false)
        : puppy(makeFakePuppy()), mover(bezier ? new MoveController(puppy->bezierPath, nullptr) : new MoveController())
    {
        puppy->addController(mover);
        // Registered before any update runs, so no arrival can slip past the recorder.
        mover->arrivalEvent.add(this, &Walker::onArrival);
    }

    // Stamps each arrival with now, which step set just before update; with rearm set it consumes
    // the flag once, arms next and restarts from inside the event.
    void onArrival(const ObjectPtr moved)
    {
        arrivals.push_back(now);
        EXPECT_EQ(moved.get(), puppy.get());
        if (rearm) {
            rearm = false;
            mover->setDestination(next, false);
            mover->restart();
        }
    }

    // Returns update's result, which the tests below read as true while the controller is running
    // and false once it is paused or was never started.
    bool step(uint32_t t)
    {
        now = t;
        return mover->update(t);
    }

    FakePuppyPtr puppy;
    MoveControllerPtr mover;
    std::vector<uint32_t> arrivals;
    uint32_t now = 0;
    bool rearm = false;
    V3 next;
};

} // namespace

TEST(MoveController, TurnTable)
{
    MoveController m;
    struct Case {
        const char* name;
        tFixed rate;
        float heading;
        double target;
        float expected;
    };
    // The step is computed as rate times delta in fixed point, the same product the controller
    // forms, so the cases do not rest on a hand-rounded constant.
    const float step = (tFixed(225) * DT33).toFloat(); // 7.42 degrees
    const Case cases[] = {
        {"350 toward 10, first step", tFixed(225), 350.0f, 10, 350.0f + step},
        {"past 360 wraps", tFixed(225), 357.0f, 10, 357.0f + step - 360.0f},
        {"close enough snaps", tFixed(225), 5.0f, 10, 10.0f},
        {"15 degrees snaps", tFixed(225), 0.0f, 15, 15.0f},
        {"16 degrees steps", tFixed(225), 0.0f, 16, step},
        {"toward 180 from 170", tFixed(225), 170.0f, 180, 180.0f},
        {"clockwise turn", tFixed(225), 90.0f, 45, 90.0f - step},
        {"rate 0 turns at once", tFixed(0), 0.0f, 120, 120.0f},
        {"negative rate turns at once", tFixed(-5), 0.0f, -120, -120.0f},
    };
    for (const Case& c : cases) {
        m.setTurnRate(c.rate);
        const float got = m.getNextAngle(polar(c.target, 100), at(0, 0), c.heading, DT33);
        EXPECT_NEAR(got, c.expected, 0.01) << c.name;
    }

    // 350 -> 10 in three steps through 360.
    m.setTurnRate(tFixed(225));
    // Trace: 350 + 7.42 = 357.42; 357.42 + 7.42 is about 364.85, wrapped to 4.85; the 5.15 left is
    // within the snap range, so the third step lands on 10.
    float h = 350.0f;
    std::vector<float> trace;
    for (int i = 0; i < 3; ++i) {
        // Each result is passed through tFixed before reuse so the traced heading carries the same
        // rounding as the controller's own heading field.
        h = tFixed(m.getNextAngle(polar(10, 100), at(0, 0), h, DT33)).toFloat();
        trace.push_back(h);
    }
    EXPECT_NEAR(trace[0], 357.42, 0.01);
    EXPECT_NEAR(trace[1], 4.85, 0.01);
    EXPECT_NEAR(trace[2], 10.0, 0.01);
}

// The two conversions round-trip only approximately: heading 0 comes back just under 360 and 90
// may come back as 450, so the 90 check folds with fmod; setAngle must set both the node rotation
// and the heading field.
TEST(MoveController, RotationRule)
{
    const Quaternion<tFixed> q = MoveController::rotationForHeading(tFixed(0));
    EXPECT_EQ(q, Quaternion<tFixed>(tFixed::fromRaw(46341), tFixed(0), tFixed(0), tFixed::fromRaw(46340)));
    const tFixed back = MoveController::headingFromRotation(q);
    EXPECT_LT(back, tFixed(360));
    EXPECT_GT(back, tFixed(359.9));

    Walker w;
    w.mover->setAngle(tFixed(0));
    EXPECT_EQ(w.puppy->localTransform.rotation, q);
    EXPECT_EQ(w.mover->heading, tFixed(0));
    // Heading 90 (facing +y) reads back as 90 or 450.
    const tFixed h90 = MoveController::headingFromRotation(MoveController::rotationForHeading(tFixed(90)));
    EXPECT_NEAR(std::fmod(h90.toDouble(), 360.0), 90.0, 0.05);
}

// A fresh controller has turn rate 225, arrival radius 6, speed 50, WRAP repeat and is inactive;
// setDestination and setPath only arm targets, so update returns false until restart or play.
TEST(MoveController, DefaultsAndArming)
{
    Walker w;
    const MoveController& m = *w.mover;
    EXPECT_EQ(m.turnRate, tFixed(225));
    EXPECT_EQ(m.arrivalRadius, tFixed(6));
    EXPECT_EQ(m.speed, tFixed(50));
    EXPECT_EQ(m.repeatType, RepeatType::WRAP);
    EXPECT_FALSE(m.active);
    EXPECT_EQ(m.getType().getName(), std::string("Tolvane.MoveController"));

    w.mover->setDestination(at(30, 0), false);
    EXPECT_FALSE(w.mover->active); // arming does not start
    EXPECT_FALSE(w.step(1000));

    // An empty list changes nothing.
    w.mover->setPath(std::vector<V3>{at(5, 5), at(9, 9)}, false, false);
    w.mover->setPath(std::vector<V3>(), false, false);
    EXPECT_EQ(w.mover->points.size(), 2u);
    EXPECT_EQ(w.mover->currentTarget, at(5, 5));
    EXPECT_FALSE(w.mover->active);

    // No node: no step.
    MoveController loose;
    // A controller never added to a node returns false from update even after play, because there
    // is no node to step.
    loose.play();
    EXPECT_FALSE(loose.update(10));
    EXPECT_FALSE(loose.update(20));
}

TEST(MoveController, StraightWalkTrace)
{
    Walker w;
    // Heading 0 faces +x and the target lies on +x, so no turn happens and the heading stays 0
    // throughout.
    w.puppy->place(tFixed(0), tFixed(0), tFixed(0));
    w.mover->setAngle(tFixed(0));
    w.mover->setDestination(at(30, 0), false);
    w.mover->restart();
    // First update after restart: no elapsed time yet, no movement.
    EXPECT_TRUE(w.step(1000));
    EXPECT_EQ(w.puppy->localTransform.translation, at(0, 0));
    // Every later 33 ms step moves 50 * 0.033 = 108100 raw along +x; the point
    // counts as reached within 6 * 50 * 0.033 (648600 raw), at step 13.
    for (int k = 1; k <= 13; ++k) {
        EXPECT_TRUE(w.step(1000 + 33 * k));
        EXPECT_EQ(w.puppy->localTransform.translation, V3(tFixed::fromRaw(108100 * k), tFixed(0), tFixed(0))) << k;
        EXPECT_EQ(w.mover->heading, tFixed(0));
        EXPECT_EQ(w.arrivals.size(), k == 13 ? 1u : 0u) << k;
    }
    EXPECT_EQ(w.arrivals[0], 1000u + 33 * 13);
    // Arrival sets done and clears active, which is why the later step reports the controller
    // paused.
    EXPECT_TRUE(w.mover->done);
    EXPECT_FALSE(w.mover->active);
    EXPECT_FALSE(w.step(2000)); // paused
}

// From heading 90 with the target on +x, the heading falls by one turn step per update and the
// node rotation must equal rotationForHeading of the heading field after every step.
TEST(MoveController, TurningWalkAndTurnRates)
{
    // Facing +y, target on +x: the heading falls by 7.42 per step, then snaps.
    Walker w;
    w.puppy->place(tFixed(0), tFixed(0), tFixed(90));
    w.mover->setAngle(tFixed(90));
    w.mover->setDestination(at(200, 0), false);
    w.mover->restart();
    w.step(1000);
    float last = 90.0f;
    for (int k = 1; k <= 8; ++k) {
        w.step(1000 + 33 * k);
        const float h = w.mover->heading.toFloat();
        EXPECT_LT(h, last) << k;
        last = h;
        EXPECT_EQ(w.puppy->localTransform.rotation, MoveController::rotationForHeading(w.mover->heading));
    }
    // Eight steps of about 7.42 from 90 leave roughly 30.6, well under 40.
    EXPECT_LT(last, 40.0f);

    // Turn rate 0: the heading jumps, the rotation stays; negative: it jumps and turns.
    Walker zero;
    zero.puppy->place(tFixed(0), tFixed(0), tFixed(90));
    zero.mover->setAngle(tFixed(90));
    zero.mover->setTurnRate(tFixed(0));
    zero.mover->setDestination(at(200, 0), false);
    zero.mover->restart();
    zero.step(1000);
    zero.step(1033);
    EXPECT_EQ(zero.mover->heading, tFixed(0));
    EXPECT_EQ(zero.puppy->localTransform.rotation, MoveController::rotationForHeading(tFixed(90)));
    // 1.6 is just under the 1.65 one 33 ms step covers at speed 50, so the puppy already moved in
    // its first timed step even though its rotation did not follow.
    EXPECT_GT(zero.puppy->localTransform.translation.x, tFixed(1.6));

    Walker negative;
    negative.puppy->place(tFixed(0), tFixed(0), tFixed(90));
    negative.mover->setAngle(tFixed(90));
    negative.mover->setTurnRate(tFixed(-1));
    negative.mover->setDestination(at(200, 0), false);
    negative.mover->restart();
    negative.step(1000);
    negative.step(1033);
    EXPECT_EQ(negative.mover->heading, tFixed(0));
    EXPECT_EQ(negative.puppy->localTransform.rotation, MoveController::rotationForHeading(tFixed(0)));
}

// With a look-at point the controller first reaches its destination and sets done, then turns
// toward the look-at point; only when that turn finishes does the arrival event fire and
// lookAtPending clear.
TEST(MoveController, LookAtComesAfterTheTurn)
{
    Walker w;
    w.puppy->place(tFixed(0), tFixed(0), tFixed(0));
    w.mover->setAngle(tFixed(0));
    w.mover->setLookAt(at(30, 30));
    w.mover->setDestination(at(30, 0), false);
    w.mover->restart();
    uint32_t t = 1000;
    w.step(t);
    int arrivedAt = -1;
    for (int k = 1; k < 60 && w.arrivals.empty(); ++k) {
        t += 33;
        w.step(t);
        if (k == 13) {
            EXPECT_TRUE(w.mover->done);
            EXPECT_TRUE(w.arrivals.empty()); // reached, still to turn
        }
        if (!w.arrivals.empty()) {
            arrivedAt = k;
        }
    }
    // From 0 toward atan2(30, 30 - 21.44) = 74.1: eight steps of 7.42, the ninth
    // snaps, the tenth finds the heading unchanged and finishes.
    EXPECT_EQ(arrivedAt, 13 + 10);
    EXPECT_NEAR(w.mover->heading.toDouble(), 74.07, 0.05);
    EXPECT_FALSE(w.mover->lookAtPending);
    EXPECT_FALSE(w.mover->active);

    // A look-at set on a finished, playing controller turns at the next update.
    w.mover->setLookAt(at(21, -100));
    w.mover->play();
    w.step(t + 33);
    EXPECT_LT(w.mover->heading.toDouble(), 74.07);
}

// The arrival callback arms (30, 40) and restarts, so after the first arrival the controller is
// still active and not done; the 200-step cap ends the second walk if no second arrival comes, and
// the walk must end within 10 units of the new point.
TEST(MoveController, ListenerRearmsAndWalksOn)
{
    Walker w;
    w.puppy->place(tFixed(0), tFixed(0), tFixed(0));
    w.mover->setAngle(tFixed(0));
    w.mover->setDestination(at(30, 0), false);
    w.rearm = true;
    w.next = at(30, 40);
    w.mover->restart();
    uint32_t t = 1000;
    w.step(t);
    while (w.arrivals.empty()) {
        t += 33;
        w.step(t);
    }
    EXPECT_TRUE(w.mover->active);
    EXPECT_FALSE(w.mover->done);
    const V3 before = w.puppy->localTransform.translation;
    t += 33;
    EXPECT_TRUE(w.step(t));
    EXPECT_NE(w.puppy->localTransform.translation, before); // walks on at once
    for (int k = 0; k < 200 && w.arrivals.size() < 2; ++k) {
        t += 33;
        w.step(t);
    }
    ASSERT_EQ(w.arrivals.size(), 2u);
    EXPECT_LT(SafeMath::safeLength(w.puppy->localTransform.translation - at(30, 40)), tFixed(10));
}

// The Bezier constructor creates a follower whose speed starts at 80, apart from the controller's
// own 50; setSpeed writes through to the follower.
TEST(MoveController, BezierModeSpeedAndWalk)
{
    Walker w(true);
    ASSERT_TRUE(w.mover->follower);
    EXPECT_EQ(w.mover->follower->speed, tFixed(80));
    EXPECT_EQ(w.mover->speed, tFixed(50));
    w.mover->setSpeed(tFixed(97.5));
    EXPECT_EQ(w.mover->follower->speed, tFixed(97.5));

    w.puppy->place(tFixed(0), tFixed(0), tFixed(0));
    w.mover->setAngle(tFixed(0));
    // With the last flag true, setPath builds the first Bezier leg on the puppy's path as soon as
    // the points are armed.
    w.mover->setPath(std::vector<V3>{at(60, 0), at(60, 60)}, false, true);
    EXPECT_FALSE(w.puppy->bezierPath->points.empty()); // first leg built when armed
    w.mover->restart();
    uint32_t t = 1000;
    w.step(t);
    for (int k = 0; k < 400 && w.arrivals.empty(); ++k) {
        t += 33;
        w.step(t);
        w.puppy->refreshWorld();
    }
    ASSERT_EQ(w.arrivals.size(), 1u);
    EXPECT_LT(SafeMath::safeLength(w.puppy->localTransform.translation - at(60, 60)), tFixed(1));
    // pointIndex 2 means both armed points were consumed.
    EXPECT_EQ(w.mover->pointIndex, 2);
    // The heading is read back from the node.
    EXPECT_EQ(w.mover->heading, MoveController::headingFromRotation(w.puppy->localTransform.rotation));
}

// simulatePath walks the points offline with a fixed step: it returns positions and advances
// pointIndex but leaves the node at the origin, and a step of 33 yields the same first position as
// a 33 ms update.
TEST(MoveController, SimulatePath)
{
    Walker w;
    w.puppy->place(tFixed(0), tFixed(0), tFixed(0));
    uint32_t reached = 0;
    const std::vector<V3> out =
        w.mover->simulatePath(std::vector<V3>{at(30, 0), at(30, 30)}, tFixed(33), reached, false);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(reached, 12u); // the 13th position reaches the first point
    EXPECT_EQ(out[0], V3(tFixed::fromRaw(108100), tFixed(0), tFixed(0)));
    EXPECT_EQ(w.mover->pointIndex, 2);
    EXPECT_EQ(w.puppy->localTransform.translation, at(0, 0));
    EXPECT_LT(SafeMath::safeLength(out.back() - at(30, 30)), tFixed(10));

    // A speed of 0 never arrives: the step cap ends the walk.
    w.mover->setSpeed(tFixed(0));
    const std::vector<V3> capped = w.mover->simulatePath(std::vector<V3>{at(30, 0)}, tFixed(33), reached, false);
    EXPECT_EQ(capped.size(), static_cast<std::size_t>(MoveController::MAX_SIMULATION_STEPS));
}
