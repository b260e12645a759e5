#include "VarrowQuill1RangeEncoder.h"

namespace varrow {

namespace {
constexpr uint64_t WindowTop = 1ull << 31;
constexpr uint32_t RangeBottom = 0x800000;
} // namespace

Quill1RangeEncoder::Quill1RangeEncoder(std::vector<uint8_t>& Out) : Out(Out), Base(Out.size()) {}

// Same condition and points as the decoder: a byte moves into the window whenever the range is
// 2^23 or less.  The window's top byte leaves the low register; the first three shifts only move
// leading zeros.
void Quill1RangeEncoder::Renormalise()
{
    while (Range <= RangeBottom) {
        Low <<= 8;
        if (Renormalisations >= 3) Out.push_back(static_cast<uint8_t>(Low >> 31));
        Low &= WindowTop - 1;
        Range <<= 8;
        ++Renormalisations;
    }
}

// The interval never leaves [0, 2^window), so a carry always finds an earlier byte below 0xFF.
void Quill1RangeEncoder::AddLow(uint64_t Value)
{
    Low += Value;
    if (Low < WindowTop) return;
    Low -= WindowTop;
    size_t i = Out.size();
    while (i > Base && Out[i - 1] == 0xFF) Out[--i] = 0;
    if (i == Base) {
        Fail();
        return;
    }
    ++Out[i - 1];
}

void Quill1RangeEncoder::EncodeShift(uint32_t Start, uint32_t Size, uint32_t Shift)
{
    Renormalise();
    const uint32_t Total = 1u << Shift;
    const uint32_t Help = Range >> Shift;
    AddLow(uint64_t(Start) * Help);
    if (Start + Size < Total)
        Range = Help * Size;
    else
        Range -= Start * Help; // the top interval keeps the remainder
}

void Quill1RangeEncoder::EncodeValue(uint32_t V, uint32_t N)
{
    Renormalise();
    const uint32_t H = Range / N;
    AddLow(uint64_t(H) * V);
    Range = V + 1 < N ? H : Range - H * V;
}

void Quill1RangeEncoder::EncodeBitsValue(uint32_t V, uint32_t Shift, uint32_t N)
{
    Renormalise();
    const uint32_t H = Range >> Shift;
    AddLow(uint64_t(H) * V);
    Range = V + 1 < N ? H : Range - H * V;
}

// The window spans the bytes written so far plus four more (the last with one spare bit); the
// stream value is the interval's low end.
void Quill1RangeEncoder::Finish()
{
    const uint32_t Tail = static_cast<uint32_t>(Low << 1);
    for (uint32_t i = 0; i < 4; ++i)
        if (Renormalisations + i >= 3) Out.push_back(static_cast<uint8_t>(Tail >> (24 - 8 * i)));
}

} // namespace varrow
