// Loading into caller memory, raw copies, recompression and pointer-size/byte-order conversion of
// model files: every path reads back to the fixture tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Varrow/Varrow.h"
#include "LogCapture.h"
#include "VarrowTreeCompare.h"
#include "VarrowWriter/VarrowFixtures.h"

using namespace varrow;
using namespace varrow_test;
using namespace varrow_writer;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes fixture F in layout Kind into memory. When Compressed, section 0 is set to Quill1 and
// each other of the StandardSectionCount sections to Quill0. A failed write is only recorded as a
// test failure, so the buffer returned may be incomplete or empty.
Bytes Fixture(fixture_kind F, file_kind Kind, bool Compressed)
{
    writer_options Base;
    if (Compressed) {
        // Quill1 for the main section, Quill0 for the others.
        Base.SectionCompression.assign(StandardSectionCount, Quill0Compression);
        Base.SectionCompression[0] = Quill1Compression;
    }
    Bytes Out;
    std::string Error;
    EXPECT_TRUE(WriteFixture(F, Kind, Out, &Base, &Error)) << Error;
    return Out;
}

// The tree that a file written from fixture F must read back to. Any kind other than Model gets
// the animation tree.
fixture_tree Expected(fixture_kind F)
{
    return F == fixture_kind::Model ? MakeModelFixture() : MakeAnimationFixture();
}

// The process id in the name keeps test processes running at the same time from sharing files. The
// same Name in one process always gives the same path, so tests reuse a path across iterations and
// remove it at the end.
std::string TempPath(const std::string& Name)
{
    return std::string(::testing::TempDir()) + "varrowkit_" + std::to_string(::getpid()) + "_" + Name;
}

bool WriteFile(const std::string& Path, const Bytes& B)
{
    return WriteBytes(Path, B);
}


// Caller memory for a NoAlloc load, sized by the prepare step.
struct no_alloc_memory {
    // PrepReadEntireFileNoAlloc fills in the counts and sizes here. Provide then turns each size
    // into a pointer to a block before ReadEntireFileNoAlloc runs.
    read_entire_file_no_alloc_holder Holder{};
    // Owns every block handed to the holder. A file loaded into this memory points into these
    // blocks, so it must not be used after this struct is destroyed.
    std::vector<std::unique_ptr<uint64_t[]>> Blocks;
    // Allocates Size/8 + 2 words, so the block is 8-byte aligned and at least Size bytes long. For
    // example, Size 20 gives 4 words, which is 32 bytes.
    void* Block(int32_t Size)
    {
        Blocks.emplace_back(new uint64_t[size_t(Size) / 8 + 2]);
        return Blocks.back().get();
    }
    // Must run after a successful prep and before the read. A section of size zero gets no block
    // and keeps its pointer as it was, which is null in a value-initialised holder. A zero fix-up
    // size gives a null fix-up buffer.
    void Provide()
    {
        Holder.HeaderBytes = Block(Holder.HeaderBytesSize);
        for (int32_t i = 0; i < Holder.SectionCount; ++i)
            if (Holder.SectionSizes[i]) Holder.SectionMemory[i] = Block(Holder.SectionSizes[i]);
        Holder.FixupBuffer = Holder.FixupBufferSize ? Block(Holder.FixupBufferSize) : nullptr;
    }
};

// Loads bytes through the NoAlloc pair; null on refusal.
file* LoadNoAlloc(const Bytes& B, no_alloc_memory& Memory, bool Provide = true)
{
    // The reader is closed on every path. A prep refusal skips both Provide and the read, leaving
    // File null.
    file_reader* Reader = CreateMemoryFileReader(int32_t(B.size()), B.data());
    file* File = nullptr;
    if (PrepReadEntireFileNoAlloc(Reader, Memory.Holder)) {
        // With Provide false, the holder's memory pointers stay as the caller set them.
        if (Provide) Memory.Provide();
        File = ReadEntireFileNoAlloc(Reader, Memory.Holder);
    }
    CloseFileReader(Reader);
    return File;
}

// Stores V in host byte order at byte offset At. At + 4 must not exceed B.size().
void Put32(Bytes& B, size_t At, uint32_t V)
{
    std::memcpy(B.data() + At, &V, 4);
}

// Returns an empty vector when the file cannot be opened, which looks the same as an empty file.
Bytes ReadBytes(const std::string& Path)
{
    Bytes Out;
    if (FILE* F = std::fopen(Path.c_str(), "rb")) {
        uint8_t Buffer[4096];
        // Appends 4096-byte chunks until fread returns 0 at end of file or on an error.
        for (size_t n; (n = std::fread(Buffer, 1, sizeof(Buffer), F)) > 0;) Out.insert(Out.end(), Buffer, Buffer + n);
        std::fclose(F);
    }
    return Out;
}

// The bytes of a file converted to another pointer size and byte order.
Bytes Converted(const Bytes& B, const vrn_file_magic_value& Target)
{
    const std::string Path = TempPath("to_target.vr2");
    file_reader* Reader = CreateMemoryFileReader(int32_t(B.size()), B.data());
    file_writer* Writer = CreatePlatformFileWriter(Path.c_str());
    EXPECT_TRUE(PlatformConvertReaderToWriter(Reader, Writer, Target, false));
    DeleteFileWriter(Writer);
    CloseFileReader(Reader);
    const Bytes Out = ReadBytes(Path);
    std::remove(Path.c_str());
    return Out;
}

} // namespace

// Every little- and big-endian 64-bit fixture, plain or compressed, must load into caller memory
// with the same sections and tree as the allocating load.
TEST(VarrowNoAlloc, CallerMemoryLoadMatchesTheAllocatingLoad)
{
    for (file_kind Kind : {file_kind::Little64, file_kind::Big64})
        for (fixture_kind F : {fixture_kind::Model, fixture_kind::Animation})
            for (bool Compressed : {false, true}) {
                SCOPED_TRACE(std::string(FileKindName(Kind)) + (Compressed ? " compressed" : ""));
                const Bytes B = Fixture(F, Kind, Compressed);
                file* Allocated = ReadEntireFileFromMemory(int32_t(B.size()), B.data());
                ASSERT_NE(Allocated, nullptr);
                // Taken after the allocating load, so equality at the check below means the
                // NoAlloc prep, Provide and read added no live allocation.
                const size_t Live = GetLiveAllocationCount();
                no_alloc_memory Memory;
                file* File = LoadNoAlloc(B, Memory);
                ASSERT_NE(File, nullptr);
                EXPECT_EQ(GetLiveAllocationCount(), Live) << "the NoAlloc path allocates nothing";
                EXPECT_EQ(Memory.Holder.SectionCount, Allocated->SectionCount);
                for (int32_t i = 0; i < File->SectionCount; ++i) {
                    EXPECT_EQ(File->SectionIsNative[i], Allocated->SectionIsNative[i]);
                    // Each section that has memory must be marked as caller memory, because every
                    // block comes from Memory.
                    EXPECT_TRUE(File->SectionIsCallerMemory[i] || !File->SectionMemory[i]);
                    EXPECT_EQ(File->SectionMemory[i] != nullptr, Allocated->SectionMemory[i] != nullptr);
                }
                // The NoAlloc tree is checked against the allocating load and also against the
                // fixture, so a fault shared by both loads still fails.
                varrow_test::ExpectFileInfoEq(*GetFileInfo(*Allocated), *GetFileInfo(*File));
                varrow_test::ExpectFileInfoEq(*Expected(F).Root, *GetFileInfo(*File));
                // Only the allocating load is freed here. File lives in Memory's blocks, which are
                // released when Memory leaves scope at the end of the iteration.
                FreeFile(Allocated);
            }
}

// Each damaged input or damaged holder must make the NoAlloc load return null and log its own
// message.
TEST(VarrowNoAlloc, RefusalsAndTheirMessages)
{
    const Bytes Good = Fixture(fixture_kind::Model, file_kind::Little64, false);
    struct refusal {
        const char* Name;
        Bytes File;
        const char* Message;
        int Damage; // 0 none, 1 small section block, 2 no fix-up buffer
    };
    Bytes NotVarrow = Good;
    // Flipping every bit of the first byte breaks the magic value.
    NotVarrow[0] ^= 0xFF;
    Bytes Format = Good;
    // A 1 at byte 20 is the damage paired with the header format message.
    Put32(Format, 20, 1);
    Bytes LongHeader = Good;
    // Byte 16 holds the header size, as read into HeaderSize below. A size of 2032 is expected to
    // exceed the reader's stack buffer.
    Put32(LongHeader, 16, 32 + 2000);
    Bytes NoSections = Good;
    // A zero at byte 48 is paired with the invalid section count message.
    Put32(NoSections, 32 + 16, 0);
    // Keeps only the first 60 bytes, so the magic can still be read but the header is cut short.
    Bytes Short(Good.begin(), Good.begin() + 60);
    // The section table two bytes off its alignment, in a header two bytes longer.
    Bytes Misaligned = Good;
    uint32_t HeaderSize = 0;
    std::memcpy(&HeaderSize, Good.data() + 16, 4);
    Put32(Misaligned, 16, HeaderSize + 2);
    // Writes 74 at byte 44 alongside the header made 2 bytes longer, which is the pair of changes
    // expected to give the alignment message.
    Put32(Misaligned, 32 + 12, 74);
    // A big-endian file whose first marshalling record names a section that does not exist.
    Bytes BadMarshalling = Fixture(fixture_kind::Model, file_kind::Big64, false);
    {
        // A full load first shows the undamaged big-endian fixture loads, so a later refusal comes
        // from the damage alone.
        file* Partial = ReadEntireFileFromMemory(int32_t(BadMarshalling.size()), BadMarshalling.data());
        ASSERT_NE(Partial, nullptr);
        FreeFile(Partial);
        file_reader* Reader = CreateMemoryFileReader(int32_t(BadMarshalling.size()), BadMarshalling.data());
        // A partial read supplies the section table, which gives the offset of each marshalling
        // array in the byte buffer.
        Partial = ReadPartialFileFromReader(Reader);
        CloseFileReader(Reader);
        ASSERT_NE(Partial, nullptr);
        bool Damaged = false;
        // Stops at the first section that has marshalling records.
        for (int32_t i = 0; i < Partial->SectionCount && !Damaged; ++i) {
            const vrn_section& S = GetVRNSectionArray(Partial->Header)[i];
            if (!S.MarshallFixupCount) continue;
            // Overwrites the field 8 bytes into that section's first record. Only the byte buffer
            // changes, not Partial.
            Put32(BadMarshalling, S.MarshallFixupArrayOffset + 8, 0x7F7F7F7F);
            Damaged = true;
        }
        FreeFile(Partial);
        // Without a damaged record, this case would pass without testing anything.
        ASSERT_TRUE(Damaged);
    }
    // Log.Saw matches these texts against the log. The marshalling message ends before the section
    // number, so damage in any section matches it.
    const refusal Cases[] = {
        {"short magic", Bytes(Good.begin(), Good.begin() + 10), "Unable to read magic value", 0},
        {"not a model file", NotVarrow, "Magic value not recognized", 0},
        {"header format", Format, "Header format either too new, or corrupted.", 0},
        {"header too long", LongHeader, "Header size exceeds stack allocation", 0},
        {"no sections", NoSections, "Invalid section count", 0},
        {"truncated header", Short, "Unable to read file header", 0},
        {"section table off its alignment", Misaligned, "Section table is not aligned", 0},
        {"32-bit file", Fixture(fixture_kind::Model, file_kind::Little32, false),
         "Converting pointer size.  This not supported in the NoAlloc read path", 0},
        {"small section block", Good, "ReadEntireFileFromReaderNoAlloc: Failed to load section: 0", 1},
        {"no fix-up buffer", Good, "Unable to load fixup array for section: 0", 2},
        {"marshalling record out of the file", BadMarshalling, "Unable to load marshalling array for section: ", 0},
    };
    for (const refusal& C : Cases) {
        SCOPED_TRACE(C.Name);
        log_capture Log;
        no_alloc_memory Memory;
        file* File = nullptr;
        file_reader* Reader = CreateMemoryFileReader(int32_t(C.File.size()), C.File.data());
        // Refusals during prep skip Provide and the read. Damage 1 and 2 act only on a holder
        // whose prep succeeded.
        if (PrepReadEntireFileNoAlloc(Reader, Memory.Holder)) {
            // Shrinks section 0's size before Provide, so a block of 3 words (8/8 + 2) is
            // allocated and the read sees a size of 8 for that section.
            if (C.Damage == 1) Memory.Holder.SectionSizes[0] = 8;
            Memory.Provide();
            // Drops the fix-up buffer after Provide has allocated it, so the block stays owned by
            // Memory.
            if (C.Damage == 2) Memory.Holder.FixupBuffer = nullptr;
            File = ReadEntireFileNoAlloc(Reader, Memory.Holder);
        }
        CloseFileReader(Reader);
        EXPECT_EQ(File, nullptr);
        // On failure, shows the last logged message to help diagnose a wrong refusal.
        EXPECT_TRUE(Log.Saw(C.Message)) << (Messages().empty() ? "(no message)" : Messages().back());
    }
    // A holder without its record block is refused before anything is read.
    log_capture Log;
    // Value-initialised and never prepared, so HeaderBytes is null when the read is attempted.
    read_entire_file_no_alloc_holder Empty{};
    file_reader* Reader = CreateMemoryFileReader(int32_t(Good.size()), Good.data());
    EXPECT_EQ(ReadEntireFileNoAlloc(Reader, Empty), nullptr);
    EXPECT_TRUE(Log.Saw("Holder.HeaderBytes"));
    CloseFileReader(Reader);
}

// Every layout of both fixtures, plain or compressed, converts to a raw file that has a valid CRC
// and reads back to the fixture tree.
TEST(VarrowFileConvert, RawCopyOfEveryKindReadsBackToTheSameTree)
{
    // Both paths are overwritten on each iteration and removed only after the loop.
    const std::string Source = TempPath("source.vr2"), Raw = TempPath("raw.vr2");
    for (file_kind Kind : AllFileKinds)
        for (fixture_kind F : {fixture_kind::Model, fixture_kind::Animation})
            for (bool Compressed : {false, true}) {
                SCOPED_TRACE(std::string(FileKindName(Kind)) + (Compressed ? " compressed" : ""));
                ASSERT_TRUE(WriteFile(Source, Fixture(F, Kind, Compressed)));
                ASSERT_TRUE(ConvertFileToRaw(Source.c_str(), Raw.c_str()));
                EXPECT_TRUE(FileCRCIsValid(Raw.c_str()));
                file* File = ReadEntireFile(Raw.c_str());
                ASSERT_NE(File, nullptr);
                // Host layout, current tag, one uncompressed section.
                EXPECT_EQ(File->IsByteReversed, 0u);
                EXPECT_EQ(File->Header->TypeTag, CurrentTypeTag);
                EXPECT_EQ(File->SectionCount, 1);
                EXPECT_EQ(GetVRNSectionArray(File->Header)[0].Compression, uint32_t(NoCompression));
                varrow_test::ExpectFileInfoEq(*Expected(F).Root, *GetFileInfo(*File));
                FreeFile(File);
            }
    log_capture Log;
    // A source that does not exist must fail, and the log must contain the raw conversion phrase.
    EXPECT_FALSE(ConvertFileToRaw(TempPath("missing.vr2").c_str(), Raw.c_str()));
    EXPECT_TRUE(Log.Saw("for raw conversion."));
    std::remove(Source.c_str());
    std::remove(Raw.c_str());
}

// Every layout, fixture and compression setting is converted to each of the four pointer-size and
// byte-order targets with 16-byte section alignment.
TEST(VarrowFileConvert, PlatformConversionToEveryTargetReadsBack)
{
    const vrn_file_magic_value* Targets[] = {&VRNFileMV_32Bit_LittleEndian, &VRNFileMV_32Bit_BigEndian,
                                             &VRNFileMV_64Bit_LittleEndian, &VRNFileMV_64Bit_BigEndian};
    const std::string Out = TempPath("converted.vr2");
    for (file_kind Kind : AllFileKinds)
        for (fixture_kind F : {fixture_kind::Model, fixture_kind::Animation})
            for (bool Compressed : {false, true})
                for (const vrn_file_magic_value* Target : Targets) {
                    int32_t Bits = 0;
                    bool Little = true;
                    // The expected bits and byte order are read from the target magic, then
                    // checked against the magic of the converted file.
                    GetMagicValueProperties(*Target, &Bits, &Little);
                    SCOPED_TRACE(std::string(FileKindName(Kind)) + (Compressed ? " compressed" : "") + " to " +
                                 std::to_string(Bits) + (Little ? " little" : " big"));
                    const Bytes B = Fixture(F, Kind, Compressed);
                    file_reader* Reader = CreateMemoryFileReader(int32_t(B.size()), B.data());
                    file_writer* Writer = CreatePlatformFileWriter(Out.c_str());
                    ASSERT_NE(Writer, nullptr);
                    // An alignment of 16 is what the DataOffset % 16 check below expects of every
                    // section.
                    EXPECT_TRUE(PlatformConvertReaderToWriterAligned(Reader, Writer, *Target, false, 16));
                    DeleteFileWriter(Writer);
                    CloseFileReader(Reader);
                    EXPECT_TRUE(FileCRCIsValid(Out.c_str()));
                    file* File = ReadEntireFile(Out.c_str());
                    ASSERT_NE(File, nullptr);
                    int32_t FileBits = 0;
                    bool FileLittle = true;
                    GetMagicValueProperties(*File->MagicValue, &FileBits, &FileLittle);
                    EXPECT_EQ(FileBits, Bits);
                    EXPECT_EQ(FileLittle, Little);
                    EXPECT_EQ(File->SectionCount, int32_t(StandardSectionCount));
                    // Each section keeps the compression kind it had.
                    file* Original = ReadEntireFileFromMemory(int32_t(B.size()), B.data());
                    ASSERT_NE(Original, nullptr);
                    for (int32_t i = 0; i < File->SectionCount; ++i) {
                        EXPECT_EQ(GetVRNSectionArray(File->Header)[i].DataOffset % 16, 0u);
                        EXPECT_EQ(GetVRNSectionArray(File->Header)[i].Compression,
                                  GetVRNSectionArray(Original->Header)[i].Compression)
                            << "section " << i;
                    }
                    FreeFile(Original);
                    varrow_test::ExpectFileInfoEq(*Expected(F).Root, *GetFileInfo(*File));
                    FreeFile(File);
                }
    std::remove(Out.c_str());
}

// An alignment of 2 fails the lower bound. An alignment of 12 fails the power-of-two test, because
// 12 & 11 is 8, not 0.
TEST(VarrowFileConvert, DiskAlignmentMustBeAPowerOfTwoOfAtLeastFour)
{
    const Bytes B = Fixture(fixture_kind::Model, file_kind::Little64, false);
    struct alignment_case {
        int32_t Alignment;
        const char* Message;
    };
    for (const alignment_case& C :
         {alignment_case{2, "DiskAlignment >= 4"}, alignment_case{12, "(DiskAlignment & (DiskAlignment-1)) == 0"}}) {
        log_capture Log;
        file_reader* Reader = CreateMemoryFileReader(int32_t(B.size()), B.data());
        // TempPath gives the same path on both passes, so a single remove after the loop is
        // enough.
        file_writer* Writer = CreatePlatformFileWriter(TempPath("aligned.vr2").c_str());
        EXPECT_FALSE(
            PlatformConvertReaderToWriterAligned(Reader, Writer, VRNFileMV_64Bit_LittleEndian, false, C.Alignment));
        EXPECT_TRUE(Log.Saw(C.Message)) << C.Alignment;
        DeleteFileWriter(Writer);
        CloseFileReader(Reader);
    }
    std::remove(TempPath("aligned.vr2").c_str());
}

// Every fixture file, in every layout and with plain or compressed sections, taken to the host
// layout, recompressed to each kind the section writer writes and back to plain sections.
TEST(VarrowFileConvert, RecompressToEveryKindAndBackReadsTheSameTree)
{
    // Source holds the host-layout input, Packed the recompressed file, and Plain the file
    // decompressed back from Packed.
    const std::string Source = TempPath("recompress_in.vr2"), Packed = TempPath("recompress_packed.vr2"),
                      Plain = TempPath("recompress_plain.vr2");
    for (file_kind Kind : AllFileKinds)
        for (fixture_kind F : {fixture_kind::Model, fixture_kind::Animation})
            for (bool Compressed : {false, true})
                for (uint32_t Target : {uint32_t(NoCompression), uint32_t(Quill0Compression),
                                        uint32_t(Quill1Compression)}) {
                    SCOPED_TRACE(std::string(FileKindName(Kind)) + (Compressed ? " compressed" : "") + " to kind " +
                                 std::to_string(Target));
                    // The fixture is first taken to the host layout, because RecompressFile
                    // refuses files that are not native, as the next test checks.
                    ASSERT_TRUE(WriteFile(Source, Converted(Fixture(F, Kind, Compressed), VRNFileMV_ThisPlatform)));
                    // One entry per section, all asking for Target.
                    const int32_t ToTarget[3] = {int32_t(Target), int32_t(Target), int32_t(Target)};
                    // All zeros ask for plain sections. The loop below checks these as
                    // NoCompression.
                    const int32_t ToPlain[3] = {0, 0, 0};
                    ASSERT_TRUE(RecompressFile(Source.c_str(), Packed.c_str(), 3, ToTarget));
                    ASSERT_TRUE(RecompressFile(Packed.c_str(), Plain.c_str(), 3, ToPlain));
                    for (const std::string* Path : {&Packed, &Plain}) {
                        EXPECT_TRUE(FileCRCIsValid(Path->c_str()));
                        file* File = ReadEntireFile(Path->c_str());
                        ASSERT_NE(File, nullptr);
                        // Packed must hold Target in every section, and Plain must hold
                        // NoCompression.
                        const uint32_t Stored = Path == &Packed ? Target : uint32_t(NoCompression);
                        EXPECT_EQ(File->SectionCount, int32_t(StandardSectionCount));
                        for (int32_t i = 0; i < File->SectionCount; ++i) {
                            const vrn_section& S = GetVRNSectionArray(File->Header)[i];
                            EXPECT_EQ(S.Compression, Stored) << "section " << i;
                            if (Stored == NoCompression) {
                                // An uncompressed section stores exactly its expanded size.
                                EXPECT_EQ(S.DataSize, S.ExpandedSize);
                            }
                        }
                        varrow_test::ExpectFileInfoEq(*Expected(F).Root, *GetFileInfo(*File));
                        FreeFile(File);
                    }
                }
    // On a model of the sample title both compressors make the file smaller than plain sections.
    const std::string Model = std::string(TOLVANE_BUILD_DIR) + "/SampleTitle/varrow/sidewalk.VR2";
    size_t Sizes[3] = {};
    // Kinds 0, 1 and 2 also index Sizes. Packed is overwritten on each pass, so its size is read
    // straight after each write.
    for (int32_t Kind : {0, 1, 2}) {
        const int32_t Map[3] = {Kind, Kind, Kind};
        ASSERT_TRUE(RecompressFile(Model.c_str(), Packed.c_str(), 3, Map)) << Kind;
        Sizes[Kind] = ReadBytes(Packed).size();
    }
    EXPECT_LT(Sizes[1], Sizes[0]);
    EXPECT_LT(Sizes[2], Sizes[0]);
    std::remove(Source.c_str());
    std::remove(Packed.c_str());
    std::remove(Plain.c_str());
}

// A kind the section writer cannot write, and a file in another layout, are refused before the
// destination is opened.
TEST(VarrowFileConvert, RecompressRefusalsLeaveTheDestinationAlone)
{
    const std::string Source = TempPath("refused_in.vr2"), Out = TempPath("refused_out.vr2");
    const Bytes Before = {'k', 'e', 'e', 'p'};
    // Unknown asks for kind 3 only for section 1. Negative has two entries, and its MapCount is 2
    // to match.
    const int32_t Plain[3] = {0, 0, 0}, Unknown[3] = {0, 3, 0}, Negative[2] = {-1, 0};
    struct refusal {
        const char* Name;
        file_kind Kind;
        bool Compressed;
        int32_t MapCount;
        const int32_t* Map;
        const char* Message;
    };
    const refusal Cases[] = {
        {"kind 3 asked", file_kind::Little64, true, 3, Unknown, "Unrecognized compression type 3"},
        {"kind -1 asked", file_kind::Little64, false, 2, Negative, "Unrecognized compression type -1"},
        {"byte-reversed file", file_kind::Big64, false, 3, Plain,
         "RecompressFile: only supports recompressing native file types."},
        {"32-bit file", file_kind::Little32, false, 3, Plain,
         "RecompressFile: only supports recompressing native file types."},
    };
    for (const refusal& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(WriteFile(Source, Fixture(fixture_kind::Model, C.Kind, C.Compressed)));
        // A four-byte sentinel in the destination shows whether a refused call touched it.
        ASSERT_TRUE(WriteFile(Out, Before));
        log_capture Log;
        EXPECT_FALSE(RecompressFile(Source.c_str(), Out.c_str(), C.MapCount, C.Map));
        EXPECT_TRUE(Log.Saw(C.Message)) << (Messages().empty() ? "(no message)" : Messages().back());
        // The destination must be byte for byte as it was before the call.
        EXPECT_EQ(ReadBytes(Out), Before);
    }
    std::remove(Source.c_str());
    std::remove(Out.c_str());
}

namespace {

// Runs Body in a child process under a file-size limit, with the limit's signal ignored so that a
// write past it fails (EFBIG) instead of ending the process; gives Body's result.
int UnderFileSizeLimit(rlim_t Limit, const std::function<int()>& Body)
{
    // Flushes all streams so output buffered before the fork is not written a second time by the
    // child.
    std::fflush(nullptr);
    const pid_t Child = ::fork();
    if (Child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are equal, so the child cannot raise its limit again.
        const rlimit Small{Limit, Limit};
        ::setrlimit(RLIMIT_FSIZE, &Small);
        ::_exit(Body());
    }
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    // A child ended by a signal gives 128 plus the signal number, which is never 0, so the test
    // fails.
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

// Entries of Path's folder whose names begin with its own name followed by ".tmp".
int TemporariesBeside(const std::string& Path)
{
    const size_t Slash = Path.rfind('/');
    // Prefix is the file name with ".tmp" appended. Entries starting with it are counted in the
    // file's folder.
    const std::string Folder = Path.substr(0, Slash), Prefix = Path.substr(Slash + 1) + ".tmp";
    int Count = 0;
    if (DIR* D = ::opendir(Folder.c_str())) {
        while (dirent* E = ::readdir(D)) Count += std::strncmp(E->d_name, Prefix.c_str(), Prefix.size()) == 0;
        ::closedir(D);
    }
    return Count;
}

} // namespace

// Each writer reports every failed write with one message and changes nothing on disk: a device
// that takes the output into its stream buffer and fails the flush, a file-size limit that only
// the final flush reaches, and a folder that does not exist.
TEST(VarrowFileConvert, FailedWritesAreReportedAndKeepTheDestination)
{
    const std::string Source = TempPath("failing_in.vr2"), Scratch = TempPath("failing_scratch.vr2"),
                      Existing = TempPath("failing_out.vr2"), Missing = TempPath("no_such_folder") + "/out.vr2";
    ASSERT_TRUE(WriteFile(Source, Fixture(fixture_kind::Model, file_kind::Little64, false)));
    // The loaded file supplies Info to ConvertFileInfoToRaw and stays loaded until every writer
    // has run.
    file* Loaded = ReadEntireFile(Source.c_str());
    ASSERT_NE(Loaded, nullptr);
    const file_info* Info = GetFileInfo(*Loaded);
    // Asks for kind 2 in all three sections.
    const int32_t ToQuill1[3] = {2, 2, 2};
    struct writer {
        const char* Name;
        std::function<bool(const char*)> Write;
    };
    // Every writer takes only a destination path, so each can be aimed at each failure below.
    const writer Writers[] = {
        {"RecompressFile", [&](const char* To) { return RecompressFile(Source.c_str(), To, 3, ToQuill1); }},
        {"ConvertFileToRaw", [&](const char* To) { return ConvertFileToRaw(Source.c_str(), To); }},
        {"ConvertFileInfoToRaw", [&](const char* To) { return ConvertFileInfoToRaw(Info, To); }},
        {"PlatformConvertReaderToWriter",
         [&](const char* To) {
             file_reader* Reader = CreatePlatformFileReader(Source.c_str());
             file_writer* Writer = CreatePlatformFileWriter(To);
             const bool Ok = PlatformConvertReaderToWriter(Reader, Writer, VRNFileMV_32Bit_LittleEndian, false);
             DeleteFileWriter(Writer);
             CloseFileReader(Reader);
             return Ok;
         }},
    };
    struct failure {
        const char* Name;
        std::string Destination;
        bool Limited;
        const char* Message;
    };
    // Only the file-size limit case writes to Existing. The other cases check that Existing's
    // sentinel is unaffected by writes that go elsewhere.
    const failure Failures[] = {
        {"full device", "/dev/full", false, "Unable to flush /dev/full: "},
        {"file-size limit", Existing, true, "Unable to flush "},
        {"missing folder", Missing, false, "Unable to open "},
    };
    const Bytes Before = {'k', 'e', 'e', 'p'};
    for (const writer& W : Writers)
        for (const failure& F : Failures) {
            SCOPED_TRACE(std::string(W.Name) + ", " + F.Name);
            // The whole output is smaller than the stream's buffer; the limit is one byte short of it.
            ASSERT_TRUE(W.Write(Scratch.c_str()));
            file* Written = ReadEntireFile(Scratch.c_str());
            EXPECT_NE(Written, nullptr);
            FreeFile(Written);
            const size_t Size = ReadBytes(Scratch).size();
            ASSERT_LT(Size, 64u * 1024);
            // The sentinel is restored on each pass, because an earlier pass may have changed it.
            ASSERT_TRUE(WriteFile(Existing, Before));
            // The child answers with bits: 1 the writer succeeded, 2 no message for the
            // destination, 4 more than one, 8 not the expected message.
            const int Answer = UnderFileSizeLimit(F.Limited ? rlim_t(Size - 1) : RLIM_INFINITY, [&] {
                log_capture Log;
                const bool Ok = W.Write(F.Destination.c_str());
                // Counts the logged messages that name the destination. Exactly one is expected.
                const auto About = std::count_if(Messages().begin(), Messages().end(), [&](const std::string& M) {
                    return M.find(F.Destination) != std::string::npos;
                });
                return (Ok ? 1 : 0) | (About == 0 ? 2 : 0) | (About > 1 ? 4 : 0) | (Log.Saw(F.Message) ? 0 : 8);
            });
            // Zero means the writer failed and logged the expected message, once, about the
            // destination.
            EXPECT_EQ(Answer, 0);
            EXPECT_EQ(ReadBytes(Existing), Before);
            // No temporary file may remain next to the destination, including in /dev for the
            // full-device case.
            EXPECT_EQ(TemporariesBeside(F.Destination), 0);
        }
    FreeFile(Loaded);
    for (const std::string& Path : {Source, Scratch, Existing}) std::remove(Path.c_str());
}

// A conversion that fails before it has written the whole file (a source that is not a model
// file, a target that is not a file layout) leaves an existing destination as it was.
TEST(VarrowFileConvert, AFailedConversionLeavesTheDestinationAlone)
{
    const std::string Out = TempPath("unconverted_out.vr2");
    const Bytes Before = {'k', 'e', 'e', 'p'};
    Bytes Damaged = Fixture(fixture_kind::Model, file_kind::Little32, false);
    // The same header damage as the header format refusal, applied to a 32-bit fixture.
    Put32(Damaged, 20, 1);
    const Bytes Sound = Fixture(fixture_kind::Model, file_kind::Little32, false);
    // Value-initialised, so it matches none of the file layouts.
    vrn_file_magic_value NoLayout{};
    const struct {
        const char* Name;
        // References to the byte buffers above, which outlive Cases.
        const Bytes& Source;
        const vrn_file_magic_value& Target;
    } Cases[] = {
        {"damaged source", Damaged, VRNFileMV_64Bit_LittleEndian},
        {"unknown target", Sound, NoLayout},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(WriteFile(Out, Before));
        file_reader* Reader = CreateMemoryFileReader(int32_t(C.Source.size()), C.Source.data());
        // The writer is created before the conversion fails, so creating and deleting it must also
        // leave the destination alone.
        file_writer* Writer = CreatePlatformFileWriter(Out.c_str());
        ASSERT_NE(Writer, nullptr);
        EXPECT_FALSE(PlatformConvertReaderToWriter(Reader, Writer, C.Target, false));
        DeleteFileWriter(Writer);
        CloseFileReader(Reader);
        EXPECT_EQ(ReadBytes(Out), Before);
        EXPECT_EQ(TemporariesBeside(Out), 0);
    }
    std::remove(Out.c_str());
}

// A written file replaces its destination in place: a file keeps its permissions, and a link
// keeps pointing at the file it names, which gets the new bytes.
TEST(VarrowFileConvert, WrittenFilesReplaceTheirDestination)
{
    const std::string Source = TempPath("replace_in.vr2"), Out = TempPath("replace_out.vr2"),
                      Link = TempPath("replace_link.vr2");
    ASSERT_TRUE(WriteFile(Source, Fixture(fixture_kind::Animation, file_kind::Little64, false)));
    ASSERT_TRUE(WriteFile(Out, {'o', 'l', 'd'}));
    // A permission that is not a usual default, so keeping it is visible.
    ASSERT_EQ(::chmod(Out.c_str(), 0640), 0);
    // Removes a leftover entry first, because symlink fails if the link path already exists.
    std::remove(Link.c_str());
    ASSERT_EQ(::symlink(Out.c_str(), Link.c_str()), 0);
    // Writes through the link.
    ASSERT_TRUE(ConvertFileToRaw(Source.c_str(), Link.c_str()));
    struct stat Info;
    // lstat examines the link itself, which must still be a link. stat below follows it to the
    // target file.
    ASSERT_EQ(::lstat(Link.c_str(), &Info), 0);
    EXPECT_TRUE(S_ISLNK(Info.st_mode));
    ASSERT_EQ(::stat(Out.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0640u);
    file* File = ReadEntireFile(Out.c_str());
    ASSERT_NE(File, nullptr);
    varrow_test::ExpectFileInfoEq(*Expected(fixture_kind::Animation).Root, *GetFileInfo(*File));
    FreeFile(File);
    EXPECT_EQ(TemporariesBeside(Out), 0);
    for (const std::string& Path : {Source, Out, Link}) std::remove(Path.c_str());
}

TEST(VarrowNoAlloc, ForeignLayoutsConvertAndDamageNeverCrashes)
{
    // Baseline taken before any load in this test. Every load below must return to it once freed.
    const size_t Live = GetLiveAllocationCount();
    {
        // A file with another type tag converts its root once; only that conversion is freed.
        const Bytes B =
            Converted(Fixture(fixture_kind::Animation, file_kind::ForeignSchema, false), VRNFileMV_64Bit_LittleEndian);
        no_alloc_memory Memory;
        file* File = LoadNoAlloc(B, Memory);
        ASSERT_NE(File, nullptr);
        file_info* Info = GetFileInfo(*File);
        ASSERT_NE(Info, nullptr);
        // A second call returns the same pointer, so the root is converted only once.
        EXPECT_EQ(GetFileInfo(*File), Info);
        varrow_test::ExpectFileInfoEq(*Expected(fixture_kind::Animation).Root, *Info);
        // Frees the converted root. The caller memory itself stays with Memory.
        FreeFileNoAlloc(File);
        EXPECT_EQ(GetLiveAllocationCount(), Live);
    }
    // A fixed-seed linear congruential generator, so every run flips the same bits.
    uint32_t Seed = 777;
    auto Next = [&Seed] { return Seed = Seed * 1664525u + 1013904223u; };
    for (file_kind Kind : {file_kind::Little64, file_kind::Big64, file_kind::ForeignSchema})
        for (bool Compressed : {false, true}) {
            Bytes Clean = Fixture(fixture_kind::Model, Kind, Compressed);
            // The foreign-schema file is converted to 64-bit big-endian before damage is applied.
            if (Kind == file_kind::ForeignSchema) Clean = Converted(Clean, VRNFileMV_64Bit_BigEndian);
            for (int Round = 0; Round < 40; ++Round) {
                Bytes B = Clean;
                // Between one and four flips per round.
                const int Flips = 1 + int(Next() % 4);
                // Each flip toggles one bit at a random offset.
                for (int k = 0; k < Flips; ++k) B[Next() % B.size()] ^= uint8_t(1u << (Next() % 8));
                no_alloc_memory Memory;
                // Only loads that succeed are queried and freed. Refused loads must leave nothing
                // allocated either.
                if (file* File = LoadNoAlloc(B, Memory)) {
                    GetFileInfo(*File);
                    FreeFileNoAlloc(File);
                }
            }
        }
    // Across every round, successful or refused, no allocation may remain.
    EXPECT_EQ(GetLiveAllocationCount(), Live);
}
