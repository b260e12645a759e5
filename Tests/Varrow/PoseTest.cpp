// Local-pose accumulation and world poses.
#include <gtest/gtest.h>

#include "AnimFixtures.h"
#include "Varrow/Varrow.h"
#include "VarrowControl.h"
#include "VarrowPoseExtra.h"

using namespace varrow;
using namespace animtest;

namespace {

// A tolerance of 0 demands that all 16 elements are exactly equal.
void ExpectMatrixNear(const float* a, const float* b, float Tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], Tolerance) << "element " << i;
}

// Owns a local and a world pose of n bones and frees both when it goes out of scope. A copy would
// hold the same pointers, so instances must not be copied.
struct poses {
    local_pose* Local;
    world_pose* World;
    explicit poses(int n) : Local(NewLocalPose(n)), World(NewWorldPose(n)) {}
    ~poses()
    {
        FreeLocalPose(Local);
        FreeWorldPose(World);
    }
};

} // namespace

TEST(VarrowLocalPose, AccumulationPass)
{
    test_skeleton s = Chain(3);
    poses p(3);
    local_pose& Pose = *p.Local;
    EXPECT_EQ(GetLocalPoseBoneCount(Pose), 3);
    // A fresh local pose starts with a fill threshold of 0.2.
    EXPECT_FLOAT_EQ(GetLocalPoseFillThreshold(Pose), 0.2f);

    // Bone 0: one contribution of weight 1 whose orientation has squared length 0.95.
    transform T = Translation(1, 2, 3);
    // Setting w to sqrt(0.95) gives the orientation a squared length of 0.95, so the accumulation
    // end has to renormalise it.
    float k = std::sqrt(0.95f);
    T.Orientation[3] = k;
    T.Flags |= OrientationFlag;
    // Bone 1: weight 0.1 in all, topped up with the rest transform to 0.2.
    transform U = Translation(3, 0, 0);
    BeginLocalPoseAccumulation(Pose, 0, 3, nullptr);
    AccumulateLocalTransform(Pose, 0, 0, 1.0f, s.Skeleton, QuaternionModeDirect, T);
    AccumulateLocalTransform(Pose, 1, 1, 0.05f, s.Skeleton, QuaternionModeDirect, U);
    AccumulateLocalTransform(Pose, 1, 1, 0.05f, s.Skeleton, QuaternionModeDirect, U);
    EndLocalPoseAccumulation(Pose, 0, 3, s.Skeleton, nullptr);

    const float L = 0.95f;
    // With L = 0.95: 3 - L = 2.05, and 12 - 0.95 * 2.05^2 = 8.0076, so Factor = 2.05 * 8.0076 / 16
    // ≈ 1.02597. Then k * Factor ≈ 0.97468 * 1.02597 ≈ 1.0000, close to 1 / sqrt(0.95) ≈ 1.02598
    // times k.
    const float Factor = (3 - L) * (12 - L * (3 - L) * (3 - L)) * 0.0625f;
    EXPECT_NEAR(GetLocalPoseTransform(Pose, 0)->Orientation[3], k * Factor, 1e-6);
    EXPECT_NEAR(k * Factor, 1.0f, 1e-3); // the polynomial is close to 1 / sqrt(L)
    EXPECT_EQ(GetLocalPoseTransform(Pose, 0)->Position[2], 3.0f);

    // Halfway between the contributions (3, 0, 0) and the rest position (1, 0, 0).
    EXPECT_NEAR(GetLocalPoseTransform(Pose, 1)->Position[0], 2.0f, 1e-5);
    // Two contributions of 0.05 give a weight of 0.1, and the rest transform adds 0.1 to reach the
    // threshold. The position is (0.1 * 3 + 0.1 * 1) / 0.2 = 2, and the count of 3 is the two
    // contributions plus the rest.
    EXPECT_NEAR(Pose.Transforms[1].Weight, 0.2f, 1e-6);
    EXPECT_EQ(Pose.Transforms[1].Count, 3);

    // Bone 2 got nothing: its rest transform, weight 1, count 1.
    const transform& R = s.Bones[2].Transform;
    // Compared byte for byte, so the rest transform is copied unchanged.
    EXPECT_EQ(std::memcmp(GetLocalPoseTransform(Pose, 2), &R, sizeof(transform)), 0);
    EXPECT_EQ(Pose.Transforms[2].Weight, 1.0f);
    EXPECT_EQ(Pose.Transforms[2].Count, 1);
    // Index 3 is past the 3-bone pose, so the result is null.
    EXPECT_EQ(GetLocalPoseTransform(Pose, 3), nullptr);
}

TEST(VarrowLocalPose, QuaternionModes)
{
    test_skeleton s = Chain(2);
    poses p(2);
    local_pose& Pose = *p.Local;
    transform A = RotationZ(1.0f);
    transform B = A;
    // Negating all four components gives the same rotation with the opposite sign.
    for (float& q : B.Orientation) q = -q;
    BeginLocalPoseAccumulation(Pose, 0, 2, nullptr);
    // Mode 1 negates even a first contribution of weight 1.
    AccumulateLocalTransform(Pose, 0, 0, 1.0f, s.Skeleton, QuaternionModeNegate, A);
    EXPECT_FLOAT_EQ(Pose.Transforms[0].Transform.Orientation[3], -A.Orientation[3]);
    // Mode 3: opposite quaternions of weight 0.5 do not cancel.
    AccumulateLocalTransform(Pose, 1, 1, 0.5f, s.Skeleton, QuaternionModeNearSum, A);
    AccumulateLocalTransform(Pose, 1, 1, 0.5f, s.Skeleton, QuaternionModeNearSum, B);
    // In this mode B is brought to A's sign before it is summed, so 0.5 A + 0.5 A leaves w equal
    // to A's.
    EXPECT_FLOAT_EQ(Pose.Transforms[1].Transform.Orientation[3], A.Orientation[3]);
    EndLocalPoseAccumulation(Pose, 0, 2, s.Skeleton, nullptr);
    // After the end pass, bone 1's z component is again A's.
    EXPECT_NEAR(GetLocalPoseTransform(Pose, 1)->Orientation[2], A.Orientation[2], 1e-6);
}

TEST(VarrowWorldPose, BindPoseGivesIdentityComposites)
{
    test_skeleton s = Chain(3);
    model m{};
    std::string Name = "M";
    m.Name = &Name[0];
    m.Skeleton = &s.Skeleton;
    model_instance* i = InstantiateModel(&m);
    // The pose has 60 bones, more than the skeleton's 3, so entries 3 to 59 stay as created. Entry
    // 59 shows that a fresh pose reads as the identity.
    poses p(60);
    // Fresh world matrices read as the identity.
    ExpectMatrixNear(GetWorldPoseComposite4x4(*p.World, 59), GlobalIdentity4x4, 0);
    ExpectMatrixNear(GetWorldPose4x4(*p.World, 0), GlobalIdentity4x4, 0);
    // Sampling bones 0 to 3 here yields the bind pose, as the identity composites checked below
    // require.
    SampleModelAnimationsLODSparse(*i, 0, 3, *p.Local, 0, nullptr);
    BuildWorldPose(s.Skeleton, 0, 3, *p.Local, nullptr, *p.World);
    for (int b = 0; b < 3; ++b) ExpectMatrixNear(GetWorldPoseComposite4x4(*p.World, b), GlobalIdentity4x4);
    // Indices 60 and -1 lie outside the pose, so both give null.
    EXPECT_EQ(GetWorldPoseComposite4x4(*p.World, 60), nullptr);
    EXPECT_EQ(GetWorldPoseComposite4x4(*p.World, -1), nullptr);

    // One bone's world matrix straight from the local pose matches the walk.
    float m2[16];
    GetWorldMatrixFromLocalPose(s.Skeleton, 2, *p.Local, nullptr, m2, nullptr, nullptr);
    ExpectMatrixNear(m2, GetWorldPose4x4(*p.World, 2));

    // An offset at an unaligned address gives the same matrices as an aligned copy.
    alignas(16) float Buffer[20];
    // Buffer + 1 is 4 bytes past a 16-byte boundary, so this offset is misaligned on purpose.
    float* Unaligned = Buffer + 1;
    transform Place = RotationZ(0.5f, 1, 2, 3);
    BuildCompositeTransform4x4(Place, Unaligned);
    alignas(16) float Aligned[16];
    std::memcpy(Aligned, Unaligned, sizeof(Aligned));
    // The world pose is built twice from the same data, first with the unaligned offset and then
    // with an aligned copy. The tolerance of 0 below requires the two results to be bit-identical.
    BuildWorldPose(s.Skeleton, 0, 3, *p.Local, Unaligned, *p.World);
    float Expected[16];
    std::memcpy(Expected, GetWorldPose4x4(*p.World, 2), sizeof(Expected));
    BuildWorldPose(s.Skeleton, 0, 3, *p.Local, Aligned, *p.World);
    ExpectMatrixNear(Expected, GetWorldPose4x4(*p.World, 2), 0);
    GetWorldMatrixFromLocalPose(s.Skeleton, 2, *p.Local, Unaligned, m2, nullptr, nullptr);
    ExpectMatrixNear(m2, Expected);
    FreeModelInstance(i);
}

TEST(VarrowWorldPose, BuildersByFlags)
{
    // Root rotated 90 degrees about z; child with position only; grandchild with an unflagged scale.
    test_skeleton s({{"a", -1}, {"b", 0}, {"c", 1}},
                    {RotationZ(float(M_PI / 2)), Translation(1, 0, 0), Translation(0, 0, 0)});
    // With no flag set, bone 2's transform is treated as the identity and its scale is ignored.
    // Its world matrix therefore equals bone 1's.
    s.Bones[2].Transform.Flags = 0;
    s.Bones[2].Transform.ScaleShear[0][0] = 5; // ignored without its flag
    poses p(3);
    BuildRestLocalPose(s.Skeleton, 0, 3, *p.Local);
    BuildWorldPose(s.Skeleton, 0, 3, *p.Local, nullptr, *p.World);
    const float* b = GetWorldPose4x4(*p.World, 1);
    EXPECT_NEAR(b[12], 0.0f, 1e-6); // one unit along the parent's x axis, which points along y
    EXPECT_NEAR(b[13], 1.0f, 1e-6);
    ExpectMatrixNear(GetWorldPose4x4(*p.World, 2), b, 0);
    s.Bones[2].Transform.Flags = ScaleShearFlag;
    BuildRestLocalPose(s.Skeleton, 0, 3, *p.Local);
    BuildWorldPose(s.Skeleton, 0, 3, *p.Local, nullptr, *p.World);
    // Once flagged, the scale of 5 on x is rotated by the root onto y, so column 0 of the matrix
    // becomes (0, 5, 0) and element 1 reads 5.
    EXPECT_NEAR(GetWorldPose4x4(*p.World, 2)[1], 5.0f, 1e-5);

    // Bones past the valid local range take their rest transforms.
    p.Local->Transforms[1].Transform = Translation(7, 0, 0);
    // Only bone 0's local transform is valid here, so bone 1 uses its rest translation. Its world
    // y stays 1 rather than the 7 set above.
    BuildWorldPoseLOD(s.Skeleton, 0, 3, 0, 1, *p.Local, nullptr, *p.World);
    EXPECT_NEAR(GetWorldPose4x4(*p.World, 1)[13], 1.0f, 1e-6);
    // A range past the world pose builds nothing.
    world_pose* Small = NewWorldPose(2);
    // Sentinel 42: building 3 bones into this 2-bone pose exceeds it, so nothing is written and
    // the value survives.
    GetWorldPose4x4(*Small, 1)[13] = 42;
    BuildWorldPose(s.Skeleton, 0, 3, *p.Local, nullptr, *Small);
    EXPECT_EQ(GetWorldPose4x4(*Small, 1)[13], 42.0f);
    FreeWorldPose(Small);
}

TEST(VarrowLocalPose, FindBoneByName)
{
    test_skeleton s = Chain(3);
    int32_t Index = -5;
    // An exact match sets Index to 1. A miss sets Index to 3, the bone count, because the match is
    // case-sensitive. A null skeleton leaves Index untouched, and the lowercase variant matches
    // regardless of case.
    EXPECT_TRUE(FindBoneByName(&s.Skeleton, "bone1", Index));
    EXPECT_EQ(Index, 1);
    EXPECT_FALSE(FindBoneByName(&s.Skeleton, "Bone1", Index));
    EXPECT_EQ(Index, 3);
    Index = -5;
    EXPECT_FALSE(FindBoneByName(nullptr, "bone1", Index));
    EXPECT_EQ(Index, -5);
    EXPECT_TRUE(FindBoneByNameLowercase(&s.Skeleton, "BONE2", Index));
    EXPECT_EQ(Index, 2);
}

TEST(VarrowLocalPose, Blends)
{
    test_skeleton s = Chain(2);
    poses a(2), b(2), into(2);
    BuildRestLocalPose(s.Skeleton, 0, 2, *a.Local);
    BuildRestLocalPose(s.Skeleton, 0, 2, *b.Local);
    b.Local->Transforms[1].Transform = Translation(3, 0, 0);
    // Halfway between a's rest x of 1 and b's 3 gives 2.
    LinearBlend(*into.Local, *a.Local, *b.Local, 0.5f);
    EXPECT_NEAR(GetLocalPoseTransform(*into.Local, 1)->Position[0], 2.0f, 1e-6);
    LinearBlend(*into.Local, *a.Local, *b.Local, 0.9995f); // copies To
    EXPECT_EQ(GetLocalPoseTransform(*into.Local, 1)->Position[0], 3.0f);
    into.Local->Transforms[1].Transform.Position[0] = 9;
    // The sentinel 9 shows that the target is left untouched when the weight is refused.
    LinearBlend(*into.Local, *a.Local, *b.Local, 1.5f); // refused
    EXPECT_EQ(GetLocalPoseTransform(*into.Local, 1)->Position[0], 9.0f);

    // Additive: the difference from base to additive, applied on top of the target.
    BuildRestLocalPose(s.Skeleton, 0, 2, *into.Local);
    // With a as base and b as the additive, the difference is 3 - 1 = 2 on bone 1. Added to the
    // rest x of 1 this gives 3, and at weight 0.5 it gives 1 + 1 = 2.
    VarrowAdditiveBlend(into.Local, b.Local, a.Local, 1.0f);
    EXPECT_NEAR(GetLocalPoseTransform(*into.Local, 1)->Position[0], 3.0f, 1e-5);
    BuildRestLocalPose(s.Skeleton, 0, 2, *into.Local);
    VarrowAdditiveBlend(into.Local, b.Local, a.Local, 0.5f);
    EXPECT_NEAR(GetLocalPoseTransform(*into.Local, 1)->Position[0], 2.0f, 1e-5);
}

TEST(VarrowWorldPose, SparseArraysChildrenAndBuffers)
{
    // A tree: 0 <- 1 <- 2, 0 <- 3 <- 4.
    test_skeleton s(
        {{"r", -1}, {"a", 0}, {"b", 1}, {"c", 0}, {"d", 3}},
        {Identity(), RotationZ(0.3f, 1, 0, 0), Translation(1, 0, 0), RotationZ(-0.4f, 0, 1, 0), Translation(0, 2, 0)});
    int32_t Sparse[5], Reverse[5];
    // Bone 2 brings in its ancestors, child first: {2, 1, 0}, 3 entries. Reverse maps a bone to
    // its slot, and -1 marks bones not included, such as bone 3.
    int32_t n = SparseBoneArrayCreateSingleBone(s.Skeleton, 2, Sparse, Reverse);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(Sparse[0], 2);
    EXPECT_EQ(Sparse[2], 0);
    EXPECT_EQ(Reverse[3], -1);
    // Adding bone 4 brings in 4 and 3; the expected order {4, 3, 2, 1, 0} places them ahead of the
    // existing entries.
    n = SparseBoneArrayAddBone(s.Skeleton, 4, n, Sparse, Reverse);
    ASSERT_EQ(n, 5);
    const int32_t Expected[5] = {4, 3, 2, 1, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Sparse[k], Expected[k]);
    EXPECT_TRUE(SparseBoneArrayIsValid(5, n, Sparse, Reverse));
    // Bone 1 sits at slot 3, so a reverse entry of 0 contradicts Sparse and validation fails. The
    // line after restores the entry.
    Reverse[1] = 0;
    EXPECT_FALSE(SparseBoneArrayIsValid(5, n, Sparse, Reverse));
    Reverse[1] = 3;

    // A sparse pose of the five bones gives the same world pose as a dense one.
    poses Dense(5), SparseP(5);
    BuildRestLocalPose(s.Skeleton, 0, 5, *Dense.Local);
    // Slot k of the sparse local pose holds the rest transform of bone Sparse[k].
    for (int k = 0; k < 5; ++k) SparseP.Local->Transforms[k].Transform = s.Bones[size_t(Sparse[k])].Transform;
    BuildWorldPose(s.Skeleton, 0, 5, *Dense.Local, nullptr, *Dense.World);
    BuildWorldPoseSparse(s.Skeleton, 0, 5, Sparse, Reverse, *SparseP.Local, nullptr, *SparseP.World);
    for (int b = 0; b < 5; ++b) ExpectMatrixNear(GetWorldPose4x4(*SparseP.World, b), GetWorldPose4x4(*Dense.World, b));

    // Moving bone 1 refreshes it and bone 2 only.
    float Before3[16];
    std::memcpy(Before3, GetWorldPose4x4(*Dense.World, 3), sizeof(Before3));
    Dense.Local->Transforms[1].Transform = Translation(5, 0, 0);
    // After bone 1 moves to (5, 0, 0), bone 2's local x offset of 1 puts it at 6. Bone 3 lies on
    // the other branch, so its matrix stays exactly as before.
    UpdateWorldPoseChildren(s.Skeleton, 1, *Dense.Local, nullptr, *Dense.World);
    EXPECT_NEAR(GetWorldPose4x4(*Dense.World, 2)[12], 6.0f, 1e-5);
    ExpectMatrixNear(GetWorldPose4x4(*Dense.World, 3), Before3, 0);
    float World2[16], Composite2[16];
    GetWorldMatrixFromLocalPose(s.Skeleton, 2, *Dense.Local, nullptr, World2, nullptr, nullptr);
    ExpectMatrixNear(GetWorldPose4x4(*Dense.World, 2), World2);
    // The composite is the bone's inverse rest world transform multiplied with its current world
    // matrix.
    ColumnMatrixMultiply4x3(Composite2, &s.Bones[2].InverseWorldTransform[0][0], World2);
    ExpectMatrixNear(GetWorldPoseComposite4x4(*Dense.World, 2), Composite2);

    // Composite buffers hold the same matrices, and the transposed form their columns.
    float* Buffer = AllocateCompositeBuffer(5);
    float* Transposed = AllocateCompositeBufferTransposed(5);
    BuildCompositeBuffer(s.Skeleton, 0, 5, *Dense.World, Buffer);
    BuildCompositeBufferTransposed(s.Skeleton, 0, 5, *Dense.World, Transposed);
    for (int b = 0; b < 5; ++b) {
        const float* c = GetWorldPoseComposite4x4(*Dense.World, b);
        ExpectMatrixNear(Buffer + 16 * b, c, 0);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(Transposed[12 * b + 4 * r], c[r]);
            EXPECT_EQ(Transposed[12 * b + 4 * r + 3], c[12 + r]);
        }
    }
    const int32_t Indices[2] = {4, 2};
    // Slot 1 of the indexed buffer receives the composite of Indices[1], which is bone 2.
    BuildIndexedCompositeBuffer(s.Skeleton, *Dense.World, Indices, 2, Buffer);
    ExpectMatrixNear(Buffer + 16, GetWorldPoseComposite4x4(*Dense.World, 2), 0);
    // A count of 0 gives null.
    EXPECT_EQ(AllocateCompositeBuffer(0), nullptr);
    FreeCompositeBuffer(Buffer);
    FreeCompositeBuffer(Transposed);
}

TEST(VarrowLocalPose, FromWorldPoseAndSkeletonRelative)
{
    transform Scaled = RotationZ(0.6f, 0, 2, 0);
    Scaled.ScaleShear[0][0] = 2;
    Scaled.ScaleShear[2][2] = 0.5f;
    Scaled.Flags |= ScaleShearFlag;
    test_skeleton s({{"Bip01", -1}, {"Bip01 Spine", 0}, {"Bip01 Head", 1}},
                    {RotationZ(0.3f, 1, 0, 0), Scaled, RotationZ(-0.2f, 0, 0, 1)});
    poses p(3);
    transform Place = RotationZ(1.1f, 4, 5, 6);
    float Offset[16];
    BuildCompositeTransform4x4(Place, Offset);
    BuildRestWorldPose(s.Skeleton, 0, 3, Offset, *p.World);
    LocalPoseFromWorldPose(&s.Skeleton, p.Local, *p.World, Offset, 0, 3);
    for (int b = 0; b < 3; ++b) {
        const transform& Got = p.Local->Transforms[b].Transform;
        const transform& Want = s.Bones[size_t(b)].Transform;
        // q and -q describe the same rotation, so the sign is matched before the components are
        // compared.
        float Sign = (Got.Orientation[3] * Want.Orientation[3] < 0) ? -1.0f : 1.0f;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(Got.Position[k], Want.Position[k], 1e-4) << b;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(Sign * Got.Orientation[k], Want.Orientation[k], 1e-4) << b;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(Got.ScaleShear[r][c], Want.ScaleShear[r][c], 1e-4) << b;
    }
    // The attachment offset undoes a bone's model-space matrix.
    float Attach[16], W[16], Product[16];
    // Multiplying the world matrix by the attachment offset must give the identity within 1e-4.
    GetAttachmentOffset(s.Skeleton, 2, *p.Local, nullptr, Attach, nullptr, nullptr);
    GetWorldMatrixFromLocalPose(s.Skeleton, 2, *p.Local, nullptr, W, nullptr, nullptr);
    ColumnMatrixMultiply4x3(Product, W, Attach);
    ExpectMatrixNear(Product, GlobalIdentity4x4, 1e-4f);

    // Skeleton-relative transforms map the origin to each bone's place under no offset.
    std::vector<transform> Relative(3);
    // Strides of sizeof(bone) let the builder read transforms and parent indices straight out of
    // the bone array.
    BuildSkeletonRelativeTransforms(sizeof(bone), &s.Bones[0].Transform, sizeof(bone), &s.Bones[0].ParentIndex, 3,
                                    sizeof(transform), Relative.data());
    BuildRestWorldPose(s.Skeleton, 0, 3, nullptr, *p.World);
    float Origin[3] = {0, 0, 0}, Placed[3];
    TransformPoint(Placed, Relative[2], Origin);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Placed[k], GetWorldPose4x4(*p.World, 2)[12 + k], 1e-5);
    transform One;
    BuildSkeletonRelativeTransform(sizeof(bone), &s.Bones[0].Transform, sizeof(bone), &s.Bones[0].ParentIndex, 2, One);
    TransformPoint(Placed, One, Origin);
    EXPECT_NEAR(Placed[0], GetWorldPose4x4(*p.World, 2)[12], 1e-5);

    int32_t Index;
    // The name Head with this rule finds bone 2, "Bip01 Head". A miss sets Index to -1, whereas
    // FindBoneByName's miss gives the bone count.
    EXPECT_TRUE(FindBoneByRule(&s.Skeleton, "Head", "bip01 *", Index));
    EXPECT_EQ(Index, 2);
    EXPECT_FALSE(FindBoneByRule(&s.Skeleton, "Tail", "bip01 *", Index));
    EXPECT_EQ(Index, -1);
    // A new skeleton has the requested 4 bones, and their names are null.
    skeleton* Empty = NewSkeleton(4);
    ASSERT_NE(Empty, nullptr);
    EXPECT_EQ(Empty->BoneCount, 4);
    const char* Name = Empty->Bones[3].Name; // read by value: bone records are packed
    EXPECT_EQ(Name, nullptr);
    FreeSkeleton(Empty);
}
