#ifndef SNORVEL_PUPPYMOODTYPE_H
#define SNORVEL_PUPPYMOODTYPE_H

#include <cstdint>

namespace Tolvane {

// A puppy's mood; indexes the idle lists and the mood's base idle.
enum PuppyMoodType : int32_t {
    MOOD_HAPPY = 0,
    MOOD_SAD = 1,
    MOOD_TIRED = 2,
    MOOD_EXHAUSTED = 3,
    MOOD_AGITATED = 4,
    MOOD_EXCITED = 5,
    MOOD_FRISKY = 6,
    MOOD_SHOW_OFF = 7,
    MOOD_SILLY = 8,
    MOOD_CURIOUS = 9,
    MOOD_LONELY = 10
};

const int MOOD_COUNT = 11;

} // namespace Tolvane

#endif
