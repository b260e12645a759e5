// The social-learning record (answers, streaks, the ring, level changes and the
// questions of each sub-level) and the arithmetic history.

#include "Developer/CheatMenuState.h"
#include "Progress/SnorvelPlayer.h"
#include "ScriptedRandom.h"
#include "TempPlayerData.h"

#include <gtest/gtest.h>

using namespace Tolvane;

namespace {

// The cheat flag is static and shared by every test, so TearDown clears it even when a test stops
// early.
class Learning : public ::testing::Test {
protected:
    void SetUp() override { player = folder.profile(); }
    void TearDown() override { CheatMenuState::DISABLE_SUBLEVELING_CHEAT = false; }

    // Puts the record at a level and sub-level as a level change would leave it.
    void startAt(int level, int subLevel)
    {
        player->selLevel = level;
        player->selSubLevel = subLevel;
        // Sets the statuses for the chosen sub-level, including the NOT_IN_SUBLEVEL marks that
        // marked() collects.
        player->resetSELQuestionStatuses();
    }

    // 'R' right, 'W' wrong; question numbers 1, 2, 3, ...
    void answer(const std::string& answers)
    {
        // nextQuestion keeps counting across calls, so LevelRules resets it for each case.
        for (char a : answers) {
            player->setSELQuestionCompleted(nextQuestion++,
                                            a == 'R' ? SELQuestionState::RIGHT : SELQuestionState::WRONG);
        }
    }

    std::vector<int> marked() const
    {
        std::vector<int> questions;
        for (int q = 0; q < 35; ++q) {
            if (player->getSELQuestionStatus(q) == SELQuestionState::NOT_IN_SUBLEVEL) {
                questions.push_back(q);
            }
        }
        return questions;
    }

    std::vector<int32_t> ring() const { return std::vector<int32_t>(player->selRing, player->selRing + 10); }

    TempPlayerData folder{0};
    SnorvelPlayer* player = nullptr;
    int nextQuestion = 1;
};

// Builds an expected ring of ten entries: 'R' is stored as 1, 'W' as 2, and a space or the padding
// as 0.
std::vector<int32_t> ringOf(const std::string& entries)
{
    std::vector<int32_t> out(10, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        out[i] = entries[i] == 'R' ? 1 : (entries[i] == 'W' ? 2 : 0);
    }
    return out;
}

} // namespace

// Six rights with no wrong since the last change move up a sub-level. In a ring of ten, eight
// rights move up and seven stay. Four wrongs in a row move down, and so do five wrongs of ten. A
// change clears the ring and sets both streaks to 0, but ringIndex keeps counting and wraps to 0
// after ten answers. An answer of the other kind sets a streak to -1, where it stays until the
// next change.
TEST_F(Learning, LevelRules)
{
    struct Case {
        const char* name;
        int level, subLevel;
        const char* answers;
        int levelAfter, subLevelAfter;
        std::vector<int> marks;
        std::vector<int32_t> ring;
        int32_t ringIndex, rightStreak, wrongStreak;
    } cases[] = {
        {"six right move up", 1, 1, "RRRRRR", 1, 2, {3, 4, 10, 15}, ringOf(""), 6, 0, 0},
        {"a broken streak waits for the ring", 1, 1, "RWRRRRR", 1, 1, {}, ringOf("RWRRRRR"), 7, -1, -1},
        {"eight of ten right move up", 1, 1, "WRRRRRRRWR", 1, 2, {3, 4, 10, 15}, ringOf(""), 0, 0, 0},
        {"seven of ten right stay", 1, 1, "WRRRRRRWWR", 1, 1, {}, ringOf("WRRRRRRWWR"), 0, -1, -1},
        {"four wrong move down a level", 2, 1, "WWWW", 1, 4, {1, 4}, ringOf(""), 4, 0, 0},
        {"four wrong at the bottom stay", 1, 1, "WWWWW", 1, 1, {}, ringOf("WWWWW"), 5, -1, 5},
        {"five of ten wrong move down", 2, 2, "RWRWRWRWRW", 2, 1, {11, 12, 21, 23, 27}, ringOf(""), 0, 0, 0},
        {"up from sub-level 4 to the next level", 2, 4, "RRRRRR", 3, 1, {11, 17, 25, 29}, ringOf(""), 6, 0, 0},
        {"level 4 is the top", 3, 4, "RRRRRRRRR", 4, 1, {}, ringOf("      RRR"), 9, 3, -1},
        {"down from sub-level 1 to sub-level 4", 3, 1, "WWWW", 2, 4, {11, 21, 23, 27}, ringOf(""), 4, 0, 0},
    };
    // In the level 4 case, the first six rights move up from level 3, sub-level 4, and the last
    // three only fill ring entries 6 to 8, because level 4 is the top.
    for (const Case& c : cases) {
        player->reset();
        nextQuestion = 1;
        startAt(c.level, c.subLevel);
        answer(c.answers);
        EXPECT_EQ(player->selLevel, c.levelAfter) << c.name;
        EXPECT_EQ(player->selSubLevel, c.subLevelAfter) << c.name;
        EXPECT_EQ(marked(), c.marks) << c.name;
        EXPECT_EQ(ring(), c.ring) << c.name;
        EXPECT_EQ(player->selRingIndex, c.ringIndex) << c.name;
        EXPECT_EQ(player->selRightStreak, c.rightStreak) << c.name;
        EXPECT_EQ(player->selWrongStreak, c.wrongStreak) << c.name;
    }
}

TEST_F(Learning, AnswersAreRecordedUnderTheirQuestion)
{
    player->setSELQuestionCompleted(7, SELQuestionState::RIGHT);
    player->setSELQuestionCompleted(9, SELQuestionState::WRONG);
    EXPECT_EQ(player->getSELQuestionStatus(7), SELQuestionState::RIGHT);
    EXPECT_EQ(player->getSELQuestionStatus(9), SELQuestionState::WRONG);
    EXPECT_EQ(player->getSELQuestionStatus(8), SELQuestionState::NOT_ASKED);
    // A level change takes the statuses back to the new sub-level's marks.
    player->selQuestion = 12;
    // The right streak is cleared because the wrong answer to question 9 left it at -1;
    // selQuestion was set just above so its return to 1 on the change is visible.
    player->selRightStreak = 0;
    answer("RRRRRR");
    EXPECT_EQ(player->getSELQuestionStatus(7), SELQuestionState::NOT_ASKED);
    EXPECT_EQ(player->selQuestion, 1);

    // A question number outside 0-34 counts in the ring and the streaks only.
    std::vector<int32_t> before(player->selQuestionStatus, player->selQuestionStatus + 35);
    // The two answers earlier plus six here left ringIndex at 8 across the change, so these two
    // answers land in ring entries 8 and 9.
    player->setSELQuestionCompleted(35, SELQuestionState::RIGHT);
    player->setSELQuestionCompleted(-1, SELQuestionState::RIGHT);
    EXPECT_EQ(std::vector<int32_t>(player->selQuestionStatus, player->selQuestionStatus + 35), before);
    EXPECT_EQ(player->selRightStreak, 2);
    EXPECT_EQ(ring(), ringOf("        RR"));
    EXPECT_EQ(player->getSELQuestionStatus(35), SELQuestionState::NOT_ASKED);
}

TEST_F(Learning, TheFreezeFlagLeavesTheRecordAlone)
{
    answer("RR");
    CheatMenuState::DISABLE_SUBLEVELING_CHEAT = true;
    answer("WWWWWWWWWW");
    // A streak of 9 would move up at once, yet with the flag set testForSELLevelUpDown does
    // nothing. The same call after clearing the flag moves to sub-level 2, so the check reads
    // selRightStreak as stored.
    player->selRightStreak = 9;
    player->testForSELLevelUpDown();
    // The ten wrong answers given under the flag leave no trace: the ring keeps only the two
    // rights and question 3 stays NOT_ASKED.
    EXPECT_EQ(ring(), ringOf("RR"));
    EXPECT_EQ(player->getSELQuestionStatus(3), SELQuestionState::NOT_ASKED);
    EXPECT_EQ(player->selWrongStreak, -1);
    EXPECT_EQ(player->selLevel, 1);
    EXPECT_EQ(player->selSubLevel, 1);
    CheatMenuState::DISABLE_SUBLEVELING_CHEAT = false;
    player->testForSELLevelUpDown();
    EXPECT_EQ(player->selSubLevel, 2);
}

TEST_F(Learning, QuestionCounts)
{
    // Level 4 has no questions in any sub-level; level 0 and sub-level 5 lie outside the table and
    // also give 0.
    const int expected[4][4] = {{16, 16, 12, 12}, {31, 31, 17, 31}, {34, 34, 20, 34}, {0, 0, 0, 0}};
    for (int level = 1; level <= 4; ++level) {
        for (int sub = 1; sub <= 4; ++sub) {
            EXPECT_EQ(player->getMaxQuestionsInSublevel(level, sub), expected[level - 1][sub - 1]);
        }
    }
    EXPECT_EQ(player->getMaxQuestionsInSublevel(0, 1), 0);
    EXPECT_EQ(player->getMaxQuestionsInSublevel(1, 5), 0);
}

TEST_F(Learning, PickingQuestions)
{
    player->selQuestionStatus[1] = SELQuestionState::RIGHT;
    EXPECT_EQ(player->getIncompleteQuestion(1), 2);
    for (int q = 0; q < 16; ++q) {
        player->selQuestionStatus[q] = SELQuestionState::WRONG;
    }
    {
        ScriptedRandom draws({37});
        // With statuses 0 to 15 all wrong, the pick falls back to one draw: 37 % 16 + 1 = 6, where
        // 16 is the question count of level 1, sub-level 1.
        EXPECT_EQ(player->getIncompleteQuestion(1), 37 % 16 + 1);
    }
    {
        player->selQuestion = 1;
        // Each draw maps to value % 16 + 1, so 0 and 16 both give 1, and 4 gives 5 on the third
        // draw.
        ScriptedRandom draws({0, 16, 4});
        player->incrementSELQuestion(); // 1 and 1 again are the stored question
        EXPECT_EQ(player->selQuestion, 5);
        EXPECT_EQ(ScriptedRandom::draws(), 3);
    }
    {
        ScriptedRandom stuck({4}); // a generator stuck on the stored question does not hang
        player->incrementSELQuestion();
        // Draw 4 maps to 5, which is now the stored question, yet the call still ends, at 6.
        EXPECT_EQ(player->selQuestion, 6);
    }
}

TEST_F(Learning, LevelFourHasNoQuestionsToPick)
{
    // Level 4 has no questions, so neither call draws, and the stored 23 is kept.
    startAt(4, 1);
    player->selQuestion = 23;
    ScriptedRandom draws({3});
    EXPECT_EQ(player->getIncompleteQuestion(1), 23);
    player->incrementSELQuestion();
    EXPECT_EQ(player->selQuestion, 23);
    EXPECT_EQ(ScriptedRandom::draws(), 0);
}

TEST_F(Learning, MathHistoryKeepsTheLastThreeNewestFirst)
{
    // Each new value goes in front and the oldest drops off past three: 5, 7, 9, 4 leave 4, 9, 7,
    // and the count stays at 3.
    for (unsigned value : {5u, 7u, 9u, 4u}) {
        player->setMathLastRecord(value);
    }
    EXPECT_EQ(std::vector<int32_t>(player->mathRecords, player->mathRecords + 3), (std::vector<int32_t>{4, 9, 7}));
    EXPECT_EQ(player->mathRecordCount, 3);
    player->clearMathRecords();
    EXPECT_EQ(std::vector<int32_t>(player->mathRecords, player->mathRecords + 3), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(player->mathRecordCount, 0);
    player->setMathLastRecord(2);
    EXPECT_EQ(player->mathRecordCount, 1);
}
