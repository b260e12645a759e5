// The counting round's question bank and levelling.

#include "DogShow/DogShowState_Stage3.h"

#include "Progress/AchievementName.h"
#include "Progress/ActivityLogEvent.h"
#include "Progress/SnorvelPlayer.h"

#include <Tolvane/Foundation/Debug.h>
#include <Tolvane/Foundation/Random.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/PixelFormat.h>
#include <Tolvane/Scene/Shown.h>
#include <Tolvane/Scene/Sprite.h>
#include <Tolvane/Scene/Text.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace Tolvane {

namespace {

// Builds a clip file name from a number, zero-padded to four digits: clip(28) gives
// "WV2_DNA0028.ogg". Every speech table below is built from this one helper.
std::string clip(int number)
{
    char name[24];
    std::snprintf(name, sizeof(name), "WV2_DNA%04d.ogg", number);
    return name;
}

// `count` clips numbered from `first`.
std::vector<std::string> clipRun(int first, int count)
{
    std::vector<std::string> clips;
    // The numbers run one after another, so clipRun(19, 9) yields clips 19 to 27, which is exactly
    // phaseSpeech.
    for (int i = 0; i < count; ++i) {
        clips.push_back(clip(first + i));
    }
    return clips;
}

// Number k of the first series (45 + k), then of the second (66 + k), for k = 0-20.
std::vector<std::string> numberClips()
{
    std::vector<std::string> clips;
    // Each number takes two entries, so the table holds 42 clips and numberClip accepts only 0-20.
    // For example, number 7 sits at index 14 (clip 52) and index 15 (clip 73).
    for (int k = 0; k <= 20; ++k) {
        clips.push_back(clip(45 + k));
        clips.push_back(clip(66 + k));
    }
    return clips;
}

// The kinds alone (40-44), then k objects of kind t at k * 5 + t: clip 87 + (k - 1) + 10t.
std::vector<std::string> objectClips()
{
    // Indexes 0-4 hold the kinds alone. That way count 0 in objectClip's count * 5 + kind finds
    // them, and counts 1-10 follow, 55 entries in all.
    std::vector<std::string> clips = clipRun(40, 5);
    for (int k = 1; k <= 10; ++k) {
        for (int t = 0; t < 5; ++t) {
            // Within one count, the five kinds sit ten clip numbers apart. For example, 3 objects
            // of kind 2 is index 17, which is clip 87 + 2 + 20 = 109.
            clips.push_back(clip(87 + (k - 1) + 10 * t));
        }
    }
    return clips;
}

// Indexed by the item kind used throughout the round: 0-4 are object pictures and 6 is numerals.
const char* const PICTURE_PREFIXES[7] = {"math_game/item_ball_",  "math_game/item_toy_", "math_game/item_stick_",
                                         "math_game/item_can_",   "math_game/item_bag_", "",
                                         "math_game/num_"};

} // namespace

// Built in this order at start-up.
const std::vector<std::string> DogShowState_Stage3::phaseSpeech = clipRun(19, 9);
const std::vector<std::string> DogShowState_Stage3::numberSpeech = numberClips();
const std::vector<std::string> DogShowState_Stage3::objectSpeech = objectClips();
// Ten clips, 138-147, forming the two groups of five the header describes.
const std::vector<std::string> DogShowState_Stage3::encouragement = clipRun(138, 10);
// Three entries where the first two are alike, so indexes 0 and 1 play the same sound and index 2
// the other.
const std::vector<std::string> DogShowState_Stage3::SP_APPLAUSE = {"Light_Applause_Sfx.ogg", "Light_Applause_Sfx.ogg",
                                                                   "Big_Applause_Sfx.ogg"};
const std::vector<std::string> DogShowState_Stage3::SP_MAJ_ENCOURAGE = clipRun(148, 5);
const std::vector<std::string> DogShowState_Stage3::SP_MED_ENCOURAGE = clipRun(188, 3);
const std::vector<std::string> DogShowState_Stage3::SP_MIN_ENCOURAGE = clipRun(191, 3);
const std::vector<std::string> DogShowState_Stage3::SP_NUM_STARS = clipRun(185, 3);
const int DogShowState_Stage3::choicePosition[3][2] = {{57, 167}, {162, 197}, {266, 175}};

bool DogShowState_Stage3::disableLeveling = false;

// The number of sub-levels in use per level. adjustLevelUp's limits (sub-level 3 for levels 0-1, 5
// for level 2) and adjustLevelDown's drop to sub-level 3 must agree with these counts.
const int DogShowState_Stage3::SUB_LEVELS[LEVELS] = {4, 4, 6};

// Columns are question type, min, max and max total. Rows past a level's SUB_LEVELS count hold
// type 9, which no range check lets through and which pickQuestion's default would ignore anyway.
// maxTotal is read only by type 6 questions.
const DogShowState_Stage3::LevelRow DogShowState_Stage3::LEVEL_GRID[LEVELS][MAX_SUB_LEVELS] = {
    {{0, 3, 6, 0}, {1, 1, 6, 0}, {2, 1, 10, 0}, {3, 1, 10, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}},
    {{4, 3, 9, 0}, {5, 2, 8, 0}, {6, 0, 0, 5}, {6, 0, 0, 10}, {9, 0, 0, 0}, {9, 0, 0, 0}},
    {{6, 0, 0, 10}, {7, 2, 10, 0}, {6, 0, 0, 20}, {7, 0, 0, 20}, {8, 2, 10, 0}, {8, 11, 20, 0}},
};

// Two-digit padding for picture names: 7 becomes "07" and 12 stays "12".
std::string DogShowState_Stage3::zeroPadNumber(int number)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", number);
    return text;
}

// The prefix is chosen by kind and the count is padded. For example, kind 0 with 3 gives
// "math_game/item_ball_03.png", and kind 6 with 14 gives "math_game/num_14.png".
std::string DogShowState_Stage3::choicePictureName(int kind, int count)
{
    const char* prefix = kind >= 0 && kind <= 6 ? PICTURE_PREFIXES[kind] : "";
    return prefix + zeroPadNumber(count) + ".png";
}

std::string DogShowState_Stage3::objectClip(int count, int kind)
{
    const int index = count * 5 + kind;
    // Counts run 0-10 and kinds 0-4. Anything outside these, including the numeral kind 6, returns
    // an empty name instead of indexing past the table.
    if (kind < 0 || kind > 4 || index < 0 || index >= static_cast<int>(objectSpeech.size())) {
        return "";
    }
    return objectSpeech[static_cast<std::size_t>(index)];
}

std::string DogShowState_Stage3::numberClip(int number, bool secondSeries)
{
    // Number 7 of the second series is index 15. Numbers below 0 or above 20 give an empty name.
    const int index = number * 2 + (secondSeries ? 1 : 0);
    if (number < 0 || index >= static_cast<int>(numberSpeech.size())) {
        return "";
    }
    return numberSpeech[static_cast<std::size_t>(index)];
}

int DogShowState_Stage3::getRandomInRange(const int& low, const int& high)
{
    // The span high - low + 1 counts both ends, so (3, 6) draws from four values. Every range
    // pickQuestion passes has high >= low.
    return low + Random::next(high - low + 1);
}

int DogShowState_Stage3::drawAvoiding(int low, int high, const std::vector<int>& avoid)
{
    // First checks whether any value in the range is outside `avoid`. If none is, the first draw
    // is returned unchecked so the loop below cannot spin forever. For example, low = high = 5
    // with avoid {5} returns 5.
    bool possible = false;
    for (int v = low; v <= high && !possible; ++v) {
        possible = std::find(avoid.begin(), avoid.end(), v) == avoid.end();
    }
    int value = getRandomInRange(low, high);
    while (possible && std::find(avoid.begin(), avoid.end(), value) != avoid.end()) {
        value = getRandomInRange(low, high);
    }
    return value;
}

// ---- questions ----

void DogShowState_Stage3::initQuestion(std::vector<std::string>& speech)
{
    // Starts as numerals. The counting and some sum questions replace it with an object kind,
    // while types 7 and 8 never touch it and so keep numerals.
    itemType = 6;
    selectedChoice = -1;
    choiceMade = false;
    answeredCorrectly = false;
    // The range fields are cleared before the grid row is read. A level outside the grid therefore
    // leaves min, max and maxTotal at zero.
    minValue = maxValue = maxTotal = answer = operand1 = operand2 = 0;
    correctChoice = -1;
    firstTry = true;
    setShown(questionText, false);
    // Every bubble is re-enabled and shown again for the new question. Its content picture is
    // dropped here, so setupQuestionChoices_Sprites finds nothing left to remove.
    for (ChoiceBubble& bubble : bubbles) {
        bubble.enabled = true;
        if (bubble.contentSprite) {
            if (uiRoot) {
                uiRoot->removeChild(bubble.contentSprite);
            }
            bubble.contentSprite.reset();
        }
        setShown(bubble.bubbleSprite, true);
    }
    setCurrentChoice(-1);

    // questionNumber is clamped to 0-2 and picks one of three intro variants. For example,
    // question 1 draws from entries 3-5.
    const int q = std::min(std::max(questionNumber, 0), 2);
    speech.push_back(phaseSpeech[static_cast<std::size_t>(q * 3 + Random::next(3))]);
    speech.push_back("half_second_silence.ogg");

    // The same row lookup as initQuestionData, except that maxTotal is copied for every question
    // type.
    if (level >= 0 && level < LEVELS && subLevel >= 0 && subLevel < SUB_LEVELS[level]) {
        const LevelRow& row = LEVEL_GRID[level][subLevel];
        questionType = row.questionType;
        minValue = row.minValue;
        maxValue = row.maxValue;
        maxTotal = row.maxTotal;
    }
    // The order matters: pickQuestion fills the answer, operands and itemType that setupQuestion
    // then speaks and writes.
    pickQuestion();
    setupQuestion(speech);
    // correctChoice is printed 1-based, so bubble 0 reads as slot 1.
    Debug::write("\nLevel: " + std::to_string(level) + " " + std::to_string(subLevel) +
                     "\nCA Slot: " + std::to_string(correctChoice + 1),
                 1);
}

void DogShowState_Stage3::initQuestionData()
{
    // A position outside the grid leaves every question field as it was.
    if (level < 0 || level >= LEVELS || subLevel < 0 || subLevel >= SUB_LEVELS[level]) {
        return;
    }
    const LevelRow& row = LEVEL_GRID[level][subLevel];
    questionType = row.questionType;
    minValue = row.minValue;
    maxValue = row.maxValue;
    // For counting types, maxTotal keeps whatever value it last had.
    if (questionType > 5) {
        maxTotal = row.maxTotal;
    }
}

void DogShowState_Stage3::pickQuestion()
{
    // The equation box starts shown. Types 0, 1, 2, 4 and 5 hide it, while type 3 and the
    // arithmetic types keep it.
    setShown(equationBox, true);
    const int min = minValue;
    const int max = maxValue;
    switch (questionType) {
    case 0:
    case 1:
    case 4:
    case 5: {
        itemType = Random::next(5);
        const int n = getRandomInRange(min, max);
        answer = n;
        // Type 0 puts wrong counts below n and the right one at n. Type 1 puts wrong counts above
        // n, up to 10. Type 4 puts the right count above n and the wrong ones below, and type 5 is
        // the reverse. For example, type 4 with n = 5 gives wrong bubbles from 1-4 and the right
        // one from 6-10.
        if (questionType == 0) {
            setupQuestionChoices(1, n - 1, n, n);
        } else if (questionType == 1) {
            setupQuestionChoices(n + 1, 10, n, n);
        } else if (questionType == 4) {
            setupQuestionChoices(1, n - 1, n + 1, 10);
        } else {
            setupQuestionChoices(n + 1, 10, 1, n - 1);
        }
        setShown(equationBox, false);
        break;
    }
    case 2:
    case 3: {
        itemType = Random::next(5);
        const int n = getRandomInRange(min, max);
        answer = n;
        // Both wrong values come from the same min-max range as the answer, avoiding it and each
        // other. For example, the type 2 row (1, 10) draws all three from 1-10.
        setupQuestionChoices(min, max, n);
        if (questionType == 2) {
            setShown(equationBox, false);
        }
        break;
    }
    case 6: {
        // Level 2, sub-level 2 (maxTotal 20): d is 0-9, the answer is 11-20, operand1 is 10 to 10
        // + d, and so operand2 is 1 to d + 1. For example, d = 4 gives answer 15; with operand1
        // 12, operand2 is 3.
        if (level == 2 && subLevel == 2) {
            itemType = 6;
            const int d = Random::next(maxTotal - 10);
            answer = d + 11;
            operand1 = 10 + Random::next(d + 1);
            operand2 = answer - operand1;
            setupQuestionChoices(1, 20, answer);
            break;
        }
        if (level == 2 && subLevel == 0) {
            itemType = 6;
        } else {
            itemType = Random::next(5);
        }
        // For the other sums, the answer runs from 2 to maxTotal and operand1 from 1 to answer -
        // 1, so both addends are at least 1. For example, maxTotal 5 gives d 0-3 and answers 2-5,
        // and the choices are drawn from 1-10.
        const int d = Random::next(maxTotal - 1);
        answer = d + 2;
        operand1 = 1 + Random::next(d + 1);
        operand2 = answer - operand1;
        setupQuestionChoices(1, 10, answer);
        break;
    }
    case 7:
        // Level 2, sub-level 3: operand1 is 11-20 and operand2 is 1-10, giving answers 1-19. Other
        // rows take operand1 from the grid range and a difference of 1 to operand1 - 1. For
        // example, operand1 7 with difference 3 gives operand2 4 and answer 3.
        if (level == 2 && subLevel == 3) {
            operand1 = 11 + Random::next(10);
            operand2 = 1 + Random::next(10);
        } else {
            operand1 = getRandomInRange(min, max);
            const int difference = 1 + Random::next(operand1 - 1);
            operand2 = operand1 - difference;
        }
        answer = operand1 - operand2;
        setupQuestionChoices(1, 20, answer);
        break;
    case 8:
        // operand2 runs from min to operand1 - 1, so the answer is at least 1. For example, row
        // (2, 10) with operand1 9 and operand2 5 gives answer 4, shown as "9 = 5 + ?".
        operand1 = getRandomInRange(min + 1, max);
        operand2 = min + Random::next(operand1 - min);
        answer = operand1 - operand2;
        setupQuestionChoices(1, 20, answer);
        break;
    // Type 9 and any unknown type leave the answer at zero and draw no choices.
    default:
        break;
    }
}

void DogShowState_Stage3::setupQuestionChoices(const int& low, const int& high, const int& right)
{
    // The right value goes to a random bubble. The two bubbles after it, in wrap-around order,
    // draw from [low, high] while avoiding the right value and each other. Sprites and speech are
    // rebuilt from choices and itemType, so itemType must be set first.
    correctChoice = Random::next(3);
    choices[correctChoice] = right;
    const int i1 = (correctChoice + 1) % 3;
    const int i2 = (correctChoice + 2) % 3;
    choices[i1] = drawAvoiding(low, high, {right});
    choices[i2] = drawAvoiding(low, high, {right, choices[i1]});
    setupQuestionChoices_Sprites();
    setupQuestionChoices_Speech();
}

void DogShowState_Stage3::setupQuestionChoices(const int& wrongLow, const int& wrongHigh, const int& rightLow,
                                               const int& rightHigh)
{
    // In every caller the right and wrong ranges are disjoint, so only the two wrong values need
    // keeping apart.
    correctChoice = Random::next(3);
    choices[correctChoice] = getRandomInRange(rightLow, rightHigh);
    const int i1 = (correctChoice + 1) % 3;
    const int i2 = (correctChoice + 2) % 3;
    choices[i1] = getRandomInRange(wrongLow, wrongHigh);
    choices[i2] = drawAvoiding(wrongLow, wrongHigh, {choices[i1]});
    setupQuestionChoices_Sprites();
    setupQuestionChoices_Speech();
}

void DogShowState_Stage3::setupQuestionChoices_Sprites()
{
    for (int i = 0; i < 3; ++i) {
        ChoiceBubble& bubble = bubbles[i];
        if (bubble.contentSprite) {
            // The parent check skips removal for a picture that was never attached. If the picture
            // fails to load, the bubble has no content but keeps its pictureName.
            if (bubble.contentSprite->parent != nullptr && uiRoot) {
                uiRoot->removeChild(bubble.contentSprite);
            }
            bubble.contentSprite.reset();
        }
        bubble.pictureName = choicePictureName(itemType, choices[i]);
        bubble.contentSprite = sceneManager.getSprite(bubble.pictureName, PixelFormat::RGBA4444);
        if (!bubble.contentSprite) {
            continue;
        }
        bubble.contentSprite->setPosition(
            Vector3<tFixed>(tFixed(choicePosition[i][0]), tFixed(choicePosition[i][1]), tFixed(0)));
        if (uiRoot) {
            uiRoot->addChild(bubble.contentSprite);
        }
    }
}

void DogShowState_Stage3::setupQuestionChoices_Speech()
{
    for (int i = 0; i < 3; ++i) {
        // Numerals speak from the second number series, and objects speak a count-of-kind clip.
        // For example, choice 3 with kind 2 gives index 17.
        bubbles[i].speechClip = itemType == 6 ? numberClip(choices[i], true) : objectClip(choices[i], itemType);
    }
}

void DogShowState_Stage3::setupQuestion(std::vector<std::string>& speech)
{
    std::string text;
    switch (questionType) {
    case 0:
        // Each case pushes a prompt clip and then a value clip. Types 0 and 1 name only the kind
        // (count 0), while types 4 and 5 speak the answer count.
        speech.push_back(clip(28));
        speech.push_back(objectClip(0, itemType));
        break;
    case 1:
        speech.push_back(clip(29));
        speech.push_back(objectClip(0, itemType));
        break;
    case 2:
        speech.push_back(clip(30));
        speech.push_back(numberClip(answer, true));
        break;
    case 3:
        speech.push_back(clip(31));
        // Type 3 speaks no number; the answer is shown as text instead.
        text = std::to_string(answer);
        break;
    case 4:
        speech.push_back(clip(32));
        speech.push_back(objectClip(answer, itemType));
        break;
    case 5:
        speech.push_back(clip(33));
        speech.push_back(objectClip(answer, itemType));
        break;
    case 6:
        speech.push_back(clip(34));
        // Sums and differences read the first operand from the first number series and the second
        // operand from the second series.
        speech.push_back(numberClip(operand1, false));
        speech.push_back(clip(35));
        speech.push_back(numberClip(operand2, true));
        text = std::to_string(operand1) + " + " + std::to_string(operand2) + " = ?";
        break;
    case 7: {
        // Region 2 or 3 gets clip 168 instead of 36 in the middle of the difference prompt. A null
        // player gets 36.
        const bool british = player != nullptr && (player->region == 2 || player->region == 3);
        speech.push_back(clip(34));
        speech.push_back(numberClip(operand1, false));
        speech.push_back(clip(british ? 168 : 36));
        speech.push_back(numberClip(operand2, true));
        text = std::to_string(operand1) + " - " + std::to_string(operand2) + " = ?";
        break;
    }
    case 8:
        speech.push_back(clip(37));
        speech.push_back(numberClip(operand1, false));
        speech.push_back(clip(38));
        speech.push_back(numberClip(operand2, true));
        speech.push_back(clip(39));
        text = std::to_string(operand1) + " = " + std::to_string(operand2) + " + ?";
        break;
    default:
        // An unknown type adds nothing and leaves questionText hidden, as initQuestion set it.
        return;
    }
    // Text is shown for type 3 and types 6-8. The other counting types stay spoken only.
    if (questionType == 3 || questionType >= 6) {
        if (questionText) {
            questionText->setText(text);
        }
        setShown(questionText, true);
    }
}

// ---- levelling ----

std::string DogShowState_Stage3::levelText() const
{
    // For example, level 1, sub-level 2 reads "2.3".
    return std::to_string(level + 1) + "." + std::to_string(subLevel + 1);
}

int DogShowState_Stage3::levelAnswerValue() const
{
    // Levels 0 and 1 take four values each, so level 1 sub-level 3 gives 299 and level 2 sub-level
    // 5 gives 305. A level below 0 uses 292.
    const int base = level <= 0 ? 292 : (level == 1 ? 296 : 300);
    return base + subLevel;
}

void DogShowState_Stage3::adjustLeveling()
{
    // With levelling off, or with no player, only the stars are computed.
    if (!disableLeveling && player != nullptr) {
        const unsigned perfect = static_cast<unsigned>(std::max(numPerfectAnswers, 0));
        player->setMathLastRecord(perfect);
        std::cout << "MATH_RECORDS:\n";
        for (int i = 0; i < std::min(std::max(player->mathRecordCount, 0), 3); ++i) {
            std::cout << "\t" << player->mathRecords[i] << "\n";
        }
        std::cout << "NUM_PERFECT_ANSWERS: " << numPerfectAnswers << "\n";

        // The fast-track counters grow only for the first three rounds after a reset; later rounds
        // leave them unchanged.
        if (player->mathRoundsCounted <= 2) {
            player->mathRoundsCounted += 1;
            player->mathRightAnswers += static_cast<int32_t>(perfect);
        }
        bool up = false;
        bool down = false;
        // One round with no perfect answers drops the level, and two rounds totalling 6 perfect
        // answers raise it.
        if (player->mathRoundsCounted == 1 && player->mathRightAnswers == 0) {
            down = true;
        }
        if (player->mathRoundsCounted == 2 && player->mathRightAnswers == 6) {
            up = true;
        }
        if (up || down) {
            std::cout << "FAST_TRACK_PERFECT_STREAK: " << player->mathRightAnswers << "\n";
        }
        // Once three records are stored, a sum above 7 raises the level, 6-7 keeps it and 5 or
        // less lowers it. If both flags end up set, the rise runs before the drop.
        if (player->mathRecordCount == 3) {
            const int sum = player->mathRecords[0] + player->mathRecords[1] + player->mathRecords[2];
            if (sum > 7) {
                up = true;
            } else if (sum <= 5) {
                down = true;
            }
        }
        if (up) {
            adjustLevelUp();
        }
        if (down) {
            adjustLevelDown();
        }
        // The position is written back after any move, so the next round starts from it.
        player->mathLevel = level;
        player->mathSubLevel = subLevel;
    }
    // Stars come from wrong picks: 0-1 gives 3, 2-3 gives 2, and 4 or more gives 1. This runs even
    // with levelling off.
    roundStars = numWrongAnswers <= 1 ? 3 : (numWrongAnswers <= 3 ? 2 : 1);
}

void DogShowState_Stage3::adjustLevelUp()
{
    // Badges are checked against the position before the move. One is for leaving level 2's first
    // sub-level, the other for reaching or pushing past the top at 2.5.
    if (player != nullptr && level == 2 && subLevel == 0 && !player->hasAchievement(AchievementName::MATH_LEVEL_UP_A)) {
        player->unlockAchievement(AchievementName::MATH_LEVEL_UP_A);
    }
    if (player != nullptr && level == 2 && subLevel == 5 && !player->hasAchievement(AchievementName::MATH_LEVEL_UP_B)) {
        player->unlockAchievement(AchievementName::MATH_LEVEL_UP_B);
    }
    // Levels 0-1 roll over from sub-level 3 into the next level's sub-level 0. At level 2
    // sub-level 5 the increment is undone and the method returns without clearing records or
    // logging.
    subLevel += 1;
    if (level < 2) {
        if (subLevel > 3) {
            level += 1;
            subLevel = 0;
        }
    } else if (subLevel > 5) {
        subLevel = 5;
        return;
    }
    std::cout << "Level Up - " << level << ", " << subLevel << "\n";
    if (player != nullptr) {
        // A real move clears the records and fast-track counters, so the new position is judged
        // from fresh rounds.
        player->clearMathRecords();
        player->mathRoundsCounted = 0;
        player->mathRightAnswers = 0;
    }
    if (activityOpen()) {
        activityLog->levelUp(levelText());
    }
}

void DogShowState_Stage3::adjustLevelDown()
{
    // Steps back one sub-level; at level 0 sub-level 0 nothing changes. Dropping a level lands on
    // sub-level 3, the last of levels 0 and 1: for example, level 2 sub-level 0 becomes level 1
    // sub-level 3.
    if (subLevel > 0) {
        subLevel -= 1;
    } else if (level <= 0) {
        return;
    } else {
        level -= 1;
        if (level == 0 || level == 1) {
            subLevel = 3;
        }
    }
    std::cout << "Level Down - " << level << ", " << subLevel << "\n";
    if (player != nullptr) {
        player->clearMathRecords();
        player->mathRoundsCounted = 0;
        player->mathRightAnswers = 0;
    }
    if (activityOpen()) {
        activityLog->levelDown(levelText());
    }
}

} // namespace Tolvane
