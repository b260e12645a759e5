// Whole digs on the virtual clock with the simulated audio and scripted draws: the
// phases, the friend's picks, the reveal lists, the counter and the end of the dig.

#include "DigStateKit.h"

#include "Dig/CollectibleCatalogue.h"
#include "Behaviour/PuppyAIController.h"
#include "Progress/BadgeName.h"
#include "Puppy/Puppy.h"

#include <Tolvane/Scene/Sprite.h>

#include <map>
#include <utility>

using namespace Tolvane;
using namespace DigKit;

namespace {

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
    std::vector<Clips> reveals;
    std::vector<int> revealTurns;
    std::vector<int> revealMounds;
    Clips closing;
    std::vector<int> phases;
    std::vector<std::pair<int, int>> counters; // (tens, ones) frames shown after each player find
};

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
                out.revealTurns.push_back((s.turn + 1) % 2);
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
        if (s.phase == 4 && s.turn == 0 && next < playerPicks.size()) {
            d.pick(playerPicks[next++]);
            continue;
        }
        if (s.phase >= 2 && s.phase <= 4 && s.turn == 1 && nextFriend < friendPicks.size()) {
            // Every draw of these frames names the friend's next mound.
            Draws::script().assign(50, friendPicks[nextFriend]);
            d.run->frame();
            Draws::script().clear();
            if (s.phase == 5) {
                ++nextFriend;
            }
            continue;
        }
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
    draws.insert(draws.begin() + 4, 1); // mound 0's second content draw
    DigRun d(draws, 1000,
        [](SnorvelPlayer& p) {
            p.collectibles[3] = 1;
            p.money = 990;
            p.moneyEarned = 100;
            p.digCount = 9;
            p.region = 2;
        },
        "");
    d.begin();
    DigSpotState& s = *d.state;
    ASSERT_EQ(s.spots.size(), 6u);
    EXPECT_EQ(s.spots[0]->collectible, 4);
    EXPECT_EQ(s.spots[1]->reward, 3);
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(s.spots[i]->reward, 4 + i) << i;
    }

    Played p;
    // The player: the collectible, the yarn, then the kind-9 coins (5 coins).
    play(d, {0, 1, 5}, {2, 3, 4}, p);
    EXPECT_TRUE(d.run->ended() || s.phase == 12);
    std::string trace;
    for (int ph : p.phases) trace += std::to_string(ph) + " ";
    trace += "| mounds ";
    for (int m : p.revealMounds) trace += std::to_string(m) + " ";
    ASSERT_EQ(p.reveals.size(), 6u) << trace;
    // Turns alternate, the player first.
    EXPECT_EQ(p.revealTurns, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(p.reveals[0], (Clips{"WV2_BN0864.ogg"}));
    EXPECT_EQ(s.chosenFriend, "cupcake");
    EXPECT_EQ(p.reveals[1][0], "WV2_BN0888.ogg");
    EXPECT_EQ(p.reveals[2], (Clips{"WV2_BN0865.ogg", CollectibleCatalogue::rewardClip(3, 2)}));
    EXPECT_EQ(p.reveals[4], (Clips{"WV2_BN0865.ogg", CollectibleCatalogue::rewardClip(9, 2), "WV2_BN0866.ogg"}));
    EXPECT_EQ(s.coinTotal, 5);
    EXPECT_TRUE(d.profile().hasCollectible(static_cast<CollectibleType::Type>(4)));
    EXPECT_EQ(d.profile().money, 995);
    EXPECT_EQ(d.profile().moneyEarned, 105);
    EXPECT_EQ(d.profile().digCount, 10);
    EXPECT_TRUE(d.profile().hasBadge(BadgeName::DIGGIDY_DOG));
}

} // namespace
