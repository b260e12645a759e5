/*
 * Holds named looks read from a look-list file and hands out copies by key or at random.
 */
#include "Puppy/PuppyDataMap.h"

#include <Tolvane/Foundation/Random.h>

#include <iterator>

namespace Tolvane {

void PuppyDataMap::load(const Zuq::Value& value)
{
    Zuq::Value map = value["map"];
    if (!map.isArray()) {
        return;
    }
    const uint32_t count = map.size();
    for (uint32_t i = 0; i < count; ++i) {
        Zuq::Value element = map[i];
        PuppyData look;
        std::string key = element["key"].asString();
        look.load(element);
        looks[key] = look;
    }
}

PuppyData PuppyDataMap::getPuppyData(std::string key)
{
    return looks[key];
}

PuppyData PuppyDataMap::getRandomPuppyData()
{
    if (looks.empty()) {
        return PuppyData();
    }
    // Example: with three looks, a draw of 7 gives k = 1, which is the second key in byte order.
    const size_t k = static_cast<size_t>(Random::next()) % looks.size();
    return std::next(looks.begin(), static_cast<std::ptrdiff_t>(k))->second;
}

} // namespace Tolvane
