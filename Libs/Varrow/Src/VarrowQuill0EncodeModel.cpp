/*
 * Keeps the encoder's adaptive frequency model. Slot 0 is the escape for values not yet seen, each
 * known value has a slot with a count, and running totals over sixteen buckets give each slot's
 * cumulative range. Open seeds the escape with count 3. Prepare rescales once the total reaches
 * Quill0RescaleTotal. Encode codes a slot's range and raises its count; on an escape it adds the
 * value as a new slot with count 2 and removes the escape once the limit is reached.
 */
#include "VarrowQuill0EncodeModel.h"

#include <algorithm>

#include "VarrowQuill0ArithEncoder.h"

namespace varrow {

void Quill0EncodeModel::Open(uint32_t SymbolLimit, uint32_t ValueCount)
{
    Limit = SymbolLimit;
    const size_t First = std::min<size_t>(size_t(SymbolLimit) + 1, FirstSlots);
    Symbols.assign(First, 0);
    Counts.assign(First, 0);
    ResetSlots(std::max<uint32_t>(ValueCount, 1));
    Count = 0;
    Buckets = quill0_buckets::For(SymbolLimit + 1);
    Counts[0] = 3;
    for (uint32_t k = 0; k < 16; ++k) BucketEnd[k] = 0;
    AddToBuckets(0, 3);
}

void Quill0EncodeModel::AddToBuckets(uint32_t Slot, int32_t Amount)
{
    for (uint32_t k = Buckets.BucketOf(Slot); k < 16; ++k) BucketEnd[k] += Amount;
}

void Quill0EncodeModel::Prepare()
{
    // Below the rescale total nothing changes; at or above it, counts are rescaled and the
    // value-to-slot index is rebuilt to match.
    if (BucketEnd[15] < Quill0RescaleTotal) return;
    ++Rescales;
    Quill0Rescale(Symbols.data(), Counts.data(), Count, Limit, Buckets, BucketEnd, SlotsDropped);
    IndexSlots(Symbols.data(), Count);
}

bool Quill0EncodeModel::CanEncode(uint32_t V, uint32_t RawBound)
{
    Prepare();
    if (SlotOf(V) >= 1) return true;
    return Count < Limit && V < RawBound && CanHold(V) && V <= 0xFFFF;
}

bool Quill0EncodeModel::Encode(Quill0ArithEncoder& Coder, uint32_t V)
{
    Prepare();
    const int32_t Found = SlotOf(V);
    const uint32_t Slot = Found >= 1 ? uint32_t(Found) : 0;
    if (Slot == 0 && (Counts[0] == 0 || Count >= Limit || !CanHold(V))) {
        Coder.Fail(); // no escape or no room: CanEncode was not asked
        return false;
    }

    const uint32_t Sum = BucketEnd[15];
    const uint32_t Bucket = Buckets.BucketOf(Slot);
    // Lo is the sum of counts before Slot: the end of the previous bucket plus the slots from this
    // bucket's first slot up to Slot. Slots from BucketedLimit on all sit in bucket 15.
    uint32_t Lo = Bucket == 0 ? 0 : BucketEnd[Bucket - 1];
    const uint32_t First = Bucket < 15 ? Bucket << Buckets.Shift : Buckets.BucketedLimit;
    for (uint32_t i = First; i < Slot; ++i) Lo += Counts[i];
    Coder.Encode(Lo, Counts[Slot], Sum);
    AddToBuckets(Slot, 1);
    ++Counts[Slot];
    // A known value ends here; only an escape goes on to create a slot.
    if (Slot != 0) return false;

    const uint32_t M = ++Count;
    // The new slot M gets count 2, on top of the zero a free slot holds.
    Room(M, Limit, Symbols, Counts);
    AddToBuckets(M, 2);
    Counts[M] += 2;
    ++NewSymbols;
    // Once every slot is taken, the escape's count is removed from the buckets, so it can no
    // longer be coded.
    if (Count == Limit) {
        AddToBuckets(0, -int32_t(Counts[0]));
        Counts[0] = 0;
        Filled = true;
    }
    Symbols[M] = static_cast<uint16_t>(V);
    Place(V, M);
    return true;
}

} // namespace varrow
