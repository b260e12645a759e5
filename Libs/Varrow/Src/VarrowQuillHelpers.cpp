/*
 * Decoder helpers the section decoders do not use: range-decoder steps, two of which flag a zero
 * divisor as an overrun, a token decode that advances the Quill1 LZ models and part position
 * without writing bytes, header builders and open functions for both LZ versions, and byte sizes
 * for allocating an LZ decoder or a model with its storage. The size functions return 0 when a
 * header does not fit, so 0 marks failure.
 */
#include "VarrowQuillHelpers.h"

#include "VarrowQuill0Model.h"
#include "VarrowQuill1Model.h"

#include <algorithm>

namespace varrow {

// ---- Quill1 range decoder: operations no section decoder uses

uint32_t Quill1RangeDecoder::Get(uint32_t Total)
{
    Renormalise();
    // A zero total or a range too small to split would divide by zero; both mark the stream failed
    // and yield 0.
    if (Total == 0) {
        Overrun = true;
        return 0;
    }
    Help = Range / Total;
    if (Help == 0) {
        Overrun = true;
        return 0;
    }
    const uint32_t Result = Code / Help;
    return Result < Total ? Result : Total - 1;
}

uint32_t Quill1RangeDecoder::GetBitsValueRaw(uint32_t Shift)
{
    Renormalise();
    const uint32_t H = Shift < 32 ? Range >> Shift : 0;
    if (H == 0) {
        Overrun = true;
        return 0;
    }
    // Every quotient gets the same step H with no remainder interval; the result is not clamped.
    Range = H;
    const uint32_t Result = Code / H;
    Code = Code % H;
    return Result;
}

uint32_t Quill1RangeDecoder::GetBit()
{
    Renormalise();
    const uint32_t H = Range >> 1;
    // Below half gives 0; the upper part keeps the odd remainder, Range - H.
    if (Code < H) {
        Range = H;
        return 0;
    }
    Range -= H;
    Code -= H;
    return 1;
}

// ---- Quill1 LZ layer

bool Quill1Lz::DecodeTokenSizeOnly(Quill1RangeDecoder& Decoder, uint32_t& Count)
{
    Count = 0;
    uint32_t Token = 0;
    // Token 0 is a literal; tokens 1..64 are match lengths, so anything above fails.
    if (!Length[PreviousToken].Decode(Decoder, 65, Token) || Token > 64) {
        return false;
    }
    PreviousToken = Token;
    if (Token == 0) {
        uint32_t Value = 0;
        // The literal context is the part position's low two bits.
        if (!Literal[PartPosition & 3].Decode(Decoder, L, Value) || Decoder.Failed()) {
            return false;
        }
        PartPosition += 1;
        Count = 1;
        return true;
    }
    const uint32_t Bytes = QuillMatchLength(Token);
    const uint32_t M = std::min(S, PartPosition);
    uint32_t LowPart = 0;
    uint32_t HighPart = 0;
    uint32_t MidPart = 0;
    // Low, high, mid in the encoder's order; the mid model is picked by HighPart, which must name
    // one of the first MidOpen models.
    if (!Low.Decode(Decoder, LowCount, LowPart) || !High.Decode<true>(Decoder, (M >> 10) + 1, HighPart, HighLookup) ||
        HighPart >= MidOpen || !Mid[HighPart].Decode(Decoder, M < 1024 ? (M >> 2) + 1 : 256, MidPart) ||
        Decoder.Failed()) {
        return false;
    }
    // A match reaching before the part's start is damage, as in the writing decode.
    if (uint64_t(HighPart) * 1024 + MidPart * 4 + LowPart + 1 > PartPosition) {
        return false;
    }
    PartPosition += Bytes;
    Count = Bytes;
    return true;
}

Quill1Lz::Header Quill1HeaderForParameters(uint32_t LiteralValueLimit, uint32_t LiteralSymbolLimit, uint32_t WindowSize)
{
    Quill1Lz::Header H;
    // Takes a value limit, so the count is one more; Quill0 takes the count itself.
    H.LiteralValueCount = LiteralValueLimit + 1;
    H.WindowSize = WindowSize;
    H.LiteralSymbolLimit = LiteralSymbolLimit;
    // WindowSize 4096 gives 5, the encoder's HighCount for that window; Quill0 uses WindowSize / 4
    // + 1.
    H.HighDistanceSymbolLimit = WindowSize / 1024 + 1;
    for (uint32_t& Limit : H.LengthSymbolLimit) {
        // Every length model may hold all 65 tokens.
        Limit = 65;
    }
    return H;
}

bool LZ_decompress_open(Quill1Lz& Lz, uint32_t LiteralValueLimit, uint32_t LiteralSymbolLimit, uint32_t WindowSize,
                        uint16_t* Storage)
{
    const Quill1Lz::Header H = Quill1HeaderForParameters(LiteralValueLimit, LiteralSymbolLimit, WindowSize);
    // Fails without touching Lz when storage is missing or the header does not fit.
    if (!Storage || !Quill1Lz::HeaderFits(H)) {
        return false;
    }
    Lz.Open(H, Storage);
    return true;
}

namespace {
template <class LzType>
uint32_t AllocSize(const typename LzType::Header& H)
{
    if (!LzType::HeaderFits(H)) {
        return 0;
    }
    // The object itself plus its 16-bit storage words.
    return uint32_t(sizeof(LzType)) + LzType::StorageWords(H) * uint32_t(sizeof(uint16_t));
}
} // namespace

uint32_t LZ_decompress_alloc_size(uint32_t LiteralValueLimit, uint32_t LiteralSymbolLimit, uint32_t WindowSize)
{
    return AllocSize<Quill1Lz>(Quill1HeaderForParameters(LiteralValueLimit, LiteralSymbolLimit, WindowSize));
}

uint32_t LZ_decompress_alloc_size_from_header(const uint32_t Words[3])
{
    return Words ? AllocSize<Quill1Lz>(Quill1Lz::ReadHeader(Words)) : 0;
}

uint32_t LZ_decompress_sizeonly(Quill1Lz& Lz, Quill1RangeDecoder& Decoder)
{
    uint32_t Count = 0;
    // 0 for a failed decode; a literal counts 1.
    return Lz.DecodeTokenSizeOnly(Decoder, Count) ? Count : 0;
}

// ---- Quill0

Quill0Lz::Header Quill0HeaderForParameters(uint32_t LiteralValueCount, uint32_t LiteralSymbolLimit, uint32_t WindowSize)
{
    Quill0Lz::Header H;
    H.LiteralValueCount = LiteralValueCount;
    H.WindowSize = WindowSize;
    H.LiteralSymbolLimit = LiteralSymbolLimit;
    H.HighDistanceSymbolLimit = WindowSize / 4 + 1;
    for (uint32_t& Limit : H.LengthSymbolLimit) {
        Limit = 65;
    }
    return H;
}

bool Quill0LZ_decompress_open(Quill0Lz& Lz, uint32_t LiteralValueCount, uint32_t LiteralSymbolLimit,
                              uint32_t WindowSize, uint16_t* Storage)
{
    const Quill0Lz::Header H = Quill0HeaderForParameters(LiteralValueCount, LiteralSymbolLimit, WindowSize);
    if (!Storage || !Quill0Lz::HeaderFits(H)) {
        return false;
    }
    Lz.Open(H, Storage);
    return true;
}

uint32_t Quill0LZ_decompress_alloc_size(uint32_t LiteralValueCount, uint32_t LiteralSymbolLimit, uint32_t WindowSize)
{
    return AllocSize<Quill0Lz>(Quill0HeaderForParameters(LiteralValueCount, LiteralSymbolLimit, WindowSize));
}

uint32_t Quill0LZ_decompress_alloc_size_from_header(const uint32_t Words[3])
{
    return Words ? AllocSize<Quill0Lz>(Quill0Lz::ReadHeader(Words)) : 0;
}

// ---- Models and the range decoder

uint32_t Arith_decompress_alloc_size(uint32_t SymbolLimit)
{
    // Symbol limit 256 gives 788 words (2 * 257 + 256 + 2 + 16), 1576 bytes after the model.
    return uint32_t(sizeof(Quill1Model)) + Quill1Model::StorageWords(SymbolLimit) * uint32_t(sizeof(uint16_t));
}

uint32_t Arith_estimated_compressed_size()
{
    return 0;
}

uint32_t ArithBitsGet(Quill1RangeDecoder& Decoder, uint32_t Total)
{
    return Decoder.Get(Total);
}
uint32_t ArithBitsGetBitsValueRaw(Quill1RangeDecoder& Decoder, uint32_t Shift)
{
    return Decoder.GetBitsValueRaw(Shift);
}
uint32_t ArithBitsGetBit(Quill1RangeDecoder& Decoder)
{
    return Decoder.GetBit();
}
const uint8_t* ArithBitsStartPtr(const Quill1RangeDecoder& Decoder)
{
    return Decoder.StartPtr();
}
uint32_t ArithBitsSize(const Quill1RangeDecoder& Decoder)
{
    // In bits, always a multiple of 8.
    return Decoder.SizeBits();
}
uint32_t ArithBitsSizeBytes(const Quill1RangeDecoder& Decoder)
{
    return Decoder.SizeBytes();
}

} // namespace varrow
