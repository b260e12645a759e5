/*
 * Loads alternating key/value strings from a JSON "map" array, then finds values by linear key
 * search or by a random pick.
 */
#include "Progress/JSONMapData.h"

#include <Tolvane/Foundation/Random.h>

namespace Tolvane {

void JSONMapData::load(const Zuq::Value& value)
{
    Zuq::Value map = value["map"];
    if (!map.isArray()) {
        return;
    }
    const uint32_t count = map.size();
    // i + 1 < count stops before an unpaired last element: with 5 elements, pairs 0-1 and 2-3 are
    // read and element 4 is dropped.
    for (uint32_t i = 0; i + 1 < count; i += 2) {
        entries.push_back(map[i].asString());
        entries.push_back(map[i + 1].asString());
    }
}

std::string JSONMapData::getKeyValue(const std::string& key)
{
    for (size_t i = 0; i + 1 < entries.size(); i += 2) {
        if (entries[i] == key) {
            return entries[i + 1];
        }
    }
    return "";
}

std::string JSONMapData::getRandomValue() const
{
    const size_t pairs = entries.size() / 2;
    if (pairs == 0) {
        return "";
    }
    // Picks pair k; its value sits at 2k + 1.
    const size_t k = static_cast<size_t>(Random::next()) % pairs;
    return entries[2 * k + 1];
}

} // namespace Tolvane
