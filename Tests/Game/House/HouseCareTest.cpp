// Feeding and water in the house: touches, timelines, serving, counting, badges,
// the food line, and care whose commands were lost.

#include "CareKit.h"
#include "ScriptedRandom.h"

#include "Behaviour/PuppyNeedsController.h"
#include "Progress/BadgeName.h"
#include "Progress/Tutorials.h"

#include "Windows/StoreWindow.h"

#include <Tolvane/Scene/Billboard.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using CareTest::CareRun;
using CareTest::shown;

namespace {

// The sound the house plays when it refuses a touch; comparing the last sound effect with it tells
// a refusal from an accepted touch.
const std::string LIMIT = "h_KROM_LimitSfx_6.ogg";

// Copies the brain's queued commands into a vector, so EXPECT_EQ can compare the whole queue, in
// order, against a list of animation ids.
std::vector<int> commandsOf(const PuppyAIController& brain)
{
    return std::vector<int>(brain.commands.begin(), brain.commands.end());
}

// Returns the last point of the brain's last path, or a zero vector when there is no path or that
// path is empty. A puppy given no path therefore reads as standing at the origin.
Vector3<tFixed> pathEnd(const PuppyAIController& brain)
{
    return brain.paths.empty() || brain.paths.back().empty() ? Vector3<tFixed>() : brain.paths.back().back();
}

// Compares raw fixed-point values, so x and y must be whole numbers. For example, 408 matches only
// a raw value of 408 * 65536 = 26738688. The z coordinate is not checked.
bool sameXY(const Vector3<tFixed>& v, int x, int y)
{
    return v.x.raw() == x * 65536 && v.y.raw() == y * 65536;
}

// Pours from the bowl (or bag slot) and serves it; returns the time of the pour.
uint32_t pourAndServe(CareRun& c, int slot = -1)
{
    // A negative slot touches the bowl, which is prop button 2. Any other value touches that bag
    // button, and the food type behind a slot follows the bags the player holds.
    if (slot < 0) {
        c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    } else {
        c.touch(&HouseMenu::foodBagCallback, c.bagButton(slot));
    }
    // The pour time is read after the touch, so every later time in a test is measured from the
    // pour.
    const uint32_t t = c.house->lastUpdateTime;
    // The offset is 2001 ms because serving needs more than 2000 ms since the pour; at exactly
    // 2000 nothing is served yet.
    c.house->updateFood(t + 2001);
    return t;
}

} // namespace

TEST(HouseFeeding, BowlPoursServesAndCountsAlongTheTimeline)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    // A hunger level of 100 lies under the 600 boundary tested in CommandByHungerAndFood, so the
    // bowl gives ANIM_EAT_POINT rather than plain ANIM_EAT.
    c.brain(0).setNeed(NEED_HUNGRY, 100);
    // Cleared so that the single point set before counting is the only one awarded.
    c.puppy(0).pendingPoints = 0;

    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    // The bowl selects food type 0; the checks below show that the bowl stays shown and the basic
    // bag's node is not taken.
    EXPECT_EQ(0, house->selectedFoodBag);
    EXPECT_TRUE(shown(house->foodPour));
    EXPECT_TRUE(shown(house->spotNodes[2])) << "the bowl stays";
    EXPECT_TRUE(shown(house->foodBagNodes[0])) << "the bowl takes no bag";
    EXPECT_EQ("Dog_food_pour_in_bowl_Sfx.ogg", c.sfx());
    const uint32_t t = house->lastUpdateTime;

    // The first check falls at exactly 2000 ms, the last moment before serving. One millisecond
    // later the puppy is queued to run and then eat.
    EXPECT_EQ(1, house->updateFood(t + 2000));
    EXPECT_EQ(0, house->foodServed) << "served only after more than 2000 ms";
    EXPECT_EQ(1, house->updateFood(t + 2001));
    EXPECT_EQ(1, house->foodServed);
    EXPECT_EQ(0, house->eatingPuppy);
    EXPECT_EQ((std::vector<int>{ANIM_RUN, ANIM_EAT_POINT}), commandsOf(c.brain(0)));
    // The run ends at (408, 55) while the puppy looks at (408, 53), two units further along y.
    EXPECT_TRUE(sameXY(pathEnd(c.brain(0)), 408, 55));
    EXPECT_TRUE(sameXY(c.brain(0).mover->lookAtPoint, 408, 53));

    // The pouring picture goes 1000 ms after serving.
    EXPECT_EQ(1, house->updateFood(t + 3001));
    EXPECT_TRUE(shown(house->foodPour));
    // The picture hides only once more than 1000 ms have passed since serving at t + 2001. It
    // still shows at t + 3001 and is gone at t + 3002.
    EXPECT_EQ(1, house->updateFood(t + 3002));
    EXPECT_FALSE(shown(house->foodPour));

    // Seen eating: counted once.
    c.brain(0).busy = 2;
    // Setting busy to 2 marks the eater as eating in these tests. The next update then counts the
    // feeding, moves the pending point into puppyPoints and ends the feeding, and updateFood
    // returns 0 on that update.
    c.puppy(0).pendingPoints = 1;
    const int32_t points = c.run.player().puppyPoints;
    EXPECT_EQ(0, house->updateFood(t + 3100));
    EXPECT_EQ(1, c.run.player().feedCount);
    EXPECT_EQ(points + 1, c.run.player().puppyPoints);
    EXPECT_EQ(0, c.puppy(0).pendingPoints);
    // The count stamps the eater's idle timer with the update time and sets both selectedFoodBag
    // and eatingPuppy back to -1.
    EXPECT_EQ(t + 3100, house->puppyGod->idleTimers[0]);
    EXPECT_EQ(-1, house->selectedFoodBag);
    EXPECT_EQ(-1, house->eatingPuppy);
    // The puppy is still marked busy, yet nothing is counted again, because the feeding ended with
    // the first count.
    EXPECT_EQ(1, house->updateFood(t + 3200));
    EXPECT_EQ(1, c.run.player().feedCount);
}

TEST(HouseFeeding, APuppyRunsToTheBowlEatsAndTheFeedingCounts)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    c.brain(0).setNeed(NEED_HUNGRY, 100);
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    // Here the game runs on its own, so the puppy really walks to the bowl. It has 20000 ms to be
    // counted and must end within 8 units of the bowl's x of 408.
    ASSERT_TRUE(c.run.runUntil([&] { return c.run.player().feedCount == 1; }, 20000));
    EXPECT_NEAR(408.0, c.puppy(0).localTransform.translation.x.toDouble(), 8.0);
    EXPECT_EQ(-1, house->selectedFoodBag);
    // This is the same line FoodLines expects for a first basic feeding.
    EXPECT_EQ(std::vector<std::string>{"WV2_BN1718.ogg"}, c.speech()) << "the first basic feeding's line";
}

TEST(HouseFeeding, BagCounts)
{
    CareRun c(1);
    // One bag of food type 2 gives the house a second bag node, so slot 1 is that fancy bag and
    // slot 0 is the basic one.
    c.run.player().foodBags[2] = 1;
    HouseMenu* house = c.play();
    c.contentPuppies();
    ASSERT_EQ(2u, house->foodBagNodes.size());

    // The basic bag: its count stays 0; the bag comes back 1000 ms after serving.
    uint32_t t = pourAndServe(c, 0);
    // The basic bag's count is 0 before the pour and stays 0. Its node hides while the food is out
    // and returns when the picture goes at t + 3002.
    EXPECT_EQ(0, c.run.player().getNumFoodBags(0));
    EXPECT_FALSE(shown(house->foodBagNodes[0]));
    house->updateFood(t + 3002);
    EXPECT_TRUE(shown(house->foodBagNodes[0]));
    // Counting this feeding and then idling the puppy frees both the bowl and the puppy, so the
    // fancy pour below starts from an idle house.
    c.brain(0).busy = 2;
    house->updateFood(t + 3003);
    c.brain(0).busy = 0;
    c.brain(0).idle();

    // A fancy bag goes for good.
    t = pourAndServe(c, 1);
    EXPECT_EQ(2, house->selectedFoodBag);
    EXPECT_EQ(0, c.run.player().getNumFoodBags(2));
    house->updateFood(t + 3002);
    EXPECT_FALSE(shown(house->foodBagNodes[1]));
    EXPECT_TRUE(shown(house->foodBagNodes[0]));
}

TEST(HouseFeeding, CommandByHungerAndFood)
{
    // Each case pairs a hunger level and a food with the command queued after the run. At 599 the
    // bowl gives ANIM_EAT_POINT and a fancy bag gives ANIM_EAT_TWO_POINTS. At 600 with a fancy
    // bag, or 5000 with the bowl, the command is plain ANIM_EAT.
    struct Case {
        int32_t hunger;
        int slot; // -1 the bowl, 1 a fancy bag
        int command;
    };
    const Case cases[] = {
        {5000, -1, ANIM_EAT}, {599, -1, ANIM_EAT_POINT}, {599, 1, ANIM_EAT_TWO_POINTS}, {600, 1, ANIM_EAT}};
    for (const Case& k : cases) {
        CareRun c(1);
        // A type-1 bag is stocked in every case so that slot 1 exists; the bowl cases leave it
        // unused.
        c.run.player().foodBags[1] = 1;
        c.play();
        c.contentPuppies();
        c.brain(0).setNeed(NEED_HUNGRY, k.hunger);
        pourAndServe(c, k.slot);
        EXPECT_EQ((std::vector<int>{ANIM_RUN, k.command}), commandsOf(c.brain(0))) << k.hunger << " " << k.slot;
    }
}

TEST(HouseFeeding, TheHungriestEatsTheLowerIndexOnTies)
{
    // The eater is the puppy with the lowest hunger level, and the lowest index wins on equal
    // levels. All at 700 gives 0, 700/300/300 gives 1, and 700/701/20 gives 2.
    struct Case {
        int32_t clocks[3];
        int eater;
    };
    const Case cases[] = {{{700, 700, 700}, 0}, {{700, 300, 300}, 1}, {{700, 701, 20}, 2}};
    for (const Case& k : cases) {
        CareRun c(3);
        c.play();
        c.contentPuppies();
        for (int i = 0; i < 3; ++i) {
            c.brain(i).setNeed(NEED_HUNGRY, k.clocks[i]);
        }
        pourAndServe(c);
        EXPECT_EQ(k.eater, c.house->eatingPuppy);
    }
}

TEST(HouseFeeding, TheOtherOfTwoMakesWayOnlyStrictlyInsideTheBowl)
{
    // With exactly two puppies, the other one moves only when its x lies strictly between 388 and
    // 428, within 20 of the bowl's 408. It is sent 30 to the side away from the eater: 438 with
    // the eater at 0, 378 with the eater at 500. With three puppies, the second is left alone even
    // at 400.
    struct Case {
        int puppies;
        int otherX;
        int eaterX;
        bool moved;
        int toX;
    };
    const Case cases[] = {{2, 388, 0, false, 0}, {2, 389, 0, true, 438}, {2, 427, 500, true, 378},
                          {2, 428, 0, false, 0}, {3, 400, 0, false, 0},  {1, 0, 0, false, 0}};
    for (const Case& k : cases) {
        CareRun c(k.puppies);
        c.play();
        c.contentPuppies();
        c.brain(0).setNeed(NEED_HUNGRY, 10);
        // The eater's x decides which side the other puppy is sent to.
        c.place(0, k.eaterX);
        if (k.puppies > 1) {
            c.place(1, k.otherX);
        }
        pourAndServe(c);
        ASSERT_EQ(0, c.house->eatingPuppy);
        if (k.puppies > 1) {
            EXPECT_EQ(k.moved, !c.brain(1).commands.empty()) << k.puppies << " " << k.otherX;
            if (k.moved) {
                EXPECT_TRUE(sameXY(pathEnd(c.brain(1)), k.toX, 63)) << k.otherX;
            }
        }
    }
}

TEST(HouseFeeding, CountedFeedingBadges)
{
    // Reaching 10 feedings gives LINE_COOK. Reaching 50 gives MASTER_CHEF only when LINE_COOK is
    // already held, and otherwise gives LINE_COOK alone. Counts landing on 9 or 49 add no badge.
    struct Case {
        int32_t countBefore;
        bool hasLineCook;
        bool lineCook;
        bool masterChef;
    };
    const Case cases[] = {{8, false, false, false},
                          {9, false, true, false},
                          {49, false, true, false},
                          {49, true, true, true},
                          {48, true, true, false}};
    for (const Case& k : cases) {
        CareRun c(1);
        HouseMenu* house = c.play();
        c.contentPuppies();
        c.run.player().feedCount = k.countBefore;
        if (k.hasLineCook) {
            c.run.player().unlockBadge(BadgeName::LINE_COOK);
        }
        const uint32_t t = pourAndServe(c);
        // Busy is set after serving, so the update at t + 2100 counts at once, and the count rises
        // by exactly one.
        c.brain(0).busy = 2;
        EXPECT_EQ(0, house->updateFood(t + 2100));
        EXPECT_EQ(k.countBefore + 1, c.run.player().feedCount);
        EXPECT_EQ(k.lineCook, c.run.player().hasBadge(BadgeName::LINE_COOK)) << k.countBefore;
        EXPECT_EQ(k.masterChef, c.run.player().hasBadge(BadgeName::MASTER_CHEF)) << k.countBefore;
    }
}

TEST(HouseFeeding, PointsReachingTenFiftyAndAHundredInOneAward)
{
    // The points arrive in one award, and every threshold crossed earns its badge. 5 + 95 = 100
    // and 99 + 1 = 100 give all three badges. 48 + 3 = 51 gives PUPPY_SITTER and PUPPY_CARETAKER.
    // 9 + 0 = 9 gives none.
    struct Case {
        int32_t before;
        int32_t pending;
        bool badges[3];
    };
    const Case cases[] = {{5, 95, {true, true, true}},
                          {9, 0, {false, false, false}},
                          {48, 3, {true, true, false}},
                          {99, 1, {true, true, true}}};
    for (const Case& k : cases) {
        CareRun c(1);
        HouseMenu* house = c.play();
        c.run.player().puppyPoints = k.before;
        c.puppy(0).pendingPoints = k.pending;
        // The queue size is taken before the award, so pop-ups added by the award can be counted.
        const std::size_t queued = house->badgePopUpQueue.size();
        house->awardPendingPoints(0);
        EXPECT_EQ(k.before + k.pending, c.run.player().puppyPoints);
        const BadgeName::Type ids[3] = {BadgeName::PUPPY_SITTER, BadgeName::PUPPY_CARETAKER, BadgeName::PUPPY_CHIEF};
        std::size_t earned = 0;
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(k.badges[b], c.run.player().hasBadge(ids[b])) << k.before << "+" << k.pending << " " << b;
            earned += k.badges[b] ? 1 : 0;
        }
        // A new badge may already have moved from the queue into the shown pop-up node, so a shown
        // node counts toward the total. The check asks for at least one pop-up per badge earned.
        EXPECT_LE(queued + earned, house->badgePopUpQueue.size() + (house->badgePopUpNode ? 1u : 0u));
    }
}

TEST(HouseFeeding, FoodLines)
{
    // Each case sets the fancy bags held, which food lines were already said, the hunger and the
    // one scripted draw, and gives the speech expected at the count. The basic line plays only
    // while unsaid, and a fancy line needs a hungry enough puppy. Half-second silences separate
    // the clips.
    struct Case {
        const char* what;
        int slot; // -1 the bowl, 1 the first fancy bag
        int bags; // fancy bags of type 1 before
        bool basicSaid;
        bool fancySaid;
        int32_t hunger;
        int draw;
        std::vector<std::string> line; // empty: nothing said
    };
    const std::string half = "half_second_silence.ogg";
    const Case cases[] = {
        {"first basic", -1, 0, false, false, 100, 0, {"WV2_BN1718.ogg"}},
        {"later basic", -1, 0, true, false, 100, 0, {}},
        {"first fancy, bags left", 1, 2, true, false, 100, 0, {"WV2_BN1719.ogg", half, "WV2_BN1721.ogg"}},
        {"fancy, not hungry", 1, 2, true, false, 5000, 0, {}},
        {"later fancy, bags left", 1, 2, true, true, 100, 0, {}},
        {"last bag", 1, 1, true, true, 100, 2147483647, {"WV2_BN1725.ogg", half, "WV2_BN1720.ogg"}},
        {"first fancy, last bag",
         1,
         1,
         true,
         false,
         100,
         1073741824,
         {"WV2_BN1719.ogg", half, "WV2_BN1723.ogg", half, "WV2_BN1720.ogg"}},
    };
    for (const Case& k : cases) {
        CareRun c(1);
        // foodBags holds uint8_t counts, so the case's int is narrowed.
        c.run.player().foodBags[1] = static_cast<uint8_t>(k.bags);
        c.run.player().tutorialsDone[Tutorials::BASIC_FOOD_LINE] = k.basicSaid ? 1 : 0;
        c.run.player().tutorialsDone[Tutorials::FANCY_FOOD_LINE] = k.fancySaid ? 1 : 0;
        HouseMenu* house = c.play();
        c.contentPuppies();
        c.brain(0).setNeed(NEED_HUNGRY, k.hunger);
        // Speech from the pour and the serving is stopped, and a quarter-second silence is queued
        // instead. If the count says nothing, that silence is all the speech holds; if the count
        // speaks, the speech equals the line alone.
        const uint32_t t = pourAndServe(c, k.slot);
        house->audioPlayer->stopSpeech();
        house->audioPlayer->playSpeechList({"quarter_second_silence.ogg"});
        c.brain(0).busy = 2;
        // ScriptedRandom feeds this case's draw to the random call made while counting.
        ScriptedRandom random({k.draw});
        house->updateFood(t + 2100);
        const std::vector<std::string> said = c.speech();
        if (k.line.empty()) {
            EXPECT_EQ(std::vector<std::string>{"quarter_second_silence.ogg"}, said) << k.what;
        } else {
            EXPECT_EQ(k.line, said) << k.what;
        }
    }
}

TEST(HouseFeeding, RefusalsAndTheTutorialsBag)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    // The sparkle is forced visible so that the refused touch can be seen to hide it.
    house->hintSparkle->cullMode = CullingMode::NEVER;

    // Mode 1 refuses the bowl with the limit sound and leaves no food selected.
    house->mode = 1;
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    EXPECT_EQ(LIMIT, c.sfx());
    EXPECT_EQ(-1, house->selectedFoodBag);
    EXPECT_FALSE(shown(house->hintSparkle)) << "a refused touch still hides the sparkle";

    // The tutorial: the bowl never, a bag only at step 14; the count says nothing.
    house->mode = 0;
    // In tutorial mode 0, the bag is refused at step 13. At step 14 the bowl is still refused
    // while the bag is accepted.
    house->tutorialStep = 13;
    c.touch(&HouseMenu::foodBagCallback, c.bagButton(0));
    EXPECT_EQ(-1, house->selectedFoodBag);
    house->tutorialStep = 14;
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    EXPECT_EQ(-1, house->selectedFoodBag);
    c.touch(&HouseMenu::foodBagCallback, c.bagButton(0));
    EXPECT_EQ(0, house->selectedFoodBag);
    // The tutorial's feeding is counted with no speech, and the basic food line is not marked as
    // said.
    const uint32_t t = house->lastUpdateTime;
    house->updateFood(t + 2001);
    house->audioPlayer->stopSpeech();
    c.brain(0).busy = 2;
    EXPECT_EQ(0, house->updateFood(t + 2100));
    EXPECT_FALSE(house->audioPlayer->isSpeechPlaying());
    EXPECT_EQ(0, c.run.player().tutorialsDone[Tutorials::BASIC_FOOD_LINE]);

    // A box open, or a puppy eating.
    house->mode = 7;
    // In mode 7 an open toy box refuses the bowl. Once the box hides, the touch is still refused
    // while the puppy stays busy from the tutorial feeding, and it is accepted only when busy is
    // cleared.
    house->toyBoxWindow->cullMode = CullingMode::NEVER;
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    EXPECT_EQ(-1, house->selectedFoodBag);
    house->toyBoxWindow->cullMode = CullingMode::ALWAYS;
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    EXPECT_EQ(-1, house->selectedFoodBag) << "the puppy still eats";
    c.brain(0).busy = 0;
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    EXPECT_EQ(0, house->selectedFoodBag);
}

TEST(HouseWater, PourServeAndCount)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    // A thirst level of 899 still gives ANIM_DRINK_POINT, while CommandsBoundsAndBadges shows that
    // an untouched puppy gets plain ANIM_DRINK.
    c.brain(0).setNeed(NEED_THIRSTY, 899);
    // Prop button 4 is the pitcher. It hides while water pours and shows again once the picture
    // goes at t + 3002.
    c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
    EXPECT_FALSE(shown(house->spotNodes[4])) << "the pitcher is lifted";
    EXPECT_TRUE(shown(house->waterPour));
    EXPECT_EQ("Water_pour_in_dish_Sfx.ogg", c.sfx());
    const uint32_t t = house->lastUpdateTime;
    // Pouring again is refused; so is the bowl.
    c.touch(&HouseMenu::waterDishCallback, c.propButton(3));
    EXPECT_EQ(LIMIT, c.sfx());

    // Water keeps the same timeline as food. Nothing is served at 2000 ms; at 2001 ms the puppy
    // runs to (345, 30) while looking at (345, 28).
    EXPECT_EQ(1, house->updateWater(t + 2000));
    EXPECT_EQ(0, house->waterServed);
    house->updateWater(t + 2001);
    EXPECT_EQ(1, house->waterServed);
    EXPECT_EQ((std::vector<int>{ANIM_RUN, ANIM_DRINK_POINT}), commandsOf(c.brain(0)));
    EXPECT_TRUE(sameXY(pathEnd(c.brain(0)), 345, 30));
    EXPECT_TRUE(sameXY(c.brain(0).mover->lookAtPoint, 345, 28));
    house->updateWater(t + 3002);
    EXPECT_TRUE(shown(house->spotNodes[4]));
    EXPECT_FALSE(shown(house->waterPour));

    // Busy 3 marks the drinker as drinking. The next update counts the drink, stamps the idle
    // timer and frees the dish.
    c.brain(0).busy = 3;
    EXPECT_EQ(0, house->updateWater(t + 3100));
    EXPECT_EQ(1, c.run.player().waterCount);
    EXPECT_EQ(t + 3100, house->puppyGod->idleTimers[0]);
    EXPECT_EQ(-1, house->drinkingPuppy);
    EXPECT_FALSE(house->audioPlayer->isSpeechPlaying()) << "a drink says nothing";
}

TEST(HouseWater, CommandsBoundsAndBadges)
{
    // Not thirsty: command 14; the bowl and the pitcher pour alike.
    {
        CareRun c(1);
        c.play();
        c.contentPuppies();
        // With no water in progress, the dish button pours just as the pitcher does.
        c.touch(&HouseMenu::waterDishCallback, c.propButton(3));
        c.house->updateWater(c.house->lastUpdateTime + 2001);
        EXPECT_EQ((std::vector<int>{ANIM_RUN, ANIM_DRINK}), commandsOf(c.brain(0)));
    }
    // With two puppies, the other one moves only when its x lies strictly between 325 and 365,
    // within 20 of the dish's 345. It is sent 30 to the side away from the drinker: 375 with the
    // drinker at 0, 315 with the drinker at 400.
    struct Aside {
        int otherX, drinkerX;
        bool moved;
        int toX;
    };
    const Aside asides[] = {{325, 0, false, 0}, {326, 0, true, 375}, {364, 400, true, 315}, {365, 0, false, 0}};
    for (const Aside& k : asides) {
        CareRun c(2);
        c.play();
        c.contentPuppies();
        c.brain(0).setNeed(NEED_THIRSTY, 10);
        c.place(0, k.drinkerX);
        c.place(1, k.otherX);
        c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
        c.house->updateWater(c.house->lastUpdateTime + 2001);
        ASSERT_EQ(0, c.house->drinkingPuppy);
        EXPECT_EQ(k.moved, !c.brain(1).commands.empty()) << k.otherX;
        if (k.moved) {
            EXPECT_TRUE(sameXY(pathEnd(c.brain(1)), k.toX, 38)) << k.otherX;
        }
    }
    // WATER_CARRIER comes at 10 drinks. At 50, THIRST_QUENCHER comes only if WATER_CARRIER is
    // held; otherwise WATER_CARRIER alone is given.
    struct Badge {
        int32_t before;
        bool hasFive;
        bool five, six;
    };
    const Badge badges[] = {{9, false, true, false}, {49, false, true, false}, {49, true, true, true}};
    for (const Badge& k : badges) {
        CareRun c(1);
        c.play();
        c.contentPuppies();
        c.run.player().waterCount = k.before;
        if (k.hasFive) {
            c.run.player().unlockBadge(BadgeName::WATER_CARRIER);
        }
        c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
        const uint32_t t = c.house->lastUpdateTime;
        c.house->updateWater(t + 2001);
        c.brain(0).busy = 3;
        c.house->updateWater(t + 2002);
        EXPECT_EQ(k.five, c.run.player().hasBadge(BadgeName::WATER_CARRIER)) << k.before;
        EXPECT_EQ(k.six, c.run.player().hasBadge(BadgeName::THIRST_QUENCHER)) << k.before;
    }
    // In the tutorial only at step 28.
    CareRun c(1);
    c.play();
    // In the tutorial the pitcher is refused at step 27 and pours at step 28.
    c.house->mode = 0;
    c.house->tutorialStep = 27;
    c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
    EXPECT_FALSE(shown(c.house->waterPour));
    c.house->tutorialStep = 28;
    c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
    EXPECT_TRUE(shown(c.house->waterPour));
}

// Food, then water for the same single puppy: the drink takes the puppy.
TEST(HouseWater, FoodThenWaterForOnePuppy)
{
    // While the pouring picture still shows, the feeding is poured again and served
    // anew 2000 ms after its serving.
    {
        CareRun c(1);
        HouseMenu* house = c.play();
        c.contentPuppies();
        // Food is served to the only puppy at t + 2001 before the water is poured.
        const uint32_t t = pourAndServe(c);
        c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
        // The drink takes that puppy at t + 2500, and foodServed drops to 0 while the food's
        // picture still shows.
        house->updateWater(t + 2500);
        EXPECT_EQ(0, house->drinkingPuppy);
        EXPECT_EQ(0, house->foodServed);
        EXPECT_EQ((std::vector<int>{ANIM_RUN, ANIM_DRINK}), commandsOf(c.brain(0)));
        EXPECT_TRUE(shown(house->foodPour));
        // The food is served again once more than 2000 ms have passed since its serving at t +
        // 2001. It is not served at t + 4001 but is at t + 4002, and the command is now ANIM_EAT.
        house->updateFood(t + 4001);
        EXPECT_EQ(0, house->foodServed);
        house->updateFood(t + 4002);
        EXPECT_EQ(1, house->foodServed) << "served anew";
        EXPECT_EQ(0, house->waterServed) << "and the drink in turn is no longer counted";
        EXPECT_EQ((std::vector<int>{ANIM_RUN, ANIM_EAT}), commandsOf(c.brain(0)));
    }
    // Once the picture has gone the feeding stays cancelled: the bowl is refused, a
    // bag pours the selected food without taking a bag.
    {
        CareRun c(1);
        // A type-3 bag makes slot 1 that bag, so the touch below can show that its count is kept.
        c.run.player().foodBags[3] = 1;
        HouseMenu* house = c.play();
        c.contentPuppies();
        const uint32_t t = pourAndServe(c);
        // Here the picture is gone before the water comes, so the drink leaves food type 0
        // selected with nothing served.
        house->updateFood(t + 3002);
        EXPECT_FALSE(shown(house->foodPour));
        c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
        house->updateWater(house->lastUpdateTime + 2001);
        EXPECT_EQ(0, house->foodServed);
        EXPECT_EQ(0, house->selectedFoodBag);
        // Even 9000 ms after the pour the selection stays 0, so updates alone do not clear it.
        house->updateFood(t + 9000);
        EXPECT_EQ(0, house->selectedFoodBag) << "cancelled, not ended";
        c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
        EXPECT_EQ(LIMIT, c.sfx());
        c.touch(&HouseMenu::foodBagCallback, c.bagButton(1));
        EXPECT_EQ(1, c.run.player().getNumFoodBags(3)) << "no bag taken";
        EXPECT_FALSE(shown(house->foodBagNodes[1]));
        EXPECT_TRUE(shown(house->foodPour));
        EXPECT_EQ(0, house->selectedFoodBag);
    }
}

// The eater is told to idle by the water timeline (it stood at the dish) and runs
// aside: the feeding ends uncounted and the bowl takes a touch again.
TEST(HouseCareLost, TheEaterIdledByTheWaterTimeline)
{
    // Puppy 0 is hungry and stands at the dish's x of 345. Puppy 1 is thirsty and stands at 200,
    // so each care picks a different puppy.
    CareRun c(2);
    HouseMenu* house = c.play();
    c.contentPuppies();
    c.brain(0).setNeed(NEED_HUNGRY, 10);
    c.brain(1).setNeed(NEED_THIRSTY, 10);
    c.place(0, 345);
    c.place(1, 200);
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
    const uint32_t t = house->lastUpdateTime;
    // The food is served at t + 2001 and the water one millisecond later. The drinker's move
    // leaves the eater with only a run aside queued.
    house->updateFood(t + 2001);
    ASSERT_EQ(0, house->eatingPuppy);
    house->updateWater(t + 2002);
    ASSERT_EQ(1, house->drinkingPuppy);
    EXPECT_EQ(std::vector<int>{ANIM_RUN}, commandsOf(c.brain(0))) << "sent aside without its meal";

    // Left to the game, the feeding ends uncounted within 10000 ms, and the drink is still counted
    // within a further 15000 ms.
    ASSERT_TRUE(c.run.runUntil([&] { return house->selectedFoodBag == -1; }, 10000));
    EXPECT_EQ(0, c.run.player().feedCount);
    EXPECT_EQ(0, house->foodServed);
    EXPECT_EQ(-1, house->eatingPuppy);
    EXPECT_FALSE(shown(house->foodPour));
    ASSERT_TRUE(c.run.runUntil([&] { return c.run.player().waterCount == 1; }, 15000)) << "the drink still counts";
    // Busy is cleared on both puppies, so the bowl touch is not refused for a busy puppy.
    c.brain(0).busy = 0;
    c.brain(1).busy = 0;
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    EXPECT_EQ(0, house->selectedFoodBag);
}

// Leaving for the bath mid-feeding, mid-drink and mid-toy: the house comes back idle.
TEST(HouseCareLost, ALoadStartsEveryCareIdle)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    // Food is served, water is poured and toy play is set through toyPuppy and toyMotion before
    // coverAndReturn leaves the house and comes back. Every care field then reads its idle value.
    pourAndServe(c);
    c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
    house->toyPuppy = 0;
    house->toyMotion = 23;
    c.coverAndReturn(1);
    EXPECT_EQ(-1, house->selectedFoodBag);
    EXPECT_EQ(0, house->foodServed);
    EXPECT_EQ(-1, house->eatingPuppy);
    EXPECT_EQ(0, house->waterServed);
    EXPECT_EQ(-1, house->drinkingPuppy);
    EXPECT_EQ(-1, house->toyPuppy);
    EXPECT_EQ(-1, house->toyMotion);
    // Mode 7 must come back within 5000 ms before the bowl and the pitcher take touches again.
    ASSERT_TRUE(c.run.runUntil([&] { return house->mode == 7; }, 5000));
    c.contentPuppies();
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    EXPECT_EQ(0, house->selectedFoodBag);
    c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
    EXPECT_TRUE(shown(house->waterPour));
}

TEST(HouseCareLost, AServedDrinkWhoseDrinkerIsIdledEnds)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
    const uint32_t t = house->lastUpdateTime;
    house->updateWater(t + 2001);
    ASSERT_EQ(1, house->waterServed);
    // One millisecond after serving the drink is still under way, since the puppy is not yet
    // marked as drinking.
    EXPECT_EQ(1, house->updateWater(t + 2002)) << "still on its way";
    EXPECT_EQ(1, house->waterServed);
    // Idling the drinker before it drinks ends the drink at the next update with no count. The
    // pour hides and the pitcher shows again.
    c.brain(0).idle();
    house->updateWater(t + 2003);
    EXPECT_EQ(0, house->waterServed);
    EXPECT_EQ(-1, house->drinkingPuppy);
    EXPECT_FALSE(shown(house->waterPour));
    EXPECT_TRUE(shown(house->spotNodes[4]));
    EXPECT_EQ(0, c.run.player().waterCount);
}

// A puppy already at the bowl eats before the pouring picture's 1000 ms are over:
// the picture goes with the count, and the bowl takes the next touch.
TEST(HouseCareLost, CountedBeforeThePictureEnds)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    // The basic bag is served, and the feeding is counted at t + 2100. That is before the
    // picture's own end at t + 3002, and the count hides the picture at once.
    const uint32_t t = pourAndServe(c, 0);
    c.brain(0).busy = 2;
    EXPECT_EQ(0, house->updateFood(t + 2100));
    EXPECT_FALSE(shown(house->foodPour));
    EXPECT_TRUE(shown(house->foodBagNodes[0]));
    c.brain(0).busy = 0;
    // The puppy is freed so the bowl can be touched again right away.
    c.brain(0).idle();
    c.touch(&HouseMenu::foodDishCallback, c.propButton(2));
    EXPECT_EQ(0, house->selectedFoodBag);

    c.touch(&HouseMenu::waterDishCallback, c.propButton(4));
    const uint32_t w = house->lastUpdateTime;
    house->updateWater(w + 2001);
    // The drink is counted at w + 2100 in the same way. An update long after, at w + 4200, serves
    // nothing again.
    c.brain(0).busy = 3;
    EXPECT_EQ(0, house->updateWater(w + 2100));
    EXPECT_FALSE(shown(house->waterPour));
    EXPECT_TRUE(shown(house->spotNodes[4]));
    c.brain(0).busy = 0;
    house->updateWater(w + 4200);
    EXPECT_EQ(0, house->waterServed) << "no second serving";
    EXPECT_EQ(-1, house->drinkingPuppy);
}
