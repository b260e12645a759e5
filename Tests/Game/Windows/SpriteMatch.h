#ifndef SNORVEL_TESTS_SPRITEMATCH_H
#define SNORVEL_TESTS_SPRITEMATCH_H

// Tells which sheet picture a sprite shows: same texture and the same corners cut
// from it as a fresh sprite of that name.

#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/SpriteManager.h>

#include <string>
#include <vector>

inline bool showsSprite(const Tolvane::SpatialPtr& spatial, Tolvane::SpriteManager& manager, const std::string& name)
{
    using namespace Tolvane;
    boost::shared_ptr<Sprite> sprite = typeCast<Sprite>(spatial);
    SpritePtr expected = manager.getSprite(name, PixelFormat::RGBA4444);
    if (!sprite || !expected || !sprite->vertexBuffer || !expected->vertexBuffer ||
        sprite->textures[0] != expected->textures[0]) {
        return false;
    }
    const tFixed* a = sprite->vertexBuffer->getTextureCoordinates(0);
    const tFixed* b = expected->vertexBuffer->getTextureCoordinates(0);
    if (a == nullptr || b == nullptr) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// The first of the names the sprite shows, "" for none.
inline std::string spriteName(const Tolvane::SpatialPtr& spatial, Tolvane::SpriteManager& manager,
                              const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (showsSprite(spatial, manager, name)) {
            return name;
        }
    }
    return "";
}

#endif
