// The counting round as a game state: the step machine on the virtual clock, the
// bubbles under the stylus, feedback, badges, buttons, tutorials and the usage log.

#include "CountingKit.h"

#include "Progress/BadgeName.h"
#include "Puppy/Puppy.h"

#include <CAppManager.h>
#include <Tolvane/Framework/FlashState.h>
#include <Tolvane/Scene/Sprite.h>

using namespace CountingKit;
using Tolvane::BadgeName;

namespace {

class CountingStage : public CountingFixture {
protected:
    // Puts the round in the waiting step with no pick, as after a question.
    void waitingForPick()
    {
        // Forces the waiting step directly, without running frames, so that table rows can be
        // checked one after another. A previous row's pick or removed bubble would otherwise block
        // the next row.
        stage->setState(Stage::ANSWER, 0);
        stage->choiceMade = false;
        stage->selectedChoice = -1;
        for (auto& bubble : stage->bubbles) {
            bubble.enabled = true;
        }
    }
    // Returns the file name of the round's current sound effect, or "" when the audio player has
    // no information for it. Callers stop all audio first so that an older effect is not counted.
    std::string sfx() const
    {
        Quendral::Kavo::tAudioInfo info;
        if (!Tolvane::AudioPlayer::getInstance()->GetAudioInfo(stage->audioPlayer->getSfxId(), &info)) {
            return "";
        }
        // When the path has no slash, find_last_of returns npos. npos + 1 wraps to 0, so the whole
        // path is returned.
        return info.path.substr(info.path.find_last_of('/') + 1);
    }
    // The second argument of each ActivityExit record is the exit reason.
    std::vector<int> exitReasons() const
    {
        std::vector<int> reasons;
        for (const Json::Value& record : records("ActivityExit")) {
            reasons.push_back(record["args"][1].asInt());
        }
        return reasons;
    }
};

// Hit tests on the bubble rectangles, edges included. Bubble 0 spans x 19 to 95 and y 39 to 109,
// so (95, 109) hits while (96, 109) and (95, 110) miss. Bubble 1 ends at x 200, and bubble 2 ends
// at x 302.
TEST_F(CountingStage, TouchesPickInsideTheRectanglesBothEndsIncluded)
{
    start();
    const struct {
        int x, y;
        int picked; // -1: nothing
    } table[] = {{95, 109, 0}, {19, 39, 0}, {96, 109, -1}, {95, 110, -1}, {18, 60, -1}, {110, 60, -1},
                 {123, 15, 1}, {200, 78, 1}, {201, 50, -1}, {229, 31, 2}, {302, 102, 2}, {303, 102, -1},
                 {-5, -5, -1}};
    for (const auto& row : table) {
        waitingForPick();
        stage->audioPlayer->stopAllAudio();
        // State 0 is a release, and it picks just as a press does.
        touch(row.x, row.y, 0); // a release counts too
        EXPECT_EQ(row.picked, stage->selectedChoice) << row.x << "," << row.y;
        EXPECT_EQ(row.picked >= 0, stage->choiceMade) << row.x << "," << row.y;
        EXPECT_EQ(row.picked >= 0 ? "h_SX_SelectSfx_6.ogg" : "", sfx()) << row.x << "," << row.y;
        if (row.picked >= 0) {
            EXPECT_TRUE(shown(stage->bubbles[row.picked].highlightSprite));
        }
    }

    // Not while the question is spoken, not twice, not on a removed bubble.
    waitingForPick();
    stage->setState(Stage::QUESTION, 1);
    tap(0);
    EXPECT_FALSE(stage->choiceMade);
    waitingForPick();
    stage->bubbles[2].enabled = false;
    tap(2);
    EXPECT_FALSE(stage->choiceMade);
    tap(1);
    EXPECT_EQ(1, stage->selectedChoice);
    tap(0);
    EXPECT_EQ(1, stage->selectedChoice);
}

TEST_F(CountingStage, APerfectRoundEarnsThreeStarsAndBigApplause)
{
    start();
    ASSERT_EQ(Stage::INTRO, stage->currentState);
    EXPECT_EQ(1u, records("GameStart").size());
    EXPECT_EQ("SH", records("GameStart")[0]["args"][0].asString());
    // The GameStart, GameAreaStart and ActivityStart records each carry fixed texts. The
    // activity's level text is one-based, so 0/0 logs "1.1".
    EXPECT_EQ("16", records("GameAreaStart")[0]["args"][0].asString());
    ASSERT_EQ(1u, records("ActivityStart").size());
    EXPECT_EQ("DS", records("ActivityStart")[0]["args"][0].asString());
    EXPECT_EQ("1.1", records("ActivityStart")[0]["args"][2].asString());

    waitForPick();
    EXPECT_EQ(1u, trace.count("Crowd_Cheer_Sfx.ogg"));
    EXPECT_EQ(1u, trace.count("WV2_DNA0017.ogg"));
    for (const auto& bubble : stage->bubbles) {
        EXPECT_TRUE(shown(bubble.bubbleSprite));
        EXPECT_FALSE(shown(bubble.highlightSprite));
        EXPECT_TRUE(bubble.contentSprite && bubble.contentSprite->cullMode != Tolvane::CullingMode::ALWAYS);
    }
    answer();
    answer();
    answer();
    // Sub-step 3 of the outro is where the star panel is checked as shown and the equation box as
    // hidden.
    ASSERT_TRUE(frameUntil([&] { return stage->currentState == Stage::OUTRO && stage->subStep == 3; }));
    EXPECT_EQ(3, stage->numPerfectAnswers);
    EXPECT_EQ(3, stage->roundStars);
    EXPECT_TRUE(shown(stage->starPanel));
    for (const auto& star : stage->starSprites) {
        EXPECT_TRUE(shown(star));
    }
    EXPECT_FALSE(shown(stage->equationBox));
    EXPECT_EQ(1u, trace.count("StarDing_Sfx.wav"));
    EXPECT_EQ(1u, trace.count("WV2_DNA0187.ogg"));
    playRound({});
    // stageResults[2] receives this round's star count.
    EXPECT_EQ(3, show->stageResults[2]);
    EXPECT_FALSE(show->quitShow);
    EXPECT_EQ(1u, trace.count("Big_Applause_Sfx.ogg"));
    EXPECT_EQ(3, run->player().mathFirstTryStreak);

    const std::vector<Json::Value> correct = records("CorrectAnswer");
    ASSERT_EQ(3u, correct.size());
    for (const Json::Value& record : correct) {
        // Every CorrectAnswer record on 0/0 carries the same first argument. On 2/5 the mid-round
        // test expects 305 instead.
        EXPECT_EQ(292, record["args"][0].asInt());
    }
    EXPECT_TRUE(records("WrongAnswer").empty());
    // A finished round with at least one first-try answer exits with reason 1. The round without
    // one exits with reason 2.
    EXPECT_EQ(std::vector<int>{1}, exitReasons());
    EXPECT_EQ(1u, records("GameAreaExit").size());
    EXPECT_EQ(1u, records("GameExit").size());
}

TEST_F(CountingStage, WrongPicksRemoveBubblesAndRepeatTheQuestion)
{
    start();
    // A nonzero starting streak makes its reset to 0 on the first wrong pick visible.
    run->player().mathFirstTryStreak = 3;
    waitForPick();
    const int right = stage->correctChoice;
    // Calls setupQuestion on its own to learn the prompt, whose first clip is then counted in the
    // trace.
    const std::vector<std::string> prompt = [&] {
        std::vector<std::string> p;
        stage->setupQuestion(p);
        return p;
    }();
    const std::size_t promptHeard = trace.count(prompt[0]);
    const std::size_t leadHeard = trace.count(Stage::phaseSpeech[0]) + trace.count(Stage::phaseSpeech[1]) +
                                  trace.count(Stage::phaseSpeech[2]);

    // Two wrong picks among three bubbles leave only the right one. Each pick runs through
    // REPEAT_QUESTION and back to the wait.
    for (int k = 0; k < 2; ++k) {
        const int wrong = wrongBubble();
        tap(wrong);
        ASSERT_TRUE(frameUntil([&] { return stage->currentState == Stage::REPEAT_QUESTION; }));
        EXPECT_EQ(0, run->player().mathFirstTryStreak);
        // Removal of the bubble is checked one frame after the repeat step begins: the bubble is
        // disabled, its sprite is culled and its picture is released.
        frame();
        EXPECT_FALSE(stage->bubbles[wrong].enabled);
        EXPECT_FALSE(shown(stage->bubbles[wrong].bubbleSprite));
        EXPECT_FALSE(stage->bubbles[wrong].contentSprite);
        EXPECT_EQ(-1, stage->selectedChoice);
        waitForPick();
    }
    EXPECT_EQ(2, stage->numWrongAnswers);
    EXPECT_EQ(-1, wrongBubble()); // only the right one is left
    tap(right);
    frame();
    // After a second-try answer the streak stays at 0 and the perfect count stays at 0.
    EXPECT_EQ(0, run->player().mathFirstTryStreak); // a second-try answer does not count
    EXPECT_EQ(0, stage->numPerfectAnswers);
    // The prompt three times in all, the lead-in once.
    EXPECT_EQ(promptHeard + 2, trace.count(prompt[0])) << trace.text();
    EXPECT_EQ(leadHeard, trace.count(Stage::phaseSpeech[0]) + trace.count(Stage::phaseSpeech[1]) +
                             trace.count(Stage::phaseSpeech[2]));
    EXPECT_EQ(2u, records("WrongAnswer").size());

    // The last two questions are answered first try, so the streak ends at 2. Two wrong picks give
    // two stars, by the round's rule of 3 stars for 0 or 1 wrong, 2 for 2 or 3, and 1 for 4 or
    // more.
    playRound({0, 0});
    EXPECT_EQ(2, show->stageResults[2]); // two wrong picks: two stars
    EXPECT_EQ(2, run->player().mathFirstTryStreak);
    EXPECT_EQ(std::vector<int>{1}, exitReasons());
}

TEST_F(CountingStage, ARoundWithoutAFirstTryAnswerEndsWithReasonTwo)
{
    start();
    // 1 + 1 + 2 = 4 wrong picks and no first-try answer: one star, exit reason 2, and the first
    // star-count clip.
    playRound({1, 1, 2});
    EXPECT_EQ(1, show->stageResults[2]); // four wrong picks: one star
    EXPECT_EQ(std::vector<int>{2}, exitReasons());
    EXPECT_EQ(1u, trace.count("WV2_DNA0185.ogg"));
    // A first round without a perfect answer steps down (here: nowhere below 0/0).
    EXPECT_EQ(0, run->player().mathLevel);
}

// The streak and badges must survive across rounds. Each round runs on a new GameRun, so they are
// read before run.reset and restored through start's prepare hook.
TEST_F(CountingStage, StreakBadgesAtTheFifthAndTenthFirstTryAnswerAcrossRounds)
{
    // Four rounds of three first-try answers: the streak reaches 5 in the second
    // round and 10 in the fourth.
    int whizAt = -1;
    int professorAt = -1;
    int answered = 0;
    for (int round = 0; round < 4; ++round) {
        // In round 0 the test reads nothing from the profile, since run is still empty at that
        // point.
        const int32_t streak = round == 0 ? 0 : run->player().mathFirstTryStreak;
        const bool whiz = round == 0 ? false : run->player().hasBadge(BadgeName::MATHEMATICS_WHIZ);
        const bool professor = round == 0 ? false : run->player().hasBadge(BadgeName::MATHEMATICS_PROFESSOR);
        run.reset();
        start(0, 0, false, [&](Tolvane::SnorvelPlayer& profile) {
            profile.mathFirstTryStreak = streak;
            if (whiz) {
                profile.unlockBadge(BadgeName::MATHEMATICS_WHIZ);
            }
            if (professor) {
                profile.unlockBadge(BadgeName::MATHEMATICS_PROFESSOR);
            }
        });
        for (int q = 0; q < 3; ++q) {
            answer();
            ++answered;
            if (whizAt < 0 && run->player().hasBadge(BadgeName::MATHEMATICS_WHIZ)) {
                whizAt = answered;
                EXPECT_TRUE(stage->isAchievementWindowVisible());
            }
            if (professorAt < 0 && run->player().hasBadge(BadgeName::MATHEMATICS_PROFESSOR)) {
                professorAt = answered;
            }
        }
        playRound({});
    }
    // Three answers per round: the 5th is the second answer of round two, the 10th is the first of
    // round four, and the streak ends at 12.
    EXPECT_EQ(5, whizAt);
    EXPECT_EQ(10, professorAt);
    EXPECT_EQ(12, run->player().mathFirstTryStreak);
}

TEST_F(CountingStage, TheLastWaitLastsWhileABadgePopUpIsQueued)
{
    start();
    answer();
    answer();
    answer();
    ASSERT_TRUE(frameUntil([&] { return stage->currentState == Stage::OUTRO && stage->subStep == 5; }));
    // Queues a badge pop-up at the last outro wait. The loop below then checks that the round
    // never reaches FINISHED while the pop-up is visible.
    stage->showAchievementWindow("TEST", false);
    ASSERT_TRUE(stage->isAchievementWindowVisible());
    // Leaving the stack also ends the loop, so a round that pops early does not spin until the
    // limit.
    ASSERT_TRUE(frameUntil([&] {
        if (!onStack()) {
            return true;
        }
        if (stage->isAchievementWindowVisible()) {
            EXPECT_NE(Stage::FINISHED, stage->currentState);
        }
        return stage->currentState == Stage::FINISHED;
    }));
}

TEST_F(CountingStage, TutorialQueriesFollowTheLevelTable)
{
    start();
    // Fixed question values make every expected query text exact.
    stage->choices[0] = 4;
    stage->choices[1] = 7;
    stage->choices[2] = 9;
    stage->correctChoice = 1;
    stage->answer = 7;
    stage->operand1 = 3;
    stage->operand2 = 4;
    const struct {
        int level, subLevel;
        const char* application;
        std::string query;
    } table[] = {
        {0, 0, "NumberTutorial", "tutorialId=MN.1.7&myNum=7"},
        {0, 1, "NumberTutorial", "tutorialId=MN.1.8&myNum=7"},
        {0, 2, "NumberTutorial", "tutorialId=MN.1.9&myNum=7"},
        {0, 3, "CountingObjectsTutorial", "tutorialId=OS.1.1"},
        {1, 0, "NumberTutorial", "tutorialId=MN.1.9&myNum=7"},
        {1, 1, "NumberTutorial", "tutorialId=MN.1.10&myNum=7"},
        {1, 2, "MathFactsTutorial", "tutorialId=MF.1.1&operand1=3&operand2=4&result=7"},
        {1, 3, "MathFactsTutorial", "tutorialId=MF.1.1&operand1=3&operand2=4&result=7"},
        {2, 0, "MathFactsTutorial", "tutorialId=MF.1.1&operand1=3&operand2=4&result=7"},
        {2, 1, "MathFactsTutorial", "tutorialId=MF.1.2&operand1=3&operand2=4&result=7"},
        {2, 2, "MathFactsTutorial", "tutorialId=MF.2.1&operand1=3&operand2=4&result=7"},
        {2, 3, "MathFactsTutorial", "tutorialId=MF.2.3&operand1=3&operand2=4&result=7"},
        {2, 4, "NumberTutorial", "tutorialId=MN.2.1&myNum=7"},
        {2, 5, "NumberTutorial", "tutorialId=MN.2.1&myNum=7"},
    };
    for (const auto& row : table) {
        std::string application, query;
        stage->tutorialFor(row.level, row.subLevel, application, query);
        EXPECT_EQ(row.application, application) << row.level << "/" << row.subLevel;
        EXPECT_EQ(row.query, query) << row.level << "/" << row.subLevel;
    }
    // On level 1, sub-levels 0 and 1, the number is the reference number, not the
    // right bubble's.
    stage->answer = 9;
    std::string application, query;
    stage->tutorialFor(1, 1, application, query);
    EXPECT_EQ("tutorialId=MN.1.10&myNum=9", query);
    stage->tutorialFor(0, 0, application, query);
    EXPECT_EQ("tutorialId=MN.1.7&myNum=7", query);
}

TEST_F(CountingStage, TheHintRunsTheTutorialAndComesBackToTheSameBubbles)
{
    start();
    // Clears the record of pushed applications, so that exactly one tutorial launch can be
    // counted.
    CAppManager::Instance()->Reset();
    // Outside the wait for a pick the hint is refused.
    press(Stage::HINT_BUTTON);
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    EXPECT_TRUE(records("HintRequest").empty());

    waitForPick();
    const int right = stage->correctChoice;
    const boost::shared_ptr<Tolvane::Sprite> contents[3] = {
        stage->bubbles[0].contentSprite, stage->bubbles[1].contentSprite, stage->bubbles[2].contentSprite};
    const std::size_t heard = trace.heard.size();
    const std::size_t starts = records("GameStart").size() + records("GameAreaStart").size() +
                               records("ActivityStart").size();
    press(Stage::HINT_BUTTON);
    EXPECT_TRUE(stage->inTutorial);
    // inTutorial is already set, so a second press in the same frame is refused.
    press(Stage::HINT_BUTTON); // queued in the same frame: refused
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    ASSERT_EQ(1u, records("HintRequest").size());
    EXPECT_EQ(292, records("HintRequest")[0]["args"][0].asInt());

    // The tutorial covers the round, runs, returns; the round is entered again.
    ASSERT_TRUE(frameUntil([&] { return !onStack(); }, 50));
    ASSERT_TRUE(frameUntil([&] { return onStack() && stage->hasBegun(); }, 200));
    const std::vector<CAppManager::PushedApp> apps = CAppManager::Instance()->GetPushedApps();
    ASSERT_EQ(1u, apps.size());
    EXPECT_EQ("/tutorials/NumberTutorial", apps[0].path);
    // On 0/0 the tutorial gets the right bubble's value as myNum.
    EXPECT_EQ("tutorialId=MN.1.7&myNum=" + std::to_string(stage->choices[right]), apps[0].arguments);

    EXPECT_FALSE(stage->inTutorial);
    EXPECT_EQ(Stage::ANSWER, stage->currentState);
    EXPECT_EQ(0, stage->subStep);
    EXPECT_EQ(right, stage->correctChoice);
    for (int i = 0; i < 3; ++i) {
        // The bubbles keep the same picture sprites as before the hint, re-attached to uiRoot.
        EXPECT_EQ(contents[i], stage->bubbles[i].contentSprite);
        EXPECT_EQ(stage->uiRoot.get(), stage->bubbles[i].contentSprite->parent);
        EXPECT_EQ(stage->uiRoot.get(), stage->bubbles[i].bubbleSprite->parent);
        EXPECT_TRUE(shown(stage->bubbles[i].bubbleSprite));
    }
    EXPECT_TRUE(stage->puppy && stage->puppy->parent == stage->sceneRoot.get());
    // Coming back from the tutorial logs no new start records and no exit.
    EXPECT_EQ(starts, records("GameStart").size() + records("GameAreaStart").size() + records("ActivityStart").size());
    EXPECT_TRUE(records("GameExit").empty());
    EXPECT_TRUE(exitReasons().empty());
    for (int k = 0; k < 30; ++k) {
        frame();
    }
    // The question is not spoken again (the music may start again).
    for (std::size_t i = heard; i < trace.heard.size(); ++i) {
        EXPECT_EQ(std::string::npos, trace.heard[i].find("WV2_DNA")) << trace.heard[i];
    }

    // The round goes on and ends as usual, with its stars shown.
    answer();
    answer();
    answer();
    ASSERT_TRUE(frameUntil([&] { return stage->currentState == Stage::OUTRO && stage->subStep == 3; }));
    EXPECT_TRUE(shown(stage->starPanel));
    EXPECT_TRUE(shown(stage->starSprites[0]));
    playRound({});
    EXPECT_EQ(std::vector<int>{1}, exitReasons());
    EXPECT_EQ(1u, records("GameExit").size());
}

TEST_F(CountingStage, TheExitButtonQuitsTheShowAndIgnoresTheRestOfItsEvent)
{
    start();
    CAppManager::Instance()->Reset();
    waitForPick();
    // The exit bit and the hint bit come in one event. Only the exit is acted on, and no hint is
    // logged or started.
    press(Stage::EXIT_BUTTON | Stage::HINT_BUTTON);
    EXPECT_TRUE(show->quitShow);
    EXPECT_FALSE(stage->inTutorial);
    EXPECT_TRUE(records("HintRequest").empty());
    ASSERT_TRUE(frameUntil([&] { return !onStack(); }, 20));
    // Extra frames after the pop make sure no tutorial is launched late.
    for (int k = 0; k < 5; ++k) {
        frame();
    }
    EXPECT_TRUE(CAppManager::Instance()->GetPushedApps().empty());
    EXPECT_EQ(std::vector<int>{3}, exitReasons());
    EXPECT_EQ(3, show->stageResults[2]); // no result stored
    EXPECT_EQ(1u, records("GameExit").size());
}

TEST_F(CountingStage, LeavingMidRoundClosesTheActivityWithReasonFive)
{
    start(2, 5);
    ASSERT_EQ(1u, records("ActivityStart").size());
    // 2/5 is logged one-based as "3.6".
    EXPECT_EQ("3.6", records("ActivityStart")[0]["args"][2].asString());
    waitForPick();
    tap(stage->correctChoice);
    frame();
    ASSERT_EQ(1u, records("CorrectAnswer").size());
    EXPECT_EQ(305, records("CorrectAnswer")[0]["args"][0].asInt());
    // Another state covers the round (as when the application ends with it on screen).
    run->push(new Floor());
    ASSERT_TRUE(frameUntil([&] { return !onStack(); }, 20));
    EXPECT_EQ(std::vector<int>{5}, exitReasons());
    EXPECT_EQ(1u, records("GameAreaExit").size());
}

TEST_F(CountingStage, DeveloperButtonsStepTheLevelUntilTheOutro)
{
    start(1, 1, true);
    // Not in the intro.
    press(Stage::LEVEL_UP_BUTTON);
    EXPECT_EQ(1, stage->subLevel);
    waitForPick();
    // While waiting, a level step moves the round straight back to QUESTION. The next frame then
    // draws a 1/2 question, which is type 6.
    press(Stage::LEVEL_UP_BUTTON);
    EXPECT_EQ(2, stage->subLevel);
    EXPECT_EQ(Stage::QUESTION, stage->currentState);
    frame();
    EXPECT_EQ(6, stage->questionType); // a new question of the new level at once
    waitForPick();
    press(Stage::LEVEL_DOWN_BUTTON);
    EXPECT_EQ(1, stage->subLevel);
    // Only the up step is logged, as "2.3", the one-based text of 1/2.
    EXPECT_EQ(std::vector<std::string>{"2.3"}, [&] {
        std::vector<std::string> t;
        for (const Json::Value& r : records("LevelUp")) t.push_back(r["args"][0].asString());
        return t;
    }());
    EXPECT_EQ(1, run->player().mathSubLevel); // the profile follows at the end of the round

    // The switch flips levelling and plays the limit sound.
    press(Stage::LEVELING_BUTTON);
    EXPECT_TRUE(Stage::disableLeveling);
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    press(Stage::LEVELING_BUTTON);
    EXPECT_FALSE(Stage::disableLeveling);

    // From the outro on the level buttons are refused.
    answer();
    answer();
    answer();
    ASSERT_TRUE(frameUntil([&] { return stage->currentState == Stage::OUTRO && stage->subStep == 5; }));
    const int levelBefore = stage->level, subBefore = stage->subLevel;
    // From the late outro both level bits are refused with the limit sound, and the level and step
    // stay as they were.
    press(Stage::LEVEL_DOWN_BUTTON | Stage::LEVEL_UP_BUTTON);
    EXPECT_EQ(Stage::OUTRO, stage->currentState);
    EXPECT_EQ(levelBefore, stage->level);
    EXPECT_EQ(subBefore, stage->subLevel);
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
}

TEST_F(CountingStage, WithoutTheDeveloperFlagTheLevelButtonsAreRefused)
{
    start(1, 1, false);
    waitForPick();
    // Stopping all audio first means the limit sound checked below comes from this press.
    stage->audioPlayer->stopAllAudio();
    press(Stage::LEVEL_UP_BUTTON);
    EXPECT_EQ("h_KROM_LimitSfx_6.ogg", sfx());
    press(Stage::LEVELING_BUTTON);
    EXPECT_FALSE(Stage::disableLeveling);
    EXPECT_EQ(1, stage->subLevel);
    EXPECT_EQ(Stage::ANSWER, stage->currentState);
}

} // namespace
