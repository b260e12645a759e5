/*
 * Sets up and tears down a temporary player-data folder for one test. The constructor makes a
 * unique folder under /tmp, drops any loaded profile, and points the system data, usage log and
 * badge list at a clean state for that folder. The destructor clears the same settings and deletes
 * the folder. The file helpers resolve names against the save folder that the system data reports
 * for the player and the current game package, so they depend on the settings the constructor
 * made. logRecords() reads the usage log one line at a time and parses each line as JSON.
 */
#include "TempPlayerData.h"

#include "Progress/SnorvelPlayer.h"

#include <CLogFile.h>
#include <CPlayerProfile.h>
#include <CSystemData.h>

#include <json/reader.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

TempPlayerData::TempPlayerData(int player, const std::string& locale) : player(player)
{
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable array. On
    // success it holds the new folder's path, which rootFolder then copies.
    char pattern[] = "/tmp/snorvel-player-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    rootFolder = pattern;
    // Any profile left loaded from an earlier run is dropped before the system data is reset, so
    // it cannot carry over into this folder.
    Tolvane::SnorvelPlayer::setCurrentPlayerData(boost::shared_ptr<Tolvane::SnorvelPlayer>());
    CSystemData* system = CSystemData::Instance();
    // Reset comes before the setters, so settings from an earlier test do not leak in. Only the
    // data path, player and locale are set afterwards.
    system->Reset();
    system->SetDataPath(rootFolder);
    system->SetCurrentPlayer(player);
    system->SetLocale(locale);
    CLogFile::Instance()->SetPath(rootFolder + "/usage_log.json");
    Zuq::CPlayerProfile::ClearAddedBadges();
}

TempPlayerData::~TempPlayerData()
{
    Tolvane::SnorvelPlayer::setCurrentPlayerData(boost::shared_ptr<Tolvane::SnorvelPlayer>());
    CLogFile::Instance()->SetPath("");
    CSystemData::Instance()->Reset();
    Zuq::CPlayerProfile::ClearAddedBadges();
    // Both removals use the error_code overload, so a failure cannot throw out of the destructor.
    // The folder may then stay on disk.
    std::error_code ignored;
    std::filesystem::remove_all(rootFolder, ignored);
}

Tolvane::SnorvelPlayer* TempPlayerData::profile() const
{
    return Tolvane::SnorvelPlayer::getCurrentPlayerData();
}

void TempPlayerData::dropProfile() const
{
    Tolvane::SnorvelPlayer::setCurrentPlayerData(boost::shared_ptr<Tolvane::SnorvelPlayer>());
}

std::string TempPlayerData::saveFolder(int which) const
{
    CSystemData* system = CSystemData::Instance();
    // A negative `which` selects this object's player. For example, saveFolder() with its default
    // of -1 and player 2 asks for player 2's folder.
    return system->GetLocalDataPath(which < 0 ? player : which, system->GetCurrentGamePackageID()).raw();
}

bool TempPlayerData::exists(const std::string& name) const
{
    return std::filesystem::exists(path(name));
}

std::vector<uint8_t> TempPlayerData::read(const std::string& name) const
{
    std::ifstream in(path(name), std::ios::binary);
    // Reads the whole file. A missing file fails the stream at once and yields an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempPlayerData::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    // trunc discards any earlier content of the file.
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempPlayerData::remove(const std::string& name) const
{
    std::error_code ignored;
    std::filesystem::remove(path(name), ignored);
}

std::vector<std::string> TempPlayerData::files() const
{
    std::vector<std::string> names;
    std::error_code ignored;
    // With the error_code overload, a missing save folder yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(saveFolder(), ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<Json::Value> TempPlayerData::logRecords() const
{
    std::vector<Json::Value> records;
    std::ifstream in(rootFolder + "/usage_log.json");
    std::string line;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    // Lines that do not parse, such as blank lines, are skipped silently, so the result holds only
    // the parsed records.
    while (std::getline(in, line)) {
        Json::Value value;
        std::string errors;
        if (reader->parse(line.data(), line.data() + line.size(), &value, &errors)) {
            records.push_back(value);
        }
    }
    return records;
}

void TempPlayerData::clearLog() const
{
    std::error_code ignored;
    // Only the file is removed; the log path set in the constructor stays as it was.
    std::filesystem::remove(rootFolder + "/usage_log.json", ignored);
}
