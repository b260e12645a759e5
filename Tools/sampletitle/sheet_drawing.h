/*
 * Draws placeholder art into a 512 x 512 RGBA pixel buffer and saves it as a PNG. Every shape
 * routine writes through Sheet::set, which clips to the sheet, so shapes may run past its edges.
 * drawLabelIn lets ContentWriters::fitLabel break text into lines, using drawable as its test for
 * printable characters, then hands each inked pixel to a caller's plot function; drawCentred
 * points that function at a Sheet.
 */
#ifndef SAMPLETITLE_SHEET_DRAWING_H
#define SAMPLETITLE_SHEET_DRAWING_H

// Drawing placeholder art on a 512 x 512 RGBA sheet: boxes, frames, discs and a 5 x 7
// block font; and writing the sheet as a PNG.  Labels go into boxes through the
// fit check of ContentWriters (LabelFit.h), also on pictures of other kinds.

#include "LabelFit.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sheet_drawing {

typedef uint8_t Colour[3];

struct Sheet {
    static const int SIZE = 512;
    // Row-major, top row first, 4 bytes per pixel; it starts all zero, so an untouched pixel is
    // transparent black.
    std::vector<uint8_t> rgba = std::vector<uint8_t>(static_cast<size_t>(SIZE) * SIZE * 4, 0);

    void set(int x, int y, const uint8_t c[3], uint8_t a = 255)
    {
        // Pixels off the sheet are silently dropped, which lets fill, box, ring and disc take any
        // coordinates.
        if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * SIZE + x) * 4];
        // The pixel is overwritten, alpha included; nothing is blended.
        p[0] = c[0]; p[1] = c[1]; p[2] = c[2]; p[3] = a;
    }
};

// 5 x 7 capitals (small letters drawn as capitals), digits and a few signs, row by row.
inline const char* glyphRows(char c)
{
    // Each string is 35 characters, 7 rows of 5 columns, and '#' marks an inked pixel.
    static const char* const letters[26] = {
        " ### #   ##   #######   ##   ##   #", "#### #   ##   ##### #   ##   ##### ",
        " #####    #    #    #    #     ####", "#### #   ##   ##   ##   ##   ##### ",
        "######    #    #### #    #    #####", "######    #    #### #    #    #    ",
        " #####    #    #  ###   ##   # ####", "#   ##   ##   #######   ##   ##   #",
        " ###   #    #    #    #    #   ### ", "  ###" "   # " "   # " "   # " "#  # " "#  # " " ##  ",
        "#   ##  # # #  ##   # #  #  # #   #", "#    #    #    #    #    #    #####",
        "#   ### ### # ## # ##   ##   ##   #", "#   ###  ## # ## # ##  ###   ##   #",
        " ### #   ##   ##   ##   ##   # ### ", "#### #   ##   ##### #    #    #    ",
        " ### #   ##   ##   ## # ##  #  ## #", "#### #   ##   ##### # #  #  # #   #",
        " #####    #     ###     #    ##### ", "#####  #    #    #    #    #    #  ",
        "#   ##   ##   ##   ##   ##   # ### ", "#   ##   ##   ##   # # #  # #   #  ",
        "#   ##   ##   ## # ## # ## # # # # ", "#   # # #   #    #    #   # # #   #",
        "#   # # #   #    #    #    #    #  ", "#####    #   #   #   #   #    #####",
    };
    static const char* const digits[10] = {
        " ### #   ##  ### # ###  ##   # ### ",
        "  #   ##    #    #    #    #   ### ",
        " ### #   #    #   #   #   #   #####",
        " ### #   #    #  ##     ##   # ### ",
        "   #   ##  # # #  # #####   #    # ",
        "######    ####     #    ##   # ### ",
        " ### #    #    #### #   ##   # ### ",
        "#####    #   #   #   #    #    #   ",
        " ### #   ##   # ### #   ##   # ### ",
        " ### #   ##   # ####    ##   # ### ",
    };
    // Small letters are folded to capitals so that they share the capital glyphs.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return letters[c - 'A'];
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c == '+') return "       #    #  #####  #    #       ";
    if (c == '-') return "               #####               ";
    if (c == '_') return "                              #####";
    if (c == '?') return " ### #   #    #   #   #         #  ";
    if (c == '$') return "  #   #### # #  ###   # # ####   # ";
    // Any other character has no glyph; drawable reports this to fitLabel.
    return nullptr;
}

inline bool drawable(char c)
{
    return glyphRows(c) != nullptr;
}

enum class Place { CENTRED, TOP_LEFT };

// Text in the box (x0, y0)-(x1, y1): broken into lines at spaces, each line centred
// (or the block at the box's top left), every inked pixel handed to plot(x, y).
// Refused (ContentWriters::LabelRefused) when it does not fit the box.
template <class Plot>
void drawLabelIn(int x0, int y0, int x1, int y1, const std::string& text, int scale, Plot plot,
                 Place place = Place::CENTRED)
{
    const std::vector<std::string> lines = ContentWriters::fitLabel(text, x0, y0, x1 - x0, y1 - y0, scale, drawable);
    const bool centred = place == Place::CENTRED;
    // With CENTRED placement the block's spare height is split evenly above and below; TOP_LEFT
    // starts at y0.
    int y = centred ? y0 + (y1 - y0 - ContentWriters::labelHeight(static_cast<int>(lines.size()), scale)) / 2 : y0;
    for (const std::string& line : lines) {
        int x = centred ? x0 + (x1 - x0 - ContentWriters::labelLineWidth(line, scale)) / 2 : x0;
        for (char c : line) {
            const char* rows = glyphRows(c);
            // The null check skips characters without a glyph, but x still advances past them.
            for (int row = 0; rows && row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (rows[row * 5 + col] == '#')
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx) plot(x + col * scale + dx, y + row * scale + dy);
            // Each glyph is 5 columns plus a 1-column gap, so at scale 2 the characters sit 12
            // pixels apart.
            x += 6 * scale;
        }
        // The line advance is 7 rows plus 2 rows of gap; at scale 2 that is 18 pixels.
        y += 9 * scale;
    }
}

// Text centred in the rectangle.
inline void drawCentred(Sheet& sheet, int x0, int y0, int x1, int y1, const std::string& text, int scale, const Colour colour)
{
    drawLabelIn(x0, y0, x1, y1, text, scale, [&](int x, int y) { sheet.set(x, y, colour); });
}

inline void fill(Sheet& sheet, int x0, int y0, int x1, int y1, const Colour colour)
{
    // The ranges are half-open, so x1 and y1 are not painted.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sheet.set(x, y, colour);
}

// A box with a border and cut corners.
inline void box(Sheet& sheet, int x0, int y0, int x1, int y1, int border, const Colour out, const Colour in)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // dx and dy are the pixel's distances to the nearest left/right and top/bottom edges.
            int dx = std::min(x - x0, x1 - 1 - x), dy = std::min(y - y0, y1 - 1 - y);
            // Any pixel with dx + dy < 3 is left untouched, which cuts 6 pixels from each corner.
            if (dx + dy < 3) continue;
            // Pixels within border of any edge get the outer colour; the rest get the inner
            // colour.
            sheet.set(x, y, dx < border || dy < border ? out : in);
        }
}

// A frame only: the inside stays transparent.
inline void ring(Sheet& sheet, int x0, int y0, int x1, int y1, int border, const Colour colour)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int dx = std::min(x - x0, x1 - 1 - x), dy = std::min(y - y0, y1 - 1 - y);
            if (dx < border || dy < border) sheet.set(x, y, colour);
        }
}

inline void disc(Sheet& sheet, double cx, double cy, double radius, const Colour colour, uint8_t alpha = 255)
{
    // The scan covers the disc's bounding square plus one pixel of margin, so truncation toward
    // zero cannot lose an edge pixel.
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
            // Pixels are tested at their centres: a pixel is painted when its centre lies within
            // radius of (cx, cy).
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= radius * radius) sheet.set(x, y, colour, alpha);
        }
}

inline bool writePng(const std::string& path, const Sheet& sheet)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which frees the structs, closes the
    // file and returns false.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // The output is 8 bits per channel, RGBA and not interlaced, matching the rgba buffer's
    // layout.
    png_set_IHDR(png, info, Sheet::SIZE, Sheet::SIZE, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < Sheet::SIZE; ++y)
        png_write_row(png, const_cast<png_bytep>(&sheet.rgba[static_cast<size_t>(y) * Sheet::SIZE * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose's result is returned so that a failed final flush also counts as failure.
    return std::fclose(file) == 0;
}

} // namespace sheet_drawing

#endif
