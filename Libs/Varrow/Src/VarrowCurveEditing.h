// Curve-format table slots for building and editing curves: the two empty sample hooks, the
// one-block reservation, copying and the scale/offset/swizzle rewrite.
#pragma once

#include "Varrow/VarrowKit.h"
#include "VarrowAnimBase.h"

namespace varrow {

template <int Format>
struct curve_edit_slots {
    static void TransformSamples();
    static void NoteSampleTransform();
    // Reserves the format record and arrays for KnotCount knots of Dimension values.
    static void AggrCurveData(aggr_allocator& Allocator, int KnotCount, int Dimension);
    // Copies the scale fields and array contents of a curve of the same format and sizes.
    static void CopyCurve(curve2& Destination, const curve2& Source);
    // New channel j = old channel Swizzle[j] x Scales[j] + Offsets[j].
    static void ScaleOffsetSwizzle(curve2& Curve, int Dimension, const float* Scales, const float* Offsets,
                                   const int* Swizzle);
};

void CurveScaleOffsetSwizzle(curve2& Curve, int Dimension, const float* Scales, const float* Offsets,
                             const int* Swizzle);
void CurveAggrCurveData(const curve2& Curve, aggr_allocator& Allocator);
void CurveCopyCurve(curve2& Destination, const curve2& Source);

} // namespace varrow
