// Decompression throughput of a 4 MB section in each stream kind, beside a
// plain copy of the same bytes.

#include "Varrow/VarrowDecompress.h"

#include "QuillEncode.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t SectionSize = 4u << 20;

// Model-like content: float vertex data in the 32-bit run, 16-bit indices in
// the 16-bit run, names and flags in the 8-bit run.
struct SectionData {
  std::vector<uint8_t> Bytes;
  uint32_t First16Bit = 0;
  uint32_t First8Bit = 0;

  SectionData()
  {
    std::mt19937 Random(2026);
    First16Bit = SectionSize / 2;
    First8Bit = SectionSize / 2 + SectionSize / 4;
    Bytes.resize(SectionSize);
    for (uint32_t i = 0; i < First16Bit; i += 4) {
      const float Value = float(int(Random() % 2048) - 1024) / 64.0f;
      std::memcpy(&Bytes[i], &Value, 4);
    }
    for (uint32_t i = First16Bit; i < First8Bit; i += 2) {
      const uint16_t Index = uint16_t((i / 6) % 3000 + Random() % 8);
      std::memcpy(&Bytes[i], &Index, 2);
    }
    static const char* Words[] = {"Bip01 ", "Spine ", "L Hand ", "R Foot ", "Head ", "Tail "};
    for (uint32_t i = First8Bit; i < SectionSize; ++i) {
      const char* Word = Words[(i / 97) % 6];
      Bytes[i] = uint8_t(Random() % 16 == 0 ? Random() : uint32_t(Word[i % std::strlen(Word)]));
    }
  }
};

const SectionData& Data()
{
  static const SectionData D;
  return D;
}

void DecompressKind(benchmark::State& State, int32_t Kind)
{
  const SectionData& D = Data();
  std::vector<uint8_t> Stream;
  if (!quill::CompressSection(Kind, false, D.Bytes.data(), D.First16Bit, D.First8Bit, SectionSize, Stream)) {
    State.SkipWithError("encoder failed");
    return;
  }
  std::vector<uint8_t> Staging(Stream);
  Staging.resize(Stream.size() + size_t(varrow::GetCompressedBytesPaddingSize(Kind)));
  std::vector<uint8_t> Out(SectionSize);
  for (auto _ : State) {
    const bool Ok = varrow::DecompressData(Kind, false, int32_t(Stream.size()), Staging.data(), int32_t(D.First16Bit),
                                           int32_t(D.First8Bit), int32_t(SectionSize), Out.data());
    if (!Ok) {
      State.SkipWithError("decode failed");
      return;
    }
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  if (Out != D.Bytes) {
    State.SkipWithError("decoded bytes differ");
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * SectionSize);
  State.counters["ratio"] = double(Stream.size()) / SectionSize;
}

void BM_Quill0Decompress(benchmark::State& State) { DecompressKind(State, varrow::DecompressKindQuill0); }
void BM_Quill1Decompress(benchmark::State& State) { DecompressKind(State, varrow::DecompressKindQuill1); }

void BM_Memcpy(benchmark::State& State)
{
  const SectionData& D = Data();
  std::vector<uint8_t> Out(SectionSize);
  for (auto _ : State) {
    std::memcpy(Out.data(), D.Bytes.data(), SectionSize);
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * SectionSize);
}

} // namespace

BENCHMARK(BM_Quill0Decompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quill1Decompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
