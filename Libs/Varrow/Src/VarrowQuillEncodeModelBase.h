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
    // Values 0..ValueCount-1 may be held; none is at first, and the counts start again.  The
    // index grows with the values placed, so opening costs the same for any value range.
    void ResetSlots(size_t ValueCount)
    {
        Slots.clear();
        Values = ValueCount;
        Rebuilds = Rescales = RecentEscapes = NewSymbols = SlotsDropped = 0;
        Filled = false;
    }
    // The slot of V, -1 when it has none.
    int32_t SlotOf(uint32_t V) const { return V < Slots.size() ? Slots[V] : -1; }
    bool CanHold(uint32_t V) const { return V < Values; }
    void Place(uint32_t V, uint32_t Slot)
    {
        if (V >= Slots.size()) Slots.resize(std::min<size_t>(Values, std::max<size_t>(2 * Slots.size(), V + 1)), -1);
        Slots[V] = int32_t(Slot);
    }
    // After a rescale moved symbols between slots 1..Count.
    void IndexSlots(const uint16_t* Symbols, uint32_t Count)
    {
        std::fill(Slots.begin(), Slots.end(), -1);
        for (uint32_t i = 1; i <= Count; ++i) Slots[Symbols[i]] = int32_t(i);
    }

    // Room for slots up to Slot (at most the symbol limit) in Symbols and Counts, free slots at
    // 0; they grow with the symbols taken, as the index does.  True when they grew.
    static bool Room(uint32_t Slot, uint32_t SymbolLimit, std::vector<uint16_t>& Symbols,
                     std::vector<uint16_t>& Counts)
    {
        if (Slot < Counts.size()) return false;
        const size_t Size = std::min<size_t>(size_t(SymbolLimit) + 1, std::max<size_t>(2 * Counts.size(), Slot + 1));
        Symbols.resize(Size, 0);
        Counts.resize(Size, 0);
        return true;
    }
    // Slots a model opens with before it grows.
    static constexpr size_t FirstSlots = 16;

private:
    std::vector<int32_t> Slots;
    size_t Values = 0;
};

} // namespace varrow
