// SnorvelPlayer: the social-learning record and the arithmetic history.

#include "Progress/SnorvelPlayer.h"

#include "Developer/CheatMenuState.h"

#include <Tolvane/Foundation/Random.h>

#include <algorithm>
#include <limits>

namespace Tolvane {

namespace {

const int QUESTION_COUNT = 35; // question numbers 0-34
// selRing keeps the last ten results; the ring rule in testForSELLevelUpDown needs all ten filled.
const int RING_SIZE = 10;

// Number of questions per sub-level, by level row and sub-level column; level 4 has none, so
// question picking leaves selQuestion as it is there.
const int QUESTIONS_IN_SUBLEVEL[4][4] = {
    {16, 16, 12, 12},
    {31, 31, 17, 31},
    {34, 34, 20, 34},
    {0, 0, 0, 0},
};

// Questions that are not part of a sub-level, by level and sub-level; 0 ends a list.
const int NOT_IN_SUBLEVEL[4][4][6] = {
    {{0}, {3, 4, 10, 15, 0}, {4, 0}, {1, 4, 0}},
    {{11, 12, 21, 23, 27, 0}, {11, 13, 21, 23, 25, 0}, {2, 5, 17, 0}, {11, 21, 23, 27, 0}},
    {{11, 17, 25, 29, 0}, {0}, {4, 0}, {5, 11, 17, 29, 0}},
    {{0}, {0}, {0}, {0}},
};

bool inLevels(int level, int subLevel)
{
    return level >= 1 && level <= 4 && subLevel >= 1 && subLevel <= 4;
}

} // namespace

void SnorvelPlayer::setSELQuestionCompleted(int question, SELQuestionState::Type result)
{
    if (CheatMenuState::DISABLE_SUBLEVELING_CHEAT) {
        return;
    }
    // Streaks use -1 to mean broken: a right answer breaks the wrong streak and the reverse, and a
    // broken streak never counts again until a level change resets both to 0, so only an unbroken
    // run since then can trigger the streak rules.
    if (result == SELQuestionState::RIGHT) {
        if (selRightStreak >= 0) {
            ++selRightStreak;
        }
        selWrongStreak = -1;
    } else if (result == SELQuestionState::WRONG) {
        if (selWrongStreak >= 0) {
            ++selWrongStreak;
        }
        selRightStreak = -1;
    }
    // A ring index outside 0-9 is restarted at 0 before writing.
    if (selRingIndex < 0 || selRingIndex >= RING_SIZE) {
        selRingIndex = 0;
    }
    selRing[selRingIndex] = result;
    if (question >= 0 && question < QUESTION_COUNT) {
        selQuestionStatus[question] = result;
    }
    // Index 9 wraps to 0, so the eleventh answer overwrites the first.
    selRingIndex = (selRingIndex + 1) % RING_SIZE;
    testForSELLevelUpDown();
}

void SnorvelPlayer::testForSELLevelUpDown()
{
    if (CheatMenuState::DISABLE_SUBLEVELING_CHEAT) {
        return;
    }
    // Streak rules come before the ring: six right in a row moves up, four wrong in a row moves
    // down.
    if (selRightStreak >= 6) {
        selLevelUp();
        return;
    }
    if (selWrongStreak >= 4) {
        selLevelDown();
        return;
    }
    int right = 0;
    int wrong = 0;
    for (int32_t entry : selRing) {
        if (entry == 0) {
            return; // the ring rule waits for ten answers
        }
        right += entry == SELQuestionState::RIGHT ? 1 : 0;
        wrong += entry == SELQuestionState::WRONG ? 1 : 0;
    }
    // Over the last ten answers, 8 right moves up, otherwise 5 wrong moves down; e.g. 7 right and
    // 3 wrong leave the level as it is.
    if (right >= 8) {
        selLevelUp();
    } else if (wrong >= 5) {
        selLevelDown();
    }
}

void SnorvelPlayer::selLevelUp()
{
    // Level 4 is the top; sub-level 4 rolls over into sub-level 1 of the next level, e.g. level 1
    // sub 4 goes to level 2 sub 1.
    if (selLevel >= 4) {
        return;
    }
    // Both level changes reset the streaks, the current question, the statuses and the ring, so
    // the new sub-level is judged only on its own answers.
    selRightStreak = 0;
    selWrongStreak = 0;
    selQuestion = 1;
    if (++selSubLevel > 4) {
        selSubLevel = 1;
        ++selLevel;
    }
    resetSELQuestionStatuses();
    std::fill(std::begin(selRing), std::end(selRing), 0);
}

void SnorvelPlayer::selLevelDown()
{
    // Level 1 sub 1 is the bottom; sub-level 1 drops to sub-level 4 of the level below, e.g. level
    // 2 sub 1 goes to level 1 sub 4.
    if (selLevel <= 1 && selSubLevel <= 1) {
        return;
    }
    selRightStreak = 0;
    selWrongStreak = 0;
    selQuestion = 1;
    if (--selSubLevel < 1) {
        selSubLevel = 4;
        selLevel = std::max(selLevel - 1, 1);
    }
    resetSELQuestionStatuses();
    std::fill(std::begin(selRing), std::end(selRing), 0);
}

void SnorvelPlayer::resetSELQuestionStatuses()
{
    std::fill(std::begin(selQuestionStatus), std::end(selQuestionStatus), 0);
    if (!inLevels(selLevel, selSubLevel)) {
        return;
    }
    // Marks the questions listed for the current sub-level, up to the 0 that ends the list; e.g.
    // level 2 sub 3 marks 2, 5 and 17.
    for (int question : NOT_IN_SUBLEVEL[selLevel - 1][selSubLevel - 1]) {
        if (question == 0) {
            break;
        }
        selQuestionStatus[question] = SELQuestionState::NOT_IN_SUBLEVEL;
    }
}

SELQuestionState::Type SnorvelPlayer::getSELQuestionStatus(int question) const
{
    if (question < 0 || question >= QUESTION_COUNT) {
        return SELQuestionState::NOT_ASKED;
    }
    return static_cast<SELQuestionState::Type>(selQuestionStatus[question]);
}

int SnorvelPlayer::getMaxQuestionsInSublevel(int level, int subLevel) const
{
    return inLevels(level, subLevel) ? QUESTIONS_IN_SUBLEVEL[level - 1][subLevel - 1] : 0;
}

// Returns the first question from start upward not yet asked in this sub-level; when all are asked
// it draws one from Random::next(count), plus one, and with no questions it keeps selQuestion.
int SnorvelPlayer::getIncompleteQuestion(int start)
{
    int count = getMaxQuestionsInSublevel(selLevel, selSubLevel);
    if (count <= 0) {
        return selQuestion;
    }
    for (int question = std::max(start, 0); question < count && question < QUESTION_COUNT; ++question) {
        if (selQuestionStatus[question] == SELQuestionState::NOT_ASKED) {
            return question;
        }
    }
    return Random::next(count) + 1;
}

void SnorvelPlayer::incrementSELQuestion()
{
    int count = getMaxQuestionsInSublevel(selLevel, selSubLevel);
    if (count <= 0) {
        return;
    }
    if (count == 1) {
        selQuestion = 1; // the only question there is
        return;
    }
    int question = selQuestion;
    // Draws until the question differs from the current one; after 1000 draws it steps to the next
    // number instead, e.g. count 16 and selQuestion 16 give 1.
    for (int draw = 0; question == selQuestion; ++draw) {
        // A generator stuck on one value must not hang the game.
        question = draw < 1000 ? Random::next(count) + 1 : selQuestion % count + 1;
    }
    selQuestion = question;
}

void SnorvelPlayer::clearMathRecords()
{
    std::fill(std::begin(mathRecords), std::end(mathRecords), 0);
    mathRecordCount = 0;
}

void SnorvelPlayer::setMathLastRecord(const unsigned& rightAnswers)
{
    mathRecords[2] = mathRecords[1];
    mathRecords[1] = mathRecords[0];
    mathRecords[0] = static_cast<int32_t>(
        std::min<unsigned>(rightAnswers, static_cast<unsigned>(std::numeric_limits<int32_t>::max())));
    // Keeps the three newest scores, newest first, and counts up to 3 of them; a negative count is
    // treated as 0.
    mathRecordCount = std::min(std::max(mathRecordCount, 0) + 1, 3);
}

} // namespace Tolvane
