// Shirts: the painter on small images in code, and dressing puppies of the sample
// title, each painting only its own skin copy.

#include "PuppyFixture.h"

#include "Puppy/ShirtPainter.h"

#include <tuple>

using namespace PuppyTest;

namespace {

typedef Texture::Color Color;

// Creates a w x h texture in the requested format and writes c into every pixel through setPixel.
TexturePtr filled(int w, int h, Color c, PixelFormat::Type format = PixelFormat::RGBA8888)
{
    TexturePtr t(new Texture(w, h, format, true, 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t->setPixel(c, x, y);
        }
    }
    return t;
}

// Converts the channels to ints so gtest compares and prints them as numbers rather than as chars.
std::tuple<int, int, int, int> rgba(const Color& c)
{
    return std::make_tuple(c.r, c.g, c.b, c.a);
}

const Color SKIN(200, 150, 100, 255);
const Color RED(250, 10, 10, 255);
// Alpha 0 with a nonzero colour, so a test can tell a transparent shirt pixel from one that was
// actually painted.
const Color CLEAR(9, 9, 9, 0);

TEST(ShirtPainter, OpaqueClearAndMixedPixels)
{
    TexturePtr clean = filled(240, 164, SKIN);
    TexturePtr target = filled(240, 164, Color(1, 2, 3, 4));
    TexturePtr shirt = filled(240, 164, Color(250, 10, 10, 240));
    shirt->setPixel(CLEAR, 20, 80);
    shirt->setPixel(Color(0, 0, 255, 120), 21, 80);
    // For each region pixel, shirt alpha 240 copies the shirt pixel with its alpha, and alpha 0
    // copies the clean skin. Alpha 120 blends the two: at (21, 80) red is 200 x 135 / 255 = 105.9
    // and blue is 120 + 100 x 135 / 255 = 172.9. These read back as 105 and 172, so fractions are
    // dropped.
    ShirtPainter::paint(*target, *shirt, *clean);
    // 240: the shirt pixel with its own alpha; 0: the skin.
    EXPECT_EQ(std::make_tuple(250, 10, 10, 240), rgba(target->getPixel(30, 100)));
    EXPECT_EQ(rgba(SKIN), rgba(target->getPixel(20, 80)));
    // 120: shirt x 120/255 + skin x 135/255, the skin's alpha.
    EXPECT_EQ(std::make_tuple(105, 79, 172, 255), rgba(target->getPixel(21, 80)));
    // Outside the region nothing is written.
    for (const auto& p :
         {std::make_pair(16, 100), std::make_pair(237, 100), std::make_pair(30, 71), std::make_pair(30, 160)}) {
        // The region spans columns 17 to 236 and rows 72 to 159. Each of these four points lies
        // one past an edge and keeps the target's earlier colour.
        EXPECT_EQ(std::make_tuple(1, 2, 3, 4), rgba(target->getPixel(p.first, p.second)));
    }
}

TEST(ShirtPainter, TheMixKeepsEveryByteOnTheWayThrough)
{
    // A shirt pixel of alpha 1..239 over the same colour gives that colour back, alpha
    // included, for every byte value.
    for (int b = 0; b < 256; ++b) {
        const unsigned char v = static_cast<unsigned char>(b);
        // Mixing a colour with itself at alpha 120 must return every channel unchanged, including
        // alpha taken from the skin argument, for each byte 0 to 255. The weighted sum therefore
        // never drops a unit to rounding.
        const Color out = ShirtPainter::mix(Color(v, v, v, 120), Color(v, v, v, v));
        EXPECT_EQ(std::make_tuple(b, b, b, b), rgba(out)) << b;
    }
    // The result's alpha comes from the second argument: 240 here, although the shirt's alpha is
    // 1.
    EXPECT_EQ(std::make_tuple(0, 0, 0, 240), rgba(ShirtPainter::mix(Color(0, 0, 0, 1), Color(0, 0, 0, 240))));
}

TEST(ShirtPainter, SmallImagesAreNeverReadOrWrittenOutside)
{
    // A 100 x 100 shirt: the region ends at its last column and row.
    TexturePtr clean = filled(256, 256, SKIN);
    TexturePtr target = filled(256, 256, SKIN);
    TexturePtr shirt = filled(100, 100, RED);
    ShirtPainter::paint(*target, *shirt, *clean);
    EXPECT_EQ(rgba(RED), rgba(target->getPixel(99, 99)));
    EXPECT_EQ(rgba(SKIN), rgba(target->getPixel(100, 99)));
    EXPECT_EQ(rgba(SKIN), rgba(target->getPixel(99, 100)));
    // A small target and a small clean copy: the same clipping.
    TexturePtr smallTarget = filled(50, 80, SKIN);
    // The target is 50 x 80, smaller than both the shirt and the clean copy. Painting still
    // reaches its last pixel (49, 79) without going past it.
    ShirtPainter::paint(*smallTarget, *filled(256, 256, RED), *clean);
    EXPECT_EQ(rgba(RED), rgba(smallTarget->getPixel(49, 79)));
    // restore copies the clean image back, clipped to the smaller source. A 30 x 75 source writes
    // (29, 74) but leaves (30, 74) red.
    ShirtPainter::restore(*smallTarget, *filled(30, 75, Color(5, 5, 5, 255)));
    EXPECT_EQ(std::make_tuple(5, 5, 5, 255), rgba(smallTarget->getPixel(29, 74)));
    EXPECT_EQ(rgba(RED), rgba(smallTarget->getPixel(30, 74)));
    // Images that miss the region entirely.
    TexturePtr tiny = filled(10, 10, SKIN);
    // A 10 x 10 image ends before column 17 and row 72, so neither call writes anything.
    ShirtPainter::paint(*tiny, *shirt, *clean);
    ShirtPainter::restore(*tiny, *clean);
    EXPECT_EQ(rgba(SKIN), rgba(tiny->getPixel(9, 9)));
}

TEST(ShirtPainter, RestoreCopiesTheRegionBack)
{
    TexturePtr clean = filled(256, 256, SKIN);
    for (int i = 0; i < 256; ++i) {
        // Puts a distinct colour on a diagonal of pixels, so a copy shifted by even one pixel
        // fails at a known spot.
        clean->setPixel(Color(static_cast<unsigned char>(i), 7, 7, 255), i, (i * 7) % 256);
    }
    TexturePtr target = clean->copy();
    // Painting an all-red shirt and then restoring must give back every one of the 256 x 256 clean
    // pixels.
    ShirtPainter::paint(*target, *filled(256, 256, RED), *clean);
    ShirtPainter::restore(*target, *clean);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(rgba(clean->getPixel(x, y)), rgba(target->getPixel(x, y))) << x << "," << y;
        }
    }
}

class Shirts : public PuppyFixture {
protected:
    // Fetched through the scene manager on each call, so tests can check that the shared skin
    // texture stays unpainted.
    TexturePtr skin() { return scenes.getTexture("jackrussell/jack_russell_skin.png"); }
    // A puppy shows the first texture of its body mesh; the tests check that ears and tail share
    // it.
    static TexturePtr shown(const PuppyPtr& p) { return p->bodyMesh->textures[0]; }
    // Every pixel of the region of a and b is the same.
    static bool sameRegion(const TexturePtr& a, const TexturePtr& b)
    {
        // These bounds are the painter's region: columns 17 to 236 and rows 72 to 159.
        for (int y = 72; y <= 159; ++y) {
            for (int x = 17; x <= 236; ++x) {
                if (rgba(a->getPixel(x, y)) != rgba(b->getPixel(x, y))) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(Shirts, TheSkinIsCopiedFilteredAndPutOnAllThreeMeshes)
{
    PuppyPtr puppy = barePuppy();
    TexturePtr cached = skin();
    ASSERT_GE(cached->getWidth(), 237);
    ASSERT_GE(cached->getHeight(), 160);
    // Sets both filters of the given texture to 1. It then puts a separate copy on all three
    // meshes and keeps another copy as skinCopy; the given texture is never the one shown.
    puppy->setSkinTexture(cached);
    EXPECT_EQ(1, cached->minFilter);
    EXPECT_EQ(1, cached->magFilter);
    const TexturePtr own = shown(puppy);
    EXPECT_NE(cached, own);
    EXPECT_EQ(1, own->minFilter);
    EXPECT_EQ(own, puppy->earsMesh->textures[0]);
    EXPECT_EQ(own, puppy->tailMesh->textures[0]);
    EXPECT_NE(cached, puppy->skinCopy);
    EXPECT_TRUE(sameRegion(cached, own));
    EXPECT_FALSE(puppy->hasShirt());
}

TEST_F(Shirts, AClearShirtShowsTheBareSkinAndSetsTheFlag)
{
    PuppyPtr puppy = barePuppy();
    puppy->setSkinTexture(skin());
    // Even a fully clear shirt sets the flag. The shown region then equals skinCopy, the clean
    // source used for painting.
    puppy->setShirt(filled(256, 256, CLEAR));
    EXPECT_TRUE(puppy->hasShirt());
    EXPECT_TRUE(sameRegion(puppy->skinCopy, shown(puppy)));
}

TEST_F(Shirts, ASecondShirtLeavesNoTraceOfTheFirstAndRemovingRestoresTheSkin)
{
    PuppyPtr puppy = barePuppy();
    puppy->setSkinTexture(skin());
    puppy->setShirt(scenes.getTexture("shirts/shirt_orange.png"));
    const TexturePtr own = shown(puppy);
    // Loaded as RGBA4444: orange (250, 130, 20) reads back in steps of 16.
    EXPECT_EQ(std::make_tuple(240, 128, 16, 240), rgba(own->getPixel(40, 128)));
    // B: blue where A was orange, clear elsewhere.
    TexturePtr b = filled(256, 256, CLEAR);
    // B has a single opaque blue pixel at (100, 100) and is clear everywhere else.
    b->setPixel(Color(0, 0, 200, 255), 100, 100);
    puppy->setShirt(b);
    EXPECT_EQ(own, shown(puppy)); // painted in place
    // Setting B first brings the skin back, so (40, 128) shows the skinCopy colour instead of A's
    // orange.
    EXPECT_EQ(rgba(puppy->skinCopy->getPixel(40, 128)), rgba(own->getPixel(40, 128)));
    // The shown copy keeps channels in steps of 16: blue 200 reads 192, and alpha 255 reads 240.
    EXPECT_EQ(std::make_tuple(0, 0, 192, 240), rgba(own->getPixel(100, 100)));
    puppy->removeShirt();
    EXPECT_FALSE(puppy->hasShirt());
    // removeShirt writes skinCopy back over the region, which also matches the cached skin.
    EXPECT_TRUE(sameRegion(puppy->skinCopy, own));
    EXPECT_TRUE(sameRegion(skin(), own));
}

TEST_F(Shirts, APuppysShirtNeverDressesAnotherOfTheSameSkin)
{
    PuppyPtr dressed = barePuppy();
    PuppyPtr plain = barePuppy();
    const TexturePtr cached = skin();
    dressed->setSkinTexture(cached);
    // Both puppies get the same cached texture, so each must paint only its own copy.
    plain->setSkinTexture(cached);
    const TexturePtr before = shown(plain)->copy();
    dressed->setShirt(scenes.getTexture("shirts/shirt_blue.png"));
    EXPECT_TRUE(sameRegion(before, shown(plain)));
    EXPECT_TRUE(sameRegion(before, cached));
    EXPECT_FALSE(plain->hasShirt());
    // A third puppy given the cached skin now gets it clean.
    PuppyPtr third = barePuppy();
    // The cached skin was never painted, so a later puppy's skinCopy matches the snapshot taken
    // before any shirt.
    third->setSkinTexture(scenes.getTexture("jackrussell/jack_russell_skin.png"));
    EXPECT_TRUE(sameRegion(before, third->skinCopy));
}

TEST_F(Shirts, WithoutSetSkinTheModelsTextureIsCopiedAtTheFirstShirt)
{
    PuppyPtr a = barePuppy();
    PuppyPtr b = barePuppy();
    const TexturePtr modelSkin = shown(a);
    ASSERT_EQ(modelSkin, shown(b)); // the texture manager shares it
    const TexturePtr before = modelSkin->copy();
    // The model's skin is 64 x 64: the region is clipped away, the copy is still made.
    a->setShirt(filled(256, 256, RED));
    EXPECT_TRUE(a->hasShirt());
    // The first shirt puts a copy of the model texture on all three meshes. The shared model
    // texture stays unchanged, as the pixel loop and b's mesh confirm.
    EXPECT_NE(modelSkin, shown(a));
    EXPECT_EQ(shown(a), a->earsMesh->textures[0]);
    EXPECT_EQ(shown(a), a->tailMesh->textures[0]);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(rgba(before->getPixel(x, y)), rgba(modelSkin->getPixel(x, y)));
        }
    }
    EXPECT_EQ(modelSkin, shown(b));
}

TEST_F(Shirts, ANewSkinUnderAShirtShowsTheNewSkinWithTheFlagKept)
{
    PuppyPtr puppy = barePuppy();
    puppy->setSkinTexture(skin());
    puppy->setShirt(filled(256, 256, RED));
    TexturePtr other = filled(256, 256, Color(0, 255, 0, 255));
    // Replacing the skin under a shirt shows the new skin unpainted at (100, 100), while hasShirt
    // stays true.
    puppy->setSkinTexture(other);
    EXPECT_TRUE(puppy->hasShirt());
    EXPECT_EQ(std::make_tuple(0, 255, 0, 255), rgba(shown(puppy)->getPixel(100, 100)));
}

TEST_F(Shirts, NothingHappensWithoutABodyOrATexture)
{
    PuppyPtr bodiless = barePuppy("", "", "");
    // No parts: both setShirt and removeShirt do nothing, and the flag stays false.
    bodiless->setShirt(filled(256, 256, RED));
    EXPECT_FALSE(bodiless->hasShirt());
    bodiless->removeShirt();
    EXPECT_FALSE(bodiless->hasShirt());

    PuppyPtr puppy = barePuppy();
    // A null shirt is ignored.
    puppy->setShirt(TexturePtr());
    EXPECT_FALSE(puppy->hasShirt());
    // With the body texture removed, setShirt does nothing. Forcing shirtOn then shows that
    // removeShirt still clears the flag.
    puppy->bodyMesh->setTexture(TexturePtr(), 0);
    puppy->setShirt(filled(256, 256, RED));
    EXPECT_FALSE(puppy->hasShirt());
    puppy->shirtOn = true;
    puppy->removeShirt(); // no texture: only the flag
    EXPECT_FALSE(puppy->hasShirt());
}

TEST_F(Shirts, AFormatSetPixelCannotWriteKeepsItsPixels)
{
    PuppyPtr puppy = barePuppy();
    // RGB565 is a format that setPixel cannot write, so the shown copy keeps its pixel while the
    // shirt still counts as on.
    TexturePtr rgb565 = filled(256, 256, Color(0, 0, 0, 255), PixelFormat::RGB565);
    puppy->setSkinTexture(rgb565);
    const Color before = shown(puppy)->getPixel(40, 100);
    puppy->setShirt(filled(256, 256, RED));
    EXPECT_TRUE(puppy->hasShirt());
    EXPECT_EQ(rgba(before), rgba(shown(puppy)->getPixel(40, 100)));
}

} // namespace
