#include "VarrowQuill1Model.h"

#include "Varrow/VarrowQuillModelRules.h"

#include "VarrowQuill1RangeDecoder.h"

#include <algorithm>

namespace varrow {

namespace {
constexpr uint32_t CumBase = Quill1CumBase;
constexpr uint32_t CumEnd = Quill1CumEnd;
constexpr uint32_t CumShift = Quill1CumShift;
constexpr uint32_t CumTotal = 1u << CumShift;
} // namespace

void Quill1Model::Open(int32_t ValueLimit, uint32_t SymbolLimitN, uint16_t* Storage)
{
    // Slots above SymbolCount are never read before they are taken, so the
    // storage is not cleared (large models stay untouched pages).
    Symbols = Storage;
    Counts = Storage + (SymbolLimitN + 1);
    Cum = Storage + 2 * (SymbolLimitN + 1);

    SymbolLimit = SymbolLimitN;
    SymbolCount = 0;
    TableSymbolCount = 0;
    Counts[0] = 4;
    Total = 4;
    NextRebuild = 8;
    RebuildStep = 4;
    Cum[0] = CumBase;
    for (int i = 1; i <= 5; ++i) {
        Cum[i] = CumEnd;
    }
    for (uint16_t& Start : Lookup) {
        Start = 0;
    }

    Quill1Limits(ValueLimit, RescaleLimit, MaxRebuildStep);
}

bool Quill1Model::Rebuild()
{
    if (NextRebuild >= RescaleLimit) {
        uint32_t Dropped = 0;
        Total = Quill1Rescale(Symbols, Counts, SymbolCount, SymbolLimit, Dropped);
    }
    if (Total == 0) {
        return false;
    }
    Quill1RebuildTable(Counts, SymbolCount, Total, Cum, RebuildStep, MaxRebuildStep, NextRebuild);
    TableSymbolCount = SymbolCount;
    RebuildLookup();
    return true;
}

void Quill1Model::RebuildLookup()
{
    uint32_t J = 0;
    for (uint32_t b = 0; b < LookupSize; ++b) {
        const uint32_t From = CumBase + (b << (CumShift - LookupBits));
        while (J < TableSymbolCount && Cum[J + 1] <= From) {
            ++J;
        }
        Lookup[b] = uint16_t(J);
    }
}

} // namespace varrow
