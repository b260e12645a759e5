// The dog park's scene, welcome, leaving and friends.

#include "ParkKit.h"

#include "Behaviour/PuppyWanderAIState.h"
#include "Behaviour/WaypointMap.h"

#include <Tolvane/Scene/Billboard.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/EventController.h>

using namespace Tolvane;
using ParkKit::Clips;
using ParkKit::Options;
using ParkKit::ParkRun;

namespace {

// The half-second pause clip that the expected welcome lists place between spoken lines.
const char* const HALF = "half_second_silence.ogg";

// Gives each listed friend index a friendship of 40. The welcome test only compares friendship
// against zero, so any non-zero value marks a friend, and a repeated index just writes the same
// value again.
void befriend(SnorvelPlayer& p, const std::vector<int>& friends)
{
    for (int f : friends) {
        p.friendship[f] = 40;
    }
}

} // namespace

// Pins the park's nine-waypoint graph exactly: each waypoint's link list in its stored order,
// every z at 0, and the positions of waypoints 0 and 8.
TEST(ParkScene, WaypointGraphNeighbourLists)
{
    boost::shared_ptr<WaypointMap> map = ParkState::makeWaypointMap();
    ASSERT_EQ(9, map->getNumWaypoints());
    // Every link here is mirrored (5 lists 1 and 4, and both of them list 5), so a one-sided edit
    // to the graph breaks two rows. Lists are compared as ordered vectors, so reordering links
    // also fails.
    const std::vector<std::vector<int32_t>> expected = {{3, 2, 1, 4}, {6, 0, 5}, {8, 0, 7}, {8, 0, 6}, {0, 7, 5},
                                                        {1, 4},       {3, 1},    {2, 4},    {3, 2}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[static_cast<size_t>(i)], map->getWaypoint(i).links) << "waypoint " << i;
        EXPECT_EQ(tFixed(0), map->getWaypoint(i).position.z);
    }
    EXPECT_EQ(tFixed(-50), map->getWaypoint(0).position.x);
    EXPECT_EQ(tFixed(-25), map->getWaypoint(0).position.y);
    EXPECT_EQ(tFixed(-110), map->getWaypoint(8).position.x);
    EXPECT_EQ(tFixed(35), map->getWaypoint(8).position.y);
}

TEST(ParkScene, LoadBuildsThePuppiesBallWhistleBubbleAndCamera)
{
    Options o;
    // With a single look in the list, both friend draws must land on it.
    o.looksJson = ParkKit::looksJson({"cupcake"}); // both friends wear the one look
    ParkRun g(o);
    g.begin();
    ParkState& s = *g.state;
    // Asserted first because every later check dereferences these pointers.
    ASSERT_TRUE(s.playerPuppy && s.playerAI && s.ball && s.whistleButton && s.trickWindow && s.pointsBubble &&
                s.pointsBubbleTimer && s.exitSign && s.puppyGod);
    ASSERT_EQ(2u, s.npcPuppies.size());
    ASSERT_EQ(2u, s.npcAIs.size());
    EXPECT_EQ(std::string("cupcake"), s.npcPuppies[0]->name);
    EXPECT_EQ(std::string("cupcake"), s.npcPuppies[1]->name) << "both friends may wear the same look";

    // Each puppy runs its own wandering controller in the wander state on the graph,
    // and started from its own place along x.
    EXPECT_TRUE(g.playerWandering());
    EXPECT_TRUE(g.wandering(0) && g.wandering(1));
    // Each friend has its own AI object, but all of them share one waypoint map.
    EXPECT_NE(s.npcAIs[0], s.npcAIs[1]);
    EXPECT_EQ(s.npcAIs[0]->map, s.playerAI->map);
    EXPECT_EQ(9, s.playerAI->map->getNumWaypoints());
    EXPECT_EQ(PuppyWanderAIState::getSingleton(), s.playerAI->currentState);
    EXPECT_EQ(s.puppyGod.get(), s.playerPuppy->puppyGod);
    // The player's puppy plus the two friends.
    EXPECT_EQ(3u, s.puppyGod->puppies.size());
    EXPECT_EQ(nullptr, s.puppyGod->parent) << "the puppy manager is not drawn";

    // Touch: only the player's puppy, the ball, the whistle and the sign.
    EXPECT_TRUE(s.playerPuppy->pettingButton->active);
    EXPECT_FALSE(s.npcPuppies[0]->pettingButton->active);
    EXPECT_FALSE(s.npcPuppies[1]->pettingButton->active);
    // The player's petting button is active while petting itself stays off; both states are
    // pinned.
    EXPECT_FALSE(s.playerPuppy->pettingEnabled);
    EXPECT_TRUE(s.ball->active);
    EXPECT_TRUE(s.whistleButton->active);

    // Ball at its home spot, an obstacle of radius 15 there.
    EXPECT_EQ(ParkState::BALL_HOME, s.ball->localTransform.translation);
    // The checks below read obstacles[0], so the ball's obstacle must be the first one registered.
    // Its centre (-50, -120) matches the ball's home position checked just above.
    ASSERT_TRUE(g.hasBallObstacle());
    EXPECT_EQ(tFixed(15), s.puppyGod->obstacles[0].radius);
    EXPECT_EQ(tFixed(-50), s.puppyGod->obstacles[0].centre.x);
    EXPECT_EQ(tFixed(-120), s.puppyGod->obstacles[0].centre.y);

    // The whistle 180 up in the UI layer; the bubble hidden under the player's puppy.
    EXPECT_EQ(tFixed(180), s.whistleButton->localTransform.translation.y);
    EXPECT_EQ(s.playerPuppy.get(), s.pointsBubble->parent);
    EXPECT_EQ(CullingMode::ALWAYS, s.pointsBubble->cullMode);
    EXPECT_EQ(tFixed(-20), s.pointsBubble->localTransform.translation.x);
    EXPECT_EQ(tFixed(45), s.pointsBubble->localTransform.translation.z);

    Vector3<tFixed> eye, target, up;
    s.camera->getLookAt(eye, target, up);
    // Raw fixed-point values are compared exactly, so any change to the camera placement, even by
    // one raw unit, fails here.
    EXPECT_EQ(static_cast<int32_t>(0xFFC90CCDu), eye.x.raw());
    EXPECT_EQ(static_cast<int32_t>(0xFEE8C51Eu), eye.y.raw());
    EXPECT_EQ(0x004B0000, eye.z.raw());
    EXPECT_EQ(0x00AA1C29, target.y.raw());
    EXPECT_EQ(0x001E122D, target.z.raw());
}

TEST(ParkScene, WelcomeFirstAndLaterVisits)
{
    {
        ParkRun g;
        g.begin();
        EXPECT_EQ((Clips{"WV2_BN1362.ogg", HALF, "WV2_BN0501.ogg", HALF, "WV2_BN1620.ogg", HALF, "WV2_BN1621.ogg"}),
                  g.speech());
        // The first welcome clears the first-visit flag, so the later runs below pass firstVisit =
        // false to get the short welcome.
        EXPECT_EQ(0, ParkState::firstActivation);
        EXPECT_EQ(60, AudioPlayer::musicVolume);
        EXPECT_EQ(80, AudioPlayer::wavVolume) << "the ambience at 160, every later WAV at 80";
        EXPECT_TRUE(g.wavPlaying("Park_Amb_loop_Sfx.wav"));
    }
    // Later visits: the short welcome; a befriended friend adds the greeting and the
    // name of the later one; friends not befriended add nothing.
    const struct {
        // Each row gives the looks on offer, the friend indices to befriend, and whether a
        // greeting is expected.
        std::vector<std::string> looks;
        std::vector<int> befriended;
        bool greeting;
    } table[] = {
        {{"cupcake"}, {}, false},
        {{"cupcake"}, {0}, true},
        {{"cupcake", "ginger"}, {0, 1}, true},
        {{"cupcake", "ginger"}, {1}, true}, // ginger is in the park unless both are cupcake
    };
    int row = 0;
    for (const auto& r : table) {
        Options o;
        o.firstVisit = false;
        o.looksJson = ParkKit::looksJson(r.looks);
        // Copied so the setup lambda owns its list by value and holds no reference into the table
        // row.
        const std::vector<int> friends = r.befriended;
        o.setup = [friends](SnorvelPlayer& p) { befriend(p, friends); };
        ParkRun g(o);
        g.begin();
        ParkState& s = *g.state;
        ASSERT_EQ(2u, s.npcPuppies.size());
        // Works out the expected friend from the puppies actually drawn, because the draw can
        // vary. Each befriended puppy overwrites the name, so when both are befriended the second
        // one's name is expected.
        std::string expectedFriend;
        for (const auto& puppy : s.npcPuppies) {
            const int index = SnorvelPlayer::getNPCEnumFromName(puppy->name);
            if (g.profile().friendship[index] != 0) {
                expectedFriend = puppy->name; // the later one wins
            }
        }
        // In the last row only one friend is befriended. When the draw leaves no befriended puppy
        // in the park, that row's greeting expectation cannot hold, so the row is skipped. The row
        // counter is not advanced on a skip.
        if (r.greeting && r.befriended.size() == 1 && r.looks.size() == 2) {
            if (expectedFriend.empty()) {
                continue; // both friends drew cupcake this time
            }
        }
        EXPECT_EQ(r.greeting, !expectedFriend.empty()) << row;
        EXPECT_EQ(expectedFriend, s.friendName) << row;
        // With no friend, only the short welcome plays. With a friend, the welcome is followed by
        // a pause, the greeting, and then a clip chosen by the friend's name: cupcake has its own
        // clip, and every other name gets the second one.
        const Clips expected = expectedFriend.empty()
                                   ? Clips{"WV2_BN0463.ogg"}
                                   : Clips{"WV2_BN0463.ogg", HALF, "WV2_BN0502.ogg",
                                           expectedFriend == "cupcake" ? "WV2_BN0033.ogg" : "WV2_BN0035.ogg"};
        EXPECT_EQ(expected, g.speech()) << row;
        ++row;
    }
}

TEST(ParkScene, NoLooksMeansNoFriendsAndStrangersAreNotBefriended)
{
    {
        Options o;
        // With an empty look list no friend is drawn, so only the player's puppy is registered.
        o.noLooks = true;
        ParkRun g(o);
        g.begin();
        EXPECT_TRUE(g.state->npcPuppies.empty()) << "no draw from an empty list";
        EXPECT_TRUE(g.state->npcAIs.empty());
        EXPECT_EQ(1u, g.state->puppyGod->puppies.size());
        // The whistle and a menu left still work with the player's puppy alone.
        g.whistle();
        // -1 is the menu's answer for leaving without a trick. Here it must release the lone puppy
        // with no friends to handle.
        g.state->trickMenuCallback(static_cast<TrickNames::Type>(-1));
        EXPECT_TRUE(g.playerWandering());
        // A few frames are run to show the park keeps running with one puppy.
        for (int i = 0; i < 30; ++i) {
            g.frame();
        }
    }
    {
        // A look named after no friend: not befriended, even with every friendship set.
        Options o;
        o.firstVisit = false;
        // A single look whose name matches no friend, so both draws come out as "stranger".
        o.looksJson = "{\"map\": [{\"key\": \"stranger\", \"name\": \"stranger\", "
                      "\"body\": \"varrow/husky/long_nose.VR2\", \"size\": \"med\"}]}";
        // Sets every friendship index from 0 to 9 to non-zero. The drawn look still names no
        // friend, so there is no greeting.
        o.setup = [](SnorvelPlayer& p) { befriend(p, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); };
        ParkRun g(o);
        g.begin();
        ASSERT_EQ(2u, g.state->npcPuppies.size());
        EXPECT_EQ(std::string("stranger"), g.state->npcPuppies[0]->name);
        EXPECT_EQ(std::string(), g.state->friendName);
        EXPECT_EQ((Clips{"WV2_BN0463.ogg"}), g.speech());
    }
}

TEST(ParkScene, ExitSignPopsOnlyWhenTheSelectSoundEnds)
{
    ParkRun g;
    g.begin();
    // Releasing the sign starts its select sound, and the park must not pop until that sound ends.
    g.release(g.state->exitSign);
    EXPECT_FALSE(g.state->popped);
    AudioEventArgs playing{};
    // A NEXT_ITEM event is fed in by hand and must be ignored. Only the real end of the sound,
    // awaited below, pops the park.
    playing.kind = AudioEventArgs::NEXT_ITEM;
    g.state->exitSignAudioCallback(playing);
    EXPECT_FALSE(g.state->popped) << "kind 1 is ignored";
    EXPECT_TRUE(g.until([&] { return g.run->ended(); }, 3000)) << "the sound's end pops the park";
}

TEST(ParkScene, BackLeavesUnlessTheTrickWindowShows)
{
    {
        ParkRun g;
        g.begin();
        g.state->trickWindow->open(true);
        ASSERT_TRUE(g.state->trickWindow->isShown());
        // The window takes the back button; the park stays.
        Quendral::Kavo::tButtonData2 b{};
        // Sets both the state and the transition bits. 0x100 is the press that leaves the park in
        // the second block below.
        b.buttonState = 0x100;
        b.buttonTransition = 0x100;
        g.state->processButtonEvent(b);
        EXPECT_FALSE(g.state->popped);
        g.frame();
        // After a frame the park is still the run's current state, so the press did not pop it
        // late.
        EXPECT_EQ(g.run->current(), g.state);
        g.state->trickWindow->close();
    }
    {
        ParkRun g;
        g.begin();
        // 0x200 does not leave; 0x100 ends the run within a second.
        g.button(0x200);
        EXPECT_FALSE(g.state->popped);
        g.button(0x100);
        EXPECT_TRUE(g.until([&] { return g.run->ended(); }, 1000));
    }
}

TEST(ParkScene, ExitClosesTheLogRecordsOnce)
{
    ParkRun g;
    g.begin();
    ASSERT_TRUE(g.state->gameLog && g.state->areaLog);
    // Exit empties both log handles.
    g.state->exit();
    EXPECT_FALSE(g.state->gameLog);
    EXPECT_FALSE(g.state->areaLog);
}
