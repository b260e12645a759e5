// Meshes: vertex and index copies into requested layouts, and mesh bindings to skeletons.
#pragma once

#include <cstdint>

#include "VarrowAnimBase.h"

namespace varrow {

// A forward declaration is enough here, since world_pose is only taken by reference.
struct world_pose;

// Built by NewMeshBindingInPlace. Element i of each index array is the skeleton bone for the
// mesh's bone binding i. Both arrays live in the same allocation as the header.
struct mesh_binding {
    const mesh* SourceMesh;
    // Can be 0 even for a skinned mesh when the mesh has no BoneBindings array.
    int32_t BoneBindingCount;
    const skeleton* FromSkeleton;
    // Points to the same array as ToBoneIndices when both skeletons are one object.
    int32_t* FromBoneIndices;
    const skeleton* ToSkeleton;
    int32_t* ToBoneIndices;
};

// Holds only the four values given to NewMeshDeformer.
struct mesh_deformer {
    const data_type_definition* InputLayout;
    const data_type_definition* OutputLayout;
    int32_t DeformationType;
    int32_t TailFlags;
};

const data_type_definition* GetMeshVertexType(const mesh& Mesh);
int32_t GetMeshVertexCount(const mesh& Mesh);
void* GetMeshVertices(const mesh& Mesh);
bool MeshIsRigid(const mesh& Mesh);
int32_t GetMeshIndexCount(const mesh& Mesh);
int32_t GetMeshBytesPerIndex(const mesh& Mesh);
void* GetMeshIndices(const mesh& Mesh);
int32_t GetMeshTriangleCount(const mesh& Mesh);
int32_t GetMeshTriangleGroupCount(const mesh& Mesh);
tri_material_group* GetMeshTriangleGroups(const mesh& Mesh);
int32_t GetMeshMorphTargetCount(const mesh& Mesh);
const data_type_definition* GetMeshMorphVertexType(const mesh& Mesh, int32_t MorphTargetIndex);
int32_t GetMeshMorphVertexCount(const mesh& Mesh, int32_t MorphTargetIndex);
void* GetMeshMorphVertices(const mesh& Mesh, int32_t MorphTargetIndex);
// Buffer must hold the mesh's vertex count times VertexType's total size.
void CopyMeshVertices(const mesh& Mesh, const data_type_definition* VertexType, void* Buffer);
void CopyMeshMorphVertices(const mesh& Mesh, int32_t MorphTargetIndex, const data_type_definition* VertexType,
                           void* Buffer);
void CopyMeshIndices(const mesh& Mesh, int32_t BytesPerIndex, void* Buffer);
// Linear3x3 is row-major. Min3 and Max3 are read as the box and overwritten with the transformed
// bounds.
void TransformBoundingBox(const float* Affine3, const float* Linear3x3, float* Min3, float* Max3);
void ConvertVertexLayouts(int32_t VertexCount, const data_type_definition* SourceLayout, const void* Source,
                          const data_type_definition* TargetLayout, void* Target);
void ConvertIndices(int32_t IndexCount, int32_t FromBytesPerIndex, const void* Source, int32_t ToBytesPerIndex,
                    void* Target);
void RemapTopologyMaterials(tri_topology& Topology, int32_t RemapCount, const int32_t* Remap);
void InvertTriTopologyWinding(tri_topology& Topology);

// Gives the byte count that NewMeshBindingInPlace expects at Memory.
int32_t GetResultingMeshBindingSize(const mesh& Mesh, const skeleton& FromSkeleton, const skeleton& ToSkeleton);
mesh_binding* NewMeshBindingInPlace(const mesh& Mesh, const skeleton& FromSkeleton, const skeleton& ToSkeleton,
                                    void* Memory);
mesh_binding* NewMeshBinding(const mesh& Mesh, const skeleton& FromSkeleton, const skeleton& ToSkeleton);
void FreeMeshBinding(mesh_binding* Binding);
int32_t GetMeshBindingBoneCount(const mesh_binding& Binding);
const int32_t* GetMeshBindingFromBoneIndices(const mesh_binding& Binding);
const int32_t* GetMeshBindingToBoneIndices(const mesh_binding& Binding);
const skeleton* GetMeshBindingFromSkeleton(const mesh_binding& Binding);
const skeleton* GetMeshBindingToSkeleton(const mesh_binding& Binding);
const mesh* GetMeshBindingSourceMesh(const mesh_binding& Binding);
bool MeshBindingIsTransferred(const mesh_binding& Binding);
// Returns a size in bytes, 64 per bone.
int32_t GetMeshBinding4x4ArraySize(const mesh_binding& Binding, int32_t BoneCount);
void BuildMeshBinding4x4Array(const mesh_binding& Binding, const world_pose& WorldPose, int32_t FirstBoneIndex,
                              int32_t BoneCount, float* Matrix4x4Array);

mesh_deformer* NewMeshDeformer(const data_type_definition* InputLayout, const data_type_definition* OutputLayout,
                               int32_t DeformationType, int32_t TailFlags);
void FreeMeshDeformer(mesh_deformer* Deformer);

} // namespace varrow
