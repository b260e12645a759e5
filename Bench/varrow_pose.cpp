// Per-frame cost of a 60-bone skeleton: sampling the controls, the world pose and composites.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Varrow/Varrow.h"
#include "VarrowWriter/VarrowWriter.h"

using namespace varrow;

namespace {

constexpr int BoneCount = 60;
constexpr int KnotCount = 31;

// Owns the records of an in-memory tree.
struct arena {
    std::deque<std::vector<uint8_t>> Blocks;
    std::deque<std::string> Strings;
    template <typename T>
    T* New(size_t Count = 1) {
        Blocks.emplace_back(sizeof(T) * Count, 0);
        return reinterpret_cast<T*>(Blocks.back().data());
    }
    char* Text(const std::string& s) {
        Strings.push_back(s);
        return &Strings.back()[0];
    }
};

curve2 Keyed(arena& A, int Degree, int Dimension, float Phase) {
    auto* c = A.New<curve_data_da_k32f_c32f>();
    c->CurveDataHeader.Format = 1;
    c->CurveDataHeader.Degree = uint8_t(Degree);
    c->KnotCount = KnotCount;
    c->Knots = A.New<float>(KnotCount);
    c->ControlCount = KnotCount * Dimension;
    c->Controls = A.New<float>(size_t(KnotCount * Dimension));
    for (int k = 0; k < KnotCount; ++k) {
        c->Knots[k] = float(k) / float(KnotCount - 1);
        float a = 0.3f * std::sin(6.2831853f * c->Knots[k] + Phase);
        float* v = c->Controls + k * Dimension;
        if (Dimension == 4) {
            v[0] = 0.1f * std::sin(a);
            v[1] = 0.2f * std::cos(a);
            v[2] = std::sin(a);
            v[3] = std::cos(a);
            float L = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
            for (int j = 0; j < 4; ++j) v[j] /= L;
        } else {
            v[0] = 1.0f + a;
            v[1] = 0.5f * a;
            v[2] = 0;
        }
    }
    return curve2{CurveDataDaK32fC32fType, &c->CurveDataHeader};
}

curve2 Identity(arena& A, int Dimension) {
    auto* c = A.New<curve_data_da_identity>();
    c->CurveDataHeader.Format = 2;
    c->Dimension = int16_t(Dimension);
    return curve2{CurveDataDaIdentityType, &c->CurveDataHeader};
}

file_info* MakeModel(arena& A) {
    auto* s = A.New<skeleton>();
    s->Name = A.Text("Skeleton");
    s->BoneCount = BoneCount;
    s->Bones = A.New<bone>(BoneCount);
    for (int b = 0; b < BoneCount; ++b) {
        bone& Bone = s->Bones[b];
        Bone.Name = A.Text("bone" + std::to_string(b));
        Bone.ParentIndex = b == 0 ? -1 : (b - 1) / 2;
        const float p[3] = {1, 0, 0}, q[4] = {0, 0, 0.0998f, 0.995f}, ss[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        SetTransformWithIdentityCheck(Bone.Transform, p, q, ss);
        for (int i = 0; i < 4; ++i) Bone.InverseWorldTransform[i][i] = 1;
    }
    auto* m = A.New<model>();
    m->Name = A.Text("Creature");
    m->Skeleton = s;
    MakeIdentity(m->InitialPlacement);
    auto* Root = A.New<file_info>();
    Root->ModelCount = 1;
    Root->Models = A.New<model*>();
    Root->Models[0] = m;
    Root->SkeletonCount = 1;
    Root->Skeletons = A.New<skeleton*>();
    Root->Skeletons[0] = s;
    return Root;
}

file_info* MakeAnimation(arena& A, const char* Name, float Phase) {
    auto* g = A.New<track_group>();
    g->Name = A.Text("Creature");
    MakeIdentity(g->InitialPlacement);
    g->TransformTrackCount = BoneCount;
    g->TransformTracks = A.New<transform_track>(BoneCount);
    for (int b = 0; b < BoneCount; ++b) {
        transform_track& t = g->TransformTracks[b];
        t.Name = A.Text("bone" + std::to_string(b));
        t.OrientationCurve = Keyed(A, 3, 4, Phase + 0.1f * float(b));
        t.PositionCurve = Keyed(A, 2, 3, Phase - 0.1f * float(b));
        t.ScaleShearCurve = Identity(A, 9);
    }
    auto* a = A.New<animation>();
    a->Name = A.Text(Name);
    a->Duration = 1;
    a->TimeStep = 1.0f / 30;
    a->Oversampling = 1;
    a->TrackGroupCount = 1;
    a->TrackGroups = A.New<track_group*>();
    a->TrackGroups[0] = g;
    auto* Root = A.New<file_info>();
    Root->AnimationCount = 1;
    Root->Animations = A.New<animation*>();
    Root->Animations[0] = a;
    return Root;
}

varrow_file* WriteAndRead(const file_info* Root, const std::string& Name) {
    std::string Path = "/tmp/varrow_pose_" + std::to_string(getpid()) + "_" + Name;
    varrow_writer::writer_options Options;
    if (!varrow_writer::WriteTreeToFile(FileInfoType, Root, Options, Path)) return nullptr;
    varrow_file* f = VarrowReadEntireFile(Path.c_str());
    std::remove(Path.c_str());
    return f;
}

struct scene {
    varrow_file* ModelFile = nullptr;
    varrow_file* Walk = nullptr;
    varrow_file* Run = nullptr;
    scene() {
        arena A;
        ModelFile = WriteAndRead(MakeModel(A), "model.vr2");
        Walk = WriteAndRead(MakeAnimation(A, "Walk", 0.0f), "walk.vr2");
        Run = WriteAndRead(MakeAnimation(A, "Run", 1.0f), "run.vr2");
    }
    ~scene() {
        VarrowFreeFile(ModelFile);
        VarrowFreeFile(Walk);
        VarrowFreeFile(Run);
    }
};

struct animated_instance {
    varrow_model_instance* Instance;
    varrow_local_pose* Local = VarrowNewLocalPose(BoneCount);
    varrow_world_pose* World = VarrowNewWorldPose(BoneCount);
    animated_instance(const scene& s, int Controls) {
        const varrow_model* m = VarrowGetFileInfo(s.ModelFile)->Models[0];
        Instance = VarrowInstantiateModel(m);
        varrow_file* Files[2] = {s.Walk, s.Run};
        for (int k = 0; k < Controls; ++k) {
            varrow_control* c = VarrowPlayControlledAnimation(0, VarrowGetFileInfo(Files[k])->Animations[0], Instance);
            VarrowSetControlLoopCount(c, 0);
            VarrowSetControlWeight(c, k == 0 ? 0.6f : 0.4f);
            VarrowFreeControlOnceUnused(c);
        }
    }
    ~animated_instance() {
        VarrowFreeModelInstance(Instance);
        VarrowFreeLocalPose(Local);
        VarrowFreeWorldPose(World);
    }
    void Frame(float t, const float* Offset) {
        VarrowSetModelClock(Instance, t);
        const varrow_skeleton* s = VarrowGetSourceSkeleton(Instance);
        VarrowSampleModelAnimations(Instance, 0, s->BoneCount, Local);
        VarrowBuildWorldPose(s, 0, s->BoneCount, Local, Offset, World);
        benchmark::DoNotOptimize(VarrowGetWorldPoseComposite4x4(World, BoneCount - 1)[12]);
    }
};

// Range(0): controls per instance; Range(1): instances.
void BM_PoseFrame(benchmark::State& State) {
    scene s;
    if (!s.ModelFile || !s.Walk || !s.Run) {
        State.SkipWithError("fixture files did not load");
        return;
    }
    std::vector<std::unique_ptr<animated_instance>> Instances;
    for (int i = 0; i < State.range(1); ++i)
        Instances.push_back(std::make_unique<animated_instance>(s, int(State.range(0))));
    alignas(16) float Offset[16];
    transform Placement;
    MakeIdentity(Placement);
    BuildCompositeTransform4x4(Placement, Offset);
    float t = 0;
    for (auto _ : State) {
        t += 1.0f / 60;
        for (auto& i : Instances) i->Frame(t, Offset);
    }
    State.SetItemsProcessed(State.iterations() * BoneCount * State.range(1));  // bones per second
    State.counters["bones"] = double(BoneCount * State.range(1));
}

}  // namespace

BENCHMARK(BM_PoseFrame)->ArgNames({"controls", "instances"})->Args({1, 1})->Args({2, 1})->Args({1, 10})->Args({2, 10});
