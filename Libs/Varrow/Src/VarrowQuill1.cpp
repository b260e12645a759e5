// Quill1 section and chunk decoders.

#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFile.h"

#include "VarrowLog.h"

#include "VarrowQuill1Lz.h"
#include "VarrowQuillParts.h"
#include "VarrowQuill1RangeDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace varrow {

namespace {

constexpr uint32_t Padding = 4;
constexpr uint32_t HeaderBytes = 12;

uint32_t ReverseWord(uint32_t W)
{
  return (W >> 24) | ((W >> 8) & 0xFF00u) | ((W << 8) & 0xFF0000u) | (W << 24);
}

// Decodes PartCount parts whose headers open the stream, stopping part i at
// Stops[i]; Stops[PartCount - 1] bounds the output.
bool Quill1Run(bool IsByteReversed, int32_t StoredSize, void* Stored, uint32_t PartCount,
               const int32_t* Stops, void* Out)
{
  const uint32_t HeaderSize = HeaderBytes * PartCount;
  if (Stored == nullptr || StoredSize < int32_t(HeaderSize) || StoredSize > INT32_MAX - int32_t(Padding)) {
    return false;
  }
  for (uint32_t i = 0; i < PartCount; ++i) {
    if (Stops[i] < 0) {
      return false;
    }
  }
  const uint32_t Limit = uint32_t(Stops[PartCount - 1]);
  if (Limit > 0 && Out == nullptr) {
    return false;
  }

  // The spare bytes after the stream read as zero.
  uint8_t* Bytes = static_cast<uint8_t*>(Stored);
  std::memset(Bytes + StoredSize, 0, Padding);

  uint32_t Words[9];
  std::memcpy(Words, Bytes, HeaderSize);
  if (IsByteReversed) {
    for (uint32_t i = 0; i < 3 * PartCount; ++i) {
      Words[i] = ReverseWord(Words[i]);
    }
  }
  Quill1Lz::Header Headers[3];
  uint32_t StorageWords = 0;
  for (uint32_t i = 0; i < PartCount; ++i) {
    Headers[i] = Quill1Lz::ReadHeader(Words + 3 * i);
    if (!Quill1Lz::HeaderFits(Headers[i])) {
      return false;
    }
    StorageWords = std::max(StorageWords, Quill1Lz::StorageWords(Headers[i]));
  }

  Quill1RangeDecoder Decoder;
  Decoder.Start(Bytes + HeaderSize, Bytes + StoredSize + Padding);

  return QuillDecodeParts<Quill1Lz>("Quill1Decompress", Decoder, Headers, PartCount, StorageWords,
                                      Stops, Out, Limit);
}

} // namespace

bool Quill1Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                      int32_t Stop0, int32_t Stop1, int32_t Stop2, void* DecompressedBytes)
{
  const int32_t Stops[3] = {Stop0, Stop1, Stop2};
  return Quill1Run(FileIsByteReversed, CompressedBytesSize, CompressedBytes, 3, Stops, DecompressedBytes);
}

bool Quill1Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                      int32_t DecompressedSize, void* DecompressedBytes)
{
  const int32_t Stops[1] = {DecompressedSize};
  return Quill1Run(FileIsByteReversed, CompressedBytesSize, CompressedBytes, 1, Stops, DecompressedBytes);
}

} // namespace varrow
