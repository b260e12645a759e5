#pragma once
// LZ layer of Quill0 streams: one literal model, 65 length models chosen by
// the previous token, and distances in low and high parts.

#include "VarrowQuill0Model.h"

#include <cstdint>

namespace varrow {

class Quill0ArithDecoder;

class Quill0Lz {
public:
    // The fields of a 12-byte part header, as host-order words.
    struct Header {
        uint32_t LiteralValueCount;
        uint32_t WindowSize;
        uint32_t LiteralSymbolLimit;
        uint32_t HighDistanceSymbolLimit;
        uint32_t LengthSymbolLimit[4];
    };
    static Header ReadHeader(const uint32_t Words[3]);
    // False when the header asks for more than the decoder holds.
    static bool HeaderFits(const Header& H);
    // 16-bit words of model storage the header needs (HeaderFits first).  Reach (the output a
    // part can reach) is the Quill1 layer's; every Quill0 model is used at any size.
    static uint32_t StorageWords(const Header& H, uint32_t Reach = UINT32_MAX);

    void Open(const Header& H, uint16_t* Storage, uint32_t Reach = UINT32_MAX);

    // Decodes one token to Out + Position and advances Position.  Out[0, Limit)
    // is the output; a token that would reach outside it, or a stream that
    // runs out, gives false.
    bool DecodeToken(Quill0ArithDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Limit);
    // Decodes tokens while Position is below Stop, as DecodeToken one by one.
    bool DecodeUntil(Quill0ArithDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Stop, uint32_t Limit);

    Quill0Model Literal;
    Quill0Model Length[65];
    Quill0Model Low;
    Quill0Model High;
    uint32_t PreviousToken = 0;
    uint32_t PartPosition = 0;
    uint32_t L = 0;
    uint32_t S = 0;
    uint32_t LowCount = 0;

private:
    bool DecodeOne(Quill0ArithDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Limit);
};

} // namespace varrow
