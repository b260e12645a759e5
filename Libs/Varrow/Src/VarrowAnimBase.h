// Shared private helpers of the animation runtime.
#pragma once

#include <cstdint>
#include <cstring>

// TEMPORARY stand-ins until the file-record headers land.
namespace varrow {
struct data_type_definition;
#pragma pack(push, 1)
struct curve2 {
    const data_type_definition* Type;
    void* Object;
};
#pragma pack(pop)
inline const void* CurveDataObject(const curve2& Curve) { return Curve.Object; }
inline void* CurveDataObjectMutable(curve2& Curve) { return Curve.Object; }
inline const data_type_definition* CurveDataType(const curve2& Curve) { return Curve.Type; }
inline void SetCurveData(curve2& Curve, const data_type_definition* Type, void* Object) {
    Curve.Type = Type;
    Curve.Object = Object;
}
inline bool DataTypesAreEqualWithNames(const data_type_definition* A, const data_type_definition* B) { return A == B; }
}  // namespace varrow

namespace varrow {

// Durations without an end.
inline float InfiniteValue() {
    uint32_t Bits = 0x7F0FFFFFu;
    float f;
    std::memcpy(&f, &Bits, 4);
    return f;
}

inline float FloatFromBits(uint32_t Bits) {
    float f;
    std::memcpy(&f, &Bits, 4);
    return f;
}

}  // namespace varrow
