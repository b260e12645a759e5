/*
 * Builds ".tex" sprite-sheet directory bytes by chaining calls. A name is one length byte followed
 * by its characters, and every integer is four bytes, least significant first. A sheet is a name
 * and an entry count; an entry is a name, flags and six 16.16 values. Nothing checks that a
 * sheet's count matches the entries that follow, so tests can write short or absurd counts.
 */
#ifndef TESTS_IMAGES_TEXWRITER_H
#define TESTS_IMAGES_TEXWRITER_H

// Builds ".tex" sprite-sheet directory files byte by byte.

#include <cstdint>
#include <string>
#include <vector>

namespace ImageTest {

class TexBytes {
public:
    std::vector<unsigned char> bytes;

    TexBytes& name(const std::string& s)
    {
        bytes.push_back(static_cast<unsigned char>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    TexBytes& i32(int32_t v)
    {
        // Goes through uint32_t so negative values keep their two's-complement bytes; -1 gives
        // four 0xFF bytes.
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
        }
        return *this;
    }
    TexBytes& sheet(const std::string& texture, int32_t count) { return name(texture).i32(count); }
    // Coordinates in whole pixels.
    TexBytes& entry(const std::string& sprite, int32_t flags, int x0, int x1, int y0, int y1, int offsetX = 0,
                    int offsetY = 0)
    {
        // The order is x0, x1, y0, y1, then the offsets. Pixels are multiplied by 65536 into
        // 16.16, so an entry with a five-letter name takes 1 + 5 + 28 = 34 bytes.
        return name(sprite)
            .i32(flags)
            .i32(x0 * 65536)
            .i32(x1 * 65536)
            .i32(y0 * 65536)
            .i32(y1 * 65536)
            .i32(offsetX * 65536)
            .i32(offsetY * 65536);
    }
};

} // namespace ImageTest

#endif
