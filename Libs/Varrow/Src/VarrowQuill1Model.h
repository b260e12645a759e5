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
    // The table's widest slot and its interval, tried before the search (rebuilt with the table).
    uint32_t Favourite = 0;
    uint32_t FavouriteStart = 0;
    uint32_t FavouriteSize = 0;

private:
    bool Rebuild();
    // The escape's part of Decode: a symbol added since the last rebuild, or a new one.
    bool DecodeEscape(Quill1RangeDecoder& Decoder, uint32_t NewBound, uint32_t& Value);
    void RebuildLookup();
};

// Inline for the decoding loop.
__attribute__((always_inline)) inline bool Quill1Model::Decode(Quill1RangeDecoder& Decoder, uint32_t NewBound,
                                                                uint32_t& Value)
{
    if (Total >= NextRebuild && !Rebuild()) {
        return false;
    }
    Decoder.Prepare(Quill1CumShift);
    uint32_t J = Favourite;
    // The favourite's interval comes from the model alone, so while this branch is predicted the
    // next symbol does not wait for a division.
    if (!Decoder.RemoveIfWithin(FavouriteStart, FavouriteSize, Quill1CumShift)) {
        const uint32_t F = Quill1CumBase + Decoder.Quotient(1u << Quill1CumShift);
        // Slot J with Cum[J] <= F < Cum[J + 1]; Cum[0] <= F < Cum[TableSymbolCount + 1] always,
        // and the table never passes it.
        J = Lookup[(F - Quill1CumBase) >> (Quill1CumShift - LookupBits)];
        while (Cum[J + 1] <= F) {
            ++J;
        }
        Decoder.Remove(Cum[J] - Quill1CumBase, uint32_t(Cum[J + 1]) - Cum[J], (1u << Quill1CumShift));
    }
    Counts[J] = uint16_t(Counts[J] + 1);
    Total += 1;
    if (__builtin_expect(J >= 1, 1)) {
        Value = Symbols[J];
        return true;
    }
    return DecodeEscape(Decoder, NewBound, Value);
}

} // namespace varrow
