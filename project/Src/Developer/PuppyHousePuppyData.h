#ifndef SNORVEL_PUPPYHOUSEPUPPYDATA_H
#define SNORVEL_PUPPYHOUSEPUPPYDATA_H

#include <cstdint>

namespace Tolvane {

// The petting record of one puppy of the puppy yard.
struct PuppyHousePuppyData {
    int32_t pressCount = 0;
};

} // namespace Tolvane

#endif
