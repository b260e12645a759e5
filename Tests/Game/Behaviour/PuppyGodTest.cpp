/*
 * Tests the puppy manager: registering and removing puppies along with their idle timers, grid
 * rows and collision markers, named obstacles, radius collision correction against other puppies
 * and obstacles, approach points, and the developer collision grid and its printout. Most tests
 * build a fresh Scene, a scene manager plus a PuppyGod, and register fake puppies through it, so
 * no registration carries over between tests. Collision correction only writes the corrected place
 * into its out-parameter and moves no puppy; the tests check that value.
 */
#include "Behaviour/PuppyGod.h"

#include "FakePuppy.h"

#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

typedef Vector2<tFixed> V2;

V2 at(double x, double y)
{
    return V2(tFixed(x), tFixed(y));
}

// Scene::add makes a fake puppy of the given size, places it at (x, y) with the heading, then
// registers it, so every puppy a test adds is already in place when the god first sees it.
struct Scene {
    FakePuppyPtr add(int size, double x, double y, double heading = 0)
    {
        FakePuppyPtr p = makeFakePuppy(size);
        p->place(tFixed(x), tFixed(y), tFixed(heading));
        god.addPuppy(p, scenes);
        return p;
    }

    SceneManager scenes{"/nonexistent/"};
    PuppyGod god;
};

} // namespace

TEST(PuppyGod, RegistrationAndTimers)
{
    Scene s;
    // Before any registration there is no primary puppy (-1) and the grid has not yet made its
    // first pass.
    EXPECT_EQ(s.god.primaryPuppy, -1);
    EXPECT_TRUE(s.god.gridFirstPass);
    FakePuppyPtr a = s.add(1, 0, 0);
    FakePuppyPtr b = s.add(2, 50, 0);
    EXPECT_EQ(a->puppyGod, &s.god);
    EXPECT_EQ(s.god.getQuantity(), 0); // puppies are not made children
    EXPECT_EQ(s.god.getPuppy(1u), b);
    EXPECT_FALSE(s.god.getPuppy(2u));
    // Removing the first puppy shifts the later ones down: b's timer moves from index 1 to index 0
    // and one grid row is left, as the checks below show.
    s.god.idleTimers[1] = 1234;
    s.god.removePuppy(a);
    EXPECT_EQ(a->puppyGod, nullptr);
    ASSERT_EQ(s.god.puppies.size(), 1u);
    EXPECT_EQ(s.god.getPuppy(0u), b);
    EXPECT_EQ(s.god.idleTimers[0], 1234u);
    EXPECT_EQ(s.god.puppyGridRows.size(), 1u);
    // Removing a puppy that is not registered changes nothing.
    s.god.removePuppy(a); // not registered: nothing
    EXPECT_EQ(s.god.puppies.size(), 1u);

    // A marker a loader provides hangs under the manager.
    FakePuppyPtr c = makeFakePuppy();
    // A marker set before addPuppy becomes the god's child, and removePuppy takes it off again.
    c->collisionMarker = boost::make_shared<Node>();
    s.god.addPuppy(c, s.scenes);
    EXPECT_EQ(s.god.getChild(0), c->collisionMarker);
    s.god.removePuppy(c);
    EXPECT_FALSE(s.god.getChild(0));
}

TEST(PuppyGod, Obstacles)
{
    PuppyGod god;
    god.addObstacle("food", at(10, 10), tFixed(10));
    // A second obstacle under an existing name is ignored: the first centre and radius stay.
    god.addObstacle("food", at(20, 20), tFixed(20));
    ASSERT_EQ(god.obstacles.size(), 1u);
    EXPECT_EQ(god.obstacles[0].radius, tFixed(10));
    EXPECT_EQ(god.obstacles[0].centre, at(10, 10));
    // Removing an unknown name leaves the list as it is.
    god.removeObstacle("water");
    EXPECT_EQ(god.obstacles.size(), 1u);
    god.removeObstacle("food");
    EXPECT_TRUE(god.obstacles.empty());
}

TEST(PuppyGod, CollisionTable)
{
    struct Case {
        const char* name;
        int movingSize;
        V2 moving;
        int otherSize;
        V2 other;
        bool hit;
        V2 corrected;
    };
    // A hit needs the distance to be at most the sum of the two radii (16 = 8 + 8 for a medium
    // pair, 23 = 15 + 8 for odd against medium). The mover is then pushed along the line from the
    // other to the other's radius plus 15: 12 + 15 = 27 from a large one, 8 + 15 = 23 from a
    // medium one. A miss reports the unchanged position.
    const Case cases[] = {
        {"medium 10 from large: 12 + 15 out", 1, at(10, 0), 2, at(0, 0), true, at(27, 0)},
        {"medium pair touching at 16", 1, at(16, 0), 1, at(0, 0), true, at(23, 0)},
        {"medium pair at 16.01", 1, at(16.01, 0), 1, at(0, 0), false, at(16.01, 0)},
        {"odd size has radius 15", 7, at(0, 22), 1, at(0, 0), true, at(0, 23)},
        {"odd size at 23.01 misses", 7, at(0, 23.01), 1, at(0, 0), false, at(0, 23.01)},
        {"small pair along y, below", 0, at(5, -10), 0, at(5, 0), true, at(5, -23)},
    };
    for (const Case& c : cases) {
        Scene s;
        FakePuppyPtr moving = s.add(c.movingSize, c.moving.x.toDouble(), c.moving.y.toDouble());
        moving->place(c.moving.x, c.moving.y, tFixed(0));
        // The second puppy is added at the origin and then moved to the case's place; it is the
        // only other registered puppy.
        FakePuppyPtr other = s.add(c.otherSize, 0, 0);
        other->place(c.other.x, c.other.y, tFixed(0));
        V2 corrected;
        EXPECT_EQ(s.god.handleCollisions_Radius(moving.get(), corrected), c.hit) << c.name;
        EXPECT_EQ(corrected, c.corrected) << c.name;
        // Only the moving puppy's corrected place is reported; the other keeps its x.
        EXPECT_EQ(other->localTransform.translation.x, c.other.x) << c.name; // never moved
    }
    // A god with nothing registered and no obstacles never reports a hit and returns the puppy's
    // own position.
    PuppyGod god;
    FakePuppyPtr odd = makeFakePuppy(9);
    EXPECT_EQ(god.getPuppyCollisionRadius(odd.get()), tFixed(15));
    EXPECT_EQ(god.getPuppyCollisionRadius(makeFakePuppy(2).get()), tFixed(12));
    V2 corrected;
    odd->place(tFixed(3), tFixed(4), tFixed(0));
    EXPECT_FALSE(god.handleCollisions_Radius(odd.get(), corrected));
    EXPECT_EQ(corrected, at(3, 4));
}

TEST(PuppyGod, OnTheCentreGoesBehind)
{
    Scene s;
    // The puppy sits exactly on the bowl's centre, so there is no push direction.
    FakePuppyPtr p = s.add(1, 50, 50, 0); // facing +x
    s.god.addObstacle("bowl", at(50, 50), tFixed(10));
    V2 corrected;
    CaptureStdout();
    EXPECT_TRUE(s.god.handleCollisions_Radius(p.get(), corrected));
    EXPECT_EQ(GetCapturedStdout(), "COLLISION ERROR\n");
    // R + 15 behind, whatever the size (the facing comes from the rounded matrix).
    EXPECT_NEAR(corrected.x.toDouble(), 25.0, 0.01);
    EXPECT_NEAR(corrected.y.toDouble(), 50.0, 0.01);
}

TEST(PuppyGod, ChainedCorrectionsPushFromTheRealPosition)
{
    // The first obstacle pushes the tested place to (20, 0); the second is centred
    // on the puppy's real place, so its push vector has no length: facing rule.
    Scene s;
    FakePuppyPtr p = s.add(1, 0, 0, 0);
    s.god.addObstacle("a", at(-5, 0), tFixed(10));
    s.god.addObstacle("b", at(0, 0), tFixed(20));
    V2 corrected;
    CaptureStdout();
    EXPECT_TRUE(s.god.handleCollisions_Radius(p.get(), corrected));
    EXPECT_EQ(GetCapturedStdout(), "COLLISION ERROR\n");
    // Obstacle a pushes the tested place to -5 + 10 + 15 = 20. Obstacle b is measured from the
    // real place (0, 0), its own centre, so the facing rule puts it at 0 - (20 + 15) = -35.
    EXPECT_NEAR(corrected.x.toDouble(), -35.0, 0.01);
    EXPECT_NEAR(corrected.y.toDouble(), 0.0, 0.01);

    // Without the second: one push, from the real position.
    s.god.removeObstacle("b");
    EXPECT_TRUE(s.god.handleCollisions_Radius(p.get(), corrected));
    EXPECT_EQ(corrected, at(20, 0));
}

TEST(PuppyGod, ApproachPoint)
{
    PuppyGod god;
    typedef Vector3<tFixed> V3;
    // The approach point lies 75 from the second point toward the first, with z set to 0: from (0,
    // 0) toward (100, 0) it is (75, 0).
    EXPECT_EQ(
        god.getSafeApproachLoc(V3(tFixed(100), tFixed(0), tFixed(5)), V3(tFixed(0), tFixed(0), tFixed(5)), tFixed(75)),
        V3(tFixed(75), tFixed(0), tFixed(0)));
    // The same holds along y: 75 from (10, 10) toward (10, 110) gives (10, 85).
    const V3 side = god.getSafeApproachLoc(V3(tFixed(10), tFixed(110), tFixed(0)),
                                           V3(tFixed(10), tFixed(10), tFixed(0)), tFixed(75));
    EXPECT_NEAR(side.x.toDouble(), 10.0, 0.01);
    EXPECT_NEAR(side.y.toDouble(), 85.0, 0.01);
}

TEST(PuppyGod, DeveloperGrid)
{
    Scene s;
    s.god.createCollisionGrid(20, 3, Vector2<short>(0, 0));
    ASSERT_EQ(s.god.collisionGrid.size(), 3u);
    struct Case {
        double x, y;
        int row, column;
    };
    // Points just past a cell edge land in the neighbouring row or column. y = 80 gives row 3,
    // which lies outside the three rows, as the next check confirms.
    const Case cases[] = {{-0.5, 0, 1, 10}, {-40.5, 0, 1, 9}, {0, 40, 2, 10}, {79.9, -40.5, 0, 11}, {0, 80, 3, 10}};
    for (const Case& c : cases) {
        int row = -1;
        int column = -1;
        s.god.getGridCell(Vector3<tFixed>(tFixed(c.x), tFixed(c.y), tFixed(0)), row, column);
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
    }
    EXPECT_FALSE(s.god.isGridIDValid(3, 10));
    EXPECT_TRUE(s.god.isGridIDValid(2, 19));

    FakePuppyPtr a = s.add(1, -40.5, 0);
    FakePuppyPtr b = s.add(1, 0, 40);
    CaptureStdout();
    // The printout lists the highest row first and marks each occupied cell with the puppy's
    // 1-based registration number: a (1) at row 1, column 9 and b (2) at row 2, column 10.
    s.god.handleCollisions_Grid();
    std::string out = GetCapturedStdout();
    EXPECT_EQ(out, "COLLISION GRID\n\t----------2---------\n\t---------1----------\n\t--------------------\n");
    EXPECT_FALSE(s.god.gridFirstPass);

    // Nothing moved: no printout; puppy a moves one cell: its old bit is cleared.
    CaptureStdout();
    s.god.handleCollisions_Grid();
    // A pass in which no puppy changed cells prints nothing.
    EXPECT_EQ(GetCapturedStdout(), "");
    a->place(tFixed(0), tFixed(0), tFixed(0));
    CaptureStdout();
    s.god.handleCollisions_Grid();
    out = GetCapturedStdout();
    // Moving a to column 10 clears its old cell and marks the new one.
    EXPECT_EQ(out, "COLLISION GRID\n\t----------2---------\n\t----------1---------\n\t--------------------\n");

    // Outside the grid: not marked, the stored cell stays.
    a->place(tFixed(0), tFixed(500), tFixed(0));
    CaptureStdout();
    s.god.handleCollisions_Grid();
    GetCapturedStdout();
    // A place outside the grid clears the cell a left but marks no new one, while a's stored row
    // stays 1.
    EXPECT_EQ(s.god.puppyGridRows[0], 1u);
    EXPECT_EQ(s.god.collisionGrid[1][10], 0u);
}
