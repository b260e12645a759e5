#pragma once
// Expansion of a model-file section's stored bytes: plain copies and the two
// entropy-coded LZ streams (Quill0 and Quill1).
//
// A compressed stream is read from a staging buffer that holds the stored
// bytes followed by GetCompressedBytesPaddingSize(kind) spare bytes; the
// decoders zero those spare bytes and may read into them, never further.
// The buffer is modified in place (padding zeroed; a byte-reversed Quill0
// block is reversed word by word).  Every function returns false for a
// damaged stream and never reads or writes outside the given buffers.

#include <cstdint>

namespace varrow {

// Values of a section's compression field.
enum : int32_t {
    DecompressKindNone = 0,   // NoCompression
    DecompressKindQuill0 = 1, // Quill0Compression
    DecompressKindQuill1 = 2, // Quill1Compression
};

// Expands a section stream into ExpandedSize bytes at DecompressedBytes.
// The three stops end the 32-bit, 16-bit and 8-bit runs of the section.
bool DecompressData(int32_t Format, bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                    int32_t Stop0, int32_t Stop1, int32_t Stop2, void* DecompressedBytes);

// Expands a one-part chunk stream into DecompressedBytesSize bytes.
bool DecompressDataChunk(int32_t Format, bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                         int32_t DecompressedBytesSize, void* DecompressedBytes);

// Spare bytes the staging buffer needs after the stored bytes: 4 for the two
// compressed kinds, 0 otherwise.
int32_t GetCompressedBytesPaddingSize(int32_t Format);

int32_t GetQuill0DecompressBufferPaddingSize();
int32_t GetQuill1DecompressBufferPaddingSize();
int32_t GetQuill1CompressBufferPaddingSize();

// Section forms (three stops) and chunk forms (one output size).
bool Quill0Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes, int32_t Stop0,
                      int32_t Stop1, int32_t Stop2, void* DecompressedBytes);
bool Quill0Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                      int32_t DecompressedSize, void* DecompressedBytes);
bool Quill1Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes, int32_t Stop0,
                      int32_t Stop1, int32_t Stop2, void* DecompressedBytes);
bool Quill1Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                      int32_t DecompressedSize, void* DecompressedBytes);

} // namespace varrow
