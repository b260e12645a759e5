// Reading a 4 MB model file: the 32-bit little-endian file takes the pointer-size conversion;
// the host-layout file of the same tree loads in place. Each load reports "ratio_to_fread":
// its time over an fopen + fread of the same file's bytes into a buffer, timed in the same
// iteration.  A saved damaged file whose arrays overlap over and over reports "ratio_to_sound":
// its load (refused or not) over the load of a sound file of its size on the same road.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Varrow/Varrow.h"
#include "VarrowWriter/VarrowFixtures.h"

namespace {

// Caches one file per pointer size in a static array: slot 1 for 64 bits and slot 0 for any other
// value, so 32 and every other width share one slot. Each slot is built on its first call, so
// benchmarks that call this before their loop keep the fixture's build out of the timing.
const std::vector<uint8_t>& LargeFile(int PointerBits) {
    static std::vector<uint8_t> Files[2];
    std::vector<uint8_t>& Bytes = Files[PointerBits == 64 ? 1 : 0];
    if (Bytes.empty()) {
        // 4u << 20 is 4,194,304 bytes, the 4 MB of the header.
        varrow_writer::fixture_tree Tree = varrow_writer::MakeLargeModelFixture(4u << 20);
        varrow_writer::writer_options Options;
        Options.PointerBits = PointerBits;
        varrow_writer::WriteTree(varrow::FileInfoType, Tree.Root, Options, Bytes);
    }
    return Bytes;
}

// The file on disk for the length of one benchmark.
struct DiskFile {
    // Holds the process id and the pointer size, so two benchmarks or two runs at once each write
    // their own file.
    std::string Path;
    explicit DiskFile(int PointerBits)
        : Path("/tmp/varrow_read_" + std::to_string(getpid()) + "_" + std::to_string(PointerBits) + ".vr2") {
        // Writes the cached bytes; the destructor removes the file when the benchmark function
        // returns.
        varrow_writer::WriteBytes(Path, LargeFile(PointerBits));
    }
    ~DiskFile() { std::remove(Path.c_str()); }
};

// fopen + fread of the whole file into a fresh buffer sized from the file, as a load would.
bool PlainRead(const std::string& Path) {
    // Times what a loader must do itself: open, find the size by seeking to the end, allocate,
    // read and release.
    FILE* f = std::fopen(Path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long Size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // An empty file or a failed ftell (-1) gives a 1-byte buffer and a 0-byte read, which counts
    // as a success.
    void* Buffer = std::malloc(size_t(Size > 0 ? Size : 1));
    const bool Ok = Buffer && std::fread(Buffer, 1, size_t(Size > 0 ? Size : 0), f) == size_t(Size > 0 ? Size : 0);
    // Keeps the buffer from being optimised away, so the read is not dropped.
    benchmark::DoNotOptimize(Buffer);
    std::free(Buffer);
    std::fclose(f);
    return Ok;
}

// Each iteration times one load, then one plain read of the same file right after it, so both see
// the same page cache and machine load.
void ReadFromDisk(benchmark::State& State, int PointerBits) {
    DiskFile File(PointerBits);
    using Clock = std::chrono::steady_clock;
    Clock::duration Own{}, Anchor{};
    for (auto _ : State) {
        const Clock::time_point a = Clock::now();
        varrow_file* Loaded = VarrowReadEntireFile(File.Path.c_str());
        // Uses the loaded file's info so the load cannot be optimised away; failure is checked
        // after both timings.
        benchmark::DoNotOptimize(VarrowGetFileInfo(Loaded));
        const bool Ok = Loaded != nullptr;
        VarrowFreeFile(Loaded);
        const Clock::time_point b = Clock::now();
        const bool ReadOk = PlainRead(File.Path);
        Own += b - a;
        Anchor += Clock::now() - b;
        // Returns before any counter is set, so a failing run reports only the error.
        if (!Ok || !ReadOk) {
            State.SkipWithError("read failed");
            return;
        }
    }
    // Own covers load and free; Anchor covers open, allocation, read and release.
    const double OwnNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Own).count());
    const double AnchorNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Anchor).count());
    // Averages per iteration in milliseconds: 50 ms over 10 iterations gives 5.
    State.counters["load_ms"] = OwnNs / double(State.iterations()) / 1e6;
    State.counters["fread_ms"] = AnchorNs / double(State.iterations()) / 1e6;
    // Load time over read time: 12 ms of loading against 4 ms of reading gives 3. A zero anchor
    // reports 0 rather than dividing by zero.
    State.counters["ratio_to_fread"] = AnchorNs > 0 ? OwnNs / AnchorNs : 0;
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(LargeFile(PointerBits).size()));
}

void ReadAndConvert32FromDisk(benchmark::State& State) { ReadFromDisk(State, 32); }
BENCHMARK(ReadAndConvert32FromDisk)->Unit(benchmark::kMillisecond);

void ReadHostLayout64FromDisk(benchmark::State& State) { ReadFromDisk(State, 64); }
BENCHMARK(ReadHostLayout64FromDisk)->Unit(benchmark::kMillisecond);

// Loads from the cached bytes with no disk access, so only the parse and the conversion are timed.
void ReadAndConvert32(benchmark::State& State) {
    const std::vector<uint8_t>& Bytes = LargeFile(32);
    for (auto _ : State) {
        varrow_file* File = VarrowReadEntireFileFromMemory(int32_t(Bytes.size()), Bytes.data());
        benchmark::DoNotOptimize(VarrowGetFileInfo(File));
        VarrowFreeFile(File);
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes.size()));
}
BENCHMARK(ReadAndConvert32)->Unit(benchmark::kMillisecond);

void ReadHostLayout64(benchmark::State& State) {
    const std::vector<uint8_t>& Bytes = LargeFile(64);
    for (auto _ : State) {
        varrow_file* File = VarrowReadEntireFileFromMemory(int32_t(Bytes.size()), Bytes.data());
        benchmark::DoNotOptimize(VarrowGetFileInfo(File));
        VarrowFreeFile(File);
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes.size()));
}
BENCHMARK(ReadHostLayout64)->Unit(benchmark::kMillisecond);

void DamagedAgainstSound(benchmark::State& State) {
    // A missing findings file reads as empty and ends in the skip below.
    std::ifstream In(std::string(MODEL_FINDINGS_DIR) + "/varrow_read/slow-tree-conversion", std::ios::binary);
    const std::vector<uint8_t> Damaged{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    // The same road: a 32-bit file with another type tag, so the pointer-size conversion and
    // then the root's layout conversion.
    std::vector<uint8_t> Sound;
    if (Damaged.empty() || !varrow_writer::WriteFixture(varrow_writer::fixture_kind::Model,
                                                        varrow_writer::file_kind::ForeignSchema, Sound)) {
        State.SkipWithError("no files");
        return;
    }
    // The result is not checked, so a refused load is timed the same as an accepted one.
    auto Load = [](const std::vector<uint8_t>& Bytes) {
        varrow_file* File = VarrowReadEntireFileFromMemory(int32_t(Bytes.size()), Bytes.data());
        benchmark::DoNotOptimize(VarrowGetFileInfo(File));
        VarrowFreeFile(File);
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration DamagedTime{}, SoundTime{};
    // Damaged first, then sound, each timed apart; the sound time runs from b to the next clock
    // reading.
    for (auto _ : State) {
        const Clock::time_point a = Clock::now();
        Load(Damaged);
        const Clock::time_point b = Clock::now();
        Load(Sound);
        DamagedTime += b - a;
        SoundTime += Clock::now() - b;
    }
    const double DamagedNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(DamagedTime).count());
    const double SoundNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(SoundTime).count());
    // Averages per iteration in microseconds; the ratio is 0 when the sound load measured zero.
    State.counters["damaged_us"] = DamagedNs / double(State.iterations()) / 1e3;
    State.counters["sound_us"] = SoundNs / double(State.iterations()) / 1e3;
    State.counters["ratio_to_sound"] = SoundNs > 0 ? DamagedNs / SoundNs : 0;
}
BENCHMARK(DamagedAgainstSound)->Unit(benchmark::kMicrosecond);

// The plain read alone on the 32-bit file, as a baseline for the disk loads.
void PlainFread(benchmark::State& State) {
    DiskFile File(32);
    for (auto _ : State) {
        if (!PlainRead(File.Path)) {
            State.SkipWithError("read failed");
            return;
        }
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(LargeFile(32).size()));
}
BENCHMARK(PlainFread)->Unit(benchmark::kMillisecond);

// A memcpy of the same bytes into a buffer allocated before the loop. ClobberMemory keeps the copy
// from being elided, so this times memory bandwidth alone.
void PlainCopy(benchmark::State& State) {
    const std::vector<uint8_t>& Bytes = LargeFile(32);
    std::vector<uint8_t> Copy(Bytes.size());
    for (auto _ : State) {
        std::memcpy(Copy.data(), Bytes.data(), Bytes.size());
        benchmark::DoNotOptimize(Copy.data());
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes.size()));
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

} // namespace
