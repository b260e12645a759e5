// The section writer's bytes depend on the input alone (not on what was written before on the
// thread or on another thread at the time) and stay the bytes it has always written; the
// Quill1 decoder's work block follows the section's size.

#include "Varrow/VarrowCompress.h"
#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowFileLayout.h"
#include "VarrowQuill1Lz.h"
#include "VarrowQuillHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

namespace writer_output_test {

using Bytes = std::vector<uint8_t>;

// Bytes from a small alphabet with copies from near and far back (far ones pass the Quill0
// window and reach many Quill1 mid-distance models).
Bytes Repeating(size_t Size, uint32_t Seed)
{
    std::mt19937 Random(Seed);
    const uint32_t Alphabet = 2 + Random() % 200;
    Bytes Data(Size);
    for (size_t i = 0; i < Size; ++i) {
        if (i > 16 && Random() % 3 == 0) {
            const size_t Back = 1 + Random() % std::min<size_t>(i, (Seed & 1) ? 300000 : 3000);
            Data[i] = Data[i - Back];
        } else {
            Data[i] = uint8_t(Random() % Alphabet);
        }
    }
    return Data;
}

struct written {
    int32_t Kind;
    bool Reversed;
    bool Chunk;
};

const written Forms[] = {
    {varrow::Quill0Compression, false, false}, {varrow::Quill0Compression, true, false},
    {varrow::Quill0Compression, false, true},  {varrow::Quill0Compression, true, true},
    {varrow::Quill1Compression, false, false}, {varrow::Quill1Compression, true, false},
    {varrow::Quill1Compression, false, true},  {varrow::Quill1Compression, true, true},
};

Bytes Write(const written& Form, const Bytes& Data)
{
    const uint32_t Size = uint32_t(Data.size());
    Bytes Out;
    const bool Ok = Form.Chunk ? varrow::CompressDataChunk(Form.Kind, Form.Reversed, Size, Data.data(), Out)
                               : varrow::CompressData(Form.Kind, Form.Reversed, Size / 4, Size / 2, Size,
                                                      Data.data(), Out);
    EXPECT_TRUE(Ok);
    return Out;
}

// Every form of every input, one after the other.
std::vector<Bytes> WriteAll(const std::vector<Bytes>& Inputs)
{
    std::vector<Bytes> Out;
    for (const Bytes& Data : Inputs)
        for (const written& Form : Forms) Out.push_back(Write(Form, Data));
    return Out;
}

uint64_t Fnv(const Bytes& Data)
{
    uint64_t H = 1469598103934665603ull;
    for (uint8_t B : Data) {
        H ^= B;
        H *= 1099511628211ull;
    }
    return H ^ Data.size();
}

std::vector<Bytes> Inputs()
{
    return {Repeating(0, 1), Repeating(700, 2), Repeating(40000, 3), Repeating(90000, 4), Repeating(400000, 5)};
}

} // namespace writer_output_test

using namespace writer_output_test;

TEST(QuillWriterThreads, SameBytesWhateverRanBeforeOrBeside)
{
    const std::vector<Bytes> In = Inputs();
    // On a thread of its own, the first writer there.
    std::vector<Bytes> Fresh;
    std::thread([&] { Fresh = WriteAll(In); }).join();

    // Here, after other data (larger and smaller) was written on this thread.
    Write(Forms[6], Repeating(200000, 9));
    Write(Forms[1], Repeating(100, 10));
    EXPECT_EQ(WriteAll(In), Fresh);

    // Two threads writing at once, the inputs in opposite orders.
    const std::vector<Bytes> Reversed(In.rbegin(), In.rend());
    std::vector<Bytes> A, B;
    std::thread First([&] { A = WriteAll(In); });
    std::thread Second([&] { B = WriteAll(Reversed); });
    First.join();
    Second.join();
    EXPECT_EQ(A, Fresh);
    for (size_t i = 0; i < In.size(); ++i)
        for (size_t f = 0; f < std::size(Forms); ++f)
            EXPECT_EQ(B[(In.size() - 1 - i) * std::size(Forms) + f], Fresh[i * std::size(Forms) + f])
                << "input " << i << " form " << f;
}

TEST(QuillWriterOutput, BytesAsAlwaysWritten)
{
    // Hashes of the writer's output for the inputs above in the eight forms: files written
    // before stay byte for byte what the writer writes now.
    const uint64_t Expected[][8] = {
        {0xe537da4497193da7ull, 0xd51bfb5480f25f6full, 0x0ae7f29898de5ae3ull, 0xecf6cd365b9f923bull,
         0x9c172905593f1d13ull, 0x6ee437f4c0440cadull, 0x30d701aeb74c1da7ull, 0x925b6fd44285bb69ull},
        {0x5805b66d6210867dull, 0x367512aa5f60ffd1ull, 0xf4d8d1d098713e28ull, 0xd65cae891518d04eull,
         0xb9732e938bec22adull, 0x6ba2b891d7dbe9cbull, 0x92127de380a64863ull, 0xf011a83ae31ef375ull},
        {0x41d5f358f0764b88ull, 0x4098e75253b66aaaull, 0xa66948cb13e104fbull, 0x1e7913b99ba7f67full,
         0x170f9a4d23110045ull, 0xe0293ef4e4c0702bull, 0x86784ea51dee06e8ull, 0x833249e4d31bcc36ull},
        {0x1e7632d8d17fe3feull, 0x99737c1dcc672558ull, 0x5b4bfc0abd8b1682ull, 0x23a91973c516bfe8ull,
         0x7c15e281922c949dull, 0x9a6d8b7bba4bf4bfull, 0xada27db33fc7e23aull, 0xd74f13d9fc51a9c0ull},
        {0x77c3caf017732dcdull, 0x3e76c8f39214bba5ull, 0x6541a98a27344b58ull, 0xff7e70cf7030f7eeull,
         0xa8ea88447740f487ull, 0x6c16db0e076a8fddull, 0x44f0e2273341bee0ull, 0x6a825deb038f88f2ull},
    };
    const std::vector<Bytes> In = Inputs();
    const std::vector<Bytes> Out = WriteAll(In);
    ASSERT_EQ(std::size(Expected), In.size());
    for (size_t i = 0; i < In.size(); ++i)
        for (size_t f = 0; f < std::size(Forms); ++f)
            EXPECT_EQ(Fnv(Out[i * std::size(Forms) + f]), Expected[i][f])
                << "input " << i << " form " << f << std::hex << ": 0x" << Fnv(Out[i * std::size(Forms) + f]);
}

namespace writer_output_test {
size_t LargestBlock = 0;
varrow::allocate_callback Previous = nullptr;
void* Recording(const char* File, int32_t Line, int32_t Alignment, size_t Size)
{
    LargestBlock = std::max(LargestBlock, Size);
    return Previous(File, Line, Alignment, Size);
}
} // namespace writer_output_test

TEST(QuillWriterOutput, Quill1WorkBlockFollowsTheSectionSize)
{
    // A match from the farthest byte back at each size: the part needs the mid-distance model of
    // its farthest distance and no further one.
    uint32_t Words[3];
    varrow::GetQuillPartHeaderWords(varrow::Quill1Compression, varrow::DefaultQuill1PartHeader(), Words);
    const size_t Whole = varrow::LZ_decompress_alloc_size_from_header(Words);
    size_t Last = 0;
    for (uint32_t Size : {20u, 1030u, 2060u, 3100u, 9000u, 70000u, 300000u}) {
        Bytes Data = Repeating(Size - 8, Size);
        const Bytes First(Data.begin(), Data.begin() + 8);
        Data.insert(Data.end(), First.begin(), First.end());
        Bytes Stream;
        ASSERT_TRUE(varrow::CompressDataChunk(varrow::Quill1Compression, false, Size, Data.data(), Stream));
        Stream.resize(Stream.size() + 4);
        Bytes Out(Size);

        LargestBlock = 0;
        Previous = varrow::AllocateCallback;
        varrow::AllocateCallback = Recording;
        const bool Ok = varrow::DecompressDataChunk(varrow::Quill1Compression, false, int32_t(Stream.size() - 4),
                                                    Stream.data(), int32_t(Size), Out.data());
        varrow::AllocateCallback = Previous;
        ASSERT_TRUE(Ok) << Size;
        EXPECT_EQ(Out, Data) << Size;
        EXPECT_GE(LargestBlock, Last) << Size;
        EXPECT_LE(LargestBlock, Whole) << Size;
        if (Size < 0x3FFFF) {
            EXPECT_LT(LargestBlock, Whole) << Size;
        }
        Last = LargestBlock;
    }
}
