/*
 * Decodes the LZ tokens of Quill1 parts. The three-word part header is unpacked and checked
 * against fixed limits. Then all the models are carved from one storage block in a fixed order:
 * four literal models, 65 length models, the opened mid models, low and high. StorageWords and
 * Open must walk that order alike. Each token is a length symbol, from the model chosen by the
 * previous token. Symbol 0 is a literal, taken from one of four models by the output position's
 * low two bits. Any other symbol is a match, whose distance is built from a low part (units), a
 * mid part (fours) and a high part (1024s).
 */
#include "VarrowQuill1Lz.h"

#include "VarrowQuill1RangeDecoder.h"
#include "VarrowQuillWideLoops.h"

#include <algorithm>
#include <cstring>

namespace varrow {

namespace {
// These are the header limits HeaderFits enforces, and they bound the storage a header can ask
// for.
constexpr uint32_t MaxLiteralSymbols = 256;
constexpr uint32_t MaxLengthSymbols = 65;
constexpr uint32_t MaxWindowSize = 0x3FFFF;
constexpr uint32_t MaxHighDistanceSymbols = 256;

// The low part of a distance takes at most 4 values; for example, a window S of 2 gives 3.
uint32_t LowCountOf(uint32_t S)
{
    return S < 4 ? S + 1 : 4;
}
// The mid part counts fours below 1024, up to 256 values; for example, S = 100 gives 26.
uint32_t MidCountOf(uint32_t S)
{
    return S < 1024 ? S / 4 + 1 : 256;
}
// The high part counts 1024s; for example, S = 0x3FFFF gives 256, the MaxHighDistanceSymbols
// limit.
uint32_t HighCountOf(uint32_t S)
{
    return S / 1024 + 1;
}
// Length models share a symbol limit in groups of 16 tokens, and token 64 joins group 3.
uint32_t LengthGroup(uint32_t Model)
{
    return Model < 64 ? Model / 16 : 3;
}
// One mid model is needed per high part a distance can reach. For example, S = 0x3FFFF and Reach
// 3000 give min(256, 2 + 1) = 3.
uint32_t MidOpenOf(uint32_t S, uint32_t Reach)
{
    return std::min(HighCountOf(S), (Reach >> 10) + 1);
}
} // namespace

Quill1Lz::Header Quill1Lz::ReadHeader(const uint32_t Words[3])
{
    Header H;
    // Word 0 holds the literal value count in its low 9 bits and the window size above them.
    H.LiteralValueCount = Words[0] & 0x1FF;
    H.WindowSize = Words[0] >> 9;
    H.LiteralSymbolLimit = Words[1] & 0x1FF;
    // The high-distance limit is stored less one, from bit 19 up.
    H.HighDistanceSymbolLimit = (Words[1] >> 19) + 1;
    // Word 2 holds one byte per length group, with group 0 in the top byte.
    H.LengthSymbolLimit[0] = (Words[2] >> 24) & 0xFF;
    H.LengthSymbolLimit[1] = (Words[2] >> 16) & 0xFF;
    H.LengthSymbolLimit[2] = (Words[2] >> 8) & 0xFF;
    H.LengthSymbolLimit[3] = Words[2] & 0xFF;
    return H;
}

bool Quill1Lz::HeaderFits(const Header& H)
{
    if (H.LiteralSymbolLimit > MaxLiteralSymbols || H.WindowSize > MaxWindowSize ||
        H.HighDistanceSymbolLimit > MaxHighDistanceSymbols) {
        return false;
    }
    for (uint32_t Limit : H.LengthSymbolLimit) {
        if (Limit > MaxLengthSymbols) {
            return false;
        }
    }
    return true;
}

uint32_t Quill1Lz::StorageWords(const Header& H, uint32_t Reach)
{
    // The sizes are added in the same order Open carves Storage in.
    uint32_t Words = 4 * Quill1Model::StorageWords(H.LiteralSymbolLimit);
    for (uint32_t m = 0; m < 65; ++m) {
        Words += Quill1Model::StorageWords(H.LengthSymbolLimit[LengthGroup(m)]);
    }
    const uint32_t S = H.WindowSize;
    // Only MidOpen mid models take storage.
    Words += MidOpenOf(S, Reach) * Quill1Model::StorageWords(MidCountOf(S));
    Words += Quill1Model::StorageWords(LowCountOf(S));
    Words += Quill1Model::StorageWords(H.HighDistanceSymbolLimit);
    return Words;
}

void Quill1Lz::Open(const Header& H, uint16_t* Storage, uint32_t Reach)
{
    PreviousToken = 0;
    PartPosition = 0;
    L = H.LiteralValueCount;
    S = H.WindowSize;
    LowCount = LowCountOf(S);
    MidCount = MidCountOf(S);
    HighCount = HighCountOf(S);
    MidOpen = MidOpenOf(S, Reach);

    for (Quill1Model& M : Literal) {
        // Literal values run from 0 to L - 1.
        M.Open(int32_t(L) - 1, H.LiteralSymbolLimit, Storage);
        Storage += Quill1Model::StorageWords(H.LiteralSymbolLimit);
    }
    for (uint32_t m = 0; m < 65; ++m) {
        const uint32_t N = H.LengthSymbolLimit[LengthGroup(m)];
        // Length symbols are the tokens 0 to 64.
        Length[m].Open(64, N, Storage);
        Storage += Quill1Model::StorageWords(N);
    }
    // MidTables points at Mid[0]'s table inside its storage, and each later mid table lies one
    // StorageWords(MidCount) stride further on; DecodeOne uses this to prefetch.
    MidTables = Storage + Quill1Model::CumOffset(MidCount);
    for (uint32_t i = 0; i < MidOpen; ++i) {
        Mid[i].Open(int32_t(MidCount) - 1, MidCount, Storage);
        Storage += Quill1Model::StorageWords(MidCount);
    }
    Low.Open(int32_t(LowCount) - 1, LowCount, Storage);
    Storage += Quill1Model::StorageWords(LowCount);
    High.Open(int32_t(HighCount) - 1, H.HighDistanceSymbolLimit, Storage);
    // The high model's wide lookup is kept in HighLookup, outside Storage.
    Quill1Model::OpenWideLookup(HighLookup);
}

__attribute__((always_inline)) inline bool Quill1Lz::DecodeOne(Quill1RangeDecoder& Decoder, uint8_t* Out,
                                                               uint32_t& Position, uint32_t Limit)
{
    uint32_t Token = 0;
    // The model is chosen by the previous token, and a token above 64 fails because it could not
    // index Length.
    if (!Length[PreviousToken].Decode(Decoder, 65, Token) || Token > 64) {
        return false;
    }
    PreviousToken = Token;

    if (Token == 0) {
        uint32_t Value = 0;
        // Position >= Limit rejects a literal past the end of the output.
        if (!Literal[Position & 3].Decode(Decoder, L, Value) || Decoder.Failed() || Position >= Limit) {
            return false;
        }
        Out[Position++] = uint8_t(Value);
        PartPosition += 1;
        return true;
    }

    // For example, token 5 is 6 bytes long and token 61 is 128.
    const uint32_t Count = QuillMatchLength(Token);
    // A distance is bounded by the window and by this part's output so far; the bounds passed
    // below follow M.
    const uint32_t M = std::min(S, PartPosition);
    uint32_t LowPart = 0;
    uint32_t HighPart = 0;
    uint32_t MidPart = 0;
    // A high part with no opened mid model fails.
    if (!Low.Decode(Decoder, LowCount, LowPart) || !High.Decode<true>(Decoder, (M >> 10) + 1, HighPart, HighLookup) ||
        HighPart >= MidOpen) {
        return false;
    }
    // One of many mid-distance models, likely out of the nearest cache: its fields and table are
    // asked for together, not one after the other.
    Mid[HighPart].Prefetch(MidTables + size_t(HighPart) * Quill1Model::StorageWords(MidCount), MidCount);
    // For example, M = 100 gives a mid bound of 26, and M of 1024 or more gives all 256.
    if (!Mid[HighPart].Decode(Decoder, M < 1024 ? (M >> 2) + 1 : 256, MidPart) || Decoder.Failed()) {
        return false;
    }
    // For example, high 2, mid 5 and low 3 give 2048 + 20 + 3 + 1 = 2072, so every distance is at
    // least 1.
    const uint32_t Distance = HighPart * 1024 + MidPart * 4 + LowPart + 1;
    if (!QuillCopyMatch(Out, Position, Distance, Count, Limit)) {
        return false;
    }
    // PartPosition counts only this part's bytes, so the next match's M stays within them.
    PartPosition += Count;
    return true;
}

bool Quill1Lz::DecodeToken(Quill1RangeDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Limit)
{
    return DecodeOne(Decoder, Out, Position, Limit);
}

bool Quill1Lz::DecodeUntil(Quill1RangeDecoder& Decoder, uint8_t* Out, uint32_t& Position, uint32_t Stop, uint32_t Limit)
{
    // QuillDecodeTokens keeps the decoder in a local copy for the whole run and writes it back at
    // the end, on failure too.
    const auto Loop = [&]() __attribute__((always_inline))
    {
        return QuillDecodeTokens(
            Decoder, Position, Stop, [&](Quill1RangeDecoder & Local, uint32_t & At) __attribute__((always_inline)) {
                return DecodeOne(Local, Out, At, Limit);
            });
    };
    return QuillWideLoops() ? QuillRunWide(Loop) : Loop();
}

} // namespace varrow
