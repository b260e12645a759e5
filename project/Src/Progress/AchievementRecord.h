/*
 * Holds the achievements save record as plain data: a version word, one byte for each of 37 badges
 * and 6 achievements, and one padding byte, 48 bytes in all.
 */
#ifndef SNORVEL_ACHIEVEMENTRECORD_H
#define SNORVEL_ACHIEVEMENTRECORD_H

#include <cstddef>
#include <cstdint>

namespace Tolvane {

// Badges and achievements: the image of "achievements.bin" (48 bytes).
struct AchievementRecord {
    static constexpr std::size_t SIZE = 48;

    int32_t achievementsVersion;
    uint8_t badges[37];
    uint8_t achievements[6];
    uint8_t achievementsPadding47;

    void encodeAchievements(uint8_t* out) const;
    // As PlayerDataRecord::decodePlayerData.
    bool decodeAchievements(const uint8_t* in, std::size_t size, int32_t version);

    // Used by both encode and decode, so field order and offsets cannot drift apart.
    template <class Io, class Record>
    static void fields(Io& io, Record& r);
};

} // namespace Tolvane

#endif
