#ifndef SNORVEL_CLOSETITEMDOWNLOAD_H
#define SNORVEL_CLOSETITEMDOWNLOAD_H

#include "Progress/MicroDownload.h"

#include <string>

namespace Tolvane {

// A downloaded shirt, hat or pair of glasses, as the closet offers it.  The strings
// are kept as the description gave them; the loaders that join them to a folder
// refuse unsafe ones.
class ClosetItemDownload : public MicroDownload {
public:
    ClosetItemDownload(const std::string& folder, const std::string& name, const std::string& metadata,
                       const std::string& storeIcon, const std::string& worldModel, const std::string& worldTexture,
                       const std::string& callout);

    std::string getName() const { return name; }
    std::string getMetaData() const { return metadata; }
    std::string getIcon() const { return storeIcon; }
    std::string getCallout() const { return callout; }
    std::string getTexture() const { return worldTexture; }
    std::string getModel() const { return worldModel; }

    std::string name;
    std::string metadata;     // the icon's sprite-sheet scene
    std::string storeIcon;    // the icon's sprite name
    std::string worldModel;   // model file of a hat or glasses, relative to the folder
    std::string worldTexture; // image of a shirt
    std::string callout;      // the spoken name
};

} // namespace Tolvane

#endif
