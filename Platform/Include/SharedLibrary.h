#ifndef PLATFORM_SHAREDLIBRARY_H
#define PLATFORM_SHAREDLIBRARY_H

#include <initializer_list>
#include <string>

namespace Quendral {
namespace Kavo {

// What the libraries loaded on first use (SDL2, SDL2_mixer, vorbisfile, FreeType)
// share: opening one with dlopen and finding its functions by name.  A program that
// never uses them does not load them, nor what they pull in.
class SharedLibrary {
public:
    // The first of `names` that opens; it stays open for the process's life.  Null
    // when none does, with the reasons in `error`.
    static void* Open(std::initializer_list<const char*> names, std::string& error);

    // The function `name` of `handle`; false, with the reason in `error`, when it is
    // missing.
    template <typename Function>
    static bool Find(void* handle, const char* name, Function& function, std::string& error)
    {
        function = reinterpret_cast<Function>(Symbol(handle, name, error));
        return function != nullptr;
    }

    // Opens the first of `names` that opens and fills `table` by `findAll(handle, table,
    // error)`.  Null when either fails, after "<failure>: <reason>" on standard error.
    template <typename Table, typename FindAll>
    static const Table* Load(std::initializer_list<const char*> names, const char* failure, Table& table,
                             FindAll findAll)
    {
        std::string error;
        void* handle = Open(names, error);
        if (handle == nullptr || !findAll(handle, table, error)) {
            Report(failure, error);
            return nullptr;
        }
        return &table;
    }

private:
    SharedLibrary() = delete;
    static void* Symbol(void* handle, const char* name, std::string& error);
    static void Report(const char* failure, const std::string& error);
};

} // namespace Kavo
} // namespace Quendral

#endif
