/*
 * Checks the PuppyData look record and the PuppyDataMap keyed by look: reading fields from parsed
 * JSON, key order and replacement in a map loaded from a file, lookups that file an empty look
 * under a missing key, random draws, and dropping unsafe file names. The fixture writes each JSON
 * text into a fresh temporary folder, loads it through CJSonFile and hands the root value to the
 * map. It also swaps in a scripted random generator and restores the previous one in TearDown.
 */
#include "Puppy/PuppyData.h"
#include "Puppy/PuppyDataMap.h"

#include <CJSonFile.h>
#include <Tolvane/Foundation/Random.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Tolvane::PuppyData;
using Tolvane::PuppyDataMap;

std::vector<int> script;
size_t draws = 0;
// Draw n returns script[n % script.size()], so the values cycle; an empty script always returns 0.
// draws counts every call and is reset to 0 in SetUp.
int scriptedDraw()
{
    int value = script.empty() ? 0 : script[draws % script.size()];
    ++draws;
    return value;
}

class PuppyLooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. The
        // trailing slash added next lets file names be appended directly.
        char pattern[] = "/tmp/snorvel-looks-XXXXXX";
        folder = mkdtemp(pattern);
        folder += "/";
        draws = 0;
        script.clear();
        // The previous generator is kept so TearDown can put it back, and later tests then draw
        // from it instead of the script.
        previous = Tolvane::Random::setGenerator(scriptedDraw);
    }
    void TearDown() override
    {
        Tolvane::Random::setGenerator(previous);
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    void loadFile(PuppyDataMap& map, const char* text)
    {
        // The temporary stream closes at the end of this statement, which flushes the text before
        // CJSonFile reads the file.
        std::ofstream(folder + "looks.json", std::ios::binary) << text;
        Zuq::CJSonFile file(folder + "looks.json", 0);
        file.Load();
        map.load(file.GetRoot());
    }
    std::vector<std::string> keys(const PuppyDataMap& map)
    {
        std::vector<std::string> out;
        for (const auto& entry : map.looks) {
            out.push_back(entry.first);
        }
        return out;
    }
    std::string folder;
    Tolvane::Random::Generator previous = nullptr;
};

// The unknown "extra" field is ignored. The second load replaces every string field, so fields it
// does not give become empty, while "anis" keeps its old entries and gains the new ones.
TEST_F(PuppyLooks, ALookReadsEveryFieldAndAppendsItsAnimations)
{
    Zuq::Value value = Zuq::Value::Parse(
        "{\"key\": \"k\", \"name\": \"Rex\", \"body\": \"varrow/husky/long_nose.VR2\", \"breed\": \"husky\","
        " \"ears\": \"varrow/husky/ears.VR2\", \"tail\": \"varrow/husky/tail.VR2\", \"skin\": \"husky_skin\","
        " \"eyes\": \"blue_eyes\", \"hat\": \"varrow/hats/cap.VR2\", \"glasses\": \"varrow/glasses/round.VR2\","
        " \"size\": \"LARGE\", \"anis\": [\"sit\", \"wag\", \"roll\"], \"extra\": 1}");
    PuppyData look;
    look.load(value);
    EXPECT_EQ(look.name, "Rex");
    EXPECT_EQ(look.body, "varrow/husky/long_nose.VR2");
    EXPECT_EQ(look.breed, "husky");
    EXPECT_EQ(look.ears, "varrow/husky/ears.VR2");
    EXPECT_EQ(look.tail, "varrow/husky/tail.VR2");
    EXPECT_EQ(look.skin, "husky_skin");
    EXPECT_EQ(look.eyes, "blue_eyes");
    EXPECT_EQ(look.hat, "varrow/hats/cap.VR2");
    EXPECT_EQ(look.glasses, "varrow/glasses/round.VR2");
    EXPECT_EQ(look.shirt, "");     // not given
    EXPECT_EQ(look.size, "LARGE"); // copied unchanged
    EXPECT_EQ(look.anis, (std::vector<std::string>{"sit", "wag", "roll"}));

    // A second load replaces the strings and appends to the list.
    look.load(Zuq::Value::Parse("{\"name\": \"Max\", \"anis\": [\"bark\"]}"));
    EXPECT_EQ(look.name, "Max");
    EXPECT_EQ(look.body, "");
    EXPECT_EQ(look.anis, (std::vector<std::string>{"sit", "wag", "roll", "bark"}));

    // "anis" that is not a list adds nothing.
    PuppyData other;
    other.load(Zuq::Value::Parse("{\"anis\": {\"a\": \"sit\"}}"));
    other.load(Zuq::Value::Parse("{\"anis\": \"sit\"}"));
    EXPECT_TRUE(other.anis.empty());

    PuppyData copy = look;
    EXPECT_EQ(copy.anis, look.anis);
    EXPECT_EQ(copy.name, "Max");
}

// Keys come out in byte order: "A" < "AB" < "B" < "a" < "\xc3\x89", with the two-byte UTF-8 key
// last. The six entries give five keys, because the second "A" replaces the first look entirely.
TEST_F(PuppyLooks, KeysInByteOrderAndALaterDuplicateReplacesTheWholeLook)
{
    PuppyDataMap map;
    loadFile(map, "{\"map\": ["
                  " {\"key\": \"B\", \"name\": \"Bee\"},"
                  " {\"key\": \"AB\", \"name\": \"Abe\"},"
                  " {\"key\": \"\\u00c9\", \"name\": \"high byte\"},"
                  " {\"key\": \"A\", \"name\": \"first\", \"hat\": \"varrow/hats/cap.VR2\", \"anis\": [\"x\"]},"
                  " {\"key\": \"a\", \"name\": \"lower\"},"
                  " {\"key\": \"A\", \"name\": \"second\", \"size\": \"small\"}"
                  "]}");
    EXPECT_EQ(keys(map), (std::vector<std::string>{"A", "AB", "B", "a", "\xc3\x89"}));
    PuppyData a = map.getPuppyData("A");
    EXPECT_EQ(a.name, "second");
    EXPECT_EQ(a.size, "small");
    EXPECT_EQ(a.hat, ""); // nothing of the first survives
    EXPECT_TRUE(a.anis.empty());
    EXPECT_EQ(map.looks.size(), 5u);
}

// Asking for a missing key files an empty look under it, and asking twice still leaves a single
// "Nobody". With the two keys, draws 0, 1 and 2 land on "Nobody", "Rocky" and "Nobody" again, each
// taking one generator call.
TEST_F(PuppyLooks, AnAbsentKeyFilesOneEmptyLook)
{
    PuppyDataMap map;
    loadFile(map, "{\"map\": [{\"key\": \"Rocky\", \"name\": \"Rocky\", \"shirt\": \"stripes\"}]}");
    EXPECT_EQ(map.getPuppyData("Rocky").shirt, "stripes");
    for (int i = 0; i < 2; ++i) {
        PuppyData look = map.getPuppyData("Nobody");
        EXPECT_EQ(look.name, "");
        EXPECT_TRUE(look.anis.empty());
    }
    EXPECT_EQ(keys(map), (std::vector<std::string>{"Nobody", "Rocky"}));
    // The new entry can be drawn: draws walk the keys in order.
    script = {0, 1, 2};
    EXPECT_EQ(map.getRandomPuppyData().name, "");
    EXPECT_EQ(map.getRandomPuppyData().name, "Rocky");
    EXPECT_EQ(map.getRandomPuppyData().name, "");
    EXPECT_EQ(draws, 3u);
}

// A list under the wrong key, a non-list "map", truncated JSON and a top-level array all leave the
// map empty. A random draw on an empty map returns an empty look without calling the generator and
// without inserting anything.
TEST_F(PuppyLooks, MapsThatHoldNothing)
{
    for (const char* text :
         {"{\"map\": []}", "{\"map\": {\"key\": \"A\"}}", "{\"looks\": []}", "{\"map\": [", "[1, 2]"}) {
        SCOPED_TRACE(text);
        PuppyDataMap map;
        loadFile(map, text);
        EXPECT_TRUE(map.looks.empty());
        draws = 0;
        PuppyData look = map.getRandomPuppyData();
        EXPECT_EQ(look.name, "");
        EXPECT_EQ(draws, 0u); // an empty map draws nothing
        EXPECT_TRUE(map.looks.empty());
    }
    // Elements that are not objects are filed under "" with an empty look.
    PuppyDataMap map;
    loadFile(map, "{\"map\": [3, \"text\"]}");
    EXPECT_EQ(keys(map), (std::vector<std::string>{""}));
}

} // namespace

// Path fields holding a ".." segment, a leading "/" or a backslash are cleared, while "eyes..png"
// survives because its dots are not a segment of their own. The name is never checked. Size must
// be exactly "small", "med" or "large"; load copies "LARGE" unchanged, and this step would clear
// it.
TEST_F(PuppyLooks, UnsafeNamesAndUnknownSizesAreDropped)
{
    PuppyData look;
    look.name = "../Rex";
    look.body = "varrow/puppy/body.VR2";
    look.ears = "/etc/ears.VR2";
    look.tail = "varrow\\..\\tail.VR2";
    look.skin = "../skin.png";
    look.eyes = "eyes..png";
    look.hat = "varrow/hats/../../hat.VR2";
    look.size = "huge";
    look.dropUnsafeNames();
    EXPECT_EQ("../Rex", look.name) << "not a file name";
    EXPECT_EQ("varrow/puppy/body.VR2", look.body);
    EXPECT_EQ("", look.ears);
    EXPECT_EQ("", look.tail);
    EXPECT_EQ("", look.skin);
    EXPECT_EQ("eyes..png", look.eyes);
    EXPECT_EQ("", look.hat);
    EXPECT_EQ("", look.size);
    for (const char* size : {"small", "med", "large"}) {
        look.size = size;
        look.dropUnsafeNames();
        EXPECT_EQ(size, look.size);
    }
}
