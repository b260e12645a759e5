// Badges, achievements, puppy points, titles and unlockables.

#include "Progress/SnorvelPlayer.h"
#include "TempPlayerData.h"

#include <CPlayerProfile.h>

#include <gtest/gtest.h>

#include <limits>

using namespace Tolvane;

namespace {

// Exercises the reward rules of SnorvelPlayer on a fresh profile for each case. Puppy points stay
// within 0 to 999 and earn titles and unlockables as thresholds are crossed. Coins also stay
// within 0 to 999, beside a running total of coins earned. Unlockable effects apply once, and
// badges map to platform numbers and are reported and saved once; achievements leave one usage-log
// record. reportedBadges turns the platform's added-badge reports into their numbers, and
// earnedUnlockables lists the earned unlockable indexes, so each test compares whole vectors.
std::vector<unsigned> reportedBadges()
{
    std::vector<unsigned> numbers;
    for (const Zuq::CPlayerProfile::BadgeReport& report : Zuq::CPlayerProfile::GetAddedBadges()) {
        numbers.push_back(report.number);
    }
    return numbers;
}

std::vector<int> earnedUnlockables(const SnorvelPlayer& player)
{
    std::vector<int> earned;
    // Walking from 0 to COUNT-1 keeps the list ascending, which the case tables rely on when they
    // compare whole vectors.
    for (int u = 0; u < Unlockable::COUNT; ++u) {
        if (player.isUnlockableItemEarned(static_cast<Unlockable::Type>(u))) {
            earned.push_back(u);
        }
    }
    return earned;
}

} // namespace

TEST(PuppyPoints, TitlesUnlockablesAndLimits)
{
    // Reading the rows: 4+1 crosses 5 and returns title 0 with unlockable 0. 3+9 crosses two
    // titles but returns title 0, the first one crossed. 49+1 earns unlockable 13, whose 100 coins
    // take 950 up to 999 while moneyEarned counts the full 100. 0+100 earns unlockables 0 to 14
    // and 300 coins. -1 means no title was crossed.
    struct Case {
        int32_t points;
        int32_t money;
        int amount;
        int32_t pointsAfter;
        int title;
        std::vector<int> unlockables;
        int32_t moneyAfter;
        int32_t earnedAfter;
    } cases[] = {
        {3, 20, 1, 4, -1, {}, 20, 0},
        {4, 20, 1, 5, 0, {0}, 20, 0},
        {3, 20, 9, 12, 0, {0, 6}, 20, 0}, // both titles crossed earn their unlockables
        {995, 20, 10, 999, -1, {}, 20, 0},
        {19, 20, 1, 20, 3, {9}, 20, 0}, // collectible 0 found (below)
        {49, 950, 1, 50, 9, {13}, 999, 100},
        {37, 20, -37, 0, -1, {}, 20, 0},
        {5, 20, -9, 0, -1, {}, 20, 0}, // below 0 is 0, not 999
        {0, 20, 100, 100, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 320, 300},
        {999, 20, 5000, 999, -1, {}, 20, 0},
    };
    for (const Case& c : cases) {
        TempPlayerData folder(0);
        SnorvelPlayer* player = folder.profile();
        // Points and money are set straight on the fields, so every change checked below comes
        // from incrementPuppyPoints.
        player->puppyPoints = c.points;
        player->money = c.money;
        int title = player->incrementPuppyPoints(c.amount);
        std::string label = std::to_string(c.points) + " + " + std::to_string(c.amount);
        // Points stop at 999 going up and at 0 going down: 5-9 gives 0, and 999+5000 gives 999.
        EXPECT_EQ(player->puppyPoints, c.pointsAfter) << label;
        EXPECT_EQ(title, c.title) << label;
        EXPECT_EQ(earnedUnlockables(*player), c.unlockables) << label;
        EXPECT_EQ(player->money, c.moneyAfter) << label;
        EXPECT_EQ(player->moneyEarned, c.earnedAfter) << label;
    }
}

TEST(PuppyPoints, ReachingTwentyFindsTheFirstBoneAndSavesAtOnce)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    player->puppyPoints = 19;
    // 19+1 reaches 20, which gives DOGGIE_DO_RIGHT and dinosaur bone 0 as its find.
    EXPECT_EQ(player->incrementPuppyPoints(1), AchievementTitle::DOGGIE_DO_RIGHT);
    EXPECT_TRUE(player->hasCollectible(static_cast<CollectibleType::Type>(0)));
    EXPECT_EQ(player->lastDinosaurBone, 0);
    // data.bin is already on disk without a save() call, because the find writes the profile at
    // once.
    std::vector<uint8_t> data = folder.read("data.bin");
    ASSERT_EQ(data.size(), 4296u);
    // Byte 3798 is set for the find, and the low byte of the puppy points at offset 4040 is 20.
    EXPECT_EQ(data[3798], 1);
    EXPECT_EQ(data[4040], 20); // the points were stored before the find was saved
}

TEST(PuppyPoints, TitleNames)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    EXPECT_EQ(player->getPuppyPointTitle(AchievementTitle::BOW_WOW_BEGINNER), "BOW WOW BEGINNER");
    EXPECT_EQ(player->getPuppyPointTitle(AchievementTitle::HOUND_CHIEF), "HOUND CHIEF");
    EXPECT_EQ(player->getPuppyPointTitle(AchievementTitle::PUPPY_CARE_MASTER), "PUPPY CARE MASTER");
    // Index 15 and NONE both give an empty name instead of a title.
    EXPECT_EQ(player->getPuppyPointTitle(static_cast<AchievementTitle::Type>(15)), "");
    EXPECT_EQ(player->getPuppyPointTitle(AchievementTitle::NONE), "");
}

TEST(Coins, OneRuleForEveryChange)
{
    const int32_t most = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t money;
        int32_t earned;
        int32_t amount;
        int32_t moneyAfter;
        int32_t earnedAfter;
    } cases[] = {
        {20, 0, 5, 25, 5},
        {990, 7, 22, 999, 29},          // the money is held at 999, the total grows by all
        {10, 3, -15, 0, 3},             // spending never counts, nor goes below 0
        {500, most - 1, 10, 510, most}, // the total stops at the largest count
        {999, most, 1, 999, most},
    };
    for (const Case& c : cases) {
        TempPlayerData folder(0);
        SnorvelPlayer* player = folder.profile();
        player->money = c.money;
        player->moneyEarned = c.earned;
        // addCoins handles both gains and spending here, and the same capping applies to each row.
        player->addCoins(c.amount);
        EXPECT_EQ(player->money, c.moneyAfter) << c.money << " + " << c.amount;
        EXPECT_EQ(player->moneyEarned, c.earnedAfter) << c.earned << " + " << c.amount;
    }
}

TEST(Unlockables, EffectsApplyOnceWhenEarned)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    player->money = 900;
    // 900+200 is capped at 999, yet moneyEarned counts the full 200; the second call finds the
    // item already earned and adds nothing.
    player->setUnlockedItemEarned(Unlockable::COINS_200, true);
    player->setUnlockedItemEarned(Unlockable::COINS_200, true);
    EXPECT_EQ(player->money, 999);
    EXPECT_EQ(player->moneyEarned, 200);
    player->setUnlockedItemEarned(Unlockable::COINS_200, false); // cleared, no effect
    EXPECT_FALSE(player->isUnlockableItemEarned(Unlockable::COINS_200));
    EXPECT_EQ(player->moneyEarned, 200);

    // Toy unlockables set the matching last-found field, here stuffed animal 2 and gem 1.
    player->setUnlockedItemEarned(Unlockable::STUFFED_ANIMAL_2, true);
    player->setUnlockedItemEarned(Unlockable::GEM_1, true);
    EXPECT_EQ(player->lastStuffedAnimal, 2);
    EXPECT_EQ(player->lastGem, 1);
    // Indexes 15 and -1 lie outside the enum and are ignored; the check below shows that 15 is not
    // recorded as earned.
    player->setUnlockedItemEarned(static_cast<Unlockable::Type>(15), true);
    player->setUnlockedItemEarned(static_cast<Unlockable::Type>(-1), true);
    EXPECT_FALSE(player->isUnlockableItemEarned(static_cast<Unlockable::Type>(15)));
}

TEST(Badges, PlatformNumbersAndOneReportEach)
{
    struct Case {
        int badge;
        unsigned number;
    } cases[] = {{0, 1}, {10, 11}, {11, 13}, {34, 36}, {35, 43}, {36, 42}};
    for (const Case& c : cases) {
        TempPlayerData folder(0);
        SnorvelPlayer* player = folder.profile();
        BadgeName::Type badge = static_cast<BadgeName::Type>(c.badge);
        // The first unlock returns true, reports once and saves at once. Its flag sits at byte 4 +
        // badge in achievements.bin, right after the four-byte version.
        EXPECT_TRUE(player->unlockBadge(badge));
        EXPECT_TRUE(player->hasBadge(badge));
        EXPECT_EQ(reportedBadges(), std::vector<unsigned>{c.number}) << c.badge;
        EXPECT_EQ(folder.read("achievements.bin")[4 + c.badge], 1);
        EXPECT_TRUE(folder.exists("microdownloads.bin")); // so the badge survives the next load

        folder.remove("achievements.bin");
        folder.remove("microdownloads.bin");
        // With both files removed, a repeat unlock returns false, reports nothing new and writes
        // nothing back.
        EXPECT_FALSE(player->unlockBadge(badge));
        EXPECT_EQ(reportedBadges().size(), 1u);
        EXPECT_TRUE(folder.files().empty());
    }
}

TEST(Badges, WithoutAPlayerTheyAreReportedButNotSaved)
{
    TempPlayerData folder(7);
    SnorvelPlayer* player = folder.profile();
    // Id 7 has no save slot. The badge still reaches the platform as number 28, but neither it,
    // the achievement nor the collectible writes a file.
    EXPECT_TRUE(player->unlockBadge(BadgeName::GYMNAST));
    EXPECT_TRUE(player->unlockAchievement(AchievementName::SEL_LEVEL_2));
    player->unlockCollectible(static_cast<CollectibleType::Type>(5));
    EXPECT_EQ(reportedBadges(), std::vector<unsigned>{28});
    EXPECT_TRUE(folder.files().empty());
}

TEST(Badges, NamesAndTheWholeSet)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    EXPECT_EQ(player->getBadgeName(BadgeName::PALEONTOLOGIST), "PALEONTOLOGIST");
    EXPECT_EQ(player->getBadgeName(BadgeName::SCRUB_A_DUB_DUB), "SCRUB-A-DUB-DUB");
    EXPECT_EQ(player->getBadgeName(BadgeName::TOY_COLLECTOR), "TOY COLLECTOR");
    EXPECT_EQ(player->getBadgeName(BadgeName::PERFECT_SNORVEL), "PERFECT SNORVEL");
    EXPECT_EQ(player->getBadgeName(static_cast<BadgeName::Type>(37)), "");
    EXPECT_FALSE(player->unlockBadge(static_cast<BadgeName::Type>(37)));
    EXPECT_FALSE(player->hasBadge(static_cast<BadgeName::Type>(-1)));

    // Badges 0 up to but not including PERFECT_SNORVEL make up the whole set. hasAllBadges stays
    // false until the last of them is set, and it does not grant PERFECT_SNORVEL by itself.
    for (int badge = 0; badge < BadgeName::PERFECT_SNORVEL; ++badge) {
        EXPECT_FALSE(player->hasAllBadges());
        player->badges[badge] = 1;
    }
    EXPECT_TRUE(player->hasAllBadges());
    EXPECT_FALSE(player->hasBadge(BadgeName::PERFECT_SNORVEL));
}

TEST(Achievements, OneUsageLogLineWithThirtySevenPlusTheId)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    // The first unlock returns true and the repeat returns false; index 6 is out of range, so that
    // call returns false too.
    EXPECT_TRUE(player->unlockAchievement(AchievementName::SEL_LEVEL_3_SUB_4));
    EXPECT_FALSE(player->unlockAchievement(AchievementName::SEL_LEVEL_3_SUB_4));
    EXPECT_FALSE(player->unlockAchievement(static_cast<AchievementName::Type>(6)));
    std::vector<Json::Value> records = folder.logRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["record"].asString(), "AchievementEarned");
    // The logged id is 37 plus the achievement index, so 39 here means index 2.
    EXPECT_EQ(records[0]["args"][0].asInt(), 39);
    EXPECT_TRUE(player->hasAchievement(AchievementName::SEL_LEVEL_3_SUB_4));
    // Achievement flags follow the 4-byte version and the 37 badge bytes, so index 2 sits at byte
    // 43.
    EXPECT_EQ(folder.read("achievements.bin")[41 + 2], 1);
    // Achievements are not reported to the platform as badges.
    EXPECT_TRUE(reportedBadges().empty());
}
