/*
 * Builds a textured quad for a sprite: four vertices centred on the origin from the half extents,
 * texture coordinates from the sheet rectangle, and two triangles; the default constructor only
 * sets a rectangle model bound.
 */
#include <Tolvane/Scene/Sprite.h>

#include <Tolvane/Graphics/IndexBuffer.h>
#include <Tolvane/Graphics/VertexAttributes.h>
#include <Tolvane/Graphics/VertexBuffer.h>
#include <Tolvane/Scene/BoundingRectangle.h>

namespace Tolvane {

Sprite::Sprite()
{
    modelBound.reset(new BoundingRectangle());
}

Sprite::Sprite(const SpriteInfo& info, TexturePtr texture)
{
    VertexAttributes attributes;
    attributes.positionSets = 1;
    attributes.textureCoordinateSets = 1;
    vertexBuffer.reset(new VertexBuffer(attributes, 4));

    const tFixed hw = info.halfWidth;
    const tFixed hh = info.halfHeight;
    const tFixed zero;
    // Three values per vertex in the order top-left, top-right, bottom-left, bottom-right, all at
    // z zero.
    const tFixed positions[12] = {-hw, hh, zero, hw, hh, zero, -hw, -hh, zero, hw, -hh, zero};
    tFixed* p = vertexBuffer->getPositions(0);
    for (int i = 0; i < 12; ++i) {
        p[i] = positions[i];
    }
    // Rotated: the quad's top edge shows the rectangle's right column, top down.
    const tFixed plain[8] = {info.uLeft, info.vTop,    info.uRight, info.vTop,
                             info.uLeft, info.vBottom, info.uRight, info.vBottom};
    const tFixed rotated[8] = {info.uRight, info.vTop, info.uRight, info.vBottom,
                               info.uLeft,  info.vTop, info.uLeft,  info.vBottom};
    // Each uv pair belongs to the vertex of the same index in the positions above.
    const tFixed* uv = info.isRotated() ? rotated : plain;
    tFixed* t = vertexBuffer->getTextureCoordinates(0);
    for (int i = 0; i < 8; ++i) {
        t[i] = uv[i];
    }

    indexBuffer.reset(new IndexBuffer(6));
    // Triangles 2-1-0 and 2-3-1 share the diagonal from bottom-left (2) to top-right (1).
    const unsigned short indices[6] = {2, 1, 0, 2, 3, 1};
    unsigned short* idx = indexBuffer->getIndices();
    for (int i = 0; i < 6; ++i) {
        idx[i] = indices[i];
    }

    setTexture(texture, 0);
    worldBound.reset(new BoundingRectangle());
    modelBound.reset(new BoundingRectangle());
    // Runs last, once the positions are written.
    updateModelBound();
}

Sprite::~Sprite() = default;

} // namespace Tolvane
