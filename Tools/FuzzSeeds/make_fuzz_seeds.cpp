// make_fuzz_seeds OUT: writes the seed inputs of the fuzz targets, one folder per target
// (OUT/varrow_read, OUT/quill0_decode, OUT/quill1_decode, OUT/quill_roundtrip, OUT/png_read),
// with the project's own writers.  The sprite-sheet and character seeds are the sample title's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <png.h>
#include <sys/stat.h>

#include "Varrow/Varrow.h"
#include "Varrow/VarrowCompress.h"
#include "VarrowWriter/VarrowFixtures.h"
#include "VarrowWriter/VarrowWriter.h"

namespace {

bool failed = false;

void write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (!varrow_writer::WriteBytes(path, bytes)) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", path.c_str());
        failed = true;
    }
}

std::string folder(const std::string& out, const char* name)
{
    const std::string path = out + "/" + name;
    ::mkdir(path.c_str(), 0755);
    return path + "/";
}

// Model files: both fixtures in every file kind, stored plain and with each compressor.
void modelFiles(const std::string& dir)
{
    using namespace varrow_writer;
    const char* const compressions[] = {"plain", "quill0", "quill1"};
    for (fixture_kind fixture : {fixture_kind::Model, fixture_kind::Animation}) {
        for (file_kind kind : AllFileKinds) {
            for (uint32_t c = 0; c < 3; ++c) {
                writer_options base;
                base.SectionCompression.assign(varrow::StandardSectionCount, c);
                std::vector<uint8_t> bytes;
                std::string error;
                const std::string name = std::string(fixture == fixture_kind::Model ? "model-" : "animation-") +
                                         FileKindName(kind) + "-" + compressions[c];
                if (!WriteFixture(fixture, kind, bytes, &base, &error)) {
                    std::fprintf(stderr, "make_fuzz_seeds: %s: %s\n", name.c_str(), error.c_str());
                    failed = true;
                    continue;
                }
                write(dir + name, bytes);
            }
        }
    }
}

// A file of a foreign schema whose art-tool record holds its revision as a float:
// reading converts it to the built-in integer member.
void foreignFloatFiles(const std::string& dir)
{
    using namespace varrow;
    const data_type_definition ArtTool[] = {
        {StringMember, "FromArtToolName", nullptr, 0, {0, 0, 0}, 0},
        {Real32Member, "ArtToolMajorRevision", nullptr, 0, {0, 0, 0}, 0},
        {Real32Member, "ArtToolMinorRevision", nullptr, 0, {0, 0, 0}, 0},
        {Real16Member, "ArtToolPointerSize", nullptr, 0, {0, 0, 0}, 0},
        {EndMember, nullptr, nullptr, 0, {0, 0, 0}, 0}};
    const data_type_definition Root[] = {{ReferenceMember, "ArtToolInfo", ArtTool, 0, {0, 0, 0}, 0},
                                         {StringMember, "FromFileName", nullptr, 0, {0, 0, 0}, 0},
                                         {EndMember, nullptr, nullptr, 0, {0, 0, 0}, 0}};
#pragma pack(push, 1)
    struct art_tool {
        const char* Name;
        float Major;
        float Minor;
        uint16_t PointerSize;
    };
    struct root {
        art_tool* ArtTool;
        const char* FromFileName;
    };
#pragma pack(pop)
    const float values[][2] = {{2.7e20f, -2.7e20f},
                               {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()},
                               {2147483647.0f, -2147483648.0f}};
    int n = 0;
    for (const auto& value : values) {
        art_tool tool = {"tool", value[0], value[1], 0x7BFF};
        root record = {&tool, "foreign.mdl"};
        varrow_writer::writer_options options = varrow_writer::OptionsFor(varrow_writer::file_kind::ForeignSchema);
        std::vector<uint8_t> bytes;
        std::string error;
        if (!varrow_writer::WriteTree(Root, &record, options, bytes, &error)) {
            std::fprintf(stderr, "make_fuzz_seeds: foreign float file: %s\n", error.c_str());
            failed = true;
            return;
        }
        write(dir + "foreign-float-" + std::to_string(++n), bytes);
    }
}

// Data to code: text with repeats, a counting run, a model file's first bytes and zeros.
std::vector<std::vector<uint8_t>> quillSamples()
{
    std::vector<std::vector<uint8_t>> samples;
    // Text with repeats, a counting run and a model file's first bytes.
    const char* text = "the puppy fetches the ball, the puppy fetches the stick, the puppy sleeps. ";
    std::vector<uint8_t> words;
    for (int i = 0; i < 12; ++i) words.insert(words.end(), text, text + std::strlen(text));
    samples.push_back(words);
    std::vector<uint8_t> counting;
    for (int i = 0; i < 3000; ++i) counting.push_back(uint8_t(i * 7 + (i >> 5)));
    samples.push_back(counting);
    std::vector<uint8_t> model;
    if (varrow_writer::WriteFixture(varrow_writer::fixture_kind::Model, varrow_writer::file_kind::Little64, model)) {
        model.resize(std::min<size_t>(model.size(), 60000) & ~size_t(3));
        samples.push_back(model);
    }
    samples.push_back(std::vector<uint8_t>(64, 0));
    return samples;
}

// The fuzz target's Quill input: a flag byte (bit 0 byte-reversed, bit 1 chunk form),
// three 16-bit output stops, then the stream.
void quillStreams(int32_t kind, const std::string& dir)
{
    int n = 0;
    for (const std::vector<uint8_t>& data : quillSamples()) {
        const uint32_t size = uint32_t(data.size());
        for (bool reversed : {false, true}) {
            for (bool chunk : {false, true}) {
                uint32_t stops[3] = {size, size, size};
                std::vector<uint8_t> stream;
                bool ok;
                if (chunk) {
                    ok = varrow::CompressDataChunk(kind, reversed, size, data.data(), stream);
                } else {
                    // Half in 32-bit words, a quarter in 16-bit halves, the rest bytes.
                    stops[0] = (size / 2) & ~3u;
                    stops[1] = stops[0] + ((size / 4) & ~1u);
                    ok = varrow::CompressData(kind, reversed, stops[0], stops[1], size, data.data(), stream);
                }
                if (!ok) {
                    std::fprintf(stderr, "make_fuzz_seeds: Quill stream %d did not encode\n", n);
                    failed = true;
                    continue;
                }
                std::vector<uint8_t> input = {uint8_t((reversed ? 1 : 0) | (chunk ? 2 : 0))};
                for (uint32_t stop : stops) {
                    input.push_back(uint8_t(stop));
                    input.push_back(uint8_t(stop >> 8));
                }
                input.insert(input.end(), stream.begin(), stream.end());
                write(dir + "stream-" + std::to_string(++n), input);
            }
        }
    }
}

// The round-trip target's input: a flag byte (bit 0 Quill1, bit 1 byte-reversed, bit 2 chunk
// form), the 16-bit ends of the 32-bit and 16-bit runs, then the data.
void quillRoundTrips(const std::string& dir)
{
    int n = 0;
    for (const std::vector<uint8_t>& data : quillSamples()) {
        const uint32_t size = uint32_t(std::min<size_t>(data.size(), 0xFFFF));
        const uint32_t stop0 = (size / 2) & ~3u, stop1 = stop0 + ((size / 4) & ~1u);
        for (uint8_t flags = 0; flags < 8; ++flags) {
            std::vector<uint8_t> input(5 + size_t(size));
            const uint8_t head[5] = {flags, uint8_t(stop0), uint8_t(stop0 >> 8), uint8_t(stop1), uint8_t(stop1 >> 8)};
            std::copy(head, head + 5, input.begin());
            std::copy(data.begin(), data.begin() + size, input.begin() + 5);
            write(dir + "data-" + std::to_string(++n), input);
        }
    }
}

struct PngLayout {
    const char* name;
    int colourType;
    int bitDepth;
    bool interlaced;
    bool transparency;
};

bool writePng(FILE* file, const PngLayout& l)
{
    const int width = 13, height = 9;
    const int channels = l.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : l.colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const size_t rowBytes = (size_t(width) * channels * l.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(rowBytes));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        for (size_t x = 0; x < rowBytes; ++x) {
            rows[y][x] = png_byte(x * 11 + y * 29);
            if (l.colourType == PNG_COLOR_TYPE_PALETTE && l.bitDepth == 8) rows[y][x] &= 15; // 16 entries
        }
        pointers.push_back(rows[y].data());
    }
    png_color palette[16];
    png_byte alpha[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = {png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 5)};
        alpha[i] = png_byte(i * 17);
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, l.bitDepth, l.colourType,
                 l.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (l.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 1 << std::min(l.bitDepth, 4));
        if (l.transparency) png_set_tRNS(png, info, alpha, 16, nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// PNGs of every layout the reader meets: the colour types it takes and one it refuses,
// 16-bit channels, small bit depths, transparency, interlacing.
void pngFiles(const std::string& dir)
{
    const PngLayout layouts[] = {
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
        {"rgba16-interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false},
        {"palette8-trns", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
        {"palette1-interlaced", PNG_COLOR_TYPE_PALETTE, 1, true, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false},
    };
    for (const PngLayout& l : layouts) {
        const std::string path = dir + l.name + ".png";
        FILE* file = std::fopen(path.c_str(), "wb");
        const bool written = file != nullptr && writePng(file, l);
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", path.c_str());
            failed = true;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds OUT\n");
        return 2;
    }
    const std::string out = argv[1];
    ::mkdir(out.c_str(), 0755);
    modelFiles(folder(out, "varrow_read"));
    foreignFloatFiles(folder(out, "varrow_read"));
    quillStreams(varrow::Quill0Compression, folder(out, "quill0_decode"));
    quillStreams(varrow::Quill1Compression, folder(out, "quill1_decode"));
    quillRoundTrips(folder(out, "quill_roundtrip"));
    pngFiles(folder(out, "png_read"));
    return failed ? 1 : 0;
}
