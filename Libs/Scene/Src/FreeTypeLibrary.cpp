#include "FreeTypeLibrary.h"

#include "SharedLibrary.h"

#include <cstdio>
#include <string>

namespace Tolvane {

namespace {

const FreeTypeFunctions* loadFreeType()
{
    using Quendral::Kavo::SharedLibrary;
    static FreeTypeFunctions table;
    std::string error;
    void* handle = SharedLibrary::Open({"libfreetype.so.6", "libfreetype.so"}, error);
    bool ok = handle != nullptr;
#define TOLVANE_FIND(name) ok = ok && SharedLibrary::Find(handle, #name, table.name, error);
    TOLVANE_FREETYPE_FUNCTIONS(TOLVANE_FIND)
#undef TOLVANE_FIND
    if (!ok) {
        std::fprintf(stderr, "Fonts cannot be read: %s\n", error.c_str());
        return nullptr;
    }
    return &table;
}

} // namespace

const FreeTypeFunctions* FreeTypeLibrary()
{
    static const FreeTypeFunctions* const freeType = loadFreeType();
    return freeType;
}

} // namespace Tolvane
