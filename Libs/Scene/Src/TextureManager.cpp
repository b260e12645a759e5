/*
 * Loads textures by name from a list of image directories and shares them through a cache that
 * holds only weak pointers, so the cache never keeps a texture alive. getTexture checks the cache,
 * and on a miss findTexture searches the directories. When nothing decodes, the name is reported
 * as missing and a copy of the checker image is returned in its place. One mutex guards both the
 * directory list and the cache, and loading runs outside it.
 */
#include <Tolvane/Scene/TextureManager.h>

#include <Tolvane/Foundation/ContentSearch.h>
#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/MissingAssets.h>

#include <sys/stat.h>

namespace Tolvane {

namespace {

// The stand-in for missing images, decoded once for each version of its file; every
// missing name gets a copy of its own, as if read from the file.
TexturePtr checkerCopy(const std::string& path)
{
    // Shared by all managers: the last decoded checker, plus the path and file identity (device,
    // inode, size, modification time) it was decoded from.
    static std::mutex lock;
    static std::string knownPath;
    static struct stat known;
    static TexturePtr decoded;
    struct stat now;
    // A file that cannot be stat'ed yields null and leaves the cache as it was.
    if (stat(path.c_str(), &now) != 0) {
        return TexturePtr();
    }
    std::lock_guard<std::mutex> guard(lock);
    if (path != knownPath || now.st_dev != known.st_dev || now.st_ino != known.st_ino ||
        now.st_size != known.st_size || now.st_mtim.tv_sec != known.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != known.st_mtim.tv_nsec) {
        // Runs only when the path or its identity changed; a failed decode is remembered as well,
        // so it is not retried until the file changes.
        decoded = Texture::fromFile(path);
        knownPath = path;
        known = now;
    }
    return decoded ? decoded->copy() : TexturePtr();
}

} // namespace

const char* const TextureManager::CHECKER_IMAGE = "images/textures/checker.png";

TextureManager::TextureManager(const std::string& folder) : titleFolder(folder)
{
    // Plain concatenation, so titleFolder must end in a separator for this to name a subfolder.
    imageDirectories.push_back(titleFolder + "images/");
}

void TextureManager::addTexturePath(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(managerMutex);
    imageDirectories.push_back(directory);
}

std::vector<std::string> TextureManager::getTexturePaths() const
{
    std::lock_guard<std::mutex> lock(managerMutex);
    // Returned by value so searches can walk the list without holding the lock.
    return imageDirectories;
}

bool TextureManager::isSafeRelativeName(const std::string& name)
{
    return ContentSearch::isSafeName(name);
}

TexturePtr TextureManager::findTexture(const std::string& name)
{
    // Names from content are joined to the directories only when they stay inside.
    TexturePtr texture;
    // The callback keeps each decoded result and tells the search whether decoding worked.
    if (ContentSearch::findNewestFirst(getTexturePaths(), name, [&texture](const std::string& path) {
            texture = Texture::fromFile(path);
            return bool(texture);
        })) {
        return texture;
    }
    Debug::write("Could not find file " + name + "\n", 1);
    const std::vector<std::string> directories = getTexturePaths();
    // An unsafe name, or an empty directory list, is reported bare instead of joined to a
    // directory.
    MissingAssets::report("texture",
                          isSafeRelativeName(name) && !directories.empty() ? directories.front() + name : name);
    TexturePtr checker = checkerCopy(titleFolder + CHECKER_IMAGE);
    if (!checker) {
        // When the checker is unavailable too, it is reported as well and null is returned.
        MissingAssets::report("texture", titleFolder + CHECKER_IMAGE);
    }
    return checker;
}

TexturePtr TextureManager::getTexture(const std::string& name)
{
    {
        std::lock_guard<std::mutex> lock(managerMutex);
        auto it = textureCache.find(name);
        if (it != textureCache.end()) {
            if (TexturePtr alive = it->second.lock()) {
                return alive;
            }
        }
    }
    // Load without holding the lock; if another thread cached the name meanwhile,
    // its texture wins so that every holder shares one object.
    TexturePtr loaded = findTexture(name);
    std::lock_guard<std::mutex> lock(managerMutex);
    boost::weak_ptr<Texture>& entry = textureCache[name];
    if (TexturePtr other = entry.lock()) {
        return other;
    }
    // A failed load stores an empty pointer, so the next call tries loading again.
    entry = loaded;
    return loaded;
}

TexturePtr TextureManager::getManagedTexture(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(managerMutex);
    auto it = textureCache.find(name);
    // Looks only in the cache: an unknown or expired name gives null, and nothing is loaded.
    return it == textureCache.end() ? TexturePtr() : it->second.lock();
}

void TextureManager::addManagedTexture(const std::string& name, const TexturePtr& texture)
{
    std::lock_guard<std::mutex> lock(managerMutex);
    // insert leaves an existing entry for the name in place, even one whose texture has expired.
    textureCache.insert(std::make_pair(name, boost::weak_ptr<Texture>(texture)));
}

} // namespace Tolvane
