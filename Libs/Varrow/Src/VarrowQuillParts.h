// The driver both section decoders share: checks and opens a compressed stream, then decodes
// its parts with the codec's LZ layer and entropy decoder.
#pragma once

#include "Varrow/VarrowFile.h"

#include "VarrowLog.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace varrow {

// Whether the LZ layer decodes a run of tokens itself (DecodeUntil).
template <class LzType, class DecoderType, class = void>
struct QuillDecodesUntil : std::false_type {};
template <class LzType, class DecoderType>
struct QuillDecodesUntil<LzType, DecoderType,
                         std::void_t<decltype(std::declval<LzType&>().DecodeUntil(
                             std::declval<DecoderType&>(), std::declval<uint8_t*>(), std::declval<uint32_t&>(),
                             uint32_t(0), uint32_t(0)))>> : std::true_type {};

// One block holds the LZ layer and the model storage the largest part needs (StorageWords, for
// parts reaching Limit bytes).
// Parts end at Stops[i]; nothing is written at or past Limit.
template <class LzType, class DecoderType>
bool QuillDecodeParts(const char* Name, DecoderType& Decoder, const typename LzType::Header* Headers,
                      uint32_t PartCount, uint32_t StorageWords, const int32_t* Stops, void* Out, uint32_t Limit)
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
        Lz->Open(Headers[i], Storage, Limit);
        const uint32_t Stop = uint32_t(Stops[i]);
        if constexpr (QuillDecodesUntil<LzType, DecoderType>::value) {
            Ok = Lz->DecodeUntil(Decoder, Output, Produced, Stop, Limit);
        } else {
            while (Produced < Stop) {
                if (!Lz->DecodeToken(Decoder, Output, Produced, Limit)) {
                    Ok = false;
                    break;
                }
            }
        }
    }
    Lz->~LzType();
    VarrowDeallocate(Block);
    return Ok;
}

// Decodes PartCount (1 or 3) parts whose 12-byte headers open the stream, stopping part i at
// Stops[i]; Stops[PartCount - 1] bounds the output.  The stream needs 4 spare bytes after
// StoredSize, which read as zero.  Codec names the LZ layer (Lz), the entropy decoder
// (Decoder), the name used in messages (Name), and whether a byte-reversed file's whole stream
// is read as reversed 32-bit words (WholeStreamInWords) or only its headers are.
template <class Codec>
bool QuillDecodeStream(bool IsByteReversed, int32_t StoredSize, void* Stored, uint32_t PartCount, const int32_t* Stops,
                       void* Out)
{
    constexpr uint32_t Padding = 4;
    constexpr uint32_t HeaderBytes = 12;
    using Lz = typename Codec::Lz;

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
    if (IsByteReversed && Codec::WholeStreamInWords) {
        for (uint32_t i = 0; i < uint32_t(StoredSize) / 4; ++i) {
            uint8_t* W = Bytes + 4 * i;
            std::swap(W[0], W[3]);
            std::swap(W[1], W[2]);
        }
    }
    std::memset(Bytes + StoredSize, 0, Padding);

    uint32_t Words[9];
    std::memcpy(Words, Bytes, HeaderSize);
    if (IsByteReversed && !Codec::WholeStreamInWords) {
        for (uint32_t i = 0; i < 3 * PartCount; ++i) {
            const uint32_t W = Words[i];
            Words[i] = (W >> 24) | ((W >> 8) & 0xFF00u) | ((W << 8) & 0xFF0000u) | (W << 24);
        }
    }
    typename Lz::Header Headers[3];
    uint32_t StorageWords = 0;
    for (uint32_t i = 0; i < PartCount; ++i) {
        Headers[i] = Lz::ReadHeader(Words + 3 * i);
        if (!Lz::HeaderFits(Headers[i])) {
            return false;
        }
        StorageWords = std::max(StorageWords, Lz::StorageWords(Headers[i], Limit));
    }

    typename Codec::Decoder Decoder;
    Decoder.Start(Bytes + HeaderSize, Bytes + StoredSize + Padding);
    return QuillDecodeParts<Lz>(Codec::Name, Decoder, Headers, PartCount, StorageWords, Stops, Out, Limit);
}

} // namespace varrow
