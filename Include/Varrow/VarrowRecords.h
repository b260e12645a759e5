// The built-in record layouts of a model file's data tree, with their type definitions.
// Records are packed back to back with host (64-bit) pointers; a reference to an array is an
// Int32 count followed by the pointer, a variant a type pointer followed by an object pointer.
#pragma once
#include <cstdint>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowTransform.h"

namespace varrow {

#pragma pack(push, 4)

// The forward declarations let a record point at one whose body comes later, as material_map::Map
// does to material.
struct art_tool_info;
struct exporter_info;
struct texture;
struct material;
struct skeleton;
struct vertex_data;
struct tri_topology;
struct mesh;
struct model;
struct track_group;
struct animation;

// Under pack(4) with 8-byte pointers, FromArtToolName takes bytes 0 to 7, the three revisions and
// UnitsPerMeter bytes 8 to 23, the four 3-float vectors bytes 24 to 71, and ExtendedData (two
// pointers) starts at 72, so the record is 88 bytes.
struct art_tool_info {
    char* FromArtToolName;
    int32_t ArtToolMajorRevision;
    int32_t ArtToolMinorRevision;
    int32_t ArtToolPointerSize;
    float UnitsPerMeter;
    float Origin[3];
    float RightVector[3];
    float UpVector[3];
    float BackVector[3];
    variant ExtendedData;
};

// ExporterName takes bytes 0 to 7 and the four int32 fields bytes 8 to 23, so ExtendedData starts
// at 24.
struct exporter_info {
    char* ExporterName;
    int32_t ExporterMajorRevision;
    int32_t ExporterMinorRevision;
    int32_t ExporterCustomization;
    int32_t ExporterBuildNumber;
    variant ExtendedData;
};

// There are no pointers here: 4 bytes plus two 16-byte arrays make 36 bytes, copied as they stand.
struct pixel_layout {
    int32_t BytesPerPixel;
    int32_t ShiftForComponent[4];
    int32_t BitsForComponent[4];
};

// Stride comes before the PixelByteCount/PixelBytes array reference, so the count sits at 4 and
// the pointer at 8, giving 16 bytes.
struct texture_mip_level {
    int32_t Stride;
    int32_t PixelByteCount;
    uint8_t* PixelBytes;
};

// This is a bare array reference, with the count at 0 and the pointer at 4. pack(4) adds no
// padding before the pointer, so the record is 12 bytes rather than the 16 that natural alignment
// would give.
struct texture_image {
    int32_t MIPLevelCount;
    texture_mip_level* MIPLevels;
};

// Images is an inline array of 12-byte texture_image records laid end to end, and each of them
// holds its own MIP level array.
struct texture {
    char* FromFileName;
    int32_t TextureType;
    int32_t Width;
    int32_t Height;
    int32_t Encoding;
    int32_t SubFormat;
    pixel_layout Layout;
    int32_t ImageCount;
    texture_image* Images;
    variant ExtendedData;
};

// Map points at a whole material record, so materials nest through their maps.
struct material_map {
    char* Usage;
    material* Map;
};

// Maps is an inline array of 16-byte material_map records (string pointer plus material pointer).
// Texture is a single pointer, not an array reference, so it has no count.
struct material {
    char* Name;
    int32_t MapCount;
    material_map* Maps;
    texture* Texture;
    variant ExtendedData;
};

// The offsets are Name 0, ParentIndex 8, Transform 12 to 79 (68 bytes), InverseWorldTransform 80
// to 143, LODError 144 and ExtendedData 148, so each bone is 164 bytes.
struct bone {
    char* Name;
    int32_t ParentIndex;
    transform Transform;
    // The 4x4 matrix is stored inline as 16 floats (64 bytes), not behind a pointer.
    float InverseWorldTransform[4][4];
    float LODError;
    variant ExtendedData;
};

// Bones is an inline array, so element i starts 164 * i bytes after the pointer's target. For
// example, bone 3 starts at byte 492.
struct skeleton {
    char* Name;
    int32_t BoneCount;
    bone* Bones;
    int32_t LODType;
    variant ExtendedData;
};

// The type pointer, the count and the byte pointer together describe one array whose element
// layout is known only at run time from VertexAnnotationType. That is why the elements are plain
// bytes, and why the stride must come from that definition, not from a C++ type.
struct vertex_annotation_set {
    char* Name;
    const data_type_definition* VertexAnnotationType;
    int32_t VertexAnnotationCount;
    uint8_t* VertexAnnotations;
    int32_t IndicesMapFromVertexToAnnotation;
    int32_t VertexAnnotationIndexCount;
    int32_t* VertexAnnotationIndices;
};

// VertexType, VertexCount and Vertices form the same typed-array shape. If VertexType describes a
// 40-byte layout such as pwnt3432_vertex, 100 vertices span 4000 bytes.
struct vertex_data {
    const data_type_definition* VertexType;
    int32_t VertexCount;
    uint8_t* Vertices;
    int32_t VertexComponentNameCount;
    // This is an array of string pointers, 8 bytes each, with VertexComponentNameCount giving how
    // many.
    char** VertexComponentNames;
    int32_t VertexAnnotationSetCount;
    vertex_annotation_set* VertexAnnotationSets;
};

// Three int32 fields make 12 bytes with no pointers.
struct tri_material_group {
    int32_t MaterialIndex;
    int32_t TriFirst;
    int32_t TriCount;
};

struct tri_annotation_set {
    char* Name;
    const data_type_definition* TriAnnotationType;
    int32_t TriAnnotationCount;
    uint8_t* TriAnnotations;
    int32_t IndicesMapFromTriToAnnotation;
    int32_t TriAnnotationIndexCount;
    int32_t* TriAnnotationIndices;
};

// There are nine count-and-pointer pairs at 12 bytes each under pack(4), so the record is 108
// bytes and each pointer sits 4 bytes after its count.
struct tri_topology {
    int32_t GroupCount;
    tri_material_group* Groups;
    int32_t IndexCount;
    // The 32-bit and 16-bit index lists are separate arrays with their own counts, at 4 and 2
    // bytes per element.
    int32_t* Indices;
    int32_t Index16Count;
    uint16_t* Indices16;
    int32_t VertexToVertexCount;
    int32_t* VertexToVertexMap;
    int32_t VertexToTriangleCount;
    int32_t* VertexToTriangleMap;
    int32_t SideToNeighborCount;
    // SideToNeighborMap holds unsigned 32-bit values, while every other map here is signed.
    uint32_t* SideToNeighborMap;
    int32_t BonesForTriangleCount;
    int32_t* BonesForTriangle;
    int32_t TriangleToBoneCount;
    int32_t* TriangleToBoneIndices;
    int32_t TriAnnotationSetCount;
    tri_annotation_set* TriAnnotationSets;
};

struct morph_target {
    char* ScalarName;
    vertex_data* VertexData;
    // This is a 4-byte int32 rather than bool, so its size does not depend on the compiler;
    // morph_target is 20 bytes (8 + 8 + 4).
    int32_t DataIsDeltas;
};

// The record is one 8-byte pointer, so an array of them amounts to a list of material pointers.
struct material_binding {
    material* Material;
};

// OBBMin starts at 8, OBBMax at 20, TriangleCount at 32 and TriangleIndices at 36, giving 44
// bytes.
struct bone_binding {
    char* BoneName;
    float OBBMin[3];
    float OBBMax[3];
    int32_t TriangleCount;
    int32_t* TriangleIndices;
};

// PrimaryVertexData and PrimaryTopology are single pointers, not inline records. So the same
// vertex_data or tri_topology can also appear in file_info's lists, while MorphTargets is an
// inline array of 20-byte records.
struct mesh {
    char* Name;
    vertex_data* PrimaryVertexData;
    int32_t MorphTargetCount;
    morph_target* MorphTargets;
    tri_topology* PrimaryTopology;
    int32_t MaterialBindingCount;
    material_binding* MaterialBindings;
    int32_t BoneBindingCount;
    bone_binding* BoneBindings;
    variant ExtendedData;
};

// The record is one 8-byte mesh pointer.
struct model_mesh_binding {
    mesh* Mesh;
};

// Skeleton is a pointer and InitialPlacement an inline 68-byte transform at offset 16, so
// MeshBindingCount sits at 84.
struct model {
    char* Name;
    skeleton* Skeleton;
    transform InitialPlacement;
    int32_t MeshBindingCount;
    model_mesh_binding* MeshBindings;
    variant ExtendedData;
};

// Curves: a variant over one of the curve format records.
struct curve_data_header {
    // Format indexes CurveFormatTypeDefinitions and CurveFormatNames, so only 0 to 18 are usable
    // (CurveFormatCount is 19).
    uint8_t Format;
    uint8_t Degree;
};

// The curve has the variant shape, a type pointer then an object pointer, 16 bytes in all.
// CurveData is typed as the header alone because every format record starts with that 2-byte
// header.
struct curve2 {
    const data_type_definition* CurveDataType;
    curve_data_header* CurveData;
};

// The record is 15 floats, 60 bytes, and has no pointers.
struct periodic_loop {
    float Radius;
    float dAngle;
    float dZ;
    float BasisX[3];
    float BasisY[3];
    float Axis[3];
};

// The three curves are inline 16-byte curve2 records at offsets 12, 28 and 44, so the record is 60
// bytes.
struct transform_track {
    char* Name;
    int32_t Flags;
    curve2 OrientationCurve;
    curve2 PositionCurve;
    curve2 ScaleShearCurve;
};

// The offsets are Name 0, TrackKey 8, Dimension 12 and ValueCurve 16, giving 32 bytes.
struct vector_track {
    char* Name;
    uint32_t TrackKey;
    int32_t Dimension;
    curve2 ValueCurve;
};

// TimeStamp takes bytes 0 to 3 and Text bytes 4 to 11. Under pack(4) the pointer is not 8-byte
// aligned.
struct text_track_entry {
    float TimeStamp;
    char* Text;
};

struct text_track {
    char* Name;
    int32_t EntryCount;
    text_track_entry* Entries;
};

// Every list here is an inline array with its count before it. PeriodicLoop is a single pointer
// with no count.
struct track_group {
    char* Name;
    int32_t VectorTrackCount;
    vector_track* VectorTracks;
    int32_t TransformTrackCount;
    transform_track* TransformTracks;
    int32_t TransformLODErrorCount;
    float* TransformLODErrors;
    int32_t TextTrackCount;
    text_track* TextTracks;
    transform InitialPlacement;
    int32_t AccumulationFlags;
    float LoopTranslation[3];
    periodic_loop* PeriodicLoop;
    variant ExtendedData;
};

struct animation {
    char* Name;
    float Duration;
    float TimeStep;
    float Oversampling;
    int32_t TrackGroupCount;
    // TrackGroups is an array of 8-byte pointers (track_group**), not inline records, so groups
    // are referenced, not embedded.
    track_group** TrackGroups;
};

// This is the root record of the tree. Every list is a count followed by a pointer to an array of
// record pointers, so each record is reached through one extra pointer.
struct file_info {
    art_tool_info* ArtToolInfo;
    exporter_info* ExporterInfo;
    char* FromFileName;
    int32_t TextureCount;
    texture** Textures;
    int32_t MaterialCount;
    material** Materials;
    int32_t SkeletonCount;
    skeleton** Skeletons;
    int32_t VertexDataCount;
    vertex_data** VertexDatas;
    int32_t TriTopologyCount;
    tri_topology** TriTopologies;
    int32_t MeshCount;
    mesh** Meshes;
    int32_t ModelCount;
    model** Models;
    int32_t TrackGroupCount;
    track_group** TrackGroups;
    int32_t AnimationCount;
    animation** Animations;
    variant ExtendedData;
};

// Old-style curve of earlier files (read only by the tree conversion).
struct old_curve {
    // The record holds two independent count-and-pointer float arrays; KnotCount and ControlCount
    // are separate.
    int32_t Degree;
    int32_t KnotCount;
    float* Knots;
    int32_t ControlCount;
    float* Controls;
};

// The 40-byte vertex layout the game copies every mesh into.
struct pwnt3432_vertex {
    // The offsets are Position 0, BoneWeights 12, BoneIndices 16, Normal 20 and UV 32, giving 40
    // bytes.
    float Position[3];
    // Weights and indices are one byte each, four per vertex, packed into 4 bytes apiece.
    uint8_t BoneWeights[4];
    uint8_t BoneIndices[4];
    float Normal[3];
    float UV[2];
};

// Curve format records (format index in the header's Format byte).
struct curve_data_da_keyframes32f { // 0
    // The 2-byte header is followed by a 2-byte field, so every later 4-byte field in each format
    // record starts at offset 4.
    curve_data_header CurveDataHeader;
    // This int16 fills the slot that other formats use for Padding or OneOverKnotScaleTrunc;
    // ControlCount sits at 4 and Controls at 8, giving 16 bytes.
    int16_t Dimension;
    int32_t ControlCount;
    float* Controls;
};
struct curve_data_da_k32f_c32f { // 1
    curve_data_header CurveDataHeader;
    int16_t Padding;
    int32_t KnotCount;
    float* Knots;
    int32_t ControlCount;
    float* Controls;
};
// The format carries no controls at all, only the header and Dimension, 4 bytes.
struct curve_data_da_identity { // 2
    curve_data_header CurveDataHeader;
    int16_t Dimension;
};
struct curve_data_da_constant32f { // 3
    curve_data_header CurveDataHeader;
    int16_t Padding;
    int32_t ControlCount;
    float* Controls;
};
// Header, padding and three floats make 16 bytes; format 5 below adds one float for 20.
struct curve_data_d3_constant32f { // 4
    curve_data_header CurveDataHeader;
    int16_t Padding;
    float Controls[3];
};
struct curve_data_d4_constant32f { // 5
    curve_data_header CurveDataHeader;
    int16_t Padding;
    float Controls[4];
};
// The count sits at 4, the float pointer at 8, the second count at 16 and the uint16 pointer at
// 20, giving 28 bytes.
struct curve_data_da_k16u_c16u { // 6
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    int32_t ControlScaleOffsetCount;
    float* ControlScaleOffsets;
    int32_t KnotControlCount;
    uint16_t* KnotsControls;
};
struct curve_data_da_k8u_c8u { // 7
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    int32_t ControlScaleOffsetCount;
    float* ControlScaleOffsets;
    int32_t KnotControlCount;
    uint8_t* KnotsControls;
};
// OneOverKnotScale is a float at 4, the count is at 8 and the pointer at 12, giving 20 bytes;
// format 9 has the same offsets.
struct curve_data_d4n_k16u_c15u { // 8
    curve_data_header CurveDataHeader;
    uint16_t ScaleOffsetTableEntries;
    float OneOverKnotScale;
    int32_t KnotControlCount;
    uint16_t* KnotsControls;
};
struct curve_data_d4n_k8u_c7u { // 9
    curve_data_header CurveDataHeader;
    uint16_t ScaleOffsetTableEntries;
    float OneOverKnotScale;
    int32_t KnotControlCount;
    uint8_t* KnotsControls;
};
// ControlScales occupies 4 to 15, ControlOffsets 16 to 27, the count 28 and the pointer 32, giving
// 40 bytes; formats 11, 13 and 15 to 18 share these offsets.
struct curve_data_d3_k16u_c16u { // 10
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    float ControlScales[3];
    float ControlOffsets[3];
    int32_t KnotControlCount;
    uint16_t* KnotsControls;
};
struct curve_data_d3_k8u_c8u { // 11
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    float ControlScales[3];
    float ControlOffsets[3];
    int32_t KnotControlCount;
    uint8_t* KnotsControls;
};
// A single scale and offset put the count at 12 and the pointer at 16, giving 24 bytes, as in
// format 14.
struct curve_data_d9i1_k16u_c16u { // 12
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    float ControlScale;
    float ControlOffset;
    int32_t KnotControlCount;
    uint16_t* KnotsControls;
};
struct curve_data_d9i3_k16u_c16u { // 13
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    float ControlScales[3];
    float ControlOffsets[3];
    int32_t KnotControlCount;
    uint16_t* KnotsControls;
};
struct curve_data_d9i1_k8u_c8u { // 14
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    float ControlScale;
    float ControlOffset;
    int32_t KnotControlCount;
    uint8_t* KnotsControls;
};
struct curve_data_d9i3_k8u_c8u { // 15
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    float ControlScales[3];
    float ControlOffsets[3];
    int32_t KnotControlCount;
    uint8_t* KnotsControls;
};
struct curve_data_d3i1_k32f_c32f { // 16
    curve_data_header CurveDataHeader;
    uint16_t Padding;
    float ControlScales[3];
    float ControlOffsets[3];
    int32_t KnotControlCount;
    float* KnotsControls;
};
struct curve_data_d3i1_k16u_c16u { // 17
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    float ControlScales[3];
    float ControlOffsets[3];
    int32_t KnotControlCount;
    uint16_t* KnotsControls;
};
struct curve_data_d3i1_k8u_c8u { // 18
    curve_data_header CurveDataHeader;
    uint16_t OneOverKnotScaleTrunc;
    float ControlScales[3];
    float ControlOffsets[3];
    int32_t KnotControlCount;
    uint8_t* KnotsControls;
};

#pragma pack(pop)

// Built-in type definitions (each ends with an EndMember record).
extern const data_type_definition EmptyType[];
extern const data_type_definition StringType[];
extern const data_type_definition Int16Type[];
extern const data_type_definition UInt16Type[];
extern const data_type_definition Int32Type[];
extern const data_type_definition UInt32Type[];
extern const data_type_definition UInt8Type[];
extern const data_type_definition Real32Type[];
extern const data_type_definition TripleType[];
extern const data_type_definition QuadType[];
extern const data_type_definition TransformType[];
extern const data_type_definition Matrix4x4Type[];
extern const data_type_definition ArtToolInfoType[];
extern const data_type_definition ExporterInfoType[];
extern const data_type_definition PixelLayoutType[];
extern const data_type_definition TextureMIPLevelType[];
extern const data_type_definition TextureImageType[];
extern const data_type_definition TextureType[];
extern const data_type_definition MaterialMapType[];
extern const data_type_definition MaterialType[];
extern const data_type_definition BoneType[];
extern const data_type_definition SkeletonType[];
extern const data_type_definition VertexAnnotationSetType[];
extern const data_type_definition VertexDataType[];
extern const data_type_definition TriMaterialGroupType[];
extern const data_type_definition TriAnnotationSetType[];
extern const data_type_definition TriTopologyType[];
extern const data_type_definition MorphTargetType[];
extern const data_type_definition MaterialBindingType[];
extern const data_type_definition BoneBindingType[];
extern const data_type_definition MeshType[];
extern const data_type_definition ModelMeshBindingType[];
extern const data_type_definition ModelType[];
extern const data_type_definition Curve2Type[];
extern const data_type_definition OldCurveType[];
extern const data_type_definition PeriodicLoopType[];
extern const data_type_definition TransformTrackType[];
extern const data_type_definition VectorTrackType[];
extern const data_type_definition TextTrackEntryType[];
extern const data_type_definition TextTrackType[];
extern const data_type_definition TrackGroupType[];
extern const data_type_definition AnimationType[];
extern const data_type_definition FileInfoType[];

// Curve formats, in format-table order.
extern const data_type_definition CurveDataHeaderType[];
extern const data_type_definition CurveDataDaKeyframes32fType[];
extern const data_type_definition CurveDataDaK32fC32fType[];
extern const data_type_definition CurveDataDaIdentityType[];
extern const data_type_definition CurveDataDaConstant32fType[];
extern const data_type_definition CurveDataD3Constant32fType[];
extern const data_type_definition CurveDataD4Constant32fType[];
extern const data_type_definition CurveDataDaK16uC16uType[];
extern const data_type_definition CurveDataDaK8uC8uType[];
extern const data_type_definition CurveDataD4nK16uC15uType[];
extern const data_type_definition CurveDataD4nK8uC7uType[];
extern const data_type_definition CurveDataD3K16uC16uType[];
extern const data_type_definition CurveDataD3K8uC8uType[];
extern const data_type_definition CurveDataD9I1K16uC16uType[];
extern const data_type_definition CurveDataD9I3K16uC16uType[];
extern const data_type_definition CurveDataD9I1K8uC8uType[];
extern const data_type_definition CurveDataD9I3K8uC8uType[];
extern const data_type_definition CurveDataD3I1K32fC32fType[];
extern const data_type_definition CurveDataD3I1K16uC16uType[];
extern const data_type_definition CurveDataD3I1K8uC8uType[];
// Nineteen matches format records 0 through 18 and the nineteen definitions above, in the same
// order.
constexpr int32_t CurveFormatCount = 19;
// Entry i of both tables describes format i. A header's Format byte must be below CurveFormatCount
// before it indexes either table.
extern const data_type_definition* const CurveFormatTypeDefinitions[CurveFormatCount];
extern const char* const CurveFormatNames[CurveFormatCount];

// Vertex layouts.
extern const data_type_definition P3VertexType[];
extern const data_type_definition PT32VertexType[];
extern const data_type_definition PN33VertexType[];
extern const data_type_definition PNG333VertexType[];
extern const data_type_definition PNGT3332VertexType[];
extern const data_type_definition PNTG3323VertexType[];
extern const data_type_definition PNGB3333VertexType[];
extern const data_type_definition PNGBX33333VertexType[];
extern const data_type_definition PNT332VertexType[];
extern const data_type_definition PNGBT33332VertexType[];
extern const data_type_definition PNT333VertexType[];
extern const data_type_definition PNGBT33333VertexType[];
extern const data_type_definition GBX333VertexType[];
extern const data_type_definition PWN313VertexType[];
extern const data_type_definition PWNG3133VertexType[];
extern const data_type_definition PWNGT31332VertexType[];
extern const data_type_definition PWNGB31333VertexType[];
extern const data_type_definition PWNT3132VertexType[];
extern const data_type_definition PWNGBT313332VertexType[];
extern const data_type_definition PWN323VertexType[];
extern const data_type_definition PWNG3233VertexType[];
extern const data_type_definition PWNGT32332VertexType[];
extern const data_type_definition PWNGB32333VertexType[];
extern const data_type_definition PWT322VertexType[];
extern const data_type_definition PWNT3232VertexType[];
extern const data_type_definition PWNGBT323332VertexType[];
extern const data_type_definition PWN343VertexType[];
extern const data_type_definition PWNG3433VertexType[];
extern const data_type_definition PWNGT34332VertexType[];
extern const data_type_definition PWNGB34333VertexType[];
extern const data_type_definition PWNT3432VertexType[];
extern const data_type_definition PWNGBT343332VertexType[];

} // namespace varrow

// These global aliases let code outside the namespace name the records; the exported interface
// uses varrow_transform the same way.
typedef varrow::file_info varrow_file_info;
typedef varrow::art_tool_info varrow_art_tool_info;
typedef varrow::exporter_info varrow_exporter_info;
typedef varrow::texture varrow_texture;
typedef varrow::material varrow_material;
typedef varrow::material_map varrow_material_map;
typedef varrow::skeleton varrow_skeleton;
typedef varrow::bone varrow_bone;
typedef varrow::vertex_data varrow_vertex_data;
typedef varrow::tri_topology varrow_tri_topology;
typedef varrow::mesh varrow_mesh;
typedef varrow::bone_binding varrow_bone_binding;
typedef varrow::material_binding varrow_material_binding;
typedef varrow::model varrow_model;
typedef varrow::model_mesh_binding varrow_model_mesh_binding;
typedef varrow::animation varrow_animation;
typedef varrow::track_group varrow_track_group;
typedef varrow::transform_track varrow_transform_track;
typedef varrow::curve2 varrow_curve2;
typedef varrow::pwnt3432_vertex varrow_pwnt3432_vertex;
