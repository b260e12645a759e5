#ifndef PLATFORM_CSYSTEMDATA_H
#define PLATFORM_CSYSTEMDATA_H

#include <glibmm/ustring.h>

#include <mutex>
#include <string>
#include <vector>

// System data the host provides from its options before the game runs.  Every
// folder answered ends with "/".  Safe from any thread.
class CSystemData {
public:
    static CSystemData* Instance();

    // The title folder; empty until the host sets it.
    Glib::ustring GetCurrentTitlePath() const;
    void SetCurrentTitlePath(const Glib::ustring& path);

    Glib::ustring GetCurrentGamePackageID() const;
    void SetCurrentGamePackageID(const Glib::ustring& id);

    // The player's save folder: the data folder, "player" and the slot number, "/".
    // The folder is created when missing.  Empty while no data folder is set.
    Glib::ustring GetLocalDataPath(int player, const Glib::ustring& package) const;
    // A folder for files handed to the outside, named after `name`, in the data folder.
    Glib::ustring GetUploadDataPath(const Glib::ustring& name) const;
    Glib::ustring GetBaseTutorialPath() const;

    void SetDataPath(const Glib::ustring& path);
    Glib::ustring GetDataPath() const;
    void SetBaseTutorialPath(const Glib::ustring& path);

    // Player and title settings the host takes from its options.
    void SetCurrentPlayer(int slot); // 3 = none selected
    int GetCurrentPlayer() const;
    void SetLocale(const std::string& locale);
    std::string GetLocale() const;
    void SetDeveloper(bool on);
    bool IsDeveloper() const;
    // The developer state to start instead of the studio logo (desktop only; the
    // host sets it only in developer mode); empty for the normal start.
    void SetStartState(const std::string& name);
    std::string GetStartState() const;
    // The player's school grade as the platform profile reports it (0-8 on the
    // device); NO_GRADE when none is set.
    static constexpr int NO_GRADE = -1;
    void SetGrade(int grade);
    int GetGrade() const;
    void AddContentPath(const Glib::ustring& path);
    std::vector<Glib::ustring> GetContentPaths() const;

    // Back to the start-up values (tests).
    void Reset();

private:
    CSystemData() {}

    mutable std::mutex lock;
    Glib::ustring titlePath;
    Glib::ustring packageID = "snorvel";
    Glib::ustring dataPath;
    Glib::ustring tutorialPath;
    int player = 3;
    std::string locale = "en-us";
    bool developer = false;
    std::string startState;
    int grade = NO_GRADE;
    std::vector<Glib::ustring> contentPaths;
};

#endif
