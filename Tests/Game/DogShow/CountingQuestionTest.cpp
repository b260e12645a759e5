// The counting round's question bank: the grid, the draws, the bubbles' values,
// pictures and clips, the prompts and the equation texts.

#include "CountingKit.h"

#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>

#include <algorithm>
#include <cstdio>

using namespace CountingKit;

namespace {

// Builds the file name of a numbered speech clip. %04d pads the number to at least four digits, so
// clip(45) gives "WV2_DNA0045.ogg". The 24-byte buffer holds the 7-character prefix, the digits,
// ".ogg" and the terminator.
std::string clip(int number)
{
    char name[24];
    std::snprintf(name, sizeof(name), "WV2_DNA%04d.ogg", number);
    return name;
}

// Pins the size of each clip table and spot-checks entries at both ends of each series. A table
// that is reordered or shifted by one entry fails at its first or last checked index.
TEST(CountingTables, ClipTablesHoldTheNumberedClipsInOrder)
{
    ASSERT_EQ(9u, Stage::phaseSpeech.size());
    EXPECT_EQ(clip(19), Stage::phaseSpeech[0]);
    EXPECT_EQ(clip(27), Stage::phaseSpeech[8]);
    // Each number from 0 to 20 has two clips side by side. Index 2n is the first series and 2n + 1
    // the second, which gives 42 entries.
    ASSERT_EQ(42u, Stage::numberSpeech.size());
    EXPECT_EQ(clip(45), Stage::numberSpeech[0]);  // 0, first series
    EXPECT_EQ(clip(66), Stage::numberSpeech[1]);  // 0, second series
    EXPECT_EQ(clip(65), Stage::numberSpeech[40]); // 20, first series
    EXPECT_EQ(clip(86), Stage::numberSpeech[41]); // 20, second series
    // 55 entries: five item kinds for each count from 0 to 10. Entries 0 to 4 are the plural
    // names, and count 1 starts at index 5.
    ASSERT_EQ(55u, Stage::objectSpeech.size());
    EXPECT_EQ(clip(40), Stage::objectSpeech[0]);  // balls
    EXPECT_EQ(clip(44), Stage::objectSpeech[4]);  // bags
    EXPECT_EQ(clip(87), Stage::objectSpeech[5]);  // one ball
    EXPECT_EQ(clip(97), Stage::objectSpeech[6]);  // one toy
    EXPECT_EQ(clip(96), Stage::objectSpeech[50]); // ten balls
    EXPECT_EQ(clip(136), Stage::objectSpeech[54]); // ten bags
    EXPECT_EQ(clip(138), Stage::encouragement[0]);
    EXPECT_EQ(clip(147), Stage::encouragement[9]);
    EXPECT_EQ("Big_Applause_Sfx.ogg", Stage::SP_APPLAUSE[2]);
    EXPECT_EQ(clip(152), Stage::SP_MAJ_ENCOURAGE[4]);
    EXPECT_EQ(clip(190), Stage::SP_MED_ENCOURAGE[2]);
    EXPECT_EQ(clip(193), Stage::SP_MIN_ENCOURAGE[2]);
    EXPECT_EQ(clip(185), Stage::SP_NUM_STARS[0]);
    EXPECT_EQ(clip(187), Stage::SP_NUM_STARS[2]);
    // The index is count * 5 + kind, so objectClip(3, 2) reads entry 17. numberClip(7, true) reads
    // entry 2 * 7 + 1 = 15, the second series for 7.
    EXPECT_EQ(Stage::objectSpeech[3 * 5 + 2], Stage::objectClip(3, 2));
    EXPECT_EQ(Stage::numberSpeech[2 * 7 + 1], Stage::numberClip(7, true));
}

// zeroPadNumber pads to two digits and leaves 10 and 20 unchanged. choicePictureName puts that
// text after a folder prefix chosen by item type: type 0 uses item_ball_ and type 6 uses num_.
TEST(CountingTables, ZeroPadNumberGivesAtLeastTwoDigits)
{
    EXPECT_EQ("01", Stage::zeroPadNumber(1));
    EXPECT_EQ("10", Stage::zeroPadNumber(10));
    EXPECT_EQ("20", Stage::zeroPadNumber(20));
    EXPECT_EQ("math_game/item_ball_03.png", Stage::choicePictureName(0, 3));
    EXPECT_EQ("math_game/num_12.png", Stage::choicePictureName(6, 12));
}

// One expected question. script lists, in order, the values the scripted random source hands out,
// and the test checks that all of them are used.
struct GridRow {
    int level, subLevel;
    std::vector<int> script; // the draws, in order
    int type, itemType, answer, operand1, operand2;
    int choices[3];
    int correct;
    bool box;         // equation box shown
    std::string text; // "" when the text stays hidden
    std::vector<std::string> prompt;
    std::vector<std::string> bubbleClips;
};

class CountingGrid : public CountingFixture {};

// For each grid row, sets the level directly on the round, draws a question from the row's script
// and compares every derived field, then the spoken lead-in and prompt.
TEST_F(CountingGrid, EveryLevelDrawsItsQuestionInTheWrittenOrder)
{
    start();
    const GridRow rows[] = {
        // 0/0 with n = 3: the wrong bubbles are exactly 1 and 2 (a repeated 1 is drawn again).
        {0, 0, {0, 2, 0, 1, 0, 0, 0, 1}, 0, 2, 3, 0, 0, {2, 3, 1}, 1, false, "",
         {clip(28), clip(42)}, {clip(87 + 1 + 20), clip(87 + 2 + 20), clip(87 + 0 + 20)}},
        {0, 1, {1, 0, 2, 0, 0, 2, 2, 5}, 1, 0, 3, 0, 0, {3, 6, 9}, 0, false, "",
         {clip(29), clip(40)}, {clip(89), clip(92), clip(95)}},
        {0, 2, {2, 4, 6, 2, 6, 3, 3, 6, 9}, 2, 4, 7, 0, 0, {4, 10, 7}, 2, false, "",
         {clip(30), clip(66 + 7)}, {clip(130), clip(136), clip(133)}},
        {0, 3, {0, 1, 4, 0, 1, 9}, 3, 1, 5, 0, 0, {5, 2, 10}, 0, true, "5",
         {clip(31)}, {clip(87 + 4 + 10), clip(87 + 1 + 10), clip(87 + 9 + 10)}},
        // 1/0 with n = 9: the right bubble shows 10, no bubble shows 9.
        {1, 0, {0, 3, 6, 1, 0, 0, 0, 7}, 4, 3, 9, 0, 0, {8, 10, 1}, 1, false, "",
         {clip(32), clip(87 + 8 + 30)}, {clip(87 + 7 + 30), clip(87 + 9 + 30), clip(87 + 30)}},
        // 1/1 with n = 8: the wrong bubbles are exactly 9 and 10.
        {1, 1, {0, 0, 6, 2, 3, 0, 0, 1}, 5, 0, 8, 0, 0, {9, 10, 4}, 2, false, "",
         {clip(33), clip(94)}, {clip(95), clip(96), clip(90)}},
        {1, 2, {0, 1, 1, 0, 0, 2, 9, 4}, 6, 1, 3, 1, 2, {3, 10, 5}, 0, true, "1 + 2 = ?",
         {clip(34), clip(46), clip(35), clip(68)}, {clip(99), clip(106), clip(101)}},
        {1, 3, {0, 0, 8, 3, 2, 9, 0, 0, 9, 1}, 6, 0, 10, 4, 6, {1, 2, 10}, 2, true, "4 + 6 = ?",
         {clip(34), clip(49), clip(35), clip(72)}, {clip(87), clip(88), clip(96)}},
        {2, 0, {0, 5, 2, 1, 1, 7}, 6, 6, 7, 3, 4, {8, 7, 2}, 1, true, "3 + 4 = ?",
         {clip(34), clip(48), clip(35), clip(70)}, {clip(74), clip(73), clip(68)}},
        {2, 1, {0, 8, 4, 0, 11, 4, 19}, 7, 6, 5, 10, 5, {5, 12, 20}, 0, true, "10 - 5 = ?",
         {clip(34), clip(55), clip(36), clip(71)}, {clip(71), clip(78), clip(86)}},
        {2, 2, {0, 1, 0, 1, 11, 12, 0}, 6, 6, 12, 10, 2, {1, 12, 13}, 1, true, "10 + 2 = ?",
         {clip(34), clip(55), clip(35), clip(68)}, {clip(67), clip(78), clip(79)}},
        {2, 3, {0, 1, 4, 2, 6, 2, 19}, 7, 6, 7, 12, 5, {3, 20, 7}, 2, true, "12 - 5 = ?",
         {clip(34), clip(57), clip(36), clip(71)}, {clip(69), clip(86), clip(73)}},
        {2, 4, {0, 6, 2, 0, 5, 5, 1}, 8, 6, 5, 9, 4, {5, 6, 2}, 0, true, "9 = 4 + ?",
         {clip(37), clip(54), clip(38), clip(70), clip(39)}, {clip(71), clip(72), clip(68)}},
        {2, 5, {0, 8, 0, 1, 0, 19}, 8, 6, 9, 20, 11, {20, 9, 1}, 1, true, "20 = 11 + ?",
         {clip(37), clip(65), clip(38), clip(77), clip(39)}, {clip(86), clip(75), clip(67)}},
    };
    // Indexed by itemType. No row uses item type 5, so its empty entry is never read here.
    const char* const prefixes[7] = {"math_game/item_ball_", "math_game/item_toy_", "math_game/item_stick_",
                                     "math_game/item_can_",  "math_game/item_bag_", "",
                                     "math_game/num_"};
    for (const GridRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.level) + "/" + std::to_string(row.subLevel));
        stage->level = row.level;
        stage->subLevel = row.subLevel;
        // Question number 1 makes the lead-in the one for the first question of a round.
        stage->questionNumber = 1;
        std::vector<std::string> speech;
        {
            // The braces limit the script to initQuestion. draws() must equal the script length,
            // so a draw that initQuestion skips or adds fails the row.
            ScriptedRandom random(row.script);
            stage->initQuestion(speech);
            EXPECT_EQ(static_cast<int>(row.script.size()), ScriptedRandom::draws());
        }
        EXPECT_EQ(row.type, stage->questionType);
        EXPECT_EQ(row.itemType, stage->itemType);
        EXPECT_EQ(row.answer, stage->answer);
        EXPECT_EQ(row.operand1, stage->operand1);
        EXPECT_EQ(row.operand2, stage->operand2);
        EXPECT_EQ(row.correct, stage->correctChoice);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row.choices[i], stage->choices[i]) << "bubble " << i;
            // Example: item type 0 with a bubble value of 3 expects "math_game/item_ball_03.png".
            EXPECT_EQ(prefixes[row.itemType] + Stage::zeroPadNumber(row.choices[i]) + ".png",
                      stage->bubbles[i].pictureName);
            EXPECT_EQ(row.bubbleClips[i], stage->bubbles[i].speechClip) << "bubble " << i;
            ASSERT_TRUE(stage->bubbles[i].contentSprite);
            // Each bubble's picture must hang directly under uiRoot, not under some other node.
            EXPECT_EQ(stage->uiRoot.get(), stage->bubbles[i].contentSprite->parent);
            EXPECT_TRUE(stage->bubbles[i].enabled);
        }
        // The text is compared only when the row expects it to be shown. An empty expected text
        // means it stays culled.
        EXPECT_EQ(row.box, shown(stage->equationBox));
        EXPECT_EQ(!row.text.empty(), shown(stage->questionText));
        if (!row.text.empty()) {
            EXPECT_EQ(row.text, stage->questionText->text);
        }
        // The lead-in of question 1 (variant drawn first), a pause, then the prompt.
        std::vector<std::string> expected{clip(19 + 3 + row.script[0]), "half_second_silence.ogg"};
        // The expected lead-in, clip(19 + 3 + first draw), is phaseSpeech[3 + first draw] because
        // phaseSpeech[0] is clip(19). Row 0/2 draws 2 first and so expects clip(24), then the
        // half-second pause, then the prompt.
        expected.insert(expected.end(), row.prompt.begin(), row.prompt.end());
        EXPECT_EQ(expected, speech);
        // Asked again, the question says the same prompt.
        std::vector<std::string> again;
        // setupQuestion alone yields only the prompt, with neither the lead-in nor the pause.
        stage->setupQuestion(again);
        EXPECT_EQ(row.prompt, again);
    }
}

// Runs 150 unscripted questions on every level and sub-level. It checks that the three values
// differ, stay in range, and that only the right bubble meets the question type's rule.
TEST_F(CountingGrid, ThreeDifferentBubblesWithExactlyOneRightOnEveryLevel)
{
    start();
    for (int level = 0; level < Stage::LEVELS; ++level) {
        for (int subLevel = 0; subLevel < Stage::SUB_LEVELS[level]; ++subLevel) {
            SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(subLevel));
            stage->level = level;
            stage->subLevel = subLevel;
            for (int k = 0; k < 150; ++k) {
                std::vector<std::string> speech;
                stage->initQuestion(speech);
                const int* c = stage->choices;
                ASSERT_TRUE(c[0] != c[1] && c[1] != c[2] && c[0] != c[2]) << c[0] << " " << c[1] << " " << c[2];
                const int right = c[stage->correctChoice];
                // Numeral tiles go up to 20, while object pictures go up to 10.
                const int limit = stage->itemType == 6 ? 20 : 10;
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(c[i], 1);
                    ASSERT_LE(c[i], limit);
                    ASSERT_FALSE(stage->bubbles[i].speechClip.empty());
                    ASSERT_FALSE(stage->bubbles[i].pictureName.empty());
                    if (i == stage->correctChoice) {
                        continue;
                    }
                    // The one right bubble: the count asked about, the largest, the
                    // smallest, or the only one above (below) the reference number.
                    switch (stage->questionType) {
                    case 0: ASSERT_LT(c[i], right); break;
                    case 1: ASSERT_GT(c[i], right); break;
                    case 4: ASSERT_LT(c[i], stage->answer); break;
                    case 5: ASSERT_GT(c[i], stage->answer); break;
                    default: ASSERT_NE(c[i], stage->answer); break;
                    }
                }
                // For types 4 and 5, answer is a reference number that no bubble shows. In grid
                // row 1/0 the answer is 9, the bubbles are {8, 10, 1}, and the right one is 10.
                if (stage->questionType == 4) {
                    ASSERT_GT(right, stage->answer);
                } else if (stage->questionType == 5) {
                    ASSERT_LT(right, stage->answer);
                } else {
                    ASSERT_EQ(stage->answer, right);
                }
                // On 2/2 both the sum and its first operand are at least ten, as in the grid's "10
                // + 2 = ?".
                if (level == 2 && subLevel == 2) {
                    ASSERT_GE(stage->answer, 11);
                    ASSERT_GE(stage->operand1, 10);
                }
                // Types 6 and above are the equation questions, and none of them may have a zero
                // second operand.
                if (stage->questionType >= 6) {
                    ASSERT_GE(stage->operand2, 1);
                }
                // Objects on level 1's sums, numerals from level 2 on.
                ASSERT_EQ(level == 2, stage->itemType == 6);
            }
        }
    }
}

// A difference question's speech has six clips: lead-in, pause and a four-clip prompt. The clip at
// index 4 is prompt[2]. Regions 2 and 3 get clip 168 there, and the others get clip 36.
TEST_F(CountingGrid, DifferencesSayTakeAwayInBritishAndAustralianEnglish)
{
    start(2, 1);
    const struct {
        int32_t region;
        int clipNumber;
    } table[] = {{0, 36}, {1, 36}, {2, 168}, {3, 168}, {4, 36}};
    for (const auto& row : table) {
        run->player().region = row.region;
        std::vector<std::string> speech;
        stage->initQuestion(speech);
        ASSERT_EQ(6u, speech.size());
        EXPECT_EQ(clip(row.clipNumber), speech[4]) << row.region;
    }
}

TEST_F(CountingGrid, AStoredPairOutsideTheGridIsClampedIntoIt)
{
    const struct {
        int32_t level, subLevel;
        int expectLevel, expectSubLevel;
    } table[] = {{7, 9, 2, 5}, {-4, 2, 0, 2}, {0, 5, 0, 3}, {1, -1, 1, 0}, {2, 6, 2, 5}};
    for (const auto& row : table) {
        SCOPED_TRACE(std::to_string(row.level) + "/" + std::to_string(row.subLevel));
        start(row.level, row.subLevel);
        EXPECT_EQ(row.expectLevel, stage->level);
        EXPECT_EQ(row.expectSubLevel, stage->subLevel);
        std::vector<std::string> speech;
        stage->initQuestion(speech);
        EXPECT_NE(9, stage->questionType);
        EXPECT_GE(stage->correctChoice, 0);
        // Each row needs a fresh run, because start builds its profile and round from scratch.
        run.reset();
    }
}

} // namespace
