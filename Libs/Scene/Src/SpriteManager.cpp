/*
 * Reads sprite-sheet metadata into a name-to-record map and builds Sprite objects from those
 * records. Metadata files are looked up across the registered directories; each file holds blocks
 * of a sheet name and a count followed by per-sprite records, parsed without the lock and then
 * inserted under it, with the first record for a name kept. A mutex guards both the directory list
 * and the map. getSpriteTexture falls back to a whole texture of the given name when no record
 * exists and converts the cached texture to the requested format.
 */
#include <Tolvane/Scene/SpriteManager.h>

#include <Tolvane/Foundation/ContentSearch.h>
#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/MissingAssets.h>
#include <Tolvane/Mathematics/Vector3.h>
#include <Tolvane/Scene/Sprite.h>

#include "MetadataStream.h"

#include <cstdint>

namespace Tolvane {

using MetadataStream::readInt;
using MetadataStream::readString;

namespace {

// Halves the raw 16.16 difference, truncating toward zero.
tFixed half(int32_t from, int32_t to)
{
    // In 64 bits so the difference of extreme raw values cannot overflow; raw 1.0 to 5.0 gives
    // 4.0, halved to 2.0.
    int64_t d = int64_t(to) - int64_t(from);
    return tFixed::fromRaw(static_cast<int32_t>(d / 2));
}

} // namespace

SpriteManager::SpriteManager(const std::string& folder) : TextureManager(folder)
{
    metadataPaths.push_back(titleFolder + "metadata/");
}

void SpriteManager::addMetadataPath(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(spriteMutex);
    metadataPaths.push_back(directory);
}

std::vector<std::string> SpriteManager::getMetadataPaths() const
{
    std::lock_guard<std::mutex> lock(spriteMutex);
    // Returns a copy, so openMetadata can search without holding the lock.
    return metadataPaths;
}

bool SpriteManager::openMetadata(const std::string& fileName, std::ifstream& file) const
{
    // The stream stays open on the path whose open succeeded; the result tells whether any did.
    return ContentSearch::findNewestFirst(getMetadataPaths(), fileName, [&file](const std::string& path) {
        file.open(path, std::ios::in | std::ios::binary);
        return file.is_open();
    });
}

void SpriteManager::addSpriteInfo(const std::string& fileName)
{
    std::ifstream file;
    if (openMetadata(fileName, file)) {
        readSpriteInfo(file);
        return;
    }
    const std::vector<std::string> directories = getMetadataPaths();
    // The full path is reported only for a name that passes isSafeRelativeName and when a
    // directory exists; otherwise the bare name.
    MissingAssets::report("sprite-sheet directory", isSafeRelativeName(fileName) && !directories.empty()
                                                        ? directories.front() + fileName
                                                        : fileName);
    Debug::assertion(false, "Could not find the requested metadata " + fileName);
}

void SpriteManager::readSpriteInfo(std::ifstream& file)
{
    readSpriteInfo(static_cast<std::istream&>(file));
    file.close();
}

int SpriteManager::readSpriteInfo(std::istream& in)
{
    // Entries are parsed first, then added under the lock.  A block that ends early
    // keeps the entries read whole before the end; a count larger than the file
    // holds simply runs into the end.
    std::vector<std::pair<std::string, SpriteInfo>> entries;
    for (;;) {
        std::string sheet;
        int32_t count;
        // The outer loop ends at the first block header that cannot be read, which is how a whole
        // file normally ends.
        if (!readString(in, sheet) || !readInt(in, count)) {
            break;
        }
        bool complete = true;
        // A count of zero or less reads no records and moves on to the next block.
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            int32_t flags, x0, x1, y0, y1, offsetX, offsetY;
            if (!readString(in, name) || !readInt(in, flags) || !readInt(in, x0) || !readInt(in, x1) ||
                !readInt(in, y0) || !readInt(in, y1) || !readInt(in, offsetX) || !readInt(in, offsetY)) {
                complete = false;
                break;
            }
            SpriteInfo info;
            info.textureName = sheet;
            info.flags = flags;
            info.uLeft = tFixed::fromRaw(x0 >> SHEET_SHIFT);
            info.uRight = tFixed::fromRaw(x1 >> SHEET_SHIFT);
            info.vTop = tFixed::fromRaw(y0 >> SHEET_SHIFT);
            info.vBottom = tFixed::fromRaw(y1 >> SHEET_SHIFT);
            // For a rotated entry the width comes from the y span and the height from the x span,
            // matching the turned uv mapping in Sprite.
            if (info.isRotated()) {
                info.halfWidth = half(y0, y1);
                info.halfHeight = half(x0, x1);
            } else {
                info.halfWidth = half(x0, x1);
                info.halfHeight = half(y0, y1);
            }
            info.offsetX = tFixed::fromRaw(offsetX);
            info.offsetY = tFixed::fromRaw(offsetY);
            entries.emplace_back(std::move(name), std::move(info));
        }
        if (!complete) {
            break;
        }
    }
    int added = 0;
    std::lock_guard<std::mutex> lock(spriteMutex);
    for (auto& entry : entries) {
        // insert keeps an existing entry, so a name seen earlier, in this file or a previous one,
        // is neither replaced nor counted.
        if (sprites.insert(entry).second) {
            ++added;
        }
    }
    return added;
}

bool SpriteManager::findSpriteInfo(const std::string& name, SpriteInfo& info) const
{
    std::lock_guard<std::mutex> lock(spriteMutex);
    auto it = sprites.find(name);
    if (it == sprites.end()) {
        return false;
    }
    info = it->second;
    return true;
}

TexturePtr SpriteManager::getSpriteTexture(const std::string& name, PixelFormat::Type format, SpriteInfo& info)
{
    TexturePtr texture;
    if (findSpriteInfo(name, info)) {
        texture = getTexture(info.textureName);
    } else {
        texture = getTexture(name);
        info = SpriteInfo();
        // Whole texture: uv 0 to 1, halves by integer division, so 33 by 20 pixels gives 16 and
        // 10; with no texture they stay default.
        info.uRight = tFixed(1);
        info.vBottom = tFixed(1);
        if (texture) {
            info.halfWidth = tFixed(texture->getWidth() / 2);
            info.halfHeight = tFixed(texture->getHeight() / 2);
        }
    }
    if (!texture) {
        Debug::assertion(false, "Texture could not be loaded");
        return texture;
    }
    // The sheet is shared through the cache: every holder sees the conversion.
    std::lock_guard<std::mutex> lock(spriteMutex);
    texture->convertTo(format);
    return texture;
}

SpritePtr SpriteManager::getSprite(const std::string& name, PixelFormat::Type format)
{
    SpriteInfo info;
    TexturePtr texture = getSpriteTexture(name, format, info);
    SpritePtr sprite(new Sprite(info, texture));
    sprite->spriteName = name;
    // The quad's lower-left corner at the offsets.
    sprite->setPosition(Vector3<tFixed>(info.halfWidth + info.offsetX, info.halfHeight + info.offsetY, tFixed()));
    return sprite;
}

} // namespace Tolvane
