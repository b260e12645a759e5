/*
 * Thin wrappers over dlopen and dlsym that turn failures into error strings instead of null checks
 * at each caller, plus a one-line stderr report.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace Quendral {
namespace Kavo {

void* SharedLibrary::Open(std::initializer_list<const char*> names, std::string& error)
{
    std::string errors;
    for (const char* name : names) {
        // RTLD_NOW resolves every symbol at open, so a broken library fails here; RTLD_LOCAL keeps
        // its symbols out of later lookups.
        if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
        const char* reason = dlerror();
        errors += errors.empty() ? "" : "; ";
        // Messages are joined with "; ", e.g. two failed names give "reasonA; reasonB"; the name
        // stands in when dlerror gives nothing.
        errors += reason != nullptr ? reason : name;
    }
    error = errors;
    return nullptr;
}

void* SharedLibrary::Symbol(void* handle, const char* name, std::string& error)
{
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        error = std::string("no ") + name + " in the loaded library";
    }
    return symbol;
}

void SharedLibrary::Report(const char* failure, const std::string& error)
{
    std::fprintf(stderr, "%s: %s\n", failure, error.c_str());
}

} // namespace Kavo
} // namespace Quendral
