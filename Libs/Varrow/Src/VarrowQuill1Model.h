#pragma once
// Adaptive frequency model of Quill1 streams: an escape slot, counts kept in
// 16 bits, and a cumulative table rebuilt at growing intervals.

#include <cstdint>

#include "Varrow/VarrowQuillModelRules.h"

#include "VarrowQuill1RangeDecoder.h"

namespace varrow {

class Quill1RangeDecoder;

class Quill1Model {
public:
    // 16-bit words of storage a model with the given symbol limit uses.
    static uint32_t StorageWords(uint32_t SymbolLimit) { return 2 * (SymbolLimit + 1) + SymbolLimit + 8; }

    // Opens with value limit V and symbol limit N on StorageWords(N) words.
    void Open(int32_t ValueLimit, uint32_t SymbolLimitN, uint16_t* Storage);

    // Decodes one symbol.  A new symbol's value is read as a uniform value in
    // [0, NewBound) and kept.  False for a stream the model cannot follow.
    bool Decode(Quill1RangeDecoder& Decoder, uint32_t NewBound, uint32_t& Value);

    uint32_t Total = 0;
    uint32_t NextRebuild = 0;
    uint32_t MaxRebuildStep = 0;
    uint32_t RebuildStep = 0;
    uint32_t RescaleLimit = 0;
    uint32_t SymbolCount = 0;
    uint32_t TableSymbolCount = 0;
    uint32_t SymbolLimit = 0;
    uint16_t* Symbols = nullptr; // SymbolLimit + 1
    uint16_t* Counts = nullptr;  // SymbolLimit + 1
    uint16_t* Cum = nullptr;     // SymbolLimit + 8
    // First slot to try for a frequency: the last slot whose Cum does not pass the start of the
    // frequency's 1/LookupSize of the range (rebuilt with the table).
    static constexpr uint32_t LookupBits = 6;
    static constexpr uint32_t LookupSize = 1u << LookupBits;
    uint16_t Lookup[LookupSize];

private:
    bool Rebuild();
    void RebuildLookup();
};

// Inline for the decoding loop.
inline bool Quill1Model::Decode(Quill1RangeDecoder& Decoder, uint32_t NewBound, uint32_t& Value)
{
    if (Total >= NextRebuild && !Rebuild()) {
        return false;
    }
    const uint32_t F = Quill1CumBase + Decoder.GetBits(Quill1CumShift, (1u << Quill1CumShift));

    // Slot J with Cum[J] <= F < Cum[J + 1]; Cum[0] <= F < Cum[TableSymbolCount + 1] always, and
    // the table never passes it.
    uint32_t J = Lookup[(F - Quill1CumBase) >> (Quill1CumShift - LookupBits)];
    while (Cum[J + 1] <= F) {
        ++J;
    }
    Decoder.Remove(Cum[J] - Quill1CumBase, uint32_t(Cum[J + 1]) - Cum[J], (1u << Quill1CumShift));
    Counts[J] = uint16_t(Counts[J] + 1);
    Total += 1;
    if (J >= 1) {
        Value = Symbols[J];
        return true;
    }

    // Escape: either a symbol added since the table was built, or a new one.
    if (SymbolCount != TableSymbolCount && Decoder.GetBitsValue(1, 2) == 1) {
        const uint32_t K = Decoder.GetValue(SymbolCount - TableSymbolCount);
        const uint32_t Slot = TableSymbolCount + 1 + K;
        Counts[Slot] = uint16_t(Counts[Slot] + 2);
        Total += 2;
        Value = Symbols[Slot];
        return true;
    }
    if (SymbolCount >= SymbolLimit || NewBound == 0) {
        return false;
    }
    ++SymbolCount;
    Counts[SymbolCount] = 2; // a free slot's count is 0
    Total += 2;
    if (SymbolCount == SymbolLimit) {
        Total -= Counts[0];
        Counts[0] = 0;
    }
    Value = Decoder.GetValue(NewBound);
    Symbols[SymbolCount] = uint16_t(Value);
    return true;
}

} // namespace varrow
