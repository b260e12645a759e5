// Feeds arbitrary bytes to the character directory reader, then builds every
// character it listed (frames fall back to missing images).

#include <Tolvane/Foundation/MissingAssets.h>
#include <Tolvane/Scene/SceneManager.h>

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tolvane::SceneManager manager("/nonexistent/");
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    manager.readCharacterInfo(in);
    // A record starts with its name (a length byte and that many bytes): try the
    // first record's and a few short ones.
    std::string first;
    if (size > 0 && size_t(data[0]) + 1 <= size) {
        first.assign(reinterpret_cast<const char*>(data + 1), data[0]);
    }
    for (const std::string& name : {first, std::string(), std::string("a"), std::string("logo")}) {
        Tolvane::SceneManager::CharacterInfo info;
        if (!manager.findCharacterInfo(name, info)) {
            continue;
        }
        int64_t frames = 0;
        for (const auto& animation : info.animations) {
            frames += animation.frameCount > 0 ? animation.frameCount : 0;
        }
        if (frames <= 64) { // keep each input fast
            manager.getCharacter(name);
        }
    }
    Tolvane::MissingAssets::clear(); // names from the data would pile up
    return 0;
}
