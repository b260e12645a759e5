#ifndef SNORVEL_PUPPYDATAMAP_H
#define SNORVEL_PUPPYDATAMAP_H

#include "Progress/JSONData.h"
#include "Puppy/PuppyData.h"

#include <map>
#include <string>

namespace Tolvane {

// The named looks of one look-list file, ordered by the bytes of their keys.
class PuppyDataMap : public JSONData {
public:
    PuppyDataMap() = default;

    // Files each element of value["map"] under its "key"; a later element with the
    // same key replaces the earlier look whole.  Anything but an array adds nothing.
    void load(const Zuq::Value& value) override;

    // A copy of the look filed under `key`; an absent key first files an empty look.
    PuppyData getPuppyData(std::string key);
    // A copy of a look drawn through Tolvane::Random; an empty look for an empty
    // map, without a draw.
    PuppyData getRandomPuppyData();

    std::map<std::string, PuppyData> looks;
};

} // namespace Tolvane

#endif
