/*
 * Decodes uniform values from a byte stream: the first byte gives Code its top 7 bits and holds
 * its last bit for the next renormalisation.
 */
#include "VarrowQuill1RangeDecoder.h"

namespace varrow {

void Quill1RangeDecoder::Start(const uint8_t* Begin, const uint8_t* EndOfBytes)
{
    First = Next = Begin;
    End = EndOfBytes;
    Overrun = false;
    const uint32_t B0 = NextByte();
    Code = B0 >> 1;
    HeldBit = B0 & 1;
    Range = 128;
    Help = 0;
}

uint32_t Quill1RangeDecoder::GetValue(uint32_t N)
{
    Renormalise();
    const uint32_t H = Range / N;
    uint32_t V = Code / H;
    if (V > N - 1) {
        V = N - 1;
    }
    Code -= H * V;
    // The top value keeps the remainder: Range 1000, N 3 gives steps of 333, 333 and 334.
    Range = (V + 1 < N) ? H : Range - H * V;
    return V;
}

uint32_t Quill1RangeDecoder::GetBitsValue(uint32_t Shift, uint32_t N)
{
    Renormalise();
    const uint32_t H = Range >> Shift;
    // One fair bit (the only use) needs no division.
    uint32_t V = N == 2 ? uint32_t(Code >= H) : Code / H;
    if (V > N - 1) {
        V = N - 1;
    }
    Code -= H * V;
    Range = (V + 1 < N) ? H : Range - H * V;
    return V;
}

} // namespace varrow
