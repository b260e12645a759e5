// Feeds arbitrary bytes to the sprite-sheet directory reader, then looks up the first
// entry the bytes name and an unlisted name.

#include <Tolvane/Foundation/MissingAssets.h>
#include <Tolvane/Scene/SpriteManager.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// A length byte and that many bytes, as the directory stores its names.
std::string nameAt(const uint8_t* data, size_t size, size_t at)
{
    if (at >= size || at + 1 + data[at] > size) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(data + at + 1), data[at]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tolvane::SpriteManager manager("/nonexistent/");
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    manager.readSpriteInfo(in);
    // The first block: its sheet name, a count, then the first entry's name.
    const size_t entry = size > 0 ? 1 + size_t(data[0]) + 4 : 0;
    for (const std::string& name : {nameAt(data, size, entry), std::string()}) {
        Tolvane::SpriteInfo info;
        manager.findSpriteInfo(name, info);
        manager.getSpriteTexture(name, Tolvane::PixelFormat::RGBA4444, info);
    }
    Tolvane::MissingAssets::clear(); // names from the data would pile up
    return 0;
}
