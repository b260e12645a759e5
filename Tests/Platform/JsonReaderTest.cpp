/*
 * Tests for the Zuq JSON reader: Value::Parse with its accessors, and CJSonFile, which loads a
 * file into a root Value. Accessors are expected never to throw: a value of the wrong kind reads
 * as an empty string, 0, false, size 0 or null, and indexing by a missing name or out-of-range
 * index yields null, so chains such as v["a"]["b"][2] need no checks. The JsonFolder fixture gives
 * each test a fresh folder under /tmp, and its write() puts text in a file there and returns the
 * full path.
 */
#include <CJSonFile.h>
#include <ZuqValue.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

class JsonFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/snorvel-json-XXXXXX";
        // mkdtemp fills in the XXXXXX and creates the folder; the trailing slash lets write() join
        // names directly.
        path = mkdtemp(pattern);
        path += "/";
    }
    void TearDown() override { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string write(const std::string& name, const std::string& text)
    {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before its path is returned.
        std::ofstream(path + name, std::ios::binary) << text;
        return path + name;
    }
    std::string path;
};

// Every accessor on every kind of value: nothing throws, wrong types read as empty.
TEST(JsonValue, EachKindReadsThroughEveryAccessor)
{
    // Expected results of each accessor for one JSON text: asString, asInt, asBool, size, isArray
    // and isObject.
    struct Case {
        const char* json;
        std::string text;
        int32_t number;
        bool flag;
        uint32_t size;
        bool array;
        bool object;
    };
    // Edge numbers: 2147483647 and -2147483648 are the int32 limits and read back exactly, while
    // 2147483648 is one past the top and reads as 0 instead of wrapping.
    const Case cases[] = {
        {"\"abc\"", "abc", 0, false, 0, false, false},
        {"\"12\"", "12", 0, false, 0, false, false}, // a string is not a number
        {"\"\"", "", 0, false, 0, false, false},
        {"42", "42", 42, false, 0, false, false},
        {"-7", "-7", -7, false, 0, false, false},
        {"2147483647", "2147483647", 2147483647, false, 0, false, false},
        {"-2147483648", "-2147483648", INT32_MIN, false, 0, false, false},
        {"2147483648", "2147483648", 0, false, 0, false, false}, // too large for asInt
        {"18446744073709551615", "18446744073709551615", 0, false, 0, false, false},
        {"1.5", "1.5", 0, false, 0, false, false},
        {"0.1", "0.1", 0, false, 0, false, false},
        {"3.0", "3", 0, false, 0, false, false}, // not an integer in the file
        {"true", "", 0, true, 0, false, false},
        {"false", "", 0, false, 0, false, false},
        {"null", "", 0, false, 0, false, false},
        {"[1, 2, 3]", "", 0, false, 3, true, false},
        {"[]", "", 0, false, 0, true, false},
        {"{\"a\": 1, \"b\": 2}", "", 0, false, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Starting from "unset" shows that Parse clears the error text on success rather than
        // leaving it untouched.
        std::string error = "unset";
        Zuq::Value value = Zuq::Value::Parse(c.json, &error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(value.asString(), c.text);
        EXPECT_EQ(value.asInt(), c.number);
        EXPECT_EQ(value.asBool(), c.flag);
        EXPECT_EQ(value.size(), c.size);
        EXPECT_EQ(value.isArray(), c.array);
        EXPECT_EQ(value.isObject(), c.object);
        // Members and elements of anything are there or null.
        EXPECT_TRUE(value["missing"].isNull());
        EXPECT_EQ(value["missing"]["deeper"][2].asString(), "");
        // Negative and too-large indexes both read as null for every kind.
        EXPECT_TRUE(value[-1].isNull());
        EXPECT_TRUE(value[100].isNull());
    }
}

TEST(JsonValue, MembersAndElementsByNameAndIndex)
{
    Zuq::Value root =
        Zuq::Value::Parse("{\"map\": [\"k\", \"v\", {\"deep\": [true, 5]}], \"name\": \"Rex\", \"\": \"empty key\","
                          " \"caf\\u00e9\": \"\\u00fc\"}");
    EXPECT_TRUE(root.isObject());
    EXPECT_EQ(root.size(), 4u);
    Zuq::Value map = root["map"];
    EXPECT_TRUE(map.isArray());
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].asString(), "k");
    // Unsigned and size_t indexes reach the same elements as int ones.
    EXPECT_EQ(map[1u].asString(), "v");
    EXPECT_EQ(map[size_t(2)]["deep"][1].asInt(), 5);
    EXPECT_TRUE(map[2]["deep"][0].asBool());
    EXPECT_EQ(root[std::string("name")].asString(), "Rex");
    EXPECT_EQ(root["Name"].asString(), ""); // names are exact
    EXPECT_EQ(root[""].asString(), "empty key");
    EXPECT_EQ(root["caf\xc3\xa9"].asString(), "\xc3\xbc"); // UTF-8 bytes as they are
    EXPECT_TRUE(root["map"][0]["x"].isNull());             // a member of a string
    EXPECT_TRUE(root[0].isNull());                         // an index of an object
}

TEST(JsonValue, AViewKeepsItsDocument)
{
    Zuq::Value name;
    {
        Zuq::Value root = Zuq::Value::Parse("{\"a\": {\"b\": \"kept\"}}");
        // The child value is copied out of root's scope and must still read after root is
        // destroyed.
        name = root["a"]["b"];
    }
    EXPECT_EQ(name.asString(), "kept");
}

TEST(JsonValue, MalformedTextIsNullWithAReason)
{
    for (const char* text : {"", "{", "{\"a\": }", "[1, 2", "{} trailing", "'single'", "{\"a\" 1}"}) {
        SCOPED_TRACE(text);
        std::string error;
        Zuq::Value value = Zuq::Value::Parse(text, &error);
        EXPECT_TRUE(value.isNull());
        EXPECT_FALSE(error.empty());
        // Indexing the null result still works and reports size 0.
        EXPECT_EQ(value["map"].size(), 0u);
    }
    // Deep nesting is refused, not recursed into.
    std::string deep(100000, '[');
    std::string error;
    EXPECT_TRUE(Zuq::Value::Parse(deep + std::string(100000, ']'), &error).isNull());
    EXPECT_FALSE(error.empty());
}

TEST_F(JsonFolder, LoadReadsTheFileAndAnythingElseIsAnEmptyRoot)
{
    Zuq::CJSonFile good(write("good.json", "{\"map\": [\"a\", \"b\"]}\n"), 0);
    // GetRoot is null until Load has succeeded.
    EXPECT_TRUE(good.GetRoot().isNull()); // before Load
    EXPECT_TRUE(good.Load());
    EXPECT_EQ(good.GetRoot()["map"][1].asString(), "b");

    // A folder with a .json name takes the place of an unreadable file.
    mkdir((path + "folder.json").c_str(), 0755);
    for (const std::string& name : {path + "missing.json", path + "folder.json", write("bad.json", "{\"map\": [")}) {
        SCOPED_TRACE(name);
        Zuq::CJSonFile file(name, 0);
        EXPECT_FALSE(file.Load());
        EXPECT_TRUE(file.GetRoot().isNull());
        EXPECT_FALSE(file.GetRoot()["map"].isArray());
        EXPECT_EQ(file.GetRoot()["type"].asString(), "");
    }

    // A reload after the file went bad leaves nothing of the old document.
    write("good.json", "not json");
    // A failed reload clears the root, so nothing of the earlier map remains.
    EXPECT_FALSE(good.Load());
    EXPECT_EQ(good.GetRoot()["map"].size(), 0u);
}

// A file read again parses to its current text each time, whether it changed or not,
// and a bad one is refused each time.
TEST_F(JsonFolder, EachLoadReadsWhatTheFileHoldsThen)
{
    const std::string name = path + "same.json";
    for (const char* text : {"{\"n\": 1}", "{\"n\": 1}", "{\"n\": 2}", "[", "[", "{\"n\": 3}", "{\"n\": 1}"}) {
        SCOPED_TRACE(text);
        write("same.json", text);
        Zuq::CJSonFile file(name, 0);
        // Valid texts start with '{', and text[6] is their digit: in {"n": 1} the 1 sits at index
        // 6.
        const bool valid = text[0] == '{';
        EXPECT_EQ(file.Load(), valid);
        EXPECT_EQ(file.GetRoot()["n"].asInt(), valid ? text[6] - '0' : 0);
    }
    // Documents handed out earlier keep what they read.
    write("same.json", "{\"n\": 4}");
    Zuq::CJSonFile first(name, 0);
    ASSERT_TRUE(first.Load());
    write("same.json", "{\"n\": 5}");
    Zuq::CJSonFile second(name, 0);
    ASSERT_TRUE(second.Load());
    // Each file object keeps the document it read, even after the file changed.
    EXPECT_EQ(first.GetRoot()["n"].asInt(), 4);
    EXPECT_EQ(second.GetRoot()["n"].asInt(), 5);
}

} // namespace
