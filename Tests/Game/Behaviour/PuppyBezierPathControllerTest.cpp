#include "Behaviour/PuppyBezierPathController.h"
#include "Behaviour/PuppyGod.h"

#include "FakePuppy.h"

#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

using namespace Tolvane;

namespace {

typedef Vector2<tFixed> V2;

V2 at(double x, double y)
{
    return V2(tFixed(x), tFixed(y));
}

struct Follower {
    Follower() : puppy(makeFakePuppy()), follower(new PuppyBezierPathController(puppy->bezierPath, nullptr))
    {
        puppy->place(tFixed(0), tFixed(0), tFixed(0)); // facing +x
        follower->pathDoneEvent.add(this, &Follower::onDone);
    }

    void onDone(const ObjectPtr node) { done.push_back(node); }

    FakePuppyPtr puppy;
    PuppyBezierPathControllerPtr follower;
    std::vector<ObjectPtr> done;
};

} // namespace

TEST(PuppyBezierPathController, LegAhead)
{
    Follower f;
    EXPECT_EQ(f.follower->getType().getName(), std::string("Tolvane.PuppyBezierPathController"));
    f.follower->newPath(f.puppy.get(), at(100, 0));
    const BezierPath& path = *f.puppy->bezierPath;
    // alpha 0: quadratic, control point 50/3 ahead; about one point per 10 units.
    // The 20 chords stop just short of t = 1, so the length measures under 100:
    // count 9, step 7281 raw.
    ASSERT_EQ(path.points.size(), 10u);
    // x(t) = 2ut * 16.67 + t² * 100 at t = 7281 / 65536
    EXPECT_NEAR(path.points[1].point.x.toDouble(), 4.527, 0.01);
    for (const BezierPath::PointInfo& p : path.points) {
        EXPECT_LT(abs(p.point.y), tFixed(0.001)); // the matrix's facing is a few raw units off +x
    }
    EXPECT_NEAR(path.points.back().point.x.toDouble(), 100.0, 0.05);
    EXPECT_EQ(f.follower->checkPoint, at(0, 0));

    // Walk it: the puppy ends at the target facing +x.
    for (int k = 1; k < 100 && !path.isDone(); ++k) {
        EXPECT_TRUE(f.follower->update(1000 + 33 * k, 33));
    }
    EXPECT_TRUE(path.isDone());
    EXPECT_NEAR(f.puppy->localTransform.translation.x.toDouble(), 100.0, 0.05);
    EXPECT_EQ(f.puppy->localTransform.rotation, MoveController::rotationForHeading(tFixed(0)));
}

TEST(PuppyBezierPathController, LegBehindSwingsToTheTargetSide)
{
    // An unrotated node faces -y with an exact matrix: side (1, 0).
    struct Case {
        const char* name;
        V2 target;
        int side; // sign of x in the middle of the leg
    };
    const Case cases[] = {
        {"straight behind keeps the side", at(0, 100), +1},
        {"behind, clockwise of the facing: flipped", at(-10, 100), -1},
        {"behind, counter-clockwise", at(10, 100), +1},
    };
    for (const Case& c : cases) {
        Follower f;
        f.puppy->setRotation(Quaternion<tFixed>::identity());
        f.puppy->refreshWorld();
        f.follower->newPath(f.puppy.get(), c.target);
        const BezierPath& path = *f.puppy->bezierPath;
        ASSERT_GT(path.points.size(), 4u) << c.name;
        // Cubic: runs ahead first (first control 50 ahead), then swings out.
        EXPECT_LT(path.points[1].point.y, tFixed(0)) << c.name;
        const tFixed midX = path.points[path.points.size() / 2].point.x;
        EXPECT_EQ(midX > tFixed(0) ? 1 : -1, c.side) << c.name;
    }
}

TEST(PuppyBezierPathController, SlowsAfterACorrection)
{
    Follower f;
    SceneManager scenes("/nonexistent/");
    PuppyGod god;
    god.addPuppy(f.puppy, scenes);
    f.follower->god = &god;
    god.addObstacle("bowl", at(40, 0), tFixed(10));
    f.follower->newPath(f.puppy.get(), at(100, 0));
    const tFixed full = tFixed::fromRaw(2162) * tFixed(80);
    const tFixed slow = tFixed::fromRaw(2162) * (tFixed(80) * tFixed::fromRaw(0x6666));

    // Step until the first correction.
    int k = 1;
    while (!f.follower->collided && k < 100) {
        f.follower->update(1000 + 33 * k, 33);
        ++k;
    }
    ASSERT_TRUE(f.follower->collided);
    EXPECT_EQ(f.puppy->localTransform.translation.z, tFixed(0));
    tFixed before = f.follower->distance;
    f.follower->update(1000 + 33 * k++, 33);
    EXPECT_EQ(f.follower->distance - before, slow);

    // Obstacle gone: the next step is still slow (it follows a correction), the one after is full.
    god.removeObstacle("bowl");
    before = f.follower->distance;
    f.follower->update(1000 + 33 * k++, 33);
    EXPECT_EQ(f.follower->distance - before, slow);
    EXPECT_FALSE(f.follower->collided);
    before = f.follower->distance;
    f.follower->update(1000 + 33 * k++, 33);
    EXPECT_EQ(f.follower->distance - before, full);
}

TEST(PuppyBezierPathController, EmptyPathRaisesDoneOnce)
{
    Follower f;
    const long owners = f.puppy.use_count();
    f.follower->newPath(f.puppy.get(), at(50, 0));
    f.puppy->bezierPath->clearPath();
    EXPECT_TRUE(f.follower->update(1000, 33));
    ASSERT_EQ(f.done.size(), 1u);
    EXPECT_EQ(f.done[0].get(), f.puppy.get());
    EXPECT_EQ(f.puppy.use_count(), owners + 1); // shares the puppy's ownership
    EXPECT_EQ(f.follower->node, nullptr);
    EXPECT_FALSE(f.follower->update(1033, 33));
    EXPECT_FALSE(f.follower->update(1066, 50));
    EXPECT_EQ(f.done.size(), 1u);
    EXPECT_EQ(f.follower->lastStep, tFixed::fromRaw(3276)); // 50 ms
}

TEST(PuppyBezierPathController, UncalledHelpers)
{
    Follower f;
    f.follower->newPath(f.puppy.get(), at(100, 0));
    f.follower->update(1000, 500);
    const tFixed d = f.follower->distance;
    EXPECT_EQ(d, tFixed(40));
    f.follower->lastStep = tFixed(0.25);
    f.follower->moveBackAlongPath();
    EXPECT_EQ(f.follower->distance, tFixed(20));
    EXPECT_NEAR(f.puppy->localTransform.translation.x.toDouble(), 20.0, 0.5);

    f.follower->snapPathToCircle(at(0, 0), tFixed(30));
    EXPECT_NEAR(f.puppy->localTransform.translation.x.toDouble(), 30.0, 0.01);

    f.puppy->refreshWorld();
    f.follower->adjustPathAroundCircle(at(60, -5), tFixed(10));
    const BezierPath& path = *f.puppy->bezierPath;
    ASSERT_FALSE(path.points.empty());
    EXPECT_NEAR(path.points.back().point.x.toDouble(), 100.0, 0.5);
    EXPECT_LT(path.points[path.points.size() / 2].point.y, tFixed(0)); // bends toward the centre's side
    EXPECT_EQ(f.follower->distance, tFixed(0));
}
