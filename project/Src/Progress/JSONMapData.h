#ifndef SNORVEL_JSONMAPDATA_H
#define SNORVEL_JSONMAPDATA_H

#include "Progress/JSONData.h"

#include <string>
#include <vector>

namespace Tolvane {

// A string-to-string table read from the "map" array of a JSON file: keys and
// values alternate, in file order.  A key that occurs twice is found at its first
// place.  Loading appends; nothing clears the table.
class JSONMapData : public JSONData {
public:
    JSONMapData() = default;

    // Appends the pairs of value["map"]; an odd last element (a key with no value)
    // is dropped; anything but an array adds nothing.
    void load(const Zuq::Value& value) override;

    // The value of the first key equal byte for byte to `key`; "" when none is.
    std::string getKeyValue(const std::string& key);
    // The value of a pair drawn through Tolvane::Random; "" for an empty table,
    // without a draw.
    std::string getRandomValue() const;

    // Keys at even positions, each followed by its value.
    std::vector<std::string> entries;
};

} // namespace Tolvane

#endif
