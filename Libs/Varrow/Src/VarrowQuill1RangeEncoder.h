#pragma once
// Byte-wise range encoder of Quill1 streams, with carry propagation.  The decoder's code register
// is a 31-bit window over the stream that starts 7 bits wide and grows by a byte whenever the
// range falls to 2^23 or below; the encoder moves bytes out at the same points.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varrow {

class Quill1RangeEncoder {
public:
    // Appends to Out from its current end.
    explicit Quill1RangeEncoder(std::vector<uint8_t>& Out);

    // Interval [Start, Start + Size) of a total of 1 << Shift.
    void EncodeShift(uint32_t Start, uint32_t Size, uint32_t Shift);
    // Uniform value V in [0, N).
    void EncodeValue(uint32_t V, uint32_t N);
    // Uniform value V in [0, N) on a step of Range >> Shift.
    void EncodeBitsValue(uint32_t V, uint32_t Shift, uint32_t N);
    // Writes the remaining bytes; the decoder reads exactly the bytes written.
    void Finish();

    // A step the models never ask for was asked (a carry with no byte to take it, a symbol
    // coded without room); the stream is unusable.
    void Fail() { Broken = true; }
    bool Failed() const { return Broken; }

private:
    void Renormalise();
    void AddLow(uint64_t Value);

    std::vector<uint8_t>& Out;
    size_t Base;
    uint64_t Low = 0; // stream bits of the window's last 31 positions
    uint32_t Range = 128;
    uint32_t Renormalisations = 0;
    bool Broken = false;
};

} // namespace varrow
