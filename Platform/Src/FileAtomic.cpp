#include "FileAtomic.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <dirent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Pending {
    std::string temporary;
    std::string destination;
};

// Never destroyed: a save may still be closed by a static object while the process exits.
std::mutex& pendingMutex()
{
    static auto* m = new std::mutex;
    return *m;
}

std::map<FILE*, Pending>& pendingFiles()
{
    static auto* files = new std::map<FILE*, Pending>;
    return *files;
}

bool takePending(FILE* file, Pending& out)
{
    std::lock_guard<std::mutex> lock(pendingMutex());
    auto& files = pendingFiles();
    auto it = files.find(file);
    if (it == files.end()) {
        return false;
    }
    out = it->second;
    files.erase(it);
    return true;
}

std::string folderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::atomic<int (*)(int)> folderSync{nullptr};

int syncFolder(int fd)
{
    int (*sync)(int) = folderSync.load();
    return sync != nullptr ? sync(fd) : ::fsync(fd);
}

// The process umask, read without changing it: umask() can only be read by setting
// it, which would leave other threads creating files under a wrong mask meanwhile.
mode_t currentUmask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (std::fgets(line, sizeof(line), status) != nullptr) {
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                found = true;
                break;
            }
        }
        std::fclose(status);
        if (found) {
            return static_cast<mode_t>(mask & 0777);
        }
    }
    // Without /proc: read once, by the first save (a static is set by one thread).
    static const mode_t once = [] {
        mode_t mask = ::umask(022);
        ::umask(mask);
        return mask;
    }();
    return once;
}

const char temporaryMark[] = ".tmp";
const size_t temporaryRandom = 6; // mkstemp's XXXXXX

// Removes temporary files of this destination left by a save that never reached its
// rename (a crash), except those still being written by this process.
void removeStrayTemporaries(const std::string& folder, const std::string& destination)
{
    const std::string prefix = nameOf(destination) + temporaryMark;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> strays;
    while (struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + temporaryRandom && name.compare(0, prefix.size(), prefix) == 0) {
            strays.push_back(folder + "/" + name);
        }
    }
    ::closedir(dir);
    std::lock_guard<std::mutex> lock(pendingMutex());
    for (const std::string& stray : strays) {
        bool open = false;
        for (const auto& file : pendingFiles()) {
            open =
                open || (folderOf(file.second.temporary) == folder && nameOf(file.second.temporary) == nameOf(stray));
        }
        struct stat info;
        if (!open && ::lstat(stray.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(stray.c_str());
        }
    }
}

} // namespace

FILE* fopenAtomic(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr || *path == '\0' || (mode[0] != 'w')) {
        errno = EINVAL;
        return nullptr;
    }
    std::string destination(path);
    std::string pattern = destination + temporaryMark + std::string(temporaryRandom, 'X');
    std::string buffer(pattern);
    int fd = ::mkstemp(&buffer[0]);
    if (fd < 0) {
        return nullptr;
    }
    // mkstemp makes the file 0600; give it the permissions a plain fopen would.
    ::fchmod(fd, 0666 & ~currentUmask());

    FILE* file = ::fdopen(fd, mode);
    if (file == nullptr) {
        int saved = errno;
        ::close(fd);
        ::unlink(buffer.c_str());
        errno = saved;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(pendingMutex());
    pendingFiles()[file] = Pending{buffer, destination};
    return file;
}

int fcloseAtomic(FILE* file)
{
    Pending pending;
    if (file == nullptr || !takePending(file, pending)) {
        return EOF;
    }
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    ok = ok && ::fsync(::fileno(file)) == 0;
    if (std::fclose(file) != 0) {
        ok = false;
    }
    // The folder is synced before the rename, so that a folder that cannot be synced
    // fails the save with the old file in place, and again after it, so that the
    // rename itself is durable.
    const std::string folder = folderOf(pending.destination);
    int folderFd = ok ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    ok = ok && folderFd >= 0 && syncFolder(folderFd) == 0;
    if (ok && ::rename(pending.temporary.c_str(), pending.destination.c_str()) == 0) {
        removeStrayTemporaries(folder, pending.destination);
        const bool synced = syncFolder(folderFd) == 0;
        ::close(folderFd);
        return synced ? 0 : EOF;
    }
    if (folderFd >= 0) {
        ::close(folderFd);
    }
    ::unlink(pending.temporary.c_str());
    return EOF;
}

void fileAtomicSetFolderSync(int (*sync)(int fd))
{
    folderSync.store(sync);
}

void fabortAtomic(FILE* file)
{
    Pending pending;
    if (file == nullptr || !takePending(file, pending)) {
        return;
    }
    std::fclose(file);
    ::unlink(pending.temporary.c_str());
}
