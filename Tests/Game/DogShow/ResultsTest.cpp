// The results ceremony: the prize and money on construction, the place, trophy,
// podium and certificate on loading, the badges on begin, the announcements and
// celebrations, the outfit put back on exit and the exit button.
#include "ShowKit.h"

#include "DogShow/DogShowState_Results.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Sprite.h>

#include <gtest/gtest.h>

#include <set>

using namespace ShowKit;
using Tolvane::DogShowState_Results;

namespace {

typedef std::vector<std::string> Clips;

class Results : public ::testing::Test {
protected:
    // Also called inside tests to start over after the run and show are reset; the money credited
    // on construction lands on this profile.
    void SetUp() override
    {
        GameRun::Options options;
        options.draw = false;
        run.reset(new GameRun(options));
        setUpProfile(run->player());
        show.reset(new DogShowState());
    }
    // Stars for the three rounds, stored as stages 0, 1 and 2.
    void score(int bath, int dress, int count)
    {
        show->setResultForStage(0, bath);
        show->setResultForStage(1, dress);
        show->setResultForStage(2, count);
    }
    // Uses EXPECT, since gtest's ASSERT cannot be used in a function that returns a value.
    DogShowState_Results* startCeremony()
    {
        results = run->push(new DogShowState_Results(*show));
        EXPECT_TRUE(run->runUntil([this] { return results->hasBegun(); }, 5000));
        return results;
    }
    // The digit a sprite shows: the index of its picture in FONT_NUM, -1 for none.
    int digitOf(const Tolvane::SpritePtr& sprite)
    {
        // -1 means no sprite, -2 a sprite whose first texture is none of the ten digit pictures.
        if (!sprite) {
            return -1;
        }
        for (int d = 0; d < 10; ++d) {
            if (sprite->textures[0] == results->sceneManager.getTexture(DogShowState_Results::FONT_NUM[d])) {
                return d;
            }
        }
        return -2;
    }

    ScriptedRandom random{{0}};
    // The show outlives the run: states still on the stack are exited with it.
    std::unique_ptr<DogShowState> show;
    std::unique_ptr<GameRun> run;
    DogShowState_Results* results = nullptr;
};

// The table reads: a total of 7 to 9 is place 0 on podium 1, 4 to 6 place 1 on podium 0, and 3 or
// less place 2 on podium 2; a count of 3 adds a bonus of 10, and the digits show prize plus bonus.
// For 3, 3, 3: total 9, prize 25, bonus 10, money 100 + 35 = 135, digits 3 and 5.
TEST_F(Results, PrizePlaceTrophyAndCertificateByTheRoundResults)
{
    const struct {
        int bath, dress, count;
        int total, place, podium, prize, bonus;
        int tens, units; // digits shown (-1 none)
        Clips prizeSpeech;
    } table[] = {
        {3, 3, 3, 9, 0, 1, 25, 10, 3, 5, {"WV2_DNA0174.ogg", "WV2_DNA0065.ogg", "WV2_DNA0050.ogg", "WV2_DNA0175.ogg"}},
        {3, 3, 1, 7, 0, 1, 20, 0, 2, 0, {"WV2_DNA0174.ogg", "WV2_DNA0065.ogg", "WV2_DNA0175.ogg"}},
        {3, 3, 2, 8, 0, 1, 22, 0, 2, 2, {"WV2_DNA0174.ogg", "WV2_DNA0065.ogg", "WV2_DNA0047.ogg", "WV2_DNA0175.ogg"}},
        {2, 2, 2, 6, 1, 0, 18, 0, 1, 8, {"WV2_DNA0171.ogg", "WV2_DNA0063.ogg", "WV2_DNA0173.ogg"}},
        {2, 1, 2, 5, 1, 0, 15, 0, 1, 5, {"WV2_DNA0171.ogg", "WV2_DNA0060.ogg", "WV2_DNA0173.ogg"}},
        {1, 1, 2, 4, 1, 0, 12, 0, 1, 2, {"WV2_DNA0171.ogg", "WV2_DNA0057.ogg", "WV2_DNA0173.ogg"}},
        {1, 1, 1, 3, 2, 2, 10, 0, 1, 0, {"WV2_DNA0171.ogg", "WV2_DNA0055.ogg", "WV2_DNA0172.ogg"}},
        {0, 1, 1, 2, 2, 2, 0, 0, -1, 0, {"WV2_DNA0171.ogg", "WV2_DNA0172.ogg"}},
        {0, 0, 3, 3, 2, 2, 10, 10, 2, 0, {"WV2_DNA0171.ogg", "WV2_DNA0055.ogg", "WV2_DNA0172.ogg"}},
        {0, 0, 0, 0, 2, 2, 0, 0, -1, 0, {"WV2_DNA0171.ogg", "WV2_DNA0172.ogg"}},
    };
    // Each row tears down and rebuilds the run and show so trophies and money start the same.
    for (const auto& row : table) {
        results = nullptr;
        run.reset();
        show.reset();
        SetUp();
        const std::string what = std::to_string(row.bath) + ", " + std::to_string(row.dress) + ", " +
                                 std::to_string(row.count);
        score(row.bath, row.dress, row.count);
        SnorvelPlayer& p = run->player();
        // Set before the ceremony is pushed because the credit happens when it is constructed.
        p.money = 100;
        p.moneyEarned = 40;
        startCeremony();
        EXPECT_EQ(row.total, results->starTotal) << what;
        EXPECT_EQ(row.prize, results->prizeMoney) << what;
        EXPECT_EQ(row.bonus, results->mathBonus) << what;
        EXPECT_EQ(100 + row.prize + row.bonus, p.money) << what;
        EXPECT_EQ(40 + row.prize + row.bonus, p.moneyEarned) << what;
        EXPECT_EQ(row.place, results->calcPlayersFinish()) << what;
        EXPECT_EQ(row.podium, results->playerPodiumPosition) << what;
        // Only the trophy whose type index equals the place is earned, once.
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(t == row.place ? 1 : 0, p.getNumTrophiesEarned(static_cast<Tolvane::TrophyType::Type>(t)))
                << what;
        }
        EXPECT_EQ(row.tens, digitOf(results->prizeTensDigit)) << what;
        EXPECT_EQ(row.units, digitOf(results->prizeUnitsDigit)) << what;
        // Two digits sit at x 193 and 207; a lone units digit moves to 198; y is 44 in both.
        if (row.tens >= 0) {
            EXPECT_EQ(193, results->prizeTensDigit->localTransform.translation.x.toInt()) << what;
            EXPECT_EQ(207, results->prizeUnitsDigit->localTransform.translation.x.toInt()) << what;
        } else {
            EXPECT_EQ(198, results->prizeUnitsDigit->localTransform.translation.x.toInt()) << what;
        }
        EXPECT_EQ(44, results->prizeUnitsDigit->localTransform.translation.y.toInt()) << what;
        EXPECT_EQ(row.prizeSpeech, results->prizeSpeech()) << what;
        // The certificate starts culled; the ceremony test waits for it to turn NEVER.
        EXPECT_EQ(Tolvane::CullingMode::ALWAYS, results->certificate->cullMode) << what;
        // The player's puppy stands on its place; the contestants fill the others.
        EXPECT_EQ(-1, results->podium[row.podium]) << what;
        // A multiset, so the check ignores which contestant stands where.
        std::multiset<int> others = {results->podium[(row.podium + 1) % 3], results->podium[(row.podium + 2) % 3]};
        EXPECT_EQ((std::multiset<int>{show->getNPCPuppyID(0), show->getNPCPuppyID(1)}), others) << what;
    }
}

// Constructing the ceremony alone pays out: 990 + 22 is held at 999, yet moneyEarned grows by all
// 22, then by 35 for 3, 3, 3.
TEST_F(Results, MoneyIsHeldAt999AndEarningsGrowByTheWholeAmount)
{
    score(3, 3, 2);
    run->player().money = 990;
    run->player().moneyEarned = 7;
    DogShowState_Results ceremony(*show);
    EXPECT_EQ(999, run->player().money);
    EXPECT_EQ(7 + 22, run->player().moneyEarned);
    score(3, 3, 3);
    DogShowState_Results perfect(*show);
    EXPECT_EQ(999, run->player().money);
    EXPECT_EQ(7 + 22 + 35, run->player().moneyEarned);
    // Nothing won: nothing credited.
    score(0, 0, 1);
    // A total of 1 wins nothing, and a count of 1 gives no bonus.
    DogShowState_Results none(*show);
    EXPECT_EQ(7 + 22 + 35, run->player().moneyEarned);
}

TEST_F(Results, SetPrizeValueShowsOneTwoOrNoDigits)
{
    startCeremony();
    // 0 to 9 show only a units digit, 10 to 99 show both, and 100 or a negative shows neither.
    const struct {
        int amount, tens, units;
    } table[] = {{0, -1, 0}, {9, -1, 9}, {10, 1, 0}, {35, 3, 5}, {99, 9, 9}, {100, -1, -1}, {-1, -1, -1}};
    for (const auto& row : table) {
        results->setPrizeValue(row.amount);
        EXPECT_EQ(row.tens, digitOf(results->prizeTensDigit)) << row.amount;
        EXPECT_EQ(row.units, digitOf(results->prizeUnitsDigit)) << row.amount;
    }
    // Old digits leave the certificate: the paper, the trophy and none left.
    int children = 0;
    // Seven calls leave two children, so each call takes away the digits it replaces.
    for (int i = 0; i < results->certificate->getQuantity(); ++i) {
        children += results->certificate->getChild(i) ? 1 : 0;
    }
    EXPECT_EQ(2, children);
}

TEST_F(Results, BadgeNineteenWhenEarningsPass499AndOnlyOnce)
{
    // A perfect show adds 35 to 480, taking earnings to 515 and past 499: badge 19 and its window,
    // but not badge 20.
    score(3, 3, 3);
    run->player().moneyEarned = 480;
    startCeremony();
    EXPECT_TRUE(run->player().hasBadge(static_cast<Tolvane::BadgeName::Type>(19)));
    EXPECT_FALSE(run->player().hasBadge(static_cast<Tolvane::BadgeName::Type>(20)));
    EXPECT_TRUE(results->isAchievementWindowVisible());
    results = nullptr;
    run.reset();
    show.reset();

    // A second ceremony: held already, no pop-up.
    SetUp();
    // 600 is past 499 too, but the badge is already held, so no window appears.
    run->player().moneyEarned = 600;
    run->player().unlockBadge(static_cast<Tolvane::BadgeName::Type>(19));
    startCeremony();
    EXPECT_FALSE(results->isAchievementWindowVisible());
}

// Each row's draws are fed in order to drawOutfit through a local ScriptedRandom; an empty name
// means that part is left bare.
TEST_F(Results, ContestantOutfitsFromTheDraws)
{
    const struct {
        std::vector<int> draws;
        const char* glasses;
        const char* hat;
        const char* shirt;
    } table[] = {
        {{32, 5, 99, 99}, "varrow/glasses/huge_glasses.VR2", "", ""},
        {{33, 99, 99}, "", "", ""},
        {{32, 0, 32, 2, 32, 29}, "varrow/glasses/oval_glasses.VR2", "varrow/hats/pirate scarf.VR2",
         "shirts/shirt_rock.png"},
        {{32, 0, 33, 65, 0}, "varrow/glasses/oval_glasses.VR2", "", "shirts/shirt_orange.png"},
        {{32, 0, 33, 66}, "varrow/glasses/oval_glasses.VR2", "", ""},
        {{33, 65, 19, 65, 30}, "", "varrow/hats/bunny_ears.VR2", "shirts/shirt_orange.png"},
        {{33, 66, 98, 4}, "", "", "shirts/shirt_jeanjacket.png"},
        {{33, 66, 99}, "", "", ""},
    };
    for (const auto& row : table) {
        ScriptedRandom draws(row.draws);
        std::string glasses, hat, shirt;
        DogShowState_Results::drawOutfit(glasses, hat, shirt);
        EXPECT_EQ(row.glasses, glasses) << row.draws[0] << " " << row.draws[1];
        EXPECT_EQ(row.hat, hat) << row.draws[0] << " " << row.draws[1];
        EXPECT_EQ(row.shirt, shirt) << row.draws[0] << " " << row.draws[1];
    }
}

// The player's puppy, first on a perfect show, wears the dress-up glasses rather than the saved
// outfit.
TEST_F(Results, TheCeremonyAnnouncesCelebratesShowsThePrizeAndPops)
{
    score(3, 3, 3);
    show->dressupGlasses = "varrow/glasses/heart_glasses.VR2";
    startCeremony();
    ASSERT_EQ(3u, results->puppies.size());
    const Tolvane::Puppy& mine = *results->puppies[DogShowState_Results::PODIUM_FIRST];
    EXPECT_EQ("Rex", mine.name);
    EXPECT_TRUE(mine.hasGlasses()) << "the dress-up glasses";
    EXPECT_FALSE(mine.hasHat()) << "not the saved hat";
    EXPECT_EQ(tFixed(24), mine.localTransform.translation.z);

    std::vector<Clips> lists;
    int celebrations = 0;
    bool certificateShown = false;
    uint32_t certificateAt = 0;
    // Polled each frame until the pop: each distinct speech list is kept once, the three
    // celebration clips set bits 1, 2 and 4 so all three make 7, and the time the certificate
    // turns visible is kept.
    ASSERT_TRUE(run->runUntil(
        [&] {
            const Clips& now = results->audioPlayer->getSpeechList();
            if (!now.empty() && (lists.empty() || lists.back() != now)) {
                lists.push_back(now);
            }
            for (const auto& puppy : results->puppies) {
                const std::string top = puppy->getBodyTopClipName();
                celebrations |= top == "dance" ? 1 : top == "dance2" ? 2 : top == "backflip" ? 4 : 0;
            }
            if (!certificateShown && results->certificate->cullMode == Tolvane::CullingMode::NEVER) {
                certificateShown = true;
                certificateAt = run->now();
            }
            return results->popped;
        },
        120000));
    const std::string me = "WV2_DNA0007.ogg";
    // podium[2] is announced as third and podium[0] as second, with the player on podium[1].
    const std::string third = DogShowState_Results::nameClip(results->podium[2]);
    const std::string second = DogShowState_Results::nameClip(results->podium[0]);
    // Six lists: an opening, then third, second and the player each with applause, then the prize
    // speech from the table's 3, 3, 3 row, then a closing list.
    const std::vector<Clips> expected = {
        {"WV2_DNA0003.ogg", "half_second_silence.ogg"},
        {"WV2_DNA0004.ogg", "half_second_silence.ogg", third, "Light_Applause_Sfx.ogg"},
        {"WV2_DNA0005.ogg", "half_second_silence.ogg", second, "Light_Applause_Sfx.ogg"},
        {"WV2_DNA0006.ogg", "half_second_silence.ogg", me, "Big_Applause_Sfx.ogg"},
        {"WV2_DNA0174.ogg", "WV2_DNA0065.ogg", "WV2_DNA0050.ogg", "WV2_DNA0175.ogg"},
        {"half_second_silence.ogg", "WV2_DNA0176.ogg", "WV2_DNA0055.ogg", "WV2_DNA0177.ogg"}};
    EXPECT_EQ(expected, lists);
    EXPECT_EQ(7, celebrations) << "dance, dance2 and backflip were played";
    EXPECT_TRUE(certificateShown);
    // The pop comes more than 3000 after the certificate appears.
    EXPECT_GT(run->now() - certificateAt, 3000u);
    EXPECT_EQ(20 + 35, run->player().money) << "20 at the start";
}

TEST_F(Results, ExitPutsTheOutfitBackBeforeTheSaveAndTheExitButtonQuits)
{
    // The top hat the profile starts with is saved as the original, then the crown is put on.
    show->saveOriginalClothes();
    run->player().setPuppyHat(0, "varrow/hats/crown.VR2"); // as the dress-up round leaves it
    startCeremony();
    // 0x30 is ignored; 0x100 quits and pops at once.
    results->processButtonEvent(buttonWord(0x30));
    EXPECT_FALSE(results->popped) << "the ceremony cannot be skipped";
    results->processButtonEvent(buttonWord(0x100));
    EXPECT_TRUE(show->quitShow);
    EXPECT_TRUE(results->popped);
    // Two frames let the exit and the save run; dropping the profile and asking again gives what
    // was saved, which must hold the top hat and the first-place trophy.
    run->frame();
    run->frame();
    run->playerData().dropProfile();
    SnorvelPlayer* saved = run->playerData().profile();
    EXPECT_EQ("varrow/hats/top hat.VR2", FixedText::get(saved->puppyHats[0])) << "restored before the save";
    EXPECT_EQ(1, saved->getNumTrophiesEarned(Tolvane::TrophyType::FIRST_PLACE));
}

} // namespace
