// The piggy bank and the fridge with their number display, the trophy shelf, the
// collectibles case, the friends' frames and the furniture colours.

#include "CareKit.h"

#include "Dig/CollectiblesCaseWindow.h"
#include "Windows/FriendsListWindow.h"
#include "Windows/TrophyCaseWindow.h"

#include <Tolvane/Scene/DeformingMesh.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Sprite.h>

#include <KavoInputTypes.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tolvane;
using CareTest::CareRun;
using CareTest::shown;

namespace {

const std::string LIMIT = "h_KROM_LimitSfx_6.ogg";
typedef std::vector<std::string> Clips;

// Sends one button event carrying only the given state mask straight into the house's button
// handler. The tests follow press(house, 0x20) by checking that the open pop-up or window has
// gone.
void press(HouseMenu* house, uint32_t mask)
{
    // Value-initialised, so every field except buttonState is zero.
    Quendral::Kavo::tButtonData2 data{};
    data.buttonState = mask;
    house->processButtonEvent(data);
}

// Whether a digit sprite shows the picture of "house/ds_0<d>.png".
bool showsDigit(HouseMenu* house, const SpritePtr& sprite, int d)
{
    // Loads the reference sprite for digit d in the same pixel format. A digit sprite matches it
    // only if both share their first texture and their first eight texture-coordinate values.
    SpritePtr b = house->sceneManager.getSprite("house/ds_0" + std::to_string(d) + ".png", PixelFormat::RGBA4444);
    // A missing sprite or vertex buffer, or a different texture, gives false instead of
    // dereferencing null.
    if (!sprite || !b || sprite->textures[0] != b->textures[0] || !sprite->vertexBuffer || !b->vertexBuffer) {
        return false;
    }
    const tFixed* ta = sprite->vertexBuffer->getTextureCoordinates(0);
    const tFixed* tb = b->vertexBuffer->getTextureCoordinates(0);
    return ta && tb && std::equal(ta, ta + 8, tb);
}

// Compares the local translation exactly with whole-number coordinates. The world position is not
// checked.
bool at(const SpatialPtr& node, int x, int y, int z)
{
    const Vector3<tFixed>& p = node->localTransform.translation;
    return p.x == tFixed(x) && p.y == tFixed(y) && p.z == tFixed(z);
}

// The model file a slot node's mesh was built from ("" for none).
bool holdsModel(const NodePtr& node)
{
    // True only when the node exists, has exactly one child, and that child is a DeformingMesh. An
    // empty slot or a slot holding some other node gives false.
    return node && node->getQuantity() == 1 && typeCast<DeformingMesh>(node->getChild(0).get()) != nullptr;
}

// The name of the model a slot's mesh was built from.
std::string modelOf(const NodePtr& node)
{
    // Returns the child's node name, not a path, which is why the tests compare against short
    // names such as "gem_ruby". It returns an empty string whenever holdsModel fails.
    return holdsModel(node) ? node->getChild(0)->name : "";
}

// Counts only nodes hung directly under sceneRoot. A detached node, or one nested deeper, is out
// of the scene.
bool inScene(HouseMenu* house, const NodePtr& node)
{
    return node && node->parent == house->sceneRoot.get();
}

struct Shelves : CareRun {
    // One puppy unless a test asks for more.
    explicit Shelves(int puppies = 1) : CareRun(puppies) {}
    HouseMenu* open()
    {
        // Silences whatever speech the house starts with, so later s.speech() checks see only
        // clips caused by the test's own touches.
        HouseMenu* h = play();
        h->audioPlayer->stopSpeech();
        return h;
    }
    // The live player record: values set before open() shape what the house builds, values set
    // after it reach only later callbacks.
    SnorvelPlayer& profile() { return run.player(); }
};

} // namespace

// ---- spoken amounts and the number display ----

TEST(HouseNumbers, SpokenAmounts)
{
    // Traced from the cases: 42 speaks the tens clip then the ones clip; 105 speaks hundreds, the
    // joining clip WV2_BN0025, then ones with no clip for the zero tens. -5 reads as 0 and 1200 as
    // 999, so amounts are clamped to 0..999.
    const std::vector<std::pair<int, Clips>> cases = {
        {0, {"WV2_BN0302.ogg"}},
        {7, {"Q7BN_OT_07_2.ogg"}},
        {20, {"Q7BN_OT_20_2.ogg"}},
        {42, {"Q7BN_OT_40_2.ogg", "Q7BN_OT_02_2.ogg"}},
        {100, {"Q7BN_OT_100_2.ogg"}},
        {105, {"Q7BN_OT_100_2.ogg", "WV2_BN0025.ogg", "Q7BN_OT_05_2.ogg"}},
        {999, {"Q7BN_OT_900_2.ogg", "WV2_BN0025.ogg", "Q7BN_OT_90_2.ogg", "Q7BN_OT_09_2.ogg"}},
        {-5, {"WV2_BN0302.ogg"}},
        {1200, {"Q7BN_OT_900_2.ogg", "WV2_BN0025.ogg", "Q7BN_OT_90_2.ogg", "Q7BN_OT_09_2.ogg"}},
    };
    for (const auto& k : cases) {
        // Streaming the amount labels any failure with its input.
        EXPECT_EQ(k.second, HouseMenu::spokenAmount(k.first)) << k.first;
    }
}

TEST(HouseNumbers, DigitsStandByTheirRow)
{
    Shelves s;
    HouseMenu* house = s.open();
    // With false, a one-digit number takes the ones slot at x 196 on the y-205 row.
    house->setNumberText(7, false);
    EXPECT_TRUE(showsDigit(house, house->onesDigit, 7));
    EXPECT_TRUE(at(house->onesDigit, 196, 205, 1));
    EXPECT_FALSE(shown(house->hundredsDigit));
    EXPECT_FALSE(shown(house->tensDigit));
    EXPECT_TRUE(at(house->tensDigit, 0, 205, 1)) << "an unused digit is parked at x 0";

    // With true the row moves to y 210, and two digits stand 12 apart at x 170 and 182.
    house->setNumberText(42, true);
    EXPECT_TRUE(showsDigit(house, house->tensDigit, 4));
    EXPECT_TRUE(showsDigit(house, house->onesDigit, 2));
    EXPECT_TRUE(at(house->tensDigit, 170, 210, 1));
    EXPECT_TRUE(at(house->onesDigit, 182, 210, 1));
    EXPECT_FALSE(shown(house->hundredsDigit));

    // Three digits on the y-205 row stand 12 apart at 184, 196 and 208, so the tens digit takes
    // the x 196 used by a lone ones digit.
    house->setNumberText(305, false);
    EXPECT_TRUE(showsDigit(house, house->hundredsDigit, 3));
    EXPECT_TRUE(showsDigit(house, house->tensDigit, 0));
    EXPECT_TRUE(showsDigit(house, house->onesDigit, 5));
    EXPECT_TRUE(at(house->hundredsDigit, 184, 205, 1));
    EXPECT_TRUE(at(house->tensDigit, 196, 205, 1));
    EXPECT_TRUE(at(house->onesDigit, 208, 205, 1));
    // All three digit sprites hang directly from uiRoot.
    for (const SpritePtr& d : {house->hundredsDigit, house->tensDigit, house->onesDigit}) {
        EXPECT_EQ(house->uiRoot.get(), d->parent);
    }
}

// ---- piggy bank ----

TEST(HousePiggyBank, FirstTouchOfASaveThenFewCoinsThenEnough)
{
    Shelves s;
    s.profile().money = 0;
    s.profile().tutorialsDone[Tutorials::PIGGY_BANK] = 0;
    HouseMenu* house = s.open();
    // First touch with no coins and the piggy-bank tutorial not done: after the amount clip, the
    // sentence carries the extra clips WV2_BN1537 and WV2_BN1346, each after a half-second pause,
    // and the tutorial flag is set.
    s.touch(&HouseMenu::piggyBankCallback, s.propButton(1));
    EXPECT_EQ((Clips{"WV2_BN0032.ogg", "WV2_BN0302.ogg", "WV2_BN0042.ogg", "half_second_silence.ogg",
                     "WV2_BN1537.ogg", "half_second_silence.ogg", "WV2_BN1346.ogg"}),
              s.speech());
    EXPECT_EQ(1, s.profile().tutorialsDone[Tutorials::PIGGY_BANK]);
    EXPECT_TRUE(shown(house->coinsWindow));
    EXPECT_TRUE(house->anyBoxOpen());
    EXPECT_TRUE(showsDigit(house, house->onesDigit, 0));
    // The pop-up goes when the sentence completes.
    ASSERT_TRUE(s.run.runUntil([house] { return !shown(house->coinsWindow); }, 30000));
    // Closing the pop-up hides the digits with it.
    EXPECT_FALSE(shown(house->onesDigit));

    s.profile().money = 1;
    s.touch(&HouseMenu::piggyBankCallback, s.propButton(1));
    // With one coin and the tutorial done, WV2_BN0044 replaces WV2_BN0042 and only WV2_BN1346
    // follows.
    EXPECT_EQ((Clips{"WV2_BN0032.ogg", "Q7BN_OT_01_2.ogg", "WV2_BN0044.ogg", "half_second_silence.ogg",
                     "WV2_BN1346.ogg"}),
              s.speech());
    house->audioPlayer->stopSpeech();
    // Closes the still-open coins pop-up; without this the next touch would be refused, as the
    // next test shows.
    press(house, 0x20);

    s.profile().money = 5;
    s.touch(&HouseMenu::piggyBankCallback, s.propButton(1));
    // With five coins the sentence ends straight after WV2_BN0042.
    EXPECT_EQ((Clips{"WV2_BN0032.ogg", "Q7BN_OT_05_2.ogg", "WV2_BN0042.ogg"}), s.speech());
}

TEST(HousePiggyBank, AStoppedSentenceKeepsThePopUpUntilClose)
{
    Shelves s;
    s.profile().money = 305;
    HouseMenu* house = s.open();
    s.touch(&HouseMenu::piggyBankCallback, s.propButton(1));
    // Unlike the fridge, stopping the piggy-bank sentence leaves the pop-up and its digits up.
    house->audioPlayer->stopSpeech();
    s.run.frame();
    EXPECT_TRUE(shown(house->coinsWindow));
    EXPECT_TRUE(shown(house->onesDigit));
    // Captures the current effect id, so the check below sees a newly played effect rather than a
    // leftover one.
    const uint32_t before = house->audioPlayer->getSfxId();
    s.touch(&HouseMenu::fridgeCallback, s.propButton(13));
    EXPECT_NE(before, house->audioPlayer->getSfxId());
    EXPECT_EQ(LIMIT, s.sfx()) << "every spot refuses while it is open";
    EXPECT_FALSE(shown(house->pointsWindow));
    press(house, 0x20);
    EXPECT_FALSE(shown(house->coinsWindow));
    EXPECT_FALSE(shown(house->hundredsDigit));
    EXPECT_FALSE(shown(house->tensDigit));
    EXPECT_FALSE(shown(house->onesDigit));
}

TEST(HousePiggyBank, CoinsOutsideTheRangeAreShownClamped)
{
    for (int32_t money : {-5, 1200}) {
        Shelves s;
        s.profile().money = money;
        // With the tutorial done, index 1 of the speech is the amount's first clip, after the
        // opening clip at index 0.
        s.profile().tutorialsDone[Tutorials::PIGGY_BANK] = 1;
        HouseMenu* house = s.open();
        s.profile().money = money; // as a save could hold it
        s.touch(&HouseMenu::piggyBankCallback, s.propButton(1));
        // -5 shows a single 0; 1200 shows three nines, matching the clamped spoken amount.
        if (money < 0) {
            EXPECT_TRUE(showsDigit(house, house->onesDigit, 0));
            EXPECT_EQ("WV2_BN0302.ogg", s.speech().at(1));
        } else {
            EXPECT_TRUE(showsDigit(house, house->hundredsDigit, 9));
            EXPECT_TRUE(showsDigit(house, house->tensDigit, 9));
            EXPECT_TRUE(showsDigit(house, house->onesDigit, 9));
            EXPECT_EQ("Q7BN_OT_900_2.ogg", s.speech().at(1));
        }
    }
}

// ---- fridge ----

TEST(HouseFridge, PointsSentenceClosesWhenStoppedAndOnlyStepEighteenOfTheTutorial)
{
    Shelves s;
    s.profile().puppyPoints = 42;
    HouseMenu* house = s.open();
    s.touch(&HouseMenu::fridgeCallback, s.propButton(13));
    EXPECT_EQ((Clips{"WV2_BN0032.ogg", "Q7BN_OT_40_2.ogg", "Q7BN_OT_02_2.ogg", "WV2_BN0505.ogg"}), s.speech());
    EXPECT_TRUE(shown(house->pointsWindow));
    // The fridge lays out its digits on the y-210 row seen with setNumberText(42, true).
    EXPECT_TRUE(at(house->tensDigit, 170, 210, 1));
    house->audioPlayer->stopSpeech();
    s.run.frame();
    EXPECT_FALSE(shown(house->pointsWindow)) << "a stopped points sentence closes at once";
    EXPECT_FALSE(shown(house->onesDigit));

    // Mode 0 with a tutorial step: the fridge accepts only at step 18 and plays the select sound;
    // step 17 gets the refusal.
    house->mode = 0;
    for (int step : {17, 18}) {
        house->tutorialStep = step;
        const uint32_t before = house->audioPlayer->getSfxId();
        s.touch(&HouseMenu::fridgeCallback, s.propButton(13));
        EXPECT_NE(before, house->audioPlayer->getSfxId());
        EXPECT_EQ(step == 18 ? "h_SX_SelectSfx_6.ogg" : LIMIT, s.sfx()) << step;
        EXPECT_EQ(step == 18, shown(house->pointsWindow)) << step;
    }
    s.touch(&HouseMenu::piggyBankCallback, s.propButton(1));
    EXPECT_EQ(LIMIT, s.sfx()) << "the piggy bank always refuses in the tutorial";

    // In the tutorial the end of the points sentence leads to the tutorial's line.
    s.profile().tutorialsDone[Tutorials::HOUSE_TUTORIAL] = 0;
    // The points window opened at step 18 is still up, so stopping its speech takes the
    // end-of-sentence path.
    house->audioPlayer->stopSpeech();
    s.run.frame();
    EXPECT_FALSE(shown(house->pointsWindow));
    EXPECT_EQ((Clips{"half_second_silence.ogg", "WV2_BN1499.ogg"}), s.speech());
}

// ---- trophies ----

TEST(HouseTrophies, ShelfPlacesByKindUpToNine)
{
    struct Case {
        // Counts of trophies of each of the three kinds.
        int first, second, third;
        std::string places; // per place: 1, 2, 3 or . for empty
    };
    // Places fill from 0 in kind order, up to nine. {2,1,4} gives "1123333..". {12,3,3} fills all
    // nine with the first kind. Ten of the third kind give nine. No trophies sets noTrophies to 1.
    const Case cases[] = {{2, 1, 4, "1123333.."}, {12, 3, 3, "111111111"}, {0, 0, 10, "333333333"},
                          {0, 0, 0, "........."}};
    for (const Case& k : cases) {
        Shelves s;
        s.profile().trophies[0] = k.first;
        s.profile().trophies[1] = k.second;
        s.profile().trophies[2] = k.third;
        HouseMenu* house = s.open();
        EXPECT_EQ(k.places == "........." ? 1 : 0, house->noTrophies);
        for (int place = 0; place < 9; ++place) {
            const bool filled = k.places[place] != '.';
            EXPECT_EQ(filled, holdsModel(house->trophyModels[place])) << k.places << " " << place;
            EXPECT_EQ(filled, inScene(house, house->trophyModels[place])) << k.places << " " << place;
            if (filled) {
                // Each filled place sits at the static position for its index.
                EXPECT_EQ(house->trophyModels[place]->localTransform.translation, HouseMenu::_trophyPositions[place]);
                // The kind digit 1..3 picks the expected model name through places[place] - '1'.
                const char* keys[3] = {"trophy_1-3", "trophy_2-1", "trophy_3-4"};
                EXPECT_EQ(keys[k.places[place] - '1'], modelOf(house->trophyModels[place])) << place;
            }
        }
    }
}

// ---- collectibles, frames, furniture ----

TEST(HouseCollectibles, ModelNamesAndOutOfRangeFindsCountAsNone)
{
    // collectibleModel(kind, index, flag): with the flag true it gives dino_full for any index,
    // even -1. Out-of-range indexes give an empty string.
    EXPECT_EQ("varrow/collectables/collectables_teddy.VR2", HouseMenu::collectibleModel(0, 5, false));
    EXPECT_EQ("varrow/collectables/collectables_gem_ruby.VR2", HouseMenu::collectibleModel(1, 7, false));
    EXPECT_EQ("varrow/collectables/collectables_dino_skull.VR2", HouseMenu::collectibleModel(2, 0, false));
    EXPECT_EQ("varrow/collectables/collectables_dino_full.VR2", HouseMenu::collectibleModel(2, 3, true));
    EXPECT_EQ("varrow/collectables/collectables_dino_full.VR2", HouseMenu::collectibleModel(2, -1, true));
    for (int32_t bad : {-1, 40, -7, 1000}) {
        EXPECT_EQ("", HouseMenu::collectibleModel(0, bad, false)) << bad;
    }
}

TEST(HouseCollectibles, NoneGemOnlyAndAllBones)
{
    {
        Shelves s;
        HouseMenu* house = s.open();
        // With nothing collected, noCollectibles is 1 and no slot is attached.
        EXPECT_EQ(1, house->noCollectibles);
        for (const NodePtr& slot : house->collectibleModels) {
            EXPECT_FALSE(inScene(house, slot));
        }
    }
    {
        Shelves s;
        // Gem 7 puts only slot 1 in the scene, with the model collectibleModel(1, 7, false) names.
        s.profile().lastGem = 7;
        HouseMenu* house = s.open();
        EXPECT_EQ(0, house->noCollectibles);
        EXPECT_FALSE(inScene(house, house->collectibleModels[0]));
        EXPECT_TRUE(inScene(house, house->collectibleModels[1]));
        EXPECT_EQ("gem_ruby", modelOf(house->collectibleModels[1]));
        EXPECT_TRUE(at(house->collectibleModels[1], 96, 156, 41));
        EXPECT_FALSE(inScene(house, house->collectibleModels[2]));
    }
    {
        Shelves s;
        // Unlocks every third type from 0 to 33, twelve in all. The ASSERT confirms the profile
        // counts this as every bone, so slot 2 shows the full skeleton at (80, 145, 12).
        for (int bone = 0; bone < 36; bone += 3) {
            s.profile().unlockCollectible(static_cast<CollectibleType::Type>(bone));
        }
        s.profile().lastDinosaurBone = 9;
        ASSERT_TRUE(s.profile().allDinosaurBonesCollected());
        HouseMenu* house = s.open();
        EXPECT_EQ(0, house->noCollectibles);
        EXPECT_EQ("dino_full", modelOf(house->collectibleModels[2])) << "whatever the last bone";
        EXPECT_TRUE(at(house->collectibleModels[2], 80, 145, 12));
    }
}

TEST(HouseFrames, PortraitOnlyForFriendsMade)
{
    // Friendship 40 gives a portrait and 0 gives the friends model. The file number is index + 1
    // padded to two digits, so index 2 gives "03" and index 9 gives "10".
    EXPECT_EQ("varrow/house_map/portrait_03.VR2", HouseMenu::frameModel(2, 40));
    EXPECT_EQ("varrow/house_map/friends_10.VR2", HouseMenu::frameModel(9, 0));
    for (bool friendThree : {true, false}) {
        Shelves s;
        // Clears every friendship, so only friend index 2 can turn its frame into a portrait.
        std::fill(std::begin(s.profile().friendship), std::end(s.profile().friendship), 0);
        s.profile().friendship[2] = friendThree ? 40 : 0;
        HouseMenu* house = s.open();
        EXPECT_EQ(friendThree ? 0 : 1, house->noPortraits);
        for (int i = 0; i < 10; ++i) {
            // All ten frames are in the scene either way; only the model changes.
            EXPECT_TRUE(inScene(house, house->pictureFrames[i]));
            const std::string number = i == 9 ? "10" : "0" + std::to_string(i + 1);
            EXPECT_EQ((i == 2 && friendThree ? "portrait_" : "friends_") + number, modelOf(house->pictureFrames[i]));
        }
    }
}

TEST(HouseFurniture, SwitchesChooseTheColours)
{
    EXPECT_EQ("varrow/house_map/star_carpet_red.VR2", HouseMenu::furnitureModel(0, 0));
    EXPECT_EQ("varrow/house_map/couch_red.VR2", HouseMenu::furnitureModel(1, 1));
    EXPECT_EQ("varrow/house_map/curtain_blue.VR2", HouseMenu::furnitureModel(2, 2));
    // The couch's switch value 0 gives purple and 1 gives red.
    EXPECT_EQ("varrow/house_map/couch_purple.VR2", HouseMenu::furnitureModel(1, 0));
    Shelves s;
    // Switches 8, 11 and 12 pick the carpet, couch and curtain colours, as the three nodes checked
    // below match furnitureModel(0,0), (1,1) and (2,2).
    s.profile().microDownloadSwitches[8] = 0;
    s.profile().microDownloadSwitches[11] = 1;
    s.profile().microDownloadSwitches[12] = 2;
    HouseMenu* house = s.open();
    ASSERT_EQ(3u, house->micromodNodes.size());
    EXPECT_EQ("star_carpet_red", modelOf(house->micromodNodes[0]));
    EXPECT_EQ("couch_red", modelOf(house->micromodNodes[1]));
    EXPECT_EQ("curtain_blue", modelOf(house->micromodNodes[2]));
    for (const NodePtr& node : house->micromodNodes) {
        EXPECT_TRUE(shown(node));
    }
}

// ---- the windows ----

TEST(HouseShelfWindows, EachOpensInPlayAndEveryPropRefusesOtherwise)
{
    Shelves s;
    HouseMenu* house = s.open();
    typedef void (HouseMenu::*Handler)(const UIEventArgs&);
    // Handlers are paired by index with the prop buttons in props.
    const Handler handlers[5] = {&HouseMenu::trophyCallback, &HouseMenu::collectibleCallback,
                                 &HouseMenu::portraitCallback, &HouseMenu::piggyBankCallback,
                                 &HouseMenu::fridgeCallback};
    const int props[5] = {9, 10, 11, 1, 13};
    // In modes 0, 1, 9 and 12 with no tutorial step, every prop plays the refusal sound and no box
    // opens.
    for (int mode : {0, 1, 9, 12}) {
        house->mode = mode;
        house->tutorialStep = 0;
        for (int i = 0; i < 5; ++i) {
            const uint32_t before = house->audioPlayer->getSfxId();
            s.touch(handlers[i], s.propButton(props[i]));
            EXPECT_NE(before, house->audioPlayer->getSfxId());
            EXPECT_EQ(LIMIT, s.sfx()) << mode << " " << i;
            EXPECT_FALSE(house->anyBoxOpen());
        }
    }
    // Mode 7 is the one mode here in which a touch opens a box.
    house->mode = 7;
    s.touch(&HouseMenu::trophyCallback, s.propButton(9));
    EXPECT_EQ("h_SX_SelectSfx_6.ogg", s.sfx());
    EXPECT_TRUE(house->trophyCaseWindow->isVisible());
    // While the trophy case is open, every handler refuses, the trophy handler included.
    for (int i = 0; i < 5; ++i) {
        s.touch(handlers[i], s.propButton(props[i]));
        EXPECT_EQ(LIMIT, s.sfx()) << "a box is open: " << i;
    }
    press(house, 0x20);
    EXPECT_FALSE(house->trophyCaseWindow->isVisible());

    s.touch(&HouseMenu::collectibleCallback, s.propButton(10));
    EXPECT_TRUE(house->collectiblesCaseWindow->isVisible());
    press(house, 0x20);
    EXPECT_FALSE(house->collectiblesCaseWindow->isVisible());
    // Closing the collectibles case marks its tutorial done.
    EXPECT_EQ(1, s.profile().tutorialsDone[Tutorials::COLLECTIBLES_CASE]);

    s.touch(&HouseMenu::portraitCallback, s.propButton(12));
    EXPECT_TRUE(house->friendsListWindow->isVisible());
    press(house, 0x20);
    EXPECT_FALSE(house->friendsListWindow->isVisible());
    // Opening and closing the windows leaves the mode unchanged.
    EXPECT_EQ(7, house->mode);
}
