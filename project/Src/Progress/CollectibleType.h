/*
 * Numbers the forty collectibles so that, for 0-35, the index modulo 3 gives the kind: 0 is a
 * bone, 1 a gem and 2 a stuffed animal. For example RUBY, 7, leaves 1 and is a gem. Values 36-39
 * are all stuffed animals.
 */
#ifndef SNORVEL_COLLECTIBLETYPE_H
#define SNORVEL_COLLECTIBLETYPE_H

#include <cstdint>

namespace Tolvane {

// The forty collectibles: dinosaur bones 0, 3, ... 33; gems 1, 4, ... 34; stuffed
// animals 2, 5, ... 35 and 36-39.  40 is none.
class CollectibleType {
public:
    enum Type : int32_t {
        SKULL = 0,
        PUPPONIUM = 1,
        PLIMM = 2,
        RIBCAGE = 3,
        DIAMOND = 4,
        TEDDY = 5,
        PELVIS = 6,
        RUBY = 7,
        ELEPHANT = 8,
        TAIL = 9,
        EMERALD = 10,
        KANGAROO = 11,
        LEFT_LEG = 12,
        SAPPHIRE = 13,
        PIG = 14,
        LEFT_FOOT = 15,
        PEARL = 16,
        COW = 17,
        RIGHT_LEG = 18,
        ONYX = 19,
        PENGUIN = 20,
        RIGHT_FOOT = 21,
        AMYTHYST = 22,
        HORSE = 23,
        LEFT_ARM = 24,
        JADE = 25,
        FROG = 26,
        LEFT_HAND = 27,
        CORAL = 28,
        MONKEY = 29,
        RIGHT_ARM = 30,
        FELSPAR = 31,
        SHEEP = 32,
        RIGHT_HAND = 33,
        GOLDEN_ACORN = 34,
        ZEBRA = 35,
        CAT = 36,
        SQUIRREL = 37,
        DRAGON = 38,
        UNICORN = 39,
        FIRST = 0,
        LAST = 39,
        COUNT = 40,
        // Equal to COUNT, one past LAST, so a loop from FIRST to LAST never reaches it.
        NONE = 40
    };

private:
    CollectibleType() = delete;
};

} // namespace Tolvane

#endif
