// Replays the catalogue fuzz target over its seeds (the sample title's catalogue
// files), over cut copies of them and over damaged files, so that every build runs
// it under the sanitizers.

#include <Tolvane/Foundation/System.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// This is the fuzz target's entry point, linked into the test binary. Its return value is ignored.
extern "C" int CatalogueFuzzTestOneInput(const uint8_t* data, size_t size);

namespace {

// Captures and discards both output streams around each call, so the target's logging does not
// fill the test output.
void replay(const std::string& bytes)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CatalogueFuzzTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
}

// Wraps the given entries in a minimal catalogue document, so each damaged case varies only the
// inventory.
std::string entry(const std::string& fields)
{
    return "{\"sceneInfo\": [\"store_icons_toys\"], \"inventory\": [" + fields + "]}";
}

} // namespace

TEST(CatalogueFuzz, ReplaysSeedsAndDamagedFiles)
{
    std::vector<std::string> seeds;
    // Seeds come from the sample title data in the build directory. An empty read fails at once
    // with the file name, so a missing seed cannot pass silently.
    const std::string data = std::string(TOLVANE_BUILD_DIR) + "/SampleTitle/data";
    for (const char* name : {"food.json", "toys.json", "hats.json", "glasses.json", "shirts.json", "player_dogs.json",
                             "badges.json", "micromods.json"}) {
        std::ifstream in(data + "/" + name, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(seeds.back().empty()) << name;
    }
    for (const std::string& seed : seeds) {
        replay(seed);
        // Each seed is also replayed cut to a third, to a half, and to all but its last three
        // bytes, which truncates the JSON at different depths.
        for (size_t cut : {seed.size() / 3, seed.size() / 2, seed.size() - 3}) {
            replay(seed.substr(0, cut));
        }
    }
    // The damaged inputs cover empty and non-object text, 3000 levels of nesting, wrong types at
    // each level, paths and non-strings in sceneInfo, extreme ids and prices, non-object entries,
    // and very long names.
    const std::vector<std::string> damaged = {
        "",
        "null",
        "[]",
        std::string(3000, '[') + std::string(3000, ']'),
        "{\"sceneInfo\": \"store_menu\", \"inventory\": {\"category\": 1}}",
        "{\"sceneInfo\": [\"../../../etc/passwd\", \"/etc/hosts\", \"..\", \"a/../../b\", 7, null], \"inventory\": []}",
        entry("{\"category\": 1, \"item_id\": 2147483647, \"price\": 5, \"store_icon\": \"ab\"}"),
        entry("{\"category\": 6, \"item_id\": -2147483648, \"price\": 0}, {\"category\": 8, \"item_id\": 13}"),
        entry("{\"category\": 5, \"item_id\": 1, \"price\": 1000}, {\"category\": 5, \"item_id\": 1, \"price\": -5},"
              "{\"category\": 5, \"item_id\": 1, \"price\": 1e10}, {\"category\": 5, \"item_id\": 1, \"price\": 999}"),
        entry("{\"category\": \"1\", \"item_id\": [1], \"price\": {}, \"item_name\": 5, \"store_icon\": null}"),
        entry("1, \"a\", [], null, {}"),
        entry("{\"category\": 1, \"item_id\": 0, \"price\": 3, \"item_name\": \"" + std::string(5000, 'x') +
              "\", \"store_icon\": \"" + std::string(300, 'y') + "\", \"item_callout\": \"../../x.ogg\"}"),
    };
    for (const std::string& bytes : damaged) {
        // Any failure is labelled with the first 80 bytes of the input that caused it.
        SCOPED_TRACE(bytes.substr(0, 80));
        replay(bytes);
    }
}
