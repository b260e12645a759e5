#ifndef SNORVEL_TROPHYTYPE_H
#define SNORVEL_TROPHYTYPE_H

#include <cstdint>

namespace Tolvane {

// Dog-show trophies by placing.
class TrophyType {
public:
    enum Type : int32_t { FIRST_PLACE = 0, SECOND_PLACE = 1, THIRD_PLACE = 2, COUNT = 3 };

private:
    TrophyType() = delete;
};

} // namespace Tolvane

#endif
