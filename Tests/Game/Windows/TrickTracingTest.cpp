// The tracing face: intro with and without instructions, strokes judged into
// success or help, hint and back, closing, and the tasks that cannot be traced.

#include "ScriptedRandom.h"
#include "TrickWindowKit.h"

#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Scene/BlinkController.h>

#include <algorithm>

using namespace Tolvane;
using namespace TrickWindowTest;

namespace {

// WRONG follows a failed stroke; LIMIT answers a button the current phase refuses.
const std::string WRONG = "sfx h_KROM_WrongAnswerSfx_6.ogg";
const std::string LIMIT = "sfx h_KROM_LimitSfx_6.ogg";

// Adds shortcuts for the sit trick and its guide dots on top of TrickWindowFixture.
class TrickTracing : public TrickWindowFixture {
protected:
    // Opens the tracing face on sit (a straight trick) without instructions and runs
    // it to the drawing phase's waiting step.
    void drawSit(bool fromMenu = false)
    {
        makeWindow();
        // From the menu, sit is learned and its box tapped; otherwise showTracingWindow opens
        // straight onto sit. Either way runTo(3, 2) must succeed, and the intro sounds are
        // dropped.
        if (fromMenu) {
            learn({1});
            // open(true) sets the skip flag for instructions, which closing clears again, as the
            // success test checks.
            window->open(true);
            frame();
            tapBox(1);
        } else {
            window->showTracingWindow(TrickType::SIT, true);
        }
        ASSERT_TRUE(runTo(3, 2));
        takeSounds();
    }
    // The start and end guide dots of the line being traced.
    SpatialPtr startDot() { return line().getStartGuideDot(); }
    SpatialPtr endDot() { return line().getEndGuideDot(); }
    // A dot counts as still only when it has no controller attached and is shown.
    bool stillShown(const SpatialPtr& dot) const { return dot->getControllerQuantity() == 0 && shown(dot); }
};

} // namespace

TEST_F(TrickTracing, WithoutInstructionsDrawingBeginsAtTheFourthUpdateAndStrokesCountFromTheFifth)
{
    makeWindow();
    window->showTracingWindow(TrickType::SIT, true);
    EXPECT_TRUE(window->isShown());
    EXPECT_EQ(window->menuNode->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(ui.activeUIScene, window->menuNode);
    EXPECT_EQ(window->phase, 1);
    EXPECT_EQ(window->step, 0);
    EXPECT_TRUE(window->openedForTracing);
    EXPECT_TRUE(shows(window->currentTrickNode->getChild(1), "shared/sit_icon.png"));

    // Without instructions, four silent updates step through 1/1, 1/2 and 1/3 to drawing 3/0. By
    // then the task is loaded and the sit line picture is set.
    const int expected[4][2] = {{1, 1}, {1, 2}, {1, 3}, {3, 0}};
    for (const auto& e : expected) {
        frame();
        EXPECT_EQ(window->phase, e[0]);
        EXPECT_EQ(window->step, e[1]);
    }
    EXPECT_EQ(takeSounds(), Sounds());
    ASSERT_TRUE(window->task);
    EXPECT_EQ(window->tracingNode->cullMode, CullingMode::NEVER);
    EXPECT_TRUE(shows(window->tracingNode->getChild(1), "shared/sit_line.png"));
    EXPECT_EQ(window->trickLineSprite, window->tracingNode->getChild(1));
    EXPECT_TRUE(stillShown(startDot()));
    EXPECT_TRUE(stillShown(endDot()));
    // Only the start and end guide dots are shown; guide dot 2 stays hidden.
    EXPECT_FALSE(shown(line()._guideDots[2]));

    // A stroke before the fifth update is dropped by the new attempt.
    traceLine();
    frame();
    EXPECT_EQ(window->step, 1);
    EXPECT_TRUE(completedEvents.empty());
    EXPECT_EQ(window->touchPhase, TOUCH_PRESS);
    traceLine();
    frame();
    EXPECT_EQ(completedEvents, std::vector<bool>({true}));
}

TEST_F(TrickTracing, InstructionsBlinkTheStartDotThenTheEndDotForMoreThanTwoSeconds)
{
    makeWindow();
    window->showTracingWindow(TrickType::BACK_FLIP, false); // curved
    frame();
    // The curved trick with instructions plays the intro and a half-second silence, then waits for
    // the speech at step 1 with the tracing face hidden.
    EXPECT_EQ(takeSounds(), Sounds({"speech WV2_BN0842.ogg, half_second_silence.ogg"}));
    EXPECT_TRUE(window->waitingForSpeech);
    // introEnds is the clock time when both clips have finished; in 10 ms updates the step stays 1
    // until then.
    const uint32_t introEnds = now() + clipLength("WV2_BN0842.ogg") + clipLength("half_second_silence.ogg");
    while (now() < introEnds) {
        EXPECT_EQ(window->step, 1);
        EXPECT_EQ(window->tracingNode->cullMode, CullingMode::ALWAYS);
        frame(10);
    }
    frame(10);
    EXPECT_EQ(window->step, 2);
    EXPECT_EQ(takeSounds(), Sounds({"speech WV2_BN0843.ogg"}));
    EXPECT_TRUE(shows(window->trickLineSprite, "shared/back_flip_line.png"));
    EXPECT_TRUE(blinking(startDot()));
    EXPECT_FALSE(shown(endDot()));
    // The start dot goes on and off while the instruction plays.
    int shownFrames = 0, hiddenFrames = 0;
    // More than 10 shown and more than 10 hidden 10 ms frames show that the dot blinks rather than
    // staying on or off.
    while (window->step == 2) {
        (shown(startDot()) ? shownFrames : hiddenFrames) += 1;
        frame(10);
    }
    EXPECT_GT(shownFrames, 10);
    EXPECT_GT(hiddenFrames, 10);

    ASSERT_EQ(window->step, 3);
    EXPECT_EQ(startDot()->getControllerQuantity(), 0);
    EXPECT_TRUE(blinking(endDot()));
    // stepStartTime marks entry to step 3. The wait needs strictly more than 2000 ms: at begun +
    // 2001 drawing starts (3/0) with both dots shown and still.
    const uint32_t begun = window->stepStartTime;
    EXPECT_EQ(begun, now());
    frame(1000);
    frame(1000);
    EXPECT_EQ(now() - begun, 2000u);
    EXPECT_EQ(window->phase, 1); // exactly 2000 ms is not enough
    EXPECT_TRUE(blinking(endDot()));
    frame(1);
    EXPECT_EQ(window->phase, 3);
    EXPECT_EQ(window->step, 0);
    EXPECT_TRUE(stillShown(startDot()));
    EXPECT_TRUE(stillShown(endDot()));
    EXPECT_EQ(takeSounds(), Sounds());
}

TEST_F(TrickTracing, ATracedLineSucceedsThenTheFacesHideAndTheWindowClosesWithTheTrick)
{
    drawSit(true);
    traceLine();
    EXPECT_EQ(window->touchPhase, TOUCH_NONE);
    // More than half of the line's points count as traced, and exactly one black dot is shown per
    // traced point.
    const int traced = std::count(line()._traced.begin(), line()._traced.end(), true);
    EXPECT_GT(traced, static_cast<int>(line()._points.size()) / 2);
    int blackShown = 0;
    for (const auto& dot : line()._blackDots) {
        blackShown += shown(dot) ? 1 : 0;
    }
    EXPECT_EQ(blackShown, traced);
    // Success is judged at the next update: the accomplished sound plays, a true completed event
    // is sent, and the phase moves to 4 with guide dots 2 and 3 hidden.
    frame();
    EXPECT_EQ(takeSounds(), Sounds({"wav TrickAccomplished_Sfx.wav", "completed true"}));
    EXPECT_EQ(window->phase, 4);
    EXPECT_FALSE(shown(line()._guideDots[2]));
    EXPECT_FALSE(shown(line()._guideDots[3]));
    EXPECT_TRUE(menuEvents.empty());
    // Phase 5 hides both faces for one update. The next update sends menu event 1 while the window
    // is still shown, then frees the task, clears skipInstructions and gives the owner scene back.
    frame();
    EXPECT_EQ(window->phase, 5);
    EXPECT_EQ(window->tracingNode->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(window->menuNode->cullMode, CullingMode::ALWAYS);
    EXPECT_TRUE(window->isShown());
    frame();
    EXPECT_EQ(takeSounds(), Sounds({"menu 1"}));
    EXPECT_EQ(menuEventWhileShown, std::vector<bool>({true}));
    EXPECT_FALSE(window->isShown());
    EXPECT_EQ(window->task, nullptr);
    EXPECT_FALSE(window->skipInstructions);
    EXPECT_EQ(ui.activeUIScene, ownerScene);
    EXPECT_EQ(ownerScene->cullMode, CullingMode::NEVER);
}

TEST_F(TrickTracing, HoldingTheStylusOnTheEndPointEndsTheStrokeAsARelease)
{
    drawSit();
    // Ending on the end point of a complete line counts as a release, so touchPhase is back to
    // NONE before any update, and the next update reports success.
    traceLine(true);
    EXPECT_EQ(window->touchPhase, TOUCH_NONE);
    EXPECT_FALSE(shown(endDot())); // hidden while the stylus is on it
    frame();
    EXPECT_EQ(completedEvents, std::vector<bool>({true}));
}

TEST_F(TrickTracing, AFailedStrokeSpeaksHelpWhileTheDotsBlinkAndTheChildTriesAgain)
{
    // The two scripted draws fix the clips of the two help speeches, so their lists can be
    // compared exactly.
    ScriptedRandom random({2, 4});
    drawSit();
    strayStroke();
    EXPECT_EQ(takeSounds(), Sounds({WRONG}));
    EXPECT_EQ(window->touchPhase, TOUCH_NONE);
    // The wrong sound plays at once. The next update reports failure, speaks help and enters phase
    // 2 with one failed attempt. The update after that returns to drawing 3/0 with both dots
    // shown, and the third waits for a press at step 1.
    frame();
    EXPECT_EQ(takeSounds(),
              Sounds({"completed false", "speech WV2_BN0852.ogg, half_second_silence.ogg, WV2_BN0841.ogg, "
                                         "one_second_silence.ogg, one_second_silence.ogg"}));
    EXPECT_EQ(window->phase, 2);
    EXPECT_EQ(window->failedAttempts, 1);
    frame();
    EXPECT_EQ(window->phase, 3);
    EXPECT_EQ(window->step, 0);
    EXPECT_TRUE(shown(startDot()));
    EXPECT_TRUE(shown(endDot()));
    frame();
    EXPECT_EQ(window->step, 1);
    EXPECT_EQ(window->touchPhase, TOUCH_PRESS);

    // The blink schedule follows the list: encouragement and half a second still,
    // the start dot blinks through the instruction, then the end dot through the
    // two silences; at the end both are shown and still.
    const uint32_t listStart = now() - 40;
    // at(t) runs 10 ms updates until t ms after listStart, so the checks fall at 600, 800, 1800
    // and 3800 ms into the help list.
    auto at = [&](uint32_t t) {
        while (now() < listStart + t) {
            frame(10);
        }
    };
    at(600);
    EXPECT_EQ(startDot()->getControllerQuantity(), 0);
    at(800);
    EXPECT_TRUE(blinking(startDot()));
    EXPECT_EQ(endDot()->getControllerQuantity(), 0);
    // By 1800 ms the start dot is hidden, its one controller is kept but inactive, and the end dot
    // has taken over the blinking.
    at(1800);
    EXPECT_FALSE(shown(startDot()));
    ASSERT_EQ(startDot()->getControllerQuantity(), 1);
    EXPECT_FALSE(startDot()->getController(0)->active);
    EXPECT_TRUE(blinking(endDot()));
    at(3800);
    EXPECT_TRUE(stillShown(startDot()));
    EXPECT_TRUE(stillShown(endDot()));

    // A second failure speaks a different help list and raises failedAttempts to 2.
    strayStroke();
    frame();
    EXPECT_EQ(takeSounds(), Sounds({WRONG, "completed false",
                                    "speech WV2_BN0853.ogg, half_second_silence.ogg, WV2_BN0849.ogg, "
                                    "one_second_silence.ogg, one_second_silence.ogg"}));
    EXPECT_EQ(window->failedAttempts, 2);

    // A new stroke may start while the help plays; success resets the count.
    frame();
    // After two updates, with help still speaking, a full trace is accepted and failedAttempts
    // drops back to 0.
    frame();
    traceLine();
    frame();
    EXPECT_EQ(completedEvents, std::vector<bool>({false, false, true}));
    EXPECT_EQ(window->failedAttempts, 0);
}

TEST_F(TrickTracing, HintWhileDrawingDropsTheStrokeAndGivesTheBasicInstruction)
{
    drawSit();
    const auto& points = line()._points;
    // raw() >> 16 turns a 16.16 fixed coordinate into whole pixels for touch(); state 1 means the
    // stylus is down.
    touch(1, points[0].x.raw() >> 16, points[0].y.raw() >> 16);
    touch(1, points[3].x.raw() >> 16, points[3].y.raw() >> 16);
    // Hint in mid-stroke speaks the basic instruction after two quarter-second silences and enters
    // phase 2 without counting a failure. The later lift completes nothing, and three updates
    // later drawing waits for a new press at step 2.
    button(0x200);
    EXPECT_EQ(takeSounds(), Sounds({"speech quarter_second_silence.ogg, quarter_second_silence.ogg, WV2_BN0841.ogg, "
                                    "one_second_silence.ogg, one_second_silence.ogg"}));
    EXPECT_EQ(window->phase, 2);
    EXPECT_EQ(window->failedAttempts, 0);
    touch(0, points[3].x.raw() >> 16, points[3].y.raw() >> 16);
    frame();
    frame();
    frame();
    EXPECT_EQ(window->phase, 3);
    EXPECT_EQ(window->step, 2);
    EXPECT_EQ(window->touchPhase, TOUCH_PRESS);
    EXPECT_TRUE(completedEvents.empty());

    // Left and right while tracing only refuse.
    button(0x8);
    button(0x4);
    EXPECT_EQ(takeSounds(), Sounds({LIMIT, LIMIT}));
}

TEST_F(TrickTracing, HintAndBackDuringTheIntroOnlyRefuseOrWait)
{
    makeWindow();
    window->showTracingWindow(TrickType::SIT, false);
    frame();
    takeSounds();
    // During the intro, hint only plays the limit sound, and back leaves phase 1 step 1 and the
    // wait for speech unchanged.
    button(0x200);
    EXPECT_EQ(takeSounds(), Sounds({LIMIT}));
    button(0x100);
    EXPECT_EQ(window->phase, 1);
    EXPECT_EQ(window->step, 1);
    EXPECT_TRUE(window->waitingForSpeech);
}

TEST_F(TrickTracing, BackReturnsToTheMenuOrClosesWithNoTrick)
{
    drawSit(true);
    // Opened from the menu, back returns to phase 0 step 0. The next update shows the menu, clears
    // the selection and removes every dot, without sending a menu event.
    button(0x100);
    EXPECT_EQ(window->phase, 0);
    EXPECT_EQ(window->step, 0);
    frame();
    EXPECT_EQ(window->menuNode->cullMode, CullingMode::NEVER);
    EXPECT_EQ(window->tracingNode->cullMode, CullingMode::ALWAYS);
    EXPECT_EQ(window->selectedTrick, -1);
    EXPECT_EQ(window->dotsNode->getQuantity(), 0);
    EXPECT_TRUE(menuEvents.empty());
    EXPECT_TRUE(window->isShown());

    // The first window is dropped before drawSit builds a fresh one opened straight for tracing,
    // where 0x20 closes with trick -1 at the next update.
    window.reset();
    drawSit(false);
    button(0x20);
    EXPECT_EQ(window->phase, 5);
    EXPECT_EQ(window->selectedTrick, -1);
    frame();
    EXPECT_EQ(menuEvents, std::vector<int>({-1}));
    EXPECT_FALSE(window->isShown());
}

TEST_F(TrickTracing, ClosingStopsTheHelpSpeechWhileTheDotsAreStillThere)
{
    drawSit();
    strayStroke();
    frame();
    // Fifty 20 ms updates reach the instruction part of the help. The dots are kept by pointer
    // because closing frees the task, yet their blink controllers must still be gone.
    for (int i = 0; i < 50; ++i) {
        frame(20); // into the instruction: the start dot blinks
    }
    ASSERT_TRUE(blinking(startDot()));
    SpatialPtr start = startDot(), end = endDot();
    button(0x100);
    frame();
    EXPECT_EQ(menuEvents, std::vector<int>({-1}));
    EXPECT_FALSE(player->isSpeechPlaying());
    EXPECT_EQ(start->getControllerQuantity(), 0);
    EXPECT_EQ(end->getControllerQuantity(), 0);
    EXPECT_EQ(window->task, nullptr);
}

TEST_F(TrickTracing, AStylusHeldWhenDrawingBeginsIsIgnoredUntilLifted)
{
    makeWindow();
    window->showTracingWindow(TrickType::SIT, true);
    frame();
    frame();
    const auto& points = line()._points;
    const int x = points[0].x.raw() >> 16, y = points[0].y.raw() >> 16;
    // The stylus goes down before drawing begins. Moves with states 2 and 1 and the lift are all
    // ignored, touchPhase stays PRESS and nothing completes; only the later full trace counts.
    touch(1, x, y);
    ASSERT_TRUE(runTo(3, 2));
    touch(2, x + 2, y); // any state but 0 is down
    touch(1, x + 4, y);
    EXPECT_EQ(window->touchPhase, TOUCH_PRESS);
    EXPECT_TRUE(shown(startDot()));
    touch(0, x + 4, y);
    EXPECT_EQ(window->touchPhase, TOUCH_PRESS);
    frame();
    EXPECT_TRUE(completedEvents.empty());
    traceLine();
    frame();
    EXPECT_EQ(completedEvents, std::vector<bool>({true}));
}

TEST_F(TrickTracing, ATaskThatCannotBeTracedClosesTheWindowWithNoTrick)
{
    struct Case {
        const char* what;
        const char* text; // nullptr: no file
    };
    // Each case makes trick_sit.task untraceable: a missing file, cut-off JSON, no lines, or a
    // first line with no points.
    const Case cases[] = {
        {"missing file", nullptr},
        {"not JSON", "{\"lines\": [ {"},
        {"no lines", "{\"lines\": []}"},
        {"line 0 without points", "{\"lines\": [{\"segments\": []}]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text) {
            writeData("trick_sit.task", c.text);
        } else {
            removeData("trick_sit.task");
        }
        menuEvents.clear();
        makeWindow();
        window->showTracingWindow(TrickType::SIT, false);
        // stdout is captured so the test can check for the single not-traceable message naming the
        // data file.
        testing::internal::CaptureStdout();
        frame();
        // The intro step 1 is allowed up to 100 updates. It must end in closing phase 5 with no
        // trick, and the intro speech must be the last sound.
        for (int i = 0; i < 100 && window->phase == 1; ++i) {
            EXPECT_EQ(window->step, 1);
            frame();
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "TASK NOT TRACEABLE: data/trick_sit.task\n");
        EXPECT_EQ(window->phase, 5);
        EXPECT_EQ(window->selectedTrick, -1);
        EXPECT_EQ(takeSounds().back(), "speech WV2_BN0840.ogg, half_second_silence.ogg");
        frame();
        EXPECT_EQ(menuEvents, std::vector<int>({-1}));
        EXPECT_FALSE(window->isShown());
        EXPECT_EQ(ui.activeUIScene, ownerScene);
        // restoreData puts trick_sit.task back before the next case writes or removes it.
        restoreData();
    }
}

TEST_F(TrickTracing, ATrickOutsideTheTableOpensNothing)
{
    makeWindow();
    // Trick numbers -1, 10 and 1000 lie outside the ten tricks. They open nothing and change
    // neither the selection nor the UI scene, and later updates play no sound and send no menu
    // event.
    for (int trick : {-1, 10, 1000}) {
        window->showTracingWindow(static_cast<TrickType::Type>(trick), false);
        EXPECT_FALSE(window->isShown());
        EXPECT_EQ(window->selectedTrick, -1);
        EXPECT_FALSE(window->previousUIScene);
        EXPECT_EQ(ui.activeUIScene, ownerScene);
        frame();
    }
    EXPECT_EQ(takeSounds(), Sounds());
    EXPECT_TRUE(menuEvents.empty());
}

TEST_F(TrickTracing, TheTrainingCentreSeesTheIconOfATrickNotYetLearned)
{
    makeWindow();
    // Opened for tracing, bow's icon fills the current trick box even though bow's menu box 5
    // still shows the question mark.
    window->showTracingWindow(TrickType::BOW, true);
    EXPECT_TRUE(shows(window->currentTrickNode->getChild(1), "shared/bow_icon.png"));
    EXPECT_TRUE(shows(window->trickButtons[5]->getChild(2), "shared/question_mark.png"));
}
