/*
 * Fills a look from a JSON object and, for looks read from data, clears the file names and size
 * that fail the checks. load is meant to run first, then dropUnsafeNames.
 */
#include "Puppy/PuppyData.h"

#include <Tolvane/Scene/VarrowHelper.h>

namespace Tolvane {

void PuppyData::load(const Zuq::Value& value)
{
    name = value["name"].asString();
    body = value["body"].asString();
    breed = value["breed"].asString();
    ears = value["ears"].asString();
    tail = value["tail"].asString();
    skin = value["skin"].asString();
    eyes = value["eyes"].asString();
    hat = value["hat"].asString();
    glasses = value["glasses"].asString();
    shirt = value["shirt"].asString();
    size = value["size"].asString();
    // anis is not cleared here, so loading twice into one look keeps the earlier entries.
    Zuq::Value list = value["anis"];
    const uint32_t count = list.isArray() ? list.size() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        anis.push_back(list[i].asString());
    }
}

void PuppyData::dropUnsafeNames()
{
    // name and breed are not checked.
    for (std::string* field : {&body, &ears, &tail, &skin, &eyes, &hat, &glasses, &shirt}) {
        if (!field->empty() && !varrow_helper::isSafeDataName(*field)) {
            field->clear();
        }
    }
    if (size != "small" && size != "med" && size != "large") {
        size.clear();
    }
}

} // namespace Tolvane
