// Exact bytes of tiny streams, worked out by hand from the coders' rules, so
// the encoders cannot drift together with a decoder written the same wrong way.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Varrow/VarrowCompress.h"
#include "Varrow/VarrowFileLayout.h"
#include "VarrowQuill0EncodeModel.h"
#include "VarrowQuill1EncodeModel.h"

using namespace varrow;

constexpr int32_t KindQuill0 = Quill0Compression;
constexpr int32_t KindQuill1 = Quill1Compression;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Tail(const Bytes& b, size_t from)
{
    return Bytes(b.begin() + long(from), b.end());
}

Bytes Chunk(int32_t kind, bool bigEndian, const char* text)
{
    Bytes out;
    EXPECT_TRUE(CompressDataChunk(kind, bigEndian, uint32_t(std::strlen(text)), text, out));
    return out;
}

} // namespace

// Quill1, one literal 'A' (65):
//  start: range 128; the first step shifts three bytes in (range 2^31).
//  token 0 in a fresh length model: the escape spans the whole table, so it
//  costs nothing; the token goes raw among 65: h = 2^31 / 65 = 33038209,
//  value 0 keeps low 0 and range h.
//  the literal escapes for free too (range 33038209 > 2^23, no shift), raw
//  among 256: h = 33038209 / 256 = 129055, low = 65 * 129055 = 0x7FFFDF.
//  flush: the window is 31 bits over four bytes, low << 1 = 00 FF FF BE.
TEST(QuillVectors, Quill1OneLiteral)
{
    const Bytes out = Chunk(KindQuill1, false, "A");
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(Tail(out, 12), (Bytes{0x00, 0xFF, 0xFF, 0xBE}));
}

// Quill1, "AB": continues from the stream above (low 0x7FFFDF, range 129055).
//  token 0 again: range <= 2^23, one byte shifts out (00), range 33038080.
//  The table is still the fresh one (rebuild at total 8; total is 7), so the
//  escape is free; one symbol was added since the table was built, so a fair
//  bit says "recent symbol": h = 33038080 >> 1 = 16519040, bit 1 adds h to
//  low and leaves range 16519040; the slot among one recent symbol is free.
//  low 0x7FFFDF00 + 0xFC0F80 carries into the byte already out: 00 -> 01,
//  low 0x00FBEE80.
//  'B' escapes in literal context 1, raw among 256: h = 64527,
//  low += 66 * 64527 = 0x40FBDE -> 0x013CEA5E; flush low << 1 = 02 79 D4 BC.
TEST(QuillVectors, Quill1TwoLiteralsCarryAndRecentEscape)
{
    const Bytes out = Chunk(KindQuill1, false, "AB");
    EXPECT_EQ(Tail(out, 12), (Bytes{0x01, 0x02, 0x79, 0xD4, 0xBC}));
}

// Quill0, one literal 'A':
//  fresh models: the escape (count 3 of total 3) is the whole interval.
//  token 0 raw among 65: high = 2^31 / 65 - 1 = 33038208 (< 2^25): six
//  settled zero bits, high = 0x7E07E03F.
//  the literal escapes for free, raw among 256: r = 0x7E07E040,
//  low = r * 65 / 256 = 0x1FFFFFF0, high = r * 66 / 256 - 1 = 0x207E07CF:
//  one settled zero, then six underflow steps (low 0x3FFFF800,
//  high 0x7F03E7FF).  Finish: low >= 1/4 gives a one and seven zeros.
//  Bits: 0000000 1 0000000 -> word 0x00000080, padded with a zero word so
//  the decoder's 31-bit look-ahead (31 + 13 shifts) stays inside.
TEST(QuillVectors, Quill0OneLiteral)
{
    const Bytes out = Chunk(KindQuill0, false, "A");
    EXPECT_EQ(Tail(out, 12), (Bytes{0x80, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(QuillVectors, ByteReversedStreams)
{
    // Quill1: only the header words turn round; the byte stream stays.
    const Bytes le1 = Chunk(KindQuill1, false, "AB"), be1 = Chunk(KindQuill1, true, "AB");
    ASSERT_EQ(le1.size(), be1.size());
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(be1[i], le1[i / 4 * 4 + 3 - i % 4]);
    EXPECT_EQ(Tail(be1, 12), Tail(le1, 12));
    // Quill0: every word turns round, headers and stream alike.
    const Bytes le0 = Chunk(KindQuill0, false, "A"), be0 = Chunk(KindQuill0, true, "A");
    ASSERT_EQ(le0.size(), be0.size());
    ASSERT_EQ(le0.size() % 4, 0u);
    for (size_t i = 0; i < le0.size(); ++i) EXPECT_EQ(be0[i], le0[i / 4 * 4 + 3 - i % 4]);
    EXPECT_EQ(Tail(be0, 12), (Bytes{0, 0, 0, 0x80, 0, 0, 0, 0}));
}

// The section form puts three headers first; two empty parts code nothing,
// and the byte at section offset 0 uses the same models as in a chunk.
TEST(QuillVectors, SectionWithTwoEmptyParts)
{
    const uint8_t a = 'A';
    for (int32_t kind : {KindQuill0, KindQuill1}) {
        Bytes section;
        ASSERT_TRUE(CompressData(kind, false, 0, 0, 1, &a, section));
        const Bytes chunk = Chunk(kind, false, "A");
        ASSERT_EQ(section.size(), chunk.size() + 24);
        EXPECT_EQ(Tail(section, 36), Tail(chunk, 12));
        for (int part = 0; part < 3; ++part)
            EXPECT_EQ(Bytes(section.begin() + part * 12, section.begin() + part * 12 + 12),
                      Bytes(chunk.begin(), chunk.begin() + 12));
    }
}

TEST(QuillVectors, HeaderWords)
{
    // Defaults: 256 literal values, full limits; Quill1 window 0x3FFFF with 256
    // high values (stored less one at bit 19), Quill0 window 0xFFFF with 16384.
    const Bytes q1 = Chunk(KindQuill1, false, "A");
    EXPECT_EQ(Bytes(q1.begin(), q1.begin() + 12),
              (Bytes{0x00, 0xFF, 0xFF, 0x07, 0x00, 0x01, 0xF8, 0x07, 0x41, 0x41, 0x41, 0x41}));
    const Bytes q0 = Chunk(KindQuill0, false, "A");
    EXPECT_EQ(Bytes(q0.begin(), q0.begin() + 12),
              (Bytes{0x00, 0xFF, 0xFF, 0x01, 0x00, 0x01, 0x80, 0x00, 0x41, 0x41, 0x41, 0x41}));

    quill_part_header h;
    h.LiteralValueCount = 200;
    h.WindowSize = 3;
    h.LiteralSymbolLimit = 17;
    h.HighDistanceSymbolLimit = 5;
    h.LengthSymbolLimit[0] = 1;
    h.LengthSymbolLimit[1] = 2;
    h.LengthSymbolLimit[2] = 3;
    h.LengthSymbolLimit[3] = 4;
    uint32_t w[3];
    GetQuillPartHeaderWords(KindQuill1, h, w);
    EXPECT_EQ(w[0], 200u | (3u << 9));
    EXPECT_EQ(w[1], 17u | (4u << 19));
    EXPECT_EQ(w[2], 0x01020304u);
    GetQuillPartHeaderWords(KindQuill0, h, w);
    EXPECT_EQ(w[1], 17u | (5u << 9));
}

// Model schedules from their open parameters.
TEST(QuillVectors, Quill1ModelLimits)
{
    struct Case {
        uint32_t value, rescale, step;
    } cases[] = {{64, 2048, 128}, {255, 8160, 510}, {3, 256, 128}, {511, 15160, 1022}, {0, 256, 128}};
    for (const Case& c : cases) {
        Quill1EncodeModel m;
        m.Open(c.value, 8);
        EXPECT_EQ(m.RescaleLimit(), c.rescale) << c.value;
        EXPECT_EQ(m.MaxRebuildStep(), c.step) << c.value;
    }
}

TEST(QuillVectors, Quill0BucketLayouts)
{
    struct Case {
        uint32_t limit, size, bucketed;
    } cases[] = {{4, 0, 0}, {5, 1, 15}, {64, 4, 60}, {256, 16, 240}};
    for (const Case& c : cases) {
        Quill0EncodeModel m;
        m.Open(c.limit, c.limit);
        EXPECT_EQ(m.BucketSize(), c.size) << c.limit;
        EXPECT_EQ(m.BucketedLimit(), c.bucketed) << c.limit;
        EXPECT_EQ(m.Total(), 3u);
    }
}

TEST(QuillVectors, CodableLengths)
{
    EXPECT_FALSE(IsCodableMatchLength(1));
    EXPECT_TRUE(IsCodableMatchLength(2));
    EXPECT_TRUE(IsCodableMatchLength(61));
    EXPECT_FALSE(IsCodableMatchLength(62));
    EXPECT_TRUE(IsCodableMatchLength(128));
    EXPECT_TRUE(IsCodableMatchLength(512));
    EXPECT_FALSE(IsCodableMatchLength(513));
    EXPECT_EQ(CodableMatchLengthAtMost(127), 61u);
    EXPECT_EQ(CodableMatchLengthAtMost(200), 192u);
    EXPECT_EQ(CodableMatchLengthAtMost(4000), 512u);
}
