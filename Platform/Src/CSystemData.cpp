/*
 * Keeps process-wide settings such as folder paths, player, locale and flags in one singleton,
 * with each read or write under one mutex. Folder paths are stored with a trailing slash so that
 * names can be appended. The data-path getters build per-player and upload folders beneath the
 * data path and create them on disk. Reset puts back the defaults.
 */
#include "CSystemData.h"

#include <sys/stat.h>

namespace {

// "games" becomes "games/", "games/" stays as it is, and an empty path stays empty, so an unset
// path stays unset.
Glib::ustring asFolder(const Glib::ustring& path)
{
    Glib::ustring folder = path;
    if (!folder.empty() && folder[folder.size() - 1] != '/') {
        folder += "/";
    }
    return folder;
}

// For "a/b/" it makes "a", then "a/b", then "a/b/"; mkdir errors are ignored. Starting at 1 skips
// the leading slash of an absolute path, so "/" is never made.
void makeFolder(const std::string& path)
{
    // Each level in turn; existing levels are fine.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

} // namespace

// A function-local static, built on first use; the language makes that construction thread-safe.
CSystemData* CSystemData::Instance()
{
    static CSystemData instance;
    return &instance;
}

Glib::ustring CSystemData::GetCurrentTitlePath() const
{
    std::lock_guard<std::mutex> guard(lock);
    return titlePath;
}

// Stored as a folder, so "games" reads back as "games/".
void CSystemData::SetCurrentTitlePath(const Glib::ustring& path)
{
    std::lock_guard<std::mutex> guard(lock);
    titlePath = asFolder(path);
}

Glib::ustring CSystemData::GetCurrentGamePackageID() const
{
    std::lock_guard<std::mutex> guard(lock);
    return packageID;
}

void CSystemData::SetCurrentGamePackageID(const Glib::ustring& id)
{
    std::lock_guard<std::mutex> guard(lock);
    packageID = id;
}

// With no data path it returns empty and creates nothing; slot 2 under "/d/" gives "/d/player2/".
// The second parameter is unused.
Glib::ustring CSystemData::GetLocalDataPath(int slot, const Glib::ustring&) const
{
    std::lock_guard<std::mutex> guard(lock);
    if (dataPath.empty()) {
        return Glib::ustring();
    }
    Glib::ustring folder = dataPath + "player" + Glib::ustring(std::to_string(slot)) + "/";
    makeFolder(folder.raw());
    return folder;
}

// With data path "/d/" and name "x" it creates and returns "/d/upload/x/"; an empty data path
// gives an empty result.
Glib::ustring CSystemData::GetUploadDataPath(const Glib::ustring& name) const
{
    std::lock_guard<std::mutex> guard(lock);
    if (dataPath.empty()) {
        return Glib::ustring();
    }
    Glib::ustring folder = dataPath + "upload/" + name + "/";
    makeFolder(folder.raw());
    return folder;
}

Glib::ustring CSystemData::GetBaseTutorialPath() const
{
    std::lock_guard<std::mutex> guard(lock);
    return tutorialPath;
}

void CSystemData::SetDataPath(const Glib::ustring& path)
{
    std::lock_guard<std::mutex> guard(lock);
    dataPath = asFolder(path);
}

Glib::ustring CSystemData::GetDataPath() const
{
    std::lock_guard<std::mutex> guard(lock);
    return dataPath;
}

void CSystemData::SetBaseTutorialPath(const Glib::ustring& path)
{
    std::lock_guard<std::mutex> guard(lock);
    tutorialPath = asFolder(path);
}

void CSystemData::SetCurrentPlayer(int slot)
{
    std::lock_guard<std::mutex> guard(lock);
    player = slot;
}

int CSystemData::GetCurrentPlayer() const
{
    std::lock_guard<std::mutex> guard(lock);
    return player;
}

void CSystemData::SetLocale(const std::string& value)
{
    std::lock_guard<std::mutex> guard(lock);
    locale = value;
}

std::string CSystemData::GetLocale() const
{
    std::lock_guard<std::mutex> guard(lock);
    return locale;
}

void CSystemData::SetDeveloper(bool on)
{
    std::lock_guard<std::mutex> guard(lock);
    developer = on;
}

bool CSystemData::IsDeveloper() const
{
    std::lock_guard<std::mutex> guard(lock);
    return developer;
}

void CSystemData::SetGrade(int value)
{
    std::lock_guard<std::mutex> guard(lock);
    grade = value;
}

int CSystemData::GetGrade() const
{
    std::lock_guard<std::mutex> guard(lock);
    return grade;
}

// Each path is kept in the order added and turned into a folder; duplicates are kept.
void CSystemData::AddContentPath(const Glib::ustring& path)
{
    std::lock_guard<std::mutex> guard(lock);
    contentPaths.push_back(asFolder(path));
}

std::vector<Glib::ustring> CSystemData::GetContentPaths() const
{
    std::lock_guard<std::mutex> guard(lock);
    return contentPaths;
}

void CSystemData::SetStartState(const std::string& name)
{
    std::lock_guard<std::mutex> guard(lock);
    startState = name;
}

std::string CSystemData::GetStartState() const
{
    std::lock_guard<std::mutex> guard(lock);
    return startState;
}

// Puts every setting back to its default, with all paths empty and developer mode off.
void CSystemData::Reset()
{
    std::lock_guard<std::mutex> guard(lock);
    startState.clear();
    titlePath.clear();
    packageID = "snorvel";
    dataPath.clear();
    tutorialPath.clear();
    player = 3;
    locale = "en-us";
    developer = false;
    grade = NO_GRADE;
    contentPaths.clear();
}
