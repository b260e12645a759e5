// Model-file layout: magic block, header, section table, fix-ups and marshalling records.
#pragma once
#include <cstddef>
#include <cstdint>

namespace varrow {

struct data_type_definition;

// Stored in vrn_section::Compression. The values equal the DecompressKind constants in
// VarrowDecompress.h, so a section's field can be passed to DecompressData as its Format.
enum compression_type : uint32_t {
    NoCompression = 0,
    Quill0Compression = 1,
    Quill1Compression = 2,
};

// Roles by position in the section table. GetStandardSectionName maps each index to its entry in
// SectionNames.
enum standard_section_index : int32_t {
    StandardMainSection = 0,
    StandardRigidVertexSection = 1,
    StandardRigidIndexSection = 2,
    StandardDeformableVertexSection = 3,
    StandardDeformableIndexSection = 4,
    StandardTextureSection = 5,
    StandardDiscardableSection = 6,
    StandardUnloadedSection = 7,
    StandardSectionCount = 8,
};

// Every integer of these records is a 32-bit word in the file's byte order.
struct vrn_file_magic_value {
    // Sixteen identifying bytes that DoesMagicValueMatch compares, directly or byte-reversed, to
    // recognise the file's layout.
    uint32_t MagicValue[4];
    uint32_t HeaderSize;
    uint32_t HeaderFormat;
    uint32_t Reserved[2];
};

// Locates data independently of where sections are loaded: byte Offset inside section
// SectionIndex, resolved by DecodeVRNReference.
struct vrn_reference {
    uint32_t SectionIndex;
    uint32_t Offset;
};

// RootType and RootObject locate the root record's definition and the record itself, both as
// section-relative references.
struct vrn_file_header {
    uint32_t Revision;
    uint32_t FileSize;
    uint32_t FileCRC;
    // Gives the bytes from the header's start to the section table. CurrentSectionArrayOffset
    // equals sizeof(vrn_file_header), so current files put the table straight after the header.
    uint32_t SectionArrayOffset;
    uint32_t SectionCount;
    vrn_reference RootType;
    vrn_reference RootObject;
    uint32_t TypeTag;
    uint32_t ExtraTags[4];
    uint32_t StringDatabaseCRC;
    uint32_t Reserved[3];
};

// DataOffset and DataSize locate the stored bytes and ExpandedSize is their size once expanded.
// First16Bit and First8Bit split the expanded bytes into the 32-bit, 16-bit and 8-bit runs that
// ReverseSection uses.
struct vrn_section {
    uint32_t Compression;
    uint32_t DataOffset;
    uint32_t DataSize;
    uint32_t ExpandedSize;
    uint32_t Alignment;
    uint32_t First16Bit;
    uint32_t First8Bit;
    // Each section carries its own fix-up and marshalling arrays, which LoadFixupArray and
    // LoadMarshallingArray read separately.
    uint32_t PointerFixupArrayOffset;
    uint32_t PointerFixupCount;
    uint32_t MarshallFixupArrayOffset;
    uint32_t MarshallFixupCount;
};

// FromOffset lies inside the section that owns the array, while To may name any section, including
// another one.
struct vrn_pointer_fixup {
    uint32_t FromOffset;
    vrn_reference To;
};

struct vrn_mixed_marshalling_fixup {
    uint32_t Count;
    uint32_t Offset;
    vrn_reference Type;
};

// These sizes pin the on-disk layout: padding added by a compiler would shift every field read
// from a file. For example, eight 32-bit words make the 32-byte magic block.
static_assert(sizeof(vrn_file_magic_value) == 32, "magic block");
static_assert(sizeof(vrn_file_header) == 72, "header");
static_assert(sizeof(vrn_reference) == 8, "reference");
static_assert(sizeof(vrn_section) == 44, "section record");
static_assert(sizeof(vrn_pointer_fixup) == 12, "pointer fix-up");
static_assert(sizeof(vrn_mixed_marshalling_fixup) == 16, "marshalling record");

constexpr uint32_t CurrentFileRevision = 7;
constexpr uint32_t CurrentSectionArrayOffset = 72;
constexpr uint32_t CurrentTypeTag = 0x80000033u;

struct magic_value_properties {
    const vrn_file_magic_value* MagicValue;
    int32_t PointerBits;
    uint8_t IsLittleEndian;
};

extern const vrn_file_magic_value VRNFileMV_Old;
extern const vrn_file_magic_value VRNFileMV_32Bit_LittleEndian;
extern const vrn_file_magic_value VRNFileMV_32Bit_BigEndian;
extern const vrn_file_magic_value VRNFileMV_64Bit_LittleEndian;
extern const vrn_file_magic_value VRNFileMV_64Bit_BigEndian;
// The host's own kind: 64-bit little-endian on this platform.
extern const vrn_file_magic_value& VRNFileMV_ThisPlatform;
// Pairs each of four known magic values with its pointer size and byte order, the facts
// GetMagicValueProperties reports.
extern const magic_value_properties MagicValuePropertyList[4];
extern const char* const SectionNames[StandardSectionCount];

bool GetMagicValueProperties(const vrn_file_magic_value& Magic, int32_t* PointerBits, bool* IsLittleEndian);
bool IsVarrowFile(const vrn_file_magic_value& Magic, uint32_t* TotalHeaderSize, bool* IsByteReversed,
                  bool* IsPointerSizeDifferent);
bool NormalizeMagicValue(vrn_file_magic_value& Magic);
bool GetMagicValueForPlatform(int32_t PointerBits, bool IsLittleEndian, vrn_file_magic_value& Magic);
void GetThisPlatformProperties(int32_t* PointerBits, bool* IsLittleEndian);
bool DoesMagicValueMatch(const vrn_file_magic_value& A, const vrn_file_magic_value& B, bool* IsReversed);

vrn_section* GetVRNSectionArray(vrn_file_header* Header);
const vrn_section* GetVRNSectionArray(const vrn_file_header* Header);
void* DecodeVRNReference(void* const* Sections, const vrn_reference& Reference);
void VRNFixUp(uint32_t Count, const vrn_pointer_fixup* Fixups, void* const* Sections, uint8_t* SectionData);
void VRNMarshall(uint32_t Count, const vrn_mixed_marshalling_fixup* Records, void* const* Sections,
                 uint8_t* SectionData);
void ReverseSection(uint32_t First16Bit, uint32_t First8Bit, uint32_t ExpandedSize, void* Data);
const char* GetStandardSectionName(int32_t SectionIndex);

// Byte reversal and the standard CRC-32 (reflected 0xEDB88320).
uint32_t Reverse32(uint32_t Value);
uint16_t Reverse16(uint16_t Value);
// Reverses every 4-byte or 2-byte unit of ByteCount bytes in place.
void Reversal32(size_t ByteCount, void* Data);
void Reversal16(size_t ByteCount, void* Data);
// A CRC is built in three steps: BeginCRC32, then AddToCRC32 over each consecutive piece in order,
// then EndCRC32. ComputeCRC32 does all three over one buffer.
uint32_t BeginCRC32();
uint32_t AddToCRC32(uint32_t CRC, size_t ByteCount, const void* Data);
uint32_t EndCRC32(uint32_t CRC);
uint32_t ComputeCRC32(size_t ByteCount, const void* Data);

} // namespace varrow

typedef varrow::vrn_file_magic_value varrow_vrn_file_magic_value;
typedef varrow::vrn_file_header varrow_vrn_file_header;
typedef varrow::vrn_reference varrow_vrn_reference;
typedef varrow::vrn_section varrow_vrn_section;
typedef varrow::vrn_pointer_fixup varrow_vrn_pointer_fixup;
typedef varrow::vrn_mixed_marshalling_fixup varrow_vrn_mixed_marshalling_fixup;
