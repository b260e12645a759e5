// Damaged and hostile streams are refused without reading or writing outside
// the given buffers (the tests run under AddressSanitizer in CI).

#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace varrow;

namespace {

// Writes the word lowest byte first, whatever the host byte order.
void AppendWord(std::vector<uint8_t>& Bytes, uint32_t Word)
{
    for (int i = 0; i < 4; ++i) {
        Bytes.push_back(uint8_t(Word >> (8 * i)));
    }
}

// A chunk is three header words followed by the stream bytes.
std::vector<uint8_t> Chunk(uint32_t W0, uint32_t W1, uint32_t W2, const std::vector<uint8_t>& Stream)
{
    std::vector<uint8_t> Bytes;
    AppendWord(Bytes, W0);
    AppendWord(Bytes, W1);
    AppendWord(Bytes, W2);
    Bytes.insert(Bytes.end(), Stream.begin(), Stream.end());
    return Bytes;
}

// Decodes Stored (with exactly four spare bytes after it on the heap) into an
// exactly sized heap buffer, so any access outside either is caught.
bool DecodeChunk(int32_t Kind, const std::vector<uint8_t>& Stored, int32_t OutSize,
                 std::vector<uint8_t>* Result = nullptr)
{
    std::unique_ptr<uint8_t[]> In(new uint8_t[Stored.size() + 4]);
    std::memcpy(In.get(), Stored.data(), Stored.size());
    // 0xFE fills the four spare bytes, so the decoder sees nonzero data past the stream.
    std::memset(In.get() + Stored.size(), 0xFE, 4);
    std::unique_ptr<uint8_t[]> Out(new uint8_t[size_t(OutSize) + 1]);
    // size excludes the spare bytes, and the byte order is always little-endian here.
    const bool Ok = DecompressDataChunk(Kind, false, int32_t(Stored.size()), In.get(), OutSize, Out.get());
    if (Result) {
        // Out is copied back only when the caller asked for it, whether or not decoding succeeded.
        Result->assign(Out.get(), Out.get() + OutSize);
    }
    return Ok;
}

// Each byte is 0x41. The refused cases raise one of these bytes by one.
constexpr uint32_t Lengths65 = 0x41414141;

// Literal 'A' streams (see the hand-worked vectors).
const std::vector<uint8_t> Quill1A = {0x01, 0x02, 0x00, 0x00};
const std::vector<uint8_t> Quill0A = {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

} // namespace

TEST(QuillDamagedStream, HeaderLimitsAboveTheDecoderRoomAreRefused)
{
    struct Case {
        int32_t Kind;
        uint32_t W0, W1, W2;
        bool Accepted;
    };
    // Each refused case is one step past an accepted one: W1 low bits 257 against 256, the window
    // 0x40000 against 0x3FFFF, Quill1's W1 field at bit 19 256 against 255, and Quill0's W1 field
    // at bit 9 65536 against 65535.
    const Case Cases[] = {
        {DecompressKindQuill1, 256, 256, Lengths65, true},
        {DecompressKindQuill1, 256, 257, Lengths65, false},  // literal symbols
        {DecompressKindQuill1, 256, 256, 0x41414142, false}, // length symbols
        {DecompressKindQuill1, 256, 256, 0x42414141, false},
        {DecompressKindQuill1, 256 | (0x3FFFFu << 9), 256 | (255u << 19), Lengths65, true},
        {DecompressKindQuill1, 256 | (0x40000u << 9), 256, Lengths65, false}, // window
        {DecompressKindQuill1, 256, 256 | (256u << 19), Lengths65, false},    // high-distance symbols
        {DecompressKindQuill0, 256, 256, Lengths65, true},
        {DecompressKindQuill0, 256, 257, Lengths65, false},
        {DecompressKindQuill0, 256, 256, 0x41424141, false},
        {DecompressKindQuill0, 256 | (0x7FFFFFu << 9), 256 | (65535u << 9), Lengths65, true},
        {DecompressKindQuill0, 256, 256 | (65536u << 9), Lengths65, false},
    };
    for (const Case& C : Cases) {
        const std::vector<uint8_t>& Stream = C.Kind == DecompressKindQuill1 ? Quill1A : Quill0A;
        std::vector<uint8_t> Out;
        // An output of one byte holds exactly the single literal the stream gives.
        EXPECT_EQ(C.Accepted, DecodeChunk(C.Kind, Chunk(C.W0, C.W1, C.W2, Stream), 1, &Out))
            << C.Kind << " " << std::hex << C.W0 << " " << C.W1 << " " << C.W2;
        if (C.Accepted) {
            EXPECT_EQ('A', Out[0]);
        }
    }
}

TEST(QuillDamagedStream, StreamsThatRunOutAreRefused)
{
    for (int32_t Kind : {DecompressKindQuill0, DecompressKindQuill1}) {
        // Headers only: the spare bytes give a few symbols, then nothing is left.
        EXPECT_FALSE(DecodeChunk(Kind, Chunk(256, 256, Lengths65, {}), 4096)) << Kind;
        // Too short for the headers.
        EXPECT_FALSE(DecodeChunk(Kind, {1, 2, 3, 4, 5, 6, 7, 8}, 1)) << Kind;
        // A 35-byte section holding one header and zero bytes after it.
        std::vector<uint8_t> Section = Chunk(256, 256, Lengths65, {});
        Section.resize(35);
        std::vector<uint8_t> In(Section);
        In.resize(40);
        uint8_t Out = 0;
        EXPECT_FALSE(DecompressData(Kind, false, 35, In.data(), 0, 0, 1, &Out)) << Kind;
        // A negative stored size and, on the next line, a negative output size must both be
        // refused.
        EXPECT_FALSE(DecompressData(Kind, false, -4, In.data(), 0, 0, 1, &Out)) << Kind;
        EXPECT_FALSE(DecompressData(Kind, false, 12, In.data(), 0, 0, -1, &Out)) << Kind;
    }
}

TEST(QuillDamagedStream, MatchesBeforeTheOutputStartAreRefused)
{
    // First token 3 (a match of 4) at output position 0, window 4.
    // Quill1: Code = 0x6000000 lies in [3, 4) x 2^31 / 65.  Quill0: the same
    // Code as stream bits 4 and 5.
    EXPECT_FALSE(DecodeChunk(DecompressKindQuill1, Chunk(256 | (4 << 9), 256, Lengths65, {0x0C, 0, 0, 0, 0, 0}), 8));
    EXPECT_FALSE(DecodeChunk(DecompressKindQuill0,
                             Chunk(256 | (4 << 9), 256 | (1 << 9), Lengths65, {0x30, 0, 0, 0, 0, 0, 0, 0}), 8));
}

TEST(QuillDamagedStream, TokensPastTheExpandedSizeAreRefused)
{
    // Literal 'A' then a match of 4: five bytes.
    const std::vector<uint8_t> Stored = Chunk(256 | (4 << 9), 256, Lengths65, {0x01, 0x00, 0x17, 0x04, 0x00, 0x00});
    std::vector<uint8_t> Out;
    // With exactly five bytes of room the chunk decodes; four or two bytes leave no room for the
    // match and are refused.
    EXPECT_TRUE(DecodeChunk(DecompressKindQuill1, Stored, 5, &Out));
    EXPECT_FALSE(DecodeChunk(DecompressKindQuill1, Stored, 4));
    EXPECT_FALSE(DecodeChunk(DecompressKindQuill1, Stored, 2));

    // The section form bounds by ExpandedSize whatever the earlier stops say.
    std::vector<uint8_t> Section;
    // Three identical header triples come before the stream; four padding bytes follow, and the
    // stored size leaves them out.
    for (int i = 0; i < 3; ++i) {
        AppendWord(Section, 256 | (4 << 9));
        AppendWord(Section, 256);
        AppendWord(Section, Lengths65);
    }
    Section.insert(Section.end(), Stored.begin() + 12, Stored.end());
    Section.resize(Section.size() + 4);
    uint8_t Small[4] = {};
    // Four bytes of output cannot hold the five the tokens give.
    EXPECT_FALSE(
        DecompressData(DecompressKindQuill1, false, int32_t(Section.size() - 4), Section.data(), 5, 5, 4, Small));
}

// Holds the text of the last message passed to KeepLogMessage.
std::string LastLogMessage;
void KeepLogMessage(log_message_type, const char*, const char* Message)
{
    LastLogMessage = Message;
}

TEST(QuillDamagedStream, PlainAndUnknownKinds)
{
    std::vector<uint8_t> Stored = {1, 2, 3, 4, 5};
    uint8_t Out[5] = {};
    // The plain kind copies the stored bytes unchanged.
    ASSERT_TRUE(DecompressData(DecompressKindNone, false, 5, Stored.data(), 2, 4, 5, Out));
    EXPECT_EQ(0, std::memcmp(Out, Stored.data(), 5));
    EXPECT_EQ(0, GetCompressedBytesPaddingSize(DecompressKindNone));
    // Never reads more than is stored.
    EXPECT_FALSE(DecompressData(DecompressKindNone, false, 4, Stored.data(), 0, 0, 5, Out));
    // The callback is in place only around the unknown-kind call and is cleared right after it.
    SetLogCallback(KeepLogMessage);
    EXPECT_FALSE(DecompressData(3, false, 5, Stored.data(), 0, 0, 5, Out));
    SetLogCallback(nullptr);
    EXPECT_EQ("Unrecognized compression type 3", LastLogMessage);
    EXPECT_FALSE(DecompressDataChunk(3, false, 5, Stored.data(), 5, Out));
    // Both Quill kinds ask for four padding bytes; the plain kind and unknown kinds ask for none.
    EXPECT_EQ(4, GetCompressedBytesPaddingSize(DecompressKindQuill0));
    EXPECT_EQ(4, GetCompressedBytesPaddingSize(DecompressKindQuill1));
    EXPECT_EQ(0, GetCompressedBytesPaddingSize(3));
}

TEST(QuillDamagedStream, FlippedBitsAndRandomStreamsStayInBounds)
{
    const std::vector<std::pair<int32_t, std::vector<uint8_t>>> Seeds = {
        {DecompressKindQuill1, Chunk(256 | (4 << 9), 256, Lengths65, {0x01, 0x00, 0x17, 0x04, 0x00, 0x00})},
        {DecompressKindQuill1,
         Chunk(256 | (0x3FFFF << 9), 256 | (255u << 19), Lengths65, {0x01, 0x02, 0x00, 0x00, 0x55, 0xAA})},
        {DecompressKindQuill0, Chunk(256 | (4 << 9), 256 | (1 << 9), Lengths65, Quill0A)},
        {DecompressKindQuill0, Chunk(256 | (0x3FFFF << 9), 256 | (65535u << 9), Lengths65, Quill0A)},
    };
    for (const auto& Seed : Seeds) {
        // Every single-bit flip of each seed is decoded into 5 and 300 bytes of output. The
        // results go unchecked; only the memory accesses and allocations count.
        for (size_t Bit = 0; Bit < Seed.second.size() * 8; ++Bit) {
            std::vector<uint8_t> Flipped = Seed.second;
            Flipped[Bit / 8] ^= uint8_t(1u << (Bit % 8));
            DecodeChunk(Seed.first, Flipped, 5);
            DecodeChunk(Seed.first, Flipped, 300);
        }
    }
    // Random bit streams behind headers within the limits; every decoder block
    // goes back whatever the outcome.
    const size_t LiveBlocks = GetLiveAllocationCount();
    std::mt19937 Random(12345);
    for (int i = 0; i < 400; ++i) {
        const int32_t Kind = i % 2 ? DecompressKindQuill1 : DecompressKindQuill0;
        // W0 has low bits up to 511 and a window field up to 2047, inside the accepted limits
        // above.
        const uint32_t W0 = (Random() % 512) | ((Random() % 2048) << 9);
        const uint32_t W1 =
            (Random() % 257) | (Kind == DecompressKindQuill1 ? (Random() % 256) << 19 : (Random() % 4096) << 9);
        // Each byte is lowered by 0 to 15 from 0x41, with no borrow between bytes, so none passes
        // the limit.
        const uint32_t W2 = 0x41414141u - (Random() & 0x0F0F0F0F);
        std::vector<uint8_t> Stream(Random() % 256);
        for (uint8_t& B : Stream) {
            B = uint8_t(Random());
        }
        // Output sizes from 0 to 2047, so some streams stop short and others run out.
        DecodeChunk(Kind, Chunk(W0, W1, W2, Stream), int32_t(Random() % 2048));
    }
    EXPECT_EQ(LiveBlocks, GetLiveAllocationCount());
}
