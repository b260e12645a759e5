#pragma once
// Adaptive frequency model of Quill0 streams: an escape slot and counts whose
// running sums are kept in sixteen buckets of slots.

#include <cstdint>

namespace varrow {

class Quill0ArithDecoder;

class Quill0Model {
public:
    // 16-bit words of storage a model with the given symbol limit uses.
    static uint32_t StorageWords(uint32_t SymbolLimit) { return 2 * (SymbolLimit + 1); }

    // Opens with symbol limit N on StorageWords(N) words.
    void Open(uint32_t SymbolLimitN, uint16_t* Storage);

    // Decodes one symbol.  A new symbol's value is read as a uniform value in
    // [0, NewBound) and kept.  False for a stream the model cannot follow.
    bool Decode(Quill0ArithDecoder& Decoder, uint32_t NewBound, uint32_t& Value);

    uint32_t BucketOf(uint32_t Slot) const { return Slot < BucketedLimit ? Slot >> Shift : 15; }
    uint32_t Total() const { return BucketEnd[15]; }

    uint16_t BucketEnd[16] = {};
    uint32_t SymbolCount = 0;
    uint32_t BucketedLimit = 0;
    uint32_t Shift = 0;
    uint32_t BucketSize = 0;
    uint32_t SymbolLimit = 0;
    uint16_t* Symbols = nullptr; // SymbolLimit + 1
    uint16_t* Counts = nullptr;  // SymbolLimit + 1

private:
    void Layout(uint32_t SlotCount);
    void Rescale();
    void AddToBuckets(uint32_t FromBucket, int32_t Amount);
};

} // namespace varrow
