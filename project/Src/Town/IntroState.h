#ifndef SNORVEL_INTROSTATE_H
#define SNORVEL_INTROSTATE_H

#include <cstdint>

namespace Tolvane {

// A step of the town map's tour and suggestion machine: -1 none, steps 0-31.
// Glide steps: 1 and the first step of each suggestion; speech steps: 0, 2, 3, 5, 6
// and the second step of each suggestion; the others act and end the machine.
enum INTRO_STATE : int32_t {
    INTRO_NONE = -1,
    // Tour, part one: the first visit to the map.
    INTRO_TOUR_WELCOME = 0,
    INTRO_TOUR_GLIDE_TO_MEETING_SPOT = 1,
    INTRO_TOUR_MEETING_SPOT = 2,
    INTRO_TOUR_MEETING_SPOT_SPARKLE = 3,
    INTRO_TOUR_PART_ONE_DONE = 4,
    // Tour, part two: the first return after a friend visit.
    INTRO_TOUR_PART_TWO = 5,
    INTRO_TOUR_PART_TWO_SPARKLE = 6,
    INTRO_TOUR_PART_TWO_DONE = 7,
    // Suggestions: glide, speech, done.
    INTRO_SUGGEST_MEETING_SPOT = 8,
    INTRO_SUGGEST_MEETING_SPOT_SPEECH = 9,
    INTRO_SUGGEST_MEETING_SPOT_DONE = 10,
    INTRO_SUGGEST_PET_SHOP = 11,
    INTRO_SUGGEST_PET_SHOP_SPEECH = 12,
    INTRO_SUGGEST_PET_SHOP_DONE = 13,
    INTRO_SUGGEST_CLOTHING_STORE = 14,
    INTRO_SUGGEST_CLOTHING_STORE_SPEECH = 15,
    INTRO_SUGGEST_CLOTHING_STORE_DONE = 16,
    INTRO_SUGGEST_DOG_SHOW = 17,
    INTRO_SUGGEST_DOG_SHOW_SPEECH = 18,
    INTRO_SUGGEST_DOG_SHOW_DONE = 19,
    INTRO_SUGGEST_DOG_PARK = 20,
    INTRO_SUGGEST_DOG_PARK_SPEECH = 21,
    INTRO_SUGGEST_DOG_PARK_DONE = 22,
    INTRO_SUGGEST_TRAINING_CENTRE = 23,
    INTRO_SUGGEST_TRAINING_CENTRE_SPEECH = 24,
    INTRO_SUGGEST_TRAINING_CENTRE_DONE = 25,
    INTRO_SUGGEST_TREASURE_DIG = 26,
    INTRO_SUGGEST_TREASURE_DIG_SPEECH = 27,
    INTRO_SUGGEST_TREASURE_DIG_DONE = 28,
    INTRO_SUGGEST_HOUSE = 29,
    INTRO_SUGGEST_HOUSE_SPEECH = 30,
    INTRO_SUGGEST_HOUSE_DONE = 31,
    INTRO_STATE_COUNT = 32
};

} // namespace Tolvane

#endif
