// The damaged model files saved by fuzzing, through every road that reads a model file: the
// whole-file load from a path and from memory, the load into caller memory and both CRC checks.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Varrow/Varrow.h"
#include "VarrowWriter/VarrowFixtures.h"

using namespace varrow;
using namespace varrow_writer;

namespace {

using Bytes = std::vector<uint8_t>;

const char* const FindingFolders[] = {"varrow_read", "varrow_read_noalloc", "skinned_mesh"};

std::vector<std::string> SavedFindings()
{
    std::vector<std::string> Paths;
    for (const char* Folder : FindingFolders) {
        const std::string Dir = std::string(MODEL_FINDINGS_DIR) + "/" + Folder;
        DIR* D = ::opendir(Dir.c_str());
        if (!D) continue;
        while (const dirent* Entry = ::readdir(D))
            if (Entry->d_name[0] != '.') Paths.push_back(Dir + "/" + Entry->d_name);
        ::closedir(D);
    }
    std::sort(Paths.begin(), Paths.end());
    return Paths;
}

Bytes FileBytes(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// Prepares and loads into blocks of the sizes asked for; false when refused.
bool LoadsIntoCallerMemory(const Bytes& File)
{
    file_reader* Reader = CreateMemoryFileReader(int32_t(File.size()), File.data());
    read_entire_file_no_alloc_holder Holder{};
    std::vector<std::unique_ptr<uint64_t[]>> Blocks;
    auto Block = [&Blocks](int32_t Size) -> void* {
        if (Size <= 0) return nullptr;
        Blocks.emplace_back(new uint64_t[size_t(Size) / 8 + 2]);
        return Blocks.back().get();
    };
    bool Loaded = false;
    if (PrepReadEntireFileNoAlloc(Reader, Holder)) {
        Holder.HeaderBytes = Block(Holder.HeaderBytesSize);
        for (int32_t i = 0; i < Holder.SectionCount; ++i) Holder.SectionMemory[i] = Block(Holder.SectionSizes[i]);
        Holder.FixupBuffer = Block(Holder.FixupBufferSize);
        if (file* File = ReadEntireFileNoAlloc(Reader, Holder)) {
            Loaded = true;
            GetFileInfo(*File);
            FreeFileNoAlloc(File);
        }
    }
    CloseFileReader(Reader);
    return Loaded;
}

// The process's peak resident memory in KiB, and a reset of that peak to what is resident now;
// false where the system keeps no such figure.
bool PeakResidentKiB(long& KiB)
{
    std::ifstream Status("/proc/self/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmHWM:", 0) == 0) return std::sscanf(Line.c_str() + 6, "%ld", &KiB) == 1;
    return false;
}
bool ResetPeakResident()
{
    std::ofstream Clear("/proc/self/clear_refs");
    Clear << "5";
    Clear.flush();
    return bool(Clear);
}

// How far one load (and the root conversion) raises the peak resident memory, in KiB.
long PeakGrowthOfLoad(const Bytes& File)
{
    long Before = 0, After = 0;
    if (!ResetPeakResident() || !PeakResidentKiB(Before)) return -1;
    file* Loaded = ReadEntireFileFromMemory(int32_t(File.size()), File.data());
    if (Loaded) GetFileInfo(*Loaded);
    FreeFile(Loaded);
    return PeakResidentKiB(After) ? After - Before : -1;
}

} // namespace

TEST(SavedModelFindings, EveryReadingRoadRefusesOrLoadsThemAlike)
{
    const std::vector<std::string> Paths = SavedFindings();
    ASSERT_GE(Paths.size(), 7u);
    const size_t Live = GetLiveAllocationCount();
    for (const std::string& Path : Paths) {
        SCOPED_TRACE(Path);
        const Bytes File = FileBytes(Path);
        ASSERT_FALSE(File.empty());
        file* FromPath = ReadEntireFile(Path.c_str());
        file* FromMemory = ReadEntireFileFromMemory(int32_t(File.size()), File.data());
        EXPECT_EQ(FromPath != nullptr, FromMemory != nullptr);
        if (FromPath && FromMemory) {
            EXPECT_EQ(GetFileInfo(*FromPath) != nullptr, GetFileInfo(*FromMemory) != nullptr);
        }
        FreeFile(FromPath);
        FreeFile(FromMemory);
        LoadsIntoCallerMemory(File);
        EXPECT_EQ(FileCRCIsValid(Path.c_str()), FileCRCIsValidFromMemory(int32_t(File.size()), File.data()));
    }
    EXPECT_EQ(GetLiveAllocationCount(), Live);
}

// A damaged file whose arrays overlap over and over costs about what a sound file of its size
// costs on the same road (pointer-size conversion, then the root's layout conversion).
TEST(SavedModelFindings, OverlappingArraysCostNoMoreThanASoundFileOfTheirSize)
{
    const Bytes Damaged = FileBytes(std::string(MODEL_FINDINGS_DIR) + "/varrow_read/slow-tree-conversion");
    Bytes Sound;
    std::string Error;
    ASSERT_TRUE(WriteFixture(fixture_kind::Model, file_kind::ForeignSchema, Sound, nullptr, &Error)) << Error;
    ASSERT_GT(Damaged.size(), Sound.size() / 2);
    ASSERT_LT(Damaged.size(), Sound.size() * 2);
    // Once each first, so that both runs start from a warmed heap.
    PeakGrowthOfLoad(Sound);
    PeakGrowthOfLoad(Damaged);
    const long SoundGrowth = PeakGrowthOfLoad(Sound);
    const long DamagedGrowth = PeakGrowthOfLoad(Damaged);
    if (SoundGrowth < 0 || DamagedGrowth < 0) GTEST_SKIP() << "no resettable peak resident memory here";
    EXPECT_LE(DamagedGrowth, 4 * SoundGrowth + 4096) << "KiB: damaged " << DamagedGrowth << ", sound " << SoundGrowth;
}
