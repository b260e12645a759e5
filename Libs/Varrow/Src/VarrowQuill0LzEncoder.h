#pragma once
// LZ layer of the Quill0 encoder: one literal model, a length model per previous token, and
// distances split into low (2 bits) and high parts.

#include <cstdint>

#include "Varrow/VarrowCompress.h"
#include "VarrowQuill0EncodeModel.h"

namespace varrow {

class Quill0ArithEncoder;

class Quill0LzEncoder {
public:
    explicit Quill0LzEncoder(Quill0ArithEncoder& Coder) : Coder(Coder) {}

    void Open(const quill_part_header& Header);
    // Farthest distance a match may reach now.
    uint32_t Window() const { return PartPosition < S ? PartPosition : S; }
    void Collect(quill_encode_stats& Stats) const;

    // Whether the literal or the match can be coded now (one literal context: the offset is not
    // used).
    bool CanLiteral(uint8_t V, uint32_t SectionOffset);
    bool CanMatch(uint32_t Length, uint32_t Distance);
    void Literal(uint8_t V, uint32_t SectionOffset);
    void Match(uint32_t Length, uint32_t Distance);

private:
    void Token(uint32_t T);

    Quill0ArithEncoder& Coder;
    Quill0EncodeModel LiteralModel;
    Quill0EncodeModel LengthModels[65];
    Quill0EncodeModel LowModel, HighModel;
    uint32_t PreviousToken = 0, PartPosition = 0;
    uint32_t L = 0, S = 0, LowCount = 0;
};

} // namespace varrow
