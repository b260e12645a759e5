/*
 * Builds Sprite quads from hand-made SpriteInfo records and checks vertex positions, texture
 * coordinates, triangle indices, bounds and runtime type. It then checks that
 * SpriteManager::getSprite places each sprite by its half sizes and offsets and shares sheet
 * textures between sprites. Values are compared as raw 16.16 integers through raw, so the
 * expectations are exact.
 */
#include "ImageTestUtil.h"
#include "PngWriter.h"
#include "TexWriter.h"

#include <Tolvane/Graphics/IndexBuffer.h>
#include <Tolvane/Graphics/VertexBuffer.h>
#include <Tolvane/Scene/BoundingRectangle.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/SpriteManager.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using namespace ImageTest;

namespace {

// 1.0 in raw 16.16.
const int32_t ONE = 0x10000;

// A record with the fixed texture rectangle u 1/4..1/2 and v 1/8..3/8 and half sizes in whole
// units. Only the flags and the sizes vary between tests.
SpriteInfo record(int32_t flags, int hw, int hh)
{
    SpriteInfo info;
    info.flags = flags;
    info.uLeft = tFixed::fromRaw(ONE / 4);
    info.uRight = tFixed::fromRaw(ONE / 2);
    info.vTop = tFixed::fromRaw(ONE / 8);
    info.vBottom = tFixed::fromRaw(ONE * 3 / 8);
    info.halfWidth = tFixed(hw);
    info.halfHeight = tFixed(hh);
    return info;
}

// Copies n fixed-point values to their raw integers so that vectors compare exactly.
std::vector<int32_t> raw(const tFixed* p, int n)
{
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(p[i].raw());
    }
    return out;
}

} // namespace

TEST(Sprite, QuadPositionsIndicesAndBound)
{
    TexturePtr texture(new Texture(4, 4, PixelFormat::RGBA4444, true, 0));
    Sprite sprite(record(0, 16, 10), texture);
    const int32_t P = 16 * ONE, H = 10 * ONE;
    // Three coordinates per vertex, in the order top left, top right, bottom left, bottom right,
    // all at z 0.
    EXPECT_EQ(std::vector<int32_t>({-P, H, 0, P, H, 0, -P, -H, 0, P, -H, 0}),
              raw(sprite.vertexBuffer->getPositions(0), 12));
    const unsigned short* idx = sprite.indexBuffer->getIndices();
    // Two triangles over that vertex order: 2,1,0 (bottom left, top right, top left) and 2,3,1.
    EXPECT_EQ(std::vector<unsigned short>({2, 1, 0, 2, 3, 1}), std::vector<unsigned short>(idx, idx + 6));
    EXPECT_EQ(texture, sprite.textures[0]);
    auto* bound = dynamic_cast<BoundingRectangle*>(sprite.modelBound.get());
    ASSERT_NE(nullptr, bound);
    // The model bound spans the half sizes, -16..16 across and -10..10 up.
    EXPECT_EQ(-P, bound->left.raw());
    EXPECT_EQ(P, bound->right.raw());
    EXPECT_EQ(-H, bound->bottom.raw());
    EXPECT_EQ(H, bound->top.raw());
    EXPECT_NE(nullptr, dynamic_cast<BoundingRectangle*>(sprite.worldBound.get()));
    EXPECT_STREQ("Tolvane.Sprite", sprite.getType().getName());
    EXPECT_TRUE(sprite.getType().isDerived(TriangleMesh::RuntimeType));
    EXPECT_TRUE(sprite.getType().isDerived(Geometry::RuntimeType));
    EXPECT_EQ(PrimitiveType::TRIANGLES, sprite.getPrimitiveType());
}

TEST(Sprite, TextureCoordinatesPlainAndRotated)
{
    const int32_t L = ONE / 4, R = ONE / 2, T = ONE / 8, B = ONE * 3 / 8;
    Sprite plain(record(0, 2, 3), TexturePtr());
    // Plain texture coordinates follow the vertex order. With flag 1, each corner takes the
    // texture corner a quarter turn on: the top left gets R,T and the bottom right gets L,B.
    EXPECT_EQ(std::vector<int32_t>({L, T, R, T, L, B, R, B}), raw(plain.vertexBuffer->getTextureCoordinates(0), 8));
    Sprite rotated(record(1, 2, 3), TexturePtr());
    EXPECT_EQ(std::vector<int32_t>({R, T, R, B, L, T, L, B}), raw(rotated.vertexBuffer->getTextureCoordinates(0), 8));
    // Same positions either way.
    EXPECT_EQ(raw(plain.vertexBuffer->getPositions(0), 12), raw(rotated.vertexBuffer->getPositions(0), 12));
    // A default-constructed sprite has no vertex buffer, yet it still has a rectangle bound.
    Sprite empty;
    EXPECT_FALSE(empty.vertexBuffer);
    EXPECT_NE(nullptr, dynamic_cast<BoundingRectangle*>(empty.modelBound.get()));
}

TEST(Sprite, ManagerPlacesLowerLeftCornerAtOffsets)
{
    TempDir dir;
    std::string title = dir.mkdir("title");
    dir.mkdir("title/images/textures");
    std::string metadata = dir.mkdir("title/metadata");
    writePngFixture(title + "images/sheet.png", rgbaSpec(4, 4));
    writePngFixture(title + "images/textures/checker.png", rgbaSpec(8, 8));
    writeFile(metadata + "scene.tex", TexBytes().sheet("sheet", 1).entry("one.p", 0, 0, 32, 0, 16).bytes);
    writeFile(
        metadata + "more.tex",
        TexBytes().sheet("sheet.png", 2).entry("moved", 0, 0, 32, 0, 16, 3, 4).entry("turned", 1, 0, 40, 0, 20).bytes);
    SpriteManager m(title);
    m.addSpriteInfo("scene.tex");
    m.addSpriteInfo("more.tex");

    SpritePtr one = m.getSprite("one.p", PixelFormat::RGBA4444);
    // one.p is 32 x 16, so its centre sits at its half sizes (16, 8) and the lower-left corner
    // lands on the origin.
    EXPECT_EQ(16 * ONE, one->localTransform.translation.x.raw());
    EXPECT_EQ(8 * ONE, one->localTransform.translation.y.raw());
    EXPECT_EQ(0, one->localTransform.translation.z.raw());
    // "sheet" is not an image: the checkerboard stands in.
    ASSERT_TRUE(one->textures[0]);
    EXPECT_EQ(8, one->textures[0]->getWidth());

    SpritePtr moved = m.getSprite("moved", PixelFormat::RGBA5551);
    // Offsets 3 and 4 move that corner: 16 + 3 = 19 and 8 + 4 = 12.
    EXPECT_EQ(19 * ONE, moved->localTransform.translation.x.raw());
    EXPECT_EQ(12 * ONE, moved->localTransform.translation.y.raw());
    EXPECT_EQ(PixelFormat::RGBA5551, moved->textures[0]->getFormat());

    // 40 x 20 stored turned: 20 wide, 40 high on screen.
    SpritePtr turned = m.getSprite("turned", PixelFormat::RGBA4444);
    auto* bound = dynamic_cast<BoundingRectangle*>(turned->modelBound.get());
    ASSERT_NE(nullptr, bound);
    // turned has flag 1, so its 40 x 20 stored pixels show 20 wide and 40 high.
    EXPECT_EQ(20 * ONE, (bound->right - bound->left).raw());
    EXPECT_EQ(40 * ONE, (bound->top - bound->bottom).raw());
    // Both share the one sheet texture, converted last to RGBA4444; every call is a new sprite.
    EXPECT_EQ(moved->textures[0], turned->textures[0]);
    EXPECT_EQ(PixelFormat::RGBA4444, moved->textures[0]->getFormat());
    // Sprites are not cached: a second call returns another object.
    EXPECT_NE(turned, m.getSprite("turned", PixelFormat::RGBA4444));

    // No image and no checkerboard: a sprite without a texture.
    SpriteManager bare(dir.mkdir("empty"));
    // The "empty" folder has no checker.png, so the sprite has no texture, and its zero sizes
    // leave it at 0.
    SpritePtr none = bare.getSprite("x.png", PixelFormat::RGBA4444);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->textures[0]);
    EXPECT_EQ(0, none->localTransform.translation.x.raw());
}
