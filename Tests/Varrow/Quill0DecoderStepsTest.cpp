// The Quill0 decoder renormalises in strides; it must land where the bit-by-bit steps land, on
// any registers and any stream, running out of words included.

#include "VarrowQuill0ArithDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace varrow;

namespace {

// The decoder one bit at a time: words read lowest bit first, zero bits past the end.
struct bit_by_bit {
    static constexpr uint32_t Mask = 0x7FFFFFFFu, Half = 0x40000000u, Quarter = 0x20000000u;
    const uint8_t* Next;
    const uint8_t* End;
    uint32_t Buffer = 0, Left = 0, Low = 0, High = Mask, Code = 0;
    bool Overrun = false;

    bit_by_bit(const uint8_t* Begin, const uint8_t* EndOfBytes) : Next(Begin), End(EndOfBytes)
    {
        for (int i = 0; i < 31; ++i) Code = (Code << 1) | Bit();
    }
    uint32_t Bit()
    {
        if (Left == 0) {
            if (End - Next < 4) {
                Overrun = true;
                Buffer = 0;
            } else {
                std::memcpy(&Buffer, Next, 4);
                Next += 4;
            }
            Left = 32;
        }
        const uint32_t B = Buffer & 1;
        Buffer >>= 1;
        --Left;
        return B;
    }
    void Narrow(uint32_t Start, uint32_t Size, uint32_t Total)
    {
        const uint64_t R = uint64_t(High) - Low + 1;
        const uint32_t OldLow = Low;
        High = uint32_t((OldLow + R * (uint64_t(Start) + Size) / Total - 1) & Mask);
        Low = uint32_t((OldLow + R * Start / Total) & Mask);
        while (((Low ^ High) & Half) == 0) {
            Low = (Low << 1) & Mask;
            High = ((High << 1) | 1) & Mask;
            Code = ((Code << 1) | Bit()) & Mask;
        }
        while ((Low & Quarter) != 0 && (High & Quarter) == 0) {
            Low = ((Low - Quarter) << 1) & Mask;
            High = (((High - Quarter) << 1) | 1) & Mask;
            Code = (((Code - Quarter) << 1) | Bit()) & Mask;
        }
    }
};

} // namespace

TEST(Quill0Decoder, StridesLandWhereBitByBitStepsLand)
{
    std::mt19937_64 Random(7);
    for (int Trial = 0; Trial < 2000; ++Trial) {
        std::vector<uint8_t> Bytes(4 * (1 + Random() % 40) + Random() % 4);
        for (uint8_t& B : Bytes) B = uint8_t(Random() % 4 == 0 ? 0 : Random());
        Quill0ArithDecoder D;
        D.Start(Bytes.data(), Bytes.data() + Bytes.size());
        bit_by_bit Ref(Bytes.data(), Bytes.data() + Bytes.size());
        for (int Step = 0; Step < 100; ++Step) {
            if (Random() % 8 == 0) {
                // Any registers, narrow or crossed ranges too.
                const uint32_t L = uint32_t(Random()) & bit_by_bit::Mask;
                const uint32_t H = Random() % 2 ? (L + uint32_t(Random() % 5)) & bit_by_bit::Mask
                                                : uint32_t(Random()) & bit_by_bit::Mask;
                D.Low = Ref.Low = L;
                D.High = Ref.High = H;
                D.Code = Ref.Code = uint32_t(Random()) & bit_by_bit::Mask;
            }
            const uint32_t Total = 1 + uint32_t(Random() % (Random() % 2 ? 0x4000 : 0x300000));
            const uint32_t Start = uint32_t(Random() % Total);
            const uint32_t Size = uint32_t(Random() % (Total - Start + 1));
            D.Narrow(Start, Size, Total);
            Ref.Narrow(Start, Size, Total);
            ASSERT_EQ(Ref.Low, D.Low) << Trial << " " << Step;
            ASSERT_EQ(Ref.High, D.High) << Trial << " " << Step;
            ASSERT_EQ(Ref.Code, D.Code) << Trial << " " << Step;
            ASSERT_EQ(Ref.Overrun, D.Failed()) << Trial << " " << Step;
        }
    }
}
