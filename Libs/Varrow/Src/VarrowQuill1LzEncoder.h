#pragma once
// LZ layer of the Quill1 encoder: four literal contexts, a length model per previous token, and
// distances split into low (2 bits), mid (8 bits, a model per high value) and high parts.

#include <cstdint>
#include <vector>

#include "Varrow/VarrowCompress.h"
#include "VarrowQuill1EncodeModel.h"

namespace varrow {

class Quill1RangeEncoder;

class Quill1LzEncoder {
public:
    explicit Quill1LzEncoder(Quill1RangeEncoder& Coder) : Coder(Coder) {}

    void Open(const quill_part_header& Header);
    // Farthest distance a match may reach now.
    uint32_t Window() const { return PartPosition < S ? PartPosition : S; }
    void Collect(quill_encode_stats& Stats) const;

    // Whether the literal (at this section offset) or the match can be coded now.
    bool CanLiteral(uint8_t V, uint32_t SectionOffset);
    bool CanMatch(uint32_t Length, uint32_t Distance);
    void Literal(uint8_t V, uint32_t SectionOffset);
    void Match(uint32_t Length, uint32_t Distance);

private:
    void Token(uint32_t T);
    uint32_t MidBound() const;
    // Mid-distance model High, opened on its first use in the part: a part reaches only the
    // models its distances need.
    Quill1EncodeModel& Mid(uint32_t High);

    Quill1RangeEncoder& Coder;
    Quill1EncodeModel LiteralModels[4];
    Quill1EncodeModel LengthModels[65];
    std::vector<Quill1EncodeModel> MidModels;
    std::vector<uint8_t> MidOpen;
    Quill1EncodeModel LowModel, HighModel;
    uint32_t PreviousToken = 0, PartPosition = 0;
    uint32_t L = 0, S = 0, LowCount = 0, MidCount = 0, HighCount = 0;
};

// The token of a match length, -1 when no token carries it.
int32_t QuillTokenOfLength(uint32_t Length);
// The symbol limit of length model Model (0..64) under a part header.
uint32_t QuillLengthSymbolLimit(const quill_part_header& Header, uint32_t Model);

} // namespace varrow
