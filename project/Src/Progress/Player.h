#ifndef SNORVEL_PLAYER_H
#define SNORVEL_PLAYER_H

#include <cstdint>
#include <string>

namespace Tolvane {

// Who is playing (read from the platform once, at construction) and the order in
// which a profile is loaded and saved; the game's profile supplies the hooks.
class Player {
public:
    // Platform player 0-2; 3 when none is selected (a fresh profile that is never saved).
    int32_t playerSlot;
    // 0 other locale, 1 "en-ca", 2 "en-gb", 3 "en-au", 4 "en-nz".
    int32_t region;
    // 0 unknown; platform grades 0-8 are kept as 1-9.
    int32_t grade;
    // The platform's developer switch.
    bool developer;
    // The player's save folder; file names are appended without a separator.
    std::string dataPath;

    Player();

    virtual void onReset() = 0;
    virtual void onNew() = 0;
    virtual void onLoad() = 0;
    virtual void onSavePlayer() = 0;
    virtual void onSavePersistent() = 0;
    virtual void onSaveAchievements() = 0;
    virtual void onLoadMicroDownloads() = 0;
    // `folder` ends with "/".
    virtual void loadMicroDownload(const std::string& folder) = 0;

    // A fresh profile without a player, else the save files; then the downloaded content.
    void load();
    // All three files, unless no player is selected.
    void save();
    // The player data to its defaults; nothing is saved.
    void reset();
    void create();

    // Reports a badge to the platform's profile of the current player.
    void addBadge(unsigned number);
    // Appends an achievement-earned record to the usage log.
    void addAchievement(short id);
    std::string getUploadPath(const std::string& name);
    // Takes in every downloaded-content folder of the player, in the platform's order.
    void loadMicroDownloads();

    // Region numbers.
    enum Region { REGION_OTHER = 0, REGION_EN_CA = 1, REGION_EN_GB = 2, REGION_EN_AU = 3, REGION_EN_NZ = 4 };
    static constexpr int32_t NO_PLAYER = 3;

protected:
    // Never deleted through this base.
    ~Player() {}
};

} // namespace Tolvane

#endif
