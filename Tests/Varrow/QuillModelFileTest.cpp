// Whole model files with compressed sections: written by the test writer with
// the section writer, loaded by the reader, compared with the written tree.

#include "Varrow/Varrow.h"
#include "Varrow/VarrowDecompress.h"

#include "VarrowTreeCompare.h"
#include "VarrowWriter/VarrowFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace varrow;
using namespace varrow_writer;

namespace {

writer_options Compressed(uint32_t Kind)
{
    writer_options O;
    O.SectionCompression.assign(StandardSectionCount, Kind);
    return O;
}

// Writes the bytes to a file of its own and loads it from there.
file* LoadThroughFile(const std::vector<uint8_t>& Bytes, const std::string& Name)
{
    const std::string Path =
        std::string(GetTemporaryDirectory()) + "/quilldec_" + std::to_string(getpid()) + "_" + Name + ".VR2";
    EXPECT_TRUE(WriteBytes(Path, Bytes));
    file* File = ReadEntireFile(Path.c_str());
    std::remove(Path.c_str());
    return File;
}

uint32_t StoredKind(const std::vector<uint8_t>& Bytes, bool BigEndian, uint32_t Section)
{
    auto Word = [&](size_t At) {
        return BigEndian ? uint32_t(Bytes[At]) << 24 | uint32_t(Bytes[At + 1]) << 16 | uint32_t(Bytes[At + 2]) << 8 |
                               Bytes[At + 3]
                         : uint32_t(Bytes[At]) | uint32_t(Bytes[At + 1]) << 8 | uint32_t(Bytes[At + 2]) << 16 |
                               uint32_t(Bytes[At + 3]) << 24;
    };
    return Word(32 + Word(32 + 12) + 44 * size_t(Section));
}

// The damage sample is fixed; VARROW_DAMAGE_SEED picks another one for local runs.
uint32_t DamageSeed(uint32_t Fixed)
{
    const char* Text = std::getenv("VARROW_DAMAGE_SEED");
    return Text ? Fixed ^ (uint32_t(std::strtoul(Text, nullptr, 10)) * 2654435761u) : Fixed;
}

struct leak_check {
    size_t Before = GetLiveAllocationCount();
    ~leak_check() { EXPECT_EQ(Before, GetLiveAllocationCount()); }
};

} // namespace

TEST(QuillModelFile, FixturesInEveryFileKindLoadEqual)
{
    leak_check Leaks;
    for (uint32_t Kind : {uint32_t(Quill0Compression), uint32_t(Quill1Compression)}) {
        const writer_options Base = Compressed(Kind);
        for (file_kind FileKind : AllFileKinds) {
            for (fixture_kind Fixture : {fixture_kind::Model, fixture_kind::Animation}) {
                const std::string Name = std::string(FileKindName(FileKind)) + "_" + std::to_string(Kind) +
                                         (Fixture == fixture_kind::Model ? "_model" : "_animation");
                std::vector<uint8_t> Bytes;
                std::string Error;
                ASSERT_TRUE(WriteFixture(Fixture, FileKind, Bytes, &Base, &Error)) << Name << ": " << Error;
                const bool Big = FileKind == file_kind::Big32 || FileKind == file_kind::Big64 ||
                                 FileKind == file_kind::OldSignatureBig;
                EXPECT_EQ(Kind, StoredKind(Bytes, Big, 0)) << Name;

                file* File = LoadThroughFile(Bytes, Name);
                ASSERT_NE(nullptr, File) << Name;
                file_info* Info = GetFileInfo(*File);
                ASSERT_NE(nullptr, Info) << Name;
                fixture_tree Expected = Fixture == fixture_kind::Model ? MakeModelFixture() : MakeAnimationFixture();
                SCOPED_TRACE(Name);
                varrow_test::ExpectFileInfoEq(*Expected.Root, *Info);
                FreeFile(File);
            }
        }
    }
}

// A large mesh: vertex floats drawn from a few hundred values in the 32-bit
// run (literal models fill, rebuild and rescale), indices in the 16-bit run
// with long repeats far back, and names in the 8-bit run.  The main section
// holds all three runs; the index section has only the 16-bit run.
TEST(QuillModelFile, LargeMeshSectionsLoadEqual)
{
    leak_check Leaks;
    fixture_tree Tree = MakeLargeModelFixture(600000);
    vertex_data& Vertices = *Tree.Root->Meshes[0]->PrimaryVertexData;
    std::mt19937 Random(99);
    auto* V = reinterpret_cast<pwnt3432_vertex*>(Vertices.Vertices);
    for (int32_t i = 0; i < Vertices.VertexCount; ++i) {
        for (float& P : V[i].Position) {
            P = float(int(Random() % 300) - 150) / 8.0f;
        }
        V[i].Normal[0] = float(Random() % 3);
        V[i].UV[0] = float(i % 1500) / 1500.0f;
    }
    for (uint32_t Kind : {uint32_t(Quill0Compression), uint32_t(Quill1Compression)}) {
        for (file_kind FileKind : {file_kind::Little32, file_kind::Big32, file_kind::Little64}) {
            writer_options O = OptionsFor(FileKind);
            const writer_options Base = Compressed(Kind);
            O.SectionCompression = Base.SectionCompression;
            O.Compressor = Base.Compressor;
            O.Placement = [](const data_type_definition* Type, const void*) -> int32_t {
                return Type == Int16Type ? StandardRigidIndexSection : StandardMainSection;
            };
            std::vector<uint8_t> Bytes;
            std::string Error;
            ASSERT_TRUE(WriteTree(FileInfoType, Tree.Root, O, Bytes, &Error)) << Error;
            EXPECT_LT(Bytes.size(), 600000u) << "sections were not compressed";

            const std::string Name = std::string("large_") + FileKindName(FileKind) + "_" + std::to_string(Kind);
            file* File = LoadThroughFile(Bytes, Name);
            ASSERT_NE(nullptr, File) << Name;
            file_info* Info = GetFileInfo(*File);
            ASSERT_NE(nullptr, Info) << Name;
            SCOPED_TRACE(Name);
            varrow_test::ExpectFileInfoEq(*Tree.Root, *Info);
            FreeFile(File);
        }
    }
}

// Damage anywhere in a compressed file is refused (or happens to decode);
// the reader never crashes and frees everything it took.
TEST(QuillModelFile, DamagedCompressedFilesFailCleanly)
{
    leak_check Leaks;
    for (uint32_t Kind : {uint32_t(Quill0Compression), uint32_t(Quill1Compression)}) {
        const writer_options Base = Compressed(Kind);
        for (file_kind FileKind : {file_kind::Little32, file_kind::Big32}) {
            std::vector<uint8_t> Bytes;
            ASSERT_TRUE(WriteFixture(fixture_kind::Model, FileKind, Bytes, &Base));
            for (size_t At = 0; At < Bytes.size(); At += 13) {
                std::vector<uint8_t> Damaged = Bytes;
                Damaged[At] ^= uint8_t(0x5A);
                file* File = ReadEntireFileFromMemory(int32_t(Damaged.size()), Damaged.data());
                if (File) {
                    GetFileInfo(*File);
                    FreeFile(File);
                }
            }
            // A fixed random sample of one to three bytes set to any value.
            uint32_t Seed = DamageSeed(0xC0DE0000u + Kind * 16 + uint32_t(FileKind));
            auto Next = [&Seed] { return Seed = Seed * 1664525u + 1013904223u; };
            for (int Round = 0; Round < 100; ++Round) {
                std::vector<uint8_t> Damaged = Bytes;
                for (uint32_t k = 0, n = 1 + (Next() >> 16) % 3; k < n; ++k) {
                    Damaged[(Next() >> 8) % Damaged.size()] = uint8_t(Next() >> 24);
                }
                file* File = ReadEntireFileFromMemory(int32_t(Damaged.size()), Damaged.data());
                if (File) {
                    GetFileInfo(*File);
                    FreeFile(File);
                }
            }
            // Truncated at every stored byte of the file's tail.
            for (size_t Cut = Bytes.size() / 2; Cut < Bytes.size(); Cut += 23) {
                file* File = ReadEntireFileFromMemory(int32_t(Cut), Bytes.data());
                if (File) {
                    FreeFile(File);
                }
            }
        }
    }
}
