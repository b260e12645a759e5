/*
 * Decodes the LZ layer of a Quill0 part. ReadHeader unpacks three header words into model limits,
 * HeaderFits checks them against the decoder's maxima, and StorageWords sums the 16-bit storage
 * the models need. Open carves that one block into the literal, 65 length, low and high distance
 * models, in the same order and with the same limits as StorageWords. Each token starts as a
 * symbol from the length model chosen by the previous token: 0 means a literal, and 1 to 64 mean a
 * match whose distance comes from a low part and a high part.
 */
#include "VarrowQuill0Lz.h"

#include "VarrowQuill0ArithDecoder.h"
#include "VarrowQuill1Lz.h"
#include "VarrowQuillWideLoops.h"

#include <algorithm>

namespace varrow {

namespace {
constexpr uint32_t MaxLiteralSymbols = 256;
constexpr uint32_t MaxLengthSymbols = 65;
constexpr uint32_t MaxHighDistanceSymbols = 65535;

// Length models 0-15, 16-31, 32-47 and 48-63 each take one of the four header limits; model 64
// shares the last limit with 48-63.
uint32_t LengthGroup(uint32_t Model)
{
    return Model < 64 ? Model / 16 : 3;
}
} // namespace

Quill0Lz::Header Quill0Lz::ReadHeader(const uint32_t Words[3])
{
    Header H;
    // Word 0 splits into the literal value count (low 9 bits) and the window size (the rest). Word
    // 1 splits the same way into the two symbol limits. Word 2 holds one byte per length group,
    // with group 0 in the top byte.
    H.LiteralValueCount = Words[0] & 0x1FF;
    H.WindowSize = Words[0] >> 9;
    H.LiteralSymbolLimit = Words[1] & 0x1FF;
    H.HighDistanceSymbolLimit = Words[1] >> 9;
    H.LengthSymbolLimit[0] = (Words[2] >> 24) & 0xFF;
    H.LengthSymbolLimit[1] = (Words[2] >> 16) & 0xFF;
    H.LengthSymbolLimit[2] = (Words[2] >> 8) & 0xFF;
    H.LengthSymbolLimit[3] = Words[2] & 0xFF;
    return H;
}

bool Quill0Lz::HeaderFits(const Header& H)
{
    if (H.LiteralSymbolLimit > MaxLiteralSymbols || H.HighDistanceSymbolLimit > MaxHighDistanceSymbols) {
        return false;
    }
    for (uint32_t Limit : H.LengthSymbolLimit) {
        if (Limit > MaxLengthSymbols) {
            return false;
        }
    }
    return true;
}

uint32_t Quill0Lz::StorageWords(const Header& H, uint32_t)
{
    uint32_t Words = Quill0Model::StorageWords(H.LiteralSymbolLimit);
    for (uint32_t m = 0; m < 65; ++m) {
        Words += Quill0Model::StorageWords(H.LengthSymbolLimit[LengthGroup(m)]);
    }
    // The low-distance model has at most four symbols, and fewer when the window is smaller than
    // four.
    Words += Quill0Model::StorageWords(H.WindowSize < 4 ? H.WindowSize : 4);
    Words += Quill0Model::StorageWords(H.HighDistanceSymbolLimit);
    return Words;
}

void Quill0Lz::Open(const Header& H, uint16_t* Storage, uint32_t)
{
    PreviousToken = 0;
    PartPosition = 0;
    L = H.LiteralValueCount;
    S = H.WindowSize;
    LowCount = S < 4 ? S : 4;

    Literal.Open(H.LiteralSymbolLimit, Storage);
    Storage += Quill0Model::StorageWords(H.LiteralSymbolLimit);
    for (uint32_t m = 0; m < 65; ++m) {
        const uint32_t N = H.LengthSymbolLimit[LengthGroup(m)];
        Length[m].Open(N, Storage);
        Storage += Quill0Model::StorageWords(N);
    }
    Low.Open(LowCount, Storage);
    Storage += Quill0Model::StorageWords(LowCount);
    High.Open(H.HighDistanceSymbolLimit, Storage);
}

__attribute__((always_inline)) inline bool Quill0Lz::DecodeOne(Quill0ArithDecoder& Decoder, uint8_t* Out,
                                                               uint32_t& Position, uint32_t Limit)
{
    uint32_t Token = 0;
    // The previous token chooses the length model, and a symbol above 64 is refused.
    if (!Length[PreviousToken].Decode(Decoder, 65, Token) || Token > 64) {
        return false;
    }
    PreviousToken = Token;

    if (Token == 0) {
        uint32_t Value = 0;
        if (!Literal.Decode(Decoder, L, Value) || Decoder.Failed() || Position >= Limit) {
            return false;
        }
        Out[Position++] = uint8_t(Value);
        PartPosition += 1;
        return true;
    }

    const uint32_t Count = QuillMatchLength(Token);
    // M caps the distance at the window size and at what this part has output so far. HighPart is
    // then bounded by (M >> 2) + 1 values; for example, M 10 allows HighPart 0, 1 or 2.
    const uint32_t M = std::min(S, PartPosition);
    uint32_t LowPart = 0;
    uint32_t HighPart = 0;
    if (!Low.Decode(Decoder, LowCount, LowPart) || !High.Decode(Decoder, (M >> 2) + 1, HighPart) || Decoder.Failed()) {
        return false;
    }
    // Distance 1 is both parts zero; for example, HighPart 2 with LowPart 1 gives 2 x 4 + 1 + 1 =
    // 10.
    const uint64_t Distance = uint64_t(HighPart) * 4 + LowPart + 1;
    if (!QuillCopyMatch(Out, Position, Distance, Count, Limit)) {
        return false;
    }
    PartPosition += Count;
    return true;
}

bool Quill0Lz::DecodeToken(Quill0ArithDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Limit)
{
    return DecodeOne(Decoder, Out, Position, Limit);
}

bool Quill0Lz::DecodeUntil(Quill0ArithDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Stop, uint32_t Limit)
{
    const auto Loop = [&]() __attribute__((always_inline))
    {
        return QuillDecodeTokens(
            Decoder, Position, Stop, [&](Quill0ArithDecoder & Local, uint32_t & At) __attribute__((always_inline)) {
                return DecodeOne(Local, Out, At, Limit);
            });
    };
    // Both paths run the same token loop; QuillWideLoops only decides whether it runs inside
    // QuillRunWide.
    return QuillWideLoops() ? QuillRunWide(Loop) : Loop();
}

} // namespace varrow
