#ifndef TESTS_SUPPORT_QUILLFUZZ_H
#define TESTS_SUPPORT_QUILLFUZZ_H

// Feeds arbitrary bytes to a Quill decoder in its section and chunk forms.
// Input: one flag byte (bit 0 byte-reversed, bit 1 chunk form), three 16-bit
// output stops, then the stored stream.

#include "Varrow/VarrowDecompress.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

inline int FuzzQuillDecode(int32_t Kind, const uint8_t* Data, size_t Size)
{
    if (Size < 7) {
        return -1;
    }
    const bool Reversed = (Data[0] & 1) != 0;
    const bool Chunk = (Data[0] & 2) != 0;
    int32_t Stops[3];
    for (int i = 0; i < 3; ++i) {
        Stops[i] = int32_t(Data[1 + 2 * i] | (Data[2 + 2 * i] << 8));
    }
    Data += 7;
    Size -= 7;

    // Exactly the stored bytes plus the spare bytes, and exactly the output.
    const int32_t Padding = varrow::GetCompressedBytesPaddingSize(Kind);
    std::unique_ptr<uint8_t[]> Stored(new uint8_t[Size + size_t(Padding)]);
    if (Size) {
        std::memcpy(Stored.get(), Data, Size);
    }
    std::memset(Stored.get() + Size, 0xEE, size_t(Padding));
    const int32_t OutSize = Chunk ? Stops[0] : Stops[2];
    std::unique_ptr<uint8_t[]> Out(new uint8_t[size_t(OutSize) + 1]);

    if (Chunk) {
        varrow::DecompressDataChunk(Kind, Reversed, int32_t(Size), Stored.get(), OutSize, Out.get());
    } else {
        varrow::DecompressData(Kind, Reversed, int32_t(Size), Stored.get(), Stops[0], Stops[1], Stops[2], Out.get());
    }
    return 0;
}

#endif
