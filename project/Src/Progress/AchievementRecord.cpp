/*
 * Writes and reads the 48-byte achievements record through one field list, fields, which hands
 * each member and its byte offset to either a RecordWriter or a RecordReader, so encoding and
 * decoding share one layout. The static asserts tie the in-memory struct to those same offsets.
 */
#include "Progress/AchievementRecord.h"

#include "Progress/RecordBytes.h"

#include <type_traits>

namespace Tolvane {

static_assert(std::is_standard_layout<AchievementRecord>::value, "the record is plain data");
static_assert(offsetof(AchievementRecord, achievementsVersion) == 0, "layout");
static_assert(offsetof(AchievementRecord, badges) == 4, "layout");
// 4 version bytes plus 37 badge bytes puts achievements at 41; six achievement bytes put the
// padding at 47, and 47 + 1 gives SIZE 48.
static_assert(offsetof(AchievementRecord, achievements) == 41, "layout");
static_assert(offsetof(AchievementRecord, achievementsPadding47) == 47, "layout");
static_assert(sizeof(AchievementRecord) == AchievementRecord::SIZE, "layout");

template <class Io, class Record>
void AchievementRecord::fields(Io& io, Record& r)
{
    io(r.achievementsVersion, 0);
    io(r.badges, 4);
    io(r.achievements, 41);
    io.padding(1, 47);
}

void AchievementRecord::encodeAchievements(uint8_t* out) const
{
    RecordWriter writer(out);
    fields(writer, *this);
    assert(writer.size() == SIZE);
}

bool AchievementRecord::decodeAchievements(const uint8_t* in, std::size_t size, int32_t version)
{
    if (in == nullptr || size < SIZE) {
        return false;
    }
    // Decoding into a temporary means a version mismatch leaves *this unchanged.
    AchievementRecord loaded;
    RecordReader reader(in);
    fields(reader, loaded);
    if (loaded.achievementsVersion != version) {
        return false;
    }
    // Whatever byte the file held in the padding is discarded.
    loaded.achievementsPadding47 = 0;
    *this = loaded;
    return true;
}

} // namespace Tolvane
