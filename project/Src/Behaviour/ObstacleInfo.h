#ifndef SNORVEL_OBSTACLEINFO_H
#define SNORVEL_OBSTACLEINFO_H

#include <Tolvane/Mathematics/Vector2.h>

#include <tFixed.h>

#include <string>

namespace Tolvane {

// A named circular obstacle of the puppy manager.
struct ObstacleInfo {
    std::string name;
    Vector2<tFixed> centre;
    tFixed radius;
};

} // namespace Tolvane

#endif
