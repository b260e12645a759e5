// A skinned model drawn through the OpenGL ES back end (Mesa: the CPU palette path) and
// read back, at rest and after a clip has turned one bone.

#include "../Scene/SkinnedFixtures.h"

#include "RendererFixture.h"

#include <Tolvane/Scene/Camera.h>

#include <cmath>

using namespace SkinnedTest;
using RenderTest::RGBA;

namespace {

class SkinnedPixelTest : public RenderTest::RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // 100 units above the origin looking down, x right, y up.
        camera.reset(new Camera());
        camera->setPerspectiveFrustum(tFixed(45), 4.0f / 3.0f, tFixed(10), tFixed(1500));
        camera->setLookAt(Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(100)),
                          Vector3<tFixed>(tFixed(0), tFixed(0), tFixed(0)),
                          Vector3<tFixed>(tFixed(0), tFixed(1), tFixed(0)));
        renderer->setCamera(camera);
    }

    // The pixel a point of the plane z = 0 lands on (y up from the bottom).
    static RGBA at(double x, double y)
    {
        const double scale = 120.0 / (100.0 * std::tan(M_PI / 8));
        return RenderTest::pixel(static_cast<int>(160 + x * scale), static_cast<int>(120 + y * scale));
    }
    static bool red(const RGBA& c) { return c[0] > 200 && c[1] < 60 && c[2] < 60; }
    static bool black(const RGBA& c) { return c[0] < 30 && c[1] < 30 && c[2] < 30; }

    void draw(const DeformingMeshPtr& mesh)
    {
        RenderTest::clearFrame(*renderer);
        RenderTest::drawFrame(*renderer, {mesh}, {});
    }

    boost::shared_ptr<Camera> camera;
};

varrow::pwnt3432_vertex corner(float x, float y, int bone, float u, float v)
{
    varrow::pwnt3432_vertex p{};
    p.Position[0] = x;
    p.Position[1] = y;
    p.BoneWeights[0] = 255;
    p.BoneIndices[0] = static_cast<uint8_t>(bone);
    p.Normal[2] = 1;
    p.UV[0] = u;
    p.UV[1] = v;
    return p;
}

// Two bones at the model origin; a quad left of it on "Base" and one right of it on "Arm".
// The model is placed 5 units down.
skinned_model armModel()
{
    skinned_model m;
    m.Name = "Arm";
    m.Bones.resize(2);
    m.Bones[0].Name = "Base";
    m.Bones[1].Name = "Arm";
    m.Bones[1].Parent = 0;
    m.Placement[1] = -5;
    skinned_mesh mesh;
    mesh.Bones = {"Base", "Arm"};
    mesh.Vertices = {corner(-30, -5, 0, 0, 0), corner(-10, -5, 0, 1, 0), corner(-10, 5, 0, 1, 1),
                     corner(-30, 5, 0, 0, 1),  corner(10, -5, 1, 0, 0),  corner(30, -5, 1, 1, 0),
                     corner(30, 5, 1, 1, 1),   corner(10, 5, 1, 0, 1)};
    mesh.Indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    mesh.DiffuseTextures = {"C:\\art\\skin.png"};
    m.Meshes = {mesh};
    return m;
}

} // namespace

TEST_F(SkinnedPixelTest, TurnedBoneCarriesItsPixelsWhereTheBonePutsThem)
{
    ASSERT_FALSE(renderer->hasMatrixPalette()) << "Mesa: the CPU palette path";
    TextureScope scope;
    const skinned_model model = armModel();
    DeformingMeshPtr mesh(new DeformingMesh(writeModels("arm.VR2", {model}), "Arm"));
    ASSERT_TRUE(mesh->model);
    ASSERT_TRUE(mesh->textures[0]);

    // Rest pose, skinned: both quads under the placement.
    mesh->RenderModel(mesh->model.get());
    ASSERT_EQ(2, mesh->vertexBuffer->paletteMatrixCount);
    draw(mesh);
    EXPECT_TRUE(red(at(-20, -5))) << RenderTest::str(at(-20, -5));
    EXPECT_TRUE(red(at(20, -5))) << RenderTest::str(at(20, -5));
    EXPECT_TRUE(black(at(0, 15))) << RenderTest::str(at(0, 15));
    EXPECT_TRUE(black(at(20, 5))) << "the placement moved it down";

    // The clip turns "Arm" 90 degrees about z by 0.5 s and holds it.
    turn_clip clip;
    clip.Bone = "Arm";
    clip.Angle = static_cast<float>(M_PI / 2);
    clip.Duration = 1.0f;
    clip.TurnTime = 0.5f;
    DeformMeshControllerPtr controller(new DeformMeshController(1000));
    mesh->addController(controller);
    ASSERT_EQ(1,
              controller->addAnimation(varrow_helper::openSceneFile(writeClip("arm_turn.VR2", model, clip)), "turn"));
    controller->play();
    controller->pushAnimation("turn", 1, tFixed(0), 1.0f);
    mesh->update(1000);
    mesh->update(1750);
    draw(mesh);
    // The right quad now stands above the pivot (model origin, 5 units down).
    EXPECT_TRUE(red(at(0, 15))) << RenderTest::str(at(0, 15));
    EXPECT_TRUE(red(at(0, 22))) << RenderTest::str(at(0, 22));
    EXPECT_TRUE(black(at(20, -5))) << RenderTest::str(at(20, -5));
    EXPECT_TRUE(black(at(8, 15))) << RenderTest::str(at(8, 15));
    // The left quad follows "Base", which did not move.
    EXPECT_TRUE(red(at(-20, -5))) << RenderTest::str(at(-20, -5));
}

TEST_F(SkinnedPixelTest, MeshNobodyAnimatesIsDrawnFromItsStoredPositions)
{
    TextureScope scope;
    DeformingMeshPtr mesh(new DeformingMesh(writeModels("arm_static.VR2", {armModel()}), ""));
    ASSERT_EQ(0, mesh->vertexBuffer->paletteMatrixCount);
    draw(mesh);
    // Unskinned: no placement, so the quads sit on y = 0.
    EXPECT_TRUE(red(at(20, 2))) << RenderTest::str(at(20, 2));
    EXPECT_TRUE(red(at(-20, 2))) << RenderTest::str(at(-20, 2));
    EXPECT_TRUE(black(at(0, 0)));
}
