// The play loop's once-per-save prompts and the rewards paid on returning from the
// bath or the closet.

#include "CareKit.h"

#include "Behaviour/PuppyNeedsController.h"
#include "Progress/BadgeName.h"
#include "Progress/Tutorials.h"

#include <Tolvane/Scene/Billboard.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using CareTest::CareRun;
using CareTest::shown;

namespace {

// Prompts in free play with the purchase statics cleared around each test.
class HousePrompts : public ::testing::Test {
protected:
    // The statics are cleared before play so begin sees no purchase flags left by an earlier test.
    // The three no* fields switch off the portrait, trophy and collectibles prompts unless a test
    // sets them back to 0.
    HousePrompts() : c(1)
    {
        clearStatics();
        house = c.play();
        c.contentPuppies();
        house->noPortraits = 1;
        house->noTrophies = 1;
        house->noCollectibles = 1;
    }
    // These are static members of HouseMenu, so without clearing them here they would carry into
    // the next test.
    ~HousePrompts() override { clearStatics(); }
    static void clearStatics() { HouseMenu::new_clothes = HouseMenu::new_toy = HouseMenu::new_food = 0; }

    uint8_t& flag(int32_t which) { return c.run.player().tutorialsDone[which]; }
    void view(float x) { house->viewCentre.x = tFixed(x); }
    // One prompt check after the speech ended; the clips it started (empty: none).
    std::vector<std::string> check()
    {
        // Stopping the speech first is needed because prompts are only checked in silence (see
        // OnlyInFreePlayAndInSilence). An unchanged speech id then means no prompt started.
        house->audioPlayer->stopSpeech();
        const uint32_t before = house->audioPlayer->getSpeechId();
        house->updatePrompts();
        return house->audioPlayer->getSpeechId() == before ? std::vector<std::string>() : c.speech();
    }
    bool sparkleAt(int x, int y, int z) const
    {
        // Compares whole 16.16 units, so the sparkle must sit exactly on an integer position and
        // also be shown.
        const Vector3<tFixed> p = house->hintSparkle->localTransform.translation;
        return shown(house->hintSparkle) && p.x.raw() == x * 65536 && p.y.raw() == y * 65536 && p.z.raw() == z * 65536;
    }

    CareRun c;
    HouseMenu* house = nullptr;
};

} // namespace

TEST_F(HousePrompts, TheLeftEndPromptBlocksEveryLaterOne)
{
    house->noCollectibles = 0;
    HouseMenu::new_clothes = 1;
    HouseMenu::new_food = 1;
    // At each of these views the left-end prompt is not due, and it blocks the later prompts even
    // though clothes, food and collectibles are waiting. All flags therefore stay 0.
    for (float x : {0.0f, -50.0f, 400.0f, -400.0f}) {
        view(x);
        EXPECT_TRUE(check().empty()) << x;
    }
    for (int32_t f = Tutorials::LEFT_END_PROMPT; f <= Tutorials::NEW_FOOD_PROMPT; ++f) {
        EXPECT_EQ(0, flag(f));
    }
    // The prompt window is the open interval of ±100 around the centre. At -400, -500 sits exactly
    // on the edge and is out; at -400.7 it is 99.3 away and in.
    view(-400.7f); // the left clamp: -500 lies inside its window
    EXPECT_EQ(std::vector<std::string>{"WV2_BN1530.ogg"}, check());
    EXPECT_TRUE(sparkleAt(-505, 140, 30));
    EXPECT_EQ(1, flag(Tutorials::LEFT_END_PROMPT));
}

TEST_F(HousePrompts, InOrderOnlyTheFirstOneWaitingIsConsidered)
{
    flag(Tutorials::LEFT_END_PROMPT) = 1;
    house->noCollectibles = 0;
    HouseMenu::new_clothes = 1;
    // The window at 0 is (-100, 100). The collectibles prompt comes first in order and plays its
    // two clips. The clothes flag is still 0 because only that first prompt was considered.
    view(0); // both 85 and -50 lie in view
    EXPECT_EQ((std::vector<std::string>{"WV2_BN1533.ogg", "WV2_BN1343.ogg"}), check());
    EXPECT_TRUE(sparkleAt(70, 125, 25));
    EXPECT_EQ(0, flag(Tutorials::NEW_CLOTHES_PROMPT));
    EXPECT_EQ(std::vector<std::string>{"WV2_BN1534.ogg"}, check());
    EXPECT_TRUE(sparkleAt(-65, 160, 30));
    EXPECT_TRUE(check().empty()) << "each once per save";

    // Out of view the waiting prompt holds back the later ones.
    HouseMenu::new_toy = 1;
    HouseMenu::new_food = 1;
    // The window at 400 is (300, 500), which holds the food sparkle's 305. The toy prompt is
    // earlier in order and still waits, so nothing plays until the view reaches it at -250.
    view(400);
    EXPECT_TRUE(check().empty());
    view(-250);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN1535.ogg"}, check());
    EXPECT_TRUE(sparkleAt(-245, 90, 0));
    view(400);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN1536.ogg"}, check());
    EXPECT_TRUE(sparkleAt(305, 160, 35));
}

TEST_F(HousePrompts, PictureFramesFromEitherAnchorAndTheWindowIsStrict)
{
    flag(Tutorials::LEFT_END_PROMPT) = 1;
    house->noPortraits = 0;
    house->noTrophies = 0;
    // The two picture anchors are -225 and 200. The window at -100 is (-200, 0), which holds
    // neither.
    view(-100); // -225 and 200 both outside (-200, 0)
    EXPECT_TRUE(check().empty());
    view(-325); // -425 is not strictly inside (-425, -225)
    EXPECT_TRUE(check().empty());
    view(-300);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN1531.ogg"}, check());
    EXPECT_TRUE(sparkleAt(-235, 150, 50));
    // The window at 100.5 is (0.5, 200.5), which just holds the 200 anchor.
    view(100.5f);
    EXPECT_EQ((std::vector<std::string>{"WV2_BN1532.ogg", "WV2_BN0275.ogg"}), check());
    EXPECT_TRUE(sparkleAt(185, 125, 25));
}

TEST_F(HousePrompts, TheNearerAnchorOfThePicturesComesFirst)
{
    flag(Tutorials::LEFT_END_PROMPT) = 1;
    house->noPortraits = 0;
    // The window at -400 is (-500, -300). It holds -425 but not -225, so the sparkle goes to the
    // -425 anchor's spot, -435.
    view(-400);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN1531.ogg"}, check());
    EXPECT_TRUE(sparkleAt(-435, 150, 50));
}

TEST_F(HousePrompts, NewClothesInEnGbAndEnAu)
{
    for (int region : {2, 3, 1, 0}) {
        for (int32_t f = Tutorials::LEFT_END_PROMPT; f <= Tutorials::NEW_FOOD_PROMPT; ++f) {
            // Each pass re-clears the clothes flag and re-sets new_clothes, so only the clothes
            // prompt waits. This holds whatever the previous region's check consumed.
            flag(f) = f == Tutorials::NEW_CLOTHES_PROMPT ? 0 : 1;
        }
        c.run.player().region = region;
        HouseMenu::new_clothes = 1;
        view(0);
        EXPECT_EQ(std::vector<std::string>{region == 2 || region == 3 ? "WV2_BN1857.ogg" : "WV2_BN1534.ogg"}, check())
            << region;
    }
}

TEST_F(HousePrompts, OnlyInFreePlayAndInSilence)
{
    view(-450);
    // Mode 1 (the greeting) and mode 0 (the tutorial, with a step past its rules) are both
    // checked, and neither may fire a prompt. Only mode 7 does, once no speech is playing.
    house->mode = 1;
    c.run.runFor(200);
    EXPECT_EQ(0, flag(Tutorials::LEFT_END_PROMPT));
    house->mode = 0;
    house->tutorialStep = 50; // past every tutorial rule
    c.run.runFor(200);
    EXPECT_EQ(0, flag(Tutorials::LEFT_END_PROMPT));
    house->mode = 7;
    house->audioPlayer->playSpeech("WV2_BN1525.ogg");
    // The prompt waits while this line plays. It fires only in a later frame after the line has
    // ended.
    c.run.frame();
    EXPECT_EQ(0, flag(Tutorials::LEFT_END_PROMPT));
    ASSERT_TRUE(c.run.runUntil([&] { return flag(Tutorials::LEFT_END_PROMPT) == 1; }, 5000));
    EXPECT_EQ("WV2_BN1530.ogg", house->audioPlayer->getCurrentSpeechFile());
    EXPECT_TRUE(shown(house->hintSparkle));
    // The line ends: the sparkle goes.
    ASSERT_TRUE(c.run.runUntil([&] { return !house->audioPlayer->isSpeechPlaying(); }, 10000));
    // The sparkle is hidden on the first frame after the prompt's line stops playing.
    c.run.frame();
    EXPECT_FALSE(shown(house->hintSparkle));
}

TEST(HouseReturn, TheClosetRewardOnceThenNothing)
{
    CareRun c(2);
    HouseMenu* house = c.play();
    c.run.player().activeSlot = 1;
    c.run.player().puppyPoints = 48;
    c.brain(1).setNeed(NEED_DRESS_UP, 100);
    HouseMenu::dressup_point = 1;
    // 48 plus the one dress-up point gives 49. That earns PUPPY_SITTER but not PUPPY_CARETAKER,
    // and the dress-up need is raised to at least 900.
    c.coverAndReturn(2);
    EXPECT_EQ(0, HouseMenu::dressup_point);
    EXPECT_EQ(49, c.run.player().puppyPoints) << "one point for the due dress-up";
    EXPECT_GE(c.brain(1).getNeedLevel(NEED_DRESS_UP), 900);
    EXPECT_EQ(0, c.puppy(1).pendingPoints);
    EXPECT_EQ(1u, c.speech().size()) << "then the closet line";
    EXPECT_TRUE(c.run.player().hasBadge(BadgeName::PUPPY_SITTER));
    EXPECT_FALSE(c.run.player().hasBadge(BadgeName::PUPPY_CARETAKER));

    // dressup_point was cleared by the first return, so this return pays nothing and leaves the
    // need at 100.
    c.brain(1).setNeed(NEED_DRESS_UP, 100);
    c.coverAndReturn(2);
    EXPECT_EQ(49, c.run.player().puppyPoints) << "not dressed this time";
    EXPECT_EQ(100, c.brain(1).getNeedLevel(NEED_DRESS_UP));
    (void)house;
}

TEST(HouseReturn, TheBathRewardAndAReturnWithoutOne)
{
    CareRun c(1);
    c.play();
    c.brain(0).setNeed(NEED_DIRTY, 1000);
    HouseMenu::bathe_point = 1;
    const int32_t points = c.run.player().puppyPoints;
    // The bath return pays one point, sets the dirty need from 1000 to 9600 and clears
    // bathe_point. Its line is the quarter-second silence.
    c.coverAndReturn(1);
    EXPECT_EQ(0, HouseMenu::bathe_point);
    EXPECT_EQ(points + 1, c.run.player().puppyPoints);
    EXPECT_EQ(9600, c.brain(0).getNeedLevel(NEED_DIRTY));
    EXPECT_EQ(std::vector<std::string>{"quarter_second_silence.ogg"}, c.speech());

    c.brain(0).setNeed(NEED_DIRTY, 1000);
    c.coverAndReturn(1);
    EXPECT_EQ(points + 1, c.run.player().puppyPoints);
    EXPECT_EQ(1000, c.brain(0).getNeedLevel(NEED_DIRTY));
}

namespace {
// A house whose puppy comes back from the closet with two points still to bank; it
// notes the bubble time the return left.
class PointedHouse : public HouseMenu {
public:
    void begin() override
    {
        // Points are only added on a return that has puppies. begin runs after they are set, so
        // the return handling banks them.
        const bool back = freshEntry == 0 && !puppies.empty();
        if (back) {
            puppies[0]->pendingPoints = 2;
        }
        HouseMenu::begin();
        if (back) {
            bubbleStampAtBegin = puppies[0]->aiController->needs->bubbleStamp;
        }
    }
    // 1234 is only a default that begin cannot produce. Seeing 0 afterwards shows the stamp was
    // read after the return.
    uint32_t bubbleStampAtBegin = 1234;
};
} // namespace

TEST(HouseReturn, PointsFrom48To51EarnBadges32And33AndFreePlayGoesOn)
{
    CareRun c(1);
    PointedHouse* house = c.start(new PointedHouse());
    ASSERT_TRUE(c.run.runUntil([house] { return house->mode == 7; }, 10000));
    c.run.player().puppyPoints = 48;
    c.brain(0).setNeed(NEED_DRESS_UP, 100); // the dress-up gives one more
    HouseMenu::dressup_point = 1;
    // 48, plus the 2 pending points, plus 1 for the dress-up, gives 51. That crosses 50, so both
    // badges are earned but not PUPPY_CHIEF.
    c.coverAndReturn(2);
    EXPECT_EQ(0u, house->bubbleStampAtBegin) << "no update yet: no bubble counts as showing";
    EXPECT_EQ(51, c.run.player().puppyPoints);
    EXPECT_TRUE(c.run.player().hasBadge(BadgeName::PUPPY_SITTER));
    EXPECT_TRUE(c.run.player().hasBadge(BadgeName::PUPPY_CARETAKER));
    EXPECT_FALSE(c.run.player().hasBadge(BadgeName::PUPPY_CHIEF));
    EXPECT_EQ(0, HouseMenu::dressup_point);
    // 50 is a title: its speech plays and the closet line is dropped; the house
    // goes on in free play, so the doors and the leave button answer.
    ASSERT_FALSE(c.speech().empty());
    EXPECT_EQ("WV2_BN0032.ogg", c.speech()[0]) << "the title's speech";
    EXPECT_EQ(7, house->mode);
    EXPECT_TRUE(c.brain(0).needs->needsEffectMood);
}
