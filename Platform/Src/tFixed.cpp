/*
 * Computes sqrt, sin and cos in double and converts back, with sqrt of a zero or negative value
 * giving a default tFixed.
 */
#include "tFixed.h"

#include <cmath>

tFixed sqrt(tFixed a)
{
    if (a.raw() <= 0) {
        return tFixed();
    }
    return tFixed::fromRaw(tFixed::fromDouble(std::sqrt(a.toDouble())));
}

tFixed sin(tFixed a)
{
    return tFixed::fromRaw(tFixed::fromDouble(std::sin(a.toDouble())));
}

tFixed cos(tFixed a)
{
    return tFixed::fromRaw(tFixed::fromDouble(std::cos(a.toDouble())));
}
