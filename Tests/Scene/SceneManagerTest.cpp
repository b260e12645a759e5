/*
 * Tests how SceneManager reads character directories (.chr) and sprite sheets (.tex) and builds
 * characters from them. A Title fixture sets up a temporary title folder with images and metadata
 * folders and two images, one being the checkerboard used for missing frames. Inputs come from the
 * content writer or are built byte by byte with Bytes. Tests then add scene info, look up
 * character records, build characters and check frames, pixel formats, fallbacks and how truncated
 * or malformed data is read.
 */
#include "CharacterTestUtil.h"

#include <CharacterDirectoryWriter.h>

#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/Scene/SceneManager.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Tolvane;
using namespace CharTest;
using ContentWriters::ChrAnimation;
using ContentWriters::ChrCharacter;

namespace {

// Little-endian byte builder for hand-made ".chr" and ".tex" files.
struct Bytes {
    std::vector<unsigned char> b;
    Bytes& str(const std::string& s)
    {
        // The length is one byte, the low 8 bits of the size.
        b.push_back(static_cast<unsigned char>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            // Least significant byte first; negative values go through uint32_t, so -5 writes FB
            // FF FF FF.
            b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    // One sheet block of a ".tex" file: 2 x 2 pixel sprites at (0, 0), offset x by
    // the given amounts, so each sprite's position tells its name apart.
    Bytes& sheet(const std::string& texture, const std::vector<std::pair<std::string, int>>& sprites)
    {
        str(texture).i32(int32_t(sprites.size()));
        for (const auto& s : sprites) {
            // Seven i32s follow each name; values shifted by 16 are whole numbers in the 16.16
            // form that frameTag reads back by dividing by 65536, so 2 << 16 is 2 and s.second <<
            // 16 is the x offset.
            str(s.first).i32(0).i32(0).i32(2 << 16).i32(0).i32(2 << 16).i32(s.second << 16).i32(0);
        }
        return *this;
    }
};

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    // Binary mode writes the bytes unchanged; the file closes when out goes out of scope.
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void writeImage(const std::string& path, int size, PixelFormat::Type format)
{
    // The last argument fills the pixels; the format decides what the saved PNG holds, for example
    // no alpha for RGB888.
    Texture t(size, size, format, true, 0x80);
    ASSERT_TRUE(t.savePng(path)) << path;
}

struct Title {
    TempDir dir;
    // mkdir returns the path with a trailing slash, so file names are appended directly.
    std::string title = dir.mkdir("title");
    std::string images = dir.mkdir("title/images");
    std::string metadata = dir.mkdir("title/metadata");
    std::string content = dir.mkdir("content/metadata");
    Title()
    {
        dir.mkdir("title/images/textures");
        // The 8 x 8 checker stands in for missing frames; its width of 8 tells it apart from the 4
        // x 4 frame images.
        writeImage(images + "textures/checker.png", 8, PixelFormat::RGBA8888);
        // sheet.png is the texture that the hand-built .tex sheets name.
        writeImage(images + "sheet.png", 16, PixelFormat::RGB888);
    }
    void chr(const std::string& path, const std::vector<ChrCharacter>& characters)
    {
        ASSERT_TRUE(ContentWriters::writeCharacterDirectory(path, characters));
    }
};

int readBytes(SceneManager& m, const std::vector<unsigned char>& bytes)
{
    // readCharacterInfo takes any istream, so bytes can be fed without a file; it returns how many
    // names were added.
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return m.readCharacterInfo(in);
}

AnimatedSpritePtr animation(const CharacterPtr& c, const std::string& name)
{
    return boost::dynamic_pointer_cast<AnimatedSprite>(c->getAnimation(name));
}

// The x offset a listed frame was given (sprites are placed at half width + offset).
int frameTag(const AnimatedSpritePtr& a, int frame)
{
    SpatialPtr f = a->getChild(frame);
    // A sprite sits at half its 2-pixel width plus its offset, so x = 1 + tag: a raw value of 22 *
    // 65536 gives tag 21. A missing child gives -1.
    return f ? f->localTransform.translation.x.raw() / 65536 - 1 : -1;
}

TexturePtr frameTexture(const AnimatedSpritePtr& a, int frame)
{
    GeometryPtr g = boost::dynamic_pointer_cast<Geometry>(a->getChild(frame));
    return g ? g->textures[0] : TexturePtr();
}

} // namespace

TEST(SceneManager, CharactersFromASceneDirectory)
{
    Title t;
    // hero lists walk twice; the second "hero" record is dropped whole, so "run" never appears.
    t.chr(t.metadata + "scene.chr", {{"hero", {{"frames", "walk", 3}, {"frames", "jump", 0}, {"frames2", "walk", 2}}},
                                     {"empty", {}},
                                     {"hero", {{"frames", "run", 4}}}}); // a repeated name keeps its first record
    writeBytes(t.metadata + "scene.tex", Bytes()
                                             .sheet("sheet.png", {{"frames/hero_walk_001.png", 11},
                                                                  {"frames/hero_walk_002.png", 12},
                                                                  {"frames/hero_walk_003.png", 13},
                                                                  {"frames2/hero_walk_001.png", 21},
                                                                  {"frames2/hero_walk_002.png", 22}})
                                             .b);
    SceneManager m(t.title);
    m.addSceneInfo("scene");

    SceneManager::CharacterInfo info;
    ASSERT_TRUE(m.findCharacterInfo("hero", info));
    ASSERT_EQ(3u, info.animations.size()); // file order, repeats included
    EXPECT_EQ("frames2", info.animations[2].directory);

    CharacterPtr hero = m.getCharacter("hero");
    ASSERT_TRUE(hero);
    EXPECT_EQ(2u, hero->animations.size());
    EXPECT_FALSE(hero->hasAnimation("run"));
    // The later "walk" replaced the earlier one in its slot.
    EXPECT_EQ(0, hero->animations["walk"]);
    // Both walk entries map to slot 0, and the frames2 one, with two frames, is what remains.
    AnimatedSpritePtr walk = animation(hero, "walk");
    ASSERT_EQ(2, walk->getFrameCount());
    EXPECT_EQ(21, frameTag(walk, 0));
    EXPECT_EQ(22, frameTag(walk, 1));
    // Only the first frame starts shown; the animation itself stays hidden until it is played.
    EXPECT_EQ(CullingMode::NEVER, walk->getChild(0)->cullMode);
    EXPECT_EQ(CullingMode::ALWAYS, walk->getChild(1)->cullMode);
    EXPECT_EQ(CullingMode::ALWAYS, walk->cullMode);

    // An animation of 0 frames exists and plays without effect.
    AnimatedSpritePtr jump = animation(hero, "jump");
    ASSERT_TRUE(jump);
    EXPECT_EQ(0, jump->getFrameCount());
    hero->playAnimation("jump", RepeatType::WRAP);
    hero->update(100);
    hero->update(200);
    // With no frames the current frame stays 0.
    EXPECT_EQ(0, jump->currentFrame);

    CharacterPtr empty = m.getCharacter("empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->animations.empty());

    // Every call builds new sprites over the shared sheet.
    CharacterPtr again = m.getCharacter("hero");
    // Each call builds new objects, but a frame's texture is the same shared sheet.
    EXPECT_NE(hero, again);
    EXPECT_NE(walk->getChild(0), animation(again, "walk")->getChild(0));
    EXPECT_EQ(frameTexture(walk, 0), frameTexture(animation(again, "walk"), 0));

    testing::internal::CaptureStdout();
    EXPECT_FALSE(m.getCharacter("nobody"));
    EXPECT_EQ("Could not load character: nobody\n", testing::internal::GetCapturedStdout());
}

TEST(SceneManager, FrameNumbersCountInThreeDigits)
{
    Title t;
    std::vector<std::pair<std::string, int>> listed;
    for (int k = 1; k <= 100; ++k) {
        // Frame k of 100 gets offset k, so each frame's position shows its number.
        listed.emplace_back(ContentWriters::characterFrameName("f", "c", "a", k), k);
    }
    writeBytes(t.metadata + "many.tex", Bytes().sheet("sheet.png", listed).b);
    t.chr(t.metadata + "many.chr", {{"c", {{"f", "a", 100}}}});
    SceneManager m(t.title);
    m.addSceneInfo("many");
    AnimatedSpritePtr a = animation(m.getCharacter("c"), "a");
    ASSERT_EQ(100, a->getFrameCount());
    for (int k = 1; k <= 100; ++k) {
        ASSERT_EQ(k, frameTag(a, k - 1)) << k; // ... 009, 010 ... 099, 100
    }

    // The caller's name ends one past the last frame.
    std::string name = "f/c_a_001.png";
    // From 001, 12 frames read 001..012 and leave the name at 013.
    EXPECT_EQ(12, m.getAnimation(name, 12)->getFrameCount());
    EXPECT_EQ("f/c_a_013.png", name);
    name = "f/c_a_001.png";
    // A negative count builds nothing and leaves the name as it was.
    EXPECT_EQ(0, m.getAnimation(name, -4)->getFrameCount());
    EXPECT_EQ("f/c_a_001.png", name);

    // Three digits name at most 999 frames; the hundreds digit does not carry.
    name = "x_001.png";
    // Capped at 999 frames, 001..999; one past 999 rolls to 000 because only three digits are
    // counted.
    EXPECT_EQ(999, m.getAnimation(name, 0x7FFFFFFF)->getFrameCount());
    EXPECT_EQ("x_000.png", name);

    // Shorter than the digits and extension: refused, nothing read or changed.
    for (std::string shortName : {std::string("01.png"), std::string(""), std::string("1.png")}) {
        std::string before = shortName;
        EXPECT_EQ(0, m.getAnimation(shortName, 3)->getFrameCount());
        EXPECT_EQ(before, shortName);
    }
    name = "001.png"; // exactly long enough
    // Exactly 7 characters: 001 and 002 are read and the name ends at 003.
    EXPECT_EQ(2, m.getAnimation(name, 2)->getFrameCount());
    EXPECT_EQ("003.png", name);
}

TEST(SceneManager, PixelFormatsAndMissingFrames)
{
    Title t;
    t.dir.mkdir("title/images/anim");
    writeImage(t.images + "anim/c_a_001.png", 4, PixelFormat::RGB888);
    writeImage(t.images + "bg.png", 4, PixelFormat::RGBA8888);
    t.chr(t.metadata + "s.chr", {{"c", {{"anim", "a", 2}}}});
    SceneManager m(t.title);
    m.addSceneInfo("s");
    AnimatedSpritePtr a = animation(m.getCharacter("c"), "a");
    ASSERT_EQ(2, a->getFrameCount());
    // Frames become RGBA4444 even from an RGB888 source, while the background below becomes
    // RGBA5551 from RGBA8888, so the target format depends on the use, not the source.
    EXPECT_EQ(PixelFormat::RGBA4444, frameTexture(a, 0)->getFormat());
    EXPECT_EQ(4, frameTexture(a, 0)->getWidth());
    // No image for frame 2: the checkerboard stands in.
    EXPECT_EQ(8, frameTexture(a, 1)->getWidth());

    SpritePtr bg = m.getBackground("bg.png");
    EXPECT_EQ(PixelFormat::RGBA5551, bg->textures[0]->getFormat());
}

TEST(SceneManager, NewestMetadataDirectoryWins)
{
    Title t;
    t.chr(t.metadata + "scene.chr", {{"a", {{"d", "x", 1}}}, {"b", {{"d", "x", 1}}}});
    t.chr(t.content + "scene.chr", {{"a", {{"d", "y", 1}}}});
    t.chr(t.metadata + "other.chr", {{"a", {{"d", "z", 1}}}, {"c", {}}});
    writeBytes(t.metadata + "empty.chr", {});
    t.chr(t.title + "outside.chr", {{"outside", {}}});

    SceneManager m(t.title);
    // Added after the constructor's own metadata folder, content is searched first.
    m.addMetadataPath(t.content);
    m.addCharacterInfo("scene.chr");
    SceneManager::CharacterInfo info;
    ASSERT_TRUE(m.findCharacterInfo("a", info));
    // scene.chr from content is taken as a whole: its "a" has animation y, and b from the older
    // file is not read.
    EXPECT_EQ("y", info.animations[0].name);
    EXPECT_FALSE(m.findCharacterInfo("b", info));

    // A later file adds new names only; loading again changes nothing.
    m.addCharacterInfo("other.chr");
    // scene.chr again adds nothing, since "a" is already known.
    m.addCharacterInfo("scene.chr");
    ASSERT_TRUE(m.findCharacterInfo("a", info));
    EXPECT_EQ("y", info.animations[0].name);
    EXPECT_TRUE(m.findCharacterInfo("c", info));

    m.addCharacterInfo("empty.chr");
    // Empty and missing files and a missing scene add nothing and raise no failure.
    m.addCharacterInfo("missing.chr");
    m.addSceneInfo("missing");
    m.addCharacterInfo("../outside.chr"); // not joined: leaves the metadata folder
    // An absolute path outside the metadata folders is refused as well.
    m.addCharacterInfo(t.title + "outside.chr");
    EXPECT_FALSE(m.findCharacterInfo("outside", info));
}

// Every prefix of a good file: reading ends, and yields whole names with a prefix of
// their animation entries.
TEST(SceneManager, TruncatedFilesYieldWhatWasRead)
{
    const std::vector<ChrCharacter> full = {
        {"alpha", {{"dir", "one", 3}, {"dir", "two", 5}}},
        {"beta", {{"d", "x", 1}}},
    };
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ContentWriters::encodeCharacterDirectory(full, bytes));
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        SCOPED_TRACE(length);
        // A fresh manager for each length; the title path is never read because the bytes come
        // from a stream.
        SceneManager m("/nonexistent/");
        // Parse only the first length bytes of the 51-byte encoding.
        const int added = readBytes(m, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length));
        int found = 0;
        for (const ChrCharacter& expected : full) {
            SceneManager::CharacterInfo info;
            if (!m.findCharacterInfo(expected.name, info)) {
                continue;
            }
            ++found;
            ASSERT_LE(info.animations.size(), expected.animations.size());
            for (std::size_t i = 0; i < info.animations.size(); ++i) {
                EXPECT_EQ(expected.animations[i].directory, info.animations[i].directory);
                EXPECT_EQ(expected.animations[i].name, info.animations[i].name);
                EXPECT_EQ(expected.animations[i].frameCount, info.animations[i].frameCount);
            }
        }
        // The return value counts the names that were added.
        EXPECT_EQ(found, added);
        // alpha: name to byte 6, count to 10, entries end at 22 and 34; beta: name
        // to 39, count to 43, its entry ends at 51.
        ASSERT_EQ(51u, bytes.size());
        // A name counts once its string is complete, even if its count is cut: "alpha" needs 1 + 5
        // = 6 bytes.
        EXPECT_EQ((length >= 6 ? 1 : 0) + (length >= 39 ? 1 : 0), found);
        SceneManager::CharacterInfo info;
        if (m.findCharacterInfo("alpha", info)) {
            // Each alpha entry is 1 + 3 + 1 + 3 + 4 = 12 bytes, so after the count ends at 10 they
            // end at 22 and 34; only whole entries are kept.
            EXPECT_EQ(std::size_t(length >= 22) + std::size_t(length >= 34), info.animations.size());
        }
        if (m.findCharacterInfo("beta", info)) {
            EXPECT_EQ(std::size_t(length >= 51), info.animations.size());
        }
    }
    SceneManager m("/nonexistent/");
    EXPECT_EQ(2, readBytes(m, bytes));
}

TEST(SceneManager, AbsurdCountsAndLengthsStopAtTheEnd)
{
    SceneManager m("/nonexistent/");
    Bytes b;
    b.str("none").i32(-5); // no entries
    b.str("zero").i32(0);
    // The huge count does not stop the reading early: the one entry present is kept, and reading
    // ends with the data.
    b.str("big").i32(0x7FFFFFFF).str("d").str("a").i32(2); // one entry, then the end
    EXPECT_EQ(3, readBytes(m, b.b));
    SceneManager::CharacterInfo info;
    ASSERT_TRUE(m.findCharacterInfo("none", info));
    EXPECT_TRUE(info.animations.empty());
    ASSERT_TRUE(m.findCharacterInfo("big", info));
    ASSERT_EQ(1u, info.animations.size());
    EXPECT_EQ(2, info.animations[0].frameCount);

    // A string length past the end of the data.
    Bytes cut;
    cut.str("ok").i32(1).str("d");
    // Length byte 200 with only 3 bytes after it: the entry is dropped and "ok" keeps no
    // animations.
    cut.b.push_back(200);
    cut.b.insert(cut.b.end(), {'a', 'b', 'c'});
    SceneManager m2("/nonexistent/");
    EXPECT_EQ(1, readBytes(m2, cut.b));
    ASSERT_TRUE(m2.findCharacterInfo("ok", info));
    EXPECT_TRUE(info.animations.empty());

    // A frame count too large to name builds the 999 frames that can be named.
    Title t;
    // A frame count of 0x7FFFFFFF with a three-digit frame name.
    writeBytes(t.metadata + "huge.chr", Bytes().str("h").i32(1).str("f").str("a").i32(0x7FFFFFFF).b);
    SceneManager m3(t.title);
    m3.addSceneInfo("huge");
    EXPECT_EQ(999, animation(m3.getCharacter("h"), "a")->getFrameCount());
}

TEST(SceneManager, FrameFoldersOutsideTheImagesAreNotRead)
{
    Title t;
    t.dir.mkdir("title/secret");
    t.dir.mkdir("abs");
    writeImage(t.title + "secret/c_a_001.png", 4, PixelFormat::RGBA8888);
    writeImage(t.dir.path + "abs/c_b_001.png", 4, PixelFormat::RGBA8888);
    // Both frame folders lead out of images, one relative through "..", one absolute.
    t.chr(t.metadata + "s.chr", {{"c", {{"../secret", "a", 1}, {t.dir.path + "abs", "b", 1}}}});
    SceneManager m(t.title);
    m.addSceneInfo("s");
    CharacterPtr c = m.getCharacter("c");
    for (const char* name : {"a", "b"}) {
        SCOPED_TRACE(name);
        AnimatedSpritePtr a = animation(c, name);
        ASSERT_EQ(1, a->getFrameCount());
        EXPECT_EQ(8, frameTexture(a, 0)->getWidth()); // the checkerboard
    }
}

// The studio logo as the sample title carries it: "logo" with "on" and "off".
TEST(SceneManager, LogoCharacterPlaysOnThenOff)
{
    Title t;
    t.dir.mkdir("title/images/logo");
    for (const char* anim : {"on", "off"}) {
        for (int k = 1; k <= 3; ++k) {
            writeImage(t.images + ContentWriters::characterFrameName("logo", "logo", anim, k), 4,
                       PixelFormat::RGBA8888);
        }
    }
    t.chr(t.metadata + "gadrow.chr", {{"logo", {{"logo", "on", 3}, {"logo", "off", 3}}}});
    SceneManager m(t.title);
    m.addSceneInfo("gadrow");
    CharacterPtr logo = m.getCharacter("logo");
    ASSERT_TRUE(logo);
    CharacterControllerPtr controller(new CharacterController());
    logo->addController(controller);
    NodePtr ui(new Node());
    ui->addChild(logo);

    std::vector<std::string> seen;
    controller->play();
    controller->pushAnimation("on");
    controller->pushAnimation("off");
    // The clock starts at 5000 ms rather than 0, and on, off, then nothing must still all happen
    // within 1000 ms.
    for (uint32_t now = 5000; now <= 6000; now += 16) {
        ui->update(now);
        const bool on = logo->getAnimation("on")->cullMode == CullingMode::NEVER;
        const bool off = logo->getAnimation("off")->cullMode == CullingMode::NEVER;
        // A change-only log, so each state appears once per unbroken run of steps.
        const std::string state = on && off ? "both" : on ? "on" : off ? "off" : "none";
        if (seen.empty() || seen.back() != state) {
            seen.push_back(state);
        }
    }
    EXPECT_EQ((std::vector<std::string>{"on", "off", "none"}), seen);
    // Each frame shows a 4 x 4 image converted for animation frames.
    EXPECT_EQ(4, frameTexture(animation(logo, "on"), 2)->getWidth());
    // The source image is RGBA8888, yet the frames come out as RGBA4444.
    EXPECT_EQ(PixelFormat::RGBA4444, frameTexture(animation(logo, "off"), 0)->getFormat());
}
