/*
 * Trick ids 0-9 in a class used only as a scope, its constructor deleted; COUNT, 10, is one past
 * the last trick.
 */
#ifndef SNORVEL_TRICKTYPE_H
#define SNORVEL_TRICKTYPE_H

#include <cstdint>

namespace Tolvane {

// The tricks a puppy can learn.
class TrickType {
public:
    enum Type : int32_t {
        BACK_FLIP = 0,
        SIT = 1,
        SPEAK = 2,
        LAY_DOWN = 3,
        SIT_UP = 4,
        BOW = 5,
        CRAWL = 6,
        DANCE = 7,
        HAND_STAND = 8,
        PLAY_DEAD = 9,
        COUNT = 10
    };

private:
    TrickType() = delete;
};

} // namespace Tolvane

#endif
