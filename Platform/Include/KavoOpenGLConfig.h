#ifndef PLATFORM_KAVOOPENGLCONFIG_H
#define PLATFORM_KAVOOPENGLCONFIG_H

#include <EGL/egl.h>

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace Quendral {
namespace Kavo {

// The display set-up: makes an OpenGL ES 1.1 context with a depth buffer current
// on the calling thread, drawing to a surface of scale x (320x240) pixels.
//
// Two ways to get there, chosen by the host before the first renderer is made:
// - HEADLESS: EGL on Mesa's surfaceless platform (or the default display when
//   that is missing) with a pbuffer.  What tests and headless runs use.
// - WINDOW: an SDL2 window with an ES 1.1 context, for play with a display (SDL2
//   is loaded then, not before).  When no window can be had, it falls back to
//   HEADLESS.
//
// The game keeps working in 320x240 units: the back end multiplies what it
// gives glViewport/glScissor by getScale(), and readFrame()/readPixel() sample
// the centre of each scale x scale block, so they still see a 320x240 frame.
//
// The two constructor values are the vertex and texture memory budgets in MiB;
// they are only recorded.
class KavoOpenGLConfig {
public:
    enum Mode { HEADLESS = 0, WINDOW = 1 };

    // Set by the host program before the first renderer exists.
    static Mode requestedMode;
    static std::string windowTitle;
    // Surface pixels per screen pixel, 1..MAX_SCALE (clamped).
    static int requestedScale;
    static const int MAX_SCALE = 8;

    static const int WIDTH = 320;
    static const int HEIGHT = 240;

    KavoOpenGLConfig(uint32_t vertexMemoryMiB, uint32_t textureMemoryMiB);
    ~KavoOpenGLConfig();

    KavoOpenGLConfig(const KavoOpenGLConfig&) = delete;
    KavoOpenGLConfig& operator=(const KavoOpenGLConfig&) = delete;

    // True when a context is current.
    bool isValid() const { return valid; }
    Mode getMode() const { return mode; }
    int getScale() const { return scale; }
    const std::string& getError() const { return error; }

    // What eglSwapBuffers presents.  In window mode these are SDL's EGL handles
    // when SDL drives the window through EGL, else EGL_NO_DISPLAY / EGL_NO_SURFACE.
    EGLDisplay getDisplay() const { return display; }
    EGLSurface getSurface() const { return surface; }
    EGLContext getContext() const { return context; }
    SDL_Window* getWindow() const { return window; }

    // Presents the frame (eglSwapBuffers, or SDL's swap for a window without EGL
    // handles).  A pbuffer keeps its contents.
    void swapBuffers();

    // The current 320x240 frame as RGBA bytes, top row first (what the screen
    // shows).  Read from the bound surface with glReadPixels; call before
    // swapBuffers in window mode.  A scaled surface gives the centre pixel of
    // each block (for an even scale, the one up and right of the centre).
    static std::vector<uint8_t> readFrame();
    // One pixel in 320x240 units, x from the left, y up from the bottom (GL's
    // convention).
    static void readPixel(int x, int y, uint8_t rgba[4]);
    // The scale of the last set-up made (1 when none is valid); what the two
    // readers above use.
    static int currentScale() { return activeScale; }
    // The mode of the last set-up made (HEADLESS when none is valid).
    static Mode currentMode() { return activeMode; }

    uint32_t vertexMemoryMiB;
    uint32_t textureMemoryMiB;

private:
    bool createHeadless();
    bool createWindow();
    void destroy();

    static int activeScale;
    static Mode activeMode;

    Mode mode;
    int scale;
    bool valid;
    std::string error;
    EGLDisplay display;
    EGLSurface surface;
    EGLContext context;
    SDL_Window* window;
    void* sdlContext;
};

} // namespace Kavo
} // namespace Quendral

#endif
