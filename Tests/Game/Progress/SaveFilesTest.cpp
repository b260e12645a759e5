// The three save files: exact bytes, the load order and its fallbacks, loaded
// values brought into range, and the text fields.

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "ScriptedRandom.h"
#include "TempPlayerData.h"

#include <gtest/gtest.h>

#include <CSystemData.h>

#include <cstring>
#include <fstream>

using Tolvane::FixedText;
using Tolvane::SnorvelPlayer;

namespace {

typedef std::vector<uint8_t> Bytes;

void put32(Bytes& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

int32_t get32(const Bytes& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

void putText(Bytes& bytes, size_t offset, const char* text)
{
    std::memcpy(&bytes[offset], text, std::strlen(text));
}

// "data.bin" of a reset profile with every random draw 0 and no grade, built from
// the layout table.
Bytes expectedResetData()
{
    Bytes b(4296, 0);
    put32(b, 0, 63);
    b[8] = 25;
    static const int32_t QUARTERS[11] = {450, 300, 225, 2400, 450, 150, 225, 450, 450, 450, 300};
    for (int slot = 0; slot < 3; ++slot) {
        for (int need = 0; need < 11; ++need) {
            put32(b, 12 + 4 * (11 * slot + need), QUARTERS[need]);
        }
        putText(b, 144 + 16 * slot, "+++");
        putText(b, 576 + 128 * slot, "varrow/husky/long_nose.VR2");
        putText(b, 960 + 128 * slot, "varrow/husky/ears_tipped.VR2");
        putText(b, 1344 + 128 * slot, "varrow/husky/tail_med.VR2");
        putText(b, 1728 + 128 * slot, "jackrussell/jack_russell_skin.png");
        putText(b, 2112 + 128 * slot, "jackrussell/jack_russell_eye_sheet.png");
        put32(b, 3648 + 4 * slot, 1);
    }
    b[3758] = 1;
    b[3838] = 1; // trick 0
    static const int OWNED[4][3] = {{0, 12, 17}, {0, 1, 3}, {0, 2, 5}, {3, 6, 10}};
    for (int row = 0; row < 4; ++row) {
        for (int item : OWNED[row]) {
            b[3848 + 32 * row + item] = 1;
        }
    }
    put32(b, 4028, -1);
    put32(b, 4032, -1);
    put32(b, 4036, -1);
    put32(b, 4044, 20);
    b[4048] = 1;
    put32(b, 4092, 1);
    put32(b, 4096, 1);
    put32(b, 4100, 1);
    return b;
}

Bytes expectedNewAchievements()
{
    Bytes b(48, 0);
    put32(b, 0, 63);
    return b;
}

Bytes expectedNewMicroDownloads()
{
    Bytes b(56, 0);
    put32(b, 0, 63);
    for (int i = 0; i < 13; ++i) {
        put32(b, 4 + 4 * i, 2);
    }
    return b;
}

} // namespace

TEST(SaveFiles, AFreshProfileWritesTheExactBytesAndReadsThemBack)
{
    TempPlayerData folder(0);
    ScriptedRandom zeros({0});
    SnorvelPlayer* player = folder.profile(); // no files: a fresh profile
    EXPECT_EQ(ScriptedRandom::draws(), 33);   // three slots of eleven clocks
    player->save();

    Bytes data = folder.read("data.bin");
    ASSERT_EQ(data.size(), 4296u);
    EXPECT_EQ(data, expectedResetData());
    for (size_t padding : {9, 10, 11, 4026, 4027, 4049, 4050, 4051}) {
        EXPECT_EQ(data[padding], 0) << padding;
    }
    EXPECT_EQ(data[3758], 1);
    EXPECT_EQ(folder.read("achievements.bin"), expectedNewAchievements());
    EXPECT_EQ(folder.read("microdownloads.bin"), expectedNewMicroDownloads());

    // A load of each gives back the same bytes, without drawing.
    folder.dropProfile();
    int drawsBefore = ScriptedRandom::draws();
    folder.profile()->save();
    EXPECT_EQ(ScriptedRandom::draws(), drawsBefore);
    EXPECT_EQ(folder.read("data.bin"), expectedResetData());
    EXPECT_EQ(folder.read("achievements.bin"), expectedNewAchievements());
    EXPECT_EQ(folder.read("microdownloads.bin"), expectedNewMicroDownloads());
}

TEST(SaveFiles, NeedClocksAreDrawnSlotBySlotNeedByNeed)
{
    TempPlayerData folder(0);
    // Draw 1 (slot 0, thirst) is the largest value, draw 13 (slot 1, hunger) half of it.
    std::vector<int> draws(33, 0);
    draws[0] = 2147483647;
    draws[12] = 1073741823;
    ScriptedRandom script(draws);
    SnorvelPlayer* player = folder.profile();
    EXPECT_EQ(player->needClocks[0][0], 1800);      // 450 + 1350
    EXPECT_EQ(player->needClocks[1][1], 300 + 449); // 300 + int(0.49999 * 900)
    EXPECT_EQ(player->needClocks[2][3], 2400);
}

TEST(SaveFiles, MathLevelFollowsTheGrade)
{
    struct Case {
        int platformGrade;
        int32_t mathLevel;
    } cases[] = {{-1, 0}, {0, 1}, {1, 2}, {8, 2}};
    for (const Case& c : cases) {
        TempPlayerData folder(0);
        CSystemData::Instance()->SetGrade(c.platformGrade);
        EXPECT_EQ(folder.profile()->mathLevel, c.mathLevel) << c.platformGrade;
    }
}

// The load table: which records survive which files.
TEST(SaveFiles, LoadStartsAnewOnlyWhatIsMissingOrOutdated)
{
    enum Damage { NONE, DATA_V62, MICRO_MISSING, ACHIEVEMENTS_MISSING, DATA_SHORT, MICRO_SHORT, ACHIEVEMENTS_V64 };
    struct Case {
        Damage damage;
        bool badgesKept;
        bool dataKept;
    } cases[] = {
        {NONE, true, true},
        {DATA_V62, true, false},
        {MICRO_MISSING, false, true},
        {ACHIEVEMENTS_MISSING, false, true},
        {DATA_SHORT, true, false},
        {MICRO_SHORT, false, true},
        {ACHIEVEMENTS_V64, false, true},
    };
    for (const Case& c : cases) {
        TempPlayerData folder(1);
        {
            ScriptedRandom zeros({0});
            SnorvelPlayer* player = folder.profile();
            player->badges[4] = 1;
            player->achievements[2] = 1;
            player->money = 321;
            player->microDownloadSwitches[3] = 0;
            player->save();
        }
        Bytes data = folder.read("data.bin");
        switch (c.damage) {
        case NONE:
            break;
        case DATA_V62:
            put32(data, 0, 62);
            folder.write("data.bin", data);
            break;
        case MICRO_MISSING:
            folder.remove("microdownloads.bin");
            break;
        case ACHIEVEMENTS_MISSING:
            folder.remove("achievements.bin");
            break;
        case DATA_SHORT:
            data.resize(4295);
            folder.write("data.bin", data);
            break;
        case MICRO_SHORT: {
            Bytes micro = folder.read("microdownloads.bin");
            micro.resize(55);
            folder.write("microdownloads.bin", micro);
            break;
        }
        case ACHIEVEMENTS_V64: {
            Bytes achievements = folder.read("achievements.bin");
            put32(achievements, 0, 64);
            folder.write("achievements.bin", achievements);
            break;
        }
        }
        folder.dropProfile();
        ScriptedRandom zeros({0});
        SnorvelPlayer* player = folder.profile();
        EXPECT_EQ(player->badges[4], c.badgesKept ? 1 : 0) << c.damage;
        EXPECT_EQ(player->achievements[2], c.badgesKept ? 1 : 0) << c.damage;
        EXPECT_EQ(player->savedMicroDownloadSwitches[3], c.badgesKept ? 0 : 2) << c.damage;
        EXPECT_EQ(player->money, c.dataKept ? 321 : 20) << c.damage;
        EXPECT_EQ(player->dataVersion, 63);
        EXPECT_EQ(player->achievementsVersion, 63);
        EXPECT_EQ(player->microDownloadsVersion, 63);
        // The live switches wait for the downloaded content.
        for (int32_t value : player->microDownloadSwitches) {
            EXPECT_EQ(value, 2);
        }
        EXPECT_FALSE(player->newMicroDownload);
    }
}

TEST(SaveFiles, NoFilesGiveTheDefaults)
{
    TempPlayerData folder(2);
    SnorvelPlayer* player = folder.profile();
    for (uint8_t badge : player->badges) {
        EXPECT_EQ(badge, 0);
    }
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(FixedText::get(player->puppyNames[slot]), "+++");
    }
    EXPECT_EQ(player->money, 20);
    EXPECT_EQ(player->tricksLearned[0], 1);
    EXPECT_EQ(player->selLevel, 1);
    EXPECT_EQ(player->selSubLevel, 1);
    EXPECT_TRUE(folder.files().empty()); // loading writes nothing
}

TEST(SaveFiles, ANameOfFifteenCharactersSurvivesASaveAndALoad)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    FixedText::setCut(player->puppyNames[1], "ABCDEFGHIJKLMNO");
    player->save();
    Bytes data = folder.read("data.bin");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[144 + 16]), 15), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(data[144 + 31], 0);
    folder.dropProfile();
    EXPECT_EQ(FixedText::get(folder.profile()->puppyNames[1]), "ABCDEFGHIJKLMNO");
}

TEST(SaveFiles, LoadedTextFieldsEndInATerminatorAndWriteZeroTails)
{
    TempPlayerData folder(0);
    folder.profile()->save();
    Bytes data = folder.read("data.bin");
    std::memset(&data[144], 'x', 16);            // slot 0 name with no terminator
    std::memset(&data[576 + 26], 'y', 128 - 26); // body: longer text, a terminator, then junk
    data[576 + 30] = 0;
    data[9] = 7; // padding
    folder.write("data.bin", data);
    folder.dropProfile();
    SnorvelPlayer* player = folder.profile();
    EXPECT_EQ(FixedText::get(player->puppyNames[0]), std::string(15, 'x'));
    player->save();
    Bytes saved = folder.read("data.bin");
    EXPECT_EQ(saved[144 + 15], 0);
    EXPECT_EQ(saved[9], 0);
    EXPECT_EQ(FixedText::get(player->puppyBodies[0]), "varrow/husky/long_nose.VR2" + std::string(4, 'y'));
    for (size_t i = 576 + 30; i < 576 + 128; ++i) {
        ASSERT_EQ(saved[i], 0) << i;
    }
}

TEST(SaveFiles, LoadedValuesThatIndexTablesAreBroughtIntoRange)
{
    struct Case {
        size_t offset;
        int32_t saved;
        int32_t loaded;
    } cases[] = {
        {3660, 3, 0},      {3660, -1, 0},    {3660, 2, 2},      // activeSlot
        {4, 35, 0},        {4, -5, 0},       {4, 34, 34},       // currentSELQuestion
        {4112, 10, 0},     {4112, 9, 9},                        // selRingIndex
        {4092, 0, 1},      {4092, 9, 4},     {4096, -2, 1},     // selLevel, selSubLevel
        {4096, 5, 4},      {4088, 4, 3},     {4088, -1, 0},     // mathRecordCount
        {4068, 7, 3},      {4056, 4, 3},     {4056, -1, 0},     // mathRoundsCounted, dressUpLevel
        {3648, 3, 1},      {3656, -1, 1},    {3652, 2, 2},      // puppySizes
        {4028, 3, 3},      {4028, 4, -1},    {4028, 36, -1},    // lastDinosaurBone
        {4032, 34, 34},    {4032, 40, -1},   {4032, -7, -1},    // lastGem
        {4036, 38, 38},    {4036, 35, 35},   {4036, 33, -1},    // lastStuffedAnimal
        {4044, 1000, 999}, {4044, -3, 0},    {4040, 5000, 999}, // money, puppyPoints
        {4040, -1, 0},     {4040, 998, 998},
    };
    for (const Case& c : cases) {
        TempPlayerData folder(0);
        folder.profile()->save();
        Bytes data = folder.read("data.bin");
        put32(data, c.offset, c.saved);
        folder.write("data.bin", data);
        folder.dropProfile();
        folder.profile()->save();
        EXPECT_EQ(get32(folder.read("data.bin"), c.offset), c.loaded) << c.offset << " " << c.saved;
    }

    TempPlayerData folder(0);
    folder.profile()->save();
    Bytes micro = folder.read("microdownloads.bin");
    put32(micro, 4 + 4 * 5, 7);
    put32(micro, 4 + 4 * 6, -1);
    put32(micro, 4 + 4 * 7, 1);
    folder.write("microdownloads.bin", micro);
    folder.dropProfile();
    SnorvelPlayer* player = folder.profile();
    EXPECT_EQ(player->savedMicroDownloadSwitches[5], 2);
    EXPECT_EQ(player->savedMicroDownloadSwitches[6], 2);
    EXPECT_EQ(player->savedMicroDownloadSwitches[7], 1);
}

TEST(SaveFiles, SavedSwitchesAreTheLiveOnesAtTheMomentOfSaving)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    player->microDownloadSwitches[0] = 0;
    player->microDownloadSwitches[12] = 1;
    player->save();
    Bytes micro = folder.read("microdownloads.bin");
    EXPECT_EQ(get32(micro, 4), 0);
    EXPECT_EQ(get32(micro, 4 + 4 * 12), 1);
    EXPECT_EQ(player->savedMicroDownloadSwitches[12], 1);
}

TEST(SaveFiles, ResetAloneLeavesTheFilesUntilTheNextSave)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    player->money = 500;
    player->badges[1] = 1;
    player->save();
    Bytes before = folder.read("data.bin");
    player->reset();
    EXPECT_EQ(player->money, 20);
    EXPECT_EQ(player->badges[1], 1); // badges survive an erase
    EXPECT_EQ(folder.read("data.bin"), before);
    player->save();
    EXPECT_EQ(get32(folder.read("data.bin"), 4044), 20);
}

TEST(SaveFiles, ImmediateSavesWriteTheirFilesAndNothingWithoutAPlayer)
{
    {
        TempPlayerData folder(0);
        SnorvelPlayer* player = folder.profile();
        player->badges[7] = 1;
        player->saveAchievementsAtOnce();
        EXPECT_EQ(folder.files(), (std::vector<std::string>{"achievements.bin", "microdownloads.bin"}));
        // The run ends here, before any state exit: the badge is there at the next load.
        folder.dropProfile();
        EXPECT_EQ(folder.profile()->badges[7], 1);

        folder.profile()->money = 99;
        folder.profile()->savePlayerDataAtOnce();
        EXPECT_EQ(get32(folder.read("data.bin"), 4044), 99);
    }
    {
        TempPlayerData folder(7);
        SnorvelPlayer* player = folder.profile();
        player->saveAchievementsAtOnce();
        player->savePlayerDataAtOnce();
        player->save();
        EXPECT_TRUE(folder.files().empty());
    }
}

TEST(SaveFiles, AFailedWriteKeepsTheOldFile)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    player->money = 44;
    player->save();
    Bytes before = folder.read("data.bin");
    player->dataPath = folder.root() + "/no/such/folder/";
    player->money = 55;
    player->save(); // nothing can be opened: skipped silently
    EXPECT_EQ(folder.read("data.bin"), before);
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"achievements.bin", "data.bin", "microdownloads.bin"}));
}

TEST(SaveFiles, NoSaveFolderMeansAFreshProfileThatWritesNothing)
{
    TempPlayerData folder(0);
    CSystemData::Instance()->SetDataPath("");
    SnorvelPlayer* player = folder.profile();
    EXPECT_TRUE(player->dataPath.empty());
    EXPECT_EQ(player->money, 20);
    player->save(); // would otherwise land in the working folder
    EXPECT_FALSE(std::ifstream("data.bin").good());
}

TEST(FixedTextFields, NamesAreCutFileNamesRefused)
{
    char name[16];
    FixedText::setCut(name, "Rex");
    EXPECT_EQ(FixedText::get(name), "Rex");
    FixedText::setCut(name, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(FixedText::get(name), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(name[15], 0);
    // "\xc3\xa9" is one character: it is not split at the cut.
    FixedText::setCut(name, "ABCDEFGHIJKLMN\xc3\xa9");
    EXPECT_EQ(FixedText::get(name), "ABCDEFGHIJKLMN");
    FixedText::setCut(name, "");
    EXPECT_EQ(FixedText::get(name), "");
    for (char c : name) {
        EXPECT_EQ(c, 0);
    }

    char file[128];
    EXPECT_TRUE(FixedText::setOrRefuse(file, "a.png"));
    EXPECT_FALSE(FixedText::setOrRefuse(file, std::string(128, 'b')));
    EXPECT_EQ(FixedText::get(file), "a.png");
    EXPECT_TRUE(FixedText::setOrRefuse(file, std::string(127, 'c')));
    EXPECT_EQ(FixedText::get(file), std::string(127, 'c'));
    EXPECT_EQ(file[127], 0);
}
