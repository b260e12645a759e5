// SnorvelPlayer: badges, achievements, titles, puppy points and unlockables.

#include "Progress/SnorvelPlayer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Tolvane {

namespace {

// Indexed by badge value, so each name sits at its badge's position; getBadgeName returns these
// strings.
const char* const BADGE_NAMES[BadgeName::COUNT] = {"PALEONTOLOGIST",
                                                   "ZOOLOGIST",
                                                   "GEMOLOGIST",
                                                   "LINE COOK",
                                                   "MASTER CHEF",
                                                   "WATER CARRIER",
                                                   "THIRST QUENCHER",
                                                   "SCRUB-A-DUB-DUB",
                                                   "BATH MASTER",
                                                   "NEW BEST FRIEND",
                                                   "DOUBLE THE FUN",
                                                   "TAIL WAGGER",
                                                   "BELOVED BEAGLE",
                                                   "POPULAR POOCH",
                                                   "WELL LIKED",
                                                   "PUPPY DARLING",
                                                   "PUPPY IDOL",
                                                   "TOY COLLECTOR",
                                                   "FASHION HOUND",
                                                   "DOGGIE DOLLAR DOG",
                                                   "RICH POOCH",
                                                   "MATHEMATICS WHIZ",
                                                   "MATHEMATICS PROFESSOR",
                                                   "PUPPY HELPER",
                                                   "KING OF COMPASSION",
                                                   "BEGINNER PERFORMER",
                                                   "GYMNAST",
                                                   "ACROBAT",
                                                   "DIGGIDY DOG",
                                                   "ARCHAEOLOGIST",
                                                   "PUPPY STYLIST",
                                                   "SHARP DRESSER",
                                                   "PUPPY SITTER",
                                                   "PUPPY CARETAKER",
                                                   "PUPPY CHIEF",
                                                   "KEY TO THE CITY",
                                                   "PERFECT SNORVEL"};

// One puppy-point title: its name, the point total that reaches it, and the unlockable earned on
// reaching it.
struct TitleRow {
    const char* name;
    int32_t reachedAt;
    Unlockable::Type unlockable;
};

// Rows are in rising point order, so the first row incrementPuppyPoints finds crossed is also the
// lowest threshold.
const TitleRow TITLES[AchievementTitle::COUNT] = {
    {"BOW WOW BEGINNER", 5, Unlockable::GLASSES_ITEM_1},   {"CANINE CUSTODIAN", 10, Unlockable::SHIRT_ITEM_1},
    {"PUPPY GUARDIAN", 15, Unlockable::TRICK_DANCE},       {"DOGGIE DO RIGHT", 20, Unlockable::DINOSAUR_BONE_0},
    {"POOCH PROTECTOR", 25, Unlockable::SECOND_PUPPY},     {"TIP TOP TAIL WAGGER", 30, Unlockable::TOY_ITEM_16},
    {"PUPPY STEWARD", 35, Unlockable::SHIRT_ITEMS_16_17},  {"HOT DOG HONCHO", 40, Unlockable::TRICK_HAND_STAND},
    {"DOGGIE DIRECTOR", 45, Unlockable::STUFFED_ANIMAL_2}, {"CHAMPION TRAINER", 50, Unlockable::COINS_100},
    {"HOUND CHIEF", 60, Unlockable::HAT_ITEM_12},          {"RUFF RUFF WRANGLER", 70, Unlockable::FLAG_ONLY},
    {"POOCH PRESIDENT", 80, Unlockable::TRICK_PLAY_DEAD},  {"PUPPY PROFESSIONAL", 90, Unlockable::GEM_1},
    {"PUPPY CARE MASTER", 100, Unlockable::COINS_200},
};

// Puppy points and money are both clamped to 0-999.
const int32_t MAX_POINTS = 999;
const int32_t MAX_MONEY = 999;
// Achievement numbers passed to addAchievement start here, e.g. achievement 2 is logged as 39.
const int ACHIEVEMENT_LOG_BASE = 37;

bool validBadge(int badge)
{
    return badge >= 0 && badge < BadgeName::COUNT;
}

bool validAchievement(int achievement)
{
    return achievement >= 0 && achievement < AchievementName::COUNT;
}

bool validUnlockable(int unlockable)
{
    return unlockable >= 0 && unlockable < Unlockable::COUNT;
}

} // namespace

bool SnorvelPlayer::hasBadge(BadgeName::Type badge) const
{
    return validBadge(badge) && badges[badge] != 0;
}

bool SnorvelPlayer::unlockBadge(BadgeName::Type badge)
{
    // Returns false for a bad or already-held badge, so the save and addBadge run once per badge,
    // the save first.
    if (!validBadge(badge) || badges[badge] != 0) {
        return false;
    }
    badges[badge] = 1;
    saveAchievementsAtOnce();
    addBadge(getBadgePlatformNumber(badge));
    return true;
}

std::string SnorvelPlayer::getBadgeName(BadgeName::Type badge) const
{
    return validBadge(badge) ? BADGE_NAMES[badge] : "";
}

// Badges up to DOUBLE_THE_FUN get their value plus one, those up to PUPPY_CHIEF their value plus
// two, so one number is skipped; KEY_TO_THE_CITY gets 43, any other valid badge 42, and a bad
// badge 0.
unsigned SnorvelPlayer::getBadgePlatformNumber(BadgeName::Type badge)
{
    if (!validBadge(badge)) {
        return 0;
    }
    if (badge <= BadgeName::DOUBLE_THE_FUN) {
        return static_cast<unsigned>(badge) + 1;
    }
    if (badge <= BadgeName::PUPPY_CHIEF) {
        return static_cast<unsigned>(badge) + 2;
    }
    return badge == BadgeName::KEY_TO_THE_CITY ? 43 : 42;
}

bool SnorvelPlayer::hasAllBadges() const
{
    // PERFECT_SNORVEL itself is left out of the range, so holding every badge before it is enough.
    return std::all_of(badges, badges + BadgeName::PERFECT_SNORVEL, [](uint8_t held) { return held != 0; });
}

bool SnorvelPlayer::hasAchievement(AchievementName::Type achievement) const
{
    return validAchievement(achievement) && achievements[achievement] != 0;
}

bool SnorvelPlayer::unlockAchievement(AchievementName::Type achievement)
{
    // As with badges, only a new valid achievement is stored, saved at once and logged.
    if (!validAchievement(achievement) || achievements[achievement] != 0) {
        return false;
    }
    achievements[achievement] = 1;
    saveAchievementsAtOnce();
    addAchievement(static_cast<short>(ACHIEVEMENT_LOG_BASE + achievement));
    return true;
}

int SnorvelPlayer::incrementPuppyPoints(int amount)
{
    int32_t old = puppyPoints;
    // The sum is taken in 64 bits so a large amount cannot overflow before clamping to 0-999.
    int64_t total = static_cast<int64_t>(old) + amount;
    int32_t now = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(total, 0), MAX_POINTS));
    puppyPoints = now;
    int reached = AchievementTitle::NONE;
    for (int title = 0; title < AchievementTitle::COUNT; ++title) {
        const TitleRow& row = TITLES[title];
        // A title counts only when this call crosses its threshold, so lowering points never earns
        // one. Example: 8 points plus 25 gives 33, crossing 10 to 30; all five unlockables are
        // earned and title 1 is returned, or NONE when nothing is crossed.
        if (old < row.reachedAt && row.reachedAt <= now) {
            // Every title crossed earns its unlockable; the lowest is the one reported.
            setUnlockedItemEarned(row.unlockable, true);
            if (reached == AchievementTitle::NONE) {
                reached = title;
            }
        }
    }
    return reached;
}

void SnorvelPlayer::addCoins(int32_t amount)
{
    // Money is clamped to 0-999 but moneyEarned adds the whole positive amount, even the part the
    // cap cut off; e.g. 950 coins plus 100 leaves 999 and raises moneyEarned by 100. Spending
    // never lowers moneyEarned.
    money = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(int64_t(money) + amount, 0), MAX_MONEY));
    if (amount > 0) {
        moneyEarned =
            static_cast<int32_t>(std::min<int64_t>(int64_t(moneyEarned) + amount, std::numeric_limits<int32_t>::max()));
    }
}

std::string SnorvelPlayer::getPuppyPointTitle(AchievementTitle::Type title) const
{
    return title >= 0 && title < AchievementTitle::COUNT ? TITLES[title].name : "";
}

void SnorvelPlayer::setUnlockedItemEarned(Unlockable::Type unlockable, bool earned)
{
    if (!validUnlockable(unlockable)) {
        return;
    }
    // Rewards are given only on the change from not earned to earned; clearing an unlockable
    // resets its flag, so earning it again gives the reward again.
    if (earned && unlockables[unlockable] == 0) {
        switch (unlockable) {
        // Three unlockables hand out collectibles 0, 2 and 1, and unlockCollectible does nothing
        // for one already held; the coin unlockables add 100 or 200 through addCoins, capped at
        // 999.
        case Unlockable::DINOSAUR_BONE_0:
            unlockCollectible(static_cast<CollectibleType::Type>(0));
            break;
        case Unlockable::STUFFED_ANIMAL_2:
            unlockCollectible(static_cast<CollectibleType::Type>(2));
            break;
        case Unlockable::GEM_1:
            unlockCollectible(static_cast<CollectibleType::Type>(1));
            break;
        case Unlockable::COINS_100:
        case Unlockable::COINS_200:
            addCoins(unlockable == Unlockable::COINS_100 ? 100 : 200);
            break;
        default:
            break;
        }
    }
    // Written on every call after any reward, so true sets 1 and false sets 0 whatever the flag
    // held.
    unlockables[unlockable] = earned ? 1 : 0;
}

bool SnorvelPlayer::isUnlockableItemEarned(Unlockable::Type unlockable) const
{
    return validUnlockable(unlockable) && unlockables[unlockable] != 0;
}

} // namespace Tolvane
