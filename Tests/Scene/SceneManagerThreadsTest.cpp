/*
 * Stress-tests one SceneManager shared by two threads. The loader thread registers eight more
 * scenes and builds character "a" after each one, while the main thread builds "a" twenty times.
 * Afterwards every main-thread call must have returned a character, and each "cN" from the scenes
 * added on the loader thread must be found.
 */
#include "CharacterTestUtil.h"

#include <CharacterDirectoryWriter.h>

#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

#include <thread>

using namespace Tolvane;

// A loading thread reads scenes and builds characters while another thread asks the
// same manager for characters: the directories and the texture cache stay whole.
TEST(SceneManagerThreads, LoadingThreadAndMainThreadShareOneManager)
{
    CharTest::TempDir dir;
    const std::string title = dir.mkdir("title");
    dir.mkdir("title/images/textures");
    dir.mkdir("title/images/f");
    dir.mkdir("title/metadata");
    Texture image(4, 4, PixelFormat::RGBA8888, true, 0x40);
    ASSERT_TRUE(image.savePng(title + "images/textures/checker.png"));
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(image.savePng(title + "images/" + ContentWriters::characterFrameName("f", "a", "x", k)));
    }
    ASSERT_TRUE(ContentWriters::writeCharacterDirectory(title + "metadata/one.chr", {{"a", {{"f", "x", 3}}}}));
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(ContentWriters::writeCharacterDirectory(title + "metadata/s" + std::to_string(i) + ".chr",
                                                            {{"c" + std::to_string(i), {{"f", "x", 1}}}}));
    }
    SceneManager scenes(title);
    // Scene "one", which defines "a", is registered before the thread starts, so every one of the
    // twenty main-thread calls can build "a"; without it, the expected count of 20 would not hold.
    scenes.addSceneInfo("one");

    std::thread loader([&scenes] {
        for (int i = 0; i < 8; ++i) {
            scenes.addSceneInfo("s" + std::to_string(i));
            scenes.getCharacter("a");
        }
    });
    int built = 0;
    for (int i = 0; i < 20; ++i) {
        built += scenes.getCharacter("a") ? 1 : 0;
    }
    loader.join();
    EXPECT_EQ(20, built);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(scenes.getCharacter("c" + std::to_string(i)));
    }
}
