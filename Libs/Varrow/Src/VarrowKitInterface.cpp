// The exported counterparts of the kit's further operations: each forwards to its varrow:: operation.
#include "Varrow/VarrowKit.h"
#include "VarrowAnimBinding.h"
#include "VarrowAnimKit.h"
#include "VarrowAnimLOD.h"
#include "VarrowAnimRootMotion.h"
#include "VarrowAnimSampling.h"
#include "VarrowBSpline.h"
#include "VarrowControl.h"
#include "VarrowCurveEditing.h"
#include "VarrowCurveFormats.h"
#include "VarrowMesh.h"
#include "VarrowPose.h"
#include "VarrowPoseExtra.h"

#include <cmath>

using namespace varrow;

namespace {
// Converts an internal bool to the exported 32-bit boolean, always 1 or 0.
inline varrow_bool32 B(bool v)
{
    return v ? 1 : 0;
}

// The general evaluator: the degree's basis weights over any dimension, optionally scaled to length 1.
void GeneralSample(int Degree, int Dimension, bool Normalize, const float* Knots, const float* Controls, float t,
                   float* Result)
{
    // Four weights cover degrees 0 to 3, the only degrees this file's callers pass; w points at
    // the weight for the last control point, so offsets run from -Degree to 0.
    float Weights[4];
    float* w = Weights + Degree;
    // Coefficients receives the knots and t and writes the basis weights through w, which the sum
    // below reads from w[-Degree] to w[0].
    Coefficients(Degree, Knots, t, w);
    float Sum2 = 0;
    for (int j = 0; j < Dimension; ++j) {
        float Sum = 0;
        // Controls likewise points at the last control point, with earlier points at negative
        // multiples of Dimension; for Degree 1 and Dimension 3, component j is w[-1]*Controls[j-3]
        // + w[0]*Controls[j].
        for (int s = -Degree; s <= 0; ++s) Sum += w[s] * Controls[s * Dimension + j];
        Result[j] = Sum;
        // The squared length is accumulated alongside the components so normalising needs no
        // second pass over Controls.
        Sum2 += Sum * Sum;
    }
    if (Normalize) {
        // The reciprocal length is taken in double and applied to every component; a result of (3,
        // 4) gives Sum2 25, a factor of 0.2 and (0.6, 0.8).
        const float Inverse = float(1.0 / std::sqrt(double(Sum2)));
        for (int j = 0; j < Dimension; ++j) Result[j] *= Inverse;
    }
}
} // namespace

// Each exported type constant is the internal definition pointer itself, so comparing a type
// against one of these is a pointer comparison with the library's own definition.
const data_type_definition* const VarrowEmptyType = EmptyType;
const data_type_definition* const VarrowStringType = StringType;
const data_type_definition* const VarrowInt16Type = Int16Type;
const data_type_definition* const VarrowUInt16Type = UInt16Type;
const data_type_definition* const VarrowInt32Type = Int32Type;
const data_type_definition* const VarrowUInt32Type = UInt32Type;
const data_type_definition* const VarrowUInt8Type = UInt8Type;
const data_type_definition* const VarrowReal32Type = Real32Type;
const data_type_definition* const VarrowTripleType = TripleType;
const data_type_definition* const VarrowQuadType = QuadType;
const data_type_definition* const VarrowTransformType = TransformType;
const data_type_definition* const VarrowMatrix4x4Type = Matrix4x4Type;
const data_type_definition* const VarrowPixelLayoutType = PixelLayoutType;
const data_type_definition* const VarrowTextureMIPLevelType = TextureMIPLevelType;
const data_type_definition* const VarrowTextureImageType = TextureImageType;
const data_type_definition* const VarrowMaterialMapType = MaterialMapType;
const data_type_definition* const VarrowVertexAnnotationSetType = VertexAnnotationSetType;
const data_type_definition* const VarrowTriMaterialGroupType = TriMaterialGroupType;
const data_type_definition* const VarrowTriAnnotationSetType = TriAnnotationSetType;
const data_type_definition* const VarrowMorphTargetType = MorphTargetType;
const data_type_definition* const VarrowMaterialBindingType = MaterialBindingType;
const data_type_definition* const VarrowBoneBindingType = BoneBindingType;
const data_type_definition* const VarrowModelMeshBindingType = ModelMeshBindingType;
const data_type_definition* const VarrowOldCurveType = OldCurveType;
const data_type_definition* const VarrowPeriodicLoopType = PeriodicLoopType;
const data_type_definition* const VarrowVectorTrackType = VectorTrackType;
const data_type_definition* const VarrowTextTrackEntryType = TextTrackEntryType;
const data_type_definition* const VarrowTextTrackType = TextTrackType;
const data_type_definition* const VarrowCurveDataHeaderType = CurveDataHeaderType;
const data_type_definition* const VarrowCurveDataDaKeyframes32fType = CurveDataDaKeyframes32fType;
const data_type_definition* const VarrowCurveDataDaIdentityType = CurveDataDaIdentityType;
const data_type_definition* const VarrowCurveDataDaConstant32fType = CurveDataDaConstant32fType;
const data_type_definition* const VarrowCurveDataD3Constant32fType = CurveDataD3Constant32fType;
const data_type_definition* const VarrowCurveDataD4Constant32fType = CurveDataD4Constant32fType;
const data_type_definition* const VarrowCurveDataDaK16uC16uType = CurveDataDaK16uC16uType;
const data_type_definition* const VarrowCurveDataDaK8uC8uType = CurveDataDaK8uC8uType;
const data_type_definition* const VarrowCurveDataD4nK16uC15uType = CurveDataD4nK16uC15uType;
const data_type_definition* const VarrowCurveDataD4nK8uC7uType = CurveDataD4nK8uC7uType;
const data_type_definition* const VarrowCurveDataD3K16uC16uType = CurveDataD3K16uC16uType;
const data_type_definition* const VarrowCurveDataD3K8uC8uType = CurveDataD3K8uC8uType;
const data_type_definition* const VarrowCurveDataD9I1K16uC16uType = CurveDataD9I1K16uC16uType;
const data_type_definition* const VarrowCurveDataD9I3K16uC16uType = CurveDataD9I3K16uC16uType;
const data_type_definition* const VarrowCurveDataD9I1K8uC8uType = CurveDataD9I1K8uC8uType;
const data_type_definition* const VarrowCurveDataD9I3K8uC8uType = CurveDataD9I3K8uC8uType;
const data_type_definition* const VarrowCurveDataD3I1K32fC32fType = CurveDataD3I1K32fC32fType;
const data_type_definition* const VarrowCurveDataD3I1K16uC16uType = CurveDataD3I1K16uC16uType;
const data_type_definition* const VarrowCurveDataD3I1K8uC8uType = CurveDataD3I1K8uC8uType;
const data_type_definition* const VarrowP3VertexType = P3VertexType;
const data_type_definition* const VarrowPT32VertexType = PT32VertexType;
const data_type_definition* const VarrowPN33VertexType = PN33VertexType;
const data_type_definition* const VarrowPNG333VertexType = PNG333VertexType;
const data_type_definition* const VarrowPNGT3332VertexType = PNGT3332VertexType;
const data_type_definition* const VarrowPNTG3323VertexType = PNTG3323VertexType;
const data_type_definition* const VarrowPNGB3333VertexType = PNGB3333VertexType;
const data_type_definition* const VarrowPNGBX33333VertexType = PNGBX33333VertexType;
const data_type_definition* const VarrowPNGBT33332VertexType = PNGBT33332VertexType;
const data_type_definition* const VarrowPNT333VertexType = PNT333VertexType;
const data_type_definition* const VarrowPNGBT33333VertexType = PNGBT33333VertexType;
const data_type_definition* const VarrowGBX333VertexType = GBX333VertexType;
const data_type_definition* const VarrowPWN313VertexType = PWN313VertexType;
const data_type_definition* const VarrowPWNG3133VertexType = PWNG3133VertexType;
const data_type_definition* const VarrowPWNGT31332VertexType = PWNGT31332VertexType;
const data_type_definition* const VarrowPWNGB31333VertexType = PWNGB31333VertexType;
const data_type_definition* const VarrowPWNT3132VertexType = PWNT3132VertexType;
const data_type_definition* const VarrowPWNGBT313332VertexType = PWNGBT313332VertexType;
const data_type_definition* const VarrowPWN323VertexType = PWN323VertexType;
const data_type_definition* const VarrowPWNG3233VertexType = PWNG3233VertexType;
const data_type_definition* const VarrowPWNGT32332VertexType = PWNGT32332VertexType;
const data_type_definition* const VarrowPWNGB32333VertexType = PWNGB32333VertexType;
const data_type_definition* const VarrowPWT322VertexType = PWT322VertexType;
const data_type_definition* const VarrowPWNT3232VertexType = PWNT3232VertexType;
const data_type_definition* const VarrowPWNGBT323332VertexType = PWNGBT323332VertexType;
const data_type_definition* const VarrowPWN343VertexType = PWN343VertexType;
const data_type_definition* const VarrowPWNG3433VertexType = PWNG3433VertexType;
const data_type_definition* const VarrowPWNGT34332VertexType = PWNGT34332VertexType;
const data_type_definition* const VarrowPWNGB34333VertexType = PWNGB34333VertexType;
const data_type_definition* const VarrowPWNGBT343332VertexType = PWNGBT343332VertexType;
const data_type_definition* const VarrowLocalPoseType = LocalPoseType;
const data_type_definition* const VarrowLocalPoseTransformType = LocalPoseTransformType;
// The curve identity arrays are exported the same way, as pointers to the internal default values.
const float* const VarrowCurveIdentityPosition = CurveIdentityPosition;
const float* const VarrowCurveIdentityOrientation = CurveIdentityOrientation;
const float* const VarrowCurveIdentityScaleShear = CurveIdentityScaleShear;
const float* const VarrowCurveIdentityScale = CurveIdentityScale;
const float* const VarrowCurveIdentityNormal = CurveIdentityNormal;
const float* const VarrowCurveIdentityShear = CurveIdentityShear;

// ---- Curves
int32_t VarrowCurveFindCloseKnot(const varrow_curve2* c, float t, int32_t Hint)
{
    // A null curve returns -1 without searching; Hint is passed on untouched.
    return c ? CurveFindCloseKnot(*c, t, Hint) : -1;
}
float VarrowCurveExtractKnotValue(const varrow_curve2* c, int32_t i, float* Result, const float* Identity)
{
    // A null curve yields 0.0f and leaves Result unwritten.
    return c ? CurveExtractKnotValue(*c, i, Result, Identity) : 0.0f;
}
int32_t VarrowCurveGetDimensionUnchecked(const varrow_curve2* c)
{
    // A null curve reports a dimension of 0.
    return c ? CurveGetDimensionUnchecked(*c) : 0;
}
void VarrowCurveScaleOffsetSwizzle(varrow_curve2* c, int32_t Dimension, const float* Scales, const float* Offsets,
                                   const int32_t* Swizzle)
{
    // The curve edit wrappers silently skip a null curve; the scale, offset, swizzle, knot and
    // control arrays are not checked here.
    if (c) CurveScaleOffsetSwizzle(*c, Dimension, Scales, Offsets, Swizzle);
}
void VarrowCurveSetAllKnotValues(varrow_curve2* c, int32_t KnotCount, int32_t Dimension, const float* Knots,
                                 const float* Controls)
{
    if (c) CurveSetAllKnotValues(*c, KnotCount, Dimension, Knots, Controls);
}
const data_type_definition* VarrowCurveGetDataTypeDefinition(const varrow_curve2* c)
{
    // A null curve has no definition to return.
    return c ? CurveGetDataTypeDefinition(*c) : nullptr;
}
varrow_bool32 VarrowCurveIsTypeDaK32fC32f(const varrow_curve2* c)
{
    // The type test reports 0 for a null curve, the same answer as for a curve of another format.
    return c ? B(CurveIsTypeDaK32fC32f(*c)) : 0;
}
const curve_data_da_k32f_c32f* VarrowCurveGetContentsOfDaK32fC32f(const varrow_curve2* c)
{
    // A null curve gives no contents pointer.
    return c ? CurveGetContentsOfDaK32fC32f(*c) : nullptr;
}
varrow_bool32 VarrowCurveFormatIsInitializedCorrectly(const varrow_curve2* c, varrow_bool32 CheckTypes)
{
    // CheckTypes counts as true for any nonzero value.
    return c ? B(CurveFormatIsInitializedCorrectly(*c, CheckTypes != 0)) : 0;
}
int32_t VarrowCurveFindFormatFromDefinition(const data_type_definition* Definition)
{
    // The definition pointer goes through unchecked.
    return CurveFindFormatFromDefinition(Definition);
}
void VarrowCurveMakeStaticDaK32fC32f(varrow_curve2* c, curve_data_da_k32f_c32f* Record, int32_t KnotCount,
                                     int32_t Degree, int32_t Dimension, float* Knots, float* Controls)
{
    // The static and in-place constructors pass the curve pointer itself, so what a null curve
    // does rests with the inner call.
    CurveMakeStaticDaK32fC32f(c, Record, KnotCount, Degree, Dimension, Knots, Controls);
}
void VarrowCurveCreateDaK32fC32fInPlace(int32_t KnotCount, int32_t Degree, int32_t Dimension, varrow_curve2* c,
                                        void* Memory)
{
    CurveCreateDaK32fC32fInPlace(KnotCount, Degree, Dimension, c, Memory);
}
int32_t VarrowGetResultingDaK32fC32fCurveDataSize(int32_t KnotCount, int32_t Dimension)
{
    // The data size needs only the knot count and dimension, while the curve-size call below needs
    // an existing curve and returns 0 for null.
    return GetResultingDaK32fC32fCurveDataSize(KnotCount, Dimension);
}
int32_t VarrowGetResultingDaK32fC32fCurveSize(const varrow_curve2* c)
{
    return c ? GetResultingDaK32fC32fCurveSize(*c) : 0;
}
void VarrowExtractPCALine3Dim(int32_t Count, const float* Points, int32_t Stride, float* Origin3, float* Direction3,
                              varrow_bool32 ScaleToExtent)
{
    // ScaleToExtent is narrowed to bool; the count, stride and arrays are passed on as given.
    ExtractPCALine3Dim(Count, Points, Stride, Origin3, Direction3, ScaleToExtent != 0);
}

// ---- B-splines
int32_t VarrowFindKnot(int32_t KnotCount, const float* Knots, float t)
{
    // The knot searches forward the count and array unchecked; the close variant also passes the
    // Hint index through.
    return FindKnot(KnotCount, Knots, t);
}
int32_t VarrowFindCloseKnot(int32_t KnotCount, const float* Knots, float t, int32_t Hint)
{
    return FindCloseKnot(KnotCount, Knots, t, Hint);
}
varrow_bool32 VarrowConstructBSplineBuffers(int32_t Dimension, const varrow_curve2* Prior, const varrow_curve2* Curve,
                                            const varrow_curve2* Post, float PriorDuration, float CurveDuration,
                                            float PostDuration, int32_t KnotIndex, float* KnotBuffer,
                                            float* ControlBuffer, const float** KnotPointer,
                                            const float** ControlPointer, const float* Identity)
{
    // Curve and both output-pointer slots are required because they are dereferenced; Prior and
    // Post stay pointers and may be null as far as this wrapper is concerned.
    if (!Curve || !KnotPointer || !ControlPointer) return 0;
    // Whatever the inner construction reports is narrowed to 1 or 0.
    return B(ConstructBSplineBuffers(Dimension, Prior, *Curve, Post, PriorDuration, CurveDuration, PostDuration,
                                     KnotIndex, KnotBuffer, ControlBuffer, *KnotPointer, *ControlPointer, Identity));
}
void VarrowSampleBSpline(int32_t Degree, int32_t Dimension, varrow_bool32 Normalize, const float* Knots,
                         const float* Controls, float t, float* Result)
{
    // Normalize is narrowed to bool; nothing else is checked.
    SampleBSpline(Degree, Dimension, Normalize != 0, Knots, Controls, t, Result);
}
void VarrowUncheckedSampleBSpline(int32_t Degree, int32_t Dimension, const float* Knots, const float* Controls, float t,
                                  float* Result)
{
    // The unchecked samplers forward degree and dimension exactly as given.
    UncheckedSampleBSpline(Degree, Dimension, Knots, Controls, t, Result);
}
void VarrowUncheckedSampleBSplineN(int32_t Degree, int32_t Dimension, const float* Knots, const float* Controls,
                                   float t, float* Result)
{
    UncheckedSampleBSplineN(Degree, Dimension, Knots, Controls, t, Result);
}
void VarrowEvaluateCurveAtKnotIndex(int32_t Dimension, varrow_bool32 Normalize, varrow_bool32 LoopBefore,
                                    const varrow_curve2* c, varrow_bool32 LoopAfter, float Duration, int32_t KnotIndex,
                                    float t, float* Result, const float* Identity)
{
    // A null curve leaves Result unwritten; the normalise and loop flags are each narrowed to
    // bool.
    if (c)
        EvaluateCurveAtKnotIndex(Dimension, Normalize != 0, LoopBefore != 0, *c, LoopAfter != 0, Duration, KnotIndex, t,
                                 Result, Identity);
}
void VarrowEvaluateCurveAtT(int32_t Dimension, varrow_bool32 Normalize, varrow_bool32 LoopBefore,
                            const varrow_curve2* c, varrow_bool32 LoopAfter, float Duration, float t, float* Result,
                            const float* Identity)
{
    if (c)
        EvaluateCurveAtT(Dimension, Normalize != 0, LoopBefore != 0, *c, LoopAfter != 0, Duration, t, Result, Identity);
}
// The fixed samplers ignore their leading int and bake degree and dimension into the call: the
// first digit of the name is the degree and the second the dimension, so 2x3 samples degree 2 in
// three dimensions.
void VarrowSampleBSpline0x1(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(0, 1, Knots, Controls, t, Result);
}
void VarrowSampleBSpline0x2(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(0, 2, Knots, Controls, t, Result);
}
void VarrowSampleBSpline0x3(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(0, 3, Knots, Controls, t, Result);
}
void VarrowSampleBSpline0x4(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(0, 4, Knots, Controls, t, Result);
}
void VarrowSampleBSpline0x9(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(0, 9, Knots, Controls, t, Result);
}
void VarrowSampleBSpline1x1(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(1, 1, Knots, Controls, t, Result);
}
void VarrowSampleBSpline1x2(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(1, 2, Knots, Controls, t, Result);
}
void VarrowSampleBSpline1x3(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(1, 3, Knots, Controls, t, Result);
}
void VarrowSampleBSpline1x4(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(1, 4, Knots, Controls, t, Result);
}
void VarrowSampleBSpline1x9(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(1, 9, Knots, Controls, t, Result);
}
void VarrowSampleBSpline2x1(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(2, 1, Knots, Controls, t, Result);
}
void VarrowSampleBSpline2x2(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(2, 2, Knots, Controls, t, Result);
}
void VarrowSampleBSpline2x3(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(2, 3, Knots, Controls, t, Result);
}
void VarrowSampleBSpline2x4(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(2, 4, Knots, Controls, t, Result);
}
void VarrowSampleBSpline2x9(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(2, 9, Knots, Controls, t, Result);
}
void VarrowSampleBSpline3x1(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(3, 1, Knots, Controls, t, Result);
}
void VarrowSampleBSpline3x2(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(3, 2, Knots, Controls, t, Result);
}
void VarrowSampleBSpline3x3(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(3, 3, Knots, Controls, t, Result);
}
void VarrowSampleBSpline3x4(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(3, 4, Knots, Controls, t, Result);
}
void VarrowSampleBSpline3x9(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSpline(3, 9, Knots, Controls, t, Result);
}
// The n-suffixed forms call the N sampler instead, and are shown only for dimensions 3 and 4 at
// degrees 1 to 3.
void VarrowSampleBSpline1x3n(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSplineN(1, 3, Knots, Controls, t, Result);
}
void VarrowSampleBSpline1x4n(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSplineN(1, 4, Knots, Controls, t, Result);
}
void VarrowSampleBSpline2x3n(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSplineN(2, 3, Knots, Controls, t, Result);
}
void VarrowSampleBSpline2x4n(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSplineN(2, 4, Knots, Controls, t, Result);
}
void VarrowSampleBSpline3x3n(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSplineN(3, 3, Knots, Controls, t, Result);
}
void VarrowSampleBSpline3x4n(int32_t, const float* Knots, const float* Controls, float t, float* Result)
{
    UncheckedSampleBSplineN(3, 4, Knots, Controls, t, Result);
}
// The xN forms take dimension and normalisation at run time and go through the local evaluator,
// whose four-weight array keeps them to degrees 0 to 3.
void VarrowSampleBSpline0xN(int32_t Dimension, varrow_bool32 Normalize, const float* Knots, const float* Controls,
                            float t, float* Result)
{
    GeneralSample(0, Dimension, Normalize != 0, Knots, Controls, t, Result);
}
void VarrowSampleBSpline1xN(int32_t Dimension, varrow_bool32 Normalize, const float* Knots, const float* Controls,
                            float t, float* Result)
{
    GeneralSample(1, Dimension, Normalize != 0, Knots, Controls, t, Result);
}
void VarrowSampleBSpline2xN(int32_t Dimension, varrow_bool32 Normalize, const float* Knots, const float* Controls,
                            float t, float* Result)
{
    GeneralSample(2, Dimension, Normalize != 0, Knots, Controls, t, Result);
}
void VarrowSampleBSpline3xN(int32_t Dimension, varrow_bool32 Normalize, const float* Knots, const float* Controls,
                            float t, float* Result)
{
    GeneralSample(3, Dimension, Normalize != 0, Knots, Controls, t, Result);
}

// ---- Track sampling and lookups
void VarrowSampleTrackUUULocal(const varrow_sample_context* Context, const varrow_transform_track* SourceTrack,
                               const varrow_bound_transform_track* Track, varrow_transform* Result)
{
    // Context, bound track and Result are required; SourceTrack is passed on as a pointer even if
    // null.
    if (Context && Track && Result) SampleTrackUUULocal(*Context, SourceTrack, *Track, *Result);
}
void VarrowSampleTrackUUULocalAtTime0(const varrow_transform_track* SourceTrack, varrow_transform* Result)
{
    // Only the result is checked before sampling at time 0.
    if (Result) SampleTrackUUULocalAtTime0(SourceTrack, *Result);
}
void VarrowSampleTrackPOLocal(const varrow_sample_context* Context, const varrow_transform_track* SourceTrack,
                              const varrow_bound_transform_track* Track, float* Position3, float* Orientation4)
{
    // The position and orientation outputs are not checked here.
    if (Context && Track) SampleTrackPOLocal(*Context, SourceTrack, *Track, Position3, Orientation4);
}
varrow_track_sampler* VarrowGetTrackSamplerFor(const varrow_transform_track* Track)
{
    // A null track gets no sampler; the fixed sampler getters below take no arguments.
    return Track ? GetTrackSamplerFor(*Track) : nullptr;
}
varrow_track_sampler* VarrowGetTrackSamplerUUU()
{
    return GetTrackSamplerUUU();
}
varrow_track_sampler* VarrowGetTrackSamplerSSS()
{
    return GetTrackSamplerSSS();
}
varrow_track_sampler* VarrowGetTrackSamplerIII()
{
    return GetTrackSamplerIII();
}
varrow_track_sampler* VarrowGetTrackSamplerIIU()
{
    return GetTrackSamplerIIU();
}
varrow_bool32 VarrowFindTrackByName(const varrow_track_group* Group, const char* Name, int32_t* TrackIndex)
{
    // The index starts at -1, so a given TrackIndex receives -1 unless the inner search sets
    // another value; it is written whether or not the name was found.
    int32_t Index = -1;
    const bool Found = FindTrackByName(Group, Name, Index);
    if (TrackIndex) *TrackIndex = Index;
    return B(Found);
}
varrow_bool32 VarrowFindTrackByRule(const varrow_track_group* Group, const char* Name, const char* Pattern,
                                    int32_t* TrackIndex)
{
    int32_t Index = -1;
    // The rule lookup follows the same contract, with Pattern passed on unchecked.
    const bool Found = FindTrackByRule(Group, Name, Pattern, Index);
    if (TrackIndex) *TrackIndex = Index;
    return B(Found);
}
varrow_bool32 VarrowFindVectorTrackByName(const varrow_track_group* Group, const char* Name, int32_t* Index)
{
    // Vector-track lookups use the same -1 default and write the index whenever a destination is
    // given.
    int32_t i = -1;
    const bool Found = FindVectorTrackByName(Group, Name, i);
    if (Index) *Index = i;
    return B(Found);
}
varrow_bool32 VarrowFindVectorTrackByRule(const varrow_track_group* Group, const char* Name, const char* Pattern,
                                          int32_t* Index)
{
    int32_t i = -1;
    const bool Found = FindVectorTrackByRule(Group, Name, Pattern, i);
    if (Index) *Index = i;
    return B(Found);
}
void VarrowGetTrackGroupFlags(const varrow_track_group* Group, uint32_t* Flags, uint32_t* VDADOFs)
{
    // A null group leaves both outputs as they were; otherwise each non-null output receives its
    // value, which defaults to 0.
    if (!Group) return;
    uint32_t F = 0, V = 0;
    GetTrackGroupFlags(*Group, F, V);
    if (Flags) *Flags = F;
    if (VDADOFs) *VDADOFs = V;
}
void VarrowSetTrackGroupFlags(varrow_track_group* Group, uint32_t Flags, uint32_t VDADOFs)
{
    // A null group is left alone.
    if (Group) SetTrackGroupFlags(*Group, Flags, VDADOFs);
}
varrow_bool32 VarrowTransformTrackIsIdentity(const varrow_transform_track* t)
{
    // The three track predicates each report 0 for a null track.
    return t ? B(TransformTrackIsIdentity(*t)) : 0;
}
varrow_bool32 VarrowTransformTrackIsAnimated(const varrow_transform_track* t)
{
    return t ? B(TransformTrackIsAnimated(*t)) : 0;
}
varrow_bool32 VarrowTransformTrackHasKeyframedCurves(const varrow_transform_track* t)
{
    return t ? B(TransformTrackHasKeyframedCurves(*t)) : 0;
}
uint32_t VarrowVectorTrackKeyForBone(const varrow_skeleton* Skeleton, int32_t BoneIndex, const char* TrackName)
{
    // A null skeleton yields key 0.
    return Skeleton ? VectorTrackKeyForBone(*Skeleton, BoneIndex, TrackName) : 0;
}
void VarrowFindSwizzlesFromLinear(const float* Linear3x3, int32_t* Swizzle3, float* Values3)
{
    // All three arrays pass through unchecked.
    FindSwizzlesFromLinear(Linear3x3, Swizzle3, Values3);
}

// ---- Controls, model instances and rings
varrow_control* VarrowCreateControl(float StartClock, float LocalDuration)
{
    // StartClock and LocalDuration go through as given and the new control is returned directly.
    return CreateControl(StartClock, LocalDuration);
}
void** VarrowGetModelUserDataArray(varrow_model_instance* i)
{
    // A null instance has no user data array.
    return i ? GetModelUserDataArray(*i) : nullptr;
}
void VarrowSampleModelAnimationsLOD(varrow_model_instance* i, int32_t FirstBone, int32_t BoneCount,
                                    varrow_local_pose* Result, float AllowedError)
{
    // The plain LOD sampler is the sparse sampler with a null sparse array; instance and result
    // are required.
    if (i && Result) SampleModelAnimationsLODSparse(*i, FirstBone, BoneCount, *Result, AllowedError, nullptr);
}
void VarrowSampleModelAnimationsLODSparse(varrow_model_instance* i, int32_t FirstBone, int32_t BoneCount,
                                          varrow_local_pose* Result, float AllowedError, const int32_t* Sparse)
{
    if (i && Result) SampleModelAnimationsLODSparse(*i, FirstBone, BoneCount, *Result, AllowedError, Sparse);
}
varrow_bool32 VarrowSampleSingleModelAnimation(varrow_model_instance* i, varrow_control* c, int32_t FirstBone,
                                               int32_t BoneCount, varrow_local_pose* Result)
{
    // Without LOD, the single-animation sample uses an allowed error of 0 and no sparse array; a
    // missing instance, control or result returns 0.
    return (i && c && Result)
               ? B(SampleSingleModelAnimationLODSparse(*i, *c, FirstBone, BoneCount, *Result, 0, nullptr))
               : 0;
}
varrow_bool32 VarrowSampleSingleModelAnimationLOD(varrow_model_instance* i, varrow_control* c, int32_t FirstBone,
                                                  int32_t BoneCount, varrow_local_pose* Result, float AllowedError)
{
    // This form passes the caller's allowed error but still no sparse array.
    return (i && c && Result)
               ? B(SampleSingleModelAnimationLODSparse(*i, *c, FirstBone, BoneCount, *Result, AllowedError, nullptr))
               : 0;
}
varrow_bool32 VarrowSampleSingleModelAnimationLODSparse(varrow_model_instance* i, varrow_control* c, int32_t FirstBone,
                                                        int32_t BoneCount, varrow_local_pose* Result,
                                                        float AllowedError, const int32_t* Sparse)
{
    return (i && c && Result)
               ? B(SampleSingleModelAnimationLODSparse(*i, *c, FirstBone, BoneCount, *Result, AllowedError, Sparse))
               : 0;
}
void VarrowGetRootMotionVectors(varrow_model_instance* i, float SecondsElapsed, float* Translation3, float* Rotation3,
                                varrow_bool32 Inverse)
{
    // Both output vectors must be given or nothing is computed; Inverse is narrowed to bool.
    if (i && Translation3 && Rotation3) GetRootMotionVectors(*i, SecondsElapsed, Translation3, Rotation3, Inverse != 0);
}
void VarrowUpdateModelMatrix(varrow_model_instance* i, float SecondsElapsed, const float* ModelMatrix4x4,
                             float* Dest4x4, varrow_bool32 Inverse)
{
    // The call is skipped unless instance, source matrix and destination matrix are all present.
    if (i && ModelMatrix4x4 && Dest4x4) UpdateModelMatrix(*i, SecondsElapsed, ModelMatrix4x4, Dest4x4, Inverse != 0);
}
void VarrowApplyRootMotionVectorsToLocalPose(varrow_local_pose* Pose, const float* Translation3, const float* Rotation3)
{
    // Only the pose is checked; the two vectors are passed as given.
    if (Pose) ApplyRootMotionVectorsToLocalPose(*Pose, Translation3, Rotation3);
}
void VarrowApplyRootMotionVectorsToMatrix(const float* ModelMatrix4x4, const float* Translation3,
                                          const float* Rotation3, float* Dest4x4)
{
    // This form works purely on a matrix and two vectors, with no instance involved.
    ApplyRootMotionVectorsToMatrix(ModelMatrix4x4, Translation3, Rotation3, Dest4x4);
}
varrow_model_instance* VarrowGetGlobalModelInstancesBegin()
{
    // The global instance walk forwards to the internal begin, end and next calls; the next call
    // receives its pointer unchecked.
    return GetGlobalModelInstancesBegin();
}
varrow_model_instance* VarrowGetGlobalModelInstancesEnd()
{
    return GetGlobalModelInstancesEnd();
}
varrow_model_instance* VarrowGetGlobalNextModelInstance(varrow_model_instance* i)
{
    return GetGlobalNextModelInstance(i);
}
varrow_model_control_binding* VarrowModelControlsBegin(varrow_model_instance* i)
{
    // In the binding walks, begin and end return null for a null owner, while the next calls take
    // the binding pointer unchecked.
    return i ? ModelControlsBegin(*i) : nullptr;
}
varrow_model_control_binding* VarrowModelControlsNext(varrow_model_control_binding* b)
{
    return ModelControlsNext(b);
}
varrow_model_control_binding* VarrowModelControlsEnd(varrow_model_instance* i)
{
    return i ? ModelControlsEnd(*i) : nullptr;
}
varrow_model_control_binding* VarrowControlModelsBegin(varrow_control* c)
{
    return c ? ControlModelsBegin(*c) : nullptr;
}
varrow_model_control_binding* VarrowControlModelsNext(varrow_model_control_binding* b)
{
    return ControlModelsNext(b);
}
varrow_model_control_binding* VarrowControlModelsEnd(varrow_control* c)
{
    return c ? ControlModelsEnd(*c) : nullptr;
}
varrow_control* VarrowGetControlFromBinding(const varrow_model_control_binding* b)
{
    // Each binding accessor returns null for a null binding.
    return b ? GetControlFromBinding(*b) : nullptr;
}
varrow_model_instance* VarrowGetModelInstanceFromBinding(const varrow_model_control_binding* b)
{
    return b ? GetModelInstanceFromBinding(*b) : nullptr;
}

// ---- Controlled animation
varrow_control* VarrowPlayControlledAnimationBinding(float StartTime, const varrow_animation* Animation,
                                                     varrow_animation_binding* Binding, varrow_model_instance* i)
{
    // Animation, binding and instance are all required; if any is missing no control is created
    // and null is returned.
    return (Animation && Binding && i) ? PlayControlledAnimationBinding(StartTime, *Animation, *Binding, *i) : nullptr;
}
varrow_bool32 VarrowFindTrackGroupForModel(const varrow_animation* Animation, const char* ModelName,
                                           int32_t* TrackGroupIndex)
{
    int32_t Index = -1;
    // The index is written only on success, so a missing model or a null animation leaves the
    // caller's value alone.
    const bool Found = Animation && FindTrackGroupForModel(*Animation, ModelName, Index);
    if (TrackGroupIndex && Found) *TrackGroupIndex = Index;
    return B(Found);
}
varrow_controlled_animation_builder* VarrowBeginControlledAnimation(float StartTime, const varrow_animation* Animation)
{
    // A null animation starts no builder.
    return Animation ? BeginControlledAnimation(StartTime, *Animation) : nullptr;
}
varrow_control* VarrowEndControlledAnimation(varrow_controlled_animation_builder* Builder)
{
    // The end call takes the builder pointer unchecked, so what a null builder does rests with the
    // inner call.
    return EndControlledAnimation(Builder);
}
void VarrowUseExistingControlForAnimation(varrow_controlled_animation_builder* Builder, varrow_control* c)
{
    // Both builder and control are required to reuse a control.
    if (Builder && c) UseExistingControlForAnimation(*Builder, *c);
}
void VarrowSetTrackGroupTarget(varrow_controlled_animation_builder* Builder, int32_t i, varrow_model_instance* Instance)
{
    // The per-group setters below skip a null builder; the group index i is not range-checked
    // here.
    if (Builder && Instance) SetTrackGroupTarget(*Builder, i, *Instance);
}
void VarrowSetTrackGroupBinding(varrow_controlled_animation_builder* Builder, int32_t i,
                                varrow_animation_binding* Binding)
{
    // The binding is required here because it is dereferenced.
    if (Builder && Binding) SetTrackGroupBinding(*Builder, i, *Binding);
}
void VarrowSetTrackGroupBasisTransform(varrow_controlled_animation_builder* Builder, int32_t i,
                                       const varrow_model* FromModel, const varrow_model* ToModel)
{
    // Models, masks, mapping and mirror specification stay pointers and may be null as far as
    // these setters are concerned.
    if (Builder) SetTrackGroupBasisTransform(*Builder, i, FromModel, ToModel);
}
void VarrowSetTrackGroupTrackMask(varrow_controlled_animation_builder* Builder, int32_t i, const varrow_track_mask* m)
{
    if (Builder) SetTrackGroupTrackMask(*Builder, i, m);
}
void VarrowSetTrackGroupModelMask(varrow_controlled_animation_builder* Builder, int32_t i, const varrow_track_mask* m)
{
    if (Builder) SetTrackGroupModelMask(*Builder, i, m);
}
void VarrowSetTrackGroupAccumulation(varrow_controlled_animation_builder* Builder, int32_t i, int32_t Mode)
{
    if (Builder) SetTrackGroupAccumulation(*Builder, i, Mode);
}
void VarrowSetTrackGroupLOD(varrow_controlled_animation_builder* Builder, int32_t i, varrow_bool32 Copy, float Scale)
{
    // Copy is narrowed to bool; Scale is passed as given.
    if (Builder) SetTrackGroupLOD(*Builder, i, Copy != 0, Scale);
}
void VarrowSetTrackMatchRule(varrow_controlled_animation_builder* Builder, int32_t i, const char* TrackPattern,
                             const char* BonePattern)
{
    if (Builder) SetTrackMatchRule(*Builder, i, TrackPattern, BonePattern);
}
void VarrowSetTrackMatchMapping(varrow_controlled_animation_builder* Builder, int32_t i, const int32_t* Mapping,
                                int32_t MapCount)
{
    if (Builder) SetTrackMatchMapping(*Builder, i, Mapping, MapCount);
}
void VarrowSetTrackGroupMirrorSpecification(varrow_controlled_animation_builder* Builder, int32_t i,
                                            const varrow_mirror_specification* Specification)
{
    if (Builder) SetTrackGroupMirrorSpecification(*Builder, i, Specification);
}
varrow_animation_binding* VarrowGetAnimationBindingFromControlBinding(varrow_model_control_binding* b)
{
    // A null control binding gives no animation binding.
    return b ? GetAnimationBindingFromControlBinding(*b) : nullptr;
}
void VarrowMaskedMirrorPoseTransforms(const varrow_mirror_specification* Specification, int32_t BoneCount,
                                      varrow_transform* Transforms, const varrow_track_mask* Mask)
{
    // Only the specification is required; Mask and Transforms are passed as given.
    if (Specification) MaskedMirrorPoseTransforms(*Specification, BoneCount, Transforms, Mask);
}

// ---- Animation bindings
void VarrowMakeDefaultAnimationBindingID(varrow_animation_binding_identifier* ID, const varrow_animation* Animation,
                                         int32_t TrackGroupIndex)
{
    // The ID must be given; Animation is passed as a pointer.
    if (ID) MakeDefaultAnimationBindingID(*ID, Animation, TrackGroupIndex);
}
varrow_animation_binding* VarrowAcquireAnimationBindingFromID(const varrow_animation_binding_identifier* ID)
{
    // A null ID acquires nothing.
    return ID ? AcquireAnimationBindingFromID(*ID) : nullptr;
}
varrow_animation_binding* VarrowAcquireAnimationBinding(varrow_animation_binding* b)
{
    // Acquire, release and flush take the binding pointer unchecked.
    return AcquireAnimationBinding(b);
}
void VarrowReleaseAnimationBinding(varrow_animation_binding* b)
{
    ReleaseAnimationBinding(b);
}
// The binding count limit is read and written through this pair without validation here.
int32_t VarrowGetMaximumAnimationBindingCount()
{
    return GetMaximumAnimationBindingCount();
}
void VarrowSetMaximumAnimationBindingCount(int32_t Count)
{
    SetMaximumAnimationBindingCount(Count);
}
void VarrowFlushAnimationBinding(varrow_animation_binding* b)
{
    FlushAnimationBinding(b);
}
void VarrowFlushAllUnusedAnimationBindings()
{
    FlushAllUnusedAnimationBindings();
}
void VarrowFlushAllBindingsForAnimation(const varrow_animation* Animation)
{
    FlushAllBindingsForAnimation(Animation);
}
// The per-animation and unused-binding walks each take a first call, then hand the previous
// binding back to the next call.
varrow_animation_binding* VarrowGetFirstBindingForAnimation(const varrow_animation* Animation)
{
    return GetFirstBindingForAnimation(Animation);
}
varrow_animation_binding* VarrowGetNextBindingForAnimation(const varrow_animation* Animation,
                                                           varrow_animation_binding* b)
{
    return GetNextBindingForAnimation(Animation, b);
}
varrow_animation_binding* VarrowGetFirstUnusedAnimationBinding()
{
    return GetFirstUnusedAnimationBinding();
}
varrow_animation_binding* VarrowGetNextUnusedAnimationBinding(varrow_animation_binding* b)
{
    return GetNextUnusedAnimationBinding(b);
}
varrow_bool32 VarrowIsAnimationUsed(const varrow_animation* Animation)
{
    // The usage test is narrowed to 1 or 0.
    return B(IsAnimationUsed(Animation));
}
void VarrowRemapAnimationBindingPointers(varrow_animation_binding* b, const varrow_animation* NewAnimation)
{
    // A null binding is skipped; NewAnimation may be null here.
    if (b) RemapAnimationBindingPointers(*b, NewAnimation);
}
void VarrowRemapAllAnimationBindingPointers(const varrow_animation* Old, const varrow_animation* New)
{
    RemapAllAnimationBindingPointers(Old, New);
}
void VarrowGetAnimationBindingCacheStatus(varrow_animation_binding_cache_status* Status)
{
    // Status is filled only when given.
    if (Status) GetAnimationBindingCacheStatus(*Status);
}
varrow_animation_lod_builder* VarrowCalculateAnimationLODBegin(varrow_animation* Animation, float ManualScaler)
{
    // LOD calculation runs as begin, add, end and cleanup; a null animation returns no builder,
    // which add and end then skip.
    return Animation ? CalculateAnimationLODBegin(*Animation, ManualScaler) : nullptr;
}
void VarrowCalculateAnimationLODAddMeshBinding(varrow_animation_lod_builder* Builder, const varrow_model* Model,
                                               const varrow_mesh_binding* MeshBinding, float ManualScaler)
{
    // Builder, model and mesh binding are all required to add a mesh binding.
    if (Builder && Model && MeshBinding)
        CalculateAnimationLODAddMeshBinding(*Builder, *Model, *MeshBinding, ManualScaler);
}
void VarrowCalculateAnimationLODEnd(varrow_animation_lod_builder* Builder)
{
    if (Builder) CalculateAnimationLODEnd(*Builder);
}
void VarrowCalculateAnimationLODCleanup(varrow_animation_lod_builder* Builder)
{
    // Cleanup passes the builder on unchecked, unlike end.
    CalculateAnimationLODCleanup(Builder);
}

// ---- Skeletons and local poses
void VarrowCopyLocalPoseBoneCount(const varrow_local_pose* Source, varrow_local_pose* Dest, int32_t BoneStart,
                                  int32_t BoneCount)
{
    // Both poses are required for either copy.
    if (Source && Dest) CopyLocalPoseBoneCount(*Source, *Dest, BoneStart, BoneCount);
}
void VarrowCopyLocalPose(const varrow_local_pose* Source, varrow_local_pose* Dest)
{
    if (Source && Dest) CopyLocalPose(*Source, *Dest);
}
varrow_bool32 VarrowFindBoneByNameLowercase(const varrow_skeleton* Skeleton, const char* Name, int32_t* BoneIndex)
{
    // Unlike the other lookups, the index starts at 0 and is written only when the skeleton is
    // also non-null, so a null skeleton leaves the caller's value untouched.
    int32_t Index = 0;
    const bool Found = FindBoneByNameLowercase(Skeleton, Name, Index);
    if (BoneIndex && Skeleton) *BoneIndex = Index;
    return B(Found);
}
varrow_bool32 VarrowFindBoneByRule(const varrow_skeleton* Skeleton, const char* Name, const char* Pattern,
                                   int32_t* BoneIndex)
{
    // The rule lookup starts at -1 and writes whenever BoneIndex is given.
    int32_t Index = -1;
    const bool Found = FindBoneByRule(Skeleton, Name, Pattern, Index);
    if (BoneIndex) *BoneIndex = Index;
    return B(Found);
}
int32_t VarrowGetBoneCountForLOD(const varrow_skeleton* Skeleton, float AllowedError)
{
    // A null skeleton reports 0 bones.
    return Skeleton ? GetBoneCountForLOD(*Skeleton, AllowedError) : 0;
}
int32_t VarrowSparseBoneArrayCreateSingleBone(const varrow_skeleton* Skeleton, int32_t BoneIndex, int32_t* Sparse,
                                              int32_t* Reverse)
{
    // For a null skeleton, creating a single-bone array returns 0.
    return Skeleton ? SparseBoneArrayCreateSingleBone(*Skeleton, BoneIndex, Sparse, Reverse) : 0;
}
int32_t VarrowSparseBoneArrayAddBone(const varrow_skeleton* Skeleton, int32_t BoneIndex, int32_t InitialCount,
                                     int32_t* Sparse, int32_t* Reverse)
{
    // Adding returns InitialCount unchanged for a null skeleton, so a caller's running count stays
    // as it was.
    return Skeleton ? SparseBoneArrayAddBone(*Skeleton, BoneIndex, InitialCount, Sparse, Reverse) : InitialCount;
}
varrow_bool32 VarrowSparseBoneArrayIsValid(int32_t SkeletonBoneCount, int32_t BoneCount, const int32_t* Sparse,
                                           const int32_t* Reverse)
{
    // The validity check takes counts and arrays only, no skeleton.
    return B(SparseBoneArrayIsValid(SkeletonBoneCount, BoneCount, Sparse, Reverse));
}
void VarrowSparseBoneArrayExpand(const varrow_skeleton* Skeleton, const varrow_local_pose* SparsePose,
                                 int32_t SparseCount, const int32_t* Sparse, const int32_t* Reverse, int32_t BoneCount,
                                 varrow_local_pose* DensePose)
{
    // Skeleton and both poses are required; the sparse and reverse arrays are not checked.
    if (Skeleton && SparsePose && DensePose)
        SparseBoneArrayExpand(*Skeleton, *SparsePose, SparseCount, Sparse, Reverse, BoneCount, *DensePose);
}
void VarrowSetGlobalLODFadingFactor(float Factor)
{
    // The fading factor is set and read through this pair without validation here.
    SetGlobalLODFadingFactor(Factor);
}
float VarrowGetGlobalLODFadingFactor()
{
    return GetGlobalLODFadingFactor();
}
void VarrowLocalPoseFromWorldPose(const varrow_skeleton* Skeleton, varrow_local_pose* Result,
                                  const varrow_world_pose* World, const float* Offset4x4, int32_t FirstBone,
                                  int32_t BoneCount)
{
    // Only the world pose is checked; Skeleton and Result stay pointers for the inner call.
    if (World) LocalPoseFromWorldPose(Skeleton, Result, *World, Offset4x4, FirstBone, BoneCount);
}
void VarrowLocalPoseFromWorldPoseNoScale(const varrow_skeleton* Skeleton, varrow_local_pose* Result,
                                         const varrow_world_pose* World, const float* Offset4x4, int32_t FirstBone,
                                         int32_t BoneCount)
{
    if (World) LocalPoseFromWorldPoseNoScale(Skeleton, Result, *World, Offset4x4, FirstBone, BoneCount);
}
void VarrowGetAttachmentOffset(const varrow_skeleton* Skeleton, int32_t BoneIndex, const varrow_local_pose* Pose,
                               const float* Offset4x4, float* Result4x4, const int32_t* Sparse, const int32_t* Reverse)
{
    // Skeleton and pose are required; the offset, result and sparse arrays are not.
    if (Skeleton && Pose) GetAttachmentOffset(*Skeleton, BoneIndex, *Pose, Offset4x4, Result4x4, Sparse, Reverse);
}
void VarrowModulationCompositeLocalPoseSparse(varrow_local_pose* Pose, float WeightNone, float WeightAll,
                                              const varrow_track_mask* Mask, const varrow_local_pose* Composite,
                                              const int32_t* Sparse)
{
    // Pose and composite are required; Mask and Sparse may be null here.
    if (Pose && Composite) ModulationCompositeLocalPoseSparse(*Pose, WeightNone, WeightAll, Mask, *Composite, Sparse);
}
varrow_skeleton* VarrowNewSkeleton(int32_t BoneCount)
{
    // The bone count is not validated here.
    return NewSkeleton(BoneCount);
}
void VarrowFreeSkeleton(varrow_skeleton* Skeleton)
{
    FreeSkeleton(Skeleton);
}
void VarrowAggrSkeleton(aggr_allocator* Allocator, int32_t BoneCount, aggr_skeleton_offsets* Offsets)
{
    // Allocator and offsets are both required.
    if (Allocator && Offsets) AggrSkeleton(*Allocator, BoneCount, *Offsets);
}
void VarrowBuildSkeletonRelativeTransform(int32_t TransformStride, const varrow_transform* Transforms,
                                          int32_t ParentStride, const int32_t* Parents, int32_t BoneIndex,
                                          varrow_transform* Result)
{
    // Only the result is checked; the strides and arrays are passed as given.
    if (Result) BuildSkeletonRelativeTransform(TransformStride, Transforms, ParentStride, Parents, BoneIndex, *Result);
}
void VarrowBuildSkeletonRelativeTransforms(int32_t TransformStride, const varrow_transform* Transforms,
                                           int32_t ParentStride, const int32_t* Parents, int32_t Count,
                                           int32_t ResultStride, varrow_transform* Results)
{
    // The batch form checks nothing.
    BuildSkeletonRelativeTransforms(TransformStride, Transforms, ParentStride, Parents, Count, ResultStride, Results);
}

// ---- World poses
void VarrowBuildWorldPoseNoComposite(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                     const varrow_local_pose* Local, const float* Offset4x4, varrow_world_pose* Result)
{
    // The world-pose builders require skeleton, local pose and result; Offset4x4 may be null as
    // far as these wrappers are concerned.
    if (Skeleton && Local && Result)
        BuildWorldPoseNoComposite(*Skeleton, FirstBone, BoneCount, *Local, Offset4x4, *Result);
}
void VarrowBuildWorldPoseLOD(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount, int32_t FirstValid,
                             int32_t ValidCount, const varrow_local_pose* Local, const float* Offset4x4,
                             varrow_world_pose* Result)
{
    if (Skeleton && Local && Result)
        BuildWorldPoseLOD(*Skeleton, FirstBone, BoneCount, FirstValid, ValidCount, *Local, Offset4x4, *Result);
}
void VarrowBuildWorldPoseNoCompositeLOD(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                        int32_t FirstValid, int32_t ValidCount, const varrow_local_pose* Local,
                                        const float* Offset4x4, varrow_world_pose* Result)
{
    if (Skeleton && Local && Result)
        BuildWorldPoseNoCompositeLOD(*Skeleton, FirstBone, BoneCount, FirstValid, ValidCount, *Local, Offset4x4,
                                     *Result);
}
void VarrowBuildWorldPoseComposites(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                    varrow_world_pose* Result)
{
    // The composite and rest builders take no local pose, so only skeleton and result are
    // required.
    if (Skeleton && Result) BuildWorldPoseComposites(*Skeleton, FirstBone, BoneCount, *Result);
}
void VarrowBuildRestWorldPose(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                              const float* Offset4x4, varrow_world_pose* Result)
{
    if (Skeleton && Result) BuildRestWorldPose(*Skeleton, FirstBone, BoneCount, Offset4x4, *Result);
}
void VarrowBuildWorldPoseSparse(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                const int32_t* Sparse, const int32_t* Reverse, const varrow_local_pose* Local,
                                const float* Offset4x4, varrow_world_pose* Result)
{
    if (Skeleton && Local && Result)
        BuildWorldPoseSparse(*Skeleton, FirstBone, BoneCount, Sparse, Reverse, *Local, Offset4x4, *Result);
}
void VarrowUpdateWorldPoseChildren(const varrow_skeleton* Skeleton, int32_t ParentBone, varrow_local_pose* Local,
                                   const float* Offset4x4, varrow_world_pose* Result)
{
    // Updating children requires skeleton, local pose and result.
    if (Skeleton && Local && Result) UpdateWorldPoseChildren(*Skeleton, ParentBone, *Local, Offset4x4, *Result);
}
void VarrowBuildCompositeBuffer(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                const varrow_world_pose* Pose, float* Buffer)
{
    // The composite buffers require skeleton and pose; Buffer and Indices are not checked.
    if (Skeleton && Pose) BuildCompositeBuffer(*Skeleton, FirstBone, BoneCount, *Pose, Buffer);
}
void VarrowBuildCompositeBufferTransposed(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                          const varrow_world_pose* Pose, float* Buffer)
{
    if (Skeleton && Pose) BuildCompositeBufferTransposed(*Skeleton, FirstBone, BoneCount, *Pose, Buffer);
}
void VarrowBuildIndexedCompositeBuffer(const varrow_skeleton* Skeleton, const varrow_world_pose* Pose,
                                       const int32_t* Indices, int32_t IndexCount, float* Buffer)
{
    if (Skeleton && Pose) BuildIndexedCompositeBuffer(*Skeleton, *Pose, Indices, IndexCount, Buffer);
}
void VarrowBuildIndexedCompositeBufferTransposed(const varrow_skeleton* Skeleton, const varrow_world_pose* Pose,
                                                 const int32_t* Indices, int32_t IndexCount, float* Buffer)
{
    if (Skeleton && Pose) BuildIndexedCompositeBufferTransposed(*Skeleton, *Pose, Indices, IndexCount, Buffer);
}

// ---- Files
void VarrowRebasePointers(const data_type_definition* Type, void* Object, intptr_t Offset, varrow_bool32 WithStrings)
{
    // WithStrings is narrowed to bool; type, object and offset go through unchecked.
    RebasePointers(Type, Object, Offset, WithStrings != 0);
}
void VarrowRebasePointersStringCallback(const data_type_definition* Type, void* Object, intptr_t Offset,
                                        rebase_string_callback Callback, void* Data)
{
    // The callback form hands Callback and Data on as given.
    RebasePointersStringCallback(Type, Object, Offset, Callback, Data);
}
varrow_bool32 VarrowPrepReadEntireFileNoAlloc(varrow_file_reader* Reader,
                                              varrow_read_entire_file_no_alloc_holder* Holder)
{
    // Holder is required for both the prep and the read; the reader pointer is not checked.
    return Holder ? B(PrepReadEntireFileNoAlloc(Reader, *Holder)) : 0;
}
varrow_file* VarrowReadEntireFileNoAlloc(varrow_file_reader* Reader, varrow_read_entire_file_no_alloc_holder* Holder)
{
    return Holder ? ReadEntireFileNoAlloc(Reader, *Holder) : nullptr;
}
void VarrowFreeFileNoAlloc(varrow_file* File)
{
    // The free and writer calls forward their pointer unchecked.
    FreeFileNoAlloc(File);
}
varrow_file_writer* VarrowCreatePlatformFileWriter(const char* FileName)
{
    return CreatePlatformFileWriter(FileName);
}
void VarrowDeleteFileWriter(varrow_file_writer* Writer)
{
    DeleteFileWriter(Writer);
}
varrow_bool32 VarrowPlatformConvertReaderToWriter(varrow_file_reader* Reader, varrow_file_writer* Writer,
                                                  const varrow_vrn_file_magic_value* TargetMagic, varrow_bool32 Flag)
{
    // A target magic value is required; Flag is narrowed to bool.
    return TargetMagic ? B(PlatformConvertReaderToWriter(Reader, Writer, *TargetMagic, Flag != 0)) : 0;
}
varrow_bool32 VarrowPlatformConvertReaderToWriterAligned(varrow_file_reader* Reader, varrow_file_writer* Writer,
                                                         const varrow_vrn_file_magic_value* TargetMagic,
                                                         varrow_bool32 Flag, int32_t DiskAlignment)
{
    // The aligned form adds DiskAlignment and otherwise matches the unaligned conversion.
    return TargetMagic ? B(PlatformConvertReaderToWriterAligned(Reader, Writer, *TargetMagic, Flag != 0, DiskAlignment))
                       : 0;
}
