#pragma once
// LZ layer of Quill1 streams: literals in four contexts, 65 length models
// chosen by the previous token, and distances in low, mid and high parts.

#include "VarrowQuill1Model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace varrow {

class Quill1RangeDecoder;

class Quill1Lz {
public:
    // The fields of a 12-byte part header, as host-order words.
    struct Header {
        uint32_t LiteralValueCount;
        uint32_t WindowSize;
        uint32_t LiteralSymbolLimit;
        uint32_t HighDistanceSymbolLimit; // already plus one
        uint32_t LengthSymbolLimit[4];
    };
    static Header ReadHeader(const uint32_t Words[3]);
    // False when the header asks for more than the decoder holds.
    static bool HeaderFits(const Header& H);
    // 16-bit words of model storage the header needs (HeaderFits first); with Reach, for a part
    // whose tokens start below Reach bytes of output.
    static uint32_t StorageWords(const Header& H, uint32_t Reach = UINT32_MAX);

    // Opens on StorageWords(H, Reach) words.  Distances are below the part's output so far, so
    // a part reaching Reach bytes uses only the mid-distance models below (Reach >> 10) + 1;
    // only those are opened.
    void Open(const Header& H, uint16_t* Storage, uint32_t Reach = UINT32_MAX);

    // Decodes one token to Out + Position and advances Position.  Out[0, Limit)
    // is the output; a token that would reach outside it, or a stream that
    // runs out, gives false.
    bool DecodeToken(Quill1RangeDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Limit);
    // Decodes one token as DecodeToken does, adapting the models, but writes nothing; Count is the
    // number of bytes the token stands for.  Literal contexts follow the part position.
    bool DecodeTokenSizeOnly(Quill1RangeDecoder& Decoder, uint32_t& Count);
    // Decodes tokens while Position is below Stop, as DecodeToken one by one.
    bool DecodeUntil(Quill1RangeDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Stop, uint32_t Limit);

    Quill1Model Literal[4];
    Quill1Model Length[65];
    Quill1Model Low;
    Quill1Model High;
    Quill1Model Mid[256];
    // The high-distance model's wide lookup.
    uint16_t HighLookup[Quill1Model::WideLookupWords];
    uint32_t PreviousToken = 0;
    uint32_t PartPosition = 0;
    uint32_t L = 0;
    uint32_t S = 0;
    uint32_t LowCount = 0;
    uint32_t MidCount = 0;
    uint32_t HighCount = 0;
    uint32_t MidOpen = 0; // Mid models opened

private:
    const uint16_t* MidTables = nullptr; // Mid[0]'s table; the others follow at equal strides
    bool DecodeOne(Quill1RangeDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Limit);
};

// Decodes tokens with Step(Decoder, Position) while Position is below Stop, the decoder's registers
// in a local copy for the whole loop.  Step is the LZ layer's one-token decode.
template <class DecoderType, class StepType>
__attribute__((always_inline)) inline bool QuillDecodeTokens(DecoderType& Decoder, uint32_t& Position, uint32_t Stop,
                                                             StepType&& Step)
{
    DecoderType Local = Decoder;
    uint32_t At = Position;
    bool Ok = true;
    while (At < Stop) {
        if (!Step(Local, At)) {
            Ok = false;
            break;
        }
    }
    Decoder = Local;
    Position = At;
    return Ok;
}

// Length of a match token (1 to 64).
inline uint32_t QuillMatchLength(uint32_t Token)
{
    static constexpr uint32_t LongLengths[4] = {128, 192, 256, 512};
    return Token <= 60 ? Token + 1 : LongLengths[Token - 61];
}

// Copies Count bytes from Distance back to Out + Position, oldest first, and
// advances Position; false when the match would reach before Out or past
// Out + Limit.  Inline for the token loops.
__attribute__((always_inline)) inline bool QuillCopyMatch(uint8_t* Out, uint32_t& Position, uint64_t Distance,
                                                          uint32_t Count, uint32_t Limit)
{
    if (Distance > Position || Count > Limit - std::min(Position, Limit)) {
        return false;
    }
    uint8_t* Dest = Out + Position;
    const uint8_t* Source = Dest - Distance;
    if (Distance >= 8 && Count <= 16 && Limit - Position >= 16) {
        // Short matches, the commonest: two word copies, each reading only bytes already
        // written; the bytes past the match are rewritten by the tokens after it.
        uint64_t Word;
        std::memcpy(&Word, Source, 8);
        std::memcpy(Dest, &Word, 8);
        std::memcpy(&Word, Source + 8, 8);
        std::memcpy(Dest + 8, &Word, 8);
    } else if (Distance >= Count) {
        std::memcpy(Dest, Source, Count);
    } else if (Distance >= 8) {
        // Overlapping, but each 8-byte step reads only bytes already written.
        uint32_t i = 0;
        for (; i + 8 <= Count; i += 8) {
            std::memcpy(Dest + i, Source + i, 8);
        }
        for (; i < Count; ++i) {
            Dest[i] = Source[i];
        }
    } else {
        for (uint32_t i = 0; i < Count; ++i) {
            Dest[i] = Source[i];
        }
    }
    Position += Count;
    return true;
}

} // namespace varrow
