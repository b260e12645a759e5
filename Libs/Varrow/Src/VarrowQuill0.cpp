// Quill0 section and chunk decoders.

#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFile.h"

#include "VarrowQuill0ArithDecoder.h"
#include "VarrowQuill0Lz.h"
#include "VarrowQuillParts.h"

namespace varrow {

namespace {

// In a byte-reversed file the whole stream is 32-bit words.
struct quill0_codec {
    using Lz = Quill0Lz;
    using Decoder = Quill0ArithDecoder;
    // Name and WholeStreamInWords travel with the Lz and Decoder types as the traits
    // QuillDecodeStream is instantiated with.
    static constexpr const char* Name = "Quill0Decompress";
    static constexpr bool WholeStreamInWords = true;
};

} // namespace

bool Quill0Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes, int32_t Stop0,
                      int32_t Stop1, int32_t Stop2, void* DecompressedBytes)
{
    // The three stop offsets are passed as a three-entry array, with the count 3 matching its
    // length; the result is whatever QuillDecodeStream returns.
    const int32_t Stops[3] = {Stop0, Stop1, Stop2};
    return QuillDecodeStream<quill0_codec>(FileIsByteReversed, CompressedBytesSize, CompressedBytes, 3, Stops,
                                           DecompressedBytes);
}

bool Quill0Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                      int32_t DecompressedSize, void* DecompressedBytes)
{
    // This single-stop form makes DecompressedSize the one stop offset, passed as a one-entry
    // array with count 1.
    const int32_t Stops[1] = {DecompressedSize};
    return QuillDecodeStream<quill0_codec>(FileIsByteReversed, CompressedBytesSize, CompressedBytes, 1, Stops,
                                           DecompressedBytes);
}

} // namespace varrow
