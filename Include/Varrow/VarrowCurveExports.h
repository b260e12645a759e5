// Exported interface, curves: knots, degree, dimension and the identity and keyframe tests.
#pragma once
#include <cstdint>

#include "Varrow/VarrowExportTypes.h"
#include "Varrow/VarrowRecords.h"

// ---- Curves ----
int32_t VarrowCurveGetKnotCount(const varrow_curve2* Curve);
// Takes a parameter value T and returns a knot index as int32_t; VarrowCurveGetKnotCount gives the
// count of knots.
int32_t VarrowCurveFindKnot(const varrow_curve2* Curve, float T);
int32_t VarrowCurveGetDegree(const varrow_curve2* Curve);
int32_t VarrowCurveGetDimension(const varrow_curve2* Curve);
// Copies KnotCount knots starting at KnotIndex into KnotResults and their control values into
// ControlResults. IdentityVector is passed alongside.
void VarrowCurveExtractKnotValues(const varrow_curve2* Curve, int32_t KnotIndex, int32_t KnotCount, float* KnotResults,
                                  float* ControlResults, const float* IdentityVector);
varrow_bool32 VarrowCurveIsIdentity(const varrow_curve2* Curve);
varrow_bool32 VarrowCurveIsConstantOrIdentity(const varrow_curve2* Curve);
varrow_bool32 VarrowCurveIsConstantNotIdentity(const varrow_curve2* Curve);
varrow_bool32 VarrowCurveIsKeyframed(const varrow_curve2* Curve);
void VarrowCurveInitializeFormat(varrow_curve2* Curve);
