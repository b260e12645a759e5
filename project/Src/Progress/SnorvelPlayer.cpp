/*
 * Owns the single player profile and moves its three save records between memory and data.bin,
 * achievements.bin and microdownloads.bin under dataPath. onReset and onNew fill records with
 * starting values, and onLoad reads each file on its own through loadSaveFile. The onSave hooks
 * encode a record into a stack buffer and pass it to writeFile. A file that cannot be decoded is
 * renamed aside by keepDamagedFile or, if that fails, put in heldFiles, which writeFile skips for
 * the rest of the run.
 */
#include "Progress/SnorvelPlayer.h"

#include "Behaviour/PuppyNeedsController.h"
#include "Progress/FixedText.h"

#include <FileAtomic.h>
#include <Tolvane/Foundation/Random.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace Tolvane {

boost::shared_ptr<SnorvelPlayer> SnorvelPlayer::currentPlayer;

// The profile is built and loaded only on the first call, and later calls return the same pointer.
// After setCurrentPlayerData(null), the next call builds a new profile.
SnorvelPlayer* SnorvelPlayer::getCurrentPlayerData()
{
    if (!currentPlayer) {
        currentPlayer.reset(new SnorvelPlayer());
        currentPlayer->load();
    }
    return currentPlayer.get();
}

void SnorvelPlayer::setCurrentPlayerData(const boost::shared_ptr<SnorvelPlayer>& player)
{
    currentPlayer = player;
}

// Naming the three record bases in the initializer list value-initializes them, so every field
// starts at zero. The live switches then start at 2, never seen.
SnorvelPlayer::SnorvelPlayer() : PlayerDataRecord(), AchievementRecord(), MicroDownloadRecord(), newMicroDownload(false)
{
    std::fill(std::begin(microDownloadSwitches), std::end(microDownloadSwitches), 2);
}

SnorvelPlayer::~SnorvelPlayer() {}

std::string SnorvelPlayer::getPlayerDataPath() const
{
    return dataPath + "data.bin";
}

std::string SnorvelPlayer::getAchievementDataPath() const
{
    return dataPath + "achievements.bin";
}

std::string SnorvelPlayer::getMicroDownloadDataPath() const
{
    return dataPath + "microdownloads.bin";
}

void SnorvelPlayer::onReset()
{
    PlayerDataRecord& data = *this;
    // Assigning through the PlayerDataRecord reference zeroes only the player-data part. The
    // achievement and micro-download records and the live switches are left as they were.
    data = PlayerDataRecord();
    dataVersion = SAVE_VERSION;
    currentSELQuestion = 0;
    titleMusicVolume = 25;

    // Each clock starts between a quarter and the whole of its full time.
    for (int slot = 0; slot < SLOTS; ++slot) {
        for (int need = 0; need < NEED_CLOCK_COUNT; ++need) {
            int32_t full = PuppyNeedsController::NEED_RESET_TIME[need];
            double share = Random::next() / 2147483647.0;
            // 3 * full / 4 is integer arithmetic done before the share is applied: for full 400
            // and share 0.5 the clock is 100 + 150 = 250.
            needClocks[slot][need] = full / 4 + static_cast<int32_t>(share * (3 * full / 4));
        }
    }

    for (int slot = 0; slot < SLOTS; ++slot) {
        FixedText::setCut(puppyNames[slot], "+++");
        FixedText::setOrRefuse(puppyBodies[slot], "varrow/husky/long_nose.VR2");
        FixedText::setOrRefuse(puppyEars[slot], "varrow/husky/ears_tipped.VR2");
        FixedText::setOrRefuse(puppyTails[slot], "varrow/husky/tail_med.VR2");
        FixedText::setOrRefuse(puppySkins[slot], "jackrussell/jack_russell_skin.png");
        FixedText::setOrRefuse(puppyEyes[slot], "jackrussell/jack_russell_eye_sheet.png");
        puppySizes[slot] = 1;
    }

    dataReserved3758 = 1;
    tricksLearned[0] = 1;
    static const int OWNED_AT_RESET[4][3] = {{0, 12, 17}, {0, 1, 3}, {0, 2, 5}, {3, 6, 10}};
    for (int row = 0; row < 4; ++row) {
        for (int item : OWNED_AT_RESET[row]) {
            ownedItems[row][item] = 1;
        }
    }
    lastDinosaurBone = -1;
    lastGem = -1;
    lastStuffedAnimal = -1;
    money = 20;
    firstDogShow = 1;
    // Grade 0 gives math level 0, grade 1 gives 1, and any other grade gives 2.
    mathLevel = grade == 0 ? 0 : (grade == 1 ? 1 : 2);
    selLevel = 1;
    selSubLevel = 1;
    selQuestion = 1;
    newMicroDownload = false;
}

void SnorvelPlayer::onNew()
{
    newAchievements();
    newMicroDownloads();
    std::fill(std::begin(microDownloadSwitches), std::end(microDownloadSwitches), 2);
    newMicroDownload = false;
}

void SnorvelPlayer::newAchievements()
{
    AchievementRecord& record = *this;
    record = AchievementRecord();
    achievementsVersion = SAVE_VERSION;
}

void SnorvelPlayer::newMicroDownloads()
{
    MicroDownloadRecord& record = *this;
    record = MicroDownloadRecord();
    microDownloadsVersion = SAVE_VERSION;
    std::fill(std::begin(savedMicroDownloadSwitches), std::end(savedMicroDownloadSwitches), 2);
}

void SnorvelPlayer::onLoad()
{
    // Each file on its own: a bad file starts only its own record anew.
    if (!loadSaveFile(getAchievementDataPath(), AchievementRecord::SIZE, &SnorvelPlayer::decodeAchievements)) {
        newAchievements();
    }
    // The live switches go back to never seen before the micro-download file is read, whether or
    // not it loads.
    std::fill(std::begin(microDownloadSwitches), std::end(microDownloadSwitches), 2);
    newMicroDownload = false;
    if (!loadSaveFile(getMicroDownloadDataPath(), MicroDownloadRecord::SIZE, &SnorvelPlayer::decodeMicroDownloads)) {
        newMicroDownloads();
    }
    if (!loadSaveFile(getPlayerDataPath(), PlayerDataRecord::SIZE, &SnorvelPlayer::decodePlayerData)) {
        onReset();
    }
}

void SnorvelPlayer::onSavePlayer()
{
    uint8_t bytes[PlayerDataRecord::SIZE];
    encodePlayerData(bytes);
    writeFile(getPlayerDataPath(), bytes, sizeof(bytes));
}

void SnorvelPlayer::onSavePersistent()
{
    // The live switches are copied into the saved array first, so the file records their state at
    // this moment.
    std::copy(std::begin(microDownloadSwitches), std::end(microDownloadSwitches),
              std::begin(savedMicroDownloadSwitches));
    uint8_t bytes[MicroDownloadRecord::SIZE];
    encodeMicroDownloads(bytes);
    writeFile(getMicroDownloadDataPath(), bytes, sizeof(bytes));
}

void SnorvelPlayer::onSaveAchievements()
{
    uint8_t bytes[AchievementRecord::SIZE];
    encodeAchievements(bytes);
    writeFile(getAchievementDataPath(), bytes, sizeof(bytes));
}

// onLoadMicroDownloads, loadMicroDownload and the other downloaded-content operations
// are in SnorvelPlayerDownloads.cpp.

void SnorvelPlayer::saveAchievementsAtOnce()
{
    if (playerSlot == NO_PLAYER) {
        return;
    }
    onSavePersistent();
    onSaveAchievements();
}

void SnorvelPlayer::savePlayerDataAtOnce()
{
    if (playerSlot == NO_PLAYER) {
        return;
    }
    onSavePlayer();
}

bool SnorvelPlayer::loadSaveFile(const std::string& path, std::size_t size, Decoder decode)
{
    if (dataPath.empty()) {
        return false; // no save folder
    }
    // One buffer of the player-data size serves all three files, so `size` must not exceed
    // PlayerDataRecord::SIZE.
    uint8_t buffer[PlayerDataRecord::SIZE];
    FILE* in = std::fopen(path.c_str(), "rb");
    // Only a missing file or folder counts as absent and is left in place. Any other open failure
    // counts as damage and reaches keepDamagedFile.
    if (in == nullptr && (errno == ENOENT || errno == ENOTDIR)) {
        return false; // missing: nothing to keep
    }
    bool loaded = false;
    if (in != nullptr) {
        // A longer file gives its record; the bytes after it have no meaning.
        const std::size_t got = std::fread(buffer, 1, size, in);
        // A read error fails the load even when bytes arrived. A short read passes `got` on so
        // that the decoder can reject it, as decodePlayerData does.
        loaded = std::ferror(in) == 0 && (this->*decode)(buffer, got, SAVE_VERSION);
        std::fclose(in);
    }
    if (!loaded) {
        keepDamagedFile(path);
    }
    return loaded;
}

void SnorvelPlayer::keepDamagedFile(const std::string& path)
{
    // The first free name of "<file>.damaged", "<file>.damaged.2" ...: no save writes
    // these, and a file kept by an earlier run is never replaced.
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        const std::string aside = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        struct stat info;
        // A name that exists in any form, even a dangling link (lstat does not follow it), is
        // passed over: when data.bin.damaged exists, the next try is data.bin.damaged.2.
        if (::lstat(aside.c_str(), &info) == 0) {
            continue;
        }
        // Any lstat failure other than a missing name, or a failed rename, ends the search and
        // falls through to holding the file.
        if (errno == ENOENT && std::rename(path.c_str(), aside.c_str()) == 0) {
            std::fprintf(stderr, "snorvel: save file %s could not be read; kept as %s, its progress starts anew\n",
                         path.c_str(), aside.c_str());
            return;
        }
        break;
    }
    // It cannot be moved: no save of this run replaces it.
    heldFiles.insert(path);
    std::fprintf(stderr, "snorvel: save file %s could not be read nor moved aside; it is not saved over\n",
                 path.c_str());
}

void SnorvelPlayer::writeFile(const std::string& path, const uint8_t* bytes, std::size_t size) const
{
    if (dataPath.empty() || heldFiles.count(path) != 0) {
        return; // no save folder (never write into the working folder), or a damaged file kept in place
    }
    // An open or write failure returns without telling the caller.
    FILE* out = fopenAtomic(path.c_str(), "wb");
    if (out == nullptr) {
        return;
    }
    if (std::fwrite(bytes, 1, size, out) != size) {
        fabortAtomic(out); // the old file stays whole
        return;
    }
    fcloseAtomic(out);
}

} // namespace Tolvane
