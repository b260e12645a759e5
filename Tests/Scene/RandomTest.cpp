/*
 * Tests Random, which draws from std::rand until a generator is installed and reduces draws into a
 * range, and the limits of the character directory encoder. Random's generator is global state, so
 * the test restores it to null at the end.
 */
#include "CharacterTestUtil.h"

#include <CharacterDirectoryWriter.h>

#include <Tolvane/Foundation/Random.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Tolvane;

namespace {

int minusSeven()
{
    return -7;
}

} // namespace

TEST(Random, DefaultsToRandAndTakesAGenerator)
{
    // Reseeding with 42 before each check makes rand repeat its sequence, so Random's default
    // draws can be compared with direct rand calls.
    std::srand(42);
    const int a = std::rand(), b = std::rand();
    std::srand(42);
    EXPECT_EQ(a, Random::next());
    EXPECT_EQ(b % 10, Random::next(10));

    {
        CharTest::ScriptedRandom script({7, 12});
        EXPECT_EQ(7, Random::next());
        // The script yields 7 then 12, and 12 % 5 = 2.
        EXPECT_EQ(2, Random::next(5));
        EXPECT_EQ(0, Random::next(0)); // no choices: no division
        EXPECT_EQ(0, Random::next(-3));
    }
    std::srand(42);
    EXPECT_EQ(a, Random::next()); // restored

    Random::Generator previous = Random::setGenerator(&minusSeven);
    EXPECT_EQ(nullptr, previous);
    // -7 % 5 is -2 in C++; adding 5 brings it into range as 3.
    EXPECT_EQ(3, Random::next(5)); // a negative draw still lands in range
    EXPECT_EQ(&minusSeven, Random::setGenerator(nullptr));
}

TEST(CharacterDirectoryWriter, RefusesNamesOverOneLengthByte)
{
    std::vector<unsigned char> bytes;
    ContentWriters::ChrCharacter c{"c", {{std::string(256, 'd'), "a", 1}}};
    // 256 does not fit the single length byte, so encoding fails and leaves the buffer empty.
    EXPECT_FALSE(ContentWriters::encodeCharacterDirectory({c}, bytes));
    EXPECT_TRUE(bytes.empty());
    c.animations[0].directory = std::string(255, 'd');
    EXPECT_TRUE(ContentWriters::encodeCharacterDirectory({c}, bytes));
    // Length byte and "c", 4-byte animation count, length byte and 255 directory bytes, length
    // byte and "a", 4-byte frame count: 268 bytes.
    EXPECT_EQ(1u + 1 + 4 + 1 + 255 + 1 + 1 + 4, bytes.size());
    EXPECT_FALSE(ContentWriters::writeCharacterDirectory("/nonexistent/dir/x.chr", {c}));
    // Frame numbers are padded to three digits.
    EXPECT_EQ("d/c_a_042.png", ContentWriters::characterFrameName("d", "c", "a", 42));
}
