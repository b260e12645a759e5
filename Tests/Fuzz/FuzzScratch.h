#ifndef TESTS_FUZZ_FUZZSCRATCH_H
#define TESTS_FUZZ_FUZZSCRATCH_H

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include <CJSonFile.h>

namespace FuzzScratch {

// No destructor: the exit handler below still finds the name.
inline char folderName[64];

inline void removeFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folderName, ignored);
}

// The folder of this process for the files a target writes per input, made on first
// use and removed at exit; ends in "/".  In memory where the machine has /dev/shm: a
// file rewritten on disk costs milliseconds, which would be most of an input's time.
inline const std::string& folder()
{
    static const std::string made = [] {
        std::strcpy(folderName, "/dev/shm/snorvel-fuzz-XXXXXX");
        if (mkdtemp(folderName) == nullptr) {
            std::strcpy(folderName, "/tmp/snorvel-fuzz-XXXXXX");
            if (mkdtemp(folderName) == nullptr) {
                std::abort();
            }
        }
        std::atexit(removeFolder);
        return std::string(folderName) + "/";
    }();
    return made;
}

// While an input runs the platform keeps the JSON texts it parsed (an input reads the
// same files many times); they are dropped when this goes out of scope: nothing of an
// input outlives it, or libFuzzer would look for a leak after every input.
struct ForgetInputFiles {
    ForgetInputFiles() { Zuq::CJSonFile::KeepParsedTexts(true); }
    ForgetInputFiles(const ForgetInputFiles&) = delete;
    ForgetInputFiles& operator=(const ForgetInputFiles&) = delete;
    ~ForgetInputFiles() { Zuq::CJSonFile::ForgetParsedTexts(); }
};

} // namespace FuzzScratch

#endif
