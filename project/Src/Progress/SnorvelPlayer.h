#ifndef SNORVEL_SNORVELPLAYER_H
#define SNORVEL_SNORVELPLAYER_H

#include "Progress/AchievementRecord.h"
#include "Progress/MicroDownloadName.h"
#include "Progress/MicroDownloadRecord.h"
#include "Progress/Player.h"
#include "Progress/PlayerDataRecord.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace Zuq {
class Value;
}

namespace Tolvane {

class BreedDownload;
class ClosetItemDownload;

// The game's player profile: the three save records (their members are the
// profile's own, read and written by name), the progress rules and the downloaded
// content.  One per run, reached through getCurrentPlayerData().
class SnorvelPlayer : public Player,
                      public PlayerDataRecord,
                      public AchievementRecord,
                      public MicroDownloadRecord {
public:
    // The version word of all three files.
    static constexpr int32_t SAVE_VERSION = 63;
    static constexpr int MICRO_DOWNLOAD_COUNT = 13;

    // Set when a micro-download is seen for the first time; not saved.
    bool newMicroDownload;
    // The live micro-download switches (0 on, 1 off, 2 never seen); saved through
    // savedMicroDownloadSwitches.
    int32_t microDownloadSwitches[MICRO_DOWNLOAD_COUNT];
    std::list<boost::shared_ptr<ClosetItemDownload> > downloadedHats;
    std::list<boost::shared_ptr<ClosetItemDownload> > downloadedGlasses;
    std::list<boost::shared_ptr<ClosetItemDownload> > downloadedShirts;
    std::list<boost::shared_ptr<BreedDownload> > downloadedBreeds;
    // Every downloaded-content package folder, in the order found.
    std::vector<std::string> contentFolders;

    // The single profile.  Empty until the first getCurrentPlayerData().
    static boost::shared_ptr<SnorvelPlayer> currentPlayer;

    // The profile of this run: created from the platform's identity and loaded on the
    // first call; the same object afterwards.  Callers never own it.
    static SnorvelPlayer* getCurrentPlayerData();
    // Replaces the profile of this run (tests, tools); null drops it, so that the
    // next getCurrentPlayerData() creates and loads a new one.
    static void setCurrentPlayerData(const boost::shared_ptr<SnorvelPlayer>& player);

    // Reads the platform identity; the records are filled by load() (or reset()).
    SnorvelPlayer();
    virtual ~SnorvelPlayer();

    std::string getPlayerDataPath() const;
    std::string getAchievementDataPath() const;
    std::string getMicroDownloadDataPath() const;

    void onReset() override;
    void onNew() override;
    void onLoad() override;
    void onSavePlayer() override;
    void onSavePersistent() override;
    void onSaveAchievements() override;
    // Starts a scan of the content folders: each folder is taken in once per scan.
    void onLoadMicroDownloads() override;
    // Takes in one content folder (ending with "/") through its "download.json".
    void loadMicroDownload(const std::string& folder) override;

    // A breed of a "breed_data" entry, appended to `list`.
    void addDownloadedBreed(std::string folder, const Zuq::Value& entry,
                            std::list<boost::shared_ptr<BreedDownload> >& list);
    // A clothing item of an "item_data" entry, appended to `list`.
    void addDownloadedItem(const std::string& folder, const Zuq::Value& entry,
                           std::list<boost::shared_ptr<ClosetItemDownload> >& list);
    // Sets the owned flag of every item the micro-download switches; indices outside
    // 0-7 switch nothing.
    void enableMicroDownload(MicroDownloadName::Type index, bool enabled);
    // On becomes off and off on (never seen stays so); the items follow the switch.
    void toggleMicroDownload(MicroDownloadName::Type index);

    // The saves made at once when a badge or achievement is earned: nothing without
    // a player; else "microdownloads.bin" and then "achievements.bin", so that the
    // badges survive the next load even if the run ends before any state exit.
    void saveAchievementsAtOnce();
    // The save made at once when a collectible is found: "data.bin", unless no
    // player is selected.
    void savePlayerDataAtOnce();

private:
    // Real paths of the descriptions taken in during the current scan.
    std::set<std::string> scannedDescriptions;

    bool readFile(const std::string& path, uint8_t* out, std::size_t size, std::size_t& got) const;
    void writeFile(const std::string& path, const uint8_t* bytes, std::size_t size) const;
};

} // namespace Tolvane

#endif
