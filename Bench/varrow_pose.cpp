// Per-frame cost of a 60-bone skeleton: sampling the controls, the world pose and composites.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// Key values of one curve: knots k/(KnotCount-1), unit quaternions or positions.
void MakeKeys(int Dimension, float Phase, float* Knots, float* Controls) {
    for (int k = 0; k < KnotCount; ++k) {
        Knots[k] = float(k) / float(KnotCount - 1);
        float a = 0.3f * std::sin(6.2831853f * Knots[k] + Phase);
        float* v = Controls + k * Dimension;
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
}

curve2 Keyed(arena& A, int Degree, int Dimension, float Phase) {
    auto* c = A.New<curve_data_da_k32f_c32f>();
    c->CurveDataHeader.Format = 1;
    c->CurveDataHeader.Degree = uint8_t(Degree);
    c->KnotCount = KnotCount;
    c->Knots = A.New<float>(KnotCount);
    c->ControlCount = KnotCount * Dimension;
    c->Controls = A.New<float>(size_t(KnotCount * Dimension));
    MakeKeys(Dimension, Phase, c->Knots, c->Controls);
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

// Phases of bone b's curves: orientation Phase + 0.1 b, position Phase - 0.1 b.
file_info* MakeAnimation(arena& A, const char* Name, float Phase, int OrientationDegree, int PositionDegree) {
    auto* g = A.New<track_group>();
    g->Name = A.Text("Creature");
    MakeIdentity(g->InitialPlacement);
    g->TransformTrackCount = BoneCount;
    g->TransformTracks = A.New<transform_track>(BoneCount);
    for (int b = 0; b < BoneCount; ++b) {
        transform_track& t = g->TransformTracks[b];
        t.Name = A.Text("bone" + std::to_string(b));
        t.OrientationCurve = Keyed(A, OrientationDegree, 4, Phase + 0.1f * float(b));
        t.PositionCurve = Keyed(A, PositionDegree, 3, Phase - 0.1f * float(b));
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
    explicit scene(int OrientationDegree = 3, int PositionDegree = 2) {
        arena A;
        ModelFile = WriteAndRead(MakeModel(A), "model.vr2");
        Walk = WriteAndRead(MakeAnimation(A, "Walk", 0.0f, OrientationDegree, PositionDegree), "walk.vr2");
        Run = WriteAndRead(MakeAnimation(A, "Run", 1.0f, OrientationDegree, PositionDegree), "run.vr2");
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
    varrow_world_pose* World;
    animated_instance(const scene& s, int Controls, float FirstWeight = 0.6f, bool Composites = true)
        : World(Composites ? VarrowNewWorldPose(BoneCount) : VarrowNewWorldPoseNoComposite(BoneCount)) {
        const varrow_model* m = VarrowGetFileInfo(s.ModelFile)->Models[0];
        Instance = VarrowInstantiateModel(m);
        varrow_file* Files[2] = {s.Walk, s.Run};
        for (int k = 0; k < Controls; ++k) {
            varrow_control* c = VarrowPlayControlledAnimation(0, VarrowGetFileInfo(Files[k])->Animations[0], Instance);
            VarrowSetControlLoopCount(c, 0);
            VarrowSetControlWeight(c, k == 0 ? FirstWeight : 1.0f - FirstWeight);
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
    // World matrices only.
    void WorldFrame(float t, const float* Offset) {
        VarrowSetModelClock(Instance, t);
        const varrow_skeleton* s = VarrowGetSourceSkeleton(Instance);
        VarrowSampleModelAnimations(Instance, 0, s->BoneCount, Local);
        VarrowBuildWorldPoseNoComposite(s, 0, s->BoneCount, Local, Offset, World);
        benchmark::DoNotOptimize(VarrowGetWorldPose4x4(World, BoneCount - 1)[12]);
    }
};

// The same work with no runtime around it: two clips of linear keys per bone (position lerp,
// quaternion nlerp), blended 0.5/0.5 with the shorter-arc sign, renormalised, composed into a
// matrix and multiplied onto the parent's world matrix.
struct reference_loop {
    struct clip {
        float Knots[2][KnotCount];
        float Orientation[KnotCount * 4];
        float Position[KnotCount * 3];
        int Cursor = 0;
    };
    std::vector<clip> Clips[2];
    std::vector<int> Parents;
    std::vector<float> World;
    reference_loop() : Parents(BoneCount), World(16 * size_t(BoneCount)) {
        const float Phases[2] = {0.0f, 1.0f};
        for (int c = 0; c < 2; ++c) {
            Clips[c].resize(BoneCount);
            for (int b = 0; b < BoneCount; ++b) {
                MakeKeys(4, Phases[c] + 0.1f * float(b), Clips[c][b].Knots[0], Clips[c][b].Orientation);
                MakeKeys(3, Phases[c] - 0.1f * float(b), Clips[c][b].Knots[1], Clips[c][b].Position);
            }
        }
        for (int b = 0; b < BoneCount; ++b) Parents[b] = b == 0 ? -1 : (b - 1) / 2;
    }
    static int Segment(const float* Knots, int& Cursor, float t) {
        if (t < Knots[Cursor]) Cursor = 0;
        while (Cursor + 2 < KnotCount && Knots[Cursor + 1] <= t) ++Cursor;
        return Cursor;
    }
    void Frame(float Clock, const float* Offset) {
        const float t = Clock - std::floor(Clock);
        for (int b = 0; b < BoneCount; ++b) {
            float P[3] = {0, 0, 0}, Q[4] = {0, 0, 0, 0};
            for (int c = 0; c < 2; ++c) {
                clip& k = Clips[c][b];
                const int i = Segment(k.Knots[0], k.Cursor, t);
                const float u = (t - k.Knots[0][i]) / (k.Knots[0][i + 1] - k.Knots[0][i]);
                const float* q0 = k.Orientation + 4 * i;
                const float* p0 = k.Position + 3 * i;
                float q[4];
                for (int j = 0; j < 4; ++j) q[j] = q0[j] + u * (q0[4 + j] - q0[j]);
                const float Inv = 1.0f / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
                const float Sign = (q[0] * Q[0] + q[1] * Q[1] + q[2] * Q[2] + q[3] * Q[3]) < 0 ? -0.5f : 0.5f;
                for (int j = 0; j < 4; ++j) Q[j] += Sign * Inv * q[j];
                for (int j = 0; j < 3; ++j) P[j] += 0.5f * (p0[j] + u * (p0[3 + j] - p0[j]));
            }
            const float Inv = 1.0f / std::sqrt(Q[0] * Q[0] + Q[1] * Q[1] + Q[2] * Q[2] + Q[3] * Q[3]);
            const float x = Q[0] * Inv, y = Q[1] * Inv, z = Q[2] * Inv, w = Q[3] * Inv;
            const float L[16] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),     0,
                                 2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),     0,
                                 2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y), 0,
                                 P[0],                    P[1],                    P[2],                    1};
            const float* A = Parents[b] < 0 ? Offset : &World[16 * size_t(Parents[b])];
            float* R = &World[16 * size_t(b)];
            for (int r = 0; r < 4; ++r)
                for (int j = 0; j < 3; ++j)
                    R[4 * r + j] = L[4 * r] * A[j] + L[4 * r + 1] * A[4 + j] + L[4 * r + 2] * A[8 + j] +
                                   (r == 3 ? A[12 + j] : 0.0f);
            R[3] = R[7] = R[11] = 0;
            R[15] = 1;
        }
        benchmark::DoNotOptimize(World[16 * (BoneCount - 1) + 12]);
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

// Like for like with the reference loop: linear keys, two controls weighted 0.5/0.5, world
// matrices only. Each iteration times one runtime frame and one reference frame on the same
// clock; the counters give ns per bone for both and their ratio.
void BM_PoseLinearBlendVsReference(benchmark::State& State) {
    scene s(1, 1);
    if (!s.ModelFile || !s.Walk || !s.Run) {
        State.SkipWithError("fixture files did not load");
        return;
    }
    animated_instance Instance(s, 2, 0.5f, false);
    reference_loop Reference;
    alignas(16) float Offset[16];
    transform Placement;
    MakeIdentity(Placement);
    BuildCompositeTransform4x4(Placement, Offset);
    using clock = std::chrono::steady_clock;
    clock::duration Runtime{}, Plain{};
    float t = 0;
    for (auto _ : State) {
        t += 1.0f / 60;
        const clock::time_point a = clock::now();
        Instance.WorldFrame(t, Offset);
        const clock::time_point b = clock::now();
        Reference.Frame(t, Offset);
        Runtime += b - a;
        Plain += clock::now() - b;
    }
    const double Bones = double(State.iterations()) * BoneCount;
    const double RuntimeNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Runtime).count());
    const double PlainNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Plain).count());
    State.counters["ns_per_bone"] = RuntimeNs / Bones;
    State.counters["reference_ns_per_bone"] = PlainNs / Bones;
    State.counters["ratio"] = PlainNs > 0 ? RuntimeNs / PlainNs : 0;
    // Both must land on the same world matrices.
    float Worst = 0;
    for (int b = 0; b < BoneCount; ++b)
        for (int j = 0; j < 16; ++j)
            Worst = std::max(Worst, std::fabs(VarrowGetWorldPose4x4(Instance.World, b)[j] - Reference.World[16 * b + j]));
    State.counters["max_difference"] = Worst;
}

// The reference loop alone.
void BM_PoseReferenceLoop(benchmark::State& State) {
    reference_loop Reference;
    alignas(16) float Offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float t = 0;
    for (auto _ : State) {
        t += 1.0f / 60;
        Reference.Frame(t, Offset);
    }
    State.SetItemsProcessed(State.iterations() * BoneCount);
}

}  // namespace

BENCHMARK(BM_PoseLinearBlendVsReference);
BENCHMARK(BM_PoseReferenceLoop);
BENCHMARK(BM_PoseFrame)->ArgNames({"controls", "instances"})->Args({1, 1})->Args({2, 1})->Args({1, 10})->Args({2, 10});
