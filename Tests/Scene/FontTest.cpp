/*
 * Tests loading a font face from a file, measuring text, caching glyphs, applying kerning,
 * clipping glyphs at texture edges and counting uses of the shared font library, plus checking the
 * pixels a Text plane produces. Each FontFile test gets its own temporary directory from SetUp,
 * which TearDown deletes. The helpers readAll, writeAll, be16, be32 and tableOffset read the
 * TrueType table directory, so brokenGlyphFont can patch one glyph's outline in a copy of the
 * font. expectClippedCopy draws the same text into a small texture and into a larger one with a
 * margin, then compares them pixel by pixel.
 */
#include "FakeGlyphs.h"

#include <Tolvane/Foundation/MissingAssets.h>
#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Text.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

using namespace Tolvane;

namespace {

// Every FontFile test reads this system font directly, and SetUp stops the test when the file is
// not readable.
const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
typedef ColorRGBA<unsigned char> Color;
// Opaque white ink shared by most drawText calls, in 8-bit RGBA.
const Color white(255, 255, 255, 255);

std::vector<unsigned char> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the default end-of-stream iterator, so the whole file is read into the
    // vector as bytes.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // Opening the stream truncates any existing file; the tests use this both for the patched font
    // and for the bytes that are not a font.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t be32(const std::vector<unsigned char>& b, size_t at)
{
    // TrueType stores its integers big-endian; for example, bytes 00 00 01 02 give 258. Using at()
    // throws on a read past the end rather than reading outside the vector.
    return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}

uint16_t be16(const std::vector<unsigned char>& b, size_t at)
{
    // Builds a 16-bit value big-endian, in the same way as be32.
    return static_cast<uint16_t>(b.at(at) << 8 | b.at(at + 1));
}

// Offset of a table of a TrueType file, or 0.
size_t tableOffset(const std::vector<unsigned char>& font, const char* tag)
{
    // The table count is the 16-bit field at byte 4 of the offset table; the table records follow
    // the 12-byte header, each 16 bytes long: tag, checksum, offset at +8, and length.
    const uint16_t count = be16(font, 4);
    for (size_t i = 0; i < count; ++i) {
        const size_t record = 12 + 16 * i;
        // Compares the record's four tag bytes; for example, record i = 2 starts at 12 + 32 = 44
        // and its table offset is read at 52.
        if (std::equal(tag, tag + 4, font.begin() + static_cast<std::ptrdiff_t>(record))) {
            return be32(font, record + 8);
        }
    }
    // 0 means no record has the tag.
    return 0;
}

class FontFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp ends the test before its body runs.
        ASSERT_EQ(access(DEJAVU, R_OK), 0) << DEJAVU << " is needed (package fonts-dejavu-core)";
        // mkdtemp rewrites the XXXXXX in place, so each test gets a fresh directory; the trailing
        // slash lets paths be built by concatenation.
        char name[] = "/tmp/tolvane-font-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = std::string(name) + "/";
    }
    void TearDown() override
    {
        // dir is still empty if SetUp stopped before mkdtemp, and then nothing is removed.
        if (!dir.empty()) {
            std::system(("rm -rf '" + dir + "'").c_str());
        }
    }

    // A copy of DejaVu Sans whose outline of `code` is broken: its contour count
    // claims far more data than the glyph holds.
    std::string brokenGlyphFont(unsigned char code)
    {
        // The intact font is loaded only to learn the glyph index that the face maps `code` to; an
        // empty path means the face has no glyph for it.
        FontPtr good = Font::fromFile(DEJAVU, 14);
        Font::GlyphPtr g = good->getGlyph(code);
        if (!g) {
            return "";
        }
        std::vector<unsigned char> bytes = readAll(DEJAVU);
        const size_t head = tableOffset(bytes, "head");
        const size_t loca = tableOffset(bytes, "loca");
        const size_t glyf = tableOffset(bytes, "glyf");
        // indexToLocFormat sits at byte 50 of the head table: nonzero means loca holds 32-bit
        // offsets, and zero means 16-bit offsets stored halved, hence the factor 2u.
        const bool longOffsets = be16(bytes, head + 50) != 0;
        // With short offsets, a loca entry of 0x0123 puts the glyph at glyf + 0x246.
        const size_t at =
            glyf + (longOffsets ? be32(bytes, loca + 4 * g->index) : 2u * be16(bytes, loca + 2 * g->index));
        // The first two bytes of a glyf entry are its signed contour count; 0x7FFF is the largest
        // positive value. Only this glyph is patched, so the font itself still opens.
        bytes.at(at) = 0x7F;
        bytes.at(at + 1) = 0xFF;
        // The patched copy is written inside the per-test directory, so TearDown removes it.
        const std::string path = dir + "broken.ttf";
        writeAll(path, bytes);
        return path;
    }

    // Per-test directory with a trailing slash; it stays empty until SetUp creates it.
    std::string dir;
};

// Draws `text` into a texture of w x h at (x, y) and, as reference, into a large
// texture with a margin; every pixel of the small one must equal the reference
// pixel at the same place, and nothing may fall outside.
void expectClippedCopy(const FontPtr& font, const std::string& text, int w, int h, int x, int y)
{
    // The margin lets the reference drawing hold the whole glyph at offsets that cut through the
    // small texture.
    const int margin = 64;
    TexturePtr small(new Texture(w, h, PixelFormat::RGBA8888, true, 0));
    TexturePtr large(new Texture(w + 2 * margin, h + 2 * margin, PixelFormat::RGBA8888, true, 0));
    font->drawText(text, small, x, y, white);
    font->drawText(text, large, x + margin, y + margin, white);
    int inkInside = 0;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const Color expected = large->getPixel(c + margin, r + margin);
            // ASSERT stops at the first differing pixel, so a bad clip reports a single location.
            ASSERT_EQ(small->getPixel(c, r), expected) << "at " << c << "," << r;
            inkInside += expected.a != 0;
        }
    }
    // Without this check, an offset that left the glyph entirely outside would pass trivially.
    EXPECT_GT(inkInside, 0) << "the case should cut through the glyph";
}

} // namespace

TEST_F(FontFile, OpensMeasuresAndReportsFailures)
{
    EXPECT_FALSE(Font::fromFile(dir + "absent.ttf", 14));
    writeAll(dir + "not-a-font.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    // The report list is cleared so only the next two loads count; the same failing path loaded
    // twice is reported once.
    MissingAssets::clear();
    EXPECT_FALSE(Font::fromFile(dir + "not-a-font.ttf", 14));
    EXPECT_FALSE(Font::fromFile(dir + "not-a-font.ttf", 14));
    EXPECT_EQ(MissingAssets::reported(), std::vector<std::string>{"could not load the font " + dir + "not-a-font.ttf"});
    MissingAssets::clear();
    // No font is alive after the failures, so the shared library is closed and the count is zero.
    EXPECT_FALSE(Font::isLibraryOpen());
    EXPECT_EQ(Font::getFontCount(), 0);

    FontPtr font = Font::fromFile(DEJAVU, 14);
    ASSERT_TRUE(font);
    // At 14 px the metrics are checked against ranges rather than exact values.
    EXPECT_GE(font->lineHeight, 14);
    EXPECT_LT(font->lineHeight, 20);
    EXPECT_GT(font->ascender, 8);
    EXPECT_LT(font->ascender, font->lineHeight);
    EXPECT_GT(font->spaceWidth, 2);
    EXPECT_LT(font->spaceWidth, 8);

    EXPECT_EQ(font->getWidth(""), 0);
    // Control codes have no glyph in the face.
    EXPECT_FALSE(font->getGlyph(1));
    // Missing glyphs add no width.
    EXPECT_EQ(font->getWidth("\x01\x02\x03"), 0);
    // Latin-1 bytes map to their Unicode characters.
    Font::GlyphPtr eAcute = font->getGlyph(0xE9);
    ASSERT_TRUE(eAcute);
    EXPECT_EQ(font->getGlyph(0xE9), eAcute); // served from the cache
    EXPECT_GT(font->getWidth("\xE9"), 0);

    Font::GlyphPtr m = font->getGlyph('M');
    ASSERT_TRUE(m);
    EXPECT_GT(m->width, 0);
    EXPECT_EQ(m->bitmap.size(), static_cast<size_t>(m->width * m->rows));
    // top counts down from the line's top, so top + rows equal to the ascender puts the glyph's
    // bottom row on the baseline.
    EXPECT_EQ(m->top + m->rows, font->ascender); // 'M' stands on the baseline
}

TEST_F(FontFile, KerningBetweenAVUnlessAMissingCharacterStandsBetween)
{
    FontPtr font = Font::fromFile(DEJAVU, 28);
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->hasKerning);
    Font::GlyphPtr a = font->getGlyph('A'), v = font->getGlyph('V');
    const int k = font->getKerningDistance(a, v);
    EXPECT_LT(k, 0);
    // A null glyph on either side gives no kerning.
    EXPECT_EQ(font->getKerningDistance(a, Font::GlyphPtr()), 0);
    EXPECT_EQ(font->getWidth("AV"), a->advance + v->advance + k);
    // A missing character between A and V breaks the pair, so no kerning is applied and the
    // missing character adds no width.
    EXPECT_EQ(font->getWidth("A\x01V"), a->advance + v->advance);

    // drawText puts V k pixels closer: the ink of "AV" equals A drawn at 0 and V
    // at A's advance + k.
    TexturePtr pair(new Texture(64, 40, PixelFormat::RGBA8888, true, 0));
    TexturePtr parts(new Texture(64, 40, PixelFormat::RGBA8888, true, 0));
    font->drawText("AV", pair, 2, 0, white);
    font->drawText("A", parts, 2, 0, white);
    // V is placed by hand where kerning should put it: A's advance plus the negative k.
    font->drawText("V", parts, 2 + a->advance + k, 0, white);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 64; ++x) {
            // V is drawn after A in both, so where they overlap V wins in both.
            ASSERT_EQ(pair->getPixel(x, y), parts->getPixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(FontFile, GlyphsAreClippedAtEveryEdge)
{
    FontPtr font = Font::fromFile(DEJAVU, 20);
    ASSERT_TRUE(font);
    // Each case offset pushes the 20 px W across one or two edges of the 24 x 16 texture.
    const int w = 24, h = 16;
    struct Case {
        const char* what;
        int x, y;
    } cases[] = {
        {"left", -7, 0},  {"right", 15, 0},     {"top", 2, -9},
        {"bottom", 2, 6}, {"top left", -6, -8}, {"bottom right", 14, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectClippedCopy(font, "W", w, h, c.x, c.y);
    }
    // Entirely outside on each side: nothing written, nothing broken.
    for (auto xy : {std::make_pair(-60, 0), std::make_pair(100, 0), std::make_pair(0, -60), std::make_pair(0, 100)}) {
        TexturePtr t(new Texture(w, h, PixelFormat::RGBA8888, true, 0));
        // Offsets of ±60 and 100 put the glyph entirely beyond the texture.
        font->drawText("W", t, xy.first, xy.second, white);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(t->getPixel(x, y).a, 0);
            }
        }
    }
}

TEST_F(FontFile, GlyphThatCannotBeLoadedIsMissing)
{
    // Only 'A' is corrupted; 'B' and the rest of the face stay intact.
    const std::string path = brokenGlyphFont('A');
    ASSERT_FALSE(path.empty());
    FontPtr font = Font::fromFile(path, 14);
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->getGlyph('A'));
    // The failed load is not kept as a glyph; the second request returns null again.
    EXPECT_FALSE(font->getGlyph('A')); // asked again, still missing
    ASSERT_TRUE(font->getGlyph('B'));
    // The unloadable 'A' adds no width, just like a character missing from the face.
    EXPECT_EQ(font->getWidth("AB"), font->getWidth("B"));
    Text text(font, 64, 20, white);
    text.setText("A B");
    // Laying out text that contains the broken glyph still yields a single line.
    EXPECT_EQ(text.lines.size(), 1u);
}

TEST_F(FontFile, LibraryLivesWhileAnyFontDoes)
{
    // Every earlier test has released its fonts, so the library starts closed.
    ASSERT_FALSE(Font::isLibraryOpen());
    FontPtr first = Font::fromFile(DEJAVU, 14);
    FontPtr second = Font::fromFile(DEJAVU, 20);
    ASSERT_TRUE(first && second);
    // The count covers fonts with a face, and the library stays open while it is above zero.
    EXPECT_EQ(Font::getFontCount(), 2);
    first.reset();
    EXPECT_TRUE(Font::isLibraryOpen());
    EXPECT_GT(second->getWidth("still works"), 0);
    second.reset();
    EXPECT_FALSE(Font::isLibraryOpen());
    EXPECT_EQ(Font::getFontCount(), 0);
    // The library reopens on demand after it has been closed.
    FontPtr again = Font::fromFile(DEJAVU, 14);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Font::isLibraryOpen());
    EXPECT_GT(again->getWidth("again"), 0);
    // A font without a face counts no library use.
    FontPtr fake(new Font(10, 8, 3));
    // A font built directly, without a face, leaves the count at 1.
    EXPECT_EQ(Font::getFontCount(), 1);
}

TEST_F(FontFile, TextPlaneShowsGlyphPixelsWhereTheLayoutPutsThem)
{
    FontPtr font = Font::fromFile(DEJAVU, 14);
    ASSERT_TRUE(font);
    Text text(font, 100, 40, Color(0, 255, 0, 255));
    // The expected start x0 below is the centred position, so the value 1 must centre each line.
    text.horizontalAlignment = 1;
    text.setText("Hi Hi");
    ASSERT_EQ(text.lines.size(), 1u);
    // For example, a 40 px line in the 100 px plane gives x0 = 30.
    const int x0 = (100 - text.lines[0].width) / 2;
    // The Text texture is compared over 128 x 64, so it must have that size for a 100 x 40 plane.
    TexturePtr expected(new Texture(128, 64, PixelFormat::RGBA8888, true, 0));
    // The expected pixels are stored as RGBA4444, which the Text texture's pixels must match
    // exactly.
    expected->convertTo(PixelFormat::RGBA4444);
    font->drawText("Hi", expected, x0, 0, Color(0, 255, 0, 255));
    // The second word starts after the first word's width plus one space width.
    font->drawText("Hi", expected, x0 + font->getWidth("Hi") + font->spaceWidth, 0, Color(0, 255, 0, 255));
    int ink = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            ASSERT_EQ(text.textures[0]->getPixel(x, y), expected->getPixel(x, y)) << x << "," << y;
            ink += expected->getPixel(x, y).a != 0;
        }
    }
    // Requiring more than 20 inked pixels stops an empty texture from passing.
    EXPECT_GT(ink, 20);
}
