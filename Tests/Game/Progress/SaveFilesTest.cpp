// The three save files: exact bytes, the load order and its fallbacks, loaded
// values brought into range, and the text fields.

#include "Progress/FixedText.h"
#include "Progress/SnorvelPlayer.h"
#include "ScriptedRandom.h"
#include "TempPlayerData.h"

#include <gtest/gtest.h>

#include <CSystemData.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

using Tolvane::FixedText;
using Tolvane::SnorvelPlayer;

namespace {

// Pins down the on-disk form of the three save files: data.bin (4296 bytes), achievements.bin (48
// bytes) and microdownloads.bin (56 bytes), each starting with version 63 as a little-endian
// int32. put32, get32 and putText edit and read raw images, and the expected builders lay out the
// bytes a fresh profile must write. The tests load through TempPlayerData::profile, drop the
// profile with dropProfile and load again, so each round trip goes through the real load and save
// code. They cover the random need clocks, damaged files moved aside as .damaged, .damaged.2 and
// so on, values brought into range on load, failed writes that keep the old file, and the
// FixedText fields.
typedef std::vector<uint8_t> Bytes;

// Writes the value low byte first by way of uint32, so 63 becomes 3F 00 00 00 and -1 becomes FF FF
// FF FF. offset+3 must lie inside the vector.
void put32(Bytes& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

// Reads four bytes, low byte first, and casts back to int32, so FF FF FF FF gives -1.
int32_t get32(const Bytes& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

// Copies only the characters; the zero that ends the text comes from the buffer having been
// zero-filled beforehand.
void putText(Bytes& bytes, size_t offset, const char* text)
{
    std::memcpy(&bytes[offset], text, std::strlen(text));
}

// "data.bin" of a reset profile with every random draw 0 and no grade, built from
// the layout table.
Bytes expectedResetData()
{
    // Offsets: 0 holds version 63, and 12 starts the 33 need clocks (11 per slot, ending at 144).
    // 144 holds three 16-byte names, and 576, 960, 1344, 1728 and 2112 each start three 128-byte
    // file names. 3648 holds the three puppy sizes, 4028 to 4036 the last bone, gem and stuffed
    // animal at -1, and 4044 money 20. 4092 to 4100 hold three values of 1, starting with selLevel
    // and selSubLevel.
    Bytes b(4296, 0);
    put32(b, 0, 63);
    b[8] = 25;
    // With every draw 0, a need clock is its base value here; the largest draw adds three times
    // the base, as the next test shows for 450 rising to 1800.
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
    // The items each row marks as owned, given as indexes into a 32-byte row; the rows start at
    // 3848.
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
    // The version, then 44 zero flags: 37 badges from byte 4, and the achievements from byte 41.
    Bytes b(48, 0);
    put32(b, 0, 63);
    return b;
}

Bytes expectedNewMicroDownloads()
{
    // The version, then 13 switches of 2 each; 2 is also what an out-of-range saved switch loads
    // as.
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
    // Every draw returns 0, so the need clocks equal the base values in expectedResetData.
    ScriptedRandom zeros({0});
    SnorvelPlayer* player = folder.profile(); // no files: a fresh profile
    EXPECT_EQ(ScriptedRandom::draws(), 33);   // three slots of eleven clocks
    player->save();

    Bytes data = folder.read("data.bin");
    ASSERT_EQ(data.size(), 4296u);
    EXPECT_EQ(data, expectedResetData());
    // The padding between fields must be zero.
    for (size_t padding : {9, 10, 11, 4026, 4027, 4049, 4050, 4051}) {
        EXPECT_EQ(data[padding], 0) << padding;
    }
    EXPECT_EQ(data[3758], 1);
    EXPECT_EQ(folder.read("achievements.bin"), expectedNewAchievements());
    EXPECT_EQ(folder.read("microdownloads.bin"), expectedNewMicroDownloads());

    // A load of each gives back the same bytes, without drawing.
    folder.dropProfile();
    // The reload must take every value from the files, so no draw is made, and each file is then
    // written back with the same bytes.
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
    // The draw index is 11*slot+need: index 0 is slot 0, need 0, and index 12 is slot 1, need 1.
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

namespace {

// A saved profile with something in each of the three records.
void saveProgress(const TempPlayerData& folder)
{
    // Draws are scripted to 0 so the fresh profile comes out the same each time. One change is
    // made per file: a badge and an achievement, the money, and switch 3. The profile is then
    // dropped so the next profile() call loads from disk.
    ScriptedRandom zeros({0});
    SnorvelPlayer* player = folder.profile();
    player->badges[4] = 1;
    player->achievements[2] = 1;
    player->money = 321;
    player->microDownloadSwitches[3] = 0;
    player->save();
    folder.dropProfile();
}

bool keepsAchievements(const SnorvelPlayer& player)
{
    return player.badges[4] == 1 && player.achievements[2] == 1;
}

bool keepsSwitches(const SnorvelPlayer& player)
{
    // Checks the saved copy, because the live switches load as 2 whatever the file holds.
    return player.savedMicroDownloadSwitches[3] == 0;
}

bool keepsData(const SnorvelPlayer& player)
{
    return player.money == 321;
}

int linesNaming(const std::string& text, const std::string& name)
{
    // Counts the lines that contain name, so a single line naming both data.bin and
    // data.bin.damaged counts once.
    int lines = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines += line.find(name) != std::string::npos ? 1 : 0;
    }
    return lines;
}

} // namespace

// The damaged-file table: each of the three files missing, empty, short, long, of
// another version or unreadable (a folder in its place).  Only the damaged file's own
// record starts anew (a long file still gives its record); a file that is there but
// cannot be used is moved aside before the first save, said once on the debug output,
// and is still on disk, unchanged, after the next save.
TEST(SaveFiles, ADamagedFileStartsOnlyItsOwnRecordAnewAndIsKeptAside)
{
    enum Damage { MISSING, EMPTY, SHORT, LONG, OTHER_VERSION, UNREADABLE };
    const char* const damageNames[] = {"missing", "empty", "short", "long", "other version", "unreadable"};
    const char* const files[] = {"achievements.bin", "microdownloads.bin", "data.bin"};
    // Each of the 18 runs gets its own folder for player 1, filled by saveProgress, with one file
    // damaged before the load.
    for (int file = 0; file < 3; ++file) {
        for (Damage damage : {MISSING, EMPTY, SHORT, LONG, OTHER_VERSION, UNREADABLE}) {
            const std::string name = files[file];
            const std::string row = name + " " + damageNames[damage];
            TempPlayerData folder(1);
            saveProgress(folder);
            Bytes bytes = folder.read(name);
            switch (damage) {
            case MISSING:
                folder.remove(name);
                break;
            case EMPTY:
                bytes.clear();
                break;
            case SHORT:
                bytes.pop_back();
                break;
            case LONG:
                bytes.push_back(9);
                break;
            case OTHER_VERSION:
                put32(bytes, 0, 62);
                break;
            case UNREADABLE:
                folder.remove(name);
                std::filesystem::create_directory(folder.path(name));
                break;
            }
            // MISSING leaves no file and UNREADABLE leaves a directory, so only the other four
            // write their altered bytes.
            if (damage != MISSING && damage != UNREADABLE) {
                folder.write(name, bytes);
            }

            // stderr is captured around the load alone, which is where the damaged-file message
            // must appear.
            testing::internal::CaptureStderr();
            SnorvelPlayer* player = folder.profile();
            const std::string said = testing::internal::GetCapturedStderr();
            // A file with one extra byte still loads its record; every other damage loses only
            // that file's record.
            const bool own = damage == LONG;
            EXPECT_EQ(keepsAchievements(*player), file != 0 || own) << row;
            EXPECT_EQ(keepsSwitches(*player), file != 1 || own) << row;
            EXPECT_EQ(keepsData(*player), file != 2 || own) << row;
            // After the load each version is 63, whatever was on disk, including the 62 written
            // for OTHER_VERSION.
            EXPECT_EQ(player->dataVersion, 63) << row;
            EXPECT_EQ(player->achievementsVersion, 63) << row;
            EXPECT_EQ(player->microDownloadsVersion, 63) << row;
            for (int32_t value : player->microDownloadSwitches) {
                EXPECT_EQ(value, 2) << row; // the live switches wait for the downloaded content
            }

            // A missing file has nothing to move and a long one gets used, so the other four kinds
            // are the ones moved aside.
            const bool keptAside = damage != MISSING && damage != LONG;
            const std::string aside = name + ".damaged";
            EXPECT_EQ(keptAside, folder.exists(aside)) << row;
            EXPECT_EQ(keptAside ? 1 : 0, linesNaming(said, name)) << row << ": said once";

            // There are two saves, so the second one must not move or overwrite the kept copy
            // either.
            player->save();
            player->save();
            if (keptAside && damage != UNREADABLE) {
                EXPECT_EQ(bytes, folder.read(aside)) << row;
            }
            if (damage == UNREADABLE) {
                EXPECT_TRUE(std::filesystem::is_directory(folder.path(aside))) << row;
            }
            // After the saves, all three files have their full sizes, including a long one now cut
            // back to size.
            EXPECT_EQ(std::vector<size_t>({48, 56, 4296}),
                      std::vector<size_t>(
                          {folder.read(files[0]).size(), folder.read(files[1]).size(), folder.read(files[2]).size()}))
                << row;
            // What the other files held is on disk too (the switches are saved from the
            // live ones, which only downloaded content sets).
            folder.dropProfile();
            // Reloading shows that the saved files carry the records that survived the damage.
            player = folder.profile();
            EXPECT_EQ(keepsAchievements(*player), file != 0 || own) << row;
            EXPECT_EQ(keepsData(*player), file != 2 || own) << row;
        }
    }
}

TEST(SaveFiles, EachDamagedCopyIsKeptUnderANameOfItsOwn)
{
    TempPlayerData folder(0);
    saveProgress(folder);
    const Bytes first(10, 1);
    const Bytes second(20, 2);
    // First damage: a 10-byte data.bin, which is moved to data.bin.damaged before the save writes
    // a new one.
    folder.write("data.bin", first);
    folder.profile()->save();
    folder.dropProfile();
    // Second damage while the first copy is still there; it goes to the next free name,
    // data.bin.damaged.2.
    folder.write("data.bin", second);
    folder.profile()->save();
    EXPECT_EQ(first, folder.read("data.bin.damaged"));
    EXPECT_EQ(second, folder.read("data.bin.damaged.2"));
    EXPECT_EQ(4296u, folder.read("data.bin").size());
}

TEST(SaveFiles, ADamagedFileThatCannotBeMovedIsNotSavedOver)
{
    TempPlayerData folder(0);
    saveProgress(folder);
    folder.write("data.bin.damaged", Bytes(1, 0));
    // Every name from .damaged up to .damaged.100 is taken, so the move has no free name left.
    for (int n = 2; n <= 100; ++n) {
        folder.write("data.bin.damaged." + std::to_string(n), Bytes(1, 0));
    }
    const Bytes damaged(30, 7);
    folder.write("data.bin", damaged);
    SnorvelPlayer* player = folder.profile();
    // data.bin cannot be used, so its record starts fresh (money 20), while achievements.bin still
    // loads.
    EXPECT_EQ(player->money, 20);
    EXPECT_TRUE(keepsAchievements(*player));
    player->badges[9] = 1;
    player->save();
    // The damaged file that could not be moved stays as it was, and no .101 is made; the save
    // still writes the other files.
    EXPECT_EQ(damaged, folder.read("data.bin"));
    EXPECT_FALSE(folder.exists("data.bin.damaged.101"));
    folder.dropProfile();
    EXPECT_EQ(folder.profile()->badges[9], 1) << "the other files are saved";
}

TEST(SaveFiles, NoFilesGiveTheDefaults)
{
    TempPlayerData folder(2);
    // Player id 2 uses its own empty folder, so this is the fresh profile built without any file.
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
    // Fifteen characters fill the 16-byte name and leave room for the terminator.
    FixedText::setCut(player->puppyNames[1], "ABCDEFGHIJKLMNO");
    player->save();
    Bytes data = folder.read("data.bin");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[144 + 16]), 15), "ABCDEFGHIJKLMNO");
    // Slot 1's name takes bytes 160 to 175, and its last byte is the terminator.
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
    // The name with no terminator reads back as its first 15 bytes.
    EXPECT_EQ(FixedText::get(player->puppyNames[0]), std::string(15, 'x'));
    player->save();
    Bytes saved = folder.read("data.bin");
    // The save puts the terminator in the 16th byte and zeroes the padding that held 7.
    EXPECT_EQ(saved[144 + 15], 0);
    EXPECT_EQ(saved[9], 0);
    // The body is read up to the zero at byte 30, which gives 26 characters plus four y's; the
    // save then zeroes the junk after it.
    EXPECT_EQ(FixedText::get(player->puppyBodies[0]), "varrow/husky/long_nose.VR2" + std::string(4, 'y'));
    for (size_t i = 576 + 30; i < 576 + 128; ++i) {
        ASSERT_EQ(saved[i], 0) << i;
    }
}

TEST(SaveFiles, LoadedValuesThatIndexTablesAreBroughtIntoRange)
{
    // Each row writes one raw value at an offset, then loads, saves and reads it back. Some fields
    // are held to the nearest bound: selLevel 9 gives 4, money 1000 gives 999, and mathRecordCount
    // -1 gives 0. Others fall back to a default: activeSlot 3 gives 0, a puppy size of 3 gives 1,
    // and lastGem 40 gives -1. lastStuffedAnimal keeps 35 and 38, but 33 becomes -1.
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
        // Saving after the load writes the loaded values, so reading the file back shows what the
        // load made of the raw value.
        folder.profile()->save();
        EXPECT_EQ(get32(folder.read("data.bin"), c.offset), c.loaded) << c.offset << " " << c.saved;
    }

    TempPlayerData folder(0);
    folder.profile()->save();
    Bytes micro = folder.read("microdownloads.bin");
    // Switches of 7 and -1 are out of range and load as 2, while a switch of 1 is kept.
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
    // save copies each live switch into savedMicroDownloadSwitches and writes those, so the file
    // and the saved copy both match the live values at that moment.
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
    // reset puts the profile back to its defaults in memory and keeps the badges; the file changes
    // only with the next save.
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
        // The achievements save also writes microdownloads.bin, but data.bin is written only by
        // savePlayerDataAtOnce.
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
        // Id 7 has no save slot, so none of the three save calls writes a file.
        TempPlayerData folder(7);
        SnorvelPlayer* player = folder.profile();
        player->saveAchievementsAtOnce();
        player->savePlayerDataAtOnce();
        player->save();
        EXPECT_TRUE(folder.files().empty());
    }
}

namespace {

// While it lives, this process cannot write files beyond `bytes`: a write that would
// pass the limit fails part-way (EFBIG), as on a full disk.
class FileSizeLimit {
public:
    // The old limit and the old SIGXFSZ handler are stored first so the destructor can put both
    // back. The signal is ignored because, by default, it would end the process when a write
    // passes the limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

private:
    // The file size limits in force before, restored on destruction.
    rlimit saved;
    // The SIGXFSZ handler in place before, restored on destruction.
    void (*previous)(int);
};

} // namespace

TEST(SaveFiles, AFailedWriteKeepsTheOldFile)
{
    TempPlayerData folder(0);
    SnorvelPlayer* player = folder.profile();
    player->money = 44;
    player->badges[5] = 1;
    player->microDownloadSwitches[1] = 0;
    player->save();
    const std::vector<Bytes> before = {folder.read("data.bin"), folder.read("achievements.bin"),
                                       folder.read("microdownloads.bin")};
    player->money = 55;
    player->badges[6] = 1;
    player->microDownloadSwitches[1] = 1;
    {
        // Every file is longer: data.bin fails in its write, the short two when flushed.
        FileSizeLimit limit(20);
        // With a 20-byte limit, each of the three file writes fails, and the save must leave every
        // old file in place.
        player->save();
    }
    EXPECT_EQ(before, (std::vector<Bytes>{folder.read("data.bin"), folder.read("achievements.bin"),
                                          folder.read("microdownloads.bin")}));
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"achievements.bin", "data.bin", "microdownloads.bin"}))
        << "no temporary file is left";
    // The progress stayed in memory and goes out with the next save.
    player->save();
    EXPECT_EQ(get32(folder.read("data.bin"), 4044), 55);
    EXPECT_EQ(folder.read("achievements.bin")[4 + 6], 1);
    EXPECT_EQ(get32(folder.read("microdownloads.bin"), 4 + 4), 1);
}

TEST(SaveFiles, NoSaveFolderMeansAFreshProfileThatWritesNothing)
{
    TempPlayerData folder(0);
    // An empty data path leaves the profile with no save folder.
    CSystemData::Instance()->SetDataPath("");
    SnorvelPlayer* player = folder.profile();
    EXPECT_TRUE(player->dataPath.empty());
    EXPECT_EQ(player->money, 20);
    player->save(); // would otherwise land in the working folder
    EXPECT_FALSE(std::ifstream("data.bin").good());
}

TEST(FixedTextFields, NamesAreCutFileNamesRefused)
{
    // A 16-byte name holds at most 15 bytes of text plus its terminator.
    char name[16];
    FixedText::setCut(name, "Rex");
    EXPECT_EQ(FixedText::get(name), "Rex");
    // setCut drops whatever passes 15 bytes, so 19 letters keep their first 15.
    FixedText::setCut(name, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(FixedText::get(name), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(name[15], 0);
    // "\xc3\xa9" is one character: it is not split at the cut.
    FixedText::setCut(name, "ABCDEFGHIJKLMN\xc3\xa9");
    // 14 letters plus the two-byte character would come to 16 bytes, so the character is left out
    // whole.
    EXPECT_EQ(FixedText::get(name), "ABCDEFGHIJKLMN");
    // An empty text zeroes the whole field, which the loop below checks byte by byte.
    FixedText::setCut(name, "");
    EXPECT_EQ(FixedText::get(name), "");
    for (char c : name) {
        EXPECT_EQ(c, 0);
    }

    char file[128];
    EXPECT_TRUE(FixedText::setOrRefuse(file, "a.png"));
    // 128 characters leave no room for the terminator in a 128-byte field, so setOrRefuse returns
    // false and keeps "a.png".
    EXPECT_FALSE(FixedText::setOrRefuse(file, std::string(128, 'b')));
    EXPECT_EQ(FixedText::get(file), "a.png");
    // 127 characters fit exactly, with the terminator in the last byte.
    EXPECT_TRUE(FixedText::setOrRefuse(file, std::string(127, 'c')));
    EXPECT_EQ(FixedText::get(file), std::string(127, 'c'));
    EXPECT_EQ(file[127], 0);
}
