#pragma once
// 31-bit arithmetic encoder of Quill0 streams, with underflow handling, writing 32-bit words
// whose bits are used from bit 0 up.

#include <cstdint>
#include <vector>

namespace varrow {

class Quill0ArithEncoder {
public:
    // Narrows to [Start, Start + Size) of Total.
    void Encode(uint32_t Start, uint32_t Size, uint32_t Total);
    void EncodeValue(uint32_t V, uint32_t N) { Encode(V, 1, N); }
    // Ends the stream and pads it so the decoder's 31-bit look-ahead stays inside.
    void Finish();
    const std::vector<uint32_t>& Words() const { return Written; }

    // A symbol was coded without room in its model; the stream is unusable.
    void Fail() { Broken = true; }
    bool Failed() const { return Broken; }

private:
    void PutBit(uint32_t Bit);

    uint32_t Low = 0;
    uint32_t High = 0x7FFFFFFF;
    uint64_t Pending = 0;
    uint64_t Shifts = 0;
    uint64_t BitsOut = 0;
    uint32_t Current = 0;
    std::vector<uint32_t> Written;
    bool Broken = false;
};

} // namespace varrow
