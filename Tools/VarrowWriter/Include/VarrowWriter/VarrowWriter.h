// Test-only writer: serialises an in-memory data tree, described by type definitions, into a
// model file of any pointer size and byte order.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowFileLayout.h"

namespace varrow_writer {

// Compresses one expanded section (bytes in the file's byte order; the three runs end at
// First16Bit, First8Bit and Size). Kind is a varrow::compression_type value.
using section_compressor = std::function<bool(uint32_t Kind, bool BigEndian, const uint8_t* In, size_t Size,
                                              uint32_t First16Bit, uint32_t First8Bit, std::vector<uint8_t>& Out)>;

// Chooses the section of a record; strings and arrays follow the record that refers to them
// unless the callback is asked for them too (Type is null for strings).
using section_placement = std::function<int32_t(const varrow::data_type_definition* Type, const void* Object)>;

struct writer_options {
    int32_t PointerBits = 64;
    bool BigEndian = false;
    bool OldSignature = false;          // the old signature, stored in the chosen byte order (32-bit only)
    uint32_t SectionArrayOffset = 72;   // 56 writes the older, shorter header
    uint32_t Revision = 7;
    uint32_t TypeTag = varrow::CurrentTypeTag;
    uint32_t HeaderFormat = 0;
    uint32_t DiskAlignment = 4;
    uint32_t SectionAlignment = 4;
    int32_t SectionCount = varrow::StandardSectionCount;
    // Compression kind per section index (missing entries: none) and the encoder for them
    // (default: the library's section writer).
    std::vector<uint32_t> SectionCompression;
    section_compressor Compressor;
    section_placement Placement;       // default: everything in section 0
};

bool WriteTree(const varrow::data_type_definition* RootType, const void* Root, const writer_options& Options,
               std::vector<uint8_t>& Out, std::string* Error = nullptr);
bool WriteTreeToFile(const varrow::data_type_definition* RootType, const void* Root, const writer_options& Options,
                     const std::string& Path, std::string* Error = nullptr);
bool WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes);

} // namespace varrow_writer
