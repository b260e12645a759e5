// Magic values, byte reversal, CRC-32, pointer fix-ups and marshalling of file sections.
#include <cstring>

#include "Varrow/VarrowFileLayout.h"
#include "VarrowLog.h"

namespace varrow {

// Each signature is four 32-bit words, compared as 16 bytes. The old signature is not in
// MagicValuePropertyList. GetMagicValueProperties tests it first, in both byte orders, as a 32-bit
// format.
const vrn_file_magic_value VRNFileMV_Old = {{0xCAB067B8, 0x0FB16DF8, 0x7E8C7284, 0x1E00195E}, 0, 0, {0, 0}};
const vrn_file_magic_value VRNFileMV_32Bit_LittleEndian = {
    {0xC06CDE29, 0x2B53A4BA, 0xA5B7F525, 0xEEE266F6}, 0, 0, {0, 0}};
const vrn_file_magic_value VRNFileMV_32Bit_BigEndian = {{0xB595110E, 0x4BB5A56A, 0x502828EB, 0x04B37825}, 0, 0, {0, 0}};
const vrn_file_magic_value VRNFileMV_64Bit_LittleEndian = {
    {0x5E499BE5, 0x141F636F, 0xA9EB131E, 0xC4EDBE90}, 0, 0, {0, 0}};
const vrn_file_magic_value VRNFileMV_64Bit_BigEndian = {{0xE3D49531, 0x624FDC20, 0x3AD036CC, 0x89FF82B1}, 0, 0, {0, 0}};
// The host is taken as 64-bit little-endian, which matches what GetThisPlatformProperties reports.
const vrn_file_magic_value& VRNFileMV_ThisPlatform = VRNFileMV_64Bit_LittleEndian;

// Each row gives the pointer width in bits and 1 for little-endian. Lookups stop at the first
// matching row.
const magic_value_properties MagicValuePropertyList[4] = {
    {&VRNFileMV_32Bit_LittleEndian, 32, 1},
    {&VRNFileMV_32Bit_BigEndian, 32, 0},
    {&VRNFileMV_64Bit_LittleEndian, 64, 1},
    {&VRNFileMV_64Bit_BigEndian, 64, 0},
};

const char* const SectionNames[StandardSectionCount] = {"0 - StandardMainSection",
                                                        "1 - StandardRigidVertexSection",
                                                        "2 - StandardRigidIndexSection",
                                                        "3 - StandardDeformableVertexSection",
                                                        "4 - StandardDeformableIndexSection",
                                                        "5 - StandardTextureSection",
                                                        "6 - StandardDiscardableSection",
                                                        "7 - StandardUnloadedSection"};

// Swaps the byte order of one word, so 0x11223344 becomes 0x44332211. Reverse16 does the same for
// a half-word.
uint32_t Reverse32(uint32_t V)
{
    return __builtin_bswap32(V);
}
uint16_t Reverse16(uint16_t V)
{
    return __builtin_bswap16(V);
}

// Swaps every whole 32-bit word in place through memcpy, so Data need not be aligned. A tail of
// one to three bytes is left as it is: ByteCount 10 reverses the words at 0 and 4 and keeps bytes
// 8 and 9.
void Reversal32(size_t ByteCount, void* Data)
{
    uint8_t* P = static_cast<uint8_t*>(Data);
    for (size_t i = 0; i + 4 <= ByteCount; i += 4) {
        uint32_t W;
        std::memcpy(&W, P + i, 4);
        W = Reverse32(W);
        std::memcpy(P + i, &W, 4);
    }
}

// Works like Reversal32 on 16-bit units; an odd final byte stays untouched.
void Reversal16(size_t ByteCount, void* Data)
{
    uint8_t* P = static_cast<uint8_t*>(Data);
    for (size_t i = 0; i + 2 <= ByteCount; i += 2) {
        uint16_t W;
        std::memcpy(&W, P + i, 2);
        W = Reverse16(W);
        std::memcpy(P + i, &W, 2);
    }
}

namespace {
// Holds the lookup table for a byte-at-a-time CRC-32 that shifts right, so each byte enters least
// significant bit first. The table is built once, during static initialisation.
struct crc_table {
    uint32_t Entries[256];
    crc_table()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t C = i;
            for (int k = 0; k < 8; ++k) C = (C & 1) ? (0xEDB88320u ^ (C >> 1)) : (C >> 1);
            Entries[i] = C;
        }
    }
};
const crc_table CRCTable;

bool SignatureEquals(const vrn_file_magic_value& A, const vrn_file_magic_value& B)
{
    return std::memcmp(A.MagicValue, B.MagicValue, 16) == 0;
}

// True when each of A's four words equals B's word with its bytes swapped, that is, when A is B
// read in the other byte order.
bool SignatureEqualsReversed(const vrn_file_magic_value& A, const vrn_file_magic_value& B)
{
    for (int i = 0; i < 4; ++i)
        if (A.MagicValue[i] != Reverse32(B.MagicValue[i])) return false;
    return true;
}
} // namespace

// The register starts at all ones and EndCRC32 complements it. AddToCRC32 may be called on
// consecutive pieces and gives the same value as one call over the joined bytes.
// GetInMemoryFileCRC and CRCIsValid rely on this.
uint32_t BeginCRC32()
{
    return 0xFFFFFFFFu;
}
uint32_t AddToCRC32(uint32_t CRC, size_t ByteCount, const void* Data)
{
    const uint8_t* P = static_cast<const uint8_t*>(Data);
    for (size_t i = 0; i < ByteCount; ++i) CRC = CRCTable.Entries[(CRC ^ P[i]) & 0xFF] ^ (CRC >> 8);
    return CRC;
}
uint32_t EndCRC32(uint32_t CRC)
{
    return ~CRC;
}
uint32_t ComputeCRC32(size_t ByteCount, const void* Data)
{
    return EndCRC32(AddToCRC32(BeginCRC32(), ByteCount, Data));
}

// IsReversed is cleared first, so a miss leaves it false. A direct match is preferred over a
// byte-swapped one.
bool DoesMagicValueMatch(const vrn_file_magic_value& A, const vrn_file_magic_value& B, bool* IsReversed)
{
    if (IsReversed) *IsReversed = false;
    if (SignatureEquals(A, B)) return true;
    if (SignatureEqualsReversed(A, B)) {
        if (IsReversed) *IsReversed = true;
        return true;
    }
    return false;
}

// A match in either byte order gives the row's width and endianness. The outputs are written only
// on success; a miss logs a warning and leaves them unchanged.
bool GetMagicValueProperties(const vrn_file_magic_value& Magic, int32_t* PointerBits, bool* IsLittleEndian)
{
    int32_t Bits = 0;
    bool Little = false;
    bool Found = false;
    if (SignatureEquals(Magic, VRNFileMV_Old)) {
        Bits = 32, Little = true, Found = true;
    } else if (SignatureEqualsReversed(Magic, VRNFileMV_Old)) {
        Bits = 32, Little = false, Found = true;
    } else {
        for (const magic_value_properties& Row : MagicValuePropertyList) {
            if (DoesMagicValueMatch(Magic, *Row.MagicValue, nullptr)) {
                Bits = Row.PointerBits, Little = Row.IsLittleEndian != 0, Found = true;
                break;
            }
        }
    }
    if (!Found) {
        Log(WarningLogMessage, "Magic value (0x%x, 0x%x, 0x%x, 0x%x) doesn't match any known file format",
            Magic.MagicValue[0], Magic.MagicValue[1], Magic.MagicValue[2], Magic.MagicValue[3]);
        return false;
    }
    if (PointerBits) *PointerBits = Bits;
    if (IsLittleEndian) *IsLittleEndian = Little;
    return true;
}

// Gives a fixed answer for this build: 64-bit pointers, little-endian.
void GetThisPlatformProperties(int32_t* PointerBits, bool* IsLittleEndian)
{
    if (PointerBits) *PointerBits = 64;
    if (IsLittleEndian) *IsLittleEndian = true;
}

// All three outputs are required and are zeroed before the signature is tested, so a rejected
// signature leaves zero and false in them. The header size word is byte-swapped when the file's
// byte order differs from the host's.
bool IsVarrowFile(const vrn_file_magic_value& Magic, uint32_t* TotalHeaderSize, bool* IsByteReversed,
                  bool* IsPointerSizeDifferent)
{
    if (!TotalHeaderSize || !IsByteReversed || !IsPointerSizeDifferent) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL",
            !TotalHeaderSize  ? "TotalHeaderSize"
            : !IsByteReversed ? "IsByteReversed"
                              : "IsPointerSizeDifferent");
        return false;
    }
    *TotalHeaderSize = 0;
    *IsByteReversed = false;
    *IsPointerSizeDifferent = false;
    int32_t Bits = 0;
    bool Little = false;
    if (!GetMagicValueProperties(Magic, &Bits, &Little)) return false;
    int32_t HostBits = 0;
    bool HostLittle = true;
    GetThisPlatformProperties(&HostBits, &HostLittle);
    *IsByteReversed = Little != HostLittle;
    *IsPointerSizeDifferent = Bits != HostBits;
    *TotalHeaderSize = *IsByteReversed ? Reverse32(Magic.HeaderSize) : Magic.HeaderSize;
    return true;
}

// Looks up the row exactly. It returns false, leaving Magic unchanged, when no row has that width
// and byte order.
bool GetMagicValueForPlatform(int32_t PointerBits, bool IsLittleEndian, vrn_file_magic_value& Magic)
{
    for (const magic_value_properties& Row : MagicValuePropertyList) {
        if (Row.PointerBits == PointerBits && (Row.IsLittleEndian != 0) == IsLittleEndian) {
            Magic = *Row.MagicValue;
            return true;
        }
    }
    return false;
}

// Replaces only the 16 signature bytes with the listed signature for the same width and byte
// order, so a byte-swapped or old signature becomes the canonical one. Every other field,
// HeaderSize included, keeps its stored bytes.
bool NormalizeMagicValue(vrn_file_magic_value& Magic)
{
    int32_t Bits = 0;
    bool Little = false;
    if (!GetMagicValueProperties(Magic, &Bits, &Little)) return false;
    vrn_file_magic_value Listed;
    if (!GetMagicValueForPlatform(Bits, Little, Listed)) return false;
    std::memcpy(Magic.MagicValue, Listed.MagicValue, 16);
    return true;
}

// The table sits SectionArrayOffset bytes from the start of the header. No bound is applied here;
// for headers that are read, NormalizeHeaderRegion has already checked the offset.
vrn_section* GetVRNSectionArray(vrn_file_header* Header)
{
    return reinterpret_cast<vrn_section*>(reinterpret_cast<uint8_t*>(Header) + Header->SectionArrayOffset);
}
const vrn_section* GetVRNSectionArray(const vrn_file_header* Header)
{
    return reinterpret_cast<const vrn_section*>(reinterpret_cast<const uint8_t*>(Header) + Header->SectionArrayOffset);
}

// A section that is not loaded has a null base and yields null instead of an address. The callers
// in the reader check the index and offset first.
void* DecodeVRNReference(void* const* Sections, const vrn_reference& Reference)
{
    uint8_t* Base = static_cast<uint8_t*>(Sections[Reference.SectionIndex]);
    return Base ? Base + Reference.Offset : nullptr;
}

// Writes each target address as a host pointer into its slot; memcpy allows unaligned slots. A
// target in an unloaded section is written as null.
void VRNFixUp(uint32_t Count, const vrn_pointer_fixup* Fixups, void* const* Sections, uint8_t* SectionData)
{
    for (uint32_t i = 0; i < Count; ++i) {
        void* Target = DecodeVRNReference(Sections, Fixups[i].To);
        std::memcpy(SectionData + Fixups[i].FromOffset, &Target, sizeof(Target));
    }
}

// Each record names a type by reference and a run of Count objects at Offset. ReverseTypeArray
// swaps their fields according to that type.
void VRNMarshall(uint32_t Count, const vrn_mixed_marshalling_fixup* Records, void* const* Sections,
                 uint8_t* SectionData)
{
    for (uint32_t i = 0; i < Count; ++i) {
        const data_type_definition* Type =
            static_cast<const data_type_definition*>(DecodeVRNReference(Sections, Records[i].Type));
        ReverseTypeArray(Type, static_cast<int32_t>(Records[i].Count), SectionData + Records[i].Offset);
    }
}

// Example: First16Bit 64, First8Bit 80 and ExpandedSize 100 swap sixteen 32-bit words, then eight
// 16-bit units, and leave the last 20 bytes alone. ExpandedSize is not read.
void ReverseSection(uint32_t First16Bit, uint32_t First8Bit, uint32_t /*ExpandedSize*/, void* Data)
{
    uint8_t* P = static_cast<uint8_t*>(Data);
    Reversal32(First16Bit, P);
    if (First8Bit > First16Bit) Reversal16(First8Bit - First16Bit, P + First16Bit);
}

// An out-of-range index logs an error and returns a placeholder name rather than null.
const char* GetStandardSectionName(int32_t SectionIndex)
{
    if (SectionIndex < 0 || SectionIndex >= StandardSectionCount) {
        Log(ErrorLogMessage, "%s %d is out of range [0, %d)", "SectionIndex", SectionIndex, StandardSectionCount);
        return "(non-standard section)";
    }
    return SectionNames[SectionIndex];
}

} // namespace varrow
