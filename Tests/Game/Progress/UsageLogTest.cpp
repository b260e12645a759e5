// Usage-log events: one start record, at most one end record, and the records'
// arguments in order.

#include "Progress/ActivityLogEvent.h"
#include "TitleFolder.h"
#include "Progress/GameAreaLogEvent.h"
#include "Progress/GameLogEvent.h"
#include "Progress/SnorvelPlayer.h"
#include "Progress/TitleLogEvent.h"
#include "TempPlayerData.h"

#include <CSystemData.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace Tolvane;

namespace {

// "Name [args...]" for each record, so that a whole log compares as one list.
std::vector<std::string> lines(const TempPlayerData& folder)
{
    // Each record becomes its name followed by its args, so a whole log compares as one vector.
    // String args are quoted and others printed bare; for example, args ["DS", "", "1.2"] give
    // ActivityStart "DS" "" "1.2", which keeps an empty string visible.
    std::vector<std::string> out;
    for (const Json::Value& record : folder.logRecords()) {
        std::string line = record["record"].asString();
        for (const Json::Value& arg : record["args"]) {
            line += " " + (arg.isString() ? "\"" + arg.asString() + "\"" : arg.asString());
        }
        out.push_back(line);
    }
    return out;
}

// The fixture writes a metainfo.json into the temporary folder and points the title folder at it.
// Every TitleStart in these tests carries its product_id 77, part number "PN-7" and package
// version "1.2".
class UsageLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(folder.root() + "/metainfo.json")
            << "{\"product_id\": 77, \"part_number\": \"PN-7\", \"package_version\": \"1.2\"}";
        useTitleFolder(folder.root());
    }
    // Log records written by the events under test land in this folder, and lines() and
    // logRecords() read them back.
    TempPlayerData folder{0};
};

} // namespace

// Construction writes the start record and sets entered. exit writes the end record and clears
// entered. A later exit, or destruction of an already exited event, writes nothing more.
TEST_F(UsageLog, EachEventExitedThenDestroyedWritesOneStartAndOneEnd)
{
    {
        TitleLogEvent title;
        EXPECT_TRUE(title.entered);
        title.exit(ExitReason::Completed);
        EXPECT_FALSE(title.entered);
        title.exit(ExitReason::Quit); // closed: nothing
    }
    {
        GameLogEvent game("DE");
        game.exit(ExitReason::Completed);
    }
    {
        GameAreaLogEvent area("3");
        area.exit(ExitReason::Failed);
    }
    {
        ActivityLogEvent activity("DS", "", "1.2");
        // questionId becomes the first argument of each answer and hint record, as 297 shows
        // below.
        activity.questionId = 297;
        // The two texts are logged in reverse order: correctAnswer("A", "B") records "B" "A".
        activity.correctAnswer("A", "B");
        activity.wrongAnswer("first", "second");
        activity.semiCorrectAnswer("x", "y");
        activity.requestHint("hint");
        activity.levelUp("2.1");
        activity.levelDown("1.4");
        // An activity ended with Quit logs 3 as the second ActivityExit argument. The first
        // argument is exitValue, which is still 0 here.
        activity.exit(ExitReason::Quit);
        // Answers are still logged after exit. Only the start and end records are limited to one
        // each.
        activity.correctAnswer("after", "exit"); // still recorded
    }
    EXPECT_EQ(lines(folder), (std::vector<std::string>{
                                 "TitleStart 77 \"PN-7\" \"1.2\" 1",
                                 "TitleExit 1",
                                 "GameStart \"DE\"",
                                 "GameExit",
                                 "GameAreaStart \"3\"",
                                 "GameAreaExit",
                                 "ActivityStart \"DS\" \"\" \"1.2\"",
                                 "CorrectAnswer 297 \"B\" \"A\"",
                                 "WrongAnswer 297 \"second\" \"first\"",
                                 "SemiCorrectAnswer 297 \"y\" \"x\"",
                                 "HintRequest 297 \"hint\"",
                                 "LevelUp \"2.1\"",
                                 "LevelDown \"1.4\"",
                                 "ActivityExit 0 3",
                                 "CorrectAnswer 297 \"exit\" \"after\"",
                             }));
}

// Events destroyed while still open write their end record as abandoned. The unique_ptr array
// destroys its elements last to first, so the activity closes first and the title last.
TEST_F(UsageLog, EventsDestroyedOpenEndAsAbandoned)
{
    {
        std::unique_ptr<LogEvent> events[] = {
            std::unique_ptr<LogEvent>(new TitleLogEvent()),
            std::unique_ptr<LogEvent>(new GameLogEvent("SH")),
            std::unique_ptr<LogEvent>(new GameAreaLogEvent("16")),
            std::unique_ptr<LogEvent>(new ActivityLogEvent("SWE", "", "4.1")),
        };
        // exitValue becomes the first ActivityExit argument (-4). An abandoned activity then gives
        // 5 as the second argument.
        static_cast<ActivityLogEvent*>(events[3].get())->exitValue = -4;
    }
    // Destroyed in reverse order of construction.
    EXPECT_EQ(lines(folder), (std::vector<std::string>{
                                 "TitleStart 77 \"PN-7\" \"1.2\" 1",
                                 "GameStart \"SH\"",
                                 "GameAreaStart \"16\"",
                                 "ActivityStart \"SWE\" \"\" \"4.1\"",
                                 "ActivityExit -4 5",
                                 "GameAreaExit",
                                 "GameExit",
                                 "TitleExit 3",
                             }));
}

// The title's single exit argument is 1 for Completed, Failed and Quit, and 3 only for Abandoned.
TEST_F(UsageLog, TheTitleExitSaysThreeOnlyWhenAbandoned)
{
    for (ExitReason::Type reason :
         {ExitReason::Completed, ExitReason::Failed, ExitReason::Quit, ExitReason::Abandoned}) {
        // The log is cleared each round, so the records hold only this round's start and exit.
        // After exit, the title's destructor at the end of the round writes nothing.
        folder.clearLog();
        TitleLogEvent title;
        title.exit(reason);
        std::vector<Json::Value> records = folder.logRecords();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1]["args"][0].asInt(), reason == ExitReason::Abandoned ? 3 : 1) << reason;
    }
}

// enter on an event that is already open writes nothing. After an exit, enter writes a fresh start
// record, and the next exit writes a second end record.
TEST_F(UsageLog, AReopenedEventWritesANewStart)
{
    GameLogEvent game("DE");
    game.enter(); // open: nothing
    game.exit(ExitReason::Completed);
    game.enter();
    game.exit(ExitReason::Completed);
    EXPECT_EQ(lines(folder),
              (std::vector<std::string>{"GameStart \"DE\"", "GameExit", "GameStart \"DE\"", "GameExit"}));
}

TEST_F(UsageLog, WithoutMetaInfoTheTitleStartCarriesZeroAndEmptyTexts)
{
    // The folder now has no metainfo.json. TitleStart falls back to 0 and empty texts, while the
    // log still goes to the same player folder. The title is destroyed without exit, so it logs
    // TitleExit 3.
    useTitleFolder(folder.root() + "/elsewhere");
    {
        TitleLogEvent title;
    }
    EXPECT_EQ(lines(folder), (std::vector<std::string>{"TitleStart 0 \"\" \"\" 1", "TitleExit 3"}));
}

TEST_F(UsageLog, AnAchievementIsOneRecordWithItsId)
{
    // An achievement writes one record at once, with no start/end pair.
    folder.profile()->addAchievement(39);
    EXPECT_EQ(lines(folder), (std::vector<std::string>{"AchievementEarned 39"}));
}
