// Deep comparison of two loaded data trees over every field the runtime reads.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Varrow/Varrow.h"

namespace varrow_test {

// Maps null to "(null)" so names can be compared and printed as std::string without dereferencing
// null.
inline std::string Str(const char* S)
{
    return S ? S : "(null)";
}

// Compares flags and then raw bytes: 12 bytes are three position floats, 16 are four quaternion
// floats and 36 are nine scale-shear floats; being bitwise, +0 and -0 count as different.
inline void ExpectTransformEq(const varrow::transform& A, const varrow::transform& B, const std::string& Where)
{
    EXPECT_EQ(A.Flags, B.Flags) << Where;
    EXPECT_EQ(0, std::memcmp(A.Position, B.Position, 12)) << Where;
    EXPECT_EQ(0, std::memcmp(A.Orientation, B.Orientation, 16)) << Where;
    EXPECT_EQ(0, std::memcmp(A.ScaleShear, B.ScaleShear, 36)) << Where;
}

inline void ExpectCurveEq(const varrow::curve2& A, const varrow::curve2& B, const std::string& Where)
{
    // Asserted, so the helper stops before the format switch dereferences missing curve data.
    ASSERT_TRUE(A.CurveData && B.CurveData) << Where;
    EXPECT_TRUE(varrow::DataTypesAreEqualWithNames(A.CurveDataType, B.CurveDataType)) << Where;
    EXPECT_EQ(A.CurveData->Format, B.CurveData->Format) << Where;
    EXPECT_EQ(A.CurveData->Degree, B.CurveData->Degree) << Where;
    // The record layout is chosen by A's format, and B's data is cast to the same record.
    switch (A.CurveData->Format) {
    case 1: {
        auto* X = reinterpret_cast<const varrow::curve_data_da_k32f_c32f*>(A.CurveData);
        auto* Y = reinterpret_cast<const varrow::curve_data_da_k32f_c32f*>(B.CurveData);
        // The counts are asserted first so the memcmp lengths, 4 bytes per knot and per control,
        // are valid for both sides.
        ASSERT_EQ(X->KnotCount, Y->KnotCount) << Where;
        ASSERT_EQ(X->ControlCount, Y->ControlCount) << Where;
        EXPECT_EQ(0, std::memcmp(X->Knots, Y->Knots, 4 * size_t(X->KnotCount))) << Where;
        EXPECT_EQ(0, std::memcmp(X->Controls, Y->Controls, 4 * size_t(X->ControlCount))) << Where;
        break;
    }
    case 2:
        // This format carries only a dimension, so that is all there is to compare.
        EXPECT_EQ(reinterpret_cast<const varrow::curve_data_da_identity*>(A.CurveData)->Dimension,
                  reinterpret_cast<const varrow::curve_data_da_identity*>(B.CurveData)->Dimension)
            << Where;
        break;
    case 4:
        // The constant format's controls are 12 bytes, three floats.
        EXPECT_EQ(0, std::memcmp(reinterpret_cast<const varrow::curve_data_d3_constant32f*>(A.CurveData)->Controls,
                                 reinterpret_cast<const varrow::curve_data_d3_constant32f*>(B.CurveData)->Controls, 12))
            << Where;
        break;
    default:
        // Any other format fails the comparison and reports its value.
        ADD_FAILURE() << Where << " unexpected format " << int(A.CurveData->Format);
    }
}

// Compares name, placement, loop translation, accumulation flags and LOD errors, then each
// transform track with its three curves.
inline void ExpectTrackGroupEq(const varrow::track_group& A, const varrow::track_group& B)
{
    EXPECT_EQ(Str(A.Name), Str(B.Name));
    ExpectTransformEq(A.InitialPlacement, B.InitialPlacement, "track group placement");
    EXPECT_EQ(0, std::memcmp(A.LoopTranslation, B.LoopTranslation, 12));
    EXPECT_EQ(A.AccumulationFlags, B.AccumulationFlags);
    ASSERT_EQ(A.TransformLODErrorCount, B.TransformLODErrorCount);
    // Byte length is 4 per LOD error, valid because the counts were asserted equal above.
    EXPECT_EQ(0, std::memcmp(A.TransformLODErrors, B.TransformLODErrors, 4 * size_t(A.TransformLODErrorCount)));
    ASSERT_EQ(A.TransformTrackCount, B.TransformTrackCount);
    for (int32_t t = 0; t < A.TransformTrackCount; ++t) {
        const varrow::transform_track& X = A.TransformTracks[t];
        const varrow::transform_track& Y = B.TransformTracks[t];
        // The label names the track, so a curve failure shows both which track and which channel.
        const std::string Where = "track " + Str(X.Name);
        EXPECT_EQ(Str(X.Name), Str(Y.Name));
        EXPECT_EQ(X.Flags, Y.Flags);
        ExpectCurveEq(X.OrientationCurve, Y.OrientationCurve, Where + " orientation");
        ExpectCurveEq(X.PositionCurve, Y.PositionCurve, Where + " position");
        ExpectCurveEq(X.ScaleShearCurve, Y.ScaleShearCurve, Where + " scale-shear");
    }
}

inline void ExpectSkeletonEq(const varrow::skeleton& A, const varrow::skeleton& B)
{
    EXPECT_EQ(Str(A.Name), Str(B.Name));
    EXPECT_EQ(A.LODType, B.LODType);
    ASSERT_EQ(A.BoneCount, B.BoneCount);
    for (int32_t b = 0; b < A.BoneCount; ++b) {
        const varrow::bone& X = A.Bones[b];
        const varrow::bone& Y = B.Bones[b];
        EXPECT_EQ(Str(X.Name), Str(Y.Name));
        EXPECT_EQ(X.ParentIndex, Y.ParentIndex);
        ExpectTransformEq(X.Transform, Y.Transform, "bone " + Str(X.Name));
        // 64 bytes are the sixteen floats of the inverse world matrix.
        EXPECT_EQ(0, std::memcmp(X.InverseWorldTransform, Y.InverseWorldTransform, 64));
        EXPECT_EQ(X.LODError, Y.LODError);
    }
}

inline void ExpectMeshEq(const varrow::mesh& A, const varrow::mesh& B)
{
    EXPECT_EQ(Str(A.Name), Str(B.Name));
    ASSERT_TRUE(A.PrimaryVertexData && B.PrimaryVertexData);
    const varrow::vertex_data& VA = *A.PrimaryVertexData;
    const varrow::vertex_data& VB = *B.PrimaryVertexData;
    EXPECT_TRUE(varrow::DataTypesAreEqualWithNames(VA.VertexType, VB.VertexType));
    ASSERT_EQ(VA.VertexCount, VB.VertexCount);
    // The vertex bytes are compared as the count times the host size of A's vertex type; the
    // equality of the two types was checked just above.
    EXPECT_EQ(0, std::memcmp(VA.Vertices, VB.Vertices,
                             size_t(VA.VertexCount) * size_t(varrow::GetTotalObjectSize(VA.VertexType))));
    ASSERT_TRUE(A.PrimaryTopology && B.PrimaryTopology);
    EXPECT_EQ(A.PrimaryTopology->IndexCount, B.PrimaryTopology->IndexCount);
    // Only the 16-bit index count is asserted, because it sets the memcmp length of 2 bytes per
    // index; the total index count is only expected.
    ASSERT_EQ(A.PrimaryTopology->Index16Count, B.PrimaryTopology->Index16Count);
    EXPECT_EQ(0, std::memcmp(A.PrimaryTopology->Indices16, B.PrimaryTopology->Indices16,
                             2 * size_t(A.PrimaryTopology->Index16Count)));
    ASSERT_EQ(A.BoneBindingCount, B.BoneBindingCount);
    for (int32_t i = 0; i < A.BoneBindingCount; ++i) {
        EXPECT_EQ(Str(A.BoneBindings[i].BoneName), Str(B.BoneBindings[i].BoneName));
        // Compares 24 bytes starting at OBBMin for each binding.
        EXPECT_EQ(0, std::memcmp(A.BoneBindings[i].OBBMin, B.BoneBindings[i].OBBMin, 24));
    }
    ASSERT_EQ(A.MaterialBindingCount, B.MaterialBindingCount);
    for (int32_t i = 0; i < A.MaterialBindingCount; ++i) {
        const varrow::material* MA = A.MaterialBindings[i].Material;
        const varrow::material* MB = B.MaterialBindings[i].Material;
        // Both materials must exist before their names and maps are read.
        ASSERT_TRUE(MA && MB);
        EXPECT_EQ(Str(MA->Name), Str(MB->Name));
        ASSERT_EQ(MA->MapCount, MB->MapCount);
        for (int32_t m = 0; m < MA->MapCount; ++m) {
            EXPECT_EQ(Str(MA->Maps[m].Usage), Str(MB->Maps[m].Usage));
            ASSERT_TRUE(MA->Maps[m].Map && MB->Maps[m].Map);
            ASSERT_TRUE(MA->Maps[m].Map->Texture && MB->Maps[m].Map->Texture);
            // Textures are compared only by the file name they came from.
            EXPECT_EQ(Str(MA->Maps[m].Map->Texture->FromFileName), Str(MB->Maps[m].Map->Texture->FromFileName));
        }
    }
}

// Compares the models and animations of two roots.
inline void ExpectFileInfoEq(const varrow::file_info& A, const varrow::file_info& B)
{
    ASSERT_EQ(A.ModelCount, B.ModelCount);
    for (int32_t i = 0; i < A.ModelCount; ++i) {
        // Every model pointer up to the asserted count is dereferenced without a null check.
        const varrow::model& X = *A.Models[i];
        const varrow::model& Y = *B.Models[i];
        EXPECT_EQ(Str(X.Name), Str(Y.Name));
        ExpectTransformEq(X.InitialPlacement, Y.InitialPlacement, "model placement");
        // Both skeletons are required before they are compared.
        ASSERT_TRUE(X.Skeleton && Y.Skeleton);
        ExpectSkeletonEq(*X.Skeleton, *Y.Skeleton);
        ASSERT_EQ(X.MeshBindingCount, Y.MeshBindingCount);
        // Meshes are compared in binding order; each binding's mesh pointer is dereferenced
        // directly.
        for (int32_t m = 0; m < X.MeshBindingCount; ++m) ExpectMeshEq(*X.MeshBindings[m].Mesh, *Y.MeshBindings[m].Mesh);
    }
    ASSERT_EQ(A.AnimationCount, B.AnimationCount);
    for (int32_t i = 0; i < A.AnimationCount; ++i) {
        const varrow::animation& X = *A.Animations[i];
        const varrow::animation& Y = *B.Animations[i];
        EXPECT_EQ(Str(X.Name), Str(Y.Name));
        // Duration, time step and oversampling are floats compared for exact equality.
        EXPECT_EQ(X.Duration, Y.Duration);
        EXPECT_EQ(X.TimeStep, Y.TimeStep);
        EXPECT_EQ(X.Oversampling, Y.Oversampling);
        ASSERT_EQ(X.TrackGroupCount, Y.TrackGroupCount);
        for (int32_t g = 0; g < X.TrackGroupCount; ++g) ExpectTrackGroupEq(*X.TrackGroups[g], *Y.TrackGroups[g]);
    }
}

} // namespace varrow_test
