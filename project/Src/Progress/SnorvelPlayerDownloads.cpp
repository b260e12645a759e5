// The downloaded-content operations of the player profile.
#include "Progress/BreedDownload.h"
#include "Progress/ClosetItemDownload.h"
#include "Progress/SnorvelPlayer.h"

#include <CJSonFile.h>
#include <Tolvane/Foundation/ContentSearch.h>
#include <Tolvane/Foundation/Debug.h>

#include <climits>
#include <cstdlib>

namespace Tolvane {

namespace {

// Each pair names one flag of ownedItems: row category - 1, column item, so {3, 11} is
// ownedItems[2][11].
struct OwnedItem {
    int category; // 1-4
    int item;     // 0-31
};

// The store items each micro-download switches on; 8-12 switch nothing.
const OwnedItem MICRO_DOWNLOAD_ITEMS[8][3] = {
    {{3, 11}, {1, 2}, {2, 2}}, {{2, 19}, {1, 19}}, {{1, 25}}, {{1, 4}}, {{3, 8}}, {{3, 10}}, {{4, 15}}, {{4, 2}},
};

// Both loadMicroDownload and toggleMicroDownload check an index with this before they index the
// switch arrays.
bool isMicroDownload(int index)
{
    return index >= MicroDownloadName::FIRST && index <= MicroDownloadName::LAST;
}

// The canonical path of an existing file; "" when it cannot be resolved.
std::string realPath(const std::string& path)
{
    // POSIX realpath given a null buffer allocates the result with malloc, which is why it is
    // released with std::free once copied; a missing file or a broken link gives null.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        return "";
    }
    std::string out = resolved;
    std::free(resolved);
    return out;
}

} // namespace

// Starts a new scan: emptying the set of seen descriptions lets loadMicroDownload take in each
// folder again, so this must run before the first loadMicroDownload of a scan.
void SnorvelPlayer::onLoadMicroDownloads()
{
    scannedDescriptions.clear();
}

void SnorvelPlayer::loadMicroDownload(const std::string& folder)
{
    // The folder name is joined without a separator, so folder must already end in one, and so
    // must each subdirectory name a package lists, since those folders come back through here.
    const std::string path = folder + "download.json";
    // A folder is taken in once per scan, so a package that lists itself (through a
    // link) or one already listed ends.
    const std::string real = realPath(path);
    // insert reports false when the resolved path is already in the set, which stops both cycles
    // and repeats; a file that cannot be resolved is skipped before it is read.
    if (real.empty() || !scannedDescriptions.insert(real).second) {
        return;
    }

    Zuq::CJSonFile file(path, 0);
    file.Load();
    const Zuq::Value& root = file.GetRoot();
    const std::string type = root["type"].asString();

    if (type == "Micromod") {
        Debug::write("Micro-download: " + root["name"].asString() + "\n", 1);
        const int32_t index = root["index"].asInt();
        if (!isMicroDownload(index)) {
            return; // the switch arrays have 13 entries
        }
        // A never-seen micro-download starts switched on and raises newMicroDownload; one seen
        // before takes its saved state.
        if (savedMicroDownloadSwitches[index] == MicroDownloadName::SWITCH_NEVER_SEEN) {
            microDownloadSwitches[index] = MicroDownloadName::SWITCH_ON;
            newMicroDownload = true;
        } else {
            microDownloadSwitches[index] = savedMicroDownloadSwitches[index];
        }
        // A micro-download switched off starts off: its items keep their loaded flags.
        if (microDownloadSwitches[index] == MicroDownloadName::SWITCH_ON) {
            enableMicroDownload(static_cast<MicroDownloadName::Type>(index), true);
        }
    } else if (type == "Zimbrel") {
        // The package folder is recorded before its subfolders, and each subfolder is recorded and
        // then scanned, so contentFolders lists parents ahead of children; without a
        // subdirectories array only the package folder is kept.
        contentFolders.push_back(folder);
        const Zuq::Value subdirectories = root["subdirectories"];
        if (!subdirectories.isArray()) {
            return;
        }
        for (uint32_t i = 0; i < subdirectories.size(); ++i) {
            const std::string name = subdirectories[i].asString();
            // Only folders inside the package: no absolute names, no "..".  An empty
            // name is the package itself, listed again as it stands.
            if (!name.empty() && !ContentSearch::isSafeName(name)) {
                continue;
            }
            const std::string sub = folder + name;
            contentFolders.push_back(sub);
            // For an empty name this call returns at once, since the package's own description is
            // already in scannedDescriptions.
            loadMicroDownload(sub);
        }
    } else if (type == "shirt" || type == "hat" || type == "glasses") {
        // Picks the list by type; anything reaching here that is neither "shirt" nor "hat" is
        // "glasses".
        std::list<boost::shared_ptr<ClosetItemDownload>>& list = type == "shirt" ? downloadedShirts
                                                                 : type == "hat" ? downloadedHats
                                                                                 : downloadedGlasses;
        const Zuq::Value items = root["item_data"];
        // A missing or non-array item_data adds nothing; each entry becomes one ClosetItemDownload
        // appended in file order.
        for (uint32_t i = 0; items.isArray() && i < items.size(); ++i) {
            addDownloadedItem(folder, items[i], list);
        }
    } else if (type == "breed") {
        const Zuq::Value breeds = root["breed_data"];
        // As with closet items, a missing or non-array breed_data adds nothing.
        for (uint32_t i = 0; breeds.isArray() && i < breeds.size(); ++i) {
            addDownloadedBreed(folder, breeds[i], downloadedBreeds);
        }
    }
}

void SnorvelPlayer::addDownloadedBreed(std::string folder, const Zuq::Value& entry,
                                       std::list<boost::shared_ptr<BreedDownload>>& list)
{
    // Each breed keeps the folder it came from; its look is read from the whole entry, while the
    // two icon fields are kept as plain strings.
    boost::shared_ptr<BreedDownload> breed(new BreedDownload(folder));
    breed->look.load(entry);
    breed->iconMetadata = entry["icon_metadata"].asString();
    breed->iconFile = entry["icon_file"].asString();
    list.push_back(breed);
}

void SnorvelPlayer::addDownloadedItem(const std::string& folder, const Zuq::Value& entry,
                                      std::list<boost::shared_ptr<ClosetItemDownload>>& list)
{
    const std::string name = entry["item_name"].asString();
    const std::string metadata = entry["metadata"].asString();
    const std::string storeIcon = entry["store_icon"].asString();
    const std::string worldModel = entry["world_model"].asString();
    const std::string worldTexture = entry["world_texture"].asString();
    const std::string callout = entry["item_callout"].asString();
    list.push_back(boost::shared_ptr<ClosetItemDownload>(
        new ClosetItemDownload(folder, name, metadata, storeIcon, worldModel, worldTexture, callout)));
}

void SnorvelPlayer::enableMicroDownload(MicroDownloadName::Type index, bool enabled)
{
    // Only indexes 0-7 have rows in MICRO_DOWNLOAD_ITEMS; any other index changes nothing.
    if (index < 0 || index >= 8) {
        return;
    }
    for (const OwnedItem& owned : MICRO_DOWNLOAD_ITEMS[index]) {
        // Rows shorter than three are zero-filled, and category 0 marks those empty slots.
        // Example: index 1 sets ownedItems[1][19] and ownedItems[0][19] and skips its third slot.
        if (owned.category >= 1) {
            ownedItems[owned.category - 1][owned.item] = enabled ? 1 : 0;
        }
    }
}

void SnorvelPlayer::toggleMicroDownload(MicroDownloadName::Type index)
{
    if (!isMicroDownload(index)) {
        return;
    }
    int32_t& live = microDownloadSwitches[index];
    // Only ON and OFF flip; any other state is left as it is, and since it is not ON the call
    // below then writes 0 to the micro-download's item flags.
    if (live == MicroDownloadName::SWITCH_ON) {
        live = MicroDownloadName::SWITCH_OFF;
    } else if (live == MicroDownloadName::SWITCH_OFF) {
        live = MicroDownloadName::SWITCH_ON;
    }
    // The items follow the new switch state, so toggling off writes 0 to each listed flag and
    // toggling on writes 1.
    enableMicroDownload(index, live == MicroDownloadName::SWITCH_ON);
}

} // namespace Tolvane
