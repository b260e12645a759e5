/*
 * Numbers the fifteen puppy-point titles in the order they are earned; NONE means no title yet.
 */
#ifndef SNORVEL_ACHIEVEMENTTITLE_H
#define SNORVEL_ACHIEVEMENTTITLE_H

#include <cstdint>

namespace Tolvane {

// The puppy-point titles, earned at 5, 10, ... 50, 60, ... 100 points.
class AchievementTitle {
public:
    enum Type : int32_t {
        BOW_WOW_BEGINNER = 0,
        CANINE_CUSTODIAN = 1,
        PUPPY_GUARDIAN = 2,
        DOGGIE_DO_RIGHT = 3,
        POOCH_PROTECTOR = 4,
        TIP_TOP_TAIL_WAGGER = 5,
        PUPPY_STEWARD = 6,
        HOT_DOG_HONCHO = 7,
        DOGGIE_DIRECTOR = 8,
        CHAMPION_TRAINER = 9,
        HOUND_CHIEF = 10,
        RUFF_RUFF_WRANGLER = 11,
        POOCH_PRESIDENT = 12,
        PUPPY_PROFESSIONAL = 13,
        PUPPY_CARE_MASTER = 14,
        // Ten steps of 5 up to 50 plus five steps of 10 up to 100 give these fifteen.
        COUNT = 15,
        // Lies outside 0 to COUNT - 1, so it is never a valid title index.
        NONE = -1
    };

private:
    AchievementTitle() = delete;
};

} // namespace Tolvane

#endif
