/*
 * Loads SDL2 and then SDL2_mixer at run time, trying the versioned library name before the
 * unversioned one, and fills a static table of function pointers from each KAVO_*_FUNCTIONS list.
 * Sdl() and Mixer() each run their loader once and hand back the table, or null if anything
 * failed. Mixer only loads after Sdl has succeeded. Each open or lookup failure overwrites one
 * message, kept under a mutex, which LoadError returns.
 */
#include "SdlLibrary.h"

#include "SharedLibrary.h"

#include <initializer_list>
#include <mutex>

namespace Quendral {
namespace Kavo {

namespace {

std::mutex errorLock;
// Holds only the most recent failure; each setError replaces it.
std::string lastError;

void setError(const std::string& error)
{
    std::lock_guard<std::mutex> guard(errorLock);
    lastError = error;
}

void* openFirst(std::initializer_list<const char*> names)
{
    std::string error;
    void* handle = SharedLibrary::Open(names, error);
    if (handle == nullptr) {
        setError(error);
    }
    return handle;
}

template <typename Function>
bool find(void* handle, const char* name, Function& function)
{
    std::string error;
    if (!SharedLibrary::Find(handle, name, function, error)) {
        setError(error);
        return false;
    }
    return true;
}

// find runs before the && ok, so every listed symbol is still looked up after one is missing;
// LoadError then reports the last missing one.
#define KAVO_FIND(name) ok = find(handle, #name, table.name) && ok;

SdlFunctions* loadSdl()
{
    static SdlFunctions table;
    void* handle = openFirst({"libSDL2-2.0.so.0", "libSDL2.so"});
    if (handle == nullptr) {
        return nullptr;
    }
    bool ok = true;
    KAVO_SDL_FUNCTIONS(KAVO_FIND)
    return ok ? &table : nullptr;
}

MixerFunctions* loadMixer()
{
    static MixerFunctions table;
    // Mixer is refused unless the SDL table loaded, which also makes sure SDL is opened first.
    if (SdlLibrary::Sdl() == nullptr) {
        return nullptr;
    }
    void* handle = openFirst({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
    if (handle == nullptr) {
        return nullptr;
    }
    bool ok = true;
    KAVO_MIXER_FUNCTIONS(KAVO_FIND)
    return ok ? &table : nullptr;
}

#undef KAVO_FIND

} // namespace

const SdlFunctions* SdlLibrary::Sdl()
{
    // A function-local static is set up once even under concurrent calls; a failed load stays null
    // and is never retried.
    static const SdlFunctions* const sdl = loadSdl();
    return sdl;
}

const MixerFunctions* SdlLibrary::Mixer()
{
    static const MixerFunctions* const mixer = loadMixer();
    return mixer;
}

std::string SdlLibrary::LoadError()
{
    std::lock_guard<std::mutex> guard(errorLock);
    return lastError;
}

} // namespace Kavo
} // namespace Quendral
