// The throwable toy: which swipes throw, the launch velocity, the flight on explicit
// times and the landing.

#include "Behaviour/ThrowableObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tolvane;

namespace {

typedef Vector3<tFixed> V3;

// Builds a model node, wraps it in a ThrowableObject and records the kind of every thrownEvent in
// kinds; the tests read 0 as the throw and 1 as the landing.
struct Toy {
    Toy() : model(new Node()), toy(new ThrowableObject(model)) { toy->thrownEvent.add(this, &Toy::onThrown); }
    void onThrown(const ThrowableObject::ThrowableEventArgs& args) { kinds.push_back(args.kind); }
    // A press followed at once by a release, with no update between them.
    void swipe(int x0, int y0, int x1, int y1)
    {
        toy->onPress(x0, y0);
        toy->onRelease(x1, y1);
    }
    NodePtr model;
    ThrowableObjectPtr toy;
    std::vector<int> kinds;
};

} // namespace

TEST(ThrowableObject, Defaults)
{
    Toy t;
    EXPECT_EQ(std::string("Tolvane.ThrowableObject"), t.toy->getType().getName());
    EXPECT_TRUE(t.toy->getType().isDerived(UIBase::RuntimeType));
    EXPECT_EQ(t.model, t.toy->releasedGeo);
    EXPECT_FALSE(t.toy->pressedGeo);
    EXPECT_TRUE(t.toy->releaseOutside);
    EXPECT_TRUE(t.toy->active);
    EXPECT_FALSE(t.toy->flying);
    EXPECT_EQ(tFixed(-250), t.toy->acceleration.z);
    EXPECT_EQ(tFixed(0), t.toy->velocity.x);
}

TEST(ThrowableObject, SwipeTable)
{
    const struct {
        int x0, y0, x1, y1;
        bool thrown;
        double vx, vy;
    } table[] = {
        {100, 100, 100, 100, false, 0, 0},          // a tap
        {100, 100, 100, 150, false, 0, 0},          // straight along y
        {100, 100, 130, 90, false, 0, 0},           // toward smaller y
        {100, 100, 160, 100, false, 0, 0},          // sideways only
        {100, 100, 101, 150, true, 2.828, 141.393}, // the least sideways move throws
        {100, 100, 130, 140, true, 84.85, 113.14},  {100, 100, 60, 130, true, -113.14, 84.85},
    };
    // Each row gets a fresh Toy, so no flight or inactive state carries over from the row before.
    for (const auto& row : table) {
        Toy t;
        t.swipe(row.x0, row.y0, row.x1, row.y1);
        EXPECT_FALSE(t.toy->pressed) << "the release always reaches the widget";
        EXPECT_EQ(row.thrown, t.toy->flying) << row.x1 << "," << row.y1;
        EXPECT_EQ(!row.thrown, t.toy->active) << row.x1 << "," << row.y1;
        EXPECT_EQ(row.thrown ? std::vector<int>{0} : std::vector<int>{}, t.kinds);
        if (row.thrown) {
            // 16.16 rounding of a nearly vertical direction costs a little more.
            const double tolerance = row.x1 == 101 ? 0.02 : 0.01;
            EXPECT_NEAR(row.vx, t.toy->velocity.x.toDouble(), tolerance) << row.x1 << "," << row.y1;
            EXPECT_NEAR(row.vy, t.toy->velocity.y.toDouble(), tolerance) << row.x1 << "," << row.y1;
            // The horizontal part is 141.42 along the swipe; for (30, 40) that is 141.42 × 30/50 =
            // 84.85 and 141.42 × 40/50 = 113.14.
            EXPECT_NEAR(141.42, t.toy->velocity.z.toDouble(), 0.01) << "45° up at 200 units/s";
        }
    }
}

TEST(ThrowableObject, FlightLandsOnceAtGroundLevel)
{
    Toy t;
    t.toy->setPosition(V3(tFixed(10), tFixed(20), tFixed(0)));
    uint32_t now = 5000;
    // This first update sets the time base, so the first flight step covers only the 33 ms that
    // follow.
    t.toy->update(now);
    t.swipe(100, 100, 130, 140);

    int frames = 0;
    uint32_t landedAt = 0;
    // The 200-frame cap ends the loop even if no landing event ever arrives.
    while (t.kinds.size() < 2 && frames < 200) {
        now += 33;
        const double zBefore = t.toy->localTransform.translation.z.toDouble();
        t.toy->update(now);
        ++frames;
        if (t.kinds.size() == 2) {
            landedAt = now;
            // z was already below zero when the landing update ran, so the check happens before
            // that frame's step and the toy is then set onto the ground.
            EXPECT_LT(zBefore, 0.0) << "the landing test comes before the step";
        }
    }
    ASSERT_EQ((std::vector<int>{0, 1}), t.kinds);
    // With v.z = 141.42 and gravity −250, the toy is back at z 0 after 2 × 141.42 / 250 ≈ 1.131 s,
    // and it moves 141.42 × 1.131 ≈ 160 sideways.
    EXPECT_NEAR(1131.0, static_cast<double>(landedAt - 5000), 80.0) << "about 1.13 s";
    const V3 p = t.toy->localTransform.translation;
    EXPECT_EQ(0, p.z.raw()) << "exactly on the ground";
    EXPECT_NEAR(160.0, std::hypot(p.x.toDouble() - 10.0, p.y.toDouble() - 20.0), 12.0);
    EXPECT_FALSE(t.toy->flying);
    EXPECT_FALSE(t.toy->active) << "stays untouchable until the owner says so";

    // Resting: no movement whatever the velocity holds, no further event.
    for (int i = 0; i < 10; ++i) {
        now += 33;
        t.toy->update(now);
    }
    EXPECT_EQ(p.x, t.toy->localTransform.translation.x);
    EXPECT_EQ(p.y, t.toy->localTransform.translation.y);
    EXPECT_EQ(0, t.toy->localTransform.translation.z.raw());
    EXPECT_EQ(2u, t.kinds.size());
    EXPECT_EQ(now, t.toy->lastTime);
}

TEST(ThrowableObject, FirstStepCoversOneFrameAfterALongRest)
{
    Toy t;
    // An hour-long series of 1 s updates keeps lastTime current, so the 60033 update steps 33 ms
    // and not the whole gap.
    for (uint32_t now = 1000; now <= 60000; now += 1000) {
        t.toy->update(now);
    }
    t.swipe(100, 100, 130, 140);
    t.toy->update(60033);
    // 33 ms of flight: v.z = 141.42 - 250 × 0.033, moved by that × 0.033.
    EXPECT_NEAR((141.42 - 250 * 0.033) * 0.033, t.toy->localTransform.translation.z.toDouble(), 0.01);
    // touchMove follows the finger from the press point.
    t.toy->touchMove(110, 95);
    // The finger moved 10 from the press at x 100, and 33 ms of flight add 84.85 × 0.033 ≈ 2.80,
    // about 12.80 in all.
    EXPECT_NEAR(10.0 + (84.85 - 0) * 0.033, t.toy->localTransform.translation.x.toDouble(), 0.05);
}
