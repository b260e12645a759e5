// The counting round's levelling: records, the fast track, the last three rounds,
// the steps up and down, the log texts, achievements and stars.

#include "CountingKit.h"

#include "Progress/AchievementName.h"

using namespace CountingKit;
using Tolvane::AchievementName;

namespace {

class CountingLevels : public CountingFixture {
protected:
    // Ends a round with `perfect` first-try answers (and `wrong` wrong picks).
    void endRound(int perfect, int wrong = 0)
    {
        stage->numPerfectAnswers = perfect;
        stage->numWrongAnswers = wrong;
        stage->adjustLeveling();
    }
    std::string at() const { return std::to_string(stage->level) + "/" + std::to_string(stage->subLevel); }
    std::string profileAt() const
    {
        return std::to_string(run->player().mathLevel) + "/" + std::to_string(run->player().mathSubLevel);
    }
    std::vector<std::string> levelTexts(const std::string& name) const
    {
        std::vector<std::string> texts;
        for (const Json::Value& record : records(name)) {
            texts.push_back(record["args"][0].asString());
        }
        return texts;
    }
};

TEST_F(CountingLevels, RoundSequencesMoveTheLevelAsTheRecordsSay)
{
    const struct {
        int level, subLevel;
        std::vector<int> perfect;      // perfect answers of each round
        std::vector<std::string> after; // the level after each round
    } table[] = {
        {0, 1, {3, 3}, {"0/1", "0/2"}},               // fast track up at the second round
        {1, 0, {0}, {"0/3"}},                          // a first round without a perfect answer
        {1, 1, {2, 3, 2}, {"1/1", "1/1", "1/1"}},      // 7 keeps
        {1, 1, {2, 3, 3}, {"1/1", "1/1", "1/2"}},      // 8 moves up
        {1, 1, {2, 2, 1}, {"1/1", "1/1", "1/0"}},      // 5 moves down
        {1, 1, {2, 3, 2, 3}, {"1/1", "1/1", "1/1", "1/2"}}, // 3 + 2 + 3 at the fourth
        {0, 0, {0, 1}, {"0/0", "0/0"}},                // no step below the bottom
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::to_string(row.level) + "/" + std::to_string(row.subLevel));
        start(row.level, row.subLevel);
        for (std::size_t round = 0; round < row.perfect.size(); ++round) {
            endRound(row.perfect[round]);
            EXPECT_EQ(row.after[round], at()) << "round " << round + 1;
            EXPECT_EQ(row.after[round], profileAt()) << "round " << round + 1;
        }
        run.reset();
    }
}

TEST_F(CountingLevels, AStepClearsTheRecordsAndTheBottomKeepsThem)
{
    start(0, 2);
    endRound(2);
    endRound(3);
    Tolvane::SnorvelPlayer& profile = run->player();
    EXPECT_EQ(2, profile.mathRoundsCounted);
    EXPECT_EQ(5, profile.mathRightAnswers);
    EXPECT_EQ(2, profile.mathRecordCount);
    EXPECT_EQ(3, profile.mathRecords[0]);
    EXPECT_EQ(2, profile.mathRecords[1]);
    endRound(3); // 8: up
    EXPECT_EQ("0/3", at());
    EXPECT_EQ(0, profile.mathRoundsCounted);
    EXPECT_EQ(0, profile.mathRightAnswers);
    EXPECT_EQ(0, profile.mathRecordCount);
    run.reset();

    // On 0/0 a step down does nothing: the records stay.
    start(0, 0);
    endRound(0);
    EXPECT_EQ("0/0", at());
    EXPECT_EQ(1, run->player().mathRecordCount);
    EXPECT_EQ(1, run->player().mathRoundsCounted);
    EXPECT_TRUE(levelTexts("LevelDown").empty());
}

TEST_F(CountingLevels, StepsAcrossLevelsLogOneBasedTexts)
{
    start(0, 3);
    stage->adjustLevelUp();
    EXPECT_EQ("1/0", at());
    stage->subLevel = 3;
    stage->adjustLevelUp();
    EXPECT_EQ("2/0", at());
    EXPECT_FALSE(run->player().hasAchievement(AchievementName::MATH_LEVEL_UP_A));
    stage->adjustLevelUp();
    EXPECT_EQ("2/1", at());
    EXPECT_TRUE(run->player().hasAchievement(AchievementName::MATH_LEVEL_UP_A));
    EXPECT_EQ((std::vector<std::string>{"2.1", "3.1", "3.2"}), levelTexts("LevelUp"));

    stage->subLevel = 0;
    stage->adjustLevelDown();
    EXPECT_EQ("1/3", at());
    stage->subLevel = 0;
    stage->adjustLevelDown();
    EXPECT_EQ("0/3", at());
    EXPECT_EQ((std::vector<std::string>{"2.4", "1.4"}), levelTexts("LevelDown"));
    // The developer steps change the round's level only; the profile follows at the
    // end of the round.
    EXPECT_EQ("0/3", profileAt());
}

TEST_F(CountingLevels, TheTopStaysAndEarnsAchievementFourOnce)
{
    start(2, 5);
    endRound(3);
    endRound(3);                    // fast track: due up, capped
    EXPECT_EQ("2/5", at());
    EXPECT_TRUE(run->player().hasAchievement(AchievementName::MATH_LEVEL_UP_B));
    EXPECT_EQ(2, run->player().mathRecordCount); // the records stay
    endRound(2);                    // 3 + 3 + 2: due up again
    endRound(3);
    EXPECT_EQ("2/5", at());
    EXPECT_EQ(3, run->player().mathRecordCount);
    EXPECT_TRUE(levelTexts("LevelUp").empty());
    int earned = 0;
    for (const Json::Value& record : records("AchievementEarned")) {
        earned += record["args"][0].asInt() == 37 + AchievementName::MATH_LEVEL_UP_B ? 1 : 0;
    }
    EXPECT_EQ(1, earned);
}

TEST_F(CountingLevels, WithLevellingSwitchedOffOnlyTheStarsAreSet)
{
    start(1, 2);
    Stage::disableLeveling = true;
    const struct {
        int wrong, stars;
    } table[] = {{0, 3}, {1, 3}, {2, 2}, {3, 2}, {4, 1}, {7, 1}};
    for (const auto& row : table) {
        endRound(0, row.wrong);
        EXPECT_EQ(row.stars, stage->roundStars) << row.wrong;
    }
    EXPECT_EQ("1/2", at());
    EXPECT_EQ("1/2", profileAt());
    EXPECT_EQ(0, run->player().mathRecordCount);
    EXPECT_EQ(0, run->player().mathRoundsCounted);
}

} // namespace
