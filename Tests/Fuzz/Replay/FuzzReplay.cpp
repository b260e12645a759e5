// Runs a fuzz target's entry point once on every file of its seed folder and of any
// folders of saved findings, without fuzzing, so that the sanitizers see each input.
//   replay_<target> SEEDS [FINDINGS]...
// Every seed must get past the target's own input checks (it returns -1 for an input
// it turns away); a target that refuses its seeds fuzzes nothing.  Missing findings
// folders are skipped.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void listFiles(const std::string& path, std::vector<std::string>& files)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        return;
    }
    if (S_ISREG(info.st_mode)) {
        files.push_back(path);
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        return;
    }
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> names;
    while (struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        listFiles(path + "/" + name, files);
    }
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEEDS [FINDINGS]...\n", argv[0]);
        return 2;
    }
    int failures = 0;
    size_t seeds = 0;
    size_t findings = 0;
    for (int a = 1; a < argc; ++a) {
        std::vector<std::string> files;
        listFiles(argv[a], files);
        for (const std::string& path : files) {
            std::vector<uint8_t> bytes;
            if (!readFile(path, bytes)) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                ++failures;
                continue;
            }
            // A copy of exactly the input's size, so that reads past its end are caught.
            std::vector<uint8_t> input(bytes);
            const int result = LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
            if (a == 1 && result != 0) {
                std::fprintf(stderr, "the target turns away its seed %s\n", path.c_str());
                ++failures;
            }
            ++(a == 1 ? seeds : findings);
        }
    }
    std::printf("%zu seeds and %zu findings replayed\n", seeds, findings);
    if (seeds == 0) {
        std::fprintf(stderr, "no seeds in %s\n", argv[1]);
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
