#ifndef SNORVEL_UNLOCKABLE_H
#define SNORVEL_UNLOCKABLE_H

#include <cstdint>

namespace Tolvane {

// What each title earns.
class Unlockable {
public:
    enum Type : int32_t {
        GLASSES_ITEM_1 = 0,    // store item 1 of category 3
        TOY_ITEM_16 = 1,       // store item 16 of category 1
        HAT_ITEM_12 = 2,       // store item 12 of category 2
        TRICK_DANCE = 3,       // trick 7 may be taught
        TRICK_HAND_STAND = 4,  // trick 8
        TRICK_PLAY_DEAD = 5,   // trick 9
        SHIRT_ITEM_1 = 6,      // store item 1 of category 4
        SHIRT_ITEMS_16_17 = 7, // store items 16 and 17 of category 4
        FLAG_ONLY = 8,
        DINOSAUR_BONE_0 = 9,   // collectible 0 found at once
        STUFFED_ANIMAL_2 = 10, // collectible 2
        GEM_1 = 11,            // collectible 1
        SECOND_PUPPY = 12,     // a second puppy may be adopted
        COINS_100 = 13,
        COINS_200 = 14,
        COUNT = 15
    };

private:
    Unlockable() = delete;
};

} // namespace Tolvane

#endif
