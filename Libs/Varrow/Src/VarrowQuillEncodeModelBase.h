#pragma once
// What the two kinds of encoder model share: where each value sits among the slots, and the
// counts of what the model went through, for the encoder's statistics.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Varrow/VarrowCompress.h"

namespace varrow {

class QuillEncodeModelBase {
public:
    uint32_t Rebuilds = 0; // Quill1 only
    uint32_t Rescales = 0;
    uint32_t RecentEscapes = 0; // Quill1 only
    uint32_t NewSymbols = 0;
    uint32_t SlotsDropped = 0;
    bool Filled = false;

    void AddTo(quill_encode_stats& Stats) const
    {
        Stats.Rebuilds += Rebuilds;
        Stats.Rescales += Rescales;
        Stats.RecentEscapes += RecentEscapes;
        Stats.NewSymbols += NewSymbols;
        Stats.ModelsFilled += Filled;
        Stats.SlotsDropped += SlotsDropped;
    }

protected:
    // Values 0..ValueCount-1 may be held; none is at first, and the counts start again.
    void ResetSlots(size_t ValueCount)
    {
        Slots.assign(ValueCount, -1);
        Rebuilds = Rescales = RecentEscapes = NewSymbols = SlotsDropped = 0;
        Filled = false;
    }
    // The slot of V, -1 when it has none.
    int32_t SlotOf(uint32_t V) const { return V < Slots.size() ? Slots[V] : -1; }
    bool CanHold(uint32_t V) const { return V < Slots.size(); }
    void Place(uint32_t V, uint32_t Slot) { Slots[V] = int32_t(Slot); }
    // After a rescale moved symbols between slots 1..Count.
    void IndexSlots(const uint16_t* Symbols, uint32_t Count)
    {
        std::fill(Slots.begin(), Slots.end(), -1);
        for (uint32_t i = 1; i <= Count; ++i) Slots[Symbols[i]] = int32_t(i);
    }

private:
    std::vector<int32_t> Slots;
};

} // namespace varrow
