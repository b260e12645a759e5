// Vertex layout conversion, index widths and mesh bindings.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AnimFixtures.h"
#include "VarrowMesh.h"

using namespace varrow;

namespace {

// Returns a member definition that is value-initialised first, so every field except the type,
// name and array width is zero; a width of 0 is the default.
data_type_definition M(member_type Type, const char* Name, int32_t Width = 0)
{
    data_type_definition d{};
    d.Type = Type;
    d.Name = Name;
    d.ArrayWidth = Width;
    return d;
}
// Every layout array below ends with this entry; its name is null.
const data_type_definition End = M(EndMember, nullptr);

// Mesh holds pointers into Data, Topology, Name and the binding vectors of this same object, so a
// test_mesh must not be copied or moved once it is built. The vertex buffer and layout passed in
// are not copied, so they must outlive it.
struct test_mesh {
    vertex_data Data{};
    tri_topology Topology{};
    std::vector<bone_binding> Bones;
    std::vector<std::string> BoneNames;
    mesh Mesh{};
    std::string Name = "Body";
    test_mesh(const data_type_definition* Layout, int32_t Count, void* Vertices)
    {
        Data.VertexType = Layout;
        Data.VertexCount = Count;
        Data.Vertices = static_cast<uint8_t*>(Vertices);
        // The name points into the string's own storage, so Name must not be reassigned while Mesh
        // is in use.
        Mesh.Name = &Name[0];
        Mesh.PrimaryVertexData = &Data;
        Mesh.PrimaryTopology = &Topology;
    }
    // Each call replaces every binding. Bindings are value-initialised, so only BoneName is set,
    // and the count and pointer on Mesh are refreshed to match.
    void BindBones(std::vector<std::string> Names)
    {
        BoneNames = std::move(Names);
        Bones.assign(BoneNames.size(), bone_binding{});
        // The names are stored first, so each BoneName points into BoneNames rather than into the
        // argument, which goes away after the call.
        for (size_t i = 0; i < Bones.size(); ++i) Bones[i].BoneName = &BoneNames[i][0];
        Mesh.BoneBindingCount = int32_t(Bones.size());
        Mesh.BoneBindings = Bones.data();
    }
};

} // namespace

// 4000 bytes is 100 vertices of 40 bytes each. Source and target use the same layout pointer.
TEST(VarrowMesh, SameLayoutIsOneBlockCopy)
{
    std::vector<pwnt3432_vertex> Source(100);
    for (size_t i = 0; i < Source.size(); ++i) {
        Source[i].Position[0] = float(i);
        Source[i].BoneWeights[0] = 255;
        Source[i].UV[1] = float(i) / 2;
    }
    test_mesh m(PWNT3432VertexType, 100, Source.data());
    std::vector<pwnt3432_vertex> Out(100);
    CopyMeshVertices(m.Mesh, PWNT3432VertexType, Out.data());
    EXPECT_EQ(std::memcmp(Source.data(), Out.data(), 4000), 0);
}

TEST(VarrowMesh, MembersMatchedByNameInAnyOrder)
{
    // {Normal, position (lower case), TextureCoordinates0, BoneWeights[2]} into the 40-byte layout.
    const data_type_definition Layout[] = {M(Real32Member, "Normal", 3), M(Real32Member, "position", 3),
                                           M(Real32Member, "TextureCoordinates0", 2),
                                           M(NormalUInt8Member, "BoneWeights", 2), End};
    // Packed, so the struct has no padding and matches Layout byte for byte: 8 floats (32 bytes)
    // followed by 2 weight bytes, 34 bytes in all.
    struct __attribute__((packed)) source_vertex {
        float Normal[3], Position[3], UV[2];
        uint8_t Weights[2];
    };
    source_vertex v[2] = {{{0, 0, 1}, {1, 2, 3}, {0.25f, 0.75f}, {200, 55}},
                          {{0, 1, 0}, {4, 5, 6}, {0.5f, 0.5f}, {255, 0}}};
    test_mesh m(Layout, 2, v);
    pwnt3432_vertex Out[2];
    // The 0xCD fill shows that the members the source lacks, such as the third weight and the bone
    // indices, are written as zero rather than left alone.
    std::memset(Out, 0xCD, sizeof(Out));
    CopyMeshVertices(m.Mesh, PWNT3432VertexType, Out);
    EXPECT_EQ(Out[0].Position[2], 3.0f);
    EXPECT_EQ(Out[1].Position[0], 4.0f);
    EXPECT_EQ(Out[0].Normal[2], 1.0f);
    EXPECT_EQ(Out[0].UV[1], 0.75f);
    EXPECT_EQ(Out[0].BoneWeights[0], 200);
    EXPECT_EQ(Out[0].BoneWeights[1], 55);
    EXPECT_EQ(Out[0].BoneWeights[2], 0);
    EXPECT_EQ(Out[0].BoneIndices[0], 0);
    EXPECT_EQ(Out[1].BoneIndices[3], 0);
}

TEST(VarrowMesh, OtherKindsGoThroughFullConversion)
{
    // Half-precision positions: the plan is abandoned and each vertex converted by kind.
    const data_type_definition Layout[] = {M(Real16Member, "Position", 3), End};
    uint16_t Half[3] = {0x3C00, 0x4000, 0xC200}; // 1, 2, -3
    test_mesh m(Layout, 1, Half);
    pwnt3432_vertex Out;
    CopyMeshVertices(m.Mesh, PWNT3432VertexType, &Out);
    EXPECT_EQ(Out.Position[0], 1.0f);
    EXPECT_EQ(Out.Position[1], 2.0f);
    EXPECT_EQ(Out.Position[2], -3.0f);
    EXPECT_EQ(Out.Normal[0], 0.0f);
}

// The two bindings allow bone indices 0 and 1. Index 1 is kept; 2 and 200 reach or pass the count
// and are written as zero. The other indices are zero because the vector is value-initialised.
TEST(VarrowMesh, BoneIndicesPastTheBindingsBecomeZero)
{
    std::vector<pwnt3432_vertex> Source(2);
    Source[0].BoneIndices[0] = 1;
    Source[0].BoneIndices[1] = 2; // the mesh binds only two bones
    Source[1].BoneIndices[2] = 200;
    test_mesh m(PWNT3432VertexType, 2, Source.data());
    m.BindBones({"a", "b"});
    std::vector<pwnt3432_vertex> Out(2);
    CopyMeshVertices(m.Mesh, PWNT3432VertexType, Out.data());
    EXPECT_EQ(Out[0].BoneIndices[0], 1);
    EXPECT_EQ(Out[0].BoneIndices[1], 0);
    EXPECT_EQ(Out[1].BoneIndices[2], 0);
}

// Each wide index i holds 0x10000 * i + i. The triangle count is 36 / 3 = 12.
TEST(VarrowMesh, IndexWidths)
{
    std::vector<int32_t> Wide(36);
    for (int i = 0; i < 36; ++i) Wide[size_t(i)] = 0x10000 * i + i;
    test_mesh m(PWNT3432VertexType, 0, nullptr);
    m.Topology.IndexCount = 36;
    m.Topology.Indices = Wide.data();
    EXPECT_EQ(GetMeshIndexCount(m.Mesh), 36);
    EXPECT_EQ(GetMeshBytesPerIndex(m.Mesh), 4);
    EXPECT_EQ(GetMeshTriangleCount(m.Mesh), 12);
    std::vector<uint16_t> Narrow(36);
    // Narrowing to 2 bytes keeps the low 16 bits, so 0x10000 * 35 + 35 becomes 35.
    CopyMeshIndices(m.Mesh, 2, Narrow.data());
    EXPECT_EQ(Narrow[35], 35);
    // Only 16-bit indices: copied as they are.
    uint16_t Sixteen[3] = {7, 8, 9};
    // Clearing the 32-bit indices leaves the 16-bit array as the only source.
    m.Topology.IndexCount = 0;
    m.Topology.Indices = nullptr;
    m.Topology.Index16Count = 3;
    m.Topology.Indices16 = Sixteen;
    uint32_t Widened[3];
    CopyMeshIndices(m.Mesh, 4, Widened);
    EXPECT_EQ(Widened[2], 9u);
    uint16_t Untouched[3] = {1, 1, 1};
    CopyMeshIndices(m.Mesh, 3, Untouched); // no such width
    EXPECT_EQ(Untouched[0], 1);
    m.Topology.Index16Count = 0;
    CopyMeshIndices(m.Mesh, 2, Untouched); // no indices at all
    EXPECT_EQ(Untouched[0], 1);
}

// With zero or one binding the mesh counts as rigid; with two it does not.
TEST(VarrowMesh, BindingsAndRigidity)
{
    animtest::test_skeleton s = animtest::Chain(3);
    test_mesh m(PWNT3432VertexType, 0, nullptr);
    const struct {
        std::vector<std::string> Names;
        bool Rigid;
    } Cases[] = {{{}, true}, {{"bone2"}, true}, {{"bone2", "Bone1"}, false}};
    for (auto& c : Cases) {
        m.BindBones(c.Names);
        EXPECT_EQ(MeshIsRigid(m.Mesh), c.Rigid);
        // The same skeleton is passed for both skeleton arguments.
        mesh_binding* b = NewMeshBinding(m.Mesh, s.Skeleton, s.Skeleton);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(GetMeshBindingBoneCount(*b), int32_t(c.Names.size()));
        if (!c.Names.empty()) {
            EXPECT_EQ(GetMeshBindingToBoneIndices(*b)[0], 2);
        }
        if (c.Names.size() > 1) {
            EXPECT_EQ(GetMeshBindingToBoneIndices(*b)[1], 0); // the name differs in case: bone 0
        }
        FreeMeshBinding(b);
    }
    // Binding matrices: inverse rest times world, the identity in the bind pose.
    m.BindBones({"bone1", "bone2"});
    mesh_binding* b = NewMeshBinding(m.Mesh, s.Skeleton, s.Skeleton);
    world_pose* w = NewWorldPose(3);
    // Rest world pose of the 3 bones with no offset. The 2 binding matrices fill 32 floats, 16
    // each, and each is compared with the identity through i % 16.
    BuildRestWorldPose(s.Skeleton, 0, 3, nullptr, *w);
    float Matrices[32];
    BuildMeshBinding4x4Array(*b, *w, 0, 2, Matrices);
    for (int i = 0; i < 32; ++i) EXPECT_NEAR(Matrices[i], GlobalIdentity4x4[i % 16], 1e-5);
    FreeWorldPose(w);
    FreeMeshBinding(b);
}

// The expectations follow x' = -y, y' = x, z' = 2z, then the offset. For example y in [-1, 2]
// gives x' in [-2, 1], and adding 10 gives [8, 11]; z in [-1, 3] gives z' up to 6.
TEST(VarrowMesh, BoundingBox)
{
    float Min[3] = {-1, -1, -1}, Max[3] = {1, 2, 3};
    const float Linear[9] = {0, -1, 0, 1, 0, 0, 0, 0, 2}; // 90 degrees about z, z doubled
    const float Offset[3] = {10, 0, 0};
    TransformBoundingBox(Offset, Linear, Min, Max);
    EXPECT_EQ(Min[0], 8.0f);
    EXPECT_EQ(Max[0], 11.0f);
    EXPECT_EQ(Min[1], -1.0f);
    EXPECT_EQ(Max[2], 6.0f);
}
