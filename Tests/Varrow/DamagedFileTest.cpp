// Byte-damaged model and animation files that still load are used the way the game uses them:
// models instanced and drawn from, animations found for a model and played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Varrow/Varrow.h"
#include "VarrowAnimBinding.h"
#include "VarrowWriter/VarrowFixtures.h"

using namespace varrow;
using namespace varrow_writer;

namespace {

// Writes one fixture of the given kind. A writer failure is reported with its error text, and the
// bytes, possibly empty, are still returned.
std::vector<uint8_t> Fixture(fixture_kind F, file_kind Kind)
{
    std::vector<uint8_t> Bytes;
    std::string Error;
    EXPECT_TRUE(WriteFixture(F, Kind, Bytes, nullptr, &Error)) << Error;
    return Bytes;
}

// The byte count is narrowed to int32_t for the reader.
varrow_file* Load(const std::vector<uint8_t>& Bytes)
{
    return VarrowReadEntireFileFromMemory(int32_t(Bytes.size()), Bytes.data());
}

// Everything the game does with a model and the animations of a file.
void UseModelsAndAnimations(const file_info* Models, const file_info* Animations)
{
    // Both poses have room for 64 bones; the bone count used below is capped at 64 to stay within
    // them.
    varrow_local_pose* Local = VarrowNewLocalPose(64);
    varrow_world_pose* World = VarrowNewWorldPose(64);
    // Models or Animations may be null, and each null model, mesh or animation is skipped, since
    // damaged files can load with holes.
    for (int32_t m = 0; Models && m < Models->ModelCount; ++m) {
        const model* Model = Models->Models[m];
        if (!Model) continue;
        for (int32_t b = 0; b < Model->MeshBindingCount; ++b) {
            const mesh* Mesh = Model->MeshBindings[b].Mesh;
            if (!Mesh) continue;
            // A negative count from a damaged mesh is raised to 0 before it becomes a size_t.
            std::vector<pwnt3432_vertex> Vertices(size_t(std::max(0, VarrowGetMeshVertexCount(Mesh))));
            VarrowCopyMeshVertices(Mesh, VarrowPWNT3432VertexType, Vertices.data());
            std::vector<uint16_t> Indices(size_t(std::max(0, VarrowGetMeshIndexCount(Mesh))));
            VarrowCopyMeshIndices(Mesh, 2, Indices.data());
            // The binding is created and freed at once; only building it is exercised.
            if (varrow_mesh_binding* Binding = VarrowNewMeshBinding(Mesh, Model->Skeleton, Model->Skeleton))
                VarrowFreeMeshBinding(Binding);
        }
        varrow_model_instance* Instance = VarrowInstantiateModel(Model);
        if (!Instance) continue;
        int32_t Head = -1;
        VarrowFindBoneByName(Model->Skeleton, "Head", &Head);
        for (int32_t a = 0; Animations && a < Animations->AnimationCount; ++a) {
            const animation* Animation = Animations->Animations[a];
            int32_t Group = -1;
            // An animation is played only when it has a track group for this model's name.
            if (!Animation || !Model->Name || !FindTrackGroupForModel(*Animation, Model->Name, Group)) continue;
            if (varrow_control* Control = VarrowPlayControlledAnimation(0, Animation, Instance))
                VarrowFreeControlOnceUnused(Control);
        }
        const int32_t Bones = Model->Skeleton ? std::min(Model->Skeleton->BoneCount, 64) : 0;
        // Samples at three clock times and builds the world pose from each local pose.
        for (float t : {0.0f, 0.4f, 1.5f}) {
            VarrowSetModelClock(Instance, t);
            VarrowSampleModelAnimations(Instance, 0, Bones, Local);
            VarrowBuildWorldPose(Model->Skeleton, 0, Bones, Local, nullptr, World);
        }
        VarrowFreeModelInstance(Instance);
    }
    VarrowFreeLocalPose(Local);
    VarrowFreeWorldPose(World);
}

// The damage sample is fixed; VARROW_DAMAGE_SEED picks another one for local runs.
uint32_t DamageSeed(uint32_t Fixed)
{
    const char* Text = std::getenv("VARROW_DAMAGE_SEED");
    // Without the variable, the fixed seed keeps runs repeatable; with it, the parsed number is
    // multiplied and mixed in.
    return Text ? Fixed ^ (uint32_t(std::strtoul(Text, nullptr, 10)) * 2654435761u) : Fixed;
}

class DamagedFiles : public ::testing::TestWithParam<file_kind> {};

} // namespace

// Every sampled byte of each file flipped, set to 0xFF and to 0x00 in turn; the damaged file is
// used together with the clean file of the other kind.
TEST_P(DamagedFiles, LoadedFilesPlaySafely)
{
    const file_kind Kind = GetParam();
    const std::vector<uint8_t> CleanModel = Fixture(fixture_kind::Model, Kind);
    const std::vector<uint8_t> CleanAnimation = Fixture(fixture_kind::Animation, Kind);
    varrow_file* ModelFile = Load(CleanModel);
    varrow_file* AnimationFile = Load(CleanAnimation);
    ASSERT_TRUE(ModelFile && AnimationFile);
    const file_info* Models = VarrowGetFileInfo(ModelFile);
    const file_info* Animations = VarrowGetFileInfo(AnimationFile);
    ASSERT_TRUE(Models && Animations);
    UseModelsAndAnimations(Models, Animations);

    // Adding the kind gives each file kind its own sample.
    uint32_t Seed = DamageSeed(0xA11CE000u + uint32_t(Kind));
    // A linear congruential step; Seed changes on every call.
    auto Next = [&Seed] { return Seed = Seed * 1664525u + 1013904223u; };
    int Played = 0;
    for (const std::vector<uint8_t>* Clean : {&CleanModel, &CleanAnimation}) {
        // VARROW_DAMAGE_EVERY_BYTE takes every position (local runs).
        const size_t Step = std::getenv("VARROW_DAMAGE_EVERY_BYTE") ? 1 : std::max<size_t>(1, Clean->size() / 150);
        for (size_t Base = 0; Base < Clean->size(); Base += Step) {
            // Draws one position within each stride, shifting away the generator's low bits before
            // the modulo.
            const size_t At = Base + (Next() >> 8) % Step;
            // In the last stride the random offset can run past the end.
            if (At >= Clean->size()) break;
            // Inverted, all ones and all zeros. When the clean byte already equals one of these,
            // that load repeats the clean file.
            for (uint8_t V : {uint8_t(~(*Clean)[At]), uint8_t(0xFF), uint8_t(0x00)}) {
                // A fresh copy each time, so only one byte differs from the clean file.
                std::vector<uint8_t> Bytes = *Clean;
                Bytes[At] = V;
                varrow_file* File = Load(Bytes);
                const file_info* Info = File ? VarrowGetFileInfo(File) : nullptr;
                if (Info) {
                    SCOPED_TRACE("byte " + std::to_string(At) + " = " + std::to_string(V));
                    // A damaged model file plays with the clean animations, and a damaged
                    // animation file with the clean models.
                    if (Clean == &CleanModel)
                        UseModelsAndAnimations(Info, Animations);
                    else
                        UseModelsAndAnimations(Models, Info);
                    ++Played;
                }
                VarrowFreeFile(File);
            }
        }
    }
    // At least one damaged file must load, or nothing was exercised.
    EXPECT_GT(Played, 0);
    VarrowFreeFile(ModelFile);
    VarrowFreeFile(AnimationFile);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DamagedFiles, ::testing::ValuesIn(AllFileKinds),
                         [](const ::testing::TestParamInfo<file_kind>& Info) { return FileKindName(Info.param); });
