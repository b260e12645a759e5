// Who is playing: the platform identity the profile reads, the single profile of a
// run, and the platform services behind them.

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "TempPlayerData.h"

#include <CMetaInfo.h>
#include <CMicroDownloads.h>
#include <CPlayerProfile.h>
#include <CSystem.h>
#include <CSystemData.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using Tolvane::SnorvelPlayer;

// Checks how a SnorvelPlayer takes who is playing from the CSystemData singleton, which each
// TempPlayerData folder sets up with a player id, a locale and a save folder before any profile is
// built. The table tests map ids, locales and platform grades to slot, region and grade. Later
// tests follow the shared current profile, which the first getCurrentPlayerData call makes and
// later calls hand out unchanged, and the content-folder hooks that load calls. The
// platform-service tests read the same singleton back through CSystem, CPlayerProfile,
// CMicroDownloads and CMetaInfo, and the last two run the makesave tool against a folder and load
// what it wrote.
TEST(PlayerIdentity, LocalesPlayersAndGrades)
{
    // In the rows, ids 0 to 2 give slots 0 to 2, while -1, 3 and 7 all give slot 3. The locale
    // must match exactly, so "EN-GB", "en-gb " and "en-us" give region 0. A platform grade of 0 to
    // 8 gives that grade plus one (8 gives 9), and -1 or 9 give 0.
    struct Case {
        int player;
        const char* locale;
        int platformGrade;
        int32_t slot;
        int32_t region;
        int32_t grade;
    } cases[] = {
        {1, "en-gb", 0, 1, 2, 1},  {7, "EN-GB", 8, 3, 0, 9}, {0, "en-ca", 9, 0, 1, 0},  {2, "en-au", -1, 2, 3, 0},
        {-1, "en-nz", 4, 3, 4, 5}, {3, "en-us", 1, 3, 0, 2}, {0, "en-gb ", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        TempPlayerData folder(c.player, c.locale);
        // The grade is set before the SnorvelPlayer below is built, because the fields checked
        // next are filled in at construction.
        CSystemData::Instance()->SetGrade(c.platformGrade);
        SnorvelPlayer player;
        EXPECT_EQ(player.playerSlot, c.slot) << c.player;
        EXPECT_EQ(player.region, c.region) << c.locale;
        EXPECT_EQ(player.grade, c.grade) << c.platformGrade;
        EXPECT_FALSE(player.developer);
    }
    // Developer mode is off in every row above and is turned on here through SetDeveloper; each of
    // the three file paths is the save folder followed by a fixed file name.
    TempPlayerData folder(0);
    CSystemData::Instance()->SetDeveloper(true);
    EXPECT_TRUE(SnorvelPlayer().developer);
    EXPECT_EQ(SnorvelPlayer().dataPath, folder.saveFolder());
    EXPECT_EQ(SnorvelPlayer().getPlayerDataPath(), folder.saveFolder() + "data.bin");
    EXPECT_EQ(SnorvelPlayer().getAchievementDataPath(), folder.saveFolder() + "achievements.bin");
    EXPECT_EQ(SnorvelPlayer().getMicroDownloadDataPath(), folder.saveFolder() + "microdownloads.bin");
}

TEST(PlayerIdentity, TheProfileIsCreatedAndLoadedOnce)
{
    TempPlayerData folder(1);
    // The first call builds and loads the profile for player 1 and keeps it in the static
    // currentPlayer.
    SnorvelPlayer* first = SnorvelPlayer::getCurrentPlayerData();
    first->money = 77;
    first->save();
    // Changed files are not read again within the run.
    folder.remove("data.bin");
    // With data.bin gone, a second call still gives the same object with money 77, which shows
    // that no second load took place.
    SnorvelPlayer* second = SnorvelPlayer::getCurrentPlayerData();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->money, 77);
    // currentPlayer is the holder that getCurrentPlayerData hands its pointer out from.
    EXPECT_EQ(SnorvelPlayer::currentPlayer.get(), first);
}

TEST(PlayerIdentity, AReplacedProfileIsTheOneEveryoneGets)
{
    TempPlayerData folder(0);
    boost::shared_ptr<SnorvelPlayer> mine(new SnorvelPlayer());
    // create() fills the fields in memory; the empty folder checked at the end shows that neither
    // it nor setCurrentPlayerData read or wrote a file.
    mine->create();
    mine->money = 5;
    SnorvelPlayer::setCurrentPlayerData(mine);
    EXPECT_EQ(SnorvelPlayer::getCurrentPlayerData(), mine.get());
    EXPECT_EQ(SnorvelPlayer::getCurrentPlayerData()->money, 5);
    EXPECT_TRUE(folder.files().empty()); // neither made nor loaded from files
}

TEST(PlayerIdentity, WithoutAPlayerTheProgressIsFreshAndNeverWritten)
{
    // Id 7 maps to slot 3, as in the first test's table; the checks below show that the profile
    // for it loads no file and saves none.
    TempPlayerData folder(7);
    // Files in the folder the platform names for that id are neither read nor replaced.
    SnorvelPlayer writer;
    // The onSave hooks write their files straight away, so the folder holds a profile with 400
    // coins before the current profile is made.
    writer.create();
    writer.money = 400;
    writer.onSavePlayer();
    writer.onSavePersistent();
    writer.onSaveAchievements();
    std::vector<uint8_t> before = folder.read("data.bin");

    SnorvelPlayer* player = folder.profile();
    EXPECT_EQ(player->playerSlot, 3);
    // Money 20 is the fresh default, not the 400 on disk.
    EXPECT_EQ(player->money, 20);
    player->money = 500;
    player->save();
    // save() leaves data.bin byte for byte as the hooks wrote it, and no fourth file appears.
    EXPECT_EQ(folder.read("data.bin"), before);
    EXPECT_EQ(folder.files().size(), 3u);
}

namespace {

// Records the folders handed to the downloaded-content hook.
class FolderRecorder : public SnorvelPlayer {
public:
    // Each folder passed to loadMicroDownload, in the order load hands them over.
    std::vector<std::string> folders;
    // Count of onLoadMicroDownloads calls; loadMicroDownload expects exactly one such call before
    // any folder arrives.
    int scans = 0;
    void onLoadMicroDownloads() override { ++scans; }
    void loadMicroDownload(const std::string& folder) override
    {
        EXPECT_EQ(scans, 1); // the scan hook comes first
        folders.push_back(folder);
    }
};

} // namespace

TEST(PlayerIdentity, EveryContentFolderIsTakenInWithItsSlash)
{
    // Each content path reaches loadMicroDownload with one trailing slash, added when missing and
    // not doubled when present, in the order the paths were added. Id 3 (slot 3) scans content
    // just like id 0. With no paths, the scan hook still runs once and no folder is passed.
    for (int player : {0, 3}) {
        TempPlayerData folder(player);
        CSystemData::Instance()->AddContentPath("/content/pack");
        CSystemData::Instance()->AddContentPath("/content/second/");
        FolderRecorder profile;
        profile.load();
        EXPECT_EQ(profile.folders, (std::vector<std::string>{"/content/pack/", "/content/second/"}));
    }
    TempPlayerData folder(0);
    FolderRecorder profile;
    profile.load();
    EXPECT_TRUE(profile.folders.empty());
    EXPECT_EQ(profile.scans, 1);
}

TEST(PlatformServices, SystemAndProfileAnswerFromTheSystemData)
{
    // Each platform call below answers from the values that TempPlayerData and the CSystemData
    // setters put into the singleton.
    TempPlayerData folder(2, "en-nz");
    CSystemData::Instance()->SetDeveloper(true);
    EXPECT_EQ(Zuq::CSystem::GetLocale(), "en-nz");
    EXPECT_EQ(Zuq::CSystem::GetCurrentPlayerID(), 2);
    // Cheats follow the developer flag set just above.
    EXPECT_TRUE(Zuq::CSystem::AreCheatsEnabled());
    // Before any SetGrade the profile reports NO_GRADE. After it, profile 0 reports 4 although the
    // current id is 2, so the grade here is not kept per profile index.
    EXPECT_EQ(Zuq::CPlayerProfile(2).GetGrade(), CSystemData::NO_GRADE);
    CSystemData::Instance()->SetGrade(4);
    EXPECT_EQ(Zuq::CPlayerProfile(0).GetGrade(), 4);

    // addBadge passes the number through as given, and the report carries the current player id,
    // 2.
    folder.profile()->addBadge(13);
    std::vector<Zuq::CPlayerProfile::BadgeReport> badges = Zuq::CPlayerProfile::GetAddedBadges();
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0].player, 2);
    EXPECT_EQ(badges[0].number, 13u);

    // With no content paths added, there is nothing to list for player 2.
    std::vector<Glib::ustring> none = Zuq::CMicroDownloads::get(2);
    EXPECT_TRUE(none.empty());
}

TEST(PlatformServices, MetaInfoReadsTheTitlesFileOrGivesNothing)
{
    TempPlayerData folder(0);
    // The file goes under the root, and CMetaInfo is handed the root without a trailing slash; the
    // last check passes a folder that ends in a slash and holds no file.
    auto writeMeta = [&](const std::string& text) { std::ofstream(folder.root() + "/metainfo.json") << text; };
    // The rows check each field on its own. 4000000000 fits in uint32 and is kept, while -1 and
    // 5000000000 give 0. A number for part_number gives "" while package_version "x" in the same
    // row is kept. An array or a cut-off object gives all three empty.
    struct Case {
        const char* text;
        uint32_t id;
        const char* part;
        const char* version;
    } cases[] = {
        {"{\"product_id\": 4000000000, \"part_number\": \"P-1\", \"package_version\": \"2.3\"}", 4000000000u, "P-1",
         "2.3"},
        {"{\"product_id\": -1, \"part_number\": 5, \"package_version\": \"x\"}", 0, "", "x"},
        {"{\"product_id\": 5000000000}", 0, "", ""},
        {"[1, 2]", 0, "", ""},
        {"{\"product_id\": 12", 0, "", ""},
    };
    for (const Case& c : cases) {
        writeMeta(c.text);
        Zuq::CMetaInfo meta(folder.root()); // without its slash
        EXPECT_EQ(meta.GetProductId(), c.id) << c.text;
        EXPECT_EQ(meta.GetPartNumber(), c.part) << c.text;
        EXPECT_EQ(meta.GetPackageVersion(), c.version) << c.text;
    }
    Zuq::CMetaInfo missing(folder.root() + "/nothing/");
    EXPECT_EQ(missing.GetProductId(), 0u);
    EXPECT_EQ(missing.GetPartNumber(), "");
}

TEST(PlatformServices, TheSampleTitleHasItsMetaInfo)
{
    // Reads the metainfo that comes with the built sample title, so the test needs the build
    // folder named by TOLVANE_BUILD_DIR.
    Zuq::CMetaInfo meta(TOLVANE_BUILD_DIR "/SampleTitle/");
    EXPECT_NE(meta.GetProductId(), 0u);
    EXPECT_FALSE(meta.GetPartNumber().empty());
    EXPECT_FALSE(meta.GetPackageVersion().empty());
}

TEST(FixtureSaves, MakesaveWritesSavesTheProfileLoads)
{
    TempPlayerData folder(1);
    // The folder root is put in single quotes so that a path with spaces stays one argument; the
    // tool's normal output goes to /dev/null.
    std::string command = std::string(TOLVANE_BUILD_DIR "/Tools/makesave/makesave --data '") + folder.root() +
                          "' --player 1 --preset advanced > /dev/null";
    // A non-zero exit stops the test before the profile is loaded from what the tool wrote.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The advanced preset's values, as a normal load of player 1's files sees them.
    SnorvelPlayer* player = folder.profile();
    EXPECT_EQ(Tolvane::FixedText::get(player->puppyNames[0]), "Rex");
    EXPECT_EQ(Tolvane::FixedText::get(player->puppyNames[1]), "Daisy");
    EXPECT_EQ(player->activeSlot, 1);
    EXPECT_EQ(player->money, 215);
    EXPECT_EQ(player->badges[36], 1);
    EXPECT_EQ(player->savedMicroDownloadSwitches[3], 0);
    EXPECT_EQ(player->selLevel, 2);
}

TEST(FixtureSaves, MakesaveSetsTheLearningLevelAndQuestionStatuses)
{
    TempPlayerData folder(0);
    const std::string tool = std::string(TOLVANE_BUILD_DIR "/Tools/makesave/makesave --data '") + folder.root() + "'";
    // One run sets level 1, sub-level 2, question 1 to status 1 and question 16 to status 2.
    ASSERT_EQ(std::system((tool + " --sel-level 1 2 --sel-question 1 1 --sel-question 16 2 > /dev/null").c_str()), 0);
    SnorvelPlayer* player = folder.profile();
    EXPECT_EQ(player->selLevel, 1);
    EXPECT_EQ(player->selSubLevel, 2);
    // The level change marks the questions the sub-level lacks.
    for (int question : {3, 4, 10, 15}) {
        EXPECT_EQ(player->getSELQuestionStatus(question), Tolvane::SELQuestionState::NOT_IN_SUBLEVEL) << question;
    }
    // In this run status 1 reads back as RIGHT and status 2 as WRONG; a question left alone is
    // NOT_ASKED.
    EXPECT_EQ(player->getSELQuestionStatus(1), Tolvane::SELQuestionState::RIGHT);
    EXPECT_EQ(player->getSELQuestionStatus(16), Tolvane::SELQuestionState::WRONG);
    EXPECT_EQ(player->getSELQuestionStatus(2), Tolvane::SELQuestionState::NOT_ASKED);
    // Each argument list must make the tool exit non-zero: level 0, sub-level 5, question 0 or 35,
    // status 4, or a level given without its sub-level.
    for (const char* bad : {" --sel-level 0 2", " --sel-level 1 5", " --sel-question 0 1", " --sel-question 35 1",
                            " --sel-question 16 4", " --sel-level 1"}) {
        // Error output is thrown away as well, because each of these runs is expected to complain.
        EXPECT_NE(std::system((tool + bad + " > /dev/null 2>&1").c_str()), 0) << bad;
    }
}
