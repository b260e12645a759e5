#ifndef SNORVEL_STOREITEMCATEGORY_H
#define SNORVEL_STOREITEMCATEGORY_H

#include <cstdint>

namespace Tolvane {

// Store catalogues: 1-4 keep an owned flag per item, 5 (food) a bag count.
class StoreItemCategory {
public:
    enum StoreItemCategoryType : int32_t { TOYS = 1, HATS = 2, GLASSES = 3, SHIRTS = 4, FOOD = 5 };

private:
    StoreItemCategory() = delete;
};

} // namespace Tolvane

#endif
