#ifndef SNORVEL_BREEDDOWNLOAD_H
#define SNORVEL_BREEDDOWNLOAD_H

#include "Progress/MicroDownload.h"
#include "Puppy/PuppyData.h"

#include <string>

namespace Tolvane {

// A downloaded breed: its look and the sprite that stands for it in the pickers.
class BreedDownload : public MicroDownload {
public:
    // The look and the icon names start empty.
    explicit BreedDownload(const std::string& folder);

    PuppyData look;
    std::string iconMetadata; // the icon's sprite-sheet scene
    std::string iconFile;     // the icon's sprite name
};

} // namespace Tolvane

#endif
