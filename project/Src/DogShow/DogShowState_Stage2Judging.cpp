// The dress-up round's data side: requirement files, item draws, the instruction,
// judging, the result announcement and the level counter.

#include "DogShow/DogShowState.h"
#include "DogShow/DogShowState_Stage2.h"
#include "Progress/BadgeName.h"
#include "Progress/SnorvelPlayer.h"

#include <CJSonFile.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Foundation/System.h>

#include <algorithm>
#include <iostream>

namespace Tolvane {

namespace {

// Spacer clip placed between the spoken parts of the hint list and the result announcement.
const char* const HALF_SILENCE = "half_second_silence.ogg";

// Appends only the string elements of `array`, in array order, and skips all others. `out` is
// never cleared here, so the names add to whatever the pool already holds.
void appendStrings(const Zuq::Value& array, std::vector<std::string>& out)
{
    for (uint32_t i = 0; i < array.size(); ++i) {
        const Zuq::Value item = array[i];
        if (item.isString()) {
            out.push_back(item.asString());
        }
    }
}

// Fills the three pools of `pools` by index from the "shirts", "hats" and "glasses" keys of one
// category object. Each key is read on its own, so a missing key leaves that pool with nothing
// added.
void appendPools(const Zuq::Value& categories, DogShowState_Stage2::ItemPools& pools)
{
    appendStrings(categories["shirts"], pools[DogShowState_Stage2::SHIRTS]);
    appendStrings(categories["hats"], pools[DogShowState_Stage2::HATS]);
    appendStrings(categories["glasses"], pools[DogShowState_Stage2::GLASSES]);
}

// Used for the requirement speech, the applause pick and the feedback clip, any of which can be
// empty strings.
void appendClip(std::vector<std::string>& list, const std::string& clip)
{
    // An empty clip would leave nothing to wait for.
    if (!clip.empty()) {
        list.push_back(clip);
    }
}

} // namespace

// Names compared with each entry's "name" in dressup_colors.json at levels 1 and 2.
// `colorTagIndex` selects one of them and is range-checked before use.
const char* const DogShowState_Stage2::ITEM_COLOR_TAG[COLOR_TAG_COUNT] = {
    "red", "orange", "yellow", "green", "blue", "purple", "pink", "brown", "white", "black"};

// Names compared with each entry's "name" in dressup_specifics.json at level 3, selected by
// `specificTagIndex`.
const char* const DogShowState_Stage2::ITEM_SPECIFIC_TAG[SPECIFIC_TAG_COUNT] = {
    "a red shirt",  "an orange shirt", "a yellow shirt", "a green shirt",  "a blue shirt",   "a purple shirt",
    "a pink shirt", "a brown shirt",   "a white shirt",  "a black shirt",  "a cowboy shirt", "a sweater",
    "a red hat",    "an orange hat",   "a yellow hat",   "a green hat",    "a blue hat",     "a brown hat",
    "a white hat",  "a black hat",     "a cowboy hat",   "a baseball cap", "a crown",        "a top hat",
    "red glasses",  "orange glasses",  "yellow glasses", "blue glasses",   "square glasses", "heart-shaped glasses",
    "pink glasses", "huge glasses"};

// Indexed by `numRequiredItems - 1`, clamped to 0..2 in `createHintSpeechList`.
const char* const DogShowState_Stage2::ITEM_NUM[3] = {"Q7BN_OT_01_2.ogg", "Q7BN_OT_02_2.ogg", "Q7BN_OT_03_2.ogg"};
const char* const DogShowState_Stage2::SP_NUM_ITEMS[3] = {"WV2_BN1742.ogg", "WV2_BN1743.ogg", "WV2_BN1744.ogg"};
// Indexed by `stars - 1` in `buildResultAnnouncement`, and only when `stars` is within 1..3.
const char* const DogShowState_Stage2::SP_NUM_STARS[3] = {"WV2_DNA0185.ogg", "WV2_DNA0186.ogg", "WV2_DNA0187.ogg"};
// The one-star and two-star slots hold the same clip, so only three stars changes the applause.
const char* const DogShowState_Stage2::SP_APPLAUSE[3] = {"Light_Applause_Sfx.ogg", "Light_Applause_Sfx.ogg",
                                                         "Big_Applause_Sfx.ogg"};
// Pools used by `getApplauseSpeech`: five clips for three stars, and three each for two stars and
// one star.
const char* const DogShowState_Stage2::SP_MAJ_ENCOURAGE[5] = {"WV2_DNA0154.ogg", "WV2_DNA0155.ogg", "WV2_DNA0156.ogg",
                                                              "WV2_DNA0157.ogg", "WV2_DNA0158.ogg"};
const char* const DogShowState_Stage2::SP_MED_ENCOURAGE[3] = {"WV2_DNA0217.ogg", "WV2_DNA0160.ogg", "WV2_DNA0163.ogg"};
const char* const DogShowState_Stage2::SP_MIN_ENCOURAGE[3] = {"WV2_DNA0218.ogg", "WV2_DNA0161.ogg", "WV2_DNA0162.ogg"};

// Static, so it is shared by every instance. It keeps the index last picked for one, two and three
// stars (slots 0, 1, 2), which lets the next pick avoid repeating it.
int DogShowState_Stage2::last_rand[3] = {0, 0, 0};

// Picks this level's requirement and then loads its data file. Level 1 keeps one required item;
// levels 0, 2 and 3 draw two or three items (for example, `Random::next()` returning 7 gives 7 % 2
// + 2 = 3). Any other level returns before loading, so the earlier pools and speech stay as they
// were.
void DogShowState_Stage2::initRequirements()
{
    numRequiredItems = 1;
    const char* file = nullptr;
    switch (level) {
    case 0:
        numRequiredItems = Random::next() % 2 + 2;
        file = "data/dressup_all.json";
        break;
    case 1:
        colorTagIndex = Random::next() % COLOR_TAG_COUNT;
        file = "data/dressup_colors.json";
        break;
    case 2:
        numRequiredItems = Random::next() % 2 + 2;
        colorTagIndex = Random::next() % COLOR_TAG_COUNT;
        file = "data/dressup_colors.json";
        break;
    case 3:
        numRequiredItems = Random::next() % 2 + 2;
        specificTagIndex = Random::next() % SPECIFIC_TAG_COUNT;
        file = "data/dressup_specifics.json";
        break;
    default:
        return;
    }
    // The path is relative to `System::getPath()`. `loadDataSet` then picks the entry whose name
    // matches the tag chosen above.
    Zuq::CJSonFile json(System::getPath() + file, 0);
    json.Load();
    loadDataSet(json);
}

// Builds the wanted entry name from the level: "complete" for level 0, the colour tag for levels 1
// and 2, the specific tag for level 3. An unknown level or an out-of-range tag index returns
// before any pool or list is touched.
void DogShowState_Stage2::loadDataSet(const Zuq::CJSonFile& file)
{
    std::string wanted;
    if (level == 0) {
        wanted = "complete";
    } else if ((level == 1 || level == 2) && colorTagIndex >= 0 && colorTagIndex < COLOR_TAG_COUNT) {
        wanted = ITEM_COLOR_TAG[colorTagIndex];
    } else if (level == 3 && specificTagIndex >= 0 && specificTagIndex < SPECIFIC_TAG_COUNT) {
        wanted = ITEM_SPECIFIC_TAG[specificTagIndex];
    } else {
        return;
    }
    const Zuq::Value list = file.GetRoot()["list"];
    if (!list.isArray()) {
        return;
    }
    // The scan does not stop at a match. Each matching entry clears and rebuilds every list, so
    // when names repeat the last one in the file decides the round.
    for (uint32_t i = 0; i < list.size(); ++i) {
        const Zuq::Value entry = list[i];
        const Zuq::Value name = entry["name"];
        if (!name.isString() || name.asString() != wanted) {
            continue;
        }
        // Read without a type check, unlike "name". `createHintSpeechList` drops the value later
        // if it comes back empty.
        requirementSpeech = entry["speech"].asString();
        // Pools and item lists are cleared first because `appendPools`, `createRandomSubset` and
        // `createMasterItemList` only append.
        for (std::vector<std::string>& pool : correctPools) {
            pool.clear();
        }
        for (std::vector<std::string>& pool : wrongPools) {
            pool.clear();
        }
        correctItems.clear();
        wrongItems.clear();
        masterItemList.clear();
        appendPools(entry["CA"], correctPools);
        appendPools(entry["WA"], wrongPools);

        // Level 0 draws 5 to 10 correct items (`next % 6 + 5`), taking one from each non-empty
        // pool first, and leaves `wrongItems` empty. The other levels draw one correct item from
        // the merged pools, then 5 to 10 wrong items with at least one per non-empty wrong pool.
        const bool onePerPool = true;
        if (level == 0) {
            const int count = Random::next() % 6 + 5;
            createRandomSubset(correctItems, correctPools, count, onePerPool);
        } else {
            const int one = 1;
            const bool notPerPool = false;
            createRandomSubset(correctItems, correctPools, one, notPerPool);
            const int count = Random::next() % 6 + 5;
            createRandomSubset(wrongItems, wrongPools, count, onePerPool);
        }
        createMasterItemList(masterItemList, correctItems, wrongItems);
    }
}

// Appends to `out` and removes each drawn name from `pools`. `count` is compared with the whole
// size of `out`, including entries it already held. With `onePerPool` the first phase can
// overshoot: `count` 1 with three non-empty pools gives 3. Example: pools of 4, 3 and 2 names with
// `count` 6 take one from each, leaving 3 + 2 + 1 merged, then draw 3 more. If the names run out
// first, the loop stops short of `count`.
void DogShowState_Stage2::createRandomSubset(std::vector<std::string>& out, ItemPools& pools, const int& count,
                                             const bool& onePerPool)
{
    if (onePerPool) {
        for (std::vector<std::string>& pool : pools) {
            if (pool.empty()) {
                continue;
            }
            // The drawn name is erased so this phase cannot pick it again, and the second phase's
            // merged copy never sees it.
            const std::size_t i = static_cast<std::size_t>(Random::next()) % pool.size();
            out.push_back(pool[i]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // `working` is a merged copy of what is left in the pools, in pool order. Draws come from it
    // so that all the pools are treated as one list.
    std::vector<std::string> working;
    for (std::vector<std::string>& pool : pools) {
        working.insert(working.end(), pool.begin(), pool.end());
    }
    // Stops at `count` or when no names remain.
    while (static_cast<int>(out.size()) < count && !working.empty()) {
        const std::size_t i = static_cast<std::size_t>(Random::next()) % working.size();
        const std::string name = working[i];
        out.push_back(name);
        working.erase(working.begin() + static_cast<std::ptrdiff_t>(i));
        // The name leaves its pool too (its first copy).
        for (std::vector<std::string>& pool : pools) {
            auto found = std::find(pool.begin(), pool.end(), name);
            if (found != pool.end()) {
                pool.erase(found);
                break;
            }
        }
    }
}

// Appends to `master` in a fixed order: the three "remove" entries first, then the correct names,
// then the wrong ones. Each item name is logged with a CA or WA prefix. The caller clears `master`
// beforehand.
void DogShowState_Stage2::createMasterItemList(std::vector<std::string>& master,
                                               const std::vector<std::string>& correct,
                                               const std::vector<std::string>& wrong)
{
    master.push_back("remove shirt");
    master.push_back("remove hat");
    master.push_back("remove glasses");
    for (const std::string& name : correct) {
        std::cout << "CA: " << name << "\n";
        master.push_back(name);
    }
    for (const std::string& name : wrong) {
        std::cout << "WA: " << name << "\n";
        master.push_back(name);
    }
}

// Appends an opening clip and a silence, then level-specific parts. The count index is clamped:
// `numRequiredItems` 3 gives index 2, 0 gives 0, and 5 gives 2. Level 0 states only the count,
// level 1 only the requirement, and levels 2 and 3 state both. Any other level stops after the
// silence.
void DogShowState_Stage2::createHintSpeechList(std::vector<std::string>& list) const
{
    list.push_back("WV2_BN1740.ogg");
    list.push_back(HALF_SILENCE);
    const int countIndex = numRequiredItems < 1 ? 0 : (numRequiredItems > 3 ? 2 : numRequiredItems - 1);
    const std::string count = ITEM_NUM[countIndex];
    switch (level) {
    case 0:
        list.insert(list.end(), {"WV2_BN0757.ogg", count, "WV2_BN0758.ogg"});
        break;
    case 1:
        list.push_back("WV2_BN0759.ogg");
        appendClip(list, requirementSpeech);
        break;
    case 2:
        list.insert(list.end(), {"WV2_BN0757.ogg", count, "WV2_BN0760.ogg"});
        appendClip(list, requirementSpeech);
        break;
    case 3:
        list.insert(list.end(), {"WV2_BN0757.ogg", count, "WV2_BN0761.ogg"});
        appendClip(list, requirementSpeech);
        break;
    default:
        break;
    }
}

// Each non-empty worn slot counts once, so the result is 0 to 3.
int DogShowState_Stage2::calcNumWornItems() const
{
    return (wornShirt.empty() ? 0 : 1) + (wornHat.empty() ? 0 : 1) + (wornGlasses.empty() ? 0 : 1);
}

// Exact equality: wearing more items than required fails just as wearing fewer does.
bool DogShowState_Stage2::isWearingNumRequiredItems() const
{
    const int worn = calcNumWornItems();
    std::cout << "Num Items Worn: " << worn << "\n";
    return worn == numRequiredItems;
}

// True when any non-empty worn slot equals any name in `correctItems`, checked in shirt, hat,
// glasses order. The first match is logged.
bool DogShowState_Stage2::isWearingRequiredItem() const
{
    for (const std::string* worn : {&wornShirt, &wornHat, &wornGlasses}) {
        if (worn->empty()) {
            continue;
        }
        for (const std::string& name : correctItems) {
            if (*worn == name) {
                std::cout << "Correct Item: " << name << "\n";
                return true;
            }
        }
    }
    std::cout << "Incorrect Item\n";
    return false;
}

// Sets `stars` and `passed`, then reports them. Level 0 judges the count only and level 1 only the
// required item; either gives 3 stars on success and 1 otherwise. At levels 2 and 3 each check
// adds a star to the base 1, so passing needs both. For example, the right count with the wrong
// item gives 2 stars and a fail. `feedbackSpeech` is only assigned on some paths and is not reset
// here.
void DogShowState_Stage2::judgeOutfit()
{
    const int worn = calcNumWornItems();
    const bool countOk = worn == numRequiredItems;
    stars = 1;
    passed = false;
    switch (level) {
    case 0:
        std::cout << "Num Items Worn: " << worn << "\n";
        stars = countOk ? 3 : 1;
        passed = countOk;
        if (!countOk) {
            feedbackSpeech = "WV2_DNA0211.ogg";
        }
        break;
    case 1: {
        const bool itemOk = isWearingRequiredItem();
        stars = itemOk ? 3 : 1;
        passed = itemOk;
        if (!itemOk) {
            feedbackSpeech = "WV2_DNA0212.ogg";
        }
        break;
    }
    case 2:
    case 3: {
        std::cout << "Num Items Worn: " << worn << "\n";
        const bool itemOk = isWearingRequiredItem();
        stars = 1 + (countOk ? 1 : 0) + (itemOk ? 1 : 0);
        passed = stars > 2;
        if (countOk) {
            feedbackSpeech = "WV2_DNA0211.ogg";
        } else if (itemOk) {
            feedbackSpeech = level == 2 ? "WV2_DNA0212.ogg" : "WV2_DNA0213.ogg";
        }
        break;
    }
    default:
        break;
    }
    // Stage index 1 in `dogShow` receives this round's stars.
    const int round = 1;
    dogShow.setResultForStage(round, stars);
}

// Picks a clip for the current star count that differs from the last one for that count. The
// offset 1..n-1 added modulo n can never land on the previous index. Example: `last_rand[2]` = 3
// and `next % 4` = 2 give (3 + 1 + 2) % 5 = 1. Stars outside 1..3 return an empty string, which
// `appendClip` then drops.
std::string DogShowState_Stage2::getApplauseSpeech()
{
    int index = 0;
    switch (stars) {
    case 3:
        index = (last_rand[2] + 1 + Random::next() % 4) % 5;
        last_rand[2] = index;
        return SP_MAJ_ENCOURAGE[index];
    case 2:
        index = (last_rand[1] + 1 + Random::next() % 2) % 3;
        last_rand[1] = index;
        return SP_MED_ENCOURAGE[index];
    case 1:
        index = (last_rand[0] + 1 + Random::next() % 2) % 3;
        last_rand[0] = index;
        return SP_MIN_ENCOURAGE[index];
    default:
        return "";
    }
}

// Order: silence, star count, silence, encouragement, applause, feedback. When `stars` is out of
// range, the two indexed clips are left out and the rest still plays.
std::vector<std::string> DogShowState_Stage2::buildResultAnnouncement()
{
    std::vector<std::string> list;
    const bool inRange = stars >= 1 && stars <= 3;
    list.push_back(HALF_SILENCE);
    if (inRange) {
        list.push_back(SP_NUM_STARS[stars - 1]);
    }
    list.push_back(HALF_SILENCE);
    appendClip(list, getApplauseSpeech());
    if (inRange) {
        list.push_back(SP_APPLAUSE[stars - 1]);
    }
    appendClip(list, feedbackSpeech);
    return list;
}

// Counts the outfit before judging and awards badges at the 10th and 25th outfits. After
// `judgeOutfit`, a pass at levels 0–2 grows the streak, and the fifth pass in a row stores `level
// + 1` in the player without changing this stage's `level`. A fail above level 0 resets the streak
// and lowers both. A pass at level 3 or a fail at level 0 leaves the streak untouched.
void DogShowState_Stage2::judgeRound()
{
    if (player != nullptr) {
        ++player->outfitsJudged;
        // Pairs a badge with its earned test, fixed when the table is built.
        struct Award {
            BadgeName::Type badge;
            bool earned;
        };
        const Award awards[3] = {
            {BadgeName::PUPPY_STYLIST, player->outfitsJudged > 9},
            {BadgeName::SHARP_DRESSER, player->outfitsJudged > 24},
            {BadgeName::PERFECT_SNORVEL, false},
        };
        for (const Award& award : awards) {
            // PERFECT_SNORVEL is tested last, inside the loop, so badges unlocked earlier in the
            // same pass already count toward `hasAllBadges`.
            const bool earned = award.badge == BadgeName::PERFECT_SNORVEL ? player->hasAllBadges() : award.earned;
            if (!player->hasBadge(award.badge) && earned) {
                player->unlockBadge(award.badge);
                showAchievementWindow(player->getBadgeName(award.badge), false);
            }
        }
    }
    judgeOutfit();
    if (player == nullptr) {
        return;
    }
    if (passed && level <= 2) {
        ++player->dressUpStreak;
        if (player->dressUpStreak > 4) {
            std::cout << "Level Up\n";
            player->dressUpStreak = 0;
            player->dressUpLevel = level + 1;
        }
    } else if (!passed && level > 0) {
        std::cout << "Level Down\n";
        player->dressUpStreak = 0;
        --level;
        player->dressUpLevel = level;
    }
}

} // namespace Tolvane
