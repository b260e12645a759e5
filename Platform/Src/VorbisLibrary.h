#ifndef PLATFORM_VORBISLIBRARY_H
#define PLATFORM_VORBISLIBRARY_H

#include <vorbis/vorbisfile.h>

namespace Quendral {
namespace Kavo {

// vorbisfile, loaded the first time an Ogg Vorbis file is read: a run that never
// decodes one loads neither it nor libvorbis and libogg.  The functions under their
// own names (vorbis->ov_fopen(...)); null when the library or one of its functions
// is missing.  Loaded once, safe from any thread.
#define KAVO_VORBIS_FUNCTIONS(X)                                                                                       \
    X(ov_fopen)                                                                                                        \
    X(ov_info)                                                                                                         \
    X(ov_pcm_total)                                                                                                    \
    X(ov_clear)

#define KAVO_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;

struct VorbisFunctions {
    KAVO_VORBIS_FUNCTIONS(KAVO_LIBRARY_POINTER)
};

#undef KAVO_LIBRARY_POINTER

const VorbisFunctions* VorbisLibrary();

} // namespace Kavo
} // namespace Quendral

#endif
