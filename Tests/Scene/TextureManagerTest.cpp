/*
 * Exercises the texture manager against real PNG files in a temporary title folder. It covers
 * which image directory a name is read from, and how the name-keyed cache hands out one shared
 * texture only while some caller still holds it. It also covers the checkerboard given for missing
 * or refused names, the reports of failed loads, and concurrent requests from two threads. Each
 * test builds a fresh Title fixture and writes the images it needs. It then constructs the manager
 * on the title folder, whose images/ subfolder becomes the first texture path.
 */
#include "ImageTestUtil.h"
#include "PngWriter.h"

#include <Tolvane/Foundation/MissingAssets.h>
#include <Tolvane/Scene/TextureManager.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Tolvane;
using namespace ImageTest;

namespace {

// A title folder with images/ and the checkerboard, plus a downloaded-content folder.
struct Title {
    TempDir dir;
    std::string title;
    std::string images;
    std::string content;

    // Lays out title/images/textures/ and content/images/ under the temporary directory. The 8 x 8
    // RGBA checker.png is what the manager returns for missing names, so passing false builds a
    // title where that fallback itself cannot load.
    explicit Title(bool withChecker = true)
    {
        title = dir.mkdir("title");
        images = dir.mkdir("title/images");
        dir.mkdir("title/images/textures");
        content = dir.mkdir("content/images");
        if (withChecker) {
            writePngFixture(images + "textures/checker.png", rgbaSpec(8, 8));
        }
    }
};

} // namespace

TEST(TextureManager, NewestDirectoryWins)
{
    Title t;
    writePngFixture(t.images + "both.png", rgbSpec(2, 2));
    writePngFixture(t.content + "both.png", rgbSpec(3, 3));
    writePngFixture(t.images + "builtin.png", rgbSpec(4, 4));
    writeFile(t.content + "damaged.png", {1, 2, 3});
    writePngFixture(t.images + "damaged.png", rgbSpec(5, 5));

    TextureManager manager(t.title);
    // The content folder is added after construction and is searched before title/images. So
    // both.png resolves to the 3 x 3 copy, while builtin.png, present only in the title, still
    // comes from there.
    manager.addTexturePath(t.content);
    ASSERT_EQ(2u, manager.getTexturePaths().size());
    EXPECT_EQ(t.title + "images/", manager.getTexturePaths()[0]);
    EXPECT_EQ(3, manager.getTexture("both.png")->getWidth());
    EXPECT_EQ(4, manager.getTexture("builtin.png")->getWidth());
    // A damaged file counts as absent in its directory.
    EXPECT_EQ(5, manager.getTexture("damaged.png")->getWidth());
    // Converted like every image.
    EXPECT_EQ(PixelFormat::RGBA5551, manager.getTexture("builtin.png")->getFormat());
}

TEST(TextureManager, CacheSharesWhileHeldAndReloadsAfter)
{
    Title t;
    writePngFixture(t.images + "a.png", rgbaSpec(2, 2));
    TextureManager manager(t.title);
    // getManagedTexture only looks in the cache and never loads, so before the first getTexture it
    // returns null.
    EXPECT_FALSE(manager.getManagedTexture("a.png"));
    TexturePtr first = manager.getTexture("a.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, manager.getTexture("a.png"));
    EXPECT_EQ(first, manager.getManagedTexture("a.png"));
    // Another spelling is another entry.
    EXPECT_NE(first, manager.getTexture("./a.png"));
    // findTexture bypasses the cache.
    EXPECT_NE(first, manager.findTexture("a.png"));

    Texture* address = first.get();
    // Once the only holder lets go, the cache entry expires: getManagedTexture returns null and
    // the next getTexture loads the file again.
    first.reset();
    EXPECT_FALSE(manager.getManagedTexture("a.png"));
    TexturePtr again = manager.getTexture("a.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(2, again->getWidth());
    (void)address;

    // addManagedTexture never replaces an entry, alive or expired.
    TexturePtr mine(new Texture(1, 1, PixelFormat::RGBA8888, true, 0));
    // a.png is still held through again, so the entry stays and mine is not stored under that
    // name.
    manager.addManagedTexture("a.png", mine);
    EXPECT_EQ(again, manager.getManagedTexture("a.png"));
    manager.addManagedTexture("mine", mine);
    EXPECT_EQ(mine, manager.getTexture("mine"));
    TexturePtr other(new Texture(1, 1, PixelFormat::RGBA8888, true, 0));
    mine.reset();
    // mine was the last holder, so the entry under mine is expired. other is not stored in its
    // place and the lookup finds nothing.
    manager.addManagedTexture("mine", other);
    EXPECT_FALSE(manager.getManagedTexture("mine"));
}

TEST(TextureManager, MissingImagesGiveCheckerboard)
{
    Title t;
    TextureManager manager(t.title);
    // With no nope.png anywhere, the manager loads the checkerboard and gives it as RGBA4444, 8
    // pixels wide.
    TexturePtr a = manager.getTexture("nope.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(8, a->getWidth());
    EXPECT_EQ(PixelFormat::RGBA4444, a->getFormat());
    // Each missing name gets its own checkerboard, cached under that name.
    TexturePtr b = manager.getTexture("other.png");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, manager.getTexture("nope.png"));

    // Names that leave the image directories are not joined to them.
    writePngFixture(t.title + "secret.png", rgbSpec(3, 3));
    // A parent step, an absolute path, or a path that climbs back out through textures/ all fall
    // back to the checkerboard, even though secret.png exists one level above images/.
    EXPECT_EQ(8, manager.getTexture("../secret.png")->getWidth());
    EXPECT_EQ(8, manager.getTexture(t.title + "secret.png")->getWidth());
    EXPECT_EQ(8, manager.getTexture("textures/../../secret.png")->getWidth());
    // Dots inside a component are allowed; only a whole .. component makes a name unsafe.
    EXPECT_TRUE(TextureManager::isSafeRelativeName("a..b/c..png"));
    EXPECT_FALSE(TextureManager::isSafeRelativeName("a/.."));

    Title bare(false);
    TextureManager noChecker(bare.title);
    // Without a checkerboard the request yields null, and nothing is cached for the name.
    EXPECT_FALSE(noChecker.getTexture("nope.png"));
    // The next request searches again.
    writePngFixture(bare.images + "nope.png", rgbSpec(2, 2));
    EXPECT_TRUE(noChecker.getTexture("nope.png"));
}

TEST(TextureManager, EachMissingOrDamagedImageIsReportedOnceWithItsPath)
{
    Title t;
    // damaged.png gets bytes that libpng rejects while reading, so the load fails part way rather
    // than for a missing file.
    writeFile(t.images + "damaged.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    TextureManager manager(t.title);
    // MissingAssets keeps one process-wide list, so it is cleared before the calls and again at
    // the end to keep other tests' reports apart.
    MissingAssets::clear();
    testing::internal::CaptureStderr();
    manager.getTexture("nope.png");
    manager.getTexture("nope.png"); // released and searched again: not reported again
    manager.getTexture("damaged.png");
    manager.getTexture("../outside.png");
    const std::string printed = testing::internal::GetCapturedStderr();
    // Missing and damaged names are reported joined to title/images/, while the refused name is
    // reported exactly as it was given.
    EXPECT_EQ(MissingAssets::reported(),
              (std::vector<std::string>{"could not load the texture " + t.images + "nope.png",
                                        "could not load the texture " + t.images + "damaged.png",
                                        "could not load the texture ../outside.png"}));
    // libpng's own message names the file.
    EXPECT_NE(printed.find("libpng error: " + t.images + "damaged.png: "), std::string::npos) << printed;
    // Searching again from just past the first libpng error must not find the same message, so
    // libpng reports the damaged file only once.
    EXPECT_EQ(printed.find("libpng error: " + t.images + "damaged.png: ", printed.find("libpng error") + 1),
              std::string::npos)
        << printed;

    Title bare(false);
    TextureManager noChecker(bare.title);
    noChecker.getTexture("nope.png");
    // When the checkerboard itself cannot be loaded, the last report names the checkerboard's own
    // path.
    EXPECT_EQ(MissingAssets::reported().back(), "could not load the texture " + bare.images + "textures/checker.png");
    MissingAssets::clear();
}

// The loading thread and the main thread ask for the same images at once: every
// caller of one name gets the same texture while it is held.
TEST(TextureManagerThreads, ConcurrentRequestsShareOneTexture)
{
    Title t;
    const int names = 6;
    for (int i = 0; i < names; ++i) {
        writePngFixture(t.images + "img" + std::to_string(i) + ".png", rgbaSpec(16, 16));
    }
    TextureManager manager(t.title);
    // One list per thread. Every texture stays referenced here, so cache entries never expire
    // during the run and the pointers can be compared afterwards.
    std::vector<TexturePtr> seen[2];
    auto work = [&](int which) {
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < names; ++i) {
                seen[which].push_back(manager.getTexture("img" + std::to_string(i) + ".png"));
            }
            // Thread 1 adds the content folder again on rounds 0, 5, 10 and 15, changing the path
            // list while the other thread is looking names up.
            if (which == 1 && round % 5 == 0) {
                manager.addTexturePath(t.content);
            }
            manager.getManagedTexture("img0.png");
        }
    };
    std::thread loader(work, 0);
    work(1);
    loader.join();
    for (int k = 0; k < 2; ++k) {
        for (size_t j = 0; j < seen[k].size(); ++j) {
            // Entry j asks for name j % names, and thread 0's first round holds one texture per
            // name. So every request for a name, from either thread, must return that same
            // pointer.
            EXPECT_EQ(seen[0][j % names], seen[k][j]);
        }
    }
}
