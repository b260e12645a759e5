// Writing a file whole or not at all: a temporary file beside the destination, renamed over it.
#include "VarrowReplacingFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VarrowLog.h"

namespace varrow {

namespace {

constexpr size_t StreamBufferSize = 64 * 1024;

// A name beside the destination that no other writer of this or another process uses.
std::string TemporaryName(const std::string& Destination)
{
    static std::atomic<unsigned> Counter{0};
    return Destination + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(Counter++);
}

} // namespace

bool replacing_file::Fail(const char* Step, const char* Purpose)
{
    if (!Failed)
        Log(ErrorLogMessage, "Unable to %s %s%s: %s", Step, Destination.c_str(), Purpose, std::strerror(errno));
    Failed = true;
    return false;
}

bool replacing_file::Open(const char* Path)
{
    Abandon();
    Failed = false;
    Destination = Path ? Path : "";
    Temporary.clear();
    if (Destination.empty()) {
        errno = EINVAL;
        return Fail("open", " for writing");
    }
    struct stat Info;
    bool Exists = ::lstat(Destination.c_str(), &Info) == 0;
    if (Exists && S_ISLNK(Info.st_mode)) {
        // A link is followed: the file it names is replaced, the link stays.
        char Target[PATH_MAX];
        if (::realpath(Destination.c_str(), Target)) Destination = Target;
        Exists = ::stat(Destination.c_str(), &Info) == 0;
    }
    int Descriptor = -1;
    if (Exists && !S_ISREG(Info.st_mode)) {
        Descriptor = ::open(Destination.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } else {
        // Created as a plain fopen would create it (the umask applies); a file that is replaced
        // keeps its permissions.
        for (int Attempt = 0; Descriptor < 0 && Attempt < 100; ++Attempt) {
            Temporary = TemporaryName(Destination);
            Descriptor = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (Descriptor < 0 && errno != EEXIST) break;
        }
        if (Descriptor >= 0 && Exists) ::fchmod(Descriptor, Info.st_mode & 07777);
    }
    if (Descriptor < 0) {
        Temporary.clear();
        return Fail("open", " for writing");
    }
    Stream = ::fdopen(Descriptor, "wb");
    if (!Stream) {
        const int Error = errno;
        ::close(Descriptor);
        if (!Temporary.empty()) ::unlink(Temporary.c_str());
        Temporary.clear();
        errno = Error;
        return Fail("open", " for writing");
    }
    Buffer.resize(StreamBufferSize);
    std::setvbuf(Stream, Buffer.data(), _IOFBF, Buffer.size());
    return true;
}

bool replacing_file::Write(const void* Bytes, size_t Size)
{
    if (!Stream || Failed) return false;
    if (Size && std::fwrite(Bytes, 1, Size, Stream) != Size) return Fail("write");
    return true;
}

bool replacing_file::Flush()
{
    if (!Stream || Failed) return false;
    if (std::fflush(Stream) != 0) return Fail("flush");
    // Devices and pipes have nothing to sync.
    return Temporary.empty() || ::fsync(::fileno(Stream)) == 0 || Fail("sync");
}

bool replacing_file::Commit()
{
    bool Ok = Flush();
    if (!Stream) {
        Abandon();
        return false;
    }
    FILE* Closing = Stream;
    Stream = nullptr;
    if (std::fclose(Closing) != 0 && Ok) Ok = Fail("close");
    if (Ok && !Temporary.empty()) {
        if (std::rename(Temporary.c_str(), Destination.c_str()) != 0) {
            Ok = Fail("replace");
        } else {
            Temporary.clear();
            // The rename itself is kept only once the folder is synced.
            const size_t Slash = Destination.rfind('/');
            const std::string Folder =
                Slash == std::string::npos ? std::string(".") : Destination.substr(0, Slash ? Slash : 1);
            const int Descriptor = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (Descriptor < 0 || ::fsync(Descriptor) != 0) Ok = Fail("sync the folder of");
            if (Descriptor >= 0) ::close(Descriptor);
        }
    }
    Abandon();
    return Ok;
}

void replacing_file::Abandon()
{
    if (Stream) std::fclose(Stream);
    Stream = nullptr;
    if (!Temporary.empty()) ::unlink(Temporary.c_str());
    Temporary.clear();
    Buffer.clear();
    Buffer.shrink_to_fit();
}

bool WriteWholeFile(const char* Destination, const void* Bytes, size_t Size)
{
    replacing_file File;
    return File.Open(Destination) && File.Write(Bytes, Size) && File.Commit();
}

} // namespace varrow
