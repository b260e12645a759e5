// Loading a 512 x 512 RGBA sprite sheet and converting it to RGBA4444, as every
// sheet is when a state loads.

#include <Tolvane/Scene/Texture.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <unistd.h>

using namespace Tolvane;

namespace {

// Writes a 512 by 512 RGBA8888 PNG under /tmp, named after the process id, for the load benchmark
// to read, and removes the file when destroyed.
class SheetFile {
public:
    SheetFile() : path("/tmp/bench_sheet_" + std::to_string(getpid()) + ".png")
    {
        TexturePtr sheet(new Texture(512, 512, PixelFormat::RGBA8888, false, 0));
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 512; ++x) {
                // Red is x, green is y, blue is x ^ y and alpha is x + y, each cut to a byte. For
                // example, x = 300 gives red 44, so neighbouring pixels differ.
                sheet->setPixel(Texture::Color(static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                               static_cast<unsigned char>(x ^ y), static_cast<unsigned char>(x + y)),
                                x, y);
            }
        }
        sheet->savePng(path);
    }
    ~SheetFile() { std::remove(path.c_str()); }
    const std::string path;
};

void BM_LoadSheetAsRgba4444(benchmark::State& state)
{
    SheetFile file;
    for (auto _ : state) {
        // Each iteration reads and decodes the file from disk and does whatever conversion
        // fromFile applies.
        TexturePtr t = Texture::fromFile(file.path);
        benchmark::DoNotOptimize(t->getPixels());
    }
}
BENCHMARK(BM_LoadSheetAsRgba4444)->Unit(benchmark::kMillisecond);

void BM_ConvertSheetToRgba4444(benchmark::State& state)
{
    TexturePtr source(new Texture(512, 512, PixelFormat::RGBA8888, true, 0x5A));
    for (auto _ : state) {
        // The copy is made outside the timed region, so only convertTo is measured. Each iteration
        // starts from a fresh RGBA8888 copy, because the conversion changes the texture it runs
        // on.
        state.PauseTiming();
        TexturePtr t = source->copy();
        state.ResumeTiming();
        t->convertTo(PixelFormat::RGBA4444);
        benchmark::DoNotOptimize(t->getPixels());
    }
}
BENCHMARK(BM_ConvertSheetToRgba4444)->Unit(benchmark::kMicrosecond);

} // namespace
