/*
 * Two micro-benchmarks over fixed-point maths: composing a parent and a child transform, once with
 * the child built from rotation, position and scale and once with the child set from the same
 * placement's matrix, and testing one ray against a grid of 64 boxes.
 */
#include <Tolvane/Scene/BoundingBox.h>
#include <Tolvane/Mathematics/Quaternion.h>
#include <Tolvane/Mathematics/SafeMath.h>
#include <Tolvane/Scene/Ray.h>
#include <Tolvane/Foundation/Transform.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Tolvane::Quaternion;
using Tolvane::Transform;
using Tolvane::Vector3;

// Rotates about the z axis by the given angle, places at (offset, 2, -3) and scales uniformly.
Transform placed(int degrees, tFixed scale, int offset)
{
    Transform t;
    t.setRotation(Quaternion<tFixed>(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(1)), tFixed(degrees)));
    t.setPosition(Vector3<tFixed>(tFixed(offset), tFixed(2), tFixed(-3)));
    t.setUniformScale(scale);
    return t;
}

// Parent world times child local, as every stale spatial does each frame.
void TransformComposeComponents(benchmark::State& state)
{
    Transform parent = placed(30, tFixed(2), 1);
    Transform child = placed(-45, tFixed(0.5), 4);
    for (auto _ : state) {
        Transform world = parent * child;
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(TransformComposeComponents);

void TransformComposeMatrix(benchmark::State& state)
{
    Transform parent = placed(30, tFixed(2), 1);
    // Set from a matrix instead of components, so this child holds the same placement as the
    // components benchmark's child in its other form.
    Transform child;
    child.setMatrix(placed(-45, tFixed(0.5), 4).matrix);
    for (auto _ : state) {
        Transform world = parent * child;
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(TransformComposeMatrix);

// Touch picking: one ray against many boxes, about half of them hit.
void BoxRayTest(benchmark::State& state)
{
    std::vector<Tolvane::BoundingBox> boxes(64);
    for (size_t i = 0; i < boxes.size(); ++i) {
        // An 8 by 8 grid with a 10 pitch: i = 9 gives x = z = -30, so the boxes span -40 to 38 on
        // x and z, and 20 to 28 on y.
        int x = static_cast<int>(i % 8) * 10 - 40;
        int z = static_cast<int>(i / 8) * 10 - 40;
        tFixed corners[6] = {tFixed(x), tFixed(20), tFixed(z), tFixed(x + 8), tFixed(28), tFixed(z + 8)};
        // The two corner positions, minimum then maximum, bound each box.
        boxes[i].computeFromPositions(corners, 2);
    }
    Tolvane::Ray<tFixed> ray;
    ray.origin = Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0));
    // A steep ray: by the time it reaches y = 20, x and z have only reached 1.
    ray.direction = Vector3<tFixed>(tFixed(1), tFixed(20), tFixed(1));
    Tolvane::SafeMath::safeNormalize(ray.direction);
    for (auto _ : state) {
        int hits = 0;
        for (const Tolvane::BoundingBox& box : boxes) {
            hits += box.isIntersecting(ray) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    // One item for each box tested.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(boxes.size()));
}
BENCHMARK(BoxRayTest);

} // namespace
