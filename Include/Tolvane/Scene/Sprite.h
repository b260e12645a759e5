#ifndef TOLVANE_SPRITE_H
#define TOLVANE_SPRITE_H

#include <Tolvane/Scene/SpriteInfo.h>
#include <Tolvane/Scene/Texture.h>
#include <Tolvane/Scene/TriangleMesh.h>

#include <string>

namespace Tolvane {

// A textured quad sized in pixels and centred on its own origin (y up, z 0), showing
// one rectangle of a texture.  Vertices: 0 top left, 1 top right, 2 bottom left,
// 3 bottom right; triangles (2, 1, 0) and (2, 3, 1).  A rotated record (stored a
// quarter turn clockwise in the sheet) is shown upright.  Bounds are rectangles.
class Sprite : public TriangleMesh {
    TOLVANE_RTTI(Sprite, TriangleMesh)
public:
    // No buffers; a rectangle model bound.
    Sprite();
    // The quad of info; texture on unit 0 (may be null).
    Sprite(const SpriteInfo& info, TexturePtr texture);
    ~Sprite() override;

    // The sprite name it was fetched by (SpriteManager::getSprite); empty for a
    // sprite made otherwise.  Read by layout reports only.
    std::string spriteName;
};

} // namespace Tolvane

#endif
