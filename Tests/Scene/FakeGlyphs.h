#ifndef TESTS_TEXT_FAKEGLYPHS_H
#define TESTS_TEXT_FAKEGLYPHS_H

#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Texture.h>

#include <string>

// A font without a face whose glyphs are solid blocks: 'a' is 10 pixels wide,
// 'c' 1 pixel, 'k' 5 pixels; every block fills `rows` rows from the line's top
// and its advance equals its width.  Space is `space` pixels.
inline Tolvane::FontPtr blockFont(int lineHeight, int rows, int space)
{
    Tolvane::FontPtr font(new Tolvane::Font(lineHeight, lineHeight, space));
    const struct {
        char code;
        int width;
    } blocks[] = {{'a', 10}, {'c', 1}, {'k', 5}};
    for (const auto& b : blocks) {
        Tolvane::Font::GlyphPtr g(new Tolvane::Font::Glyph());
        g->index = static_cast<unsigned>(b.code);
        g->advance = b.width;
        g->width = b.width;
        g->rows = rows;
        g->bitmap.assign(static_cast<size_t>(b.width * rows), 255);
        font->addGlyph(static_cast<unsigned char>(b.code), g);
    }
    return font;
}

// Coverage of a text texture (alpha above 0) at a pixel.
inline bool inked(const Tolvane::TexturePtr& t, int x, int y)
{
    return t->getPixel(x, y).a != 0;
}

// The columns of row y that hold ink, as a string of '#' and '.' over [0, n).
inline std::string inkRow(const Tolvane::TexturePtr& t, int y, int n)
{
    std::string s;
    for (int x = 0; x < n; ++x) {
        s += inked(t, x, y) ? '#' : '.';
    }
    return s;
}

#endif
