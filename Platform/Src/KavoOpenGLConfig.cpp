/*
 * Sets up an OpenGL ES 1 context, either in an SDL window or headless on an EGL pbuffer, and reads
 * drawn frames back. The constructor tries the requested mode and falls back from window to
 * headless on failure. It records the mode and scale that took effect in statics, which readFrame
 * and readPixel use. The surface is WIDTH by HEIGHT times the scale, and readFrame samples one
 * pixel per scaled block to return a WIDTH by HEIGHT image. destroy releases whatever either path
 * created, leaving handles SDL owns to SDL.
 */
#include "KavoOpenGLConfig.h"

#include "SdlLibrary.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace Quendral {
namespace Kavo {

// The requested values are read at construction; the active ones describe the config that took
// effect and fall back to 1 and HEADLESS when it is destroyed.
KavoOpenGLConfig::Mode KavoOpenGLConfig::requestedMode = KavoOpenGLConfig::HEADLESS;
std::string KavoOpenGLConfig::windowTitle = "Snorvel";
int KavoOpenGLConfig::requestedScale = 1;
int KavoOpenGLConfig::activeScale = 1;
KavoOpenGLConfig::Mode KavoOpenGLConfig::activeMode = KavoOpenGLConfig::HEADLESS;

namespace {

// Whole-word search in a space-separated list: looking for "EGL_X" in "EGL_XY EGL_X" skips the
// first hit, because 'Y' follows it, and matches the second. A null list gives false.
bool hasWord(const char* list, const char* word)
{
    if (list == nullptr) {
        return false;
    }
    const std::size_t n = std::strlen(word);
    for (const char* p = std::strstr(list, word); p != nullptr; p = std::strstr(p + 1, word)) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) {
            return true;
        }
    }
    return false;
}

// Pins the loaded Mesa driver: SDL's video quit terminates the EGL display, which
// unloads the driver while its globals still hold blocks (then reported as leaks
// from an unknown module).
void keepGLDriverLoaded()
{
    std::vector<std::string> drivers;
    // Collects loaded libraries whose names mark them as DRI or gallium drivers.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name;
            if (name != nullptr &&
                (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libgallium") != nullptr)) {
                static_cast<std::vector<std::string>*>(data)->push_back(name);
            }
            return 0;
        },
        &drivers);
    for (const std::string& name : drivers) {
        // RTLD_NOLOAD only adds a reference to a library already loaded, and RTLD_NODELETE keeps
        // it mapped after the last close; the handle is not kept because it is never closed.
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace

// The scale is clamped to 1..MAX_SCALE, so a request of 0 gives 1.
KavoOpenGLConfig::KavoOpenGLConfig(uint32_t vertexMiB, uint32_t textureMiB)
    : vertexMemoryMiB(vertexMiB), textureMemoryMiB(textureMiB), mode(requestedMode),
      scale(requestedScale < 1 ? 1 : (requestedScale > MAX_SCALE ? MAX_SCALE : requestedScale)), valid(false),
      display(EGL_NO_DISPLAY), surface(EGL_NO_SURFACE), context(EGL_NO_CONTEXT), window(nullptr), sdlContext(nullptr)
{
    if (mode == WINDOW) {
        valid = createWindow();
        if (!valid) {
            std::fprintf(stderr, "KavoOpenGLConfig: no window (%s); drawing headless\n", error.c_str());
            // valid is false here, so destroy frees the partial window without touching the active
            // statics.
            destroy();
            mode = HEADLESS;
        }
    }
    if (mode == HEADLESS) {
        valid = createHeadless();
        if (!valid) {
            std::fprintf(stderr, "KavoOpenGLConfig: no OpenGL ES context: %s\n", error.c_str());
            destroy();
        }
    }
    // A failed config leaves the readers at scale 1 and headless.
    activeScale = valid ? scale : 1;
    activeMode = valid ? mode : HEADLESS;
}

KavoOpenGLConfig::~KavoOpenGLConfig()
{
    destroy();
}

// Prefers Mesa's surfaceless platform, which needs no window system, then the default display. On
// failure it sets error and leaves any handles made so far for destroy.
bool KavoOpenGLConfig::createHeadless()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasWord(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay != nullptr) {
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            display = EGL_NO_DISPLAY;
            error = "no EGL display";
            return false;
        }
    }
    // With a stencil buffer if there is one; the clear names the stencil bits.
    const EGLint stencilSizes[] = {8, 0};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Asks for 8 stencil bits, then none; if both fail, count stays 0.
    for (EGLint stencil : stencilSizes) {
        const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     16,
                                     EGL_STENCIL_SIZE,
                                     stencil,
                                     EGL_NONE};
        if (eglChooseConfig(display, attributes, &config, 1, &count) && count > 0) {
            break;
        }
    }
    if (count < 1) {
        error = "no pbuffer configuration for OpenGL ES 1";
        return false;
    }
    // The pbuffer is the scaled size, e.g. WIDTH*2 by HEIGHT*2 at scale 2.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, WIDTH * scale, EGL_HEIGHT, HEIGHT * scale, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        error = "no pbuffer surface";
        return false;
    }
    // Binding the ES API first makes the new context an OpenGL ES one.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "no OpenGL ES 1 context";
        return false;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        error = "cannot make the context current";
        return false;
    }
    return true;
}

// Forces EGL under X11 so that SDL's context is an EGL context whose handles eglGetCurrent* can
// return. On failure the window or context made so far stays set, for destroy to free.
bool KavoOpenGLConfig::createWindow()
{
    const SdlFunctions* sdl = SdlLibrary::Sdl();
    if (sdl == nullptr) {
        error = "cannot load SDL2: " + SdlLibrary::LoadError();
        return false;
    }
    sdl->SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdl->SDL_GetError();
        return false;
    }
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    sdl->SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    sdl->SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    sdl->SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = sdl->SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH * scale,
                                   HEIGHT * scale, SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        error = sdl->SDL_GetError();
        return false;
    }
    sdlContext = sdl->SDL_GL_CreateContext(window);
    if (sdlContext == nullptr) {
        error = sdl->SDL_GetError();
        return false;
    }
    if (sdl->SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(sdlContext)) != 0) {
        error = sdl->SDL_GetError();
        return false;
    }
    // Runs after the context is current, when the driver is surely loaded.
    keepGLDriverLoaded();
    // SDL drives the window through EGL where it can; then swapBuffers can too.
    display = eglGetCurrentDisplay();
    surface = eglGetCurrentSurface(EGL_DRAW);
    context = eglGetCurrentContext();
    return true;
}

// The SDL path frees the context, window and video subsystem through SDL and only forgets the EGL
// handles. The headless path destroys context and surface but keeps the display initialised.
// Either way every field is left cleared.
void KavoOpenGLConfig::destroy()
{
    // Only a config that took effect resets the statics it set.
    if (valid) {
        activeScale = 1;
        activeMode = HEADLESS;
    }
    if (window != nullptr || sdlContext != nullptr) {
        // Only a loaded SDL made them.
        const SdlFunctions* sdl = SdlLibrary::Sdl();
        if (sdlContext != nullptr) {
            sdl->SDL_GL_MakeCurrent(window, nullptr);
            sdl->SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext));
        }
        if (window != nullptr) {
            sdl->SDL_DestroyWindow(window);
        }
        sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        window = nullptr;
        sdlContext = nullptr;
        // SDL's handles are SDL's to free.
        display = EGL_NO_DISPLAY;
        surface = EGL_NO_SURFACE;
        context = EGL_NO_CONTEXT;
        valid = false;
        return;
    }
    if (display != EGL_NO_DISPLAY) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) {
            eglDestroyContext(display, context);
        }
        if (surface != EGL_NO_SURFACE) {
            eglDestroySurface(display, surface);
        }
        // The display itself stays initialised until the process ends: EGL hands
        // every caller the same display, and terminating it at exit unloads the
        // driver in the middle of its own teardown.
    }
    display = EGL_NO_DISPLAY;
    surface = EGL_NO_SURFACE;
    context = EGL_NO_CONTEXT;
    valid = false;
}

// EGL handles are used first; when SDL's context gave none, SDL swaps the window.
void KavoOpenGLConfig::swapBuffers()
{
    if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE) {
        eglSwapBuffers(display, surface);
    } else if (window != nullptr) {
        SdlLibrary::Sdl()->SDL_GL_SwapWindow(window);
    }
}

// Reads the whole scaled surface, which GL stores bottom row first, flips it to top-down, and
// keeps the centre pixel of each n by n block. At n = 3, output row 0 reads surface row
// (HEIGHT-1)*3+1 and each column x reads x*3+1.
std::vector<uint8_t> KavoOpenGLConfig::readFrame()
{
    const int n = activeScale;
    const std::size_t surfaceRow = static_cast<std::size_t>(WIDTH) * n * 4;
    std::vector<uint8_t> bottomUp(surfaceRow * HEIGHT * n);
    // With alignment 1, rows are packed tightly, matching surfaceRow.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH * n, HEIGHT * n, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> frame(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
    const std::size_t row = static_cast<std::size_t>(WIDTH) * 4;
    for (int y = 0; y < HEIGHT; ++y) {
        const uint8_t* source = &bottomUp[static_cast<std::size_t>((HEIGHT - 1 - y) * n + n / 2) * surfaceRow];
        uint8_t* target = &frame[y * row];
        for (int x = 0; x < WIDTH; ++x) {
            std::memcpy(target + x * 4, source + static_cast<std::size_t>(x * n + n / 2) * 4, 4);
        }
    }
    return frame;
}

// x and y are unscaled, with y counted from the bottom as in GL, and the centre of the scaled
// block is sampled.
void KavoOpenGLConfig::readPixel(int x, int y, uint8_t rgba[4])
{
    const int n = activeScale;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x * n + n / 2, y * n + n / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

} // namespace Kavo
} // namespace Quendral
