// The collectible and reward catalogue: a table of rows checked against the
// specified names, and the lookups' answers outside the tables.

#include "Dig/CollectibleCatalogue.h"
#include "Dig/CollectiblesCaseWindow.h"
#include "Progress/SnorvelPlayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace Tolvane;

namespace {

struct Row {
    int id;
    const char* caseName;
    int category;
    const char* digPicture;
    const char* nameClip;
    const char* model;
};

// The rows sample all three categories and both ends of the id range (0 and 39). The dig-spot
// pictures do not always follow the case name ("teddy" against "digspot/teddy bear.png", "felspar"
// against "digspot/feldspar.png"), so every column is checked on its own rather than derived from
// another.
TEST(CollectibleCatalogue, RowsGiveNamesCategoriesPicturesClipsAndModels)
{
    const Row rows[] = {
        {0, "skull", 0, "digspot/skull.png", "WV2_BN0523.ogg", "varrow/collectables/collectables_dino_skull.VR2"},
        {5, "teddy", 2, "digspot/teddy bear.png", "WV2_BN0547.ogg", "varrow/collectables/collectables_teddy.VR2"},
        {22, "amythyst", 1, "digspot/amythyst.png", "WV2_BN0541.ogg",
         "varrow/collectables/collectables_gem_amythyst.VR2"},
        {31, "felspar", 1, "digspot/feldspar.png", "WV2_BN0544.ogg",
         "varrow/collectables/collectables_gem_felspar.VR2"},
        {34, "golden_acorn", 1, "digspot/golden_acorn.png", "WV2_BN0545.ogg",
         "varrow/collectables/collectables_gem_golden_acorn.VR2"},
        {35, "zebra", 2, "digspot/zebra.png", "WV2_BN0558.ogg", "varrow/collectables/collectables_zebra.VR2"},
        {36, "cat", 2, "digspot/cat.png", "WV2_BN0559.ogg", "varrow/collectables/collectables_cat.VR2"},
        {39, "unicorn", 2, "digspot/unicorn.png", "WV2_BN0562.ogg", "varrow/collectables/collectables_unicorn.VR2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(CollectibleCatalogue::caseName(row.id), row.caseName);
        // The case window keeps its own name and category arrays, so these checks fail if they
        // drift from the catalogue.
        EXPECT_STREQ(CollectiblesCaseWindow::COLLECTIBLE_IMAGES[row.id], row.caseName);
        // The case picture is built from the case name, e.g. id 0 gives "housepopups/skull.png".
        EXPECT_EQ(CollectibleCatalogue::casePicture(row.id), std::string("housepopups/") + row.caseName + ".png");
        EXPECT_EQ(CollectibleCatalogue::category(row.id), row.category);
        EXPECT_EQ(CollectiblesCaseWindow::imageTypes[row.id], row.category);
        EXPECT_EQ(CollectibleCatalogue::digPicture(row.id), row.digPicture);
        EXPECT_EQ(CollectibleCatalogue::nameClip(row.id), row.nameClip);
        // Passing false asks for the item's own model, without the all-bones swap tested below.
        EXPECT_EQ(CollectibleCatalogue::modelFile(row.id, false), row.model);
    }
    // The profile's category tests agree with the table for every id.
    for (int id = 0; id < 40; ++id) {
        const CollectibleType::Type c = static_cast<CollectibleType::Type>(id);
        // Maps the profile's two predicates onto the catalogue's numbering: bone 0, else gem 1,
        // else stuffed animal 2.
        const int kind = SnorvelPlayer::isDinosaurBone(c) ? 0 : SnorvelPlayer::isGem(c) ? 1 : 2;
        EXPECT_EQ(CollectibleCatalogue::category(id), kind) << id;
    }
    // The name clips run in category blocks: 12 bones, 12 gems, 16 stuffed animals.
    int perBlock[3] = {0, 0, 0};
    for (int id = 0; id < 40; ++id) {
        // The clip number sits at characters 6-9 of each name: "WV2_BN0541.ogg" gives "0541", so
        // 541.
        const int clip = std::stoi(CollectibleCatalogue::nameClip(id).substr(6, 4));
        // Clip numbers up to 534 count as bones and 535-546 as gems. For id 22, 541 falls in block
        // 1, which matches its row category 1.
        const int block = clip <= 534 ? 0 : clip <= 546 ? 1 : 2;
        EXPECT_EQ(block, CollectibleCatalogue::category(id)) << id;
        ++perBlock[block];
    }
    // The three counts add up to 40, so every id from 0 to 39 lands in exactly one block.
    EXPECT_EQ(perBlock[0], 12);
    EXPECT_EQ(perBlock[1], 12);
    EXPECT_EQ(perBlock[2], 16);
}

TEST(CollectibleCatalogue, AllBonesFoundTurnsEveryBoneIntoTheFullSkeleton)
{
    // Ids 33 and 0 are bones; with the all-bones flag set, both give the same full-skeleton model.
    EXPECT_EQ(CollectibleCatalogue::modelFile(33, true), "varrow/collectables/collectables_dino_full.VR2");
    EXPECT_EQ(CollectibleCatalogue::modelFile(0, true), "varrow/collectables/collectables_dino_full.VR2");
    // Gems and stuffed animals keep their own model.
    EXPECT_EQ(CollectibleCatalogue::modelFile(7, true), "varrow/collectables/collectables_gem_ruby.VR2");
    // Id 2 keeps the plimm model under the flag, so the swap touches bones only.
    EXPECT_EQ(CollectibleCatalogue::modelFile(2, true), "varrow/collectables/collectables_plimm.VR2");
}

TEST(CollectibleCatalogue, RewardsGivePicturesClipsByRegionAndCoins)
{
    // The yarn differs between the columns: regions 2 and 3 take the UK clip.
    EXPECT_EQ(CollectibleCatalogue::rewardPicture(RewardType::YARN), "digspot/dist_yarn.png");
    // The second argument selects the region column. The yarn's clip changes only for regions 2
    // and 3.
    for (int region : {0, 1, 4}) {
        EXPECT_EQ(CollectibleCatalogue::rewardClip(RewardType::YARN, region), "WV2_BN0870.ogg") << region;
    }
    for (int region : {2, 3}) {
        EXPECT_EQ(CollectibleCatalogue::rewardClip(RewardType::YARN, region), "WV2_BN1393.ogg") << region;
    }
    // The raw table holds two clips per reward, so 2 * 3 and 2 * 3 + 1 are the two columns of
    // reward 3, the yarn.
    EXPECT_EQ(CollectibleCatalogue::rewardSpeech[2 * 3], std::string("WV2_BN0870.ogg"));
    EXPECT_EQ(CollectibleCatalogue::rewardSpeech[2 * 3 + 1], std::string("WV2_BN1393.ogg"));
    // The yarn is a reward that pays no coins.
    EXPECT_EQ(CollectibleCatalogue::rewardCoins(RewardType::YARN), 0);

    // Coin rewards share one picture, and their clip is the same in every region (6 gives the same
    // clip for regions 0 and 2).
    EXPECT_EQ(CollectibleCatalogue::rewardPicture(6), "digspot/coin.png");
    EXPECT_EQ(CollectibleCatalogue::rewardClip(6, 0), "Q7BN_OT_02_2.ogg");
    EXPECT_EQ(CollectibleCatalogue::rewardClip(6, 2), "Q7BN_OT_02_2.ogg");
    EXPECT_EQ(CollectibleCatalogue::rewardCoins(6), 2);
    EXPECT_EQ(CollectibleCatalogue::rewardPicture(14), "digspot/coin.png");
    EXPECT_EQ(CollectibleCatalogue::rewardClip(14, 3), "Q7BN_OT_10_2.ogg");
    EXPECT_EQ(CollectibleCatalogue::rewardCoins(14), 10);
}

TEST(CollectibleCatalogue, IdsOutsideTheTablesGiveEmptyNames)
{
    // 40 (none), -1 (no last find) and values a damaged save could hold.
    for (int id : {40, -1, 41, 255, INT_MAX, INT_MIN}) {
        // For each id, every lookup must return an empty name or NO_CATEGORY, including INT_MIN
        // and INT_MAX.
        SCOPED_TRACE(id);
        EXPECT_EQ(CollectibleCatalogue::caseName(id), "");
        EXPECT_EQ(CollectibleCatalogue::casePicture(id), "");
        EXPECT_EQ(CollectibleCatalogue::digPicture(id), "");
        EXPECT_EQ(CollectibleCatalogue::nameClip(id), "");
        EXPECT_EQ(CollectibleCatalogue::modelFile(id, false), "");
        EXPECT_EQ(CollectibleCatalogue::modelFile(id, true), "");
        EXPECT_EQ(CollectibleCatalogue::category(id), CollectibleCatalogue::NO_CATEGORY);
    }
    // 15 (nothing) and beyond.
    for (int reward : {15, -1, 16, INT_MAX, INT_MIN}) {
        // Rewards at 15 and above, or below zero, give no picture, no clip in any region and no
        // coins.
        SCOPED_TRACE(reward);
        EXPECT_EQ(CollectibleCatalogue::rewardPicture(reward), "");
        EXPECT_EQ(CollectibleCatalogue::rewardClip(reward, 0), "");
        EXPECT_EQ(CollectibleCatalogue::rewardClip(reward, 2), "");
        EXPECT_EQ(CollectibleCatalogue::rewardCoins(reward), 0);
    }
}

} // namespace
