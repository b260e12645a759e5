// Skinned meshes built from model files the project's writer makes.

#include "SkinnedFixtures.h"

#include <Tolvane/Mathematics/SafeMath.h>

#include <cmath>

using namespace SkinnedTest;

namespace {

// Builds a vertex with up to four weights and bone slots; slots not given are zero, and the normal
// points along +z.
varrow::pwnt3432_vertex vertex(float x, float y, float z, std::vector<int> weights, std::vector<int> bones)
{
    varrow::pwnt3432_vertex v{};
    v.Position[0] = x;
    v.Position[1] = y;
    v.Position[2] = z;
    for (std::size_t i = 0; i < 4; ++i) {
        v.BoneWeights[i] = static_cast<uint8_t>(i < weights.size() ? weights[i] : 0);
        v.BoneIndices[i] = static_cast<uint8_t>(i < bones.size() ? bones[i] : 0);
    }
    v.Normal[2] = 1;
    return v;
}

// Raw fixed-point value, so that comparisons are exact integers; one unit is 65536.
int32_t raw(tFixed v)
{
    return v.raw();
}

} // namespace

// Three meshes bind 5, 7 and 3 of fifteen bones in turn. Each mesh's local binding indices must be
// shifted by the total binding count of the meshes before it in the shared palette.
TEST(DeformingMesh, PaletteBasesFollowTheBoneCountsOfTheMeshesBefore)
{
    skinned_model model;
    model.Name = "Three";
    model.Bones = flatBones(15);
    const int counts[3] = {5, 7, 3};
    int first = 0;
    for (int m = 0; m < 3; ++m) {
        skinned_mesh mesh = meshOf(boneNames(first, counts[m]), 0);
        // One vertex per binding, weighted to it and to the binding after it.
        for (int j = 0; j < counts[m]; ++j) {
            // For example, mesh 1 vertex 6 gets weights 200 and 55 on bindings 6 and (6+1)%7 = 0.
            mesh.Vertices.push_back(vertex(float(j), 0, 0, {200, 55}, {j, (j + 1) % counts[m]}));
        }
        mesh.Indices = {0, 1, 2};
        model.Meshes.push_back(mesh);
        first += counts[m];
    }
    const std::string path = writeModels("three.VR2", {model});
    turn_clip clip;
    clip.Bone = "b6";
    clip.Angle = 1.0f;
    const std::string clipPath = writeClip("three_turn.VR2", model, clip);

    DeformingMeshPtr mesh(new DeformingMesh(path, "Three"));
    ASSERT_TRUE(mesh->model);
    ASSERT_TRUE(mesh->vertexBuffer);
    // The palette stays empty until a controller poses the mesh.
    EXPECT_EQ(0, mesh->vertexBuffer->paletteMatrixCount) << "nothing animates it yet";
    const unsigned char* indices = mesh->vertexBuffer->getMatrixIndices();
    // The bases are running sums of the counts, 0, 5 and 5+7. Mesh 1 vertex 6 therefore expects
    // indices 11 and 5. Each vertex holds two index bytes, hence 2*v.
    const int bases[3] = {0, 5, 12};
    int v = 0;
    for (int m = 0; m < 3; ++m) {
        for (int j = 0; j < counts[m]; ++j, ++v) {
            EXPECT_EQ(bases[m] + j, indices[2 * v]) << "mesh " << m << " vertex " << j;
            EXPECT_EQ(bases[m] + (j + 1) % counts[m], indices[2 * v + 1]) << "mesh " << m << " vertex " << j;
        }
    }

    // One update with a clip that turns b6: palette entry 6 (mesh 1, binding 1) alone moves.
    DeformMeshControllerPtr controller(new DeformMeshController(1000));
    mesh->addController(controller);
    ASSERT_EQ(1, controller->addAnimation(varrow_helper::openSceneFile(clipPath), "turn"));
    controller->play();
    controller->pushAnimation("turn", 1, tFixed(0), 1.0f);
    // The first update starts the entry; the second poses it half a second into the clip.
    controller->update(100);
    controller->update(600);
    ASSERT_EQ(15, mesh->vertexBuffer->paletteMatrixCount);
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(k != 6, isIdentity(mesh->vertexBuffer->paletteMatrices[static_cast<std::size_t>(k)]))
            << "palette entry " << k;
    }
}

// The two meshes share one vertex buffer and one 16-bit index buffer. The second mesh's local
// indices are raised by the first mesh's 100 vertices.
TEST(DeformingMesh, IndicesOfALaterMeshAreRaisedByTheVerticesBeforeIt)
{
    skinned_model model;
    model.Name = "Two";
    model.Bones = flatBones(1);
    model.Meshes = {meshOf({"b0"}, 100), meshOf({"b0"}, 50)};
    DeformingMeshPtr mesh(new DeformingMesh(writeModels("two.VR2", {model}), ""));
    ASSERT_TRUE(mesh->model);
    ASSERT_EQ(150, mesh->vertexBuffer->vertexCount);
    // From the assertions below, an n-vertex fixture mesh has n-2 triangles (i, i+1, i+2), so 98 +
    // 48 here.
    ASSERT_EQ(3 * 98 + 3 * 48, mesh->indexBuffer->indexCount);
    const unsigned short* indices = mesh->indexBuffer->getIndices();
    for (int i = 0; i < 98; ++i) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(i + k, indices[3 * i + k]);
        }
    }
    for (int i = 0; i < 48; ++i) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(100 + i + k, indices[3 * 98 + 3 * i + k]);
        }
    }
    // The second mesh's vertex 0 sits right after the first mesh's vertices.
    EXPECT_EQ(0, mesh->vertexBuffer->getPositions(0)[3 * 100].raw());
    // Vertex 99 of the first mesh sits at x = 99, raw 99 * 65536, while the second mesh's vertex 0
    // is back at 0.
    EXPECT_EQ(99 * 65536, mesh->vertexBuffer->getPositions(0)[3 * 99].raw());
}

TEST(DeformingMesh, ChannelsHoldTwoShiftedWeightsAndTruncatedFixedPoint)
{
    skinned_model model;
    model.Name = "Weights";
    model.Bones = flatBones(4);
    skinned_mesh m = meshOf(boneNames(0, 4), 0);
    // Vertex 0 has one full weight on bone 3. Vertex 1 splits 128, 64 and 63 over bones 1, 2 and
    // 3, but only two influences are kept per vertex.
    m.Vertices = {vertex(1.5f, -0.3f, 2.0f, {255, 0, 0, 0}, {3, 0}),
                  vertex(-1.75f, 0.0f, 0.1f, {128, 64, 63, 0}, {1, 2, 3}), vertex(0, 0, 0, {255}, {0})};
    m.Vertices[1].Normal[0] = 0.5f;
    m.Vertices[1].UV[0] = 0.25f;
    m.Vertices[1].UV[1] = 0.75f;
    m.Indices = {0, 1, 2};
    model.Meshes = {m};
    DeformingMeshPtr mesh(new DeformingMesh(writeModels("weights.VR2", {model}), "Weights"));
    ASSERT_TRUE(mesh->model);
    VertexBuffer& vb = *mesh->vertexBuffer;
    const tFixed* w = vb.getMatrixWeights();
    // A weight byte becomes raw value weight << 8: 255 gives 65280, 128 gives 32768 and 64 gives
    // 16384.
    EXPECT_EQ(65280, raw(w[0]));
    EXPECT_EQ(0, raw(w[1]));
    EXPECT_EQ(32768, raw(w[2]));
    EXPECT_EQ(16384, raw(w[3])) << "the third influence is dropped, nothing renormalised";
    EXPECT_EQ(3, vb.getMatrixIndices()[0]);
    EXPECT_EQ(1, vb.getMatrixIndices()[2]);
    EXPECT_EQ(2, vb.getMatrixIndices()[3]);
    const tFixed* p = vb.getPositions(0);
    // Positions become raw 16.16 values: 1.5 gives 98304 and -1.75 gives -114688.
    EXPECT_EQ(98304, raw(p[0]));
    EXPECT_EQ(static_cast<int32_t>(-0.3f * 65536.0f), raw(p[1])) << "truncated toward zero";
    EXPECT_EQ(-114688, raw(p[3]));
    EXPECT_EQ(static_cast<int32_t>(0.1f * 65536.0f), raw(p[5]));
    // Index 3 is vertex 1's normal x, 0.5 becomes 32768; texture indices 2 and 3 are vertex 1's u
    // and v.
    EXPECT_EQ(32768, raw(vb.getNormals(0)[3]));
    EXPECT_EQ(16384, raw(vb.getTextureCoordinates(0)[2]));
    EXPECT_EQ(49152, raw(vb.getTextureCoordinates(0)[3]));
    EXPECT_EQ(0, raw(vb.getTextureCoordinates(1)[2])) << "set 1 is the owner's";
    EXPECT_EQ(0, vb.paletteMatrixCount);
}

TEST(DeformingMesh, TextureComesFromTheFirstDiffuseMapThatHasOne)
{
    TextureScope scope;
    struct Case {
        const char* label;
        std::vector<std::string> maps;
        std::string second;
        const char* requested; // null: unit 0 stays empty
    };
    // Backslash paths keep only the final file name under textures/, while forward-slash paths are
    // kept whole. An empty first map falls through to the next one, and the second material's
    // texture is never used.
    const Case cases[] = {
        {"backslash folders", {"C:\\art\\skin.png"}, "", "textures/skin.png"},
        {"forward slashes kept", {"art/skin.png"}, "", "textures/art/skin.png"},
        {"second map when the first has none", {"", "D:\\maps\\second.png"}, "", "textures/second.png"},
        {"no diffuse map", {}, "", nullptr},
        {"second material binding ignored", {""}, "second.png", nullptr},
        {"dot-dot segment gets the checkerboard", {"art/../../skin.png"}, "", "textures/art/../../skin.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        skinned_model model;
        model.Name = "Textured";
        model.Bones = flatBones(1);
        skinned_mesh m = meshOf({"b0"}, 3);
        m.DiffuseTextures = c.maps;
        m.SecondMaterialTexture = c.second;
        model.Meshes = {m};
        DeformingMeshPtr mesh(new DeformingMesh(writeModels("textured.VR2", {model}), ""));
        ASSERT_TRUE(mesh->model);
        // A null requested name means unit 0 must stay empty for that case.
        if (c.requested == nullptr) {
            EXPECT_FALSE(mesh->textures[0]);
        } else {
            ASSERT_TRUE(mesh->textures[0]);
            EXPECT_EQ(mesh->textures[0], scope.manager.getManagedTexture(c.requested));
        }
        // No case fills unit 1.
        EXPECT_FALSE(mesh->textures[1]);
    }
    // The refused name shows the checkerboard (magenta here).
    EXPECT_GE(scope.manager.getTexture("textures/art/../../skin.png")->getPixel(0, 0).b, 240);
    EXPECT_EQ(0, scope.manager.getTexture("textures/art/../../skin.png")->getPixel(0, 0).g);
}

TEST(DeformingMesh, WithoutATextureManagerUnitZeroStaysEmpty)
{
    // The texture manager is a static member, so this setting applies to every mesh built after
    // it.
    DeformingMesh::textureManager = nullptr;
    skinned_model model;
    model.Name = "Textured";
    model.Bones = flatBones(1);
    skinned_mesh m = meshOf({"b0"}, 3);
    m.DiffuseTextures = {"skin.png"};
    model.Meshes = {m};
    DeformingMeshPtr mesh(new DeformingMesh(writeModels("untextured.VR2", {model}), ""));
    ASSERT_TRUE(mesh->model);
    EXPECT_FALSE(mesh->textures[0]);
}

// Models are matched by exact, case-sensitive name: an empty request takes the first model, and
// the second "Beta" is never reached.
TEST(DeformingMesh, ModelNamesSelectTheFirstExactMatch)
{
    std::vector<skinned_model> models;
    const char* names[4] = {"Alpha", "Beta", "Beta", "beta"};
    for (int i = 0; i < 4; ++i) {
        skinned_model m;
        m.Name = names[i];
        m.Bones = flatBones(1);
        m.Meshes = {meshOf({"b0"}, 3 + i)};
        models.push_back(m);
    }
    const std::string path = writeModels("names.VR2", models);
    struct Case {
        const char* asked;
        int vertices; // 0: no model
        const char* name;
    };
    // "Beta" gets 4 vertices from the first Beta, not the 5 of its duplicate; "beta" matches only
    // the fourth model, with 6.
    const Case cases[] = {
        {"", 3, "Alpha"}, {"Beta", 4, "Beta"}, {"beta", 6, "beta"}, {"BETA", 0, ""}, {"Gamma", 0, ""}};
    boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        DeformingMeshPtr mesh(new DeformingMesh(file, c.asked));
        EXPECT_EQ(c.name, mesh->name);
        if (c.vertices == 0) {
            EXPECT_FALSE(mesh->model);
            EXPECT_FALSE(mesh->vertexBuffer);
            EXPECT_FALSE(mesh->indexBuffer);
        } else {
            ASSERT_TRUE(mesh->vertexBuffer);
            EXPECT_EQ(c.vertices, mesh->vertexBuffer->vertexCount);
        }
    }
}

namespace {

// What a mesh without a model must be: empty, and inert when posed.
void expectWithoutModel(const DeformingMeshPtr& mesh)
{
    EXPECT_FALSE(mesh->model);
    EXPECT_FALSE(mesh->vertexBuffer);
    EXPECT_FALSE(mesh->indexBuffer);
    EXPECT_FALSE(mesh->textures[0]);
    mesh->RenderModel(mesh->model.get());
    EXPECT_FALSE(mesh->getAttachmentNode("b0", Matrix<tFixed>::identity()));
    mesh->updateAttachments();
    EXPECT_TRUE(mesh->attachments.empty());

    DeformMeshControllerPtr controller(new DeformMeshController(1000));
    mesh->addController(controller);
    controller->play();
    mesh->update(10);
    mesh->update(20);
}

} // namespace

TEST(DeformingMesh, UnusableModelsLeaveAMeshWithoutAModel)
{
    TextureScope scope;
    skinned_model noMeshes;
    noMeshes.Name = "Bare";
    noMeshes.Bones = flatBones(1);

    skinned_model tooManyBones;
    tooManyBones.Name = "Wide";
    // 200 + 57 bindings make 257 palette entries, one more than the 256 that a byte index can
    // reach. The diffuse map checks that no texture is loaded for a rejected model.
    tooManyBones.Bones = flatBones(257);
    tooManyBones.Meshes = {meshOf(boneNames(0, 200), 3), meshOf(boneNames(200, 57), 3)};
    tooManyBones.Meshes[0].DiffuseTextures = {"skin.png"};

    skinned_model tooManyVertices;
    tooManyVertices.Name = "Dense";
    tooManyVertices.Bones = flatBones(1);
    // 40000 + 25537 = 65537 vertices, one more than the 65536 that 16-bit indices can address.
    tooManyVertices.Meshes = {meshOf({"b0"}, 40000), meshOf({"b0"}, 25537)};

    skinned_model indexPastItsMesh;
    indexPastItsMesh.Name = "Stray";
    indexPastItsMesh.Bones = flatBones(1);
    indexPastItsMesh.Meshes = {meshOf({"b0"}, 3), meshOf({"b0"}, 3)};
    // Index 3 would be in range of the shared buffer's six vertices, but this mesh has only three.
    indexPastItsMesh.Meshes[1].Indices = {0, 1, 3}; // valid in the shared buffer, not in its mesh

    const std::string path = writeModels("unusable.VR2", {noMeshes, tooManyBones, tooManyVertices, indexPastItsMesh});
    boost::shared_ptr<varrow_file> file = varrow_helper::openSceneFile(path);
    ASSERT_TRUE(file);
    for (const char* name : {"Bare", "Wide", "Dense", "Stray"}) {
        SCOPED_TRACE(name);
        DeformingMeshPtr mesh(new DeformingMesh(file, name));
        // The mesh takes the name of the matched model even when that model is rejected.
        EXPECT_EQ(name, mesh->name) << "the name is the model's all the same";
        expectWithoutModel(mesh);
    }
    {
        SCOPED_TRACE("missing file");
        // When the file cannot be opened there is no file and no matched model, so the name stays
        // empty.
        DeformingMeshPtr mesh(new DeformingMesh("varrow/missing.VR2", "Bare"));
        EXPECT_FALSE(mesh->file);
        EXPECT_EQ("", mesh->name);
        expectWithoutModel(mesh);
    }
    {
        SCOPED_TRACE("empty file pointer");
        DeformingMeshPtr mesh(new DeformingMesh(boost::shared_ptr<varrow_file>(), ""));
        expectWithoutModel(mesh);
    }
}

TEST(DeformingMesh, ExactlyTwoHundredFiftySixPaletteEntriesFit)
{
    skinned_model model;
    model.Name = "Full";
    model.Bones = flatBones(256);
    // 200 + 56 bindings fill all 256 palette entries.
    model.Meshes = {meshOf(boneNames(0, 200), 3), meshOf(boneNames(200, 56), 3)};
    model.Meshes[1].Vertices = {vertex(0, 0, 0, {255, 0}, {55, 0}), vertex(1, 0, 0, {255}, {0}),
                                vertex(0, 1, 0, {255}, {0})};
    DeformingMeshPtr mesh(new DeformingMesh(writeModels("full.VR2", {model}), ""));
    ASSERT_TRUE(mesh->model);
    // Vertex 3 is the second mesh's first vertex. Its binding 55 plus base 200 gives 255, the
    // highest index a byte holds.
    EXPECT_EQ(255, mesh->vertexBuffer->getMatrixIndices()[2 * 3]);
    mesh->RenderModel(mesh->model.get());
    EXPECT_EQ(256, mesh->vertexBuffer->paletteMatrixCount);
}

TEST(DeformingMesh, SkeletonsBeyondSixtyBonesArePosedWhole)
{
    skinned_model model;
    model.Name = "Long";
    model.Bones = flatBones(100);
    model.Meshes = {meshOf(boneNames(0, 100), 100)};
    const std::string path = writeModels("long.VR2", {model});
    turn_clip clip;
    clip.Bone = "b90";
    clip.Angle = 1.0f;
    const std::string clipPath = writeClip("long_turn.VR2", model, clip);

    DeformingMeshPtr mesh(new DeformingMesh(path, "Long"));
    ASSERT_TRUE(mesh->model);
    // All 100 bones are posed, so bone 90 is in the pose as well.
    EXPECT_EQ(100, mesh->getPoseBoneCount());
    DeformMeshControllerPtr controller(new DeformMeshController(1000));
    mesh->addController(controller);
    controller->addAnimation(varrow_helper::openSceneFile(clipPath), "turn");
    controller->play();
    controller->pushAnimation("turn", 1, tFixed(0), 1.0f);
    // Half a second apart on the mesh's own update, 0.6 s into the clip.
    mesh->update(100);
    mesh->update(700);
    ASSERT_EQ(100, mesh->vertexBuffer->paletteMatrixCount);
    EXPECT_FALSE(isIdentity(mesh->vertexBuffer->paletteMatrices[90]));
    EXPECT_TRUE(isIdentity(mesh->vertexBuffer->paletteMatrices[89]));
    // The node follows b90, the turned bone, so it leaves identity once the attachments are
    // updated.
    NodePtr node = mesh->getAttachmentNode("b90", Matrix<tFixed>::identity());
    ASSERT_TRUE(node);
    mesh->updateAttachments();
    EXPECT_FALSE(isIdentity(node->localTransform.matrix));
}

namespace {

// The chain is Root, Neck two units up y and turned 0.5, then Head offset (1.5, 0, 0.25) and
// turned 0.3 about x. A rest matrix for Head therefore depends on both parents.
skinned_model chainModel()
{
    skinned_model model;
    model.Name = "Chain";
    model.Bones.resize(3);
    model.Bones[0].Name = "Root";
    model.Bones[1].Name = "Neck";
    model.Bones[1].Parent = 0;
    model.Bones[1].Position[1] = 2;
    model.Bones[1].Angle = 0.5f;
    model.Bones[2].Name = "Head";
    model.Bones[2].Parent = 1;
    model.Bones[2].Position[0] = 1.5f;
    model.Bones[2].Position[2] = 0.25f;
    model.Bones[2].Axis[0] = 1;
    model.Bones[2].Axis[2] = 0;
    model.Bones[2].Angle = 0.3f;
    model.Placement[0] = 10; // the palette has it; attachments do not
    model.Meshes = {meshOf({"Root", "Neck", "Head"}, 6)};
    return model;
}

} // namespace

TEST(DeformingMesh, AttachmentNodesFollowTheirBoneInModelSpace)
{
    const skinned_model model = chainModel();
    DeformingMeshPtr mesh(new DeformingMesh(writeModels("chain.VR2", {model}), "Chain"));
    ASSERT_TRUE(mesh->model);

    // Unknown names and names that differ only in case return no node and register nothing.
    EXPECT_FALSE(mesh->getAttachmentNode("Tail", Matrix<tFixed>::identity()));
    EXPECT_FALSE(mesh->getAttachmentNode("head", Matrix<tFixed>::identity())) << "names compare exactly";
    EXPECT_TRUE(mesh->attachments.empty());

    NodePtr first = mesh->getAttachmentNode("Head", Matrix<tFixed>::identity());
    Matrix<tFixed> lift = Matrix<tFixed>::identity();
    lift.getElementRef(14) = tFixed(1);
    // The offset sets element 14, the z translation of a column-major matrix.
    NodePtr second = mesh->getAttachmentNode("Head", lift);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Two requests on the same bone give two separate nodes, each with its own offset.
    EXPECT_NE(first, second);
    ASSERT_EQ(2u, mesh->attachments.size());
    EXPECT_EQ(2, mesh->attachments[0].boneIndex);
    EXPECT_TRUE(first->localTransform.isIdentity) << "not placed before the next update";

    mesh->updateAttachments();
    float expected[16];
    varrow_writer::RestBoneMatrix(model, 2, expected);
    for (unsigned e = 0; e < 16; ++e) {
        EXPECT_NEAR(expected[e], first->localTransform.matrix.getElementRef(e).toDouble(), 1e-4) << "element " << e;
    }
    EXPECT_FALSE(first->localTransform.isIdentity);
    // After a new local transform is set, the node is marked not current, so its world transform
    // must be recomputed.
    EXPECT_FALSE(first->transformCurrent);
    // The offset applies in the bone's frame: one unit along the bone's own z.
    for (unsigned r = 0; r < 3; ++r) {
        EXPECT_NEAR(expected[12 + r] + expected[8 + r], second->localTransform.matrix.getElementRef(12 + r).toDouble(),
                    1e-4);
    }
}
