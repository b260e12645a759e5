// A counter text plane (coins, points) re-rendered on every change, and measuring
// a line with every glyph already cached.

#include <Tolvane/Scene/Font.h>
#include <Tolvane/Scene/Text.h>

#include <benchmark/benchmark.h>

#include <string>

using namespace Tolvane;

namespace {

FontPtr openFont()
{
    return Font::fromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14);
}

void BM_CounterSetText(benchmark::State& state)
{
    FontPtr font = openFont();
    if (!font) {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    Text counter(font, 300, 50, ColorRGBA<unsigned char>(255, 255, 255, 255));
    int coins = 0;
    for (auto _ : state) {
        counter.setText("Coins: " + std::to_string(coins++));
        benchmark::DoNotOptimize(counter.textures[0].get());
    }
}
BENCHMARK(BM_CounterSetText);

void BM_MeasureCachedLine(benchmark::State& state)
{
    FontPtr font = openFont();
    if (!font) {
        state.SkipWithError("DejaVu Sans is missing");
        return;
    }
    const std::string line = "Which puppy would like a bath today?";
    font->getWidth(line); // fills the cache
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->getWidth(line));
    }
}
BENCHMARK(BM_MeasureCachedLine);

} // namespace
