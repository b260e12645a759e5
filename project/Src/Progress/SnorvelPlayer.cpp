#include "Progress/SnorvelPlayer.h"

#include "Behaviour/PuppyNeedsController.h"
#include "Progress/FixedText.h"

#include <FileAtomic.h>
#include <Tolvane/Foundation/Random.h>

#include <algorithm>
#include <cstdio>

namespace Tolvane {

boost::shared_ptr<SnorvelPlayer> SnorvelPlayer::currentPlayer;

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
    data = PlayerDataRecord();
    dataVersion = SAVE_VERSION;
    currentSELQuestion = 0;
    titleMusicVolume = 25;

    // Each clock starts between a quarter and the whole of its full time.
    for (int slot = 0; slot < SLOTS; ++slot) {
        for (int need = 0; need < NEED_CLOCK_COUNT; ++need) {
            int32_t full = PuppyNeedsController::NEED_RESET_TIME[need];
            double share = Random::next() / 2147483647.0;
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
    mathLevel = grade == 0 ? 0 : (grade == 1 ? 1 : 2);
    selLevel = 1;
    selSubLevel = 1;
    selQuestion = 1;
    newMicroDownload = false;
}

void SnorvelPlayer::onNew()
{
    AchievementRecord& achievementRecord = *this;
    achievementRecord = AchievementRecord();
    achievementsVersion = SAVE_VERSION;
    MicroDownloadRecord& microRecord = *this;
    microRecord = MicroDownloadRecord();
    microDownloadsVersion = SAVE_VERSION;
    std::fill(std::begin(savedMicroDownloadSwitches), std::end(savedMicroDownloadSwitches), 2);
    std::fill(std::begin(microDownloadSwitches), std::end(microDownloadSwitches), 2);
    newMicroDownload = false;
}

void SnorvelPlayer::onLoad()
{
    uint8_t buffer[PlayerDataRecord::SIZE];
    std::size_t got = 0;

    bool pairGood = readFile(getAchievementDataPath(), buffer, AchievementRecord::SIZE, got) &&
                    decodeAchievements(buffer, got, SAVE_VERSION);

    std::fill(std::begin(microDownloadSwitches), std::end(microDownloadSwitches), 2);
    newMicroDownload = false;

    pairGood = readFile(getMicroDownloadDataPath(), buffer, MicroDownloadRecord::SIZE, got) &&
               decodeMicroDownloads(buffer, got, SAVE_VERSION) && pairGood;
    if (!pairGood) {
        onNew();
    }

    bool dataGood = readFile(getPlayerDataPath(), buffer, PlayerDataRecord::SIZE, got) &&
                    decodePlayerData(buffer, got, SAVE_VERSION);
    if (!dataGood) {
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

bool SnorvelPlayer::readFile(const std::string& path, uint8_t* out, std::size_t size, std::size_t& got) const
{
    got = 0;
    if (dataPath.empty()) {
        return false; // no save folder
    }
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    got = std::fread(out, 1, size, in);
    std::fclose(in);
    return true;
}

void SnorvelPlayer::writeFile(const std::string& path, const uint8_t* bytes, std::size_t size) const
{
    if (dataPath.empty()) {
        return; // no save folder: never write into the working folder
    }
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
