#ifndef SNORVEL_SNORVELPLAYER_H
#define SNORVEL_SNORVELPLAYER_H

#include "Behaviour/PuppyAnimSeqType.h"
#include "Progress/AchievementName.h"
#include "Progress/AchievementRecord.h"
#include "Progress/AchievementTitle.h"
#include "Progress/BadgeName.h"
#include "Progress/CollectibleType.h"
#include "Progress/MicroDownloadName.h"
#include "Progress/MicroDownloadRecord.h"
#include "Progress/Player.h"
#include "Progress/PlayerDataRecord.h"
#include "Progress/SELQuestionState.h"
#include "Progress/StoreItemCategory.h"
#include "Progress/TrickType.h"
#include "Progress/TrophyType.h"
#include "Progress/Unlockable.h"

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

class AudioPlayer;
class BreedDownload;
class Camera;
class ClosetItemDownload;
class Puppy;
class SceneManager;

// The game's player profile: the three save records (their members are the
// profile's own, read and written by name), the progress rules and the downloaded
// content.  One per run, reached through getCurrentPlayerData().
class SnorvelPlayer : public Player, public PlayerDataRecord, public AchievementRecord, public MicroDownloadRecord {
public:
    // The version word of all three files.
    static constexpr int32_t SAVE_VERSION = 63;
    static constexpr int MICRO_DOWNLOAD_COUNT = 13;

    // Set when a micro-download is seen for the first time; not saved.
    bool newMicroDownload;
    // The live micro-download switches (0 on, 1 off, 2 never seen); saved through
    // savedMicroDownloadSwitches.
    int32_t microDownloadSwitches[MICRO_DOWNLOAD_COUNT];
    std::list<boost::shared_ptr<ClosetItemDownload>> downloadedHats;
    std::list<boost::shared_ptr<ClosetItemDownload>> downloadedGlasses;
    std::list<boost::shared_ptr<ClosetItemDownload>> downloadedShirts;
    std::list<boost::shared_ptr<BreedDownload>> downloadedBreeds;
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

    // A new puppy of save slot 0-2 (meshes, name, skin and eyes, idle lists, the
    // outfit when dressed, size); its needs model works on the slot's row of
    // needClocks in place.  Null for a slot outside 0-2.
    boost::shared_ptr<Puppy> getPlayerPuppy(AudioPlayer* audio, SceneManager& scenes, boost::shared_ptr<Camera> camera,
                                            int slot, bool dressed, bool houseMode,
                                            std::vector<PuppyAnimSeqType>* idles);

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
                            std::list<boost::shared_ptr<BreedDownload>>& list);
    // A clothing item of an "item_data" entry, appended to `list`.
    void addDownloadedItem(const std::string& folder, const Zuq::Value& entry,
                           std::list<boost::shared_ptr<ClosetItemDownload>>& list);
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

    // Badges, achievements, titles and puppy points.  Ids out of range read as
    // false or "" and change nothing.
    bool hasBadge(BadgeName::Type badge) const;
    // False when already held; else sets it, saves at once, reports it to the
    // platform and returns true.
    bool unlockBadge(BadgeName::Type badge);
    std::string getBadgeName(BadgeName::Type badge) const;
    // The number the platform knows the badge by; 0 for an id out of range.
    static unsigned getBadgePlatformNumber(BadgeName::Type badge);
    // Badges 0-35 all held (36 is not part of the test).
    bool hasAllBadges() const;
    bool hasAchievement(AchievementName::Type achievement) const;
    // As unlockBadge; reported to the usage log as 37 + id.
    bool unlockAchievement(AchievementName::Type achievement);
    // Adds the amount (held within 0-999) and returns the lowest title whose total
    // was crossed, or -1.  Every title crossed earns its unlockable.
    int incrementPuppyPoints(int amount);
    // The one rule for every change of the coins: the money is held within 0-999, and
    // coins gained (an amount above 0) add to moneyEarned, which stops at the largest
    // int32 (it feeds the money badges and is not held to 999).
    void addCoins(int32_t amount);
    std::string getPuppyPointTitle(AchievementTitle::Type title) const;
    // Applies the unlockable's effect when it turns from not earned to earned, then
    // stores the flag.
    void setUnlockedItemEarned(Unlockable::Type unlockable, bool earned);
    bool isUnlockableItemEarned(Unlockable::Type unlockable) const;

    // Learning records.
    void setSELQuestionCompleted(int question, SELQuestionState::Type result);
    void testForSELLevelUpDown();
    void resetSELQuestionStatuses();
    SELQuestionState::Type getSELQuestionStatus(int question) const;
    // 0 for level 4 and for a level or sub-level out of range.
    int getMaxQuestionsInSublevel(int level, int subLevel) const;
    // With no questions (level 4) `selQuestion` unchanged.
    int getIncompleteQuestion(int start);
    void incrementSELQuestion();
    void clearMathRecords();
    void setMathLastRecord(const unsigned& rightAnswers);

    // Items: categories 1-4 have owned flags, 5 (food) bag counts, items 0-31.
    bool ownsItem(int category, int item) const;
    // Categories 1-4 are owned afterwards whatever `owned` says; food gains or loses
    // a bag (0-255).
    void setOwnsItem(int category, int item, bool owned);
    int getNumFoodBags(int item) const;
    bool isStoreItemUnlocked(StoreItemCategory::StoreItemCategoryType category, int item) const;
    void initStoreData();

    // Tricks.
    bool isTrickLearned(TrickType::Type trick) const;
    void setTrickLearned(TrickType::Type trick);
    // The highest trick learned, -1 for none.
    int getLastTrickLearned() const;
    bool isTrickUnlocked(TrickType::Type trick) const;
    int getHighestUnlockedTrick() const;

    // Collectibles.
    static bool isDinosaurBone(CollectibleType::Type collectible);
    static bool isGem(CollectibleType::Type collectible);
    static bool isStuffedAnimal(CollectibleType::Type collectible);
    bool hasCollectible(CollectibleType::Type collectible) const;
    // False when already found; else marks it, remembers it as the last of its kind,
    // saves "data.bin" at once and returns true.
    bool unlockCollectible(CollectibleType::Type collectible);
    bool hasAllDigspotCollectibles() const;
    bool hasAllCollectibles() const;
    bool allDinosaurBonesCollected() const;
    bool allGemsCollected() const;
    bool allStuffedAnimalsCollected() const;

    // Trophies, at most 100 of each.
    void incrementTrophiesEarned(TrophyType::Type trophy);
    int getNumTrophiesEarned(TrophyType::Type trophy) const;

    // Friends: the friend's index 0-9, 10 for any other name.
    static int getNPCEnumFromName(const std::string& name);

    // A puppy slot's look.  The name is cut to 15 bytes; a file name of 128 bytes or
    // more is refused (the field keeps its text); "" clears a field.
    void setPuppyName(int slot, const std::string& name);
    void setPuppyBreed(int slot, const std::string& breed);
    void setPuppyBody(int slot, const std::string& file);
    void setPuppyEars(int slot, const std::string& file);
    void setPuppyTail(int slot, const std::string& file);
    void setPuppySkin(int slot, const std::string& file);
    void setPuppyEyes(int slot, const std::string& file);
    void setPuppyHat(int slot, const std::string& file);
    void setPuppyGlasses(int slot, const std::string& file);
    void setPuppyShirt(int slot, const std::string& file);
    // A `Puppy::PuppySize` (0 small, 1 med, 2 large); other values are refused.
    void setPuppySize(int slot, int32_t size);

private:
    void selLevelUp();
    void selLevelDown();
    void setSlotFile(char (*field)[FILE_WIDTH], int slot, const std::string& text);
    // Real paths of the descriptions taken in during the current scan.
    std::set<std::string> scannedDescriptions;

    // The achievement or micro-download record, each on its own.
    void newAchievements();
    void newMicroDownloads();

    typedef bool (SnorvelPlayer::*Decoder)(const uint8_t* in, std::size_t size, int32_t version);
    // Reads a save file into its record.  False when the record must start anew: the
    // file is missing, or it is there but unreadable, short or of another version, and
    // then it is first moved aside (keepDamagedFile).
    bool loadSaveFile(const std::string& path, std::size_t size, Decoder decode);
    // Moves a damaged save file to a name beside it that no save uses and says so once
    // on the debug output; when that fails the file is held: no save replaces it.
    void keepDamagedFile(const std::string& path);
    void writeFile(const std::string& path, const uint8_t* bytes, std::size_t size) const;

    // Copies of damaged files kept beside one save file at most.
    static constexpr int MAX_DAMAGED_COPIES = 100;
    // Damaged save files that could not be moved aside.
    std::set<std::string> heldFiles;
};

} // namespace Tolvane

#endif
