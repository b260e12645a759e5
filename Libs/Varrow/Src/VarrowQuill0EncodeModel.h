#pragma once
// Adaptive model of the Quill0 encoder: escape slot 0, counts summed in sixteen buckets.  It keeps
// exactly the state the decoder's model keeps and changes it at the same steps.

#include <cstdint>
#include <vector>

#include "Varrow/VarrowQuillModelRules.h"
#include "VarrowQuillEncodeModelBase.h"

namespace varrow {

class Quill0ArithEncoder;

class Quill0EncodeModel : public QuillEncodeModelBase {
public:
    // Values 0..ValueCount-1 may occur.
    void Open(uint32_t SymbolLimit, uint32_t ValueCount);
    // Rescales when due (as the decoder does before its next decode), then tells whether V can be
    // coded now; a new value also needs a free slot and V < RawBound.
    bool CanEncode(uint32_t V, uint32_t RawBound);
    // Codes V; true when V was new (the caller then codes it raw).  CanEncode must have allowed
    // it, or the coder is marked failed.
    bool Encode(Quill0ArithEncoder& Coder, uint32_t V);

    uint32_t BucketSize() const { return Buckets.BucketSize; }
    uint32_t BucketedLimit() const { return Buckets.BucketedLimit; }
    uint32_t SymbolCount() const { return Count; }
    uint32_t Total() const { return BucketEnd[15]; }

private:
    void AddToBuckets(uint32_t Slot, int32_t Amount);
    void Prepare();

    uint32_t BucketEnd[16] = {};
    quill0_buckets Buckets;
    uint32_t Count = 0, Limit = 0;
    std::vector<uint16_t> Symbols, Counts;
};

} // namespace varrow
