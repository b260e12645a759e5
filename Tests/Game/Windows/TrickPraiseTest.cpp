// The praise after a performed trick: the count of performed tricks and, from the
// tenth, the nudge toward learning or unlocking the next trick.

#include "ScriptedRandom.h"
#include "TrickWindowKit.h"

#include "Progress/SnorvelPlayer.h"
#include "Progress/Unlockable.h"

using namespace Tolvane;
using namespace TrickWindowTest;

namespace {

// Praise clips indexed by the random draw: a draw of 3 speaks PRAISE[3].
const char* const PRAISE[5] = {"WV2_BN0845.ogg", "WV2_BN0820.ogg", "WV2_BN0846.ogg", "WV2_BN0847.ogg",
                               "WV2_BN0848.ogg"};

// Builds one performance's speech entry: three one-second silences, then the praise, then a
// half-second silence and the nudge when one is given. For example, praiseList(3) ends with
// PRAISE[3].
std::string praiseList(int praise, const std::string& nudge = "")
{
    std::string list =
        std::string("speech one_second_silence.ogg, one_second_silence.ogg, one_second_silence.ogg, ") + PRAISE[praise];
    return nudge.empty() ? list : list + ", half_second_silence.ogg, " + nudge;
}

class TrickPraise : public TrickWindowFixture {};

} // namespace

TEST_F(TrickPraise, TheFirstNinePerformancesArePraisedOnly)
{
    // The draws are handed out in order, so performance n gets praise (n - 1) % 5, and exactly
    // nine draws are used.
    ScriptedRandom random({0, 1, 2, 3, 4, 0, 1, 2, 3});
    makeWindow();
    ASSERT_EQ(profile().tricksPerformed, 0);
    for (int n = 1; n <= 9; ++n) {
        // Each call adds one to tricksPerformed; below the tenth performance no nudge is appended.
        window->playPerformTrickCASequence();
        EXPECT_EQ(profile().tricksPerformed, n);
        EXPECT_EQ(takeSounds(), Sounds({praiseList((n - 1) % 5)})) << n;
    }
    EXPECT_EQ(ScriptedRandom::draws(), 9);
}

TEST_F(TrickPraise, FromTheTenthTheNudgeFollowsTheLastLearnedAndTheHighestUnlockedTrick)
{
    struct Case {
        const char* what;
        std::vector<int> learned;
        std::vector<Unlockable::Type> unlocked;
        const char* nudge; // "" for none
    };
    // The nudge depends on the learned and unlocked sets. One clip plays below the highest
    // reachable trick and another at it: 6 with no unlocks, 8 with dance and hand stand. Once
    // trick 9 is learned there is no nudge at all.
    const Case cases[] = {
        {"nothing learned", {}, {}, "WV2_BN1785.ogg"},
        {"below the highest", {0, 1, 2}, {}, "WV2_BN1785.ogg"},
        {"below the highest unlocked", {6}, {Unlockable::TRICK_DANCE}, "WV2_BN1785.ogg"},
        {"at the highest, six", {5, 6}, {}, "WV2_BN1786.ogg"},
        {"at the highest, eight", {8}, {Unlockable::TRICK_DANCE, Unlockable::TRICK_HAND_STAND}, "WV2_BN1786.ogg"},
        {"play dead learned",
         {9},
         {Unlockable::TRICK_DANCE, Unlockable::TRICK_HAND_STAND, Unlockable::TRICK_PLAY_DEAD},
         ""},
        {"beyond the highest", {9}, {}, ""},
    };
    makeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears learned tricks and all three unlocks, because every case reuses the same profile
        // and window.
        std::fill(std::begin(profile().tricksLearned), std::end(profile().tricksLearned), 0);
        for (Unlockable::Type u :
             {Unlockable::TRICK_DANCE, Unlockable::TRICK_HAND_STAND, Unlockable::TRICK_PLAY_DEAD}) {
            profile().setUnlockedItemEarned(u, false);
        }
        for (Unlockable::Type u : c.unlocked) {
            profile().setUnlockedItemEarned(u, true);
        }
        for (int t : c.learned) {
            profile().setTrickLearned(static_cast<TrickType::Type>(t));
        }
        // A count of 9 already earns the nudge, since the call raises it to 10; 10 and 250 check
        // that the nudge keeps coming.
        for (int performed : {9, 10, 250}) {
            // A fresh single draw of 3 fixes the praise to PRAISE[3] for each performance.
            ScriptedRandom random({3});
            profile().tricksPerformed = performed;
            window->playPerformTrickCASequence();
            EXPECT_EQ(profile().tricksPerformed, performed + 1);
            EXPECT_EQ(takeSounds(), Sounds({praiseList(3, c.nudge)})) << performed;
        }
    }
}
