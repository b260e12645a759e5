#ifndef SNORVEL_COLLECTIBLECATALOGUE_H
#define SNORVEL_COLLECTIBLECATALOGUE_H

#include "Dig/RewardType.h"
#include "Progress/CollectibleType.h"

#include <cstdint>
#include <string>

namespace Tolvane {

// The forty collectibles and the dig rewards: every table the case, the dig, the
// dig follow-up and the house read, indexed by id.  The tables are constant data.
//
// The raw tables do not check their index; the lookups do: ids outside the table
// (40 "none", 15 "nothing", -1 "no last find", anything read from a damaged save)
// give "" (or category -1, 0 coins).
class CollectibleCatalogue {
public:
    static constexpr int COLLECTIBLE_COUNT = CollectibleType::COUNT;
    static constexpr int REWARD_COUNT = RewardType::COUNT;

    // Categories, as in `imageTypes`.
    enum Category : int32_t { NO_CATEGORY = -1, DINOSAUR_BONE = 0, GEM = 1, STUFFED_ANIMAL = 2 };

    // Picture base name: the case picture "housepopups/" + name + ".png" and the
    // house's model name.
    static const char* const COLLECTIBLE_IMAGES[COLLECTIBLE_COUNT];
    // 0 bone, 1 gem, 2 stuffed animal.
    static const int32_t imageTypes[COLLECTIBLE_COUNT];
    // The dig picture shown when the collectible comes out of a mound.
    static const char* const collect_file[COLLECTIBLE_COUNT];
    // The clip that names the collectible.
    static const char* const collectibleSpeech[COLLECTIBLE_COUNT];
    // The dig picture of rewards 0-14.
    static const char* const reward_file[REWARD_COUNT];
    // Two clips per reward, US then UK: entry 2 * id and 2 * id + 1.
    static const char* const rewardSpeech[2 * REWARD_COUNT];

    static bool isCollectible(int id) { return id >= 0 && id < COLLECTIBLE_COUNT; }
    static bool isReward(int reward) { return reward >= 0 && reward < REWARD_COUNT; }

    static Category category(int id);
    static std::string caseName(int id);
    // "housepopups/" + case name + ".png".
    static std::string casePicture(int id);
    static std::string digPicture(int id);
    static std::string nameClip(int id);

    static std::string rewardPicture(int reward);
    // The UK column for regions 2 and 3 (en-gb, en-au), the US column otherwise.
    static std::string rewardClip(int reward, int region);
    // Coins worth id - 4 for 6-14; 0 for distracters, nothing and anything else.
    static int rewardCoins(int reward);

    // The house's model of a collectible: "varrow/collectables/collectables_" +
    // prefix + case name + ".VR2", prefix "dino_" for bones, "gem_" for gems, none for
    // stuffed animals; a bone becomes "dino_full" once all bones are found.
    static std::string modelFile(int id, bool allBonesFound);

    static const char* const MODEL_PREFIX;
    static const char* const MODEL_SUFFIX;

private:
    CollectibleCatalogue() = delete;
};

} // namespace Tolvane

#endif
