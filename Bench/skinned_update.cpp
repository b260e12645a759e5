// Per-frame cost of an animated skinned mesh: one controller update (sampling, world pose,
// the 60-bone palette and two attachments) with one animation and during a cross-fade.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "../Tests/Scene/SkinnedFrame.h"

namespace {

struct Folder {
    Folder()
    {
        char pattern[] = "/tmp/skinned-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = std::string(made != nullptr ? made : "/tmp") + "/";
    }
    ~Folder()
    {
        for (const char* name : {"body.VR2", "idle.VR2", "wag.VR2"}) {
            std::remove((path + name).c_str());
        }
        rmdir(path.c_str());
    }
    std::string path;
};

void BM_SkinnedFrameOneAnimation(benchmark::State& state)
{
    Folder folder;
    SkinnedFrame::Frame frame(folder.path);
    frame.playOne();
    for (auto _ : state) {
        frame.step();
        benchmark::DoNotOptimize(frame.mesh->vertexBuffer->paletteMatrices.data());
    }
}
BENCHMARK(BM_SkinnedFrameOneAnimation);

void BM_SkinnedFrameCrossFade(benchmark::State& state)
{
    Folder folder;
    SkinnedFrame::Frame frame(folder.path);
    frame.playOne();
    frame.startLongCrossFade();
    for (auto _ : state) {
        frame.step();
        benchmark::DoNotOptimize(frame.mesh->vertexBuffer->paletteMatrices.data());
    }
}
BENCHMARK(BM_SkinnedFrameCrossFade);

} // namespace
