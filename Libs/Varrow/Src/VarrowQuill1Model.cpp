#include "VarrowQuill1Model.h"

#include "Varrow/VarrowQuillModelRules.h"

#include "VarrowQuill1RangeDecoder.h"

#include <algorithm>

namespace varrow {

namespace {
constexpr uint32_t CumBase = Quill1CumBase;
constexpr uint32_t CumEnd = Quill1CumEnd;
constexpr uint32_t CumShift = Quill1CumShift;
} // namespace

void Quill1Model::Open(int32_t ValueLimit, uint32_t SymbolLimitN, uint16_t* Storage)
{
    // Slots above SymbolCount are never read before they are taken, so the
    // storage is not cleared (large models stay untouched pages).
    Symbols = Storage;
    Counts = Storage + (SymbolLimitN + 1);
    Cum = Storage + CumOffset(SymbolLimitN);

    SymbolLimit = SymbolLimitN;
    SymbolCount = 0;
    TableSymbolCount = 0;
    Counts[0] = 4;
    Total = 4;
    NextRebuild = 8;
    RebuildStep = 4;
    Cum[0] = CumBase;
    for (uint32_t i = 1; i <= 1 + ScanPadding; ++i) {
        Cum[i] = CumEnd;
    }
    for (uint16_t& Start : Lookup) {
        Start = 0;
    }
    Favourite = 0;
    FavouriteStart = 0;
    FavouriteSize = CumEnd - CumBase;

    Quill1Limits(ValueLimit, RescaleLimit, MaxRebuildStep);
}

bool Quill1Model::DecodeEscape(Quill1RangeDecoder& Decoder, uint32_t NewBound, uint32_t& Value)
{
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

bool Quill1Model::Rebuild(uint16_t* Wide)
{
    if (NextRebuild >= RescaleLimit) {
        uint32_t Dropped = 0;
        Total = Quill1Rescale(Symbols, Counts, SymbolCount, SymbolLimit, Dropped);
    }
    if (Total == 0) {
        return false;
    }
    const uint32_t Widest =
        Quill1RebuildTable(Counts, SymbolCount, Total, Cum, RebuildStep, MaxRebuildStep, NextRebuild);
    TableSymbolCount = SymbolCount;
    Favourite = Widest;
    FavouriteStart = uint32_t(Cum[Widest]) - CumBase;
    FavouriteSize = uint32_t(Cum[Widest + 1]) - Cum[Widest];
    // Decode reads 16 entries after any slot of the table.
    for (uint32_t i = SymbolCount + 7; i <= SymbolCount + 1 + ScanPadding; ++i) {
        Cum[i] = CumEnd;
    }
    RebuildLookup(Wide);
    return true;
}

void Quill1Model::OpenWideLookup(uint16_t* Entries)
{
    // As Open leaves the inline lookup: every entry names slot 0.
    std::fill(Entries, Entries + WideLookupWords, uint16_t(0));
}

template <uint32_t Bits>
void Quill1Model::FillLookup(uint16_t* Entries) const
{
    // Entry b holds the last slot J <= TableSymbolCount whose Cum[J] does not pass the start of
    // b's share.  Each slot marks the first entry it reaches (a later slot overwrites an earlier
    // one), and a running maximum carries the marks on; no branch on the table's values.  The
    // entries past the last share (quotients past the table's end) name the last slot.
    constexpr uint32_t Size = 1u << Bits;
    constexpr uint32_t ShareShift = CumShift - Bits;
    // Quotients stay below 2^14 + 2^5.
    constexpr uint32_t Extra = (((1u << CumShift) + 31) >> ShareShift) + 1 - Size;
    std::fill(Entries, Entries + Size + Extra, uint16_t(0));
    for (uint32_t J = 1; J <= TableSymbolCount; ++J) {
        // At most Size: Cum[J] <= CumEnd.
        Entries[(uint32_t(Cum[J]) - CumBase + (1u << ShareShift) - 1) >> ShareShift] = uint16_t(J);
    }
    // Slots stay below 2^15, so signed maxima serve.
    __m128i Carry = _mm_setzero_si128();
    __m128i* Vectors = reinterpret_cast<__m128i*>(Entries);
    for (uint32_t v = 0; v < Size / 8; ++v) {
        __m128i M = _mm_loadu_si128(Vectors + v);
        M = _mm_max_epi16(M, _mm_slli_si128(M, 2));
        M = _mm_max_epi16(M, _mm_slli_si128(M, 4));
        M = _mm_max_epi16(M, _mm_slli_si128(M, 8));
        M = _mm_max_epi16(M, Carry);
        _mm_storeu_si128(Vectors + v, M);
        const __m128i Top = _mm_shufflehi_epi16(M, 0xFF);
        Carry = _mm_unpackhi_epi64(Top, Top);
    }
    std::fill(Entries + Size, Entries + Size + Extra, uint16_t(TableSymbolCount));
}

void Quill1Model::RebuildLookup(uint16_t* Wide)
{
    static_assert(sizeof(Lookup) / sizeof(Lookup[0]) == (((1u << CumShift) + 31) >> (CumShift - LookupBits)) + 1,
                  "an entry for every quotient");
    static_assert(WideLookupWords == (((1u << CumShift) + 31) >> (CumShift - WideLookupBits)) + 1,
                  "an entry for every quotient");
    FillLookup<LookupBits>(Lookup);
    if (Wide != nullptr) {
        FillLookup<WideLookupBits>(Wide);
    }
}

} // namespace varrow
