// Curve format records, the format table and the curve operations.
#pragma once

#include <cstdint>

#include "Varrow/VarrowKit.h"
#include "VarrowAnimBase.h"

namespace varrow {

// Numbers each curve encoding with a fixed index and declares a table whose rows pair a format's
// data type definition and name with a record of per-format function pointers. Free Curve
// functions whose names mirror those slots sit beside it, together with shared constant arrays. A
// curve reaches its format record through CurveHeader, which returns the curve's data pointer
// unchanged.
enum curve_format_index {
    CurveFormatDaKeyframes32f = 0,
    CurveFormatDaK32fC32f = 1,
    CurveFormatDaIdentity = 2,
    CurveFormatDaConstant32f = 3,
    CurveFormatD3Constant32f = 4,
    CurveFormatD4Constant32f = 5,
    CurveFormatDaK16uC16u = 6,
    CurveFormatDaK8uC8u = 7,
    CurveFormatD4nK16uC15u = 8,
    CurveFormatD4nK8uC7u = 9,
    CurveFormatD3K16uC16u = 10,
    CurveFormatD3K8uC8u = 11,
    CurveFormatD9I1K16uC16u = 12,
    CurveFormatD9I3K16uC16u = 13,
    CurveFormatD9I1K8uC8u = 14,
    CurveFormatD9I3K8uC8u = 15,
    CurveFormatD3I1K32fC32f = 16,
    CurveFormatD3I1K16uC16u = 17,
    CurveFormatD3I1K8uC8u = 18,
    // Sentinel kept apart from the dense 0 to 18 numbering above, so it never coincides with a
    // real format index.
    CurveFormatUnknown = 0xFF
};

// One row of the format table.
struct curve_format_ops {
    // Slot order is fixed: the note on CurveSetAllKnotValues calls SetAllKnotValues slot 7, which
    // is its position counting GetDimensionUnchecked as slot 0. Inserting or reordering members
    // therefore shifts every slot number after the change.
    int (*GetDimensionUnchecked)(const curve2& Curve);
    int (*GetKnotCount)(const curve2& Curve);
    int (*FindKnot)(const curve2& Curve, float t);
    int (*FindCloseKnot)(const curve2& Curve, float t, int Hint);
    void (*ExtractKnotValues)(const curve2& Curve, int First, int Count, float* Knots, float* Controls,
                              const float* Identity);
    void (*TransformSamples)();
    void (*NoteSampleTransform)();
    void (*SetAllKnotValues)(curve2& Curve, int KnotCount, int Dimension, const float* Knots, const float* Controls);
    void (*AggrCurveData)(aggr_allocator& Allocator, int KnotCount, int Dimension);
    void (*CopyCurve)(curve2& Destination, const curve2& Source);
    void (*ScaleOffsetSwizzle)(curve2& Curve, int Dimension, const float* Scales, const float* Offsets,
                               const int* Swizzle);
};

// Binds one format's data type definition and display name to its operations; CurveTypeTable below
// is declared with CurveFormatCount of these rows.
struct curve_type_table_row {
    const data_type_definition* Type;
    const char* Name;
    curve_format_ops Ops;
};

extern const curve_type_table_row CurveTypeTable[CurveFormatCount];
extern const float QuaternionCurveScaleOffsetTable[16][2];
// One float per possible byte value, so any uint8_t can index it directly without a range check.
extern const float ByteToFloatTable[256];

// The lengths follow each role's component count: 3 for position, 4 for orientation and 9 for
// scale-shear, then 3, 3 and 6 for the rest.
extern const float CurveIdentityPosition[3];
extern const float CurveIdentityOrientation[4];
extern const float CurveIdentityScaleShear[9];
extern const float CurveIdentityScale[3];
extern const float CurveIdentityNormal[3];
extern const float CurveIdentityShear[6];

// The curve's format record, or null.
inline const curve_data_header* CurveHeader(const curve2& Curve)
{
    // Nothing is looked up or validated here; a curve without data gives null, so the result must
    // be tested before it is read.
    return Curve.CurveData;
}

int CurveGetKnotCount(const curve2& Curve);
int CurveFindKnot(const curve2& Curve, float t);
int CurveFindCloseKnot(const curve2& Curve, float t, int Hint);
void CurveExtractKnotValues(const curve2& Curve, int First, int Count, float* Knots, float* Controls,
                            const float* Identity);
float CurveExtractKnotValue(const curve2& Curve, int Index, float* Control, const float* Identity);
// Slot 7: replaces the knots and values inside the curve's existing arrays (quantising them where
// the format stores integers); formats without an encoder are left alone.
void CurveSetAllKnotValues(curve2& Curve, int KnotCount, int Dimension, const float* Knots, const float* Controls);
int CurveGetDimensionUnchecked(const curve2& Curve);
int CurveGetDimension(const curve2& Curve);
int CurveGetDegree(const curve2& Curve);
const data_type_definition* CurveGetDataTypeDefinition(const curve2& Curve);
bool CurveIsIdentity(const curve2& Curve);
bool CurveIsConstantOrIdentity(const curve2& Curve);
bool CurveIsConstantNotIdentity(const curve2& Curve);
bool CurveIsKeyframed(const curve2& Curve);
bool CurveIsTypeDaK32fC32f(const curve2& Curve);
const curve_data_da_k32f_c32f* CurveGetContentsOfDaK32fC32f(const curve2& Curve);
void CurveInitializeFormat(curve2* Curve);
bool CurveFormatIsInitializedCorrectly(const curve2& Curve, bool CheckTypes);
int CurveFindFormatFromDefinition(const data_type_definition* Definition);
void CurveMakeStaticDaK32fC32f(curve2* Curve, curve_data_da_k32f_c32f* Record, int KnotCount, int Degree, int Dimension,
                               float* Knots, float* Controls);
void CurveCreateDaK32fC32fInPlace(int KnotCount, int Degree, int Dimension, curve2* Curve, void* Memory);
int GetResultingDaK32fC32fCurveDataSize(int KnotCount, int Dimension);
int GetResultingDaK32fC32fCurveSize(const curve2& Curve);

// Whether a curve can be sampled safely as a value of the given dimension: a known format,
// degree 0 to 3, arrays present for their counts and the dimension the role needs.
bool CurveIsSound(const curve2& Curve, int Dimension);

} // namespace varrow
