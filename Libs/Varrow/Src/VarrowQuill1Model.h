#pragma once
// Adaptive frequency model of Quill1 streams: an escape slot, counts kept in
// 16 bits, and a cumulative table rebuilt at growing intervals.

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "Varrow/VarrowQuillModelRules.h"

#include "VarrowQuill1RangeDecoder.h"

namespace varrow {

class Quill1RangeDecoder;

class Quill1Model {
public:
    // 16-bit words of storage a model with the given symbol limit uses: its symbols, counts and
    // cumulative table, and room to read 16 table entries after any slot.
    static uint32_t StorageWords(uint32_t SymbolLimit) { return 2 * (SymbolLimit + 1) + SymbolLimit + 2 + ScanPadding; }
    static constexpr uint32_t ScanPadding = 16;
    // Tables of fewer slots are searched one slot at a time from the lookup.
    static constexpr uint32_t SmallTable = 32;

    // Opens with value limit V and symbol limit N on StorageWords(N) words.
    void Open(int32_t ValueLimit, uint32_t SymbolLimitN, uint16_t* Storage);

    // A wide lookup, kept by the caller beside the inline one and passed to every decode: a slot
    // from it is most often the symbol's own.  OpenWideLookup(Entries) after Open.
    static constexpr uint32_t WideLookupBits = 10;
    static constexpr uint32_t WideLookupSize = 1u << WideLookupBits;
    static constexpr uint32_t WideLookupWords = WideLookupSize + 2;
    static void OpenWideLookup(uint16_t* Entries);

    // Decodes one symbol.  A new symbol's value is read as a uniform value in
    // [0, NewBound) and kept.  False for a stream the model cannot follow.  WithWide: searches
    // from the model's wide lookup Wide, and keeps it.
    template <bool WithWide = false>
    bool Decode(Quill1RangeDecoder& Decoder, uint32_t NewBound, uint32_t& Value, uint16_t* Wide = nullptr);

    // Asks for the model's fields and its table at Cum (the model's own, StorageWords(N) words
    // after the model's storage starts), ahead of a decode.
    void Prefetch(const uint16_t* CumTable, uint32_t SymbolLimitN) const
    {
        const char* Fields = reinterpret_cast<const char*>(this);
        for (size_t i = 0; i < sizeof(Quill1Model); i += 64) {
            __builtin_prefetch(Fields + i);
        }
        const char* Table = reinterpret_cast<const char*>(CumTable);
        for (size_t i = 0; i < (SymbolLimitN + 2) * sizeof(uint16_t); i += 64) {
            __builtin_prefetch(Table + i);
        }
    }
    // Where Open puts the table in a model's storage.
    static uint32_t CumOffset(uint32_t SymbolLimitN) { return 2 * (SymbolLimitN + 1); }

    // Fields a decode reads first, then the lookup, then the rest.
    uint32_t Total = 0;
    uint32_t NextRebuild = 0;
    // The table's widest slot and its interval, tried before the search (rebuilt with the table).
    uint32_t Favourite = 0;
    uint32_t FavouriteStart = 0;
    uint32_t FavouriteSize = 0;
    uint32_t TableSymbolCount = 0;
    uint16_t* Cum = nullptr;     // SymbolLimit + 2 + ScanPadding
    uint16_t* Counts = nullptr;  // SymbolLimit + 1
    uint16_t* Symbols = nullptr; // SymbolLimit + 1
    // First slot to try for a frequency: the last slot whose Cum does not pass the start of the
    // frequency's 1/LookupSize of the range (rebuilt with the table).
    static constexpr uint32_t LookupBits = 6;
    static constexpr uint32_t LookupSize = 1u << LookupBits;
    // One entry more for quotients past the table's end: below 2^14 + 2^5, as Code < Range and
    // Range >> 14 >= 2^9 after renormalising.
    uint16_t Lookup[LookupSize + 1];
    uint32_t SymbolCount = 0;
    uint32_t SymbolLimit = 0;
    uint32_t MaxRebuildStep = 0;
    uint32_t RebuildStep = 0;
    uint32_t RescaleLimit = 0;

private:
    bool Rebuild(uint16_t* Wide);
    // The escape's part of Decode: a symbol added since the last rebuild, or a new one.
    bool DecodeEscape(Quill1RangeDecoder& Decoder, uint32_t NewBound, uint32_t& Value);
    void RebuildLookup(uint16_t* Wide);
    // Fills a lookup of 2^Bits shares and the entries after them.
    template <uint32_t Bits>
    void FillLookup(uint16_t* Entries) const;
};

// Inline for the decoding loop.
template <bool WithWide>
__attribute__((always_inline)) inline bool Quill1Model::Decode(Quill1RangeDecoder& Decoder, uint32_t NewBound,
                                                               uint32_t& Value, uint16_t* Wide)
{
    if (Total >= NextRebuild && !Rebuild(WithWide ? Wide : nullptr)) {
        return false;
    }
    Decoder.Prepare(Quill1CumShift);
    uint32_t J = Favourite;
    // The division starts before the favourite is tried, so a mispredicted try overlaps it.
    uint32_t Quotient = Decoder.RawQuotient();
    asm("" : "+r"(Quotient));
    // The favourite's interval comes from the model alone, so while this branch is predicted the
    // next symbol does not wait for the division.
    if (!Decoder.RemoveIfWithin(FavouriteStart, FavouriteSize, Quill1CumShift)) {
        // The lookup takes the quotient as it is (the last entry serves those past the table's
        // end), so it need not wait for the clamp.
        J = WithWide ? Wide[Quotient >> (Quill1CumShift - WideLookupBits)]
                     : Lookup[Quotient >> (Quill1CumShift - LookupBits)];
        const uint32_t F = Quill1CumBase + std::min(Quotient, (1u << Quill1CumShift) - 1);
        // Slot J with Cum[J] <= F < Cum[J + 1]; Cum[0] <= F < Cum[TableSymbolCount + 1] always,
        // and the table never passes it.
        if (WithWide || TableSymbolCount < SmallTable) {
            while (Cum[J + 1] <= F) {
                ++J;
            }
        } else {
            // Large tables leave several slots to a lookup entry: sixteen entries after it at once,
            // without a branch on the symbol (entries lie in [0x8000, 0xC000], in order as signed
            // 16-bit values too).
            const __m128i Key = _mm_set1_epi16(int16_t(uint16_t(F)));
            const __m128i* Next = reinterpret_cast<const __m128i*>(Cum + J + 1);
            // The two halves' results packed to bytes: one mask bit per entry.
            const uint32_t Above = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(
                _mm_cmpgt_epi16(_mm_loadu_si128(Next), Key), _mm_cmpgt_epi16(_mm_loadu_si128(Next + 1), Key))));
            if (__builtin_expect(Above != 0, 1)) {
                J += uint32_t(__builtin_ctz(Above));
            } else {
                J += 16;
                while (Cum[J + 1] <= F) {
                    ++J;
                }
            }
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
