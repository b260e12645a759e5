#ifndef SNORVEL_FIXEDPOINT_H
#define SNORVEL_FIXEDPOINT_H

// Fixed-point values as the game's tables give them: whole numbers, and raw 16.16
// words written as unsigned hexadecimal.

#include <Tolvane/Mathematics/Vector3.h>

#include <tFixed.h>

#include <cstdint>

namespace Tolvane {

inline Vector3<tFixed> at(int x, int y, int z)
{
    return Vector3<tFixed>(tFixed(x), tFixed(y), tFixed(z));
}

inline tFixed raw(uint32_t value)
{
    return tFixed::fromRaw(static_cast<int32_t>(value));
}

inline Vector3<tFixed> rawVector(uint32_t x, uint32_t y, uint32_t z)
{
    return Vector3<tFixed>(raw(x), raw(y), raw(z));
}

} // namespace Tolvane

#endif
