// Replays the trick shape fuzz target over its seeds (the sample title's shape
// files) and over damaged files, so that every build runs it under the sanitizers.

#include "TaskTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The fuzz target, linked into this test; its return value is ignored here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void replay(const std::string& bytes)
{
    // The target's stdout is captured and dropped; the test passes as long as each call returns.
    testing::internal::CaptureStdout();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    testing::internal::GetCapturedStdout();
}

} // namespace

TEST(TrickTaskFuzz, ReplaysSeedsAndDamagedFiles)
{
    std::vector<std::string> seeds;
    // Seeds are the data files whose names start with trick_ and end in .task; exactly ten must be
    // found.
    for (const auto& entry : std::filesystem::directory_iterator(TaskTest::sampleTitle() + "data")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("trick_", 0) == 0 && entry.path().extension() == ".task") {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    ASSERT_EQ(seeds.size(), 10u);
    // Each seed is replayed whole, then cut at a third, a half and two bytes short of its end,
    // leaving the JSON unclosed at different depths.
    for (const std::string& seed : seeds) {
        replay(seed);
        // Cut short at a few places.
        for (size_t cut : {seed.size() / 3, seed.size() / 2, seed.size() - 2}) {
            replay(seed.substr(0, cut));
        }
    }
    using TaskTest::line;
    using TaskTest::segment;
    using TaskTest::task;
    // Covers empty and non-object JSON, 5000-deep nesting, extreme and wrongly typed coordinates
    // and control arrays, control arrays of unequal length, a zero-length segment, an empty line,
    // a start_at_point of 3, and wrong types for every member.
    const std::vector<std::string> damaged = {
        "",
        "null",
        std::string(5000, '[') + std::string(5000, ']'),
        task({line({segment(300, 200, 260, 120)})}),                              // far start, no control point
        task({line({segment(0, 0, 100, 0, "[50]", "[0]")}, "\"radii\": 40000")}), // radius wraps as 16.16
        task({line({segment(0, 0, 32767, 32767, "[-32768]", "[1, 2, 3, 4]")}, "\"radii\": 1")}),
        task({line({segment(2000000000, -2000000000, 5, 5, "[1e30, 2]", "[\"x\", null]")})}),
        task({line({segment(10, 10, 10, 10, "[10]", "[10]")}, "\"start_at_point\": 1")}),
        task({line({}), line({segment(40, 120, 240, 120, "[140]", "[120]")}, "\"start_at_point\": 3")}),
        "{\"lines\": [1, \"a\", [], {\"segments\": [1, {}, {\"x0\": true}]}]}",
        "{\"lines\": [{\"radii\": 1.5e300, \"start_at_point\": -2147483648, \"segments\": {}}]}",
    };
    for (const std::string& bytes : damaged) {
        // Only the first 80 characters tag a failure, which keeps the 10000-bracket case readable.
        SCOPED_TRACE(bytes.substr(0, 80));
        replay(bytes);
    }
}
