/*
 * Encoder side of the Quill1 adaptive model: Open starts with only the escape slot, count 4, and a
 * table where the escape spans the whole range. Every CanEncode and Encode first runs Prepare,
 * which rebuilds the cumulative table once Sum reaches NextRebuild, rescaling the counts first
 * when that point has reached RescaleAt. A value with a tabled slot is coded from Cum. Anything
 * else goes through the escape, then either a flag and an index among the slots added since the
 * rebuild, or a new slot.
 */
#include "VarrowQuill1EncodeModel.h"

#include "Varrow/VarrowQuillModelRules.h"
#include "VarrowQuill1RangeEncoder.h"

#include <algorithm>

namespace varrow {

void Quill1EncodeModel::Open(uint32_t ValueLimit, uint32_t SymbolLimit)
{
    MaxValue = ValueLimit;
    Limit = SymbolLimit;
    // The vectors start with at most FirstSlots slots; when Room reports growth, Cum is resized to
    // six entries past Counts.
    const size_t First = std::min<size_t>(size_t(SymbolLimit) + 1, FirstSlots);
    Symbols.assign(First, 0);
    Counts.assign(First, 0);
    // The initial table uses entries 0 to 5, and coding slot S reads Cum[S + 1].
    Cum.assign(First + 6, 0);
    ResetSlots(size_t(MaxValue) + 1);
    // The escape starts with count 4, and that is all of Sum.
    Counts[0] = 4;
    Sum = 4;
    // The first rebuild comes when Sum reaches 8; the step values are passed on to
    // Quill1RebuildTable.
    NextRebuild = 8;
    RebuildStep = 4;
    Count = TableCount = 0;
    // No symbol is tabled yet: the escape spans Cum[0] to Cum[1], from Quill1CumBase to
    // Quill1CumEnd.
    Cum[0] = Quill1CumBase;
    for (int i = 1; i <= 5; ++i) Cum[i] = Quill1CumEnd;
    Quill1Limits(int32_t(MaxValue), RescaleAt, MaxStep);
}

void Quill1EncodeModel::Rebuild()
{
    ++Rebuilds;
    // A rescale resets Sum from the rescaled counts and reindexes the slots, since SlotsDropped
    // may record dropped slots.
    if (NextRebuild >= RescaleAt) {
        ++Rescales;
        Sum = Quill1Rescale(Symbols.data(), Counts.data(), Count, Limit, SlotsDropped);
        IndexSlots(Symbols.data(), Count);
    }
    Quill1RebuildTable(Counts.data(), Count, Sum, Cum.data(), RebuildStep, MaxStep, NextRebuild);
    // Slots past TableCount, added after this rebuild, go through the escape until the next one.
    TableCount = Count;
}

void Quill1EncodeModel::Prepare()
{
    if (Sum >= NextRebuild) Rebuild();
}

bool Quill1EncodeModel::CanEncode(uint32_t V, uint32_t RawBound)
{
    Prepare();
    if (SlotOf(V) >= 1) return true;
    // A new value needs a free slot, must lie below RawBound, and must not exceed MaxValue.
    return Count < Limit && V < RawBound && V <= MaxValue;
}

bool Quill1EncodeModel::Encode(Quill1RangeEncoder& Coder, uint32_t V)
{
    Prepare();
    const int32_t Slot = SlotOf(V);
    if (Slot >= 1 && uint32_t(Slot) <= TableCount) {
        // The slot's range is taken relative to Quill1CumBase, with Quill1CumShift as the scale.
        Coder.EncodeShift(Cum[Slot] - Quill1CumBase, Cum[Slot + 1] - Cum[Slot], Quill1CumShift);
        ++Counts[Slot];
        ++Sum;
        return false;
    }

    // Escape.  Symbols added since the table was built sit behind it.
    if (Cum[1] == Cum[0]) {
        Coder.Fail(); // no escape left: CanEncode was not asked
        return false;
    }
    Coder.EncodeShift(0, Cum[1] - Cum[0], Quill1CumShift);
    ++Counts[0];
    ++Sum;
    // Symbols sit behind the table: a flag tells a known one (1) from a new one (0).
    if (Count != TableCount) {
        if (Slot > 0) {
            ++RecentEscapes;
            Coder.EncodeBitsValue(1, 1, 2);
            // This is the index among the untabled slots. For example, TableCount 10, Count 13 and
            // Slot 12 code 1 of 3.
            Coder.EncodeValue(uint32_t(Slot) - TableCount - 1, Count - TableCount);
            Counts[Slot] += 2;
            Sum += 2;
            return false;
        }
        Coder.EncodeBitsValue(0, 1, 2);
    }
    // The coder is failed when there is no free slot or the slots cannot hold V.
    if (Count >= Limit || !CanHold(V)) {
        Coder.Fail();
        return false;
    }
    ++Count;
    if (Room(Count, Limit, Symbols, Counts)) Cum.resize(Counts.size() + 6, 0);
    Counts[Count] += 2;
    Sum += 2;
    ++NewSymbols;
    // Once the last slot is taken, the escape's count leaves Sum and drops to 0.
    if (Count == Limit) {
        Sum -= Counts[0];
        Counts[0] = 0;
        Filled = true;
    }
    Symbols[Count] = static_cast<uint16_t>(V);
    // Place records V's slot so that SlotOf(V) finds it from now on.
    Place(V, Count);
    return true;
}

} // namespace varrow
