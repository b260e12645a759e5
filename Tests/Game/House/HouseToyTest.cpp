// The toy box and the toy: opening and closing, placing a toy, sending a puppy to
// it, the hit and the toy's motion on explicit frame times.

#include "CareKit.h"
#include "ScriptedRandom.h"
#include "SparkleTouch.h"

#include "Windows/InventoryItem.h"
#include "Windows/StoreWindow.h"
#include "Windows/TrophyCaseWindow.h"

#include <Tolvane/Scene/BoundingRectangle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Tolvane;
using CareTest::CareRun;
using CareTest::shown;

namespace {

// The accept sound that a touch is expected to play.
const std::string SELECT = "h_SX_SelectSfx_6.ogg";

// A toy-box tile for the model.
void pick(CareRun& c, const std::string& model)
{
    // A throwaway tile owned by the toy-box window. Only its worldModel matters to toyPicked,
    // which receives it as if the player had chosen it.
    InventoryItem item(c.house->toyBoxWindow.get(), SpatialPtr(), SpatialPtr(), SpatialPtr(), 1, 0, true, true, true,
                       1);
    item.worldModel = model;
    c.house->toyPicked(&item);
}

// The WAV channels that play `name`, and the volume of the last of them.
int wavsPlaying(HouseMenu& house, const std::string& name, uint8_t* volume = nullptr)
{
    int n = 0;
    // A channel counts only when taken, so ids left on free channels are never read.
    for (int channel = 0; channel < AudioPlayer::WAV_CHANNELS; ++channel) {
        uint8_t v = 0;
        if (house.audioPlayer->isWavChannelTaken(channel) &&
            soundFile(house.audioPlayer->getWavId(channel), &v) == name) {
            ++n;
            if (volume != nullptr) {
                *volume = v;
            }
        }
    }
    return n;
}

struct Motion {
    // Frames run after the 600 ms wait, until the play ends.
    int motionFrames = 0;
    // Landing sounds still playing when the loop ends.
    int landings = 0;
    int maxBounces = 0; // floor contacts seen between frames
    // True while the toy's height never changes.
    bool yKept = true;
    // True when the toy ends farther from the puppy's side than it started.
    bool awayFromPuppy = true;
};

// Hits the toy with the puppy in busy code `busy`, then runs frames of `frameMs`
// until the toy play ends (at most 1000 frames).
Motion playToy(CareRun& c, int32_t busy, float frameMs, int puppyX)
{
    HouseMenu& house = *c.house;
    c.place(0, puppyX);
    // Marks puppy 0 as the toy puppy that arrived at time 5000. The hit comes only once more than
    // 600 ms have passed: 5600 waits, 5601 hits.
    house.toyPuppy = 0;
    house.toyStepTime = 5000;
    c.brain(0).busy = busy;
    EXPECT_EQ(1, house.updateToy(5600)) << "600 ms after the arrival: not yet";
    EXPECT_EQ(-1, house.toyMotion);
    EXPECT_EQ(1, house.updateToy(5601));
    // Busy code 4 starts motion 22 and any other code starts 23. The hit also resets the step time
    // to 5601.
    EXPECT_EQ(busy == 4 ? 22 : 23, house.toyMotion);
    EXPECT_EQ(5601u, house.toyStepTime);
    // updateToy returns 1 while waiting and 0 once the toy moves (see the loop).
    EXPECT_EQ(1, house.updateToy(6201)) << "the motion waits 600 ms after the hit";

    Motion m;
    const int32_t y = house.toyNode->localTransform.translation.y.raw();
    const int32_t x0 = house.toyNode->localTransform.translation.x.raw();
    float now = 6201.0f;
    // Ends when the play clears toyPuppy back to -1, or after 1000 frames.
    for (int frame = 0; frame < 1000 && house.toyPuppy != -1; ++frame) {
        now += frameMs;
        // A fixed frameDelta makes the motion depend on frameMs alone, not on wall-clock time.
        house.frameDelta = frameMs;
        EXPECT_EQ(0, house.updateToy(static_cast<unsigned>(now)));
        ++m.motionFrames;
        m.yKept = m.yKept && house.toyNode->localTransform.translation.y.raw() == y;
        m.maxBounces = std::max(m.maxBounces, house.toyBounces);
    }
    m.landings = wavsPlaying(house, "ToyLanding_Sfx_1.wav");
    const int32_t x1 = house.toyNode->localTransform.translation.x.raw();
    // puppyX * 65536 is the puppy's x in raw 16.16. A puppy at -300 is left of a toy at -255, so
    // the toy must end with a larger x.
    m.awayFromPuppy = puppyX * 65536 < x0 ? x1 > x0 : x1 < x0;
    return m;
}

} // namespace

TEST(HouseToy, TheToyBoxOpensAndCloses)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.touch(&HouseMenu::toyBoxCallback, c.propButton(0));
    EXPECT_TRUE(shown(house->toyBoxWindow));
    EXPECT_EQ((std::vector<std::string>{SELECT, "WV2_BN0333.ogg"}), c.speech());
    c.touch(&HouseMenu::toyBoxCallback, c.propButton(0));
    EXPECT_FALSE(shown(house->toyBoxWindow));
    EXPECT_EQ(std::vector<std::string>{SELECT}, c.speech());

    // Another box open, or outside free play: refused.
    house->trophyCaseWindow->cullMode = CullingMode::NEVER;
    c.touch(&HouseMenu::toyBoxCallback, c.propButton(0));
    EXPECT_FALSE(shown(house->toyBoxWindow));
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", c.sfx());
    house->trophyCaseWindow->cullMode = CullingMode::ALWAYS;
    house->mode = 1;
    c.touch(&HouseMenu::toyBoxCallback, c.propButton(0));
    EXPECT_FALSE(shown(house->toyBoxWindow));

    house->mode = 7;
    c.touch(&HouseMenu::toyBoxCallback, c.propButton(0));
    // The exit callback closes the box like a second touch.
    house->toyBoxExitCallback(nullptr);
    EXPECT_FALSE(shown(house->toyBoxWindow));

    // The X stands on the window's panel, and a tap at its middle closes the box.
    c.touch(&HouseMenu::toyBoxCallback, c.propButton(0));
    c.run.frame();
    // Takes the frames actually shown for the window's first child (its panel) and for the exit
    // button, then compares their world rectangles.
    const Spatial* panel = SparkleTouch::shownFrame(house->toyBoxWindow->getChild(0).get());
    const Spatial* exit = SparkleTouch::shownFrame(house->toyBoxWindow->exitButton.get());
    ASSERT_TRUE(panel != nullptr && exit != nullptr);
    const auto* p = dynamic_cast<const BoundingRectangle*>(panel->worldBound.get());
    const auto* x = dynamic_cast<const BoundingRectangle*>(exit->worldBound.get());
    ASSERT_TRUE(p != nullptr && x != nullptr);
    EXPECT_TRUE(x->left >= p->left && x->right <= p->right && x->bottom >= p->bottom && x->top <= p->top)
        << "X " << x->left.toFloat() << "-" << x->right.toFloat() << " x " << x->bottom.toFloat() << "-"
        << x->top.toFloat() << ", panel " << p->left.toFloat() << "-" << p->right.toFloat() << " x "
        << p->bottom.toFloat() << "-" << p->top.toFloat();
    // A tap at the exit button's screen centre closes the box.
    SparkleTouch::tap(*house, SparkleTouch::centreOnScreen(house->toyBoxWindow->exitButton.get()));
    EXPECT_FALSE(shown(house->toyBoxWindow));
}

TEST(HouseToy, AChosenToyLiesAtItsPlaceTheFrisbeeFlat)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.touch(&HouseMenu::toyBoxCallback, c.propButton(0));
    pick(c, "toys/frisbee_red.VR2");
    EXPECT_FALSE(shown(house->toyBoxWindow));
    EXPECT_TRUE(shown(house->toyNode));
    EXPECT_EQ(std::vector<std::string>{SELECT}, c.speech());
    ASSERT_EQ(2, house->toyNode->getQuantity());
    const Quaternion<tFixed> r = house->toyNode->localTransform.rotation;
    // 46341 and 46340 are 0.7071 in 16.16, the scale the positions below use, so the frisbee lies
    // a quarter turn about x.
    EXPECT_EQ(46341, r.w.raw());
    EXPECT_EQ(46340, r.x.raw());
    EXPECT_EQ(0, r.y.raw());
    EXPECT_EQ(0, r.z.raw());
    const Vector3<tFixed> p = house->toyNode->localTransform.translation;
    EXPECT_EQ(-255 * 65536, p.x.raw());
    EXPECT_EQ(5 * 65536, p.y.raw());
    EXPECT_EQ(0, p.z.raw());

    // Another toy replaces it, without the turn.
    pick(c, "toys/duck.VR2");
    ASSERT_EQ(2, house->toyNode->getQuantity());
    // w of 65536 is 1.0, the unrotated duck.
    EXPECT_EQ(65536, house->toyNode->localTransform.rotation.w.raw());
    EXPECT_EQ(0, house->toyNode->localTransform.rotation.x.raw());

    // A tile whose model cannot be read puts no toy down.
    pick(c, "../../etc/passwd");
    EXPECT_EQ(0, house->toyNode->getQuantity());
    EXPECT_FALSE(shown(house->toyNode));
}

TEST(HouseToy, TouchingTheToyCallsThePlayfulestPuppy)
{
    struct Case {
        // Each puppy's NEED_TOY value.
        int32_t clocks[2];
        int viewX;
        int draw;
        int player;
        int targetX;
        int command;
    };
    // In these cases the target stands 25 right of the toy at -255 when the view centre is left of
    // the toy (-256), and 25 left of it otherwise (-255, 0). The chosen puppy and its command
    // follow the clocks and the scripted draw.
    const Case cases[] = {{{500, 500}, -255, 2, 0, -280, ANIM_NOSE_TOY},
                          {{500, 400}, -256, 3, 1, -230, ANIM_FLIP_TOY},
                          {{100, 400}, 0, 7, 0, -280, ANIM_FLIP_TOY}};
    for (const Case& k : cases) {
        CareRun c(2);
        HouseMenu* house = c.play();
        c.contentPuppies();
        pick(c, "toys/duck.VR2");
        for (int i = 0; i < 2; ++i) {
            c.brain(i).setNeed(NEED_TOY, k.clocks[i]);
            c.brain(i).idle();
        }
        c.brain(k.player).pushCommand(ANIM_HAPPY, nullptr); // what it was doing goes on first
        house->viewCentre.x = tFixed(k.viewX);
        {
            // Scoped, so the scripted draw feeds only this touch.
            ScriptedRandom random({k.draw});
            c.touch(&HouseMenu::toyCallback, nullptr);
        }
        EXPECT_EQ(SELECT, c.sfx());
        EXPECT_EQ(k.player, house->toyPuppy);
        const PuppyAIController& brain = c.brain(k.player);
        EXPECT_EQ((std::vector<int>{ANIM_HAPPY, ANIM_RUN, k.command}),
                  std::vector<int>(brain.commands.begin(), brain.commands.end()));
        ASSERT_FALSE(brain.paths.empty());
        EXPECT_EQ(k.targetX * 65536, brain.paths.back().back().x.raw());
        EXPECT_EQ(5 * 65536, brain.paths.back().back().y.raw());
        // Whatever the target side, the puppy looks at the toy's x.
        EXPECT_EQ(-255 * 65536, brain.mover->lookAtPoint.x.raw());

        // A second touch while a puppy has the toy does nothing.
        house->audioPlayer->stopSfx();
        c.touch(&HouseMenu::toyCallback, nullptr);
        EXPECT_EQ(3u, brain.commands.size());
        EXPECT_EQ("", c.sfx());
    }
}

TEST(HouseToy, HitSoundPointsAndAPushedToySlidesToRest)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    pick(c, "toys/duck.VR2");
    c.run.player().puppyPoints = 9;
    c.puppy(0).pendingPoints = 1;
    const Motion m = playToy(c, 5, 16.0f, -300);
    uint8_t volume = 0;
    // One hit sound at volume 40, while AudioPlayer::wavVolume stays 80.
    EXPECT_EQ(1, wavsPlaying(*house, "ToyHit_Sfx_1.wav", &volume));
    EXPECT_EQ(40, volume);
    EXPECT_EQ(80, AudioPlayer::wavVolume);
    // Nine points plus the puppy's pending point gives ten, and the PUPPY_SITTER badge is awarded.
    EXPECT_EQ(10, c.run.player().puppyPoints);
    EXPECT_TRUE(c.run.player().hasBadge(BadgeName::PUPPY_SITTER));

    EXPECT_EQ(93, m.motionFrames) << "1488 ms of sliding";
    // Busy code 5 pushes the toy along the floor: no landing, and the height is kept.
    EXPECT_EQ(0, m.landings);
    EXPECT_TRUE(m.yKept);
    EXPECT_TRUE(m.awayFromPuppy);
    EXPECT_EQ(-1, house->toyMotion);
    EXPECT_EQ(0.0f, house->toyVelocityX);
}

TEST(HouseToy, ATossedToyBouncesOnceAndRestsAtItsSecondLanding)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    pick(c, "toys/frisbee_red.VR2");
    const Motion m = playToy(c, 4, 16.0f, -200);
    // Busy code 4 tosses the toy: one landing sound, at most one bounce. It stops sooner than the
    // slide, z is back at 0, and the bounce count is reset.
    EXPECT_EQ(1, m.landings);
    EXPECT_EQ(1, m.maxBounces) << "at rest at the second contact";
    uint8_t volume = 0;
    wavsPlaying(*house, "ToyLanding_Sfx_1.wav", &volume);
    EXPECT_EQ(40, volume);
    EXPECT_TRUE(m.yKept) << "the turned frisbee still moves in the room's x and z";
    EXPECT_TRUE(m.awayFromPuppy);
    EXPECT_LT(m.motionFrames, 93);
    EXPECT_EQ(0, house->toyNode->localTransform.translation.z.raw());
    EXPECT_EQ(0, house->toyBounces);
    EXPECT_EQ(-1, house->toyPuppy);
}

// With 37 ms frames friction would swing the speed across zero for ever.
TEST(HouseToy, LongFramesStillBringTheSlidingToyToRest)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    pick(c, "toys/duck.VR2");
    const Motion m = playToy(c, 5, 37.0f, -300);
    // With 37 ms frames the slide ends within 60 frames, with the velocity exactly zero.
    EXPECT_LT(m.motionFrames, 60);
    EXPECT_EQ(-1, house->toyPuppy);
    EXPECT_EQ(-1, house->toyMotion);
    EXPECT_EQ(0.0f, house->toyVelocityX);
}

// The toy puppy lost its commands before the hit: the toy play ends.
TEST(HouseToy, LostToyCommandsEndThePlay)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    pick(c, "toys/duck.VR2");
    c.touch(&HouseMenu::toyCallback, nullptr);
    ASSERT_EQ(0, house->toyPuppy);
    // Just after the touch the puppy is on its way, and updateToy keeps waiting.
    EXPECT_EQ(1, house->updateToy(house->lastUpdateTime + 1));
    EXPECT_EQ(0, house->toyPuppy) << "on its way";
    // Idling clears the brain's commands, so the next update ends the play.
    c.brain(0).idle();
    house->updateToy(house->lastUpdateTime + 2);
    EXPECT_EQ(-1, house->toyPuppy);
    house->audioPlayer->stopSfx();
    c.touch(&HouseMenu::toyCallback, nullptr);
    EXPECT_EQ(SELECT, c.sfx()) << "the toy takes a touch again";
}

// The whole play with the puppy's own brain: it runs to the toy, plays, and the toy
// moves away and comes to rest.
TEST(HouseToy, APuppyPlaysWithTheToy)
{
    CareRun c(1);
    HouseMenu* house = c.play();
    c.contentPuppies();
    pick(c, "toys/duck.VR2");
    c.touch(&HouseMenu::toyCallback, nullptr);
    // The puppy's own brain must start the motion within 15000 and finish the play within a
    // further 5000.
    ASSERT_TRUE(c.run.runUntil([&] { return house->toyMotion != -1; }, 15000));
    ASSERT_TRUE(c.run.runUntil([&] { return house->toyPuppy == -1; }, 5000));
    // The toy has left x -255 but keeps its height of 5.
    EXPECT_NE(-255 * 65536, house->toyNode->localTransform.translation.x.raw());
    EXPECT_EQ(5 * 65536, house->toyNode->localTransform.translation.y.raw());
}
