// Per-frame cost of a 60-bone skeleton: sampling the controls, the world pose and composites.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <xmmintrin.h>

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

// Bone 59 is the last, whose matrices the benchmarks read to keep the work observable.
constexpr int BoneCount = 60;
// 31 knots at k/30 give keys 1/30 apart, which matches the TimeStep of 1/30 and the Duration of 1
// set on each animation.
constexpr int KnotCount = 31;

// Owns the records of an in-memory tree.
struct arena {
    // A deque keeps earlier elements in place when new ones are added, so pointers into earlier
    // blocks and strings stay valid for the arena's lifetime.
    std::deque<std::vector<uint8_t>> Blocks;
    std::deque<std::string> Strings;
    template <typename T>
    T* New(size_t Count = 1) {
        // Storage is zero-filled bytes and no constructor runs, so every T is used as a plain
        // record that starts as all zeros.
        Blocks.emplace_back(sizeof(T) * Count, 0);
        return reinterpret_cast<T*>(Blocks.back().data());
    }
    char* Text(const std::string& s) {
        Strings.push_back(s);
        // The returned pointer refers to the arena's own copy and lives as long as the arena.
        return &Strings.back()[0];
    }
};

// Key values of one curve: knots k/(KnotCount-1), unit quaternions or positions.
void MakeKeys(int Dimension, float Phase, float* Knots, float* Controls) {
    for (int k = 0; k < KnotCount; ++k) {
        // For example, k = 15 gives 0.5.
        Knots[k] = float(k) / float(KnotCount - 1);
        // The angle a stays within ±0.3 and repeats once over the unit time span, shifted by
        // Phase.
        float a = 0.3f * std::sin(6.2831853f * Knots[k] + Phase);
        float* v = Controls + k * Dimension;
        if (Dimension == 4) {
            v[0] = 0.1f * std::sin(a);
            v[1] = 0.2f * std::cos(a);
            v[2] = std::sin(a);
            v[3] = std::cos(a);
            // Dividing by the length makes each key a unit quaternion; before it, the length is
            // sqrt(0.01 sin² a + 0.04 cos² a + 1).
            float L = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
            for (int j = 0; j < 4; ++j) v[j] /= L;
        } else {
            // Positions trace x = 1 + a and y = 0.5 a, with z fixed at 0.
            v[0] = 1.0f + a;
            v[1] = 0.5f * a;
            v[2] = 0;
        }
    }
}

// Builds a format 1 curve record with the given degree. ControlCount counts floats, not keys: an
// orientation curve has 31 times 4, which is 124. The returned curve2 pairs the type with the
// record's header.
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

// A format 2 identity curve that records only its dimension; it is used with dimension 9 for scale
// and shear.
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
        // Parents form a binary heap: bones 1 and 2 hang from 0, bones 3 and 4 from 1, and bone 59
        // from 29. Every parent index is below its child's, so walking bones in order meets each
        // parent first.
        Bone.ParentIndex = b == 0 ? -1 : (b - 1) / 2;
        // Every bone's local transform has a unit x offset, the same small rotation about z and an
        // identity scale and shear.
        const float p[3] = {1, 0, 0}, q[4] = {0, 0, 0.0998f, 0.995f}, ss[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        SetTransformWithIdentityCheck(Bone.Transform, p, q, ss);
        // Only the diagonal is set; the other entries stay zero from the arena's zeroed storage.
        for (int i = 0; i < 4; ++i) Bone.InverseWorldTransform[i][i] = 1;
    }
    auto* m = A.New<model>();
    m->Name = A.Text("Creature");
    m->Skeleton = s;
    MakeIdentity(m->InitialPlacement);
    auto* Root = A.New<file_info>();
    Root->ModelCount = 1;
    // One-element pointer arrays, because the file holds one model and one skeleton.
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
        // Scale and shear are identity for every track, so only orientation and position vary.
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

// Writes the tree to a temporary file named after the process id and Name, reads the file back and
// removes it. Returns nullptr if the write fails; the read's result is returned as it is, and the
// benchmarks check for null. The caller releases the result with VarrowFreeFile.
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
    // The arena only has to live until the trees are written, because the benchmarks use the files
    // read back. The defaults give cubic orientations and quadratic positions; the linear
    // comparison passes 1 and 1.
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
    // Members are initialised in declaration order: Local here, World in the initialiser list, and
    // Instance in the constructor body.
    varrow_local_pose* Local = VarrowNewLocalPose(BoneCount);
    varrow_world_pose* World;
    // Control k plays Walk for k = 0 and Run for k = 1, weighted FirstWeight and 1 − FirstWeight;
    // the default gives 0.6 and 0.4. Composites chooses whether World also holds composite
    // matrices.
    animated_instance(const scene& s, int Controls, float FirstWeight = 0.6f, bool Composites = true)
        : World(Composites ? VarrowNewWorldPose(BoneCount) : VarrowNewWorldPoseNoComposite(BoneCount)) {
        const varrow_model* m = VarrowGetFileInfo(s.ModelFile)->Models[0];
        Instance = VarrowInstantiateModel(m);
        varrow_file* Files[2] = {s.Walk, s.Run};
        for (int k = 0; k < Controls; ++k) {
            varrow_control* c = VarrowPlayControlledAnimation(0, VarrowGetFileInfo(Files[k])->Animations[0], Instance);
            VarrowSetControlLoopCount(c, 0);
            VarrowSetControlWeight(c, k == 0 ? FirstWeight : 1.0f - FirstWeight);
            // c is not kept, so the instance has no handle to its controls after construction.
            VarrowFreeControlOnceUnused(c);
        }
    }
    ~animated_instance() {
        VarrowFreeModelInstance(Instance);
        VarrowFreeLocalPose(Local);
        VarrowFreeWorldPose(World);
    }
    // Sets the clock, samples every bone into Local, then builds world and composite matrices with
    // Offset as the root placement. Reading one element of the last bone's composite keeps the
    // work observable.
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

// The same work with no runtime around it, in the structure the fastest runtimes use: tracks four
// at a time, structure of arrays, no branch per track.  Two clips of linear keys per bone (position
// lerp, quaternion nlerp), blended 0.5/0.5 with the shorter-arc sign, renormalised, turned into
// local matrices and multiplied onto the parents' world matrices.
//
// Each clip channel keeps, for every track, the two keys around the clock in a cache laid out four
// tracks wide.  Its keys are stored in the order the cache needs them: the first two of every track,
// then each later key ordered by the time of the key before it in its track.  Moving the clock
// forward copies only the keys just passed into their lanes; everything after that is four lanes
// per instruction until the local matrices are transposed into rows for the walk down the bones.
struct reference_loop {
    // Bones are handled in groups of four, rounded up: 60 bones give 15 full groups.
    static constexpr int Groups = (BoneCount + 3) / 4;

    // Aligned to 16 bytes for _mm_load_ps. Values are indexed by component first, so one component
    // of four tracks loads as one vector.
    struct alignas(16) lanes {
        float T0[4], T1[4];       // left and right key times
        float V0[4][4], V1[4][4]; // [component][lane]
    };

    // One channel of one clip: Width 3 (positions) or 4 (orientations).
    struct channel {
        int Width = 0;
        // Parallel arrays in the order the keys are consumed; After of the first two keys of each
        // track is 0.
        std::vector<float> Time, After, Value; // per key: time, time of the key before it, Width values
        std::vector<int> Track;
        std::vector<lanes> Cache; // one per group
        // Cursor is the next key to take. Because Clock starts at -1, the first Seek does not
        // reset; the while loop instead takes the first 120 keys, since their After of 0 is at
        // most any t ≥ 0.
        size_t Cursor = 0;
        float Clock = -1;

        // Keys of BoneCount tracks, Knots[b] and Values[b] for track b.
        void Build(int ChannelWidth, const std::vector<std::vector<float>>& Knots,
                   const std::vector<std::vector<float>>& Values)
        {
            Width = ChannelWidth;
            struct key {
                float Time, After;
                int Track, Index;
            };
            std::vector<key> Later;
            for (int b = 0; b < BoneCount; ++b)
                for (int k = 0; k < 2; ++k) Push(Knots[b][k], 0, b, &Values[b][size_t(Width * k)]);
            for (int b = 0; b < BoneCount; ++b)
                for (int k = 2; k < int(Knots[b].size()); ++k) Later.push_back({Knots[b][k], Knots[b][k - 1], b, k});
            // The stable sort keeps equal times in track order, and keys of one track stay in time
            // order because their After values rise.
            std::stable_sort(Later.begin(), Later.end(), [](const key& a, const key& b) { return a.After < b.After; });
            for (const key& k : Later) Push(k.Time, k.After, k.Track, &Values[k.Track][size_t(Width * k.Index)]);
            // Every lane starts with times 0 and 1, so Sample never divides by zero before any
            // keys are taken.
            lanes Empty{};
            for (float& t : Empty.T1) t = 1;
            Cache.assign(Groups, Empty);
        }
        void Push(float KeyTime, float KeyAfter, int KeyTrack, const float* KeyValue)
        {
            Time.push_back(KeyTime);
            After.push_back(KeyAfter);
            Track.push_back(KeyTrack);
            Value.insert(Value.end(), KeyValue, KeyValue + Width);
        }
        // The right key moves to the left and key k becomes the new right key in its track's lane.
        // For example, track 13 is group 3, lane 1.
        void Take(size_t k)
        {
            lanes& c = Cache[size_t(Track[k] / 4)];
            const int l = Track[k] % 4;
            c.T0[l] = c.T1[l];
            c.T1[l] = Time[k];
            for (int j = 0; j < Width; ++j) {
                c.V0[j][l] = c.V1[j][l];
                c.V1[j][l] = Value[k * size_t(Width) + size_t(j)];
            }
        }
        void Seek(float t)
        {
            // The reset takes key 0 and then key 1 of each track, leaving T0 at knot 0 and T1 at
            // knot 1.
            if (t < Clock) { // a new loop: the first two keys of every track again
                for (Cursor = 0; Cursor < 2 * size_t(BoneCount); ++Cursor) Take(Cursor);
            }
            Clock = t;
            while (Cursor < Time.size() && After[Cursor] <= t) Take(Cursor++);
        }
        // The four lanes' values at t, Width vectors.
        void Sample(int Group, __m128 t, __m128* Out) const
        {
            const lanes& c = Cache[size_t(Group)];
            const __m128 T0 = _mm_load_ps(c.T0);
            // u is the fraction of the way from the left key to the right key, per lane; the
            // output is a linear blend of the two key values at u.
            const __m128 u = _mm_div_ps(_mm_sub_ps(t, T0), _mm_sub_ps(_mm_load_ps(c.T1), T0));
            for (int j = 0; j < Width; ++j) {
                const __m128 V0 = _mm_load_ps(c.V0[j]);
                Out[j] = _mm_add_ps(V0, _mm_mul_ps(u, _mm_sub_ps(_mm_load_ps(c.V1[j]), V0)));
            }
        }
    };

    struct clip {
        channel Position, Orientation;
    };
    // Two clips with phases 0 and 1, like the Walk and Run files.
    clip Clips[2];
    std::vector<int> Parents;
    std::vector<float> World;
    std::vector<float> Local; // rows of every bone's local matrix

    // Builds the same keys as MakeAnimation and the same parents as MakeModel, so with linear
    // curves both paths compute the same pose.
    reference_loop() : Parents(BoneCount), World(16 * size_t(BoneCount)), Local(16 * size_t(BoneCount))
    {
        const float Phases[2] = {0.0f, 1.0f};
        for (int c = 0; c < 2; ++c) {
            std::vector<std::vector<float>> Knots(BoneCount, std::vector<float>(KnotCount));
            std::vector<std::vector<float>> Orientations(BoneCount, std::vector<float>(4 * KnotCount));
            std::vector<std::vector<float>> Positions(BoneCount, std::vector<float>(3 * KnotCount));
            for (int b = 0; b < BoneCount; ++b) {
                MakeKeys(4, Phases[c] + 0.1f * float(b), Knots[b].data(), Orientations[b].data());
                MakeKeys(3, Phases[c] - 0.1f * float(b), Knots[b].data(), Positions[b].data());
            }
            Clips[c].Position.Build(3, Knots, Positions);
            Clips[c].Orientation.Build(4, Knots, Orientations);
        }
        for (int b = 0; b < BoneCount; ++b) Parents[b] = b == 0 ? -1 : (b - 1) / 2;
    }

    // Per lane, 1 / sqrt(x² + y² + z² + w²) over the four quaternion components.
    static __m128 InverseLength(const __m128* q)
    {
        __m128 Sum = _mm_mul_ps(q[0], q[0]);
        for (int j = 1; j < 4; ++j) Sum = _mm_add_ps(Sum, _mm_mul_ps(q[j], q[j]));
        return _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(Sum));
    }

    void Frame(float Clock, const float* Offset)
    {
        // Only the fractional part is used, because the clips span 1. When it wraps, Time drops
        // below each channel's Clock, so Seek replays the first keys.
        const float Time = Clock - std::floor(Clock);
        for (clip& c : Clips) {
            c.Position.Seek(Time);
            c.Orientation.Seek(Time);
        }
        const __m128 t = _mm_set1_ps(Time);
        const __m128 Half = _mm_set1_ps(0.5f);
        const __m128 SignBit = _mm_set1_ps(-0.0f);
        const __m128 Zero = _mm_setzero_ps(), One = _mm_set1_ps(1.0f), Two = _mm_set1_ps(2.0f);
        for (int g = 0; g < Groups; ++g) {
            __m128 P[3] = {Zero, Zero, Zero}, Q[4] = {Zero, Zero, Zero, Zero};
            for (const clip& c : Clips) {
                __m128 p[3], q[4];
                c.Position.Sample(g, t, p);
                c.Orientation.Sample(g, t, q);
                // Shorter arc: the sign of the dot product with the sum so far (the first is kept).
                __m128 Dot = _mm_mul_ps(q[0], Q[0]);
                for (int j = 1; j < 4; ++j) Dot = _mm_add_ps(Dot, _mm_mul_ps(q[j], Q[j]));
                // For the first clip Q is all zeros, so Dot is 0 and the sign stays positive.
                // After that, the xor flips the sign of 0.5/|q| in lanes where the dot product is
                // negative, so each clip adds half of its unit quaternion on the same side.
                const __m128 Weight =
                    _mm_xor_ps(_mm_mul_ps(Half, InverseLength(q)), _mm_and_ps(_mm_cmplt_ps(Dot, Zero), SignBit));
                for (int j = 0; j < 4; ++j) Q[j] = _mm_add_ps(Q[j], _mm_mul_ps(Weight, q[j]));
                // Positions are averaged with equal weights of 0.5.
                for (int j = 0; j < 3; ++j) P[j] = _mm_add_ps(P[j], _mm_mul_ps(Half, p[j]));
            }
            const __m128 Inv = InverseLength(Q);
            const __m128 x = _mm_mul_ps(Q[0], Inv), y = _mm_mul_ps(Q[1], Inv), z = _mm_mul_ps(Q[2], Inv),
                         w = _mm_mul_ps(Q[3], Inv);
            const __m128 xx = _mm_mul_ps(x, x), yy = _mm_mul_ps(y, y), zz = _mm_mul_ps(z, z);
            const __m128 xy = _mm_mul_ps(x, y), xz = _mm_mul_ps(x, z), yz = _mm_mul_ps(y, z);
            const __m128 xw = _mm_mul_ps(x, w), yw = _mm_mul_ps(y, w), zw = _mm_mul_ps(z, w);
            // Each entry is one element of the rotation matrix for four bones. Rotation sits in
            // the first three rows and the blended position in the fourth, the row-vector layout
            // used by the product below.
            __m128 Rows[4][4] = {{_mm_sub_ps(One, _mm_mul_ps(Two, _mm_add_ps(yy, zz))),
                                  _mm_mul_ps(Two, _mm_add_ps(xy, zw)), _mm_mul_ps(Two, _mm_sub_ps(xz, yw)), Zero},
                                 {_mm_mul_ps(Two, _mm_sub_ps(xy, zw)),
                                  _mm_sub_ps(One, _mm_mul_ps(Two, _mm_add_ps(xx, zz))),
                                  _mm_mul_ps(Two, _mm_add_ps(yz, xw)), Zero},
                                 {_mm_mul_ps(Two, _mm_add_ps(xz, yw)), _mm_mul_ps(Two, _mm_sub_ps(yz, xw)),
                                  _mm_sub_ps(One, _mm_mul_ps(Two, _mm_add_ps(xx, yy))), Zero},
                                 {P[0], P[1], P[2], One}};
            // Four lanes of each row into one row per bone.
            for (int r = 0; r < 4; ++r) {
                // After the transpose, Rows[r][l] holds row r of bone 4g + l. With 60 bones every
                // lane is a real bone.
                _MM_TRANSPOSE4_PS(Rows[r][0], Rows[r][1], Rows[r][2], Rows[r][3]);
                for (int l = 0; l < 4; ++l) _mm_store_ps(&Local[16 * size_t(4 * g + l) + 4 * size_t(r)], Rows[r][l]);
            }
        }
        for (int b = 0; b < BoneCount; ++b) {
            // The root uses Offset. Any other bone uses its parent's world matrix, which the
            // ascending loop has already written.
            const float* A = Parents[b] < 0 ? Offset : &World[16 * size_t(Parents[b])];
            const __m128 A0 = _mm_loadu_ps(A), A1 = _mm_loadu_ps(A + 4), A2 = _mm_loadu_ps(A + 8),
                         A3 = _mm_loadu_ps(A + 12);
            for (int r = 0; r < 4; ++r) {
                const __m128 L = _mm_load_ps(&Local[16 * size_t(b) + 4 * size_t(r)]);
                // Row r of the world matrix is the sum of L[r][i] times parent row i; each shuffle
                // broadcasts one element of L. The result is Local times the parent matrix.
                __m128 R = _mm_mul_ps(_mm_shuffle_ps(L, L, 0x00), A0);
                R = _mm_add_ps(R, _mm_mul_ps(_mm_shuffle_ps(L, L, 0x55), A1));
                R = _mm_add_ps(R, _mm_mul_ps(_mm_shuffle_ps(L, L, 0xAA), A2));
                R = _mm_add_ps(R, _mm_mul_ps(_mm_shuffle_ps(L, L, 0xFF), A3));
                _mm_storeu_ps(&World[16 * size_t(b) + 4 * size_t(r)], R);
            }
        }
        benchmark::DoNotOptimize(World[16 * (BoneCount - 1) + 12]);
    }
};

// Range(0): controls per instance; Range(1): instances.
void BM_PoseFrame(benchmark::State& State) {
    // Range(0) is the number of controls, at most 2, and Range(1) is the number of instances;
    // every instance shares the three files in s.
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
    // The identity placement as a 4 by 4 matrix, used as the root offset.
    BuildCompositeTransform4x4(Placement, Offset);
    float t = 0;
    for (auto _ : State) {
        // Steps of 1/60 are half the 1/30 key spacing, so 60 frames cover one span of the
        // animation.
        t += 1.0f / 60;
        for (auto& i : Instances) i->Frame(t, Offset);
    }
    // Items are bones: 60 times the number of instances per iteration.
    State.SetItemsProcessed(State.iterations() * BoneCount * State.range(1));  // bones per second
    State.counters["bones"] = double(BoneCount * State.range(1));
}

// A frame's parts apart, one instance of two controls: Range(0) 0 samples the controls into the
// local pose, 1 builds the world matrices from it, 2 the world and composite matrices.
void BM_PoseFrameParts(benchmark::State& State) {
    scene s;
    if (!s.ModelFile || !s.Walk || !s.Run) {
        State.SkipWithError("fixture files did not load");
        return;
    }
    animated_instance Instance(s, 2);
    alignas(16) float Offset[16];
    transform Placement;
    MakeIdentity(Placement);
    BuildCompositeTransform4x4(Placement, Offset);
    const varrow_skeleton* Skeleton = VarrowGetSourceSkeleton(Instance.Instance);
    const int64_t Part = State.range(0);
    float t = 0;
    // One full frame before timing fills Local and World, so parts 1 and 2, which do not sample,
    // build from a valid local pose.
    Instance.Frame(t, Offset);
    for (auto _ : State) {
        t += 1.0f / 60;
        if (Part == 0) {
            VarrowSetModelClock(Instance.Instance, t);
            VarrowSampleModelAnimations(Instance.Instance, 0, Skeleton->BoneCount, Instance.Local);
        } else if (Part == 1) {
            VarrowBuildWorldPoseNoComposite(Skeleton, 0, Skeleton->BoneCount, Instance.Local, Offset, Instance.World);
        } else {
            VarrowBuildWorldPose(Skeleton, 0, Skeleton->BoneCount, Instance.Local, Offset, Instance.World);
        }
        benchmark::DoNotOptimize(VarrowGetWorldPose4x4(Instance.World, BoneCount - 1)[12]);
        // Makes the compiler treat memory as read and written, so the pose writes of each part are
        // not dropped.
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * BoneCount);
}

// Like for like with the reference loop: linear keys, two controls weighted 0.5/0.5, world
// matrices only. Each iteration times one runtime frame and one reference frame on the same
// clock; the counters give ns per bone for both and their ratio.
void BM_PoseLinearBlendVsReference(benchmark::State& State) {
    // Linear curves for both channels, like the reference loop's keys.
    scene s(1, 1);
    if (!s.ModelFile || !s.Walk || !s.Run) {
        State.SkipWithError("fixture files did not load");
        return;
    }
    // Weights of 0.5 and 0.5, and a world pose without composites, to match WorldFrame and the
    // reference loop.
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
        // Each half is timed separately with steady_clock; the benchmark's own time covers both.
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
    // Guarded so that a zero reference time reports 0 instead of dividing by zero.
    State.counters["ratio"] = PlainNs > 0 ? RuntimeNs / PlainNs : 0;
    // Both must land on the same world matrices.
    float Worst = 0;
    // Compares the final frame, which both computed at the same t, element by element over all 60
    // matrices.
    for (int b = 0; b < BoneCount; ++b)
        for (int j = 0; j < 16; ++j)
            Worst = std::max(Worst, std::fabs(VarrowGetWorldPose4x4(Instance.World, b)[j] - Reference.World[16 * b + j]));
    State.counters["max_difference"] = Worst;
}

// The reference loop alone.
void BM_PoseReferenceLoop(benchmark::State& State) {
    reference_loop Reference;
    // The identity matrix written out directly, so this benchmark needs no files or runtime calls.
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
BENCHMARK(BM_PoseFrameParts)->ArgNames({"part"})->Arg(0)->Arg(1)->Arg(2);
// Four runs: one or two controls on one instance and on ten instances.
BENCHMARK(BM_PoseFrame)->ArgNames({"controls", "instances"})->Args({1, 1})->Args({2, 1})->Args({1, 10})->Args({2, 10});
