// Internal helpers of the file reader: range checks over a loaded file's sections.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Varrow/VarrowFile.h"

namespace varrow {

// Answers whether addresses lie inside the memory of a loaded file's sections.
class section_bounds {
public:
    explicit section_bounds(const file& File) : File(File) {}
    // The section holding [Address, Address + Size), or -1.
    int32_t SectionOf(const void* Address, size_t Size) const;
    bool Contains(const void* Address, size_t Size) const { return SectionOf(Address, Size) >= 0; }
    // Bytes of the sections in memory.
    size_t LoadedBytes() const;
    // A zero-terminated string that ends inside the section it starts in.
    bool ContainsString(const char* Text) const;
    // A type definition whose member records, inline types and names all lie inside the sections
    // and whose inline nesting ends, of a size below MaxObjectSize.
    bool ContainsType(const data_type_definition* Type) const;

private:
    bool ContainsType(const data_type_definition* Type, int Depth, int32_t& Budget) const;

    const file& File;
};

// The tree conversion with every read of the source checked against the bounds (null: unchecked).
void* ConvertTreeChecked(const data_type_definition* SourceType, void* SourceRoot,
                         const data_type_definition* TargetType, const section_bounds* Bounds,
                         size_t* BlockSize = nullptr);

// Memory outside the sections that a checked tree may also point into.
struct memory_range {
    const void* Begin;
    size_t Size;
};

// Every reference, array, variant and string reachable from Object (host layout, described by
// Type) lies wholly inside the loaded sections or the extra ranges, with the alignment its records
// need; types that are not trusted (the file's own) are checked against the sections before use.
bool LoadedTreeIsSound(const file& File, const data_type_definition* Type, const void* Object, bool TypeIsTrusted,
                       const memory_range* Extra = nullptr, int32_t ExtraCount = 0);

// The header region as read from a file (RegionSize bytes from offset 32, in host byte order, at
// Buffer, which has room for 72 bytes more and is aligned for the header): a header shorter than
// the current one has its section table moved up to where the current header ends; the table must
// then lie whole, and at its own alignment, inside the region.  Logs why and gives false otherwise;
// the caller adds that the header could not be read.
bool NormalizeHeaderRegion(uint8_t* Buffer, uint32_t RegionSize);

// The section records against a source of ReaderBytes bytes: stored data and both arrays inside
// it, consistent sizes, and no more than MaxTotalSectionBytes of section memory in all.
bool SectionRecordsFit(const vrn_file_header& Header, int32_t ReaderBytes);

// Section memory sizes beyond this total are refused.
constexpr uint64_t MaxTotalSectionBytes = 256u * 1024u * 1024u;

} // namespace varrow
