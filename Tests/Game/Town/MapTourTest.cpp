// The town map's first-visit tour and its spoken suggestions after ten quiet seconds.

#include "MapKit.h"

#include "Behaviour/PuppyNeedsController.h"
#include "Progress/Unlockable.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Scene/Character.h>

using namespace Tolvane;
using namespace MapKit;

namespace {

// Index handed to touchSpot; in part two touching it leaves pendingSpot at 0, and in part one it
// is refused while only meeting spots are open.
const size_t PET_SHOP_BUTTON = 0;
// Index handed to touchSpot; touching it sets pendingSpot to 8, the meeting spot the tour glides
// to.
const size_t HYDRANT_8 = 10;

// Adopted and through the house tutorial, the map never seen.
void newPlayer(SnorvelPlayer& p)
{
    // TOWN_MAP_TOUR_1 stays 0, so the next map entry runs part one of the tour.
    std::strcpy(p.puppyNames[0], "Rex");
    p.tutorialsDone[Tutorials::PUPPY_ADOPTED] = 1;
    p.tutorialsDone[Tutorials::HOUSE_TUTORIAL] = 1;
}

// Part one done and a friend visited: part two is due.
void afterTheFirstVisit(SnorvelPlayer& p)
{
    newPlayer(p);
    // With both this flag and FIRST_FRIEND_VISIT set, the map starts part two rather than part
    // one.
    p.tutorialsDone[Tutorials::TOWN_MAP_TOUR_1] = 1;
    p.tutorialsDone[Tutorials::FIRST_FRIEND_VISIT] = 1;
}

// One entry per sparkle in map order; a sparkle counts as shown when its cull mode is NEVER. The
// tests compare against four entries.
std::vector<bool> sparklesShown(const MainMap& map)
{
    std::vector<bool> shown;
    for (const boost::shared_ptr<Character>& s : map.sparkles) {
        shown.push_back(s->cullMode == CullingMode::NEVER);
    }
    return shown;
}

// Frames until the machine stands on `step` with the step started.
bool reach(MapRun& r, int step, uint32_t limit = 15000)
{
    // Waiting for introStateChanged to be false as well means the map's update has taken the step,
    // so its speech and sparkles are in place when this returns. It returns false if the limit
    // runs out first.
    return r.run->runUntil([&] { return r.map->introState == step && !r.map->introStateChanged; }, limit);
}

AudioEventArgs audioEvent(int32_t kind)
{
    // Only kind is set, which is all IntroStateAudioCallback is tested on here.
    AudioEventArgs args;
    args.kind = kind;
    return args;
}

TEST(MapTour, PartOneGlidesToAMeetingSpotAndLeavesOnlyTheMeetingSpotsOpen)
{
    MapRun r(newPlayer);
    r.begin();
    MainMap& map = *r.map;
    // Suggestions stay off while a tour part runs, so the quiet timer cannot start a glide of its
    // own.
    EXPECT_FALSE(map.suggestionsEnabled);
    EXPECT_EQ(MainMap::MODE_INPUT, map.mapMode) << "no greeting: the tour speaks";

    ASSERT_TRUE(reach(r, INTRO_TOUR_WELCOME));
    EXPECT_EQ((Clips{"WV2_BN1431.ogg", "half_second_silence.ogg", "WV2_BN1432.ogg"}), r.speech());
    EXPECT_FALSE(map.spotsEnabled);
    EXPECT_FALSE(map.meetingSpotsEnabled);

    ASSERT_TRUE(reach(r, INTRO_TOUR_GLIDE_TO_MEETING_SPOT));
    // Taken at the glide step so the glide's length can be measured up to the frame where gliding
    // turns false.
    const uint32_t glideStart = r.run->now();
    EXPECT_EQ(8, map.focusSpot);
    EXPECT_TRUE(map.gliding);
    EXPECT_TRUE(map.glideTarget == normalView(8));
    EXPECT_FLOAT_EQ(330.0f, map.targetDistance);
    ASSERT_TRUE(r.run->runUntil([&] { return !map.gliding; }, 3000));
    // About 2000 ms; 20 ms allows for the glide ending on a frame boundary.
    EXPECT_NEAR(2000.0, double(r.run->now() - glideStart), 20.0);
    EXPECT_FALSE(r.audio().isSpeechPlaying()) << "no arrival line during the tour";

    // The tight limit checks that the meeting-spot step follows the end of the glide almost at
    // once.
    ASSERT_TRUE(reach(r, INTRO_TOUR_MEETING_SPOT, 100));
    EXPECT_EQ((Clips{"WV2_BN1433.ogg", "half_second_silence.ogg"}), r.speech());
    // No sparkle is lit before the sparkle step, even with the focus already on spot 8.
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), sparklesShown(map));

    ASSERT_TRUE(reach(r, INTRO_TOUR_MEETING_SPOT_SPARKLE));
    EXPECT_EQ(Clips{"WV2_BN1434.ogg"}, r.speech());
    EXPECT_EQ((std::vector<bool>{true, false, false, false}), sparklesShown(map)) << "spot 8: one sparkle";
    EXPECT_TRUE(map.sparkles[0]->localTransform.translation == Vector3<tFixed>(tFixed(-5), tFixed(65), tFixed(1)));
    EXPECT_TRUE(map.sparkles[0]->isAnimating("sparkles"));
    // Because the flag is written only at the end, leaving mid-tour replays part one, as the next
    // test shows.
    EXPECT_EQ(0, r.profile().tutorialsDone[Tutorials::TOWN_MAP_TOUR_1]) << "set only by the last step";

    ASSERT_TRUE(reach(r, INTRO_NONE));
    EXPECT_EQ(1, r.profile().tutorialsDone[Tutorials::TOWN_MAP_TOUR_1]);
    EXPECT_TRUE(map.meetingSpotsEnabled);
    EXPECT_FALSE(map.spotsEnabled);
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), r.arrowsShown());
    // With the arrows hidden, a direction button press must leave the focus where it is.
    r.button(0x1);
    EXPECT_EQ(8, map.focusSpot) << "no arrows: the direction buttons do nothing";

    r.touchSpot(PET_SHOP_BUTTON);
    EXPECT_EQ(MainMap::NO_SPOT, map.pendingSpot) << "the pet shop is closed";
    r.touchSpot(HYDRANT_8);
    EXPECT_EQ(8, map.pendingSpot) << "a meeting spot enters";
    EXPECT_EQ("h_SX_SelectSfx_6.ogg", r.sfx());

    // Saved with the profile: data.bin byte 3761 + 18.
    r.profile().save();
    std::vector<uint8_t> bytes = r.run->playerData().read("data.bin");
    // The last byte read is 3761 + 19 = 3780, so the file must hold more than 3780 bytes.
    ASSERT_GT(bytes.size(), 3780u);
    EXPECT_EQ(1, bytes[3761 + 18]);
    EXPECT_EQ(0, bytes[3761 + 19]);
}

TEST(MapTour, LeavingDuringPartOneRepeatsItOnTheNextEntry)
{
    MapRun r(newPlayer);
    r.begin();
    MainMap& map = *r.map;
    // Stops partway through part one, before the flag that marks it done is written.
    ASSERT_TRUE(reach(r, INTRO_TOUR_MEETING_SPOT));

    // A state over the map, popped again: the map is entered anew.
    SnorvelGameState* above = r.run->push(new SnorvelGameState());
    // The map is left only once the pushed state is current and has begun; popping earlier would
    // not take the map out of the tour.
    ASSERT_TRUE(r.run->runUntil([&] { return r.run->current() == above && above->hasBegun(); }, 2000));
    above->popGameState();
    // A second begin makes the map run its entry again, so the tour restarts at the welcome step.
    r.begin();
    ASSERT_TRUE(reach(r, INTRO_TOUR_WELCOME));
    EXPECT_EQ((Clips{"WV2_BN1431.ogg", "half_second_silence.ogg", "WV2_BN1432.ogg"}), r.speech());
    EXPECT_FALSE(map.spotsEnabled);
    // Still 0 here, which is why the welcome lines come back.
    EXPECT_EQ(0, r.profile().tutorialsDone[Tutorials::TOWN_MAP_TOUR_1]);
    ASSERT_TRUE(reach(r, INTRO_TOUR_GLIDE_TO_MEETING_SPOT));
    ASSERT_TRUE(reach(r, INTRO_NONE));
    EXPECT_EQ(1, r.profile().tutorialsDone[Tutorials::TOWN_MAP_TOUR_1]);
}

TEST(MapTour, PartTwoAfterAFriendVisitOpensEverySpot)
{
    MapRun r(afterTheFirstVisit);
    r.begin();
    MainMap& map = *r.map;
    // Loading with part two due puts both the focus spot and the view on spot 8 before any frame
    // runs.
    EXPECT_EQ(8, map.focusSpot) << "load put the focus on the meeting spot";
    EXPECT_TRUE(map.focusPoint == normalView(8));
    EXPECT_FALSE(map.suggestionsEnabled);

    ASSERT_TRUE(reach(r, INTRO_TOUR_PART_TWO));
    EXPECT_EQ((Clips{"WV2_BN1436.ogg", "half_second_silence.ogg"}), r.speech());
    EXPECT_FALSE(map.spotsEnabled);
    ASSERT_TRUE(reach(r, INTRO_TOUR_PART_TWO_SPARKLE));
    EXPECT_EQ((Clips{"WV2_BN1437.ogg", "half_second_silence.ogg", "WV2_BN1438.ogg"}), r.speech());
    EXPECT_EQ((std::vector<bool>{true, false, false, false}), sparklesShown(map));
    // The arrows stay hidden until part two ends.
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), r.arrowsShown());

    ASSERT_TRUE(reach(r, INTRO_NONE));
    EXPECT_EQ(1, r.profile().tutorialsDone[Tutorials::TOWN_MAP_TOUR_2]);
    EXPECT_TRUE(map.spotsEnabled);
    EXPECT_EQ((std::vector<bool>{false, true, true, false}), r.arrowsShown()) << "spot 8: up and right";
    r.touchSpot(PET_SHOP_BUTTON);
    // The pet shop now enters, where part one refused it.
    EXPECT_EQ(0, map.pendingSpot) << "every spot is open";

    // No suggestion during an entry that ran a tour part.
    r.map->spotsEnabled = true;
    // 12000 ms is past the 10000 ms quiet limit, yet no suggestion step starts after an entry that
    // ran a tour part.
    r.run->runFor(12000);
    EXPECT_EQ(INTRO_NONE, map.introState);
}

TEST(MapTour, AStoppedStepSpeechLeavesTheMachineOnItsStep)
{
    MapRun r(newPlayer);
    r.begin();
    MainMap& map = *r.map;
    ASSERT_TRUE(reach(r, INTRO_TOUR_WELCOME));
    // Stopping the speech is not completion, so the step waits rather than advancing.
    r.audio().stopSpeech();
    r.run->runFor(3000);
    EXPECT_EQ(INTRO_TOUR_WELCOME, map.introState);
    EXPECT_FALSE(map.introStateChanged);
    // Kind 1 does nothing either; kind 2 moves on.
    map.IntroStateAudioCallback(audioEvent(AudioEventArgs::NEXT_ITEM));
    EXPECT_EQ(INTRO_TOUR_WELCOME, map.introState);
    // Only the completed event moves the step on and raises introStateChanged, so the next update
    // starts the new step.
    map.IntroStateAudioCallback(audioEvent(AudioEventArgs::COMPLETED));
    EXPECT_EQ(INTRO_TOUR_GLIDE_TO_MEETING_SPOT, map.introState);
    EXPECT_TRUE(map.introStateChanged);
}

// ---- suggestions ----

TEST(MapSuggestions, TheFirstAfterTenQuietSecondsTheNextTenSecondsAfterItsEnd)
{
    // The default profile has the tour done, so suggestions are on from the start.
    MapRun r;
    r.begin();
    MainMap& map = *r.map;
    ASSERT_TRUE(map.suggestionsEnabled);
    // Counting starts with the second update after begin, greeting or not.
    ASSERT_TRUE(r.run->runUntil([&] { return map.suggestionGiven; }, 12000));
    EXPECT_GT(map.inactivityTime, 10000.0f);
    // The limit is crossed on the first update after 10000 ms; 17 ms allows for about one frame.
    EXPECT_LT(map.inactivityTime, 10000.0f + 17.0f) << "on the first update past 10000 ms";
    EXPECT_TRUE(map.gliding) << "started in the same frame";
    const int spot = map.suggestedSpot;
    // Spot 2 is where the default profile's focus rests.
    EXPECT_NE(2, spot) << "never the focused spot";
    EXPECT_EQ(spot, map.focusSpot);
    EXPECT_TRUE(map.gliding);
    EXPECT_TRUE(map.glideTarget == normalView(spot));
    const int first = map.introState;
    EXPECT_TRUE(MainMap::isGlideStep(first));

    // The step after the glide step speaks; the glide must end within 3000 ms to reach it.
    ASSERT_TRUE(reach(r, first + 1, 3000));
    EXPECT_EQ(1u, r.speech().size());
    EXPECT_TRUE(std::any_of(map.sparkles.begin(), map.sparkles.end(),
                            [](const boost::shared_ptr<Character>& s) { return s->cullMode == CullingMode::NEVER; }));
    // Back at INTRO_NONE, suggestionGiven is cleared and the quiet count starts again from 0, so
    // the next suggestion is timed from this moment.
    ASSERT_TRUE(reach(r, INTRO_NONE, 10000));
    const uint32_t ended = r.run->now();
    EXPECT_FALSE(map.suggestionGiven);
    EXPECT_FLOAT_EQ(0.0f, map.inactivityTime);

    ASSERT_TRUE(r.run->runUntil([&] { return map.suggestionGiven; }, 12000));
    EXPECT_NEAR(10000.0, double(r.run->now() - ended), 40.0);
    // One more frame lets the new choice settle; it avoids the old spot because the focus moved
    // there.
    r.run->frame();
    EXPECT_NE(spot, map.suggestedSpot) << "the focus moved to the last suggestion";
}

TEST(MapSuggestions, ATouchDuringTheGlideRestartsOnlyTheCount)
{
    MapRun r;
    r.begin();
    MainMap& map = *r.map;
    ASSERT_TRUE(r.run->runUntil([&] { return map.suggestionGiven; }, 12000));
    // A frame so the glide is under way before the touch.
    r.run->frame();
    ASSERT_TRUE(map.gliding);
    const int step = map.introState;
    // A zeroed touch is enough: any touch resets the count.
    Quendral::Kavo::tTouchData touch{};
    map.processTouchEvent(touch);
    EXPECT_FLOAT_EQ(0.0f, map.inactivityTime);
    EXPECT_FALSE(map.suggestionGiven);
    EXPECT_TRUE(map.gliding);
    EXPECT_EQ(step, map.introState);
    ASSERT_TRUE(reach(r, step + 1, 3000)) << "the suggestion runs on";
}

// One suggestion drawn at once: the timer is driven by hand.
struct Drawn {
    // -1 when the timer call started no step.
    int step;
    int spot;
};

Drawn suggestOnce(MainMap& map)
{
    // Each draw starts from a zero count, no step and suggestions on, so the draws do not depend
    // on one another.
    map.ResetInactivityTimer();
    map.introState = INTRO_NONE;
    map.introStateChanged = false;
    map.suggestionsEnabled = true;
    // 10001 ms in one update crosses the limit at once; 10000 would not, as the end of the next
    // test shows.
    map.frameTime = 10001.0f;
    map.UpdateInactivityTimer();
    return Drawn{map.introStateChanged ? int(map.introState) : -1, map.suggestedSpot};
}

TEST(MapSuggestions, RowsAndTheirConditions)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    SnorvelPlayer& p = r.profile();

    // Meeting row: the next meeting spot from a meeting spot, else a random one.
    const int next[3] = {8, 9, 7};
    for (int from = 7; from <= 9; ++from) {
        map.focusSpot = from;
        r.random->set({0});
        const Drawn d = suggestOnce(map);
        EXPECT_EQ(INTRO_SUGGEST_MEETING_SPOT, d.step);
        EXPECT_EQ(next[from - 7], d.spot) << "from " << from;
    }
    map.focusSpot = 2;
    // The focus is not a meeting spot, so a second draw picks the meeting spot, here 9.
    r.random->set({0, 2});
    EXPECT_EQ(9, suggestOnce(map).spot);

    // Shops: 10 coins is enough, 9 is not (the draw falls through to the next row).
    p.money = 9;
    // Nine coins fail the shop row, and the further draws land on the dog show.
    r.random->set({1, 2, 3});
    EXPECT_EQ(INTRO_SUGGEST_DOG_SHOW, suggestOnce(map).step);
    p.money = 10;
    r.random->set({1});
    EXPECT_EQ((Drawn{INTRO_SUGGEST_PET_SHOP, 0}).step, suggestOnce(map).step);
    r.random->set({2});
    EXPECT_EQ(6, suggestOnce(map).spot);

    // Never the focused spot.
    map.focusSpot = 3;
    // Draw 3 would give spot 3, the focused one, so it is drawn again and 4 comes out.
    r.random->set({3, 4});
    EXPECT_EQ(4, suggestOnce(map).spot);
    map.focusSpot = 2;
    r.random->set({7, 6});
    EXPECT_EQ(10, suggestOnce(map).spot);

    // Training centre only while an unlocked trick is left to learn.
    std::fill(std::begin(p.tricksLearned), std::end(p.tricksLearned), 0);
    ASSERT_EQ(-1, p.getLastTrickLearned());
    r.random->set({5});
    EXPECT_EQ(5, suggestOnce(map).spot) << "no trick learned yet";
    // Learning every trick up to the highest unlocked one leaves nothing to train, so draw 5 is
    // refused and draw 4 gives spot 4.
    for (int t = 0; t <= p.getHighestUnlockedTrick(); ++t) {
        p.tricksLearned[t] = 1;
    }
    r.random->set({5, 4});
    EXPECT_EQ(4, suggestOnce(map).spot);

    // A generator that only fails: after 64 draws the meeting-spot row.
    p.money = 0;
    // With no money every draw of 1 fails; after 64 failed draws the choice falls back to the
    // meeting-spot row instead of looping on.
    r.random->set(std::vector<int>(64, 1));
    const Drawn bounded = suggestOnce(map);
    EXPECT_EQ(INTRO_SUGGEST_MEETING_SPOT, bounded.step);
    EXPECT_TRUE(bounded.spot >= 7 && bounded.spot <= 9);

    // Quiet time of exactly 10000 ms is not enough; suggestions off count nothing.
    map.ResetInactivityTimer();
    map.introStateChanged = false;
    map.frameTime = 10000.0f;
    map.UpdateInactivityTimer();
    EXPECT_FALSE(map.suggestionGiven);
    map.suggestionsEnabled = false;
    // Suggestions off: frameTime is not added again, so the count stays at 10000 rather than
    // reaching 20000.
    map.UpdateInactivityTimer();
    EXPECT_FLOAT_EQ(10000.0f, map.inactivityTime);
}

// The speech of a suggestion step, started by hand.
Clips stepLine(MapRun& r, int step)
{
    // Stopped first so speech() returns only this step's clips.
    r.audio().stopSpeech();
    r.map->ChangeIntroState(static_cast<INTRO_STATE>(step));
    // Called straight after the change, so the step's entry runs without any frames.
    r.map->UpdateIntroState();
    return r.speech();
}

TEST(MapSuggestions, LinesByOutfitNeedsPurchasesAndPuppies)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    SnorvelPlayer& p = r.profile();
    const int slot = p.activeSlot;
    for (int need = 0; need < 11; ++need) {
        // Each of the 11 clocks at its full reset time means no need is due.
        p.needClocks[slot][need] = PuppyNeedsController::NEED_RESET_TIME[need];
    }
    // Spot 4 is the park, which has four sparkles.
    map.focusSpot = 4;

    // Wearing nothing: two meeting lines, always the plain park line.
    r.random->set({5});
    EXPECT_EQ(Clips{"WV2_BN1455.ogg"}, stepLine(r, INTRO_SUGGEST_MEETING_SPOT_SPEECH)) << "5 % 2";
    r.random->set({1});
    EXPECT_EQ(Clips{"WV2_BN1463.ogg"}, stepLine(r, INTRO_SUGGEST_DOG_PARK_SPEECH));
    // Any hat gives a third meeting line, so 5 % 3 picks a different clip.
    std::strcpy(p.puppyHats[slot], "hat_red");
    r.random->set({5});
    EXPECT_EQ(Clips{"WV2_BN1456.ogg"}, stepLine(r, INTRO_SUGGEST_MEETING_SPOT_SPEECH)) << "5 % 3";
    r.random->set({1});
    EXPECT_EQ(Clips{"WV2_BN1464.ogg"}, stepLine(r, INTRO_SUGGEST_DOG_PARK_SPEECH));
    // An empty name clears the hat for the lines that follow.
    p.puppyHats[slot][0] = '\0';

    r.random->set({1});
    EXPECT_EQ(Clips{"WV2_BN1458.ogg"}, stepLine(r, INTRO_SUGGEST_PET_SHOP_SPEECH));
    r.random->set({0});
    EXPECT_EQ(Clips{"WV2_BN1459.ogg"}, stepLine(r, INTRO_SUGGEST_CLOTHING_STORE_SPEECH));
    r.random->set({1});
    EXPECT_EQ(Clips{"WV2_BN1462.ogg"}, stepLine(r, INTRO_SUGGEST_DOG_SHOW_SPEECH));
    EXPECT_EQ(Clips{"WV2_BN1465.ogg"}, stepLine(r, INTRO_SUGGEST_TRAINING_CENTRE_SPEECH));
    r.random->set({1});
    EXPECT_EQ(Clips{"WV2_BN1467.ogg"}, stepLine(r, INTRO_SUGGEST_TREASURE_DIG_SPEECH));

    // House: nothing due -> the "miss you" line by the number of puppies.
    r.random->set({3});
    EXPECT_EQ(Clips{"WV2_BN1473.ogg"}, stepLine(r, INTRO_SUGGEST_HOUSE_SPEECH)) << "one puppy";
    // A second named slot changes the "miss you" line.
    std::strcpy(p.puppyNames[2], "Bo");
    r.random->set({3});
    EXPECT_EQ(Clips{"WV2_BN1474.ogg"}, stepLine(r, INTRO_SUGGEST_HOUSE_SPEECH)) << "two puppies";

    // The list in its order: 6, toy 4, food 3, dirty 2, thirsty 1, hungry 0.
    p.newToyBought = 1;
    p.newFoodBought = 1;
    p.needClocks[slot][NEED_DIRTY] = PuppyNeedsController::NEED_RESET_TIME[NEED_DIRTY] / 2 - 1;
    p.needClocks[slot][NEED_THIRSTY] = -5;                                                    // below half: signed
    p.needClocks[slot][NEED_HUNGRY] = PuppyNeedsController::NEED_RESET_TIME[NEED_HUNGRY] / 2; // not below
    const char* const expected[5] = {"WV2_BN1474.ogg", "WV2_BN1472.ogg", "WV2_BN1471.ogg", "WV2_BN1470.ogg",
                                     "WV2_BN1469.ogg"};
    for (int k = 0; k < 6; ++k) {
        r.random->set({k});
        // Five entries are due, so k = 5 wraps around to the first; the hungry need is left out
        // because its clock sits exactly at half, not below.
        EXPECT_EQ(Clips{expected[k % 5]}, stepLine(r, INTRO_SUGGEST_HOUSE_SPEECH)) << k;
    }
    // One below half, so hungry becomes a sixth entry and draw 5 picks its line.
    p.needClocks[slot][NEED_HUNGRY] -= 1;
    r.random->set({5});
    EXPECT_EQ(Clips{"WV2_BN1468.ogg"}, stepLine(r, INTRO_SUGGEST_HOUSE_SPEECH));

    // Every speech step lights the sparkles of the focused spot: four at the park.
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), sparklesShown(map));
}

} // namespace
