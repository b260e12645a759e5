/*
 * Checks String::format, which replaces "{index:Type}" placeholders. C writes the low byte of an
 * integer as a character, N writes an integer and F writes a floating value. The type is matched
 * on its first, uppercase letter, so "Number" and "Fixed" also work. Arguments are consumed in
 * order whatever index is written. At the first malformed placeholder, substitution stops and the
 * rest of the string is copied unchanged. StreamFormatter::getType is checked on its own, and
 * Console::write and writeLine are checked through captured standard output.
 */
#include <Tolvane/Foundation/Console.h>
#include <Tolvane/Foundation/StreamFormatter.h>
#include <Tolvane/Foundation/String.h>

#include <gtest/gtest.h>

namespace {

using namespace Tolvane;

TEST(FormatterTest, Cases)
{
    // Text without a complete placeholder passes through, and a lone closing brace is not an
    // error.
    EXPECT_EQ(String::format("plain text } here"), "plain text } here");
    EXPECT_EQ(String::format(""), "");
    EXPECT_EQ(String::format("{0:C}{1:N}", 65, -12), "A-12");
    EXPECT_EQ(String::format("x={0:F}", 2.5), "x=2.5");
    // The index is parsed but does not select an argument: "{7:N}" with a single argument still
    // prints that argument.
    EXPECT_EQ(String::format("{7:N}", 5), "5");
    EXPECT_EQ(String::format("{1:N} {0:N}", 3, 4), "3 4");
    EXPECT_EQ(String::format("{0:Number}!", 12), "12!");
    EXPECT_EQ(String::format("Score {0:N}, speed {1:F}.", 250, 0.125), "Score 250, speed 0.125.");
    EXPECT_EQ(String::format("{0:C}", 0x141), "A"); // low byte only
    // Both int32 extremes print in full, including the most negative value, which has no positive
    // counterpart.
    EXPECT_EQ(String::format("{12:N}|{0:N}", -2147483647 - 1, 2147483647), "-2147483648|2147483647");
}

TEST(FormatterTest, MalformedPlaceholdersStopAndKeepTheRest)
{
    // Nothing after a malformed placeholder reads a value.
    EXPECT_EQ(String::format("a {0:N} b {0:X} c {1:N}", 1, 2), "a 1 b {0:X} c {1:N}");
    EXPECT_EQ(String::format("a {0:N", 1), "a {0:N");
    // Each form below is malformed in one way: a missing colon, a missing or non-digit index, a
    // lowercase type, an empty type, empty braces, or a brace with nothing after it.
    EXPECT_EQ(String::format("{0N}x", 1), "{0N}x");
    EXPECT_EQ(String::format("{:N} x", 1), "{:N} x");
    EXPECT_EQ(String::format("{a:N}", 1), "{a:N}");
    EXPECT_EQ(String::format("{0:n}", 1), "{0:n}");
    EXPECT_EQ(String::format("{0:}", 1), "{0:}");
    EXPECT_EQ(String::format("{}", 1), "{}");
    EXPECT_EQ(String::format("trailing {", 1), "trailing {");
}

// getType returns the parsed index in first and the type code in second, and INVALID is the type
// when the placeholder does not parse.
TEST(FormatterTest, GetType)
{
    struct Case {
        const char* placeholder;
        int32_t index;
        int32_t type;
    } cases[] = {
        {"{0:C}", 0, StreamFormatter::CHARACTER},
        {"{3:N}", 3, StreamFormatter::NUMBER},
        {"{12:F}", 12, StreamFormatter::FLOAT},
        {"{4:Fixed}", 4, StreamFormatter::FLOAT},
        {"{0:Q}", 0, StreamFormatter::INVALID},
        {"{0N}", 0, StreamFormatter::INVALID},
        {"{x:N}", 0, StreamFormatter::INVALID},
        {"{99999999999:N}", -1, StreamFormatter::NUMBER}, // index kept from overflowing
    };
    for (const Case& c : cases) {
        // The overflowing index still yields NUMBER as its type, and its index is not checked: the
        // case marks this with −1.
        const std::pair<int32_t, int32_t> r = StreamFormatter::getType(c.placeholder);
        EXPECT_EQ(r.second, c.type) << c.placeholder;
        if (c.index >= 0) {
            EXPECT_EQ(r.first, c.index) << c.placeholder;
        }
    }
}

TEST(FormatterTest, ConsoleWritesToStandardOutput)
{
    // write adds no newline, writeLine adds one, and writeLine with no arguments prints its text
    // literally.
    testing::internal::CaptureStdout();
    Console::write("{0:N}+{1:N}=", 2, 2);
    Console::writeLine("{0:N}", 4);
    Console::writeLine("done");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "2+2=4\ndone\n");
}

} // namespace
