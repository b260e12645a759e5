#ifndef TESTS_FUZZ_FUZZDRAWS_H
#define TESTS_FUZZ_FUZZDRAWS_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Seeds rand(), the game's default source of random draws, from the input's bytes:
// an input makes the same draws whenever it runs, whatever ran before it, and
// different inputs still reach different draws.
inline void seedDrawsFromInput(const uint8_t* data, size_t size)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    std::srand(hash);
}

#endif
