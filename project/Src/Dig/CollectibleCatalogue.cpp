/*
 * Defines the parallel tables of the forty collectibles and the fifteen dig rewards, along with
 * the lookups that check an id before reading a row. A collectible id selects the same row in the
 * name, category, dig picture and speech tables. A reward id selects a picture and a pair of
 * speech entries. The path helpers build file names from those rows.
 */
#include "Dig/CollectibleCatalogue.h"

namespace Tolvane {

// The order here fixes the ids, and the three other collectible tables must keep the same order,
// row for row.
const char* const CollectibleCatalogue::COLLECTIBLE_IMAGES[COLLECTIBLE_COUNT] = {
    "skull",    "pupponium",  "plimm",        "ribcage",   "diamond",  "teddy",      "pelvis",    "ruby",
    "elephant", "tail",       "emerald",      "kangaroo",  "left_leg", "sapphire",   "pig",       "left_foot",
    "pearl",    "cow",        "right_leg",    "onyx",      "penguin",  "right_foot", "amythyst",  "horse",
    "left_arm", "jade",       "frog",         "left_hand", "coral",    "monkey",     "right_arm", "felspar",
    "sheep",    "right_hand", "golden_acorn", "zebra",     "cat",      "squirrel",   "dragon",    "unicorn",
};

// The values cycle 0, 1, 2 for ids 0-35, so bones are 0, 3, …, 33 and gems are 1, 4, …, 34; ids
// 36-39 are all stuffed animals. That gives 12 bones, 12 gems and 16 stuffed animals, the totals
// the case window counts from this table.
const int32_t CollectibleCatalogue::imageTypes[COLLECTIBLE_COUNT] = {
    0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1,
    2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 2, 2, 2, 2,
};

// Two rows differ from the case names: "teddy bear" (with a space) and "feldspar".
const char* const CollectibleCatalogue::collect_file[COLLECTIBLE_COUNT] = {
    "digspot/skull.png",    "digspot/pupponium.png",  "digspot/plimm.png",        "digspot/ribcage.png",
    "digspot/diamond.png",  "digspot/teddy bear.png", "digspot/pelvis.png",       "digspot/ruby.png",
    "digspot/elephant.png", "digspot/tail.png",       "digspot/emerald.png",      "digspot/kangaroo.png",
    "digspot/left_leg.png", "digspot/sapphire.png",   "digspot/pig.png",          "digspot/left_foot.png",
    "digspot/pearl.png",    "digspot/cow.png",        "digspot/right_leg.png",    "digspot/onyx.png",
    "digspot/penguin.png",  "digspot/right_foot.png", "digspot/amythyst.png",     "digspot/horse.png",
    "digspot/left_arm.png", "digspot/jade.png",       "digspot/frog.png",         "digspot/left_hand.png",
    "digspot/coral.png",    "digspot/monkey.png",     "digspot/right_arm.png",    "digspot/feldspar.png",
    "digspot/sheep.png",    "digspot/right_hand.png", "digspot/golden_acorn.png", "digspot/zebra.png",
    "digspot/cat.png",      "digspot/squirrel.png",   "digspot/dragon.png",       "digspot/unicorn.png",
};

// The clips run in category blocks: bones 0523-0534, gems 0535-0546 (pupponium
// last), stuffed animals 0547-0562 (teddy first, plimm second).
const char* const CollectibleCatalogue::collectibleSpeech[COLLECTIBLE_COUNT] = {
    "WV2_BN0523.ogg", "WV2_BN0546.ogg", "WV2_BN0548.ogg", "WV2_BN0524.ogg", "WV2_BN0535.ogg", "WV2_BN0547.ogg",
    "WV2_BN0525.ogg", "WV2_BN0536.ogg", "WV2_BN0549.ogg", "WV2_BN0526.ogg", "WV2_BN0537.ogg", "WV2_BN0550.ogg",
    "WV2_BN0527.ogg", "WV2_BN0538.ogg", "WV2_BN0551.ogg", "WV2_BN0528.ogg", "WV2_BN0539.ogg", "WV2_BN0552.ogg",
    "WV2_BN0529.ogg", "WV2_BN0540.ogg", "WV2_BN0553.ogg", "WV2_BN0530.ogg", "WV2_BN0541.ogg", "WV2_BN0554.ogg",
    "WV2_BN0531.ogg", "WV2_BN0542.ogg", "WV2_BN0555.ogg", "WV2_BN0532.ogg", "WV2_BN0543.ogg", "WV2_BN0556.ogg",
    "WV2_BN0533.ogg", "WV2_BN0544.ogg", "WV2_BN0557.ogg", "WV2_BN0534.ogg", "WV2_BN0545.ogg", "WV2_BN0558.ogg",
    "WV2_BN0559.ogg", "WV2_BN0560.ogg", "WV2_BN0561.ogg", "WV2_BN0562.ogg",
};

// Rewards 0-5 have their own pictures, and rewards 6-14 all share the coin picture.
const char* const CollectibleCatalogue::reward_file[REWARD_COUNT] = {
    "digspot/dist_boot.png", "digspot/dist_tire.png",  "digspot/dist_can.png", "digspot/dist_yarn.png",
    "digspot/dist_rock.png", "digspot/dist_acorn.png", "digspot/coin.png",     "digspot/coin.png",
    "digspot/coin.png",      "digspot/coin.png",       "digspot/coin.png",     "digspot/coin.png",
    "digspot/coin.png",      "digspot/coin.png",       "digspot/coin.png",
};

// US, UK per reward; only the yarn differs.
const char* const CollectibleCatalogue::rewardSpeech[2 * REWARD_COUNT] = {
    "WV2_BN0867.ogg",   "WV2_BN0867.ogg",   "WV2_BN0868.ogg",   "WV2_BN0868.ogg",   "WV2_BN0869.ogg",
    "WV2_BN0869.ogg",   "WV2_BN0870.ogg",   "WV2_BN1393.ogg",   "WV2_BN0871.ogg",   "WV2_BN0871.ogg",
    "WV2_BN0872.ogg",   "WV2_BN0872.ogg",   "Q7BN_OT_02_2.ogg", "Q7BN_OT_02_2.ogg", "Q7BN_OT_03_2.ogg",
    "Q7BN_OT_03_2.ogg", "Q7BN_OT_04_2.ogg", "Q7BN_OT_04_2.ogg", "Q7BN_OT_05_2.ogg", "Q7BN_OT_05_2.ogg",
    "Q7BN_OT_06_2.ogg", "Q7BN_OT_06_2.ogg", "Q7BN_OT_07_2.ogg", "Q7BN_OT_07_2.ogg", "Q7BN_OT_08_2.ogg",
    "Q7BN_OT_08_2.ogg", "Q7BN_OT_09_2.ogg", "Q7BN_OT_09_2.ogg", "Q7BN_OT_10_2.ogg", "Q7BN_OT_10_2.ogg",
};

// modelFile puts these around the category prefix and name.
const char* const CollectibleCatalogue::MODEL_PREFIX = "varrow/collectables/collectables_";
const char* const CollectibleCatalogue::MODEL_SUFFIX = ".VR2";

CollectibleCatalogue::Category CollectibleCatalogue::category(int id)
{
    // The range check comes before the index, and the stored 0-2 map directly onto the enum
    // values.
    return isCollectible(id) ? static_cast<Category>(imageTypes[id]) : NO_CATEGORY;
}

std::string CollectibleCatalogue::caseName(int id)
{
    // An out-of-range id gives an empty string instead of reading past the table.
    return isCollectible(id) ? COLLECTIBLE_IMAGES[id] : "";
}

std::string CollectibleCatalogue::casePicture(int id)
{
    return isCollectible(id) ? std::string("housepopups/") + COLLECTIBLE_IMAGES[id] + ".png" : "";
}

std::string CollectibleCatalogue::digPicture(int id)
{
    return isCollectible(id) ? collect_file[id] : "";
}

std::string CollectibleCatalogue::nameClip(int id)
{
    return isCollectible(id) ? collectibleSpeech[id] : "";
}

std::string CollectibleCatalogue::rewardPicture(int reward)
{
    return isReward(reward) ? reward_file[reward] : "";
}

std::string CollectibleCatalogue::rewardClip(int reward, int region)
{
    if (!isReward(reward)) {
        return "";
    }
    // Example: reward 3 reads entry 6 for region 0 and entry 7 for region 2. Any region other than
    // 2 or 3 falls back to the US column.
    const bool uk = region == 2 || region == 3;
    return rewardSpeech[2 * reward + (uk ? 1 : 0)];
}

int CollectibleCatalogue::rewardCoins(int reward)
{
    // The lower bound is RewardType::FIRST_COINS; the result is the id minus 4, so reward 9 gives
    // 5 coins.
    return isReward(reward) && reward >= RewardType::FIRST_COINS ? reward - 4 : 0;
}

std::string CollectibleCatalogue::modelFile(int id, bool allBonesFound)
{
    const Category kind = category(id);
    std::string name;
    switch (kind) {
    case DINOSAUR_BONE:
        // With allBonesFound every bone shares "dino_full". Otherwise id 0 gives
        // "varrow/collectables/collectables_dino_skull.VR2".
        name = std::string("dino_") + (allBonesFound ? "full" : COLLECTIBLE_IMAGES[id]);
        break;
    case GEM:
        // Example: id 4 gives "varrow/collectables/collectables_gem_diamond.VR2".
        name = std::string("gem_") + COLLECTIBLE_IMAGES[id];
        break;
    case STUFFED_ANIMAL:
        // Example: id 5 gives "varrow/collectables/collectables_teddy.VR2", with no prefix.
        name = COLLECTIBLE_IMAGES[id];
        break;
    default:
        // Out-of-range ids get NO_CATEGORY from category() and land here.
        return "";
    }
    return MODEL_PREFIX + name + MODEL_SUFFIX;
}

} // namespace Tolvane
