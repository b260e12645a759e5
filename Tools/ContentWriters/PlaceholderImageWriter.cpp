#include "PlaceholderImageWriter.h"

#include "LabelFit.h"

#include <png.h>

#include <cctype>
#include <cstdio>

namespace ContentWriters {

namespace {

// 5x7 glyphs, one byte a column, bit 0 the top row.
struct Glyph {
    char c;
    uint8_t columns[5];
};

const Glyph GLYPHS[] = {
    {'0', {0x3E, 0x51, 0x49, 0x45, 0x3E}}, {'1', {0x00, 0x42, 0x7F, 0x40, 0x00}},
    {'2', {0x42, 0x61, 0x51, 0x49, 0x46}}, {'3', {0x21, 0x41, 0x45, 0x4B, 0x31}},
    {'4', {0x18, 0x14, 0x12, 0x7F, 0x10}}, {'5', {0x27, 0x45, 0x45, 0x45, 0x39}},
    {'6', {0x3C, 0x4A, 0x49, 0x49, 0x30}}, {'7', {0x01, 0x71, 0x09, 0x05, 0x03}},
    {'8', {0x36, 0x49, 0x49, 0x49, 0x36}}, {'9', {0x06, 0x49, 0x49, 0x29, 0x1E}},
    {'A', {0x7E, 0x11, 0x11, 0x11, 0x7E}}, {'B', {0x7F, 0x49, 0x49, 0x49, 0x36}},
    {'C', {0x3E, 0x41, 0x41, 0x41, 0x22}}, {'D', {0x7F, 0x41, 0x41, 0x22, 0x1C}},
    {'E', {0x7F, 0x49, 0x49, 0x49, 0x41}}, {'F', {0x7F, 0x09, 0x09, 0x09, 0x01}},
    {'G', {0x3E, 0x41, 0x49, 0x49, 0x7A}}, {'H', {0x7F, 0x08, 0x08, 0x08, 0x7F}},
    {'I', {0x00, 0x41, 0x7F, 0x41, 0x00}}, {'J', {0x20, 0x40, 0x41, 0x3F, 0x01}},
    {'K', {0x7F, 0x08, 0x14, 0x22, 0x41}}, {'L', {0x7F, 0x40, 0x40, 0x40, 0x40}},
    {'M', {0x7F, 0x02, 0x0C, 0x02, 0x7F}}, {'N', {0x7F, 0x04, 0x08, 0x10, 0x7F}},
    {'O', {0x3E, 0x41, 0x41, 0x41, 0x3E}}, {'P', {0x7F, 0x09, 0x09, 0x09, 0x06}},
    {'Q', {0x3E, 0x41, 0x51, 0x21, 0x5E}}, {'R', {0x7F, 0x09, 0x19, 0x29, 0x46}},
    {'S', {0x46, 0x49, 0x49, 0x49, 0x31}}, {'T', {0x01, 0x01, 0x7F, 0x01, 0x01}},
    {'U', {0x3F, 0x40, 0x40, 0x40, 0x3F}}, {'V', {0x1F, 0x20, 0x40, 0x20, 0x1F}},
    {'W', {0x3F, 0x40, 0x38, 0x40, 0x3F}}, {'X', {0x63, 0x14, 0x08, 0x14, 0x63}},
    {'Y', {0x07, 0x08, 0x70, 0x08, 0x07}}, {'Z', {0x61, 0x51, 0x49, 0x45, 0x43}},
    {'-', {0x08, 0x08, 0x08, 0x08, 0x08}}, {'_', {0x40, 0x40, 0x40, 0x40, 0x40}},
    {'.', {0x00, 0x60, 0x60, 0x00, 0x00}}, {'/', {0x20, 0x10, 0x08, 0x04, 0x02}},
    {'+', {0x08, 0x08, 0x3E, 0x08, 0x08}},
};

const uint8_t* glyphFor(char c)
{
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : GLYPHS) {
        if (glyph.c == upper) {
            return glyph.columns;
        }
    }
    return nullptr;
}

bool drawable(char c)
{
    return glyphFor(c) != nullptr;
}

} // namespace

PlaceholderImage::PlaceholderImage(int width, int height, Rgba fill)
    : w(width > 0 ? width : 1), h(height > 0 ? height : 1), pixels(static_cast<size_t>(w) * h * 4)
{
    fillBox(0, 0, w, h, fill);
}

void PlaceholderImage::set(int x, int y, Rgba colour)
{
    if (x < 0 || y < 0 || x >= w || y >= h) {
        return;
    }
    uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void PlaceholderImage::fillBox(int left, int top, int width, int height, Rgba colour)
{
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            set(x, y, colour);
        }
    }
}

void PlaceholderImage::drawLabel(const std::string& label, int left, int top, int width, int height, int scale,
                                 Rgba ink)
{
    const std::vector<std::string> lines = fitLabel(label, left, top, width, height, scale, drawable);
    int y = top + (height - labelHeight(static_cast<int>(lines.size()), scale)) / 2;
    for (const std::string& line : lines) {
        int x = left + (width - labelLineWidth(line, scale)) / 2;
        for (char c : line) {
            const uint8_t* columns = glyphFor(c);
            for (int col = 0; columns && col < 5; ++col) {
                for (int row = 0; row < 7; ++row) {
                    if (columns[col] & (1 << row)) {
                        fillBox(x + col * scale, y + row * scale, scale, scale, ink);
                    }
                }
            }
            x += 6 * scale;
        }
        y += 9 * scale;
    }
}

bool PlaceholderImage::writePng(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        png_write_row(png, const_cast<png_bytep>(&pixels[static_cast<size_t>(y) * w * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool writeLabelledPng(const std::string& path, int width, int height, Rgba fill, const std::string& label)
{
    PlaceholderImage image(width, height, fill);
    const Rgba ink = {20, 20, 20, 255};
    const int border = width >= 64 && height >= 64 ? 3 : 1;
    image.fillBox(0, 0, width, border, ink);
    image.fillBox(0, height - border, width, border, ink);
    image.fillBox(0, 0, border, height, ink);
    image.fillBox(width - border, 0, border, height, ink);
    const int scale = width >= 200 ? 3 : width >= 96 ? 2 : 1;
    image.drawLabel(label, 2 * border, 2 * border, width - 4 * border, height - 4 * border, scale, ink);
    return image.writePng(path);
}

} // namespace ContentWriters
