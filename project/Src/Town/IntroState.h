#ifndef SNORVEL_INTROSTATE_H
#define SNORVEL_INTROSTATE_H

#include <cstdint>

namespace Tolvane {

// A step of the town map's tour and suggestion machine: -1 none, steps 0-31.
enum INTRO_STATE : int32_t { INTRO_NONE = -1 };

} // namespace Tolvane

#endif
