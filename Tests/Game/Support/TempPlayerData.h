#ifndef SNORVEL_TESTS_TEMPPLAYERDATA_H
#define SNORVEL_TESTS_TEMPPLAYERDATA_H

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tolvane {
class SnorvelPlayer;
}

// A temporary player-data folder for one test.  While it lives the platform's system
// data points at it (data folder, player, locale, no grade, no developer switch, no
// content), the usage log goes to a file in it, and no profile is loaded: the first
// profile() or SnorvelPlayer::getCurrentPlayerData() creates one from these settings.
// Set further platform settings (CSystemData) before that first call.  On
// destruction the profile is dropped, the platform settings and the badge reports
// are cleared and the folder is removed.
class TempPlayerData {
public:
    explicit TempPlayerData(int player = 0, const std::string& locale = "en-us");
    ~TempPlayerData();
    TempPlayerData(const TempPlayerData&) = delete;
    TempPlayerData& operator=(const TempPlayerData&) = delete;

    // The profile of the run (created and loaded on first use).
    Tolvane::SnorvelPlayer* profile() const;
    // Drops the profile, so that the next profile() loads the files again.
    void dropProfile() const;

    // The temporary folder (no trailing "/").
    const std::string& root() const { return rootFolder; }
    // The save folder of `player` (default: this one's), ending with "/".
    std::string saveFolder(int player = -1) const;
    // A file in the save folder.
    std::string path(const std::string& name) const { return saveFolder() + name; }
    bool exists(const std::string& name) const;
    std::vector<uint8_t> read(const std::string& name) const;
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void remove(const std::string& name) const;
    // Names of the files in the save folder, sorted (temporary files included).
    std::vector<std::string> files() const;

    // The usage log's records so far, one per line.
    std::vector<Json::Value> logRecords() const;
    void clearLog() const;

private:
    std::string rootFolder;
    int player;
};

#endif
