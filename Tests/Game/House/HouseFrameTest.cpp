// The house state's frame: load, camera, view movement and clamps, pop-ups, the
// greeting, re-entry and the usage log.

#include "HouseKit.h"
#include "ScriptedRandom.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyGod.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Dig/CollectiblesCaseWindow.h"
#include "Puppy/Puppy.h"
#include "Windows/FriendsListWindow.h"
#include "Windows/StoreWindow.h"
#include "Windows/TrophyCaseWindow.h"

#include <Tolvane/Framework/Application.h>
#include <Tolvane/Framework/AudioPlayer.h>
#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/UI/Button.h>

#include <gtest/gtest.h>

using namespace Tolvane;
using HouseTest::HouseRun;

namespace {

const int32_t PAN_RIGHT = 6553;

// A button with no released, pressed or highlight geometry. It only gives the house something
// whose cull mode the frame can set.
ButtonPtr bareButton()
{
    return ButtonPtr(new Button(SpatialPtr(), SpatialPtr(), SpatialPtr()));
}

bool shown(const SpatialPtr& node)
{
    return node->cullMode == CullingMode::NEVER;
}

// Gives the house two arrows and a whistle of its own, shown.
void addButtons(HouseMenu& house)
{
    // Index 0 is the left arrow and index 1 the right one. The clamp test hides 1 at the right end
    // and 0 at the left.
    house.arrowButtons = {bareButton(), bareButton()};
    house.whistleButton = bareButton();
}

// A screen that covers the house for one visit (the bath or the closet).
class CoverState : public SnorvelGameState {
public:
    // Pushing this state over the house makes the house exit. Popping it makes the house begin
    // again as a re-entry.
    void load() override { SnorvelGameState::load(); }
};

} // namespace

TEST(HouseFrame, DefaultCameraAndView)
{
    HouseRun h(1);
    HouseMenu* house = h.start();
    EXPECT_EQ(-19660800, house->viewCentre.x.raw());
    EXPECT_EQ(0x00C26666, house->viewCentre.y.raw());
    EXPECT_EQ(1.5f, house->viewAngle);
    EXPECT_EQ(288.0f, house->viewDistance);
    Vector3<tFixed> eye, target, up;
    house->camera->getLookAt(eye, target, up);
    // Eye and target share the centre's x, so the camera looks straight into the room with no
    // sideways offset.
    EXPECT_EQ(-19660800, eye.x.raw());
    EXPECT_EQ(-6086890, eye.y.raw());
    EXPECT_EQ(2645839, eye.z.raw());
    EXPECT_EQ(-19660800, target.x.raw());
    EXPECT_EQ(31567286, target.y.raw());
    EXPECT_EQ(-24399, target.z.raw());
    ASSERT_TRUE(house->houseScene);
    EXPECT_TRUE(shown(house->houseScene));
    // The two digits are fetched and hidden; the windows exist.
    ASSERT_TRUE(house->hundredsDigit);
    ASSERT_TRUE(house->tensDigit);
    EXPECT_EQ(CullingMode::ALWAYS, house->hundredsDigit->cullMode);
    EXPECT_TRUE(house->trophyCaseWindow && house->collectiblesCaseWindow && house->friendsListWindow);
    EXPECT_EQ(house->root, house->uiManager.activeUIScene);
}

TEST(HouseFrame, FirstUpdateMovesNothingThenTheViewPans)
{
    HouseRun h(1);
    HouseMenu* house = h.start();
    house->viewVelocity.x = tFixed::fromRaw(PAN_RIGHT);
    const int32_t before = house->viewCentre.x.raw();
    h.run.frame(); // first update after the entry
    EXPECT_EQ(0.0f, house->frameDelta);
    EXPECT_EQ(before, house->viewCentre.x.raw());
    h.run.frame();
    EXPECT_EQ(16.0f, house->frameDelta);
    // 64-bit 16.16 product: 6553 x 16.0
    EXPECT_EQ(before + PAN_RIGHT * 16, house->viewCentre.x.raw());
    Vector3<tFixed> eye, target, up;
    house->camera->getLookAt(eye, target, up);
    EXPECT_EQ(house->viewCentre.x.raw(), eye.x.raw());
}

TEST(HouseFrame, EachClampHoldsTheViewAndHidesItsArrow)
{
    HouseRun h(1);
    HouseMenu* house = h.start();
    addButtons(*house);
    h.run.frame();
    EXPECT_TRUE(shown(house->arrowButtons[0]) && shown(house->arrowButtons[1]) && shown(house->whistleButton));

    // 509 plus one 16-delta step (about 1.6) gives about 510.6. That is past the right stop, so
    // the centre is held at exactly 510.
    house->viewCentre.x = tFixed(509);
    house->viewVelocity.x = tFixed::fromRaw(PAN_RIGHT);
    h.run.frame();
    EXPECT_EQ(510 << 16, house->viewCentre.x.raw());
    EXPECT_FALSE(shown(house->arrowButtons[1]));
    EXPECT_TRUE(shown(house->arrowButtons[0]));
    Vector3<tFixed> eye, target, up;
    house->camera->getLookAt(eye, target, up);
    // The camera is placed from the clamped centre, not from the unclamped sum.
    EXPECT_EQ(510 << 16, eye.x.raw());

    house->viewCentre.x = tFixed(-400);
    house->viewVelocity.x = tFixed::fromRaw(-PAN_RIGHT);
    h.run.frame();
    // -400 minus 1.6 is past the left stop, so the centre is held there. The raw value is the left
    // clamp, -400.7 in 16.16, which is the left stop the sparkle test also uses.
    EXPECT_EQ(static_cast<int32_t>(0xFE6F4CCCu), house->viewCentre.x.raw());
    EXPECT_FALSE(shown(house->arrowButtons[0]));
    EXPECT_TRUE(shown(house->arrowButtons[1]));
}

TEST(HouseFrame, AnOpenBoxHidesArrowsAndWhistleAndStopsThePan)
{
    HouseRun h(1);
    HouseMenu* house = h.start();
    addButtons(*house);
    h.run.frame();
    EXPECT_FALSE(house->anyBoxOpen());
    // Setting the toy box's cull mode directly is enough for anyBoxOpen to see it as open; no open
    // call is needed.
    house->toyBoxWindow->cullMode = CullingMode::NEVER;
    EXPECT_TRUE(house->anyBoxOpen());
    house->viewVelocity.x = tFixed::fromRaw(PAN_RIGHT);
    const int32_t x = house->viewCentre.x.raw();
    h.run.frame();
    EXPECT_FALSE(shown(house->arrowButtons[0]));
    EXPECT_FALSE(shown(house->arrowButtons[1]));
    EXPECT_FALSE(shown(house->whistleButton));
    EXPECT_EQ(0, house->viewVelocity.x.raw());
    h.run.frame();
    EXPECT_EQ(x + PAN_RIGHT * 16, house->viewCentre.x.raw()); // the frame that saw the box moved, then stopped

    // Closed again: the arrows come back.
    house->toyBoxWindow->cullMode = CullingMode::ALWAYS;
    // Closing the box shows the arrows and the whistle again. The velocity stays 0, so the view
    // does not resume panning.
    h.run.frame();
    EXPECT_TRUE(shown(house->arrowButtons[0]) && shown(house->whistleButton));
}

TEST(HouseFrame, WithoutArrowsOrWhistleTheFrameStillRuns)
{
    HouseRun h(1);
    HouseMenu* house = h.start();
    // No arrows or whistle are set here, and a box is open, so the frame must run with empty
    // button fields. The clamp still pulls a centre of 600 back to 510.
    house->toyBoxWindow->cullMode = CullingMode::NEVER;
    house->viewCentre.x = tFixed(600);
    h.run.frame();
    h.run.frame();
    EXPECT_EQ(510 << 16, house->viewCentre.x.raw());
}

TEST(HouseFrame, EveryPopUpCountsAndAbsentOnesAreClosed)
{
    HouseRun h(1);
    HouseMenu* house = h.start();
    // The coins and points windows get sprites so that all seven boxes can be toggled. Each one
    // alone must make anyBoxOpen true.
    house->coinsWindow.reset(new Sprite());
    house->pointsWindow.reset(new Sprite());
    const std::vector<SpatialPtr> boxes = {house->friendsListWindow, house->toyBoxWindow,           house->coinsWindow,
                                           house->trophyCaseWindow,  house->collectiblesCaseWindow, house->pointsWindow,
                                           house->dogPickerWindow};
    for (const SpatialPtr& box : boxes) {
        box->cullMode = CullingMode::ALWAYS;
    }
    EXPECT_FALSE(house->anyBoxOpen());
    for (const SpatialPtr& box : boxes) {
        box->cullMode = CullingMode::NEVER;
        EXPECT_TRUE(house->anyBoxOpen());
        box->cullMode = CullingMode::DYNAMIC; // only "never culled" counts as shown
        EXPECT_FALSE(house->anyBoxOpen());
        box->cullMode = CullingMode::ALWAYS;
    }
}

TEST(HouseFrame, ReEntryKeepsViewAndModeAFreshOneResetsIt)
{
    HouseRun h(1);
    HouseMenu* house = h.start();
    h.run.frame();
    house->viewCentre.x = tFixed(120);
    house->freshEntry = 0;
    house->returnRoom = 1;
    h.run.push(new CoverState());
    // The frame after the push runs the house's exit. That exit clears the update time and the
    // puppy list.
    h.run.frame();
    EXPECT_TRUE(house->isExited());
    EXPECT_EQ(0u, house->lastUpdateTime);
    EXPECT_TRUE(house->puppies.empty());
    // Mode 9 is only a marker. Waiting for it to change shows that the house's begin has run again
    // after the pop.
    house->mode = 9; // left in some mode
    Application::PopGameState();
    ASSERT_TRUE(h.run.runUntil([&] { return house->mode != 9; }, 2000));
    EXPECT_EQ(120 << 16, house->viewCentre.x.raw());
    EXPECT_EQ(1, house->mode); // the return line
    EXPECT_EQ(std::vector<std::string>{"quarter_second_silence.ogg"}, house->audioPlayer->getSpeechList());
    // The return placement.
    ASSERT_EQ(1u, house->puppies.size());
    // The returning puppy is placed at x -90, not in the line-up around the view centre.
    EXPECT_EQ(-90 * 65536, house->puppies[0]->localTransform.translation.x.raw());

    // With freshEntry 1 the same re-entry is treated as fresh. The view goes back to the default
    // -300 and the 120 set earlier is lost.
    house->freshEntry = 1;
    h.run.push(new CoverState());
    h.run.frame();
    house->mode = 9;
    Application::PopGameState();
    ASSERT_TRUE(h.run.runUntil([&] { return house->mode != 9; }, 2000));
    EXPECT_EQ(-300 * 65536, house->viewCentre.x.raw());
}

TEST(HouseFrame, GreetingFromTheOneOrSeveralPuppyTable)
{
    struct Case {
        int puppies;
        int draw;
        const char* line;
    };
    const Case cases[] = {{1, 0, "WV2_BN1523.ogg"},
                          {1, 7, "WV2_BN1526.ogg"},
                          {2, 1, "WV2_BN1524.ogg"},
                          {3, 3, "WV2_BN1527.ogg"},
                          {3, 4, "WV2_BN0282.ogg"}};
    // Each case gets its own run and scripted draw. The puppy count picks the table and the draw
    // picks the line in it: one puppy with draws 0 and 7 gives two different lines, and so do
    // three puppies with draws 3 and 4.
    for (const Case& c : cases) {
        ScriptedRandom random({c.draw});
        HouseRun h(c.puppies);
        HouseMenu* house = h.start();
        // Mode 1 holds while the greeting plays. Mode 7, free play, only follows when the line
        // ends.
        EXPECT_EQ(1, house->mode);
        EXPECT_EQ(std::vector<std::string>{c.line}, house->audioPlayer->getSpeechList()) << c.puppies << " " << c.draw;
        EXPECT_TRUE(house->audioPlayer->isMusicPlaying());
        // The line ends: free play.
        EXPECT_TRUE(h.run.runUntil([&] { return house->mode == 7; }, 10000)) << c.line;
    }
}

TEST(HouseFrame, ClosetReturnLine)
{
    ScriptedRandom random({13}); // 13 mod 9 = 4
    HouseRun h(2);
    // The house is built by hand so that freshEntry and returnRoom are set before begin reads
    // them. returnRoom 2 makes begin choose the closet's return line.
    HouseMenu* house = new HouseMenu();
    house->freshEntry = 0;
    house->returnRoom = 2;
    h.start(house);
    EXPECT_EQ(std::vector<std::string>{"WV2_BN1753.ogg"}, house->audioPlayer->getSpeechList());
}

namespace {
// A house that finds speech playing when it begins.
class TalkingHouse : public HouseMenu {
public:
    void begin() override
    {
        // Speech is started before the base begin runs, so begin finds a line already playing.
        audioPlayer->playSpeech("WV2_BN1525.ogg");
        HouseMenu::begin();
    }
};
} // namespace

TEST(HouseFrame, SpeechPlayingAtBeginDropsTheGreetingAndGoesOnAsItsEndWould)
{
    HouseRun h(1);
    HouseMenu* house = h.start(new TalkingHouse());
    EXPECT_EQ("WV2_BN1525.ogg", house->audioPlayer->getCurrentSpeechFile());
    // Nothing would end a dropped line: free play at once, the needs drive the mood.
    EXPECT_EQ(7, house->mode);
    ASSERT_EQ(1u, house->puppies.size());
    EXPECT_TRUE(house->puppies[0]->aiController->needs->needsEffectMood);
    h.run.runFor(5000);
    EXPECT_EQ(7, house->mode);
}

TEST(HouseFrame, AVisitsUsageRecordsInOrder)
{
    HouseRun h(1);
    // Clearing the log before start means only this visit's records are counted.
    h.run.playerData().clearLog();
    h.start();
    h.run.frame();
    // Popping the house and running a frame performs its exit. That exit writes the two exit
    // records after the two start records.
    Application::PopGameState();
    h.run.frame();
    std::vector<Json::Value> records = h.run.playerData().logRecords();
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ("GameStart", records[0]["record"].asString());
    EXPECT_EQ("DE", records[0]["args"][0].asString());
    EXPECT_EQ("GameAreaStart", records[1]["record"].asString());
    EXPECT_EQ("3", records[1]["args"][0].asString());
    EXPECT_EQ("GameAreaExit", records[2]["record"].asString());
    EXPECT_EQ("GameExit", records[3]["record"].asString());
}

TEST(HouseFrame, ExitSavesTheProfileOnce)
{
    HouseRun h(1);
    h.start();
    h.run.frame();
    // The points are changed after entry, so only the exit's save can carry them.
    h.run.player().puppyPoints = 77;
    Application::PopGameState();
    h.run.frame();
    // Dropping the held profile before reading it back makes the check depend on what the exit
    // stored, not on the live player object.
    h.run.playerData().dropProfile();
    EXPECT_EQ(77, h.run.playerData().profile()->puppyPoints);
}
