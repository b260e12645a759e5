// Streams worked out by hand from the decoders' arithmetic: each case notes
// which register values pick which symbols, and the bytes that give them.

#include "Varrow/VarrowDecompress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace varrow;

namespace {

// A staging buffer: the stored bytes and four spare bytes of garbage that the
// decoders must clear before reading them.
std::vector<uint8_t> Staged(const std::vector<uint8_t>& Stored)
{
    std::vector<uint8_t> Buffer(Stored);
    Buffer.insert(Buffer.end(), 4, 0xFE);
    return Buffer;
}

void AppendWord(std::vector<uint8_t>& Bytes, uint32_t Word, bool BigEndian = false)
{
    for (int i = 0; i < 4; ++i) {
        const int Shift = BigEndian ? 24 - 8 * i : 8 * i;
        Bytes.push_back(uint8_t(Word >> Shift));
    }
}

// Part header words: L = 256 literal values, window S, literal symbol limit
// 256, the high-distance field, and 65 length symbols in every group.
std::vector<uint8_t> Header(uint32_t WindowSize, uint32_t HighField, bool BigEndian = false)
{
    std::vector<uint8_t> Bytes;
    AppendWord(Bytes, 256u | (WindowSize << 9), BigEndian);
    AppendWord(Bytes, 256u | HighField, BigEndian);
    AppendWord(Bytes, 0x41414141u, BigEndian);
    return Bytes;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> A, const std::vector<uint8_t>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

std::string Text(const std::vector<uint8_t>& Bytes)
{
    return std::string(Bytes.begin(), Bytes.end());
}

// Quill1, one literal "A".
// Start + first renormalisation read B0..B3: Code = (B0 B1 B2 B3 as a
// big-endian word) >> 1, Range = 2^31.  Length model 0 and literal model 0
// are fresh, so their escapes cost nothing.  Token: value in [0, 65) with
// h = 2^31 / 65 = 33038209, 0 for Code < h; Range becomes h.  Literal: value
// in [0, 256) with h = 33038209 / 256 = 129055; 'A' (65) for Code in
// [8388575, 8517630).  Code = 0x810000 -> bytes 01 02 00 00.
const std::vector<uint8_t> Quill1A = {0x01, 0x02, 0x00, 0x00};

// Quill1 "AAAAA": a literal and a match of distance 1, length 4 (token 3),
// window 4 (4 low-distance values, one high, two mid values).
// Literal as above with Code0 = 8388575 + c, leaving Code = c, Range = 129055.
// Token 2: renormalise reads B4 (Code = c * 256 + B4 / 2, Range = 33038080);
// the length model's table is still the bare escape; since a symbol was added
// after the table, a fair bit (h = 16519040) must read 0, then a new token in
// [0, 65) with h = 254139 must be 3: Code in [762417, 1016556).  c = 2979
// gives 762624.  Then Code = 207, Range = 254139; reading B5 gives Range =
// 65059584, and low part 0 needs Code < 65059584 / 4.  High and mid parts
// are values in [0, 1) and read nothing.  Code0 = 8391554 -> 01 00 17 04,
// then B4 = B5 = 0.
const std::vector<uint8_t> Quill1Match = {0x01, 0x00, 0x17, 0x04, 0x00, 0x00};

// Quill1 with the literal's Code at the top of 'A': Code0 = 8517504
// (01 03 EF 00).  Any of the top 7 bits of B3 set gives 'B' (66 * 129055 =
// 8517630), so B3 must read as 0 when it lies after the stored bytes.
const std::vector<uint8_t> Quill1TopOfA = {0x01, 0x03, 0xEF};

// Quill0, one literal "A".
// The first 31 stream bits (bit 0 of each word first) are Code; Low = 0,
// High = 2^31 - 1.  Length model 0 (65 symbols, buckets of 4 slots) starts
// with only the escape, count 3 of total 3: narrowing to [0, 3) of 3 leaves
// the registers alone.  Token: t = ((Code + 1) * 65 - 1) / 2^31 = 0 for
// Code <= 33038208; High becomes 33038208 (< 2^25), so six shifts follow:
// High = 0x7E07E03F, Code = Code * 64 + next 6 bits.  Literal model: escape
// again free; then t = ((Code + 1) * 256 - 1) / 2114445376 = 65 for Code in
// [536870896, 545130447].  Code = 2^23 then 2^29: stream bit 7 set, the rest
// zero -> word 0x00000080.
const std::vector<uint32_t> Quill0AWords = {0x00000080, 0, 0};

std::vector<uint8_t> Quill0Chunk(bool BigEndian)
{
    std::vector<uint8_t> Bytes = Header(0, 0, BigEndian);
    for (uint32_t Word : Quill0AWords) {
        AppendWord(Bytes, Word, BigEndian);
    }
    return Bytes;
}

} // namespace

TEST(QuillHandVectors, Quill1OneLiteralChunk)
{
    for (bool Reversed : {false, true}) {
        std::vector<uint8_t> Stored = Staged(Concat(Header(0, 0, Reversed), Quill1A));
        uint8_t Out = 0;
        ASSERT_TRUE(Quill1Decompress(Reversed, int32_t(Stored.size() - 4), Stored.data(), 1, &Out)) << Reversed;
        EXPECT_EQ('A', Out);
        // The padding was cleared; the stream itself is used as stored.
        EXPECT_EQ(0, Stored[Stored.size() - 1]);
        EXPECT_EQ(0x02, Stored[13]);
    }
}

TEST(QuillHandVectors, Quill1MatchRepeatsTheLastByte)
{
    std::vector<uint8_t> Stored = Staged(Concat(Header(4, 0), Quill1Match));
    std::vector<uint8_t> Out(5, 0);
    ASSERT_TRUE(Quill1Decompress(false, int32_t(Stored.size() - 4), Stored.data(), 5, Out.data()));
    EXPECT_EQ("AAAAA", Text(Out));

    // B4 and B5 are zero: the same stream without them reads them from the padding.
    std::vector<uint8_t> Short = Staged(Concat(Header(4, 0), {0x01, 0x00, 0x17, 0x04}));
    std::fill(Out.begin(), Out.end(), 0);
    ASSERT_TRUE(Quill1Decompress(false, int32_t(Short.size() - 4), Short.data(), 5, Out.data()));
    EXPECT_EQ("AAAAA", Text(Out));
}

TEST(QuillHandVectors, Quill1TailBytesReadAsZero)
{
    const std::vector<uint8_t> Full = Concat(Header(0, 0), {0x01, 0x03, 0xEF, 0xFE});
    std::vector<uint8_t> Stored = Staged(Full);
    uint8_t Out = 0;
    ASSERT_TRUE(Quill1Decompress(false, int32_t(Full.size()), Stored.data(), 1, &Out));
    EXPECT_EQ('B', Out);

    // 15 stored bytes: the 16th is staging garbage and must read as zero.
    Stored = Staged(Concat(Header(0, 0), Quill1TopOfA));
    ASSERT_TRUE(Quill1Decompress(false, 15, Stored.data(), 1, &Out));
    EXPECT_EQ('A', Out);
}

TEST(QuillHandVectors, Quill1SectionRunsOnlyTheNonEmptyParts)
{
    // Parts 0 and 1 end at 0: their headers are opened but read no bits.
    const std::vector<uint8_t> Headers = Concat(Concat(Header(0, 0), Header(0, 0)), Header(0, 0));
    std::vector<uint8_t> Stored = Staged(Concat(Headers, Quill1A));
    uint8_t Out = 0;
    ASSERT_TRUE(DecompressData(DecompressKindQuill1, false, int32_t(Stored.size() - 4), Stored.data(), 0, 0, 1, &Out));
    EXPECT_EQ('A', Out);

    // Only the 16-bit run (First16Bit 0, First8Bit = ExpandedSize).
    Stored = Staged(Concat(Headers, Quill1A));
    Out = 0;
    ASSERT_TRUE(DecompressData(DecompressKindQuill1, false, int32_t(Stored.size() - 4), Stored.data(), 0, 1, 1, &Out));
    EXPECT_EQ('A', Out);
}

TEST(QuillHandVectors, Quill0OneLiteralChunkBothByteOrders)
{
    for (bool Reversed : {false, true}) {
        std::vector<uint8_t> Stored = Staged(Quill0Chunk(Reversed));
        uint8_t Out = 0;
        ASSERT_TRUE(Quill0Decompress(Reversed, int32_t(Stored.size() - 4), Stored.data(), 1, &Out)) << Reversed;
        EXPECT_EQ('A', Out);
    }
}

TEST(QuillHandVectors, Quill0SectionWithOnlyTheLastPart)
{
    std::vector<uint8_t> Bytes = Concat(Concat(Header(0, 0), Header(0, 0)), Header(0, 0));
    for (uint32_t Word : Quill0AWords) {
        AppendWord(Bytes, Word);
    }
    std::vector<uint8_t> Stored = Staged(Bytes);
    uint8_t Out = 0;
    ASSERT_TRUE(DecompressData(DecompressKindQuill0, false, int32_t(Bytes.size()), Stored.data(), 0, 0, 1, &Out));
    EXPECT_EQ('A', Out);
}
