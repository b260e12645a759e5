// Frames drawn through the real OpenGL ES back end (Mesa, headless EGL) and read back.

#include "RendererFixture.h"

#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Plane.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace RenderTest;
using namespace Tolvane;

namespace {

// Each test starts from the fixture's headless context with a frame already cleared.
class PixelTest : public RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // Without the fixture's context and renderer there is nothing to clear.
        if (HasFatalFailure()) {
            return;
        }
        clearFrame(*renderer);
    }

    // Perspective camera 100 units above the origin looking down, x right, y up:
    // the plane z = 0 shows about +-55 by +-41 units.
    boost::shared_ptr<Camera> topCamera()
    {
        boost::shared_ptr<Camera> camera(new Camera());
        // A 45-degree field at distance 100 gives half a height of 100 × tan 22.5° ≈ 41.4, and the
        // 4:3 aspect widens that to ≈ 55.2. The near plane at 10 and the far plane at 1500 keep z
        // = 0 in view.
        camera->setPerspectiveFrustum(F(45), 4.0f / 3.0f, F(10), F(1500));
        camera->setLookAt(Vector3<tFixed>(F(0), F(0), F(100)), Vector3<tFixed>(F(0), F(0), F(0)),
                          Vector3<tFixed>(F(0), F(1), F(0)));
        // The renderer takes this camera's projection for the scene pass.
        renderer->setCamera(camera);
        return camera;
    }
};

TEST_F(PixelTest, TexturedQuadShowsEachTexelWhereItsCoordinatesFall)
{
    // Texture row 0 is uploaded first, so it lands at t = 0: the bottom of the quad.
    GeometryPtr quad = makeQuad(0, 0, 320, 240);
    // Texels in upload order: red and green (row 0), then blue and white (row 1).
    quad->textures[0] = makeTexture(2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    drawFrame(*renderer, {}, {quad});
    // The probes sit at the quarter centres of the 320 × 240 frame, x 80 and 240 and y 60 and 180.
    // Row 0 is expected at y = 60.
    EXPECT_EQ((RGBA{255, 0, 0, 255}), pixel(80, 60));
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixel(240, 60));
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(80, 180));
    EXPECT_EQ((RGBA{255, 255, 255, 255}), pixel(240, 180));
}

TEST_F(PixelTest, EveryPixelFormatUploadsItsColour)
{
    struct Case {
        PixelFormat::Type format;
        RGBA expected;
    };
    // One colour every format can hold exactly.
    const Case cases[] = {{PixelFormat::RGB565, {255, 0, 255, 255}},   {PixelFormat::RGB888, {255, 0, 255, 255}},
                          {PixelFormat::RGBA4444, {255, 0, 255, 255}}, {PixelFormat::RGBA5551, {255, 0, 255, 255}},
                          {PixelFormat::RGBA8888, {255, 0, 255, 255}}, {PixelFormat::PALETTED, {255, 0, 255, 255}}};
    for (const Case& c : cases) {
        TexturePtr texture = solidTexture({255, 0, 255, 255});
        // Paletted textures are built apart: 4 × 4 pixels, all set to palette entry 7, which holds
        // magenta.
        if (c.format == PixelFormat::PALETTED) {
            texture.reset(new Texture(4, 4, PixelFormat::PALETTED, true, 0));
            texture->setPaletteEntry(Texture::Color(255, 0, 255, 255), 7);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    texture->setPixel(7u, x, y);
                }
            }
        } else {
            texture->convertTo(c.format);
        }
        GeometryPtr quad = makeQuad(100, 100, 200, 200);
        quad->textures[0] = texture;
        // Cleared for each case, so a pixel left by the previous format cannot pass for this one.
        clearFrame(*renderer);
        drawFrame(*renderer, {}, {quad});
        // Up to 8 per channel may differ, for formats that round on the way to the screen.
        EXPECT_TRUE(near(c.expected, pixel(150, 150), 8)) << "format " << c.format << ": " << str(pixel(150, 150));
    }
}

TEST_F(PixelTest, BlendingMixesWithWhatIsBehindAndAlphaTestDropsTexels)
{
    // The last makeQuad argument sets depth: the background at 0 and both front quads at 1.
    GeometryPtr back = makeQuad(0, 0, 320, 240, 0);
    back->textures[0] = solidTexture({255, 0, 0, 255});

    // Half-transparent blue in front, blended.
    GeometryPtr blended = makeQuad(0, 0, 160, 240, 1);
    blended->textures[0] = solidTexture({0, 0, 255, 128});
    AlphaState* blend = new AlphaState();
    blend->blendEnabled = true;
    blended->states[0].reset(blend);

    // Green, transparent on the left texel; alpha test GREATER 0.5, no blending.
    GeometryPtr tested = makeQuad(160, 0, 320, 240, 1);
    tested->textures[0] = makeTexture(2, 1, {{0, 255, 0, 0}, {0, 255, 0, 255}});
    AlphaState* test = new AlphaState();
    test->alphaTestEnabled = true;
    test->alphaTestFunction = AlphaTestFunction::GREATER;
    test->alphaTestReference = 0.5f;
    tested->states[0].reset(test);

    drawFrame(*renderer, {}, {back, blended, tested});
    // Alpha 128/255 ≈ 0.50 over red gives red 255 × (1 − 0.50) ≈ 127 and blue 255 × 0.50 ≈ 128.
    EXPECT_TRUE(near({127, 0, 128, 0}, pixel(80, 120))) << str(pixel(80, 120));
    // The quad spans x 160..320 with two texels, so x 200 falls on the transparent left texel and
    // x 280 on the opaque right one.
    EXPECT_EQ((RGBA{255, 0, 0, 255}), pixel(200, 120)); // dropped: the background shows
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixel(280, 120));
}

TEST_F(PixelTest, CullingDropsFacesWoundAgainstTheFrontFace)
{
    struct Case {
        FaceCulling::Type mode;
        bool reversed;
        bool visible;
    };
    const Case cases[] = {
        {FaceCulling::COUNTER_CLOCKWISE_FRONT, false, true},
        {FaceCulling::COUNTER_CLOCKWISE_FRONT, true, false},
        {FaceCulling::CLOCKWISE_FRONT, false, false},
        {FaceCulling::CLOCKWISE_FRONT, true, true},
        {FaceCulling::NO_CULLING, true, true},
        {static_cast<FaceCulling::Type>(7), true, false}, // like counter-clockwise
    };
    for (const Case& c : cases) {
        GeometryPtr quad = makeQuad(100, 100, 200, 200); // counter-clockwise on screen
        if (c.reversed) {
            // Swapping the second and third index of each triangle reverses the winding of both.
            std::swap(quad->indexBuffer->indexData[1], quad->indexBuffer->indexData[2]);
            std::swap(quad->indexBuffer->indexData[4], quad->indexBuffer->indexData[5]);
        }
        quad->textures[0] = solidTexture({255, 255, 255, 255});
        PolygonState* polygon = new PolygonState();
        polygon->cullingMode = c.mode;
        // Slot 2 of the geometry's states holds the polygon state.
        quad->states[2].reset(polygon);
        clearFrame(*renderer);
        drawFrame(*renderer, {}, {quad});
        // Only red is checked: a drawn white quad gives 255, and a culled one leaves the cleared
        // black.
        EXPECT_EQ(c.visible ? 255 : 0, pixel(150, 150)[0]) << c.mode << " " << c.reversed;
    }
}

TEST_F(PixelTest, NearerGeometryHidesFartherWhateverTheDrawOrder)
{
    boost::shared_ptr<Camera> camera = topCamera();
    // At z = 20 this quad is 80 units from the eye, nearer than the one at z = 0.
    GeometryPtr nearQuad = makeQuad(-10, -10, 10, 10, 20);
    nearQuad->textures[0] = solidTexture({0, 255, 0, 255});
    GeometryPtr farQuad = makeQuad(-30, -30, 30, 30, 0);
    farQuad->textures[0] = solidTexture({255, 0, 0, 255});

    drawFrame(*renderer, {nearQuad, farQuad}, {});
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixel(160, 120));
    // About 110 units span 320 pixels at z = 0 (≈ 2.9 px per unit), so 70 pixels right is ≈ 24
    // units, inside the far quad's 30. The near quad's 10 units at distance 80 cover only ≈ 36
    // pixels.
    EXPECT_EQ((RGBA{255, 0, 0, 255}), pixel(160 + 70, 120));
    // Pixel (5, 5) lies about 53 units left of and 40 below the centre, outside both quads.
    EXPECT_EQ((RGBA{0, 0, 0, 255}), pixel(5, 5));

    clearFrame(*renderer);
    // The far quad is drawn last here and still must not cover the near one: depth decides, not
    // order.
    drawFrame(*renderer, {farQuad, nearQuad}, {});
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixel(160, 120));
}

TEST_F(PixelTest, InterfacePassDrawsOverTheScenePass)
{
    boost::shared_ptr<Camera> camera = topCamera();
    // At ±100 units the ground fills the whole ±55 × ±41 view.
    GeometryPtr ground = makeQuad(-100, -100, 100, 100, 0);
    ground->textures[0] = solidTexture({255, 0, 0, 255});
    // Interface quads are placed in pixel coordinates: this one covers x 140..180 and y 100..140,
    // so (141, 101) is just inside its corner.
    GeometryPtr button = makeQuad(140, 100, 180, 140, 0);
    button->textures[0] = solidTexture({0, 0, 255, 255});

    drawFrame(*renderer, {ground}, {button});
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(160, 120));
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(141, 101));
    // Points outside the button show the scene pass underneath.
    EXPECT_EQ((RGBA{255, 0, 0, 255}), pixel(20, 20));
    EXPECT_EQ((RGBA{255, 0, 0, 255}), pixel(300, 230));
}

TEST_F(PixelTest, TwoDirectionalLightsAddUpOnAPlane)
{
    boost::shared_ptr<Camera> camera = topCamera();
    PlanePtr plane(new Plane(F(40), 3));
    // Planes leave their normals zero: face them up.
    tFixed* normals = plane->vertexBuffer->getNormals(0);
    for (int i = 0; i < plane->vertexBuffer->vertexCount; ++i) {
        normals[3 * i + 2] = F(1);
    }
    plane->textures[0] = solidTexture({255, 255, 255, 255});
    boost::shared_ptr<LightingState> lit(new LightingState());
    // Slot 3 of the states takes lighting.
    plane->states[3] = lit;

    // Straight above: full red.  From 45 degrees: blue at cos 45.
    LightPtr above(new Light(LightType::DIRECTIONAL));
    above->diffuse = ColorRGBA<tFixed>(F(1), F(0), F(0), F(1));
    // Both lights have zero specular, so only diffuse light reaches the colour.
    above->specular = ColorRGBA<tFixed>(F(0), F(0), F(0), F(1));
    LightPtr slanted(new Light(LightType::DIRECTIONAL));
    slanted->diffuse = ColorRGBA<tFixed>(F(0), F(0), F(1), F(1));
    slanted->specular = ColorRGBA<tFixed>(F(0), F(0), F(0), F(1));
    // A w of 0 marks a direction. (1, 0, 1) normalised is (0.707, 0, 0.707), whose dot product
    // with the up normal is cos 45° ≈ 0.707.
    slanted->position = Light::Position{F(1), F(0), F(1), F(0)};
    plane->lights = {above, slanted};

    drawFrame(*renderer, {plane}, {});
    // Default material: diffuse 0.8, ambient reflectance black.
    const RGBA expected{204, 0, static_cast<int>(std::lround(0.8 * std::sqrt(0.5) * 255)), 255};
    EXPECT_TRUE(near(expected, pixel(160, 120), 4)) << str(pixel(160, 120));
    // Directional light is the same across the flat plane, so a second spot must give the same
    // colour.
    EXPECT_TRUE(near(expected, pixel(120, 150), 4)) << str(pixel(120, 150));

    // The lights were switched off again after the draw.
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));

    // One light only: no blue.
    plane->lights = {above};
    clearFrame(*renderer);
    drawFrame(*renderer, {plane}, {});
    EXPECT_TRUE(near({204, 0, 0, 255}, pixel(160, 120), 4)) << str(pixel(160, 120));
}

// A strip of 9 x 2 vertices across the screen, bone 0 fixed and bone 1 lifted and
// turned; weights move from bone 0 at the left end to bone 1 at the right.
struct Strip {
    // Nine columns of two vertices give 18 vertices and 8 cells.
    static const int COLUMNS = 9;
    std::vector<double> x, y, weight1;
    Matrix<tFixed> bone0, bone1;

    Strip()
    {
        for (int c = 0; c < COLUMNS; ++c) {
            for (int r = 0; r < 2; ++r) {
                // Columns run from x 40 to 280 in steps of 30, with rows at y 100 and 130.
                x.push_back(40 + 30.0 * c);
                y.push_back(r == 0 ? 100 : 130);
                // Bone 1's weight rises as c/8: 0 in the left column and 1 in the right.
                weight1.push_back(c / double(COLUMNS - 1));
            }
        }
        bone0.makeIdentity();
        // Rotation by 10 degrees about (40, 100), then up by 50.
        const double a = 10 * M_PI / 180;
        bone1.makeIdentity();
        bone1(0, 0) = F(std::cos(a));
        bone1(0, 1) = F(-std::sin(a));
        bone1(1, 0) = F(std::sin(a));
        bone1(1, 1) = F(std::cos(a));
        // These two set t = p − R·p for the pivot p = (40, 100), so the pivot maps to itself
        // before the added 50 lifts it to (40, 150).
        bone1(0, 3) = F(40 - (40 * std::cos(a) - 100 * std::sin(a)));
        bone1(1, 3) = F(100 - (40 * std::sin(a) + 100 * std::cos(a)) + 50);
    }

    int count() const { return static_cast<int>(x.size()); }

    IndexBufferPtr indices() const
    {
        // Six indices per cell: 8 × 6 = 48.
        IndexBufferPtr ib(new IndexBuffer((COLUMNS - 1) * 6));
        int k = 0;
        for (int c = 0; c + 1 < COLUMNS; ++c) {
            // Vertex 2c is the bottom of column c and 2c + 1 its top. Each cell becomes two
            // triangles: bottom-left, bottom-right, top-right and bottom-left, top-right,
            // top-left.
            const unsigned short a = static_cast<unsigned short>(2 * c);
            const unsigned short idx[6] = {a, static_cast<unsigned short>(a + 2), static_cast<unsigned short>(a + 3),
                                           a, static_cast<unsigned short>(a + 3), static_cast<unsigned short>(a + 1)};
            for (unsigned short i : idx) {
                ib->indexData[k++] = i;
            }
        }
        return ib;
    }

    // The mesh as the skinned-model code lays it out: palette indices and weights.
    GeometryPtr skinned() const
    {
        VertexAttributes a;
        a.positionSets = 1;
        a.textureCoordinateSets = 2;
        a.normalSets = 1;
        a.matrixPaletteSets = 1;
        VertexBufferPtr vb(new VertexBuffer(a, count()));
        tFixed* p = vb->getPositions(0);
        tFixed* t = vb->getTextureCoordinates(0);
        unsigned char* idx = vb->getMatrixIndices();
        tFixed* w = vb->getMatrixWeights();
        for (int i = 0; i < count(); ++i) {
            p[3 * i] = F(x[i]);
            p[3 * i + 1] = F(y[i]);
            p[3 * i + 2] = F(0);
            t[2 * i] = F(0.5);
            t[2 * i + 1] = F(0.5);
            // Every vertex names palette entries 0 and 1.
            idx[2 * i] = 0;
            idx[2 * i + 1] = 1;
            w[2 * i + 1] = F(weight1[i]);
            // Bone 0's weight is 1 minus bone 1's in fixed point, so each pair sums to exactly 1.
            w[2 * i] = F(1) - w[2 * i + 1];
        }
        vb->paletteMatrices = {bone0, bone1};
        vb->paletteMatrixCount = 2;
        return GeometryPtr(new TriangleMesh(vb, indices()));
    }

    // The same strip with its vertices moved on the CPU here, in double precision.
    GeometryPtr reference() const
    {
        VertexAttributes a;
        a.positionSets = 1;
        a.textureCoordinateSets = 1;
        VertexBufferPtr vb(new VertexBuffer(a, count()));
        tFixed* p = vb->getPositions(0);
        tFixed* t = vb->getTextureCoordinates(0);
        for (int i = 0; i < count(); ++i) {
            // The matrix is read back from its tFixed entries, so the reference uses the same
            // rounded values as the palette.
            const double m00 = bone1(0, 0).toDouble(), m01 = bone1(0, 1).toDouble();
            const double m10 = bone1(1, 0).toDouble(), m11 = bone1(1, 1).toDouble();
            const double bx = m00 * x[i] + m01 * y[i] + bone1(0, 3).toDouble();
            const double by = m10 * x[i] + m11 * y[i] + bone1(1, 3).toDouble();
            const double w = weight1[i];
            // Bone 0 is the identity, so the blend reduces to (1 − w)·p + w·(bone 1·p).
            p[3 * i] = F((1 - w) * x[i] + w * bx);
            p[3 * i + 1] = F((1 - w) * y[i] + w * by);
            p[3 * i + 2] = F(0);
            t[2 * i] = F(0.5);
            t[2 * i + 1] = F(0.5);
        }
        return GeometryPtr(new TriangleMesh(vb, indices()));
    }
};

TEST_F(PixelTest, SkinnedStripMatchesACpuReferenceOfTheSamePalette)
{
    // Without the palette extension the renderer skins on the CPU; that path is what this test
    // compares with.
    ASSERT_FALSE(renderer->hasMatrixPalette()); // Mesa: the CPU path
    Strip strip;
    TexturePtr texture = solidTexture({255, 255, 0, 255});
    GeometryPtr skinned = strip.skinned();
    skinned->textures[0] = texture;
    GeometryPtr reference = strip.reference();
    reference->textures[0] = texture;

    drawFrame(*renderer, {}, {skinned});
    // readFrame gives 4 bytes per pixel.
    const std::vector<uint8_t> a = Quendral::Kavo::KavoOpenGLConfig::readFrame();
    clearFrame(*renderer);
    drawFrame(*renderer, {}, {reference});
    const std::vector<uint8_t> b = Quendral::Kavo::KavoOpenGLConfig::readFrame();

    int covered = 0;
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        // A pixel counts as covered where the reference's red channel is non-zero, since the strip
        // is yellow on black.
        covered += b[i] != 0 ? 1 : 0;
        // A pixel counts as differing where red or green is more than 8 apart between the two
        // frames.
        differing += (std::abs(a[i] - b[i]) > 8 || std::abs(a[i + 1] - b[i + 1]) > 8) ? 1 : 0;
    }
    EXPECT_GT(covered, 5000);
    // At most 1 % of the covered count may differ, e.g. 50 of 5000.
    EXPECT_LE(differing, covered / 100) << differing << " of " << covered;

    // The right end is lifted: covered above its rest place, not at it.
    EXPECT_EQ((RGBA{255, 255, 0, 255}), pixel(270, 190));
    EXPECT_EQ((RGBA{0, 0, 0, 255}), pixel(270, 110));
    // The left end stays put.
    EXPECT_EQ((RGBA{255, 255, 0, 255}), pixel(45, 115));

    // A new pose reaches the screen at the next draw.
    boost::static_pointer_cast<TriangleMesh>(skinned)->vertexBuffer->paletteMatrices[1] = strip.bone0;
    clearFrame(*renderer);
    drawFrame(*renderer, {}, {skinned});
    EXPECT_EQ((RGBA{255, 255, 0, 255}), pixel(270, 115));
    EXPECT_EQ((RGBA{0, 0, 0, 255}), pixel(270, 190));
}

TEST_F(PixelTest, IndicesBeyondTheVerticesAreNotDrawnAndOthersAre)
{
    GeometryPtr bad = makeQuad(0, 0, 160, 240);
    bad->indexBuffer->indexData[5] = 4; // the quad has 4 vertices
    bad->textures[0] = solidTexture({255, 0, 0, 255});
    GeometryPtr good = makeQuad(160, 0, 320, 240);
    good->textures[0] = solidTexture({0, 255, 0, 255});
    drawFrame(*renderer, {}, {bad, good});
    // The quad with the bad index draws nothing, and the other still draws.
    EXPECT_EQ((RGBA{0, 0, 0, 255}), pixel(80, 120));
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixel(240, 120));
}

TEST_F(PixelTest, ClearingLeavesScissorOffAndDepthOnAndPresentingKeepsGoing)
{
    // Clears to blue, given as (0, 0, 1).
    clearFrame(*renderer, 0, 0, 1);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(0, 0));
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(319, 239));
    // Clearing through the renderer alone leaves the pixels as they were.
    renderer->clearBuffers(); // nothing
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(10, 10));
    renderer->swapBuffers();
    const std::vector<uint8_t> frame = Quendral::Kavo::KavoOpenGLConfig::readFrame();
    // 320 × 240 pixels at 4 bytes each.
    EXPECT_EQ(320u * 240u * 4u, frame.size());
}

TEST_F(PixelTest, ViewportFollowsTheCameraFractions)
{
    struct Case {
        double left, right, top, bottom;
        int32_t leftRaw;
        GLint expected[4];
    };
    const Case cases[] = {
        {0, 1, 1, 0, -1, {0, 0, 320, 240}},
        {0.25, 0.75, 1, 0.5, -1, {80, 120, 160, 120}},
        {0, 1, 1, 0, 0x5555, {106, 0, 213, 240}}, // truncated toward minus infinity
        {0, 0.5, 1, 0, -1, {0, 0, 160, 240}},
    };
    boost::shared_ptr<Camera> camera(new Camera());
    camera->setPerspectiveFrustum(F(45), 4.0f / 3.0f, F(10), F(1500));
    renderer->setCamera(camera);
    // The viewport is x = left × 320, y = bottom × 240, width (right − left) × 320 and height (top
    // − bottom) × 240. For example, 0.25..0.75 by 0.5..1 gives 80, 120, 160, 120.
    for (const Case& c : cases) {
        // Raw 0x5555 is 21845/65536 ≈ 0.33333. Then 320 × 0.33333 ≈ 106.67 gives 106, and the
        // width 213.33 gives 213.
        const tFixed left = c.leftRaw >= 0 ? tFixed::fromRaw(c.leftRaw) : F(c.left);
        camera->setViewport(left, F(c.right), F(c.top), F(c.bottom));
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLint scissor[4];
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.expected[i], viewport[i]) << i;
            // The scissor box follows the viewport exactly.
            EXPECT_EQ(c.expected[i], scissor[i]) << i;
        }
    }
    renderer->setCamera(boost::shared_ptr<Camera>());
    // With no camera, a viewport change falls back to the full 320 × 240 frame.
    renderer->onViewportChange();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(320, viewport[2]);
    EXPECT_EQ(240, viewport[3]);
}

} // namespace
