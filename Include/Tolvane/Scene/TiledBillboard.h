#ifndef TOLVANE_TILEDBILLBOARD_H
#define TOLVANE_TILEDBILLBOARD_H

#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Texture.h>

namespace Tolvane {

// One large image shown as a grid of square tiles, each a triangle mesh with a
// texture of its own cut from the image; all tiles share one vertex and index
// buffer.  The node is placed so that the image covers (0, 0) to (width, height)
// of its parent (for sizes that are multiples of the tile size), its top row at
// y = height.
class TiledBillboard : public Node {
    TOLVANE_RTTI(TiledBillboard, Node)
public:
    TiledBillboard();
    // Empty when texture is null.
    TiledBillboard(TexturePtr texture, int tileSize);
    ~TiledBillboard() override;

    // Replaces every tile.  The texture is not kept.
    void setTexture(TexturePtr texture, int tileSize);

    int imageWidth = 0;
    int imageHeight = 0;
    int tileSize = 0;
};

typedef boost::shared_ptr<TiledBillboard> TiledBillboardPtr;

} // namespace Tolvane

#endif
