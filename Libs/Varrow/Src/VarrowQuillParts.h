// Decodes the parts of one compressed stream with an LZ layer of either kind.
#pragma once

#include "Varrow/VarrowFile.h"

#include "VarrowLog.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace varrow {

// One block holds the LZ layer and the model storage the largest part needs.
// Parts end at Stops[i]; nothing is written at or past Limit.
template <class LzType, class DecoderType>
bool QuillDecodeParts(const char* Name, DecoderType& Decoder, const typename LzType::Header* Headers,
                      uint32_t PartCount, uint32_t StorageWords, const int32_t* Stops, void* Out,
                      uint32_t Limit)
{
  const size_t BlockSize = sizeof(LzType) + size_t(StorageWords) * sizeof(uint16_t);
  void* Block = VarrowAllocate(4, BlockSize);
  if (Block == nullptr) {
    Log(ErrorLogMessage, "%s unable to alloc %d bytes", Name, int(BlockSize));
    return false;
  }
  LzType* Lz = new (Block) LzType;
  uint16_t* Storage = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(Block) + sizeof(LzType));

  uint8_t* Output = static_cast<uint8_t*>(Out);
  uint32_t Produced = 0;
  bool Ok = true;
  for (uint32_t i = 0; i < PartCount && Ok; ++i) {
    Lz->Open(Headers[i], Storage);
    const uint32_t Stop = uint32_t(Stops[i]);
    while (Produced < Stop) {
      if (!Lz->DecodeToken(Decoder, Output, Produced, Limit)) {
        Ok = false;
        break;
      }
    }
  }
  Lz->~LzType();
  VarrowDeallocate(Block);
  return Ok;
}

} // namespace varrow
