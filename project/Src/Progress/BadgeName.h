/*
 * Numbers the 37 badges from 0 to 36. COUNT equals the length of AchievementRecord::badges, which
 * holds one byte per badge.
 */
#ifndef SNORVEL_BADGENAME_H
#define SNORVEL_BADGENAME_H

#include <cstdint>

namespace Tolvane {

// The badges (the names are getBadgeName's).
class BadgeName {
public:
    enum Type : int32_t {
        PALEONTOLOGIST = 0,
        ZOOLOGIST = 1,
        GEMOLOGIST = 2,
        LINE_COOK = 3,
        MASTER_CHEF = 4,
        WATER_CARRIER = 5,
        THIRST_QUENCHER = 6,
        SCRUB_A_DUB_DUB = 7,
        BATH_MASTER = 8,
        NEW_BEST_FRIEND = 9,
        DOUBLE_THE_FUN = 10,
        TAIL_WAGGER = 11,
        BELOVED_BEAGLE = 12,
        POPULAR_POOCH = 13,
        WELL_LIKED = 14,
        PUPPY_DARLING = 15,
        PUPPY_IDOL = 16,
        TOY_COLLECTOR = 17,
        FASHION_HOUND = 18,
        DOGGIE_DOLLAR_DOG = 19,
        RICH_POOCH = 20,
        MATHEMATICS_WHIZ = 21,
        MATHEMATICS_PROFESSOR = 22,
        PUPPY_HELPER = 23,
        KING_OF_COMPASSION = 24,
        BEGINNER_PERFORMER = 25,
        GYMNAST = 26,
        ACROBAT = 27,
        DIGGIDY_DOG = 28,
        ARCHAEOLOGIST = 29,
        PUPPY_STYLIST = 30,
        SHARP_DRESSER = 31,
        PUPPY_SITTER = 32,
        PUPPY_CARETAKER = 33,
        PUPPY_CHIEF = 34,
        KEY_TO_THE_CITY = 35,
        PERFECT_SNORVEL = 36,
        // Adding a badge means growing that badges array, which shifts the achievements and
        // padding offsets and SIZE. The layout asserts fail until those are updated.
        COUNT = 37
    };

private:
    BadgeName() = delete;
};

} // namespace Tolvane

#endif
