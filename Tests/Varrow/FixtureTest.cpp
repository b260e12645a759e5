// End to end: model and animation files written by the test writer, loaded and animated.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AnimFixtures.h"
#include "Varrow/Varrow.h"
#include "VarrowAnimBinding.h"
#include "VarrowWriter/VarrowFixtures.h"

using namespace varrow;
using namespace varrow_writer;

namespace {

// Gives every bone of the tree's skeletons the inverse of its rest world matrix.
void SetInverseBindMatrices(file_info& Root)
{
    for (int32_t s = 0; s < Root.SkeletonCount; ++s) {
        skeleton& Skeleton = *Root.Skeletons[s];
        std::vector<float> World(16 * size_t(Skeleton.BoneCount));
        for (int32_t b = 0; b < Skeleton.BoneCount; ++b) {
            bone& Bone = Skeleton.Bones[b];
            int32_t p = Bone.ParentIndex;
            // A parent's world matrix is read from World before the child is built, so each parent
            // index must be lower than its child's. A negative index marks a root, which composes
            // with the identity matrix.
            BuildBoneWorldMatrix(Bone.Transform, p >= 0 ? &World[16 * size_t(p)] : GlobalIdentity4x4,
                                 &World[16 * size_t(b)]);
            // Storing the inverse of the rest world matrix means the rest pose's world times its
            // inverse bind gives identity. BindPoseGivesIdentityComposites depends on this.
            animtest::InvertAffine(&World[16 * size_t(b)], &Bone.InverseWorldTransform[0][0]);
        }
    }
}

// Lets file_ptr release a loaded file through VarrowFreeFile when the fixture is destroyed or the
// pointer is reassigned.
struct file_deleter {
    void operator()(varrow_file* f) const { VarrowFreeFile(f); }
};
using file_ptr = std::unique_ptr<varrow_file, file_deleter>;

// Each test gets its own temporary folder. Every file written through Load is recorded in Files so
// TearDown can delete it.
class VarrowFixture : public ::testing::Test {
protected:
    std::string Folder;
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX suffix in place, so the template must be a writable array
        // rather than a string literal.
        char Template[] = "/tmp/varrow_anim_XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Folder = Template;
    }
    void TearDown() override
    {
        // The files are removed first because rmdir only succeeds on an empty directory.
        for (const std::string& f : Files) std::remove(f.c_str());
        rmdir(Folder.c_str());
    }
    std::vector<std::string> Files;

    // The path is recorded even if the write fails, so cleanup stays complete. The returned
    // pointer is null when reading fails, and LoadBoth checks for that. EXPECT_TRUE is used
    // because ASSERT macros can't be used in a function that returns a value.
    file_ptr Load(const fixture_tree& Tree, file_kind Kind, const std::string& Name)
    {
        std::string Path = Folder + "/" + Name;
        std::string Error;
        EXPECT_TRUE(WriteTreeToFile(FileInfoType, Tree.Root, OptionsFor(Kind), Path, &Error)) << Error;
        Files.push_back(Path);
        return file_ptr(VarrowReadEntireFile(Path.c_str()));
    }

    // The model file with matching bind matrices, and the animation with Spine turning by Angle.
    void LoadBoth(file_kind Kind, float Angle)
    {
        fixture_tree M = MakeModelFixture();
        SetInverseBindMatrices(*M.Root);
        ModelFile = Load(M, Kind, "puppy.vr2");
        fixture_tree A = MakeAnimationFixture();
        auto* Spine = reinterpret_cast<curve_data_da_k32f_c32f*>(
            A.Root->Animations[0]->TrackGroups[0]->TransformTracks[1].OrientationCurve.CurveData);
        // Writes sin and cos of half the angle into control components 6 and 7. The tests read
        // these back as a matrix whose m[0] and m[1] are cos(Angle) and sin(Angle). For Angle =
        // pi/2, both components become about 0.7071.
        Spine->Controls[6] = std::sin(Angle / 2);
        Spine->Controls[7] = std::cos(Angle / 2);
        AnimationFile = Load(A, Kind, "wag.vr2");
        ASSERT_TRUE(ModelFile && AnimationFile);
        VarrowFreeFileSection(AnimationFile.get(), 6);
        // Model and Animation point into the loaded files, so they stay valid only while ModelFile
        // and AnimationFile hold those files. A later LoadBoth replaces the files and the pointers
        // together.
        Model = VarrowGetFileInfo(ModelFile.get())->Models[0];
        Animation = VarrowGetFileInfo(AnimationFile.get())->Animations[0];
    }

    file_ptr ModelFile, AnimationFile;
    const model* Model = nullptr;
    const animation* Animation = nullptr;
};

void ExpectIdentity(const float* m)
{
    // The 1e-5 tolerance absorbs rounding from inverting and recomposing the rest matrices.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], GlobalIdentity4x4[i], 1e-5) << "element " << i;
}

} // namespace

TEST_F(VarrowFixture, BindPoseGivesIdentityComposites)
{
    // Repeats the check over three file kinds. SCOPED_TRACE adds the kind's name to any failure
    // message.
    for (file_kind Kind : {file_kind::Little32, file_kind::Little64, file_kind::Big32}) {
        SCOPED_TRACE(FileKindName(Kind));
        // No control is played, so sampling gives the rest pose and the angle has no effect here.
        LoadBoth(Kind, float(M_PI / 2));
        varrow_model_instance* i = VarrowInstantiateModel(Model);
        ASSERT_NE(i, nullptr);
        const skeleton* s = VarrowGetSourceSkeleton(i);
        ASSERT_EQ(s->BoneCount, 3);
        // The poses are sized for 60 bones, well above the three this skeleton uses.
        varrow_local_pose* Local = VarrowNewLocalPose(60);
        varrow_world_pose* World = VarrowNewWorldPose(60);
        VarrowSetModelClock(i, 0);
        VarrowSampleModelAnimations(i, 0, s->BoneCount, Local);
        // A null offset builds from the identity. Each composite is then world times inverse bind,
        // which is identity because of SetInverseBindMatrices.
        VarrowBuildWorldPose(s, 0, s->BoneCount, Local, nullptr, World);
        for (int b = 0; b < 3; ++b) ExpectIdentity(VarrowGetWorldPoseComposite4x4(World, b));
        // Under the model's placement every composite is that placement.
        float Placement[16];
        VarrowBuildCompositeTransform4x4(&Model->InitialPlacement, Placement);
        VarrowBuildWorldPose(s, 0, s->BoneCount, Local, Placement, World);
        // With placement P, each composite becomes P·W·W⁻¹ = P. Only bone 2 is checked here.
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(VarrowGetWorldPoseComposite4x4(World, 2)[k], Placement[k], 1e-5);
        int32_t Head = -1;
        EXPECT_TRUE(VarrowFindBoneByName(s, "Head", &Head));
        EXPECT_EQ(Head, 2);
        VarrowFreeLocalPose(Local);
        VarrowFreeWorldPose(World);
        VarrowFreeModelInstance(i);
    }
}

TEST_F(VarrowFixture, MeshCopiesAndBinding)
{
    LoadBoth(file_kind::Little32, 0);
    const mesh* Mesh = Model->MeshBindings[0].Mesh;
    // Binding the mesh to the same skeleton it came from should need no transfer. The bone indices
    // map straight across as 0 and 1.
    varrow_mesh_binding* b = VarrowNewMeshBinding(Mesh, Model->Skeleton, Model->Skeleton);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(VarrowGetMeshBindingBoneCount(b), 2);
    EXPECT_EQ(VarrowGetMeshBindingToBoneIndices(b)[0], 0);
    EXPECT_EQ(VarrowGetMeshBindingToBoneIndices(b)[1], 1);
    EXPECT_FALSE(VarrowMeshBindingIsTransferred(b));
    VarrowFreeMeshBinding(b);
    EXPECT_FALSE(VarrowMeshIsRigid(Mesh));
    ASSERT_EQ(VarrowGetMeshVertexCount(Mesh), 8);
    std::vector<pwnt3432_vertex> V(8);
    VarrowCopyMeshVertices(Mesh, VarrowPWNT3432VertexType, V.data());
    EXPECT_EQ(V[3].Position[1], 1.0f);
    EXPECT_EQ(V[5].Position[2], 2.0f);
    EXPECT_EQ(V[2].BoneWeights[1], 60);
    EXPECT_EQ(V[2].BoneIndices[1], 1);
    EXPECT_EQ(V[7].Normal[2], 1.0f);
    EXPECT_FLOAT_EQ(V[4].UV[0], 0.5f);
    ASSERT_EQ(VarrowGetMeshIndexCount(Mesh), 12);
    std::vector<uint16_t> Indices(12);
    // The 2 matches the two-byte uint16_t elements of Indices.
    VarrowCopyMeshIndices(Mesh, 2, Indices.data());
    EXPECT_EQ(Indices[5], 3);
    EXPECT_EQ(Indices[11], 7);
    // The deformer is only created and freed, which exercises construction between the mesh's
    // vertex type and the copy type.
    varrow_mesh_deformer* d = VarrowNewMeshDeformer(VarrowGetMeshVertexType(Mesh), VarrowPWNT3432VertexType, 2, 0);
    VarrowFreeMeshDeformer(d);
}

TEST_F(VarrowFixture, RotatingBoneAtTheRightTime)
{
    LoadBoth(file_kind::Little32, float(M_PI / 2));
    varrow_model_instance* i = VarrowInstantiateModel(Model);
    const skeleton* s = VarrowGetSourceSkeleton(i);
    varrow_local_pose* Local = VarrowNewLocalPose(60);
    // The control starts at clock 2, so local time is clock minus 2. The cases therefore sample at
    // local times 0, 0.5 and 1, expecting angles 0, pi/4 and pi/2.
    varrow_control* c = VarrowPlayControlledAnimation(2.0f, Animation, i);
    ASSERT_NE(c, nullptr);
    // A loop count of 1 plays the animation once, so no time is left once the clock reaches 3.
    VarrowSetControlLoopCount(c, 1);
    const struct {
        float Clock, Angle;
    } Cases[] = {{2.0f, 0.0f}, {2.5f, float(M_PI / 4)}, {3.0f, float(M_PI / 2)}};
    for (auto& k : Cases) {
        VarrowSetModelClock(i, k.Clock);
        VarrowSampleModelAnimations(i, 0, s->BoneCount, Local);
        float m[16];
        VarrowBuildCompositeTransform4x4(VarrowGetLocalPoseTransform(Local, 1), m);
        // m[0] and m[1] carry cos and sin of the angle, and m[2] stays 0. This means bone 1 turns
        // only within the plane those two entries span.
        EXPECT_NEAR(m[0], std::cos(k.Angle), 1e-5) << k.Clock;
        EXPECT_NEAR(m[1], std::sin(k.Angle), 1e-5) << k.Clock;
        EXPECT_NEAR(m[2], 0.0f, 1e-6);
    }
    // Root takes its constant position; Head its degree-2 curve at the end.
    EXPECT_NEAR(VarrowGetLocalPoseTransform(Local, 0)->Position[2], 0.25f, 1e-6);
    EXPECT_NEAR(VarrowGetLocalPoseTransform(Local, 2)->Position[2], 1.0f, 1e-5);
    EXPECT_LE(VarrowGetControlDurationLeft(c), 0.0f);
    // The control is only marked here. The instance still refers to it until
    // VarrowFreeModelInstance runs below.
    VarrowFreeControlOnceUnused(c);
    VarrowFreeLocalPose(Local);
    VarrowFreeModelInstance(i);
}

TEST_F(VarrowFixture, CrossFadeUsesAndFreesBindings)
{
    LoadBoth(file_kind::Little64, float(M_PI / 2));
    varrow_model_instance* i = VarrowInstantiateModel(Model);
    const skeleton* s = VarrowGetSourceSkeleton(i);
    varrow_local_pose* Local = VarrowNewLocalPose(60);
    animation_binding_cache_status Before;
    // Snapshots the binding count so the test can show the cross-fade leaves no extra binding
    // behind.
    GetAnimationBindingCacheStatus(Before);

    // The first control holds the animation at its start, the second at its end.
    varrow_control* a = VarrowPlayControlledAnimation(0, Animation, i);
    // Speed 0 holds control a at local time 0, which is the start of the animation.
    VarrowSetControlSpeed(a, 0);
    // Both controls share one binding, and UsedBy counts the controls using it: 1 now, 2 after b
    // is played.
    animation_binding* Binding = GetFirstBindingForAnimation(Animation);
    ASSERT_NE(Binding, nullptr);
    EXPECT_EQ(Binding->UsedBy, 1);
    // Control b starts at clock -1 with speed 1, so at clock 0 its local time is 1, the end of the
    // animation.
    varrow_control* b = VarrowPlayControlledAnimation(-1.0f, Animation, i);
    VarrowSetControlSpeed(b, 1);
    EXPECT_EQ(Binding->UsedBy, 2);
    // Equal half weights blend 0 and pi/2. The atan2 check below expects the midpoint, pi/4.
    VarrowSetControlWeight(a, 0.5f);
    VarrowSetControlWeight(b, 0.5f);
    VarrowSetModelClock(i, 0);
    VarrowSampleModelAnimations(i, 0, s->BoneCount, Local);
    // Halfway between 0 and 90 degrees.
    float m[16];
    VarrowBuildCompositeTransform4x4(VarrowGetLocalPoseTransform(Local, 1), m);
    EXPECT_NEAR(std::atan2(m[1], m[0]), float(M_PI / 4), 1e-5);

    // The caller's cross-fade: ease the old control out and the new one in.
    VarrowSetControlWeight(a, 1);
    VarrowSetControlWeight(b, 1);
    // The test expects both 0.5-long eases to have finished by clock 0.6, giving a an effective
    // weight of 0 and b a weight of 1.
    VarrowSetControlEaseOut(a, 1);
    VarrowEaseControlOut(a, 0.5f);
    VarrowSetControlEaseIn(b, 1);
    VarrowEaseControlIn(b, 0.5f, 0);
    VarrowSetModelClock(i, 0.6f);
    EXPECT_EQ(VarrowGetControlEffectiveWeight(a), 0.0f);
    EXPECT_EQ(VarrowGetControlEffectiveWeight(b), 1.0f);
    VarrowSetControlActive(a, 0);
    VarrowFreeControlOnceUnused(a);
    VarrowFreeControlOnceUnused(b);
    // Freeing once unused keeps both controls attached, so UsedBy is unchanged. Freeing the
    // instance releases them and the binding, which is why the lookup then returns null.
    EXPECT_EQ(Binding->UsedBy, 2);
    VarrowFreeModelInstance(i);
    EXPECT_EQ(GetFirstBindingForAnimation(Animation), nullptr);
    animation_binding_cache_status After;
    GetAnimationBindingCacheStatus(After);
    EXPECT_EQ(After.CurrentBindingCount, Before.CurrentBindingCount);
    // Neither freed control may remain in the global control list.
    for (varrow_control* c = VarrowGetGlobalControlsBegin(); c != VarrowGetGlobalControlsEnd();
         c = VarrowGetGlobalNextControl(c)) {
        EXPECT_NE(c, a);
        EXPECT_NE(c, b);
    }
    VarrowFreeLocalPose(Local);
}

TEST_F(VarrowFixture, DamagedCurvesPlaySafely)
{
    // Curve fields are damaged in the loaded tree: format bytes, degrees, dimensions, knot and
    // control values, and counts (never beyond the arrays the file holds).
    LoadBoth(file_kind::Little64, 1.0f);
    // The damage is applied to the loaded tree in memory, not to the file on disk.
    varrow_file_info* Info = VarrowGetFileInfo(AnimationFile.get());
    track_group& Group = *Info->Animations[0]->TrackGroups[0];
    std::vector<curve_data_header*> Headers;
    for (int32_t k = 0; k < Group.TransformTrackCount; ++k)
        for (curve2* c : {&Group.TransformTracks[k].PositionCurve, &Group.TransformTracks[k].OrientationCurve,
                          &Group.TransformTracks[k].ScaleShearCurve}) {
            curve_data_header* h = c->CurveData; // by value: records are packed
            Headers.push_back(h);
        }
    // Keep the originals to restore between rounds.
    struct saved {
        curve_data_header* Header;
        std::vector<uint8_t> Record;
        std::vector<float> Knots, Controls;
    };
    std::vector<saved> Saved;
    for (curve_data_header* h : Headers) {
        saved s{h, {}, {}, {}};
        // The record size is chosen by Format: 1 is the keyed record with knot and control arrays,
        // 4 is the constant record, and anything else uses the identity record's size.
        size_t Size = h->Format == 1
                          ? sizeof(curve_data_da_k32f_c32f)
                          : (h->Format == 4 ? sizeof(curve_data_d3_constant32f) : sizeof(curve_data_da_identity));
        s.Record.assign(reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h) + Size);
        if (h->Format == 1) {
            auto* r = reinterpret_cast<curve_data_da_k32f_c32f*>(h);
            // Knot and control values live in the arrays the record points to, not in the record's
            // own bytes. They are therefore saved separately from Record.
            s.Knots.assign(r->Knots, r->Knots + r->KnotCount);
            s.Controls.assign(r->Controls, r->Controls + r->ControlCount);
        }
        Saved.push_back(std::move(s));
    }
    uint32_t Seed = 12345;
    // A fixed-seed linear congruential generator makes every round reproducible. Shifting right by
    // 8 drops the weakest low bits.
    auto Next = [&Seed] {
        Seed = Seed * 1664525u + 1013904223u;
        return Seed >> 8;
    };
    const float Odd[] = {NAN, INFINITY, -INFINITY, -1.0f, 1e30f, 0.0f, 0.5f, -0.0f};
    varrow_local_pose* Local = VarrowNewLocalPose(60);
    varrow_world_pose* World = VarrowNewWorldPose(60);
    for (int Round = 0; Round < 500; ++Round) {
        for (saved& s : Saved) {
            // Every round starts from the saved originals, so damage never builds up across
            // rounds. Copying back the record also restores its counts and array pointers.
            std::memcpy(s.Header, s.Record.data(), s.Record.size());
            // Format has just been restored, so this test picks exactly the records whose knots
            // were saved.
            if (s.Header->Format == 1) {
                auto* r = reinterpret_cast<curve_data_da_k32f_c32f*>(s.Header);
                std::copy(s.Knots.begin(), s.Knots.end(), r->Knots);
                std::copy(s.Controls.begin(), s.Controls.end(), r->Controls);
            }
        }
        // Applies between one and three damages per round, each to a randomly chosen curve.
        for (int k = 1 + int(Next() % 3); k > 0; --k) {
            saved& s = Saved[Next() % Saved.size()];
            curve_data_header* h = s.Header;
            switch (Next() % 5) {
            case 0:
                h->Format = uint8_t(Next());
                break;
            case 1:
                h->Degree = uint8_t(Next() % 8);
                break;
            case 2:
                // Overwrites the second 16-bit word of the record with a value from 0 to 11. This
                // only happens when the record is at least four bytes long.
                if (s.Record.size() >= 4) reinterpret_cast<int16_t*>(h)[1] = int16_t(Next() % 12);
                break;
            case 3:
                // Knots is non-empty only for records saved as format 1, so the cast matches the
                // memory layout even if case 0 has changed Format in this round.
                if (!s.Knots.empty()) {
                    auto* r = reinterpret_cast<curve_data_da_k32f_c32f*>(h);
                    (Next() % 2 ? r->Knots[Next() % s.Knots.size()] : r->Controls[Next() % s.Controls.size()]) =
                        Odd[Next() % 8];
                }
                break;
            default:
                if (!s.Knots.empty()) {
                    auto* r = reinterpret_cast<curve_data_da_k32f_c32f*>(h);
                    (Next() % 2 ? r->KnotCount : r->ControlCount) = int32_t(Next() % (s.Knots.size() + 1));
                }
                break;
            }
        }
        varrow_model_instance* i = VarrowInstantiateModel(Model);
        varrow_control* c = VarrowPlayControlledAnimation(0, Animation, i);
        ASSERT_NE(c, nullptr);
        // Alternates between loop counts 0 and 1 on successive rounds.
        VarrowSetControlLoopCount(c, Round % 2);
        VarrowFreeControlOnceUnused(c);
        // Samples at the start, inside the animation, and past its end.
        for (float t : {0.0f, 0.3f, 1.0f, 2.5f}) {
            VarrowSetModelClock(i, t);
            // The results aren't checked. A round passes if sampling and building the pose return
            // normally.
            VarrowSampleModelAnimations(i, 0, 3, Local);
            VarrowBuildWorldPose(Model->Skeleton, 0, 3, Local, nullptr, World);
        }
        VarrowFreeModelInstance(i);
    }
    VarrowFreeLocalPose(Local);
    VarrowFreeWorldPose(World);
}
