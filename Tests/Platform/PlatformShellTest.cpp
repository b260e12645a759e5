/*
 * Tests for the platform shell's input queues, system data folders, usage log and app manager.
 * Touch and button listeners are registered through temporary CEventKox and CButtonKox objects
 * while posting and counting are static calls, so the listener lists are shared by all instances
 * and all tests; each test unregisters or destroys what it registered. CSystemData, CLogFile and
 * CAppManager come from Instance(), and the tests put back an empty path or call Reset() at the
 * end so later tests start clean.
 */
#include <CAppManager.h>
#include <CButtonEventQueue.h>
#include <CButtonKox.h>
#include <CDebugInfo.h>
#include <CEventKox.h>
#include <CLogFile.h>
#include <CSystemData.h>
#include <CTouchEventQueue.h>

#include <gtest/gtest.h>

#include <json/reader.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>

using namespace Quendral::Kavo;

namespace {

TEST(InputQueues, GetQueueAnswersWhatCameSinceTheLastCall)
{
    CTouchEventQueue touches;
    CButtonEventQueue buttons;
    CEventKox().RegisterEventListener(&touches, 0);
    // Registering the same queue twice leaves a single entry, as the count of 1 shows.
    CEventKox().RegisterEventListener(&touches, 0); // once only
    CButtonKox().RegisterEventListener(&buttons);
    EXPECT_EQ(CEventKox::GetListenerCount(), 1u);

    // The first field is the touch state and the second x; each queue gets only its own kind of
    // event.
    CEventKox::PostTouchEvent({1, 10, 20, 0, 0, 0});
    CEventKox::PostTouchEvent({0, 11, 21, 0, 0, 0});
    CButtonKox::PostButtonEvent({0x10, 0x10, 0, 0});
    std::vector<tTouchData>& first = touches.GetQueue();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].touchState, 1);
    EXPECT_EQ(first[1].x, 11);
    // GetQueue hands over what arrived since the previous call, so a second call at once is empty.
    EXPECT_EQ(touches.GetQueue().size(), 0u);
    EXPECT_EQ(buttons.GetQueue().size(), 1u);
    // The dispatcher keeps the last button state posted (0x10).
    EXPECT_EQ(CButtonKox().GetButtonData().buttonState, 0x10u);

    CEventKox().UnregisterEventListener(&touches);
    CEventKox().UnregisterEventListener(&touches); // not registered: accepted
    CEventKox::PostTouchEvent({1, 0, 0, 0, 0, 0});
    // After unregistering, posted touches no longer reach the queue.
    EXPECT_TRUE(touches.GetQueue().empty());
    CButtonKox().UnregisterEventListener(&buttons);
    // Posted with no button listener left: nothing is delivered.
    CButtonKox::PostButtonEvent({0, 0x10, 0, 0});
}

TEST(InputQueues, AQueueThatGoesAwayIsTakenOff)
{
    {
        CButtonEventQueue buttons;
        CButtonKox().RegisterEventListener(&buttons);
        EXPECT_EQ(CButtonKox::GetListenerCount(), 1u);
    }
    // The queue's destructor took it off the button listener list.
    EXPECT_EQ(CButtonKox::GetListenerCount(), 0u);
    CButtonKox::PostButtonEvent({0x1, 0x1, 0, 0}); // nobody to reach
}

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/snorvel-platform-XXXXXX";
        // Unlike the other folder helpers this path has no trailing slash; the tests add "/"
        // themselves.
        path = mkdtemp(pattern);
    }
    ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

TEST(SystemData, FoldersEndWithASlashAndThePlayerFolderIsMade)
{
    TempFolder data;
    CSystemData* system = CSystemData::Instance();
    system->SetDataPath(data.path);
    // SetDataPath appends the missing slash.
    EXPECT_EQ(system->GetDataPath().raw(), data.path + "/");
    // Player 1's folder is named player1 and is created by this call, which the stat below checks.
    std::string player = system->GetLocalDataPath(1, system->GetCurrentGamePackageID()).raw();
    EXPECT_EQ(player, data.path + "/player1/");
    struct stat info;
    EXPECT_EQ(stat(player.c_str(), &info), 0);
    EXPECT_EQ(system->GetCurrentPlayer(), 3); // none selected
    system->SetDataPath("");
    // With no data path there is no player folder to give.
    EXPECT_TRUE(system->GetLocalDataPath(1, "snorvel").empty());
}

TEST(UsageLog, OneJsonObjectPerLine)
{
    TempFolder data;
    std::string file = data.path + "/log.json";
    CLogFile::Instance()->SetPath(file);
    // The quote and line break in the text must be escaped so the record stays on one line.
    EXPECT_TRUE(CLogFile::Instance()->Append(LogData::Corvath::CDebugInfo(0, "first \"line\"\nwith a break")));
    EXPECT_TRUE(CLogFile::Instance()->Append(LogData::Corvath::CDebugInfo(7, "second")));
    std::ifstream in(file);
    std::string line;
    std::vector<Json::Value> records;
    while (std::getline(in, line)) {
        Json::Value value;
        std::string errors;
        // Each line is parsed on its own with jsoncpp, so a record split over two lines would fail
        // here.
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        ASSERT_TRUE(reader->parse(line.data(), line.data() + line.size(), &value, &errors)) << line;
        records.push_back(value);
    }
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["record"].asString(), "DebugInfo");
    EXPECT_EQ(records[0]["text"].asString(), "first \"line\"\nwith a break");
    EXPECT_EQ(records[1]["number"].asInt(), 7);
    // A folder that does not exist makes Append return false.
    CLogFile::Instance()->SetPath(data.path + "/no/such/folder/log.json");
    EXPECT_FALSE(CLogFile::Instance()->Append(LogData::Corvath::CDebugInfo(0, "lost")));
    CLogFile::Instance()->SetPath("");
}

TEST(AppManager, RecordsPushesWithoutRunningThem)
{
    CAppManager* host = CAppManager::Instance();
    host->Reset();
    host->PushApp("/apps/tutorial; rm -rf /", "id=1 && echo x");
    // A null argument string is recorded as having no arguments.
    host->PushApp("/apps/other", nullptr);
    auto pushed = host->GetPushedApps();
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[0].path, "/apps/tutorial; rm -rf /"); // kept as text, never run
    EXPECT_EQ(pushed[0].arguments, "id=1 && echo x");
    EXPECT_FALSE(pushed[1].hasArguments);
    host->EnableInactivity(false);
    EXPECT_FALSE(host->IsInactivityEnabled());
    host->PopApp();
    // PopApp is only counted, like the pushes.
    EXPECT_EQ(host->GetPopRequests(), 1);
    host->Reset();
}

} // namespace
