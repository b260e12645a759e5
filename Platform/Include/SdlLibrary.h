#ifndef PLATFORM_SDLLIBRARY_H
#define PLATFORM_SDLLIBRARY_H

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace Quendral {
namespace Kavo {

// SDL2 and SDL2_mixer, loaded with dlopen the first time something asks for them:
// a window or the SDL2_mixer audio engine.  A headless run on the simulated audio
// engine loads neither, nor the libraries they pull in.
//
// Each table holds the functions under their own names (sdl->SDL_PollEvent(...));
// both are loaded once, stay loaded for the process's life and are safe to ask
// for from any thread.  Null when the library or one of its functions is missing,
// with the reason in LoadError().
#define KAVO_SDL_FUNCTIONS(X)                                                                                          \
    X(SDL_InitSubSystem)                                                                                               \
    X(SDL_QuitSubSystem)                                                                                               \
    X(SDL_GetError)                                                                                                    \
    X(SDL_SetHint)                                                                                                     \
    X(SDL_SetHintWithPriority)                                                                                         \
    X(SDL_PollEvent)                                                                                                   \
    X(SDL_CreateWindow)                                                                                                \
    X(SDL_DestroyWindow)                                                                                               \
    X(SDL_GetWindowSize)                                                                                               \
    X(SDL_GL_SetAttribute)                                                                                             \
    X(SDL_GL_CreateContext)                                                                                            \
    X(SDL_GL_DeleteContext)                                                                                            \
    X(SDL_GL_MakeCurrent)                                                                                              \
    X(SDL_GL_GetCurrentWindow)                                                                                         \
    X(SDL_GL_SwapWindow)

#define KAVO_MIXER_FUNCTIONS(X)                                                                                        \
    X(Mix_Init)                                                                                                        \
    X(Mix_Quit)                                                                                                        \
    X(Mix_OpenAudio)                                                                                                   \
    X(Mix_CloseAudio)                                                                                                  \
    X(Mix_QuerySpec)                                                                                                   \
    X(Mix_AllocateChannels)                                                                                            \
    X(Mix_ChannelFinished)                                                                                             \
    X(Mix_LoadWAV)                                                                                                     \
    X(Mix_FreeChunk)                                                                                                   \
    X(Mix_PlayChannel)                                                                                                 \
    X(Mix_Playing)                                                                                                     \
    X(Mix_HaltChannel)                                                                                                 \
    X(Mix_Volume)                                                                                                      \
    X(Mix_MasterVolume)                                                                                                \
    X(Mix_SetPanning)                                                                                                  \
    X(Mix_Pause)                                                                                                       \
    X(Mix_Resume)

#define KAVO_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;

struct SdlFunctions {
    KAVO_SDL_FUNCTIONS(KAVO_LIBRARY_POINTER)
};

struct MixerFunctions {
    KAVO_MIXER_FUNCTIONS(KAVO_LIBRARY_POINTER)
};

#undef KAVO_LIBRARY_POINTER

class SdlLibrary {
public:
    static const SdlFunctions* Sdl();
    // Loads SDL2 first: the mixer runs on it.
    static const MixerFunctions* Mixer();
    // Why the last load that failed did; empty when none has.
    static std::string LoadError();

private:
    SdlLibrary() = delete;
};

} // namespace Kavo
} // namespace Quendral

#endif
