// Owned items, tricks, collectibles, trophies, friends and the slot setters.

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "TempPlayerData.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tolvane;

namespace {

// Casts a raw number to the enum so the tests can also pass ids past the named values, such as -1
// and 40 below.
CollectibleType::Type collectible(int id)
{
    return static_cast<CollectibleType::Type>(id);
}

// Same cast for trick ids; trick(10) and trick(-1) stand for ids outside the ten-entry learned
// table.
TrickType::Type trick(int id)
{
    return static_cast<TrickType::Type>(id);
}

// Encodes the whole profile into a buffer of PlayerDataRecord::SIZE bytes, so comparing two images
// shows whether any encoded field changed, whatever the record's layout.
std::vector<uint8_t> image(const SnorvelPlayer& player)
{
    std::vector<uint8_t> bytes(PlayerDataRecord::SIZE);
    player.encodePlayerData(bytes.data());
    return bytes;
}

} // namespace

// Categories 1 to 4 each hold 32 ownership flags, so the loop scans 128 of them and a new profile
// owns 12. Category 5 counts food bags instead of flags: ownsItem there reads false at 0 bags and
// true at 1.
TEST(Items, OwnedFlagsAndFoodBags)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    // The twelve items of a new profile.
    int owned = 0;
    for (int category = 1; category <= 4; ++category) {
        for (int item = 0; item < 32; ++item) {
            owned += player->ownsItem(category, item) ? 1 : 0;
        }
    }
    EXPECT_EQ(owned, 12);
    EXPECT_TRUE(player->ownsItem(1, 17));
    EXPECT_TRUE(player->ownsItem(4, 10));

    player->setOwnsItem(2, 7, false); // never given back: owned all the same
    EXPECT_TRUE(player->ownsItem(2, 7));
    // Traced: one removal at 0 bags leaves 0, then two additions and one removal leave 1.
    player->setOwnsItem(5, 3, false);
    EXPECT_EQ(player->getNumFoodBags(3), 0);
    EXPECT_FALSE(player->ownsItem(5, 3));
    player->setOwnsItem(5, 3, true);
    player->setOwnsItem(5, 3, true);
    player->setOwnsItem(5, 3, false);
    EXPECT_EQ(player->getNumFoodBags(3), 1);
    EXPECT_TRUE(player->ownsItem(5, 3));
    // 255 is the top of a byte, so one more addition must leave the count at 255 rather than wrap
    // it to 0.
    player->foodBags[4] = 255;
    player->setOwnsItem(5, 4, true);
    EXPECT_EQ(player->getNumFoodBags(4), 255);

    // Money is raised first so the reset to 20 is visible. initStoreData clears (2, 7), which a
    // new profile owns, and it clears the food bag, while (3, 5) stays owned, so a reset store
    // differs from a new profile.
    player->money = 500;
    player->initStoreData();
    EXPECT_EQ(player->money, 20);
    EXPECT_FALSE(player->ownsItem(2, 7));
    EXPECT_FALSE(player->ownsItem(5, 3));
    EXPECT_TRUE(player->ownsItem(3, 5));
}

// Each listed store item reads locked until its Unlockable is earned; SHIRT_ITEMS_16_17 opens two
// items at once.
TEST(Items, ItemsLockedUntilTheirUnlockable)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    struct Case {
        StoreItemCategory::StoreItemCategoryType category;
        int item;
        Unlockable::Type unlockable;
    } cases[] = {
        {StoreItemCategory::GLASSES, 1, Unlockable::GLASSES_ITEM_1},
        {StoreItemCategory::TOYS, 16, Unlockable::TOY_ITEM_16},
        {StoreItemCategory::HATS, 12, Unlockable::HAT_ITEM_12},
        {StoreItemCategory::SHIRTS, 1, Unlockable::SHIRT_ITEM_1},
        {StoreItemCategory::SHIRTS, 16, Unlockable::SHIRT_ITEMS_16_17},
        {StoreItemCategory::SHIRTS, 17, Unlockable::SHIRT_ITEMS_16_17},
    };
    // The locked pass covers every case before anything is earned, because the second loop earns
    // cumulatively and would let one earned unlockable hide a missing lock on a later case.
    for (const Case& c : cases) {
        EXPECT_FALSE(player->isStoreItemUnlocked(c.category, c.item)) << c.category << " " << c.item;
    }
    for (const Case& c : cases) {
        player->setUnlockedItemEarned(c.unlockable, true);
        EXPECT_TRUE(player->isStoreItemUnlocked(c.category, c.item)) << c.category << " " << c.item;
    }
    // Items with no entry in the table, such as glasses 2 and food 1, read unlocked; category 6
    // and item 32 lie past the ranges and read locked.
    EXPECT_TRUE(player->isStoreItemUnlocked(StoreItemCategory::GLASSES, 2));
    EXPECT_TRUE(player->isStoreItemUnlocked(StoreItemCategory::FOOD, 1));
    EXPECT_FALSE(player->isStoreItemUnlocked(static_cast<StoreItemCategory::StoreItemCategoryType>(6), 1));
    EXPECT_FALSE(player->isStoreItemUnlocked(StoreItemCategory::TOYS, 32));
}

// getLastTrickLearned returns the highest learned id, not a count: after learning 1, 2, 3, 4 and 7
// it is 7, where a count would be 5.
TEST(Tricks, LearnedAndUnlocked)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    EXPECT_EQ(player->getLastTrickLearned(), 0);
    for (int t : {1, 2, 3, 4, 7}) {
        player->setTrickLearned(trick(t));
    }
    EXPECT_EQ(player->getLastTrickLearned(), 7);
    EXPECT_TRUE(player->isTrickLearned(TrickType::DANCE));
    EXPECT_FALSE(player->isTrickLearned(TrickType::BOW));
    // With all ten entries of tricksLearned cleared the answer is -1, so the 0 of a new profile
    // means trick 0 is already learned there.
    player->tricksLearned[0] = 0;
    std::fill(player->tricksLearned, player->tricksLearned + 10, 0);
    EXPECT_EQ(player->getLastTrickLearned(), -1);

    // Learning and unlocking are kept apart: DANCE was learned above yet still reads locked.
    EXPECT_TRUE(player->isTrickUnlocked(TrickType::BOW));
    EXPECT_FALSE(player->isTrickUnlocked(TrickType::CRAWL));
    EXPECT_FALSE(player->isTrickUnlocked(TrickType::DANCE));
    // The base highest unlocked trick is 6. Earning TRICK_PLAY_DEAD lifts it to 9, and with that
    // one taken back, TRICK_HAND_STAND alone gives 8, so the value follows the unlockables held
    // now.
    EXPECT_EQ(player->getHighestUnlockedTrick(), 6);
    player->setUnlockedItemEarned(Unlockable::TRICK_PLAY_DEAD, true);
    EXPECT_EQ(player->getHighestUnlockedTrick(), 9);
    EXPECT_FALSE(player->isTrickUnlocked(TrickType::DANCE));
    player->setUnlockedItemEarned(Unlockable::TRICK_PLAY_DEAD, false);
    player->setUnlockedItemEarned(Unlockable::TRICK_HAND_STAND, true);
    EXPECT_EQ(player->getHighestUnlockedTrick(), 8);
    EXPECT_FALSE(player->isTrickUnlocked(trick(10)));
}

// Ids 0 and 33 are bones, 1 and 34 are gems, 35 to 39 are stuffed animals, and 40 and -1 are none
// of these.
TEST(Collectibles, KindsFindsAndTheImmediateSave)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    struct Kind {
        int id;
        bool bone, gem, animal;
    } kinds[] = {{0, true, false, false},  {33, true, false, false},  {1, false, true, false},
                 {34, false, true, false}, {35, false, false, true},  {36, false, false, true},
                 {39, false, false, true}, {40, false, false, false}, {-1, false, false, false}};
    for (const Kind& k : kinds) {
        EXPECT_EQ(SnorvelPlayer::isDinosaurBone(collectible(k.id)), k.bone) << k.id;
        EXPECT_EQ(SnorvelPlayer::isGem(collectible(k.id)), k.gem) << k.id;
        EXPECT_EQ(SnorvelPlayer::isStuffedAnimal(collectible(k.id)), k.animal) << k.id;
    }

    // A new find returns true and is written to data.bin at once, with no separate save call; the
    // file's byte for id 37 then reads 1.
    EXPECT_TRUE(player->unlockCollectible(collectible(37)));
    EXPECT_EQ(player->lastStuffedAnimal, 37);
    EXPECT_EQ(folder.read("data.bin")[3798 + 37], 1);
    EXPECT_EQ(folder.files(), std::vector<std::string>{"data.bin"});
    // With the file removed, a second find of 37 returns false and writes nothing, so only new
    // finds save.
    folder.remove("data.bin");
    EXPECT_FALSE(player->unlockCollectible(collectible(37)));
    EXPECT_TRUE(folder.files().empty());
    EXPECT_TRUE(player->unlockCollectible(collectible(9)));
    EXPECT_TRUE(player->unlockCollectible(collectible(10)));
    // Each kind keeps its own latest find: bone 9 and gem 10 leave the stuffed animal at 37.
    EXPECT_EQ(player->lastDinosaurBone, 9);
    EXPECT_EQ(player->lastGem, 10);
    EXPECT_EQ(player->lastStuffedAnimal, 37);

    // Finding 3 to 39 completes the digspot set while ids 0, 1 and 2 are still missing. Each of
    // those three is the last of its kind, so the three completion checks flip one at a time.
    for (int c = 3; c < 40; ++c) {
        player->unlockCollectible(collectible(c));
    }
    EXPECT_TRUE(player->hasAllDigspotCollectibles());
    EXPECT_FALSE(player->hasAllCollectibles());
    EXPECT_FALSE(player->allDinosaurBonesCollected());
    EXPECT_FALSE(player->allGemsCollected());
    EXPECT_FALSE(player->allStuffedAnimalsCollected());
    player->unlockCollectible(collectible(0));
    player->unlockCollectible(collectible(1));
    EXPECT_TRUE(player->allDinosaurBonesCollected());
    EXPECT_TRUE(player->allGemsCollected());
    EXPECT_FALSE(player->allStuffedAnimalsCollected());
    player->unlockCollectible(collectible(2));
    EXPECT_TRUE(player->allStuffedAnimalsCollected());
    EXPECT_TRUE(player->hasAllCollectibles());
}

// Adding a trophy raises its count by one, but a count already at 100 does not go up.
TEST(TrophiesAndFriends, CountsAndNames)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    player->incrementTrophiesEarned(TrophyType::SECOND_PLACE);
    EXPECT_EQ(player->getNumTrophiesEarned(TrophyType::SECOND_PLACE), 1);
    player->trophies[0] = 100;
    player->incrementTrophiesEarned(TrophyType::FIRST_PLACE);
    EXPECT_EQ(player->getNumTrophiesEarned(TrophyType::FIRST_PLACE), 100);

    struct Friend {
        const char* name;
        int index;
    } friends[] = {{"cupcake", 0},  {"ginger", 1},  {"zoe", 2},   {"sadie", 3}, {"mona", 4},
                   {"max", 5},      {"charlie", 6}, {"lucky", 7}, {"sam", 8},   {"buddy", 9},
                   {"Cupcake", 10}, {"buddy ", 10}, {"", 10}};
    // Names match only exactly: a capitalised, space-padded or empty name gives 10, one past the
    // last listed index.
    for (const Friend& f : friends) {
        EXPECT_EQ(SnorvelPlayer::getNPCEnumFromName(f.name), f.index) << f.name;
    }
}

// Names are cut to 15 characters, as "A very long pup" shows. Shirt text that is too long is
// refused whole, and the field keeps its old text.
TEST(PuppySlots, SettersAreBounded)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    player->setPuppyName(1, "Biscuit");
    player->setPuppyBreed(1, "beagle");
    player->setPuppyHat(1, "varrow/hats/cap.VR2");
    player->setPuppySize(1, 2);
    EXPECT_EQ(FixedText::get(player->puppyNames[1]), "Biscuit");
    EXPECT_EQ(FixedText::get(player->puppyBreeds[1]), "beagle");
    EXPECT_EQ(FixedText::get(player->puppyHats[1]), "varrow/hats/cap.VR2");
    EXPECT_EQ(player->puppySizes[1], 2);

    player->setPuppyName(1, "A very long puppy name");
    EXPECT_EQ(FixedText::get(player->puppyNames[1]), "A very long pup");
    player->setPuppyShirt(1, std::string(128, 's')); // refused: the field keeps its text
    player->setPuppyShirt(1, "shirts/red.png");
    player->setPuppyShirt(1, std::string(200, 's'));
    // A 200-character shirt refused after a stored one shows that the refusal keeps the text
    // rather than clearing it.
    EXPECT_EQ(FixedText::get(player->puppyShirts[1]), "shirts/red.png");
    // An empty string is stored as empty, and "+++" is kept as written.
    player->setPuppyHat(1, "");
    EXPECT_EQ(FixedText::get(player->puppyHats[1]), "");
    player->setPuppyName(1, "+++");
    EXPECT_EQ(FixedText::get(player->puppyNames[1]), "+++");

    // The other setters reach their own fields.
    player->setPuppyBody(2, "b");
    player->setPuppyEars(2, "e");
    player->setPuppyTail(2, "t");
    player->setPuppySkin(2, "s");
    player->setPuppyEyes(2, "y");
    player->setPuppyGlasses(2, "g");
    // Joining the six fields into "betsyg" shows in one check that each setter wrote its own field
    // of slot 2.
    EXPECT_EQ(FixedText::get(player->puppyBodies[2]) + FixedText::get(player->puppyEars[2]) +
                  FixedText::get(player->puppyTails[2]) + FixedText::get(player->puppySkins[2]) +
                  FixedText::get(player->puppyEyes[2]) + FixedText::get(player->puppyGlasses[2]),
              "betsyg");
}

// Every call below passes an id just past an end of its range. Afterwards the encoded image, the
// 37 badges (compared on their own) and the empty folder must all be as they were.
TEST(OutOfRange, IdsOutOfRangeChangeNothingAndReadAsNothing)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    std::vector<uint8_t> before = image(*player);
    std::vector<uint8_t> badgesBefore(player->badges, player->badges + 37);

    player->setOwnsItem(0, 1, true);
    player->setOwnsItem(6, 1, true);
    player->setOwnsItem(1, 32, true);
    player->setOwnsItem(5, -1, true);
    player->setTrickLearned(trick(10));
    player->setTrickLearned(trick(-1));
    EXPECT_FALSE(player->unlockCollectible(collectible(40)));
    EXPECT_FALSE(player->unlockCollectible(collectible(-1)));
    player->incrementTrophiesEarned(static_cast<TrophyType::Type>(3));
    player->setUnlockedItemEarned(static_cast<Unlockable::Type>(15), true);
    EXPECT_FALSE(player->unlockBadge(static_cast<BadgeName::Type>(37)));
    EXPECT_FALSE(player->unlockAchievement(static_cast<AchievementName::Type>(-1)));
    for (int slot : {-1, 3}) {
        player->setPuppyName(slot, "x");
        player->setPuppyBody(slot, "x");
        player->setPuppyShirt(slot, "x");
        player->setPuppySize(slot, 0);
    }
    // Size 2 was taken for slot 1 above, while 3 and -1 are refused here.
    player->setPuppySize(0, 3);
    player->setPuppySize(0, -1);

    EXPECT_EQ(image(*player), before);
    EXPECT_EQ(std::vector<uint8_t>(player->badges, player->badges + 37), badgesBefore);
    EXPECT_TRUE(folder.files().empty());

    // Reads past the ranges give false or 0.
    EXPECT_FALSE(player->ownsItem(0, 0));
    EXPECT_FALSE(player->ownsItem(1, 32));
    EXPECT_EQ(player->getNumFoodBags(32), 0);
    EXPECT_FALSE(player->isTrickLearned(trick(10)));
    EXPECT_FALSE(player->hasCollectible(collectible(40)));
    EXPECT_EQ(player->getNumTrophiesEarned(static_cast<TrophyType::Type>(3)), 0);
    EXPECT_FALSE(player->isUnlockableItemEarned(static_cast<Unlockable::Type>(15)));
    EXPECT_FALSE(player->hasAchievement(static_cast<AchievementName::Type>(6)));
}
