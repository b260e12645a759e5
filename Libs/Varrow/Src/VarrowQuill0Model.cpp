#include "VarrowQuill0Model.h"

#include "Varrow/VarrowQuillModelRules.h"

#include "VarrowQuill0ArithDecoder.h"

#include <algorithm>
#include <cstring>

namespace varrow {

void Quill0Model::Layout(uint32_t SlotCount)
{
    const quill0_buckets Buckets = quill0_buckets::For(SlotCount);
    Shift = Buckets.Shift;
    BucketSize = Buckets.BucketSize;
    BucketedLimit = Buckets.BucketedLimit;
}

void Quill0Model::Open(uint32_t SymbolLimitN, uint16_t* Storage)
{
    // Slots above SymbolCount are never read before they are taken, so the
    // storage is not cleared (large models stay untouched pages).
    Symbols = Storage;
    Counts = Storage + (SymbolLimitN + 1);
    std::memset(BucketEnd, 0, sizeof BucketEnd);
    SymbolCount = 0;
    SymbolLimit = SymbolLimitN;
    Layout(SymbolLimitN + 1);
    Counts[0] = 3;
    if (BucketSize != 0) {
        std::fill(BucketEnd, BucketEnd + 16, uint16_t(3));
    } else {
        BucketEnd[15] = 3;
    }
}

void Quill0Model::Rescale()
{
    quill0_buckets Buckets;
    uint32_t Dropped = 0;
    Quill0Rescale(Symbols, Counts, SymbolCount, SymbolLimit, Buckets, BucketEnd, Dropped);
    Shift = Buckets.Shift;
    BucketSize = Buckets.BucketSize;
    BucketedLimit = Buckets.BucketedLimit;
}

bool Quill0Model::DecodeNew(Quill0ArithDecoder& Decoder, uint32_t NewBound, uint32_t& Value)
{
    // Escape: a new symbol.
    if (SymbolCount >= SymbolLimit || NewBound == 0) {
        return false;
    }
    const uint32_t M = ++SymbolCount;
    AddToBuckets(BucketOf(M), 2);
    Counts[M] = 2; // a free slot's count is 0
    if (SymbolCount == SymbolLimit) {
        AddToBuckets(BucketOf(0), -int32_t(Counts[0]));
        Counts[0] = 0;
    }
    Value = Decoder.GetValue(NewBound);
    Symbols[M] = uint16_t(Value);
    return true;
}

} // namespace varrow
