// The decoder pieces outside the section decoders agree with the decoders on encoded streams.

#include "Varrow/VarrowCompress.h"
#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFileLayout.h"
#include "VarrowQuill0Lz.h"
#include "VarrowQuill1Lz.h"
#include "VarrowQuillHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace varrow;

namespace {

using Bytes = std::vector<uint8_t>;

// Two draws in three append one of seven words and the third appends a random byte, giving repeats
// for the LZ stage with noise between them. The same seed gives the same bytes, and the last word
// is cut off at Size.
Bytes MixedData(size_t Size, uint32_t Seed)
{
    std::mt19937 Random(Seed);
    static const char* Words[] = {"bone", "track", "curve", "knot", "pose", "mesh", "vertex"};
    Bytes Data;
    while (Data.size() < Size) {
        if (Random() % 3) {
            for (const char* C = Words[Random() % 7]; *C && Data.size() < Size; ++C) Data.push_back(uint8_t(*C));
        } else {
            Data.push_back(uint8_t(Random()));
        }
    }
    return Data;
}

struct chunk_stream {
    Bytes Data;
    Bytes Stream; // header words then coded tokens, with 4 spare bytes
    // The stream's first three 32-bit words, copied before the padding is added.
    uint32_t Words[3];
};

chunk_stream Quill1Chunk(size_t Size, uint32_t Seed)
{
    chunk_stream C;
    C.Data = MixedData(Size, Seed);
    EXPECT_TRUE(CompressDataChunk(Quill1Compression, false, uint32_t(C.Data.size()), C.Data.data(), C.Stream));
    // The 12 bytes are the three header words read by ReadHeader and the size helpers.
    std::memcpy(C.Words, C.Stream.data(), 12);
    // Adds four zero bytes after the coded tokens. The chunk decode below is given the size
    // without them, while the range decoder's end includes them.
    C.Stream.resize(C.Stream.size() + 4, 0);
    return C;
}

} // namespace

TEST(QuillHelpers, SizeOnlyDecodeWalksTheSameTokensAsTheDecoder)
{
    for (uint32_t Seed : {1u, 2u, 3u}) {
        chunk_stream C = Quill1Chunk(20000 + Seed * 777, Seed);
        Bytes Out(C.Data.size());
        // A copy is decoded, so C.Stream stays as compressed for the walk below.
        Bytes Staging = C.Stream;
        ASSERT_TRUE(DecompressDataChunk(DecompressKindQuill1, false, int32_t(C.Stream.size() - 4), Staging.data(),
                                        int32_t(Out.size()), Out.data()));
        ASSERT_EQ(Out, C.Data);

        const Quill1Lz::Header H = Quill1Lz::ReadHeader(C.Words);
        const uint32_t Size = LZ_decompress_alloc_size_from_header(C.Words);
        // The allocation size is the object followed by its 16-bit storage words, at two bytes
        // each.
        ASSERT_EQ(Size, sizeof(Quill1Lz) + Quill1Lz::StorageWords(H) * 2);
        // uint64_t elements give 8-byte alignment, and Size / 8 + 1 covers a Size that is not a
        // multiple of 8.
        std::unique_ptr<uint64_t[]> Block(new uint64_t[Size / 8 + 1]);
        // Built with placement new, so it is destroyed explicitly at the end; the unique_ptr only
        // frees the block.
        Quill1Lz* Lz = new (Block.get()) Quill1Lz;
        // The model storage starts right after the object, as the allocation size assumes.
        Lz->Open(H, reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(Block.get()) + sizeof(Quill1Lz)));
        Quill1RangeDecoder Decoder;
        // The range decoder reads from after the 12-byte header up to the padded end.
        Decoder.Start(C.Stream.data() + 12, C.Stream.data() + C.Stream.size());
        uint64_t Total = 0;
        uint32_t Tokens = 0;
        // Each size-only call decodes one token and returns the byte count it stands for without
        // writing the bytes. A zero would loop forever, hence the assert.
        while (Total < C.Data.size()) {
            const uint32_t Count = LZ_decompress_sizeonly(*Lz, Decoder);
            ASSERT_GT(Count, 0u) << "token " << Tokens;
            Total += Count;
            ++Tokens;
        }
        EXPECT_EQ(Total, C.Data.size());
        // The decoder's position has advanced by exactly the bytes counted.
        EXPECT_EQ(Lz->PartPosition, C.Data.size());
        EXPECT_EQ(ArithBitsStartPtr(Decoder), C.Stream.data() + 12);
        EXPECT_EQ(ArithBitsSize(Decoder), 8 * ArithBitsSizeBytes(Decoder));
        // The coded bits end within the stream after the header.
        EXPECT_LE(ArithBitsSizeBytes(Decoder), C.Stream.size() - 12);
        Lz->~Quill1Lz();
    }
}

TEST(QuillHelpers, ExplicitOpenMatchesTheHeaderOpen)
{
    // An explicit open is the header open of the matching header: same models, same storage size.
    const Quill1Lz::Header H = Quill1HeaderForParameters(255, 256, 0x3FFFF);
    EXPECT_EQ(H.LiteralValueCount, 256u);
    // 0x3FFFF / 1024 = 255, plus 1 gives 256, which is also High.SymbolLimit below.
    EXPECT_EQ(H.HighDistanceSymbolLimit, 0x3FFFFu / 1024 + 1);
    EXPECT_EQ(LZ_decompress_alloc_size(255, 256, 0x3FFFF), sizeof(Quill1Lz) + Quill1Lz::StorageWords(H) * 2);
    std::vector<uint16_t> Storage(Quill1Lz::StorageWords(H));
    std::unique_ptr<Quill1Lz> Lz(new Quill1Lz);
    // Storage is sized from the same header, so the open fits in it.
    ASSERT_TRUE(LZ_decompress_open(*Lz, 255, 256, 0x3FFFF, Storage.data()));
    EXPECT_EQ(Lz->Literal[0].SymbolLimit, 256u);
    EXPECT_EQ(Lz->Length[64].SymbolLimit, 65u);
    EXPECT_EQ(Lz->Low.SymbolLimit, 4u);
    EXPECT_EQ(Lz->Mid[0].SymbolLimit, 256u);
    EXPECT_EQ(Lz->High.SymbolLimit, 256u);
    EXPECT_EQ(Lz->Literal[0].RescaleLimit, 8160u); // value limit 255
    // Limits beyond the decoder are refused.
    EXPECT_FALSE(LZ_decompress_open(*Lz, 255, 257, 16, Storage.data()));
    EXPECT_EQ(LZ_decompress_alloc_size(255, 256, 0x40000), 0u);

    const Quill0Lz::Header H0 = Quill0HeaderForParameters(256, 256, 65536);
    EXPECT_EQ(H0.HighDistanceSymbolLimit, 16385u);
    EXPECT_EQ(Quill0LZ_decompress_alloc_size(256, 256, 65536), sizeof(Quill0Lz) + Quill0Lz::StorageWords(H0) * 2);
    std::vector<uint16_t> Storage0(Quill0Lz::StorageWords(H0));
    std::unique_ptr<Quill0Lz> Lz0(new Quill0Lz);
    ASSERT_TRUE(Quill0LZ_decompress_open(*Lz0, 256, 256, 65536, Storage0.data()));
    EXPECT_EQ(Lz0->High.SymbolLimit, 16385u);
    EXPECT_EQ(Lz0->LowCount, 4u);
    uint32_t Words0[3];
    // The default Quill0 part header as its three words, for the from-header size.
    GetQuillPartHeaderWords(Quill0Compression, DefaultQuill0PartHeader(), Words0);
    EXPECT_EQ(Quill0LZ_decompress_alloc_size_from_header(Words0),
              sizeof(Quill0Lz) + Quill0Lz::StorageWords(Quill0Lz::ReadHeader(Words0)) * 2);

    EXPECT_EQ(Arith_decompress_alloc_size(64), sizeof(Quill1Model) + Quill1Model::StorageWords(64) * 2);
    EXPECT_EQ(Arith_estimated_compressed_size(), 0u);
}

TEST(QuillHelpers, RawBitOperationsAgreeWithTheDecodingSteps)
{
    chunk_stream C = Quill1Chunk(4000, 9);
    const uint8_t* Begin = C.Stream.data() + 12;
    const uint8_t* End = C.Stream.data() + C.Stream.size();
    // Two decoders read the same bytes, with each step done one way on A and the other way on B;
    // they must stay in the same state.
    Quill1RangeDecoder A, B;
    A.Start(Begin, End);
    B.Start(Begin, End);
    for (int i = 0; i < 500; ++i) {
        // A fair bit two ways.
        ASSERT_EQ(ArithBitsGetBit(A), B.GetBitsValue(1, 2)) << i;
        ASSERT_EQ(A.Code, B.Code);
        ASSERT_EQ(A.Range, B.Range);
        // A power-of-two total two ways.
        const uint32_t F = ArithBitsGet(A, 0x4000);
        ASSERT_EQ(F, B.GetBits(14, 0x4000));
        ASSERT_EQ(A.Help, B.Help);
        // Both remove the same one-wide symbol, so they stay in step for the next round.
        A.Remove(F, 1, 0x4000);
        B.Remove(F, 1, 0x4000);
    }
    // The raw split keeps Code below the new Range and returns the quotient.
    const uint32_t Range = A.Range, Code = A.Code;
    const uint32_t V = ArithBitsGetBitsValueRaw(A, 4);
    // The quotient checks are made only when Range exceeds 0x800000.
    if (Range > 0x800000u) {
        EXPECT_EQ(V, Code / (Range >> 4));
        EXPECT_EQ(A.Range, Range >> 4);
        EXPECT_EQ(A.Code, Code % (Range >> 4));
    }
    // Code stays below Range whether or not the branch ran.
    EXPECT_LT(A.Code, A.Range);
    EXPECT_FALSE(A.Failed());
}
