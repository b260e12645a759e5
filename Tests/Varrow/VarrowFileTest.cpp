// Loading fixtures of every file kind, damaged files and the root conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Varrow/Varrow.h"
#include "Varrow/VarrowCompress.h"
#include "VarrowBSpline.h"
#include "VarrowControl.h"
#include "VarrowPose.h"
#include "VarrowTreeCompare.h"
#include "VarrowWriter/VarrowFixtures.h"

using namespace varrow;
using namespace varrow_writer;

namespace {

// Writes the chosen fixture in the chosen file kind. A writer failure is recorded with its error
// text, but the bytes, possibly empty, are still returned, so the calling test goes on and fails
// on its own checks.
std::vector<uint8_t> Fixture(fixture_kind Fixture, file_kind Kind)
{
    std::vector<uint8_t> Bytes;
    std::string Error;
    EXPECT_TRUE(WriteFixture(Fixture, Kind, Bytes, nullptr, &Error)) << Error;
    return Bytes;
}

file* Load(const std::vector<uint8_t>& Bytes)
{
    // The buffer size is narrowed to int32_t because the reader takes a 32-bit length. The vector
    // must outlive the returned file only as far as the reader keeps pointers into it.
    return ReadEntireFileFromMemory(int32_t(Bytes.size()), Bytes.data());
}

// The fixture is parameterised over every file kind in AllFileKinds, so each kind becomes one
// named test instance.
class FileKinds : public ::testing::TestWithParam<file_kind> {};

TEST_P(FileKinds, ModelAndAnimationLoadToTheFixtureTree)
{
    for (fixture_kind F : {fixture_kind::Model, fixture_kind::Animation}) {
        const std::vector<uint8_t> Bytes = Fixture(F, GetParam());
        file* File = Load(Bytes);
        ASSERT_NE(File, nullptr) << FileKindName(GetParam());
        // Big-endian files of the host's pointer size are marshalled in place and stay marked
        // byte-reversed; every other kind ends in the host's order.
        EXPECT_EQ(File->IsByteReversed, GetParam() == file_kind::Big64 ? 1u : 0u);
        // A byte-reversed file is not expected to have native sections, so the per-section check
        // runs for every other kind.
        if (GetParam() != file_kind::Big64) {
            for (int32_t i = 0; i < File->SectionCount; ++i) EXPECT_TRUE(File->SectionIsNative[i]);
        }
        file_info* Info = GetFileInfo(*File);
        ASSERT_NE(Info, nullptr);
        // The expected tree is built fresh for each fixture, and the loaded root is compared
        // against it member by member.
        fixture_tree Expected = F == fixture_kind::Model ? MakeModelFixture() : MakeAnimationFixture();
        varrow_test::ExpectFileInfoEq(*Expected.Root, *Info);
        // Running the CRC check on the same buffer after the load also shows that loading left the
        // caller's bytes as they were written.
        EXPECT_TRUE(FileCRCIsValidFromMemory(int32_t(Bytes.size()), Bytes.data()));
        FreeFile(File);
    }
}

// The name generator turns each parameter into its FileKindName, so failures name the file kind.
INSTANTIATE_TEST_SUITE_P(AllKinds, FileKinds, ::testing::ValuesIn(AllFileKinds),
                         [](const ::testing::TestParamInfo<file_kind>& Info) { return FileKindName(Info.param); });

// A little-endian file's header, section table and arrays, for editing bytes in place.
struct file_view {
    // The view holds a reference and does not own the bytes, so the vector must outlive the view.
    // Its edits change the caller's buffer directly.
    std::vector<uint8_t>& Bytes;
    // Reads four bytes through memcpy, so the offset need not be aligned. The value is in host
    // order, which is why the big-endian marshalling case reverses words itself.
    uint32_t Word(size_t At) const
    {
        uint32_t V;
        std::memcpy(&V, Bytes.data() + At, 4);
        return V;
    }
    void SetWord(size_t At, uint32_t V) { std::memcpy(Bytes.data() + At, &V, 4); }
    size_t Header() const { return 32; }
    // Header word 12 holds the section table offset relative to the header at 32, and each record
    // is 44 bytes. With offset 72, section 2 starts at 32 + 72 + 88 = 192.
    size_t Section(uint32_t i) const { return 32 + Word(32 + 12) + 44 * size_t(i); }
    uint32_t SectionField(uint32_t i, int Field) const { return Word(Section(i) + 4 * size_t(Field)); }
    void SetSectionField(uint32_t i, int Field, uint32_t V) { SetWord(Section(i) + 4 * size_t(Field), V); }
    // Field numbers of a section record.
    enum {
        DataOffset = 1,
        DataSize = 2,
        ExpandedSize = 3,
        FixupOffset = 7,
        FixupCount = 8,
        MarshallOffset = 9,
        MarshallCount = 10
    };
    // The fix-up offset is used as an absolute file position. Each fix-up is three words of 12
    // bytes: the slot offset, the target section and the target offset.
    size_t Fixup(uint32_t Section, uint32_t i) const { return SectionField(Section, FixupOffset) + 12 * size_t(i); }
};

// Declared first in a test so it is destroyed last, after every FreeFile. A failed or partial load
// that leaks any allocation then shows up as a count mismatch.
struct leak_check {
    size_t Before = GetLiveAllocationCount();
    ~leak_check() { EXPECT_EQ(Before, GetLiveAllocationCount()); }
};

TEST(VarrowFile, TruncatedFilesFailCleanly)
{
    leak_check Leaks;
    for (file_kind Kind :
         {file_kind::Little32, file_kind::Big32, file_kind::Little64, file_kind::Big64, file_kind::ForeignSchema}) {
        const std::vector<uint8_t> Bytes = Fixture(fixture_kind::Model, Kind);
        // Cuts at k/16 of the length for k = 0..15, so the empty buffer is included and the whole
        // file never is. A 1600-byte file is cut at 0, 100, …, 1500.
        for (int k = 0; k < 16; ++k) {
            const size_t Length = Bytes.size() * size_t(k) / 16;
            std::vector<uint8_t> Cut(Bytes.begin(), Bytes.begin() + long(Length));
            file* File = ReadEntireFileFromMemory(int32_t(Cut.size()), Cut.data());
            EXPECT_EQ(File, nullptr) << FileKindName(Kind) << " cut at " << Length;
            // FreeFile receives null here whenever the read was refused, which must be accepted.
            FreeFile(File);
        }
    }
}

TEST(VarrowFile, DamagedHeadersAndTablesAreRefused)
{
    leak_check Leaks;
    struct damage {
        const char* Name;
        file_kind Kind;
        // A plain function pointer, so every damage lambda must be captureless.
        void (*Apply)(file_view&);
    };
    const damage Cases[] = {
        {"bad signature", file_kind::Little64, [](file_view& V) { V.Bytes[3] ^= 0x40; }},
        {"header format 1", file_kind::Little64, [](file_view& V) { V.SetWord(20, 1); }},
        {"header size past the end", file_kind::Little64, [](file_view& V) { V.SetWord(16, 0x7FFFFFF0); }},
        {"section table outside the header", file_kind::Little64, [](file_view& V) { V.SetWord(48, 1000); }},
        {"section table off its alignment", file_kind::Little64,
         [](file_view& V) {
             // Grows the header size by two, so a table moved to 74 still lies inside the header
             // but off its four-byte alignment.
             V.SetWord(16, V.Word(16) + 2);
             V.SetWord(32 + 12, 74);
         }},
        {"section data past the end", file_kind::Little64,
         [](file_view& V) { V.SetSectionField(0, file_view::DataOffset, uint32_t(V.Bytes.size()) - 4); }},
        {"expanded size beyond stored size", file_kind::Little64,
         [](file_view& V) {
             // An uncompressed section cannot expand to 64 bytes more than it stores, so the load
             // must refuse the mismatch.
             V.SetSectionField(0, file_view::ExpandedSize, V.SectionField(0, file_view::ExpandedSize) + 64);
         }},
        {"fix-up array past the end", file_kind::Little32,
         [](file_view& V) { V.SetSectionField(0, file_view::FixupOffset, 0x7FFFFF00); }},
        {"fix-up slot outside its section", file_kind::Little64,
         [](file_view& V) { V.SetWord(V.Fixup(0, 0), V.SectionField(0, file_view::ExpandedSize) - 4); }},
        {"fix-up slot outside its section (32-bit)", file_kind::Little32,
         [](file_view& V) { V.SetWord(V.Fixup(0, 0), V.SectionField(0, file_view::ExpandedSize) + 100); }},
        {"fix-up target section out of range", file_kind::Little64,
         [](file_view& V) { V.SetWord(V.Fixup(0, 0) + 4, 99); }},
        {"fix-up target offset past its section", file_kind::Little64,
         [](file_view& V) { V.SetWord(V.Fixup(0, 0) + 8, 0x00FFFFFF); }},
        {"root section out of range", file_kind::Little64, [](file_view& V) { V.SetWord(32 + 28, 8); }},
        {"root in an empty section", file_kind::Little64, [](file_view& V) { V.SetWord(32 + 28, 7); }},
        {"root type past its section", file_kind::Little32, [](file_view& V) { V.SetWord(32 + 24, 0x00FFFFFF); }},
        {"marshalling run outside its section", file_kind::Big64,
         [](file_view& V) {
             // The big-endian file's words are reversed; edit the marshalling record's offset.
             auto Rev = [](uint32_t W) { return __builtin_bswap32(W); };
             // Offsets are read through Rev because the file's words are stored reversed.
             const uint32_t Section = 3; // vertices: mixed records
             const size_t Table = 32 + Rev(V.Word(32 + 12)) + 44 * Section;
             // Table + 36 is field 9, the marshalling offset of section 3's record.
             const size_t Records = Rev(V.Word(Table + 36));
             // Overwrites the second word of the first marshalling record, stored reversed so the
             // loader reads 0x00FFFF00.
             V.SetWord(Records + 4, Rev(0x00FFFF00));
         }},
        {"section count beyond the table", file_kind::Little64, [](file_view& V) { V.SetWord(48, 9); }},
    };
    for (const damage& D : Cases) {
        // Each case starts from a fresh fixture, so damages never accumulate across cases.
        std::vector<uint8_t> Bytes = Fixture(fixture_kind::Model, D.Kind);
        file_view View{Bytes};
        D.Apply(View);
        file* File = Load(Bytes);
        // The case name is streamed so a failure says which damage was accepted.
        EXPECT_EQ(File, nullptr) << D.Name;
        FreeFile(File);
    }
}

// The file CRC covers the section table and every byte after the header, in a file without
// sections too; the check from a path and from memory agree.
TEST(VarrowFile, FileCRCCoversTheTableAndEveryByteAfterTheHeader)
{
    const std::vector<uint8_t> Sound = Fixture(fixture_kind::Model, file_kind::Little64);
    std::vector<uint8_t> Flipped = Sound;
    Flipped.back() ^= 1;
    // Keeps the 32-byte block and the 72-byte header and drops the section table and all section
    // data.
    std::vector<uint8_t> NoSections(Sound.begin(), Sound.begin() + 32 + 72);
    const uint8_t Tail[] = {'t', 'a', 'i', 'l'};
    NoSections.insert(NoSections.end(), std::begin(Tail), std::end(Tail));
    file_view View{NoSections};
    // Sets the header size to 104, so the four tail bytes are everything after the header.
    View.SetWord(16, 32 + 72);
    // Header word 16 is the section count. At zero the table is empty and the CRC covers only the
    // tail.
    View.SetWord(32 + 16, 0);
    // The stored CRC, header word 8, is recomputed over exactly the tail bytes, so this variant is
    // sound.
    View.SetWord(32 + 8, EndCRC32(AddToCRC32(BeginCRC32(), sizeof(Tail), Tail)));
    std::vector<uint8_t> NoSectionsFlipped = NoSections;
    NoSectionsFlipped.back() ^= 1;
    const struct {
        const char* Name;
        // Held by reference, so the vectors above must outlive the case table.
        const std::vector<uint8_t>& Bytes;
        bool Valid;
    } Cases[] = {
        {"sound", Sound, true},
        {"last byte flipped", Flipped, false},
        {"no sections", NoSections, true},
        {"no sections, last byte flipped", NoSectionsFlipped, false},
    };
    const std::string Path = std::string(::testing::TempDir()) + "varrow_crc.VR2";
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(FileCRCIsValidFromMemory(int32_t(C.Bytes.size()), C.Bytes.data()), C.Valid);
        // Every case is written to the same temporary path, overwriting the last one, so the check
        // from a path sees the same bytes as the check from memory.
        ASSERT_TRUE(WriteBytes(Path, C.Bytes));
        EXPECT_EQ(FileCRCIsValid(Path.c_str()), C.Valid);
    }
    std::remove(Path.c_str());
}

// Random byte damage in every kind never crashes (the sanitizer builds check the reads).
TEST(VarrowFile, RandomDamageNeverCrashes)
{
    leak_check Leaks;
    // A fixed seed makes the damage identical on every run, so a crash can be reproduced.
    uint32_t Seed = 12345;
    // A 32-bit linear congruential step whose arithmetic wraps modulo 2^32.
    auto Next = [&Seed] { return Seed = Seed * 1664525u + 1013904223u; };
    for (file_kind Kind : AllFileKinds) {
        for (fixture_kind F : {fixture_kind::Model, fixture_kind::Animation}) {
            const std::vector<uint8_t> Clean = Fixture(F, Kind);
            for (int Round = 0; Round < 40; ++Round) {
                std::vector<uint8_t> Bytes = Clean;
                // Each round flips between one and four bits.
                const int Flips = 1 + int(Next() % 4);
                // Each flip toggles one random bit of one random byte. The same byte may be hit
                // twice, which can undo an earlier flip.
                for (int k = 0; k < Flips; ++k) Bytes[Next() % Bytes.size()] ^= uint8_t(1u << (Next() % 8));
                file* File = Load(Bytes);
                // The result is ignored. The call exists to run the root conversion over damaged
                // but accepted data.
                if (File) GetFileInfo(*File);
                FreeFile(File);
            }
        }
    }
}

TEST(VarrowFile, MissingFileAndFreeingEdges)
{
    leak_check Leaks;
    // A path that cannot be opened yields null rather than a file.
    EXPECT_EQ(ReadEntireFile("/nonexistent/puppy.VR2"), nullptr);
    EXPECT_EQ(VarrowReadEntireFile(nullptr), nullptr);
    // Both free functions must accept null without effect.
    FreeFile(nullptr);
    VarrowFreeFile(nullptr);

    const std::vector<uint8_t> Bytes = Fixture(fixture_kind::Model, file_kind::Little64);
    const std::string Path = std::string(::testing::TempDir()) + "varrow_model.VR2";
    ASSERT_TRUE(WriteBytes(Path, Bytes));
    file* File = VarrowReadEntireFile(Path.c_str());
    ASSERT_NE(File, nullptr);
    EXPECT_TRUE(FileCRCIsValid(Path.c_str()));
    file_info* Info = VarrowGetFileInfo(File);
    ASSERT_NE(Info, nullptr);
    // The tool information lives in the discardable section.
    ASSERT_NE(File->SectionMemory[6], nullptr);
    // Section 6 is the one holding the tool information in this fixture.
    EXPECT_EQ(GetFileSectionOfLoadedObject(*File, Info->ArtToolInfo), 6);
    VarrowFreeFileSection(File, 6);
    EXPECT_EQ(File->SectionMemory[6], nullptr);
    // A second free of the same section and indexes at SectionCount and at -1 must all be ignored
    // without fault.
    VarrowFreeFileSection(File, 6);
    VarrowFreeFileSection(File, File->SectionCount);
    VarrowFreeFileSection(File, -1);
    // The model name is still readable after section 6 is freed, so the model data does not live
    // in that section.
    EXPECT_EQ(std::string(Info->Models[0]->Name), "Puppy");
    VarrowFreeFile(File);
    std::remove(Path.c_str());
}

TEST(VarrowFile, OlderHeaderReadsMissingFieldsAsZero)
{
    // The HeaderOffset56 fixture writes a revision-6 header. Fields that header lacks must read
    // back as zero, while the section table offset still resolves to 72.
    const std::vector<uint8_t> Bytes = Fixture(fixture_kind::Model, file_kind::HeaderOffset56);
    file* File = Load(Bytes);
    ASSERT_NE(File, nullptr);
    EXPECT_EQ(File->Header->SectionArrayOffset, 72u);
    EXPECT_EQ(File->Header->Revision, 6u);
    EXPECT_EQ(File->Header->StringDatabaseCRC, 0u);
    EXPECT_EQ(File->Header->Reserved[0], 0u);
    FreeFile(File);
}

TEST(VarrowFile, ForeignSchemaConvertsOnceAndSharesMatchingRecords)
{
    leak_check Leaks;
    const std::vector<uint8_t> Bytes = Fixture(fixture_kind::Model, file_kind::ForeignSchema);
    file* File = Load(Bytes);
    ASSERT_NE(File, nullptr);
    // The foreign type tag forces the load down the conversion path instead of using the file's
    // records directly.
    EXPECT_NE(GetFileTypeTag(*File), CurrentTypeTag);
    file_info* Info = GetFileInfo(*File);
    ASSERT_NE(Info, nullptr);
    // A second call returns the same pointer, so the conversion runs once and its result is cached
    // in ConvertedRoot.
    EXPECT_EQ(GetFileInfo(*File), Info);
    EXPECT_EQ(Info, File->ConvertedRoot);
    // Converted records live outside the file; records whose layout matches are shared with it.
    EXPECT_EQ(GetFileSectionOfLoadedObject(*File, Info), -1);
    EXPECT_EQ(GetFileSectionOfLoadedObject(*File, Info->Models[0]), -1);
    EXPECT_EQ(GetFileSectionOfLoadedObject(*File, Info->Meshes[0]), -1);
    EXPECT_GE(GetFileSectionOfLoadedObject(*File, Info->VertexDatas[0]), 0);
    // References inside the converted tree point at converted records, not at the file's
    // originals.
    EXPECT_EQ(Info->Models[0]->MeshBindings[0].Mesh, Info->Meshes[0]);
    EXPECT_EQ(Info->Models[0]->Skeleton, Info->Skeletons[0]);
    EXPECT_EQ(Info->Models[0]->Skeleton->Bones[0].ParentIndex, -1);
    EXPECT_EQ(Info->Models[0]->Skeleton->Bones[2].LODError, 1.5f);
    FreeFile(File);
}

} // namespace

namespace {

// A root whose type nests another inline; the file is edited so the nesting refers to itself.
std::vector<uint8_t> SelfNestingFile(file_kind Kind, bool Foreign)
{
// Builds a member definition from only a kind and a name, with every other field zero.
#define VM(kind, name)                                                                                                 \
    {                                                                                                                  \
        kind##Member, name, nullptr, 0, {0, 0, 0}, 0                                                                   \
    }
    static const data_type_definition Inner[] = {
        VM(Int32, "X"), {UInt8Member, "B", nullptr, 4, {0, 0, 0}, 0}, {EndMember, nullptr, nullptr, 0, {0, 0, 0}, 0}};
    static const data_type_definition Root[] = {{InlineMember, "Nested", Inner, 0, {0, 0, 0}, 0},
                                                VM(Int32, "Y"),
                                                {EndMember, nullptr, nullptr, 0, {0, 0, 0}, 0}};
#undef VM
    const uint8_t Record[12] = {1, 0, 0, 0, 2, 3, 4, 5, 6, 0, 0, 0};
    writer_options Options = OptionsFor(Kind);
    // A type tag unlike the current one makes the loader convert this tree.
    if (Foreign) Options.TypeTag = 0x80000001u;
    std::vector<uint8_t> Bytes;
    EXPECT_TRUE(WriteTree(Root, Record, Options, Bytes));
    const bool Big = Options.BigEndian;
    // Reverses words for big-endian files, so offsets are handled as plain numbers.
    auto Get = [&](size_t At) {
        uint32_t V;
        std::memcpy(&V, Bytes.data() + At, 4);
        return Big ? __builtin_bswap32(V) : V;
    };
    auto Set = [&](size_t At, uint32_t V) {
        V = Big ? __builtin_bswap32(V) : V;
        std::memcpy(Bytes.data() + At, &V, 4);
    };
    // Header word 24 is the root type's offset within its section.
    const uint32_t RootTypeOffset = Get(32 + 24);
    // Pointer is 4 for 32-bit files and 8 for 64-bit files.
    const uint32_t Pointer = uint32_t(Options.PointerBits / 8);
    const size_t Table = 32 + Get(32 + 12);
    // Table + 28 and Table + 32 are fields 7 and 8 of section 0's record: the fix-up offset and
    // the fix-up count.
    const size_t Fixups = Get(Table + 28);
    for (uint32_t i = 0; i < Get(Table + 32); ++i)
        if (Get(Fixups + 12 * i) == RootTypeOffset + 4 + Pointer) Set(Fixups + 12 * i + 8, RootTypeOffset);
    return Bytes;
}

} // namespace

TEST(VarrowFile, SelfNestingTypesAreRefused)
{
    struct row {
        file_kind Kind;
        bool Foreign;
    };
    // The rows cover both byte orders, both pointer sizes and the conversion path for a foreign
    // tag.
    for (const row& R : {row{file_kind::Little32, false}, row{file_kind::Big32, false}, row{file_kind::Little64, true},
                         row{file_kind::Big64, false}}) {
        const std::vector<uint8_t> Bytes = SelfNestingFile(R.Kind, R.Foreign);
        file* File = Load(Bytes);
        // The load itself may succeed or be refused. If it loads, resolving the root must fail
        // rather than recurse without end.
        if (File) {
            EXPECT_EQ(GetFileInfo(*File), nullptr) << FileKindName(R.Kind);
        }
        FreeFile(File);
    }
}

TEST(VarrowFile, UnterminatedStringIsRefused)
{
    std::vector<uint8_t> Bytes = Fixture(fixture_kind::Model, file_kind::Little32);
    file_view View{Bytes};
    // Section 0 ends with the terminator of its last string.
    const size_t End = View.SectionField(0, file_view::DataOffset) + View.SectionField(0, file_view::DataSize);
    // Guards the premise, so the edit below really removes the terminator.
    ASSERT_EQ(Bytes[End - 1], 0);
    Bytes[End - 1] = 'X';
    // Nothing is freed because the load is expected to return null.
    EXPECT_EQ(Load(Bytes), nullptr);
}

TEST(VarrowFile, WriterHandsSectionsToTheCompressor)
{
    writer_options Base;
    // Only one entry is given, so only section 0 is compressed, and section 1 is checked below as
    // stored plainly.
    Base.SectionCompression = {Quill1Compression};
    size_t Calls = 0;
    Base.Compressor = [&Calls](uint32_t Kind, bool BigEndian, const uint8_t* In, size_t Size, uint32_t First16Bit,
                               uint32_t First8Bit, std::vector<uint8_t>& Out) {
        ++Calls;
        EXPECT_EQ(Kind, uint32_t(Quill1Compression));
        EXPECT_FALSE(BigEndian);
        // The writer must pass the split points in order: First16Bit ≤ First8Bit ≤ Size.
        EXPECT_LE(First16Bit, First8Bit);
        EXPECT_LE(First8Bit, Size);
        // Halving makes the stored size easy to check. An expanded size of 1000 stores 500 bytes,
        // using integer division.
        Out.assign(In, In + Size / 2); // not a real stream
        return true;
    };
    std::vector<uint8_t> Bytes;
    ASSERT_TRUE(WriteFixture(fixture_kind::Model, file_kind::Little64, Bytes, &Base));
    EXPECT_EQ(Calls, 1u);
    file_view View{Bytes};
    EXPECT_EQ(View.SectionField(0, 0), uint32_t(Quill1Compression));
    EXPECT_EQ(View.SectionField(0, file_view::DataSize), View.SectionField(0, file_view::ExpandedSize) / 2);
    EXPECT_EQ(View.SectionField(1, 0), uint32_t(NoCompression));
    // The stream is not a real one: whatever the decoders make of it, the load ends cleanly.
    FreeFile(Load(Bytes));
}

namespace {
// Shared by Capture and the log test, and cleared before each row.
std::vector<std::string> Messages;
void Capture(log_message_type, const char*, const char* Message)
{
    Messages.emplace_back(Message);
}

// A source that delivers nothing for reads starting at one position.
struct failing_reader {
    // Base must be the first member, because FailingRead casts the file_reader pointer back to the
    // whole struct.
    file_reader Base;
    const std::vector<uint8_t>* Bytes;
    int32_t FailAt;
};
int32_t FailingRead(file_reader* Reader, int32_t Position, int32_t Count, void* Buffer)
{
    auto* R = reinterpret_cast<failing_reader*>(Reader);
    // Returns zero bytes at the chosen position, at a negative position or past the end. A read
    // starting exactly at the end gets Left = 0 and copies nothing.
    if (Position == R->FailAt || Position < 0 || size_t(Position) > R->Bytes->size()) return 0;
    const int32_t Left = int32_t(R->Bytes->size()) - Position;
    // Clamps the read to the bytes left, so a short read is returned near the end.
    const int32_t n = Count < Left ? Count : Left;
    std::memcpy(Buffer, R->Bytes->data() + Position, size_t(n));
    return n;
}
bool FailingSize(file_reader* Reader, int32_t* Size)
{
    *Size = int32_t(reinterpret_cast<failing_reader*>(Reader)->Bytes->size());
    return true;
}
void FailingClose(file_reader*) {}

file* LoadFailingAt(const std::vector<uint8_t>& Bytes, int32_t FailAt)
{
    // The reader lives on this stack frame, which is enough because the load completes before the
    // function returns.
    failing_reader Reader{{}, &Bytes, FailAt};
    InitializeFileReader(FailingClose, FailingRead, FailingSize, Reader.Base);
    return ReadEntireFileFromReader(&Reader.Base);
}

// File offset of word Field of section record S (revision-7 header).
size_t SectionField(int32_t S, int Field)
{
    // Uses sizeof(vrn_section) as the record stride and assumes a table at 72 past the header.
    return 32 + 72 + size_t(S) * sizeof(vrn_section) + 4 * size_t(Field);
}
uint32_t Word(const std::vector<uint8_t>& Bytes, size_t At, bool Big)
{
    uint32_t V;
    std::memcpy(&V, Bytes.data() + At, 4);
    return Big ? Reverse32(V) : V;
}

allocate_callback PreviousAllocate = nullptr;
size_t RefusedSize = 0;
void* RefuseOneSize(const char* File, int32_t Line, int32_t Alignment, size_t Size)
{
    // Fails only allocations of exactly RefusedSize. Every other request goes to the callback that
    // was installed before.
    return Size == RefusedSize ? nullptr : PreviousAllocate(File, Line, Alignment, Size);
}
} // namespace

// One row per kind of message: the runtime hands each to the installed callback with its text.
TEST(VarrowFile, MessagesGoToTheInstalledLogCallback)
{
    const std::vector<uint8_t> Model = Fixture(fixture_kind::Model, file_kind::Little64);
    file* Loaded = Load(Model);
    ASSERT_NE(Loaded, nullptr);
    const model& Puppy = *GetFileInfo(*Loaded)->Models[0];
    const skeleton& Skeleton = *Puppy.Skeleton; // three bones

    // A Quill1 section whose first part header asks for more literal symbols than a decoder holds.
    writer_options Packed;
    Packed.SectionCompression = {Quill1Compression};
    std::vector<uint8_t> Undecodable;
    ASSERT_TRUE(WriteFixture(fixture_kind::Model, file_kind::Little64, Undecodable, &Packed));
    // Field 1 is the data offset, so these bytes lie inside section 0's compressed stream.
    Undecodable[Word(Undecodable, SectionField(0, 1), false) + 4] = 0xFF;
    Undecodable[Word(Undecodable, SectionField(0, 1), false) + 5] |= 1;

    // A big-endian file whose first marshalling array cannot be read.
    const std::vector<uint8_t> Big = Fixture(fixture_kind::Model, file_kind::Big64);
    int32_t Marshalled = 0;
    while (Word(Big, SectionField(Marshalled, 10), true) == 0) ++Marshalled;
    const int32_t MarshallAt = int32_t(Word(Big, SectionField(Marshalled, 9), true));

    // A 32-bit file whose root type names a section that does not exist.
    std::vector<uint8_t> NoRootType = Fixture(fixture_kind::Model, file_kind::Little32);
    const uint32_t NoSection = 99;
    // Writes 99 into header word 20 in native order, which is correct for the little-endian 32-bit
    // file.
    std::memcpy(NoRootType.data() + 52, &NoSection, 4);

    model NoSkeleton{};
    local_pose* Pose = NewLocalPose(3);
    world_pose* TwoBones = NewWorldPose(2);
    // Zero-filled inputs. Only the argument checks matter for these rows.
    const float Knots[8] = {}, Controls[8] = {};
    float Sample[2];
    model_instance* Instance = InstantiateModel(&Puppy);
    std::vector<uint8_t> Stream;

    struct row {
        const char* Family;
        std::function<void()> Cause;
        std::string Text;
    };
    const row Rows[] = {
        {"pointer-size warning", [&] { FreeFile(Load(Fixture(fixture_kind::Model, file_kind::Little32))); },
         "Converting pointer size from 32 to 64.  This is EXTREMELY SLOW!"},
        {"not a model file",
         [&] {
             std::vector<uint8_t> Bytes = Model;
             Bytes[0] ^= 1;
             EXPECT_EQ(Load(Bytes), nullptr);
         },
         "File is not a Varrow file"},
        {"older revision", [&] { FreeFile(Load(Fixture(fixture_kind::Model, file_kind::HeaderOffset56))); },
         "File is file format revision 6 (current version is 7)"},
        {"section that does not expand", [&] { EXPECT_EQ(Load(Undecodable), nullptr); },
         "ReadEntireFileFromReader: Failed to load section: 0"},
        {"marshalling array that cannot be read", [&] { EXPECT_EQ(LoadFailingAt(Big, MarshallAt), nullptr); },
         "ReadEntireFile: unable to load marshalling array for section: " + std::to_string(Marshalled)},
        {"pointer-size conversion that fails", [&] { EXPECT_EQ(Load(NoRootType), nullptr); },
         "ReadRestOfFileFromReaderPointerSize: PlatformConversion failed"},
        {"unknown compression kind", [&] { EXPECT_FALSE(CompressData(3, false, 0, 0, 0, nullptr, Stream)); },
         "Unrecognized compression type 3"},
        {"null argument", [&] { EXPECT_EQ(InstantiateModel(&NoSkeleton), nullptr); },
         "Model.Skeleton is not allowed to be NULL"},
        {"index outside [0, n)", [&] { SampleBSpline(4, 2, false, Knots, Controls, 0, Sample); },
         "Degree 4 is out of range [0, 4)"},
        {"index outside [a, b]", [&] { BuildWorldPose(Skeleton, 0, 3, *Pose, nullptr, *TwoBones); },
         "OnePastLastBone 3 is out of range [0, 2]"},
        {"condition not true", [&] { EXPECT_EQ(AllocateCompositeBuffer(0), nullptr); }, "BoneCount > 0 was not true"},
        {"amount outside [0, 1]", [&] { LinearBlendRanged(*Pose, *Pose, *Pose, 0, 3, 1.5f); },
         "Amount 1.500000 is out of range [0.000000, 1.000000]"},
        {"pose laid out off the 16-byte grid",
         [&] {
             // A uint64_t buffer gives 8-byte alignment, and two spare words leave room for the
             // 8-byte shift below.
             std::vector<uint64_t> Memory(size_t(GetResultingWorldPoseSize(1, IncludeComposites)) / 8 + 2);
             // 8-byte aligned for the record itself, off the 16-byte grid for its matrices.
             NewWorldPoseInPlace(1, IncludeComposites, reinterpret_cast<uint8_t*>(Memory.data()) + 8);
         },
         "world_pose WorldTransformBuffer is unaligned"},
        {"mirror cache without memory",
         [&] {
             PreviousAllocate = AllocateCallback;
             // Three transforms match the three bones of the instance's skeleton, so only the
             // cache allocation is refused.
             RefusedSize = sizeof(transform) * 3;
             AllocateCallback = RefuseOneSize;
             EXPECT_FALSE(CreateMirrorTransformCache(*Instance));
             // The previous callback is restored at once, so later rows and frees allocate
             // normally.
             AllocateCallback = PreviousAllocate;
         },
         "CreateMirrorTransformCache: Unable to allocate a mirror cache of 3 bones"},
    };
    // Each row clears the captured messages, installs the callback only around its cause and
    // uninstalls it afterwards.
    for (const row& Row : Rows) {
        Messages.clear();
        SetLogCallback(Capture);
        Row.Cause();
        SetLogCallback(nullptr);
        // The expected text may appear anywhere among the messages a row produced. On failure the
        // last message is printed.
        EXPECT_TRUE(std::find(Messages.begin(), Messages.end(), Row.Text) != Messages.end())
            << Row.Family << ": " << (Messages.empty() ? "(no message)" : Messages.back());
    }
    FreeModelInstance(Instance);
    FreeLocalPose(Pose);
    FreeWorldPose(TwoBones);
    FreeFile(Loaded);
}

TEST(VarrowFile, MemberIteratorsWalkALoadedTree)
{
    const std::vector<uint8_t> Bytes = Fixture(fixture_kind::Model, file_kind::Little64);
    file* File = Load(Bytes);
    ASSERT_NE(File, nullptr);
    variant Root;
    GetDataTreeFromFile(*File, &Root);
    ASSERT_NE(Root.Object, nullptr);
    member_iterator It;
    // Walks the root's members in order until the one named Models, leaving the iterator on it.
    for (IterateOverMembers(Root.Type, Root.Object, It); MemberIteratorIsValid(It); AdvanceMemberIterator(It))
        if (std::strcmp(It.Member->Name, "Models") == 0) break;
    ASSERT_TRUE(MemberIteratorIsValid(It));
    EXPECT_EQ(It.Type, ArrayOfReferencesMember);
    EXPECT_EQ(It.Count, 1);
    member_iterator Models, Model, Bones;
    // Descends into the array of references. Its first element is the single model.
    IterateOverSubArray(It, Models);
    ASSERT_TRUE(MemberIteratorIsValid(Models));
    // Enters the model's record, whose first member is its name string.
    IterateOverElement(Models, Model);
    ASSERT_TRUE(MemberIteratorIsValid(Model));
    EXPECT_EQ(Model.Type, StringMember);
    EXPECT_STREQ(reinterpret_cast<const char*>(Model.Pointer), "Puppy");
    AdvanceMemberIterator(Model); // Skeleton
    member_iterator Skeleton;
    // Steps into the skeleton record's members, which start with the skeleton's own first member.
    IterateOverSubMembers(Model, Skeleton);
    AdvanceMemberIterator(Skeleton); // Bones
    // On the Bones member, Count is its element count, and three matches the fixture's three
    // bones.
    EXPECT_EQ(Skeleton.Count, 3);
    IterateOverSubArray(Skeleton, Bones);
    int Count = 0;
    // Counts elements by advancing until the iterator is no longer valid. This must agree with
    // Count.
    for (; MemberIteratorIsValid(Bones); AdvanceMemberIterator(Bones)) ++Count;
    EXPECT_EQ(Count, 3);
    FreeFile(File);
}
