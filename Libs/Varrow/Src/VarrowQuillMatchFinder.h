#pragma once
// Greedy LZ match finder of the section writer: hash chains over 3-byte prefixes.

#include <cstdint>
#include <memory>
#include <vector>

#include "Varrow/VarrowCompress.h"

namespace varrow {

class QuillMatchFinder {
public:
    QuillMatchFinder(const uint8_t* Data, uint32_t Size);
    ~QuillMatchFinder();
    QuillMatchFinder(const QuillMatchFinder&) = delete;
    QuillMatchFinder& operator=(const QuillMatchFinder&) = delete;

    // Makes the bytes at Position findable by later positions.
    void Insert(uint32_t Position);
    // Longest match of at least 3 bytes at Position within MaxDistance bytes back, at most
    // MaxLength long; Length 0 when there is none.
    quill_token Find(uint32_t Position, uint32_t MaxDistance, uint32_t MaxLength) const;

    // The chain heads, kept by each thread between finders: an entry below a finder's Base is
    // empty to it, so a finder starts without clearing the table.
    struct heads {
        std::vector<uint32_t> Entries;
        uint32_t NextBase = 0;
        bool InUse = false;
    };

private:
    uint32_t Hash(uint32_t Position) const;

    const uint8_t* Data;
    uint32_t Size;
    heads* Heads;                     // the thread's, or Own while another finder holds them
    std::unique_ptr<heads> Own;
    uint32_t* Head;
    uint32_t Base;                    // Head holds Base + position
    std::unique_ptr<uint32_t[]> Previous; // written by Insert before any read
};

} // namespace varrow
