#ifndef SNORVEL_PUPPYANIMSEQTYPE_H
#define SNORVEL_PUPPYANIMSEQTYPE_H

#include <cstdint>

namespace Tolvane {

// Animation-sequence ids: 0-46 single clips, 47-56 pose scripts, 57-64 mood-change
// scenes, 65-72 idle flourishes, 73 no command.  Named here: the ids the puppy
// behaviour gives a meaning of its own.
enum PuppyAnimSeqType : int32_t {
    ANIM_HAPPY = 3,
    ANIM_HAPPY_ALT = 4,
    ANIM_IDLE2 = 6,
    ANIM_PROUD = 7,
    ANIM_SAD = 8,
    ANIM_SLEEPY = 11,
    ANIM_WALK = 12,
    ANIM_RUN = 13,
    ANIM_DRINK = 14,
    ANIM_DRINK_POINT = 15,
    ANIM_EAT = 16,
    ANIM_EAT_POINT = 17,
    ANIM_EAT_TWO_POINTS = 18,
    ANIM_SNIFF = 21,
    ANIM_NOSE_TOY = 22,
    ANIM_FLIP_TOY = 23,
    ANIM_SLEEP_LOOP = 56,
    ANIM_NONE = 73
};

} // namespace Tolvane

#endif
