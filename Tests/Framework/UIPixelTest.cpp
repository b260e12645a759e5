// A button and a text plane drawn in the interface pass of the real OpenGL ES back
// end (headless) and read back.

#include "../UI/UITestKit.h"
#include "UIRendererFixture.h"

#include <Tolvane/Scene/Text.h>

#include <gtest/gtest.h>

using namespace RenderTest;
using namespace Tolvane;

namespace {

SpritePtr solidSprite(int w, int h, const RGBA& colour)
{
    SpriteInfo info;
    info.uLeft = tFixed(0);
    info.uRight = tFixed(1);
    info.vTop = tFixed(0);
    info.vBottom = tFixed(1);
    info.halfWidth = tFixed::fromRaw(w * 32768);
    info.halfHeight = tFixed::fromRaw(h * 32768);
    TexturePtr texture = solidTexture(colour);
    texture->convertTo(PixelFormat::RGBA4444);
    return SpritePtr(new Sprite(info, texture));
}

class UIPixels : public RenderTest::UIRendererFixture {};

} // namespace

TEST_F(UIPixels, ButtonShowsItsReleasedThenItsPressedSprite)
{
    ButtonPtr button(
        new Button(solidSprite(40, 20, {0, 255, 0, 255}), solidSprite(40, 20, {255, 0, 0, 255}), SpritePtr()));
    button->setPosition(UITest::at(80, 120));
    ui->addChild(button);
    draw();
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixel(80, 120));
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixel(61, 111));
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixel(99, 129));
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(59, 120)); // left of it
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(80, 131)); // above it

    button->onPress(80, 120);
    draw();
    EXPECT_EQ((RGBA{255, 0, 0, 255}), pixel(80, 120));
    button->onRelease(80, 120);
    draw();
    EXPECT_EQ((RGBA{0, 255, 0, 255}), pixel(80, 120));
}

TEST_F(UIPixels, TextPlaneShowsItsGlyphPixels)
{
    FontPtr font = Font::fromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
    ASSERT_TRUE(font);
    TextPtr text(new Text(font, 100, 30, ColorRGBA<unsigned char>(255, 255, 255, 255)));
    text->horizontalAlignment = 1;
    text->setText("HIT");
    // The plane covers x 170-270 and y 105-135 of the screen.
    text->setPosition(UITest::at(220, 120));
    ui->addChild(text);
    draw();

    // Texel (tx, ty) lands on screen pixel (170 + tx, 134 - ty).  Full coverage
    // shows the text colour; no coverage leaves the background.
    TexturePtr t = text->textures[0];
    int full = 0, empty = 0;
    for (int ty = 0; ty < 30; ++ty) {
        for (int tx = 0; tx < 100; ++tx) {
            const int a = t->getPixel(tx, ty).a;
            const RGBA shown = pixel(170 + tx, 134 - ty);
            if (a == 0xF0) {
                ++full;
                ASSERT_EQ((RGBA{255, 255, 255, 255}), shown) << tx << "," << ty;
            } else if (a == 0) {
                ++empty;
                ASSERT_EQ((RGBA{0, 0, 255, 255}), shown) << tx << "," << ty;
            }
        }
    }
    EXPECT_GT(full, 60);
    EXPECT_GT(empty, 1000);
    // Outside the plane: background.
    EXPECT_EQ((RGBA{0, 0, 255, 255}), pixel(169, 120));
}
