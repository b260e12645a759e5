#include "VorbisLibrary.h"

#include "SharedLibrary.h"

#include <cstdio>
#include <string>

namespace Quendral {
namespace Kavo {

namespace {

const VorbisFunctions* loadVorbis()
{
    static VorbisFunctions table;
    std::string error;
    void* handle = SharedLibrary::Open({"libvorbisfile.so.3", "libvorbisfile.so"}, error);
    bool ok = handle != nullptr;
#define KAVO_FIND(name) ok = ok && SharedLibrary::Find(handle, #name, table.name, error);
    KAVO_VORBIS_FUNCTIONS(KAVO_FIND)
#undef KAVO_FIND
    if (!ok) {
        std::fprintf(stderr, "Ogg Vorbis files cannot be read: %s\n", error.c_str());
        return nullptr;
    }
    return &table;
}

} // namespace

const VorbisFunctions* VorbisLibrary()
{
    static const VorbisFunctions* const vorbis = loadVorbis();
    return vorbis;
}

} // namespace Kavo
} // namespace Quendral
