/*
 * Checks the Texture pixel container: the byte layout of each pixel format, the bounds on sizes,
 * and how 16-bit words are unpacked and packed by getPixel and setPixel. It also covers palette
 * access, copying, shared pointers from self, and the renderer bindings that pixel changes drop.
 * The helpers word and setWord read and write a raw 16-bit word at a pixel's offset, stride times
 * y plus bytes per pixel times x. This lets tests check stored bits without going through the
 * conversions under test.
 */
#include "ImageTestUtil.h"

#include <Tolvane/Scene/Texture.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace Tolvane;
using namespace ImageTest;

namespace {

uint16_t word(const Texture& t, int x, int y)
{
    uint16_t w;
    // memcpy instead of a pointer cast reads the two bytes without relying on the offset being
    // aligned for uint16_t.
    std::memcpy(&w, t.getPixels() + y * t.getStride() + x * t.getBytesPerPixel(), 2);
    return w;
}

void setWord(Texture& t, int x, int y, uint16_t w)
{
    std::memcpy(t.getPixels() + y * t.getStride() + x * t.getBytesPerPixel(), &w, 2);
}

TexturePtr make(int w, int h, PixelFormat::Type f, unsigned char fill = 0)
{
    return TexturePtr(new Texture(w, h, f, true, fill));
}

} // namespace

TEST(Texture, SizesAndLayout)
{
    struct Case {
        int w, h;
        PixelFormat::Type f;
        int bpp, stride, size;
    } cases[] = {
        {0, 0, PixelFormat::RGBA8888, 4, 0, 0},    {0, 0, PixelFormat::PALETTED, 1, 0, 1024},
        {3, 2, PixelFormat::RGB888, 3, 9, 18},     {4, 3, PixelFormat::RGB565, 2, 8, 24},
        {4, 3, PixelFormat::RGBA4444, 2, 8, 24},   {4, 3, PixelFormat::RGBA5551, 2, 8, 24},
        {5, 1, PixelFormat::PALETTED, 1, 5, 1029},
    };
    // Rows are width, height, format, then expected bytes per pixel, stride and total bytes.
    // Stride is width times bytes per pixel with no padding. PALETTED puts a 1024-byte palette in
    // front of the pixels, so 5 x 1 paletted is 5 + 1024 = 1029 bytes, and even 0 x 0 keeps the
    // palette.
    for (const Case& c : cases) {
        Texture t(c.w, c.h, c.f, true, 0);
        EXPECT_EQ(c.bpp, t.getBytesPerPixel());
        EXPECT_EQ(c.stride, t.getStride());
        EXPECT_EQ(c.size, t.getByteSize());
        EXPECT_EQ(2, t.getDimension());
        EXPECT_EQ(c.f == PixelFormat::PALETTED, t.getPalette() != nullptr);
        EXPECT_EQ(t.getBuffer() + (c.f == PixelFormat::PALETTED ? 1024 : 0), t.getPixels());
        // New textures start with both filters 0 and all three wrap settings 1.
        EXPECT_EQ(0, t.minFilter);
        EXPECT_EQ(0, t.magFilter);
        EXPECT_EQ(1, t.wrapS);
        EXPECT_EQ(1, t.wrapT);
        EXPECT_EQ(1, t.wrapR);
    }
    // Pixel (2, 1) of a 3 x 2 RGB888 texture starts at byte 15.
    Texture t(3, 2, PixelFormat::RGB888, true, 0);
    // Row 1 starts at stride 9 and column 2 adds 2 x 3 bytes, giving byte 15; RGB888 has no byte
    // for the alpha 4.
    t.setPixel(rgba(1, 2, 3, 4), 2, 1);
    EXPECT_EQ(1, t.getPixels()[15]);
    EXPECT_EQ(2, t.getPixels()[16]);
    EXPECT_EQ(3, t.getPixels()[17]);
    EXPECT_STREQ("Tolvane.Texture", t.getType().getName());
    EXPECT_TRUE(t.getType().isDerived(Object::RuntimeType));
}

TEST(Texture, SizeOverflowGivesEmptyTexture)
{
    // 65536 x 65536 x 4 bytes is far too large to hold as a size, so the texture is made empty
    // with width 0 instead of allocating.
    Texture huge(65536, 65536, PixelFormat::RGBA8888, false, 0);
    EXPECT_EQ(0, huge.getWidth());
    EXPECT_EQ(0, huge.getByteSize());
    // A negative width is refused too, but a paletted texture still keeps its 1024-byte palette.
    Texture negative(-4, 3, PixelFormat::PALETTED, true, 0);
    EXPECT_EQ(0, negative.getWidth());
    EXPECT_EQ(1024, negative.getByteSize());
    // 46341 squared is 2147488281, already past 2147483647 before the 2 bytes per pixel are
    // applied. 512 x 512 x 4 is only 1048576.
    EXPECT_FALSE(Texture::isValidSize(46341, 46341, PixelFormat::RGB565));
    EXPECT_TRUE(Texture::isValidSize(512, 512, PixelFormat::RGBA8888));
}

TEST(Texture, DataConstructorCopiesWholeBuffer)
{
    std::vector<unsigned char> data(1024 + 4);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<unsigned char>(i * 7);
    }
    // This constructor copies palette plus pixels from data, 1024 + 2 x 2 = 1028 bytes. The i * 7
    // pattern makes any shifted or partial copy show.
    Texture t(2, 2, PixelFormat::PALETTED, data.data());
    EXPECT_EQ(0, std::memcmp(t.getBuffer(), data.data(), data.size()));
}

// Reading stored words, per format.
TEST(Texture, GetPixelTable)
{
    struct Case {
        PixelFormat::Type f;
        uint16_t stored;
        Color expected;
    } cases[] = {
        {PixelFormat::RGBA4444, 0xFFFF, rgba(240, 240, 240, 240)},
        {PixelFormat::RGBA4444, 0x1234, rgba(16, 32, 48, 64)},
        {PixelFormat::RGBA5551, 0xFFFF, rgba(248, 248, 248, 255)},
        {PixelFormat::RGBA5551, 0xFFFE, rgba(248, 248, 248, 0)},
        {PixelFormat::RGBA5551, 0x0001, rgba(0, 0, 0, 255)},
        {PixelFormat::RGB565, 0xFFFF, rgba(31, 63, 31, 255)},
        {PixelFormat::RGB565, 0xF800, rgba(31, 0, 0, 255)},
    };
    // For RGBA4444 each nibble is shifted up 4 bits with the low bits left zero, so 0xF reads 240
    // and 0x1234 reads 16, 32, 48, 64. RGBA5551 shifts the 5-bit channels up 3, giving 248, and
    // turns the low bit into alpha 0 or 255. The RGB565 rows expect the field values 31 and 63
    // themselves, with alpha 255.
    for (const Case& c : cases) {
        Texture t(2, 2, c.f, true, 0);
        setWord(t, 1, 1, c.stored);
        EXPECT_EQ(c.expected, t.getPixel(1, 1)) << "format " << c.f << " word " << c.stored;
        // Pixel (0, 1) stays zero: formats with an alpha field read alpha 0, the others read
        // opaque.
        EXPECT_EQ(rgba(0, 0, 0, c.f == PixelFormat::RGBA4444 || c.f == PixelFormat::RGBA5551 ? 0 : 255),
                  t.getPixel(0, 1));
    }
    Texture rgb(1, 1, PixelFormat::RGB888, true, 0);
    rgb.getPixels()[0] = 10;
    rgb.getPixels()[1] = 20;
    rgb.getPixels()[2] = 30;
    EXPECT_EQ(rgba(10, 20, 30, 255), rgb.getPixel(0, 0));
    Texture full(1, 1, PixelFormat::RGBA8888, true, 0);
    // Bytes are stored in red, green, blue, alpha order.
    std::memcpy(full.getPixels(), "\x0a\x14\x1e\x28", 4);
    EXPECT_EQ(rgba(10, 20, 30, 40), full.getPixel(0, 0));
}

TEST(Texture, SetPixelTable)
{
    struct Case {
        PixelFormat::Type f;
        Color written;
        uint16_t stored;
    } cases[] = {
        {PixelFormat::RGBA4444, rgba(255, 255, 255, 15), 0xFFF0}, // alpha 15 truncates to 0
        {PixelFormat::RGBA4444, rgba(16, 32, 48, 64), 0x1234},
        {PixelFormat::RGBA4444, rgba(0x1F, 0x2F, 0x3F, 0x4F), 0x1234},
        {PixelFormat::RGBA5551, rgba(255, 255, 255, 1), 0xFFFF}, // any alpha is opaque
        {PixelFormat::RGBA5551, rgba(255, 255, 255, 0), 0xFFFE},
        {PixelFormat::RGBA5551, rgba(255, 0, 0, 200), 0xF801},
        {PixelFormat::RGB565, rgba(255, 255, 255, 255), 0x0000}, // nothing written
    };
    // RGBA4444 keeps the top four bits of each channel, so 0x1F and 0x10 both store 1. RGBA5551
    // keeps the top five bits of red, green and blue and sets the alpha bit for any nonzero alpha,
    // so red 255 with alpha 200 stores 0xF801.
    for (const Case& c : cases) {
        Texture t(2, 1, c.f, true, 0);
        t.setPixel(c.written, 1, 0);
        EXPECT_EQ(c.stored, word(t, 1, 0)) << "format " << c.f;
        // The neighbouring word at (0, 0) must stay zero, showing that a write covers only its own
        // two bytes.
        EXPECT_EQ(0, word(t, 0, 0));
    }
    Texture rgb(1, 1, PixelFormat::RGB888, true, 0);
    rgb.setPixel(rgba(1, 2, 3, 4), 0, 0);
    // RGB888 drops alpha on write, so it reads back as 255.
    EXPECT_EQ(rgba(1, 2, 3, 255), rgb.getPixel(0, 0));
    Texture full(1, 1, PixelFormat::RGBA8888, true, 0);
    full.setPixel(rgba(1, 2, 3, 4), 0, 0);
    EXPECT_EQ(rgba(1, 2, 3, 4), full.getPixel(0, 0));
}

TEST(Texture, PaletteAccess)
{
    Texture t(3, 2, PixelFormat::PALETTED, true, 0);
    t.setPaletteEntry(rgba(9, 8, 7, 6), 200);
    t.setPixel(456u, 2, 1); // low 8 bits: 200
    EXPECT_EQ(200u, t.getPaletteIndex(2, 1));
    EXPECT_EQ(rgba(9, 8, 7, 6), t.getPaletteEntry(200));
    // getPixel on a paletted texture looks the stored index up in the palette.
    EXPECT_EQ(rgba(9, 8, 7, 6), t.getPixel(2, 1));
    // A colour cannot be written to a paletted texture.
    std::vector<unsigned char> before(t.getBuffer(), t.getBuffer() + t.getByteSize());
    // The colour overload leaves a PALETTED texture unchanged; indices go through the unsigned
    // overload instead.
    t.setPixel(rgba(1, 1, 1, 1), 0, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), t.getBuffer()));
    // Palette reads on a texture without one are refused, not a crash.
    Texture rgbTexture(1, 1, PixelFormat::RGB888, true, 0);
    // The refused read returns transparent black.
    EXPECT_EQ(rgba(0, 0, 0, 0), rgbTexture.getPaletteEntry(3));
}

TEST(Texture, CopyIsSeparateAndKeepsPalette)
{
    TexturePtr t = make(4, 4, PixelFormat::PALETTED);
    t->setPaletteEntry(rgba(1, 2, 3, 4), 5);
    t->setPixel(5u, 3, 3);
    t->minFilter = 1;
    t->wrapS = 0;
    // copy duplicates format, palette and pixels into a new buffer. The test expects the filter
    // and wrap settings at their defaults rather than the changed 1 and 0.
    TexturePtr c = t->copy();
    EXPECT_EQ(PixelFormat::PALETTED, c->getFormat());
    EXPECT_EQ(rgba(1, 2, 3, 4), c->getPixel(3, 3));
    EXPECT_EQ(0, c->minFilter);
    EXPECT_EQ(1, c->wrapS);
    // Changing the copy's palette leaves the original's entry 5 as it was.
    c->setPaletteEntry(rgba(9, 9, 9, 9), 5);
    EXPECT_EQ(rgba(1, 2, 3, 4), t->getPaletteEntry(5));
    EXPECT_NE(t->getBuffer(), c->getBuffer());
}

TEST(Texture, SharedPointerFromSelf)
{
    TexturePtr t = make(1, 1, PixelFormat::RGBA8888);
    // getSharedPointer shares ownership with the pointer that owns the texture. On a texture that
    // no shared pointer owns, it throws boost::bad_weak_ptr.
    EXPECT_EQ(t, t->getSharedPointer());
    Texture loose(1, 1, PixelFormat::RGBA8888, true, 0);
    EXPECT_THROW(loose.getSharedPointer(), boost::bad_weak_ptr);
}

// Every pixel change drops the renderers' copies, once per renderer.
TEST(Texture, PixelChangesReleaseRendererCopies)
{
    typedef std::function<void(Texture&)> Change;
    // Each change runs on a texture bound by two renderers. Afterwards no binding may remain, and
    // each renderer must have seen exactly one release.
    std::vector<std::pair<const char*, Change>> changes = {
        {"setPixel colour", [](Texture& t) { t.setPixel(rgba(1, 2, 3, 4), 0, 0); }},
        {"convertTo", [](Texture& t) { t.convertTo(PixelFormat::RGBA4444); }},
        {"blit", [](Texture& t) { t.blitTexture(make(1, 1, PixelFormat::RGBA8888), 0, 0, 0, 0, 0, 0); }},
    };
    for (auto& change : changes) {
        FakeRenderer a, b;
        TexturePtr t = make(2, 2, PixelFormat::RGBA8888);
        a.bind(*t);
        b.bind(*t);
        change.second(*t);
        EXPECT_TRUE(t->bindings.empty()) << change.first;
        EXPECT_EQ(1, a.releases) << change.first;
        EXPECT_EQ(1, b.releases) << change.first;
    }
    // Writing to RGB565 changes nothing but still drops the copies.
    FakeRenderer r;
    TexturePtr rgb565 = make(1, 1, PixelFormat::RGB565);
    r.bind(*rgb565);
    rgb565->setPixel(rgba(255, 255, 255, 255), 0, 0);
    EXPECT_TRUE(rgb565->bindings.empty());
    // The word stays zero after the write, yet the binding is still dropped.
    EXPECT_EQ(0, word(*rgb565, 0, 0));
    // The palette operations too.
    TexturePtr pal = make(1, 1, PixelFormat::PALETTED);
    r.bind(*pal);
    pal->setPaletteEntry(rgba(1, 1, 1, 1), 0);
    EXPECT_TRUE(pal->bindings.empty());
    // Bound again because setPaletteEntry already emptied the bindings.
    r.bind(*pal);
    pal->setPixel(3u, 0, 0);
    EXPECT_TRUE(pal->bindings.empty());
    // Destruction releases; converting to the current format does not.
    FakeRenderer d;
    {
        TexturePtr t = make(1, 1, PixelFormat::RGBA4444);
        d.bind(*t);
        const unsigned char* before = t->getBuffer();
        // Converting to the format it already has keeps the same buffer and leaves the binding in
        // place. Only the destruction at the end of the block releases it.
        t->convertTo(PixelFormat::RGBA4444);
        EXPECT_EQ(before, t->getBuffer());
        EXPECT_EQ(1u, t->bindings.size());
    }
    EXPECT_EQ(1, d.releases);
}

TEST(Binding, ReleaseMovesLastRecordIntoPlace)
{
    FakeRenderer a, b, c;
    TexturePtr t = make(1, 1, PixelFormat::RGBA8888);
    a.bind(*t);
    b.bind(*t);
    c.bind(*t);
    // Removing the first of three bindings moves the last record, c, into slot 0 instead of
    // shifting b down, so the order becomes c then b.
    a.release(t.get());
    ASSERT_EQ(2u, t->bindings.size());
    EXPECT_EQ(reinterpret_cast<GraphicsRenderer*>(&c), t->bindings[0].renderer);
    EXPECT_EQ(reinterpret_cast<GraphicsRenderer*>(&b), t->bindings[1].renderer);
    // Looking up a null renderer finds no binding.
    EXPECT_EQ(nullptr, t->findBinding(nullptr));
    EXPECT_NE(nullptr, t->findBinding(reinterpret_cast<GraphicsRenderer*>(&b)));
    // releaseBindings calls release once on each remaining renderer and empties the list.
    t->releaseBindings();
    EXPECT_TRUE(t->bindings.empty());
    EXPECT_EQ(1, b.releases);
    EXPECT_EQ(1, c.releases);
}
