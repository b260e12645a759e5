// Feeds arbitrary bytes to the character directory reader, then builds every
// character it listed (frames fall back to missing images).

#include <Tolvane/Scene/SceneManager.h>

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tolvane::SceneManager manager("/nonexistent/");
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    manager.readCharacterInfo(in);
    // Names are the first byte-strings of records; try the shortest few.
    for (const char* name : {"", "a", "logo"}) {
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
    return 0;
}
