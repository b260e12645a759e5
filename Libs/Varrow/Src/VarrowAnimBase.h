// Shared private helpers of the animation runtime.
#pragma once

#include <cstdint>
#include <cstring>

#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowRecords.h"
#include "Varrow/VarrowTransform.h"

// Both macros pass the calling file and line to the allocator together with the request.
#define VarrowAnimAllocate(Alignment, Size) ::varrow::AllocateAligned(__FILE__, __LINE__, (Alignment), size_t(Size))
#define VarrowAnimFree(Block) ::varrow::Deallocate(__FILE__, __LINE__, (Block))

namespace varrow {

inline const void* CurveDataObject(const curve2& Curve)
{
    return Curve.CurveData;
}
inline void* CurveDataObjectMutable(curve2& Curve)
{
    return Curve.CurveData;
}
inline const data_type_definition* CurveDataType(const curve2& Curve)
{
    return Curve.CurveDataType;
}
// Sets the type and the data in one call so the two stay matched; the object pointer is taken as a
// curve_data_header.
inline void SetCurveData(curve2& Curve, const data_type_definition* Type, void* Object)
{
    Curve.CurveDataType = Type;
    Curve.CurveData = static_cast<curve_data_header*>(Object);
}

// A flat view of the 3x3 scale-shear matrix as 9 floats, row by row.
inline float* ScaleShearOf(transform& T)
{
    return &T.ScaleShear[0][0];
}
inline const float* ScaleShearOf(const transform& T)
{
    return &T.ScaleShear[0][0];
}
// A flat view of the bone's inverse world transform matrix.
inline const float* Matrix16(const bone& B)
{
    return &B.InverseWorldTransform[0][0];
}

// Durations without an end.
inline float InfiniteValue()
{
    uint32_t Bits = 0x7F0FFFFFu;
    float f;
    std::memcpy(&f, &Bits, 4);
    return f;
}

inline float FloatFromBits(uint32_t Bits)
{
    // memcpy copies the bits without breaking aliasing rules, which a pointer cast would break.
    float f;
    std::memcpy(&f, &Bits, 4);
    return f;
}

} // namespace varrow
