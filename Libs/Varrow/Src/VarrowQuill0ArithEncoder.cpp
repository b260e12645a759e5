#include "VarrowQuill0ArithEncoder.h"

namespace varrow {

namespace {
constexpr uint32_t Mask31 = 0x7FFFFFFF;
constexpr uint32_t Half = 0x40000000;
constexpr uint32_t Quarter = 0x20000000;
} // namespace

void Quill0ArithEncoder::PutBit(uint32_t Bit)
{
    Current |= Bit << (BitsOut & 31);
    ++BitsOut;
    if ((BitsOut & 31) == 0) {
        Written.push_back(Current);
        Current = 0;
    }
}

void Quill0ArithEncoder::Encode(uint32_t Start, uint32_t Size, uint32_t Total)
{
    const uint64_t R = uint64_t(High) - Low + 1;
    const uint32_t OldLow = Low;
    High = OldLow + static_cast<uint32_t>(R * (Start + Size) / Total) - 1;
    Low = OldLow + static_cast<uint32_t>(R * Start / Total);

    // Top bits agree: that bit is settled, followed by the opposite of every underflow step still
    // pending.
    while (((Low ^ High) & Half) == 0) {
        const uint32_t Bit = (Low >> 30) & 1;
        PutBit(Bit);
        for (; Pending > 0; --Pending) PutBit(Bit ^ 1);
        Low = (Low << 1) & Mask31;
        High = ((High << 1) | 1) & Mask31;
        ++Shifts;
    }
    // Straddling the middle in [1/4, 3/4): widen around it and remember.
    while ((Low & Quarter) && !(High & Quarter)) {
        ++Pending;
        Low = ((Low - Quarter) << 1) & Mask31;
        High = (((High - Quarter) << 1) | 1) & Mask31;
        ++Shifts;
    }
}

// Two more bits pick a quarter inside the final interval; any bits may follow.  The decoder holds
// 31 bits ahead of its shifts, so the stream is padded with zero bits to cover them and then to
// a whole word.
void Quill0ArithEncoder::Finish()
{
    ++Pending;
    const uint32_t Bit = Low < Quarter ? 0 : 1;
    PutBit(Bit);
    for (; Pending > 0; --Pending) PutBit(Bit ^ 1);
    while (BitsOut < Shifts + 31) PutBit(0);
    while (BitsOut & 31) PutBit(0);
}

} // namespace varrow
