// Whole digs on the virtual clock with the simulated audio and scripted draws: the
// phases, the friend's picks, the reveal lists, the counter and the end of the dig.

#include "DigStateKit.h"

#include "Behaviour/PuppyAIController.h"
#include "Dig/CollectibleCatalogue.h"
#include "Progress/BadgeName.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Scene/Sprite.h>

#include <limits>
#include <map>
#include <utility>

using namespace Tolvane;
using namespace DigKit;

namespace {

// DigSpotState keeps last_scene, first_act and percent as statics that outlive a single state.
// Each test resets them, so every test starts as the first dig of a run (first_act 1).
class DigPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        DigSpotState::last_scene = -1;
        DigSpotState::first_act = 1;
        DigSpotState::percent = 0.0f;
    }
};

// Plays the dig to its end: the player picks `playerPicks` in order; records the
// speech list that each phase 9 (reveal) and phase 10 (closing) starts with, and
// the phases seen.
struct Played {
    // One entry per reveal phase entered, in order. The three vectors stay the same length.
    std::vector<Clips> reveals;
    std::vector<int> revealTurns;
    std::vector<int> revealMounds;
    Clips closing;
    std::vector<int> phases;
    // Only filled by callers that read the digit sprites. play() itself never writes it.
    std::vector<std::pair<int, int>> counters; // (tens, ones) frames shown after each player find
};

// Steps the run one frame at a time, for at most 20000 iterations or until the run ends. The
// player picks only in phase 4 on turn 0, and the friend's picks are fed through scripted draws on
// turn 1. A change of phase is recorded before any input, so each phase appears once per entry.
void play(DigRun& d, const std::vector<int>& playerPicks, const std::vector<int>& friendPicks, Played& out,
          bool toTheEnd = true)
{
    DigSpotState& s = *d.state;
    size_t next = 0;
    size_t nextFriend = 0;
    int last = -1;
    for (int guard = 0; guard < 20000 && !d.run->ended(); ++guard) {
        if (s.phase != last) {
            out.phases.push_back(s.phase);
            last = s.phase;
            if (s.phase == 9) {
                out.reveals.push_back(d.speech());
                // The test below expects the player's first reveal to be recorded as 0, so s.turn
                // has already moved to the other side by phase 9; (turn + 1) % 2 recovers who dug.
                out.revealTurns.push_back((s.turn + 1) % 2);
                // Finds the revealed mound's index by comparing pointers against the spots list.
                for (size_t i = 0; i < s.spots.size(); ++i) {
                    if (s.spots[i] == s.currentSpot) {
                        out.revealMounds.push_back(static_cast<int>(i));
                    }
                }
            }
            if (s.phase == 10) {
                out.closing = d.speech();
            }
        }
        // continue skips the extra frame, so the pick is made before the state advances.
        if (s.phase == 4 && s.turn == 0 && next < playerPicks.size()) {
            d.pick(playerPicks[next++]);
            continue;
        }
        if (s.phase >= 2 && s.phase <= 4 && s.turn == 1 && nextFriend < friendPicks.size()) {
            // Every draw of these frames names the friend's next mound.
            Draws::script().assign(50, friendPicks[nextFriend]);
            d.run->frame();
            Draws::script().clear();
            // The friend's next pick is consumed only once the frame moves the state to phase 5. A
            // frame that did not pick reuses the same mound.
            if (s.phase == 5) {
                ++nextFriend;
            }
            continue;
        }
        // With toTheEnd false, stops at the first reveal after the last player pick, leaving the
        // dig unfinished.
        if (!toTheEnd && next == playerPicks.size() && s.phase == 9) {
            return;
        }
        d.run->frame();
    }
}

TEST_F(DigPlay, AWholeDigCreditsThePlayersFinds)
{
    // Scene 0; mound 0 collectible 4 (3 is held: the first content draw is
    // rejected), mound 1 the yarn, mounds 2-5 coins of kinds 6, 7, 8, 9.
    std::vector<int> draws = sixMounds(0, {0, 3, 0, 1, 2, 3});
    // The profile already holds collectible 3 (set below), so the first content draw for mound 0
    // is redone. This extra draw makes the second one give 4.
    draws.insert(draws.begin() + 4, 1); // mound 0's second content draw
    DigRun d(
        draws, 1000,
        [](SnorvelPlayer& p) {
            p.collectibles[3] = 1;
            p.money = 990;
            p.moneyEarned = 100;
            p.digCount = 9;
            // Region 2 selects the second yarn clip, which the reveal list checks below.
            p.region = 2;
        },
        "");
    d.begin();
    DigSpotState& s = *d.state;
    ASSERT_EQ(s.spots.size(), 6u);
    EXPECT_EQ(s.spots[0]->collectible, 4);
    EXPECT_EQ(s.spots[1]->reward, 3);
    for (int i = 2; i < 6; ++i) {
        // Mounds 2-5 hold rewards 6, 7, 8 and 9.
        EXPECT_EQ(s.spots[i]->reward, 4 + i) << i;
    }

    Played p;
    // The player: the collectible, the yarn, then the kind-9 coins (5 coins).
    play(d, {0, 1, 5}, {2, 3, 4}, p);
    // Either outcome counts, since the last frames may still be on the end phase 12.
    EXPECT_TRUE(d.run->ended() || s.phase == 12);
    // Phases and revealed mounds are joined into a message shown if the reveal count is wrong.
    std::string trace;
    for (int ph : p.phases) trace += std::to_string(ph) + " ";
    trace += "| mounds ";
    for (int m : p.revealMounds) trace += std::to_string(m) + " ";
    ASSERT_EQ(p.reveals.size(), 6u) << trace;
    // Turns alternate, the player first.
    EXPECT_EQ(p.revealTurns, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // A player's collectible reveal speaks a single clip.
    EXPECT_EQ(p.reveals[0], (Clips{"WV2_BN0864.ogg"}));
    EXPECT_EQ(s.chosenFriend, "cupcake");
    EXPECT_EQ(p.reveals[1][0], "WV2_BN0888.ogg");
    EXPECT_EQ(p.reveals[2], (Clips{"WV2_BN0865.ogg", CollectibleCatalogue::rewardClip(3, 2)}));
    // A coin reveal adds a trailing clip after the reward clip, which the yarn reveal lacks.
    EXPECT_EQ(p.reveals[4], (Clips{"WV2_BN0865.ogg", CollectibleCatalogue::rewardClip(9, 2), "WV2_BN0866.ogg"}));
    EXPECT_EQ(s.coinTotal, 5);
    EXPECT_TRUE(d.profile().hasCollectible(static_cast<CollectibleType::Type>(4)));
    // The 5 coins the player dug move money from 990 to 995 and moneyEarned from 100 to 105.
    // digCount rises from 9 to 10, and the badge is expected.
    EXPECT_EQ(d.profile().money, 995);
    EXPECT_EQ(d.profile().moneyEarned, 105);
    EXPECT_EQ(d.profile().digCount, 10);
    EXPECT_TRUE(d.profile().hasBadge(BadgeName::DIGGIDY_DOG));
}

// Whether the sprite shows the named picture (same texture and rectangle).
bool shows(DigSpotState& s, const SpritePtr& a, const std::string& name)
{
    // Two sprites show the same picture when they share the first texture and all 8 texture
    // coordinates, that is four corners with u and v each.
    SpritePtr b = s.sceneManager.getSprite(name, PixelFormat::RGBA4444);
    if (!a || !b || a->textures[0] != b->textures[0] || !a->vertexBuffer || !b->vertexBuffer) {
        return false;
    }
    const tFixed* ta = a->vertexBuffer->getTextureCoordinates(0);
    const tFixed* tb = b->vertexBuffer->getTextureCoordinates(0);
    return ta && tb && std::equal(ta, ta + 8, tb);
}

// The lower-left corner of a counter digit (12 x 16, centred on its origin).
int px(const SpritePtr& s)
{
    // The digit is 12 wide and centred, so half the width (6) is subtracted; half the height (8)
    // likewise for y.
    return s->localTransform.translation.x.toInt() - 6;
}
int py(const SpritePtr& s)
{
    return s->localTransform.translation.y.toInt() - 8;
}

TEST_F(DigPlay, TheFriendsFindsAreOnlySpokenAndTwentyOneCoinsAreCapped)
{
    // Mound 0 collectible 4, mound 1 the yarn, mounds 2-5 coins 12, 11, 10, 9.
    DigRun d(sixMounds(0, {1, 3, 6, 5, 4, 3}), 1000, [](SnorvelPlayer& p) {
        p.money = 990;
        p.moneyEarned = 40;
        p.digCount = 24;
        p.unlockBadge(BadgeName::DIGGIDY_DOG);
    });
    d.begin();
    DigSpotState& s = *d.state;
    Played p;
    // The player digs mounds 2, 3 and 4 and the friend digs 0, 1 and 5, so the reveal order
    // alternates 2, 0, 3, 1, 4, 5.
    play(d, {2, 3, 4}, {0, 1, 5}, p);
    ASSERT_EQ(p.reveals.size(), 6u);
    EXPECT_EQ(p.revealMounds, (std::vector<int>{2, 0, 3, 1, 4, 5}));
    // The friend's collectible is named, not given.
    EXPECT_EQ(p.reveals[1], (Clips{"WV2_BN0888.ogg", CollectibleCatalogue::nameClip(4)}));
    EXPECT_FALSE(d.profile().hasCollectible(static_cast<CollectibleType::Type>(4)));
    // US wording for the yarn; the friend's coins are spoken, not counted.
    EXPECT_EQ(p.reveals[3], (Clips{"WV2_BN0888.ogg", CollectibleCatalogue::rewardClip(3, 0)}));
    EXPECT_EQ(p.reveals[5], (Clips{"WV2_BN0888.ogg", "Q7BN_OT_05_2.ogg", "WV2_BN0866.ogg"}));
    // The player's own coin reveal shares the trailing clip with the friend's.
    EXPECT_EQ(p.reveals[0], (Clips{"WV2_BN0865.ogg", "Q7BN_OT_08_2.ogg", "WV2_BN0866.ogg"}));
    EXPECT_EQ(s.coinTotal, 21);
    EXPECT_EQ(s.foundCollectible, CollectibleType::NONE);
    ASSERT_GE(p.closing.size(), 6u);
    // The closing list speaks the total 21 as the 20 clip then the 01 clip, as fillTotalSpeech
    // does below.
    EXPECT_EQ(
        Clips(p.closing.begin(), p.closing.begin() + 5),
        (Clips{"WV2_BN0038.ogg", "Q7BN_OT_20_2.ogg", "Q7BN_OT_01_2.ogg", "WV2_BN0866.ogg", "half_second_silence.ogg"}));
    // 990 + 21 would be 1011, but money stops at 999. moneyEarned is not capped here: 40 + 21 =
    // 61.
    EXPECT_EQ(d.profile().money, 999);
    EXPECT_EQ(d.profile().moneyEarned, 61);
    EXPECT_EQ(d.profile().digCount, 25);
    EXPECT_TRUE(d.profile().hasBadge(BadgeName::Type(29)));
    // The end pop-up: 2 at (206, 93), 1 at (218, 93).
    EXPECT_TRUE(shows(s, s.tensDigit, "digspot/ds_02.png"));
    EXPECT_TRUE(shows(s, s.onesDigit, "digspot/ds_01.png"));
    EXPECT_EQ(px(s.tensDigit), 206);
    EXPECT_EQ(py(s.tensDigit), 93);
    EXPECT_EQ(px(s.onesDigit), 218);
    EXPECT_TRUE(shows(s, s.popUp, "digspot/pop_up_base.png"));
    EXPECT_TRUE(d.run->ended());
}

TEST_F(DigPlay, TheCoinsEarnedTotalStopsAtTheLargestCountAsEveryRewardDoes)
{
    DigRun d(sixMounds(0, {1, 3, 6, 5, 4, 3}), 1000, [](SnorvelPlayer& p) {
        p.money = 10;
        // Adding 21 to max - 5 would overflow int32, so the earned total is expected to stop at
        // the maximum. Money itself goes 10 + 21 = 31.
        p.moneyEarned = std::numeric_limits<int32_t>::max() - 5;
    });
    d.begin();
    Played p;
    play(d, {2, 3, 4}, {0, 1, 5}, p);
    EXPECT_EQ(d.state->coinTotal, 21);
    EXPECT_EQ(d.profile().money, 31);
    EXPECT_EQ(d.profile().moneyEarned, std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(d.profile().hasBadge(BadgeName::RICH_POOCH));
}

TEST_F(DigPlay, CounterDigitsAndSpokenTotals)
{
    // An empty draw script and an untouched profile are enough, since only the counter and the
    // speech helper are used.
    DigRun d({}, 0, nullptr, "zoe");
    d.begin();
    DigSpotState& s = *d.state;
    // A single digit sits at the ones place (290, 16), with the tens sprite culled. In the pop-up
    // it moves to (206, 93), the place the tens digit takes for two digits.
    s.setNumberText(7, false);
    EXPECT_TRUE(shows(s, s.onesDigit, "digspot/ds_07.png"));
    EXPECT_EQ(px(s.onesDigit), 290);
    EXPECT_EQ(py(s.onesDigit), 16);
    EXPECT_EQ(s.tensDigit->cullMode, CullingMode::ALWAYS);
    s.setNumberText(7, true);
    EXPECT_EQ(px(s.onesDigit), 206);
    EXPECT_EQ(py(s.onesDigit), 93);
    // 15 shows tens 1 at 290 and ones 5 twelve to the right at 302. In the pop-up the pair moves
    // to 206 and 218.
    s.setNumberText(15, false);
    EXPECT_TRUE(shows(s, s.tensDigit, "digspot/ds_01.png"));
    EXPECT_TRUE(shows(s, s.onesDigit, "digspot/ds_05.png"));
    EXPECT_EQ(px(s.tensDigit), 290);
    EXPECT_EQ(px(s.onesDigit), 302);
    EXPECT_EQ(s.tensDigit->cullMode, CullingMode::NEVER);
    s.setNumberText(15, true);
    EXPECT_EQ(px(s.tensDigit), 206);
    EXPECT_EQ(px(s.onesDigit), 218);
    EXPECT_EQ(py(s.onesDigit), 93);

    // Only 1 to 59 are spoken. 20 is a single clip, 21 is 20 then 1, and 59 is 50 then 9. Zero, 60
    // and negative totals give an empty list.
    const std::map<int, Clips> totals = {{0, {}},
                                         {7, {"Q7BN_OT_07_2.ogg"}},
                                         {15, {"Q7BN_OT_15_2.ogg"}},
                                         {20, {"Q7BN_OT_20_2.ogg"}},
                                         {21, {"Q7BN_OT_20_2.ogg", "Q7BN_OT_01_2.ogg"}},
                                         {59, {"Q7BN_OT_50_2.ogg", "Q7BN_OT_09_2.ogg"}},
                                         {60, {}},
                                         {-3, {}}};
    for (const auto& t : totals) {
        Clips list;
        DigSpotState::fillTotalSpeech(t.first, list);
        EXPECT_EQ(list, t.second) << t.first;
    }
}

TEST_F(DigPlay, LeavingEarlyKeepsTheCollectibleOnly)
{
    DigRun d(sixMounds(0, {1, 3, 6, 5, 4, 3}), 1000, [](SnorvelPlayer& p) {
        p.money = 100;
        p.moneyEarned = 200;
        p.digCount = 3;
    });
    d.begin();
    DigSpotState& s = *d.state;
    Played p;
    // The player digs the collectible, the friend mound 1, the player coins (8).
    play(d, {0, 2}, {1}, p, false);
    ASSERT_EQ(s.phase, 9);
    EXPECT_EQ(s.coinTotal, 8);
    // The back button at this point ends the run. The test expects the collectible kept while the
    // 8 coins, money, earnings and dig count are left untouched.
    d.button(0x100);
    d.run->runFor(200);
    EXPECT_TRUE(d.run->ended());
    SnorvelPlayer& profile = d.profile();
    EXPECT_TRUE(profile.hasCollectible(static_cast<CollectibleType::Type>(4)));
    EXPECT_EQ(profile.money, 100);
    EXPECT_EQ(profile.moneyEarned, 200);
    EXPECT_EQ(profile.digCount, 3);
}

TEST_F(DigPlay, FaceButtonsHintsAndTouchesOutsideTheChoice)
{
    {
        DigRun d({}, 0, nullptr, "sam");
        d.begin();
        DigSpotState& s = *d.state;
        ASSERT_TRUE(d.until(1, 1000));
        // The first dig of a run: the instructions cannot be skipped.
        d.button(0x10);
        EXPECT_EQ(s.phase, 1);
        EXPECT_EQ(d.sfx(), "h_KROM_LimitSfx_6.ogg");
        EXPECT_EQ(DigSpotState::first_act, 1);
        ASSERT_TRUE(d.until(3, 30000));
        EXPECT_EQ(DigSpotState::first_act, 0);
        EXPECT_EQ(d.speech(), Clips{"WV2_BN0856.ogg"});

        // A touch before the choice does nothing.
        d.pick(2);
        EXPECT_EQ(s.phase, 3);
        EXPECT_EQ(s.spots[2]->parent, s.spotsNode.get());
        EXPECT_FALSE(s.currentSpot);

        // Hints: during speech nothing; then by turn and phase.
        d.button(0x200);
        EXPECT_EQ(d.speech(), Clips{"WV2_BN0856.ogg"});
        struct Hint {
            int turn, phase;
            Clips speech;
            std::string sfx;
        };
        // Turn and phase are forced directly to test each hint case. The list includes cases that
        // give only the select sound and cases that give nothing.
        const Hint hints[] = {{0, 4, {"WV2_BN0862.ogg"}, ""},
                              {0, 6, {}, "h_SX_SelectSfx_6.ogg"},
                              {1, 5, {"WV2_BN0863.ogg"}, ""},
                              {1, 6, {"WV2_BN0863.ogg"}, ""},
                              {1, 4, {}, ""},
                              {1, 8, {}, ""}};
        for (const Hint& h : hints) {
            s.audioPlayer->stopSpeech();
            s.audioPlayer->stopSfx();
            s.turn = h.turn;
            s.phase = h.phase;
            d.button(0x200);
            // Speech is compared only while playing, so a finished or absent list compares as
            // empty.
            EXPECT_EQ(s.audioPlayer->isSpeechPlaying() ? d.speech() : Clips{}, h.speech) << h.turn << " " << h.phase;
            EXPECT_EQ(d.sfx(), h.sfx) << h.turn << " " << h.phase;
        }
    }
    {
        // The next dig: a face button skips the instructions.
        DigRun d({}, 0, nullptr, "sam");
        d.begin();
        DigSpotState& s = *d.state;
        ASSERT_TRUE(d.until(1, 1000));
        // With first_act now 0, the face button jumps to phase 2 with a zoom towards target 2. One
        // frame later the state is in phase 3 with the choice prompt.
        d.button(0x40);
        EXPECT_EQ(s.phase, 2);
        EXPECT_TRUE(s.zooming);
        EXPECT_EQ(s.zoomTarget, 2);
        d.run->frame();
        EXPECT_EQ(s.phase, 3);
        EXPECT_EQ(d.speech(), Clips{"WV2_BN0856.ogg"});
    }
}

TEST_F(DigPlay, AnUnknownFriendIsBuiltFromAnEmptyLookAndTheDigStillEnds)
{
    DigRun d(sixMounds(0, {1, 3, 6, 5, 4, 3}), 1000, nullptr, "nobody");
    d.begin();
    DigSpotState& s = *d.state;
    // An unknown name maps to friend index 10. Its spoken name is an empty clip in the greeting,
    // and its reveals open with a different clip from a named friend's.
    EXPECT_EQ(s.friendIndex(), 10);
    ASSERT_TRUE(d.until(1, 1000));
    // The friend's spoken name is an empty clip; the list still completes.
    EXPECT_EQ(d.speech(),
              (Clips{"WV2_BN0854.ogg", "", "half_second_silence.ogg", "WV2_BN0855.ogg", "half_second_silence.ogg"}));
    Played p;
    play(d, {2, 3, 4}, {0, 1, 5}, p);
    ASSERT_EQ(p.reveals.size(), 6u);
    EXPECT_EQ(p.reveals[1][0], "WV2_BN0898.ogg");
    EXPECT_TRUE(d.run->ended());
}

TEST_F(DigPlay, TheFriendsPickEndsEvenWhenTheDrawsKeepNamingADugMound)
{
    DigRun d({}, 0, nullptr, "max");
    d.begin();
    DigSpotState& s = *d.state;
    ASSERT_TRUE(d.until(3, 30000));
    s.audioPlayer->stopSpeech();
    for (int i = 0; i < 5; ++i) {
        s.spots[i]->dug = true;
    }
    s.turn = 1;
    s.phase = 4;
    // Only mound 5 is undug while every draw names dug mound 0. The pick must still finish within
    // one frame, landing on mound 5, phase 5, with firstRound cleared.
    Draws::script().assign(5000, 0); // always mound 0, which is dug
    d.run->frame();
    Draws::script().clear();
    EXPECT_EQ(s.currentSpot, s.spots[5]);
    EXPECT_EQ(s.phase, 5);
    EXPECT_FALSE(s.firstRound);
    // The friend's pick makes no select sound.
    EXPECT_NE(d.sfx(), "h_SX_SelectSfx_6.ogg");
}

} // namespace
