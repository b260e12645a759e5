// In-memory skeletons and models for the animation tests.
#pragma once

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "VarrowPose.h"

namespace animtest {

using namespace varrow;

inline transform Identity()
{
    transform t;
    MakeIdentity(t);
    return t;
}

// Flags is overwritten with PositionFlag alone, so only the position is marked as set.
inline transform Translation(float x, float y, float z)
{
    transform t = Identity();
    t.Position[0] = x;
    t.Position[1] = y;
    t.Position[2] = z;
    t.Flags = PositionFlag;
    return t;
}

// The quaternion is stored x, y, z, w. The position flag is added only for a non-zero offset; for
// example, RotationZ(pi / 2, 5, 0, 0) gives z = w = 0.7071 with both flags.
inline transform RotationZ(float Radians, float x = 0, float y = 0, float z = 0)
{
    transform t = Translation(x, y, z);
    t.Orientation[2] = std::sin(Radians / 2);
    t.Orientation[3] = std::cos(Radians / 2);
    t.Flags = (x || y || z ? uint32_t(PositionFlag) : 0u) | OrientationFlag;
    return t;
}

// Inverse of an affine matrix in the row-vector layout.
inline void InvertAffine(const float* m, float* r)
{
    // The translation sits in m[12..14]. The upper 3x3 must have a non-zero determinant, because
    // Det divides every cofactor.
    float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    float Det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    float Inv[9] = {(e * i - f * h) / Det, (c * h - b * i) / Det, (b * f - c * e) / Det,
                    (f * g - d * i) / Det, (a * i - c * g) / Det, (c * d - a * f) / Det,
                    (d * h - e * g) / Det, (b * g - a * h) / Det, (a * e - b * d) / Det};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r[4 * row + col] = Inv[3 * row + col];
    // The new translation is -t times the inverted 3x3, so t followed by the inverse maps back to
    // the origin.
    for (int col = 0; col < 3; ++col) r[12 + col] = -(m[12] * Inv[col] + m[13] * Inv[3 + col] + m[14] * Inv[6 + col]);
    r[3] = r[7] = r[11] = 0;
    r[15] = 1;
}

// A skeleton whose inverse bind matrices match its rest transforms.
struct test_skeleton {
    std::vector<std::string> Names;
    std::vector<bone> Bones;
    skeleton Skeleton{};
    std::string Name = "Skeleton";

    test_skeleton(const std::vector<std::pair<std::string, int>>& Hierarchy, const std::vector<transform>& Rest)
    {
        Names.reserve(Hierarchy.size());
        for (auto& s : Hierarchy) Names.push_back(s.first);
        Bones.resize(Hierarchy.size());
        for (size_t i = 0; i < Hierarchy.size(); ++i) {
            // Zeroing first leaves every bone field not set below at zero.
            std::memset(static_cast<void*>(&Bones[i]), 0, sizeof(bone));
            Bones[i].Name = &Names[i][0];
            Bones[i].ParentIndex = Hierarchy[i].second;
            Bones[i].Transform = Rest[i];
        }
        Skeleton.Name = &Name[0];
        Skeleton.BoneCount = int32_t(Bones.size());
        Skeleton.Bones = Bones.data();
        UpdateInverseBind();
    }

    test_skeleton(const test_skeleton&) = delete;

    // Bones are visited in index order, so a parent's world matrix must already be built. Each
    // ParentIndex must therefore be -1 or smaller than the bone's own index. Call this again after
    // changing any rest transform.
    void UpdateInverseBind()
    {
        std::vector<float> World(16 * Bones.size());
        for (size_t i = 0; i < Bones.size(); ++i) {
            float* w = &World[16 * i];
            int p = Bones[i].ParentIndex;
            BuildBoneWorldMatrix(Bones[i].Transform, p >= 0 ? &World[16 * p] : GlobalIdentity4x4, w);
            // The inverse is written into InverseWorldTransform, read as 16 consecutive floats.
            InvertAffine(w, reinterpret_cast<float*>(&Bones[i].InverseWorldTransform));
        }
    }
};

// A chain of bones, each one unit along x from its parent.
inline test_skeleton Chain(int Count)
{
    std::vector<std::pair<std::string, int>> Hierarchy;
    std::vector<transform> Rest;
    for (int i = 0; i < Count; ++i) {
        Hierarchy.push_back({"bone" + std::to_string(i), i - 1});
        Rest.push_back(i == 0 ? Identity() : RotationZ(0.1f * i, 1, 0, 0));
    }
    return test_skeleton(Hierarchy, Rest);
}

} // namespace animtest

namespace animtest {

// A DaK32fC32f curve with its own storage.
struct owned_curve {
    // Record points into Knots and Controls, so copying is deleted. Set points the given curve at
    // Record, which must outlive that curve's use.
    curve_data_da_k32f_c32f Record{};
    std::vector<float> Knots, Controls;
    owned_curve() = default;
    owned_curve(const owned_curve&) = delete;
    void Set(curve2& Curve, int Degree, int, std::vector<float> k, std::vector<float> c)
    {
        Knots = std::move(k);
        Controls = std::move(c);
        Record.CurveDataHeader.Format = 1;
        Record.CurveDataHeader.Degree = uint8_t(Degree);
        Record.KnotCount = int32_t(Knots.size());
        Record.Knots = Knots.data();
        Record.ControlCount = int32_t(Controls.size());
        Record.Controls = Controls.data();
        Curve.CurveDataType = CurveDataDaK32fC32fType;
        Curve.CurveData = &Record.CurveDataHeader;
    }
};

// An animation with one track group of transform tracks, all curves DaK32fC32f.
struct test_animation {
    std::string Name = "Anim";
    std::string GroupName;
    std::vector<std::string> TrackNames;
    std::vector<transform_track> Tracks;
    std::vector<std::unique_ptr<owned_curve>> Curves;
    track_group Group{};
    track_group* GroupPointer = &Group;
    animation Animation{};

    // The animation points to GroupPointer, which points to Group, and the group points into
    // Tracks, so a test_animation must not move once built. Every track starts with empty degree-0
    // curves for position, orientation and scale-shear.
    test_animation(const std::string& Group_, float Duration, int TrackCount) : GroupName(Group_)
    {
        TrackNames.resize(size_t(TrackCount));
        Tracks.resize(size_t(TrackCount));
        for (auto& t : Tracks) {
            std::memset(static_cast<void*>(&t), 0, sizeof(t));
            Identity(t.PositionCurve);
            Identity(t.OrientationCurve);
            Identity(t.ScaleShearCurve);
        }
        Group.Name = &GroupName[0];
        Group.TransformTrackCount = TrackCount;
        Group.TransformTracks = Tracks.data();
        MakeIdentity(Group.InitialPlacement);
        Animation.Name = &Name[0];
        Animation.Duration = Duration;
        Animation.TimeStep = 1.0f / 30;
        Animation.Oversampling = 1;
        Animation.TrackGroupCount = 1;
        Animation.TrackGroups = &GroupPointer;
    }
    test_animation(const test_animation&) = delete;

    void Identity(curve2& c) { Curve(c, 0, 0, {}, {}); }
    void Curve(curve2& c, int Degree, int Dimension, std::vector<float> k, std::vector<float> v)
    {
        // Each owned_curve sits behind a unique_ptr, so its Record keeps its address while Curves
        // grows; the curve2 passed in keeps a pointer to it.
        Curves.push_back(std::make_unique<owned_curve>());
        Curves.back()->Set(c, Degree, Dimension, std::move(k), std::move(v));
    }
    // Sets the track's name pointer into TrackNames. Calling this again for the same index renames
    // the track.
    transform_track& Track(int i, const std::string& BoneName)
    {
        TrackNames[size_t(i)] = BoneName;
        Tracks[size_t(i)].Name = &TrackNames[size_t(i)][0];
        return Tracks[size_t(i)];
    }
};

// The same quaternion as RotationZ, as a vector of x, y, z, w.
inline std::vector<float> QuaternionZ(float Radians)
{
    return {0, 0, std::sin(Radians / 2), std::cos(Radians / 2)};
}

} // namespace animtest
