#pragma once
// Greedy LZ match finder of the section writer: hash chains over 3-byte prefixes.

#include <cstdint>
#include <vector>

#include "Varrow/VarrowCompress.h"

namespace varrow {

class QuillMatchFinder {
public:
    QuillMatchFinder(const uint8_t* Data, uint32_t Size);

    // Makes the bytes at Position findable by later positions.
    void Insert(uint32_t Position);
    // Longest match of at least 3 bytes at Position within MaxDistance bytes back, at most
    // MaxLength long; Length 0 when there is none.
    quill_token Find(uint32_t Position, uint32_t MaxDistance, uint32_t MaxLength) const;

private:
    uint32_t Hash(uint32_t Position) const;

    const uint8_t* Data;
    uint32_t Size;
    std::vector<uint32_t> Head;
    std::vector<uint32_t> Previous;
};

} // namespace varrow
