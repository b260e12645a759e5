#ifndef SNORVEL_PUPPYDATA_H
#define SNORVEL_PUPPYDATA_H

#include "Progress/JSONData.h"

#include <string>
#include <vector>

namespace Tolvane {

// A puppy's look: the model files, textures, outfit and size a Puppy is dressed
// from.  Each field is named after the JSON key that fills it; an empty field
// leaves the Puppy's own default.
class PuppyData final : public JSONData {
public:
    PuppyData() = default;
    PuppyData(const PuppyData&) = default;
    PuppyData& operator=(const PuppyData&) = default;

    // Replaces each string field with its member's string form (missing: ""), in
    // the order name, body, breed, ears, tail, skin, eyes, hat, glasses, shirt,
    // size; then appends the elements of "anis".
    void load(const Zuq::Value& value) override;

    // For a look read from data: clears each file name that is not relative or has
    // a ".." segment, and a size other than "small", "med" or "large".
    void dropUnsafeNames();

    std::string name;
    std::string body;
    std::string breed;
    std::string ears;
    std::string tail;
    std::string skin;
    std::string eyes;
    std::string hat;
    std::string glasses;
    std::string shirt;
    std::string size; // "small", "med" or "large"
    std::vector<std::string> anis;
};

} // namespace Tolvane

#endif
