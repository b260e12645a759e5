/*
 * Routes a stored section to its decoder by compression kind, and reports the padding each kind
 * needs around its buffers. Both entry points use the same dispatch. The no-compression kind is
 * copied through CopyPlain, the two Quill kinds go to their own decoders, and any other kind is
 * logged and fails. DecompressData passes three stop offsets, while DecompressDataChunk passes one
 * expected output size.
 */
#include "Varrow/VarrowDecompress.h"

#include "VarrowLog.h"

#include <cstring>

namespace varrow {

namespace {

// Fails for a negative size, for stored data shorter than the requested output, and for null
// buffers when bytes must move. A zero size succeeds without touching either pointer.
bool CopyPlain(int32_t StoredSize, const void* Stored, int32_t Size, void* Out)
{
    // A plain section holds its bytes as they are; never read past what is stored.
    if (Size < 0 || StoredSize < Size || (Size > 0 && (Stored == nullptr || Out == nullptr))) {
        return false;
    }
    if (Size > 0) {
        std::memcpy(Out, Stored, size_t(Size));
    }
    return true;
}

} // namespace

bool DecompressData(int32_t Format, bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                    int32_t Stop0, int32_t Stop1, int32_t Stop2, void* DecompressedBytes)
{
    switch (Format) {
    case DecompressKindNone:
        // Plain data uses only Stop2, as the number of bytes to copy; Stop0 and Stop1 matter only
        // to the Quill decoders.
        return CopyPlain(CompressedBytesSize, CompressedBytes, Stop2, DecompressedBytes);
    case DecompressKindQuill0:
        return Quill0Decompress(FileIsByteReversed, CompressedBytesSize, CompressedBytes, Stop0, Stop1, Stop2,
                                DecompressedBytes);
    case DecompressKindQuill1:
        return Quill1Decompress(FileIsByteReversed, CompressedBytesSize, CompressedBytes, Stop0, Stop1, Stop2,
                                DecompressedBytes);
    default:
        Log(ErrorLogMessage, "Unrecognized compression type %d", int(Format));
        return false;
    }
}

bool DecompressDataChunk(int32_t Format, bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                         int32_t DecompressedBytesSize, void* DecompressedBytes)
{
    switch (Format) {
    case DecompressKindNone:
        return CopyPlain(CompressedBytesSize, CompressedBytes, DecompressedBytesSize, DecompressedBytes);
    case DecompressKindQuill0:
        return Quill0Decompress(FileIsByteReversed, CompressedBytesSize, CompressedBytes, DecompressedBytesSize,
                                DecompressedBytes);
    case DecompressKindQuill1:
        return Quill1Decompress(FileIsByteReversed, CompressedBytesSize, CompressedBytes, DecompressedBytesSize,
                                DecompressedBytes);
    default:
        Log(ErrorLogMessage, "Unrecognized compression type %d", int(Format));
        return false;
    }
}

int32_t GetCompressedBytesPaddingSize(int32_t Format)
{
    // Only the two Quill kinds ask for 4 bytes of padding on the compressed input; plain data
    // needs none.
    return (Format == DecompressKindQuill0 || Format == DecompressKindQuill1) ? 4 : 0;
}

int32_t GetQuill0DecompressBufferPaddingSize()
{
    return 4;
}
int32_t GetQuill1DecompressBufferPaddingSize()
{
    return 4;
}
int32_t GetQuill1CompressBufferPaddingSize()
{
    return 8;
}

} // namespace varrow
