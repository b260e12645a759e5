#ifndef TOLVANE_SPRITEMANAGER_H
#define TOLVANE_SPRITEMANAGER_H

#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/SpriteInfo.h>
#include <Tolvane/Scene/TextureManager.h>

#include <fstream>
#include <istream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace Tolvane {

class Sprite;
typedef boost::shared_ptr<Sprite> SpritePtr;

// Sprite-sheet directories (".tex" files under the metadata directories) and the
// sprites cut from them.  A name no directory lists is taken as an image file name
// and shown whole.
//
// A ".tex" file is a run of sheet blocks to the end of the file, little-endian:
//   u8 n, n bytes sheet image name, i32 count, then count entries of
//   u8 m, m bytes sprite name, i32 flags, i32 x0, x1, y0, y1, offsetX, offsetY
// with coordinates in 16.16 pixels of a 512 x 512 sheet.
//
// Safe to use from a loading thread and the main thread at once.
class SpriteManager : public TextureManager {
public:
    SpriteManager() : SpriteManager(System::getPath()) {}
    explicit SpriteManager(const std::string& titleFolder);

    // Searched before the directories added earlier.  Ends in "/".
    void addMetadataPath(const std::string& directory);
    std::vector<std::string> getMetadataPaths() const;

    // Reads the named directory file from the newest metadata directory holding it.
    void addSpriteInfo(const std::string& fileName);
    // Reads every block into the directory, then closes the file.
    void readSpriteInfo(std::ifstream& file);
    // As above from any stream.  Entries are made only from bytes actually read; a
    // name already listed keeps its first entry.  Returns the number of entries added.
    int readSpriteInfo(std::istream& in);

    // The listed entry of name, if any.
    bool findSpriteInfo(const std::string& name, SpriteInfo& info) const;
    // Steps shared by getSprite: the entry of name (or a whole-image record) and its
    // texture, converted in place to format.  Null when no texture, not even the
    // checkerboard, could be loaded.
    TexturePtr getSpriteTexture(const std::string& name, PixelFormat::Type format, SpriteInfo& info);

    // A new sprite showing name, its lower-left corner at its offsets.
    SpritePtr getSprite(const std::string& name, PixelFormat::Type format);

    // Sheets are 512 x 512: texture coordinates are pixel edges >> 9.
    static const int SHEET_SHIFT = 9;

protected:
    // Opens fileName in the newest metadata directory holding it; false for a name
    // that is not a safe relative name or that no directory holds.
    bool openMetadata(const std::string& fileName, std::ifstream& file) const;

private:
    mutable std::mutex spriteMutex;
    std::vector<std::string> metadataPaths;
    std::map<std::string, SpriteInfo> sprites;
};

} // namespace Tolvane

#endif
