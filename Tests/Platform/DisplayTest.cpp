// The display set-up on its own: both ways to a current OpenGL ES 1.1 context.

#include <KavoOpenGLConfig.h>

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Quendral::Kavo::KavoOpenGLConfig;

namespace {

// Clears to a colour and reads it back, bottom-left and through the frame copy.
void expectDrawable(KavoOpenGLConfig& config)
{
    ASSERT_TRUE(config.isValid()) << config.getError();
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(std::string::npos, version.find("OpenGL ES-CM 1.1")) << version;
    GLint depth = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_GE(depth, 16);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uint8_t p[4] = {0, 0, 0, 0};
    KavoOpenGLConfig::readPixel(319, 239, p);
    EXPECT_EQ(255, p[1]);
    const std::vector<uint8_t> frame = KavoOpenGLConfig::readFrame();
    ASSERT_EQ(320u * 240u * 4u, frame.size());
    EXPECT_EQ(0, frame[0]);
    EXPECT_EQ(255, frame[1]);
    config.swapBuffers();
}

TEST(Display, HeadlessGivesAPbufferContext)
{
    KavoOpenGLConfig::requestedMode = KavoOpenGLConfig::HEADLESS;
    KavoOpenGLConfig config(4, 12);
    EXPECT_EQ(KavoOpenGLConfig::HEADLESS, config.getMode());
    EXPECT_NE(EGL_NO_DISPLAY, config.getDisplay());
    EXPECT_NE(EGL_NO_SURFACE, config.getSurface());
    EXPECT_EQ(4u, config.vertexMemoryMiB);
    EXPECT_EQ(12u, config.textureMemoryMiB);
    expectDrawable(config);
    EGLint width = 0;
    eglQuerySurface(config.getDisplay(), config.getSurface(), EGL_WIDTH, &width);
    EXPECT_EQ(320, width);
}

TEST(Display, WindowModeDrawsOrFallsBackToHeadless)
{
    // Under CTest SDL runs its offscreen driver; with no video at all the set-up
    // falls back to headless.  Either way a context is current.
    KavoOpenGLConfig::requestedMode = KavoOpenGLConfig::WINDOW;
    {
        KavoOpenGLConfig config(4, 12);
        expectDrawable(config);
        if (config.getMode() == KavoOpenGLConfig::WINDOW) {
            EXPECT_NE(nullptr, config.getWindow());
        }
    }
    KavoOpenGLConfig::requestedMode = KavoOpenGLConfig::HEADLESS;
}

} // namespace
