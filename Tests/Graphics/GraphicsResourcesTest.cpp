// Render states, lights and vertex/index buffers.
#include "GraphicsTestUtil.h"

#include <Tolvane/Graphics/AlphaState.h>
#include <Tolvane/Graphics/IndexBuffer.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Graphics/MaterialState.h>
#include <Tolvane/Graphics/PolygonState.h>
#include <Tolvane/Graphics/VertexBuffer.h>

#include <cstring>
#include <new>

using namespace Tolvane;
using namespace GraphicsTest;

namespace {

// Turns each fixed-point channel into its stored integer, so the EXPECT_EQ calls compare exact
// stored values and print integers on failure.
template <class T>
ColorRGBA<int32_t> raw(const ColorRGBA<T>& c)
{
    return ColorRGBA<int32_t>(c.r.raw(), c.g.raw(), c.b.raw(), c.a.raw());
}

} // namespace

// The four states are listed in the order of their state types, so index i must equal
// getStateType(). Each runtime type has GraphicsState as its parent, and GraphicsState has Object
// as its parent.
TEST(RenderStates, DefaultsTypesAndRecords)
{
    AlphaState a;
    EXPECT_FALSE(a.blendEnabled);
    EXPECT_FALSE(a.alphaTestEnabled);
    EXPECT_EQ(BlendFactor::SOURCE_ALPHA, a.sourceBlendFactor);
    EXPECT_EQ(BlendFactor::ONE_MINUS_SOURCE_ALPHA, a.destinationBlendFactor);
    EXPECT_EQ(BlendEquation::ADD, a.blendEquation);
    EXPECT_EQ(ColorRGBA<int32_t>(0, 0, 0, 0x10000), raw(a.constantColor));
    EXPECT_EQ(AlphaTestFunction::ALWAYS, a.alphaTestFunction);
    EXPECT_EQ(0.0f, a.alphaTestReference);

    MaterialState m;
    EXPECT_EQ(ColorRGBA<int32_t>(0, 0, 0, 0x10000), raw(m.emissive));
    EXPECT_EQ(ColorRGBA<int32_t>(0x3333, 0x3333, 0x3333, 0x10000), raw(m.ambient));
    EXPECT_EQ(ColorRGBA<int32_t>(0xCCCC, 0xCCCC, 0xCCCC, 0x10000), raw(m.diffuse));
    EXPECT_EQ(ColorRGBA<int32_t>(0, 0, 0, 0x10000), raw(m.specular));
    EXPECT_EQ(0x10000, m.shininess.raw());

    PolygonState p;
    EXPECT_EQ(FaceCulling::COUNTER_CLOCKWISE_FRONT, p.cullingMode);

    LightingState l;
    EXPECT_TRUE(l.getLightingEnabled());
    l.setLightingEnabled(false);
    EXPECT_FALSE(l.getLightingEnabled());

    const GraphicsState* all[] = {&a, &m, &p, &l};
    const char* names[] = {"Tolvane.AlphaState", "Tolvane.MaterialState", "Tolvane.PolygonState",
                           "Tolvane.LightingState"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i, all[i]->getStateType());
        EXPECT_STREQ(names[i], all[i]->getType().getName());
        EXPECT_EQ(&GraphicsState::RuntimeType, all[i]->getType().getParent());
        EXPECT_EQ(&Object::RuntimeType, GraphicsState::RuntimeType.getParent());
    }
    for (const GraphicsStatePtr& d : GraphicsState::defaultStates) {
        EXPECT_FALSE(d); // empty until a game state fills them
    }
}

// getSharedPointer returns a pointer equal to the owner only when an AlphaStatePtr already holds
// the object; a stack object that no pointer owns throws boost::bad_weak_ptr instead.
TEST(RenderStates, SharedPointerNeedsAnOwner)
{
    AlphaStatePtr owned(new AlphaState);
    EXPECT_EQ(owned, owned->getSharedPointer());
    AlphaState loose;
    EXPECT_THROW(loose.getSharedPointer(), boost::bad_weak_ptr);
}

TEST(Light, Defaults)
{
    // The out-of-range type 42 checks that the constructor stores the given type unchanged and
    // that no other default depends on it.
    for (LightType::Type type : {LightType::DIRECTIONAL, static_cast<LightType::Type>(42)}) {
        Light light(type);
        EXPECT_EQ(type, light.lightType);
        EXPECT_EQ(ColorRGBA<int32_t>(0, 0, 0, 0x10000), raw(light.ambient));
        EXPECT_EQ(ColorRGBA<int32_t>(0x10000, 0x10000, 0x10000, 0x10000), raw(light.diffuse));
        EXPECT_EQ(ColorRGBA<int32_t>(0x10000, 0x10000, 0x10000, 0x10000), raw(light.specular));
        EXPECT_EQ(0, light.position.x.raw());
        EXPECT_EQ(0, light.position.y.raw());
        EXPECT_EQ(0x10000, light.position.z.raw());
        EXPECT_EQ(0, light.position.w.raw());
        EXPECT_EQ(V(0, 0, -1), light.spotDirection);
        EXPECT_EQ(0x10000, light.constantAttenuation.raw());
        EXPECT_EQ(0, light.linearAttenuation.raw());
        EXPECT_EQ(0, light.quadraticAttenuation.raw());
        EXPECT_EQ(0x10000, light.spotExponent.raw());
        EXPECT_EQ(180 * 0x10000, light.spotCutoff.raw());
        EXPECT_STREQ("Tolvane.Light", light.getType().getName());
    }
}

// Offsets are in bytes from vertexData, and -1 marks an absent channel. Channels are planar: each
// holds all n vertices before the next begins, so an offset equals the per-vertex bytes of the
// earlier channels times n. Take {1,2,1,0,1} with n 7: 3 position words put textures at 12*7; two
// 2-word sets put normals at 28*7; 3 normal words put the one index word at 40*7 and the weights
// at 44*7. Four weight words make the total 15.
TEST(VertexBuffer, ChannelOffsetTable)
{
    struct Case {
        VertexAttributes attributes;
        int n;
        int32_t positions, textureCoordinates, normals, colors, indices, weights, words;
    };
    const int n = 7;
    // Per unit, a vertex takes 3 position words, 2 words per texture set, 3 normal words, 4 words
    // per colour set, and for the fifth field 1 index word plus 4 weight words. The last row adds
    // up as 3+2+3+4+2+8 = 22.
    const Case cases[] = {
        {{1, 0, 0, 0, 0}, 3, 0, -1, -1, -1, -1, -1, 3},
        {{1, 2, 1, 0, 1}, n, 0, 12 * n, 28 * n, -1, 40 * n, 44 * n, 15},
        {{1, 1, 1, 0, 0}, n, 0, 12 * n, 20 * n, -1, -1, -1, 8},
        {{1, 0, 0, 1, 0}, n, 0, -1, -1, 12 * n, -1, -1, 7},
        {{0, 1, -3, 2, 0}, n, -1, 0, -1, 8 * n, -1, -1, 10}, // 0 and below are absent
        {{1, 1, 1, 1, 2}, n, 0, 12 * n, 20 * n, 32 * n, 48 * n, 56 * n, 22},
    };
    for (const Case& c : cases) {
        VertexBuffer vb(c.attributes, c.n);
        SCOPED_TRACE(c.words);
        EXPECT_EQ(c.positions, vb.positionsOffset);
        EXPECT_EQ(c.textureCoordinates, vb.textureCoordinatesOffset);
        EXPECT_EQ(c.normals, vb.normalsOffset);
        EXPECT_EQ(c.colors, vb.colorsOffset);
        EXPECT_EQ(c.indices, vb.matrixIndicesOffset);
        EXPECT_EQ(c.weights, vb.matrixWeightsOffset);
        EXPECT_EQ(c.words, vb.wordsPerVertex);
        EXPECT_EQ(c.n, vb.vertexCount);
        // A new buffer starts marked changed and has no palette, no bindings and no caller arrays;
        // the loop checks that all n*words words of its block are zero.
        EXPECT_TRUE(vb.dataChanged);
        EXPECT_EQ(0, vb.paletteMatrixCount);
        EXPECT_TRUE(vb.paletteMatrices.empty());
        EXPECT_TRUE(vb.bindings.empty());
        EXPECT_EQ(nullptr, vb.positionsArray);
        ASSERT_NE(nullptr, vb.vertexData);
        for (int i = 0; i < c.n * c.words; ++i) {
            ASSERT_EQ(0u, vb.vertexData[i]);
        }
    }
}

TEST(VertexBuffer, AccessorsPointIntoTheBlock)
{
    const int n = 5;
    VertexBuffer vb(VertexAttributes(1, 2, 1, 0, 1), n);
    // Texture set 1 starts 8*n bytes after set 0, so the sets within a channel are also stored one
    // after another.
    auto* base = reinterpret_cast<unsigned char*>(vb.vertexData);
    EXPECT_EQ(base, reinterpret_cast<unsigned char*>(vb.getPositions(0)));
    EXPECT_EQ(base + 12 * n, reinterpret_cast<unsigned char*>(vb.getTextureCoordinates(0)));
    EXPECT_EQ(base + 20 * n, reinterpret_cast<unsigned char*>(vb.getTextureCoordinates(1)));
    EXPECT_EQ(base + 28 * n, reinterpret_cast<unsigned char*>(vb.getNormals(0)));
    EXPECT_EQ(base + 40 * n, vb.getMatrixIndices());
    EXPECT_EQ(base + 44 * n, reinterpret_cast<unsigned char*>(vb.getMatrixWeights()));
    const VertexBuffer& cvb = vb;
    EXPECT_EQ(vb.getTextureCoordinates(1), cvb.getTextureCoordinates(1));
}

// Each of the six calls asks for an absent channel or set, gets null and reports one failed
// assertion. Reporting zeroes the count first, so the total is exactly 6.
TEST(VertexBuffer, AbsentChannelOrSetAnswersNullAndReports)
{
    Reporting reporting;
    VertexBuffer vb(VertexAttributes(1, 1, 0, 0, 0), 4);
    EXPECT_EQ(nullptr, vb.getNormals(0));
    EXPECT_EQ(nullptr, vb.getColors(0));
    EXPECT_EQ(nullptr, vb.getTextureCoordinates(1));
    EXPECT_EQ(nullptr, vb.getPositions(-1));
    EXPECT_EQ(nullptr, vb.getMatrixIndices());
    EXPECT_EQ(nullptr, vb.getMatrixWeights());
    EXPECT_EQ(6u, reporting.failures());
}

// With caller arrays there is no block: wordsPerVertex is 0 and the checked offsets are -1. Each
// accessor returns the caller's pointer whatever set is asked for, position set 5 included, and a
// null array returns null.
TEST(VertexBuffer, FourArrayFormUsesTheCallersArrays)
{
    tFixed positions[8 * 2] = {};
    tFixed normals[6] = {};
    tFixed uvs[4] = {};
    {
        VertexBuffer vb(positions, normals, uvs, nullptr, 2);
        EXPECT_EQ(nullptr, vb.vertexData);
        EXPECT_EQ(0, vb.wordsPerVertex);
        EXPECT_EQ(positions, vb.getPositions(5));
        EXPECT_EQ(normals, vb.getNormals(0));
        EXPECT_EQ(uvs, vb.getTextureCoordinates(1));
        EXPECT_EQ(nullptr, vb.getColors(0));
        EXPECT_EQ(-1, vb.positionsOffset);
        EXPECT_EQ(-1, vb.matrixIndicesOffset);
        EXPECT_EQ(-1, vb.matrixWeightsOffset);
    }
    positions[0] = tFixed(3); // still the caller's, still writable
    EXPECT_EQ(3, positions[0].toInt());
}

// A negative count gives an empty buffer of 0 bytes. The first refused block needs 19 words per
// vertex for 2^26 vertices, and the test expects std::bad_alloc for both.
TEST(VertexBuffer, NegativeCountIsEmptyAndHugeBlockIsRefused)
{
    VertexBuffer empty(VertexAttributes(1, 0, 0, 0, 0), -4);
    EXPECT_EQ(0, empty.vertexCount);
    EXPECT_EQ(0, empty.getByteCount());
    EXPECT_THROW(VertexBuffer(VertexAttributes(1, 2, 1, 1, 1), 1 << 26), std::bad_alloc);
    EXPECT_THROW(VertexBuffer(VertexAttributes(0x40000000, 0, 0, 0, 0), 1), std::bad_alloc);
}

TEST(VertexBuffer, PrintVertexPositions)
{
    const V3 points[] = {V(1, 2, 3), V(0.5, 0, -1)};
    auto vb = makeVertices({points[0], points[1], V(9, 9, 9)});
    Reporting reporting;
    // Only the first 2 of the 3 vertices are printed, and fixed values are shown as decimals, such
    // as 0.5.
    vb->printVertexPositions(2);
    EXPECT_EQ("VertexPositions=\n{\n   v0= 1,2,3\n   v1= 0.5,0,-1\n}\n", reporting.text);

    // The four-array form is read at a 32-byte stride; a count beyond the buffer
    // stops at its last vertex.
    tFixed array[16] = {};
    // At that stride element 8 begins vertex 1, so v1 prints as 4,0,0.
    array[8] = tFixed(4);
    VertexBuffer external(array, nullptr, nullptr, nullptr, 2);
    reporting.text.clear();
    external.printVertexPositions(10);
    EXPECT_EQ("VertexPositions=\n{\n   v0= 0,0,0\n   v1= 4,0,0\n}\n", reporting.text);
}

namespace {

// Stands in for a renderer in a resource's binding records.
struct Holder {
    typedef Binding<GraphicsRenderer> Bind;
    // Counts the calls to release on this holder.
    int releases = 0;
    ResourceIdentifier id;

    // Appends one record per call, naming this holder as renderer, release as the method and id as
    // the identifier.
    void bind(Bind& resource)
    {
        Bind::BindingInformation info;
        info.renderer = reinterpret_cast<GraphicsRenderer*>(this);
        info.releaseMethod = reinterpret_cast<Bind::ReleaseMethod>(&Holder::release);
        info.identifier = &id;
        resource.bindings.push_back(info);
    }
    // Removes only this holder's first record, by moving the last record into its place, so the
    // records' order is not kept.
    void release(Bind* b)
    {
        ++releases;
        for (auto it = b->bindings.begin(); it != b->bindings.end(); ++it) {
            if (it->renderer == reinterpret_cast<GraphicsRenderer*>(this)) {
                *it = b->bindings.back();
                b->bindings.pop_back();
                return;
            }
        }
    }
};

} // namespace

// Destroying each buffer calls release once per record. a holds records on both buffers and so
// counts 2, while b counts 1. Both holders outlive the inner scope because the release calls run
// on them.
TEST(Buffers, DestructionReleasesEveryRenderersCopyOnce)
{
    Holder a, b;
    {
        VertexBufferPtr vb(new VertexBuffer(VertexAttributes(1, 0, 0, 0, 0), 3));
        IndexBufferPtr ib(new IndexBuffer(6));
        a.bind(*vb);
        b.bind(*vb);
        a.bind(*ib);
    }
    EXPECT_EQ(2, a.releases);
    EXPECT_EQ(1, b.releases);
}

// The owned form allocates indexData and getIndices returns it. The external form keeps indexData
// null, returns the caller's array and leaves that array intact when destroyed. A negative count
// becomes 0.
TEST(IndexBuffer, OwnedAndExternalForms)
{
    IndexBuffer owned(6);
    EXPECT_EQ(6, owned.indexCount);
    ASSERT_NE(nullptr, owned.indexData);
    EXPECT_EQ(nullptr, owned.externalIndices);
    EXPECT_EQ(owned.indexData, owned.getIndices());

    unsigned short mine[3] = {2, 1, 0};
    {
        IndexBuffer external(3, mine);
        EXPECT_EQ(nullptr, external.indexData);
        EXPECT_EQ(mine, external.getIndices());
    }
    EXPECT_EQ(2, mine[0]);

    IndexBuffer none(-1);
    EXPECT_EQ(0, none.indexCount);
}
