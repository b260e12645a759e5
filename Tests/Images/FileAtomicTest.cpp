/*
 * Tests the atomic file helpers by what shows on disk: writes through fopenAtomic land in a
 * temporary file in the destination's folder, fcloseAtomic puts it in the destination's place,
 * fabortAtomic drops it, and bad arguments or a destination that cannot be replaced fail without
 * leaving a file behind. Counting the folder's entries shows whether a temporary file exists.
 */
#include "ImageTestUtil.h"

#include "FileAtomic.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ImageTest;

namespace {

int fileCount(const TempDir& dir)
{
    // The shell exits with the number of entries, and system returns that status shifted left by
    // 8, so >> 8 recovers the count.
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
    // The old file plus the temporary one being written.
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
    // save.bin and fresh.bin, with no temporary file left.
    EXPECT_EQ(2, fileCount(dir));
}

TEST(FileAtomic, RefusesWhatItCannotDo)
{
    TempDir dir;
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
    // Only the folder remains.
    EXPECT_EQ(1, fileCount(dir));
}
