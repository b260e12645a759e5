#ifndef SNORVEL_REWARDTYPE_H
#define SNORVEL_REWARDTYPE_H

#include <cstdint>

namespace Tolvane {

// What a dig mound hides besides its collectible: distracters 0-5 (worth nothing),
// coins 6-14 (worth the id minus 4), 15 nothing.
class RewardType {
public:
    enum Type : int32_t {
        BOOT = 0,
        TIRE = 1,
        CAN = 2,
        YARN = 3,
        ROCK = 4,
        ACORN = 5,
        COINS_2 = 6,
        COINS_3 = 7,
        COINS_4 = 8,
        COINS_5 = 9,
        COINS_6 = 10,
        COINS_7 = 11,
        COINS_8 = 12,
        COINS_9 = 13,
        COINS_10 = 14,
        NOTHING = 15,
        // Kinds with a picture and a clip (0-14).
        COUNT = 15,
        FIRST_COINS = 6
    };

private:
    RewardType() = delete;
};

} // namespace Tolvane

#endif
