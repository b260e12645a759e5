#include "CharacterDirectoryWriter.h"

#include <cstdio>
#include <fstream>

namespace ContentWriters {

namespace {

bool putString(std::vector<unsigned char>& out, const std::string& s)
{
    if (s.size() > 255) {
        return false;
    }
    out.push_back(static_cast<unsigned char>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
    return true;
}

void putInt(std::vector<unsigned char>& out, int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(u >> (8 * i)));
    }
}

} // namespace

bool encodeCharacterDirectory(const std::vector<ChrCharacter>& characters, std::vector<unsigned char>& out)
{
    out.clear();
    for (const ChrCharacter& character : characters) {
        if (!putString(out, character.name)) {
            out.clear();
            return false;
        }
        putInt(out, static_cast<int32_t>(character.animations.size()));
        for (const ChrAnimation& animation : character.animations) {
            if (!putString(out, animation.directory) || !putString(out, animation.name)) {
                out.clear();
                return false;
            }
            putInt(out, animation.frameCount);
        }
    }
    return true;
}

bool writeCharacterDirectory(const std::string& path, const std::vector<ChrCharacter>& characters)
{
    std::vector<unsigned char> bytes;
    if (!encodeCharacterDirectory(characters, bytes)) {
        return false;
    }
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}

std::string characterFrameName(const std::string& directory, const std::string& character,
                               const std::string& animation, int frame)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", frame);
    return directory + "/" + character + "_" + animation + "_" + digits + ".png";
}

} // namespace ContentWriters
