/*
 * Codes one part's LZ steps through a shared range encoder: a token (0 for a literal, else one per
 * match length) in a length model picked by the previous token, then either the byte in one of
 * four literal contexts or the distance minus one as low 2 bits, high bits from 10 up, and 8 mid
 * bits in a model per high value. CanLiteral or CanMatch should pass before Literal or Match codes
 * the step.
 */
#include "VarrowQuill1LzEncoder.h"

#include "VarrowQuill1Lz.h"
#include "VarrowQuill1RangeEncoder.h"

namespace varrow {

int32_t QuillTokenOfLength(uint32_t Length)
{
    // Lengths 2..61 map straight to tokens 1..60 (length 10 gives token 9).
    if (Length >= 2 && Length <= 61) return int32_t(Length - 1);
    for (uint32_t Token = 61; Token <= 64; ++Token)
        if (QuillMatchLength(Token) == Length) return int32_t(Token);
    return -1;
}

uint32_t QuillLengthSymbolLimit(const quill_part_header& Header, uint32_t Model)
{
    // Model 20 uses entry 1; model 64 shares entry 3 with models 48..63.
    return Header.LengthSymbolLimit[Model == 64 ? 3 : Model / 16];
}

void Quill1LzEncoder::Open(const quill_part_header& Header)
{
    L = Header.LiteralValueCount;
    S = Header.WindowSize;
    // S = 4096 gives LowCount 4, MidCount 256, HighCount 5.
    LowCount = S < 4 ? S + 1 : 4;
    MidCount = S < 1024 ? S / 4 + 1 : 256;
    HighCount = S / 1024 + 1;
    for (Quill1EncodeModel& M : LiteralModels) M.Open(L == 0 ? 0 : L - 1, Header.LiteralSymbolLimit);
    for (uint32_t i = 0; i < 65; ++i) LengthModels[i].Open(64, QuillLengthSymbolLimit(Header, i));
    MidModels.resize(HighCount);
    MidOpen.assign(HighCount, 0);
    LowModel.Open(LowCount - 1, LowCount);
    HighModel.Open(HighCount - 1, Header.HighDistanceSymbolLimit);
    PreviousToken = 0;
    PartPosition = 0;
}

void Quill1LzEncoder::Collect(quill_encode_stats& Stats) const
{
    for (const Quill1EncodeModel& M : LiteralModels) M.AddTo(Stats);
    for (const Quill1EncodeModel& M : LengthModels) M.AddTo(Stats);
    for (size_t i = 0; i < MidModels.size(); ++i)
        if (MidOpen[i]) MidModels[i].AddTo(Stats);
    LowModel.AddTo(Stats);
    HighModel.AddTo(Stats);
}

Quill1EncodeModel& Quill1LzEncoder::Mid(uint32_t High)
{
    if (!MidOpen[High]) {
        MidModels[High].Open(MidCount - 1, MidCount);
        MidOpen[High] = 1;
    }
    return MidModels[High];
}

uint32_t Quill1LzEncoder::MidBound() const
{
    const uint32_t M = Window();
    return M < 1024 ? (M >> 2) + 1 : 256;
}

bool Quill1LzEncoder::CanLiteral(uint8_t V, uint32_t SectionOffset)
{
    return LengthModels[PreviousToken].CanEncode(0, 65) && LiteralModels[SectionOffset & 3].CanEncode(V, L);
}

bool Quill1LzEncoder::CanMatch(uint32_t Length, uint32_t Distance)
{
    const int32_t T = QuillTokenOfLength(Length);
    const uint32_t M = Window();
    if (T < 0 || Distance == 0 || Distance > M) return false;
    if (!LengthModels[PreviousToken].CanEncode(uint32_t(T), 65)) return false;
    // Distance 5000: D 4999 splits into low 3, high 4 and mid 225 (4 * 1024 + 225 * 4 + 3).
    const uint32_t D = Distance - 1, High = D >> 10;
    if (!LowModel.CanEncode(D & 3, LowCount)) return false;
    if (!HighModel.CanEncode(High, (M >> 10) + 1)) return false;
    // Mid opens the model on demand, so a check alone makes it count in Collect.
    return Mid(High).CanEncode((D >> 2) & 255, MidBound());
}

void Quill1LzEncoder::Literal(uint8_t V, uint32_t SectionOffset)
{
    Token(0);
    if (LiteralModels[SectionOffset & 3].Encode(Coder, V)) Coder.EncodeValue(V, L);
    PartPosition += 1;
}

void Quill1LzEncoder::Match(uint32_t Length, uint32_t Distance)
{
    Token(uint32_t(QuillTokenOfLength(Length)));
    const uint32_t M = Window();
    const uint32_t D = Distance - 1, Low = D & 3, MidValue = (D >> 2) & 255, High = D >> 10;
    // Same order as the decoder: the mid model depends on High; a true Encode is an escape, so the
    // raw value follows.
    if (LowModel.Encode(Coder, Low)) Coder.EncodeValue(Low, LowCount);
    if (HighModel.Encode(Coder, High)) Coder.EncodeValue(High, (M >> 10) + 1);
    if (Mid(High).Encode(Coder, MidValue)) Coder.EncodeValue(MidValue, MidBound());
    PartPosition += Length;
}

void Quill1LzEncoder::Token(uint32_t T)
{
    if (LengthModels[PreviousToken].Encode(Coder, T)) Coder.EncodeValue(T, 65);
    PreviousToken = T;
}

} // namespace varrow
