/*
 * Reads the grade from CSystemData and records badges earned by players in one process-wide list.
 * GetAddedBadges copies this list out and ClearAddedBadges empties it.
 */
#include "CPlayerProfile.h"

#include "CSystemData.h"

#include <cstdio>
#include <mutex>

namespace Zuq {

namespace {

// Never destroyed: a badge may still be added while the process exits.
std::mutex& badgeLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<CPlayerProfile::BadgeReport>& badgeList()
{
    static auto* list = new std::vector<CPlayerProfile::BadgeReport>;
    return *list;
}

} // namespace

int CPlayerProfile::GetGrade() const
{
    return CSystemData::Instance()->GetGrade();
}

void CPlayerProfile::AddBadge(unsigned number)
{
    {
        std::lock_guard<std::mutex> guard(badgeLock());
        badgeList().push_back(BadgeReport{playerId, number});
    }
    // Logged after the lock is released, so writing to stderr does not hold up other threads
    // adding badges.
    std::fprintf(stderr, "platform: player %d earned badge %u\n", playerId, number);
}

std::vector<CPlayerProfile::BadgeReport> CPlayerProfile::GetAddedBadges()
{
    std::lock_guard<std::mutex> guard(badgeLock());
    // Returns a copy taken under the lock.
    return badgeList();
}

void CPlayerProfile::ClearAddedBadges()
{
    std::lock_guard<std::mutex> guard(badgeLock());
    badgeList().clear();
}

} // namespace Zuq
