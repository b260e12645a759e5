// The town map's arrows, moves, glide and arrival lines.

#include "MapKit.h"

#include <Tolvane/Scene/Camera.h>

#include <algorithm>
#include <cmath>

using namespace Tolvane;
using namespace MapKit;

namespace {

// Drives the glide with explicit update times (the map's update, not the frame).
void glideFrames(MainMap& map, unsigned start, const std::vector<unsigned>& frames, std::vector<bool>& gliding)
{
    // Seeding lastUpdateTime with start makes every listed frame advance the map by exactly its
    // own ms, which the 2000 ms sums below rely on; consecutive calls continue the same clock when
    // each start is the previous call's end.
    unsigned now = start;
    map.lastUpdateTime = now;
    for (unsigned ms : frames) {
        now += ms;
        map.update(now);
        // One entry per frame, taken after that frame's update, so the last entry shows whether
        // the glide outlived it.
        gliding.push_back(map.gliding);
    }
}

TEST(MapNavigation, EaseInOutCurve)
{
    // The worked values fit a quadratic ease: 0.25 gives 2 × 0.25² = 0.0625, and 0.75 mirrors it
    // as 1 − 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(0.0f, MainMap::EaseInOutFunction(0, 1, 0));
    EXPECT_FLOAT_EQ(0.0625f, MainMap::EaseInOutFunction(0, 1, 0.25f));
    EXPECT_FLOAT_EQ(0.5f, MainMap::EaseInOutFunction(0, 1, 0.5f));
    EXPECT_FLOAT_EQ(0.9375f, MainMap::EaseInOutFunction(0, 1, 0.75f));
    EXPECT_FLOAT_EQ(1.0f, MainMap::EaseInOutFunction(0, 1, 1));
    // At progress 1 the result is exactly the end value, even when the end lies below the start.
    EXPECT_FLOAT_EQ(-20.0f, MainMap::EaseInOutFunction(100, -20, 1)) << "either way";
}

TEST(MapNavigation, ArrowsFromTheHouseAndTheTableIsFollowedAsItStands)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    ASSERT_EQ(2, map.focusSpot);
    // The order is left, up, right, down.
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), r.arrowsShown()) << "left, up, right; no down";

    // Bit 0x2 is down; 0x1 is up, 0x4 right and 0x8 left, as the later presses show.
    r.button(0x2);
    EXPECT_EQ(2, map.focusSpot) << "down goes nowhere from the house";
    EXPECT_FALSE(map.gliding);

    // The table is not symmetric: right of the pet shop is the house, left of the
    // house is meeting spot 2.
    map.focusSpot = 0;
    // moveRight reports whether the focus changed.
    EXPECT_TRUE(map.moveRight());
    EXPECT_EQ(2, map.focusSpot);
    EXPECT_TRUE(map.moveLeft());
    EXPECT_EQ(8, map.focusSpot);
    EXPECT_EQ((std::vector<bool>{false, true, true, false}), r.arrowsShown()) << "refreshed by the move";
    EXPECT_EQ("h_SX_SelectSfx_6.ogg", r.sfx());
    // A move with no neighbour returns false and leaves the focus where it was.
    EXPECT_FALSE(map.moveLeft());
    EXPECT_EQ(8, map.focusSpot);
}

TEST(MapNavigation, TwoBitsMoveTwiceAndGlideOnceAndPressesDuringAGlideDoNothing)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    // Both bits act in one press, in the order left then up, so 2 → 8 → 0, but only one glide
    // starts, toward the final spot.
    r.button(0x8 | 0x1);
    EXPECT_EQ(0, map.focusSpot) << "left to meeting spot 2, then up to the pet shop";
    ASSERT_TRUE(map.gliding);
    EXPECT_TRUE(map.glideTarget == normalView(0));
    // Spot 0's view is glided to at distance 330, not the 370 used at the house.
    EXPECT_FLOAT_EQ(330.0f, map.targetDistance);

    // During the glide neither the buttons nor the arrows move the focus.
    r.button(0x4);
    // The arrow's callback, called directly, is blocked by the glide just as the button is.
    map.arrowRCallback(UIEventArgs());
    EXPECT_FALSE(map.moveRight());
    EXPECT_EQ(0, map.focusSpot);
    EXPECT_TRUE(map.glideTarget == normalView(0));

    // The 3000 ms limit leaves room for a 2000 ms glide.
    ASSERT_TRUE(r.run->runUntil([&] { return !map.gliding; }, 3000));
    r.button(0x4);
    EXPECT_EQ(2, map.focusSpot) << "after the arrival it moves again";
    EXPECT_TRUE(map.gliding);
}

TEST(MapNavigation, ArrowsActOnPressOnlyWhileTheMapTakesInput)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    // Turning the spots off shows that the arrows are gated only by mapMode.
    map.spotsEnabled = false; // arrows ignore it
    map.mapMode = MainMap::MODE_GREETING;
    map.arrows[MainMap::UP]->onPress(0, 0);
    EXPECT_EQ(2, map.focusSpot);
    map.mapMode = MainMap::MODE_INPUT;
    map.arrows[MainMap::UP]->onPress(0, 0);
    EXPECT_EQ(3, map.focusSpot) << "up from the house: the dog show";
    EXPECT_TRUE(map.gliding);
    EXPECT_TRUE(map.glideTarget == normalView(3));
}

TEST(MapNavigation, AGlideEndsWhenTheFrameTimesReach2000Ms)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    const Vector3<tFixed> start = map.focusPoint;
    // 1.059 is the viewing angle in radians that the eye arithmetic below takes the sine and
    // cosine of.
    map.zoomTo(normalView(6), 1.059f, 370.0f);

    std::vector<bool> gliding;
    glideFrames(map, 5000, {700}, gliding);
    // After 700 ms the point still equals the start, so a glide shows its start on its first
    // frame.
    EXPECT_TRUE(map.focusPoint == start) << "the first frame of a glide shows its start";
    glideFrames(map, 5700, {700, 599}, gliding);
    EXPECT_EQ((std::vector<bool>{true, true, true}), gliding);
    EXPECT_FALSE(map.focusPoint == normalView(6));
    gliding.clear();
    // The sum 1999 still glides; the extra 1 ms reaches 2000 and ends it, so the end is inclusive.
    glideFrames(map, 6999, {1}, gliding);
    EXPECT_EQ(std::vector<bool>{false}, gliding) << "700 + 700 + 599 + 1 = 2000";
    EXPECT_TRUE(map.focusPoint == normalView(6)) << "exactly the target";
    EXPECT_FLOAT_EQ(370.0f, map.cameraDistance);

    // 16 ms frames: 125 of them.
    map.zoomTo(normalView(2), 1.059f, 370.0f);
    gliding.clear();
    // 125 × 16 = 2000, so the 125th frame ends the glide and the other 124 report gliding.
    glideFrames(map, 9000, std::vector<unsigned>(125, 16), gliding);
    EXPECT_EQ(124, std::count(gliding.begin(), gliding.end(), true));
    EXPECT_FALSE(gliding.back());

    // One long frame ends it on its first advance.
    map.zoomTo(normalView(3), 1.059f, 330.0f);
    gliding.clear();
    // A 2500 ms frame overshoots 2000 in one step and snaps to the target.
    glideFrames(map, 20000, {2500}, gliding);
    EXPECT_EQ(std::vector<bool>{false}, gliding);
    EXPECT_TRUE(map.focusPoint == normalView(3));

    // The camera: eye and target on the line of sight through the focus point.
    Vector3<tFixed> eye, target, up;
    map.camera->getLookAt(eye, target, up);
    // The eye sits s back in y and c up in z from the view point; the target sits the same amounts
    // the other way.
    const float s = 330.0f * std::sin(1.059f), c = 330.0f * std::cos(1.059f);
    EXPECT_NEAR(-273.0, eye.x.toFloat(), 0.01);
    EXPECT_NEAR(586.8 - s, eye.y.toFloat(), 0.01);
    EXPECT_NEAR(107.0 + c, eye.z.toFloat(), 0.01);
    EXPECT_NEAR(586.8 + s, target.y.toFloat(), 0.01);
    EXPECT_NEAR(107.0 - c, target.z.toFloat(), 0.01);
}

TEST(MapNavigation, TheFirstUpdateOfAnEntryOnlyRecordsTheTime)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    map.zoomTo(normalView(0), 1.059f, 330.0f);
    // A zero lastUpdateTime marks a fresh entry, whose first update only stores the time.
    map.lastUpdateTime = 0;
    map.update(4000);
    EXPECT_EQ(4000u, map.lastUpdateTime);
    EXPECT_FLOAT_EQ(0.0f, map.glideProgress) << "no glide step";
    // The 2000 ms from 4000 to 6000 is a full glide, so this single step finishes it.
    map.update(6000);
    EXPECT_FALSE(map.gliding);
}

TEST(MapNavigation, ArrivalLinesFirstTimeThenShortAndNoneDuringTheGreeting)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    SnorvelPlayer& p = r.profile();
    // One flag per spot, indexed from TOWN_MAP_SPOT_0, records whether that spot's first arrival
    // line has played.
    ASSERT_EQ(0, p.tutorialsDone[Tutorials::TOWN_MAP_SPOT_0 + 6]);

    r.button(0x4); // house -> clothing store
    ASSERT_EQ(6, map.focusSpot);
    ASSERT_TRUE(r.run->runUntil([&] { return !map.gliding; }, 3000));
    EXPECT_EQ(Clips{"WV2_BN1328.ogg"}, r.speech()) << "the first arrival";
    EXPECT_EQ(1, p.tutorialsDone[Tutorials::TOWN_MAP_SPOT_0 + 6]);

    r.button(0x8); // back to the house: its first time too
    ASSERT_TRUE(r.run->runUntil([&] { return !map.gliding; }, 3000));
    EXPECT_EQ(Clips{"WV2_BN1334.ogg"}, r.speech());
    r.button(0x4);
    ASSERT_TRUE(r.run->runUntil([&] { return !map.gliding; }, 3000));
    EXPECT_EQ(Clips{"WV2_BN1338.ogg"}, r.speech()) << "later arrivals";

    // While the greeting plays (mode 2) the arrival says nothing.
    r.audio().stopSpeech();
    map.mapMode = MainMap::MODE_GREETING;
    map.focusSpot = 0;
    map.glideToSpot(0);
    ASSERT_TRUE(r.run->runUntil([&] { return !map.gliding; }, 3000));
    EXPECT_FALSE(r.audio().isSpeechPlaying());
    EXPECT_EQ(0, p.tutorialsDone[Tutorials::TOWN_MAP_SPOT_0 + 0]);
    map.mapMode = MainMap::MODE_INPUT;

    // The flag is saved with the profile: data.bin byte 3761 + 20 + spot.
    p.save();
    std::vector<uint8_t> bytes = r.run->playerData().read("data.bin");
    // 3781 + 6 = 3787 is the highest byte read, so the file must be longer than that.
    ASSERT_GT(bytes.size(), 3787u);
    EXPECT_EQ(1, bytes[3781 + 6]);
    EXPECT_EQ(1, bytes[3781 + 2]);
    EXPECT_EQ(0, bytes[3781 + 0]);
}

TEST(MapNavigation, ReturningFromALocationShowsTheFocusedSpotsNormalView)
{
    {
        MapRun r;
        r.ready();
        EXPECT_TRUE(r.map->focusPoint == normalView(2)) << "the tour is done: the view of the focused spot";
        EXPECT_FLOAT_EQ(370.0f, r.map->cameraDistance);
    }

    // A new player (first tour part not done) keeps the overview.
    MapRun fresh([](SnorvelPlayer& p) { std::strcpy(p.puppyNames[0], "Rex"); });
    fresh.begin();
    // A new player sees the overview point at distance 1240 instead of a spot's view.
    EXPECT_TRUE(fresh.map->focusPoint == Vector3<tFixed>(tFixed(177), tFixed(-374), tFixed(187)));
    EXPECT_FLOAT_EQ(1240.0f, fresh.map->cameraDistance);
}

} // namespace
