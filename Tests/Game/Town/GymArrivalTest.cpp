// The training centre's room, its introduction in its four cases, the status lines,
// the sparkles, the hardware buttons and leaving.

#include "GymKit.h"
#include "SparkleTouch.h"

#include "Behaviour/PuppyAIController.h"
#include "Progress/Tutorials.h"
#include "Progress/Unlockable.h"

#include <Tolvane/Scene/Camera.h>
#include <Tolvane/UI/UIManager.h>

using namespace Tolvane;
using namespace GymKit;

namespace {

// Every test starts from freshRun(). The case loop in StatusCasesAndThePuppyCountLine calls it
// again, so each case also starts as the run's first visit.
class GymArrival : public ::testing::Test {
protected:
    void SetUp() override { freshRun(); }
};

// The half-second silence clip that the expected speech lists place between lines, as in
// {"WV2_BN1360.ogg", H, "WV2_BN0490.ogg"}.
const char* const H = "half_second_silence.ogg";

// A profile whose every trick up to `last` is learned, with `puppies` named slots.
std::function<void(SnorvelPlayer&)> progress(int last, int puppies = 1, bool allUnlocked = false)
{
    // The lambda runs later, so last, puppies and allUnlocked are captured by copy.
    return [=](SnorvelPlayer& p) {
        learnUpTo(p, last);
        // Slot 0 is left as it is. With puppies = 3, slots 1 and 2 are named "Pup1" and "Pup2".
        for (int slot = 1; slot < puppies; ++slot) {
            namePuppy(p, slot, "Pup" + std::to_string(slot));
        }
        // Used only by the "all learned" case, progress(9, 1, true), to add the three unlockable
        // tricks.
        if (allUnlocked) {
            p.setUnlockedItemEarned(Unlockable::TRICK_DANCE, true);
            p.setUnlockedItemEarned(Unlockable::TRICK_HAND_STAND, true);
            p.setUnlockedItemEarned(Unlockable::TRICK_PLAY_DEAD, true);
        }
    };
}

} // namespace

// Runs with the default profile and checks the placement as raw fixed-point values.
TEST_F(GymArrival, TheRoomIsBuiltAsPlaced)
{
    GymRun g;
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(s.playerPuppy && s.teacher && s.trickWindow && s.whistleSparkle && s.doorSparkle);
    EXPECT_EQ(s.playerPuppy->name, "Rex");
    EXPECT_EQ(s.teacher->name, "Rocky");
    const Vector3<tFixed>& p = s.playerPuppy->localTransform.translation;
    // Raw values are compared exactly, so any change to the placement data fails here.
    EXPECT_EQ(p.x.raw(), static_cast<int32_t>(0xFFD80000u));
    EXPECT_EQ(p.y.raw(), 0x320000);
    const Vector3<tFixed>& t = s.teacher->localTransform.translation;
    EXPECT_EQ(t.x.raw(), 0x1E0000);
    EXPECT_EQ(t.y.raw(), 0x320000);
    const Quaternion<tFixed>& q = s.teacher->localTransform.rotation;
    EXPECT_EQ(q.w.raw(), 63302);
    EXPECT_EQ(q.z.raw(), -16961);
    // The player's puppy turns the other way, by the same angle.
    const Quaternion<tFixed>& r = s.playerPuppy->localTransform.rotation;
    EXPECT_NEAR(r.w.toFloat(), 0.9659f, 0.001f);
    EXPECT_NEAR(r.z.toFloat(), 0.2588f, 0.001f);
    // Both puppies stand idle, held busy, without idle flourishes or petting.
    for (Puppy* puppy : {s.playerPuppy.get(), s.teacher.get()}) {
        EXPECT_EQ(puppy->getBodyTopClipName(), "idle");
        EXPECT_EQ(puppy->aiController->busy, 1);
        EXPECT_EQ(puppy->moodIdle, ANIM_NONE);
        EXPECT_FALSE(puppy->pettingEnabled);
    }
    EXPECT_TRUE(s.trickWindow->atTrainingCentre);
    EXPECT_FALSE(s.trickWindow->isShown());
    EXPECT_EQ(s.whistleSparkle->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(s.doorSparkle->localTransform.translation.x.raw(), 0x3C0000);
    EXPECT_EQ(s.whistleSparkle->localTransform.translation.y.raw(), 0xB90000);
    EXPECT_EQ(s.whistleButton->localTransform.translation.y.raw(), 0xB40000);
    EXPECT_EQ(s.uiManager.activeUIScene, s.root);
    Vector3<tFixed> eye, target, up;
    s.camera->getLookAt(eye, target, up);
    EXPECT_EQ(eye.y.raw(), static_cast<int32_t>(0xFFB0C51Eu));
    EXPECT_EQ(target.z.raw(), 0x1F122D);
    EXPECT_EQ(up.z.raw(), 0x10000);
    EXPECT_EQ(s.audioPlayer->getCurrentSpeechFile().empty(), false);

    // Held busy, the brains start nothing of their own for a long while.
    const int stacks[2] = {s.playerPuppy->getBodyAnimationCount(), s.teacher->getBodyAnimationCount()};
    // The animation counts recorded before 30 s of frames must be unchanged afterwards, which
    // shows that neither brain pushed a clip.
    g.run->runFor(30000);
    int i = 0;
    for (Puppy* puppy : {s.playerPuppy.get(), s.teacher.get()}) {
        EXPECT_EQ(puppy->getBodyTopClipName(), "idle");
        EXPECT_EQ(puppy->getBodyAnimationCount(), stacks[i++]);
        EXPECT_EQ(puppy->aiController->busy, 1);
    }
}

// On a first visit, input stays off until the door hint's list has played, and firstActivation
// falls from 1 to 0.
TEST_F(GymArrival, FirstVisitOfARunWaitsForTheDoorHint)
{
    GymRun g(progress(0));
    g.begin();
    GymState& s = *g.state;
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN1360.ogg", H, "WV2_BN0490.ogg"}));
    EXPECT_FALSE(s.inputEnabled);

    // Nothing answers while the introduction plays: teacher, whistle, door, buttons.
    g.touchTeacher();
    g.whistle();
    g.door();
    g.button(0x100);
    g.button(0x200);
    g.button(0x1);
    EXPECT_FALSE(s.lessonActive);
    EXPECT_FALSE(s.trickWindow->isShown());
    EXPECT_FALSE(s.popped);
    EXPECT_EQ(g.sfx(), "");
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN1360.ogg", H, "WV2_BN0490.ogg"}));

    ASSERT_TRUE(g.untilClip("WV2_BN1361.ogg"));
    EXPECT_TRUE(g.shown(s.doorSparkle));
    EXPECT_FALSE(s.inputEnabled);
    EXPECT_EQ(GymState::firstActivation, 1);
    // One more frame updates the sparkle's transform. The point is read while the sparkle shows,
    // because shownFrame finds no frame under a node whose cull mode is ALWAYS.
    g.frame();
    const SparkleTouch::Point door = SparkleTouch::centreOnScreen(s.doorSparkle.get());
    ASSERT_TRUE(g.untilQuiet());
    EXPECT_TRUE(s.inputEnabled);
    EXPECT_FALSE(g.shown(s.doorSparkle));
    EXPECT_EQ(GymState::firstActivation, 0);

    // The sparkle stood on the door: a tap where it was leaves.
    ASSERT_TRUE(door.found);
    SparkleTouch::tap(s, door);
    EXPECT_TRUE(s.popped) << "a tap at (" << door.x << ", " << door.y << ")";
}

TEST_F(GymArrival, LaterVisitSparklesTheWhistleThenGivesTheDoorHint)
{
    // Setting the flag to 0 before the run makes this a later visit. Input is on from the start
    // and the whistle lines play before the door hint.
    GymState::firstActivation = 0;
    GymRun g(progress(0));
    g.begin();
    GymState& s = *g.state;
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN0463.ogg", H, "WV2_BN0492.ogg", H, "WV2_BN0493.ogg"}));
    EXPECT_TRUE(s.inputEnabled);
    EXPECT_FALSE(g.shown(s.whistleSparkle));
    ASSERT_TRUE(g.untilClip("WV2_BN0493.ogg"));
    EXPECT_TRUE(g.shown(s.whistleSparkle));
    EXPECT_FALSE(g.shown(s.doorSparkle));
    g.frame();
    // The point is read while the whistle sparkle still shows, for the same reason as the door
    // sparkle above.
    const SparkleTouch::Point whistle = SparkleTouch::centreOnScreen(s.whistleSparkle.get());
    ASSERT_TRUE(g.untilClip("WV2_BN1361.ogg"));
    EXPECT_FALSE(g.shown(s.whistleSparkle));
    EXPECT_TRUE(g.shown(s.doorSparkle));
    ASSERT_TRUE(g.untilQuiet());
    EXPECT_FALSE(g.shown(s.doorSparkle));
    EXPECT_TRUE(s.inputEnabled);

    // The sparkle stood on the whistle: a tap where it was opens the trick menu.
    ASSERT_TRUE(whistle.found);
    SparkleTouch::tap(s, whistle);
    EXPECT_TRUE(s.trickWindow->isShown()) << "a tap at (" << whistle.x << ", " << whistle.y << ")";
    EXPECT_FALSE(s.popped);
}

TEST_F(GymArrival, StatusCasesAndThePuppyCountLine)
{
    struct Case {
        const char* what;
        std::function<void(SnorvelPlayer&)> setup;
        Clips status;
    };
    // The cases differ in trick progress and in the number of named puppies. Two and three puppies
    // share WV2_BN0496, while one puppy gets WV2_BN0495.
    const Case cases[] = {
        {"all learned", progress(9, 1, true), {"WV2_BN0498.ogg", H, "WV2_BN0499.ogg"}},
        {"none left, one puppy", progress(6), {"WV2_BN0494.ogg", H, "WV2_BN0495.ogg", H, "WV2_BN0497.ogg"}},
        {"none left, two puppies", progress(6, 2), {"WV2_BN0494.ogg", H, "WV2_BN0496.ogg", H, "WV2_BN0497.ogg"}},
        {"none left, three puppies", progress(6, 3), {"WV2_BN0494.ogg", H, "WV2_BN0496.ogg", H, "WV2_BN0497.ogg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first visit of a run too: with nothing to learn there is no first-visit line.
        freshRun();
        GymRun g(c.setup);
        g.begin();
        GymState& s = *g.state;
        // The expected introduction is the opening line and H, followed by the case's status
        // lines. For "all learned" that is 0463, H, 0498, H, 0499.
        Clips intro = {"WV2_BN0463.ogg", H};
        intro.insert(intro.end(), c.status.begin(), c.status.end());
        EXPECT_EQ(g.speech(), intro);
        EXPECT_TRUE(s.inputEnabled);
        // The door hint follows (this was the run's first visit) and clears the flag.
        ASSERT_TRUE(g.untilClip("WV2_BN1361.ogg"));
        ASSERT_TRUE(g.untilQuiet());
        EXPECT_EQ(GymState::firstActivation, 0);

        // The hint button repeats the status lines; so does the teacher.
        g.button(0x200);
        EXPECT_EQ(g.speech(), c.status);
        ASSERT_TRUE(g.untilClip("WV2_BN1361.ogg"));
        ASSERT_TRUE(g.untilQuiet());
        g.touchTeacher();
        EXPECT_FALSE(s.lessonActive);
        EXPECT_EQ(g.speech(), c.status);
        ASSERT_TRUE(g.untilClip(c.status.back()));
        EXPECT_TRUE(g.shown(s.whistleSparkle));
        ASSERT_TRUE(g.untilQuiet());
        EXPECT_FALSE(g.shown(s.whistleSparkle));
        EXPECT_FALSE(g.shown(s.doorSparkle)) << "no door hint after the teacher's lines";
    }
}

TEST_F(GymArrival, HintWhileTheLinesPlayRestartsThem)
{
    GymState::firstActivation = 0;
    GymRun g(progress(2));
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilClip("WV2_BN0493.ogg"));
    EXPECT_TRUE(g.shown(s.whistleSparkle));
    // Pressing hint while WV2_BN0493 plays restarts the list at WV2_BN0492. The whistle sparkle
    // returns only when WV2_BN0493 comes round again.
    g.button(0x200);
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN0492.ogg", H, "WV2_BN0493.ogg"}));
    EXPECT_EQ(g.currentClip(), "WV2_BN0492.ogg");
    EXPECT_FALSE(g.shown(s.whistleSparkle)) << "the stopped list hides its sparkle";
    ASSERT_TRUE(g.untilClip("WV2_BN0493.ogg"));
    EXPECT_TRUE(g.shown(s.whistleSparkle));
    EXPECT_TRUE(s.inputEnabled);
}

TEST_F(GymArrival, ButtonsLowBitsWinThenBackThenHint)
{
    GymState::firstActivation = 0;
    GymRun g(progress(2));
    g.begin();
    GymState& s = *g.state;
    // With a low bit set alongside 0x100, only the limit sound plays and the state stays pushed.
    g.button(0x100 | 0x10);
    EXPECT_EQ(g.sfx(), "h_KROM_LimitSfx_6.ogg");
    EXPECT_FALSE(s.popped) << "0x100 with a low bit only gives the limit sound";
    // With 0x80 set alongside 0x200, the hint lines do not restart.
    g.button(0x200 | 0x80);
    EXPECT_NE(g.speech().front(), "WV2_BN0492.ogg");

    // While the trick window shows, the room's own handling does not run.
    ASSERT_TRUE(g.untilQuiet());
    // The whistle opens the trick window. While it shows, the hint button and the back button do
    // not reach the room.
    g.whistle();
    ASSERT_TRUE(s.trickWindow->isShown());
    g.button(0x200);
    EXPECT_NE(g.speech(), (Clips{"WV2_BN0492.ogg", H, "WV2_BN0493.ogg"}));
    g.button(0x100);
    EXPECT_FALSE(s.popped);
    // (the window took the back button: it closes at its next update)
    g.frame();
    g.frame();
    EXPECT_FALSE(s.trickWindow->isShown());

    // Once the window has closed, hint restarts the lines and back leaves. Popping the only state
    // may empty the stack, so an ended run also counts.
    g.button(0x200);
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN0492.ogg", H, "WV2_BN0493.ogg"}));
    g.button(0x100);
    g.frame();
    EXPECT_TRUE(s.popped || g.run->ended());
}

TEST_F(GymArrival, LeavingSetsTheFlagAndClosesAreaBeforeGame)
{
    GymState::firstActivation = 0;
    GymRun g(progress(2));
    g.begin();
    // The tutorial flag is 0 before the door is used and must be 1 once the run has ended.
    EXPECT_EQ(g.profile().tutorialsDone[Tutorials::TRAINING_CENTRE], 0);
    g.door();
    // Waits up to 2000 ms of virtual time for the stack to empty after the door tap.
    ASSERT_TRUE(g.run->runUntil([&] { return g.run->ended(); }, 2000));
    EXPECT_EQ(g.profile().tutorialsDone[Tutorials::TRAINING_CENTRE], 1);

    std::vector<std::string> records;
    // Keeps only records whose name begins with "Game" and appends the first argument when there
    // is one. For example, GameAreaStart with args [10] becomes "GameAreaStart 10".
    for (const Json::Value& r : g.run->playerData().logRecords()) {
        const std::string name = r["record"].asString();
        if (name.compare(0, 4, "Game") == 0) {
            records.push_back(name + (r["args"].size() > 0 ? " " + r["args"][0].asString() : ""));
        }
    }
    EXPECT_EQ(records, (std::vector<std::string>{"GameStart DE", "GameAreaStart 10", "GameAreaExit", "GameExit"}));
    // Saved with the player: the flag is in "data.bin" (tutorial flags from offset 3761).
    const std::vector<uint8_t> saved = g.run->playerData().read("data.bin");
    // The size check comes first, so reading the indexed byte stays in bounds.
    ASSERT_GT(saved.size(), 3761u + 16u);
    EXPECT_EQ(saved[3761 + 16], 1);
}
