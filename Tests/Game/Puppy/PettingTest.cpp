// Petting through the petting button's events: arming, the petting command, the
// hearts, waking a sleeping puppy and the bubble that blocks it all.

#include "PuppyFixture.h"
#include "ScriptedRandom.h"

#include "Behaviour/PuppyAIController.h"
#include "Behaviour/PuppyNeedsController.h"
#include "Puppy/PuppyEyesController.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/Scene/CharacterController.h>
#include <Tolvane/UI/Button.h>

#include <algorithm>

using namespace PuppyTest;

namespace {

// Fixture that builds a looked puppy with its eye sheet and hangs it under a root node. Its
// helpers fire the petting button's three events directly with empty event args, step frames,
// count queued petting commands and read whether the hearts are drawn.
class Petting : public PuppyFixture {
protected:
    void SetUp() override
    {
        PuppyFixture::SetUp();
        // The camera has to exist before initPetting and addNeeds, because both take it.
        camera.reset(new Camera());
        puppy = lookPuppy(look(BODY, EARS, TAIL));
        puppy->setEyesTexture(scenes.getTexture("jackrussell/jack_russell_eye_sheet.png"));
        root.reset(new Node());
        // The puppy sits under the root so that frame(), which updates only the root, also updates
        // the puppy and its brain.
        root->addChild(puppy);
    }
    void press() { puppy->pettingButton->pressEvent(UIEventArgs()); }
    void release() { puppy->pettingButton->releaseEvent(UIEventArgs()); }
    void rollOff() { puppy->pettingButton->rolloffEvent(UIEventArgs()); }
    // Each call adds 16 ms, so the first frame updates at time 1016 and the clock only ever rises.
    void frame()
    {
        now += 16;
        root->update(now);
    }
    // Counts every ANIM_SNIFF still waiting in the brain's command list. Once a frame has let the
    // brain take the command, the count drops back to 0.
    int petCommands() const
    {
        const auto& c = puppy->aiController->commands;
        return static_cast<int>(std::count(c.begin(), c.end(), ANIM_SNIFF));
    }
    // Reads heartsBillboard without a null check, so it may only be called after initPetting has
    // created the billboard.
    bool heartsShown() const { return puppy->heartsBillboard->cullMode != CullingMode::ALWAYS; }
    // The needs model on a row of clocks, as the player's puppy has.
    void addNeeds()
    {
        // All 11 clocks start at 10000; a test then lowers single ones, such as NEED_SLEEPY to 0,
        // before the first frame.
        std::fill(clocks, clocks + 11, 10000);
        puppy->aiController->addNeedsController(puppy.get(), clocks, scenes, camera, false);
    }

    ScriptedRandom random{{0}};
    boost::shared_ptr<Camera> camera;
    PuppyPtr puppy;
    NodePtr root;
    int32_t clocks[11];
    uint32_t now = 1000;
};

// The billboard offset (-35, 30, 45) is local to the puppy, since the puppy is its parent.
TEST_F(Petting, InitPettingSetsUpTheHeartsHiddenAndOnlyOnce)
{
    EXPECT_FALSE(puppy->pettingEnabled);
    EXPECT_FALSE(puppy->heartsBillboard);
    puppy->initPetting(scenes, camera);
    EXPECT_TRUE(puppy->pettingEnabled);
    ASSERT_TRUE(puppy->heartsBillboard);
    EXPECT_EQ(puppy.get(), puppy->heartsBillboard->parent);
    EXPECT_FALSE(heartsShown());
    EXPECT_EQ(-35, puppy->heartsBillboard->localTransform.translation.x.toDouble());
    EXPECT_EQ(30, puppy->heartsBillboard->localTransform.translation.y.toDouble());
    EXPECT_EQ(45, puppy->heartsBillboard->localTransform.translation.z.toDouble());
    ASSERT_TRUE(puppy->heartsController);
    EXPECT_TRUE(puppy->heartsController->isPlaying());
    EXPECT_TRUE(puppy->heartsBillboard->getChild(0));
    // The petting clip is loaded.
    EXPECT_TRUE(puppy->bodyController->animations.count("sniff"));

    // Snapshots taken so the second initPetting can be shown to change nothing: it makes no new
    // billboard and adds no further press delegate.
    const auto billboard = puppy->heartsBillboard;
    const size_t delegates = puppy->pettingButton->pressEvent.delegates.size();
    puppy->initPetting(scenes, camera);
    EXPECT_EQ(billboard, puppy->heartsBillboard);
    EXPECT_EQ(delegates, puppy->pettingButton->pressEvent.delegates.size());
}

// A single press only arms petting, and a release disarms it, so a tap never reaches the press
// that queues the command.
TEST_F(Petting, ATapArmsAndDisarmsWithoutPetting)
{
    puppy->initPetting(scenes, camera);
    frame();
    press();
    EXPECT_TRUE(puppy->petPressed);
    release();
    EXPECT_FALSE(puppy->petPressed);
    EXPECT_EQ(0, petCommands());
}

TEST_F(Petting, HoldingQueuesThePettingCommandOnceAndAReleaseEndsIt)
{
    puppy->initPetting(scenes, camera);
    frame();
    press();
    EXPECT_EQ(0, petCommands());
    // The second press in a row queues the command. Further presses while petStarted is set add
    // nothing, so the count stays at 1.
    press();
    EXPECT_EQ(1, petCommands());
    EXPECT_TRUE(puppy->petStarted);
    press();
    EXPECT_EQ(1, petCommands());
    frame(); // the brain starts the command: petted, hearts on
    EXPECT_EQ(9, puppy->aiController->busy);
    EXPECT_TRUE(heartsShown());
    EXPECT_EQ("sniff", puppy->getBodyTopClipName());
    // After the brain has started the command, more presses do not queue it again: the count stays
    // at 0 and busy stays at 9.
    press();
    press();
    EXPECT_EQ(0, petCommands());
    EXPECT_EQ(9, puppy->aiController->busy);

    release();
    EXPECT_FALSE(heartsShown());
    EXPECT_EQ(0, puppy->aiController->busy);
    EXPECT_TRUE(puppy->aiController->isIdle());
    EXPECT_FALSE(puppy->petPressed || puppy->petStarted);
}

// The roll-off must leave exactly the state a release leaves: hearts hidden, busy at 0 and both
// flags cleared.
TEST_F(Petting, RollingOffActsAsARelease)
{
    puppy->initPetting(scenes, camera);
    frame();
    press();
    press();
    frame();
    ASSERT_EQ(9, puppy->aiController->busy);
    rollOff();
    EXPECT_FALSE(heartsShown());
    EXPECT_EQ(0, puppy->aiController->busy);
    EXPECT_FALSE(puppy->petPressed || puppy->petStarted);
}

// The sleeping state is built by hand: the sleepy clock at 0, two sleep clips pushed, busy set to
// 8 and the eyes closing. The first press then moves busy to 10, pops both clips and raises the
// sleepy clock to at least 450.
TEST_F(Petting, AFirstPressWakesASleepingPuppyWithTwoPops)
{
    puppy->initPetting(scenes, camera);
    addNeeds();
    clocks[NEED_SLEEPY] = 0;
    frame();
    puppy->pushAnimation("to_sleep", 1, tFixed(0), 1.0f);
    puppy->pushAnimation("sleep_loop", 0, tFixed(0), 1.0f);
    puppy->aiController->busy = 8;
    puppy->closeEyes(true);
    const int before = puppy->getBodyAnimationCount();
    press();
    EXPECT_EQ(10, puppy->aiController->busy);
    EXPECT_EQ(before - 2, puppy->getBodyAnimationCount());
    EXPECT_EQ(-1, puppy->eyesController->pendingState); // the close asked for is cancelled
    EXPECT_GE(clocks[NEED_SLEEPY], 450);
    // Asleep counts as not busy: the press armed petting, so the held finger pets next.
    EXPECT_TRUE(puppy->petPressed);
    EXPECT_EQ(0, petCommands());
    press();
    EXPECT_EQ(1, petCommands());
}

// Same sleep clips and busy value, but with no needs model and no eye close. Busy still reaches
// 10, yet only one clip comes off the stack instead of two.
TEST_F(Petting, AWokenPuppyWithoutNeedsSkipsTheNeedsCall)
{
    puppy->initPetting(scenes, camera);
    frame();
    puppy->pushAnimation("to_sleep", 1, tFixed(0), 1.0f);
    puppy->pushAnimation("sleep_loop", 0, tFixed(0), 1.0f);
    puppy->aiController->busy = 8;
    const int before = puppy->getBodyAnimationCount();
    press();
    EXPECT_EQ(10, puppy->aiController->busy);
    EXPECT_EQ(before - 1, puppy->getBodyAnimationCount());
}

// A bubble stamped at the current time makes the presses neither arm nor queue anything. With busy
// at 8, the wake path does not run either, so busy stays 8 instead of becoming 10.
TEST_F(Petting, ABubbleOnScreenBlocksEverything)
{
    puppy->initPetting(scenes, camera);
    addNeeds();
    frame();
    puppy->aiController->needs->bubbleStamp = now;
    press();
    press();
    EXPECT_FALSE(puppy->petPressed);
    EXPECT_EQ(0, petCommands());
    puppy->aiController->busy = 8;
    press();
    EXPECT_EQ(8, puppy->aiController->busy);
}

// Before initPetting, the presses, the hearts calls and playPet all leave no trace, and
// heartsBillboard stays null.
TEST_F(Petting, WithoutInitPettingTouchesAndHeartsDoNothing)
{
    frame();
    press();
    press();
    release();
    EXPECT_FALSE(puppy->petPressed);
    EXPECT_EQ(0, petCommands());
    puppy->showHearts(true);
    puppy->playPet();
    EXPECT_FALSE(puppy->heartsBillboard);
    // Handlers called directly respect the switch.
    puppy->puppyPressCallback(UIEventArgs());
    puppy->puppyPressCallback(UIEventArgs());
    EXPECT_EQ(0, petCommands());
}

// playPet turns the hearts on just as showHearts(true) does.
TEST_F(Petting, ShowHeartsAndPlayPetAfterSetUp)
{
    puppy->initPetting(scenes, camera);
    puppy->showHearts(true);
    EXPECT_TRUE(heartsShown());
    puppy->showHearts(false);
    EXPECT_FALSE(heartsShown());
    puppy->playPet();
    EXPECT_TRUE(heartsShown());
}

// A scene manager on a folder with no files still yields a billboard, but no hearts controller and
// no child. The press, hold and release flow still gives busy 9, then 0.
TEST_F(Petting, WithoutTheHeartsCharacterPettingStillWorks)
{
    SceneManager empty("/nonexistent-title/");
    puppy->initPetting(empty, camera);
    ASSERT_TRUE(puppy->heartsBillboard);
    EXPECT_FALSE(puppy->heartsController);
    EXPECT_FALSE(puppy->heartsBillboard->getChild(0));
    frame();
    press();
    press();
    frame();
    EXPECT_EQ(9, puppy->aiController->busy);
    release();
    EXPECT_EQ(0, puppy->aiController->busy);
}

} // namespace

namespace {

// setBody replaces the petting button, and the old button loses one press delegate. Petting then
// works through the new button.
TEST_F(Petting, TheHandlersLeaveTheButtonWithThePuppyAndFollowANewBody)
{
    puppy->initPetting(scenes, camera);
    boost::shared_ptr<Button> first = puppy->pettingButton;
    const size_t before = first->pressEvent.delegates.size();
    // A new body brings a new button: the handlers move to it.
    puppy->setBody(BODY);
    EXPECT_NE(first, puppy->pettingButton);
    EXPECT_EQ(before - 1, first->pressEvent.delegates.size());
    boost::shared_ptr<Button> second = puppy->pettingButton;
    frame();
    press();
    press();
    EXPECT_EQ(1, petCommands());
    // A button kept elsewhere outlives the puppy without calling into it.
    root.reset();
    puppy.reset();
    EXPECT_TRUE(second->pressEvent.delegates.empty());
    EXPECT_TRUE(second->releaseEvent.delegates.empty());
    EXPECT_TRUE(second->rolloffEvent.delegates.empty());
    second->pressEvent(UIEventArgs());
}

} // namespace
