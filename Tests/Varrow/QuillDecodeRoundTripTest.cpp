// Streams written by the section writer come back byte for byte.

#include "Varrow/VarrowDecompress.h"

#include "Varrow/VarrowCompress.h"

#include "VarrowQuillWideLoops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace varrow;

namespace {

using Bytes = std::vector<uint8_t>;

// Decodes a section stream from a staging buffer whose spare bytes hold garbage.
bool DecodeSection(int32_t Kind, bool Reversed, const Bytes& Stream, const uint32_t Stops[3], Bytes& Out)
{
    // Four spare bytes follow the copied stream, filled with a garbage pattern so a decoder that
    // reads past the stream without clearing them gives wrong output.
    std::unique_ptr<uint8_t[]> Staging(new uint8_t[Stream.size() + 4]);
    // The guard skips memcpy when the stream is empty, as happens for the empty section.
    if (!Stream.empty()) {
        std::memcpy(Staging.get(), Stream.data(), Stream.size());
    }
    std::memset(Staging.get() + Stream.size(), 0xA5, 4);
    // Out is prefilled to the expanded size, so any byte the decoder fails to write shows up as a
    // mismatch instead of a leftover zero.
    Out.assign(Stops[2], 0xCC);
    // Stops[0], Stops[1] and Stops[2] are the ends of the 32-bit, 16-bit and 8-bit runs; for
    // {80000, 150000, 200000} the runs are 80000, 70000 and 50000 bytes long.
    return DecompressData(Kind, Reversed, int32_t(Stream.size()), Staging.get(), int32_t(Stops[0]), int32_t(Stops[1]),
                          int32_t(Stops[2]), Out.data());
}

// Same staging as DecodeSection, but a chunk has no run stops, only its expanded size.
bool DecodeChunk(int32_t Kind, bool Reversed, const Bytes& Stream, uint32_t Size, Bytes& Out)
{
    std::unique_ptr<uint8_t[]> Staging(new uint8_t[Stream.size() + 4]);
    std::memcpy(Staging.get(), Stream.data(), Stream.size());
    std::memset(Staging.get() + Stream.size(), 0xA5, 4);
    Out.assign(Size, 0xCC);
    return DecompressDataChunk(Kind, Reversed, int32_t(Stream.size()), Staging.get(), int32_t(Size), Out.data());
}

Bytes Text(const std::string& S)
{
    return Bytes(S.begin(), S.end());
}

// Words, numbers and repeats: literals and short and long matches.
Bytes MixedData(size_t Size, uint32_t Seed)
{
    std::mt19937 Random(Seed);
    static const char* Words[] = {"bone", "track", "curve", "knot", "pose", "mesh", "vertex", "index", "skeleton"};
    Bytes Data;
    while (Data.size() < Size) {
        // Four equally likely choices: a word, one random byte, a float's four bytes, or a copy of
        // earlier bytes.
        switch (Random() % 4) {
        case 0:
            for (const char* C = Words[Random() % 9]; *C; ++C) {
                Data.push_back(uint8_t(*C));
            }
            break;
        case 1:
            Data.push_back(uint8_t(Random()));
            break;
        case 2: {
            // Only 1000 distinct float values occur, so their byte patterns recur and give
            // matches.
            const float F = float(Random() % 1000) / 7.0f;
            uint8_t B[4];
            std::memcpy(B, &F, 4);
            Data.insert(Data.end(), B, B + 4);
            break;
        }
        default:
            // Copies need at least 17 bytes. From is at most size - 9 and each push grows Data by
            // one, so Data[From + i] always exists; a copy may overlap the bytes it appends.
            if (Data.size() > 16) {
                const size_t From = Random() % (Data.size() - 8);
                const size_t Count = 4 + Random() % 40;
                for (size_t i = 0; i < Count; ++i) {
                    Data.push_back(Data[From + i]);
                }
            }
        }
    }
    // The last append can pass Size by up to 43 bytes, so the result is cut back to exactly Size.
    Data.resize(Size);
    return Data;
}

// Values narrows the alphabet: with Values = 4 every byte is 0, 1, 2 or 3.
Bytes RandomData(size_t Size, uint32_t Seed, uint32_t Values = 256)
{
    std::mt19937 Random(Seed);
    Bytes Data(Size);
    for (uint8_t& B : Data) {
        B = uint8_t(Random() % Values);
    }
    return Data;
}

// One test section: its bytes and the cumulative ends of its three runs.
struct Section {
    const char* Name;
    Bytes Data;
    uint32_t Stops[3];
};

std::vector<Section> Sections()
{
    std::vector<Section> Result;
    const Bytes Mixed = MixedData(200000, 7);
    Result.push_back({"mixed, three parts", Mixed, {80000, 150000, 200000}});
    // Equal first and second stops leave the 16-bit run empty.
    Result.push_back({"empty middle part", MixedData(30000, 8), {12000, 12000, 30000}});
    // Stops {0, 5000, 5000} put all bytes in the 16-bit run and leave the others empty.
    Result.push_back({"16-bit run only", MixedData(5000, 9), {0, 5000, 5000}});
    Result.push_back({"empty section", Bytes(), {0, 0, 0}});
    Result.push_back({"one byte", Text("Z"), {0, 0, 1}});
    Result.push_back({"random bytes", RandomData(70000, 10), {30000, 50000, 70000}});
    Result.push_back({"one byte repeated", Bytes(100000, 0x5A), {40000, 70000, 100000}});
    Result.push_back({"four values", RandomData(60000, 11, 4), {20000, 40000, 60000}});
    return Result;
}

} // namespace

TEST(QuillDecodeRoundTrip, GreedySectionsBothKindsBothByteOrders)
{
    for (const Section& S : Sections()) {
        // Eight sections, two kinds and two byte orders give 32 encode and decode round trips.
        for (int32_t Kind : {DecompressKindQuill0, DecompressKindQuill1}) {
            for (bool Reversed : {false, true}) {
                Bytes Stream;
                ASSERT_TRUE(CompressData(Kind, Reversed, S.Stops[0], S.Stops[1], S.Stops[2], S.Data.data(), Stream))
                    << S.Name;
                Bytes Out;
                ASSERT_TRUE(DecodeSection(Kind, Reversed, Stream, S.Stops, Out))
                    << S.Name << " kind " << Kind << " reversed " << Reversed;
                EXPECT_TRUE(Out == S.Data) << S.Name << " kind " << Kind << " reversed " << Reversed;
            }
        }
    }
}

// The token loops built for any CPU and for x86-64-v3 ones decode every stream alike, damaged
// ones included (where this CPU has no x86-64-v3 loop, both runs take the same one).
TEST(QuillDecodeRoundTrip, BothTokenLoopsDecodeAlike)
{
    // The destructor turns the wide loops back on even when an ASSERT returns early, so later
    // tests keep the default.
    struct wide_loops_restored {
        ~wide_loops_restored() { AllowQuillWideLoops(true); }
    } Restore;
    std::mt19937 Random(61);
    for (const Section& S : Sections()) {
        for (int32_t Kind : {DecompressKindQuill0, DecompressKindQuill1}) {
            Bytes Stream;
            ASSERT_TRUE(CompressData(Kind, false, S.Stops[0], S.Stops[1], S.Stops[2], S.Data.data(), Stream));
            for (int Damage = 0; Damage < 4; ++Damage) {
                Bytes Damaged = Stream;
                // Damage d flips 3 * d random bits, so passes flip 0, 3, 6 and 9 bits; the empty
                // check keeps the modulo from dividing by zero on the empty section.
                for (int i = 0; Damage > 0 && i < Damage * 3 && !Damaged.empty(); ++i) {
                    Damaged[Random() % Damaged.size()] ^= uint8_t(1u << (Random() % 8));
                }
                Bytes Out[2];
                // Indexed by Wide: slot 0 holds the portable loop's result, slot 1 the wide
                // loop's.
                bool Decoded[2];
                for (bool Wide : {false, true}) {
                    AllowQuillWideLoops(Wide);
                    Decoded[Wide] = DecodeSection(Kind, false, Damaged, S.Stops, Out[Wide]);
                }
                // Results and outputs must agree even on failure, since the prefilled output
                // exposes partial writes.
                EXPECT_EQ(Decoded[0], Decoded[1]) << S.Name << " kind " << Kind << " damage " << Damage;
                EXPECT_TRUE(Out[0] == Out[1]) << S.Name << " kind " << Kind << " damage " << Damage;
                // Only the undamaged stream is required to decode to the original bytes.
                if (Damage == 0) {
                    EXPECT_TRUE(Decoded[1] && Out[1] == S.Data) << S.Name << " kind " << Kind;
                }
            }
        }
    }
}

TEST(QuillDecodeRoundTrip, ChunkForm)
{
    const Bytes Data = MixedData(40000, 21);
    for (int32_t Kind : {DecompressKindQuill0, DecompressKindQuill1}) {
        for (bool Reversed : {false, true}) {
            Bytes Stream;
            // The chunk form takes only the total size, with no run stops.
            ASSERT_TRUE(CompressDataChunk(Kind, Reversed, uint32_t(Data.size()), Data.data(), Stream));
            Bytes Out;
            ASSERT_TRUE(DecodeChunk(Kind, Reversed, Stream, uint32_t(Data.size()), Out)) << Kind << Reversed;
            EXPECT_TRUE(Out == Data) << Kind << Reversed;
        }
    }
}

// A byte-reversed Quill1 stream differs from the little-endian one only in
// its headers.
TEST(QuillDecodeRoundTrip, ReversedQuill1StreamsShareTheBitStream)
{
    const Bytes Data = MixedData(20000, 31);
    Bytes Little;
    Bytes Big;
    ASSERT_TRUE(CompressData(DecompressKindQuill1, false, 5000, 9000, 20000, Data.data(), Little));
    ASSERT_TRUE(CompressData(DecompressKindQuill1, true, 5000, 9000, 20000, Data.data(), Big));
    // Both byte orders must give streams of equal length before their bytes are compared.
    ASSERT_EQ(Little.size(), Big.size());
    // Three part headers of three 4-byte words each take the first 36 bytes; everything after them
    // must match.
    EXPECT_TRUE(std::equal(Little.begin() + 36, Little.end(), Big.begin() + 36));
    // The headers' words are stored in the other byte order, so their bytes must differ.
    EXPECT_FALSE(std::equal(Little.begin(), Little.begin() + 36, Big.begin()));
}

// Planned tokens: every length token, distances across the low, mid and high
// parts (1024 and beyond), and the window's far end.
TEST(QuillDecodeRoundTrip, PlannedTokensReachEveryLengthAndFarDistances)
{
    const uint32_t Size = 300000;
    const Bytes Data = [&] {
        Bytes D = RandomData(Size, 41);
        // Repeat earlier stretches at the distances the plan uses below.
        return D;
    }();

    for (int32_t Kind : {DecompressKindQuill0, DecompressKindQuill1}) {
        quill_part_header Header =
            Kind == DecompressKindQuill1 ? DefaultQuill1PartHeader() : DefaultQuill0PartHeader();
        // The window size bounds how far back a planned match may reach.
        const uint32_t Window = Header.WindowSize;
        std::vector<quill_token> Tokens;
        Bytes Source;
        std::mt19937 Random(43);
        // Literals first, so that far distances are in reach.
        const uint32_t Lead = std::min<uint32_t>(Window + 600, 200000);
        for (uint32_t i = 0; i < Lead; ++i) {
            Source.push_back(Data[i]);
            Tokens.push_back({1, 0});
        }
        const uint32_t Lengths[] = {2, 3, 4, 5, 17, 33, 60, 61, 128, 192, 256, 512};
        const uint32_t Distances[] = {1, 2, 3, 4, 5, 7, 8, 1023, 1024, 1025, 2048, 4095, 4096, 65535, Window};
        for (uint32_t Length : Lengths) {
            for (uint32_t Distance : Distances) {
                // Distances longer than the bytes written so far, or than the window, cannot be
                // encoded and are skipped.
                if (Distance > Source.size() || Distance > Window) {
                    continue;
                }
                for (uint32_t i = 0; i < Length; ++i) {
                    // Copying one byte at a time handles overlap: distance 1 with length 4 repeats
                    // the last byte four times.
                    Source.push_back(Source[Source.size() - Distance]);
                }
                Tokens.push_back({Length, Distance});
                // A random literal after each match keeps two planned matches from being adjacent.
                Source.push_back(uint8_t(Random()));
                Tokens.push_back({1, 0});
            }
        }
        const uint32_t Total = uint32_t(Source.size());
        // All bytes go in the 8-bit run; the two empty runs get empty token lists.
        const uint32_t Stops[3] = {0, 0, Total};
        const std::vector<quill_token> None;
        const quill_part_plan Plans[3] = {{Header, &None, false}, {Header, &None, false}, {Header, &Tokens, false}};
        Bytes Stream;
        std::string Error;
        // QuillEncodeParts writes exactly the planned tokens, so the decoder must handle every
        // length and distance listed above.
        ASSERT_TRUE(QuillEncodeParts(Kind, false, Source.data(), Stops, 3, Plans, Stream, &Error)) << Error;
        Bytes Out;
        ASSERT_TRUE(DecodeSection(Kind, false, Stream, Stops, Out)) << Kind;
        EXPECT_TRUE(Out == Source) << Kind;
    }
}

// Small symbol limits: full models switch their escape off, rescales free
// slots that were used once, and a later new value takes a freed slot.
TEST(QuillDecodeRoundTrip, SmallSymbolLimitsFillAndFreeSlots)
{
    // Context-free layout: one value once, then three values for a long time
    // (several rescales), then a fourth new value.
    Bytes Data;
    // Data is four 'a' bytes, 120000 bytes drawn from 'b', 'c' and 'd', then 40 'z' bytes.
    for (int i = 0; i < 4; ++i) {
        Data.push_back('a');
    }
    std::mt19937 Random(51);
    for (int i = 0; i < 120000; ++i) {
        Data.push_back(uint8_t('b' + Random() % 3));
    }
    for (int i = 0; i < 40; ++i) {
        Data.push_back('z');
    }
    for (int32_t Kind : {DecompressKindQuill0, DecompressKindQuill1}) {
        quill_part_header Header =
            Kind == DecompressKindQuill1 ? DefaultQuill1PartHeader() : DefaultQuill0PartHeader();
        // A literal limit of 4 fills after 'a', 'b', 'c' and 'd', so 'z' needs a slot that was
        // freed.
        Header.LiteralSymbolLimit = 4;
        Header.LengthSymbolLimit[0] = 2;
        // No token list is given here and the flag is set, unlike the planned plans in the
        // previous test.
        const quill_part_plan Plan = {Header, nullptr, true};
        const quill_part_plan Plans[3] = {Plan, Plan, Plan};
        const uint32_t Stops[3] = {0, 0, uint32_t(Data.size())};
        Bytes Stream;
        std::string Error;
        ASSERT_TRUE(QuillEncodeParts(Kind, false, Data.data(), Stops, 3, Plans, Stream, &Error))
            << Kind << ": " << Error;
        Bytes Out;
        ASSERT_TRUE(DecodeSection(Kind, false, Stream, Stops, Out)) << Kind;
        EXPECT_TRUE(Out == Data) << Kind;
    }
}
