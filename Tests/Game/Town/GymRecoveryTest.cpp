// Speech of the training centre stopped by speech from elsewhere (a pop-up, another
// window) gives the child the room back instead of leaving it deaf; the room's own
// new speech does not.

#include "GymKit.h"

using namespace Tolvane;
using namespace GymKit;

namespace {

const char* const H = "half_second_silence.ogg";

class GymRecovery : public ::testing::Test {
protected:
    void SetUp() override { freshRun(); }
};

// Speech started by something else than the room.
void speechFromElsewhere(GymRun& g)
{
    g.audio().playSpeech("WV2_BN0828.ogg");
    g.poll();
}

std::function<void(SnorvelPlayer&)> learned(int last)
{
    return [=](SnorvelPlayer& p) { learnUpTo(p, last); };
}

} // namespace

TEST_F(GymRecovery, AStoppedFirstVisitIntroductionOrDoorHintTurnsInputOn)
{
    for (bool duringDoorHint : {false, true}) {
        SCOPED_TRACE(duringDoorHint ? "door hint" : "introduction");
        freshRun();
        GymRun g(learned(0));
        g.begin();
        GymState& s = *g.state;
        ASSERT_FALSE(s.inputEnabled);
        if (duringDoorHint) {
            ASSERT_TRUE(g.untilClip("WV2_BN1361.ogg"));
            ASSERT_FALSE(s.inputEnabled);
        }
        speechFromElsewhere(g);
        EXPECT_TRUE(s.inputEnabled);
        EXPECT_FALSE(g.shown(s.doorSparkle));
        // The first-visit introduction stays due for the next visit.
        EXPECT_EQ(GymState::firstActivation, 1);
        g.touchTeacher();
        EXPECT_TRUE(s.lessonActive);
    }
}

TEST_F(GymRecovery, AStoppedOpeningKeepsTheLessonAndTheNextTouchRepeatsIt)
{
    GymState::firstActivation = 0;
    GymRun g(learned(2));
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilQuiet());
    g.touchTeacher();
    const Clips opening = g.speech();
    ASSERT_FALSE(s.inputEnabled);
    speechFromElsewhere(g);
    EXPECT_TRUE(s.inputEnabled);
    EXPECT_TRUE(s.lessonActive);
    g.run->runFor(3000);
    EXPECT_EQ(g.teacherTop(), "idle") << "no demonstration";

    g.touchTeacher();
    EXPECT_FALSE(s.inputEnabled);
    ASSERT_EQ(g.speech().size(), 3u);
    EXPECT_EQ(g.speech()[2], opening[4]) << "the same trick again";
    ASSERT_TRUE(g.until([&] { return s.inputEnabled; }));
    EXPECT_EQ(g.speech().back(), "WV2_BN0813.ogg") << "the demonstration and its follow-up";
}

TEST_F(GymRecovery, AFollowUpStoppedBeforeItsLastLineTurnsInputOn)
{
    GymState::firstActivation = 0;
    GymRun g(learned(2));
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilQuiet());
    g.touchTeacher();
    ASSERT_TRUE(g.until([&] { return g.speaking() && g.speech().size() == 5 && g.speech()[4] == "WV2_BN0813.ogg"; }));
    ASSERT_FALSE(s.inputEnabled);
    speechFromElsewhere(g);
    EXPECT_TRUE(s.inputEnabled);
    EXPECT_FALSE(g.shown(s.whistleSparkle));
    g.whistle();
    EXPECT_TRUE(s.trickWindow->isShown());
    EXPECT_EQ(s.trickWindow->selectedTrick, 3);
}

TEST_F(GymRecovery, TheRoomsOwnSpeechDoesNotTurnInputOn)
{
    GymState::firstActivation = 0;
    GymRun g(learned(2));
    g.begin();
    GymState& s = *g.state;
    // The teacher touched while the introduction plays: the lesson's opening stops it.
    ASSERT_TRUE(g.untilClip("WV2_BN0493.ogg"));
    ASSERT_TRUE(g.shown(s.whistleSparkle));
    g.touchTeacher();
    EXPECT_FALSE(s.inputEnabled);
    EXPECT_FALSE(g.shown(s.whistleSparkle));
    EXPECT_EQ(g.speech()[2], "WV2_BN1760.ogg");
    // And during the follow-up's last line, the teacher again: the opening again, input off.
    ASSERT_TRUE(g.untilClip("WV2_BN0813.ogg"));
    ASSERT_TRUE(s.inputEnabled);
    g.touchTeacher();
    EXPECT_FALSE(s.inputEnabled);
    EXPECT_FALSE(g.shown(s.whistleSparkle));
}

TEST_F(GymRecovery, ATeacherWithoutABodyStillLeadsToTheWhistle)
{
    GymState::firstActivation = 0;
    GymRun g(learned(2));
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilQuiet());
    // As a teacher built from an empty look: no body, so no clip ever ends.
    s.teacher->bodyController->animationEvent.clear();
    s.teacher->bodyController.reset();
    s.BeginLearnTrickActivity();
    ASSERT_TRUE(g.until([&] { return s.inputEnabled; }));
    EXPECT_EQ(g.speech().back(), "WV2_BN0813.ogg");
    g.whistle();
    EXPECT_TRUE(s.trickWindow->isShown());
}

TEST_F(GymRecovery, ATouchInTheFrameTheDoorHintEndsStartsTheLessonWithInputOff)
{
    {
        GymState::firstActivation = 0;
        GymRun g(learned(2));
        g.begin();
        GymState& s = *g.state;
        ASSERT_TRUE(g.untilClip("WV2_BN1361.ogg"));
        // The hint's clip has ended; its end is reported at the next dispatch.
        ASSERT_TRUE(g.until([&] { return !g.speaking(); }));
        ASSERT_TRUE(g.shown(s.doorSparkle));
        g.touchTeacher();
        EXPECT_FALSE(g.shown(s.doorSparkle));
        EXPECT_FALSE(s.inputEnabled);
        EXPECT_EQ(g.speech().size(), 5u);
        g.frame();
        g.frame();
        EXPECT_FALSE(s.inputEnabled) << "the lesson's opening holds input off";
        EXPECT_EQ(g.speech()[2], "WV2_BN1760.ogg");
    }
    // The same at the end of the introduction's status lines: no door hint over the
    // lesson's opening.
    freshRun();
    GymState::firstActivation = 0;
    GymRun h(learned(2));
    h.begin();
    ASSERT_TRUE(h.untilClip("WV2_BN0493.ogg"));
    ASSERT_TRUE(h.until([&] { return !h.speaking(); }));
    h.touchTeacher();
    h.frame();
    EXPECT_FALSE(h.state->inputEnabled);
    EXPECT_FALSE(h.shown(h.state->doorSparkle));
    EXPECT_EQ(h.speech()[2], "WV2_BN1760.ogg");
    EXPECT_EQ(h.audio().getSpeechIndex(), 0);
}

TEST_F(GymRecovery, LeavingWithTheTrickWindowOpenLetsTheRoomGo)
{
    GymState::firstActivation = 0;
    boost::weak_ptr<Node> room;
    {
        GymRun g(learned(2));
        g.begin();
        ASSERT_TRUE(g.untilQuiet());
        g.whistle();
        ASSERT_TRUE(g.state->trickWindow->isShown());
        room = g.state->root;
    } // the run exits and destroys the state with the window open
    EXPECT_TRUE(room.expired());
}
