// Exported interface, transforms: building, combining and applying varrow_transform values.
#pragma once
#include <cstdint>

#include "Varrow/VarrowExportTypes.h"
#include "Varrow/VarrowTransform.h"

// ---- Transforms --------------------------------------------------------------------------------
void VarrowMakeIdentity(varrow_transform* Transform);
// Each Varrow-prefixed declaration takes pointers where the varrow function of the same name
// without the prefix takes references, and its other parameters match. ResetTransformFlags,
// PreMultiplyByInverse and the 3x3 and quaternion helpers have no counterpart here.
void VarrowZeroTransform(varrow_transform* Transform);
// Position3, Orientation4 and ScaleShear9 point at 3, 4 and 9 floats, with the 3x3 given row by
// row.
void VarrowSetTransform(varrow_transform* Transform, const float* Position3, const float* Orientation4,
                        const float* ScaleShear9);
void VarrowSetTransformWithIdentityCheck(varrow_transform* Transform, const float* Position3, const float* Orientation4,
                                         const float* ScaleShear9);
float VarrowGetTransformDeterminant(const varrow_transform* Transform);
void VarrowMultiply(varrow_transform* Result, const varrow_transform* A, const varrow_transform* B);
void VarrowPreMultiplyBy(varrow_transform* Transform, const varrow_transform* A);
void VarrowPostMultiplyBy(varrow_transform* Transform, const varrow_transform* A);
void VarrowBuildInverse(varrow_transform* Result, const varrow_transform* Source);
void VarrowLinearBlendTransform(varrow_transform* Result, const varrow_transform* A, float T,
                                const varrow_transform* B);
void VarrowTransformPoint(float* Dest3, const varrow_transform* Transform, const float* Point3);
void VarrowTransformPointInPlace(float* Point3, const varrow_transform* Transform);
void VarrowTransformVector(float* Dest3, const varrow_transform* Transform, const float* Vector3);
void VarrowTransformVectorInPlace(float* Vector3, const varrow_transform* Transform);
void VarrowTransformVectorInPlaceTransposed(float* Vector3, const varrow_transform* Transform);
// Matrix16 and Matrix12 name the float counts written, 16 and 12.
void VarrowBuildCompositeTransform4x4(const varrow_transform* Transform, float* Matrix16);
void VarrowBuildCompositeTransform4x3(const varrow_transform* Transform, float* Matrix12);
// Stride is an int32_t, matching varrow::BuildCompositeTransform.
void VarrowBuildCompositeTransform(const varrow_transform* Transform, int32_t Stride, float* Out);
void VarrowSimilarityTransform(varrow_transform* Transform, const float* Affine3, const float* Linear9,
                               const float* InverseLinear9);
