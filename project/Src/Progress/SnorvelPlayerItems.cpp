// SnorvelPlayer: owned items, tricks, collectibles, trophies, friends and the
// puppy slots' looks.

#include "Progress/SnorvelPlayer.h"

#include "Progress/FixedText.h"

#include <algorithm>

namespace Tolvane {

namespace {

// Width of each ownedItems row and of foodBags; validItem keeps item indexes within it.
const int ITEMS_PER_CATEGORY = 32;
const int MAX_TROPHIES = 100;
// Food bag counts are handled as uint8_t, so buying stops adding at 255 rather than wrapping to 0.
const uint8_t MAX_FOOD_BAGS = 255;

bool validItem(int item)
{
    return item >= 0 && item < ITEMS_PER_CATEGORY;
}

// Categories TOYS through SHIRTS are kept as 0/1 flags in ownedItems row category - 1; FOOD is
// kept apart as a count per item in foodBags.
bool flagCategory(int category)
{
    return category >= StoreItemCategory::TOYS && category <= StoreItemCategory::SHIRTS;
}

bool validTrick(int trick)
{
    return trick >= 0 && trick < TrickType::COUNT;
}

bool validCollectible(int collectible)
{
    return collectible >= 0 && collectible < CollectibleType::COUNT;
}

bool validSlot(int slot)
{
    return slot >= 0 && slot < PlayerDataRecord::SLOTS;
}

// Position in this list is the number getNPCEnumFromName returns for a friend, so the order fixes
// those numbers.
const char* const FRIEND_NAMES[10] = {"cupcake", "ginger",  "zoe",   "sadie", "mona",
                                      "max",     "charlie", "lucky", "sam",   "buddy"};

} // namespace

// FOOD counts as owned while at least one bag is left; any other category, or an item outside
// 0-31, is never owned.
bool SnorvelPlayer::ownsItem(int category, int item) const
{
    if (!validItem(item)) {
        return false;
    }
    if (flagCategory(category)) {
        return ownedItems[category - 1][item] != 0;
    }
    if (category == StoreItemCategory::FOOD) {
        return foodBags[item] > 0;
    }
    return false;
}

// For FOOD, owned adds a bag and false removes one, never going below 0; e.g. 255 bags plus one
// stays 255.
void SnorvelPlayer::setOwnsItem(int category, int item, bool owned)
{
    if (!validItem(item)) {
        return;
    }
    if (flagCategory(category)) {
        ownedItems[category - 1][item] = 1; // an owned item is never given back
    } else if (category == StoreItemCategory::FOOD) {
        if (owned) {
            foodBags[item] = static_cast<uint8_t>(std::min<int>(foodBags[item] + 1, MAX_FOOD_BAGS));
        } else if (foodBags[item] > 0) {
            --foodBags[item];
        }
    }
}

int SnorvelPlayer::getNumFoodBags(int item) const
{
    return validItem(item) ? foodBags[item] : 0;
}

// Categories outside TOYS..FOOD and bad items report locked; an item listed in LOCKED is open only
// once its unlockable is earned, and every other item is open.
bool SnorvelPlayer::isStoreItemUnlocked(StoreItemCategory::StoreItemCategoryType category, int item) const
{
    if (category < StoreItemCategory::TOYS || category > StoreItemCategory::FOOD || !validItem(item)) {
        return false;
    }
    struct Locked {
        int category;
        int item;
        Unlockable::Type unlockable;
    };
    static const Locked LOCKED[] = {
        {StoreItemCategory::GLASSES, 1, Unlockable::GLASSES_ITEM_1},
        {StoreItemCategory::TOYS, 16, Unlockable::TOY_ITEM_16},
        {StoreItemCategory::HATS, 12, Unlockable::HAT_ITEM_12},
        {StoreItemCategory::SHIRTS, 1, Unlockable::SHIRT_ITEM_1},
        {StoreItemCategory::SHIRTS, 16, Unlockable::SHIRT_ITEMS_16_17},
        {StoreItemCategory::SHIRTS, 17, Unlockable::SHIRT_ITEMS_16_17},
    };
    // Linear search over the six rows; SHIRTS 16 and 17 share one unlockable, so earning it opens
    // both.
    for (const Locked& locked : LOCKED) {
        if (locked.category == category && locked.item == item) {
            return isUnlockableItemEarned(locked.unlockable);
        }
    }
    return true;
}

void SnorvelPlayer::initStoreData()
{
    // A new profile starts with 20 coins, no food bags, and only the items in OWNED_AT_START.
    money = 20;
    std::fill(&ownedItems[0][0], &ownedItems[0][0] + sizeof(ownedItems), 0);
    std::fill(std::begin(foodBags), std::end(foodBags), 0);
    // Row r lists the items owned from the start in ownedItems row r, that is category r + 1; item
    // 0 is owned in the first three rows and items 3, 6 and 10 in the last.
    static const int OWNED_AT_START[4][3] = {{0, 12, 17}, {0, 1, 3}, {0, 2, 5}, {3, 6, 10}};
    for (int row = 0; row < 4; ++row) {
        for (int item : OWNED_AT_START[row]) {
            ownedItems[row][item] = 1;
        }
    }
}

bool SnorvelPlayer::isTrickLearned(TrickType::Type trick) const
{
    return validTrick(trick) && tricksLearned[trick] != 0;
}

void SnorvelPlayer::setTrickLearned(TrickType::Type trick)
{
    if (validTrick(trick)) {
        tricksLearned[trick] = 1;
    }
}

// Scans from the highest trick index down and returns the first learned one, or -1 when none is.
int SnorvelPlayer::getLastTrickLearned() const
{
    for (int trick = TrickType::COUNT - 1; trick >= 0; --trick) {
        if (tricksLearned[trick] != 0) {
            return trick;
        }
    }
    return -1;
}

// Six tricks are always open, three depend on unlockables, and any other value gives false.
bool SnorvelPlayer::isTrickUnlocked(TrickType::Type trick) const
{
    switch (trick) {
    case TrickType::BACK_FLIP:
    case TrickType::SIT:
    case TrickType::SPEAK:
    case TrickType::LAY_DOWN:
    case TrickType::SIT_UP:
    case TrickType::BOW:
        return true;
    case TrickType::DANCE:
        return isUnlockableItemEarned(Unlockable::TRICK_DANCE);
    case TrickType::HAND_STAND:
        return isUnlockableItemEarned(Unlockable::TRICK_HAND_STAND);
    case TrickType::PLAY_DEAD:
        return isUnlockableItemEarned(Unlockable::TRICK_PLAY_DEAD);
    default:
        return false; // crawl (6) is never unlocked by an unlockable
    }
}

int SnorvelPlayer::getHighestUnlockedTrick() const
{
    // Tries the unlockable tricks from PLAY_DEAD down to DANCE and returns the first open one;
    // with none earned it falls back to CRAWL.
    for (TrickType::Type trick : {TrickType::PLAY_DEAD, TrickType::HAND_STAND, TrickType::DANCE}) {
        if (isTrickUnlocked(trick)) {
            return trick;
        }
    }
    return TrickType::CRAWL;
}

bool SnorvelPlayer::isDinosaurBone(CollectibleType::Type collectible)
{
    // Collectibles 0-35 come in groups of three: bone, gem, stuffed animal; e.g. 9 is a bone (9 %
    // 3 == 0) and 10 a gem.
    return collectible >= 0 && collectible < 36 && collectible % 3 == 0;
}

bool SnorvelPlayer::isGem(CollectibleType::Type collectible)
{
    return collectible >= 0 && collectible < 36 && collectible % 3 == 1;
}

bool SnorvelPlayer::isStuffedAnimal(CollectibleType::Type collectible)
{
    // Past 35 every valid collectible is a stuffed animal: 37 has 37 % 3 == 1 yet is not a gem,
    // because isGem stops at 36.
    return validCollectible(collectible) && (collectible >= 36 || collectible % 3 == 2);
}

bool SnorvelPlayer::hasCollectible(CollectibleType::Type collectible) const
{
    return validCollectible(collectible) && collectibles[collectible] != 0;
}

// Returns false for a bad or already-held collectible so the caller can tell a new find; a new one
// also becomes the last of its kind and is saved at once.
bool SnorvelPlayer::unlockCollectible(CollectibleType::Type collectible)
{
    if (!validCollectible(collectible) || hasCollectible(collectible)) {
        return false;
    }
    collectibles[collectible] = 1;
    if (isDinosaurBone(collectible)) {
        lastDinosaurBone = collectible;
    } else if (isStuffedAnimal(collectible)) {
        lastStuffedAnimal = collectible;
    } else if (isGem(collectible)) {
        lastGem = collectible;
    }
    savePlayerDataAtOnce();
    return true;
}

bool SnorvelPlayer::hasAllDigspotCollectibles() const
{
    // Skips collectibles 0-2, the three that setUnlockedItemEarned hands out for DINOSAUR_BONE_0,
    // GEM_1 and STUFFED_ANIMAL_2, so only the rest must be dug up.
    return std::all_of(collectibles + 3, collectibles + CollectibleType::COUNT,
                       [](uint8_t found) { return found != 0; });
}

bool SnorvelPlayer::hasAllCollectibles() const
{
    return std::all_of(std::begin(collectibles), std::end(collectibles), [](uint8_t found) { return found != 0; });
}

bool SnorvelPlayer::allDinosaurBonesCollected() const
{
    // Each of the three kind checks walks all collectibles and fails on the first missing one of
    // its kind.
    for (int c = 0; c < CollectibleType::COUNT; ++c) {
        if (isDinosaurBone(static_cast<CollectibleType::Type>(c)) && collectibles[c] == 0) {
            return false;
        }
    }
    return true;
}

bool SnorvelPlayer::allGemsCollected() const
{
    for (int c = 0; c < CollectibleType::COUNT; ++c) {
        if (isGem(static_cast<CollectibleType::Type>(c)) && collectibles[c] == 0) {
            return false;
        }
    }
    return true;
}

bool SnorvelPlayer::allStuffedAnimalsCollected() const
{
    for (int c = 0; c < CollectibleType::COUNT; ++c) {
        if (isStuffedAnimal(static_cast<CollectibleType::Type>(c)) && collectibles[c] == 0) {
            return false;
        }
    }
    return true;
}

void SnorvelPlayer::incrementTrophiesEarned(TrophyType::Type trophy)
{
    // Each trophy count stops at 100; a bad trophy type is ignored here and reads as 0 below.
    if (trophy >= 0 && trophy < TrophyType::COUNT && trophies[trophy] < MAX_TROPHIES) {
        ++trophies[trophy];
    }
}

int SnorvelPlayer::getNumTrophiesEarned(TrophyType::Type trophy) const
{
    return trophy >= 0 && trophy < TrophyType::COUNT ? trophies[trophy] : 0;
}

int SnorvelPlayer::getNPCEnumFromName(const std::string& name)
{
    // Exact, case-sensitive match on the lowercase names; an unknown name gives 10, one past the
    // last friend.
    for (int i = 0; i < 10; ++i) {
        if (name == FRIEND_NAMES[i]) {
            return i;
        }
    }
    return 10;
}

void SnorvelPlayer::setPuppyName(int slot, const std::string& name)
{
    // Names go through FixedText::setCut, the file fields below through setOrRefuse; a bad slot
    // changes nothing.
    if (validSlot(slot)) {
        FixedText::setCut(puppyNames[slot], name);
    }
}

// field points at the per-slot rows of FILE_WIDTH chars, so field[slot] is that slot's fixed
// buffer; the nine setters below differ only in which array they pass.
void SnorvelPlayer::setSlotFile(char (*field)[FILE_WIDTH], int slot, const std::string& text)
{
    if (validSlot(slot)) {
        FixedText::setOrRefuse(field[slot], text);
    }
}

void SnorvelPlayer::setPuppyBreed(int slot, const std::string& breed)
{
    setSlotFile(puppyBreeds, slot, breed);
}

void SnorvelPlayer::setPuppyBody(int slot, const std::string& file)
{
    setSlotFile(puppyBodies, slot, file);
}

void SnorvelPlayer::setPuppyEars(int slot, const std::string& file)
{
    setSlotFile(puppyEars, slot, file);
}

void SnorvelPlayer::setPuppyTail(int slot, const std::string& file)
{
    setSlotFile(puppyTails, slot, file);
}

void SnorvelPlayer::setPuppySkin(int slot, const std::string& file)
{
    setSlotFile(puppySkins, slot, file);
}

void SnorvelPlayer::setPuppyEyes(int slot, const std::string& file)
{
    setSlotFile(puppyEyes, slot, file);
}

void SnorvelPlayer::setPuppyHat(int slot, const std::string& file)
{
    setSlotFile(puppyHats, slot, file);
}

void SnorvelPlayer::setPuppyGlasses(int slot, const std::string& file)
{
    setSlotFile(puppyGlasses, slot, file);
}

void SnorvelPlayer::setPuppyShirt(int slot, const std::string& file)
{
    setSlotFile(puppyShirts, slot, file);
}

void SnorvelPlayer::setPuppySize(int slot, int32_t size)
{
    // Only sizes 0-2 are stored, the values getPlayerPuppy casts straight to Puppy::PuppySize;
    // anything else leaves the old size.
    if (validSlot(slot) && size >= 0 && size <= 2) {
        puppySizes[slot] = size;
    }
}

} // namespace Tolvane
