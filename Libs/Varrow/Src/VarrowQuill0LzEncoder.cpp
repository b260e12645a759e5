/*
 * Encodes the Quill0 LZ layer, using the same models as the decoder and updating them at the same
 * steps. Each token goes through the length model picked by the previous token, literals go
 * through the literal model, and match distances are split into a low 2-bit part and a high part.
 * CanLiteral or CanMatch must allow a symbol before Literal or Match codes it, because a refused
 * symbol marks the coder failed. When a model reports a new value, the value is then coded as a
 * uniform value over its bound.
 */
#include "VarrowQuill0LzEncoder.h"

#include <algorithm>

#include "VarrowQuill0ArithEncoder.h"
#include "VarrowQuill1LzEncoder.h"

namespace varrow {

void Quill0LzEncoder::Open(const quill_part_header& Header)
{
    L = Header.LiteralValueCount;
    S = Header.WindowSize;
    LowCount = S < 4 ? S : 4;
    LiteralModel.Open(Header.LiteralSymbolLimit, std::max<uint32_t>(L, 1));
    for (uint32_t i = 0; i < 65; ++i) LengthModels[i].Open(QuillLengthSymbolLimit(Header, i), 65);
    LowModel.Open(LowCount, std::max<uint32_t>(LowCount, 1));
    // The high model's value range is (S >> 2) + 1, capped at 0x10000, the most a 16-bit symbol
    // slot can hold.
    HighModel.Open(Header.HighDistanceSymbolLimit, std::min<uint32_t>((S >> 2) + 1, 0x10000));
    PreviousToken = 0;
    PartPosition = 0;
}

void Quill0LzEncoder::Collect(quill_encode_stats& Stats) const
{
    LiteralModel.AddTo(Stats);
    for (const Quill0EncodeModel& M : LengthModels) M.AddTo(Stats);
    LowModel.AddTo(Stats);
    HighModel.AddTo(Stats);
}

bool Quill0LzEncoder::CanLiteral(uint8_t V, uint32_t)
{
    return LengthModels[PreviousToken].CanEncode(0, 65) && LiteralModel.CanEncode(V, L);
}

bool Quill0LzEncoder::CanMatch(uint32_t Length, uint32_t Distance)
{
    const int32_t T = QuillTokenOfLength(Length);
    const uint32_t M = Window();
    // Length must map to a token, and Distance must lie between 1 and Window().
    if (T < 0 || Distance == 0 || Distance > M) return false;
    if (!LengthModels[PreviousToken].CanEncode(uint32_t(T), 65)) return false;
    const uint32_t D = Distance - 1;
    return LowModel.CanEncode(D & 3, LowCount) && HighModel.CanEncode(D >> 2, (M >> 2) + 1);
}

void Quill0LzEncoder::Literal(uint8_t V, uint32_t)
{
    Token(0);
    if (LiteralModel.Encode(Coder, V)) Coder.EncodeValue(V, L);
    PartPosition += 1;
}

void Quill0LzEncoder::Match(uint32_t Length, uint32_t Distance)
{
    Token(uint32_t(QuillTokenOfLength(Length)));
    const uint32_t M = Window();
    // Distance - 1 is split as in the decoder; for example, distance 10 gives D 9, Low 1 and High
    // 2.
    const uint32_t D = Distance - 1, Low = D & 3, High = D >> 2;
    if (LowModel.Encode(Coder, Low)) Coder.EncodeValue(Low, LowCount);
    if (HighModel.Encode(Coder, High)) Coder.EncodeValue(High, (M >> 2) + 1);
    PartPosition += Length;
}

void Quill0LzEncoder::Token(uint32_t T)
{
    // The token is coded against the model of the previous token before PreviousToken is updated,
    // matching the decoder's order.
    if (LengthModels[PreviousToken].Encode(Coder, T)) Coder.EncodeValue(T, 65);
    PreviousToken = T;
}

} // namespace varrow
