// Feeds arbitrary bytes to the PNG reader through a file, as the texture manager does.

#include "FuzzScratch.h"

#include <Tolvane/Scene/Texture.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

std::string scratchPath()
{
    return FuzzScratch::folder() + "image.png";
}

uint32_t bigEndian(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Headers claiming huge images only make the fuzzer allocate; the reader's size
    // checks are covered by the tests.  The first chunk is the header (IHDR): its
    // length, its type, then the width and the height.
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool hasSignature = size >= 8 && std::memcmp(data, signature, 8) == 0;
    const size_t header = hasSignature ? 8 : 0;
    if (size >= header + 16 && std::memcmp(data + header + 4, "IHDR", 4) == 0 &&
        uint64_t(bigEndian(data + header + 8)) * bigEndian(data + header + 12) > (1u << 22)) {
        return -1;
    }
    const std::string path = scratchPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return 0;
    }
    // Inputs without the signature get it in front, so that the mutations reach
    // the chunks; files that are not PNGs at all are covered by the tests.
    if (!hasSignature) {
        std::fwrite(signature, 1, 8, f);
    }
    // Correct every whole chunk's checksum, so that mutations reach the decoder
    // instead of stopping at the CRC test.
    std::vector<uint8_t> bytes(data, data + size);
    size_t at = header;
    while (at + 12 <= bytes.size()) {
        const uint64_t length = bigEndian(&bytes[at]);
        if (at + 12 + length > bytes.size()) {
            break;
        }
        const uint32_t crc = static_cast<uint32_t>(crc32(0, &bytes[at + 4], static_cast<uInt>(4 + length)));
        uint8_t* out = &bytes[at + 8 + length];
        out[0] = uint8_t(crc >> 24);
        out[1] = uint8_t(crc >> 16);
        out[2] = uint8_t(crc >> 8);
        out[3] = uint8_t(crc);
        at += 12 + length;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    std::unique_ptr<Tolvane::Texture> raw(Tolvane::Texture::loadPng(path));
    if (raw && raw->getWidth() > 0 && raw->getHeight() > 0) {
        raw->getPixel(raw->getWidth() - 1, raw->getHeight() - 1);
    }
    Tolvane::TexturePtr converted = Tolvane::Texture::fromFile(path);
    if (converted && converted->getWidth() > 0 && converted->getHeight() > 0) {
        converted->copy(1, 1, 3, 3);
    }
    std::remove(path.c_str());
    return 0;
}
