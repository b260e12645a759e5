// Geometry bounds, triangle meshes, planes and lines.
#include "SceneTestUtil.h"

#include <Tolvane/Scene/AudioCuller.h>
#include <Tolvane/Scene/GraphicsCuller.h>
#include <Tolvane/Scene/Line.h>
#include <Tolvane/Scene/Plane.h>

using namespace Tolvane;
using namespace SceneTest;

namespace {

// Raw fixed-point position and texture coordinates of one vertex, compared as integers so the
// tests check exact bits.
struct Vertex {
    int32_t x, y, z, u, v;
};

std::vector<Vertex> vertices(const Plane& p)
{
    std::vector<Vertex> out;
    // Positions hold three values per vertex and texture coordinates two, both read from set 0.
    const tFixed* pos = p.vertexBuffer->getPositions(0);
    const tFixed* uv = p.vertexBuffer->getTextureCoordinates(0);
    for (int i = 0; i < p.vertexBuffer->vertexCount; ++i) {
        out.push_back(
            {pos[3 * i].raw(), pos[3 * i + 1].raw(), pos[3 * i + 2].raw(), uv[2 * i].raw(), uv[2 * i + 1].raw()});
    }
    return out;
}

std::vector<int> indices(const Geometry& g)
{
    const IndexBuffer& ib = *g.indexBuffer;
    // Copies the whole index buffer, so the geometry must have one.
    return std::vector<int>(ib.getIndices(), ib.getIndices() + ib.indexCount);
}

// EXPECT_EQ on vectors of Vertex needs this comparison.
bool operator==(const Vertex& a, const Vertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.u == b.u && a.v == b.v;
}

// Raw value of 1.0 in tFixed, as the plane built with F(1) shows.
const int32_t ONE = 0x10000;

} // namespace

TEST(Geometry, DefaultConstructed)
{
    // Overriding only getPrimitiveType is enough to construct a Geometry with its defaults.
    struct Bare : Geometry {
        PrimitiveType::Type getPrimitiveType() const override { return PrimitiveType::POINTS; }
    };
    boost::shared_ptr<Bare> g(new Bare);
    EXPECT_FALSE(g->vertexBuffer);
    EXPECT_FALSE(g->indexBuffer);
    EXPECT_EQ(2u, g->textures.size());
    EXPECT_FALSE(g->textures[0]);
    EXPECT_FALSE(g->textures[1]);
    for (const GraphicsStatePtr& s : g->states) {
        EXPECT_FALSE(s);
    }
    EXPECT_TRUE(g->lights.empty());
    BoundingBox& b = box(g->modelBound);
    EXPECT_EQ(V(0, 0, 0), b.maximum);
    // A fresh bound has its maximum at the origin and a radius of -1.
    EXPECT_EQ(-ONE, b.radius.raw());

    // Without vertices the model bound is kept and the refusal reported.
    Reporting reporting;
    // Three calls and three reported refusals follow, while the bound stays unchanged.
    g->updateModelBound();
    g->vertexBuffer.reset(new VertexBuffer(VertexAttributes(1, 0, 0, 0, 0), 0));
    g->updateModelBound();
    g->vertexBuffer.reset(new VertexBuffer(VertexAttributes(0, 1, 0, 0, 0), 3));
    g->updateModelBound();
    EXPECT_EQ(3u, reporting.failures());
    EXPECT_EQ(V(0, 0, 0), b.maximum);
    // A frame still runs and marks the bound current even though the vertices were refused.
    g->update(0); // and the frame still runs
    EXPECT_TRUE(g->boundCurrent);

    // Unit 2 is outside the two texture slots, so both slots stay empty.
    g->setTexture(TexturePtr(new Texture), 2); // outside the two units: refused
    EXPECT_FALSE(g->textures[0]);
    EXPECT_FALSE(g->textures[1]);
}

TEST(Geometry, WorldBoundIsMovedAndScaledButNotRotated)
{
    boost::shared_ptr<TestGeometry> g(new TestGeometry({V(9, -1, -1), V(11, 1, 1)})); // centre (10, 0, 0)
    g->setPosition(V(5, 0, 0));
    g->setUniformScale(F(2));
    g->setRotation(Quaternion<tFixed>(V(0, 0, 1), F(90)));
    g->update(0);
    BoundingBox& w = box(g->worldBound);
    // Only the position moves the centre (10 + 5 = 15), the scale doubles the extents to 2, and
    // the 90° rotation is ignored; the minimum is 15 - 2 = 13.
    EXPECT_EQ(V(15, 0, 0), w.center);
    EXPECT_EQ(V(2, 2, 2), w.extents);
    EXPECT_EQ(V(13, -2, -2), w.minimum);

    // New vertices change the world bound only once the bound is marked stale.
    tFixed* p = g->vertexBuffer->getPositions(0);
    // Moves the second vertex's x from 11 to 21, so the model box spans 9..21 with centre 15 and
    // extents (6, 1, 1).
    p[3] = F(21);
    g->updateModelBound();
    g->update(1);
    // The world bound still shows the old box, because updateModelBound alone does not mark it
    // stale.
    EXPECT_EQ(V(13, -2, -2), w.minimum);
    EXPECT_EQ(V(17, 2, 2), w.maximum);
    // Setting the position, even to the same value, marks the world bound stale for the next
    // update.
    g->setPosition(V(5, 0, 0));
    g->update(2);
    EXPECT_EQ(V(32, 2, 2), box(g->worldBound).maximum); // centre 20, extents (12, 2, 2)
}

TEST(Geometry, CullersAndTextureSlotOne)
{
    boost::shared_ptr<TestGeometry> g(new TestGeometry);
    GraphicsCuller culler;
    g->getVisibleSet(culler, true);
    g->getVisibleSet(culler, false);
    // Both calls add the geometry whatever the flag, while the audio culler below collects nothing
    // from it.
    EXPECT_EQ(2, culler.getQuantity());
    AudioCuller audio;
    g->getAudibleSet(audio, false);
    EXPECT_EQ(0, audio.getQuantity());
}

TEST(Plane, TwoByTwo)
{
    // A half-size of 1 spans -1..1 on a 2 x 2 grid of vertices, with row 0 at y = +1.
    boost::shared_ptr<Plane> p(new Plane(F(1), 2));
    const std::vector<Vertex> expected = {
        {-ONE, ONE, 0, 0, 0}, {ONE, ONE, 0, ONE, 0}, {-ONE, -ONE, 0, 0, ONE}, {ONE, -ONE, 0, ONE, ONE}};
    EXPECT_EQ(expected, vertices(*p));
    // Each cell gives two triangles, (2, 0, 3) and (0, 1, 3), built from the row below and the row
    // above.
    EXPECT_EQ((std::vector<int>{2, 0, 3, 0, 1, 3}), indices(*p));
    EXPECT_EQ(PrimitiveType::TRIANGLES, p->getPrimitiveType());
    const tFixed* n = p->vertexBuffer->getNormals(0);
    // 12 is 4 vertices times 3 normal components, all zero until computeNormals runs.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(0, n[i].raw());
    }
    EXPECT_EQ(-1, p->vertexBuffer->colorsOffset);
    EXPECT_EQ(-1, p->vertexBuffer->matrixIndicesOffset);
    EXPECT_EQ(V(1, 1, 0), box(p->modelBound).maximum);
    p->computeNormals();
    EXPECT_EQ(0, p->vertexBuffer->getNormals(0)[0].raw());
    EXPECT_EQ(&TriangleMesh::RuntimeType, Plane::RuntimeType.getParent());
}

TEST(Plane, StepsAreTruncatedAndEdgesSnapped)
{
    // x: 100.0 / 3 truncated; the right column is exactly 50.0.  v: not snapped.
    Plane p(F(-50), F(50), F(-1), F(1), F(0), F(1), F(0), F(1), 4, 4);
    // 100 * 65536 / 3 truncates to 2184533; only the last column is set exactly to 50.0.
    const int32_t xStep = (100 * ONE) / 3;
    const int32_t xs[] = {-50 * ONE, -50 * ONE + xStep, -50 * ONE + 2 * xStep, 50 * ONE};
    // The v step is 65536 / 3 = 21845, so the last row is 3 * 21845 = 65535, not ONE.
    const int32_t vs[] = {0, 21845, 43690, 65535};
    auto v = vertices(p);
    ASSERT_EQ(16u, v.size());
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(xs[j], v[j].x);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vs[i], v[4 * i].v);
    }
    EXPECT_EQ(-ONE, v[12].y); // bottom row exactly
    EXPECT_NEAR(-16.66667, tFixed::fromRaw(v[1].x).toDouble(), 1e-4);
    // 3 x 3 cells, times 2 triangles, times 3 indices, gives 54.
    EXPECT_EQ(6 * 3 * 3, p.indexBuffer->indexCount);
}

TEST(Plane, SpanWiderThanTheRawRangeDoesNotWrap)
{
    // A span of 60000 exceeds the 32-bit raw range (60000 * 65536 ≈ 3.9e9), yet the middle column
    // lands at exactly 0.
    Plane p(F(-30000), F(30000), F(-1), F(1), F(-20000), F(20000), F(0), F(1), 3, 2);
    auto v = vertices(p);
    EXPECT_EQ(0, v[1].x); // middle column: half-way, not wrapped
    EXPECT_EQ(30000 * ONE, v[2].x);
    EXPECT_EQ(0, v[1].u);
    EXPECT_EQ(20000 * ONE, v[2].u);
}

TEST(Plane, ThreeByTwoIndicesAndWinding)
{
    Plane p(F(1), F(1), 3, 2);
    EXPECT_EQ(6, p.vertexBuffer->vertexCount);
    // 3 columns by 2 rows gives 6 vertices and two cells of two triangles each.
    EXPECT_EQ((std::vector<int>{3, 0, 4, 0, 1, 4, 4, 1, 5, 1, 2, 5}), indices(p));

    // Signed area of the first triangle seen from +z: negative is clockwise.
    auto area = [](const Plane& plane) {
        const tFixed* pos = plane.vertexBuffer->getPositions(0);
        const unsigned short* ix = plane.indexBuffer->getIndices();
        auto at = [&](int k, int c) { return pos[3 * ix[k] + c].toDouble(); };
        // The z component of the cross product of the triangle's two edges.
        return (at(1, 0) - at(0, 0)) * (at(2, 1) - at(0, 1)) - (at(2, 0) - at(0, 0)) * (at(1, 1) - at(0, 1));
    };
    EXPECT_LT(area(Plane(F(-1), F(1), F(-1), F(1), F(0), F(1), F(0), F(1), 2, 2)), 0);
    EXPECT_GT(area(Plane(F(1), F(-1), F(-1), F(1), F(0), F(1), F(0), F(1), 2, 2)), 0); // mirrored in x
    // Mirroring in x flips the winding, and mirroring in y as well flips it back.
    EXPECT_LT(area(Plane(F(1), F(-1), F(1), F(-1), F(0), F(1), F(0), F(1), 2, 2)), 0); // mirrored twice
}

TEST(Plane, RebuildKeepsTexturesAndDropsOldBuffers)
{
    boost::shared_ptr<Plane> p(new Plane(F(1), 2));
    TexturePtr t(new Texture);
    p->setTexture(t, 0);
    VertexBufferPtr old = p->vertexBuffer;
    EXPECT_TRUE(p->createPlane(F(0), F(2), F(0), F(2), F(0), F(1), F(0), F(1), 3, 3));
    EXPECT_EQ(9, p->vertexBuffer->vertexCount);
    // Only the local copy still holds the old buffer, so the rebuild released it.
    EXPECT_EQ(1, old.use_count());
    EXPECT_EQ(t, p->textures[0]);
}

TEST(Plane, DegenerateGridsAreRefused)
{
    Reporting reporting;
    struct Case {
        int columns, rows;
    };
    // Fewer than 2 vertices in either direction, or more vertices than 16-bit indices can reach
    // (257 * 256 = 65792), are refused.
    const Case cases[] = {{1, 2}, {2, 1}, {0, 0}, {-3, 5}, {257, 256}, {65536, 2}, {0x10000, 0x10000}};
    for (const Case& c : cases) {
        boost::shared_ptr<Plane> p(new Plane(F(1), F(1), c.columns, c.rows));
        EXPECT_FALSE(p->vertexBuffer) << c.columns << " x " << c.rows;
        EXPECT_FALSE(p->indexBuffer);
        p->update(0); // a plane without buffers still takes part in the frame
    }
    EXPECT_EQ(7u, reporting.failures());

    // The largest grid allowed has every index in 16 bits, the last one 65535.
    boost::shared_ptr<Plane> big(new Plane(F(1), F(1), 256, 256));
    ASSERT_TRUE(big->indexBuffer);
    EXPECT_EQ(65535, indices(*big).back());

    boost::shared_ptr<Plane> keep(new Plane(F(1), 2));
    // A refused rebuild keeps the previous 2 x 2 buffers.
    EXPECT_FALSE(keep->createPlane(F(0), F(1), F(0), F(1), F(0), F(1), F(0), F(1), 1, 1));
    EXPECT_EQ(4, keep->vertexBuffer->vertexCount);
}

TEST(Line, TwoColouredEndsNoIndices)
{
    const ColorRGBA<tFixed> red(F(1), F(0), F(0), F(1));
    boost::shared_ptr<Line> line(new Line(V(0, 0, 0), V(10, 0, 0), red));
    ASSERT_TRUE(line->vertexBuffer);
    EXPECT_EQ(2, line->vertexBuffer->vertexCount);
    EXPECT_FALSE(line->indexBuffer);
    EXPECT_FALSE(line->textures[0]);
    EXPECT_EQ(PrimitiveType::LINES, line->getPrimitiveType());
    EXPECT_EQ(-1, line->vertexBuffer->textureCoordinatesOffset);
    EXPECT_EQ(-1, line->vertexBuffer->normalsOffset);
    const tFixed* p = line->vertexBuffer->getPositions(0);
    // p[3] is the x of the second end.
    EXPECT_EQ(10 * ONE, p[3].raw());
    const tFixed* c = line->vertexBuffer->getColors(0);
    for (int i = 0; i < 2; ++i) {
        // Both ends carry the same red, read as four colour values per vertex.
        EXPECT_EQ(ONE, c[4 * i].raw());
        EXPECT_EQ(0, c[4 * i + 1].raw());
        EXPECT_EQ(ONE, c[4 * i + 3].raw());
    }
    EXPECT_EQ(V(0, 0, 0), box(line->modelBound).minimum);
    EXPECT_EQ(V(10, 0, 0), box(line->modelBound).maximum);

    // A line over a shared buffer sees its changes; its bound follows on request.
    boost::shared_ptr<Line> shared(new Line(line->vertexBuffer));
    line->vertexBuffer->getPositions(0)[3] = F(20);
    EXPECT_EQ(20 * ONE, shared->vertexBuffer->getPositions(0)[3].raw());
    // The shared line's bound stays at the old end until updateModelBound is called.
    EXPECT_EQ(V(10, 0, 0), box(shared->modelBound).maximum);
    shared->updateModelBound();
    EXPECT_EQ(V(20, 0, 0), box(shared->modelBound).maximum);
}
