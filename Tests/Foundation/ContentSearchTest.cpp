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
    auto openOnly = [&tried](const std::string& hit) {
        return [&tried, hit](const std::string& path) {
            tried.push_back(path);
            return path == hit;
        };
    };
    EXPECT_TRUE(ContentSearch::findNewestFirst(folders, "a.png", openOnly("content1/a.png")));
    EXPECT_EQ((std::vector<std::string>{"content2/a.png", "content1/a.png"}), tried);

    tried.clear();
    EXPECT_FALSE(ContentSearch::findNewestFirst(folders, "b.png", openOnly("")));
    EXPECT_EQ(3u, tried.size());

    tried.clear();
    EXPECT_FALSE(ContentSearch::findNewestFirst(folders, "", openOnly("title/")));
    EXPECT_FALSE(ContentSearch::findNewestFirst(folders, "../a.png", openOnly("title/../a.png")));
    EXPECT_TRUE(tried.empty());
}

} // namespace
