// Draw-submission CPU time of the OpenGL ES back end (headless Mesa): 300 textured
// geometries, and one skinned 2,000-vertex mesh with 60 bones on the CPU-skinning
// path.  The library's own work is finished outside the timed region.

#include "../Tests/Support/RenderTestUtil.h"

#include <Tolvane/Scene/Camera.h>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace RenderTest;
using namespace Tolvane;

namespace {

// The camera sits at z = 100 looking at the origin with y up, with a 45 field of view, a 4:3
// aspect and near and far planes at 10 and 1500. The quads at z = 0 are 100 away, inside that
// range. The camera is installed in the renderer and returned so the caller keeps a reference for
// the whole benchmark.
boost::shared_ptr<Camera> lookDown(GLES1Renderer& renderer)
{
    boost::shared_ptr<Camera> camera(new Camera());
    camera->setPerspectiveFrustum(F(45), 4.0f / 3.0f, F(10), F(1500));
    camera->setLookAt(Vector3<tFixed>(F(0), F(0), F(100)), Vector3<tFixed>(F(0), F(0), F(0)),
                      Vector3<tFixed>(F(0), F(1), F(0)));
    renderer.setCamera(camera);
    return camera;
}

void BM_Submit300TexturedGeometries(benchmark::State& state)
{
    boost::shared_ptr<GLES1Renderer> renderer(new GLES1Renderer());
    installDefaultStates();
    boost::shared_ptr<Camera> camera = lookDown(*renderer);
    {
        std::vector<TexturePtr> textures;
        for (int i = 0; i < 30; ++i) {
            // Thirty colours with red rising and green falling in steps of 8: i = 29 gives 232 and
            // 23.
            textures.push_back(solidTexture({i * 8, 255 - i * 8, 128, 255}));
        }
        std::vector<GeometryPtr> geometries;
        GraphicsCuller scene;
        GraphicsCuller ui;
        for (int i = 0; i < 300; ++i) {
            // A grid of 20 columns and 15 rows, 5 apart, of quads 4 wide. The last quad, i = 299,
            // is at x = 45 and y = 30, so the grid spans x -50 to 49 and y -40 to 34.
            const double x = -50 + (i % 20) * 5;
            const double y = -40 + (i / 20) * 5;
            GeometryPtr g = makeQuad(x, y, x + 4, y + 4, 0);
            // Texture i % 30, so neighbouring quads use different textures and each texture is
            // shared by 10 quads.
            g->textures[0] = textures[static_cast<std::size_t>(i % 30)];
            // The culler receives raw pointers, so this vector is what keeps the quads alive.
            geometries.push_back(g);
            scene.insert(g.get());
        }
        for (auto _ : state) {
            // The 320 by 240 area matches the camera's 4:3 aspect.
            renderer->clearBuffers(0, 0, 320, 240);
            renderer->drawScene(scene, ui);
            state.PauseTiming();
            // Waits for the frame to finish before the next timed iteration, so queued work does
            // not spill into it.
            glFinish();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * 300);
    }
    clearDefaultStates();
}
BENCHMARK(BM_Submit300TexturedGeometries)->Unit(benchmark::kMicrosecond);

void BM_SubmitSkinnedMesh2000Vertices60Bones(benchmark::State& state)
{
    boost::shared_ptr<GLES1Renderer> renderer(new GLES1Renderer());
    installDefaultStates();
    boost::shared_ptr<Camera> camera = lookDown(*renderer);
    {
        const int columns = 50;
        const int rows = 40; // 2,000 vertices
        const int bones = 60;
        VertexAttributes a;
        a.positionSets = 1;
        a.textureCoordinateSets = 2;
        a.normalSets = 1;
        a.matrixPaletteSets = 1;
        // A 50 by 40 grid of vertices, each with one position, two texture coordinate sets, one
        // normal and two matrix indices with two weights.
        VertexBufferPtr vb(new VertexBuffer(a, columns * rows));
        tFixed* p = vb->getPositions(0);
        tFixed* n = vb->getNormals(0);
        unsigned char* idx = vb->getMatrixIndices();
        tFixed* w = vb->getMatrixWeights();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const int v = r * columns + c;
                // Columns are 1.6 apart and rows 1.5 apart, so the sheet spans x -40 to 38.4 and y
                // -30 to 28.5. Only the z of each normal is written.
                p[3 * v] = F(-40 + c * 1.6);
                p[3 * v + 1] = F(-30 + r * 1.5);
                n[3 * v + 2] = F(1);
                // Each vertex blends bones v % 60 and (v + 1) % 60 at 0.75 and 0.25, which sum to
                // 1. For example, vertex 59 uses bones 59 and 0.
                idx[2 * v] = static_cast<unsigned char>(v % bones);
                idx[2 * v + 1] = static_cast<unsigned char>((v + 1) % bones);
                w[2 * v] = F(0.75);
                w[2 * v + 1] = F(0.25);
            }
        }
        // Two triangles for each of the 49 by 39 cells gives 11466 indices. The largest vertex
        // index, 1999, fits in unsigned short.
        IndexBufferPtr ib(new IndexBuffer((columns - 1) * (rows - 1) * 6));
        int k = 0;
        for (int r = 0; r + 1 < rows; ++r) {
            for (int c = 0; c + 1 < columns; ++c) {
                const unsigned short v = static_cast<unsigned short>(r * columns + c);
                // Each cell becomes the triangles (v, v+1, v+51) and (v, v+51, v+50), with columns
                // = 50.
                const unsigned short quad[6] = {v, static_cast<unsigned short>(v + 1),
                                                static_cast<unsigned short>(v + columns + 1), v,
                                                static_cast<unsigned short>(v + columns + 1),
                                                static_cast<unsigned short>(v + columns)};
                for (unsigned short i : quad) {
                    ib->indexData[k++] = i;
                }
            }
        }
        GeometryPtr mesh(new TriangleMesh(vb, ib));
        mesh->textures[0] = solidTexture({255, 255, 255, 255});
        // The palette starts as identity. Each frame then overwrites only the upper-left 2 by 2
        // rotation entries of each bone.
        vb->paletteMatrices.assign(bones, Matrix<tFixed>::identity());
        vb->paletteMatrixCount = bones;
        GraphicsCuller scene;
        GraphicsCuller ui;
        scene.insert(mesh.get());
        int frame = 0;
        for (auto _ : state) {
            // A new pose every frame, as the animation runtime writes it: small turns (at most about
            // 0.2 radians), so the sheet stays on screen and every frame rasterises its triangles.
            const double angle = 0.0005 * (++frame % 100);
            for (int b = 0; b < bones; ++b) {
                // Bone b turns by 1 to 4 times the frame angle. The largest turn is at frame 99
                // with b % 4 = 3: 0.0495 times 4, which is 0.198.
                const double turn = angle * (1 + b % 4);
                Matrix<tFixed>& m = vb->paletteMatrices[static_cast<std::size_t>(b)];
                m(0, 0) = F(std::cos(turn));
                m(0, 1) = F(-std::sin(turn));
                m(1, 0) = F(std::sin(turn));
                m(1, 1) = F(std::cos(turn));
            }
            // The buffer is marked changed after every pose write, because the palette is new each
            // frame.
            vb->dataChanged = true;
            renderer->clearBuffers(0, 0, 320, 240);
            renderer->drawScene(scene, ui);
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
        // Items are vertices, 2000 per frame.
        state.SetItemsProcessed(state.iterations() * columns * rows);
    }
    clearDefaultStates();
}
BENCHMARK(BM_SubmitSkinnedMesh2000Vertices60Bones)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The CPU skinning alone: 2,000 vertices, two of 60 bones each.
void BM_SkinVertices2000(benchmark::State& state)
{
    // The same vertex layout as the mesh benchmark, but with no renderer or index buffer.
    // skinVertices is called statically and writes into the two output vectors, which are reused
    // across iterations.
    VertexAttributes a;
    a.positionSets = 1;
    a.textureCoordinateSets = 2;
    a.normalSets = 1;
    a.matrixPaletteSets = 1;
    VertexBuffer vb(a, 2000);
    for (int v = 0; v < 2000; ++v) {
        vb.getPositions(0)[3 * v] = F(v * 0.01);
        vb.getNormals(0)[3 * v + 2] = F(1);
        vb.getMatrixIndices()[2 * v] = static_cast<unsigned char>(v % 60);
        // Each vertex blends bones v % 60 and (v + 7) % 60 equally. The identity palette never
        // changes, so every iteration does the same work.
        vb.getMatrixIndices()[2 * v + 1] = static_cast<unsigned char>((v + 7) % 60);
        vb.getMatrixWeights()[2 * v] = F(0.5);
        vb.getMatrixWeights()[2 * v + 1] = F(0.5);
    }
    vb.paletteMatrices.assign(60, Matrix<tFixed>::identity());
    vb.paletteMatrixCount = 60;
    std::vector<int32_t> positions;
    std::vector<int32_t> normals;
    for (auto _ : state) {
        GLES1Renderer::skinVertices(vb, positions, normals);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SkinVertices2000)->Unit(benchmark::kMicrosecond);

} // namespace
