/*
 * Cuts a texture into square tiles, each a TriangleMesh child holding its own region of the
 * texture. Tiles are laid out row by row from the top left, with y falling. The grid is centred on
 * the node, and the node is moved by half the image size, which puts the image's top-left corner
 * at (0, height) in the parent.
 */
#include <Tolvane/Scene/TiledBillboard.h>

#include <Tolvane/Scene/Plane.h>

namespace Tolvane {

TiledBillboard::TiledBillboard() = default;

TiledBillboard::TiledBillboard(TexturePtr texture, int tileSize)
{
    if (texture) {
        setTexture(texture, tileSize);
    }
}

TiledBillboard::~TiledBillboard() = default;

static tFixed halfPixels(int pixels)
{
    // Half of pixels as a 16.16 fixed value, keeping the odd half, e.g. 5 gives 2.5.
    return tFixed::fromRaw(static_cast<int32_t>(static_cast<int64_t>(pixels) * 32768));
}

void TiledBillboard::setTexture(TexturePtr texture, int size)
{
    removeAllChildren();
    // Old tiles are removed first; a null texture or a non-positive size leaves no tiles and keeps
    // the old sizes.
    if (!texture || size <= 0) {
        return;
    }
    imageWidth = texture->getWidth();
    imageHeight = texture->getHeight();
    tileSize = size;

    Plane square(tFixed(tileSize / 2), 2);
    const tFixed step(tileSize);
    // e.g. width 96 and tile 64: the first centre x is 32 - 48 = -16, and the next is 48.
    const tFixed firstX = halfPixels(tileSize) - halfPixels(imageWidth);
    Vector3<tFixed> centre(firstX, halfPixels(imageHeight) - halfPixels(tileSize), tFixed(0));
    for (int row = 0; row < imageHeight; row += tileSize) {
        for (int column = 0; column < imageWidth; column += tileSize) {
            TriangleMeshPtr tile(new TriangleMesh(square.vertexBuffer, square.indexBuffer));
            tile->setTexture(texture->copy(column, row, tileSize, tileSize), 0);
            tile->setPosition(centre);
            addChild(tile);
            centre.x += step;
        }
        centre.x = firstX;
        centre.y -= step;
    }
    setPosition(Vector3<tFixed>(halfPixels(imageWidth), halfPixels(imageHeight), tFixed(0)));
}

} // namespace Tolvane
