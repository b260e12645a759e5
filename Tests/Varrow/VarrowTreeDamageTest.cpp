// Damaged data trees: counts, references and strings that leave their sections are refused at
// load; whatever loads can be walked whole without reading outside the sections.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "Varrow/Varrow.h"
#include "VarrowWriter/VarrowFixtures.h"

using namespace varrow;
using namespace varrow_writer;
using varrow_test::log_capture;

namespace {

struct leak_check {
    size_t Before = GetLiveAllocationCount();
    ~leak_check() { EXPECT_EQ(Before, GetLiveAllocationCount()); }
};

std::vector<uint8_t> Fixture(fixture_kind Fixture, file_kind Kind)
{
    std::vector<uint8_t> Bytes;
    std::string Error;
    EXPECT_TRUE(WriteFixture(Fixture, Kind, Bytes, nullptr, &Error)) << Error;
    return Bytes;
}

file* Load(const std::vector<uint8_t>& Bytes)
{
    return ReadEntireFileFromMemory(int32_t(Bytes.size()), Bytes.data());
}

template <typename T>
T Field(const uint8_t* P)
{
    T V;
    std::memcpy(&V, P, sizeof(T));
    return V;
}

// Walks everything reachable from a root through the type definitions, reading every byte of
// every record, array and string (the sanitizer build sees any read past a block) and checking
// each against the file's section memory.
class tree_walker {
public:
    explicit tree_walker(const file& File, bool InSectionsOnly) : InSectionsOnly(InSectionsOnly)
    {
        for (int32_t i = 0; i < File.SectionCount; ++i)
            if (File.SectionMemory[i])
                Sections.push_back({static_cast<const uint8_t*>(File.SectionMemory[i]),
                                    GetVRNSectionArray(File.Header)[i].ExpandedSize});
    }

    void Walk(const data_type_definition* Type, const void* Object) { Reference(Type, Object, 1, 0); }

    std::string Fault;
    unsigned Sum = 0;

private:
    bool Inside(const uint8_t* P, size_t Size) const
    {
        if (!InSectionsOnly) return true;
        for (const auto& S : Sections)
            if (P >= S.first && P <= S.first + S.second && Size <= size_t(S.first + S.second - P)) return true;
        return false;
    }

    void Touch(const uint8_t* P, size_t Size, const char* What)
    {
        if (!Inside(P, Size)) {
            Fault = What;
            return;
        }
        for (size_t i = 0; i < Size; ++i) Sum += P[i];
    }

    void Reference(const data_type_definition* Type, const void* Object, int32_t Count, int Depth)
    {
        if (!Fault.empty() || !Object || !Type || Count <= 0 || Depth > 200) return;
        const uint8_t* P = static_cast<const uint8_t*>(Object);
        const size_t Size = size_t(GetTotalObjectSize(Type));
        if (!Seen.insert({P, Type}).second) return;
        Touch(P, Size * size_t(Count), "record or array outside the sections");
        for (int32_t i = 0; i < Count && Fault.empty(); ++i) Members(Type, P + size_t(i) * Size, Depth);
    }

    void Members(const data_type_definition* Type, const uint8_t* P, int Depth)
    {
        for (const data_type_definition* M = Type; M->Type != EndMember && Fault.empty(); ++M) {
            switch (M->Type) {
            case InlineMember:
                for (int32_t i = 0; i < GetMemberArrayWidth(*M); ++i)
                    Members(M->ReferenceType, P + size_t(i) * size_t(GetTotalObjectSize(M->ReferenceType)), Depth);
                break;
            case ReferenceMember:
                Reference(M->ReferenceType, Field<const void*>(P), 1, Depth + 1);
                break;
            case ReferenceToArrayMember:
                Reference(M->ReferenceType, Field<const void*>(P + 4), Field<int32_t>(P), Depth + 1);
                break;
            case ArrayOfReferencesMember: {
                const int32_t Count = Field<int32_t>(P);
                const uint8_t* Array = Field<const uint8_t*>(P + 4);
                if (!Array || Count <= 0) break;
                Touch(Array, sizeof(void*) * size_t(Count), "array of references outside the sections");
                for (int32_t i = 0; i < Count && Fault.empty(); ++i)
                    Reference(M->ReferenceType, Field<const void*>(Array + sizeof(void*) * size_t(i)), 1, Depth + 1);
                break;
            }
            case VariantReferenceMember: {
                const auto* VariantType = Field<const data_type_definition*>(P);
                if (VariantType)
                    Touch(reinterpret_cast<const uint8_t*>(VariantType), sizeof(*VariantType), "variant type");
                Reference(VariantType, Field<const void*>(P + 8), 1, Depth + 1);
                break;
            }
            case ReferenceToVariantArrayMember:
                Reference(Field<const data_type_definition*>(P), Field<const void*>(P + 12), Field<int32_t>(P + 8),
                          Depth + 1);
                break;
            case StringMember:
                if (const char* Text = Field<const char*>(P))
                    Touch(reinterpret_cast<const uint8_t*>(Text), std::strlen(Text) + 1, "string");
                break;
            default:
                break;
            }
            P += GetMemberTypeSize(*M);
        }
    }

    bool InSectionsOnly;
    std::vector<std::pair<const uint8_t*, size_t>> Sections;
    std::set<std::pair<const void*, const void*>> Seen;
};

// The damage sample is fixed; VARROW_DAMAGE_SEED picks another one for local runs.
uint32_t DamageSeed(uint32_t Fixed)
{
    const char* Text = std::getenv("VARROW_DAMAGE_SEED");
    return Text ? Fixed ^ (uint32_t(std::strtoul(Text, nullptr, 10)) * 2654435761u) : Fixed;
}

// A file that loads must give its file info and walk cleanly.
void ExpectSoundIfLoaded(const std::vector<uint8_t>& Bytes, const std::string& What, int& Loaded)
{
    file* File = Load(Bytes);
    if (!File) return;
    ++Loaded;
    if (file_info* Info = GetFileInfo(*File)) {
        // A root of another type tag is converted into a block of its own.
        tree_walker Walker(*File, GetFileTypeTag(*File) == CurrentTypeTag);
        Walker.Walk(FileInfoType, Info);
        EXPECT_EQ("", Walker.Fault) << What;
    }
    FreeFile(File);
}

} // namespace

// Every damaged file either is refused or loads a tree that lies wholly in its sections.
// Positions are a fixed sample over the whole file (every byte for the small ones is too slow
// under the sanitizers); each position is flipped, set to 0xFF and set to 0x00.
class DamagedKinds : public ::testing::TestWithParam<file_kind> {};

TEST_P(DamagedKinds, BytesAreRefusedOrLoadSound)
{
    leak_check Leaks;
    const file_kind Kind = GetParam();
    for (fixture_kind F : {fixture_kind::Model, fixture_kind::Animation}) {
        const std::vector<uint8_t> Clean = Fixture(F, Kind);
        ASSERT_FALSE(Clean.empty());
        uint32_t Seed = DamageSeed(0x5EED0000u + uint32_t(Kind) * 2 + (F == fixture_kind::Model ? 0 : 1));
        auto Next = [&Seed] { return Seed = Seed * 1664525u + 1013904223u; };
        // Host-layout files load without the conversion (whose reads are checked on their own):
        // sampled more densely. VARROW_DAMAGE_EVERY_BYTE takes every position (local runs).
        const bool Host = Kind == file_kind::Little64 || Kind == file_kind::Big64;
        const size_t Step =
            std::getenv("VARROW_DAMAGE_EVERY_BYTE") ? 1 : std::max<size_t>(1, Clean.size() / (Host ? 1600 : 400));
        int Loaded = 0;
        for (size_t Base = 0; Base < Clean.size(); Base += Step) {
            const size_t At = Base + (Next() >> 8) % Step;
            if (At >= Clean.size()) break;
            const uint8_t Values[3] = {uint8_t(~Clean[At]), 0xFF, 0x00};
            for (uint8_t V : Values) {
                if (V == Clean[At]) continue;
                std::vector<uint8_t> Bytes = Clean;
                Bytes[At] = V;
                ExpectSoundIfLoaded(
                    Bytes, std::string(FileKindName(Kind)) + " byte " + std::to_string(At) + " = " + std::to_string(V),
                    Loaded);
            }
        }
        // Damage that misses the tree (names, values) still loads.
        EXPECT_GT(Loaded, 0) << FileKindName(Kind);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DamagedKinds, ::testing::ValuesIn(AllFileKinds),
                         [](const ::testing::TestParamInfo<file_kind>& Info) { return FileKindName(Info.param); });

namespace {

// Offset in a host-layout, uncompressed file of a field of its loaded tree.
size_t FileOffsetOf(const file& File, const void* Address)
{
    const int32_t Section = GetFileSectionOfLoadedObject(File, Address);
    EXPECT_GE(Section, 0);
    return GetVRNSectionArray(File.Header)[Section].DataOffset +
           size_t(static_cast<const uint8_t*>(Address) - static_cast<const uint8_t*>(File.SectionMemory[Section]));
}

} // namespace

// Counts that reach past their arrays, and strings run to the end of their section, are refused
// in both the host layout and the converted 32-bit layout.
TEST(VarrowTreeDamage, CountsPastTheirSectionsAreRefused)
{
    leak_check Leaks;
    struct damage {
        const char* Name;
        fixture_kind Fixture;
        const void* (*Field)(const file_info&);
        int32_t Value;
    };
    const damage Cases[] = {
        {"bone count", fixture_kind::Model,
         [](const file_info& I) -> const void* { return &I.Skeletons[0]->BoneCount; }, 0x100000},
        {"negative bone count", fixture_kind::Model,
         [](const file_info& I) -> const void* { return &I.Skeletons[0]->BoneCount; }, -1},
        {"model count", fixture_kind::Model, [](const file_info& I) -> const void* { return &I.ModelCount; },
         0x7FFFFFFF},
        {"vertex count", fixture_kind::Model,
         [](const file_info& I) -> const void* { return &I.VertexDatas[0]->VertexCount; }, 4096},
        {"track group count", fixture_kind::Animation,
         [](const file_info& I) -> const void* { return &I.Animations[0]->TrackGroupCount; }, 1000},
        {"transform track count", fixture_kind::Animation,
         [](const file_info& I) -> const void* { return &I.TrackGroups[0]->TransformTrackCount; }, 0x01000000},
    };
    for (const damage& D : Cases) {
        SCOPED_TRACE(D.Name);
        std::vector<uint8_t> Host = Fixture(D.Fixture, file_kind::Little64);
        file* Clean = Load(Host);
        ASSERT_NE(Clean, nullptr);
        const size_t At = FileOffsetOf(*Clean, D.Field(*GetFileInfo(*Clean)));
        FreeFile(Clean);
        std::memcpy(&Host[At], &D.Value, 4);
        EXPECT_EQ(Load(Host), nullptr);
    }
    // The same damage through the pointer-size conversion: the 32-bit file keeps the host file's
    // counts in its records, so they are found by value.
    const std::vector<uint8_t> Small = Fixture(fixture_kind::Animation, file_kind::Little32);
    file* Clean = Load(Small);
    ASSERT_NE(Clean, nullptr);
    const int32_t Groups = GetFileInfo(*Clean)->Animations[0]->TrackGroupCount;
    FreeFile(Clean);
    int Damaged = 0;
    for (size_t At = 0; At + 4 <= Small.size(); ++At) {
        if (Field<int32_t>(&Small[At]) != Groups) continue;
        std::vector<uint8_t> Bytes = Small;
        const int32_t Huge = 0x00FFFFFF;
        std::memcpy(&Bytes[At], &Huge, 4);
        file* File = Load(Bytes);
        if (File) {
            const file_info* Info = GetFileInfo(*File);
            // A value that was not the count (a name byte, a float) may still load.
            if (Info && Info->AnimationCount > 0) {
                EXPECT_NE(Info->Animations[0]->TrackGroupCount, Huge);
            }
        } else {
            ++Damaged;
        }
        FreeFile(File);
    }
    EXPECT_GT(Damaged, 0);
}

// A file's own type whose size passes 32 bits is refused before anything is measured by it
// (the byte-reversed file marshals its vertices through the file's vertex type).
TEST(VarrowTreeDamage, TypeSizePastThirtyTwoBitsIsRefused)
{
    leak_check Leaks;
    for (const file_kind Kind : {file_kind::Little64, file_kind::Big64}) {
        SCOPED_TRACE(FileKindName(Kind));
        std::vector<uint8_t> Bytes = Fixture(fixture_kind::Model, Kind);
        file* Clean = Load(Bytes);
        ASSERT_NE(Clean, nullptr);
        const data_type_definition* Vertex = GetFileInfo(*Clean)->VertexDatas[0]->VertexType;
        ASSERT_EQ(Vertex->Type, Real32Member);
        ASSERT_EQ(Vertex->ArrayWidth, 3);
        const size_t At = FileOffsetOf(*Clean, &Vertex->ArrayWidth);
        FreeFile(Clean);
        const uint8_t Width[2][4] = {{0, 0, 0, 0x40}, {0x40, 0, 0, 0}};
        std::memcpy(&Bytes[At], Width[Kind == file_kind::Big64], 4);
        EXPECT_EQ(Load(Bytes), nullptr);
    }
}

// The last string of a section whose terminator was overwritten is refused.
TEST(VarrowTreeDamage, StringRunningOffItsSectionIsRefused)
{
    leak_check Leaks;
    std::vector<uint8_t> Host = Fixture(fixture_kind::Model, file_kind::Little64);
    file* Clean = Load(Host);
    ASSERT_NE(Clean, nullptr);
    const int32_t Section = GetFileSectionOfLoadedObject(*Clean, GetFileInfo(*Clean)->Models[0]->Name);
    ASSERT_GE(Section, 0);
    const vrn_section S = GetVRNSectionArray(Clean->Header)[Section];
    FreeFile(Clean);
    const size_t Last = size_t(S.DataOffset) + S.ExpandedSize - 1;
    ASSERT_EQ(Host[Last], 0);
    ASSERT_NE(Host[Last - 1], 0);
    Host[Last] = 'x';
    EXPECT_EQ(Load(Host), nullptr);
}

namespace {

// Sections read one at a time and fixed up by the caller, then the file info asked for.
file_info* ReadInPieces(const std::vector<uint8_t>& Bytes, file*& File)
{
    file_reader* Reader = CreateMemoryFileReader(int32_t(Bytes.size()), Bytes.data());
    File = ReadPartialFileFromReader(Reader);
    EXPECT_NE(File, nullptr);
    for (int32_t i = 0; i < File->SectionCount; ++i) {
        EXPECT_TRUE(ReadFileSection(Reader, *File, i));
        vrn_pointer_fixup* Fixups = nullptr;
        EXPECT_TRUE(LoadFixupArray(Reader, GetVRNSectionArray(File->Header)[i], false, Fixups));
        EXPECT_TRUE(FixupFileSectionPhase1(*File, i, Fixups));
        VarrowDeallocate(Fixups);
    }
    CloseFileReader(Reader);
    return GetFileInfo(*File);
}

} // namespace

// A tree assembled section by section is checked when its file info is first asked for.
TEST(VarrowTreeDamage, FileInfoOfSectionsReadOneByOneIsChecked)
{
    leak_check Leaks;
    std::vector<uint8_t> Host = Fixture(fixture_kind::Animation, file_kind::Little64);
    file* File = nullptr;
    const file_info* Info = ReadInPieces(Host, File);
    ASSERT_NE(Info, nullptr);
    const size_t At = FileOffsetOf(*File, &Info->Animations[0]->TrackGroupCount);
    FreeFile(File);
    const int32_t Huge = 5000;
    std::memcpy(&Host[At], &Huge, 4);
    EXPECT_EQ(ReadInPieces(Host, File), nullptr);
    FreeFile(File);
}

namespace {

uint32_t BigEndianWord(const std::vector<uint8_t>& B, size_t At)
{
    return uint32_t(B[At]) << 24 | uint32_t(B[At + 1]) << 16 | uint32_t(B[At + 2]) << 8 | B[At + 3];
}

void PutBigEndianWord(std::vector<uint8_t>& B, size_t At, uint32_t V)
{
    for (int i = 0; i < 4; ++i) B[At + size_t(i)] = uint8_t(V >> (24 - 8 * i));
}

// Loads through the caller-memory pair; null on refusal.
file* LoadIntoCallerMemory(const std::vector<uint8_t>& Bytes, std::vector<std::vector<uint64_t>>& Blocks)
{
    file_reader* Reader = CreateMemoryFileReader(int32_t(Bytes.size()), Bytes.data());
    read_entire_file_no_alloc_holder Holder{};
    file* File = nullptr;
    if (PrepReadEntireFileNoAlloc(Reader, Holder)) {
        auto Block = [&Blocks](int32_t Size) -> void* {
            Blocks.emplace_back(size_t(Size) / 8 + 2);
            return Blocks.back().data();
        };
        Holder.HeaderBytes = Block(Holder.HeaderBytesSize);
        for (int32_t i = 0; i < Holder.SectionCount; ++i)
            if (Holder.SectionSizes[i]) Holder.SectionMemory[i] = Block(Holder.SectionSizes[i]);
        Holder.FixupBuffer = Block(Holder.FixupBufferSize);
        File = ReadEntireFileNoAlloc(Reader, Holder);
    }
    CloseFileReader(Reader);
    return File;
}

} // namespace

// A byte-reversed file's marshalling records are checked whole before any byte is reversed: a
// record whose type lies in bytes that the section's reversal rewrites (the type would change
// under the walk that reads it), or one that repeats an empty type far more often than its
// section has bytes, is refused with a message by the allocating and the caller-memory loads.
TEST(VarrowTreeDamage, MarshallingRecordsThatWouldRewriteTheirTypesAreRefused)
{
    leak_check Leaks;
    const std::vector<uint8_t> Clean = Fixture(fixture_kind::Model, file_kind::Big64);
    file* File = Load(Clean);
    ASSERT_NE(File, nullptr);
    const data_type_definition* Vertex = GetFileInfo(*File)->VertexDatas[0]->VertexType;
    const int32_t Section = GetFileSectionOfLoadedObject(*File, Vertex);
    ASSERT_GE(Section, 0);
    const uint32_t TypeOffset =
        uint32_t(reinterpret_cast<const uint8_t*>(Vertex) - static_cast<const uint8_t*>(File->SectionMemory[Section]));
    const data_type_definition* End = Vertex;
    while (End->Type != EndMember) ++End;
    const uint32_t EndOffset = TypeOffset + uint32_t(End - Vertex) * uint32_t(sizeof(data_type_definition));
    FreeFile(File);

    // The section's marshalling records move to the end of the file, followed by the damaged one.
    const size_t Record = 32 + CurrentSectionArrayOffset + size_t(Section) * sizeof(vrn_section);
    const size_t ArrayAt = Record + offsetof(vrn_section, MarshallFixupArrayOffset);
    const size_t CountAt = Record + offsetof(vrn_section, MarshallFixupCount);
    auto WithRecords = [&](const std::vector<uint32_t>& Extra) {
        std::vector<uint8_t> Bytes = Clean;
        const size_t Old = BigEndianWord(Bytes, ArrayAt), Count = BigEndianWord(Bytes, CountAt);
        const std::vector<uint8_t> Records(Bytes.begin() + long(Old), Bytes.begin() + long(Old + Count * 16));
        Bytes.resize((Bytes.size() + 3) & ~size_t(3));
        PutBigEndianWord(Bytes, ArrayAt, uint32_t(Bytes.size()));
        PutBigEndianWord(Bytes, CountAt, uint32_t(Count + Extra.size() / 4));
        Bytes.insert(Bytes.end(), Records.begin(), Records.end());
        for (uint32_t Word : Extra) {
            Bytes.resize(Bytes.size() + 4);
            PutBigEndianWord(Bytes, Bytes.size() - 4, Word);
        }
        return Bytes;
    };
    file* Moved = Load(WithRecords({}));
    EXPECT_NE(Moved, nullptr);
    FreeFile(Moved);

    struct damage {
        const char* Name;
        uint32_t Count, Offset, TypeOffset;
    };
    const damage Cases[] = {
        {"a record over its own type", 1, TypeOffset, TypeOffset},
        {"an empty type repeated 2^31 - 1 times", 0x7FFFFFFF, 0, EndOffset},
    };
    const std::string Message = "Marshalling records of section " + std::to_string(Section) + " are damaged";
    for (const damage& D : Cases) {
        SCOPED_TRACE(D.Name);
        const std::vector<uint8_t> Bytes = WithRecords({D.Count, D.Offset, uint32_t(Section), D.TypeOffset});
        {
            log_capture Log;
            EXPECT_EQ(Load(Bytes), nullptr);
            EXPECT_TRUE(Log.Saw(Message));
        }
        log_capture Log;
        std::vector<std::vector<uint64_t>> Blocks;
        EXPECT_EQ(LoadIntoCallerMemory(Bytes, Blocks), nullptr);
        EXPECT_TRUE(Log.Saw(Message));
    }
}
