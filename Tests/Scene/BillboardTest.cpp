/*
 * These tests check the billboard nodes. On each update a Billboard rebuilds its world matrix so
 * that its local axes face the camera with the local top along world z. It keeps the camera
 * without owning it, and its attached state turns lighting off. A TiledBillboard cuts an image
 * into square textures, one TriangleMesh child per tile, and all tiles share one vertex buffer and
 * one index buffer. The helpers build fixed-point vectors from doubles, read matrix columns,
 * compare vectors within a raw tolerance, and aim a camera at the origin with z up.
 */
#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/TiledBillboard.h>
#include <Tolvane/Scene/TriangleMesh.h>

#include <gtest/gtest.h>

using namespace Tolvane;

namespace {

typedef Vector3<tFixed> V;

V v(double x, double y, double z)
{
    // fromDouble yields the raw fixed-point integer, and fromRaw wraps it back into a tFixed for
    // each component.
    return V(tFixed::fromRaw(tFixed::fromDouble(x)), tFixed::fromRaw(tFixed::fromDouble(y)),
             tFixed::fromRaw(tFixed::fromDouble(z)));
}

V column(const Transform& t, unsigned c)
{
    // Column c is read from elements 4c to 4c+2, so the helper treats the matrix as stored column
    // by column and drops the fourth row.
    const tFixed* e = t.matrix.getElements();
    return V(e[4 * c], e[4 * c + 1], e[4 * c + 2]);
}

// Within a few raw units on every component.
::testing::AssertionResult near(const V& a, const V& b, int tolerance = 8)
{
    // Raw integers are compared, so the default tolerance of 8 raw units absorbs the rounding of
    // fixed-point normalisation.
    for (unsigned i = 0; i < 3; ++i) {
        if (std::abs(a[i].raw() - b[i].raw()) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << a.x.toDouble() << ", " << a.y.toDouble() << ", " << a.z.toDouble() << ") vs ("
                   << b.x.toDouble() << ", " << b.y.toDouble() << ", " << b.z.toDouble() << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

boost::shared_ptr<Camera> cameraAt(const V& eye)
{
    boost::shared_ptr<Camera> camera(new Camera());
    camera->setLookAt(eye, V(), v(0, 0, 1));
    return camera;
}

} // namespace

TEST(Billboard, FacesTheCameraWithItsTopUp)
{
    // Seen from the board at the origin, the eye lies along (0,-1,0), so column 2 is -y and column
    // 1 is world z. Column 0 is up × facing: (0,0,1) × (0,-1,0) = (1,0,0).
    boost::shared_ptr<Camera> camera = cameraAt(v(0, -100, 0));
    BillboardPtr board(new Billboard(camera));
    SpatialPtr child(new Node());
    child->setPosition(v(10, 5, 0));
    board->addChild(child);
    board->update(0);

    EXPECT_TRUE(near(column(board->worldTransform, 0), v(1, 0, 0)));
    EXPECT_TRUE(near(column(board->worldTransform, 1), v(0, 0, 1)));
    EXPECT_TRUE(near(column(board->worldTransform, 2), v(0, -1, 0)));
    EXPECT_FALSE(board->worldTransform.isRSMatrix);
    // The child's x runs along world x, its y along world up.
    EXPECT_TRUE(near(child->worldTransform.matrix.transformPoint(V()), v(10, 0, 5)));

    // Drawn unlit.
    ASSERT_EQ(board->attachedStates.size(), 1u);
    // The only attached state must be a LightingState with lighting disabled.
    LightingStatePtr lighting = boost::dynamic_pointer_cast<LightingState>(board->attachedStates[0]);
    ASSERT_TRUE(lighting);
    EXPECT_FALSE(lighting->getLightingEnabled());
    EXPECT_STREQ(board->getType().getName(), "Tolvane.Billboard");
}

TEST(Billboard, CameraStraightAboveCollapsesTheAxes)
{
    // From straight above, the facing direction (0,0,1) is parallel to up, so their cross product
    // is zero. Columns 0 and 1 come out as zero vectors, with no fallback axis.
    boost::shared_ptr<Camera> camera = cameraAt(v(0, 0, 50));
    BillboardPtr board(new Billboard(camera));
    board->update(0);
    EXPECT_EQ(column(board->worldTransform, 0), V());
    EXPECT_EQ(column(board->worldTransform, 1), V());
    EXPECT_TRUE(near(column(board->worldTransform, 2), v(0, 0, 1)));
}

TEST(Billboard, FacingUsesThePreviousWorldPositionAndOnlyTheParentsTranslation)
{
    boost::shared_ptr<Camera> camera = cameraAt(v(0, -100, 0));
    NodePtr parent(new Node());
    parent->setPosition(v(100, 0, 0));
    parent->setUniformScale(tFixed(3));
    BillboardPtr board(new Billboard(camera));
    board->setPosition(v(0, 0, 0));
    parent->addChild(board);

    // First update: the direction is taken from the origin (no world position yet).
    parent->update(0);
    EXPECT_TRUE(near(column(board->worldTransform, 2), v(0, -1, 0)));
    EXPECT_TRUE(near(board->worldTransform.translation, v(100, 0, 0)));
    // Not scaled by the parent: the axes stay unit length.
    EXPECT_TRUE(near(column(board->worldTransform, 0), v(1, 0, 0)));

    // Second update: from (100, 0, 0) the eye lies at (-100, -100, 0).
    parent->update(16);
    const double s = 1.0 / std::sqrt(2.0);
    EXPECT_TRUE(near(column(board->worldTransform, 2), v(-s, -s, 0), 16));
    EXPECT_TRUE(near(column(board->worldTransform, 0), v(s, -s, 0), 16));
}

TEST(Billboard, WithoutItsCameraItKeepsTheLastMatrix)
{
    boost::shared_ptr<Camera> camera = cameraAt(v(0, -100, 0));
    BillboardPtr board(new Billboard(camera));
    board->update(0);
    const Matrix<tFixed> built = board->worldTransform.matrix;
    // The billboard holds the camera weakly. Dropping the last shared owner expires it, and the
    // next update leaves the matrix that was built before.
    camera.reset();
    EXPECT_TRUE(board->camera.expired());
    board->update(16);
    EXPECT_EQ(board->worldTransform.matrix, built);

    // Never given a camera: a plain node.
    BillboardPtr plain(new Billboard(boost::shared_ptr<Camera>()));
    plain->setPosition(v(3, 4, 5));
    plain->update(0);
    EXPECT_EQ(plain->worldTransform.translation, v(3, 4, 5));
    EXPECT_TRUE(near(column(plain->worldTransform, 0), v(1, 0, 0)));
}

TEST(TiledBillboard, ImageOf300IsCutIntoFourTilesOf256)
{
    TexturePtr image(new Texture(300, 300, PixelFormat::RGBA8888, true, 0));
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            // Each pixel stores where it came from: red is the low byte of x, green the low byte
            // of y, and blue has bit 0 set when x ≥ 256 and bit 1 set when y ≥ 256.
            image->setPixel(Texture::Color(static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                           static_cast<unsigned char>(x >> 8 | (y >> 8) << 1), 255),
                            x, y);
        }
    }
    // A 300-pixel side needs two tiles of 256, so the grid is 2 × 2. The node is shifted by half
    // the image, (150,150,0).
    TiledBillboardPtr tiles(new TiledBillboard(image, 256));
    image.reset(); // the tiles hold copies
    EXPECT_EQ(tiles->imageWidth, 300);
    EXPECT_EQ(tiles->imageHeight, 300);
    ASSERT_EQ(tiles->getQuantity(), 4);
    EXPECT_EQ(tiles->localTransform.translation, v(150, 150, 0));

    // The tile centres in image pixels are 128 or 384, less the 150 offset: x = 128 - 150 = -22 or
    // 384 - 150 = 234. The y axis runs up, so y = 150 - 128 = 22 or 150 - 384 = -234.
    const V centres[4] = {v(-22, 22, 0), v(234, 22, 0), v(-22, -234, 0), v(234, -234, 0)};
    TriangleMeshPtr first = boost::dynamic_pointer_cast<TriangleMesh>(tiles->getChild(0));
    ASSERT_TRUE(first);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        TriangleMeshPtr tile = boost::dynamic_pointer_cast<TriangleMesh>(tiles->getChild(i));
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->localTransform.translation, centres[i]);
        EXPECT_EQ(tile->vertexBuffer, first->vertexBuffer);
        EXPECT_EQ(tile->indexBuffer, first->indexBuffer);
        TexturePtr t = tile->textures[0];
        ASSERT_TRUE(t);
        EXPECT_EQ(t->getWidth(), 256);
        EXPECT_EQ(t->getHeight(), 256);
        EXPECT_EQ(t->getFormat(), PixelFormat::RGBA8888);
        // Tile i sits in column i % 2 and row i / 2 of the grid, so tile 3 starts at image pixel
        // (256,256).
        const int x0 = (i % 2) * 256, y0 = (i / 2) * 256;
        // The image's rectangle at the tile's top left; beyond the image nothing.
        EXPECT_EQ(t->getPixel(0, 0), Texture::Color(static_cast<unsigned char>(x0), static_cast<unsigned char>(y0),
                                                    static_cast<unsigned char>(x0 >> 8 | (y0 >> 8) << 1), 255));
        // Only 300 - 256 = 44 image pixels reach into the second column or row. Pixels 0 to 43 are
        // copied opaque, and pixel 44 of an edge tile has alpha 0.
        EXPECT_EQ(t->getPixel(43, 43).a, 255);
        if (x0 == 256) {
            EXPECT_EQ(t->getPixel(44, 0).a, 0);
        }
        if (y0 == 256) {
            EXPECT_EQ(t->getPixel(0, 44).a, 0);
        }
    }
    // The shared square is a tile wide.
    const tFixed* p = first->vertexBuffer->getPositions(0);
    EXPECT_EQ(p[0], tFixed(-128));
    EXPECT_EQ(p[1], tFixed(128));
}

TEST(TiledBillboard, TileGridsAndPlacement)
{
    // A 256 × 512 image gives one column of two tiles, centred 128 above and 128 below the image
    // centre.
    TiledBillboard tall(TexturePtr(new Texture(256, 512, PixelFormat::RGBA4444, true, 0)), 256);
    ASSERT_EQ(tall.getQuantity(), 2);
    EXPECT_EQ(tall.getChild(0)->localTransform.translation, v(0, 128, 0));
    EXPECT_EQ(tall.getChild(1)->localTransform.translation, v(0, -128, 0));

    // 512 x 256: tiles centred at (128, 128) and (384, 128) of the parent.
    NodePtr parent(new Node());
    TiledBillboardPtr wide(new TiledBillboard(TexturePtr(new Texture(512, 256, PixelFormat::RGBA4444, true, 0)), 256));
    parent->addChild(wide);
    parent->update(0);
    ASSERT_EQ(wide->getQuantity(), 2);
    // The tile world positions are the node's shift of (256,128) plus the tile offsets of -128 and
    // +128 along x.
    EXPECT_EQ(wide->getChild(0)->worldTransform.translation, v(128, 128, 0));
    EXPECT_EQ(wide->getChild(1)->worldTransform.translation, v(384, 128, 0));

    // Setting a texture again replaces every tile; a null texture leaves it empty.
    wide->setTexture(TexturePtr(new Texture(100, 100, PixelFormat::RGBA4444, true, 0)), 64);
    EXPECT_EQ(wide->getQuantity(), 4);
    TiledBillboard empty(TexturePtr(), 256);
    EXPECT_EQ(empty.getQuantity(), 0);
    EXPECT_STREQ(empty.getType().getName(), "Tolvane.TiledBillboard");
}
