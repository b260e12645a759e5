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
    Groups = Counts + (SymbolLimitN + 1) + ScanPadding;
    std::fill(Groups, Groups + GroupWords(SymbolLimitN), uint16_t(0));
    std::memset(BucketEnd, 0, sizeof BucketEnd);
    SymbolCount = 0;
    SymbolLimit = SymbolLimitN;
    Layout(SymbolLimitN + 1);
    Counts[0] = 3;
    Groups[0] = 3;
    SetFavourite(0);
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
    const uint32_t Before = SymbolCount;
    Quill0Rescale(Symbols, Counts, SymbolCount, SymbolLimit, Buckets, BucketEnd, Dropped);
    SumGroups(Before);
    Shift = Buckets.Shift;
    BucketSize = Buckets.BucketSize;
    BucketedLimit = Buckets.BucketedLimit;
    // Where the rescale put the largest count.
    uint32_t Goal = SymbolCount >= BucketedLimit ? BucketedLimit : (SymbolCount >> Shift) << Shift;
    if (Goal == 0) {
        Goal = 1;
    }
    SetFavourite(SymbolCount == 0 ? 0 : Goal);
}

void Quill0Model::SumGroups(uint32_t Through)
{
    std::fill(Groups, Groups + (Through >> GroupShift) + 1, uint16_t(0));
    for (uint32_t Slot = 0; Slot <= SymbolCount; ++Slot) {
        Groups[Slot >> GroupShift] = uint16_t(Groups[Slot >> GroupShift] + Counts[Slot]);
    }
}

void Quill0Model::SetFavourite(uint32_t Slot)
{
    // Decode finds the favourite's range from its bucket's start, so it must
    // open its bucket or follow the escape that does; else the escape is taken.
    const uint32_t Bucket = BucketOf(Slot);
    const uint32_t First = Bucket < 15 ? Bucket << Shift : BucketedLimit;
    if (First != Slot && !(First == 0 && Slot == 1)) {
        Slot = 0;
    }
    Favourite = Slot;
    FavouriteBucket = BucketOf(Slot);
    FavouriteAfterEscape = Slot == 1 && First == 0;
    Last = Slot;
    BeforeLast = Slot;
}

uint32_t Quill0Model::AddSymbol(uint32_t NewBound)
{
    // Escape: a new symbol.
    if (SymbolCount >= SymbolLimit || NewBound == 0) {
        return 0;
    }
    const uint32_t M = ++SymbolCount;
    AddToBuckets(BucketOf(M), 2);
    Counts[M] = 2; // a free slot's count is 0
    Groups[M >> GroupShift] = uint16_t(Groups[M >> GroupShift] + 2);
    if (SymbolCount == SymbolLimit) {
        AddToBuckets(BucketOf(0), -int32_t(Counts[0]));
        Groups[0] = uint16_t(Groups[0] - Counts[0]);
        Counts[0] = 0;
    }
    return M;
}

} // namespace varrow
