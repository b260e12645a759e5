#pragma once
// Byte-oriented range decoder of Quill1 streams.

#include <cstdint>

namespace varrow {

class Quill1RangeDecoder {
public:
    // Starts on the byte at Begin; bytes from End on are never read (a read
    // there marks the stream as failed and yields 0).
    void Start(const uint8_t* Begin, const uint8_t* End);

    // Decodes against a total of 1 << Shift; keeps the quotient in Help for Remove.
    uint32_t GetBits(uint32_t Shift, uint32_t Total);
    // GetBits in two steps: Prepare sets Help, Quotient gives the result.  Between them,
    // RemoveIfWithin tests whether that result would lie in [Start, Start + Size) of 1 << Shift
    // without dividing, and when it would, removes that interval as Remove does.
    void Prepare(uint32_t Shift);
    uint32_t Quotient(uint32_t Total) const;
    // Quotient before its clamp to Total.
    uint32_t RawQuotient() const { return Code / Help; }
    bool RemoveIfWithin(uint32_t Start, uint32_t Size, uint32_t Shift);
    // Removes the decoded interval [Start, Start + Size) of Total.
    void Remove(uint32_t Start, uint32_t Size, uint32_t Total);
    // A uniform value in [0, N); N must be above 0.
    uint32_t GetValue(uint32_t N);
    // A uniform value in [0, N) against Range >> Shift.
    uint32_t GetBitsValue(uint32_t Shift, uint32_t N);

    // Decodes against any Total; keeps the quotient in Help for Remove.
    uint32_t Get(uint32_t Total);
    // Splits off a raw value below Range >> Shift (no model).
    uint32_t GetBitsValueRaw(uint32_t Shift);
    // One bit of even odds.
    uint32_t GetBit();

    bool Failed() const { return Overrun; }
    // Bytes consumed since Start.
    uint32_t SizeBytes() const { return uint32_t(Next - First); }
    // Bits consumed since Start (bytes times 8).
    uint32_t SizeBits() const { return SizeBytes() * 8; }
    const uint8_t* StartPtr() const { return First; }

    uint32_t Code = 0;
    uint32_t Range = 0;
    uint32_t Help = 0;

private:
    void Renormalise();
    uint32_t NextByte();

    const uint8_t* First = nullptr;
    const uint8_t* Next = nullptr;
    const uint8_t* End = nullptr;
    uint32_t HeldBit = 0;
    bool Overrun = false;
};

// The per-symbol steps, inline for the decoding loops.
inline uint32_t Quill1RangeDecoder::NextByte()
{
    if (Next >= End) {
        Overrun = true;
        return 0;
    }
    return *Next++;
}

inline void Quill1RangeDecoder::Renormalise()
{
    if (Range > 0x800000u) {
        return;
    }
    if (Range == 0) { // unreachable from any input; keeps the loop finite
        Overrun = true;
        Range = 0x80000000u;
    }
    while (Range <= 0x800000u) {
        const uint32_t B = NextByte();
        Code = (Code << 8) | (HeldBit << 7) | (B >> 1);
        HeldBit = B & 1;
        Range <<= 8;
    }
}

inline void Quill1RangeDecoder::Prepare(uint32_t Shift)
{
    Renormalise();
    Help = Range >> Shift;
}

inline uint32_t Quill1RangeDecoder::Quotient(uint32_t Total) const
{
    const uint32_t Result = Code / Help;
    return Result < Total ? Result : Total - 1;
}

inline uint32_t Quill1RangeDecoder::GetBits(uint32_t Shift, uint32_t Total)
{
    Prepare(Shift);
    return Quotient(Total);
}

inline bool Quill1RangeDecoder::RemoveIfWithin(uint32_t Start, uint32_t Size, uint32_t Shift)
{
    // Code / Help lies in [Start, Start + Size) exactly when Code lies in [Start, Start + Size) x
    // Help.  The result GetBits clamps to 1 << Shift comes from a Code past that; it falls in no
    // other interval than the top one, where it is left to the division (false).  Products stay
    // below 2^31: Range does.
    const uint32_t Low = Start * Help;
    const uint32_t Width = Size * Help;
    if (Code - Low >= Width) { // below Low too, wrapping
        return false;
    }
    Code -= Low;
    Range = (Start + Size < (1u << Shift)) ? Width : Range - Low;
    return true;
}

inline void Quill1RangeDecoder::Remove(uint32_t Start, uint32_t Size, uint32_t Total)
{
    const uint32_t T = Start * Help;
    Code -= T;
    if (Start + Size < Total) {
        Range = Help * Size;
    } else {
        Range -= T;
    }
}

} // namespace varrow
