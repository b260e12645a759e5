#ifndef SNORVEL_TUTORIALS_H
#define SNORVEL_TUTORIALS_H

#include <cstdint>

namespace Tolvane {

// The one-time introductions kept in the profile's `tutorialsDone`.
class Tutorials {
public:
    enum Type : int32_t {
        PUPPY_ADOPTED = 0,
        HOUSE_TUTORIAL = 1,
        SECOND_PUPPY_INTRO = 2,
        BASIC_FOOD_LINE = 3,
        FANCY_FOOD_LINE = 4,
        PIGGY_BANK = 5,
        TROPHY_CASE = 6,
        COLLECTIBLES_CASE = 7,
        FRIENDS_LIST = 8,
        // The house's once-per-save prompts.
        LEFT_END_PROMPT = 9,
        PICTURE_PROMPT = 10,
        TROPHY_PROMPT = 11,
        COLLECTIBLE_PROMPT = 12,
        NEW_CLOTHES_PROMPT = 13,
        NEW_TOY_PROMPT = 14,
        NEW_FOOD_PROMPT = 15,
        TRAINING_CENTRE = 16,
        FIRST_FRIEND_VISIT = 17,
        TOWN_MAP_TOUR_1 = 18,
        TOWN_MAP_TOUR_2 = 19,
        // The first spoken line of town-map spot n is TOWN_MAP_SPOT_0 + n (spots 0-10).
        TOWN_MAP_SPOT_0 = 20,
        TOWN_MAP_SPOT_10 = 30,
        CLOTHING_STORE_WINDOW = 31,
        PET_SHOP_TOYS_WINDOW = 32,
        PET_SHOP_FOOD_WINDOW = 33,
        BADGE_SCREEN = 34,
        MICRO_DOWNLOAD_SCREEN = 35,
        BATH_INTRO = 36,
        COUNT = 37
    };

private:
    Tutorials() = delete;
};

} // namespace Tolvane

#endif
