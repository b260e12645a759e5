/*
 * These tests cover the three bounding volumes (box, sphere and rectangle) through their shared
 * BoundingVolume interface. Each is built from the positions in a VertexBuffer, tested against
 * rays or screen points, grown to contain another bound, copied, scaled and moved. The box and
 * sphere answer 3D ray tests, while the rectangle answers only rays that carry a screen point. The
 * tests also check how a VertexBuffer lays out its attribute blocks, how it prints positions
 * through the Debug listeners, and that a buffer with nothing to read leaves a bound unchanged.
 */
#include "../Foundation/MathsHelpers.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/StreamTraceListener.h>
#include <Tolvane/Graphics/VertexBuffer.h>
#include <Tolvane/Mathematics/SafeMath.h>
#include <Tolvane/Scene/BoundingBox.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/BoundingSphere.h>
#include <Tolvane/Scene/Ray.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <vector>

using namespace MathsTest;
using namespace Tolvane;

namespace {

typedef Ray<tFixed> FRay;

boost::shared_ptr<VertexBuffer> positions(std::initializer_list<V3> points)
{
    VertexAttributes attributes;
    attributes.positionSets = 1;
    attributes.textureCoordinateSets = 1; // positions are not alone in the block
    boost::shared_ptr<VertexBuffer> buffer(new VertexBuffer(attributes, static_cast<int>(points.size())));
    // Positions are written as consecutive x, y, z triples from getPositions(0). The layout test
    // shows each attribute has its own block, so a texture coordinate set does not interleave with
    // them.
    tFixed* p = buffer->getPositions(0);
    for (const V3& v : points) {
        *p++ = v.x;
        *p++ = v.y;
        *p++ = v.z;
    }
    return buffer;
}

FRay ray(const V3& origin, const V3& direction)
{
    FRay r;
    r.origin = origin;
    r.direction = direction;
    return r;
}

// Only the screen point and its flag are set; the origin and direction keep their defaults.
FRay screenRay(int x, int y)
{
    FRay r;
    r.screenX = x;
    r.screenY = y;
    r.hasScreenPoint = true;
    return r;
}

template <class B>
boost::shared_ptr<B> make()
{
    return boost::shared_ptr<B>(new B());
}

TEST(Bounds, CreateMakesAnEmptyBox)
{
    // The created box has zero corners, centre and extents, identity axes, radius -1 and alwaysHit
    // false. Its getSharedPointer returns the same object.
    boost::shared_ptr<BoundingVolume> created(BoundingVolume::Create());
    ASSERT_TRUE(created->getType().isExactly(BoundingBox::RuntimeType));
    EXPECT_STREQ(created->getType().getName(), "Tolvane.BoundingBox");
    EXPECT_EQ(BoundingBox::RuntimeType.getParent(), &BoundingVolume::RuntimeType);
    EXPECT_EQ(BoundingVolume::RuntimeType.getParent(), &Object::RuntimeType);
    EXPECT_STREQ(BoundingRectangle::RuntimeType.getName(), "Tolvane.BoundingRectangle");
    EXPECT_STREQ(BoundingSphere::RuntimeType.getName(), "Tolvane.BoundingSphere");
    const BoundingBox& box = static_cast<const BoundingBox&>(*created);
    EXPECT_EQ(box.center, V3());
    EXPECT_EQ(box.minimum, V3());
    EXPECT_EQ(box.maximum, V3());
    EXPECT_EQ(box.extents, V3());
    EXPECT_EQ(box.axes[0], V(1, 0, 0));
    EXPECT_EQ(box.axes[1], V(0, 1, 0));
    EXPECT_EQ(box.axes[2], V(0, 0, 1));
    EXPECT_EQ(box.radius, tFixed(-1));
    EXPECT_FALSE(box.alwaysHit);
    EXPECT_EQ(box.getSharedPointer().get(), &box);
}

TEST(Bounds, BoxFromVertices)
{
    auto point = make<BoundingBox>();
    point->computeFromVertices(positions({V(1, 2, 3)}));
    EXPECT_EQ(point->minimum, V(1, 2, 3));
    EXPECT_EQ(point->maximum, V(1, 2, 3));
    EXPECT_EQ(point->center, V(1, 2, 3));
    EXPECT_EQ(point->extents, V3());
    // A single point gives a box with zero extents that is still hit by a ray through it, but not
    // by a ray heading away.
    EXPECT_TRUE(point->isIntersecting(ray(V(1, 2, 10), V(0, 0, -1))));
    EXPECT_FALSE(point->isIntersecting(ray(V(1, 2, 10), V(0, 0, 1))));

    auto box = make<BoundingBox>();
    box->computeFromVertices(positions({V(1, 1, -1), V(-1, -1, 1), V(0, 0.5, 0)}));
    EXPECT_EQ(box->minimum, V(-1, -1, -1));
    EXPECT_EQ(box->maximum, V(1, 1, 1));
    EXPECT_EQ(box->center, V3());
    EXPECT_EQ(box->extents, V(1, 1, 1));

    // An odd raw corner sum halves to its floor.
    auto odd = make<BoundingBox>();
    odd->computeFromVertices(positions({V3(R(-3), R(0), R(0)), V3(R(0), R(0), R(0))}));
    EXPECT_EQ(odd->center.x.raw(), -2);

    // Nothing to read: the bound stays as it was.
    VertexAttributes attributes;
    attributes.positionSets = 1;
    box->computeFromVertices(boost::shared_ptr<VertexBuffer>(new VertexBuffer(attributes, 0)));
    EXPECT_EQ(box->maximum, V(1, 1, 1));
}

TEST(Bounds, BoxRayTest)
{
    auto box = make<BoundingBox>();
    box->computeFromVertices(positions({V(-1, -1, -1), V(1, 1, 1)}));
    struct Case {
        const char* name;
        V3 origin;
        V3 direction;
        bool hit;
    };
    // s is close to 1/√2, so (s,s,0) is a unit direction.
    const double s = 0.70710678;
    // Rays that only touch a face, an edge or a corner count as hits. From (-3,0,0) along (s,s,0)
    // the line is y = x + 3, which is at y = 2 when x = -1 and misses. From (-2,0,0) it is y = x +
    // 2, which reaches the corner (-1,1) and hits.
    const Case cases[] = {
        {"straight down onto the top", V(0, 0, 5), V(0, 0, -1), true},
        {"heading away above", V(0, 0, 5), V(0, 0, 1), false},
        {"from inside, up", V(0, 0, 0), V(0, 0, 1), true},
        {"from inside, sideways", V(0, 0, 0), V(s, s, 0), true},
        {"from inside, zero direction", V(0.5, -0.5, 0.25), V(0, 0, 0), true},
        {"outside x slab, parallel", V(2, 0, 5), V(0, 0, -1), false},
        {"grazing the x face", V(1, 0, 5), V(0, 0, -1), true},
        {"grazing an edge", V(1, 1, 5), V(0, 0, -1), true},
        {"just past the face", V3(R(0x10001), R(0), F(5)), V(0, 0, -1), false},
        {"diagonal hit", V(-3, -3, 0), V(s, s, 0), true},
        {"diagonal passing the corner", V(-3, 0, 0), V(s, s, 0), false},
        {"diagonal touching the corner", V(-2, 0, 0), V(s, s, 0), true},
        {"box behind the origin", V(0, 0, -5), V(0, 0, -1), false},
        {"sideways above the box", V(-5, 0, 2), V(1, 0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box->isIntersecting(ray(c.origin, c.direction)), c.hit) << c.name;
    }

    // A box away from the origin, reached by a ray aimed at it.
    auto far = make<BoundingBox>();
    far->computeFromVertices(positions({V(100, 200, -10), V(110, 220, 10)}));
    // The direction runs from the eye at (0,0,50) to the box centre (105,210,0) and is normalised.
    // The reversed direction must miss.
    V3 d = V(105, 210, 0) - V(0, 0, 50);
    SafeMath::safeNormalize(d);
    EXPECT_TRUE(far->isIntersecting(ray(V(0, 0, 50), d)));
    EXPECT_FALSE(far->isIntersecting(ray(V(0, 0, 50), -d)));
}

TEST(Bounds, BoxUnionCopyAndMoves)
{
    auto a = make<BoundingBox>();
    a->computeFromVertices(positions({V(0, 0, 0), V(1, 1, 1)}));
    auto b = make<BoundingBox>();
    b->computeFromVertices(positions({V(2, 2, 2), V(3, 3, 3)}));
    // The union takes the componentwise minimum and maximum, here (0,0,0) and (3,3,3). The centre
    // is their midpoint and the extents are half the span, so both are 1.5.
    a->growToContain(b);
    EXPECT_EQ(a->minimum, V(0, 0, 0));
    EXPECT_EQ(a->maximum, V(3, 3, 3));
    EXPECT_EQ(a->center, V(1.5, 1.5, 1.5));
    EXPECT_EQ(a->extents, V(1.5, 1.5, 1.5));

    auto sphere = make<BoundingSphere>();
    sphere->center = V(50, 50, 50);
    sphere->radius = tFixed(100);
    auto rect = make<BoundingRectangle>();
    rect->left = tFixed(-100);
    rect->right = tFixed(100);
    // Growing a box by a sphere or a rectangle, or copying from a sphere, changes nothing. Only
    // another box affects a box.
    a->growToContain(sphere);
    a->growToContain(rect);
    a->copyData(sphere);
    EXPECT_EQ(a->maximum, V(3, 3, 3));
    EXPECT_EQ(a->center, V(1.5, 1.5, 1.5));
    EXPECT_EQ(a->radius, tFixed(-1));

    auto c = make<BoundingBox>();
    c->axes[0] = V(0, 1, 0);
    c->alwaysHit = true;
    c->radius = tFixed(7);
    // Copying from a box takes its corners, centre and extents and resets the radius to -1. It
    // keeps the target's own axes and alwaysHit.
    c->copyData(b);
    EXPECT_EQ(c->radius, tFixed(-1));
    EXPECT_EQ(c->minimum, V(2, 2, 2));
    EXPECT_EQ(c->extents, V(0.5, 0.5, 0.5));
    EXPECT_EQ(c->axes[0], V(0, 1, 0));
    EXPECT_TRUE(c->alwaysHit);

    auto d = make<BoundingBox>();
    d->computeFromVertices(positions({V(9, -1, -1), V(11, 1, 1)}));
    // Scaling multiplies the extents about the fixed centre: extents (1,1,1) × (2,3,4) around
    // (10,0,0) give the minimum (8,-3,-4). Translating then moves the corners and the centre
    // together.
    d->scaleBy(V(2, 3, 4));
    EXPECT_EQ(d->minimum, V(8, -3, -4));
    EXPECT_EQ(d->maximum, V(12, 3, 4));
    EXPECT_EQ(d->center, V(10, 0, 0));
    d->translateBy(V(-10, 1, 0.5));
    EXPECT_EQ(d->minimum, V(-2, -2, -3.5));
    EXPECT_EQ(d->maximum, V(2, 4, 4.5));
    EXPECT_EQ(d->center, V(0, 1, 0.5));
}

TEST(Bounds, NullArgumentStopsTheProgram)
{
    auto box = make<BoundingBox>();
    // A null argument fails an assertion on p != nullptr that ends the process, and EXPECT_DEATH
    // matches that text.
    EXPECT_DEATH(box->growToContain(boost::shared_ptr<BoundingVolume>()), "p != nullptr");
}

TEST(Bounds, Sphere)
{
    auto s = make<BoundingSphere>();
    // The sphere's centre is the midpoint of the positions' box, and its radius is half that box's
    // diagonal: (0,0,0) to (2,0,0) gives centre (1,0,0) and radius 1.
    s->computeFromVertices(positions({V(0, 0, 0), V(2, 0, 0)}));
    EXPECT_EQ(s->center, V(1, 0, 0));
    EXPECT_EQ(s->radius, tFixed(1));

    struct Case {
        const char* name;
        V3 origin;
        V3 direction;
        bool hit;
    };
    // A ray starting inside hits even with no direction. The tangent ray at distance exactly 1
    // counts as a hit, while one at 1.01 misses.
    const Case cases[] = {
        {"inside, any direction", V(1, 0, 0.5), V(0, 0, 1), true},
        {"inside, no direction", V(1, 0, 0.5), V(0, 0, 0), true},
        {"outside, heading away", V(5, 0, 0), V(1, 0, 0), false},
        {"outside, heading at it", V(5, 0, 0), V(-1, 0, 0), true},
        {"outside, sideways (b = 0)", V(5, 0, 0), V(0, 1, 0), false},
        {"tangent", V(5, 1, 0), V(-1, 0, 0), true},
        {"passing above", V(5, 1.01, 0), V(-1, 0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s->isIntersecting(ray(c.origin, c.direction)), c.hit) << c.name;
    }

    // Corners of the positions' box: radius = |(2, 2, 2)| / 2.
    auto cube = make<BoundingSphere>();
    cube->computeFromVertices(positions({V(-1, -1, -1), V(1, 1, 1)}));
    EXPECT_TRUE(Near(cube->radius, 1.7320508, 1));

    auto unit = make<BoundingSphere>();
    unit->radius = tFixed(1);
    // Scaling by (2,5,5) gives radius 2, not 5, so the largest component is not what is used.
    unit->scaleBy(V(2, 5, 5));
    EXPECT_EQ(unit->radius, tFixed(2));

    auto g = make<BoundingSphere>();
    g->radius = tFixed(1);
    auto other = make<BoundingSphere>();
    other->center = V(3, 0, 0);
    other->radius = tFixed(1);
    // The centre stays at the origin and the radius grows to reach the far side of the other
    // sphere: 3 + 1 = 4. A sphere already inside, reaching only 1.5, changes nothing, and neither
    // does a box.
    g->growToContain(other);
    EXPECT_EQ(g->radius, tFixed(4));
    EXPECT_EQ(g->center, V3());
    auto inside = make<BoundingSphere>();
    inside->center = V(0.5, 0, 0);
    inside->radius = tFixed(1);
    g->growToContain(inside);
    EXPECT_EQ(g->radius, tFixed(4));
    g->growToContain(make<BoundingBox>());
    EXPECT_EQ(g->radius, tFixed(4));

    // Copying from a sphere takes both its centre and its radius.
    g->copyData(other);
    EXPECT_EQ(g->center, V(3, 0, 0));
    EXPECT_EQ(g->radius, tFixed(1));
    g->translateBy(V(1, 2, 3));
    EXPECT_EQ(g->center, V(4, 2, 3));
}

TEST(Bounds, Rectangle)
{
    auto r = make<BoundingRectangle>();
    EXPECT_EQ(r->left.raw() | r->right.raw() | r->top.raw() | r->bottom.raw() | r->radius.raw(), 0);
    // Only x and y are used. The z of 5 in the first point leaves the centre at z = 0, not 2.5.
    r->computeFromVertices(positions({V(-16, -8, 5), V(16, -8, 0), V(-16, 8, 0), V(16, 8, 0)}));
    EXPECT_EQ(r->left, tFixed(-16));
    EXPECT_EQ(r->right, tFixed(16));
    EXPECT_EQ(r->bottom, tFixed(-8));
    EXPECT_EQ(r->top, tFixed(8));
    EXPECT_EQ(r->center, V3());

    r->translateBy(V(100, 50, 0));
    EXPECT_EQ(r->left, tFixed(84));
    EXPECT_EQ(r->right, tFixed(116));
    EXPECT_EQ(r->bottom, tFixed(42));
    EXPECT_EQ(r->top, tFixed(58));
    EXPECT_EQ(r->center, V(100, 50, 0));
    EXPECT_EQ(r->getWidth(), tFixed(32));
    EXPECT_EQ(r->getHeight(), tFixed(16));

    // Mirrored about x = 100 and put back in order.
    r->scaleBy(V(-1, 1, 1));
    EXPECT_EQ(r->left, tFixed(84));
    EXPECT_EQ(r->right, tFixed(116));
    EXPECT_EQ(r->center, V(100, 50, 0));

    // Screen points, y up: touch (x, y) picks (x, 240 − y).
    struct Pick {
        int x;
        int y;
        bool hit;
    };
    // The edges are inclusive: all four corners hit, and one unit past any edge misses.
    const Pick picks[] = {
        {100, 50, true}, {84, 42, true},   {116, 58, true},  {84, 58, true},   {116, 42, true},
        {83, 50, false}, {117, 50, false}, {100, 41, false}, {100, 59, false},
    };
    for (const Pick& p : picks) {
        EXPECT_EQ(r->isIntersecting(screenRay(p.x, p.y)), p.hit) << p.x << ", " << p.y;
    }
    // A ray without a screen point never hits a rectangle.
    EXPECT_FALSE(r->isIntersecting(ray(V(100, 50, 0), V(0, 0, -1))));

    auto scaled = make<BoundingRectangle>();
    scaled->copyData(r);
    // The scale is applied about the centre: width 32 × 0.5 = 16 gives 92 to 108, and height 16 ×
    // 2 = 32 gives 34 to 66. The z factor is ignored and the radius stays 0.
    scaled->scaleBy(V(0.5, 2, 7));
    EXPECT_EQ(scaled->left, tFixed(92));
    EXPECT_EQ(scaled->right, tFixed(108));
    EXPECT_EQ(scaled->bottom, tFixed(34));
    EXPECT_EQ(scaled->top, tFixed(66));
    EXPECT_EQ(scaled->radius, tFixed(0));

    auto u = make<BoundingRectangle>();
    u->computeFromVertices(positions({V(0, 0, 0), V(10, 10, 0)}));
    // The union takes the outer edges of both rectangles but keeps u's own centre. Growing by a
    // box or copying from one changes nothing.
    u->growToContain(r);
    EXPECT_EQ(u->left, tFixed(0));
    EXPECT_EQ(u->right, tFixed(116));
    EXPECT_EQ(u->bottom, tFixed(0));
    EXPECT_EQ(u->top, tFixed(58));
    EXPECT_EQ(u->center, V(5, 5, 0)); // kept
    auto box = make<BoundingBox>();
    box->computeFromVertices(positions({V(-500, -500, 0), V(500, 500, 0)}));
    u->growToContain(box);
    u->copyData(box);
    EXPECT_EQ(u->right, tFixed(116));

    // Midpoint of an odd raw sum truncates toward zero.
    auto odd = make<BoundingRectangle>();
    odd->computeFromVertices(positions({V3(R(-3), R(-3), R(0)), V3(R(0), R(0), R(0))}));
    EXPECT_EQ(odd->center.x.raw(), -1);
}

TEST(Bounds, VertexBufferLayout)
{
    VertexAttributes a;
    a.positionSets = 1;
    a.textureCoordinateSets = 2;
    a.normalSets = 1;
    a.matrixPaletteSets = 1;
    // Offsets are in bytes, with 4-byte words and 10 vertices. Positions take 3 words, so 120
    // bytes. Two texture sets of 2 words take 160 bytes, so normals start at 280. Normals take 120
    // bytes, so matrix indices start at 400. One index word takes 40 bytes, so weights start at
    // 440. The absent colours are marked -1, and the remaining 15 - (3 + 4 + 3 + 1) = 4 words per
    // vertex go to the weights.
    VertexBuffer b(a, 10);
    EXPECT_EQ(b.positionsOffset, 0);
    EXPECT_EQ(b.textureCoordinatesOffset, 120);
    EXPECT_EQ(b.normalsOffset, 280);
    EXPECT_EQ(b.colorsOffset, -1);
    EXPECT_EQ(b.matrixIndicesOffset, 400);
    EXPECT_EQ(b.matrixWeightsOffset, 440);
    EXPECT_EQ(b.wordsPerVertex, 15);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(b.getTextureCoordinates(1)),
              reinterpret_cast<unsigned char*>(b.vertexData) + 200);
    EXPECT_TRUE(b.dataChanged);

    tFixed* p = b.getPositions(0);
    p[0] = tFixed(1);
    p[1] = tFixed(2);
    p[2] = tFixed(3);
    p[3] = tFixed(0.5);
    p[5] = tFixed(-1);
    std::ostringstream out;
    StreamTraceListener listener(out, 1);
    // Reporting is on, with the listener attached, only around the print. The output shows the
    // unset p[4] as 0.
    Debug::setReporting(true);
    Debug::addListener(&listener);
    b.printVertexPositions(2);
    Debug::removeListener(&listener);
    Debug::setReporting(false);
    EXPECT_EQ(out.str(), "VertexPositions=\n{\n   v0= 1,2,3\n   v1= 0.5,0,-1\n}\n\n");

    tFixed external[6];
    // With external arrays, getPositions returns the given positions array whatever set index is
    // asked for, and wordsPerVertex is 0.
    VertexBuffer e(external, nullptr, nullptr, nullptr, 2);
    EXPECT_EQ(e.getPositions(5), external);
    EXPECT_EQ(e.wordsPerVertex, 0);
}

} // namespace

// A buffer that cannot give positions leaves every kind of bound as it was.
TEST(Bounds, BufferWithoutPositionsLeavesTheBound)
{
    VertexAttributes onlyPositions;
    onlyPositions.positionSets = 1;
    VertexAttributes noPositions;
    noPositions.textureCoordinateSets = 1;
    struct Row {
        const char* what;
        boost::shared_ptr<VertexBuffer> buffer;
    };
    // One buffer has no vertices and the other has vertices but no position set.
    const Row rows[] = {
        {"no vertices", boost::shared_ptr<VertexBuffer>(new VertexBuffer(onlyPositions, 0))},
        {"no positions", boost::shared_ptr<VertexBuffer>(new VertexBuffer(noPositions, 3))},
    };
    for (const Row& row : rows) {
        const boost::shared_ptr<BoundingVolume> bounds[] = {make<BoundingBox>(), make<BoundingSphere>(),
                                                            make<BoundingRectangle>()};
        for (const boost::shared_ptr<BoundingVolume>& bound : bounds) {
            // A rectangle keeps its extent in its edges, not in the centre and radius.
            auto edges = [&bound]() {
                const BoundingRectangle* r = dynamic_cast<const BoundingRectangle*>(bound.get());
                return r ? std::vector<tFixed>{r->left, r->right, r->bottom, r->top} : std::vector<tFixed>{};
            };
            // Each bound is first built from real positions and confirmed to be hit by a ray that
            // carries both a downward direction and a screen point inside the rectangle.
            bound->computeFromVertices(positions({V(-1, -2, -3), V(4, 5, 6)}));
            const V3 center = bound->center;
            const tFixed radius = bound->radius;
            const std::vector<tFixed> before = edges();
            // Down through the box and the sphere, and on the screen inside the rectangle.
            FRay through = ray(V(0, 0, 50), V(0, 0, -1));
            through.screenX = 1;
            through.screenY = 1;
            through.hasScreenPoint = true;
            ASSERT_TRUE(bound->isIntersecting(through)) << bound->getType().getName();
            // After recomputing from a buffer with nothing to read, the centre, the radius, the
            // rectangle's edges and the hit result must all be unchanged.
            bound->computeFromVertices(row.buffer);
            EXPECT_EQ(bound->center, center) << row.what << ' ' << bound->getType().getName();
            EXPECT_EQ(bound->radius, radius) << row.what << ' ' << bound->getType().getName();
            EXPECT_EQ(edges(), before) << row.what << ' ' << bound->getType().getName();
            EXPECT_TRUE(bound->isIntersecting(through)) << row.what << ' ' << bound->getType().getName();
        }
    }
}
