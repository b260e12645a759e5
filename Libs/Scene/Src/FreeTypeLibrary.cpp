/*
 * Resolves the FreeType functions named in TOLVANE_FREETYPE_FUNCTIONS from the shared library,
 * trying each file name in turn, and hands every caller the same table.
 */
#include "FreeTypeLibrary.h"

#include "SharedLibrary.h"

#include <string>

namespace Tolvane {

namespace {

const FreeTypeFunctions* loadFreeType()
{
    using Quendral::Kavo::SharedLibrary;
    static FreeTypeFunctions table;
    return SharedLibrary::Load({"libfreetype.so.6", "libfreetype.so"}, "Fonts cannot be read", table,
                               [](void* handle, FreeTypeFunctions& functions, std::string& error) {
                                   bool ok = true;
#define TOLVANE_FIND(name) ok = ok && SharedLibrary::Find(handle, #name, functions.name, error);
                                   TOLVANE_FREETYPE_FUNCTIONS(TOLVANE_FIND)
#undef TOLVANE_FIND
                                   return ok;
                               });
}

} // namespace

const FreeTypeFunctions* FreeTypeLibrary()
{
    // A function-local static, so the load runs once on the first call and every later call
    // returns that same result, null included.
    static const FreeTypeFunctions* const freeType = loadFreeType();
    return freeType;
}

} // namespace Tolvane
