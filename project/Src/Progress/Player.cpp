/*
 * Reads who is playing from the platform once, at construction, and drives a subclass's hooks in a
 * fixed order. load builds a fresh profile (onNew then onReset) when no player is selected,
 * otherwise calls onLoad, and either way then takes in downloaded content. save writes nothing
 * without a player; otherwise it calls the player, persistent and achievement save hooks in that
 * order.
 */
#include "Progress/Player.h"

#include <CCorvathRecords.h>
#include <CLogFile.h>
#include <CMicroDownloads.h>
#include <CPlayerProfile.h>
#include <CSystem.h>
#include <CSystemData.h>

namespace Tolvane {

namespace {

int32_t regionOf(const std::string& locale)
{
    static const char* const LOCALES[] = {"en-ca", "en-gb", "en-au", "en-nz"};
    for (int32_t i = 0; i < 4; ++i) {
        if (locale == LOCALES[i]) {
            // The region is the list position plus one, so "en-gb" at position 1 gives 2. Any
            // other text, including other letter case, gives REGION_OTHER.
            return i + 1;
        }
    }
    return Player::REGION_OTHER;
}

} // namespace

Player::Player()
{
    region = regionOf(Zuq::CSystem::GetLocale().raw());
    int id = Zuq::CSystem::GetCurrentPlayerID();
    // Ids outside 0-2 become NO_PLAYER, but the raw id is still passed to the profile and
    // data-path calls below.
    playerSlot = id >= 0 && id <= 2 ? id : NO_PLAYER;
    {
        Zuq::CPlayerProfile profile(id);
        int platformGrade = profile.GetGrade();
        grade = platformGrade >= 0 && platformGrade <= 8 ? platformGrade + 1 : 0;
    }
    developer = Zuq::CSystem::AreCheatsEnabled();
    CSystemData* system = CSystemData::Instance();
    Glib::ustring package = system->GetCurrentGamePackageID();
    dataPath = system->GetLocalDataPath(id, package).raw();
}

void Player::load()
{
    if (playerSlot == NO_PLAYER) {
        onNew();
        onReset();
    } else {
        onLoad();
    }
    loadMicroDownloads();
}

void Player::save()
{
    if (playerSlot == NO_PLAYER) {
        return;
    }
    onSavePlayer();
    onSavePersistent();
    onSaveAchievements();
}

void Player::reset()
{
    onReset();
}

void Player::create()
{
    onNew();
    onReset();
}

void Player::addBadge(unsigned number)
{
    Zuq::CPlayerProfile profile(Zuq::CSystem::GetCurrentPlayerID());
    profile.AddBadge(number);
}

void Player::addAchievement(short id)
{
    CLogFile::Instance()->Append(LogData::Corvath::CAchievementEarned(id));
}

std::string Player::getUploadPath(const std::string& name)
{
    return CSystemData::Instance()->GetUploadDataPath(name).raw();
}

void Player::loadMicroDownloads()
{
    // Runs before any folder is visited, so the subclass can prepare before each loadMicroDownload
    // call.
    onLoadMicroDownloads();
    std::vector<Glib::ustring> folders = Zuq::CMicroDownloads::get(Zuq::CSystem::GetCurrentPlayerID());
    for (const Glib::ustring& folder : folders) {
        loadMicroDownload(folder.raw() + "/");
    }
}

} // namespace Tolvane
