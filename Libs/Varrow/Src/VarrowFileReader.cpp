// Reading model files: readers, header, sections, fix-ups, marshalling and freeing.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowFileLayout.h"
#include "Varrow/VarrowRecords.h"
#include "VarrowFileInternal.h"
#include "VarrowLog.h"

namespace varrow {

namespace {

// Wraps a stdio stream. Base comes first, so the file_reader pointer handed to the callbacks can
// be cast back to the whole struct.
struct stdio_reader {
    file_reader Base;
    FILE* Stream;
};

// Closes the stream, logging a failure without stopping, then frees the struct allocated by
// CreatePlatformFileReader.
void StdioClose(file_reader* Reader)
{
    stdio_reader* R = reinterpret_cast<stdio_reader*>(Reader);
    if (std::fclose(R->Stream) != 0) Log(ErrorLogMessage, "%s: %s", "fclose", std::strerror(errno));
    VarrowDeallocate(R);
}

// Returns the number of bytes read, which may be fewer than asked near the end of the file. It
// returns 0 for a negative position, a non-positive count or a failed seek.
int32_t StdioReadAtMost(file_reader* Reader, int32_t FilePosition, int32_t ByteCount, void* Buffer)
{
    stdio_reader* R = reinterpret_cast<stdio_reader*>(Reader);
    if (FilePosition < 0 || ByteCount <= 0) return 0;
    if (std::fseek(R->Stream, FilePosition, SEEK_SET) != 0) {
        Log(ErrorLogMessage, "%s: %s", "fseek", std::strerror(errno));
        return 0;
    }
    // Reading the position back means a seek that reported success but landed elsewhere reads
    // nothing.
    if (std::ftell(R->Stream) != FilePosition) return 0;
    const size_t Read = std::fread(Buffer, 1, static_cast<size_t>(ByteCount), R->Stream);
    if (Read < static_cast<size_t>(ByteCount) && std::ferror(R->Stream))
        Log(ErrorLogMessage, "%s: %s", "fread", std::strerror(errno));
    return static_cast<int32_t>(Read);
}

// Measures the size by seeking to the end and back, which restores the caller's position. Sizes
// above INT32_MAX are clamped to it, and a failed ftell gives 0.
bool StdioGetSize(file_reader* Reader, int32_t* Size)
{
    if (!Size) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "ReaderSize");
        return false;
    }
    stdio_reader* R = reinterpret_cast<stdio_reader*>(Reader);
    const long Position = std::ftell(R->Stream);
    std::fseek(R->Stream, 0, SEEK_END);
    const long End = std::ftell(R->Stream);
    std::fseek(R->Stream, Position, SEEK_SET);
    *Size = End > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(End < 0 ? 0 : End);
    return true;
}

// Reads from caller memory. Bytes is only pointed to, not copied, so it must outlive the reader.
struct memory_reader {
    file_reader Base;
    int32_t Size;
    const uint8_t* Bytes;
};

void MemoryClose(file_reader* Reader)
{
    VarrowDeallocate(Reader);
}

// Copies up to the end of the buffer: Size 100, position 90 and count 20 give 10 bytes.
int32_t MemoryReadAtMost(file_reader* Reader, int32_t FilePosition, int32_t ByteCount, void* Buffer)
{
    memory_reader* R = reinterpret_cast<memory_reader*>(Reader);
    if (FilePosition < 0 || ByteCount <= 0 || FilePosition >= R->Size) return 0;
    const int32_t Available = R->Size - FilePosition;
    const int32_t Count = ByteCount < Available ? ByteCount : Available;
    std::memcpy(Buffer, R->Bytes + FilePosition, static_cast<size_t>(Count));
    return Count;
}

bool MemoryGetSize(file_reader* Reader, int32_t* Size)
{
    if (!Size) return false;
    *Size = reinterpret_cast<memory_reader*>(Reader)->Size;
    return true;
}

// The callback is a function-local static so it exists before first use;
// SetDefaultFileReaderOpenCallback assigns through this reference.
open_file_reader_callback& DefaultOpenCallback()
{
    static open_file_reader_callback Callback = CreatePlatformFileReader;
    return Callback;
}

// A failing size callback counts as an empty source. Every later RegionFits check for a non-empty
// region then fails.
int32_t ReaderSize(file_reader* Reader)
{
    int32_t Size = 0;
    if (!Reader->GetReaderSizeCallback(Reader, &Size)) return 0;
    return Size;
}

// A file region [Offset, Offset + Size) inside a source of ReaderBytes bytes.
bool RegionFits(uint64_t Offset, uint64_t Size, int32_t ReaderBytes)
{
    // The sum is taken in 64 bits. An empty region at the end, with Offset equal to ReaderBytes,
    // still fits.
    return Offset + Size <= static_cast<uint64_t>(ReaderBytes);
}

vrn_section* Sections(file& File)
{
    return GetVRNSectionArray(File.Header);
}

} // namespace

bool NormalizeHeaderRegion(uint8_t* Buffer, uint32_t RegionSize)
{
    vrn_file_header* Header = reinterpret_cast<vrn_file_header*>(Buffer);
    // An offset up to 71 means an older, shorter header whose table starts before the current
    // header ends, at 72 within the region. Everything from that offset on must be whole section
    // records. Example with an offset of 56: the bytes from 56 to RegionSize move to 72, bytes 56
    // to 71 are zeroed as the newer header fields, and the table must hold exactly SectionCount
    // records.
    if (Header->SectionArrayOffset <= 71) {
        if (Header->SectionArrayOffset > RegionSize ||
            (RegionSize - Header->SectionArrayOffset) % sizeof(vrn_section) != 0) {
            Log(ErrorLogMessage, "%s was not true", "(SectionArraySize % SizeOf(vrn_section)) == 0");
            return false;
        }
        const uint32_t Old = Header->SectionArrayOffset;
        const uint32_t Length = RegionSize - Old;
        // memmove is used because source and destination overlap; the buffer's 72 spare bytes
        // absorb the shift.
        std::memmove(Buffer + 72, Buffer + Old, Length);
        std::memset(Buffer + Old, 0, 72 - Old);
        Header->SectionArrayOffset = 72;
        // This count is tested after the move, so a false return still leaves the buffer
        // rearranged. The caller frees it in that case.
        if (static_cast<uint64_t>(Header->SectionCount) * sizeof(vrn_section) != Length) {
            Log(ErrorLogMessage, "Section table does not match the header size");
            return false;
        }
    } else if (Header->SectionArrayOffset % alignof(vrn_section) != 0) {
        // The records are read in place: a table off its alignment cannot be.
        Log(ErrorLogMessage, "Section table is not aligned");
        return false;
    } else if (static_cast<uint64_t>(Header->SectionArrayOffset) +
                   static_cast<uint64_t>(Header->SectionCount) * sizeof(vrn_section) >
               RegionSize) {
        Log(ErrorLogMessage, "Section table lies outside the header");
        return false;
    }
    return true;
}

// ReverseSection and the decompressor split a section at these points, so each section needs
// First16Bit <= First8Bit <= ExpandedSize.
bool SectionRecordsFit(const vrn_file_header& Header, int32_t ReaderBytes)
{
    uint64_t Total = 0;
    const vrn_section* Table = GetVRNSectionArray(&Header);
    for (uint32_t i = 0; i < Header.SectionCount; ++i) {
        const vrn_section& S = Table[i];
        if (S.First16Bit > S.First8Bit || S.First8Bit > S.ExpandedSize) return false;
        Total += S.ExpandedSize;
        // The cap is tested while summing, so the loop stops at the first section that pushes the
        // total past it.
        if (Total > MaxTotalSectionBytes) return false;
        // A section with no memory has nothing to read, so its data range is not checked.
        if (S.ExpandedSize && !RegionFits(S.DataOffset, S.DataSize, ReaderBytes)) return false;
        // Stored uncompressed data is copied straight into section memory, so its size must equal
        // the expanded size.
        if (S.ExpandedSize && S.Compression == NoCompression && S.DataSize != S.ExpandedSize) return false;
        if (!RegionFits(S.PointerFixupArrayOffset, uint64_t(S.PointerFixupCount) * sizeof(vrn_pointer_fixup),
                        ReaderBytes))
            return false;
        if (!RegionFits(S.MarshallFixupArrayOffset,
                        uint64_t(S.MarshallFixupCount) * sizeof(vrn_mixed_marshalling_fixup), ReaderBytes))
            return false;
    }
    return true;
}

namespace {

// 1. Header.
bool ReadFileHeader(file_reader* Reader, vrn_file_magic_value& Magic, vrn_file_header*& HeaderOut, bool& IsByteReversed,
                    bool& IsPointerSizeDifferent)
{
    // Reads the 32-byte magic block and rejects unknown signatures and header formats. It then
    // reads the rest of the header region into a buffer of its own, turns it to host order and
    // normalises it. On success HeaderOut owns that buffer, which is freed with VarrowDeallocate;
    // on failure HeaderOut is null.
    HeaderOut = nullptr;
    if (!ReadExactly(Reader, 0, 32, &Magic)) {
        Log(ErrorLogMessage, "Unable to read magic value");
        return false;
    }
    uint32_t TotalHeaderSize = 0;
    if (!IsVarrowFile(Magic, &TotalHeaderSize, &IsByteReversed, &IsPointerSizeDifferent)) {
        Log(ErrorLogMessage, "File is not a Varrow file");
        return false;
    }
    // IsVarrowFile has already accepted the signature, so normalising always finds a listed row.
    NormalizeMagicValue(Magic);
    if (Magic.HeaderFormat != 0) {
        Log(ErrorLogMessage, "File has an unrecognized header format (%d)", static_cast<int>(Magic.HeaderFormat));
        return false;
    }
    // The header region must hold at least the fields up to the section count and lie in the file.
    const int32_t Bytes = ReaderSize(Reader);
    // The header needs 32 bytes of magic plus 24 bytes up to and including the section count, and
    // the whole header must lie inside the source.
    if (TotalHeaderSize < 32 + 24 || !RegionFits(0, TotalHeaderSize, Bytes)) {
        Log(ErrorLogMessage, "Unable to read file header");
        return false;
    }
    const uint32_t RegionSize = TotalHeaderSize - 32;
    // The extra 72 bytes give NormalizeHeaderRegion the room it needs to move an older table up.
    const size_t BufferSize = static_cast<size_t>(TotalHeaderSize) + 72;
    uint8_t* Buffer = static_cast<uint8_t*>(VarrowAllocate(4, BufferSize));
    if (!Buffer) return false;
    std::memset(Buffer, 0, BufferSize);
    if (!ReadExactly(Reader, 32, static_cast<int32_t>(RegionSize), Buffer)) {
        Log(ErrorLogMessage, "Unable to read file header");
        VarrowDeallocate(Buffer);
        return false;
    }
    // Only whole 32-bit words are swapped; a trailing one to three bytes stay in file order.
    if (IsByteReversed) Reversal32(RegionSize & ~3u, Buffer);
    if (!NormalizeHeaderRegion(Buffer, RegionSize)) {
        Log(ErrorLogMessage, "Unable to read file header");
        VarrowDeallocate(Buffer);
        return false;
    }
    vrn_file_header* Header = reinterpret_cast<vrn_file_header*>(Buffer);
    // The cap keeps the count a positive int32 once it is stored as the file's SectionCount.
    if (Header->SectionCount > 0x7FFFFFF) {
        VarrowDeallocate(Buffer);
        return false;
    }
    HeaderOut = Header;
    return true;
}

// Maps a stored alignment to one the allocator can take. 0, or a value with the top bit set, gives
// 8; a non-power of two or anything over 4096 gives 16; small powers are raised to 8. So 4 gives
// 8, 12 gives 16 and 64 stays 64.
uint32_t SafeAlignment(uint32_t Alignment)
{
    if (Alignment == 0) {
        Log(ErrorLogMessage, "%s is not allowed be <= 0", "Alignment");
        return 8;
    }
    if (Alignment & 0x80000000u) {
        Log(ErrorLogMessage, "%s is likely badly sign coerced", "Alignment");
        return 8;
    }
    if (Alignment & (Alignment - 1) || Alignment > 4096) return 16;
    // Host records hold 8-byte pointers; never place a section below that.
    return Alignment < 8 ? 8 : Alignment;
}

// Block receives the section's memory, or null for an empty section or on failure. With
// CallerMemory the data goes there and that memory is never freed here; otherwise a new block is
// allocated.
bool LoadFileSection(file_reader* Reader, const file& File, const vrn_section& S, void* CallerMemory, void*& Block)
{
    Block = nullptr;
    if (S.ExpandedSize == 0) return true;
    // Rounds up to a multiple of 4, for example 10 to 12. The pad bytes are zeroed only in a block
    // allocated here; caller memory is not padded.
    const size_t Rounded = (static_cast<size_t>(S.ExpandedSize) + 3) & ~static_cast<size_t>(3);
    void* Memory = CallerMemory;
    if (!Memory) {
        Memory = VarrowAllocate(static_cast<int32_t>(SafeAlignment(S.Alignment)), Rounded);
        if (!Memory) return false;
        std::memset(static_cast<uint8_t*>(Memory) + S.ExpandedSize, 0, Rounded - S.ExpandedSize);
    }
    bool Ok;
    if (S.Compression == NoCompression) {
        Ok = S.DataSize <= S.ExpandedSize &&
             ReadExactly(Reader, static_cast<int32_t>(S.DataOffset), static_cast<int32_t>(S.DataSize), Memory);
    } else {
        // Compressed data is read into a staging buffer followed by the decompressor's padding
        // plus four zeroed bytes. It is then expanded into Memory, using the split points and the
        // file's byte order.
        const int32_t Padding = GetCompressedBytesPaddingSize(static_cast<int32_t>(S.Compression));
        uint8_t* Staging = static_cast<uint8_t*>(VarrowAllocate(4, size_t(S.DataSize) + size_t(Padding) + 4));
        Ok = Staging != nullptr;
        if (Ok) {
            std::memset(Staging + S.DataSize, 0, size_t(Padding) + 4);
            Ok = ReadExactly(Reader, static_cast<int32_t>(S.DataOffset), static_cast<int32_t>(S.DataSize), Staging) &&
                 DecompressData(static_cast<int32_t>(S.Compression), File.IsByteReversed != 0,
                                static_cast<int32_t>(S.DataSize), Staging, static_cast<int32_t>(S.First16Bit),
                                static_cast<int32_t>(S.First8Bit), static_cast<int32_t>(S.ExpandedSize), Memory);
        }
        VarrowDeallocate(Staging);
    }
    if (!Ok) {
        // On failure only memory allocated here is freed; caller memory keeps whatever was written
        // to it.
        if (!CallerMemory) VarrowDeallocate(Memory);
        return false;
    }
    Block = Memory;
    return true;
}

// Logs and refuses a file without a header, or an index outside [0, SectionCount).
bool IndexInRange(const file& File, int32_t SectionIndex)
{
    if (!File.Header) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "File.Header");
        return false;
    }
    if (SectionIndex < 0 || SectionIndex >= File.SectionCount) {
        Log(ErrorLogMessage, "%s %d is out of range [0, %d)", "SectionIndex", SectionIndex, File.SectionCount);
        return false;
    }
    return true;
}

// A reference names a section with memory and an offset that leaves room for Size bytes.
bool ReferenceFits(const file& File, const vrn_reference& Ref, uint64_t Size)
{
    if (Ref.SectionIndex >= static_cast<uint32_t>(File.SectionCount)) return false;
    if (!File.SectionMemory[Ref.SectionIndex]) return false;
    // Example: in a 24-byte section, Offset 16 with Size 8 fits, but Offset 17 does not.
    return uint64_t(Ref.Offset) + Size <= GetVRNSectionArray(File.Header)[Ref.SectionIndex].ExpandedSize;
}

// Every fix-up slot inside its section, every target section index below the count and every
// target offset inside the target section.
bool FixupsFit(const file& File, int32_t SectionIndex, const vrn_pointer_fixup* Fixups)
{
    const vrn_section& S = GetVRNSectionArray(File.Header)[SectionIndex];
    for (uint32_t i = 0; i < S.PointerFixupCount; ++i) {
        const vrn_pointer_fixup& F = Fixups[i];
        // Each slot must hold a whole host pointer inside the section.
        if (uint64_t(F.FromOffset) + sizeof(void*) > S.ExpandedSize) return false;
        if (F.To.SectionIndex >= static_cast<uint32_t>(File.SectionCount)) return false;
        // Unlike ReferenceFits, this check lets the target section be unloaded and accepts an
        // offset equal to its size. An unloaded target yields a null pointer in VRNFixUp.
        if (F.To.Offset > GetVRNSectionArray(File.Header)[F.To.SectionIndex].ExpandedSize) return false;
    }
    return true;
}

// The byte ranges of a section that its marshalling records reverse, sorted and joined.
using byte_runs = std::vector<std::pair<uint64_t, uint64_t>>;

// Whether [Begin, End) shares a byte with one of the runs.
bool MeetsRuns(const byte_runs& Runs, uint64_t Begin, uint64_t End)
{
    // The last run starting before End is the only one that can reach past Begin.
    auto Next = std::upper_bound(Runs.begin(), Runs.end(), End - 1,
                                 [](uint64_t At, const std::pair<uint64_t, uint64_t>& Run) { return At < Run.first; });
    // Example with runs [0,8) and [16,24): [10,18) finds [16,24) and meets it. [8,16) finds [0,8),
    // whose end of 8 is not past 8, so it does not meet. End must exceed Begin.
    return Next != Runs.begin() && std::prev(Next)->second > Begin;
}

// The member records that reversing one record of Type reads (its own and, through inline
// members, theirs) lie outside the section's runs, so no record's reversal rewrites a type
// another reversal is walking.  Steps gets the members visited per record, stopped past Limit.
bool TypeWalkAvoidsRuns(const data_type_definition* Type, const uint8_t* Base, uint64_t SectionSize,
                        const byte_runs& Runs, uint64_t Limit, uint64_t& Steps)
{
    // Steps counts this type's records plus, for each inline member, the inner count times its
    // array width.
    Steps = 0;
    for (const data_type_definition* M = Type;; ++M) {
        const uint8_t* P = reinterpret_cast<const uint8_t*>(M);
        // Only records inside this section are tested against the runs, since this section's
        // reversal rewrites no other section.
        if (P >= Base && P < Base + SectionSize &&
            MeetsRuns(Runs, uint64_t(P - Base), uint64_t(P - Base) + sizeof(data_type_definition)))
            return false;
        ++Steps;
        if (M->Type == EndMember) return Steps <= Limit;
        if (M->Type == InlineMember) {
            uint64_t Inner = 0;
            if (!TypeWalkAvoidsRuns(M->ReferenceType, Base, SectionSize, Runs, Limit, Inner)) return false;
            // Past the limit either way; tested before multiplying so the sum cannot wrap.
            const uint64_t Width = uint64_t(GetMemberArrayWidth(*M));
            // Example: with Limit 100, an inner walk of 30 and a width of 4, 30 exceeds 25, so the
            // walk is refused before 120 is formed.
            if (Inner > Limit / Width) return false;
            Steps += Inner * Width;
        }
        if (Steps > Limit) return false;
    }
}

// A section's marshalling records, checked before anything is reversed: each names a type that
// lies whole in the loaded sections, its records lie inside the section, no type a reversal
// reads lies in bytes the section's reversal rewrites, and the walks take at most a few member
// steps per byte of the section (a writer's records never overlap and their members each cover
// a byte or more).  Runs gets the byte ranges to reverse.
bool MarshallingFits(const file& File, int32_t SectionIndex, const vrn_mixed_marshalling_fixup* Records,
                     byte_runs& Runs)
{
    const vrn_section& S = GetVRNSectionArray(File.Header)[SectionIndex];
    const uint8_t* Base = static_cast<const uint8_t*>(File.SectionMemory[SectionIndex]);
    if (!Base || !Records) return false;
    const section_bounds Bounds(File);
    Runs.clear();
    Runs.reserve(S.MarshallFixupCount);
    for (uint32_t i = 0; i < S.MarshallFixupCount; ++i) {
        const vrn_mixed_marshalling_fixup& M = Records[i];
        // VRNMarshall passes the count as int32_t, so larger counts are refused.
        if (M.Count > uint32_t(INT32_MAX)) return false;
        // The type reference, and then the whole type, are checked in bounds before
        // GetTotalObjectSize reads through them.
        if (!ReferenceFits(File, M.Type, sizeof(data_type_definition))) return false;
        const data_type_definition* Type =
            static_cast<const data_type_definition*>(DecodeVRNReference(File.SectionMemory, M.Type));
        if (!Bounds.ContainsType(Type)) return false;
        const uint64_t Size = uint64_t(GetTotalObjectSize(Type)) * M.Count;
        if (uint64_t(M.Offset) + Size > S.ExpandedSize) return false;
        // Empty records add no run. The runs are then sorted and merged so that MeetsRuns can
        // search them.
        if (Size) Runs.emplace_back(M.Offset, M.Offset + Size);
    }
    std::sort(Runs.begin(), Runs.end());
    size_t Joined = 0;
    // Merges overlapping or touching runs in place: [0,8), [4,12) and [12,16) become [0,16).
    for (size_t i = 0; i < Runs.size(); ++i) {
        if (Joined && Runs[i].first <= Runs[Joined - 1].second)
            Runs[Joined - 1].second = std::max(Runs[Joined - 1].second, Runs[i].second);
        else
            Runs[Joined++] = Runs[i];
    }
    Runs.resize(Joined);

    // Example: a 1000-byte section with 10 records allows 4010 member steps in all.
    uint64_t Budget = 4 * uint64_t(S.ExpandedSize) + S.MarshallFixupCount;
    const data_type_definition* Last = nullptr;
    uint64_t LastSteps = 0;
    for (uint32_t i = 0; i < S.MarshallFixupCount; ++i) {
        const vrn_mixed_marshalling_fixup& M = Records[i];
        const data_type_definition* Type =
            static_cast<const data_type_definition*>(DecodeVRNReference(File.SectionMemory, M.Type));
        // Each object in a record costs its walk's steps, so a record may take at most its share,
        // Budget/Count. Steps*Count then never exceeds Budget, and the subtraction below cannot
        // wrap.
        const uint64_t Limit = M.Count ? Budget / M.Count : Budget;
        uint64_t Steps = LastSteps;
        // A record that names the same type as the one before it reuses that walk's count instead
        // of walking again.
        if (Type != Last && !TypeWalkAvoidsRuns(Type, Base, S.ExpandedSize, Runs, Limit, Steps)) return false;
        if (Steps > Limit) return false;
        Last = Type;
        LastSteps = Steps;
        Budget -= Steps * M.Count;
    }
    return true;
}

// Reverses a byte-reversed section's mixed records once every record has been checked; a
// refused section is left untouched.
bool MarshallCheckedSection(file& File, int32_t SectionIndex, const vrn_mixed_marshalling_fixup* Records,
                            byte_runs& Runs)
{
    // The records are refused before VRNMarshall touches any byte, so a failure leaves the section
    // as it was loaded.
    if (!MarshallingFits(File, SectionIndex, Records, Runs)) {
        Log(ErrorLogMessage, "Marshalling records of section %d are damaged", SectionIndex);
        return false;
    }
    VRNMarshall(Sections(File)[SectionIndex].MarshallFixupCount, Records, File.SectionMemory,
                static_cast<uint8_t*>(File.SectionMemory[SectionIndex]));
    // Marks the section as host layout so that later passes skip marshalling it again.
    File.SectionIsNative[SectionIndex] = 1;
    return true;
}

// The root type needs one whole member record in a loaded section, and the root object needs at
// least one byte.
bool RootReferencesFit(const file& File)
{
    return ReferenceFits(File, File.Header->RootType, sizeof(data_type_definition)) &&
           ReferenceFits(File, File.Header->RootObject, 1);
}

// The loaded tree in host layout: a current-tag root is walked as the runtime reads it (the
// built-in definitions), an older one through the file's own definitions.
bool LoadedRootIsSound(const file& File)
{
    if (!RootReferencesFit(File)) return false;
    const void* Type = DecodeVRNReference(File.SectionMemory, File.Header->RootType);
    const void* Object = DecodeVRNReference(File.SectionMemory, File.Header->RootObject);
    if (File.Header->TypeTag == CurrentTypeTag) return LoadedTreeIsSound(File, FileInfoType, Object, true);
    return LoadedTreeIsSound(File, static_cast<const data_type_definition*>(Type), Object, false);
}

} // namespace

// ---- Readers -------------------------------------------------------------------------------------

void InitializeFileReader(close_file_reader_callback Close, read_at_most_callback ReadAtMostCb,
                          get_reader_size_callback GetSize, file_reader& Reader)
{
    // A null callback logs and returns early, leaving Reader's fields as they were.
    if (!Close) return Log(ErrorLogMessage, "%s is not allowed to be NULL", "CloseFileReaderCallback");
    if (!ReadAtMostCb) return Log(ErrorLogMessage, "%s is not allowed to be NULL", "ReadAtMostCallback");
    if (!GetSize) return Log(ErrorLogMessage, "%s is not allowed to be NULL", "GetReaderSizeCallback");
    Reader.CloseFileReaderCallback = Close;
    Reader.ReadAtMostCallback = ReadAtMostCb;
    Reader.GetReaderSizeCallback = GetSize;
}

// Opens the file in binary mode. The caller closes the reader with CloseFileReader, which closes
// the stream and frees the struct.
file_reader* CreatePlatformFileReader(const char* FileName)
{
    if (!FileName) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "FileName");
        return nullptr;
    }
    FILE* Stream = std::fopen(FileName, "rb");
    if (!Stream) {
        Log(ErrorLogMessage, "%s: %s", "fopen", std::strerror(errno));
        return nullptr;
    }
    stdio_reader* R = static_cast<stdio_reader*>(VarrowAllocate(8, sizeof(stdio_reader)));
    if (!R) {
        std::fclose(Stream);
        return nullptr;
    }
    InitializeFileReader(StdioClose, StdioReadAtMost, StdioGetSize, R->Base);
    R->Stream = Stream;
    return &R->Base;
}

// Size 0 with null Bytes is accepted and gives an empty source.
file_reader* CreateMemoryFileReader(int32_t Size, const void* Bytes)
{
    if (Size < 0 || (Size > 0 && !Bytes)) return nullptr;
    memory_reader* R = static_cast<memory_reader*>(VarrowAllocate(8, sizeof(memory_reader)));
    if (!R) return nullptr;
    InitializeFileReader(MemoryClose, MemoryReadAtMost, MemoryGetSize, R->Base);
    R->Size = Size;
    R->Bytes = static_cast<const uint8_t*>(Bytes);
    return &R->Base;
}

void CloseFileReader(file_reader* Reader)
{
    // A null reader is ignored.
    if (Reader) Reader->CloseFileReaderCallback(Reader);
}

int32_t ReadAtMost(file_reader* Reader, int32_t FilePosition, int32_t ByteCount, void* Buffer)
{
    return Reader ? Reader->ReadAtMostCallback(Reader, FilePosition, ByteCount, Buffer) : 0;
}

// A zero-byte read succeeds without calling the reader; a short read counts as failure.
bool ReadExactly(file_reader* Reader, int32_t FilePosition, int32_t ByteCount, void* Buffer)
{
    if (ByteCount == 0) return true;
    if (ByteCount < 0 || FilePosition < 0) return false;
    return ReadAtMost(Reader, FilePosition, ByteCount, Buffer) == ByteCount;
}

open_file_reader_callback GetDefaultFileReaderOpenCallback()
{
    return DefaultOpenCallback();
}
// A null callback restores the platform reader.
void SetDefaultFileReaderOpenCallback(open_file_reader_callback Callback)
{
    DefaultOpenCallback() = Callback ? Callback : CreatePlatformFileReader;
}

const char* GetTemporaryDirectory()
{
    return "/tmp/";
}

// Measures by seeking to the end. It returns 0 both for an empty file and on failure.
int32_t GetFileSize(const char* FileName)
{
    FILE* Stream = FileName ? std::fopen(FileName, "rb") : nullptr;
    if (!Stream) {
        Log(ErrorLogMessage, "Unable to get file size for %s.", FileName ? FileName : "(null)");
        return 0;
    }
    std::fseek(Stream, 0, SEEK_END);
    const long End = std::ftell(Stream);
    std::fclose(Stream);
    return End < 0 ? 0 : static_cast<int32_t>(End);
}

bool DeleteFile(const char* FileName)
{
    return FileName && std::remove(FileName) == 0;
}

// ---- Sections ------------------------------------------------------------------------------------

file* ReadPartialFileFromReader(file_reader* Reader)
{
    // Reads and checks only the header and the section records, leaving every section unloaded.
    // Sections are then loaded with ReadFileSection and given their pointers with the phase
    // functions. FreeFile releases the returned file and its header.
    if (!Reader) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "Reader");
        return nullptr;
    }
    vrn_file_magic_value Magic;
    vrn_file_header* Header = nullptr;
    bool ByteReversed = false, PointerDifferent = false;
    if (!ReadFileHeader(Reader, Magic, Header, ByteReversed, PointerDifferent)) return nullptr;
    if (Header->Revision != CurrentFileRevision)
        Log(WarningLogMessage, "File is file format revision %d (current version is %d)",
            static_cast<int>(Header->Revision), static_cast<int>(CurrentFileRevision));
    const int32_t Count = static_cast<int32_t>(Header->SectionCount);
    // One block holds the file, a copy of the magic value, Count section pointers and two
    // Count-byte flag arrays. For example, Count 8 adds 64 pointer bytes and 16 flag bytes.
    const size_t Size = sizeof(file) + sizeof(vrn_file_magic_value) + sizeof(void*) * size_t(Count) + 2 * size_t(Count);
    uint8_t* Block = static_cast<uint8_t*>(VarrowAllocate(8, Size));
    if (!Block) {
        VarrowDeallocate(Header);
        return nullptr;
    }
    // Zeroing leaves every section unloaded, not native and not caller memory, with no converted
    // root.
    std::memset(Block, 0, Size);
    file* File = reinterpret_cast<file*>(Block);
    File->IsByteReversed = ByteReversed ? 1 : 0;
    File->Header = Header;
    File->MagicValue = reinterpret_cast<vrn_file_magic_value*>(Block + sizeof(file));
    *File->MagicValue = Magic;
    File->SectionCount = Count;
    File->SectionMemory = reinterpret_cast<void**>(Block + sizeof(file) + sizeof(vrn_file_magic_value));
    File->SectionIsNative = reinterpret_cast<uint8_t*>(File->SectionMemory + Count);
    File->SectionIsCallerMemory = File->SectionIsNative + Count;
    // The records are checked once here, against the source size, before any section reading uses
    // their offsets.
    if (!SectionRecordsFit(*File->Header, ReaderSize(Reader))) {
        Log(ErrorLogMessage, "Section records reach outside the file");
        FreeFile(File);
        return nullptr;
    }
    return File;
}

namespace {
// Loads one section into Memory (or a new block).  A byte-reversed file's section is turned to
// host order unless Raw: the pointer-size conversion reads sections in their stored order.
bool ReadSection(file_reader* Reader, file& File, int32_t SectionIndex, void* Memory, bool Raw)
{
    // An already loaded section is kept and reported as success. FreeFileSection must run before
    // it can be read again.
    if (File.SectionMemory[SectionIndex]) {
        Log(WarningLogMessage, "Ignored request to read already populated file section %d", SectionIndex);
        return true;
    }
    // New memory makes any earlier tree check stale, so GetFileInfo checks again.
    File.TreeIsChecked = 0;
    const vrn_section& S = Sections(File)[SectionIndex];
    void* Block = nullptr;
    const bool Loaded = LoadFileSection(Reader, File, S, Memory, Block);
    File.SectionMemory[SectionIndex] = Block;
    // The flag is set only when caller memory actually received the data, so FreeFileSection never
    // frees it.
    File.SectionIsCallerMemory[SectionIndex] = (Block && Memory) ? 1 : 0;
    // Turns the plain-word parts of the section to host order. Mixed records still need
    // marshalling, so SectionIsNative stays 0 for a byte-reversed file.
    if (Block && File.IsByteReversed && !Raw) ReverseSection(S.First16Bit, S.First8Bit, S.ExpandedSize, Block);
    File.SectionIsNative[SectionIndex] = File.IsByteReversed ? 0 : 1;
    // An empty section succeeds with no memory.
    return Loaded && (S.ExpandedSize == 0 || Block != nullptr);
}
} // namespace

// When Memory is not null it must hold the section's ExpandedSize bytes, and it stays owned by the
// caller.
bool ReadFileSectionInPlace(file_reader* Reader, file& File, int32_t SectionIndex, void* Memory)
{
    if (!Reader) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "Reader");
        return false;
    }
    if (!IndexInRange(File, SectionIndex)) return false;
    return ReadSection(Reader, File, SectionIndex, Memory, false);
}

bool ReadFileSection(file_reader* Reader, file& File, int32_t SectionIndex)
{
    return ReadFileSectionInPlace(Reader, File, SectionIndex, nullptr);
}

namespace {
// Array is both input and output. When it is null, a block is allocated and freed again if the
// read fails; otherwise the caller's array is filled and kept.
template <typename T>
bool LoadArray(file_reader* Reader, uint32_t Offset, uint32_t Count, bool IsByteReversed, T*& Array)
{
    if (!Reader) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "Reader");
        return false;
    }
    // A count of zero sets Array to null without reading.
    if (Count == 0) {
        Array = nullptr;
        return true;
    }
    const size_t Bytes = size_t(Count) * sizeof(T);
    // Keeps the byte count within int32 for ReadExactly.
    if (Bytes > 0x7FFFFFFF) return false;
    bool Allocated = false;
    if (!Array) {
        Array = static_cast<T*>(VarrowAllocate(4, Bytes));
        if (!Array) return false;
        Allocated = true;
    }
    if (!ReadExactly(Reader, static_cast<int32_t>(Offset), static_cast<int32_t>(Bytes), Array)) {
        if (Allocated) {
            VarrowDeallocate(Array);
            Array = nullptr;
        }
        return false;
    }
    // Every field of these records is swapped as a 32-bit word.
    if (IsByteReversed) Reversal32(Bytes, Array);
    return true;
}
} // namespace

bool LoadFixupArray(file_reader* Reader, const vrn_section& Section, bool IsByteReversed, vrn_pointer_fixup*& Array)
{
    return LoadArray(Reader, Section.PointerFixupArrayOffset, Section.PointerFixupCount, IsByteReversed, Array);
}

bool LoadMarshallingArray(file_reader* Reader, const vrn_section& Section, bool IsByteReversed,
                          vrn_mixed_marshalling_fixup*& Array)
{
    return LoadArray(Reader, Section.MarshallFixupArrayOffset, Section.MarshallFixupCount, IsByteReversed, Array);
}

// Needs the section loaded and every fix-up in range. Slots get absolute addresses from the
// current SectionMemory, so target sections must be loaded first, or their pointers come out null.
bool FixupFileSectionPhase1(file& File, int32_t SectionIndex, const vrn_pointer_fixup* Fixups)
{
    if (!IndexInRange(File, SectionIndex)) return false;
    File.TreeIsChecked = 0;
    const vrn_section& S = Sections(File)[SectionIndex];
    // With no fix-ups this succeeds even when the array is null or the section is unloaded.
    if (S.PointerFixupCount == 0) return true;
    if (!Fixups) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "PointerFixupArray");
        return false;
    }
    if (!File.SectionMemory[SectionIndex] || !FixupsFit(File, SectionIndex, Fixups)) {
        Log(ErrorLogMessage, "Pointer fix-ups of section %d reach outside the file", SectionIndex);
        return false;
    }
    VRNFixUp(S.PointerFixupCount, Fixups, File.SectionMemory, static_cast<uint8_t*>(File.SectionMemory[SectionIndex]));
    return true;
}

// For a byte-reversed section, marshals its mixed records first and only then writes its pointers,
// so the marshalling does not swap the written pointers. It returns true without writing pointers
// for non-reversed files, native sections and sections without marshalling records; in those cases
// Phase1 must be called separately.
bool FixupFileSectionPhase2(file& File, int32_t SectionIndex, const vrn_pointer_fixup* Fixups,
                            const vrn_mixed_marshalling_fixup* MarshallingRecords)
{
    if (!IndexInRange(File, SectionIndex)) return false;
    File.TreeIsChecked = 0;
    const vrn_section& S = Sections(File)[SectionIndex];
    if (!File.IsByteReversed || S.MarshallFixupCount == 0 || File.SectionIsNative[SectionIndex]) return true;
    if (!MarshallingRecords) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "MarshallFixupArray");
        return false;
    }
    byte_runs Runs;
    if (!MarshallCheckedSection(File, SectionIndex, MarshallingRecords, Runs)) return false;
    return FixupFileSectionPhase1(File, SectionIndex, Fixups);
}

// ---- Whole files ---------------------------------------------------------------------------------

namespace {

// The fix-up and marshalling records of every section while a file is read.
class section_records {
public:
    // Starts with one null slot per section. The destructor frees every array LoadArray allocated,
    // on every exit from ReadSectionsAndFixUp.
    explicit section_records(int32_t Count) : Fixups(size_t(Count), nullptr), Marshalls(size_t(Count), nullptr) {}
    ~section_records()
    {
        for (vrn_pointer_fixup* F : Fixups) VarrowDeallocate(F);
        for (vrn_mixed_marshalling_fixup* M : Marshalls) VarrowDeallocate(M);
    }
    section_records(const section_records&) = delete;
    section_records& operator=(const section_records&) = delete;

    std::vector<vrn_pointer_fixup*> Fixups;
    std::vector<vrn_mixed_marshalling_fixup*> Marshalls;
};

// The stored arrays of a file about to be converted: every slot and run inside its section and
// every reference to an existing section.
bool SourceArraysFit(const file& File, int32_t PointerBytes, const section_records& Records)
{
    const vrn_section* Table = GetVRNSectionArray(File.Header);
    // Like FixupsFit, this accepts an offset equal to the section size.
    auto RefFits = [&](const vrn_reference& R) {
        return R.SectionIndex < uint32_t(File.SectionCount) && R.Offset <= Table[R.SectionIndex].ExpandedSize;
    };
    for (int32_t i = 0; i < File.SectionCount; ++i) {
        const vrn_pointer_fixup* F = Records.Fixups[size_t(i)];
        // Slots are measured with the file's pointer width, because the conversion reads them in
        // stored layout. For example, a 32-bit file's slot at 60 fits a 64-byte section.
        for (uint32_t k = 0; F && k < Table[i].PointerFixupCount; ++k)
            if (uint64_t(F[k].FromOffset) + uint64_t(PointerBytes) > Table[i].ExpandedSize || !RefFits(F[k].To))
                return false;
        const vrn_mixed_marshalling_fixup* M = Records.Marshalls[size_t(i)];
        for (uint32_t k = 0; M && k < Table[i].MarshallFixupCount; ++k)
            if (M[k].Offset > Table[i].ExpandedSize || !RefFits(M[k].Type)) return false;
    }
    return true;
}

// Turns a byte-reversed section's mixed records to host order.  Marshalling swaps every word of
// a record, the pointer slots that the fix-ups have written included, so the fix-ups landing in
// a marshalled record are written again; the rest of the section keeps its pointers.
bool MarshallSection(file& File, int32_t SectionIndex, const vrn_mixed_marshalling_fixup* Records,
                     const vrn_pointer_fixup* Fixups)
{
    byte_runs Runs;
    if (!MarshallCheckedSection(File, SectionIndex, Records, Runs)) return false;
    uint8_t* Data = static_cast<uint8_t*>(File.SectionMemory[SectionIndex]);
    // Only slots inside the marshalled runs were swapped, and writing them again restores their
    // host pointers. Example: with the run [0,32), a slot at 16 is written again, while one at 40
    // keeps its pointer.
    for (uint32_t i = 0; i < Sections(File)[SectionIndex].PointerFixupCount; ++i) {
        const uint64_t From = Fixups[i].FromOffset;
        if (MeetsRuns(Runs, From, From + sizeof(void*))) VRNFixUp(1, &Fixups[i], File.SectionMemory, Data);
    }
    return true;
}

// Everything after the header, once for both kinds of file: read the sections (raw when the
// pointer size is converted), load the fix-up and marshalling records, convert when needed,
// fix up, marshal byte-reversed mixed records, and check the loaded tree.  Frees the file on
// failure.
file* ReadSectionsAndFixUp(file_reader* Reader, file* File)
{
    // These properties come from the normalised magic copy, so the lookup matches a listed row.
    int32_t FileBits = 0, HostBits = 0;
    bool FileLittle = true, HostLittle = true;
    GetMagicValueProperties(*File->MagicValue, &FileBits, &FileLittle);
    GetThisPlatformProperties(&HostBits, &HostLittle);
    const bool Convert = FileBits != HostBits;
    if (Convert)
        Log(WarningLogMessage, "Converting pointer size from %d to %d.  This is EXTREMELY SLOW!", FileBits, HostBits);
    else if (FileLittle != HostLittle)
        Log(WarningLogMessage, "Endian mismatch between current platform and source.  File will be endian marshalled.");

    const int32_t Count = File->SectionCount;
    for (int32_t i = 0; i < Count; ++i) {
        // When converting, sections are kept in stored byte order, because PlatformConversion
        // reads them as written.
        if (!ReadSection(Reader, *File, i, nullptr, Convert)) {
            Log(ErrorLogMessage, "ReadEntireFileFromReader: Failed to load section: %d", i);
            FreeFile(File);
            return nullptr;
        }
    }

    // Holds every section's arrays until this function returns, whether it succeeds or fails.
    section_records Records(Count);
    const bool Reversed = File->IsByteReversed != 0;
    bool Ok = true;
    for (int32_t i = 0; Ok && i < Count; ++i) {
        Ok = LoadFixupArray(Reader, Sections(*File)[i], Reversed, Records.Fixups[size_t(i)]);
        // Marshalling records are needed only by the conversion or for byte-reversed files.
        if (Ok && (Convert || Reversed)) {
            Ok = LoadMarshallingArray(Reader, Sections(*File)[i], Reversed, Records.Marshalls[size_t(i)]);
            if (!Ok) Log(ErrorLogMessage, "ReadEntireFile: unable to load marshalling array for section: %d", i);
        }
    }

    if (Ok && Convert) {
        if (!SourceArraysFit(*File, FileBits / 8, Records)) {
            Log(ErrorLogMessage, "Fix-up or marshalling records reach outside the file");
            Ok = false;
        } else if (!PlatformConversion(FileBits, FileLittle, HostBits, HostLittle, false, *File, Records.Fixups.data(),
                                       Records.Marshalls.data())) {
            Log(ErrorLogMessage, "ReadRestOfFileFromReaderPointerSize: PlatformConversion failed");
            Ok = false;
        }
    }

    // Pointers are written for all sections before marshalling; MarshallSection then writes again
    // the slots its reversal swapped.
    for (int32_t i = 0; Ok && i < Count; ++i) Ok = FixupFileSectionPhase1(*File, i, Records.Fixups[size_t(i)]);
    // The conversion leaves sections in host order with nothing to marshal.
    for (int32_t i = 0; Ok && File->IsByteReversed && i < Count; ++i) {
        if (Sections(*File)[i].MarshallFixupCount == 0 || File->SectionIsNative[i]) continue;
        Ok = MarshallSection(*File, i, Records.Marshalls[size_t(i)], Records.Fixups[size_t(i)]);
    }

    // Any failure after the sections are read frees the file, so the caller gets either a checked
    // tree or nothing.
    if (!Ok || !LoadedRootIsSound(*File)) {
        FreeFile(File);
        return nullptr;
    }
    // Lets GetFileInfo skip the tree walk for this file.
    File->TreeIsChecked = 1;
    return File;
}

} // namespace

file* ReadEntireFileFromReader(file_reader* Reader)
{
    if (!Reader) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "Reader");
        return nullptr;
    }
    file* File = ReadPartialFileFromReader(Reader);
    if (!File) return nullptr;
    return ReadSectionsAndFixUp(Reader, File);
}

file* ReadEntireFile(const char* FileName)
{
    if (!FileName) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "FileName");
        return nullptr;
    }
    // SetDefaultFileReaderOpenCallback can replace the default opener. The reader is closed here
    // whether reading succeeded or not.
    file_reader* Reader = GetDefaultFileReaderOpenCallback()(FileName);
    if (!Reader) {
        Log(ErrorLogMessage, "Unable to open %s for reading", FileName);
        return nullptr;
    }
    file* File = ReadEntireFileFromReader(Reader);
    CloseFileReader(Reader);
    return File;
}

file* ReadEntireFileFromMemory(int32_t Size, const void* Bytes)
{
    // The bytes are read only during this call, because sections and header are copied into blocks
    // the file owns. The buffer may therefore be released after it returns.
    file_reader* Reader = CreateMemoryFileReader(Size, Bytes);
    if (!Reader) return nullptr;
    file* File = ReadEntireFileFromReader(Reader);
    CloseFileReader(Reader);
    return File;
}

// ---- Root record ---------------------------------------------------------------------------------

void GetDataTreeFromFile(const file& File, variant* Result)
{
    // Result is cleared first, so a missing header or a root outside the loaded sections gives a
    // null type and object.
    if (!Result) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "Result");
        return;
    }
    Result->Type = nullptr;
    Result->Object = nullptr;
    if (!File.Header || !RootReferencesFit(File)) return;
    Result->Type =
        static_cast<const data_type_definition*>(DecodeVRNReference(File.SectionMemory, File.Header->RootType));
    Result->Object = DecodeVRNReference(File.SectionMemory, File.Header->RootObject);
}

// With the current tag, the root itself is returned after a tree check. With any other tag, the
// tree is converted once into a new block cached in ConvertedRoot, which FreeFile frees. A failed
// conversion stores null, so the next call tries again.
file_info* GetFileInfo(file& File)
{
    variant Root;
    GetDataTreeFromFile(File, &Root);
    if (!Root.Object) return nullptr;
    if (File.Header->TypeTag == CurrentTypeTag) {
        // The root must hold a whole file_info inside its section.
        if (!ReferenceFits(File, File.Header->RootObject, sizeof(file_info))) return nullptr;
        // Sections may have been loaded one by one: the tree is checked before it is handed out.
        if (!File.TreeIsChecked && !LoadedTreeIsSound(File, FileInfoType, Root.Object, true)) return nullptr;
        File.TreeIsChecked = 1;
        return static_cast<file_info*>(Root.Object);
    }
    if (File.ConvertedRoot) return static_cast<file_info*>(File.ConvertedRoot);
    Log(WarningLogMessage,
        "File has run-time type tag of 0x%x, which doesn't match this version of Varrow (0x%x).  Automatic "
        "conversion will be attempted.",
        File.Header->TypeTag, CurrentTypeTag);
    const section_bounds Bounds(File);
    // The file's own root type is checked inside the sections before the conversion reads it.
    if (!Bounds.ContainsType(Root.Type)) return nullptr;
    size_t Size = 0;
    void* Converted = ConvertTreeChecked(Root.Type, Root.Object, FileInfoType, &Bounds, &Size);
    // The new tree may point into its own block and into the sections.
    const memory_range Block{Converted, Size};
    // The converted tree is checked against the sections plus its own block; a block that fails is
    // freed rather than cached.
    if (Converted && !LoadedTreeIsSound(File, FileInfoType, Converted, true, &Block, 1)) {
        VarrowDeallocate(Converted);
        Converted = nullptr;
    }
    File.ConvertedRoot = Converted;
    return static_cast<file_info*>(File.ConvertedRoot);
}

uint32_t GetFileTypeTag(const file& File)
{
    if (!File.Header) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "File.Header");
        return 0;
    }
    return File.Header->TypeTag;
}

// ---- Freeing -------------------------------------------------------------------------------------

void FreeFileSection(file& File, int32_t SectionIndex)
{
    if (SectionIndex < 0 || SectionIndex >= File.SectionCount) {
        Log(ErrorLogMessage, "%s %d is out of range [0, %d)", "SectionIndex", SectionIndex, File.SectionCount);
        return;
    }
    if (!File.SectionMemory[SectionIndex]) return;
    // Caller memory is only forgotten, never freed. All three slots are reset, so the section can
    // be read again.
    if (!File.SectionIsCallerMemory[SectionIndex]) VarrowDeallocate(File.SectionMemory[SectionIndex]);
    File.SectionIsNative[SectionIndex] = 0;
    File.SectionIsCallerMemory[SectionIndex] = 0;
    File.SectionMemory[SectionIndex] = nullptr;
}

void FreeAllFileSections(file& File)
{
    for (int32_t i = 0; i < File.SectionCount; ++i) FreeFileSection(File, i);
}

// Frees the sections, the header, the converted root and the file block, which also holds the
// magic copy and the section arrays.
void FreeFile(file* File)
{
    if (!File) return;
    FreeAllFileSections(*File);
    VarrowDeallocate(File->Header);
    VarrowDeallocate(File->ConvertedRoot);
    VarrowDeallocate(File);
}

// ---- Utilities -----------------------------------------------------------------------------------

int32_t GetFileSectionOfLoadedObject(const file& File, const void* Address)
{
    // Returns the first loaded section whose range [start, start + ExpandedSize) holds Address, or
    // -1.
    const uint8_t* P = static_cast<const uint8_t*>(Address);
    for (int32_t i = 0; i < File.SectionCount; ++i) {
        const uint8_t* Base = static_cast<const uint8_t*>(File.SectionMemory[i]);
        if (Base && P >= Base && P < Base + GetVRNSectionArray(File.Header)[i].ExpandedSize) return i;
    }
    return -1;
}

// Computes a CRC over the loaded sections' memory in index order, skipping unloaded ones. The
// value changes once pointers or marshalling have been written into the sections.
uint32_t GetInMemoryFileCRC(const file* File)
{
    if (!File) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "File");
        return 0;
    }
    if (!File->Header) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "File->Header");
        return 0;
    }
    uint32_t CRC = BeginCRC32();
    for (int32_t i = 0; i < File->SectionCount; ++i)
        if (File->SectionMemory[i])
            CRC = AddToCRC32(CRC, GetVRNSectionArray(File->Header)[i].ExpandedSize, File->SectionMemory[i]);
    return EndCRC32(CRC);
}

namespace {
// Recomputes the CRC of the stored file and compares it with the header's FileCRC. The CRC covers
// the section table in stored byte order, then every byte from the end of the header to the end of
// the source.
bool CRCIsValid(file_reader* Reader)
{
    vrn_file_magic_value Magic;
    vrn_file_header* Header = nullptr;
    bool ByteReversed = false, PointerDifferent = false;
    if (!ReadFileHeader(Reader, Magic, Header, ByteReversed, PointerDifferent)) return false;
    const size_t TableBytes = size_t(Header->SectionCount) * sizeof(vrn_section);
    const uint8_t* TableStart = reinterpret_cast<const uint8_t*>(GetVRNSectionArray(Header));
    std::vector<uint8_t> Table(TableStart, TableStart + TableBytes);
    // ReadFileHeader turned the table to host order; swapping it again restores the stored bytes
    // for the CRC.
    if (ByteReversed) Reversal32(TableBytes, Table.data());
    uint32_t CRC = AddToCRC32(BeginCRC32(), TableBytes, Table.data());
    uint32_t Total = 0;
    // Recovers ByteReversed from the normalised magic copy.
    IsVarrowFile(Magic, &Total, &ByteReversed, &PointerDifferent);
    // The magic copy is normalised; the header size word is untouched.
    Total = ByteReversed ? Reverse32(Magic.HeaderSize) : Magic.HeaderSize;
    const int32_t Size = ReaderSize(Reader);
    std::vector<uint8_t> Chunk(65536);
    // Reads in 64 KiB chunks. A short or failed read ends the loop, and the CRC then covers only
    // what was read.
    for (int32_t Position = static_cast<int32_t>(Total); Position < Size;) {
        const int32_t Want = std::min<int32_t>(65536, Size - Position);
        const int32_t Got = ReadAtMost(Reader, Position, Want, Chunk.data());
        if (Got <= 0) break;
        CRC = AddToCRC32(CRC, size_t(Got), Chunk.data());
        Position += Got;
    }
    const bool Valid = EndCRC32(CRC) == Header->FileCRC;
    VarrowDeallocate(Header);
    return Valid;
}
} // namespace

bool FileCRCIsValid(const char* FileName)
{
    file_reader* Reader = FileName ? CreatePlatformFileReader(FileName) : nullptr;
    if (!Reader) {
        Log(ErrorLogMessage, "Unable to open %s for reading", FileName ? FileName : "(null)");
        return false;
    }
    const bool Valid = CRCIsValid(Reader);
    CloseFileReader(Reader);
    return Valid;
}

// An empty buffer is refused here, before a reader is made.
bool FileCRCIsValidFromMemory(int32_t Size, const void* Bytes)
{
    if (Size <= 0) {
        Log(ErrorLogMessage, "%s was not true", "MemorySize > 0");
        return false;
    }
    file_reader* Reader = CreateMemoryFileReader(Size, Bytes);
    if (!Reader) {
        Log(ErrorLogMessage, "Unable to memory buffer reading");
        return false;
    }
    const bool Valid = CRCIsValid(Reader);
    CloseFileReader(Reader);
    return Valid;
}

// RecompressFile, ConvertFileToRaw and ConvertFileInfoToRaw live with the file writers.

// ---- Bounds --------------------------------------------------------------------------------------

int32_t section_bounds::SectionOf(const void* Address, size_t Size) const
{
    const uint8_t* P = static_cast<const uint8_t*>(Address);
    if (!P) return -1;
    for (int32_t i = 0; i < File.SectionCount; ++i) {
        const uint8_t* Base = static_cast<const uint8_t*>(File.SectionMemory[i]);
        if (!Base) continue;
        const size_t Length = GetVRNSectionArray(File.Header)[i].ExpandedSize;
        // The first loaded section whose memory holds all Size bytes wins; Address may equal the
        // section end only when Size is 0. Example with a 16-byte section and Address at offset
        // 12: Size 4 fits, but Size 5 does not.
        if (P >= Base && P <= Base + Length && Size <= size_t(Base + Length - P)) return i;
    }
    return -1;
}

// Sums ExpandedSize over the loaded sections only.
size_t section_bounds::LoadedBytes() const
{
    size_t Bytes = 0;
    for (int32_t i = 0; i < File.SectionCount; ++i) {
        if (File.SectionMemory[i]) Bytes += GetVRNSectionArray(File.Header)[i].ExpandedSize;
    }
    return Bytes;
}

// The terminating zero must lie in the same section as the first byte. Left counts the bytes from
// Text to the end of that section.
bool section_bounds::ContainsString(const char* Text) const
{
    const int32_t Section = SectionOf(Text, 1);
    if (Section < 0) return false;
    const uint8_t* Base = static_cast<const uint8_t*>(File.SectionMemory[Section]);
    const size_t Left =
        size_t(Base + GetVRNSectionArray(File.Header)[Section].ExpandedSize - reinterpret_cast<const uint8_t*>(Text));
    return std::memchr(Text, 0, Left) != nullptr;
}

bool section_bounds::ContainsType(const data_type_definition* Type) const
{
    // Inline types shared along many paths would be walked once per path: a few thousand member
    // records is far more than any written type holds.
    int32_t Budget = 1 << 16;
    // The walk runs first, so GetTotalObjectSize reads only records already found in bounds. The
    // size must then stay below MaxObjectSize.
    return ContainsType(Type, 0, Budget) && GetTotalObjectSize(Type) < MaxObjectSize;
}

bool section_bounds::ContainsType(const data_type_definition* Type, int Depth, int32_t& Budget) const
{
    // Nesting deeper than 32 inline levels is refused, which also stops cycles of inline types.
    if (!Type || Depth > 32) return false;
    // Member records are read in place: they must sit at their own alignment.
    if (reinterpret_cast<uintptr_t>(Type) % alignof(data_type_definition)) return false;
    for (;; ++Type) {
        // Budget is shared by the whole walk, nested types included, so 65536 records bound the
        // total work.
        if (--Budget < 0 || !Contains(Type, sizeof(data_type_definition))) return false;
        if (Type->Type == EndMember) return true;
        // Unknown member kinds are refused before any of their other fields are used.
        if (Type->Type >= OnePastLastMemberType) return false;
        if (Type->Name && !ContainsString(Type->Name)) return false;
        if (Type->Type == InlineMember && !ContainsType(Type->ReferenceType, Depth + 1, Budget)) return false;
        // For a non-inline reference, only the first record of the target is checked; this walk
        // does not follow it further.
        if (Type->ReferenceType && Type->Type != InlineMember &&
            !Contains(Type->ReferenceType, sizeof(data_type_definition)))
            return false;
    }
}

} // namespace varrow
