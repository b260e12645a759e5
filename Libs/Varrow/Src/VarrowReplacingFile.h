// Writing a file whole or not at all, for the kit's file writers.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace varrow {

// A file written whole or not at all.  A regular destination (or a new one) is written as a
// temporary file in its folder, flushed, synced and closed, then renamed over it and the folder
// synced; a destination
// that is not a regular file (a device, a pipe) is written in place.  The first failure logs one
// message naming the destination; later steps then fail without another.  A file that is not
// committed is abandoned: its temporary file is removed and an existing destination keeps its
// bytes.
class replacing_file {
public:
    replacing_file() = default;
    ~replacing_file() { Abandon(); }
    replacing_file(const replacing_file&) = delete;
    replacing_file& operator=(const replacing_file&) = delete;

    bool Open(const char* Destination);
    bool Write(const void* Bytes, size_t Size);
    // Hands the buffered bytes to the file and syncs it (a device or pipe is not synced).
    bool Flush();
    // Flushes, syncs and closes the file, puts it in place and syncs its folder.
    bool Commit();
    void Abandon();

private:
    // Logs "Unable to <Step> <destination><Purpose>: <reason>" unless a step failed before.
    bool Fail(const char* Step, const char* Purpose = "");

    FILE* Stream = nullptr;
    std::string Destination; // the path written or replaced
    std::string Temporary;   // empty when writing in place
    bool Failed = false;
    // Large enough that a model file reaches the file in one call, at the flush.
    std::vector<char> Buffer;
};

// Writes Size bytes as the whole of Destination through a replacing_file.
bool WriteWholeFile(const char* Destination, const void* Bytes, size_t Size);

} // namespace varrow
