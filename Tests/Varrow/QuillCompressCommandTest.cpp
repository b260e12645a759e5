// The quillcompress command writes chunk streams the chunk decoder expands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Varrow/VarrowDecompress.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(QuillCompressCommand, WritesDecodableChunks)
{
    // The process id in the name keeps concurrent runs from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() / ("quillcompress_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Bytes input;
    // Small byte values where (i*7) % 251 < 40, and the letters a to e elsewhere, so the input
    // repeats.
    for (int i = 0; i < 20000; ++i) input.push_back(uint8_t((i * 7) % 251 < 40 ? i % 13 : 'a' + i % 5));
    {
        // Closing out at the end of this block writes the file out before the command reads it.
        std::ofstream out(dir / "in.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    }
    struct Case {
        const char* flags;
        int32_t kind;
        bool bigEndian;
    } cases[] = {{"-0", 1, false}, {"-1", 2, false}, {"-0 --big-endian", 1, true}, {"-1 --big-endian", 2, true}};
    for (const Case& c : cases) {
        const auto packed = dir / "out.q";
        const std::string command = std::string(QUILLCOMPRESS_PATH) + " " + c.flags + " " + (dir / "in.bin").string() +
                                    " " + packed.string() + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.flags;
        Bytes stored = ReadAll(packed);
        const int32_t size = int32_t(stored.size());
        // Four extra zero bytes follow the stream for the decoder to read past its end; size does
        // not count them.
        stored.resize(stored.size() + 4);
        Bytes out(input.size());
        ASSERT_TRUE(
            varrow::DecompressDataChunk(c.kind, c.bigEndian, size, stored.data(), int32_t(out.size()), out.data()))
            << c.flags;
        EXPECT_EQ(out, input) << c.flags;
    }
    // An unknown flag must make the command exit with a nonzero status.
    EXPECT_NE(std::system((std::string(QUILLCOMPRESS_PATH) + " -x 2> /dev/null").c_str()), 0);
    std::filesystem::remove_all(dir);
}
