#pragma once
// Bit-serial arithmetic decoder of Quill0 streams over 32-bit words.

#include <cstdint>

namespace varrow {

class Quill0ArithDecoder {
public:
    // Starts on the word at Begin; bytes from End on are never read (a read
    // there marks the stream as failed and yields zero bits).
    void Start(const uint8_t* Begin, const uint8_t* End);

    // The target in [0, Total) for a symbol decoded against Total; false when
    // the registers do not give one.
    bool Target(uint32_t Total, uint32_t& Result);
    // Narrows to [Start, Start + Size) of Total and renormalises.
    void Narrow(uint32_t Start, uint32_t Size, uint32_t Total);
    // A uniform value in [0, N); N must be above 0.
    uint32_t GetValue(uint32_t N);

    bool Failed() const { return Overrun; }

    uint32_t Low = 0;
    uint32_t High = 0;
    uint32_t Code = 0;

private:
    uint32_t NextBit()
    {
        if (BitsLeft == 0) {
            LoadWord();
        }
        const uint32_t Bit = BitBuffer & 1;
        BitBuffer >>= 1;
        --BitsLeft;
        return Bit;
    }
    void LoadWord();

    const uint8_t* Next = nullptr;
    const uint8_t* End = nullptr;
    uint32_t BitBuffer = 0;
    uint32_t BitsLeft = 0;
    bool Overrun = false;
};

} // namespace varrow
