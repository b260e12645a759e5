#ifndef CONTENTWRITERS_DOWNLOADDESCRIPTIONWRITER_H
#define CONTENTWRITERS_DOWNLOADDESCRIPTIONWRITER_H

// Writes "download.json", the description of one downloaded-content folder:
//   package        {"type": "Zimbrel", "subdirectories": [names appended to the folder]}
//   micro-download {"type": "Micromod", "name": ..., "index": 0-12}
//   clothes        {"type": "shirt"|"hat"|"glasses", "item_data": [{"item_name", "metadata",
//                   "store_icon", "world_model", "world_texture", "item_callout"}]}
//   breeds         {"type": "breed", "breed_data": [{look keys..., "icon_metadata", "icon_file"}]}
// Strings are written as given, so tests can describe damaged content too.

#include <string>
#include <utility>
#include <vector>

namespace ContentWriters {

struct ClosetItemDescription {
    std::string name;
    std::string metadata;
    std::string storeIcon;
    std::string worldModel;
    std::string worldTexture;
    std::string callout;
};

struct BreedDescription {
    // Look keys ("name", "body", "skin", "size", ...) with their values, in order.
    std::vector<std::pair<std::string, std::string>> look;
    std::vector<std::string> anis; // written as "anis" when not empty
    std::string iconMetadata;
    std::string iconFile;
};

std::string packageDescription(const std::vector<std::string>& subdirectories);
std::string microDownloadDescription(const std::string& name, int index);
// type: "shirt", "hat" or "glasses".
std::string closetDescription(const std::string& type, const std::vector<ClosetItemDescription>& items);
std::string breedDescription(const std::vector<BreedDescription>& breeds);

// Writes folder + "download.json" (folder ends with "/"), making the folder and its
// parents; false when it cannot be written.
bool writeDescription(const std::string& folder, const std::string& json);

} // namespace ContentWriters

#endif
