// Lessons at the training centre on the simulated audio, with the trick window's
// events injected: openings, the demonstration, tracing with and without hints,
// counting, learning with its rewards, the teacher's reactions and performing from
// the menu.

#include "GymKit.h"

#include "Behaviour/PuppyAIController.h"
#include "Progress/BadgeName.h"
#include "Progress/Unlockable.h"

#include <algorithm>

using namespace Tolvane;
using namespace GymKit;

namespace {

const char* const H = "half_second_silence.ogg";
const char* const ONE = "one_second_silence.ogg";

class GymLesson : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshRun();
        // Past the first visit: input is on at once.
        GymState::firstActivation = 0;
    }
};

std::function<void(SnorvelPlayer&)> learned(int last, int points = 0, bool allUnlocked = false)
{
    return [=](SnorvelPlayer& p) {
        learnUpTo(p, last);
        p.puppyPoints = points;
        if (allUnlocked) {
            p.setUnlockedItemEarned(Unlockable::TRICK_DANCE, true);
            p.setUnlockedItemEarned(Unlockable::TRICK_HAND_STAND, true);
            p.setUnlockedItemEarned(Unlockable::TRICK_PLAY_DEAD, true);
        }
    };
}

// Frames until the lesson's follow-up has enabled input again.
void untilWhistleTime(GymRun& g)
{
    ASSERT_TRUE(g.until([&] { return g.state->inputEnabled; })) << "the follow-up never enabled input";
}

// Touches the teacher and waits for the whistle, then traces three times.
void wholeLesson(GymRun& g)
{
    g.touchTeacher();
    ASSERT_TRUE(g.state->lessonActive);
    untilWhistleTime(g);
    for (int i = 0; i < 3; ++i) {
        g.whistle();
        ASSERT_TRUE(g.state->trickWindow->isShown());
        g.traced();
    }
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

TEST_F(GymLesson, FirstLessonOfAProfileTeachesSitAndLearnsItOnTheThirdSuccess)
{
    GymRun g(learned(0, 9));
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilQuiet());
    g.takeLists();
    const int teacherBase = s.teacher->getBodyAnimationCount();

    // The opening, without a trick clip; input off until the follow-up's last line.
    g.touchTeacher();
    EXPECT_TRUE(s.lessonActive);
    EXPECT_FALSE(s.inputEnabled);
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN1390.ogg", H, "WV2_BN0811.ogg"}));
    EXPECT_FALSE(s.firstLessonOfVisit);
    g.whistle();
    EXPECT_FALSE(s.trickWindow->isShown()) << "the whistle waits for the lesson's speech";

    // The demonstration: the teacher sits (sequence 52, "to_sit" first) once the opening ends.
    ASSERT_TRUE(g.until([&] { return g.teacherTop() == "to_sit"; }));
    EXPECT_FALSE(g.speaking());
    EXPECT_EQ(s.teacher->getBodyAnimationCount(), teacherBase + 3) << "to_sit, sit_loop, from_sit over idle";
    EXPECT_EQ(s.teacher->bodyController->animationEvent.size(), 2u) << "the puppy's own and the lesson's";

    // After its first clip the follow-up: the first demonstration of the run says 1759.
    ASSERT_TRUE(g.until([&] { return g.speaking(); }));
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN0816.ogg", H, "WV2_BN1759.ogg", H, "WV2_BN0813.ogg"}));
    EXPECT_EQ(GymState::firstActivationOfTrickLearningActivity, 0);
    EXPECT_TRUE(s.teacher->bodyController->animationEvent.empty()) << "the brain's handler goes too";
    EXPECT_FALSE(s.inputEnabled);
    ASSERT_TRUE(g.untilClip("WV2_BN0813.ogg"));
    EXPECT_TRUE(s.inputEnabled);
    EXPECT_TRUE(g.shown(s.whistleSparkle));

    // The first tracing: trick 1 with its guide dots and instructions.
    g.whistle();
    EXPECT_TRUE(contains(g.wavs(), "Whistle_Sfx.wav"));
    ASSERT_TRUE(s.trickWindow->isShown());
    EXPECT_EQ(s.trickWindow->selectedTrick, 1);
    EXPECT_FALSE(s.trickWindow->skipInstructions);
    EXPECT_TRUE(s.trickWindow->openedForTracing);
    g.frame();
    EXPECT_FALSE(g.shown(s.whistleSparkle)) << "the window's speech stopped the follow-up";

    // Success 1: the puppy sits, praise with no callback.
    g.traced();
    EXPECT_FALSE(s.trickWindow->isShown());
    EXPECT_EQ(s.successCount, 1);
    EXPECT_EQ(g.puppyTop(), "to_sit");
    EXPECT_EQ(g.speech(), (Clips{ONE, ONE, ONE, "WV2_BN1775.ogg"}));
    EXPECT_TRUE(s.inputEnabled);
    // The teacher barks when the puppy's first clip ends; the puppy's handlers go.
    ASSERT_TRUE(g.until([&] { return g.teacherTop() == "bark"; }, 10000));
    EXPECT_TRUE(s.playerPuppy->bodyController->animationEvent.empty());

    // Later tracings open without hints; back while tracing counts nothing.
    g.whistle();
    EXPECT_TRUE(s.trickWindow->skipInstructions);
    g.backWhileTracing();
    EXPECT_EQ(s.successCount, 1);
    EXPECT_TRUE(s.lessonActive);
    g.whistle();
    EXPECT_EQ(s.trickWindow->selectedTrick, 1);
    EXPECT_TRUE(s.trickWindow->skipInstructions);

    // A failed stroke between successes neither counts nor resets.
    g.failedStroke();
    EXPECT_EQ(s.successCount, 1);
    EXPECT_EQ(g.teacherTop(), "no");
    g.traced();
    EXPECT_EQ(s.successCount, 2);
    EXPECT_EQ(g.speech(), (Clips{ONE, ONE, ONE, "WV2_BN1777.ogg"}));

    // Success 3 learns sit: badge 25 once, one point (badge 32 past 9), the outro.
    const int badgeReports = static_cast<int>(s.badgePopUpQueue.size());
    EXPECT_EQ(badgeReports, 0);
    g.whistle();
    g.traced();
    EXPECT_TRUE(g.profile().isTrickLearned(TrickType::SIT));
    EXPECT_EQ(g.profile().getLastTrickLearned(), 1);
    EXPECT_EQ(g.profile().puppyPoints, 10);
    EXPECT_TRUE(g.profile().hasBadge(BadgeName::BEGINNER_PERFORMER));
    EXPECT_TRUE(g.profile().hasBadge(BadgeName::PUPPY_SITTER));
    EXPECT_FALSE(g.profile().hasBadge(BadgeName::GYMNAST));
    EXPECT_EQ(s.badgePopUpQueue.size(), 2u) << "badge 25 and badge 32, each once";
    EXPECT_EQ(g.speech(), (Clips{ONE, ONE, ONE, "WV2_BN0822.ogg", H, "WV2_BN0821.ogg"}));
    EXPECT_EQ(s.successCount, 0);
    EXPECT_FALSE(s.lessonActive);
    EXPECT_TRUE(s.inputEnabled);
    // The points bubble is due at once although the brain is held busy.
    EXPECT_EQ(s.playerPuppy->aiController->needs->bubbleStamp, s.lastUpdateTime);
    EXPECT_EQ(s.playerPuppy->pendingPoints, 1);
    EXPECT_EQ(s.playerPuppy->aiController->busy, 1);
}

TEST_F(GymLesson, OpeningsOfLaterLessonsAndVisits)
{
    // First lesson of a visit (not of the profile), then a second one in the same visit.
    GymRun g(learned(2), {});
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilQuiet());
    g.touchTeacher();
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN0463.ogg", H, "WV2_BN1760.ogg", H, "WV2_BN1768.ogg"}));
    ASSERT_TRUE(g.until([&] { return g.teacherTop() == "to_lay"; })) << "lay_down is sequence 50";
    ASSERT_TRUE(g.until([&] { return g.speaking(); }));
    EXPECT_EQ(g.speech()[2], "WV2_BN1759.ogg");
    untilWhistleTime(g);
    for (int i = 0; i < 3; ++i) {
        g.whistle();
        g.traced();
    }
    EXPECT_EQ(g.profile().getLastTrickLearned(), 3);
    ASSERT_TRUE(g.untilQuiet());

    g.touchTeacher();
    const Clips opening = g.speech();
    ASSERT_EQ(opening.size(), 3u);
    EXPECT_TRUE(opening[0] == "WV2_BN1761.ogg" || opening[0] == "WV2_BN1864.ogg" || opening[0] == "WV2_BN1763.ogg" ||
                opening[0] == "WV2_BN1764.ogg")
        << opening[0];
    EXPECT_EQ(opening[1], H);
    EXPECT_EQ(opening[2], "WV2_BN1769.ogg");
    ASSERT_TRUE(g.until([&] { return g.speaking() && g.speech().size() == 5; }));
    EXPECT_EQ(g.speech()[2], "WV2_BN0812.ogg") << "later demonstrations of the run";
    EXPECT_EQ(s.successCount, 0);
}

TEST_F(GymLesson, TouchingTheTeacherAgainRepeatsTheOpeningAndKeepsTheCount)
{
    GymRun g(learned(3));
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilQuiet());
    g.touchTeacher();
    untilWhistleTime(g);
    g.whistle();
    g.traced();
    ASSERT_EQ(s.successCount, 1);
    ASSERT_TRUE(g.untilQuiet());
    g.touchTeacher();
    EXPECT_FALSE(s.inputEnabled);
    EXPECT_EQ(g.speech().back(), "WV2_BN1769.ogg");
    untilWhistleTime(g);
    EXPECT_EQ(s.successCount, 1);
    g.whistle();
    EXPECT_TRUE(s.trickWindow->skipInstructions);
}

TEST_F(GymLesson, AProfileWithoutTricksIsTaughtTheBackFlipWithTheOrdinaryOpening)
{
    GymRun g(learned(-1));
    g.begin();
    ASSERT_TRUE(g.untilQuiet());
    g.touchTeacher();
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN0463.ogg", H, "WV2_BN1760.ogg", H, "WV2_BN1765.ogg"}));
    ASSERT_TRUE(g.until([&] { return g.teacherTop() == "backflip"; }));
    untilWhistleTime(g);
    g.whistle();
    EXPECT_EQ(g.state->trickWindow->selectedTrick, 0);
    g.traced();
    g.whistle();
    g.traced();
    g.whistle();
    g.traced();
    EXPECT_TRUE(g.profile().isTrickLearned(TrickType::BACK_FLIP));
    EXPECT_TRUE(g.profile().hasBadge(BadgeName::BEGINNER_PERFORMER)) << "one trick learned";
}

TEST_F(GymLesson, GymnastAtTheFifthTrickAcrobatAtTheTenth)
{
    {
        GymRun g(learned(3));
        g.begin();
        ASSERT_TRUE(g.untilQuiet());
        wholeLesson(g);
        EXPECT_EQ(g.profile().getLastTrickLearned(), 4);
        EXPECT_TRUE(g.profile().hasBadge(BadgeName::GYMNAST));
        EXPECT_FALSE(g.profile().hasBadge(BadgeName::ACROBAT));
    }
    freshRun();
    GymState::firstActivation = 0;
    {
        GymRun g(learned(8, 0, true));
        g.begin();
        ASSERT_TRUE(g.untilQuiet());
        wholeLesson(g);
        EXPECT_EQ(g.profile().getLastTrickLearned(), 9);
        EXPECT_TRUE(g.profile().hasBadge(BadgeName::ACROBAT));
        ASSERT_TRUE(g.untilQuiet(120000));
        // Every trick learned: the teacher now speaks the all-learned lines.
        g.touchTeacher();
        EXPECT_FALSE(g.state->lessonActive);
        EXPECT_EQ(g.speech(), (Clips{"WV2_BN0498.ogg", H, "WV2_BN0499.ogg"}));
    }
}

TEST_F(GymLesson, PerfectSnorvelWhenTheLessonCompletesTheBadges)
{
    GymRun g([](SnorvelPlayer& p) {
        learnUpTo(p, 3);
        for (int b = 0; b < 36; ++b) {
            if (b != BadgeName::GYMNAST) {
                p.badges[b] = 1;
            }
        }
    });
    g.begin();
    ASSERT_TRUE(g.untilQuiet());
    wholeLesson(g);
    EXPECT_TRUE(g.profile().hasBadge(BadgeName::GYMNAST));
    EXPECT_TRUE(g.profile().hasBadge(BadgeName::PERFECT_SNORVEL));
}

TEST_F(GymLesson, TeacherReactions)
{
    GymRun g(learned(2));
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilQuiet());
    Puppy& teacher = *s.teacher;
    const int base = teacher.getBodyAnimationCount();

    // A failed stroke over "bark": the bark goes, "no" with its sound.
    teacher.pushAnimation("bark", 1, tFixed(0), 1.0f);
    g.failedStroke();
    EXPECT_EQ(g.teacherTop(), "no");
    EXPECT_EQ(teacher.getBodyAnimationCount(), base + 1);
    EXPECT_TRUE(contains(g.wavs(), "No_Sfx.wav"));

    // Over "no": nothing.
    g.frame();
    g.failedStroke();
    EXPECT_EQ(teacher.getBodyAnimationCount(), base + 1);

    // Over the idle: "no" on top.
    teacher.popAnimation();
    ASSERT_EQ(g.teacherTop(), "idle");
    g.failedStroke();
    EXPECT_EQ(g.teacherTop(), "no");
    EXPECT_EQ(teacher.getBodyAnimationCount(), base + 1);
    // Traced: nothing here (the window closes and names the trick).
    s.trickWindow->trickCompletedEvent(TaskWindow::TrickCompletedEventArgs{true});
    EXPECT_EQ(teacher.getBodyAnimationCount(), base + 1);

    // A trick not known: "no" again, replacing the one on top, silently.
    for (int c = 0; c < AudioPlayer::WAV_CHANNELS; ++c) {
        g.audio().stopWavChannel(c);
    }
    s.trickWindow->trickNotKnownEvent(VOID());
    EXPECT_EQ(g.teacherTop(), "no");
    EXPECT_EQ(teacher.getBodyAnimationCount(), base + 1);
    EXPECT_TRUE(g.wavs().empty());
    teacher.popAnimation();
    s.trickWindow->trickNotKnownEvent(VOID());
    EXPECT_EQ(g.teacherTop(), "no");
    EXPECT_TRUE(g.wavs().empty());
}

TEST_F(GymLesson, ApprovalBarksReplaceANoAndNotABark)
{
    GymRun g(learned(2));
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilQuiet());
    Puppy& teacher = *s.teacher;
    const int base = teacher.getBodyAnimationCount();
    struct Case {
        const char* top;
        int countAfter;
        bool barkSound;
    };
    for (const Case& c : {Case{"no", 1, true}, Case{"bark", 1, false}, Case{"idle", 1, true}}) {
        SCOPED_TRACE(c.top);
        while (teacher.getBodyAnimationCount() > base) {
            teacher.popAnimation();
        }
        if (std::string(c.top) != "idle") {
            teacher.pushAnimation(c.top, 0, tFixed(0), 1.0f);
        }
        for (int ch = 0; ch < AudioPlayer::WAV_CHANNELS; ++ch) {
            g.audio().stopWavChannel(ch);
        }
        s.TrickMenuCallback(TrickNames::SIT);
        DeformMeshController::DeformMeshEventArgs popped{};
        popped.type = DeformMeshController::ANIMATION_POPPED;
        s.playerPuppy->bodyController->animationEvent(popped);
        EXPECT_EQ(g.teacherTop(), "bark");
        EXPECT_EQ(teacher.getBodyAnimationCount(), base + c.countAfter);
        const std::vector<std::string> sounds = g.wavs();
        const bool barked =
            std::any_of(sounds.begin(), sounds.end(), [](const std::string& n) { return n.find("Bark") == 0; });
        EXPECT_EQ(barked, c.barkSound);
        EXPECT_TRUE(s.playerPuppy->bodyController->animationEvent.empty());
    }
}

TEST_F(GymLesson, PerformingFromTheMenu)
{
    GymRun g(learned(3));
    g.begin();
    GymState& s = *g.state;
    ASSERT_TRUE(g.untilQuiet());
    const int performed = g.profile().tricksPerformed;

    g.whistle();
    ASSERT_TRUE(s.trickWindow->isShown());
    EXPECT_FALSE(s.trickWindow->openedForTracing);
    EXPECT_FALSE(s.trickWindow->skipInstructions) << "instructions until a trick was performed here";
    EXPECT_EQ(g.speech(), (Clips{"WV2_BN0828.ogg"}));

    // Back from the menu: nothing happens.
    s.trickWindow->close();
    EXPECT_EQ(g.puppyTop(), "idle");
    EXPECT_EQ(GymState::firstActivationOfTrickPerformingActivity, 1);

    g.whistle();
    s.trickWindow->selectedTrick = TrickNames::BOW;
    g.traced();
    EXPECT_EQ(g.puppyTop(), "bow");
    EXPECT_EQ(g.profile().tricksPerformed, performed + 1);
    const Clips praise = g.speech();
    ASSERT_EQ(praise.size(), 4u);
    EXPECT_EQ(praise[0], ONE);
    EXPECT_EQ(GymState::firstActivationOfTrickPerformingActivity, 0);
    EXPECT_FALSE(s.lessonActive);
    EXPECT_EQ(s.successCount, 0);
    ASSERT_TRUE(g.until([&] { return g.teacherTop() == "bark"; }, 10000));

    // A trick performed while the last one still plays: the top goes first.
    g.whistle();
    EXPECT_TRUE(s.trickWindow->skipInstructions);
    s.trickWindow->selectedTrick = TrickNames::SPEAK;
    g.traced();
    s.trickWindow->open(true);
    s.trickWindow->selectedTrick = TrickNames::SIT;
    const int before = s.playerPuppy->getBodyAnimationCount();
    g.traced();
    EXPECT_EQ(g.puppyTop(), "to_sit");
    EXPECT_EQ(s.playerPuppy->getBodyAnimationCount(), before - 1 + 3);
}
