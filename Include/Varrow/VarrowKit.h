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

typedef void track_sampler(const sample_context& Context, const transform_track* SourceTrack,
                           const bound_transform_track& Track, const transform& RestTransform,
                           const float* ParentMatrix, float* ResultMatrix);

// Mirroring across the plane normal to one model-space axis (0 x, 1 y, 2 z).  Bone i takes the
// mirrored transform of bone MirrorBoneIndices[i] (its left/right partner, or itself); without the
// array every bone mirrors itself.
struct mirror_specification {
    int32_t MirrorAxis;
    int32_t BoneCount;
    const int32_t* MirrorBoneIndices;
};

// The mirrored copy of a transform: position and scale-shear reflected across the plane, the
// orientation turned the other way about the reflected axis; flags recomputed.
void MirrorTransform(const mirror_specification& Specification, transform& Transform);
// Mirrors Transforms[0..BoneCount) in place: bone i becomes the mirror of the old transform of its
// partner.  With a mask only bones whose weight is above 0.001 change.
void MaskedMirrorPoseTransforms(const mirror_specification& Specification, int32_t BoneCount,
                                transform* Transforms, const track_mask* Mask);

// One-block allocation of several pieces: each reservation returns its offset in the block that
// the caller then allocates with Size bytes at alignment 16.
struct aggr_allocator {
    size_t Size;
};
void AggrInitialize(aggr_allocator& Allocator);
size_t AggrReserve(aggr_allocator& Allocator, size_t Bytes, size_t Alignment);
// A skeleton record and BoneCount bone records; ClaimAggrSkeleton lays them out (zeroed) in the
// allocated block.
struct aggr_skeleton_offsets {
    size_t Skeleton;
    size_t Bones;
    int32_t BoneCount;
};
void AggrSkeleton(aggr_allocator& Allocator, int32_t BoneCount, aggr_skeleton_offsets& Offsets);
skeleton* ClaimAggrSkeleton(void* Block, const aggr_skeleton_offsets& Offsets);

// Tree rebasing: adds Offset to every pointer of a tree (strings too when WithStrings is set, or
// through the callback).
typedef char* (*rebase_string_callback)(void* Data, char* String);
void RebasePointers(const data_type_definition* Type, void* Object, intptr_t Offset, bool WithStrings);
void RebasePointersStringCallback(const data_type_definition* Type, void* Object, intptr_t Offset,
                                  rebase_string_callback Callback, void* Data);

// ExtractPCALine3Dim: a line through 3-D points (points Stride bytes apart).
void ExtractPCALine3Dim(int32_t Count, const float* Points, int32_t Stride, float* Origin3, float* Direction3,
                        bool ScaleToExtent);

// Loading into caller memory.
enum { NoAllocMaxSections = 32, NoAllocMaxHeaderBytes = 1024 };
struct read_entire_file_no_alloc_holder {
    int32_t HeaderBytesSize;
    void* HeaderBytes;
    int32_t SectionCount;
    int32_t SectionSizes[NoAllocMaxSections];
    void* SectionMemory[NoAllocMaxSections];
    int32_t FixupBufferSize;
    void* FixupBuffer;
};
bool PrepReadEntireFileNoAlloc(file_reader* Reader, read_entire_file_no_alloc_holder& Holder);
file* ReadEntireFileNoAlloc(file_reader* Reader, read_entire_file_no_alloc_holder& Holder);

// File writers: where the conversions put their bytes.
struct file_writer;
typedef void (*delete_file_writer_callback)(file_writer* Writer);
typedef bool (*write_callback)(file_writer* Writer, int32_t ByteCount, const void* Buffer);
struct file_writer {
    delete_file_writer_callback DeleteFileWriterCallback;
    write_callback WriteCallback;
};
file_writer* CreatePlatformFileWriter(const char* FileName);
void DeleteFileWriter(file_writer* Writer);
bool Write(file_writer* Writer, int32_t ByteCount, const void* Buffer);

bool PlatformConvertReaderToWriter(file_reader* Reader, file_writer* Writer,
                                   const vrn_file_magic_value& TargetMagic, bool Flag);
bool PlatformConvertReaderToWriterAligned(file_reader* Reader, file_writer* Writer,
                                          const vrn_file_magic_value& TargetMagic, bool Flag,
                                          int32_t DiskAlignment);

} // namespace varrow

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
