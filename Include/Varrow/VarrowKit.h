// Further exported names of the model-file and animation runtime: the built-in layouts, curve
// operations, B-spline evaluators, track sampling and lookups, controls, model instances and their
// rings, the controlled-animation builder, animation bindings, skeletons, mirroring, tree
// rebasing and the file conversions.  Included by Varrow.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Varrow/VarrowDataTypes.h"
#include "Varrow/VarrowFile.h"
#include "Varrow/VarrowRecords.h"
#include "Varrow/VarrowTransform.h"

namespace varrow {

// Handled only through pointers: callers get them from the functions below and pass them back
// without seeing their members.
struct model_instance;
struct control;
struct local_pose;
struct world_pose;
struct track_mask;
struct sample_context;
struct bound_transform_track;
struct animation_binding;
struct animation_binding_identifier;
struct animation_binding_cache_status;
struct controlled_animation_builder;
struct model_control_binding;
struct animation_lod_builder;
struct mesh_binding;

// The signature every sampler shares. Inputs are the context, the stored track, its binding,
// RestTransform and the parent bone's matrix; the output goes to ResultMatrix, so any sampler can
// stand in for another.
typedef void track_sampler(const sample_context& Context, const transform_track* SourceTrack,
                           const bound_transform_track& Track, const transform& RestTransform,
                           const float* ParentMatrix, float* ResultMatrix);

// Mirroring across the plane normal to one model-space axis (0 x, 1 y, 2 z).  Bone i takes the
// mirrored transform of bone MirrorBoneIndices[i] (its left/right partner, or itself); without the
// array every bone mirrors itself.
struct mirror_specification {
    // Must be 0, 1 or 2, the only axes the mirroring comment defines.
    int32_t MirrorAxis;
    // Length of MirrorBoneIndices and the number of bones the specification covers.
    int32_t BoneCount;
    // Partners name each other. For left and right bones 3 and 7, entry 3 holds 7 and entry 7
    // holds 3, while a centre bone such as 0 holds 0.
    const int32_t* MirrorBoneIndices;
};

// The mirrored copy of a transform: position and scale-shear reflected across the plane, the
// orientation turned the other way about the reflected axis; flags recomputed.
void MirrorTransform(const mirror_specification& Specification, transform& Transform);
// Mirrors Transforms[0..BoneCount) in place: bone i becomes the mirror of the old transform of its
// partner.  With a mask only bones whose weight is above 0.001 change.
void MaskedMirrorPoseTransforms(const mirror_specification& Specification, int32_t BoneCount, transform* Transforms,
                                const track_mask* Mask);

// One-block allocation of several pieces: each reservation returns its offset in the block that
// the caller then allocates with Size bytes at alignment 16.
struct aggr_allocator {
    // Running byte total of everything reserved, including alignment gaps. After the last
    // reservation it is the size to allocate.
    size_t Size;
};
// Call before the first reservation so that Size starts the count afresh.
void AggrInitialize(aggr_allocator& Allocator);
// Reserves Bytes at an offset suited to Alignment and grows Size. Offsets are relative to the
// block, so they stay valid wherever the block is later allocated.
size_t AggrReserve(aggr_allocator& Allocator, size_t Bytes, size_t Alignment);
// A skeleton record and BoneCount bone records; ClaimAggrSkeleton lays them out (zeroed) in the
// allocated block.
struct aggr_skeleton_offsets {
    // Block offsets of the skeleton record and of the first bone record, as AggrSkeleton reserved
    // them.
    size_t Skeleton;
    size_t Bones;
    // Number of bone records reserved, which ClaimAggrSkeleton needs to lay the bones out.
    int32_t BoneCount;
};
// Reserves the skeleton and its bones in Allocator and records where they go. Other pieces can be
// reserved in the same allocator before or after it.
void AggrSkeleton(aggr_allocator& Allocator, int32_t BoneCount, aggr_skeleton_offsets& Offsets);
// Call only once Block holds Allocator.Size bytes at alignment 16, using offsets from that same
// allocator. The skeleton lives inside Block, so freeing Block ends it.
skeleton* ClaimAggrSkeleton(void* Block, const aggr_skeleton_offsets& Offsets);

// Tree rebasing: adds Offset to every pointer of a tree (strings too when WithStrings is set, or
// through the callback).
typedef char* (*rebase_string_callback)(void* Data, char* String);
// Adds Offset to each pointer reached from Object as Type describes it. Rebasing twice adds the
// offset twice, so apply it once per move of the tree.
void RebasePointers(const data_type_definition* Type, void* Object, intptr_t Offset, bool WithStrings);
// Works as RebasePointers does, but each string pointer is handed to Callback along with Data, and
// what the callback returns becomes the string pointer.
void RebasePointersStringCallback(const data_type_definition* Type, void* Object, intptr_t Offset,
                                  rebase_string_callback Callback, void* Data);

// ExtractPCALine3Dim: a line through 3-D points (points Stride bytes apart).
void ExtractPCALine3Dim(int32_t Count, const float* Points, int32_t Stride, float* Origin3, float* Direction3,
                        bool ScaleToExtent);

// Loading into caller memory.
enum { NoAllocMaxSections = 32, NoAllocMaxHeaderBytes = 1024 };
// Pairs each caller block with its size: HeaderBytes with HeaderBytesSize, SectionMemory with
// SectionSizes, FixupBuffer with FixupBufferSize. PrepReadEntireFileNoAlloc runs on a holder
// before ReadEntireFileNoAlloc uses it.
struct read_entire_file_no_alloc_holder {
    int32_t HeaderBytesSize;
    void* HeaderBytes;
    int32_t SectionCount;
    // The arrays are fixed at NoAllocMaxSections entries and only the first SectionCount are
    // meaningful. A file with more sections cannot be described by a holder.
    int32_t SectionSizes[NoAllocMaxSections];
    void* SectionMemory[NoAllocMaxSections];
    int32_t FixupBufferSize;
    void* FixupBuffer;
};
bool PrepReadEntireFileNoAlloc(file_reader* Reader, read_entire_file_no_alloc_holder& Holder);
file* ReadEntireFileNoAlloc(file_reader* Reader, read_entire_file_no_alloc_holder& Holder);
// Ends a file loaded into caller memory: frees only what the runtime allocated for it (a converted
// root record); the caller's blocks stay the caller's.
void FreeFileNoAlloc(file* File);

// File writers: where the conversions put their bytes.
struct file_writer;
typedef void (*delete_file_writer_callback)(file_writer* Writer);
// Returns false when the bytes were not taken. ByteCount is 32-bit, so larger output goes through
// several calls.
typedef bool (*write_callback)(file_writer* Writer, int32_t ByteCount, const void* Buffer);
typedef bool (*flush_callback)(file_writer* Writer);
struct file_writer {
    delete_file_writer_callback DeleteFileWriterCallback;
    write_callback WriteCallback;
    // Null for a writer that holds nothing back.
    flush_callback FlushCallback;
};
// Writes the file beside its destination and puts it in place when deleted, if every write went
// through and was flushed; a failed write, writes never flushed or a failure at the end leave an
// existing destination as it was.
file_writer* CreatePlatformFileWriter(const char* FileName);
// Ends the writer through its own delete callback. For the platform writer this is when the file
// replaces the destination, so flush first for the written bytes to count.
void DeleteFileWriter(file_writer* Writer);
// Passes the bytes to WriteCallback. After one false result, the platform writer keeps an existing
// destination even if later writes succeed.
bool Write(file_writer* Writer, int32_t ByteCount, const void* Buffer);
// Hands everything written so far to the file and syncs it; false when any of it did not reach
// the file (the platform writer then keeps an existing destination when deleted).
bool Flush(file_writer* Writer);

// Reads the file behind Reader and writes it to Writer in the layout TargetMagic marks.
bool PlatformConvertReaderToWriter(file_reader* Reader, file_writer* Writer, const vrn_file_magic_value& TargetMagic,
                                   bool Flag);
bool PlatformConvertReaderToWriterAligned(file_reader* Reader, file_writer* Writer,
                                          const vrn_file_magic_value& TargetMagic, bool Flag, int32_t DiskAlignment);

} // namespace varrow

// C-style names so that code outside the varrow namespace can use these types; each one is the
// same type as its namespaced counterpart.
typedef varrow::mirror_specification varrow_mirror_specification;
typedef varrow::sample_context varrow_sample_context;
typedef varrow::bound_transform_track varrow_bound_transform_track;
typedef varrow::animation_binding varrow_animation_binding;
typedef varrow::animation_binding_identifier varrow_animation_binding_identifier;
typedef varrow::animation_binding_cache_status varrow_animation_binding_cache_status;
typedef varrow::controlled_animation_builder varrow_controlled_animation_builder;
typedef varrow::model_control_binding varrow_model_control_binding;
typedef varrow::animation_lod_builder varrow_animation_lod_builder;
typedef varrow::track_sampler varrow_track_sampler;
typedef varrow::file_writer varrow_file_writer;
typedef varrow::read_entire_file_no_alloc_holder varrow_read_entire_file_no_alloc_holder;

// =================================================================================================
// Exported counterparts (VarrowX forwards to varrow::X).
// =================================================================================================
#include "Varrow/VarrowExportTypes.h"

typedef varrow::periodic_loop varrow_periodic_loop;

// ---- Built-in layouts and curve identity vectors ----
extern const varrow::data_type_definition* const VarrowEmptyType;
extern const varrow::data_type_definition* const VarrowStringType;
extern const varrow::data_type_definition* const VarrowInt16Type;
extern const varrow::data_type_definition* const VarrowUInt16Type;
extern const varrow::data_type_definition* const VarrowInt32Type;
extern const varrow::data_type_definition* const VarrowUInt32Type;
extern const varrow::data_type_definition* const VarrowUInt8Type;
extern const varrow::data_type_definition* const VarrowReal32Type;
extern const varrow::data_type_definition* const VarrowTripleType;
extern const varrow::data_type_definition* const VarrowQuadType;
extern const varrow::data_type_definition* const VarrowTransformType;
extern const varrow::data_type_definition* const VarrowMatrix4x4Type;
extern const varrow::data_type_definition* const VarrowPixelLayoutType;
extern const varrow::data_type_definition* const VarrowTextureMIPLevelType;
extern const varrow::data_type_definition* const VarrowTextureImageType;
extern const varrow::data_type_definition* const VarrowMaterialMapType;
extern const varrow::data_type_definition* const VarrowVertexAnnotationSetType;
extern const varrow::data_type_definition* const VarrowTriMaterialGroupType;
extern const varrow::data_type_definition* const VarrowTriAnnotationSetType;
extern const varrow::data_type_definition* const VarrowMorphTargetType;
extern const varrow::data_type_definition* const VarrowMaterialBindingType;
extern const varrow::data_type_definition* const VarrowBoneBindingType;
extern const varrow::data_type_definition* const VarrowModelMeshBindingType;
extern const varrow::data_type_definition* const VarrowOldCurveType;
extern const varrow::data_type_definition* const VarrowPeriodicLoopType;
extern const varrow::data_type_definition* const VarrowVectorTrackType;
extern const varrow::data_type_definition* const VarrowTextTrackEntryType;
extern const varrow::data_type_definition* const VarrowTextTrackType;
// Curve-data layouts, one per storage form of a curve's data. VarrowCurveFindFormatFromDefinition
// maps such a definition back to its format number.
extern const varrow::data_type_definition* const VarrowCurveDataHeaderType;
extern const varrow::data_type_definition* const VarrowCurveDataDaKeyframes32fType;
extern const varrow::data_type_definition* const VarrowCurveDataDaIdentityType;
extern const varrow::data_type_definition* const VarrowCurveDataDaConstant32fType;
extern const varrow::data_type_definition* const VarrowCurveDataD3Constant32fType;
extern const varrow::data_type_definition* const VarrowCurveDataD4Constant32fType;
extern const varrow::data_type_definition* const VarrowCurveDataDaK16uC16uType;
extern const varrow::data_type_definition* const VarrowCurveDataDaK8uC8uType;
extern const varrow::data_type_definition* const VarrowCurveDataD4nK16uC15uType;
extern const varrow::data_type_definition* const VarrowCurveDataD4nK8uC7uType;
extern const varrow::data_type_definition* const VarrowCurveDataD3K16uC16uType;
extern const varrow::data_type_definition* const VarrowCurveDataD3K8uC8uType;
extern const varrow::data_type_definition* const VarrowCurveDataD9I1K16uC16uType;
extern const varrow::data_type_definition* const VarrowCurveDataD9I3K16uC16uType;
extern const varrow::data_type_definition* const VarrowCurveDataD9I1K8uC8uType;
extern const varrow::data_type_definition* const VarrowCurveDataD9I3K8uC8uType;
extern const varrow::data_type_definition* const VarrowCurveDataD3I1K32fC32fType;
extern const varrow::data_type_definition* const VarrowCurveDataD3I1K16uC16uType;
extern const varrow::data_type_definition* const VarrowCurveDataD3I1K8uC8uType;
extern const varrow::data_type_definition* const VarrowP3VertexType;
extern const varrow::data_type_definition* const VarrowPT32VertexType;
extern const varrow::data_type_definition* const VarrowPN33VertexType;
extern const varrow::data_type_definition* const VarrowPNG333VertexType;
extern const varrow::data_type_definition* const VarrowPNGT3332VertexType;
extern const varrow::data_type_definition* const VarrowPNTG3323VertexType;
extern const varrow::data_type_definition* const VarrowPNGB3333VertexType;
extern const varrow::data_type_definition* const VarrowPNGBX33333VertexType;
extern const varrow::data_type_definition* const VarrowPNGBT33332VertexType;
extern const varrow::data_type_definition* const VarrowPNT333VertexType;
extern const varrow::data_type_definition* const VarrowPNGBT33333VertexType;
extern const varrow::data_type_definition* const VarrowGBX333VertexType;
extern const varrow::data_type_definition* const VarrowPWN313VertexType;
extern const varrow::data_type_definition* const VarrowPWNG3133VertexType;
extern const varrow::data_type_definition* const VarrowPWNGT31332VertexType;
extern const varrow::data_type_definition* const VarrowPWNGB31333VertexType;
extern const varrow::data_type_definition* const VarrowPWNT3132VertexType;
extern const varrow::data_type_definition* const VarrowPWNGBT313332VertexType;
extern const varrow::data_type_definition* const VarrowPWN323VertexType;
extern const varrow::data_type_definition* const VarrowPWNG3233VertexType;
extern const varrow::data_type_definition* const VarrowPWNGT32332VertexType;
extern const varrow::data_type_definition* const VarrowPWNGB32333VertexType;
extern const varrow::data_type_definition* const VarrowPWT322VertexType;
extern const varrow::data_type_definition* const VarrowPWNT3232VertexType;
extern const varrow::data_type_definition* const VarrowPWNGBT323332VertexType;
extern const varrow::data_type_definition* const VarrowPWN343VertexType;
extern const varrow::data_type_definition* const VarrowPWNG3433VertexType;
extern const varrow::data_type_definition* const VarrowPWNGT34332VertexType;
extern const varrow::data_type_definition* const VarrowPWNGB34333VertexType;
extern const varrow::data_type_definition* const VarrowPWNGBT343332VertexType;
extern const varrow::data_type_definition* const VarrowLocalPoseType;
extern const varrow::data_type_definition* const VarrowLocalPoseTransformType;
// Per-channel identity values; pass one as the IdentityVector that VarrowCurveExtractKnotValue,
// VarrowConstructBSplineBuffers and the curve evaluators take.
extern const float* const VarrowCurveIdentityPosition;
extern const float* const VarrowCurveIdentityOrientation;
extern const float* const VarrowCurveIdentityScaleShear;
extern const float* const VarrowCurveIdentityScale;
extern const float* const VarrowCurveIdentityNormal;
extern const float* const VarrowCurveIdentityShear;

// ---- Curves ----
int32_t VarrowCurveFindCloseKnot(const varrow_curve2* Curve, float T, int32_t Hint);
// Returns the knot at KnotIndex and writes the matching control value into Result, which needs
// room for the curve's dimension.
float VarrowCurveExtractKnotValue(const varrow_curve2* Curve, int32_t KnotIndex, float* Result,
                                  const float* IdentityVector);
// Reads the dimension without checking the curve's format first, so use it only on a curve already
// known to be initialised.
int32_t VarrowCurveGetDimensionUnchecked(const varrow_curve2* Curve);
// Changes the curve's controls in place, using per-component Scales and Offsets and the component
// order Swizzle gives, across Dimension components.
void VarrowCurveScaleOffsetSwizzle(varrow_curve2* Curve, int32_t Dimension, const float* Scales, const float* Offsets,
                                   const int32_t* Swizzle);
// Replaces the curve's knots and controls: KnotCount knots, each with Dimension control floats.
void VarrowCurveSetAllKnotValues(varrow_curve2* Curve, int32_t KnotCount, int32_t Dimension, const float* Knots,
                                 const float* Controls);
const varrow::data_type_definition* VarrowCurveGetDataTypeDefinition(const varrow_curve2* Curve);
// Check this before VarrowCurveGetContentsOfDaK32fC32f, which returns the record of that one form.
varrow_bool32 VarrowCurveIsTypeDaK32fC32f(const varrow_curve2* Curve);
const varrow::curve_data_da_k32f_c32f* VarrowCurveGetContentsOfDaK32fC32f(const varrow_curve2* Curve);
// With CheckTypes set, the check also covers the data's type definition.
varrow_bool32 VarrowCurveFormatIsInitializedCorrectly(const varrow_curve2* Curve, varrow_bool32 CheckTypes);
int32_t VarrowCurveFindFormatFromDefinition(const varrow::data_type_definition* Definition);
// Builds a curve in caller storage: Record and the Knots and Controls arrays are provided by the
// caller, sized for KnotCount knots of Degree and Dimension.
void VarrowCurveMakeStaticDaK32fC32f(varrow_curve2* Curve, varrow::curve_data_da_k32f_c32f* Record, int32_t KnotCount,
                                     int32_t Degree, int32_t Dimension, float* Knots, float* Controls);
// Memory must hold VarrowGetResultingDaK32fC32fCurveDataSize(KnotCount, Dimension) bytes, the size
// the next function reports for the same counts.
void VarrowCurveCreateDaK32fC32fInPlace(int32_t KnotCount, int32_t Degree, int32_t Dimension, varrow_curve2* Curve,
                                        void* Memory);
int32_t VarrowGetResultingDaK32fC32fCurveDataSize(int32_t KnotCount, int32_t Dimension);
// Gives the bytes Curve would take in DaK32fC32f form.
int32_t VarrowGetResultingDaK32fC32fCurveSize(const varrow_curve2* Curve);
void VarrowExtractPCALine3Dim(int32_t Count, const float* Points, int32_t Stride, float* Origin3, float* Direction3,
                              varrow_bool32 ScaleToExtent);

// ---- B-splines ----
int32_t VarrowFindKnot(int32_t KnotCount, const float* Knots, float T);
int32_t VarrowFindCloseKnot(int32_t KnotCount, const float* Knots, float T, int32_t Hint);
// Prepares the knot and control arrays for sampling Curve around KnotIndex. PriorCurve, PostCurve
// and the three durations describe what lies before and after it, the two buffers are caller
// scratch space, and KnotPointer and ControlPointer receive the arrays to sample.
varrow_bool32 VarrowConstructBSplineBuffers(int32_t Dimension, const varrow_curve2* PriorCurve,
                                            const varrow_curve2* Curve, const varrow_curve2* PostCurve,
                                            float PriorCurveDuration, float CurveDuration, float PostCurveDuration,
                                            int32_t KnotIndex, float* KnotBuffer, float* ControlBuffer,
                                            const float** KnotPointer, const float** ControlPointer,
                                            const float* IdentityVector);
// Evaluates a B-spline of Degree at T into Dimension floats of Result, with Normalize asking for a
// normalised result.
void VarrowSampleBSpline(int32_t Degree, int32_t Dimension, varrow_bool32 Normalize, const float* Knots,
                         const float* Controls, float T, float* Result);
// Skips the checks that VarrowSampleBSpline makes, so Degree, Dimension and both arrays must
// already agree.
void VarrowUncheckedSampleBSpline(int32_t Degree, int32_t Dimension, const float* Knots, const float* Controls, float T,
                                  float* Result);
void VarrowUncheckedSampleBSplineN(int32_t Degree, int32_t Dimension, const float* Knots, const float* Controls,
                                   float T, float* Result);
// Evaluates with KnotIndex already found, for example by VarrowCurveFindCloseKnot. The next form
// finds the knot itself from T.
void VarrowEvaluateCurveAtKnotIndex(int32_t Dimension, varrow_bool32 Normalize, varrow_bool32 LoopBefore,
                                    const varrow_curve2* Curve, varrow_bool32 LoopAfter, float Duration,
                                    int32_t KnotIndex, float T, float* Result, const float* IdentityVector);
void VarrowEvaluateCurveAtT(int32_t Dimension, varrow_bool32 Normalize, varrow_bool32 LoopBefore,
                            const varrow_curve2* Curve, varrow_bool32 LoopAfter, float Duration, float T, float* Result,
                            const float* IdentityVector);
// The evaluator table entries: Dimension floats of the piece ending at Knots[0].
void VarrowSampleBSpline0x1(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline0x2(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline0x3(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline0x4(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline0x9(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline1x1(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline1x2(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline1x3(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline1x4(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline1x9(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline2x1(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline2x2(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline2x3(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline2x4(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline2x9(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline3x1(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline3x2(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline3x3(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline3x4(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline3x9(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline1x3n(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline1x4n(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline2x3n(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline2x4n(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline3x3n(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
void VarrowSampleBSpline3x4n(int32_t Dimension, const float* Knots, const float* Controls, float T, float* Result);
// Unlike the table entries above, these four take a Normalize flag.
void VarrowSampleBSpline0xN(int32_t Dimension, varrow_bool32 Normalize, const float* Knots, const float* Controls,
                            float T, float* Result);
void VarrowSampleBSpline1xN(int32_t Dimension, varrow_bool32 Normalize, const float* Knots, const float* Controls,
                            float T, float* Result);
void VarrowSampleBSpline2xN(int32_t Dimension, varrow_bool32 Normalize, const float* Knots, const float* Controls,
                            float T, float* Result);
void VarrowSampleBSpline3xN(int32_t Dimension, varrow_bool32 Normalize, const float* Knots, const float* Controls,
                            float T, float* Result);

// ---- Track sampling and lookups ----
void VarrowSampleTrackUUULocal(const varrow_sample_context* Context, const varrow_transform_track* SourceTrack,
                               const varrow_bound_transform_track* Track, varrow_transform* Result);
void VarrowSampleTrackUUULocalAtTime0(const varrow_transform_track* SourceTrack, varrow_transform* Result);
// Produces only position (three floats) and orientation (four floats), leaving out scale-shear.
void VarrowSampleTrackPOLocal(const varrow_sample_context* Context, const varrow_transform_track* SourceTrack,
                              const varrow_bound_transform_track* Track, float* ResultPosition3,
                              float* ResultOrientation4);
// Picks a sampler to suit the given track. The fixed getters below return particular samplers
// directly.
varrow_track_sampler* VarrowGetTrackSamplerFor(const varrow_transform_track* Track);
varrow_track_sampler* VarrowGetTrackSamplerUUU();
varrow_track_sampler* VarrowGetTrackSamplerSSS();
varrow_track_sampler* VarrowGetTrackSamplerIII();
varrow_track_sampler* VarrowGetTrackSamplerIIU();
// Searches the group's transform tracks by name and writes the index to TrackIndex. The result is
// 0 when no track matches.
varrow_bool32 VarrowFindTrackByName(const varrow_track_group* TrackGroup, const char* TrackName, int32_t* TrackIndex);
varrow_bool32 VarrowFindTrackByRule(const varrow_track_group* TrackGroup, const char* ProcessedTrackName,
                                    const char* TrackPattern, int32_t* TrackIndex);
// The same lookups over vector tracks, each giving an index among the group's vector tracks.
varrow_bool32 VarrowFindVectorTrackByName(const varrow_track_group* TrackGroup, const char* TrackName,
                                          int32_t* VectorTrackIndex);
varrow_bool32 VarrowFindVectorTrackByRule(const varrow_track_group* TrackGroup, const char* ProcessedTrackName,
                                          const char* TrackPattern, int32_t* VectorTrackIndex);
// Flags and VDADOFs are read and written together, so Set overwrites both at once.
void VarrowGetTrackGroupFlags(const varrow_track_group* TrackGroup, uint32_t* Flags, uint32_t* VDADOFs);
void VarrowSetTrackGroupFlags(varrow_track_group* TrackGroup, uint32_t Flags, uint32_t VDADOFs);
varrow_bool32 VarrowTransformTrackIsIdentity(const varrow_transform_track* Track);
varrow_bool32 VarrowTransformTrackIsAnimated(const varrow_transform_track* Track);
varrow_bool32 VarrowTransformTrackHasKeyframedCurves(const varrow_transform_track* Track);
uint32_t VarrowVectorTrackKeyForBone(const varrow_skeleton* Skeleton, int32_t BoneIndex, const char* TrackName);
// Writes three swizzle indices and three values derived from the 3x3 matrix.
void VarrowFindSwizzlesFromLinear(const float* Linear3x3, int32_t* Swizzle3, float* Values3);

// ---- Controls, model instances and rings ----
varrow_control* VarrowCreateControl(float StartClock, float LocalDuration);
// Per-instance slots for caller data; the array is handed back for the caller to read and write.
void** VarrowGetModelUserDataArray(varrow_model_instance* Instance);
// Samples the animations bound to Instance for bones FirstBone through FirstBone + BoneCount - 1
// into Result. AllowedError is the tolerance the LOD sampling works to.
void VarrowSampleModelAnimationsLOD(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                    varrow_local_pose* Result, float AllowedError);
// SparseBoneArray limits sampling to the bones it lists.
void VarrowSampleModelAnimationsLODSparse(varrow_model_instance* Instance, int32_t FirstBone, int32_t BoneCount,
                                          varrow_local_pose* Result, float AllowedError,
                                          const int32_t* SparseBoneArray);
// Samples only Control's animation on Instance rather than all of its animations.
varrow_bool32 VarrowSampleSingleModelAnimation(varrow_model_instance* Instance, varrow_control* Control,
                                               int32_t FirstBone, int32_t BoneCount, varrow_local_pose* Result);
varrow_bool32 VarrowSampleSingleModelAnimationLOD(varrow_model_instance* Instance, varrow_control* Control,
                                                  int32_t FirstBone, int32_t BoneCount, varrow_local_pose* Result,
                                                  float AllowedError);
varrow_bool32 VarrowSampleSingleModelAnimationLODSparse(varrow_model_instance* Instance, varrow_control* Control,
                                                        int32_t FirstBone, int32_t BoneCount, varrow_local_pose* Result,
                                                        float AllowedError, const int32_t* SparseBoneArray);
// Root motion over SecondsElapsed as a translation and a rotation of three floats each, with
// Inverse asking for the opposite motion.
void VarrowGetRootMotionVectors(varrow_model_instance* Instance, float SecondsElapsed, float* Translation3,
                                float* Rotation3, varrow_bool32 Inverse);
// Uses the same motion as VarrowGetRootMotionVectors, applied to ModelMatrix4x4 and written to
// DestMatrix4x4.
void VarrowUpdateModelMatrix(varrow_model_instance* Instance, float SecondsElapsed, const float* ModelMatrix4x4,
                             float* DestMatrix4x4, varrow_bool32 Inverse);
void VarrowApplyRootMotionVectorsToLocalPose(varrow_local_pose* Pose, const float* Translation3,
                                             const float* Rotation3);
void VarrowApplyRootMotionVectorsToMatrix(const float* ModelMatrix4x4, const float* Translation3,
                                          const float* Rotation3, float* DestMatrix4x4);
// Walk the instances by starting at Begin, advancing with Next and stopping at End: for (i =
// Begin(); i != End(); i = Next(i)).
varrow_model_instance* VarrowGetGlobalModelInstancesBegin();
varrow_model_instance* VarrowGetGlobalModelInstancesEnd();
varrow_model_instance* VarrowGetGlobalNextModelInstance(varrow_model_instance* Instance);
// Each binding joins one control to one instance, so it lies on two rings at once. The instance's
// ring of controls is walked here and the control's ring of instances below.
varrow_model_control_binding* VarrowModelControlsBegin(varrow_model_instance* Instance);
varrow_model_control_binding* VarrowModelControlsNext(varrow_model_control_binding* Binding);
varrow_model_control_binding* VarrowModelControlsEnd(varrow_model_instance* Instance);
varrow_model_control_binding* VarrowControlModelsBegin(varrow_control* Control);
varrow_model_control_binding* VarrowControlModelsNext(varrow_model_control_binding* Binding);
varrow_model_control_binding* VarrowControlModelsEnd(varrow_control* Control);
// From a binding on either ring, these recover its control and its model instance.
varrow_control* VarrowGetControlFromBinding(const varrow_model_control_binding* Binding);
varrow_model_instance* VarrowGetModelInstanceFromBinding(const varrow_model_control_binding* Binding);

// ---- Controlled animation ----
varrow_control* VarrowPlayControlledAnimationBinding(float StartTime, const varrow_animation* Animation,
                                                     varrow_animation_binding* Binding,
                                                     varrow_model_instance* Instance);
// Finds which of Animation's track groups is meant for the model named ModelName; the result is 0
// when none is.
varrow_bool32 VarrowFindTrackGroupForModel(const varrow_animation* Animation, const char* ModelName,
                                           int32_t* TrackGroupIndex);
// Use a builder in this order: Begin, then the setters below by track-group index, then End, which
// returns the control.
varrow_controlled_animation_builder* VarrowBeginControlledAnimation(float StartTime, const varrow_animation* Animation);
varrow_control* VarrowEndControlledAnimation(varrow_controlled_animation_builder* Builder);
// Makes the animation run under an existing Control instead of the one End would otherwise return.
void VarrowUseExistingControlForAnimation(varrow_controlled_animation_builder* Builder, varrow_control* Control);
void VarrowSetTrackGroupTarget(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                               varrow_model_instance* Instance);
void VarrowSetTrackGroupBinding(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                                varrow_animation_binding* Binding);
void VarrowSetTrackGroupBasisTransform(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                                       const varrow_model* FromModel, const varrow_model* ToModel);
void VarrowSetTrackGroupTrackMask(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                                  const varrow_track_mask* Mask);
void VarrowSetTrackGroupModelMask(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                                  const varrow_track_mask* Mask);
void VarrowSetTrackGroupAccumulation(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                                     int32_t Mode);
void VarrowSetTrackGroupLOD(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                            varrow_bool32 CopyValuesFromAnimation, float Scale);
// Tracks are matched to bones either by pattern or by an explicit map of MapCount entries, where
// MappingFromTrackToBone[t] is the bone for track t.
void VarrowSetTrackMatchRule(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                             const char* TrackPattern, const char* BonePattern);
void VarrowSetTrackMatchMapping(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                                const int32_t* MappingFromTrackToBone, int32_t MapCount);
void VarrowSetTrackGroupMirrorSpecification(varrow_controlled_animation_builder* Builder, int32_t TrackGroupIndex,
                                            const varrow_mirror_specification* Specification);
varrow_animation_binding* VarrowGetAnimationBindingFromControlBinding(varrow_model_control_binding* Binding);
void VarrowMaskedMirrorPoseTransforms(const varrow_mirror_specification* Specification, int32_t BoneCount,
                                      varrow_transform* Transforms, const varrow_track_mask* Mask);

// ---- Animation bindings ----
void VarrowMakeDefaultAnimationBindingID(varrow_animation_binding_identifier* ID, const varrow_animation* Animation,
                                         int32_t TrackGroupIndex);
// Acquire and Release come in pairs. A binding that is no longer in use joins the unused ones that
// the flush calls and VarrowGetFirstUnusedAnimationBinding deal with.
varrow_animation_binding* VarrowAcquireAnimationBindingFromID(const varrow_animation_binding_identifier* ID);
varrow_animation_binding* VarrowAcquireAnimationBinding(varrow_animation_binding* Binding);
void VarrowReleaseAnimationBinding(varrow_animation_binding* Binding);
// Upper bound on how many bindings are kept, read and set by this pair.
int32_t VarrowGetMaximumAnimationBindingCount();
void VarrowSetMaximumAnimationBindingCount(int32_t Count);
void VarrowFlushAnimationBinding(varrow_animation_binding* Binding);
void VarrowFlushAllUnusedAnimationBindings();
void VarrowFlushAllBindingsForAnimation(const varrow_animation* Animation);
// Walks Animation's bindings: start with First and advance with Next.
varrow_animation_binding* VarrowGetFirstBindingForAnimation(const varrow_animation* Animation);
varrow_animation_binding* VarrowGetNextBindingForAnimation(const varrow_animation* Animation,
                                                           varrow_animation_binding* Binding);
varrow_animation_binding* VarrowGetFirstUnusedAnimationBinding();
varrow_animation_binding* VarrowGetNextUnusedAnimationBinding(varrow_animation_binding* Binding);
varrow_bool32 VarrowIsAnimationUsed(const varrow_animation* Animation);
// Repoints bindings so that those made for one animation serve NewAnimation.
void VarrowRemapAnimationBindingPointers(varrow_animation_binding* Binding, const varrow_animation* NewAnimation);
void VarrowRemapAllAnimationBindingPointers(const varrow_animation* OldAnimation, const varrow_animation* NewAnimation);
void VarrowGetAnimationBindingCacheStatus(varrow_animation_binding_cache_status* Status);
// Runs LOD calculation in order: Begin, any number of AddMeshBinding calls, End, then Cleanup.
varrow_animation_lod_builder* VarrowCalculateAnimationLODBegin(varrow_animation* Animation, float ManualScaler);
void VarrowCalculateAnimationLODAddMeshBinding(varrow_animation_lod_builder* Builder, const varrow_model* Model,
                                               const varrow_mesh_binding* MeshBinding, float ManualScaler);
void VarrowCalculateAnimationLODEnd(varrow_animation_lod_builder* Builder);
void VarrowCalculateAnimationLODCleanup(varrow_animation_lod_builder* Builder);

// ---- Skeletons and local poses ----
void VarrowCopyLocalPoseBoneCount(const varrow_local_pose* Source, varrow_local_pose* Dest, int32_t BoneStart,
                                  int32_t BoneCount);
void VarrowCopyLocalPose(const varrow_local_pose* Source, varrow_local_pose* Dest);
varrow_bool32 VarrowFindBoneByNameLowercase(const varrow_skeleton* Skeleton, const char* Name, int32_t* BoneIndex);
varrow_bool32 VarrowFindBoneByRule(const varrow_skeleton* Skeleton, const char* ProcessedName, const char* Pattern,
                                   int32_t* BoneIndex);
// Gives the number of leading bones needed for AllowedError.
int32_t VarrowGetBoneCountForLOD(const varrow_skeleton* Skeleton, float AllowedError);
// These build a sparse bone array and its reverse array together, and each returns the new count.
int32_t VarrowSparseBoneArrayCreateSingleBone(const varrow_skeleton* Skeleton, int32_t BoneIndex,
                                              int32_t* SparseBoneArray, int32_t* SparseBoneArrayReverse);
int32_t VarrowSparseBoneArrayAddBone(const varrow_skeleton* Skeleton, int32_t BoneIndex, int32_t InitialCount,
                                     int32_t* SparseBoneArray, int32_t* SparseBoneArrayReverse);
// Checks that the two arrays agree for BoneCount entries out of SkeletonBoneCount bones.
varrow_bool32 VarrowSparseBoneArrayIsValid(int32_t SkeletonBoneCount, int32_t BoneCount, const int32_t* SparseBoneArray,
                                           const int32_t* SparseBoneArrayReverse);
// Spreads SparsePose's SparseCount bones into DensePose's BoneCount bones using the two arrays.
void VarrowSparseBoneArrayExpand(const varrow_skeleton* Skeleton, const varrow_local_pose* SparsePose,
                                 int32_t SparseCount, const int32_t* SparseBoneArray,
                                 const int32_t* SparseBoneArrayReverse, int32_t BoneCount,
                                 varrow_local_pose* DensePose);
void VarrowSetGlobalLODFadingFactor(float Factor);
float VarrowGetGlobalLODFadingFactor();
void VarrowLocalPoseFromWorldPose(const varrow_skeleton* Skeleton, varrow_local_pose* Result,
                                  const varrow_world_pose* WorldPose, const float* Offset4x4, int32_t FirstBone,
                                  int32_t BoneCount);
void VarrowLocalPoseFromWorldPoseNoScale(const varrow_skeleton* Skeleton, varrow_local_pose* Result,
                                         const varrow_world_pose* WorldPose, const float* Offset4x4, int32_t FirstBone,
                                         int32_t BoneCount);
void VarrowGetAttachmentOffset(const varrow_skeleton* Skeleton, int32_t BoneIndex, const varrow_local_pose* Pose,
                               const float* Offset4x4, float* Result4x4, const int32_t* SparseBoneArray,
                               const int32_t* SparseBoneArrayReverse);
void VarrowModulationCompositeLocalPoseSparse(varrow_local_pose* Pose, float WeightNone, float WeightAll,
                                              const varrow_track_mask* Mask, const varrow_local_pose* Composite,
                                              const int32_t* SparseBoneArray);
// Free a skeleton made here with VarrowFreeSkeleton. One claimed from an aggregate block is freed
// together with its block.
varrow_skeleton* VarrowNewSkeleton(int32_t BoneCount);
void VarrowFreeSkeleton(varrow_skeleton* Skeleton);
void VarrowAggrSkeleton(varrow::aggr_allocator* Allocator, int32_t BoneCount, varrow::aggr_skeleton_offsets* Offsets);
// Transforms and Parents are read at the given strides, so they can be fields inside larger
// records.
void VarrowBuildSkeletonRelativeTransform(int32_t TransformStride, const varrow_transform* Transforms,
                                          int32_t ParentStride, const int32_t* Parents, int32_t BoneIndex,
                                          varrow_transform* Result);
// Does the same for Count bones, with each result ResultStride apart.
void VarrowBuildSkeletonRelativeTransforms(int32_t TransformStride, const varrow_transform* Transforms,
                                           int32_t ParentStride, const int32_t* Parents, int32_t Count,
                                           int32_t ResultStride, varrow_transform* Results);

// ---- World poses ----
void VarrowBuildWorldPoseNoComposite(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                     const varrow_local_pose* LocalPose, const float* Offset4x4,
                                     varrow_world_pose* Result);
void VarrowBuildWorldPoseLOD(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                             int32_t FirstValidLocalBone, int32_t ValidLocalBoneCount,
                             const varrow_local_pose* LocalPose, const float* Offset4x4, varrow_world_pose* Result);
void VarrowBuildWorldPoseNoCompositeLOD(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                        int32_t FirstValidLocalBone, int32_t ValidLocalBoneCount,
                                        const varrow_local_pose* LocalPose, const float* Offset4x4,
                                        varrow_world_pose* Result);
void VarrowBuildWorldPoseComposites(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                    varrow_world_pose* Result);
void VarrowBuildRestWorldPose(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                              const float* Offset4x4, varrow_world_pose* Result);
// In the sparse form, only the bones listed in SparseBoneArray have local transforms.
void VarrowBuildWorldPoseSparse(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                const int32_t* SparseBoneArray, const int32_t* SparseBoneArrayReverse,
                                const varrow_local_pose* LocalPose, const float* Offset4x4, varrow_world_pose* Result);
// Rebuilds world transforms below ParentBone.
void VarrowUpdateWorldPoseChildren(const varrow_skeleton* Skeleton, int32_t ParentBone, varrow_local_pose* LocalPose,
                                   const float* Offset4x4, varrow_world_pose* Result);
// Writes one matrix per bone into Buffer. Transposed forms write each matrix transposed, and
// Indexed forms take bones from Indices instead of a range.
void VarrowBuildCompositeBuffer(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                const varrow_world_pose* Pose, float* Buffer);
void VarrowBuildCompositeBufferTransposed(const varrow_skeleton* Skeleton, int32_t FirstBone, int32_t BoneCount,
                                          const varrow_world_pose* Pose, float* Buffer);
void VarrowBuildIndexedCompositeBuffer(const varrow_skeleton* Skeleton, const varrow_world_pose* Pose,
                                       const int32_t* Indices, int32_t IndexCount, float* Buffer);
void VarrowBuildIndexedCompositeBufferTransposed(const varrow_skeleton* Skeleton, const varrow_world_pose* Pose,
                                                 const int32_t* Indices, int32_t IndexCount, float* Buffer);

// ---- Files ----
void VarrowRebasePointers(const varrow::data_type_definition* Type, void* Object, intptr_t Offset,
                          varrow_bool32 WithStrings);
void VarrowRebasePointersStringCallback(const varrow::data_type_definition* Type, void* Object, intptr_t Offset,
                                        varrow::rebase_string_callback Callback, void* Data);
// A no-alloc load runs in order: Prep, then the caller's blocks, then VarrowReadEntireFileNoAlloc,
// and VarrowFreeFileNoAlloc at the end.
varrow_bool32 VarrowPrepReadEntireFileNoAlloc(varrow_file_reader* Reader,
                                              varrow_read_entire_file_no_alloc_holder* Holder);
varrow_file* VarrowReadEntireFileNoAlloc(varrow_file_reader* Reader, varrow_read_entire_file_no_alloc_holder* Holder);
void VarrowFreeFileNoAlloc(varrow_file* File);
// VarrowDeleteFileWriter ends the writer and puts a fully flushed file in place.
varrow_file_writer* VarrowCreatePlatformFileWriter(const char* FileName);
void VarrowDeleteFileWriter(varrow_file_writer* Writer);
// Converts the file behind Reader into TargetMagic's layout on Writer. The Aligned form also takes
// DiskAlignment.
varrow_bool32 VarrowPlatformConvertReaderToWriter(varrow_file_reader* Reader, varrow_file_writer* Writer,
                                                  const varrow_vrn_file_magic_value* TargetMagic, varrow_bool32 Flag);
varrow_bool32 VarrowPlatformConvertReaderToWriterAligned(varrow_file_reader* Reader, varrow_file_writer* Writer,
                                                         const varrow_vrn_file_magic_value* TargetMagic,
                                                         varrow_bool32 Flag, int32_t DiskAlignment);
