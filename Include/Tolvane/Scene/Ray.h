#ifndef TOLVANE_RAY_H
#define TOLVANE_RAY_H

#include <Tolvane/Mathematics/Vector3.h>

#include <cstdint>

namespace Tolvane {

// A picking ray: a world-space origin and direction, and the touched pixel as a
// screen point (x from the left, y up from the bottom: 240 minus the touch row).
// The screen point is read only when hasScreenPoint is set.
template <class T>
class Ray {
public:
    Vector3<T> origin;
    Vector3<T> direction;
    int32_t screenX = 0;
    int32_t screenY = 0;
    bool hasScreenPoint = false;
};

} // namespace Tolvane

#endif
