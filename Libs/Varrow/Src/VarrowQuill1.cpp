// Quill1 section and chunk decoders.

#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFile.h"

#include "VarrowQuill1Lz.h"
#include "VarrowQuill1RangeDecoder.h"
#include "VarrowQuillParts.h"

namespace varrow {

namespace {

// In a byte-reversed file the range decoder reads bytes; only the part headers are words.
struct quill1_codec {
    using Lz = Quill1Lz;
    using Decoder = Quill1RangeDecoder;
    // The name handed to QuillDecodeStream along with the other codec settings.
    static constexpr const char* Name = "Quill1Decompress";
    static constexpr bool WholeStreamInWords = false;
};

} // namespace

// Decodes a stream whose output is split at three stop positions, given in order; the stops go to
// the shared stream decoder as an array with its count.
bool Quill1Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes, int32_t Stop0,
                      int32_t Stop1, int32_t Stop2, void* DecompressedBytes)
{
    // The array is local to this call, so QuillDecodeStream sees it only for the call's length.
    const int32_t Stops[3] = {Stop0, Stop1, Stop2};
    return QuillDecodeStream<quill1_codec>(FileIsByteReversed, CompressedBytesSize, CompressedBytes, 3, Stops,
                                           DecompressedBytes);
}

// The single-stop form: the whole output of DecompressedSize bytes is one stop.
bool Quill1Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                      int32_t DecompressedSize, void* DecompressedBytes)
{
    const int32_t Stops[1] = {DecompressedSize};
    return QuillDecodeStream<quill1_codec>(FileIsByteReversed, CompressedBytesSize, CompressedBytes, 1, Stops,
                                           DecompressedBytes);
}

} // namespace varrow
