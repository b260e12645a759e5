// The section writer's streams decode to the bytes written, for any bytes and run split.
// Input: one flag byte (bit 0 Quill1 rather than Quill0, bit 1 byte-reversed, bit 2 chunk
// form), two 16-bit ends of the 32-bit and 16-bit runs (cut to the data), then the data.

#include "Varrow/VarrowCompress.h"
#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFileLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 5 || Size > (1u << 16) + 5) return -1;
    const int32_t Kind = (Data[0] & 1) ? varrow::Quill1Compression : varrow::Quill0Compression;
    const bool Reversed = (Data[0] & 2) != 0;
    const bool Chunk = (Data[0] & 4) != 0;
    const uint32_t Length = uint32_t(Size - 5);
    const uint32_t Stop0 = std::min<uint32_t>(uint32_t(Data[1] | (Data[2] << 8)), Length);
    const uint32_t Stop1 = std::min<uint32_t>(std::max<uint32_t>(uint32_t(Data[3] | (Data[4] << 8)), Stop0), Length);
    const uint8_t* Bytes = Data + 5;

    std::vector<uint8_t> Stream;
    const bool Encoded = Chunk ? varrow::CompressDataChunk(Kind, Reversed, Length, Bytes, Stream)
                               : varrow::CompressData(Kind, Reversed, Stop0, Stop1, Length, Bytes, Stream);
    if (!Encoded) __builtin_trap();
    Stream.resize(Stream.size() + size_t(varrow::GetCompressedBytesPaddingSize(Kind)));
    std::vector<uint8_t> Out(size_t(Length) + 1, 0xEE);
    const int32_t Stored = int32_t(Stream.size()) - varrow::GetCompressedBytesPaddingSize(Kind);
    const bool Decoded =
        Chunk ? varrow::DecompressDataChunk(Kind, Reversed, Stored, Stream.data(), int32_t(Length), Out.data())
              : varrow::DecompressData(Kind, Reversed, Stored, Stream.data(), int32_t(Stop0), int32_t(Stop1),
                                       int32_t(Length), Out.data());
    if (!Decoded || Out[Length] != 0xEE || (Length && std::memcmp(Out.data(), Bytes, Length) != 0)) __builtin_trap();
    return 0;
}
