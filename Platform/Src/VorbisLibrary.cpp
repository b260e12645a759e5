/*
 * Loads vorbisfile once, the versioned name first, and resolves each KAVO_VORBIS_FUNCTIONS entry
 * into a static table through a callback, returning null on any failure.
 */
#include "VorbisLibrary.h"

#include "SharedLibrary.h"

#include <string>

namespace Quendral {
namespace Kavo {

namespace {

const VorbisFunctions* loadVorbis()
{
    static VorbisFunctions table;
    return SharedLibrary::Load({"libvorbisfile.so.3", "libvorbisfile.so"}, "Ogg Vorbis files cannot be read", table,
                               [](void* handle, VorbisFunctions& functions, std::string& error) {
                                   bool ok = true;
// ok && Find stops at the first missing function, unlike a loader that keeps looking.
#define KAVO_FIND(name) ok = ok && SharedLibrary::Find(handle, #name, functions.name, error);
                                   KAVO_VORBIS_FUNCTIONS(KAVO_FIND)
#undef KAVO_FIND
                                   return ok;
                               });
}

} // namespace

const VorbisFunctions* VorbisLibrary()
{
    // Initialised once on first call; a failure is not retried.
    static const VorbisFunctions* const vorbis = loadVorbis();
    return vorbis;
}

} // namespace Kavo
} // namespace Quendral
