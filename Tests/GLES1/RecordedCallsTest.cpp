// The calls the renderer makes, recorded through the back end's call table (and
// passed on to the real library, headless).

#include "RenderTestUtil.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/TraceListener.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Scene/Camera.h>

#include <gtest/gtest.h>

#include <thread>

using namespace RenderTest;
using namespace Tolvane;

namespace {

typedef GLES1CallLog::Call Call;

// Each test gets its own renderer and a call log that records only once the renderer and default
// states are in place.
class RecordedCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderer.reset(new GLES1Renderer());
        installDefaultStates();
        log.start();
    }
    void TearDown() override
    {
        log.stop();
        clearDefaultStates();
        renderer.reset();
    }

    // Calls named `name` whose argument `arg` is `value`.
    int countWith(const std::string& name, std::size_t arg, int64_t value) const
    {
        int n = 0;
        for (const Call& c : log.named(name)) {
            // Calls with too few arguments are passed over rather than read past their end.
            n += (c.args.size() > arg && c.args[arg] == value) ? 1 : 0;
        }
        return n;
    }

    // A 10 × 10 quad at the origin with the texture on unit 0.
    GeometryPtr texturedQuad(const TexturePtr& texture)
    {
        GeometryPtr g = makeQuad(0, 0, 10, 10);
        g->textures[0] = texture;
        return g;
    }

    boost::shared_ptr<GLES1Renderer> renderer;
    GLES1CallLog log;
};

TEST_F(RecordedCalls, RedundantStatesAndTextureBindsAreSkipped)
{
    TexturePtr texture = solidTexture({255, 0, 0, 255});
    GeometryPtr a = texturedQuad(texture);
    GeometryPtr b = texturedQuad(texture);

    // Both quads carry one texture and the default states.
    drawFrame(*renderer, {}, {a, b});
    // Each default state once, for the first geometry only.
    EXPECT_EQ(1, countWith("Disable", 0, GL_BLEND));
    EXPECT_EQ(1, countWith("Disable", 0, GL_LIGHTING));
    // Materialx is sent once, when the material is first applied.
    EXPECT_EQ(1, log.count("Materialx"));
    // One upload, one bind at upload and one at enable; nothing for the second.
    EXPECT_EQ(1, log.count("TexImage2D"));
    EXPECT_EQ(2, log.count("BindTexture"));
    EXPECT_EQ(2, log.count("DrawElements"));

    // The next frame sends no state and no texture at all.
    log.clear();
    drawFrame(*renderer, {}, {a, b});
    // Only the per-draw switch-offs of light 0 remain; any other Disable would be a resent state.
    EXPECT_EQ(0, log.count("Disable") - countWith("Disable", 0, GL_LIGHT0));
    EXPECT_EQ(0, log.count("BindTexture"));
    EXPECT_EQ(0, log.count("BufferData"));
    EXPECT_EQ(0, log.count("Materialxv"));
    EXPECT_EQ(2, log.count("DrawElements"));

    // A field changed on the state applied last has no effect until another state
    // object of its kind came in between.
    boost::static_pointer_cast<AlphaState>(GraphicsState::defaultStates[0])->blendEnabled = true;
    log.clear();
    drawFrame(*renderer, {}, {a});
    // The default state object was the last one applied, so the renderer skips it without reading
    // the changed field.
    EXPECT_EQ(0, countWith("Enable", 0, GL_BLEND));
    AlphaState* own = new AlphaState();
    b->states[0].reset(own);
    log.clear();
    // b's own state comes in between, so a's default is applied anew and its changed blending is
    // sent.
    drawFrame(*renderer, {}, {b, a});
    EXPECT_EQ(1, countWith("Disable", 0, GL_BLEND)); // b's own state
    EXPECT_EQ(1, countWith("Enable", 0, GL_BLEND));  // the default, changed meanwhile
}

TEST_F(RecordedCalls, SecondUnitKeepsItsCoordinatesWhenItsTextureIsCurrent)
{
    VertexAttributes attributes;
    attributes.positionSets = 1;
    attributes.textureCoordinateSets = 2;
    TexturePtr shared = solidTexture({0, 0, 255, 255});
    std::vector<GeometryPtr> geometries;
    for (int i = 0; i < 2; ++i) {
        VertexBufferPtr vb(new VertexBuffer(attributes, 3));
        IndexBufferPtr ib(new IndexBuffer(3));
        for (int k = 0; k < 3; ++k) {
            ib->indexData[k] = static_cast<unsigned short>(k);
        }
        GeometryPtr g(new TriangleMesh(vb, ib));
        g->textures[0] = solidTexture({255, 0, 0, 255});
        // Both meshes share the unit-1 texture, and each has its own unit-0 texture.
        g->textures[1] = shared;
        geometries.push_back(g);
    }
    drawFrame(*renderer, {}, {geometries[0]});
    log.clear();
    drawFrame(*renderer, {}, {geometries[1]});

    // Each coordinate pointer goes to the unit selected last: set 0 to unit 0, set 1
    // (3 vertices x 8 bytes further) to unit 1.
    const VertexBufferPtr& vb = geometries[1]->vertexBuffer;
    int64_t unit = -1;
    std::vector<std::pair<int64_t, int64_t>> pointers;
    for (const Call& c : log.calls) {
        if (c.name == "ClientActiveTexture") {
            // ClientActiveTexture takes GL_TEXTURE0 + unit, so subtracting gives the unit index.
            unit = c.args[0] - GL_TEXTURE0;
        } else if (c.name == "TexCoordPointer") {
            // Argument 3 of TexCoordPointer is the offset into the bound buffer.
            pointers.push_back({unit, c.args[3]});
        }
    }
    ASSERT_EQ(2u, pointers.size());
    EXPECT_EQ(std::make_pair(int64_t(0), int64_t(vb->textureCoordinatesOffset)), pointers[0]);
    // Set 1 follows set 0 by 3 vertices × 2 coordinates × 4 bytes = 24 bytes.
    EXPECT_EQ(std::make_pair(int64_t(1), int64_t(vb->textureCoordinatesOffset + 3 * 8)), pointers[1]);
    // The shared unit-1 texture is current already and is not uploaded again.
    EXPECT_EQ(1, log.count("TexImage2D")); // only the new unit-0 texture
}

TEST_F(RecordedCalls, EachRendererUploadsOnceAndReleasesItsOwnCopy)
{
    // The byte counters are process-wide, so the test measures from their present values.
    const uint32_t vertexBytes = GraphicsRenderer::allocatedVertexBytes;
    const uint32_t textureBytes = GraphicsRenderer::allocatedTextureBytes;
    boost::shared_ptr<GLES1Renderer> second(new GLES1Renderer());
    GeometryPtr g = texturedQuad(solidTexture({255, 0, 0, 255}));
    // Three frames per renderer, and only the first frame uploads.
    for (int frame = 0; frame < 3; ++frame) {
        drawFrame(*renderer, {}, {g});
        drawFrame(*second, {}, {g});
    }
    EXPECT_EQ(2, countWith("BufferData", 0, GL_ARRAY_BUFFER));
    EXPECT_EQ(2, countWith("BufferData", 0, GL_ELEMENT_ARRAY_BUFFER));
    EXPECT_EQ(2, log.count("TexImage2D"));
    // One binding per renderer, each with its own object name.
    ASSERT_EQ(2u, g->vertexBuffer->bindings.size());
    EXPECT_NE(g->vertexBuffer->bindings[0].identifier->objectName, g->vertexBuffer->bindings[1].identifier->objectName);
    // Per renderer, 4 vertices × 5 words × 4 bytes = 80 for positions and coordinates, plus 6
    // indices × 2 bytes = 12.
    EXPECT_EQ(vertexBytes + 2 * (4 * 5 * 4 + 6 * 2), GraphicsRenderer::allocatedVertexBytes);
    EXPECT_EQ(textureBytes + 2 * 4, GraphicsRenderer::allocatedTextureBytes);

    log.clear();
    // Dropping the last owner releases both renderers' copies at once: two buffers and one texture
    // each.
    g.reset();
    EXPECT_EQ(4, log.count("DeleteBuffers"));
    EXPECT_EQ(2, log.count("DeleteTextures"));
    EXPECT_EQ(vertexBytes, GraphicsRenderer::allocatedVertexBytes);
    EXPECT_EQ(textureBytes, GraphicsRenderer::allocatedTextureBytes);
    // The peak keeps its high mark after the counters drop back.
    EXPECT_GE(GraphicsRenderer::maxAllocatedVertexBytes, vertexBytes + 2 * (80 + 12));
}

TEST_F(RecordedCalls, ResourcesDroppedOnOtherThreadsAreReleasedOnTheMainThread)
{
    const uint32_t textureBytes = GraphicsRenderer::allocatedTextureBytes;
    GeometryPtr g = texturedQuad(solidTexture({255, 0, 0, 255}));
    drawFrame(*renderer, {}, {g});
    log.clear();

    // The loading thread drops the last owner: no graphics call there.
    std::thread loader([moved = std::move(g)]() mutable { moved.reset(); });
    loader.join();
    EXPECT_EQ(0u, log.calls.size());

    drawFrame(*renderer, {}, {});
    // The next draw on this thread sends the queued deletes.
    EXPECT_EQ(2, log.count("DeleteBuffers"));
    EXPECT_EQ(1, log.count("DeleteTextures"));
    EXPECT_EQ(textureBytes, GraphicsRenderer::allocatedTextureBytes);
}

TEST_F(RecordedCalls, TextureReleasedWhileCurrentIsBoundAgainAtTheNextDraw)
{
    TexturePtr texture = solidTexture({255, 0, 0, 255});
    GeometryPtr g = texturedQuad(texture);
    drawFrame(*renderer, {}, {g});
    log.clear();

    // Changing a pixel drops every renderer copy at once, without waiting for a draw.
    texture->setPixel(Texture::Color(0, 255, 0, 255), 0, 0); // drops the copies
    EXPECT_EQ(1, log.count("DeleteTextures"));
    // The renderer forgets the texture it had bound, so the next draw uploads and enables it
    // again.
    EXPECT_EQ(nullptr, renderer->currentTexture[0]);
    drawFrame(*renderer, {}, {g});
    EXPECT_EQ(1, log.count("TexImage2D"));
    EXPECT_EQ(1, countWith("Enable", 0, GL_TEXTURE_2D));
}

TEST_F(RecordedCalls, RecordsAreDroppedWhenAnotherRendererDrewInBetween)
{
    boost::shared_ptr<GLES1Renderer> other(new GLES1Renderer());
    GeometryPtr mine = texturedQuad(solidTexture({255, 0, 0, 255}));
    GeometryPtr theirs = texturedQuad(solidTexture({0, 255, 0, 255}));
    AlphaState* blend = new AlphaState();
    blend->blendEnabled = true;
    theirs->states[0].reset(blend);

    drawFrame(*renderer, {}, {mine});
    drawFrame(*other, {}, {theirs});
    log.clear();
    drawFrame(*renderer, {}, {mine});
    // The library now holds the other renderer's texture and blending.
    const GLuint name = mine->textures[0]->bindings[0].identifier->objectName;
    // Argument 1 of BindTexture is the object name: the texture is bound again, though this
    // renderer had bound it last.
    EXPECT_EQ(1, countWith("BindTexture", 1, name));
    // The other renderer's state left blending on; this renderer's default state turns it off.
    EXPECT_EQ(1, countWith("Disable", 0, GL_BLEND));
    // Only the records of the library's state are dropped, not the uploaded copy.
    EXPECT_EQ(0, log.count("TexImage2D")); // the copy itself is still this renderer's
    log.clear();
    drawFrame(*renderer, {}, {mine});
    // With its records rebuilt, the next frame binds nothing.
    EXPECT_EQ(0, log.count("BindTexture"));
}

TEST_F(RecordedCalls, StatesAreComparedByObjectNotByAddress)
{
    GeometryPtr g = texturedQuad(solidTexture({255, 0, 0, 255}));
    AlphaState* first = new AlphaState();
    first->blendEnabled = true;
    g->states[0].reset(first);
    drawFrame(*renderer, {}, {g});

    // A new state, quite possibly at the old one's address.
    g->states[0].reset();
    AlphaState* second = new AlphaState();
    g->states[0].reset(second);
    log.clear();
    drawFrame(*renderer, {}, {g});
    // The new object's blending-off is sent, even if the address matches.
    EXPECT_EQ(1, countWith("Disable", 0, GL_BLEND));
}

TEST_F(RecordedCalls, PaletteExtensionLoadsThePaletteAndOtherwiseSkinsOnTheCpu)
{
    VertexAttributes attributes;
    attributes.positionSets = 1;
    attributes.textureCoordinateSets = 2;
    attributes.normalSets = 1;
    attributes.matrixPaletteSets = 1;
    VertexBufferPtr vb(new VertexBuffer(attributes, 3));
    // Three identity entries, the last moved 7 units along x.
    vb->paletteMatrices.assign(3, Matrix<tFixed>::identity());
    vb->paletteMatrices[2](0, 3) = F(7);
    vb->paletteMatrixCount = 3;
    IndexBufferPtr ib(new IndexBuffer(3));
    for (int k = 0; k < 3; ++k) {
        ib->indexData[k] = static_cast<unsigned short>(k);
    }
    GeometryPtr g(new TriangleMesh(vb, ib));
    g->textures[0] = solidTexture({255, 255, 255, 255});

    // Mesa: no extension, no palette call, positions from client memory.
    drawFrame(*renderer, {}, {g});
    EXPECT_FALSE(renderer->hasMatrixPalette());
    EXPECT_EQ(0, log.count("CurrentPaletteMatrixOES"));
    EXPECT_EQ(0, countWith("MatrixMode", 0, GL_MATRIX_PALETTE_OES));
    EXPECT_EQ(0, countWith("Enable", 0, GL_MATRIX_PALETTE_OES));
    ASSERT_EQ(1, log.count("VertexPointer"));
    // Positions come from CPU-skinned client memory, not from the buffer offset.
    EXPECT_NE(vb->positionsOffset, log.named("VertexPointer")[0].args[3]);

    // A library that names the extension gets the palette path.
    log.stop();
    log.clear();
    // The log reports the library's extension list with the palette extension appended. A renderer
    // reads that list when it is created, so a new one is made after.
    log.setExtensions(std::string(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))) +
                      " GL_OES_matrix_palette");
    log.start();
    boost::shared_ptr<GLES1Renderer> palette(new GLES1Renderer());
    ASSERT_TRUE(palette->hasMatrixPalette());
    log.clear();
    drawFrame(*palette, {}, {g});
    std::vector<Call> current = log.named("CurrentPaletteMatrixOES");
    ASSERT_EQ(3u, current.size());
    for (int i = 0; i < 3; ++i) {
        // Palette entries are loaded in order 0, 1, 2.
        EXPECT_EQ(i, current[i].args[0]);
    }
    EXPECT_EQ(3, log.count("LoadPaletteFromModelViewMatrixOES"));
    EXPECT_EQ(1, countWith("Enable", 0, GL_MATRIX_PALETTE_OES));
    EXPECT_EQ(1, countWith("Disable", 0, GL_MATRIX_PALETTE_OES));
    ASSERT_EQ(1, log.count("WeightPointerOES"));
    // Two weights per vertex in 16.16 fixed point, tightly packed, starting at the buffer's weight
    // offset.
    EXPECT_EQ((std::vector<int64_t>{2, GL_FIXED, 0, vb->matrixWeightsOffset}), log.named("WeightPointerOES")[0].args);
    EXPECT_EQ((std::vector<int64_t>{2, GL_UNSIGNED_BYTE, 0, vb->matrixIndicesOffset}),
              log.named("MatrixIndexPointerOES")[0].args);
    EXPECT_EQ(vb->positionsOffset, log.named("VertexPointer")[0].args[3]);
    // The last palette matrix is the mesh's entry 2 multiplied in.
    std::vector<Call> products = log.named("MultMatrixx");
    ASSERT_FALSE(products.empty());
    // Element 12 of a column-major matrix is the x translation, and 7 in 16.16 is 7 × 65536.
    EXPECT_EQ(7 * 65536, products.back().values[12]);
    log.stop();
    // Leave the palette renderer's copies with it.
    g.reset();
    vb.reset();
    ib.reset();
}

TEST(Skinning, WeightsBlendMatricesAndIndicesPastThePaletteAddNothing)
{
    VertexAttributes attributes;
    attributes.positionSets = 1;
    attributes.normalSets = 1;
    attributes.matrixPaletteSets = 1;
    VertexBuffer vb(attributes, 3);
    const double positions[3][3] = {{1, 2, 3}, {4, 0, 0}, {0, 0, 1}};
    const unsigned char indices[3][2] = {{0, 1}, {0, 5}, {1, 2}};
    const double weights[3][2] = {{0.25, 0.75}, {0.5, 0.5}, {1, 0.5}};
    for (int v = 0; v < 3; ++v) {
        for (int i = 0; i < 3; ++i) {
            vb.getPositions(0)[3 * v + i] = F(positions[v][i]);
        }
        vb.getNormals(0)[3 * v + 2] = F(1);
        for (int k = 0; k < 2; ++k) {
            vb.getMatrixIndices()[2 * v + k] = indices[v][k];
            vb.getMatrixWeights()[2 * v + k] = F(weights[v][k]);
        }
    }
    Matrix<tFixed> moveX = Matrix<tFixed>::identity();
    moveX(0, 3) = F(10);
    Matrix<tFixed> scaleTwo = Matrix<tFixed>::identity();
    scaleTwo(0, 0) = F(2);
    scaleTwo(1, 1) = F(2);
    scaleTwo(2, 2) = F(2);
    // Entry 2 exists but lies past the count in use.
    vb.paletteMatrices = {moveX, scaleTwo, scaleTwo};
    // Entry 2 is past the count and takes no part.
    vb.paletteMatrixCount = 2;

    std::vector<int32_t> p;
    std::vector<int32_t> n;
    GLES1Renderer::skinVertices(vb, p, n);
    ASSERT_EQ(9u, p.size());
    // Vertex 0: moveX gives (11, 2, 3) and scaleTwo gives (2, 4, 6), blended 0.25 : 0.75. Vertex 1
    // keeps only half of moveX's (14, 0, 0), because the weights are not renormalised after a
    // skipped index.
    const double expected[3][3] = {
        {0.25 * 11 + 0.75 * 2, 0.25 * 2 + 0.75 * 4, 0.25 * 3 + 0.75 * 6},
        {0.5 * 14, 0, 0},  // index 5: skipped
        {0, 0, 1 * 2 * 1}, // index 2 past the count: skipped
    };
    for (int v = 0; v < 3; ++v) {
        for (int i = 0; i < 3; ++i) {
            // Results are 16.16 fixed point, hence the division by 65536.
            EXPECT_NEAR(expected[v][i], p[3 * v + i] / 65536.0, 1e-3) << v << "," << i;
        }
    }
    // Normals through the 3x3 part only: no translation.
    EXPECT_NEAR(0.25 + 0.75 * 2, n[2] / 65536.0, 1e-3);
    EXPECT_NEAR(0, n[0] / 65536.0, 1e-3);
    // n[5] is vertex 1's z: half of moveX's 1, and the skipped index adds nothing.
    EXPECT_NEAR(0.5, n[5] / 65536.0, 1e-3);
}

TEST_F(RecordedCalls, BackEndTablesMapIndicesToLibraryConstants)
{
    struct AlphaCase {
        bool blend;
        int source, destination;
        bool test;
        int function;
        std::vector<std::string> names;
        std::vector<std::vector<int64_t>> args;
    };
    // Case 1 turns both off. Case 2 maps indices 1 and 5 to GL_ONE and GL_ONE_MINUS_SRC_ALPHA, and
    // function 2 to GL_GREATER. Case 3 maps 11 and 12 to GL_ZERO and function 3 to GL_GEQUAL. Case
    // 4 keeps blending off and maps function 6 to GL_NEVER.
    const AlphaCase alphaCases[] = {
        {false, 4, 5, false, 0, {"Disable", "Disable"}, {{GL_BLEND}, {GL_ALPHA_TEST}}},
        {true,
         1,
         5,
         true,
         2,
         {"Enable", "BlendFunc", "Enable", "AlphaFunc"},
         {{GL_BLEND}, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {GL_ALPHA_TEST}, {GL_GREATER, 0}}},
        {true,
         11,
         12,
         true,
         3,
         {"Enable", "BlendFunc", "Enable", "AlphaFunc"},
         {{GL_BLEND}, {GL_ZERO, GL_ZERO}, {GL_ALPHA_TEST}, {GL_GEQUAL, 0}}},
        {false, 4, 5, true, 6, {"Disable", "Enable", "AlphaFunc"}, {{GL_BLEND}, {GL_ALPHA_TEST}, {GL_NEVER, 0}}},
    };
    for (const AlphaCase& c : alphaCases) {
        boost::shared_ptr<AlphaState> s(new AlphaState());
        s->blendEnabled = c.blend;
        s->sourceBlendFactor = static_cast<BlendFactor::Type>(c.source);
        s->destinationBlendFactor = static_cast<BlendFactor::Type>(c.destination);
        s->alphaTestEnabled = c.test;
        s->alphaTestFunction = static_cast<AlphaTestFunction::Type>(c.function);
        log.clear();
        renderer->setAlphaState(s);
        // Exactly these calls, in this order, for each case.
        ASSERT_EQ(c.names.size(), log.calls.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(c.names[i], log.calls[i].name);
            EXPECT_EQ(c.args[i], log.calls[i].args);
        }
    }

    // Index 0 gives clockwise fronts, and 1 and 7 give counter-clockwise. Index 2 only disables
    // culling.
    const std::pair<int, int64_t> polygonCases[] = {{0, GL_CW}, {1, GL_CCW}, {7, GL_CCW}, {2, 0}};
    for (const auto& c : polygonCases) {
        boost::shared_ptr<PolygonState> s(new PolygonState());
        s->cullingMode = static_cast<FaceCulling::Type>(c.first);
        log.clear();
        renderer->setPolygonState(s);
        if (c.second == 0) {
            EXPECT_EQ("Disable", log.sequence());
        } else {
            EXPECT_EQ("Enable FrontFace", log.sequence());
            EXPECT_EQ(c.second, log.named("FrontFace")[0].args[0]);
        }
    }

    // The default material: ambient is the emissive colour.
    boost::shared_ptr<MaterialState> material(new MaterialState());
    log.clear();
    renderer->setMaterialState(material);
    const std::vector<Call> colours = log.named("Materialxv");
    ASSERT_EQ(4u, colours.size());
    const int64_t pnames[4] = {GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR};
    const std::vector<int32_t> values[4] = {
        {0, 0, 0, 0x10000}, {0, 0, 0, 0x10000}, {0xCCCC, 0xCCCC, 0xCCCC, 0x10000}, {0, 0, 0, 0x10000}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GL_FRONT_AND_BACK, colours[i].args[0]);
        EXPECT_EQ(pnames[i], colours[i].args[1]);
        EXPECT_EQ(values[i], colours[i].values);
    }
    // The one scalar material value sent is 1.0.
    EXPECT_EQ(0x10000, log.named("Materialx")[0].args[2]);

    // A default light on slot 3.
    LightPtr light(new Light(LightType::DIRECTIONAL));
    log.clear();
    renderer->enableLight(light, 3);
    EXPECT_EQ(GL_LIGHT3, log.named("Enable")[0].args[0]);
    std::vector<Call> vectors = log.named("Lightxv");
    ASSERT_EQ(5u, vectors.size());
    // The fourth vector, (0, 0, 1, 0), is a direction along +z, and the fifth is (0, 0, −1).
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0x10000, 0}), vectors[3].values);
    EXPECT_EQ((std::vector<int32_t>{0, 0, -0x10000}), vectors[4].values);
    std::vector<Call> scalars = log.named("Lightx");
    ASSERT_EQ(5u, scalars.size());
    // 0xB40000 is 180 in 16.16 fixed point.
    const int64_t scalarValues[5] = {0x10000, 0xB40000, 0x10000, 0, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(scalarValues[i], scalars[i].args[2]);
    }
    // Slot 3 is switched off again, so no light stays on after the test.
    renderer->disableLight(3);
}

TEST_F(RecordedCalls, LightsStopAtTheSlotCountAndGeometryWithoutBuffersDrawsNothing)
{
    GeometryPtr g = texturedQuad(solidTexture({255, 255, 255, 255}));
    for (int i = 0; i < 3; ++i) {
        g->lights.push_back(LightPtr(new Light(LightType::DIRECTIONAL)));
    }
    // Two light slots only, so the third light is dropped.
    renderer->maxLights = 2;
    drawFrame(*renderer, {}, {g});
    EXPECT_EQ(1, countWith("Enable", 0, GL_LIGHT1));
    EXPECT_EQ(0, countWith("Enable", 0, GL_LIGHT2));
    // Each used slot is switched off after the draw.
    EXPECT_EQ(1, countWith("Disable", 0, GL_LIGHT0));
    EXPECT_EQ(1, countWith("Disable", 0, GL_LIGHT1));

    // No index buffer: states, lights and transform only.
    g->indexBuffer.reset();
    log.clear();
    drawFrame(*renderer, {}, {g});
    EXPECT_EQ(0, log.count("BindBuffer"));
    EXPECT_EQ(0, log.count("DrawElements"));
    // The transform is still pushed and popped around the skipped draw.
    EXPECT_EQ(1, log.count("PushMatrix"));
    EXPECT_EQ(1, log.count("PopMatrix"));
    EXPECT_EQ(2, countWith("Disable", 0, GL_LIGHT0) + countWith("Disable", 0, GL_LIGHT1));
}

TEST_F(RecordedCalls, ColourArraysRestoreWhiteAndUntexturedGeometryDrawsNoArrays)
{
    VertexAttributes attributes;
    attributes.positionSets = 1;
    attributes.textureCoordinateSets = 1;
    attributes.colorSets = 1;
    VertexBufferPtr vb(new VertexBuffer(attributes, 3));
    IndexBufferPtr ib(new IndexBuffer(3));
    GeometryPtr coloured(new TriangleMesh(vb, ib));
    coloured->textures[0] = solidTexture({255, 255, 255, 255});
    drawFrame(*renderer, {}, {coloured});
    // After a colour-array draw the current colour is set back to opaque white.
    ASSERT_EQ(1, log.count("Color4ub"));
    EXPECT_EQ((std::vector<int64_t>{255, 255, 255, 255}), log.named("Color4ub")[0].args);

    // No texture: the unit is switched off and no array is enabled.
    GeometryPtr bare = makeQuad(0, 0, 1, 1);
    log.clear();
    drawFrame(*renderer, {}, {bare});
    EXPECT_EQ(1, countWith("Disable", 0, GL_TEXTURE_2D));
    EXPECT_EQ(0, log.count("EnableClientState"));
    EXPECT_EQ(nullptr, renderer->currentTexture[0]);
}

TEST_F(RecordedCalls, CameraChangesFromLoadingThreadsWaitForTheNextPass)
{
    boost::shared_ptr<Camera> camera(new Camera());
    camera->setPerspectiveFrustum(F(45), 4.0f / 3.0f, F(10), F(1500));
    log.clear();
    renderer->setCamera(camera);
    // setCamera sends viewport, scissor and projection at once, on this thread.
    EXPECT_EQ("Viewport Scissor MatrixMode LoadIdentity Frustumx", log.sequence());
    // bottom before top
    const std::vector<int64_t> f = log.named("Frustumx")[0].args;
    tFixed left, right, top, bottom, near, far;
    camera->getFrustum(left, right, top, bottom, near, far);
    // getFrustum hands back top before bottom, while Frustumx takes bottom as argument 2 and top
    // as argument 3.
    EXPECT_EQ(bottom.raw(), f[2]);
    EXPECT_EQ(top.raw(), f[3]);

    log.clear();
    std::thread loader([&camera]() {
        camera->setViewport(F(0), F(0.5), F(1), F(0));
        camera->setPerspectiveFrustum(F(60), 4.0f / 3.0f, F(5), F(100));
    });
    loader.join();
    // Changes made on another thread send nothing there.
    EXPECT_EQ(0u, log.calls.size());

    drawFrame(*renderer, {}, {});
    ASSERT_EQ(1, log.count("Viewport"));
    // The new viewport fractions give half the width: 0.5 × 320 = 160.
    EXPECT_EQ((std::vector<int64_t>{0, 0, 160, 240}), log.named("Viewport")[0].args);
    // The new near plane, 5, arrives as argument 4.
    EXPECT_EQ(F(5).raw(), log.named("Frustumx")[0].args[4]);

    // No camera: nothing at all.
    log.clear();
    renderer->setCamera(boost::shared_ptr<Camera>());
    EXPECT_EQ(0u, log.calls.size());
    renderer->setupPerspective();
    EXPECT_EQ(0u, log.calls.size());
}

// Appends every message written to it to text.
class Collect : public TraceListener {
public:
    Collect() : TraceListener(0xFFFFFFFFu) {}
    void writeMessage(const std::string& message) override { text += message; }
    std::string text;
};

TEST_F(RecordedCalls, BudgetsCountBytesAndReportOverruns)
{
    const uint32_t vertexBytes = GraphicsRenderer::allocatedVertexBytes;
    VertexAttributes attributes;
    attributes.positionSets = 1;
    attributes.textureCoordinateSets = 2;
    attributes.normalSets = 1;
    attributes.colorSets = 0;
    // 3 position words, 2 × 2 coordinate words and 3 normal words make 10 words, or 40 bytes per
    // vertex: 4000 bytes for 100 vertices.
    VertexBufferPtr vb(new VertexBuffer(attributes, 100)); // 10 words per vertex
    ResourceIdentifier* id = renderer->onBindVertexBuffer(vb);
    EXPECT_EQ(4000u, id->byteCount);
    EXPECT_EQ(vertexBytes + 4000, GraphicsRenderer::allocatedVertexBytes);
    IndexBufferPtr ib(new IndexBuffer(300));
    ResourceIdentifier* iid = renderer->onBindIndexBuffer(ib);
    // 300 indices × 2 bytes.
    EXPECT_EQ(600u, iid->byteCount);
    renderer->onReleaseVertexBuffer(id);
    renderer->onReleaseIndexBuffer(iid);
    EXPECT_EQ(vertexBytes, GraphicsRenderer::allocatedVertexBytes);
    // Both buffers were held at once, so the peak rose at least 4600 above the start.
    EXPECT_GE(GraphicsRenderer::maxAllocatedVertexBytes, vertexBytes + 4600);

    const uint32_t textureBytes = GraphicsRenderer::allocatedTextureBytes;
    TexturePtr big(new Texture(512, 512, PixelFormat::RGBA4444, true, 0));
    ResourceIdentifier* tid = renderer->onBindTexture(big, 0);
    // 512 × 512 pixels at 2 bytes each in RGBA4444.
    EXPECT_EQ(524288u, tid->byteCount);
    renderer->onReleaseTexture(tid);
    EXPECT_EQ(textureBytes, GraphicsRenderer::allocatedTextureBytes);

    // Past the budget: reported, uploaded all the same.
    Debug::setReporting(true);
    Debug::resetFailedAssertions();
    // 2048 × 2048 × 4 bytes = 16 MiB.
    TexturePtr huge(new Texture(2048, 2048, PixelFormat::RGBA8888, true, 0));
    log.clear();
    tid = renderer->onBindTexture(huge, 1);
    EXPECT_EQ(1, log.count("TexImage2D"));
    // The overrun is reported as a failed assertion, yet the upload still happened.
    EXPECT_EQ("Out of texture memory", Debug::getLastFailedAssertion());
    renderer->onReleaseTexture(tid);
    Debug::setReporting(false);
    // The bind on unit 1 left that unit active, so unit 0 is selected again.
    renderer->setActiveTextureUnit(0);
}

TEST_F(RecordedCalls, PrimitiveCodesPickTheDrawMode)
{
    struct Points : TriangleMesh {
        Points(VertexBufferPtr v, IndexBufferPtr i, PrimitiveType::Type t) : TriangleMesh(v, i), type(t) {}
        // Only the reported primitive type differs from the quad's.
        PrimitiveType::Type getPrimitiveType() const override { return type; }
        PrimitiveType::Type type;
    };
    const std::pair<PrimitiveType::Type, int64_t> cases[] = {
        {PrimitiveType::TRIANGLES, GL_TRIANGLES}, {PrimitiveType::LINES, GL_LINES}, {PrimitiveType::POINTS, GL_POINTS}};
    for (const auto& c : cases) {
        GeometryPtr quad = makeQuad(0, 0, 1, 1);
        GeometryPtr g(new Points(quad->vertexBuffer, quad->indexBuffer, c.first));
        g->textures[0] = solidTexture({255, 255, 255, 255});
        log.clear();
        drawFrame(*renderer, {}, {g});
        ASSERT_EQ(1, log.count("DrawElements"));
        // Mode, 6 indices, unsigned short type, and offset 0 into the bound index buffer.
        EXPECT_EQ((std::vector<int64_t>{c.second, 6, GL_UNSIGNED_SHORT, 0}), log.named("DrawElements")[0].args);
    }
}

TEST_F(RecordedCalls, ErrorsAreDrainedIntoOneReport)
{
    Collect collect;
    Debug::setReporting(true);
    // Errors left by earlier calls are drained first, so they cannot show up in this report.
    while (glGetError() != GL_NO_ERROR) {
    }
    Debug::addListener(&collect);
    GLES1Renderer::checkForErrors("nothing", std::cerr);
    // With no error pending, nothing is reported.
    EXPECT_EQ("", collect.text);
    glEnable(0x1234); // not a capability
    GLES1Renderer::checkForErrors("glEnable", std::cerr);
    // One report: the call name, then the error's text.
    EXPECT_EQ("An error was retrieved during a call to glEnable\nGLenum argument out of range\n", collect.text);
    Debug::removeListener(&collect);
    Debug::setReporting(false);
}

} // namespace
