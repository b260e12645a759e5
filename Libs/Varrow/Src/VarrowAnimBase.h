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
#pragma pack(push, 1)
struct variant {
    const data_type_definition* Type;
    void* Object;
};
struct transform {
    uint32_t Flags;
    float Position[3];
    float Orientation[4];
    float ScaleShear[3][3];
};
enum transform_flags { HasPosition = 1, HasOrientation = 2, HasScaleShear = 4 };
struct bone {
    char* Name;
    int32_t ParentIndex;
    transform Transform;
    float InverseWorldTransform[4][4];
    float LODError;
    variant ExtendedData;
};
struct skeleton {
    char* Name;
    int32_t BoneCount;
    bone* Bones;
    int32_t LODType;
    variant ExtendedData;
};
struct mesh;
struct model_mesh_binding {
    mesh* Mesh;
};
struct model {
    char* Name;
    skeleton* Skeleton;
    transform InitialPlacement;
    int32_t MeshBindingCount;
    model_mesh_binding* MeshBindings;
    variant ExtendedData;
};
struct transform_track {
    char* Name;
    int32_t Flags;
    curve2 OrientationCurve;
    curve2 PositionCurve;
    curve2 ScaleShearCurve;
};
struct vector_track {
    char* Name;
    uint32_t TrackKey;
    int32_t Dimension;
    curve2 ValueCurve;
};
struct track_group {
    char* Name;
    int32_t VectorTrackCount;
    vector_track* VectorTracks;
    int32_t TransformTrackCount;
    transform_track* TransformTracks;
    int32_t TransformLODErrorCount;
    float* TransformLODErrors;
    int32_t TextTrackCount;
    void* TextTracks;
    transform InitialPlacement;
    int32_t AccumulationFlags;
    float LoopTranslation[3];
    void* PeriodicLoop;
    variant ExtendedData;
};
struct animation {
    char* Name;
    float Duration;
    float TimeStep;
    float Oversampling;
    int32_t TrackGroupCount;
    track_group** TrackGroups;
};
#pragma pack(pop)
void MakeIdentity(transform& T);
void BuildCompositeTransform4x4(const transform& T, float* Matrix);
void LinearBlendTransform(transform& Result, const transform& A, float t, const transform& B);
void* AllocateAligned(const char* File, int Line, int Alignment, int Size);
void DeallocateAligned(const char* File, int Line, void* Block);
}  // namespace varrow

#define VarrowAnimAllocate(Alignment, Size) ::varrow::AllocateAligned(__FILE__, __LINE__, Alignment, Size)
#define VarrowAnimFree(Block) ::varrow::DeallocateAligned(__FILE__, __LINE__, Block)

namespace varrow {

inline float* ScaleShearOf(transform& T) { return reinterpret_cast<float*>(&T.ScaleShear); }
inline const float* ScaleShearOf(const transform& T) { return reinterpret_cast<const float*>(&T.ScaleShear); }
inline const float* Matrix16(const bone& B) { return reinterpret_cast<const float*>(&B.InverseWorldTransform); }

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
