// Decode rate of both section stream kinds beside zlib's inflate of the same bytes, on two
// inputs: the section of a realistic model file written by the model writer, and a 4 MB
// buffer of float, index and name data. A plain copy of the bytes for scale.  Small
// sections (an animation's, a prop's) apart: there a decode's set-up counts as much as its
// tokens.
//
// Each decode benchmark also inflates the same bytes with zlib inside the same iteration
// (timed apart), and reports "ratio_to_zlib": its own rate over zlib's, measured in the same
// run on the same machine load.

#include "Varrow/VarrowDecompress.h"
#include "Varrow/VarrowRecords.h"

#include "Varrow/VarrowCompress.h"
#include "VarrowWriter/VarrowFixtures.h"
#include "VarrowWriter/VarrowWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// One section: its bytes and the starts of its 16-bit and 8-bit runs.
struct SectionData {
  std::vector<uint8_t> Bytes;
  uint32_t First16Bit = 0;
  uint32_t First8Bit = 0;
};

constexpr uint32_t FloatBufferSize = 4u << 20;

// Model-like content: float vertex data in the 32-bit run, 16-bit indices in
// the 16-bit run, names and flags in the 8-bit run.
SectionData MakeFloatBuffer()
{
  SectionData D;
  std::mt19937 Random(2026);
  D.First16Bit = FloatBufferSize / 2;
  D.First8Bit = FloatBufferSize / 2 + FloatBufferSize / 4;
  D.Bytes.resize(FloatBufferSize);
  for (uint32_t i = 0; i < D.First16Bit; i += 4) {
    const float Value = float(int(Random() % 2048) - 1024) / 64.0f;
    std::memcpy(&D.Bytes[i], &Value, 4);
  }
  for (uint32_t i = D.First16Bit; i < D.First8Bit; i += 2) {
    const uint16_t Index = uint16_t((i / 6) % 3000 + Random() % 8);
    std::memcpy(&D.Bytes[i], &Index, 2);
  }
  static const char* Words[] = {"Bip01 ", "Spine ", "L Hand ", "R Foot ", "Head ", "Tail "};
  for (uint32_t i = D.First8Bit; i < FloatBufferSize; ++i) {
    const char* Word = Words[(i / 97) % 6];
    D.Bytes[i] = uint8_t(Random() % 16 == 0 ? Random() : uint32_t(Word[i % std::strlen(Word)]));
  }
  return D;
}

// The section the model writer hands its compressor for a 4 MB model (vertices, indices,
// skeleton, names), with the writer's own run split.
SectionData MakeModelSection()
{
  SectionData D;
  varrow_writer::fixture_tree Tree = varrow_writer::MakeLargeModelFixture(4u << 20);
  varrow_writer::writer_options Options;
  Options.SectionCompression = {uint32_t(varrow::Quill1Compression)};
  Options.Compressor = [&D](uint32_t, bool, const uint8_t* In, size_t Size, uint32_t First16Bit,
                            uint32_t First8Bit, std::vector<uint8_t>& Out) {
    if (Size > D.Bytes.size()) {
      D.Bytes.assign(In, In + Size);
      D.First16Bit = First16Bit;
      D.First8Bit = First8Bit;
    }
    Out.assign(In, In + Size);  // the file itself is not used
    return true;
  };
  std::vector<uint8_t> File;
  varrow_writer::WriteTree(varrow::FileInfoType, Tree.Root, Options, File);
  return D;
}

const SectionData& Input(int Which)
{
  static const SectionData Model = MakeModelSection();
  static const SectionData Floats = MakeFloatBuffer();
  return Which == 0 ? Model : Floats;
}

struct ZlibStream {
  std::vector<uint8_t> Bytes;
  explicit ZlibStream(const SectionData& D)
  {
    uLongf Size = compressBound(uLong(D.Bytes.size()));
    Bytes.resize(Size);
    if (compress2(Bytes.data(), &Size, D.Bytes.data(), uLong(D.Bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
      Bytes.clear();
    } else {
      Bytes.resize(Size);
    }
  }
  bool Inflate(std::vector<uint8_t>& Out) const
  {
    uLongf Size = uLongf(Out.size());
    return !Bytes.empty() && uncompress(Out.data(), &Size, Bytes.data(), uLong(Bytes.size())) == Z_OK &&
           Size == Out.size();
  }
};

void DecompressKind(benchmark::State& State, int32_t Kind)
{
  const SectionData& D = Input(int(State.range(0)));
  const uint32_t Size = uint32_t(D.Bytes.size());
  std::vector<uint8_t> Stream;
  if (Size == 0 || !varrow::CompressData(Kind, false, D.First16Bit, D.First8Bit, Size, D.Bytes.data(), Stream)) {
    State.SkipWithError("encoder failed");
    return;
  }
  const ZlibStream Zlib(D);
  std::vector<uint8_t> Staging(Stream);
  Staging.resize(Stream.size() + size_t(varrow::GetCompressedBytesPaddingSize(Kind)));
  std::vector<uint8_t> Out(Size), ZlibOut(Size);
  using Clock = std::chrono::steady_clock;
  Clock::duration Own{}, Anchor{};
  for (auto _ : State) {
    const Clock::time_point a = Clock::now();
    const bool Ok = varrow::DecompressData(Kind, false, int32_t(Stream.size()), Staging.data(), int32_t(D.First16Bit),
                                           int32_t(D.First8Bit), int32_t(Size), Out.data());
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
    const Clock::time_point b = Clock::now();
    const bool ZlibOk = Zlib.Inflate(ZlibOut);
    benchmark::DoNotOptimize(ZlibOut.data());
    benchmark::ClobberMemory();
    Own += b - a;
    Anchor += Clock::now() - b;
    if (!Ok || !ZlibOk) {
      State.SkipWithError(Ok ? "zlib failed" : "decode failed");
      return;
    }
  }
  if (Out != D.Bytes || ZlibOut != D.Bytes) {
    State.SkipWithError("decoded bytes differ");
  }
  const double Iterations = double(State.iterations());
  const double OwnSeconds = std::chrono::duration<double>(Own).count();
  const double AnchorSeconds = std::chrono::duration<double>(Anchor).count();
  State.counters["MB_per_s"] = OwnSeconds > 0 ? Iterations * Size / OwnSeconds / 1e6 : 0;
  State.counters["zlib_MB_per_s"] = AnchorSeconds > 0 ? Iterations * Size / AnchorSeconds / 1e6 : 0;
  State.counters["ratio_to_zlib"] = OwnSeconds > 0 ? AnchorSeconds / OwnSeconds : 0;
  State.counters["packed"] = double(Stream.size()) / Size;
  State.counters["zlib_packed"] = double(Zlib.Bytes.size()) / Size;
}

void BM_Quill0Decompress(benchmark::State& State) { DecompressKind(State, varrow::DecompressKindQuill0); }
void BM_Quill1Decompress(benchmark::State& State) { DecompressKind(State, varrow::DecompressKindQuill1); }

void BM_ZlibInflate(benchmark::State& State)
{
  const SectionData& D = Input(int(State.range(0)));
  const ZlibStream Zlib(D);
  std::vector<uint8_t> Out(D.Bytes.size());
  for (auto _ : State) {
    if (!Zlib.Inflate(Out)) {
      State.SkipWithError("zlib failed");
      return;
    }
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.Bytes.size()));
}

void BM_Memcpy(benchmark::State& State)
{
  const SectionData& D = Input(int(State.range(0)));
  std::vector<uint8_t> Out(D.Bytes.size());
  for (auto _ : State) {
    std::memcpy(Out.data(), D.Bytes.data(), D.Bytes.size());
    benchmark::DoNotOptimize(Out.data());
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(D.Bytes.size()));
}

// Sections of the given size cut from the model file's section, decoded one after another.
void SmallSections(benchmark::State& State, int32_t Kind)
{
  const SectionData& D = Input(0);
  const uint32_t Size = uint32_t(State.range(0));
  if (D.Bytes.size() < 16 * size_t(Size)) {
    State.SkipWithError("model section too small");
    return;
  }
  std::vector<std::vector<uint8_t>> Streams(16);
  for (uint32_t i = 0; i < 16; ++i) {
    const uint8_t* Bytes = D.Bytes.data() + size_t(i) * D.Bytes.size() / 16;
    if (!varrow::CompressData(Kind, false, Size / 2, Size / 2 + Size / 4, Size, Bytes, Streams[i])) {
      State.SkipWithError("encoder failed");
      return;
    }
    Streams[i].resize(Streams[i].size() + size_t(varrow::GetCompressedBytesPaddingSize(Kind)));
  }
  std::vector<uint8_t> Out(Size);
  const int32_t Padding = varrow::GetCompressedBytesPaddingSize(Kind);
  for (auto _ : State) {
    for (std::vector<uint8_t>& Stream : Streams) {
      if (!varrow::DecompressData(Kind, false, int32_t(Stream.size()) - Padding, Stream.data(), int32_t(Size / 2),
                                  int32_t(Size / 2 + Size / 4), int32_t(Size), Out.data())) {
        State.SkipWithError("decode failed");
        return;
      }
      benchmark::DoNotOptimize(Out.data());
      benchmark::ClobberMemory();
    }
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * 16 * int64_t(Size));
  State.counters["sections_per_s"] = benchmark::Counter(16.0 * double(State.iterations()), benchmark::Counter::kIsRate);
}

void BM_Quill0SmallSections(benchmark::State& State) { SmallSections(State, varrow::DecompressKindQuill0); }
void BM_Quill1SmallSections(benchmark::State& State) { SmallSections(State, varrow::DecompressKindQuill1); }

} // namespace

// Argument: 0 the model file's section, 1 the float buffer.
BENCHMARK(BM_Quill0Decompress)->ArgName("floats")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quill1Decompress)->ArgName("floats")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->ArgName("floats")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->ArgName("floats")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Argument: the section's size in bytes.
BENCHMARK(BM_Quill0SmallSections)->ArgName("bytes")->Arg(2048)->Arg(16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Quill1SmallSections)->ArgName("bytes")->Arg(2048)->Arg(16384)->Unit(benchmark::kMicrosecond);
