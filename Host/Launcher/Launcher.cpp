// The host program's executable: it loads the host (libsnorvel_host.so, beside it)
// with dlopen and runs it.  The executable itself needs nothing but the C library, so
// the libraries the host and the game bring stay out of the process's global symbol
// scope, which every library loaded later (the OpenGL driver above all) searches
// first for each of its symbols.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

typedef int (*HostMain)(int, char**);

} // namespace

int main(int argc, char** argv)
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        std::fprintf(stderr, "snorvel: cannot find the host program's folder\n");
        return 1;
    }
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    const char name[] = "libsnorvel_host.so";
    if (slash == nullptr || static_cast<size_t>(slash + 1 - path) + sizeof(name) > sizeof(path)) {
        std::fprintf(stderr, "snorvel: cannot find the host program's folder\n");
        return 1;
    }
    std::memcpy(slash + 1, name, sizeof(name));
    void* host = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (host == nullptr) {
        std::fprintf(stderr, "snorvel: cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    HostMain hostMain = reinterpret_cast<HostMain>(dlsym(host, "SnorvelHostMain"));
    if (hostMain == nullptr) {
        std::fprintf(stderr, "snorvel: %s has no SnorvelHostMain\n", path);
        return 1;
    }
    // The host stays loaded: its objects and the game's are released at exit.
    return hostMain(argc, argv);
}
