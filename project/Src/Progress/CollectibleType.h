#ifndef SNORVEL_COLLECTIBLETYPE_H
#define SNORVEL_COLLECTIBLETYPE_H

#include <cstdint>

namespace Tolvane {

// The forty collectibles: dinosaur bones 0, 3, ... 33; gems 1, 4, ... 34; stuffed
// animals 2, 5, ... 35 and 36-39.  40 is none.
class CollectibleType {
public:
    enum Type : int32_t {
        FIRST = 0,
        LAST = 39,
        COUNT = 40,
        NONE = 40
    };

private:
    CollectibleType() = delete;
};

} // namespace Tolvane

#endif
