/*
 * Checks BezierCurve and BezierPath on fixed-point vectors whose raw values are 16.16 (one unit is
 * 65536 raw). BezierCurve::create picks a step count from the chord length and half the spacing,
 * then fills points by evaluating func from t = 0 to 1. BezierPath::addBezierCurve appends a
 * curve's samples with running chord distances and skips a first sample equal to the last stored
 * point. moveAlongPath, incCurrPosition and isAtCurrPoint walk those points through currentIndex.
 * Markers are placed on the samples and hidden or shown as the walk advances.
 */
#include "Behaviour/BezierCurve.h"
#include "Behaviour/BezierPath.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>

using namespace Tolvane;

namespace {

typedef Vector2<tFixed> V2;

// Builds a fixed-point vector from doubles; values such as 7.5 and 22.5 are exact in 16.16.
V2 v(double x, double y)
{
    return V2(tFixed(x), tFixed(y));
}

// Gives the raw 16.16 value of a chord length, taken through a single-precision square root and
// truncated, so distance expectations can be compared exactly.
int32_t chordRaw(double squared)
{
    return static_cast<int32_t>(std::sqrt(static_cast<float>(squared)) * 65536.0f);
}

// Quadratic (0,0)-(40,0) over (20,20), spacing 20.
void quadraticPoints(V2* p)
{
    // The order is start, end, control: the expected samples run from (0,0) to (40,0) and peak at
    // (20,10), half the control point's height.
    p[0] = v(0, 0);
    p[1] = v(40, 0);
    p[2] = v(20, 20);
    p[3] = v(0, 0);
}

} // namespace

TEST(BezierCurve, QuadraticSamplesAndCount)
{
    V2 p[4];
    quadraticPoints(p);
    BezierCurve curve;
    // Defaults before any create: 20 test points and a spacing of 10.
    EXPECT_EQ(curve.numTestPoints, 20);
    EXPECT_EQ(curve.spacing, tFixed(10));
    // A chord of 40 over half the spacing (20 / 2 = 10) gives 4 steps, so 5 samples.
    const std::vector<V2>& samples = curve.create(eBezierQuadratic, tFixed(20), p);
    EXPECT_EQ(curve.numTestPoints, 4);
    ASSERT_EQ(samples.size(), 5u);
    // At t = 0.25: x = 2·0.75·0.25·20 + 0.0625·40 = 7.5 + 2.5 = 10, and y = 2·0.75·0.25·20 = 7.5.
    const V2 expected[5] = {v(0, 0), v(10, 7.5), v(20, 10), v(30, 7.5), v(40, 0)};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(samples[i], expected[i]) << i;
    }
}

TEST(BezierCurve, CubicAndOtherKinds)
{
    V2 p[4] = {v(0, 0), v(30, 0), v(0, 30), v(30, 30)};
    BezierCurve curve;
    curve.create(eBezierCubic, tFixed(20), p);
    // func(1) landing on p[1] shows the cubic order is start, end, first control, second control.
    EXPECT_EQ(curve.func(tFixed(0)), v(0, 0));
    EXPECT_EQ(curve.func(tFixed(1)), v(30, 0));
    EXPECT_EQ(curve.func(tFixed(0.5)), v(15, 22.5));                            // weights 1/8, 3/8, 3/8, 1/8 exact
    // 3·0.75·0.0625 = 0.140625 = 9216/65536 and 0.25³ = 1/64 = 1024/65536, scaled by the 30 of the
    // end and second control.
    EXPECT_EQ(curve.func(tFixed(0.25)).x, tFixed::fromRaw(30 * (9216 + 1024))); // 3ut² + t³ of 30

    BezierCurve none;
    // An unknown kind takes one step, and both samples sit at the start point.
    none.create(static_cast<eBezierCurveType>(0), tFixed(20), p);
    EXPECT_EQ(none.numTestPoints, 1);
    ASSERT_EQ(none.points.size(), 2u);
    EXPECT_EQ(none.points[0], v(0, 0));
    EXPECT_EQ(none.points[1], v(0, 0));
}

TEST(BezierCurve, LongChordsAndTinySpacing)
{
    // A chord above 181 units overflows a 32-bit sum of squares; the count must
    // still follow the length (8000 units at one sample per 10).
    V2 p[4] = {v(0, 0), v(8000, 0), v(4000, 0), v(0, 0)};
    BezierCurve curve;
    curve.create(eBezierQuadratic, tFixed(20), p);
    // 8000 / 10 = 800 steps; the lower bound leaves room for rounding in the length.
    EXPECT_GE(curve.numTestPoints, 790);
    EXPECT_LE(curve.numTestPoints, 800);

    // A spacing of one raw unit has no half to divide by: one step.
    V2 q[4];
    quadraticPoints(q);
    BezierCurve tiny;
    tiny.create(eBezierQuadratic, tFixed::fromRaw(1), q);
    EXPECT_EQ(tiny.numTestPoints, 1);
    EXPECT_EQ(tiny.points.size(), 2u);
}

TEST(BezierPath, DistancesAndJoints)
{
    V2 p[4];
    quadraticPoints(p);
    BezierPath path;
    EXPECT_TRUE(path.isDone());
    path.addBezierCurve(eBezierQuadratic, tFixed(20), p, true);
    ASSERT_EQ(path.points.size(), 5u);
    EXPECT_EQ(path.points[0].distance.raw(), 0);
    // The first sample (10, 7.5) lies sqrt(100 + 56.25) = 12.5 from the origin.
    EXPECT_EQ(path.points[1].distance.raw(), chordRaw(100 + 56.25)); // 12.5 exactly
    EXPECT_EQ(path.points[1].distance, tFixed(12.5));
    // The second chord runs from (10, 7.5) to (20, 10): 10² + 2.5² = 106.25. The curve is
    // symmetric, so the last point lies at twice the distance to the peak.
    const int32_t d2 = chordRaw(100 + 56.25) + chordRaw(100 + 6.25);
    EXPECT_EQ(path.points[2].distance.raw(), d2);
    EXPECT_EQ(path.points[4].distance.raw(), 2 * d2);
    EXPECT_FALSE(path.isDone());

    // A curve starting at the last point does not repeat it; one raw unit off does.
    V2 next[4] = {v(40, 0), v(80, 0), v(60, -20), v(0, 0)};
    path.addBezierCurve(eBezierQuadratic, tFixed(20), next, true);
    EXPECT_EQ(path.points.size(), 9u);
    EXPECT_EQ(path.points[8].distance.raw(), 4 * d2);

    BezierPath apart;
    apart.addBezierCurve(eBezierQuadratic, tFixed(20), p, true);
    // Moving the start one raw unit off the stored end keeps all 5 samples: 5 + 5 = 10.
    next[0].x = tFixed::fromRaw(next[0].x.raw() + 1);
    apart.addBezierCurve(eBezierQuadratic, tFixed(20), next, true);
    EXPECT_EQ(apart.points.size(), 10u);

    BezierPath zero;
    // An unknown kind adds two samples at the start, with no distance between them.
    zero.addBezierCurve(static_cast<eBezierCurveType>(0), tFixed(20), p, false);
    ASSERT_EQ(zero.points.size(), 2u);
    EXPECT_EQ(zero.points[1].point, v(0, 0));
    EXPECT_EQ(zero.points[1].distance.raw(), 0);

    path.clearPath();
    EXPECT_TRUE(path.points.empty());
    EXPECT_EQ(path.currentIndex, 0);
    EXPECT_TRUE(path.isDone());
}

TEST(BezierPath, MoveAlongPath)
{
    V2 p[4];
    quadraticPoints(p);
    struct Case {
        const char* name;
        tFixed distance;
        V2 expected;
        int32_t index;
    };
    BezierPath path;
    path.addBezierCurve(eBezierQuadratic, tFixed(20), p, false);
    const tFixed inner = path.points[2].distance;
    const tFixed last = path.points[4].distance;
    // Direction (0.8, 0.6) through single precision.
    const tFixed ux = tFixed::fromRaw(static_cast<int32_t>(0.8f * 65536.0f));
    const tFixed uy = tFixed::fromRaw(static_cast<int32_t>(0.6f * 65536.0f));
    // currentIndex ends one past the segment that holds the distance. Past the last point it
    // reaches points.size() (5), which is when isDone turns true. A negative distance extends the
    // first segment backwards.
    const Case cases[] = {
        {"inner point", inner, v(20, 10), 3},
        {"first segment", tFixed(5), V2(ux * tFixed(5), uy * tFixed(5)), 1},
        {"negative", tFixed(-5), V2(ux * tFixed(-5), uy * tFixed(-5)), 1},
        {"last point", last, v(40, 0), 5},
        {"beyond", last + tFixed(100), v(40, 0), 5},
    };
    for (const Case& c : cases) {
        path.currentIndex = 0;
        EXPECT_EQ(path.moveAlongPath(c.distance), c.expected) << c.name;
        EXPECT_EQ(path.currentIndex, c.index) << c.name;
        EXPECT_EQ(path.isDone(), c.index == 5) << c.name;
    }

    BezierPath empty;
    // With fewer than two points, moveAlongPath returns the zero vector and leaves currentIndex
    // alone, even when the single point is elsewhere.
    EXPECT_EQ(empty.moveAlongPath(tFixed(3)), v(0, 0));
    EXPECT_EQ(empty.currentIndex, 0);
    EXPECT_TRUE(empty.isDone());

    BezierPath one;
    one.points.push_back(BezierPath::PointInfo{v(5, 5), tFixed(0)});
    EXPECT_EQ(one.moveAlongPath(tFixed(3)), v(0, 0));
    EXPECT_EQ(one.currentIndex, 0);
}

TEST(BezierPath, MarkersAndCurrentPoint)
{
    V2 p[4];
    quadraticPoints(p);
    BezierPath path;
    // Each marker is placed on the sample of the same index; getQuantity counts markers, not the 5
    // samples.
    path.markers.push_back(boost::make_shared<Node>());
    path.markers.push_back(boost::make_shared<Node>());
    path.addBezierCurve(eBezierQuadratic, tFixed(20), p, true);
    EXPECT_EQ(path.getQuantity(), 2);
    EXPECT_EQ(path.markers[1]->localTransform.translation, Vector3<tFixed>(tFixed(10), tFixed(7.5), tFixed(0)));
    EXPECT_EQ(path.markers[0]->cullMode, CullingMode::ALWAYS);
    path.toggleMarkers(true);
    EXPECT_EQ(path.markers[0]->cullMode, CullingMode::NEVER);
    // Advancing the index hides the marker that was passed, even after toggleMarkers showed it.
    path.incCurrPosition();
    EXPECT_EQ(path.currentIndex, 1);
    EXPECT_EQ(path.markers[0]->cullMode, CullingMode::ALWAYS);
    EXPECT_TRUE(path.isAtCurrPoint(v(12.9, 9.9), 3)); // whole units 12, 9 vs 10, 7
    EXPECT_FALSE(path.isAtCurrPoint(v(13, 9), 3));    // 3² + 2² > 3²
    path.clearPath();
    EXPECT_EQ(path.getQuantity(), 0);
    // With no points left, any position counts as being at the current point.
    EXPECT_TRUE(path.isAtCurrPoint(v(100, 100), 1));
}
