// SpriteManager::getSprite: builds the sprite from the resolved record and texture.

#include <Tolvane/Sprite.h>
#include <Tolvane/SpriteManager.h>

#include <Tolvane/Mathematics/Vector3.h>

namespace Tolvane {

SpritePtr SpriteManager::getSprite(const std::string& name, PixelFormat::Type format)
{
    SpriteInfo info;
    TexturePtr texture = getSpriteTexture(name, format, info);
    SpritePtr sprite(new Sprite(info, texture));
    // The quad's lower-left corner at the offsets.
    sprite->setPosition(Vector3<tFixed>(info.halfWidth + info.offsetX, info.halfHeight + info.offsetY, tFixed()));
    return sprite;
}

} // namespace Tolvane
