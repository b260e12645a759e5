// The adaptive-model rules of Quill0 and Quill1 streams that a decoder and an encoder must apply
// bit for bit alike: bucket layout, rescaling and the Quill1 table rebuild.  The coding loops that
// use them stay apart (the decoders and the section writer).
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>

namespace varrow {

// ---- Quill0 --------------------------------------------------------------------------------------

// A Quill0 model rescales before a decode when its total has reached this.
constexpr uint32_t Quill0RescaleTotal = 0x4000;

// Running sums of a Quill0 model's counts are kept in sixteen buckets of slots; bucket 15 takes
// every slot from BucketedLimit on.
struct quill0_buckets {
    uint32_t Shift = 15;
    uint32_t BucketSize = 0;
    uint32_t BucketedLimit = 0;

    uint32_t BucketOf(uint32_t Slot) const { return Slot < BucketedLimit ? Slot >> Shift : 15; }

    // The bucket size whose last bucket is smallest for SlotCount slots; fewer than six slots
    // use no buckets at all.
    static quill0_buckets For(uint32_t SlotCount)
    {
        quill0_buckets Layout;
        if (SlotCount < 6) return Layout;
        uint32_t BestShift = 0;
        uint32_t BestLast = UINT32_MAX;
        for (uint32_t s = 0; s <= 15; ++s) {
            const uint32_t Size = 1u << s;
            const uint32_t K = std::min((SlotCount + Size - 1) / Size, 16u);
            const uint32_t Rest = SlotCount > (K - 1) * Size ? SlotCount - (K - 1) * Size : 0;
            const uint32_t Last = std::max(Rest, Size);
            if (Last < BestLast) {
                BestLast = Last;
                BestShift = s;
            }
            if (Size > SlotCount) break;
        }
        Layout.Shift = BestShift;
        Layout.BucketSize = 1u << BestShift;
        Layout.BucketedLimit = 15u << BestShift;
        return Layout;
    }
};

// Halves the counts of slot 0 (the escape) and slots 1..SymbolCount; a slot whose count is below 2
// is dropped by moving the last slot in.  Visit(Slot) sees each kept slot after halving.  Returns
// the slot with the largest halved count (0 when none) and adds the dropped slots to Dropped.
template <class Visit>
uint32_t QuillHalveCounts(uint16_t* Symbols, uint16_t* Counts, uint32_t& SymbolCount, uint32_t& Dropped, Visit&& Kept)
{
    uint32_t Count = SymbolCount;
    uint32_t Gone = 0;
    Counts[0] = uint16_t(Counts[0] >> 1);
    Kept(0u);
    uint32_t Max = 0;
    uint32_t MaxSlot = 0;
    for (uint32_t i = 1; i <= Count; ++i) {
        bool Ended = false;
        while (Counts[i] < 2) {
            ++Gone;
            if (i >= Count) {
                Counts[i] = 0;
                --Count;
                Ended = true;
                break;
            }
            Symbols[i] = Symbols[Count];
            Counts[i] = Counts[Count];
            Counts[Count] = 0;
            --Count;
        }
        if (Ended) break;
        Counts[i] = uint16_t(Counts[i] >> 1);
        Kept(i);
        if (Counts[i] > Max) {
            Max = Counts[i];
            MaxSlot = i;
        }
    }
    SymbolCount = Count;
    Dropped += Gone;
    return MaxSlot;
}

// Rescales a Quill0 model: re-buckets for the slots in use, halves the counts, moves the largest
// count to the first slot of the last bucket in use, gives a model with room an escape count
// again, and sums the buckets into BucketEnd.
template <class BucketEndType>
void Quill0Rescale(uint16_t* Symbols, uint16_t* Counts, uint32_t& SymbolCount, uint32_t SymbolLimit,
                   quill0_buckets& Buckets, BucketEndType* BucketEnd, uint32_t& Dropped)
{
    const quill0_buckets Layout = quill0_buckets::For(SymbolCount + 1);
    uint32_t Count = SymbolCount;
    uint32_t Sums[16] = {};
    const uint32_t MaxSlot = QuillHalveCounts(Symbols, Counts, Count, Dropped,
                                              [&](uint32_t Slot) { Sums[Layout.BucketOf(Slot)] += Counts[Slot]; });
    if (MaxSlot > 0) {
        uint32_t Goal = Count >= Layout.BucketedLimit ? Layout.BucketedLimit : (Count >> Layout.Shift) << Layout.Shift;
        if (Goal == 0) Goal = 1;
        if (Goal != MaxSlot) {
            Sums[Layout.BucketOf(Goal)] = Sums[Layout.BucketOf(Goal)] - Counts[Goal] + Counts[MaxSlot];
            Sums[Layout.BucketOf(MaxSlot)] = Sums[Layout.BucketOf(MaxSlot)] - Counts[MaxSlot] + Counts[Goal];
            std::swap(Symbols[Goal], Symbols[MaxSlot]);
            std::swap(Counts[Goal], Counts[MaxSlot]);
        }
    }
    if (Count != SymbolLimit && Counts[0] == 0) {
        Counts[0] = 2;
        Sums[Layout.BucketOf(0)] += 2;
    }
    uint32_t Sum = 0;
    for (uint32_t k = 0; k < 16; ++k) {
        Sum += Sums[k];
        BucketEnd[k] = BucketEndType(Sum);
    }
    SymbolCount = Count;
    Buckets = Layout;
}

// ---- Quill1 --------------------------------------------------------------------------------------

// The cumulative table spans [Quill1CumBase, Quill1CumEnd): a total of 2^Quill1CumShift.
constexpr uint32_t Quill1CumBase = 0x8000;
constexpr uint32_t Quill1CumEnd = 0xC000;
constexpr uint32_t Quill1CumShift = 14;

// A Quill1 model of values 0..ValueLimit (ValueLimit may be -1) rescales at a rebuild once the
// next rebuild would come at RescaleLimit; rebuild steps double up to MaxRebuildStep.
inline void Quill1Limits(int32_t ValueLimit, uint32_t& RescaleLimit, uint32_t& MaxRebuildStep)
{
    const int32_t V32 = 32 * ValueLimit;
    RescaleLimit = V32 < 256 ? 256u : uint32_t(std::min(V32, 15160));
    const int32_t V2 = 2 * ValueLimit;
    const int32_t HalfLimit = int32_t(RescaleLimit / 2) - 32;
    if (V2 < 128) {
        MaxRebuildStep = 128;
    } else if (V2 < HalfLimit) {
        MaxRebuildStep = uint32_t(V2);
    } else {
        MaxRebuildStep = uint32_t(HalfLimit);
    }
}

// Rescales a Quill1 model: halves the counts, moves the largest count to the last slot, gives a
// model with room an escape count again, and returns the new total.
inline uint32_t Quill1Rescale(uint16_t* Symbols, uint16_t* Counts, uint32_t& SymbolCount, uint32_t SymbolLimit,
                              uint32_t& Dropped)
{
    uint32_t Total = 0;
    const uint32_t MaxSlot =
        QuillHalveCounts(Symbols, Counts, SymbolCount, Dropped, [&](uint32_t Slot) { Total += Counts[Slot]; });
    if (MaxSlot > 0 && SymbolCount > 0 && MaxSlot != SymbolCount) {
        std::swap(Symbols[MaxSlot], Symbols[SymbolCount]);
        std::swap(Counts[MaxSlot], Counts[SymbolCount]);
    }
    if (SymbolCount != SymbolLimit && Counts[0] == 0) {
        Counts[0] = 1;
        Total += 1;
    }
    return Total;
}

// Rebuilds a Quill1 model's cumulative table (SymbolCount + 7 entries) from its counts (Total > 0)
// and sets when the next rebuild comes.  Returns the first slot of the widest interval.
inline uint32_t Quill1RebuildTable(const uint16_t* Counts, uint32_t SymbolCount, uint32_t Total, uint16_t* Cum,
                                   uint32_t& RebuildStep, uint32_t MaxRebuildStep, uint32_t& NextRebuild)
{
    const uint32_t Scale = 0x20000u / Total;
    uint32_t Sum = Quill1CumBase;
    Cum[0] = uint16_t(Sum);
    uint32_t Widest = 0;
    uint32_t WidestCount = 0;
    for (uint32_t i = 0; i <= SymbolCount; ++i) {
        Sum += (uint32_t(Counts[i]) * Scale) >> 3;
        Cum[i + 1] = uint16_t(Sum);
        if (Counts[i] > WidestCount) {
            WidestCount = Counts[i];
            Widest = i;
        }
    }
    // The last interval ends at the table's end, so it may have grown.
    if (Quill1CumEnd - Cum[SymbolCount] > uint32_t(Cum[Widest + 1]) - Cum[Widest]) Widest = SymbolCount;
    for (uint32_t i = SymbolCount + 1; i <= SymbolCount + 6; ++i) Cum[i] = uint16_t(Quill1CumEnd);
    if (2 * RebuildStep <= MaxRebuildStep) {
        RebuildStep *= 2;
        NextRebuild = Total + RebuildStep;
    } else {
        NextRebuild = Total + MaxRebuildStep;
    }
    return Widest;
}

} // namespace varrow
