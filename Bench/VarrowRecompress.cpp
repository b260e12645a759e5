// Recompressing a 4 MB model file (a raw host-layout file rewritten with every section in one
// compression kind) beside zlib's deflate at level 6 of the same file's bytes.
//
// Each iteration recompresses the file and deflates its bytes, timed apart, and the benchmark
// reports "ratio_to_zlib": zlib's time over the recompression's, measured in the same run on the
// same machine load (above 1 means the recompression is faster), and both packed sizes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Varrow/Varrow.h"
#include "VarrowWriter/VarrowFixtures.h"

namespace {

const std::vector<uint8_t>& LargeFile()
{
    static std::vector<uint8_t> Bytes;
    if (Bytes.empty()) {
        varrow_writer::fixture_tree Tree = varrow_writer::MakeLargeModelFixture(4u << 20);
        varrow_writer::writer_options Options;
        varrow_writer::WriteTree(varrow::FileInfoType, Tree.Root, Options, Bytes);
    }
    return Bytes;
}

long FileSize(const std::string& Path)
{
    FILE* F = std::fopen(Path.c_str(), "rb");
    if (!F) return 0;
    std::fseek(F, 0, SEEK_END);
    const long Size = std::ftell(F);
    std::fclose(F);
    return Size;
}

void Recompress(benchmark::State& State, int32_t Kind)
{
    const std::string Stem = "/tmp/varrow_recompress_" + std::to_string(getpid());
    const std::string Source = Stem + "_raw.vr2", Destination = Stem + "_packed.vr2";
    const std::vector<uint8_t>& Bytes = LargeFile();
    if (!varrow_writer::WriteBytes(Source, Bytes)) {
        State.SkipWithError("cannot write the source file");
        return;
    }
    const int32_t Map[3] = {Kind, Kind, Kind};
    std::vector<uint8_t> Deflated(compressBound(uLong(Bytes.size())));
    uLongf DeflatedSize = 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration Own{}, Anchor{};
    for (auto _ : State) {
        const Clock::time_point a = Clock::now();
        const bool Ok = varrow::RecompressFile(Source.c_str(), Destination.c_str(), 3, Map);
        const Clock::time_point b = Clock::now();
        DeflatedSize = uLongf(Deflated.size());
        const bool ZlibOk = compress2(Deflated.data(), &DeflatedSize, Bytes.data(), uLong(Bytes.size()), 6) == Z_OK;
        benchmark::DoNotOptimize(Deflated.data());
        Own += b - a;
        Anchor += Clock::now() - b;
        if (!Ok || !ZlibOk) {
            State.SkipWithError(Ok ? "zlib failed" : "recompression failed");
            break;
        }
    }
    const double Iterations = double(State.iterations());
    const double OwnSeconds = std::chrono::duration<double>(Own).count();
    const double AnchorSeconds = std::chrono::duration<double>(Anchor).count();
    State.counters["MB_per_s"] = OwnSeconds > 0 ? Iterations * double(Bytes.size()) / OwnSeconds / 1e6 : 0;
    State.counters["zlib_MB_per_s"] = AnchorSeconds > 0 ? Iterations * double(Bytes.size()) / AnchorSeconds / 1e6 : 0;
    State.counters["ratio_to_zlib"] = OwnSeconds > 0 ? AnchorSeconds / OwnSeconds : 0;
    State.counters["packed"] = double(FileSize(Destination)) / double(Bytes.size());
    State.counters["zlib_packed"] = double(DeflatedSize) / double(Bytes.size());
    std::remove(Source.c_str());
    std::remove(Destination.c_str());
}

void BM_RecompressQuill0(benchmark::State& State)
{
    Recompress(State, varrow::Quill0Compression);
}
void BM_RecompressQuill1(benchmark::State& State)
{
    Recompress(State, varrow::Quill1Compression);
}
void BM_RecompressRaw(benchmark::State& State)
{
    Recompress(State, varrow::NoCompression);
}

} // namespace

BENCHMARK(BM_RecompressQuill0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecompressQuill1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecompressRaw)->Unit(benchmark::kMillisecond);
