// Touching the town map's spots, the launch, the greeting and the hardware buttons.

#include "MapKit.h"
#include "screen_colours.h"

#include "Developer/CheatMenuState.h"
#include "Dig/DigSpotState.h"
#include "Progress/Unlockable.h"
#include "Town/GymState.h"
#include "Town/StoreState.h"
#include "Visits/SocialLearningState.h"

#include <Tolvane/Framework/AudioEventArgs.h>
#include <Tolvane/Scene/AnimatedSprite.h>
#include <Tolvane/Scene/BoundingVolume.h>
#include <Tolvane/Scene/Character.h>
#include <Tolvane/Scene/Node.h>

#include <array>
#include <cstdlib>
#include <vector>

using namespace Tolvane;
using namespace MapKit;

namespace {

const size_t CLOTHING_BUTTON = 7;
const size_t TRAINING_BUTTON = 6;

TEST(MapTouch, TheGreetingHoldsTouchesAndTheSecondTouchIsIgnored)
{
    MapRun r;
    r.begin();
    MainMap& map = *r.map;
    ASSERT_EQ(MainMap::MODE_GREETING, map.mapMode);
    EXPECT_EQ(1u, r.speech().size());
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), r.arrowsShown()) << "refreshed by the greeting";

    r.touchSpot(CLOTHING_BUTTON);
    EXPECT_EQ("", r.sfx()) << "mode 2: not even the select sound";
    EXPECT_TRUE(map.spotsEnabled);
    EXPECT_EQ(MainMap::NO_SPOT, map.pendingSpot);

    ASSERT_TRUE(r.run->runUntil([&] { return map.mapMode == MainMap::MODE_INPUT; }, 15000));
    r.touchSpot(CLOTHING_BUTTON);
    EXPECT_EQ("h_SX_SelectSfx_6.ogg", r.sfx());
    EXPECT_EQ(6, map.pendingSpot);
    EXPECT_FALSE(map.spotsEnabled);
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), r.arrowsShown());
    EXPECT_EQ(2, map.focusSpot) << "touching does not move the focus";

    r.touchSpot(TRAINING_BUTTON);
    EXPECT_EQ(6, map.pendingSpot) << "the second touch is ignored";
}

TEST(MapTouch, ThePushWaitsForTheGlideAndForSpeechAndTheMapComesBack)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    const int depth = r.run->states().getStackSize();
    r.touchSpot(CLOTHING_BUTTON);
    ASSERT_TRUE(r.run->runUntil([&] { return map.launchPending; }, 2000)) << "the select sound completes";
    EXPECT_EQ(Clips{"WV2_BN1338.ogg"}, r.speech()) << "the entering line";
    EXPECT_TRUE(map.gliding);
    const float* close = MainMap::camera_focus_modifiers[6];
    EXPECT_FLOAT_EQ(close[4], map.targetDistance) << "gliding into the close-up";

    // A long speech outlasts the glide: the push waits for it.
    r.audio().playSpeechList({"WV2_BN1338.ogg", "WV2_BN1338.ogg", "WV2_BN1338.ogg", "WV2_BN1338.ogg"});
    ASSERT_TRUE(r.run->runUntil([&] { return !map.gliding; }, 3000));
    r.run->frame();
    ASSERT_TRUE(r.audio().isSpeechPlaying());
    EXPECT_TRUE(map.launchPending);
    EXPECT_EQ(depth, r.run->states().getStackSize());

    bool speechWhenPushed = true;
    ASSERT_TRUE(r.run->runUntil(
        [&] {
            if (r.run->states().getStackSize() > depth) {
                return true;
            }
            speechWhenPushed = r.audio().isSpeechPlaying();
            return false;
        },
        10000));
    EXPECT_FALSE(speechWhenPushed);
    EXPECT_EQ(MainMap::NO_SPOT, map.pendingSpot);
    EXPECT_FALSE(map.launchPending);
    r.run->frame();
    StoreState* store = dynamic_cast<StoreState*>(r.run->current());
    ASSERT_NE(nullptr, store);

    // Back leaves the store; the map is entered again in full with the normal view
    // of the spot that had the focus, and its spots work again.
    ASSERT_TRUE(r.run->runUntil([&] { return store->hasBegun(); }, 8000));
    Quendral::Kavo::tButtonData2 back{};
    back.buttonState = 0x100;
    store->processButtonEvent(back);
    r.ready();
    EXPECT_EQ(2, map.focusSpot);
    EXPECT_TRUE(map.focusPoint == normalView(2));
    EXPECT_TRUE(map.spotsEnabled);
    EXPECT_EQ(3u, map.meetingFriends.size()) << "chosen anew by the load";
}

TEST(MapTouch, AStoppedSelectSoundEnablesTheSpotsAgain)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    r.touchSpot(CLOTHING_BUTTON);
    r.button(0x10); // the limit sound stops the select sound
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", r.sfx());
    r.run->frame();
    EXPECT_TRUE(map.spotsEnabled);
    EXPECT_EQ(MainMap::NO_SPOT, map.pendingSpot);
    EXPECT_FALSE(map.launchPending);
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), r.arrowsShown());
    r.run->runFor(500);
    EXPECT_FALSE(map.launchPending) << "nothing is entered";

    r.touchSpot(TRAINING_BUTTON);
    EXPECT_EQ(5, map.pendingSpot) << "the map is not dead";
    const int depth = r.run->states().getStackSize();
    ASSERT_TRUE(r.run->runUntil([&] { return r.run->states().getStackSize() > depth; }, 8000));
    r.run->frame();
    EXPECT_NE(nullptr, dynamic_cast<GymState*>(r.run->current()));
}

TEST(MapTouch, MeetingSpotsTakeTheirNumberFromTheButtonAndTheTourFlag)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    EXPECT_EQ(9 + 3u, map.spotButtons.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(7 + i, map.spotButtons[9 + static_cast<size_t>(i)]->userData);
    }
    // Only meeting spots while the tour leaves them open.
    map.spotsEnabled = false;
    map.meetingSpotsEnabled = true;
    r.touchSpot(CLOTHING_BUTTON);
    EXPECT_EQ(MainMap::NO_SPOT, map.pendingSpot);
    r.touchSpot(10);
    EXPECT_EQ(8, map.pendingSpot);
    EXPECT_FALSE(map.meetingSpotsEnabled);

    const int depth = r.run->states().getStackSize();
    ASSERT_TRUE(r.run->runUntil([&] { return r.run->states().getStackSize() > depth; }, 8000));
    r.run->frame();
    EXPECT_NE(nullptr, dynamic_cast<SocialLearningState*>(r.run->current()));
    EXPECT_EQ(2, map.lastVisitScene);
}

TEST(MapTouch, TheDigSpotPushesTheRealDig)
{
    MapRun r;
    r.ready();
    MainMap& map = *r.map;
    r.touchSpot(8);
    EXPECT_EQ(10, map.pendingSpot);
    const int depth = r.run->states().getStackSize();
    ASSERT_TRUE(r.run->runUntil([&] { return r.run->states().getStackSize() > depth; }, 8000));
    r.run->frame();
    DigSpotState* dig = dynamic_cast<DigSpotState*>(r.run->current());
    ASSERT_NE(nullptr, dig);
}

TEST(MapTouch, TheSecondAdoptionIsSuggested)
{
    MapRun r([](SnorvelPlayer& p) {
        returningPlayer(p);
        p.unlockables[Unlockable::SECOND_PUPPY] = 1;
    });
    r.begin();
    MainMap& map = *r.map;
    EXPECT_EQ(Clips{"WV2_BN1336.ogg"}, r.speech());
    EXPECT_EQ(MainMap::MODE_GREETING, map.mapMode);
    EXPECT_EQ(1, map.focusSpot);
    EXPECT_TRUE(map.gliding);
    EXPECT_TRUE(map.glideTarget == normalView(1));
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), r.arrowsShown()) << "hidden until the speech ends";
    r.audio().stopSpeech();
    EXPECT_EQ(MainMap::MODE_INPUT, map.mapMode) << "a stopped greeting hands over too";
    EXPECT_EQ((std::vector<bool>{true, false, true, true}), r.arrowsShown());
}

TEST(MapTouch, ButtonsLimitHintBackAndTheDeveloperMenu)
{
    MapRun r(returningPlayer, {}, false, true);
    r.ready();

    // Face and shoulder buttons: the limit sound.  The hint, when all is quiet.
    r.button(0x10 | 0x200);
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", r.sfx());
    EXPECT_EQ(Clips{"WV2_BN0059.ogg"}, r.speech());
    r.button(0x200);
    EXPECT_EQ(Clips{"WV2_BN0059.ogg"}, r.speech());
    EXPECT_EQ(0, r.audio().getSpeechIndex()) << "not started again while it plays";

    // Shoulders together: the developer menu, only with the developer switch.
    const int depth = r.run->states().getStackSize();
    r.button(0x40 | 0x80);
    r.run->frame();
    EXPECT_EQ(depth, r.run->states().getStackSize());
    r.profile().developer = true;
    r.button(0x40);
    r.run->frame();
    EXPECT_EQ(depth, r.run->states().getStackSize()) << "one shoulder is not the combination";
    r.button(0x40 | 0x80);
    r.run->frame();
    EXPECT_NE(nullptr, dynamic_cast<CheatMenuState*>(r.run->current()));
    // The menu's back button uncovers the map.
    r.run->frame();
    Quendral::Kavo::tButtonData2 back{};
    back.buttonState = back.buttonTransition = 0x100;
    r.run->current()->processButtonEvent(back);
    r.ready();
    r.profile().developer = false;

    // exit clears the two purchase flags; back pops the map to the state below.
    r.profile().newFoodBought = 1;
    r.profile().newToyBought = 1;
    r.button(0x100);
    r.run->frame();
    r.run->frame();
    EXPECT_EQ(r.base, r.run->current()) << "the map is gone";
    EXPECT_EQ(0, r.profile().newFoodBought);
    EXPECT_EQ(0, r.profile().newToyBought);
    std::vector<uint8_t> bytes = r.run->playerData().read("data.bin");
    ASSERT_GT(bytes.size(), 3760u);
    EXPECT_EQ(0, bytes[3759]) << "saved by the exit";
    EXPECT_EQ(0, bytes[3760]);
}

// The sample title's spot models stand under their views: a touch at the screen
// centre enters the focused spot (buildings and the digging spot; a meeting spot's
// hydrant stands where the map's tables put it, beside its view's centre).
TEST(MapTouch, ATouchAtTheScreenCentreEntersTheFocusedSpot)
{
    for (int spot : {0, 1, 2, 3, 4, 5, 6, 10}) {
        MapRun r;
        r.ready();
        MainMap& map = *r.map;
        map.focusSpot = spot;
        map.glideToSpot(spot);
        ASSERT_TRUE(r.run->runUntil([&] { return !map.gliding; }, 3000));
        r.audio().stopSpeech();
        r.run->frame();
        Quendral::Kavo::tTouchData t{};
        t.x = 160;
        t.y = 120;
        t.touchState = 1;
        map.processTouchEvent(t);
        t.touchState = 0;
        map.processTouchEvent(t);
        EXPECT_EQ(spot, map.pendingSpot) << "spot " << spot;
    }
}

} // namespace

namespace {

// The screen point (x from the left, y from the top) at the centre of the frame a
// sparkle shows, from the frame's own bound on the 2D layer (y up from the bottom).
bool sparkleCentre(const boost::shared_ptr<Character>& sparkle, int& x, int& y)
{
    boost::shared_ptr<AnimatedSprite> frames = typeCast<AnimatedSprite>(sparkle->getAnimation("sparkles"));
    SpatialPtr frame = frames ? frames->getChild(frames->currentFrame) : SpatialPtr();
    if (!frame || !frame->worldBound) {
        return false;
    }
    x = frame->worldBound->center.x.toInt();
    y = 240 - frame->worldBound->center.y.toInt();
    return true;
}

// The map's ground as drawn (lit).
bool isGround(const std::array<int, 4>& p)
{
    return std::abs(p[0] - MAP_SCREEN.r) < 60 && std::abs(p[1] - MAP_SCREEN.g) < 60 &&
           std::abs(p[2] - MAP_SCREEN.b) < 60 && p[1] > p[2] + 40 && p[1] > p[0];
}

} // namespace

// Every sparkle the tour and the suggestions light for a spot stands on that spot: at
// the spot's normal view the centre of each sparkle's frame shows the spot (not the
// ground) when the sparkles are hidden, and a touch there, picked by the map itself
// with the arrows of that view shown, enters the spot.  The screenshots show each
// spot with its sparkles.
TEST(MapTouch, ATouchAtTheCentreOfEachSparkleEntersItsSpot)
{
    MapRun r(returningPlayer, {}, true);
    r.ready();
    MainMap& map = *r.map;
    ASSERT_EQ(4u, map.sparkles.size());
    const char* const names[MainMap::SPOT_COUNT] = {
        "pet shop",       "adoption centre", "house",          "dog show",       "dog park",    "training centre",
        "clothing store", "meeting spot 7",  "meeting spot 8", "meeting spot 9", "treasure dig"};
    for (int spot = 0; spot < MainMap::SPOT_COUNT; ++spot) {
        viewSpot(map, spot);
        map.refreshArrows();
        map.PlaySparkle();
        map.root->updateWorld(0);
        const MainMap::MapSparkleInfo& row = MainMap::map_sparkle_info[spot];
        std::vector<std::array<int, 2>> centres;
        for (int k = 0; k < row.count; ++k) {
            int x = 0, y = 0;
            ASSERT_TRUE(sparkleCentre(map.sparkles[size_t(k)], x, y));
            centres.push_back({x, y});
        }
        map.HideSparkle();
        r.run->frame();
        for (size_t k = 0; k < centres.size(); ++k) {
            EXPECT_FALSE(isGround(r.run->pixel(centres[k][0], centres[k][1])))
                << names[spot] << ", sparkle " << k << " at (" << centres[k][0] << ", " << centres[k][1]
                << ") stands on the ground";
        }
        map.PlaySparkle();
        r.run->frame();
        r.run->screenshot("map_sparkles_spot" + std::to_string(spot) + ".png");

        for (size_t k = 0; k < centres.size(); ++k) {
            map.pendingSpot = MainMap::NO_SPOT;
            map.spotsEnabled = true;
            Quendral::Kavo::tTouchData t{};
            t.x = static_cast<int16_t>(centres[k][0]);
            t.y = static_cast<int16_t>(centres[k][1]);
            t.touchState = 1;
            map.processTouchEvent(t);
            t.touchState = 0;
            map.processTouchEvent(t);
            EXPECT_EQ(spot, map.pendingSpot)
                << names[spot] << ", sparkle " << k << " at (" << centres[k][0] << ", " << centres[k][1] << ")";
            r.audio().stopSfx();
            map.refreshArrows();
        }
    }
}
