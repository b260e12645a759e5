// The Quill0 decoder renormalises in strides; it must land where the bit-by-bit steps land, on
// any registers holding Code and any stream, running out of words included.

#include "VarrowQuill0ArithDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace varrow;

namespace {

// The decoder one bit at a time: words read lowest bit first, zero bits past the end.
struct bit_by_bit {
    // Mask keeps every register to 31 bits; Half is bit 30 and Quarter is bit 29, the two bits the
    // scaling loops test.
    static constexpr uint32_t Mask = 0x7FFFFFFFu, Half = 0x40000000u, Quarter = 0x20000000u;
    const uint8_t* Next;
    const uint8_t* End;
    // High starts at Mask, so the first interval covers all of [0, 2^31 - 1].
    uint32_t Buffer = 0, Left = 0, Low = 0, High = Mask, Code = 0;
    // Overrun is set the first time a word is wanted with fewer than four bytes left, and it never
    // clears; the test compares it with D.Failed() after every step.
    bool Overrun = false;

    bit_by_bit(const uint8_t* Begin, const uint8_t* EndOfBytes) : Next(Begin), End(EndOfBytes)
    {
        // Primes Code with 31 bits, so the first bit read ends up as bit 30 of Code.
        for (int i = 0; i < 31; ++i) Code = (Code << 1) | Bit();
    }
    uint32_t Bit()
    {
        if (Left == 0) {
            // One to three stray bytes at the end are never read: they count as an overrun, like
            // an empty stream.
            if (End - Next < 4) {
                Overrun = true;
                Buffer = 0;
            } else {
                // memcpy loads the word without any alignment requirement on Next.
                std::memcpy(&Buffer, Next, 4);
                Next += 4;
            }
            // Left is set to 32 on an overrun as well, so 32 zero bits are handed out before the
            // next check.
            Left = 32;
        }
        const uint32_t B = Buffer & 1;
        Buffer >>= 1;
        --Left;
        return B;
    }
    void Narrow(uint32_t Start, uint32_t Size, uint32_t Total)
    {
        // R is 64-bit because it can be 2^31, and R times a Total as large as 0x300000 needs more
        // than 32 bits.
        const uint64_t R = uint64_t(High) - Low + 1;
        const uint32_t OldLow = Low;
        // High = Low + R*(Start+Size)/Total - 1 and Low = Low + R*Start/Total, both taken from the
        // old Low. With Low 0, R 2^31, Start 1, Size 1 and Total 4, this gives Low 0x20000000 and
        // High 0x3FFFFFFF.
        High = uint32_t((OldLow + R * (uint64_t(Start) + Size) / Total - 1) & Mask);
        Low = uint32_t((OldLow + R * Start / Total) & Mask);
        // Shifts out bit 30 while Low and High agree on it. In the example, 0x20000000 and
        // 0x3FFFFFFF become 0x40000000 and 0x7FFFFFFF, then 0 and 0x7FFFFFFF, which takes two
        // stream bits.
        while (((Low ^ High) & Half) == 0) {
            Low = (Low << 1) & Mask;
            High = ((High << 1) | 1) & Mask;
            Code = ((Code << 1) | Bit()) & Mask;
        }
        // Bit 30 differs here, so this is the straddle case: Low is at least Quarter and High is
        // below 3*Quarter. Removing Quarter and doubling re-centres the interval. Code - Quarter
        // cannot wrap while Low <= Code holds.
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
    // A fixed seed makes a failing Trial and Step reproducible.
    std::mt19937_64 Random(7);
    for (int Trial = 0; Trial < 2000; ++Trial) {
        // One to 40 whole words plus zero to three stray bytes, so many streams run out during the
        // 100 steps.
        std::vector<uint8_t> Bytes(4 * (1 + Random() % 40) + Random() % 4);
        for (uint8_t& B : Bytes) B = uint8_t(Random() % 4 == 0 ? 0 : Random());
        Quill0ArithDecoder D;
        D.Start(Bytes.data(), Bytes.data() + Bytes.size());
        bit_by_bit Ref(Bytes.data(), Bytes.data() + Bytes.size());
        for (int Step = 0; Step < 100; ++Step) {
            if (Random() % 8 == 0) {
                // Any registers with Low <= Code <= High, narrow ranges too.
                const uint32_t L = uint32_t(Random()) & bit_by_bit::Mask;
                // Span keeps H at or below Mask; half the time H is within 4 of L, to cover very
                // narrow intervals.
                const uint32_t Span = bit_by_bit::Mask - L;
                const uint32_t H = L + uint32_t(Random() % 2 ? Random() % (std::min<uint32_t>(Span, 4) + 1)
                                                             : Random() % (uint64_t(Span) + 1));
                const uint32_t C = L + uint32_t(Random() % (uint64_t(H - L) + 1));
                D.SetRegisters(L, H, C);
                Ref.Low = L;
                Ref.High = H;
                Ref.Code = C;
            }
            ASSERT_TRUE(D.HasTarget());
            // A range of Total that holds the target, as the decoder only narrows to one; the
            // target by the registers' definition.
            const uint32_t Total = 1 + uint32_t(Random() % (Random() % 2 ? 0x4000 : 0x300000));
            const uint64_t R = uint64_t(Ref.High) - Ref.Low + 1;
            // The largest value whose share starts at or below Code. With Low 0, High 99, Code 49
            // and Total 4: (50*4 - 1)/100 = 1, and share 1 covers 25 to 49.
            const uint32_t Target = uint32_t(((uint64_t(Ref.Code) - Ref.Low + 1) * Total - 1) / R);
            uint32_t Found = 0;
            ASSERT_TRUE(D.Target(Total, Found));
            ASSERT_EQ(Target, Found);
            const uint32_t Back = uint32_t(Random() % 2 ? Random() % 2 : Random() % (uint64_t(Target) + 1));
            const uint32_t Start = Target - std::min(Back, Target);
            // Start <= Target < Start + Size <= Total, because the random part is below Total -
            // Target.
            const uint32_t Size = Target - Start + 1 + uint32_t(Random() % (Total - Target));
            ASSERT_TRUE(D.TargetWithin(Total, Start, Size));
            // The ranges just below and just above the chosen one must both reject the target.
            if (Start > 0) {
                ASSERT_FALSE(D.TargetWithin(Total, 0, Start));
            }
            if (Start + Size < Total) {
                ASSERT_FALSE(D.TargetWithin(Total, Start + Size, Total - Start - Size));
            }
            // A model's total takes the reciprocal narrowing.
            if (Total < Quill0ArithDecoder::ModelTotalLimit && Random() % 2) {
                D.Narrow(Start, Size, Total, Quill0ArithDecoder::Reciprocal(Total));
            } else {
                D.Narrow(Start, Size, Total);
            }
            Ref.Narrow(Start, Size, Total);
            ASSERT_EQ(Ref.Low, D.Low()) << Trial << " " << Step;
            ASSERT_EQ(Ref.High, D.High()) << Trial << " " << Step;
            ASSERT_EQ(Ref.Code, D.Code()) << Trial << " " << Step;
            ASSERT_EQ(Ref.Overrun, D.Failed()) << Trial << " " << Step;
        }
    }
}
