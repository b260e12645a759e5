// A scaled surface: the back end draws the same 320x240 picture N times larger and
// the read-back still returns it at 320x240.

#include "RenderTestUtil.h"

#include <Tolvane/Scene/Camera.h>

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace RenderTest;
using namespace Tolvane;
using Quendral::Kavo::KavoOpenGLConfig;

namespace {

RGBA at(const std::vector<uint8_t>& frame, int x, int yFromTop)
{
    const uint8_t* p = &frame[(static_cast<std::size_t>(yFromTop) * 320 + x) * 4];
    return RGBA{p[0], p[1], p[2], p[3]};
}

// On a fresh context of `mode` and `scale`: a scissored clear, a perspective pass
// in a camera viewport that is not the whole screen, and a textured interface
// quad; returns the frame read back.  Also checks the surface and GL's viewport.
void drawScene(KavoOpenGLConfig::Mode mode, int scale, std::vector<uint8_t>& frame)
{
    KavoOpenGLConfig::requestedMode = mode;
    KavoOpenGLConfig::requestedScale = scale;
    GLES1Renderer::sharedContext.reset();
    {
        GLES1Renderer renderer;
        const KavoOpenGLConfig& config = *GLES1Renderer::sharedContext->config;
        ASSERT_TRUE(config.isValid()) << config.getError();
        ASSERT_EQ(scale, config.getScale());
        ASSERT_EQ(scale, KavoOpenGLConfig::currentScale());
        EGLint width = 0, height = 0;
        eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_WIDTH, &width);
        eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_HEIGHT, &height);
        EXPECT_EQ(320 * scale, width);
        EXPECT_EQ(240 * scale, height);
        if (config.getMode() == KavoOpenGLConfig::WINDOW) {
            SDL_GetWindowSize(config.getWindow(), &width, &height);
            EXPECT_EQ(320 * scale, width);
            EXPECT_EQ(240 * scale, height);
        }
        GLint lineWidth = 0;
        glGetIntegerv(GL_LINE_WIDTH, &lineWidth);
        EXPECT_EQ(scale, lineWidth);

        installDefaultStates();
        boost::shared_ptr<Camera> camera(new Camera());
        camera->setPerspectiveFrustum(F(45), 4.0f / 3.0f, F(10), F(1500));
        camera->setLookAt(Vector3<tFixed>(F(0), F(0), F(100)), Vector3<tFixed>(F(0), F(0), F(0)),
                          Vector3<tFixed>(F(0), F(1), F(0)));
        renderer.setCamera(camera);
        // Right half, upper three quarters: 160..320 x 60..240 (y up).
        camera->setViewport(F(0.5), F(1), F(1), F(0.25));
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(160 * scale, viewport[0]);
        EXPECT_EQ(60 * scale, viewport[1]);
        EXPECT_EQ(160 * scale, viewport[2]);
        EXPECT_EQ(180 * scale, viewport[3]);

        clearFrame(renderer, 0, 0, 0);
        glClearColor(0, 0, 1, 1);
        renderer.clearBuffers(10, 10, 50, 30);
        GeometryPtr ground = makeQuad(-200, -200, 200, 200, 0);
        ground->textures[0] = solidTexture({255, 0, 0, 255});
        GeometryPtr box = makeQuad(-12, -7, 13, 9, 20);
        box->textures[0] = solidTexture({0, 255, 0, 255});
        // The interface pass goes through the camera viewport too: 160..192 x 60..108.
        GeometryPtr panel = makeQuad(0, 0, 64, 64);
        panel->textures[0] = makeTexture(4, 4,
                                         {{255, 255, 255, 255},
                                          {0, 0, 0, 255},
                                          {255, 255, 255, 255},
                                          {0, 0, 0, 255},
                                          {0, 0, 0, 255},
                                          {255, 255, 0, 255},
                                          {0, 0, 0, 255},
                                          {255, 255, 0, 255},
                                          {255, 255, 255, 255},
                                          {0, 0, 0, 255},
                                          {255, 255, 255, 255},
                                          {0, 0, 0, 255},
                                          {0, 0, 0, 255},
                                          {255, 255, 0, 255},
                                          {0, 0, 0, 255},
                                          {255, 255, 0, 255}});
        drawFrame(renderer, {ground, box}, {panel});
        frame = KavoOpenGLConfig::readFrame();
        ASSERT_EQ(320u * 240u * 4u, frame.size());
        // The single-pixel reader samples the same pixel as the frame.
        EXPECT_EQ(at(frame, 35, 239 - 25), pixel(35, 25));
        EXPECT_EQ(at(frame, 240, 239 - 150), pixel(240, 150));
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        renderer.setCamera(boost::shared_ptr<Camera>());
        clearDefaultStates();
    }
    GLES1Renderer::sharedContext.reset();
    EXPECT_EQ(1, KavoOpenGLConfig::currentScale());
    KavoOpenGLConfig::requestedMode = KavoOpenGLConfig::HEADLESS;
    KavoOpenGLConfig::requestedScale = 1;
}

TEST(Scale, ScaledSurfacesReadBackTheSameFrameAsScaleOne)
{
    std::vector<uint8_t> reference;
    drawScene(KavoOpenGLConfig::HEADLESS, 1, reference);
    ASSERT_FALSE(HasFatalFailure());
    // What the scene puts where, in 320x240 units, y from the top.
    const struct {
        int x, y;
        RGBA colour;
    } probes[] = {
        {35, 239 - 25, {0, 0, 255, 255}},      // scissored clear
        {5, 5, {0, 0, 0, 255}},                // outside everything
        {100, 239 - 200, {0, 0, 0, 255}},      // left of the camera viewport
        {240, 239 - 30, {0, 0, 0, 255}},       // below the camera viewport
        {310, 239 - 65, {255, 0, 0, 255}},     // ground, viewport corner
        {240, 239 - 150, {0, 255, 0, 255}},    // box, viewport centre
        {164, 239 - 66, {255, 255, 255, 255}}, // panel texels, 8x12 pixels each
        {172, 239 - 66, {0, 0, 0, 255}},
        {172, 239 - 78, {255, 255, 0, 255}},
    };
    for (const auto& p : probes) {
        EXPECT_EQ(p.colour, at(reference, p.x, p.y)) << p.x << ", " << p.y;
    }

    const struct {
        KavoOpenGLConfig::Mode mode;
        int scale;
    } cases[] = {{KavoOpenGLConfig::HEADLESS, 2}, {KavoOpenGLConfig::HEADLESS, 3}, {KavoOpenGLConfig::WINDOW, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", scale " + std::to_string(c.scale));
        std::vector<uint8_t> frame;
        drawScene(c.mode, c.scale, frame);
        if (HasFatalFailure()) {
            return;
        }
        for (const auto& p : probes) {
            EXPECT_EQ(p.colour, at(frame, p.x, p.y)) << p.x << ", " << p.y;
        }
        // Only pixels along the box's edges, which fall between pixel centres, may
        // round the other way.
        int differing = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                differing += near(at(frame, x, y), at(reference, x, y), 8) ? 0 : 1;
            }
        }
        EXPECT_LE(differing, 120) << "of 76800 pixels differ";
    }
}

} // namespace
