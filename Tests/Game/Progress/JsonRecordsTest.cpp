/*
 * Tests JSONMapData, which fills its entries from the "map" array of a JSON file as alternating
 * keys and values. Lookups answer with the first matching key's value or "", and random picks
 * choose a pair through Tolvane::Random. The fixture writes each file into a fresh temporary
 * folder and loads it through Zuq::CJSonFile. SetUp swaps in a scripted generator so tests can
 * count and steer draws; TearDown restores the old generator and removes the folder.
 */
#include "Progress/JSONMapData.h"

#include <CJSonFile.h>
#include <Tolvane/Foundation/Random.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Tolvane::JSONMapData;

// Scripted draws: counts the calls and answers the next value of `script`.
std::vector<int> script;
size_t draws = 0;
// Walks the script in a cycle, by the draw count modulo its length; with an empty script every
// draw answers 0.
int scriptedDraw()
{
    int value = script.empty() ? 0 : script[draws % script.size()];
    ++draws;
    return value;
}

class MapData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather
        // than a pointer to a literal.
        char pattern[] = "/tmp/snorvel-records-XXXXXX";
        folder = mkdtemp(pattern);
        folder += "/";
        draws = 0;
        script.clear();
        // setGenerator hands back the generator in use, which TearDown restores so later tests
        // draw from the original source.
        previous = Tolvane::Random::setGenerator(scriptedDraw);
    }
    void TearDown() override
    {
        Tolvane::Random::setGenerator(previous);
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    // Loads a file the way the game states do: path, flag 0, Load() untested, root.
    void loadFile(JSONMapData& table, const std::string& name, const char* text)
    {
        if (text) {
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before CJSonFile opens it; null text writes nothing, and the load then meets a
            // missing file.
            std::ofstream(folder + name, std::ios::binary) << text;
        }
        Zuq::CJSonFile file(folder + name, 0);
        file.Load();
        // load appends to the entries rather than replacing them, which TwoFilesAppendInLoadOrder
        // relies on.
        table.load(file.GetRoot());
    }
    std::string folder;
    Tolvane::Random::Generator previous = nullptr;
};

TEST_F(MapData, LookupsOnTablesOfEachShape)
{
    struct Lookup {
        const char* key;
        const char* value;
    };
    struct Case {
        const char* name;
        const char* file; // null: no file is written
        std::vector<std::string> entries;
        std::vector<Lookup> lookups;
    };
    // An unpaired last key is dropped, and numbers are kept in their string form while an object
    // becomes "". A map that is not an array, a missing member, and a malformed or missing file
    // all leave the table empty.
    const Case cases[] = {
        {"empty map", "{\"map\": []}", {}, {{"a", ""}, {"", ""}}},
        {"first of a duplicate key wins",
         "{\"map\": [\"rex\", \"one.wav\", \"rex\", \"two.wav\"]}",
         {"rex", "one.wav", "rex", "two.wav"},
         {{"rex", "one.wav"}}},
        {"exact bytes only",
         "{\"map\": [\"Rex\", \"rex.wav\", \"Max \", \"max.wav\"]}",
         {"Rex", "rex.wav", "Max ", "max.wav"},
         {{"rex", ""}, {"REX", ""}, {"Rex ", ""}, {"Max", ""}, {"Max ", "max.wav"}, {"Rex", "rex.wav"}}},
        {"the empty key",
         "{\"map\": [\"\", \"nameless.wav\", \"a\", \"\"]}",
         {"", "nameless.wav", "a", ""},
         {{"", "nameless.wav"}, {"a", ""}}},
        {"odd length drops the unpaired key",
         "{\"map\": [\"a\", \"1\", \"b\"]}",
         {"a", "1"},
         {{"a", "1"}, {"b", ""}, {"1", ""}}},
        {"non-string elements in their string form",
         "{\"map\": [\"n\", 7, \"o\", {\"x\": 1}, 3, \"three\"]}",
         {"n", "7", "o", "", "3", "three"},
         {{"n", "7"}, {"o", ""}, {"3", "three"}}},
        {"map is an object", "{\"map\": {\"a\": \"b\"}}", {}, {{"a", ""}}},
        {"map is a string", "{\"map\": \"a\"}", {}, {{"a", ""}}},
        {"no map member", "{\"other\": [\"a\", \"b\"]}", {}, {{"a", ""}}},
        {"malformed file", "{\"map\": [\"a\", \"b\"", {}, {{"a", ""}}},
        {"missing file", nullptr, {}, {{"a", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JSONMapData table;
        loadFile(table, "map.json", c.file);
        EXPECT_EQ(table.entries, c.entries);
        for (const Lookup& lookup : c.lookups) {
            EXPECT_EQ(table.getKeyValue(lookup.key), lookup.value) << "key \"" << lookup.key << "\"";
        }
        // Each case removes the file, so the missing-file case finds nothing left over from the
        // case before it.
        std::remove((folder + "map.json").c_str());
    }
    // Lookups never draw.
    EXPECT_EQ(draws, 0u);
}

TEST_F(MapData, TwoFilesAppendInLoadOrder)
{
    JSONMapData table;
    loadFile(table, "first.json", "{\"map\": [\"a\", \"first-a\", \"b\", \"first-b\"]}");
    loadFile(table, "second.json", "{\"map\": [\"b\", \"second-b\", \"c\", \"second-c\"]}");
    loadFile(table, "missing.json", nullptr); // adds nothing, clears nothing
    EXPECT_EQ(table.entries,
              (std::vector<std::string>{"a", "first-a", "b", "first-b", "b", "second-b", "c", "second-c"}));
    // Across files, as within one, the earlier load wins for a duplicate key.
    EXPECT_EQ(table.getKeyValue("b"), "first-b");
    EXPECT_EQ(table.getKeyValue("c"), "second-c");
}

TEST_F(MapData, RandomValuesDrawThroughTheOneSource)
{
    JSONMapData one;
    loadFile(one, "one.json", "{\"map\": [\"only\", \"the value\"]}");
    script = {0, 1, 12345, 2147483647};
    // The one pair is returned whatever the draw, but each call still draws once.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(one.getRandomValue(), "the value");
    }
    EXPECT_EQ(draws, 4u);

    JSONMapData three;
    loadFile(three, "three.json", "{\"map\": [\"a\", \"A\", \"b\", \"B\", \"c\", \"C\"]}");
    draws = 0;
    script = {0, 1, 2, 3, 5};
    std::vector<std::string> picks;
    // Traced: draws 0, 1, 2, 3 and 5 over three pairs pick pairs 0, 1, 2, 0 and 2.
    for (int i = 0; i < 5; ++i) {
        picks.push_back(three.getRandomValue());
    }
    EXPECT_EQ(picks, (std::vector<std::string>{"A", "B", "C", "A", "C"})); // draw % pairs

    // An empty table gives "" and draws nothing.
    JSONMapData empty;
    draws = 0;
    EXPECT_EQ(empty.getRandomValue(), "");
    EXPECT_EQ(draws, 0u);
}

} // namespace
