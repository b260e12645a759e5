#include "../Foundation/MathsHelpers.h"

#include <Tolvane/Scene/Camera.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace MathsTest;
using namespace Tolvane;

namespace {

// Counts notifications the way a renderer would record them for its next pass.
class CountingRenderer : public CameraListener {
public:
    void onViewportChange() override { ++viewport; }
    void onFrustumChange() override { ++frustum; }
    std::atomic<int> viewport{0};
    std::atomic<int> frustum{0};
};

// A loading thread sets new frusta while the main thread reads the frustum
// for its passes: every read is one whole frustum, never a mix of two.
TEST(CameraThreads, FrustumSetOnALoadingThreadIsReadWhole)
{
    Camera camera;
    CountingRenderer renderer;
    camera.setRenderer(&renderer);
    camera.setFrustum(tFixed(-1), tFixed(1), tFixed(1), tFixed(-1), tFixed(1), tFixed(10));

    const int rounds = 2000;
    std::thread loader([&camera] {
        for (int i = 0; i < rounds; ++i) {
            tFixed v(i % 2 == 0 ? 2 : 3);
            camera.setFrustum(-v, v, v, -v, v, v * tFixed(10));
        }
    });
    int torn = 0;
    for (int i = 0; i < rounds; ++i) {
        tFixed l, r, t, b, n, f;
        camera.getFrustum(l, r, t, b, n, f);
        if (!(r == -l && t == r && b == l && n == r && f == n * tFixed(10))) {
            ++torn;
        }
    }
    loader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(renderer.frustum.load(), rounds + 1);
}

} // namespace
