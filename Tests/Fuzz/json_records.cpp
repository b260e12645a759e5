// Feeds arbitrary bytes to the JSON reader, then reads the document as every
// record the game fills from JSON: a key/value table, a look list, and looks taken
// from the root, from "breed_data" and from "breed" elements (the breed file of the
// adoption carousel, with its "first_set" and "second_set" name lists, is a seed).

#include "FuzzDraws.h"

#include "Progress/JSONMapData.h"
#include "Puppy/PuppyData.h"
#include "Puppy/PuppyDataMap.h"

#include <ZuqValue.h>

#include <cstdint>
#include <string>

namespace {

// Touches every value once through each accessor, to a bounded depth.
size_t walk(const Zuq::Value& value, int depth)
{
    size_t total = value.asString().size() + static_cast<size_t>(value.asInt() & 1) + value.asBool();
    if (depth == 0) {
        return total;
    }
    const uint32_t count = value.size();
    for (uint32_t i = 0; i < count && i < 64; ++i) {
        total += walk(value[i], depth - 1);
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    seedDrawsFromInput(data, size);
    Zuq::Value root = Zuq::Value::Parse(std::string(reinterpret_cast<const char*>(data), size));
    walk(root, 6);

    Tolvane::JSONMapData table;
    table.load(root);
    table.load(root); // appends
    table.getKeyValue("");
    table.getKeyValue(table.entries.empty() ? std::string("a") : table.entries.front());
    table.getRandomValue();

    Tolvane::PuppyDataMap looks;
    looks.load(root);
    looks.getPuppyData("Rocky");
    looks.getRandomPuppyData();

    Tolvane::PuppyData look;
    look.load(root);
    for (const char* list : {"breed_data", "breed"}) {
        Zuq::Value entries = root[list];
        for (uint32_t i = 0; i < entries.size() && i < 64; ++i) {
            Tolvane::PuppyData entry;
            entry.load(entries[i]);
        }
    }
    return 0;
}
