#pragma once
// Adaptive model of the Quill1 encoder: escape slot 0, counts, and a cumulative table rebuilt at
// growing intervals.  It keeps exactly the state the decoder's model keeps and changes it at the
// same steps.

#include <cstdint>
#include <vector>

#include "VarrowQuillEncodeModelBase.h"

namespace varrow {

class Quill1RangeEncoder;

class Quill1EncodeModel : public QuillEncodeModelBase {
public:
    void Open(uint32_t ValueLimit, uint32_t SymbolLimit);
    // Runs a pending table rebuild (the decoder does it before its next decode, on the same
    // state), then tells whether V can be coded now; a new value also needs a free slot and
    // V < RawBound.
    bool CanEncode(uint32_t V, uint32_t RawBound);
    // Codes V; true when V was new (the caller then codes it raw).  CanEncode must have allowed
    // it, or the coder is marked failed.
    bool Encode(Quill1RangeEncoder& Coder, uint32_t V);

    uint32_t RescaleLimit() const { return RescaleAt; }
    uint32_t MaxRebuildStep() const { return MaxStep; }
    uint32_t SymbolCount() const { return Count; }
    uint32_t Total() const { return Sum; }

private:
    void Prepare();
    void Rebuild();

    uint32_t Sum = 0, NextRebuild = 0, MaxStep = 0, RebuildStep = 0;
    uint32_t RescaleAt = 0, Count = 0, TableCount = 0, Limit = 0, MaxValue = 0;
    std::vector<uint16_t> Symbols, Counts, Cum;
};

} // namespace varrow
