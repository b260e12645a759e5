#pragma once
// Bit-serial arithmetic decoder of Quill0 streams over 32-bit words.

#include "Varrow/VarrowQuillModelRules.h"

#include <cstdint>
#include <cstring>

namespace varrow {

class Quill0ArithDecoder {
public:
    // Starts on the word at Begin; bytes from End on are never read (a read
    // there marks the stream as failed and yields zero bits).
    void Start(const uint8_t* Begin, const uint8_t* End);

    // The target in [0, Total) for a symbol decoded against Total; false when
    // the registers do not give one.
    bool Target(uint32_t Total, uint32_t& Result);
    // Whether the registers give a target at all (Code within [Low, High]).
    bool HasTarget() const { return Offset < Range; }
    // Whether the target for Total (HasTarget) lies in [Start, Start + Size),
    // found by multiplying, not dividing.
    bool TargetWithin(uint32_t Total, uint32_t Start, uint32_t Size) const
    {
        // Target = (N - 1) / R with N = (Code - Low + 1) x Total, R the range:
        // Target >= Start exactly when N > Start x R, and below Start + Size
        // exactly when N <= (Start + Size) x R.
        const uint64_t R = Range;
        const uint64_t N = (uint64_t(Offset) + 1) * Total;
        return N - uint64_t(Start) * R - 1 < uint64_t(Size) * R;
    }
    // Narrows to [Start, Start + Size) of Total, which must hold the target
    // (HasTarget, then Target or TargetWithin), and renormalises.
    void Narrow(uint32_t Start, uint32_t Size, uint32_t Total);
    // The same for a model's Total (below ModelTotalLimit), given Reciprocal(Total), which can
    // be taken before the symbol is known.
    void Narrow(uint32_t Start, uint32_t Size, uint32_t Total, uint64_t TotalReciprocal);
    static constexpr uint32_t ModelTotalLimit = 1u << 14;
    // ceil(2^64 / (2 x Total)) for a Total from 1 to ModelTotalLimit - 1.
    static uint64_t Reciprocal(uint32_t Total) { return ~uint64_t(0) / (2 * Total) + 1; }
    // A uniform value in [0, N); N must be above 0.
    uint32_t GetValue(uint32_t N);

    bool Failed() const { return Overrun; }

    // The 31-bit registers: Low <= Code <= High while the stream decodes.
    uint32_t Low() const { return LowBound; }
    uint32_t High() const { return LowBound + Range - 1; }
    uint32_t Code() const { return LowBound + Offset; }
    // Sets registers with Low <= Code <= High <= 0x7FFFFFFF.
    void SetRegisters(uint32_t NewLow, uint32_t NewHigh, uint32_t NewCode)
    {
        LowBound = NewLow;
        Range = NewHigh - NewLow + 1;
        Offset = NewCode - NewLow;
    }

private:
    static_assert(Quill0RescaleTotal <= ModelTotalLimit, "a model's total stays below the limit");

    // N / D for N below 2^45 and D below ModelTotalLimit, given Reciprocal(D): (2N x
    // ceil(2^64 / 2D)) / 2^64 = N / D + 2N x E / (2D x 2^64) with E below 2D, which stays
    // below the 2 / 2D a fraction of N / D keeps from the next whole, as N x E < 2^64.
    static uint64_t DivideModel(uint64_t N, uint64_t DReciprocal)
    {
        return uint64_t((unsigned __int128)(N << 1) * DReciprocal >> 64);
    }
    // Takes Low to Low + Below and High to Low + Above - 1, and renormalises.
    void Renormalise(uint32_t Below, uint32_t Above);

    // N / D for any N and D above 0, given ~0 / D: the product's high half is
    // the quotient or one below it.
    static uint64_t Divide(uint64_t N, uint64_t D, uint64_t DReciprocal)
    {
        uint64_t Q = uint64_t((unsigned __int128)N * DReciprocal >> 64);
        if (N - Q * D >= D) {
            // Rare: a branch, so the quotient does not wait for the check.
            asm volatile("");
            ++Q;
        }
        return Q;
    }

    static constexpr uint32_t Mask = 0x7FFFFFFFu;
    static constexpr uint32_t Half = 0x40000000u;

    // The next Count (0 to 31) stream bits, the first one read as the highest.
    __attribute__((always_inline)) uint32_t TakeBits(uint32_t Count)
    {
        if (BitsLeft < Count) {
            LoadWord();
        }
        const uint32_t Bits = uint32_t((Pending >> 1) >> (63 - Count));
        Pending <<= Count;
        BitsLeft -= Count;
        return Bits;
    }
    // Appends the next word's 32 bits, lowest bit first, below the pending ones.
    void LoadWord()
    {
        uint32_t Word = 0;
        if (End - Next < 4) {
            Overrun = true;
        } else {
            std::memcpy(&Word, Next, 4);
            Next += 4;
        }
        Word = __builtin_bswap32(Word);
        Word = ((Word & 0x0F0F0F0Fu) << 4) | ((Word >> 4) & 0x0F0F0F0Fu);
        Word = ((Word & 0x33333333u) << 2) | ((Word >> 2) & 0x33333333u);
        Word = ((Word & 0x55555555u) << 1) | ((Word >> 1) & 0x55555555u);
        Pending |= uint64_t(Word) << (32 - BitsLeft);
        BitsLeft += 32;
    }

    // N / D for a quotient known to be below 2^32 (D above 0).
    static uint32_t DivideBelow2To32(uint64_t N, uint32_t D)
    {
#if defined(__x86_64__)
        uint32_t Quotient, Remainder;
        asm("divl %4" : "=a"(Quotient), "=d"(Remainder) : "a"(uint32_t(N)), "d"(uint32_t(N >> 32)), "rm"(D));
        return Quotient;
#else
        return uint32_t(N / D);
#endif
    }
    // Code - Low and High - Low + 1 (at most 2^31) are kept rather than Code
    // and High: they shift as they are, without the masking and flipping Low takes.
    uint32_t LowBound = 0;
    uint32_t Range = 0;
    uint32_t Offset = 0;
    const uint8_t* Next = nullptr;
    const uint8_t* End = nullptr;
    uint64_t Pending = 0; // unread bits from the top down
    uint32_t BitsLeft = 0;
    bool Overrun = false;
};

inline void Quill0ArithDecoder::Start(const uint8_t* Begin, const uint8_t* EndOfBytes)
{
    Next = Begin;
    End = EndOfBytes;
    Overrun = false;
    Pending = 0;
    BitsLeft = 0;
    Offset = TakeBits(31);
    LowBound = 0;
    Range = Mask + 1;
}

inline bool Quill0ArithDecoder::Target(uint32_t Total, uint32_t& Result)
{
    if (Total == 0 || !HasTarget()) {
        return false;
    }
    const uint64_t R = Range;
    const uint64_t N = (uint64_t(Offset) + 1) * Total - 1;
    // N < R x Total, so the quotient is below Total and a 64-by-32-bit division gives it.
    const uint32_t T = DivideBelow2To32(N, uint32_t(R));
    if (T >= Total) {
        return false;
    }
    Result = T;
    return true;
}

__attribute__((always_inline)) inline void Quill0ArithDecoder::Narrow(uint32_t Start, uint32_t Size, uint32_t Total)
{
    const uint64_t R = Range;
    const uint64_t TotalReciprocal = ~uint64_t(0) / Total;
    Renormalise(uint32_t(Divide(R * Start, Total, TotalReciprocal)),
                uint32_t(Divide(R * (uint64_t(Start) + Size), Total, TotalReciprocal)));
}

// Range is at most 2^31 and Total below ModelTotalLimit: the products stay below 2^45.
__attribute__((always_inline)) inline void Quill0ArithDecoder::Narrow(uint32_t Start, uint32_t Size, uint32_t Total,
                                                                      uint64_t TotalReciprocal)
{
    (void)Total;
    const uint64_t R = Range;
    Renormalise(uint32_t(DivideModel(R * Start, TotalReciprocal)),
                uint32_t(DivideModel(R * (uint64_t(Start) + Size), TotalReciprocal)));
}

// Renormalisation takes the bit-by-bit steps in two strides: every leading bit
// Low and High share is shifted out at once, then every straddling step (Low
// 01..., High 10...) at once, each with the bits of Code those steps read.
// With Code and High inside 31 bits from Low, their distances from Low just
// shift (taking the stream's bits), whatever Low's steps mask and flip.
__attribute__((always_inline)) inline void Quill0ArithDecoder::Renormalise(uint32_t Below, uint32_t Above)
{
    const uint64_t L = LowBound + Below;
    const uint64_t H = LowBound + Above - 1;

    // Shared: leading bits Low and High share (31 when equal).  Steps: the
    // straddling steps, the ones of L & ~H right below the first differing bit.
    const uint32_t Shared = uint32_t(__builtin_clzll((uint64_t(L ^ H) << 33) | (uint64_t(1) << 32)));
    const uint32_t Straddle = uint32_t((L & ~H) << (Shared + 2));
    const uint32_t Steps = uint32_t(__builtin_clz(~Straddle));
    const uint32_t Shift = Shared + Steps;
    const uint64_t Flip = Steps != 0 ? Half : 0;
    LowBound = uint32_t(((L << Shift) & Mask) ^ Flip);
    Range = (Above - Below) << Shift;
    Offset = ((Offset - Below) << Shift) | TakeBits(Shift);
}

inline uint32_t Quill0ArithDecoder::GetValue(uint32_t N)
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
