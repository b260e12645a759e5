/*
 * Checks which file names ContentSearch accepts and the order in which findNewestFirst tries its
 * folders, with and without a caller-kept path buffer.
 */
#include <Tolvane/Foundation/ContentSearch.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tolvane;

TEST(ContentSearch, SafeNames)
{
    struct Row {
        const char* name;
        bool safe;
    };
    // Dots inside a name and a leading "./" are allowed; empty names, absolute paths and any ".."
    // component, even a trailing one, are not.
    const Row rows[] = {
        {"a.png", true},
        {"textures/a.png", true},
        {"a..b/c..png", true},
        {"./a.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../a.png", false},
        {"a/../../b.png", false},
        {"a/..", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.safe, ContentSearch::isSafeName(row.name)) << '"' << row.name << '"';
    }
}

TEST(ContentSearch, NewestFolderFirstAndUnsafeNamesNeverTried)
{
    const std::vector<std::string> folders = {"title/", "content1/", "content2/"};
    std::vector<std::string> tried;
    // Builds an opener that records each path it is given and succeeds only on the exact hit path.
    auto openOnly = [&tried](const std::string& hit) {
        return [&tried, hit](const std::string& path) {
            tried.push_back(path);
            return path == hit;
        };
    };
    // Without and with a path buffer kept by the caller.
    for (bool buffered : {false, true}) {
        SCOPED_TRACE(buffered);
        // Starts with stale text to show old buffer contents never leak into the tried paths.
        std::string buffer = "left over from before";
        auto find = [&](const char* name, const char* hit) {
            return buffered ? ContentSearch::findNewestFirst(folders, name, buffer, openOnly(hit))
                            : ContentSearch::findNewestFirst(folders, name, openOnly(hit));
        };
        tried.clear();
        EXPECT_TRUE(find("a.png", "content1/a.png"));
        // Folders are tried from last to first and the search stops at the first hit, so title/ is
        // never tried.
        EXPECT_EQ((std::vector<std::string>{"content2/a.png", "content1/a.png"}), tried);

        tried.clear();
        EXPECT_FALSE(find("b.png", ""));
        // A miss tries every folder, newest first.
        EXPECT_EQ((std::vector<std::string>{"content2/b.png", "content1/b.png", "title/b.png"}), tried);

        tried.clear();
        EXPECT_FALSE(find("", "title/"));
        EXPECT_FALSE(find("../a.png", "title/../a.png"));
        // Unsafe names are rejected before the opener is ever called, even where a hit would
        // exist.
        EXPECT_TRUE(tried.empty());
    }
}

} // namespace
