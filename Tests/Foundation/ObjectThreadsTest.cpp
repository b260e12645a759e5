#include <Tolvane/Foundation/Object.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using namespace Tolvane;

const std::size_t count = 100000;

// The main thread and a loading thread construct objects at the same time.
TEST(ObjectThreads, UniqueIds)
{
    std::vector<uint32_t> ids[2];
    const uint32_t first = Object::peekNextID();
    auto build = [](std::vector<uint32_t>* out) {
        out->reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            Object o;
            out->push_back(o.getID());
        }
    };
    std::thread loader(build, &ids[1]);
    build(&ids[0]);
    loader.join();

    std::vector<uint32_t> all(ids[0]);
    all.insert(all.end(), ids[1].begin(), ids[1].end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "duplicate id";
    // Nothing else constructs objects here, so the ids are exactly a run.
    ASSERT_EQ(all.size(), 2 * count);
    EXPECT_EQ(all.front(), first);
    EXPECT_EQ(all.back(), first + 2 * count - 1);
    EXPECT_EQ(Object::peekNextID(), first + 2 * count);
    // Each thread sees its own ids rising.
    for (const auto& v : ids) {
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    }
}

} // namespace
