#ifndef PLATFORM_CPLAYERPROFILE_H
#define PLATFORM_CPLAYERPROFILE_H

#include <vector>

namespace Zuq {

// The platform's record of one player: the school grade and the badges earned.
// Badges are kept in a process-wide list (and printed to standard error) so that
// tests and host runs can see what was reported.  Safe from any thread.
class CPlayerProfile {
public:
    explicit CPlayerProfile(int playerId) : playerId(playerId) {}

    // The grade from the system data; CSystemData::NO_GRADE when none is set.
    int GetGrade() const;
    void AddBadge(unsigned number);

    struct BadgeReport {
        int player;
        unsigned number;
    };
    // Every AddBadge since the start or the last ClearAddedBadges, in order.
    static std::vector<BadgeReport> GetAddedBadges();
    static void ClearAddedBadges();

private:
    int playerId;
};

} // namespace Zuq

#endif
