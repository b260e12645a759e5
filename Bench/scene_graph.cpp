// One frame of scene work on a tree of 300 geometries: update (controllers, world
// transforms, bounds), render-state propagation and visible-set collection.
#include <Tolvane/Graphics/AlphaState.h>
#include <Tolvane/Scene/GraphicsCuller.h>
#include <Tolvane/Graphics/Light.h>
#include <Tolvane/Graphics/LightingState.h>
#include <Tolvane/Graphics/MaterialState.h>
#include <Tolvane/Scene/Node.h>
#include <Tolvane/Scene/Plane.h>
#include <Tolvane/Graphics/PolygonState.h>

#include <benchmark/benchmark.h>

#include <vector>

using namespace Tolvane;

namespace {

// The tree together with handles to its groups and planes, so the benchmarks can move parts of it,
// and one culler reused every frame.
struct Scene {
    NodePtr root{new Node};
    std::vector<NodePtr> groups;
    std::vector<PlanePtr> leaves;
    GraphicsCuller culler;

    // 10 groups of 3 sub-nodes of 10 planes: 300 geometries over 4 textures, with
    // states and lights at several levels.
    Scene()
    {
        std::vector<TexturePtr> textures;
        for (int i = 0; i < 4; ++i) {
            // Four 2 by 2 textures shared across all 300 planes.
            textures.emplace_back(new Texture(2, 2, PixelFormat::RGBA8888, true, 0));
        }
        // States sit at three levels: alpha and lighting states and two directional lights on the
        // root, a polygon state on each group, and a material state on the middle sub-node of each
        // group.
        root->attachedStates.emplace_back(new AlphaState);
        root->attachedStates.emplace_back(new LightingState);
        root->attachedLights.emplace_back(new Light(LightType::DIRECTIONAL));
        root->attachedLights.emplace_back(new Light(LightType::DIRECTIONAL));
        int k = 0;
        for (int g = 0; g < 10; ++g) {
            NodePtr group(new Node);
            // Groups are 10 apart along x, sub-nodes 10 apart along y, and planes 1 apart along z.
            group->setPosition(Vector3<tFixed>(tFixed(g * 10), tFixed(0), tFixed(0)));
            group->attachedStates.emplace_back(new PolygonState);
            root->addChild(group);
            groups.push_back(group);
            for (int s = 0; s < 3; ++s) {
                NodePtr sub(new Node);
                sub->setPosition(Vector3<tFixed>(tFixed(0), tFixed(s * 10), tFixed(0)));
                if (s == 1) {
                    sub->attachedStates.emplace_back(new MaterialState);
                }
                group->addChild(sub);
                for (int i = 0; i < 10; ++i) {
                    PlanePtr plane(new Plane(tFixed(1), 2));
                    plane->setPosition(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(i)));
                    // k runs from 0 to 299, so consecutive planes cycle through the four textures.
                    plane->setTexture(textures[static_cast<std::size_t>(k++ % 4)], 0);
                    sub->addChild(plane);
                    leaves.push_back(plane);
                }
            }
        }
    }

    // Runs the update, the render-state propagation and the visible-set collection in this order,
    // once per frame, with now advancing 16 per call.
    void frame(unsigned int now)
    {
        root->update(now);
        root->updateRenderStates();
        culler.computeVisible(root);
    }
};

// Nothing moves: the per-frame floor (flag tests, propagation, collection).
void BM_StaticFrame(benchmark::State& state)
{
    Scene scene;
    unsigned int now = 0;
    for (auto _ : state) {
        scene.frame(now += 16);
        benchmark::DoNotOptimize(scene.culler.visible.data());
    }
    // Read after the last frame, so the counter shows how many geometries the culler collected.
    state.counters["geometries"] = static_cast<double>(scene.culler.getQuantity());
}
BENCHMARK(BM_StaticFrame)->Unit(benchmark::kMicrosecond);

// One group moves every frame: 31 transforms and bounds recomputed.
void BM_OneGroupMoves(benchmark::State& state)
{
    Scene scene;
    unsigned int now = 0;
    int step = 0;
    for (auto _ : state) {
        // The groups take turns with index step % 10. The move is 0x100 in raw fixed-point units
        // along z, with its sign taken from the parity of step.
        scene.groups[static_cast<std::size_t>(step % 10)]->movePosition(
            Vector3<tFixed>(tFixed(0), tFixed(0), tFixed::fromRaw(step & 1 ? 0x100 : -0x100)));
        ++step;
        scene.frame(now += 16);
        benchmark::DoNotOptimize(scene.culler.visible.data());
    }
}
BENCHMARK(BM_OneGroupMoves)->Unit(benchmark::kMicrosecond);

// The root moves every frame: the whole tree is recomputed.
void BM_RootMoves(benchmark::State& state)
{
    Scene scene;
    unsigned int now = 0;
    int step = 0;
    for (auto _ : state) {
        // An absolute x set from the raw value step & 0xFFFF, so the root's position changes every
        // frame and wraps after 65536 steps.
        scene.root->setPosition(Vector3<tFixed>(tFixed::fromRaw(step++ & 0xFFFF), tFixed(0), tFixed(0)));
        scene.frame(now += 16);
        benchmark::DoNotOptimize(scene.culler.visible.data());
    }
}
BENCHMARK(BM_RootMoves)->Unit(benchmark::kMicrosecond);

} // namespace
