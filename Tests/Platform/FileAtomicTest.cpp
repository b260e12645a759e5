/*
 * Tests for atomic saves: fopenAtomic hands back a stream on a temporary file beside the
 * destination, fcloseAtomic puts it in place of the destination and fabortAtomic discards it. Each
 * test works in a TempDir and checks both the destination's contents and the folder's entry count,
 * which shows any temporary left behind. Further cases cover refused arguments, a file-size limit
 * in a forked child, folder-sync failures injected through fileAtomicSetFolderSync, removal of
 * files left by a crash, and file modes when many threads save under a changed umask.
 */
#include "TempFiles.h"

#include "FileAtomic.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestFiles;

namespace {

int fileCount(const TempDir& dir)
{
    // The shell exits with the entry count (ls -A includes dot files); std::system returns a wait
    // status, so >> 8 takes the exit code, which only holds counts up to 255.
    return std::system(("exit $(ls -A '" + dir.path + "' | wc -l)").c_str()) >> 8;
}

std::string contents(const std::string& path)
{
    std::vector<unsigned char> b = readFile(path);
    return std::string(b.begin(), b.end());
}

} // namespace

TEST(FileAtomic, CloseReplacesAbortKeeps)
{
    TempDir dir;
    const std::string path = dir / "save.bin";
    writeFile(path, {'o', 'l', 'd'});

    FILE* f = fopenAtomic(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("new contents", f);
    // Until the close the old file stands.
    EXPECT_EQ("old", contents(path));
    // Two entries: the untouched destination and the open temporary.
    EXPECT_EQ(2, fileCount(dir));
    EXPECT_EQ(0, fcloseAtomic(f));
    EXPECT_EQ("new contents", contents(path));
    EXPECT_EQ(1, fileCount(dir));
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    // The replaced file must still be readable by its owner.
    EXPECT_NE(0u, st.st_mode & S_IRUSR);

    FILE* g = fopenAtomic(path.c_str(), "wb");
    ASSERT_NE(nullptr, g);
    std::fputs("half", g);
    fabortAtomic(g);
    EXPECT_EQ("new contents", contents(path));
    EXPECT_EQ(1, fileCount(dir));

    // A new file appears only on close.
    const std::string fresh = dir / "fresh.bin";
    FILE* h = fopenAtomic(fresh.c_str(), "wb");
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(0, fcloseAtomic(h));
    EXPECT_TRUE(readFile(fresh).empty());
    // save.bin and the new, empty fresh.bin.
    EXPECT_EQ(2, fileCount(dir));
}

TEST(FileAtomic, RefusesWhatItCannotDo)
{
    TempDir dir;
    // A missing parent folder, a read mode and a null path are all refused with nullptr, and the
    // close and abort accept a null stream.
    EXPECT_EQ(nullptr, fopenAtomic((dir / "missing/x.bin").c_str(), "wb"));
    EXPECT_EQ(nullptr, fopenAtomic((dir / "x.bin").c_str(), "rb"));
    EXPECT_EQ(nullptr, fopenAtomic(nullptr, "wb"));
    EXPECT_EQ(EOF, fcloseAtomic(nullptr));
    fabortAtomic(nullptr);
    // A destination that cannot be replaced (a folder): the temporary file goes.
    dir.mkdir("folder");
    FILE* f = fopenAtomic((dir / "folder").c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("x", f);
    EXPECT_EQ(EOF, fcloseAtomic(f));
    // Only "folder" is left: the failed close removed its temporary.
    EXPECT_EQ(1, fileCount(dir));
}

// Under a file-size limit with its signal ignored (as the host runs), a save that cannot be
// written whole fails: at the write when it passes the stream's buffer, at the close when the
// whole of it sat in the buffer.  Either way the old file stays and no temporary file is left.
TEST(FileAtomic, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir / "save.bin";
    writeFile(path, {'o', 'l', 'd'});
    // The limit is 2048 bytes; 20000 bytes overflow the stream's buffer and fail at fwrite, while
    // 3000 bytes are expected to sit in the buffer and fail only at fcloseAtomic with EFBIG. Exit
    // codes: 1 open failed, 2 a small save failed at the write, 3 the close did not fail with
    // EFBIG.
    for (const size_t size : {size_t(3000), size_t(20000)}) {
        SCOPED_TRACE(size);
        // Flushing before fork keeps buffered output from being written twice, once by each
        // process.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            // With SIGXFSZ ignored, a write past the limit returns an error with EFBIG instead of
            // ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{2048, 2048};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const std::vector<char> bytes(size, 'n');
            FILE* f = fopenAtomic(path.c_str(), "wb");
            if (f == nullptr) {
                ::_exit(1);
            }
            if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
                fabortAtomic(f);
                ::_exit(size > 4096 ? 0 : 2);
            }
            ::_exit(fcloseAtomic(f) == EOF && errno == EFBIG ? 0 : 3);
        }
        // Each child runs in its own process, so the limit and ignored signal never reach the test
        // process.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(0, WEXITSTATUS(status));
        EXPECT_EQ("old", contents(path));
        EXPECT_EQ(1, fileCount(dir));
    }
}

namespace {

int folderSyncCalls = 0;
// 0 never fails: the counter is already 1 at the first call.
int folderSyncFailsAt = 0; // 1: the sync before the rename; 2: the one after

int injectedFolderSync(int fd)
{
    // Fails exactly the call whose number equals folderSyncFailsAt; every other call syncs for
    // real.
    if (++folderSyncCalls == folderSyncFailsAt) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

// Installs the hook for one block and resets the counters; the destructor passes nullptr back so
// later saves do not use it.
struct InjectedFolderSync {
    explicit InjectedFolderSync(int failAt)
    {
        folderSyncCalls = 0;
        folderSyncFailsAt = failAt;
        fileAtomicSetFolderSync(injectedFolderSync);
    }
    ~InjectedFolderSync() { fileAtomicSetFolderSync(nullptr); }
};

bool exists(const std::string& path)
{
    struct stat st;
    // lstat, so a symlink counts as existing without following it.
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

TEST(FileAtomic, AFolderThatCannotBeSyncedFailsTheSave)
{
    TempDir dir;
    const std::string path = dir / "save.bin";
    writeFile(path, {'o', 'l', 'd'});
    {
        InjectedFolderSync failing(1);
        FILE* f = fopenAtomic(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("new", f);
        EXPECT_EQ(EOF, fcloseAtomic(f));
        // One call only: once the first sync failed, no rename or second sync followed.
        EXPECT_EQ(1, folderSyncCalls);
    }
    EXPECT_EQ("old", contents(path));
    EXPECT_EQ(1, fileCount(dir));
    {
        // Failing after the rename: the save is still reported as failed.
        InjectedFolderSync failing(2);
        FILE* f = fopenAtomic(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs("new", f);
        EXPECT_EQ(EOF, fcloseAtomic(f));
        // Both syncs ran, so the rename had happened before the failure was reported.
        EXPECT_EQ(2, folderSyncCalls);
    }
    EXPECT_EQ(1, fileCount(dir));
}

TEST(FileAtomic, TheNextSaveRemovesTemporariesLeftByACrash)
{
    TempDir dir;
    const std::string path = dir / "save.bin";
    writeFile(path, {'o', 'l', 'd'});
    // The cases below imply a temporary is the destination name plus ".tmp" and exactly six
    // characters, and only regular files count.
    writeFile(dir / "save.bin.tmpA1b2C3", {'h', 'a', 'l', 'f'});
    writeFile(dir / "save.bin.tmpZZZZZZ", {'h', 'a', 'l', 'f'});
    writeFile(dir / "save.bin.tmp", {'k'});        // not a temporary name: kept
    writeFile(dir / "save.bin.tmpToolong", {'k'}); // kept
    writeFile(dir / "other.bin.tmpA1b2C3", {'k'}); // another file's: kept
    dir.mkdir("save.bin.tmpFolder");               // not a file: kept

    // A save of the same file still being written is not a stray.
    FILE* open = fopenAtomic(path.c_str(), "wb");
    ASSERT_NE(nullptr, open);
    FILE* f = fopenAtomic(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("new", f);
    EXPECT_EQ(0, fcloseAtomic(f));
    EXPECT_EQ("new", contents(path));
    EXPECT_FALSE(exists(dir / "save.bin.tmpA1b2C3"));
    EXPECT_FALSE(exists(dir / "save.bin.tmpZZZZZZ"));
    EXPECT_TRUE(exists(dir / "save.bin.tmp"));
    EXPECT_TRUE(exists(dir / "save.bin.tmpToolong"));
    EXPECT_TRUE(exists(dir / "other.bin.tmpA1b2C3"));
    EXPECT_TRUE(exists(dir / "save.bin.tmpFolder"));
    std::fputs("newer", open);
    EXPECT_EQ(0, fcloseAtomic(open));
    EXPECT_EQ("newer", contents(path));
    // save.bin, save.bin.tmp, save.bin.tmpToolong, other.bin.tmpA1b2C3 and the folder: the held
    // save's temporary is gone after its close.
    EXPECT_EQ(5, fileCount(dir));
}

TEST(FileAtomicThreads, SavesFromSeveralThreadsKeepTheUmask)
{
    TempDir dir;
    // With umask 027 a new file's 0666 becomes 0640, which every temporary and saved file is
    // checked against.
    const mode_t before = ::umask(027);
    std::vector<std::thread> writers;
    const int threads = 8;
    std::vector<int> failures(threads, 0);
    std::vector<int> wrongModes(threads, 0);
    std::atomic<int> ready{0};
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            const std::string path = dir / ("save" + std::to_string(t) + ".bin");
            // A spin barrier: no thread starts opening until all eight are ready, so their opens
            // overlap.
            ++ready;
            while (ready.load() < threads) {
            }
            // Many opens (thrown away) to meet the others' opens, then a few saves.
            for (int i = 0; i < 2000; ++i) {
                FILE* f = fopenAtomic(path.c_str(), "wb");
                if (f == nullptr) {
                    ++failures[t];
                    continue;
                }
                struct stat st;
                if (fstat(fileno(f), &st) != 0 || (st.st_mode & 0777) != 0640) {
                    ++wrongModes[t];
                }
                // Every 200th pass is a real save: i = 0, 200, ..., 1800 gives ten saves per
                // thread.
                if (i % 200 == 0) {
                    std::fputs("x", f);
                    // Adds one failure for each close that did not return 0.
                    failures[t] += fcloseAtomic(f) != 0;
                } else {
                    fabortAtomic(f);
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // umask returns the mask in force, so 027 shows no save changed it, and the call puts the
    // earlier mask back.
    const mode_t after = ::umask(before);
    EXPECT_EQ(0027u, after);
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(0, failures[t]) << t;
        EXPECT_EQ(0, wrongModes[t]) << t;
        struct stat st;
        ASSERT_EQ(0, stat((dir / ("save" + std::to_string(t) + ".bin")).c_str(), &st));
        EXPECT_EQ(0640u, st.st_mode & 0777) << t;
    }
}
