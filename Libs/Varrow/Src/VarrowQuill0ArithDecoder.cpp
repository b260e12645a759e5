/*
 * Decodes a Quill0 arithmetic stream bit by bit using 31-bit Low, High and Code registers. Start
 * fills Code with the first 31 stream bits. Each symbol then takes two steps: Target finds where
 * Code falls among Total equal parts of [Low, High], and Narrow shrinks the interval to the chosen
 * part and shifts in new bits. GetValue pairs the two steps to give a uniform value. Reading past
 * End sets Overrun and supplies zero bits, so decoding still yields results but the stream counts
 * as failed.
 */
#include "VarrowQuill0ArithDecoder.h"

#include <cstring>

namespace varrow {

namespace {
constexpr uint32_t Mask = 0x7FFFFFFFu;
constexpr uint32_t Half = 0x40000000u;
constexpr uint32_t Quarter = 0x20000000u;
} // namespace

void Quill0ArithDecoder::LoadWord()
{
    // With fewer than four bytes left, the overrun is marked and a zero word is supplied instead
    // of reading past End.
    if (End - Next < 4) {
        Overrun = true;
        BitBuffer = 0;
    } else {
        std::memcpy(&BitBuffer, Next, 4);
        Next += 4;
    }
    BitsLeft = 32;
}

void Quill0ArithDecoder::Start(const uint8_t* Begin, const uint8_t* EndOfBytes)
{
    Next = Begin;
    End = EndOfBytes;
    Overrun = false;
    BitsLeft = 0;
    Code = 0;
    for (int i = 0; i < 31; ++i) {
        Code = (Code << 1) | NextBit();
    }
    Low = 0;
    High = Mask;
}

bool Quill0ArithDecoder::Target(uint32_t Total, uint32_t& Result)
{
    if (Total == 0 || Code < Low || Code > High) {
        return false;
    }
    const uint64_t R = uint64_t(High) - Low + 1;
    // Example: Low 0, High 99 (R 100), Code 49 and Total 4 give (50 x 4 - 1) / 100 = 1, so the
    // target is part 1.
    const uint64_t T = ((uint64_t(Code) - Low + 1) * Total - 1) / R;
    if (T >= Total) {
        return false;
    }
    Result = uint32_t(T);
    return true;
}

void Quill0ArithDecoder::Narrow(uint32_t Start, uint32_t Size, uint32_t Total)
{
    const uint64_t R = uint64_t(High) - Low + 1;
    const uint32_t OldLow = Low;
    High = uint32_t((OldLow + R * (uint64_t(Start) + Size) / Total - 1) & Mask);
    Low = uint32_t((OldLow + R * Start / Total) & Mask);

    // When the top bits agree, that bit is settled, so Low, High and Code shift left together and
    // one new stream bit enters Code.
    while (((Low ^ High) & Half) == 0) {
        Low = (Low << 1) & Mask;
        High = ((High << 1) | 1) & Mask;
        Code = ((Code << 1) | NextBit()) & Mask;
    }
    // Low 01... with High 10... straddles the middle: subtracting Quarter and doubling widens the
    // interval around it.
    while ((Low & Quarter) != 0 && (High & Quarter) == 0) {
        Low = ((Low - Quarter) << 1) & Mask;
        High = (((High - Quarter) << 1) | 1) & Mask;
        Code = (((Code - Quarter) << 1) | NextBit()) & Mask;
    }
}

uint32_t Quill0ArithDecoder::GetValue(uint32_t N)
{
    uint32_t T = 0;
    if (N == 0 || !Target(N, T)) {
        Overrun = true;
        return 0;
    }
    Narrow(T, 1, N);
    return T;
}

} // namespace varrow
