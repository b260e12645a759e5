// Feeds arbitrary bytes to the profile as the "download.json" of a content folder,
// then checks what was taken in: switches stay 0-2, every content folder stays
// inside the one given, and the lists hold no more items than the description has.
// Seeds: Tools/sampletitle (make_sample_content --fuzz-seeds).

#include "FuzzDraws.h"
#include "FuzzScratch.h"

#include "Progress/BreedDownload.h"
#include "Progress/ClosetItemDownload.h"
#include "Progress/SnorvelPlayer.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch::ForgetInputFiles forget;
    const std::string& folder = FuzzScratch::folder(); // the content folder
    {
        std::ofstream out(folder + "download.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    seedDrawsFromInput(data, size);
    // No player selected: nothing is read from or written to a save folder.
    Tolvane::SnorvelPlayer player;
    player.onNew();
    player.onReset();
    player.onLoadMicroDownloads();
    player.loadMicroDownload(folder);

    for (int i = 0; i < 13; ++i) {
        check(player.microDownloadSwitches[i] >= 0 && player.microDownloadSwitches[i] <= 2);
    }
    for (const std::string& content : player.contentFolders) {
        check(content.compare(0, folder.size(), folder) == 0);
        check(content.find("/../") == std::string::npos);
    }
    const size_t items = player.downloadedShirts.size() + player.downloadedHats.size() +
                         player.downloadedGlasses.size() + player.downloadedBreeds.size();
    check(items <= size); // every item needs bytes of its own
    return 0;
}
