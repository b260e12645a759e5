// Writing loaded trees back to files (raw copies, recompression, pointer-size and byte-order
// conversion) and loading a file into caller memory.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Varrow/VarrowCompress.h"
#include "Varrow/VarrowKit.h"
#include "Varrow/VarrowTreeCopy.h"
#include "VarrowFileInternal.h"
#include "VarrowLog.h"
#include "VarrowReplacingFile.h"

namespace varrow {

// ---- File writers --------------------------------------------------------------------------------

namespace {

// The platform writer puts the file in place when it is deleted, if everything written was
// flushed: a conversion that fails before its final flush leaves the destination as it was.
struct stdio_writer {
    // Must stay the first member: the callbacks receive a pointer to Base and cast it back to
    // stdio_writer.
    file_writer Base;
    replacing_file File;
    // Set only by a successful flush and cleared by every write, so the file is committed only
    // when nothing was written after the last good flush.
    bool Flushed = false;
};

// Commits or abandons the replacement according to Flushed, then destroys and frees the
// placement-built writer in the reverse order of CreatePlatformFileWriter.
void StdioDelete(file_writer* Writer)
{
    auto* W = reinterpret_cast<stdio_writer*>(Writer);
    if (W->Flushed)
        W->File.Commit();
    else
        W->File.Abandon();
    W->~stdio_writer();
    VarrowDeallocate(W);
}

bool StdioWrite(file_writer* Writer, int32_t ByteCount, const void* Buffer)
{
    auto* W = reinterpret_cast<stdio_writer*>(Writer);
    W->Flushed = false;
    // A negative count fails and a zero count succeeds without writing; in both cases Flushed has
    // already been cleared.
    if (ByteCount <= 0) return ByteCount == 0;
    return W->File.Write(Buffer, size_t(ByteCount));
}

bool StdioFlush(file_writer* Writer)
{
    auto* W = reinterpret_cast<stdio_writer*>(Writer);
    W->Flushed = W->File.Flush();
    return W->Flushed;
}

} // namespace

file_writer* CreatePlatformFileWriter(const char* FileName)
{
    // The writer is built in this raw block with placement new, so every teardown must call the
    // destructor explicitly before VarrowDeallocate.
    void* Memory = VarrowAllocate(8, sizeof(stdio_writer));
    if (!Memory) return nullptr;
    auto* W = new (Memory) stdio_writer();
    // On an open failure the writer is torn down here, because its callbacks are not yet set and
    // DeleteFileWriter could not release it.
    if (!W->File.Open(FileName)) {
        W->~stdio_writer();
        VarrowDeallocate(W);
        return nullptr;
    }
    W->Base.DeleteFileWriterCallback = StdioDelete;
    W->Base.WriteCallback = StdioWrite;
    W->Base.FlushCallback = StdioFlush;
    return &W->Base;
}

void DeleteFileWriter(file_writer* Writer)
{
    // Null is ignored. Otherwise the writer's own delete callback ends it, and for platform
    // writers that callback also decides between commit and abandon.
    if (Writer) Writer->DeleteFileWriterCallback(Writer);
}

bool Write(file_writer* Writer, int32_t ByteCount, const void* Buffer)
{
    return Writer && Writer->WriteCallback(Writer, ByteCount, Buffer);
}

bool Flush(file_writer* Writer)
{
    // A writer with no flush callback counts as flushed; only a null writer fails here.
    return Writer && (!Writer->FlushCallback || Writer->FlushCallback(Writer));
}

// ---- Tree writer ---------------------------------------------------------------------------------

namespace {

// A tree in this process's memory; records are placed in the section of the loaded file that
// holds them (section 0 when there is no file or the record lies outside it).
class host_tree_source : public tree_source {
public:
    // Offsets in this source's references are addresses in this process, and Resolve gives every
    // target section index -1.
    explicit host_tree_source(const file* File) : tree_source(64, true), File(File) {}

    bool Read(tree_ref At, size_t Size, void* Out) const override
    {
        // At.Offset is a raw address, so reading is a direct copy that always reports success.
        if (Size) std::memcpy(Out, reinterpret_cast<const void*>(At.Offset), Size);
        return true;
    }
    bool Resolve(tree_ref Slot, tree_ref& Target, bool& IsNull) const override
    {
        const void* P;
        // Reads the pointer stored at the slot. A null pointer is reported through IsNull, and any
        // other value becomes a host reference.
        std::memcpy(&P, reinterpret_cast<const void*>(Slot.Offset), sizeof(P));
        IsNull = P == nullptr;
        Target = {-1, reinterpret_cast<uint64_t>(P)};
        return true;
    }
    bool StringLength(tree_ref At, size_t& Length) const override
    {
        Length = std::strlen(reinterpret_cast<const char*>(At.Offset));
        return true;
    }
    int32_t PlaceObject(tree_ref Object, tree_ref) const override { return SectionOf(Object); }
    int32_t PlaceType(tree_ref Type) const override { return SectionOf(Type); }

private:
    // Records the loaded file does not hold (a negative section) go to section 0, and so does
    // every record when there is no file.
    int32_t SectionOf(tree_ref At) const
    {
        if (!File) return 0;
        const int32_t Section = GetFileSectionOfLoadedObject(*File, reinterpret_cast<const void*>(At.Offset));
        return Section < 0 ? 0 : Section;
    }
    const file* File;
};

// The defaults describe a one-section, 64-bit little-endian image with 4-byte disk alignment, the
// current type tag and no compression, as used for raw conversion.
struct tree_file_options {
    int32_t PointerBits = 64;
    bool LittleEndian = true;
    int32_t SectionCount = 1;
    uint32_t DiskAlignment = 4;
    uint32_t TypeTag = CurrentTypeTag;
    uint32_t ExtraTags[4] = {0, 0, 0, 0};
    uint32_t StringDatabaseCRC = 0;
    const file* Placement = nullptr;              // sections of the records, or null for one section
    const uint32_t* SectionAlignment = nullptr;   // per section, or null
    const uint32_t* SectionCompression = nullptr; // kind per section, or null for none
};

// Appends or patches 32-bit words in the image and reverses each one when the target is
// big-endian. PutWord overwrites bytes already reserved, and AlignTo pads with zeros up to the
// next multiple.
struct byte_sink {
    std::vector<uint8_t>& Out;
    bool Swap;
    void Word(uint32_t V)
    {
        if (Swap) V = Reverse32(V);
        const size_t At = Out.size();
        Out.resize(At + 4);
        std::memcpy(Out.data() + At, &V, 4);
    }
    void PutWord(size_t At, uint32_t V)
    {
        if (Swap) V = Reverse32(V);
        std::memcpy(Out.data() + At, &V, 4);
    }
    void AlignTo(uint32_t Alignment)
    {
        while (Out.size() % Alignment) Out.push_back(0);
    }
};

// Serialises a host tree into a whole file image, each section stored with its compression kind.
bool BuildTreeFile(const data_type_definition* RootType, const void* Root, const tree_file_options& Options,
                   std::vector<uint8_t>& Out)
{
    Out.clear();
    // A null type or root, or a section count below one, is refused before anything is copied.
    if (!RootType || !Root || Options.SectionCount < 1) return false;
    host_tree_source Source(Options.Placement);
    tree_copier Copier(Source, Options.SectionCount, Options.PointerBits, Options.LittleEndian,
                       uint32_t(Options.PointerBits / 8));
    if (!Copier.CopyRoot({-1, reinterpret_cast<uint64_t>(RootType)}, {-1, reinterpret_cast<uint64_t>(Root)})) {
        Log(ErrorLogMessage, "Unable to write the data tree (%s)", Copier.Error.c_str());
        return false;
    }
    Copier.Flatten();
    const int32_t Count = Options.SectionCount;
    byte_sink W{Out, !Options.LittleEndian};
    vrn_file_magic_value Magic;
    GetMagicValueForPlatform(Options.PointerBits, Options.LittleEndian, Magic);
    const uint32_t HeaderSize = 32 + CurrentSectionArrayOffset + uint32_t(Count) * uint32_t(sizeof(vrn_section));
    for (uint32_t Word : Magic.MagicValue) W.Word(Word);
    W.Word(HeaderSize);
    W.Word(0);
    W.Word(0);
    W.Word(0);
    // The header and section table are reserved as zeros now and patched at the end, once every
    // offset, size and the CRC are known.
    const size_t HeaderAt = Out.size();
    Out.resize(HeaderAt + CurrentSectionArrayOffset, 0);
    vrn_file_header Header{};
    Header.Revision = CurrentFileRevision;
    Header.SectionArrayOffset = CurrentSectionArrayOffset;
    Header.SectionCount = uint32_t(Count);
    Header.RootType = Copier.RootType;
    Header.RootObject = Copier.RootObject;
    Header.TypeTag = Options.TypeTag;
    std::memcpy(Header.ExtraTags, Options.ExtraTags, sizeof(Header.ExtraTags));
    Header.StringDatabaseCRC = Options.StringDatabaseCRC;
    const size_t TableAt = Out.size();
    Out.resize(TableAt + size_t(Count) * sizeof(vrn_section), 0);
    std::vector<vrn_section> Table(static_cast<size_t>(Count));
    std::vector<uint8_t> Stored;
    for (int32_t i = 0; i < Count; ++i) {
        W.AlignTo(Options.DiskAlignment);
        const tree_copy_section& S = Copier.Sections[size_t(i)];
        vrn_section& R = Table[size_t(i)];
        // With no kind array, every section is stored uncompressed.
        R.Compression = Options.SectionCompression ? Options.SectionCompression[i] : uint32_t(NoCompression);
        R.DataOffset = uint32_t(Out.size());
        R.ExpandedSize = uint32_t(S.Flat.size());
        const uint32_t Wanted = Options.SectionAlignment ? Options.SectionAlignment[i] : 4;
        // Alignment never drops below the target pointer size; for example, a wanted 4 becomes 8
        // for 64-bit pointers.
        R.Alignment = std::max<uint32_t>(Wanted, uint32_t(Options.PointerBits / 8));
        R.First16Bit = S.First16Bit;
        R.First8Bit = S.First8Bit;
        // Uncompressed sections are appended as they are, so their stored size equals their
        // expanded size.
        if (R.Compression == NoCompression) {
            R.DataSize = R.ExpandedSize;
            Out.insert(Out.end(), S.Flat.begin(), S.Flat.end());
            continue;
        }
        // Any compression failure abandons the whole build, and Out is left partly written for the
        // caller to discard.
        if (!CompressData(int32_t(R.Compression), !Options.LittleEndian, S.First16Bit, S.First8Bit, R.ExpandedSize,
                          S.Flat.data(), Stored))
            return false;
        R.DataSize = uint32_t(Stored.size());
        Out.insert(Out.end(), Stored.begin(), Stored.end());
    }
    // Pointer fixups for all sections follow all section data. Each fixup is three words: the
    // source offset, the target section and the target offset.
    for (int32_t i = 0; i < Count; ++i) {
        W.AlignTo(Options.DiskAlignment);
        const tree_copy_section& S = Copier.Sections[size_t(i)];
        Table[size_t(i)].PointerFixupArrayOffset = uint32_t(Out.size());
        Table[size_t(i)].PointerFixupCount = uint32_t(S.Fixups.size());
        for (const vrn_pointer_fixup& F : S.Fixups) {
            W.Word(F.FromOffset);
            W.Word(F.To.SectionIndex);
            W.Word(F.To.Offset);
        }
    }
    // Marshalling fixups come last, at four words each: the count, the offset, and the type's
    // section and offset.
    for (int32_t i = 0; i < Count; ++i) {
        W.AlignTo(Options.DiskAlignment);
        const tree_copy_section& S = Copier.Sections[size_t(i)];
        Table[size_t(i)].MarshallFixupArrayOffset = uint32_t(Out.size());
        Table[size_t(i)].MarshallFixupCount = uint32_t(S.Marshalls.size());
        for (const vrn_mixed_marshalling_fixup& M : S.Marshalls) {
            W.Word(M.Count);
            W.Word(M.Offset);
            W.Word(M.Type.SectionIndex);
            W.Word(M.Type.Offset);
        }
    }
    // FileSize is the whole image, because nothing is appended after the marshalling arrays.
    Header.FileSize = uint32_t(Out.size());
    // The table is written word by word so that each field gets the target byte order; this treats
    // vrn_section as made only of 32-bit words.
    for (int32_t i = 0; i < Count; ++i) {
        const uint32_t* Words = reinterpret_cast<const uint32_t*>(&Table[size_t(i)]);
        for (size_t k = 0; k < sizeof(vrn_section) / 4; ++k)
            W.PutWord(TableAt + size_t(i) * sizeof(vrn_section) + 4 * k, Words[k]);
    }
    // The table is patched before this point so the CRC sees its final bytes. The CRC covers the
    // section table and then everything after the header block, so the magic block and the header
    // fields, including FileCRC itself, are left out.
    uint32_t CRC = AddToCRC32(BeginCRC32(), size_t(Count) * sizeof(vrn_section), Out.data() + TableAt);
    Header.FileCRC = EndCRC32(AddToCRC32(CRC, Out.size() - HeaderSize, Out.data() + HeaderSize));
    const uint32_t* HeaderWords = reinterpret_cast<const uint32_t*>(&Header);
    // The header is written last, because FileSize and FileCRC are only known now.
    for (size_t k = 0; k < sizeof(vrn_file_header) / 4; ++k) W.PutWord(HeaderAt + 4 * k, HeaderWords[k]);
    return true;
}

bool WriteImage(file_writer* Writer, const std::vector<uint8_t>& Image)
{
    // Write takes an int32_t count, so an image larger than 2^31-1 bytes is refused.
    if (Image.size() > 0x7FFFFFFF) return false;
    return Write(Writer, int32_t(Image.size()), Image.data());
}

// The loaded file's records in the file's own layouts, with its tags.
tree_file_options OptionsFromFile(const file& File, std::vector<uint32_t>& Alignments)
{
    // Keeps the file's section count and tags. Pointer size, byte order and disk alignment stay at
    // their defaults for callers to override.
    tree_file_options Options;
    Options.SectionCount = File.SectionCount;
    Options.TypeTag = File.Header->TypeTag;
    std::memcpy(Options.ExtraTags, File.Header->ExtraTags, sizeof(Options.ExtraTags));
    Options.StringDatabaseCRC = File.Header->StringDatabaseCRC;
    // Records are placed back into the sections of this file, so the file's section split is kept.
    Options.Placement = &File;
    Alignments.resize(size_t(File.SectionCount));
    for (int32_t i = 0; i < File.SectionCount; ++i) {
        const uint32_t A = GetVRNSectionArray(File.Header)[i].Alignment;
        // An alignment that is not a power of two from 4 to 4096 falls back to 4; for example, 6
        // or 8192 becomes 4. Options points into Alignments, so Alignments must outlive it.
        Alignments[size_t(i)] = (A >= 4 && A <= 4096 && !(A & (A - 1))) ? A : 4;
    }
    Options.SectionAlignment = Alignments.data();
    return Options;
}

// The kind each section of a loaded file is to be written with: the map's entry at the index of
// its old kind when the map has one, else the old kind.  False, with the decoder's message, when
// the section writer cannot write one of them.
bool SectionKinds(const file& File, int32_t MapCount, const int32_t* CompressionMap, std::vector<uint32_t>& Kinds)
{
    Kinds.resize(size_t(File.SectionCount));
    for (int32_t i = 0; i < File.SectionCount; ++i) {
        const uint32_t Old = GetVRNSectionArray(File.Header)[i].Compression;
        // The old kind indexes the map only when it is below MapCount, and a negative MapCount
        // counts as zero. For example, kind 2 with a MapCount of 2 stays 2.
        const int32_t New =
            (CompressionMap && Old < uint32_t(std::max(MapCount, 0))) ? CompressionMap[Old] : int32_t(Old);
        if (!CanCompressData(New)) {
            Log(ErrorLogMessage, "Unrecognized compression type %d", int(New));
            return false;
        }
        Kinds[size_t(i)] = uint32_t(New);
    }
    return true;
}

} // namespace

bool ConvertFileInfoToRaw(const file_info* FileInfo, const char* Destination)
{
    if (!FileInfo || !Destination) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", FileInfo ? "Destination" : "FileInfo");
        return false;
    }
    std::vector<uint8_t> Image;
    // Default options give one section, 64-bit little-endian layout and no compression.
    tree_file_options Options;
    // The image is built fully in memory and written to the destination only when building
    // succeeds.
    return BuildTreeFile(FileInfoType, FileInfo, Options, Image) &&
           WriteWholeFile(Destination, Image.data(), Image.size());
}

bool ConvertFileToRaw(const char* Source, const char* Destination)
{
    file* File = Source ? ReadEntireFile(Source) : nullptr;
    file_info* Info = File ? GetFileInfo(*File) : nullptr;
    if (!Info) {
        Log(ErrorLogMessage, "Unable to read %s for raw conversion.", Source ? Source : "(null)");
        FreeFile(File);
        return false;
    }
    // File is freed only after the conversion, because Info was obtained from it.
    const bool Ok = ConvertFileInfoToRaw(Info, Destination);
    FreeFile(File);
    return Ok;
}

bool RecompressFile(const char* Source, const char* Destination, int32_t MapCount, const int32_t* CompressionMap)
{
    file_reader* Reader = Source ? CreatePlatformFileReader(Source) : nullptr;
    if (!Reader) {
        Log(ErrorLogMessage, "Unable to open %s for reading", Source ? Source : "(null)");
        return false;
    }
    vrn_file_magic_value Magic;
    bool Native = ReadExactly(Reader, 0, 32, &Magic);
    uint32_t HeaderSize = 0;
    bool Reversed = false, PointerDifferent = false;
    // Only files in this host's byte order and pointer size pass this test.
    Native = Native && IsVarrowFile(Magic, &HeaderSize, &Reversed, &PointerDifferent) && !Reversed && !PointerDifferent;
    if (!Native) {
        Log(ErrorLogMessage, "RecompressFile: only supports recompressing native file types.  Must rewrite file using "
                             "the normal file_builder interface.");
        CloseFileReader(Reader);
        return false;
    }
    file* File = ReadEntireFileFromReader(Reader);
    CloseFileReader(Reader);
    if (!File) return false;
    // Every kind is checked before anything is written, so a refusal leaves the destination alone.
    std::vector<uint32_t> Alignments, Kinds;
    tree_file_options Options = OptionsFromFile(*File, Alignments);
    // A refused kind still lets the tree be fetched, but the && chain below then skips building
    // and writing.
    bool Ok = SectionKinds(*File, MapCount, CompressionMap, Kinds);
    Options.SectionCompression = Kinds.data();
    variant Root{};
    GetDataTreeFromFile(*File, &Root);
    std::vector<uint8_t> Image;
    Ok = Ok && BuildTreeFile(Root.Type, Root.Object, Options, Image) &&
         WriteWholeFile(Destination, Image.data(), Image.size());
    FreeFile(File);
    return Ok;
}

bool PlatformConvertReaderToWriter(file_reader* Reader, file_writer* Writer, const vrn_file_magic_value& TargetMagic,
                                   bool Flag)
{
    // Forwards with the smallest accepted disk alignment, 4.
    return PlatformConvertReaderToWriterAligned(Reader, Writer, TargetMagic, Flag, 4);
}

bool PlatformConvertReaderToWriterAligned(file_reader* Reader, file_writer* Writer,
                                          const vrn_file_magic_value& TargetMagic, bool /*Flag*/, int32_t DiskAlignment)
{
    // Disk alignment must be a power of two of at least 4. For example, 4, 8 and 16 pass, while 12
    // fails the second test.
    if (DiskAlignment < 4) {
        Log(ErrorLogMessage, "%s was not true", "DiskAlignment >= 4");
        return false;
    }
    if (DiskAlignment & (DiskAlignment - 1)) {
        Log(ErrorLogMessage, "%s was not true", "(DiskAlignment & (DiskAlignment-1)) == 0");
        return false;
    }
    if (!Reader || !Writer) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", Reader ? "Writer" : "Reader");
        return false;
    }
    int32_t Bits = 0;
    bool Little = true;
    // The target magic decides the pointer size and byte order of the written image.
    if (!GetMagicValueProperties(TargetMagic, &Bits, &Little)) {
        Log(ErrorLogMessage, "Magic value not recognized");
        return false;
    }
    file* File = ReadEntireFileFromReader(Reader);
    if (!File) return false;
    std::vector<uint32_t> Alignments, Kinds;
    tree_file_options Options = OptionsFromFile(*File, Alignments);
    Options.PointerBits = Bits;
    Options.LittleEndian = Little;
    Options.DiskAlignment = uint32_t(DiskAlignment);
    // No map is given, so every section keeps its compression kind, and only layout and byte order
    // change.
    bool Ok = SectionKinds(*File, 0, nullptr, Kinds);
    Options.SectionCompression = Kinds.data();
    variant Root{};
    GetDataTreeFromFile(*File, &Root);
    std::vector<uint8_t> Image;
    // Flushed here so that bytes the writer held back and could not write fail the conversion.
    Ok = Ok && BuildTreeFile(Root.Type, Root.Object, Options, Image) && WriteImage(Writer, Image) && Flush(Writer);
    FreeFile(File);
    return Ok;
}

// ---- Loading into caller memory ------------------------------------------------------------------

namespace {

// Reads and normalises the magic and header into Buffer (NoAllocMaxHeaderBytes + 72 bytes).
bool ReadHeaderNoAlloc(file_reader* Reader, vrn_file_magic_value& Magic, uint8_t* Buffer, bool& Reversed,
                       bool& PointerDifferent, uint32_t& TotalHeaderSize)
{
    // The 32-byte magic block is read at offset 0; the header region that follows it is read into
    // Buffer.
    if (!ReadExactly(Reader, 0, 32, &Magic)) {
        Log(ErrorLogMessage, "Unable to read magic value");
        return false;
    }
    if (!IsVarrowFile(Magic, &TotalHeaderSize, &Reversed, &PointerDifferent)) {
        Log(ErrorLogMessage, "Magic value not recognized");
        return false;
    }
    NormalizeMagicValue(Magic);
    if (Magic.HeaderFormat != 0) {
        Log(ErrorLogMessage, "Header format either too new, or corrupted.");
        return false;
    }
    // The header region must hold at least 24 bytes and fit in NoAllocMaxHeaderBytes. For example,
    // a total of 40 is refused as too small.
    if (TotalHeaderSize < 32 + 24 || TotalHeaderSize - 32 > uint32_t(NoAllocMaxHeaderBytes)) {
        Log(ErrorLogMessage,
            TotalHeaderSize < 56 ? "Unable to read file header" : "Header size exceeds stack allocation");
        return false;
    }
    const uint32_t Region = TotalHeaderSize - 32;
    // The whole buffer is zeroed, so the bytes past Region read as zero rather than stale stack
    // contents.
    std::memset(Buffer, 0, size_t(NoAllocMaxHeaderBytes) + 72);
    if (!ReadExactly(Reader, 32, int32_t(Region), Buffer)) {
        Log(ErrorLogMessage, "Unable to read file header");
        return false;
    }
    // Only whole words are reversed; a trailing partial word is left as it was read.
    if (Reversed) Reversal32(Region & ~3u, Buffer);
    if (!NormalizeHeaderRegion(Buffer, Region)) {
        Log(ErrorLogMessage, "Unable to read file header");
        return false;
    }
    const auto* Header = reinterpret_cast<const vrn_file_header*>(Buffer);
    // The count must be at least one and no more than the holder's fixed per-section arrays can
    // describe.
    if (Header->SectionCount < 1 || Header->SectionCount > uint32_t(NoAllocMaxSections)) {
        Log(ErrorLogMessage, "Invalid section count");
        return false;
    }
    return true;
}

uint32_t NoAllocAlignment(uint32_t Alignment)
{
    // Host records hold 8-byte pointers; odd alignments are taken as 16.
    if (Alignment == 0 || (Alignment & (Alignment - 1)) || Alignment > 4096) return 16;
    // For example, 4 becomes 8 and 64 stays 64, while 0, 24 and 8192 become 16.
    return Alignment < 8 ? 8 : Alignment;
}

size_t RecordBlockSize(uint32_t SectionCount, uint32_t TotalHeaderSize)
{
    // The record part holds the file struct, a copy of the magic, one section pointer and two flag
    // bytes per section, rounded up to 8. The header copy follows with at least 104 bytes, plus 8
    // spare.
    const size_t Record =
        (sizeof(file) + sizeof(vrn_file_magic_value) + sizeof(void*) * SectionCount + 2 * size_t(SectionCount) + 7) &
        ~size_t(7);
    return Record + std::max<size_t>(size_t(TotalHeaderSize) + 32, 104) + 8;
}

int32_t ReaderBytes(file_reader* Reader)
{
    int32_t Size = 0;
    // A reader whose size query fails reports 0 bytes.
    return Reader->GetReaderSizeCallback(Reader, &Size) ? Size : 0;
}

} // namespace

bool PrepReadEntireFileNoAlloc(file_reader* Reader, read_entire_file_no_alloc_holder& Holder)
{
    if (!Reader) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "Reader");
        return false;
    }
    vrn_file_magic_value Magic;
    alignas(8) uint8_t Buffer[NoAllocMaxHeaderBytes + 72];
    bool Reversed = false, PointerDifferent = false;
    uint32_t Total = 0;
    if (!ReadHeaderNoAlloc(Reader, Magic, Buffer, Reversed, PointerDifferent, Total)) return false;
    const auto& Header = *reinterpret_cast<const vrn_file_header*>(Buffer);
    const vrn_section* Table = GetVRNSectionArray(&Header);
    // The caller then supplies HeaderBytesSize bytes, one buffer per nonzero SectionSizes entry
    // and FixupBufferSize bytes, and calls ReadEntireFileNoAlloc with a reader for the same file.
    Holder.HeaderBytesSize = int32_t(RecordBlockSize(Header.SectionCount, Total));
    Holder.HeaderBytes = nullptr;
    Holder.SectionCount = int32_t(Header.SectionCount);
    uint64_t Fixups = 0;
    for (int32_t i = 0; i < NoAllocMaxSections; ++i) {
        Holder.SectionSizes[i] = 0;
        Holder.SectionMemory[i] = nullptr;
    }
    for (uint32_t i = 0; i < Header.SectionCount; ++i) {
        const vrn_section& S = Table[i];
        // Each size includes slack for aligning the section's start. For example, 100 expanded
        // bytes with alignment 4 ask for 100 + 8 = 108.
        const uint64_t Size = uint64_t(S.ExpandedSize) + NoAllocAlignment(S.Alignment);
        if (Size > 0x7FFFFFFF) {
            Log(ErrorLogMessage, "Unable to read file header");
            return false;
        }
        Holder.SectionSizes[i] = S.ExpandedSize ? int32_t(Size) : 0;
        // One fixup buffer serves all sections, so only the largest need is kept. That need is 12
        // bytes per pointer fixup, plus 16 per marshalling fixup for byte-reversed files, which
        // hold both arrays at once.
        uint64_t Need = uint64_t(S.PointerFixupCount) * 12;
        if (Reversed) Need += uint64_t(S.MarshallFixupCount) * 16;
        Fixups = std::max(Fixups, Need);
    }
    if (Fixups > 0x7FFFFFFF) {
        Log(ErrorLogMessage, "Unable to read file header");
        return false;
    }
    Holder.FixupBufferSize = int32_t(Fixups);
    Holder.FixupBuffer = nullptr;
    return true;
}

file* ReadEntireFileNoAlloc(file_reader* Reader, read_entire_file_no_alloc_holder& Holder)
{
    if (!Reader) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "Reader");
        return nullptr;
    }
    if (!Holder.HeaderBytes) {
        Log(ErrorLogMessage, "%s is not allowed to be NULL", "Holder.HeaderBytes");
        return nullptr;
    }
    vrn_file_magic_value Magic;
    alignas(8) uint8_t Buffer[NoAllocMaxHeaderBytes + 72];
    bool Reversed = false, PointerDifferent = false;
    uint32_t Total = 0;
    if (!ReadHeaderNoAlloc(Reader, Magic, Buffer, Reversed, PointerDifferent, Total)) return nullptr;
    // Files whose pointer size differs from the host's are refused in this path.
    if (PointerDifferent) {
        Log(ErrorLogMessage, "Converting pointer size.  This not supported in the NoAlloc read path");
        return nullptr;
    }
    const auto& ReadHeader = *reinterpret_cast<const vrn_file_header*>(Buffer);
    const uint32_t Count = ReadHeader.SectionCount;
    // The holder must match what PrepReadEntireFileNoAlloc reported for this file, and the block
    // must be 8-byte aligned to hold the record.
    if (Holder.SectionCount != int32_t(Count) || size_t(Holder.HeaderBytesSize) < RecordBlockSize(Count, Total) ||
        reinterpret_cast<uintptr_t>(Holder.HeaderBytes) % 8) {
        Log(ErrorLogMessage, "%s was not true", "Holder.HeaderBytesSize >= needed");
        return nullptr;
    }
    // Section records are checked against the reader's size before any section is read.
    if (!SectionRecordsFit(ReadHeader, ReaderBytes(Reader))) {
        Log(ErrorLogMessage, "Section records reach outside the file");
        return nullptr;
    }
    // The record, magic, pointer array and flags, then the header buffer.
    auto* Block = static_cast<uint8_t*>(Holder.HeaderBytes);
    std::memset(Block, 0, size_t(Holder.HeaderBytesSize));
    auto* File = reinterpret_cast<file*>(Block);
    File->IsByteReversed = Reversed ? 1 : 0;
    File->MagicValue = reinterpret_cast<vrn_file_magic_value*>(Block + sizeof(file));
    *File->MagicValue = Magic;
    File->SectionCount = int32_t(Count);
    File->SectionMemory = reinterpret_cast<void**>(Block + sizeof(file) + sizeof(vrn_file_magic_value));
    File->SectionIsNative = reinterpret_cast<uint8_t*>(File->SectionMemory + Count);
    File->SectionIsCallerMemory = File->SectionIsNative + Count;
    // Uses the same rounding as RecordBlockSize, so the header starts on an 8-byte boundary inside
    // the block.
    const size_t RecordSize =
        (sizeof(file) + sizeof(vrn_file_magic_value) + sizeof(void*) * Count + 2 * size_t(Count) + 7) & ~size_t(7);
    File->Header = reinterpret_cast<vrn_file_header*>(Block + RecordSize);
    std::memcpy(File->Header, Buffer, std::min<size_t>(size_t(Total) + 32, size_t(NoAllocMaxHeaderBytes) + 72));
    if (ReadHeader.Revision != CurrentFileRevision)
        Log(WarningLogMessage, "File is file format revision %d (current version is %d)", int(ReadHeader.Revision),
            int(CurrentFileRevision));

    const vrn_section* Table = GetVRNSectionArray(File->Header);
    for (uint32_t i = 0; i < Count; ++i) {
        const vrn_section& S = Table[i];
        // Empty sections need no memory, and they count as native unless the file is
        // byte-reversed.
        if (S.ExpandedSize == 0) {
            File->SectionIsNative[i] = Reversed ? 0 : 1;
            continue;
        }
        const uintptr_t Base = reinterpret_cast<uintptr_t>(Holder.SectionMemory[i]);
        const uintptr_t A = NoAllocAlignment(S.Alignment);
        // For example, a base of 0x1003 with alignment 8 gives 0x1008. The need is those 5 bytes
        // plus the expanded size rounded up to 4.
        const uintptr_t Aligned = (Base + A - 1) & ~(A - 1);
        const uint64_t Needed = uint64_t(Aligned - Base) + ((uint64_t(S.ExpandedSize) + 3) & ~uint64_t(3));
        if (!Base || Holder.SectionSizes[i] < 0 || Needed > uint64_t(Holder.SectionSizes[i]) ||
            !ReadFileSectionInPlace(Reader, *File, int32_t(i), reinterpret_cast<void*>(Aligned))) {
            Log(ErrorLogMessage, "ReadEntireFileFromReaderNoAlloc: Failed to load section: %d", int(i));
            return nullptr;
        }
    }
    // Zero bytes need no buffer. Otherwise the buffer must be present, large enough and 4-byte
    // aligned.
    auto FixupFits = [&](uint64_t Bytes) {
        return Bytes == 0 || (Holder.FixupBuffer && Bytes <= uint64_t(std::max(Holder.FixupBufferSize, 0)) &&
                              reinterpret_cast<uintptr_t>(Holder.FixupBuffer) % 4 == 0);
    };
    // Phase 1 runs for every section before any phase 2, so all pointer fixups are applied first.
    for (uint32_t i = 0; i < Count; ++i) {
        const vrn_section& S = Table[i];
        vrn_pointer_fixup* Fixups = static_cast<vrn_pointer_fixup*>(Holder.FixupBuffer);
        if (!FixupFits(uint64_t(S.PointerFixupCount) * 12) || !LoadFixupArray(Reader, S, Reversed, Fixups) ||
            !FixupFileSectionPhase1(*File, int32_t(i), Fixups)) {
            Log(ErrorLogMessage, "Unable to load fixup array for section: %d", int(i));
            return nullptr;
        }
    }
    // Only byte-reversed files run phase 2. The pointer fixups are loaded again because the shared
    // buffer now holds the last section's array, and the marshalling fixups are placed right after
    // them.
    for (uint32_t i = 0; Reversed && i < Count; ++i) {
        const vrn_section& S = Table[i];
        vrn_pointer_fixup* Fixups = static_cast<vrn_pointer_fixup*>(Holder.FixupBuffer);
        const uint64_t FixupBytes = uint64_t(S.PointerFixupCount) * 12;
        if (!FixupFits(FixupBytes) || !LoadFixupArray(Reader, S, Reversed, Fixups)) {
            Log(ErrorLogMessage, "Unable to load fixup array for section: %d", int(i));
            return nullptr;
        }
        vrn_mixed_marshalling_fixup* Marshalls =
            Holder.FixupBuffer
                ? reinterpret_cast<vrn_mixed_marshalling_fixup*>(static_cast<uint8_t*>(Holder.FixupBuffer) + FixupBytes)
                : nullptr;
        if (!FixupFits(FixupBytes + uint64_t(S.MarshallFixupCount) * 16) ||
            !LoadMarshallingArray(Reader, S, Reversed, Marshalls) ||
            !FixupFileSectionPhase2(*File, int32_t(i), Fixups, Marshalls)) {
            Log(ErrorLogMessage, "Unable to load marshalling array for section: %d", int(i));
            return nullptr;
        }
    }
    // The same soundness check as the allocating path before the tree is handed out.
    const vrn_file_header& H = *File->Header;
    const section_bounds Bounds(*File);
    // A reference whose section index is not below the count yields no root, and the check below
    // then fails.
    const void* RootType =
        H.RootType.SectionIndex < Count ? DecodeVRNReference(File->SectionMemory, H.RootType) : nullptr;
    const void* RootObject =
        H.RootObject.SectionIndex < Count ? DecodeVRNReference(File->SectionMemory, H.RootObject) : nullptr;
    const bool Sound =
        RootType && RootObject && Bounds.Contains(RootType, sizeof(data_type_definition)) &&
        Bounds.Contains(RootObject, 1) &&
        (H.TypeTag == CurrentTypeTag
             ? LoadedTreeIsSound(*File, FileInfoType, RootObject, true)
             : LoadedTreeIsSound(*File, static_cast<const data_type_definition*>(RootType), RootObject, false));
    if (!Sound) {
        Log(ErrorLogMessage, "The loaded tree reaches outside the file");
        return nullptr;
    }
    File->TreeIsChecked = 1;
    return File;
}

void FreeFileNoAlloc(file* File)
{
    if (!File) return;
    // Only the converted root is freed here. The record block, section memory and fixup buffer
    // were supplied by the caller, who keeps them.
    VarrowDeallocate(File->ConvertedRoot);
    File->ConvertedRoot = nullptr;
}

} // namespace varrow
