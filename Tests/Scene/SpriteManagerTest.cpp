/*
 * Tests SpriteManager end to end. Fixtures lay out a title folder with a checkerboard texture and
 * metadata folders, and TexBytes writes ".tex" directory files. Each test either loads those files
 * by name with addSpriteInfo or feeds bytes straight to readSpriteInfo. Lookups through
 * findSpriteInfo then check the 16.16 fixed-point fields the parser derived, while
 * getSpriteTexture and the thread test check that sprites of one sheet share one texture. Missing
 * files, truncated input and refused names are checked through MissingAssets and Debug's
 * failed-assertion count, both reset after use.
 */
#include "ImageTestUtil.h"
#include "PngWriter.h"
#include "TexWriter.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/MissingAssets.h>
#include <Tolvane/Scene/SpriteManager.h>

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

using namespace Tolvane;
using namespace ImageTest;

namespace {

// 1.0 as a raw 16.16 fixed-point value, so ONE / 16 is 0.0625 and ONE / 32 is 0.03125.
const int32_t ONE = 0x10000;

// A scratch title folder. Paths returned by mkdir are joined directly to file names, so they end
// with a separator. The 8 x 8 checker.png is what the manager falls back on for images it cannot
// find.
struct Title {
    TempDir dir;
    std::string title, images, metadata, contentMetadata;
    Title()
    {
        title = dir.mkdir("title");
        images = dir.mkdir("title/images");
        dir.mkdir("title/images/textures");
        metadata = dir.mkdir("title/metadata");
        contentMetadata = dir.mkdir("content/metadata");
        writePngFixture(images + "textures/checker.png", rgbaSpec(8, 8));
    }
};

// Parses bytes from a stream without touching the file system and returns readSpriteInfo's result,
// which these tests treat as the number of entries read.
int readBytes(SpriteManager& m, const std::vector<unsigned char>& bytes)
{
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return m.readSpriteInfo(in);
}

} // namespace

// 44 bytes in all: the head is 1 + 5 ("sheet") + 4 (count) = 10, and the entry is 1 + 5 ("one.p")
// + 7 * 4 = 34.
TEST(SpriteManager, FortyFourByteExample)
{
    Title t;
    TexBytes tex;
    tex.sheet("sheet", 1).entry("one.p", 0, 0, 32, 0, 16);
    ASSERT_EQ(44u, tex.bytes.size());
    writeFile(t.metadata + "scene.tex", tex.bytes);
    SpriteManager m(t.title);
    m.addSpriteInfo("scene.tex");
    SpriteInfo info;
    ASSERT_TRUE(m.findSpriteInfo("one.p", info));
    EXPECT_EQ("sheet", info.textureName);
    // The expected u and v amount to pixel coordinates over 512: x 32 gives 32 / 512 = ONE / 16,
    // and y 16 gives ONE / 32. The half sizes are half the pixel extent, 32 / 2 and 16 / 2.
    EXPECT_EQ(0, info.uLeft.raw());
    EXPECT_EQ(ONE / 16, info.uRight.raw()); // 0.0625
    EXPECT_EQ(0, info.vTop.raw());
    EXPECT_EQ(ONE / 32, info.vBottom.raw()); // 0.03125
    EXPECT_EQ(16 * ONE, info.halfWidth.raw());
    EXPECT_EQ(8 * ONE, info.halfHeight.raw());
    EXPECT_EQ(0, info.offsetX.raw());
    EXPECT_EQ(0, info.offsetY.raw());
}

TEST(SpriteManager, EntriesRotationAndOddSizes)
{
    SpriteManager m("/nonexistent/");
    TexBytes tex;
    // "a.png" holds three entries, one of them written with raw values through name and i32.
    // Sheets counted 0 and -5 add nothing. Then "b.png" follows, and its entry shows that parsing
    // goes on past them, for 4 entries in total.
    tex.sheet("a.png", 3)
        .entry("rotated", 1 | 6, 0, 40, 0, 20, 5, -7)
        .entry("", 0, 128, 192, 256, 512)
        .name("odd")
        .i32(0)
        .i32(0)
        .i32(3)
        .i32(0)
        .i32(-3)
        .i32(0)
        .i32(0) // raw 16.16 values
        .sheet("empty", 0)
        .sheet("negative", -5)
        .sheet("b.png", 1)
        .entry("last", 0, 0, 1, 0, 1);
    EXPECT_EQ(4, readBytes(m, tex.bytes));
    SpriteInfo r;
    ASSERT_TRUE(m.findSpriteInfo("rotated", r));
    EXPECT_EQ(7, r.flags);
    EXPECT_TRUE(r.isRotated());
    // Rotated with 40 x 20 stored pixels, the half sizes swap: 20 / 2 across and 40 / 2 up.
    EXPECT_EQ(10 * ONE, r.halfWidth.raw()); // 20 wide on screen
    EXPECT_EQ(20 * ONE, r.halfHeight.raw());
    EXPECT_EQ(5 * ONE, r.offsetX.raw());
    EXPECT_EQ(-7 * ONE, r.offsetY.raw());
    SpriteInfo e;
    ASSERT_TRUE(m.findSpriteInfo("", e));
    // x 128..192 and y 256..512, each over 512, give 1/4, 3/8, 1/2 and 1.
    EXPECT_EQ(ONE / 4, e.uLeft.raw());
    EXPECT_EQ(ONE * 3 / 8, e.uRight.raw());
    EXPECT_EQ(ONE / 2, e.vTop.raw());
    EXPECT_EQ(ONE, e.vBottom.raw());
    SpriteInfo odd;
    ASSERT_TRUE(m.findSpriteInfo("odd", odd));
    EXPECT_EQ(1, odd.halfWidth.raw());   // 3 / 2 toward zero
    EXPECT_EQ(-1, odd.halfHeight.raw()); // -3 / 2 toward zero
    SpriteInfo last;
    ASSERT_TRUE(m.findSpriteInfo("last", last));
    EXPECT_EQ("b.png", last.textureName);
}

TEST(SpriteManager, ShortFilesGiveOnlyWholeEntries)
{
    TexBytes tex;
    // The count of a million is more than the bytes hold, so reading stops at the end of the
    // input. Sizes: head 10, "first" 34, "second" 35, full 79.
    tex.sheet("a.png", 1000000).entry("first", 0, 0, 2, 0, 2).entry("second", 0, 0, 4, 0, 4);
    const size_t full = tex.bytes.size();
    // Cut inside the second entry, inside the first, inside the head, and exactly
    // after the last whole entry (an absurd count then runs into the end).
    struct Cut {
        size_t size;
        int entries;
    } cuts[] = {{full - 1, 1}, {full - 35 - 10, 0}, {3, 0}, {0, 0}, {full, 2}};
    // full - 1 cuts into "second" and keeps "first". full - 45 = 34 falls inside "first", which
    // spans bytes 10 to 43. 3 is inside the head, and 0 is empty input.
    for (const Cut& c : cuts) {
        SpriteManager m("/nonexistent/");
        std::vector<unsigned char> bytes(tex.bytes.begin(), tex.bytes.begin() + c.size);
        EXPECT_EQ(c.entries, readBytes(m, bytes)) << "cut at " << c.size;
        SpriteInfo info;
        // Whatever the cut, "second" must not be found unless both entries were read.
        EXPECT_FALSE(m.findSpriteInfo("second", info) && c.entries < 2);
    }
}

TEST(SpriteManager, NewestMetadataDirectoryAndFirstEntryWin)
{
    Title t;
    writeFile(t.metadata + "shared.tex", TexBytes().sheet("old.png", 1).entry("s", 0, 0, 2, 0, 2).bytes);
    writeFile(t.contentMetadata + "shared.tex",
              TexBytes().sheet("new.png", 2).entry("s", 0, 0, 4, 0, 4).entry("s", 0, 0, 8, 0, 8).bytes);
    writeFile(t.metadata + "state.tex", TexBytes().sheet("state.png", 1).entry("s", 0, 0, 6, 0, 6).bytes);
    SpriteManager m(t.title);
    // The content folder, added after the title's metadata folder, is searched first, so its
    // shared.tex gives "new.png". Within that file the first "s" (4 wide, half 2) beats the later
    // 8-wide one, and state.tex, added afterwards, does not replace it.
    m.addMetadataPath(t.contentMetadata);
    m.addSpriteInfo("shared.tex");
    m.addSpriteInfo("state.tex");
    MissingAssets::clear();
    // Asked for twice, the missing file yields one report, and that report names the title
    // metadata folder. The name with ".." is refused and reported as given.
    m.addSpriteInfo("missing.tex");
    m.addSpriteInfo("missing.tex");
    m.addSpriteInfo("../title/metadata/state.tex");
    EXPECT_EQ(MissingAssets::reported(),
              (std::vector<std::string>{"could not load the sprite-sheet directory " + t.metadata + "missing.tex",
                                        "could not load the sprite-sheet directory ../title/metadata/state.tex"}));
    MissingAssets::clear();
    SpriteInfo info;
    ASSERT_TRUE(m.findSpriteInfo("s", info));
    EXPECT_EQ("new.png", info.textureName);
    EXPECT_EQ(2 * ONE, info.halfWidth.raw());
}

TEST(SpriteManager, SpriteTexturesShareTheConvertedSheet)
{
    Title t;
    writePngFixture(t.images + "sheet.png", rgbaSpec(4, 4));
    writePngFixture(t.images + "whole.png", rgbSpec(33, 20));
    writeFile(t.metadata + "s.tex",
              TexBytes().sheet("sheet.png", 2).entry("a", 0, 0, 2, 0, 2).entry("b", 0, 2, 4, 0, 2).bytes);
    SpriteManager m(t.title);
    m.addSpriteInfo("s.tex");
    SpriteInfo a, b, w, missing;
    // Both sprites come from sheet.png, so one texture is returned and converted in place. It ends
    // in the format last requested.
    TexturePtr ta = m.getSpriteTexture("a", PixelFormat::RGBA4444, a);
    TexturePtr tb = m.getSpriteTexture("b", PixelFormat::RGBA5551, b);
    ASSERT_TRUE(ta);
    EXPECT_EQ(ta, tb);
    EXPECT_EQ(PixelFormat::RGBA5551, ta->getFormat()); // the last conversion
    // RGBA4444 -> RGBA5551 is a real conversion: the colours survive.
    EXPECT_EQ(rgba(32, 32, 192, 255), ta->getPixel(1, 1));

    // A whole image: 33 x 20 gives a 32 x 20 quad.
    TexturePtr tw = m.getSpriteTexture("whole.png", PixelFormat::RGBA4444, w);
    ASSERT_TRUE(tw);
    // whole.png is listed in no directory, so it is used as a sprite of its own: no texture name,
    // no flags, and the full u and v range.
    EXPECT_EQ("", w.textureName);
    EXPECT_EQ(0, w.flags);
    EXPECT_EQ(ONE, w.uRight.raw());
    EXPECT_EQ(ONE, w.vBottom.raw());
    EXPECT_EQ(16 * ONE, w.halfWidth.raw());
    EXPECT_EQ(10 * ONE, w.halfHeight.raw());
    EXPECT_EQ(PixelFormat::RGBA4444, tw->getFormat());
    EXPECT_EQ(rgba(32, 32, 192, 240), tw->getPixel(1, 1));

    // Neither listed nor a file: the checkerboard at its own size.
    TexturePtr tm = m.getSpriteTexture("missing.png", PixelFormat::RGBA4444, missing);
    ASSERT_TRUE(tm);
    // The fallback is the 8 x 8 checkerboard, so the half width is 4.
    EXPECT_EQ(4 * ONE, missing.halfWidth.raw());

    // Without even a checkerboard: no texture, no crash.
    SpriteManager bare("/nonexistent/");
    SpriteInfo none;
    // There is no checker.png under "/nonexistent/", so the texture is empty and info keeps zero
    // sizes.
    EXPECT_FALSE(bare.getSpriteTexture("x.png", PixelFormat::RGBA4444, none));
    EXPECT_EQ(0, none.halfWidth.raw());
}

TEST(SpriteManagerThreads, DirectoryAndSheetsFromTwoThreads)
{
    Title t;
    writePngFixture(t.images + "sheet.png", rgbaSpec(8, 8));
    // Two directory files list the same twenty names on the same sheet. Each thread adds one file
    // and asks for forty textures in alternating formats, so loading and conversion run at the
    // same time.
    for (int k = 0; k < 2; ++k) {
        TexBytes tex;
        tex.sheet("sheet.png", 20);
        for (int i = 0; i < 20; ++i) {
            tex.entry("s" + std::to_string(i), 0, 0, 2, 0, 2);
        }
        writeFile(t.metadata + "f" + std::to_string(k) + ".tex", tex.bytes);
    }
    SpriteManager m(t.title);
    TexturePtr got[2][40];
    auto work = [&](int k) {
        m.addSpriteInfo("f" + std::to_string(k) + ".tex");
        for (int i = 0; i < 40; ++i) {
            SpriteInfo info;
            got[k][i] = m.getSpriteTexture("s" + std::to_string(i % 20),
                                           i % 2 ? PixelFormat::RGBA4444 : PixelFormat::RGBA5551, info);
        }
    };
    std::thread loader(work, 0);
    work(1);
    loader.join();
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 40; ++i) {
            // Every result, from either thread and in either format, is the one shared sheet
            // texture.
            EXPECT_EQ(got[0][0], got[k][i]);
        }
    }
}

// An empty name is refused like any unsafe name instead of opening the folder itself.
TEST(SpriteManager, EmptyNameIsNotFound)
{
    Title t;
    SpriteManager m(t.title);
    // Reporting is switched on so the refusal is counted, and exactly one failed assertion is
    // expected. The count and the reporting flag are reset afterwards, so later tests start from
    // zero.
    Debug::setReporting(true);
    Debug::resetFailedAssertions();
    m.addSpriteInfo("");
    EXPECT_EQ(1u, Debug::getFailedAssertionCount());
    Debug::resetFailedAssertions();
    Debug::setReporting(false);
}
