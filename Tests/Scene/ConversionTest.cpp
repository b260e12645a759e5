/*
 * Tests Texture's in-place pixel-format conversion, blitting and rectangle copies on small
 * textures whose bytes are written and read directly. w16 stores a 16-bit word in host byte order,
 * pixelOf wraps such bytes in a 1 x 1 texture, and pixelBytes reads one pixel back through the
 * stride and bytes per pixel. The blit and copy tests share a zeroed 10 x 4 RGBA5551 destination
 * and a 6 x 4 source of distinct odd words. expectBlit then checks every destination pixel, so
 * writes outside the expected rectangle fail too.
 */
#include "ImageTestUtil.h"

#include <Tolvane/Scene/Texture.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace Tolvane;
using namespace ImageTest;

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes w16(uint16_t w)
{
    Bytes b(2);
    std::memcpy(b.data(), &w, 2);
    return b;
}

TexturePtr pixelOf(PixelFormat::Type f, const Bytes& bytes)
{
    TexturePtr t(new Texture(1, 1, f, true, 0));
    std::memcpy(t->getPixels(), bytes.data(), bytes.size());
    return t;
}

Bytes pixelBytes(const Texture& t, int x = 0, int y = 0)
{
    const unsigned char* p = t.getPixels() + y * t.getStride() + x * t.getBytesPerPixel();
    return Bytes(p, p + t.getBytesPerPixel());
}

const PixelFormat::Type P = PixelFormat::PALETTED;
const PixelFormat::Type F565 = PixelFormat::RGB565;
const PixelFormat::Type F888 = PixelFormat::RGB888;
const PixelFormat::Type F4444 = PixelFormat::RGBA4444;
const PixelFormat::Type F5551 = PixelFormat::RGBA5551;
const PixelFormat::Type F8888 = PixelFormat::RGBA8888;

} // namespace

// One row per conversion cell between the five direct formats.
TEST(Conversion, EveryCellConverts)
{
    // Worked packing examples from the rows below. RGBA8888 (16, 32, 48, 7) to 4444 keeps each
    // high nibble: 1, 2, 3, 0 = 0x1230. (255, 128, 64) to 565 is 31 << 11 | 32 << 5 | 8 = 0xFC08.
    // 4444 0xFFFF widens to 240, because nibbles are shifted, not replicated. 565 0xFFFF to 5551
    // passes green as 248, giving 0xFFDF. Sources without alpha become opaque, as with black
    // giving 0x000F in 4444.
    struct Case {
        PixelFormat::Type from;
        Bytes source;
        PixelFormat::Type to;
        Bytes expected;
    } cases[] = {
        {F8888, {255, 255, 255, 255}, F4444, w16(0xFFFF)},
        {F8888, {16, 32, 48, 7}, F4444, w16(0x1230)},
        {F8888, {8, 8, 8, 8}, F4444, w16(0x0000)},
        {F8888, {255, 0, 0, 1}, F5551, w16(0xF801)},
        {F8888, {255, 0, 0, 0}, F5551, w16(0xF800)},
        {F8888, {255, 128, 64, 0}, F565, w16(0xFC08)},
        {F8888, {255, 128, 64, 0}, F888, {255, 128, 64}},
        {F888, {255, 255, 255}, F5551, w16(0xFFFF)},
        {F888, {255, 255, 255}, F4444, w16(0xFFFF)},
        {F888, {255, 255, 255}, F565, w16(0xFFFF)},
        {F888, {0, 0, 0}, F4444, w16(0x000F)},
        {F888, {1, 2, 3}, F8888, {1, 2, 3, 255}},
        {F4444, w16(0xFFFF), F8888, {240, 240, 240, 240}},
        {F4444, w16(0x1234), F888, {16, 32, 48}},
        {F4444, w16(0x1234), F565, w16(0x1106)},
        {F4444, w16(0x1234), F5551, w16(0x110D)},
        {F4444, w16(0x1230), F5551, w16(0x110C)},
        {F5551, w16(0x0001), F8888, {0, 0, 0, 255}},
        {F5551, w16(0xFFFF), F4444, w16(0xFFFF)},
        {F5551, w16(0xFFFE), F4444, w16(0xFFF0)},
        {F5551, w16(0xFFFF), F888, {248, 248, 248}},
        {F5551, w16(0xFFFF), F565, w16(0xFFDF)},
        {F565, w16(0xFFFF), F888, {248, 252, 248}},
        {F565, w16(0xFFFF), F8888, {248, 252, 248, 255}},
        {F565, w16(0xFFFF), F4444, w16(0xFFFF)},
        {F565, w16(0x0000), F5551, w16(0x0001)},
    };
    // Each case converts a fresh one-pixel texture in place, then checks the new format and the
    // exact bytes.
    for (const Case& c : cases) {
        TexturePtr t = pixelOf(c.from, c.source);
        t->convertTo(c.to);
        EXPECT_EQ(c.to, t->getFormat());
        EXPECT_EQ(c.expected, pixelBytes(*t)) << "from " << c.from << " to " << c.to;
    }
}

TEST(Conversion, LayoutFollowsTargetOverWholeImage)
{
    // Alpha is 0 on the diagonal and 255 elsewhere, so both states of the single alpha bit are
    // covered.
    TexturePtr t(new Texture(7, 3, F8888, false, 0));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            t->setPixel(rgba(x * 32, y * 64, 255, x == y ? 0 : 255), x, y);
        }
    }
    t->convertTo(F5551);
    // After conversion the layout follows the target: stride 7 * 2 = 14, size 14 * 3 = 42. No
    // palette precedes the pixels, so buffer and pixels coincide.
    EXPECT_EQ(14, t->getStride());
    EXPECT_EQ(42, t->getByteSize());
    EXPECT_EQ(2, t->getBytesPerPixel());
    EXPECT_EQ(nullptr, t->getPalette());
    EXPECT_EQ(t->getBuffer(), t->getPixels());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Worked: channels keep their top 5 bits, so x = 3 gives 96 & 0xF8 = 96, and blue 255
            // reads back as 248.
            EXPECT_EQ(rgba(x * 32 & 0xF8, y * 64 & 0xF8, 248, x == y ? 0 : 255), t->getPixel(x, y));
        }
    }
}

TEST(Conversion, PalettedIsRefused)
{
    TexturePtr pal(new Texture(2, 2, P, true, 3));
    pal->convertTo(F8888);
    EXPECT_EQ(P, pal->getFormat());
    // The size is unchanged: 2 * 2 one-byte indices plus 1024 more bytes, the size of a 256-entry
    // four-byte palette.
    EXPECT_EQ(1028, pal->getByteSize());
    TexturePtr rgba8(new Texture(2, 2, F8888, true, 3));
    const unsigned char* before = rgba8->getBuffer();
    rgba8->convertTo(P);
    EXPECT_EQ(F8888, rgba8->getFormat());
    // The buffer pointer is unchanged, so nothing was reallocated.
    EXPECT_EQ(before, rgba8->getBuffer());
}

namespace {

// A 10 x 4 RGBA5551 destination of zeros and a 6 x 4 source whose pixel (x, y) is
// the word 0x0100 * (y + 1) + x + 1 (odd: alpha bit set).
TexturePtr dest()
{
    return TexturePtr(new Texture(10, 4, F5551, true, 0));
}

TexturePtr source()
{
    TexturePtr s(new Texture(6, 4, F5551, true, 0));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // 2 * x + 1 keeps bit 0, the alpha bit, set and makes every word distinct: (2, 0)
            // gives 0x0105.
            uint16_t w = static_cast<uint16_t>(0x0100 * (y + 1) + 2 * x + 1);
            std::memcpy(s->getPixels() + y * s->getStride() + x * 2, &w, 2);
        }
    }
    return s;
}

uint16_t at(const Texture& t, int x, int y)
{
    uint16_t w;
    // Reads back in host order, matching how source() wrote the words.
    std::memcpy(&w, t.getPixels() + y * t.getStride() + x * 2, 2);
    return w;
}

uint16_t src(int x, int y)
{
    return static_cast<uint16_t>(0x0100 * (y + 1) + 2 * x + 1);
}

// Destination pixels that must have been written: (dx, dy) -> source (sx, sy).
void expectBlit(const Texture& d, int dx0, int dy0, int sx0, int sy0, int w, int h)
{
    // The whole destination is scanned, so pixels outside the copied rectangle must still be zero.
    for (int y = 0; y < d.getHeight(); ++y) {
        for (int x = 0; x < d.getWidth(); ++x) {
            bool inside = x >= dx0 && x < dx0 + w && y >= dy0 && y < dy0 + h;
            uint16_t expected = inside ? src(sx0 + x - dx0, sy0 + y - dy0) : 0;
            EXPECT_EQ(expected, at(d, x, y)) << "at " << x << "," << y;
        }
    }
}

} // namespace

TEST(Blit, ClipsAtEachEdge)
{
    struct Case {
        const char* name;
        int x, y, sx, sy, w, h;         // the request
        // Worked: "left" asks for x = -3, w = 5, so three columns fall off and source column 3
        // lands at 0 with width 2. "source edge" is limited by the 6 x 4 source to 2 x 2. Zero
        // width and height mean the whole source. x = 10 equals the destination width, so nothing
        // is copied.
        int dx0, dy0, sx0, sy0, cw, ch; // what is copied
    } cases[] = {
        {"inside", 2, 1, 1, 1, 3, 2, 2, 1, 1, 1, 3, 2},      {"left", -3, 0, 0, 0, 5, 2, 0, 0, 3, 0, 2, 2},
        {"right", 8, 0, 0, 0, 5, 2, 8, 0, 0, 0, 2, 2},       {"top", 0, -2, 0, 0, 2, 4, 0, 0, 0, 2, 2, 2},
        {"bottom", 0, 3, 0, 0, 2, 4, 0, 3, 0, 0, 2, 1},      {"whole source", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4},
        {"source edge", 0, 0, 4, 2, 5, 5, 0, 0, 4, 2, 2, 2}, {"outside", 10, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh destination per case keeps earlier writes from leaking into later checks.
        TexturePtr d = dest();
        d->blitTexture(source(), c.x, c.y, c.sx, c.sy, c.w, c.h);
        expectBlit(*d, c.dx0, c.dy0, c.sx0, c.sy0, c.cw, c.ch);
    }
}

TEST(Blit, ConvertsFormatsAndPalettes)
{
    TexturePtr pal(new Texture(2, 1, P, true, 0));
    // Entry 1 is red with alpha 1, so pixel (1, 0) converts to 0xF801. Index 0 reads the zeroed
    // entry 0 and gives 0x0000.
    pal->setPaletteEntry(rgba(255, 0, 0, 1), 1);
    pal->setPixel(1u, 1, 0);
    TexturePtr d(new Texture(2, 1, F5551, true, 0));
    d->blitTexture(pal, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(0x0000, at(*d, 0, 0));
    EXPECT_EQ(0xF801, at(*d, 1, 0));

    TexturePtr wide(new Texture(1, 1, F8888, true, 0));
    // Blitting converts the source format the same way convertTo does: the 4444 nibbles widen to
    // 240.
    wide->blitTexture(pixelOf(F4444, w16(0xFFFF)), 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(rgba(240, 240, 240, 240), wide->getPixel(0, 0));

    // A paletted destination is refused.
    TexturePtr palDest(new Texture(1, 1, P, true, 7));
    palDest->blitTexture(wide, 0, 0, 0, 0, 0, 0);
    // The destination was filled with index 7 by its constructor and still holds it.
    EXPECT_EQ(7u, palDest->getPaletteIndex(0, 0));
}

TEST(Blit, MaskWritesOnlyWhereAlphaIs255)
{
    TexturePtr pal(new Texture(3, 1, P, true, 0));
    pal->setPaletteEntry(rgba(255, 255, 255, 255), 0);
    TexturePtr mask(new Texture(3, 1, F8888, true, 0));
    mask->setPixel(rgba(0, 0, 0, 255), 0, 0);
    mask->setPixel(rgba(0, 0, 0, 254), 1, 0);
    mask->setPixel(rgba(0, 0, 0, 255), 2, 0);
    TexturePtr d(new Texture(4, 1, F5551, true, 0));
    // The source lands at x = 1, so destination columns 1..3 take source and mask columns 0..2.
    // Mask alpha 255 at 0 and 2 writes white 0xFFFF to columns 1 and 3. Alpha 254 at mask column 1
    // leaves destination 2 at zero.
    d->blitTexture(pal, mask, 1, 0, 0, 0);
    EXPECT_EQ(0x0000, at(*d, 0, 0));
    EXPECT_EQ(0xFFFF, at(*d, 1, 0));
    EXPECT_EQ(0x0000, at(*d, 2, 0));
    EXPECT_EQ(0xFFFF, at(*d, 3, 0));

    // Clipped at the left: the mask is read from its own column 1 on.
    TexturePtr d2(new Texture(4, 1, F5551, true, 0));
    // With x = -1, destination 0 takes source and mask column 1, where alpha 254 blocks it.
    // Destination 1 takes column 2, where alpha 255 lets source word src(2, 0) through.
    d2->blitTexture(source(), mask, -1, 0, 0, 0);
    EXPECT_EQ(0x0000, at(*d2, 0, 0));
    EXPECT_EQ(src(2, 0), at(*d2, 1, 0));

    // A mask without alpha is refused.
    TexturePtr d3(new Texture(1, 1, F5551, true, 0));
    // RGB888 has no alpha channel to test against, so nothing is written.
    d3->blitTexture(source(), TexturePtr(new Texture(1, 1, F888, true, 255)), 0, 0, 0, 0);
    EXPECT_EQ(0x0000, at(*d3, 0, 0));
}

TEST(Copy, RectangleClippedAndRestCleared)
{
    TexturePtr s = source(); // 6 x 4
    // A zero width and height copy the whole texture.
    TexturePtr whole = s->copy(0, 0, 0, 0);
    EXPECT_EQ(6, whole->getWidth());
    EXPECT_EQ(4, whole->getHeight());
    expectBlit(*whole, 0, 0, 0, 0, 6, 4);

    // (-2, 0, 4, 4): columns 0-1 hold the source's columns 0-1, the rest is zero.
    TexturePtr left = s->copy(-2, 0, 4, 4);
    ASSERT_EQ(4, left->getWidth());
    expectBlit(*left, 0, 0, 0, 0, 2, 4);

    // Beyond the bottom right corner.
    TexturePtr corner = s->copy(4, 2, 5, 5);
    ASSERT_EQ(5, corner->getWidth());
    expectBlit(*corner, 0, 0, 4, 2, 2, 2);

    TexturePtr inner = s->copy(1, 1, 2, 2);
    expectBlit(*inner, 0, 0, 1, 1, 2, 2);

    // Paletted textures copy their palette and indices.
    TexturePtr pal(new Texture(3, 3, P, true, 0));
    pal->setPaletteEntry(rgba(1, 2, 3, 4), 9);
    pal->setPixel(9u, 2, 2);
    // Source (2, 2), index 9, lands at (1, 1) and still reads as the colour, because the palette
    // is copied too. (2, 2) of the copy lies outside the source and gets index 0.
    TexturePtr palCopy = pal->copy(1, 1, 3, 3);
    EXPECT_EQ(rgba(1, 2, 3, 4), palCopy->getPixel(1, 1));
    EXPECT_EQ(0u, palCopy->getPaletteIndex(2, 2));
}
