/*
 * Converts the player-data record to its fixed 4296-byte little-endian file image and back, and
 * brings loaded indices into range. Compile-time checks pin each member to its file offset. One
 * field list, fields(), drives both RecordWriter in encodePlayerData and RecordReader in
 * decodePlayerData, so a new member must be added to the struct, to the checks and to the list at
 * the same offset. Decoding fills a local copy, rejects it for a short buffer or another version
 * word, zeroes the padding the reader skips, runs clampPlayerData and only then replaces the
 * record.
 */
#include "Progress/PlayerDataRecord.h"

#include "Progress/RecordBytes.h"

#include <algorithm>
#include <type_traits>

namespace Tolvane {

// Standard layout makes offsetof valid here; the checks below then fail the build if a member is
// moved, resized or gains compiler padding, so the struct's byte positions stay equal to those
// fields() states.
static_assert(std::is_standard_layout<PlayerDataRecord>::value, "the record is plain data");
static_assert(offsetof(PlayerDataRecord, dataVersion) == 0, "layout");
static_assert(offsetof(PlayerDataRecord, currentSELQuestion) == 4, "layout");
static_assert(offsetof(PlayerDataRecord, titleMusicVolume) == 8, "layout");
// Each run of byte-wide members ends in an explicit padding array that brings the next int32_t to
// its file offset: titleMusicVolume at 8 plus three padding bytes puts needClocks at 12.
static_assert(offsetof(PlayerDataRecord, dataPadding9) == 9, "layout");
static_assert(offsetof(PlayerDataRecord, needClocks) == 12, "layout");
static_assert(offsetof(PlayerDataRecord, puppyNames) == 144, "layout");
static_assert(offsetof(PlayerDataRecord, puppyBreeds) == 192, "layout");
static_assert(offsetof(PlayerDataRecord, puppyBodies) == 576, "layout");
static_assert(offsetof(PlayerDataRecord, puppyEars) == 960, "layout");
static_assert(offsetof(PlayerDataRecord, puppyTails) == 1344, "layout");
static_assert(offsetof(PlayerDataRecord, puppySkins) == 1728, "layout");
static_assert(offsetof(PlayerDataRecord, puppyEyes) == 2112, "layout");
static_assert(offsetof(PlayerDataRecord, puppyHats) == 2496, "layout");
static_assert(offsetof(PlayerDataRecord, puppyGlasses) == 2880, "layout");
static_assert(offsetof(PlayerDataRecord, puppyShirts) == 3264, "layout");
static_assert(offsetof(PlayerDataRecord, puppySizes) == 3648, "layout");
static_assert(offsetof(PlayerDataRecord, activeSlot) == 3660, "layout");
static_assert(offsetof(PlayerDataRecord, feedCount) == 3664, "layout");
static_assert(offsetof(PlayerDataRecord, waterCount) == 3668, "layout");
static_assert(offsetof(PlayerDataRecord, bathCount) == 3672, "layout");
static_assert(offsetof(PlayerDataRecord, moneyEarned) == 3676, "layout");
static_assert(offsetof(PlayerDataRecord, digCount) == 3680, "layout");
static_assert(offsetof(PlayerDataRecord, mathFirstTryStreak) == 3684, "layout");
static_assert(offsetof(PlayerDataRecord, socialFirstTryStreak) == 3688, "layout");
static_assert(offsetof(PlayerDataRecord, clothesBought) == 3692, "layout");
static_assert(offsetof(PlayerDataRecord, toysBought) == 3696, "layout");
static_assert(offsetof(PlayerDataRecord, outfitsJudged) == 3700, "layout");
static_assert(offsetof(PlayerDataRecord, tricksPerformed) == 3704, "layout");
static_assert(offsetof(PlayerDataRecord, friendship) == 3708, "layout");
static_assert(offsetof(PlayerDataRecord, jokePending) == 3748, "layout");
// dataReserved3758 is a real member, not padding: fields() reads and writes it like any byte, so
// its value survives a load and a save.
static_assert(offsetof(PlayerDataRecord, dataReserved3758) == 3758, "layout");
static_assert(offsetof(PlayerDataRecord, newFoodBought) == 3759, "layout");
static_assert(offsetof(PlayerDataRecord, newToyBought) == 3760, "layout");
static_assert(offsetof(PlayerDataRecord, tutorialsDone) == 3761, "layout");
static_assert(offsetof(PlayerDataRecord, collectibles) == 3798, "layout");
static_assert(offsetof(PlayerDataRecord, tricksLearned) == 3838, "layout");
static_assert(offsetof(PlayerDataRecord, ownedItems) == 3848, "layout");
static_assert(offsetof(PlayerDataRecord, foodBags) == 3976, "layout");
static_assert(offsetof(PlayerDataRecord, trophies) == 4008, "layout");
static_assert(offsetof(PlayerDataRecord, unlockables) == 4011, "layout");
static_assert(offsetof(PlayerDataRecord, dataPadding4026) == 4026, "layout");
static_assert(offsetof(PlayerDataRecord, lastDinosaurBone) == 4028, "layout");
static_assert(offsetof(PlayerDataRecord, lastGem) == 4032, "layout");
static_assert(offsetof(PlayerDataRecord, lastStuffedAnimal) == 4036, "layout");
static_assert(offsetof(PlayerDataRecord, puppyPoints) == 4040, "layout");
static_assert(offsetof(PlayerDataRecord, money) == 4044, "layout");
static_assert(offsetof(PlayerDataRecord, firstDogShow) == 4048, "layout");
static_assert(offsetof(PlayerDataRecord, dataPadding4049) == 4049, "layout");
static_assert(offsetof(PlayerDataRecord, dressUpStreak) == 4052, "layout");
static_assert(offsetof(PlayerDataRecord, dressUpLevel) == 4056, "layout");
static_assert(offsetof(PlayerDataRecord, mathLevel) == 4060, "layout");
static_assert(offsetof(PlayerDataRecord, mathSubLevel) == 4064, "layout");
static_assert(offsetof(PlayerDataRecord, mathRoundsCounted) == 4068, "layout");
static_assert(offsetof(PlayerDataRecord, mathRightAnswers) == 4072, "layout");
static_assert(offsetof(PlayerDataRecord, mathRecords) == 4076, "layout");
static_assert(offsetof(PlayerDataRecord, mathRecordCount) == 4088, "layout");
static_assert(offsetof(PlayerDataRecord, selLevel) == 4092, "layout");
static_assert(offsetof(PlayerDataRecord, selSubLevel) == 4096, "layout");
static_assert(offsetof(PlayerDataRecord, selQuestion) == 4100, "layout");
static_assert(offsetof(PlayerDataRecord, selRightStreak) == 4104, "layout");
static_assert(offsetof(PlayerDataRecord, selWrongStreak) == 4108, "layout");
static_assert(offsetof(PlayerDataRecord, selRingIndex) == 4112, "layout");
static_assert(offsetof(PlayerDataRecord, selRing) == 4116, "layout");
static_assert(offsetof(PlayerDataRecord, selQuestionStatus) == 4156, "layout");
// SIZE ends right after selQuestionStatus: 4156 + 35 * 4 = 4296, so the struct may have no
// trailing padding.
static_assert(sizeof(PlayerDataRecord) == PlayerDataRecord::SIZE, "layout");

// Record is const for encoding and non-const for decoding. The reader and writer assert that each
// offset equals their running position, so this list must stay in file order with no gaps, and
// each gap in the struct must appear as an io.padding call of its exact length.
template <class Io, class Record>
void PlayerDataRecord::fields(Io& io, Record& r)
{
    io(r.dataVersion, 0);
    io(r.currentSELQuestion, 4);
    io(r.titleMusicVolume, 8);
    io.padding(3, 9);
    io(r.needClocks, 12);
    io.text(r.puppyNames, 144);
    io.text(r.puppyBreeds, 192);
    io.text(r.puppyBodies, 576);
    io.text(r.puppyEars, 960);
    io.text(r.puppyTails, 1344);
    io.text(r.puppySkins, 1728);
    io.text(r.puppyEyes, 2112);
    io.text(r.puppyHats, 2496);
    io.text(r.puppyGlasses, 2880);
    io.text(r.puppyShirts, 3264);
    io(r.puppySizes, 3648);
    io(r.activeSlot, 3660);
    io(r.feedCount, 3664);
    io(r.waterCount, 3668);
    io(r.bathCount, 3672);
    io(r.moneyEarned, 3676);
    io(r.digCount, 3680);
    io(r.mathFirstTryStreak, 3684);
    io(r.socialFirstTryStreak, 3688);
    io(r.clothesBought, 3692);
    io(r.toysBought, 3696);
    io(r.outfitsJudged, 3700);
    io(r.tricksPerformed, 3704);
    io(r.friendship, 3708);
    io(r.jokePending, 3748);
    io(r.dataReserved3758, 3758);
    io(r.newFoodBought, 3759);
    io(r.newToyBought, 3760);
    io(r.tutorialsDone, 3761);
    io(r.collectibles, 3798);
    io(r.tricksLearned, 3838);
    io(r.ownedItems, 3848);
    io(r.foodBags, 3976);
    io(r.trophies, 4008);
    io(r.unlockables, 4011);
    io.padding(2, 4026);
    io(r.lastDinosaurBone, 4028);
    io(r.lastGem, 4032);
    io(r.lastStuffedAnimal, 4036);
    io(r.puppyPoints, 4040);
    io(r.money, 4044);
    io(r.firstDogShow, 4048);
    io.padding(3, 4049);
    io(r.dressUpStreak, 4052);
    io(r.dressUpLevel, 4056);
    io(r.mathLevel, 4060);
    io(r.mathSubLevel, 4064);
    io(r.mathRoundsCounted, 4068);
    io(r.mathRightAnswers, 4072);
    io(r.mathRecords, 4076);
    io(r.mathRecordCount, 4088);
    io(r.selLevel, 4092);
    io(r.selSubLevel, 4096);
    io(r.selQuestion, 4100);
    io(r.selRightStreak, 4104);
    io(r.selWrongStreak, 4108);
    io(r.selRingIndex, 4112);
    io(r.selRing, 4116);
    io(r.selQuestionStatus, 4156);
}

// out must have room for SIZE bytes; the assert confirms that the list covered exactly SIZE bytes,
// which catches a missing or extra field in debug builds.
void PlayerDataRecord::encodePlayerData(uint8_t* out) const
{
    RecordWriter writer(out);
    fields(writer, *this);
    assert(writer.size() == SIZE);
}

bool PlayerDataRecord::decodePlayerData(const uint8_t* in, std::size_t size, int32_t version)
{
    if (in == nullptr || size < SIZE) {
        return false;
    }
    // Working on a copy leaves *this untouched on every failure path. The copy's members start
    // indeterminate; fields() overwrites all of them except the padding arrays, which the reader
    // skips.
    PlayerDataRecord loaded;
    RecordReader reader(in);
    fields(reader, loaded);
    assert(reader.size() == SIZE);
    if (loaded.dataVersion != version) {
        return false;
    }
    // Zeroing the skipped padding leaves the accepted record with no indeterminate bytes.
    std::fill(std::begin(loaded.dataPadding9), std::end(loaded.dataPadding9), 0);
    std::fill(std::begin(loaded.dataPadding4026), std::end(loaded.dataPadding4026), 0);
    std::fill(std::begin(loaded.dataPadding4049), std::end(loaded.dataPadding4049), 0);
    loaded.clampPlayerData();
    *this = loaded;
    return true;
}

namespace {

// Moves the value to the nearer bound: with bounds 1-4, 7 becomes 4 and -2 becomes 1.
int32_t clampTo(int32_t value, int32_t low, int32_t high)
{
    return std::min(std::max(value, low), high);
}

// Replaces an out-of-range value with `fallback` rather than with the nearer bound: with 0-2 and
// fallback 1, 5 becomes 1, not 2.
int32_t inRangeOr(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return value >= low && value <= high ? value : fallback;
}

// -1, or a collectible 0-39 whose number leaves `kind` after division by three
// (the stuffed animals also own 36-39).
int32_t lastFindOf(int32_t value, int32_t kind)
{
    if (value < 0 || value > 39) {
        return -1;
    }
    // Values 36-39 skip the remainder test: 37 is kept for kind 2 although 37 % 3 is 1, and
    // becomes -1 for kinds 0 and 1.
    if (value >= 36) {
        return kind == 2 ? value : -1;
    }
    // Below 36 the remainder decides the kind: 7 % 3 = 1, so 7 survives as lastGem (kind 1) and
    // becomes -1 for the other two kinds.
    return value % 3 == kind ? value : -1;
}

} // namespace

// inRangeOr resets an index to a fixed start, and clampTo pulls a level, count or amount to the
// nearer bound. Members not named here are kept exactly as loaded.
void PlayerDataRecord::clampPlayerData()
{
    // A value of 3 or -1 becomes slot 0.
    activeSlot = inRangeOr(activeSlot, 0, SLOTS - 1, 0);
    // The bounds 0-34 and 0-9 match the lengths of selQuestionStatus (35) and selRing (10).
    currentSELQuestion = inRangeOr(currentSELQuestion, 0, 34, 0);
    selRingIndex = inRangeOr(selRingIndex, 0, 9, 0);
    selLevel = clampTo(selLevel, 1, 4);
    selSubLevel = clampTo(selSubLevel, 1, 4);
    mathRecordCount = clampTo(mathRecordCount, 0, 3);
    mathRoundsCounted = clampTo(mathRoundsCounted, 0, 3);
    dressUpLevel = clampTo(dressUpLevel, 0, 3);
    // An unknown size becomes 1, the size onReset gives each slot, not the nearer bound.
    for (int32_t& size : puppySizes) {
        size = inRangeOr(size, 0, 2, 1);
    }
    lastDinosaurBone = lastFindOf(lastDinosaurBone, 0);
    lastGem = lastFindOf(lastGem, 1);
    lastStuffedAnimal = lastFindOf(lastStuffedAnimal, 2);
    // An amount above 999 becomes 999, and a negative amount becomes 0.
    money = clampTo(money, 0, 999);
    puppyPoints = clampTo(puppyPoints, 0, 999);
}

} // namespace Tolvane
