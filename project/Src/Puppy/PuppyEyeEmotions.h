#ifndef SNORVEL_PUPPYEYEEMOTIONS_H
#define SNORVEL_PUPPYEYEEMOTIONS_H

namespace Tolvane {

// The row of a puppy's eye sheet; 0 is the ordinary look.
struct PuppyEyeEmotions {
    enum Type : int {
        NORMAL = 0,
        ROW_1 = 1,
        SAD = 2,
        SLEEPY = 3,
        ANGRY = 4,
        CONFUSED = 5,
        CURIOUS = 6,
        ROW_7 = 7,
    };
};

} // namespace Tolvane

#endif
