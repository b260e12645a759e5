#ifndef SNORVEL_ACHIEVEMENTNAME_H
#define SNORVEL_ACHIEVEMENTNAME_H

#include <cstdint>

namespace Tolvane {

// The achievements, reported to the usage log as 37 + id.
class AchievementName {
public:
    enum Type : int32_t {
        SEL_LEVEL_2 = 0,       // social learning reaches level 2, sub-level 1
        SEL_LEVEL_3 = 1,       // level 3, sub-level 1
        SEL_LEVEL_3_SUB_4 = 2, // level 3, sub-level 4
        MATH_LEVEL_UP_A = 3,   // the dog show's arithmetic levels up
        MATH_LEVEL_UP_B = 4,
        UNUSED_5 = 5,
        COUNT = 6
    };

private:
    AchievementName() = delete;
};

} // namespace Tolvane

#endif
