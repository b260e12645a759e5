// Quill0 section and chunk decoders.

#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFile.h"

#include "VarrowQuill0ArithDecoder.h"
#include "VarrowQuill0Lz.h"
#include "VarrowQuillParts.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace varrow {

namespace {

constexpr uint32_t Padding = 4;
constexpr uint32_t HeaderBytes = 12;

void ReverseWords(uint8_t* Bytes, uint32_t WordCount)
{
  for (uint32_t i = 0; i < WordCount; ++i) {
    uint8_t* W = Bytes + 4 * i;
    std::swap(W[0], W[3]);
    std::swap(W[1], W[2]);
  }
}

// Decodes PartCount parts whose headers open the stream, stopping part i at
// Stops[i]; Stops[PartCount - 1] bounds the output.
bool Quill0Run(bool IsByteReversed, int32_t StoredSize, void* Stored, uint32_t PartCount,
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

  uint8_t* Bytes = static_cast<uint8_t*>(Stored);
  if (IsByteReversed) {
    ReverseWords(Bytes, uint32_t(StoredSize) / 4);
  }
  // The spare bytes after the stream read as zero.
  std::memset(Bytes + StoredSize, 0, Padding);

  uint32_t Words[9];
  std::memcpy(Words, Bytes, HeaderSize);
  Quill0Lz::Header Headers[3];
  uint32_t StorageWords = 0;
  for (uint32_t i = 0; i < PartCount; ++i) {
    Headers[i] = Quill0Lz::ReadHeader(Words + 3 * i);
    if (!Quill0Lz::HeaderFits(Headers[i])) {
      return false;
    }
    StorageWords = std::max(StorageWords, Quill0Lz::StorageWords(Headers[i]));
  }

  Quill0ArithDecoder Decoder;
  Decoder.Start(Bytes + HeaderSize, Bytes + StoredSize + Padding);

  return QuillDecodeParts<Quill0Lz>("Quill0Decompress", Decoder, Headers, PartCount, StorageWords,
                                      Stops, Out, Limit);
}

} // namespace

bool Quill0Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                      int32_t Stop0, int32_t Stop1, int32_t Stop2, void* DecompressedBytes)
{
  const int32_t Stops[3] = {Stop0, Stop1, Stop2};
  return Quill0Run(FileIsByteReversed, CompressedBytesSize, CompressedBytes, 3, Stops, DecompressedBytes);
}

bool Quill0Decompress(bool FileIsByteReversed, int32_t CompressedBytesSize, void* CompressedBytes,
                      int32_t DecompressedSize, void* DecompressedBytes)
{
  const int32_t Stops[1] = {DecompressedSize};
  return Quill0Run(FileIsByteReversed, CompressedBytesSize, CompressedBytes, 1, Stops, DecompressedBytes);
}

} // namespace varrow
