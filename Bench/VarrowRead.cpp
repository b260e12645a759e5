// Reading a 4 MB model file: the 32-bit little-endian file takes the pointer-size conversion;
// the host-layout file of the same tree loads in place; a plain read of the bytes for scale.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Varrow/Varrow.h"
#include "VarrowWriter/VarrowFixtures.h"

namespace {

const std::vector<uint8_t>& LargeFile(int PointerBits) {
    static std::vector<uint8_t> Files[2];
    std::vector<uint8_t>& Bytes = Files[PointerBits == 64 ? 1 : 0];
    if (Bytes.empty()) {
        varrow_writer::fixture_tree Tree = varrow_writer::MakeLargeModelFixture(4u << 20);
        varrow_writer::writer_options Options;
        Options.PointerBits = PointerBits;
        varrow_writer::WriteTree(varrow::FileInfoType, Tree.Root, Options, Bytes);
    }
    return Bytes;
}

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
