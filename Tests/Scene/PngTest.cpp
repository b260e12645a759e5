/*
 * Tests the PNG path of Texture. loadPng reads a file in the file's own pixel format, while
 * fromFile also narrows it to a 16-bit format and hands out a shared pointer. Fixtures are written
 * from a PngSpec into a TempDir with writePngFixture, then read back through both entry points and
 * checked pixel by pixel. Further tests cover paletted, 16-bit and interlaced input, malformed
 * files and headers, saving, and that a failed save leaves the target file as it was.
 */
#include "ImageTestUtil.h"
#include "PngWriter.h"

#include <Tolvane/Scene/Texture.h>

#include <gtest/gtest.h>

#include <memory>

#include <zlib.h>

using namespace Tolvane;
using namespace ImageTest;

namespace {

std::unique_ptr<Texture> load(const std::string& path)
{
    // loadPng hands back a raw owning pointer; wrapping it frees the texture on every test path,
    // and a failed load becomes an empty pointer equal to nullptr.
    return std::unique_ptr<Texture>(Texture::loadPng(path));
}

} // namespace

TEST(Png, RgbaLoadsAndConvertsToRgba4444)
{
    TempDir dir;
    ASSERT_TRUE(writePngFixture(dir / "a.png", rgbaSpec(3, 2, 0x7F)));
    auto raw = load(dir / "a.png");
    ASSERT_TRUE(raw);
    EXPECT_EQ(PixelFormat::RGBA8888, raw->getFormat());
    EXPECT_EQ(3, raw->getWidth());
    EXPECT_EQ(2, raw->getHeight());
    // Row 0 is the file's first row.
    EXPECT_EQ(rgba(80, 0, 200, 0x7F), raw->getPixel(2, 0));
    // The expected colours follow x * 40, y * 40 and 200 per channel, so pixel (1, 1) is (40, 40,
    // 200).
    EXPECT_EQ(rgba(40, 40, 200, 0x7F), raw->getPixel(1, 1));

    TexturePtr t = Texture::fromFile(dir / "a.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(PixelFormat::RGBA4444, t->getFormat());
    // RGBA4444 keeps the top four bits of each channel with the low four zero: 200 (0xC8) becomes
    // 192 (0xC0), 0x7F becomes 0x70, and 80 (0x50) is unchanged.
    EXPECT_EQ(rgba(80, 0, 192, 0x70), t->getPixel(2, 0));
    // getSharedPointer gives back the same owner that fromFile returned.
    EXPECT_EQ(t, t->getSharedPointer());

    // Under a path containing "credits_text" it keeps its format.
    std::string credits = dir.mkdir("credits_text_big") + "a.png";
    ASSERT_TRUE(writePngFixture(credits, rgbaSpec(3, 2)));
    EXPECT_EQ(PixelFormat::RGBA8888, Texture::fromFile(credits)->getFormat());
}

TEST(Png, RgbBecomesOpaqueRgba5551)
{
    TempDir dir;
    ASSERT_TRUE(writePngFixture(dir / "rgb.png", rgbSpec(4, 3)));
    auto raw = load(dir / "rgb.png");
    ASSERT_TRUE(raw);
    EXPECT_EQ(PixelFormat::RGB888, raw->getFormat());
    EXPECT_EQ(rgba(120, 80, 200, 255), raw->getPixel(3, 2));
    TexturePtr t = Texture::fromFile(dir / "rgb.png");
    ASSERT_TRUE(t);
    // The file has no alpha channel, so the narrowed texture is given opaque alpha throughout.
    EXPECT_EQ(PixelFormat::RGBA5551, t->getFormat());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(255, t->getPixel(x, y).a);
        }
    }
    // 120, 80 and 200 are all multiples of 8, so each survives the five-bit channels of RGBA5551
    // exactly.
    EXPECT_EQ(rgba(120, 80, 200, 255), t->getPixel(3, 2));
}

// fromFile narrows RGBA and RGB rows as it reads them (interlaced files whole after
// reading): the result must be exactly that of loading and then converting.
TEST(Png, FromFileMatchesLoadThenConvert)
{
    // Bytes vary with both column and row, so a wrong byte order or a mixed-up row shows in the
    // comparison; the values wrap modulo 256.
    auto scrambled = [](int colorType, int bitDepth, int w, int h, bool interlaced) {
        PngSpec s;
        s.width = w;
        s.height = h;
        s.colorType = colorType;
        s.bitDepth = bitDepth;
        s.interlaced = interlaced;
        // Bytes per pixel are channels times bytes per channel: for 16-bit RGBA that is 4 * 2 = 8,
        // so a 3-wide row has 24 bytes.
        const int samples = (colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3) * (bitDepth / 8);
        for (int y = 0; y < h; ++y) {
            std::vector<png_byte> row;
            for (int i = 0; i < w * samples; ++i) {
                row.push_back(png_byte(i * 37 + y * 91 + 5));
            }
            s.rows.push_back(row);
        }
        return s;
    };
    struct Case {
        const char* name;
        PngSpec spec;
        PixelFormat::Type expected;
    };
    const Case cases[] = {
        {"rgba", scrambled(PNG_COLOR_TYPE_RGB_ALPHA, 8, 7, 5, false), PixelFormat::RGBA4444},
        {"rgb", scrambled(PNG_COLOR_TYPE_RGB, 8, 7, 5, false), PixelFormat::RGBA5551},
        {"rgba16", scrambled(PNG_COLOR_TYPE_RGB_ALPHA, 16, 3, 4, false), PixelFormat::RGBA4444},
        {"rgb-single", scrambled(PNG_COLOR_TYPE_RGB, 8, 1, 1, false), PixelFormat::RGBA5551},
        {"rgba-laced", scrambled(PNG_COLOR_TYPE_RGB_ALPHA, 8, 9, 7, true), PixelFormat::RGBA4444},
        {"rgb-laced", scrambled(PNG_COLOR_TYPE_RGB, 8, 9, 7, true), PixelFormat::RGBA5551},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir / (std::string(c.name) + ".png");
        ASSERT_TRUE(writePngFixture(path, c.spec)) << c.name;
        auto expected = load(path);
        ASSERT_TRUE(expected) << c.name;
        // The reference is built in two steps: load in the file's own format, then convert the
        // whole image.
        expected->convertTo(c.expected);
        TexturePtr t = Texture::fromFile(path);
        ASSERT_TRUE(t) << c.name;
        ASSERT_EQ(c.expected, t->getFormat()) << c.name;
        ASSERT_EQ(expected->getWidth(), t->getWidth()) << c.name;
        ASSERT_EQ(expected->getHeight(), t->getHeight()) << c.name;
        // Compares every byte the rows occupy, stride times height, so a difference anywhere in
        // the buffer fails.
        const size_t bytes = size_t(t->getStride()) * size_t(t->getHeight());
        EXPECT_EQ(std::vector<unsigned char>(expected->getPixels(), expected->getPixels() + bytes),
                  std::vector<unsigned char>(t->getPixels(), t->getPixels() + bytes))
            << c.name;
    }
}

TEST(Png, FourBitPaletteWithTransparencyStaysOpaqueAndPaletted)
{
    TempDir dir;
    PngSpec s;
    s.width = 5;
    s.height = 2;
    s.colorType = PNG_COLOR_TYPE_PALETTE;
    s.bitDepth = 4;
    // Sixteen entries, with entry i being (i * 16, 255 - i, i).
    for (int i = 0; i < 16; ++i) {
        s.palette.push_back(png_color{png_byte(i * 16), png_byte(255 - i), png_byte(i)});
    }
    // Alpha values for the first three entries; the checks below show they are not applied.
    s.transparency = {0, 10, 20};
    // Indices 0..4 then 15..11, packed two per byte.
    s.rows = {{0x01, 0x23, 0x40}, {0xFE, 0xDC, 0xB0}};
    ASSERT_TRUE(writePngFixture(dir / "p.png", s));
    TexturePtr t = Texture::fromFile(dir / "p.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(PixelFormat::PALETTED, t->getFormat());
    // The 4-bit indices are unpacked to one byte per pixel, so a 5-wide row has stride 5.
    EXPECT_EQ(5, t->getStride());
    // (4, 0) is the high nibble of 0x40; the low nibble only pads the row.
    EXPECT_EQ(4u, t->getPaletteIndex(4, 0));
    EXPECT_EQ(11u, t->getPaletteIndex(4, 1));
    EXPECT_EQ(rgba(0, 255, 0, 255), t->getPaletteEntry(0));
    EXPECT_EQ(rgba(240, 240, 15, 255), t->getPaletteEntry(15));
    // Pixel (1, 0) holds index 1, so it reads entry 1, (16, 254, 1), with opaque alpha.
    EXPECT_EQ(rgba(16, 254, 1, 255), t->getPixel(1, 0));
    // Entries the file does not have are zero.
    for (int i = 16; i < 256; ++i) {
        EXPECT_EQ(rgba(0, 0, 0, 0), t->getPaletteEntry(i)) << i;
    }
}

TEST(Png, SixteenBitAndInterlacedFilesLoad)
{
    TempDir dir;
    PngSpec deep;
    deep.width = 2;
    deep.height = 1;
    deep.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    deep.bitDepth = 16;
    // Each channel is two big-endian bytes and only the high byte is kept, so 0x1234 becomes 0x12
    // and alpha 0x8000 becomes 0x80.
    deep.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0, 1, 0, 2, 0, 3, 0x80, 0}};
    ASSERT_TRUE(writePngFixture(dir / "deep.png", deep));
    auto t = load(dir / "deep.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(PixelFormat::RGBA8888, t->getFormat());
    EXPECT_EQ(rgba(0x12, 0x56, 0x9A, 0xFF), t->getPixel(0, 0));
    EXPECT_EQ(rgba(0, 0, 0, 0x80), t->getPixel(1, 0));

    PngSpec laced = rgbSpec(7, 9);
    // At 7 x 9 every one of the seven Adam7 passes holds pixels, so each pass's placement is
    // checked.
    laced.interlaced = true;
    ASSERT_TRUE(writePngFixture(dir / "laced.png", laced));
    auto l = load(dir / "laced.png");
    ASSERT_TRUE(l);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(rgba(x * 40, y * 40, 200, 255), l->getPixel(x, y));
        }
    }
}

TEST(Png, BadFilesFailCleanly)
{
    TempDir dir;
    PngSpec grey;
    // Grey and grey-alpha files are well formed but not accepted, so they must fail like broken
    // ones.
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {{1, 2}, {3, 4}};
    ASSERT_TRUE(writePngFixture(dir / "grey.png", grey));
    PngSpec greyAlpha = grey;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    ASSERT_TRUE(writePngFixture(dir / "greyalpha.png", greyAlpha));

    ASSERT_TRUE(writePngFixture(dir / "whole.png", rgbaSpec(64, 64)));
    std::vector<unsigned char> bytes = readFile(dir / "whole.png");
    ASSERT_GT(bytes.size(), 100u);
    // Cut at half, the file stops partway through its chunks.
    writeFile(dir / "truncated.png", std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    // 33 bytes are the 8-byte signature plus the whole 25-byte IHDR chunk, so the header parses
    // but no image data follows.
    writeFile(dir / "header-only.png", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 33));
    writeFile(dir / "empty.png", {});
    writeFile(dir / "text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '\n'});
    std::vector<unsigned char> corrupt = bytes;
    // Flipping one byte mid-file breaks a chunk checksum or the compressed stream.
    corrupt[bytes.size() / 2] ^= 0xFF;
    writeFile(dir / "corrupt.png", corrupt);

    for (const char* name : {"grey.png", "greyalpha.png", "truncated.png", "header-only.png", "empty.png", "text.png",
                             "corrupt.png", "missing.png"}) {
        EXPECT_EQ(nullptr, load(dir / name)) << name;
        // Both entry points must give an empty result for every bad input.
        EXPECT_FALSE(Texture::fromFile(dir / name)) << name;
    }
    EXPECT_FALSE(Texture::fromFile(dir.path)); // a folder
}

TEST(Png, OversizedHeaderIsRefused)
{
    // A valid IHDR claiming 1000000 x 1000000 with no data behind it.
    TempDir dir;
    ASSERT_TRUE(writePngFixture(dir / "small.png", rgbaSpec(1, 1)));
    std::vector<unsigned char> bytes = readFile(dir / "small.png");
    const unsigned char big[4] = {0x00, 0x0F, 0x42, 0x40};
    // After the 8-byte signature come the IHDR length and type, so the width sits at bytes 16..19
    // and the height at 20..23, both big-endian.
    std::copy(big, big + 4, bytes.begin() + 16);
    std::copy(big, big + 4, bytes.begin() + 20);
    // Fix the IHDR checksum so that libpng reads the header.
    uint32_t crc = crc32(0, bytes.data() + 12, 17);
    bytes[29] = uint8_t(crc >> 24);
    bytes[30] = uint8_t(crc >> 16);
    bytes[31] = uint8_t(crc >> 8);
    bytes[32] = uint8_t(crc);
    writeFile(dir / "big.png", bytes);
    // Width times height here is 10^12 pixels.
    EXPECT_EQ(nullptr, load(dir / "big.png"));
}

TEST(Png, SaveRoundTrips)
{
    TempDir dir;
    // The last constructor argument fills the pixels, as the (9, 9, 9) check below shows.
    TexturePtr t(new Texture(3, 2, PixelFormat::RGBA8888, true, 0));
    t->setPixel(rgba(1, 2, 3, 4), 2, 1);
    ASSERT_TRUE(t->savePng(dir / "out.png"));
    auto back = load(dir / "out.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(PixelFormat::RGBA8888, back->getFormat());
    EXPECT_EQ(rgba(1, 2, 3, 4), back->getPixel(2, 1));

    TexturePtr rgb(new Texture(2, 2, PixelFormat::RGB888, true, 9));
    ASSERT_TRUE(rgb->save(dir / "rgb.png"));
    // RGB888 has no alpha, so the reloaded pixel comes back opaque.
    EXPECT_EQ(rgba(9, 9, 9, 255), load(dir / "rgb.png")->getPixel(1, 1));

    TexturePtr pal(new Texture(2, 1, PixelFormat::PALETTED, true, 0));
    pal->setPaletteEntry(rgba(10, 20, 30, 255), 1);
    // For a paletted texture setPixel takes a palette index; pixel (1, 0) gets entry 1.
    pal->setPixel(1u, 1, 0);
    ASSERT_TRUE(pal->savePng(dir / "pal.png"));
    auto palBack = load(dir / "pal.png");
    ASSERT_TRUE(palBack);
    EXPECT_EQ(PixelFormat::PALETTED, palBack->getFormat());
    EXPECT_EQ(rgba(10, 20, 30, 255), palBack->getPixel(1, 0));

    // 16-bit formats are written widened.
    TexturePtr packed(new Texture(1, 1, PixelFormat::RGBA4444, true, 0xFF));
    ASSERT_TRUE(packed->savePng(dir / "packed.png"));
    // 0xFF leaves 0xF in each nibble, which widens to 0xF0 = 240, not 255.
    EXPECT_EQ(rgba(240, 240, 240, 240), load(dir / "packed.png")->getPixel(0, 0));
    EXPECT_EQ(Texture::getImageFormat("x.png"), 0);
}

TEST(Png, FailedSaveLeavesOldFileWhole)
{
    TempDir dir;
    ASSERT_TRUE(writePngFixture(dir / "keep.png", rgbSpec(2, 2)));
    std::vector<unsigned char> before = readFile(dir / "keep.png");
    // An empty image cannot be written: the replacement is abandoned.
    TexturePtr empty(new Texture(0, 0, PixelFormat::RGBA8888, true, 0));
    EXPECT_FALSE(empty->savePng(dir / "keep.png"));
    // before holds the whole old file, so any partial overwrite would show in this comparison.
    EXPECT_EQ(before, readFile(dir / "keep.png"));
    // No temporary file is left behind.
    EXPECT_EQ(0, std::system(("test $(ls '" + dir.path + "' | wc -l) -eq 1").c_str()));
    // A folder that does not exist.
    testing::internal::CaptureStdout();
    TexturePtr t(new Texture(1, 1, PixelFormat::RGBA8888, true, 0));
    EXPECT_FALSE(t->savePng(dir / "no/such/x.png"));
    // savePng reports the failure on stdout, with the path, and returns false.
    EXPECT_EQ("Could not save file " + (dir / "no/such/x.png") + "\n", testing::internal::GetCapturedStdout());
}
