#include "FakeGlyphs.h"

#include <Tolvane/Scene/Text.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace Tolvane;

namespace {

const ColorRGBA<unsigned char> white(255, 255, 255, 255);

std::string words(int n, char glyph, int count = 1)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i != 0) {
            out += ' ';
        }
        out += std::string(static_cast<size_t>(n), glyph);
    }
    return out;
}

TexturePtr textureOf(const Text& text)
{
    return text.textures[0];
}

} // namespace

TEST(TextLayout, GreedyFillingOfTheExample)
{
    // Words of 40, 40 and 20 pixels with 5-pixel spaces on a 100-pixel plane.
    FontPtr font = blockFont(10, 8, 5);
    Text text(font, 100, 30, white);
    text.setText("aaaa aaaa aa");
    ASSERT_EQ(text.lines.size(), 2u);
    EXPECT_EQ(text.lines[0].first, 0);
    EXPECT_EQ(text.lines[0].end, 2);
    EXPECT_EQ(text.lines[0].width, 85);
    EXPECT_EQ(text.lines[1].first, 2);
    EXPECT_EQ(text.lines[1].end, 3);
    EXPECT_EQ(text.lines[1].width, 20);
    TexturePtr t = textureOf(text);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(t->getWidth(), 128);
    EXPECT_EQ(t->getHeight(), 32);
    // Line 1: 40 inked, 5 gap, 40 inked; line 2 below it.
    EXPECT_EQ(inkRow(t, 0, 90),
              std::string(40, '#') + std::string(5, '.') + std::string(40, '#') + std::string(5, '.'));
    EXPECT_EQ(inkRow(t, 10, 25), std::string(20, '#') + std::string(5, '.'));
    EXPECT_FALSE(inked(t, 0, 8)); // glyph rows are 8 of the 10-pixel line
    EXPECT_FALSE(inked(t, 0, 20));

    // A third word of 10 fits exactly: 40 + 5 + 40 + 5 + 10 = 100.
    text.setText("aaaa aaaa a");
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_EQ(text.lines[0].end, 3);
    EXPECT_EQ(text.lines[0].width, 100);
}

TEST(TextLayout, DelimiterRunsSeparateLikeOneSpace)
{
    std::vector<std::string> out;
    Text::tokenizeString("  one  two\tthree\nfour \t\n", out, " \t\n");
    EXPECT_EQ(out, (std::vector<std::string>{"one", "two", "three", "four"}));

    FontPtr font = blockFont(10, 8, 5);
    Text a(font, 100, 20, white), b(font, 100, 20, white);
    a.setText("aa a");
    b.setText("\taa \n\t a\n");
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(b.lines[0].width, a.lines[0].width);
    EXPECT_EQ(inkRow(textureOf(a), 0, 128), inkRow(textureOf(b), 0, 128));
}

TEST(TextLayout, EmptyStringGivesATransparentTexture)
{
    Text text(blockFont(10, 8, 5), 50, 20, white);
    EXPECT_FALSE(text.textures[0]); // nothing until the first setText
    text.setText("");
    EXPECT_TRUE(text.lines.empty());
    TexturePtr t = textureOf(text);
    ASSERT_TRUE(t);
    for (int y = 0; y < t->getHeight(); ++y) {
        for (int x = 0; x < t->getWidth(); ++x) {
            ASSERT_EQ(t->getPixel(x, y), ColorRGBA<unsigned char>(0, 0, 0, 0));
        }
    }
    // Only missing characters: measured as nothing, no line.
    text.setText("zzz");
    EXPECT_TRUE(text.lines.empty());
}

TEST(TextLayout, HorizontalAlignment)
{
    // 'c' is one pixel: 90 and 91 pixel lines show the rounding of centring.
    struct Case {
        int alignment;
        std::string text;
        int startX;
    } cases[] = {
        {0, words(9, 'a'), 0},       {2, words(9, 'a'), 10}, {1, words(9, 'a'), 5},
        {1, words(9, 'a') + "c", 4}, {7, words(9, 'a'), 5},  {2, words(10, 'a'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("alignment " + std::to_string(c.alignment) + " text " + c.text);
        Text text(blockFont(10, 8, 5), 100, 20, white);
        text.horizontalAlignment = c.alignment;
        text.setText(c.text);
        ASSERT_EQ(text.lines.size(), 1u);
        EXPECT_EQ(text.getHorizontalCursor(text.lines[0].width), c.startX);
        TexturePtr t = textureOf(text);
        if (c.startX > 0) {
            EXPECT_FALSE(inked(t, c.startX - 1, 0));
        }
        EXPECT_TRUE(inked(t, c.startX, 0));
        EXPECT_TRUE(inked(t, c.startX + text.lines[0].width - 1, 0));
        EXPECT_FALSE(inked(t, c.startX + text.lines[0].width, 0));
    }
}

TEST(TextLayout, VerticalAlignmentAndLinesAboveThePlane)
{
    // Lines of 16 pixels, glyphs filling all 16 rows; one word per line.
    struct Case {
        int alignment;
        int lines;
        int startY;
    } cases[] = {{0, 1, 0}, {2, 1, 24}, {1, 1, 12}, {1, 2, 4}, {2, 3, -8}, {1, 3, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("alignment " + std::to_string(c.alignment) + " lines " + std::to_string(c.lines));
        Text text(blockFont(16, 16, 5), 15, 40, white);
        text.verticalAlignment = c.alignment;
        text.setText(words(1, 'a', c.lines));
        ASSERT_EQ(static_cast<int>(text.lines.size()), c.lines);
        EXPECT_EQ(text.getVerticalCursor(c.lines * 16), c.startY);
        TexturePtr t = textureOf(text);
        // The block column shows exactly the rows the lines cover, clipped to the texture.
        const int first = std::max(c.startY, 0);
        const int last = c.startY + c.lines * 16; // one past
        for (int y = 0; y < t->getHeight(); ++y) {
            ASSERT_EQ(inked(t, 0, y), y >= first && y < last) << "row " << y;
        }
    }
}

TEST(TextLayout, WordWiderThanThePlaneTakesALineOfItsOwn)
{
    FontPtr font = blockFont(10, 8, 5);
    Text text(font, 100, 40, white);
    text.setText("aa aaaaaaaaaaaa aa");
    ASSERT_EQ(text.lines.size(), 3u);
    EXPECT_EQ(text.lines[0].end, 1);
    EXPECT_EQ(text.lines[1].first, 1);
    EXPECT_EQ(text.lines[1].end, 2);
    EXPECT_EQ(text.lines[1].width, 120);
    EXPECT_EQ(text.lines[2].first, 2);
    // The long line is drawn from x 0 into the texture, 128 wide.
    EXPECT_EQ(inkRow(textureOf(text), 10, 128), std::string(120, '#') + std::string(8, '.'));

    // Right-aligned, it starts left of the texture and is cut at its left edge.
    Text right(font, 100, 20, white);
    right.horizontalAlignment = 2;
    right.setText("aaaaaaaaaaaa");
    ASSERT_EQ(right.lines.size(), 1u);
    EXPECT_EQ(right.getHorizontalCursor(120), -20);
    EXPECT_EQ(inkRow(textureOf(right), 0, 128), std::string(100, '#') + std::string(28, '.'));

    // The filling on its own, also for a wide first word and several wide words.
    auto lines = Text::fillLines({150, 150, 10}, 5, 100);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].first, 2);
    EXPECT_EQ(lines[2].width, 10);
}

TEST(TextLayout, TextureSizeAndTextureCoordinates)
{
    struct Case {
        int w, h, tw, th;
    } cases[] = {{100, 20, 128, 32}, {257, 50, 512, 64}, {300, 50, 512, 64}, {26, 20, 32, 32}, {64, 1, 64, 1}};
    for (const Case& c : cases) {
        Text text(blockFont(10, 8, 5), c.w, c.h, white);
        EXPECT_EQ(text.textureWidth, c.tw);
        EXPECT_EQ(text.textureHeight, c.th);
    }
    // 26 x 20: u from 0 to 0.8125, v from 0 to 0.625; corners at the exact half sizes.
    Text text(blockFont(10, 8, 5), 26, 21, white);
    ASSERT_TRUE(text.vertexBuffer);
    ASSERT_EQ(text.vertexBuffer->vertexCount, 16);
    const tFixed* uv = text.vertexBuffer->getTextureCoordinates(0);
    const tFixed* p = text.vertexBuffer->getPositions(0);
    // Vertex 0 is the top left, vertex 15 the bottom right.
    EXPECT_EQ(uv[0], tFixed(0));
    EXPECT_EQ(uv[1], tFixed(0));
    // The plane steps its texture coordinates, so the far edge may fall short by
    // a raw unit or two.
    EXPECT_NEAR(uv[30].raw(), 53248, 2); // 26 / 32
    EXPECT_NEAR(uv[31].raw(), (21 << 16) / 32, 2);
    EXPECT_EQ(p[0].raw(), -13 * 65536);
    EXPECT_EQ(p[1].raw(), (21 << 16) / 2); // 10.5
    EXPECT_EQ(p[45].raw(), 13 << 16);
    EXPECT_EQ(p[46].raw(), -((21 << 16) / 2));
}

TEST(TextLayout, ColourIsPremultipliedByCoverage)
{
    FontPtr font(new Font(10, 10, 3));
    Font::GlyphPtr g(new Font::Glyph());
    g->advance = 2;
    g->width = 2;
    g->rows = 1;
    g->bitmap = {128, 255};
    font->addGlyph('x', g);

    TexturePtr t(new Texture(4, 2, PixelFormat::RGBA8888, true, 0));
    font->drawText("x", t, 0, 0, ColorRGBA<unsigned char>(255, 0, 0, 7));
    EXPECT_EQ(t->getPixel(0, 0), ColorRGBA<unsigned char>(128, 0, 0, 128));
    EXPECT_EQ(t->getPixel(1, 0), ColorRGBA<unsigned char>(255, 0, 0, 255));

    // Through a text plane: RGBA4444 keeps the top four bits.
    Text text(font, 10, 10, ColorRGBA<unsigned char>(255, 0, 0, 0));
    text.setText("x");
    EXPECT_EQ(text.textures[0]->getPixel(0, 0), ColorRGBA<unsigned char>(0x80, 0, 0, 0x80));
}

TEST(TextLayout, ReusedTextureIsRedrawnFromClear)
{
    FontPtr font = blockFont(10, 8, 5);
    Text fresh(font, 100, 30, white);
    Text reused(font, 100, 30, white);
    reused.reuseTexture = true;
    reused.setText("aaaa aaaa aa");
    const Texture* first = textureOf(reused).get();
    // Each new text, drawn into the same texture, matches a new texture's drawing.
    for (const char* text : {"aaaa", "", "aa aa aa aa aa"}) {
        SCOPED_TRACE(text);
        fresh.setText(text);
        reused.setText(text);
        EXPECT_EQ(textureOf(reused).get(), first);
        const TexturePtr a = textureOf(fresh), b = textureOf(reused);
        ASSERT_EQ(a->getByteSize(), b->getByteSize());
        EXPECT_EQ(0, std::memcmp(a->getBuffer(), b->getBuffer(), static_cast<size_t>(a->getByteSize())));
    }
    // A renderer's copy of the old drawing is given back, so the next draw uploads.
    ResourceIdentifier copy;
    textureOf(reused)->bindings.push_back({nullptr, nullptr, &copy});
    reused.setText("aa");
    EXPECT_TRUE(textureOf(reused)->bindings.empty());
    // While something else holds the texture, a new one is made.
    const TexturePtr held = textureOf(reused);
    reused.setText("aaaa");
    EXPECT_NE(textureOf(reused), held);
}
