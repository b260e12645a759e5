#ifndef SNORVEL_PLAYERDATARECORD_H
#define SNORVEL_PLAYERDATARECORD_H

#include <cstddef>
#include <cstdint>

namespace Tolvane {

// The player data: the image of "data.bin" (4296 bytes, little-endian).  The
// members are laid out at their file offsets; the file is still written and read
// field by field (RecordBytes.h), so the bytes do not depend on the host.
struct PlayerDataRecord {
    static constexpr std::size_t SIZE = 4296;
    static constexpr int SLOTS = 3;
    static constexpr int NAME_WIDTH = 16;
    static constexpr int FILE_WIDTH = 128;

    int32_t dataVersion;
    int32_t currentSELQuestion;
    uint8_t titleMusicVolume;
    uint8_t dataPadding9[3];
    int32_t needClocks[SLOTS][11];
    char puppyNames[SLOTS][NAME_WIDTH];
    char puppyBreeds[SLOTS][FILE_WIDTH];
    char puppyBodies[SLOTS][FILE_WIDTH];
    char puppyEars[SLOTS][FILE_WIDTH];
    char puppyTails[SLOTS][FILE_WIDTH];
    char puppySkins[SLOTS][FILE_WIDTH];
    char puppyEyes[SLOTS][FILE_WIDTH];
    char puppyHats[SLOTS][FILE_WIDTH];
    char puppyGlasses[SLOTS][FILE_WIDTH];
    char puppyShirts[SLOTS][FILE_WIDTH];
    int32_t puppySizes[SLOTS];
    int32_t activeSlot;
    int32_t feedCount;
    int32_t waterCount;
    int32_t bathCount;
    int32_t moneyEarned;
    int32_t digCount;
    int32_t mathFirstTryStreak;
    int32_t socialFirstTryStreak;
    int32_t clothesBought;
    int32_t toysBought;
    int32_t outfitsJudged;
    int32_t tricksPerformed;
    int32_t friendship[10];
    uint8_t jokePending[10];
    uint8_t dataReserved3758;
    uint8_t newFoodBought;
    uint8_t newToyBought;
    uint8_t tutorialsDone[37];
    uint8_t collectibles[40];
    uint8_t tricksLearned[10];
    uint8_t ownedItems[4][32];
    uint8_t foodBags[32];
    uint8_t trophies[3];
    uint8_t unlockables[15];
    uint8_t dataPadding4026[2];
    int32_t lastDinosaurBone;
    int32_t lastGem;
    int32_t lastStuffedAnimal;
    int32_t puppyPoints;
    int32_t money;
    uint8_t firstDogShow;
    uint8_t dataPadding4049[3];
    int32_t dressUpStreak;
    int32_t dressUpLevel;
    int32_t mathLevel;
    int32_t mathSubLevel;
    int32_t mathRoundsCounted;
    int32_t mathRightAnswers;
    int32_t mathRecords[3];
    int32_t mathRecordCount;
    int32_t selLevel;
    int32_t selSubLevel;
    int32_t selQuestion;
    int32_t selRightStreak;
    int32_t selWrongStreak;
    int32_t selRingIndex;
    int32_t selRing[10];
    int32_t selQuestionStatus[35];

    // Writes the record's SIZE bytes.
    void encodePlayerData(uint8_t* out) const;
    // Reads SIZE bytes into a copy; when there are fewer, or the version word is
    // not `version`, the record is left as it was and the result is false.
    // Accepted values that index tables are brought into range.
    bool decodePlayerData(const uint8_t* in, std::size_t size, int32_t version);
    // Brings loaded values that index tables into range.
    void clampPlayerData();

    template <class Io, class Record>
    static void fields(Io& io, Record& r);
};

} // namespace Tolvane

#endif
