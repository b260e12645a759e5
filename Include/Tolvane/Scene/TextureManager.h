#ifndef TOLVANE_TEXTUREMANAGER_H
#define TOLVANE_TEXTUREMANAGER_H

#include <Tolvane/Foundation/System.h>
#include <Tolvane/Scene/Texture.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <boost/weak_ptr.hpp>

namespace Tolvane {

// Finds images by name in a list of image directories, newest first, so that
// downloaded content overrides built-in images, and keeps a weak cache so that every
// user of one image shares one texture while anyone holds it.  A missing image gives
// the checkerboard image "images/textures/checker.png" of the title folder.
//
// Safe to use from a loading thread and the main thread at once.
class TextureManager {
public:
    // The title folder (ending in "/") from the system's title path.
    TextureManager() : TextureManager(System::getPath()) {}
    explicit TextureManager(const std::string& titleFolder);

    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // Searched before every directory added earlier.  Ends in "/".
    void addTexturePath(const std::string& directory);
    std::vector<std::string> getTexturePaths() const;

    // The cached texture while it lives, else a newly loaded one (or the
    // checkerboard).  Null only when the checkerboard cannot be loaded either.
    TexturePtr getTexture(const std::string& name);
    // Loads anew, bypassing the cache.
    TexturePtr findTexture(const std::string& name);
    // The cached texture if alive, else null; never loads.
    TexturePtr getManagedTexture(const std::string& name) const;
    // Caches a texture the caller made, unless the name already has an entry.
    void addManagedTexture(const std::string& name, const TexturePtr& texture);

    const std::string& getTitleFolder() const { return titleFolder; }

    // ContentSearch::isSafeName: not empty, relative, with no ".." segment.
    static bool isSafeRelativeName(const std::string& name);

    static const char* const CHECKER_IMAGE; // relative to the title folder

protected:
    std::string titleFolder;
    mutable std::mutex managerMutex;

private:
    std::vector<std::string> imageDirectories;
    std::map<std::string, boost::weak_ptr<Texture>> textureCache;
};

} // namespace Tolvane

#endif
