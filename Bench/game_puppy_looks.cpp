// The puppy's looks: painting a shirt (19,360 pixels), a pixel write on a texture
// without renderer copies against the bare byte write, and a blinking puppy's frame.
// Needs build/SampleTitle for the frame.

#include "../Tests/Game/Puppy/PuppyFrame.h"

#include "Puppy/PuppyEyesController.h"
#include "Puppy/ShirtPainter.h"

#include <Tolvane/Scene/Texture.h>

#include <benchmark/benchmark.h>

namespace {

Tolvane::TexturePtr image(unsigned char fill, Tolvane::PixelFormat::Type format)
{
    return Tolvane::TexturePtr(new Tolvane::Texture(256, 256, format, true, fill));
}

} // namespace

static void Looks_SetShirt(benchmark::State& state)
{
    const auto format = static_cast<Tolvane::PixelFormat::Type>(state.range(0));
    Tolvane::TexturePtr target = image(0x80, format);
    Tolvane::TexturePtr clean = image(0x80, format);
    Tolvane::TexturePtr shirt = image(0xFF, format);
    // A third of the shirt clear, a third half clear.
    for (int y = 72; y <= 159; ++y) {
        for (int x = 17; x <= 236; ++x) {
            const unsigned char a = x % 3 == 0 ? 0 : x % 3 == 1 ? 120 : 255;
            shirt->setPixel(Tolvane::Texture::Color(200, 40, 40, a), x, y);
        }
    }
    for (auto _ : state) {
        Tolvane::ShirtPainter::paint(*target, *shirt, *clean);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 220 * 88);
}
BENCHMARK(Looks_SetShirt)
    ->Arg(Tolvane::PixelFormat::RGBA4444)
    ->Arg(Tolvane::PixelFormat::RGBA8888);

// setPixel over the shirt region of a texture that no renderer holds.
static void Looks_SetPixelUnbound(benchmark::State& state)
{
    Tolvane::TexturePtr target = image(0, Tolvane::PixelFormat::RGBA8888);
    const Tolvane::Texture::Color c(10, 20, 30, 255);
    for (auto _ : state) {
        for (int y = 72; y <= 159; ++y) {
            for (int x = 17; x <= 236; ++x) {
                target->setPixel(c, x, y);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 220 * 88);
}
BENCHMARK(Looks_SetPixelUnbound);

// The same pixels written as bytes: the floor for the above.
static void Looks_ByteWrite(benchmark::State& state)
{
    Tolvane::TexturePtr target = image(0, Tolvane::PixelFormat::RGBA8888);
    unsigned char* pixels = target->getPixels();
    const int stride = target->getStride();
    for (auto _ : state) {
        for (int y = 72; y <= 159; ++y) {
            for (int x = 17; x <= 236; ++x) {
                unsigned char* p = pixels + y * stride + x * 4;
                p[0] = 10;
                p[1] = 20;
                p[2] = 30;
                p[3] = 255;
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 220 * 88);
}
BENCHMARK(Looks_ByteWrite);

// One puppy with eyes, idling and blinking (a blink every 2 to 3 s of 16 ms frames).
static void Looks_BlinkingPuppyFrame(benchmark::State& state)
{
    PuppyFrame::Frame frame(1);
    frame.puppies[0]->setEyesTexture(frame.scenes.getTexture("jackrussell/jack_russell_eye_sheet.png"));
    for (int i = 0; i < 120; ++i) {
        frame.step();
    }
    for (auto _ : state) {
        frame.step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Looks_BlinkingPuppyFrame);
