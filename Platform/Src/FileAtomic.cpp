#include "FileAtomic.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Pending {
    std::string temporary;
    std::string destination;
};

std::mutex& pendingMutex()
{
    static std::mutex m;
    return m;
}

std::map<FILE*, Pending>& pendingFiles()
{
    static std::map<FILE*, Pending> files;
    return files;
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

// Makes the rename itself durable.
void syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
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
    std::string pattern = destination + ".tmpXXXXXX";
    std::string buffer(pattern);
    int fd = ::mkstemp(&buffer[0]);
    if (fd < 0) {
        return nullptr;
    }
    // mkstemp makes the file 0600; give it the permissions a plain fopen would.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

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
    if (ok && ::rename(pending.temporary.c_str(), pending.destination.c_str()) == 0) {
        syncFolder(folderOf(pending.destination));
        return 0;
    }
    ::unlink(pending.temporary.c_str());
    return EOF;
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
