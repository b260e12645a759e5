// Feeds arbitrary bytes to the sprite-sheet directory reader.

#include <Tolvane/Scene/SpriteManager.h>

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tolvane::SpriteManager manager("/nonexistent/");
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    manager.readSpriteInfo(in);
    // A listed name reads back; an unlisted one falls back without a texture.
    Tolvane::SpriteInfo info;
    manager.findSpriteInfo("", info);
    manager.getSpriteTexture("", Tolvane::PixelFormat::RGBA4444, info);
    return 0;
}
