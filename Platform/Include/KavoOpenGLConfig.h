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
// on the calling thread, drawing to a 320x240 surface.
//
// Two ways to get there, chosen by the host before the first renderer is made:
// - HEADLESS: EGL on Mesa's surfaceless platform (or the default display when
//   that is missing) with a 320x240 pbuffer.  What tests and headless runs use.
// - WINDOW: an SDL2 window with an ES 1.1 context, for play with a display
//   (windowScale times 320x240 on screen is left to the host; the surface here is
//   320x240).  When no window can be had, it falls back to HEADLESS.
//
// The two constructor values are the vertex and texture memory budgets in MiB;
// they are only recorded.
class KavoOpenGLConfig {
public:
    enum Mode { HEADLESS = 0, WINDOW = 1 };

    // Set by the host program before the first renderer exists.
    static Mode requestedMode;
    static std::string windowTitle;

    static const int WIDTH = 320;
    static const int HEIGHT = 240;

    KavoOpenGLConfig(uint32_t vertexMemoryMiB, uint32_t textureMemoryMiB);
    ~KavoOpenGLConfig();

    KavoOpenGLConfig(const KavoOpenGLConfig&) = delete;
    KavoOpenGLConfig& operator=(const KavoOpenGLConfig&) = delete;

    // True when a context is current.
    bool isValid() const { return valid; }
    Mode getMode() const { return mode; }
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
    // swapBuffers in window mode.
    static std::vector<uint8_t> readFrame();
    // One pixel, x from the left, y up from the bottom (GL's convention).
    static void readPixel(int x, int y, uint8_t rgba[4]);

    uint32_t vertexMemoryMiB;
    uint32_t textureMemoryMiB;

private:
    bool createHeadless();
    bool createWindow();
    void destroy();

    Mode mode;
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
