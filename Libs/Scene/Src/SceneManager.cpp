/*
 * Loads scene metadata and builds characters from it: a scene name gives a .tex sprite directory
 * and a .chr character directory. Character records are parsed from the stream into a map that is
 * keyed by name and guarded by a mutex. getCharacter copies a record out and loads each of its
 * animations as sprites, one for each numbered frame file.
 */
#include <Tolvane/Scene/SceneManager.h>

#include <Tolvane/Foundation/Debug.h>

#include "MetadataStream.h"

#include <cstdio>

namespace Tolvane {

using MetadataStream::readInt;
using MetadataStream::readString;

namespace {

// Counts the three digits before the extension up by one; the hundreds digit does
// not carry further.
void countUp(std::string& name)
{
    // Expects three digits before a four-character extension, so the units digit sits five from
    // the end; _009.png becomes _010.png, and _999.png wraps to _000.png.
    const std::size_t units = name.size() - 5;
    for (std::size_t digit = 0; digit < 3; ++digit) {
        char& c = name[units - digit];
        if (c != '9') {
            ++c;
            return;
        }
        c = '0';
    }
}

} // namespace

SceneManager::SceneManager(const std::string& folder) : SpriteManager(folder) {}

SceneManager::~SceneManager()
{
    std::lock_guard<std::mutex> lock(characterMutex);
    characters.clear();
}

void SceneManager::addSceneInfo(const std::string& scene)
{
    addSpriteInfo(scene + ".tex");
    addCharacterInfo(scene + ".chr");
}

void SceneManager::addCharacterInfo(const std::string& fileName)
{
    std::ifstream file;
    if (openMetadata(fileName, file)) {
        readCharacterInfo(file);
    }
}

void SceneManager::readCharacterInfo(std::ifstream& file)
{
    readCharacterInfo(static_cast<std::istream&>(file));
    file.close();
}

int SceneManager::readCharacterInfo(std::istream& in)
{
    // Records are parsed first, then added under the lock.  Every step reads bytes
    // before it trusts a count, so a count larger than the file just meets the end.
    std::vector<CharacterInfo> records;
    for (;;) {
        CharacterInfo character;
        if (!readString(in, character.name)) {
            break;
        }
        int32_t count;
        bool complete = readInt(in, count);
        // A negative count reads no animations; a record cut short keeps the animations read so
        // far, is still stored, and ends the parse.
        for (int32_t i = 0; complete && i < count; ++i) {
            AnimationInfo animation;
            complete = readString(in, animation.directory) && readString(in, animation.name) &&
                       readInt(in, animation.frameCount);
            if (complete) {
                character.animations.push_back(std::move(animation));
            }
        }
        records.push_back(std::move(character));
        if (!complete) {
            break;
        }
    }
    int added = 0;
    std::lock_guard<std::mutex> lock(characterMutex);
    for (CharacterInfo& record : records) {
        // emplace leaves an existing name untouched, so the first record read for a name wins, and
        // duplicates are not counted in the return value.
        if (characters.emplace(record.name, std::move(record)).second) {
            ++added;
        }
    }
    return added;
}

bool SceneManager::findCharacterInfo(const std::string& name, CharacterInfo& info) const
{
    std::lock_guard<std::mutex> lock(characterMutex);
    auto it = characters.find(name);
    if (it == characters.end()) {
        return false;
    }
    // Copied out under the lock so the caller can go on using it once the lock is released.
    info = it->second;
    return true;
}

CharacterPtr SceneManager::getCharacter(const std::string& name)
{
    CharacterInfo info;
    if (!findCharacterInfo(name, info)) {
        std::printf("Could not load character: %s\n", name.c_str());
        std::fflush(stdout);
        return CharacterPtr();
    }
    CharacterPtr character(new Character());
    for (const AnimationInfo& animation : info.animations) {
        // The first frame path is directory/name_animation_001.png; getAnimation counts its digits
        // up for the later frames.
        std::string firstFrame = animation.directory + "/" + name + "_" + animation.name + "_001.png";
        character->addAnimation(animation.name, getAnimation(firstFrame, animation.frameCount));
    }
    return character;
}

AnimatedSpritePtr SceneManager::getAnimation(std::string& firstFrame, int32_t frameCount)
{
    AnimatedSpritePtr sprite(new AnimatedSprite());
    // Three digits and a four-character extension.
    if (!TOLVANE_ASSERT(firstFrame.size() >= 7)) {
        return sprite;
    }
    Debug::assertion(frameCount <= MAX_FRAMES, "Too many frames for three-digit frame names");
    // Counts above MAX_FRAMES are clamped, and a zero or negative count gives a sprite with no
    // frames.
    const int32_t frames = frameCount < MAX_FRAMES ? frameCount : MAX_FRAMES;
    for (int32_t k = 1; k <= frames; ++k) {
        sprite->setFrame(getSprite(firstFrame, PixelFormat::RGBA4444), k - 1);
        // Advances the caller's string in place, so it ends up past the last frame.
        countUp(firstFrame);
    }
    return sprite;
}

SpritePtr SceneManager::getBackground(const std::string& name)
{
    return getSprite(name, PixelFormat::RGBA5551);
}

} // namespace Tolvane
