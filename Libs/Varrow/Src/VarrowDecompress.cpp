#include "Varrow/VarrowDecompress.h"

namespace varrow {

// Placeholder until the decoders land: every compressed stream is refused.

bool DecompressData(int32_t, bool, int32_t, void*, int32_t, int32_t, int32_t, void*) { return false; }
bool DecompressDataChunk(int32_t, bool, int32_t, void*, int32_t, void*) { return false; }

int32_t GetCompressedBytesPaddingSize(int32_t Format)
{
  return (Format == DecompressKindQuill0 || Format == DecompressKindQuill1) ? 4 : 0;
}

int32_t GetQuill0DecompressBufferPaddingSize() { return 4; }
int32_t GetQuill1DecompressBufferPaddingSize() { return 4; }
int32_t GetQuill1CompressBufferPaddingSize() { return 8; }

bool Quill0Decompress(bool, int32_t, void*, int32_t, int32_t, int32_t, void*) { return false; }
bool Quill0Decompress(bool, int32_t, void*, int32_t, void*) { return false; }
bool Quill1Decompress(bool, int32_t, void*, int32_t, int32_t, int32_t, void*) { return false; }
bool Quill1Decompress(bool, int32_t, void*, int32_t, void*) { return false; }

} // namespace varrow
