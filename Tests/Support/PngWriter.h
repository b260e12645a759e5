/*
 * Writes test PNG files from a PngSpec through libpng, and builds RGB and RGBA specs filled with a
 * simple gradient. A caller fills a spec by hand for palette, grey, 16-bit or interlaced cases, or
 * gets one from rgbSpec or rgbaSpec. It then passes the spec to writePngFixture, which writes the
 * header, the optional palette and transparency chunks, every row and the end chunk, in that
 * order.
 */
#ifndef TESTS_IMAGES_PNGWRITER_H
#define TESTS_IMAGES_PNGWRITER_H

// Writes PNG fixtures of any colour type with libpng, independently of Texture.

#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

namespace ImageTest {

struct PngSpec {
    int width = 2;
    int height = 2;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // Written as a PLTE chunk only when non-empty.
    std::vector<png_color> palette;
    // Passed to png_set_tRNS without a trans_color, and written only when non-empty.
    std::vector<png_byte> transparency;
    // Rows of packed samples as the file holds them (big-endian for 16 bits).
    std::vector<std::vector<png_byte>> rows;
};

inline bool writePngFixture(const std::string& path, const PngSpec& spec)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a spec libpng refuses gives false, with the
    // structs and file released, rather than an abort.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    }
    if (!spec.transparency.empty()) {
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // png_write_image reads spec.height of these pointers, so rows must hold at least that many,
    // each with one row's packed bytes.
    for (auto& r : spec.rows) {
        rows.push_back(const_cast<png_bytep>(r.data()));
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

// An RGBA 8-bit image whose pixel (x, y) is (x * 40, y * 40, 200, alpha).
inline PngSpec rgbaSpec(int w, int h, int alpha = 255)
{
    PngSpec s;
    s.width = w;
    s.height = h;
    s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < h; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < w; ++x) {
            // png_byte keeps the low eight bits, so x = 7 gives 280, which is stored as 24.
            row.insert(row.end(), {png_byte(x * 40), png_byte(y * 40), 200, png_byte(alpha)});
        }
        s.rows.push_back(row);
    }
    return s;
}

// An RGB 8-bit image whose pixel (x, y) is (x * 40, y * 40, 200).
inline PngSpec rgbSpec(int w, int h)
{
    PngSpec s;
    s.width = w;
    s.height = h;
    s.colorType = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < h; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < w; ++x) {
            row.insert(row.end(), {png_byte(x * 40), png_byte(y * 40), 200});
        }
        s.rows.push_back(row);
    }
    return s;
}

} // namespace ImageTest

#endif
