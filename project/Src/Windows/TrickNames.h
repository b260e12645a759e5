#ifndef SNORVEL_TRICKNAMES_H
#define SNORVEL_TRICKNAMES_H

namespace Tolvane {

// The trick carried by the trick window's closing event: the tricks in the order of
// TrickType, or NONE when no trick was picked.
class TrickNames {
public:
    enum Type {
        NONE = -1,
        BACK_FLIP = 0,
        SIT = 1,
        SPEAK = 2,
        LAY_DOWN = 3,
        SIT_UP = 4,
        BOW = 5,
        CRAWL = 6,
        DANCE = 7,
        HAND_STAND = 8,
        PLAY_DEAD = 9
    };

private:
    TrickNames() = delete;
};

} // namespace Tolvane

#endif
