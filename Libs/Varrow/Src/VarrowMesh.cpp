// Meshes: queries, vertex layout conversion, index width conversion and mesh bindings.
#include "VarrowMesh.h"

#include <cstring>
#include <utility>

#include "VarrowAnimBinding.h"
#include "VarrowPose.h"

namespace varrow {

namespace {

// Every primary-vertex query goes through this pointer, so a mesh with no primary vertex data
// gives null or 0 from the getters instead of being dereferenced.
const vertex_data* PrimaryData(const mesh& Mesh)
{
    return Mesh.PrimaryVertexData;
}

// Rejects a negative index, an index at or past MorphTargetCount, and a null target array, logging
// the range and returning null. For example, with 2 targets, index 2 logs "MorphTargetIndex 2 is
// out of range [0, 2)". The morph getters then fall back to null or 0.
const vertex_data* MorphData(const mesh& Mesh, int32_t i)
{
    if (i < 0 || i >= Mesh.MorphTargetCount || !Mesh.MorphTargets) {
        AnimLog(ErrorLogMessage, "Mesh", "%s %d is out of range [0, %d)", "MorphTargetIndex", i, Mesh.MorphTargetCount);
        return nullptr;
    }
    return Mesh.MorphTargets[i].VertexData;
}

// All four must hold: the data exists, has a layout, has a positive count and has a buffer. Both
// copy functions return early otherwise.
bool HasVertices(const vertex_data* d)
{
    return d && d->VertexType && d->VertexCount > 0 && d->Vertices;
}

// One step of the per-vertex plan in ConvertVertexLayouts. It copies Bytes from SourceOffset
// within the source record, then moves the output on by Advance, which is the target member's
// size. Bytes of 0 marks a target member with no source match, so it keeps the zero from the
// initial memset.
struct copy_entry {
    int32_t SourceOffset;
    int32_t Bytes;
    int32_t Advance;
};

// Member types that ConvertVertexLayouts will not plan as plain byte copies: the enum range from
// InlineMember through ReferenceToVariantArrayMember, plus TransformMember and
// EmptyReferenceMember. A single such member in the target sends every record through
// ConvertSingleObject.
bool IsStructural(member_type t)
{
    return (t >= InlineMember && t <= ReferenceToVariantArrayMember) || t == TransformMember ||
           t == EmptyReferenceMember;
}

// Vertex bone indices index the mesh's bone bindings; one past them would reach past the
// caller's palette, so such indices are turned to 0.
void ClampBoneIndices(const mesh& Mesh, const data_type_definition* Layout, int32_t Count, void* Buffer)
{
    variant Found{};
    // Layouts with no BoneIndices member leave the buffer untouched. With a null object, the match
    // reports the member's byte offset in Found.Object, which is read back as an offset below.
    if (!FindMatchingMember(Layout, nullptr, "BoneIndices", &Found) || !Found.Type) return;
    const data_type_definition& Member = *Found.Type;
    const size_t Offset = reinterpret_cast<size_t>(Found.Object);
    const int32_t Stride = GetTotalObjectSize(Layout);
    const int32_t Width = GetMemberArrayWidth(Member);
    // The limit is at least 1, so a mesh with 0 or 1 bindings keeps only index 0. With 4 bindings
    // the limit is 4, and an index of 5 becomes 0.
    const uint32_t Limit = uint32_t(Mesh.BoneBindingCount > 1 ? Mesh.BoneBindingCount : 1);
    uint8_t* v = static_cast<uint8_t*>(Buffer) + Offset;
    // Steps one whole record at a time, using the layout's total size as the stride, and checks
    // Width lanes in each record.
    for (int32_t i = 0; i < Count; ++i, v += Stride) {
        // The lane width follows the member type. Other member types are left untouched.
        if (Member.Type == UInt8Member) {
            for (int32_t k = 0; k < Width; ++k)
                if (v[k] >= Limit) v[k] = 0;
        } else if (Member.Type == UInt32Member || Member.Type == Int32Member) {
            for (int32_t k = 0; k < Width; ++k) {
                uint32_t x;
                // memcpy reads the lane whatever its alignment in the record. An Int32 lane is
                // read unsigned, so a negative index compares at 2^31 or above and is always
                // cleared.
                std::memcpy(&x, v + 4 * k, 4);
                if (x >= Limit) {
                    x = 0;
                    std::memcpy(v + 4 * k, &x, 4);
                }
            }
        } else if (Member.Type == UInt16Member || Member.Type == Int16Member) {
            for (int32_t k = 0; k < Width; ++k) {
                uint16_t x;
                // A negative Int16 lane reads as 32768 or more, so it is cleared unless the mesh
                // has over 32768 bindings.
                std::memcpy(&x, v + 2 * k, 2);
                if (x >= Limit) {
                    x = 0;
                    std::memcpy(v + 2 * k, &x, 2);
                }
            }
        }
    }
}

} // namespace

// This getter and the next two return null or 0 when the mesh has no primary vertex data.
const data_type_definition* GetMeshVertexType(const mesh& Mesh)
{
    return PrimaryData(Mesh) ? PrimaryData(Mesh)->VertexType : nullptr;
}
int32_t GetMeshVertexCount(const mesh& Mesh)
{
    return PrimaryData(Mesh) ? PrimaryData(Mesh)->VertexCount : 0;
}
void* GetMeshVertices(const mesh& Mesh)
{
    return PrimaryData(Mesh) ? PrimaryData(Mesh)->Vertices : nullptr;
}
// Rigid means fewer than two bone bindings, so both 0 and 1 bindings count as rigid.
bool MeshIsRigid(const mesh& Mesh)
{
    return Mesh.BoneBindingCount < 2;
}

// A nonzero 32-bit count wins; otherwise the 16-bit count is used. The width and pointer getters
// below apply the same rule, so count, width and pointer always describe one array.
int32_t GetMeshIndexCount(const mesh& Mesh)
{
    const tri_topology* t = Mesh.PrimaryTopology;
    if (!t) return 0;
    return t->IndexCount != 0 ? t->IndexCount : t->Index16Count;
}
// Returns 4 when 32-bit indices exist, 2 when only 16-bit ones do, and 0 when there are neither.
int32_t GetMeshBytesPerIndex(const mesh& Mesh)
{
    const tri_topology* t = Mesh.PrimaryTopology;
    if (!t) return 0;
    if (t->IndexCount != 0) return 4;
    return t->Index16Count != 0 ? 2 : 0;
}
void* GetMeshIndices(const mesh& Mesh)
{
    const tri_topology* t = Mesh.PrimaryTopology;
    if (!t) return nullptr;
    return t->IndexCount != 0 ? static_cast<void*>(t->Indices) : static_cast<void*>(t->Indices16);
}
int32_t GetMeshTriangleCount(const mesh& Mesh)
{
    // Integer division drops a trailing partial triangle: 10 indices give 3 triangles.
    return GetMeshIndexCount(Mesh) / 3;
}
int32_t GetMeshTriangleGroupCount(const mesh& Mesh)
{
    return Mesh.PrimaryTopology ? Mesh.PrimaryTopology->GroupCount : 0;
}
tri_material_group* GetMeshTriangleGroups(const mesh& Mesh)
{
    return Mesh.PrimaryTopology ? Mesh.PrimaryTopology->Groups : nullptr;
}
int32_t GetMeshMorphTargetCount(const mesh& Mesh)
{
    return Mesh.MorphTargetCount;
}
// This getter and the next two rely on MorphData for range checking and logging, and return null
// or 0 on a bad index.
const data_type_definition* GetMeshMorphVertexType(const mesh& Mesh, int32_t i)
{
    const vertex_data* d = MorphData(Mesh, i);
    return d ? d->VertexType : nullptr;
}
int32_t GetMeshMorphVertexCount(const mesh& Mesh, int32_t i)
{
    const vertex_data* d = MorphData(Mesh, i);
    return d ? d->VertexCount : 0;
}
void* GetMeshMorphVertices(const mesh& Mesh, int32_t i)
{
    const vertex_data* d = MorphData(Mesh, i);
    return d ? d->Vertices : nullptr;
}

// Converts Count records from one layout to another by one of three paths. The bulk memcpy is used
// when the layouts match byte for byte. A per-member copy plan, keyed by member name, is used when
// every target member is a plain, same-typed field. Otherwise each record goes through
// ConvertSingleObject. A count of zero or less, or any null argument, does nothing.
void ConvertVertexLayouts(int32_t Count, const data_type_definition* SourceLayout, const void* Source,
                          const data_type_definition* TargetLayout, void* Target)
{
    if (Count <= 0 || !SourceLayout || !TargetLayout || !Source || !Target) return;
    const int32_t SourceSize = GetTotalObjectSize(SourceLayout);
    const int32_t TargetSize = GetTotalObjectSize(TargetLayout);
    // Starts as "same total size" and is cleared by any missing, resized or moved member.
    bool Identical = SourceSize == TargetSize;
    // The plan holds at most 32 entries. A 33rd target member abandons planning for the fallback
    // path.
    copy_entry Plan[32];
    int PlanCount = 0;
    bool HavePlan = true;
    int32_t TargetOffset = 0;
    // Walks the target layout up to its EndMember terminator, so plan entries are in target order.
    for (const data_type_definition* m = TargetLayout; m->Type != EndMember; ++m) {
        const int32_t Size = GetMemberTypeSize(*m);
        if (PlanCount == 32 || IsStructural(m->Type)) {
            HavePlan = false;
            break;
        }
        variant Found{};
        // A target member with no source match gets a zero-byte entry that still advances the
        // output by its size.
        if (!FindMatchingMember(SourceLayout, nullptr, m->Name, &Found) || !Found.Type) {
            Plan[PlanCount++] = {0, 0, Size};
            Identical = false;
        } else if (Found.Type->Type != m->Type) {
            HavePlan = false;
            break;
        } else {
            const int32_t SourceOffset = int32_t(reinterpret_cast<size_t>(Found.Object));
            const int32_t SourceMemberSize = GetMemberTypeSize(*Found.Type);
            // Copies the smaller of the two sizes, and the rest of the target member stays zero.
            // For example, an 8-byte source into a 12-byte target copies 8 bytes and leaves 4
            // zeroed.
            Plan[PlanCount++] = {SourceOffset, SourceMemberSize < Size ? SourceMemberSize : Size, Size};
            // TargetOffset is the sum of the earlier target member sizes. The layouts count as
            // identical only if each member has the same size and sits at the same offset in both.
            if (SourceMemberSize != Size || SourceOffset != TargetOffset) Identical = false;
        }
        TargetOffset += Size;
    }
    const uint8_t* s = static_cast<const uint8_t*>(Source);
    uint8_t* t = static_cast<uint8_t*>(Target);
    // The fallback uses each layout's total size as its record stride.
    if (!HavePlan) {
        for (int32_t i = 0; i < Count; ++i)
            ConvertSingleObject(SourceLayout, s + size_t(i) * SourceSize, TargetLayout, t + size_t(i) * TargetSize);
        return;
    }
    if (Identical) {
        std::memcpy(t, s, size_t(Count) * size_t(TargetSize));
        return;
    }
    // Zeroing first gives unmatched members, and the tails of shortened members, a value of zero.
    std::memset(t, 0, size_t(Count) * size_t(TargetSize));
    for (int32_t i = 0; i < Count; ++i, s += SourceSize, t += TargetSize) {
        uint8_t* Out = t;
        for (int e = 0; e < PlanCount; ++e) {
            // Out advances by each target member's size in turn, which is why the plan must follow
            // target order.
            if (Plan[e].Bytes) std::memcpy(Out, s + Plan[e].SourceOffset, size_t(Plan[e].Bytes));
            Out += Plan[e].Advance;
        }
    }
}

// Buffer must hold VertexCount records of VertexType's total size. A null layout or buffer also
// logs "has no vertices".
void CopyMeshVertices(const mesh& Mesh, const data_type_definition* VertexType, void* Buffer)
{
    const vertex_data* d = PrimaryData(Mesh);
    if (!HasVertices(d) || !VertexType || !Buffer) {
        AnimLog(ErrorLogMessage, "Mesh", "Mesh \"%s\" has no vertices.", Mesh.Name ? Mesh.Name : "");
        return;
    }
    ConvertVertexLayouts(d->VertexCount, d->VertexType, d->Vertices, VertexType, Buffer);
    // Clamping runs after conversion, so it finds BoneIndices in the caller's layout, not the
    // mesh's.
    ClampBoneIndices(Mesh, VertexType, d->VertexCount, Buffer);
}

// Unlike CopyMeshVertices, no bone indices are clamped, and missing vertices return silently; only
// a bad index is logged, by MorphData.
void CopyMeshMorphVertices(const mesh& Mesh, int32_t i, const data_type_definition* VertexType, void* Buffer)
{
    const vertex_data* d = MorphData(Mesh, i);
    if (!HasVertices(d) || !VertexType || !Buffer) return;
    ConvertVertexLayouts(d->VertexCount, d->VertexType, d->Vertices, VertexType, Buffer);
}

// Both widths are checked and logged before the count and pointers, so a bad width is reported
// even for an empty copy. Narrowing keeps only the low bits: 70000 into 2 bytes gives 4464, and
// 300 into 1 byte gives 44.
void ConvertIndices(int32_t Count, int32_t FromBytes, const void* Source, int32_t ToBytes, void* Target)
{
    if (FromBytes != 1 && FromBytes != 2 && FromBytes != 4) {
        AnimLog(ErrorLogMessage, "Mesh", "Illegal value for FromBytesPerIndex (%d)", FromBytes);
        return;
    }
    if (ToBytes != 1 && ToBytes != 2 && ToBytes != 4) {
        AnimLog(ErrorLogMessage, "Mesh", "Illegal value for ToBytesPerIndex (%d)", ToBytes);
        return;
    }
    if (Count <= 0 || !Source || !Target) return;
    if (FromBytes == ToBytes) {
        std::memcpy(Target, Source, size_t(Count) * size_t(FromBytes));
        return;
    }
    const uint8_t* s = static_cast<const uint8_t*>(Source);
    uint8_t* t = static_cast<uint8_t*>(Target);
    for (int32_t i = 0; i < Count; ++i) {
        // Each index is widened to 32 bits first, so every pair of widths shares one path.
        uint32_t v = 0;
        if (FromBytes == 1) {
            v = s[i];
        } else if (FromBytes == 2) {
            uint16_t x;
            std::memcpy(&x, s + 2 * i, 2);
            v = x;
        } else {
            std::memcpy(&v, s + 4 * i, 4);
        }
        if (ToBytes == 1) {
            t[i] = uint8_t(v);
        } else if (ToBytes == 2) {
            uint16_t x = uint16_t(v);
            std::memcpy(t + 2 * i, &x, 2);
        } else {
            std::memcpy(t + 4 * i, &v, 4);
        }
    }
}

// The source width comes from the mesh and the target width from the caller. Buffer needs Count
// times BytesPerIndex bytes.
void CopyMeshIndices(const mesh& Mesh, int32_t BytesPerIndex, void* Buffer)
{
    const tri_topology* t = Mesh.PrimaryTopology;
    const int32_t From = GetMeshBytesPerIndex(Mesh);
    const void* Source = GetMeshIndices(Mesh);
    const int32_t Count = GetMeshIndexCount(Mesh);
    if (!t || (Count > 0 && !Source) || Count < 0) {
        AnimLog(ErrorLogMessage, "Mesh", "Mesh \"%s\" has no indices.", Mesh.Name ? Mesh.Name : "");
        return;
    }
    ConvertIndices(Count, From, Source, BytesPerIndex, Buffer);
}

// Transforms all eight corners of the box and keeps their per-axis extremes. Bits 0, 1 and 2 of
// Corner pick max or min for x, y and z. For example, Corner 5 (binary 101) is (Max x, Min y, Max
// z).
void TransformBoundingBox(const float* Affine3, const float* Linear, float* Min3, float* Max3)
{
    // Starting at plus and minus the largest float lets the first corner set both bounds.
    float Lo[3] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    float Hi[3] = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    for (int Corner = 0; Corner < 8; ++Corner) {
        const float p[3] = {(Corner & 1) ? Max3[0] : Min3[0], (Corner & 2) ? Max3[1] : Min3[1],
                            (Corner & 4) ? Max3[2] : Min3[2]};
        for (int r = 0; r < 3; ++r) {
            // Row r of the row-major Linear is dotted with the corner, then Affine3[r] is added.
            float v = Linear[3 * r] * p[0] + Linear[3 * r + 1] * p[1] + Linear[3 * r + 2] * p[2] + Affine3[r];
            if (v < Lo[r]) Lo[r] = v;
            if (v > Hi[r]) Hi[r] = v;
        }
    }
    // The results are written only after the loop, since Min3 and Max3 supply corner values for
    // every iteration.
    std::memcpy(Min3, Lo, sizeof(Lo));
    std::memcpy(Max3, Hi, sizeof(Hi));
}

// Each group's MaterialIndex becomes Remap[old]. An index outside [0, RemapCount) is logged and
// left as it is.
void RemapTopologyMaterials(tri_topology& Topology, int32_t RemapCount, const int32_t* Remap)
{
    for (int32_t g = 0; g < Topology.GroupCount; ++g) {
        int32_t& m = Topology.Groups[g].MaterialIndex;
        if (m >= 0 && m < RemapCount)
            m = Remap[m];
        else
            AnimLog(ErrorLogMessage, "Mesh", "tri_topology material group had out-of-range index %d during remapping",
                    m);
    }
}

// Swapping the first and third index of each triangle turns (a, b, c) into (c, b, a). A trailing
// partial triangle is left untouched.
void InvertTriTopologyWinding(tri_topology& Topology)
{
    for (int32_t i = 0; i + 2 < Topology.IndexCount; i += 3) std::swap(Topology.Indices[i], Topology.Indices[i + 2]);
    for (int32_t i = 0; i + 2 < Topology.Index16Count; i += 3)
        std::swap(Topology.Indices16[i], Topology.Indices16[i + 2]);
    // After the vertex swap, the triangle's old side 1 becomes its side 0, and the reverse. The
    // loop then flips the low two bits of each entry, read as a side number, between 0 and 1,
    // leaving 2 and 3 alone.
    for (int32_t i = 0; i + 2 < Topology.SideToNeighborCount; i += 3) {
        uint32_t* s = Topology.SideToNeighborMap + i;
        std::swap(s[0], s[1]);
        for (int k = 0; k < 3; ++k) {
            uint32_t Side = s[k] & 3u;
            if (Side < 2) s[k] = (s[k] & ~3u) | (Side ^ 1u);
        }
    }
}

// ---- mesh bindings

int32_t GetResultingMeshBindingSize(const mesh& Mesh, const skeleton& From, const skeleton& To)
{
    // Mesh bindings use one index array when both skeletons are the same object (compared by
    // address), and two otherwise. For example, 20 bindings across two skeletons need
    // sizeof(mesh_binding) + 160 bytes.
    int32_t n = Mesh.BoneBindingCount > 0 ? Mesh.BoneBindingCount : 0;
    int32_t Arrays = (&From == &To) ? 1 : 2;
    return int32_t(sizeof(mesh_binding)) + Arrays * n * int32_t(sizeof(int32_t));
}

// Memory must hold GetResultingMeshBindingSize bytes. The count is 0 when the mesh has no
// BoneBindings array.
mesh_binding* NewMeshBindingInPlace(const mesh& Mesh, const skeleton& From, const skeleton& To, void* Memory)
{
    if (!Memory) return nullptr;
    const int32_t n = Mesh.BoneBindingCount > 0 && Mesh.BoneBindings ? Mesh.BoneBindingCount : 0;
    auto* b = static_cast<mesh_binding*>(Memory);
    b->SourceMesh = &Mesh;
    b->BoneBindingCount = n;
    b->FromSkeleton = &From;
    b->ToSkeleton = &To;
    // The index arrays follow the header: To's array first, then From's.
    b->ToBoneIndices = reinterpret_cast<int32_t*>(b + 1);
    // With one skeleton, both pointers share the same array.
    b->FromBoneIndices = (&From == &To) ? b->ToBoneIndices : b->ToBoneIndices + n;
    for (int32_t i = 0; i < n; ++i) {
        const char* Name = Mesh.BoneBindings[i].BoneName;
        int32_t Index = 0;
        // A bone that cannot be found is logged and mapped to index 0, so the binding is still
        // built completely.
        if (!FindBoneByName(&To, Name, Index)) {
            AnimLog(ErrorLogMessage, "Mesh", "NewMeshBinding: Unable to find bone: '%s' in the ToSkeleton",
                    Name ? Name : "");
            Index = 0;
        }
        b->ToBoneIndices[i] = Index;
        if (&From != &To) {
            if (!FindBoneByName(&From, Name, Index)) {
                AnimLog(ErrorLogMessage, "Mesh", "NewMeshBinding: Unable to find bone: '%s' in the FromSkeleton",
                        Name ? Name : "");
                Index = 0;
            }
            b->FromBoneIndices[i] = Index;
        }
    }
    return b;
}

mesh_binding* NewMeshBinding(const mesh& Mesh, const skeleton& From, const skeleton& To)
{
    // The header and arrays share one block, so it must be released with FreeMeshBinding.
    void* Memory = VarrowAnimAllocate(8, GetResultingMeshBindingSize(Mesh, From, To));
    return Memory ? NewMeshBindingInPlace(Mesh, From, To, Memory) : nullptr;
}

void FreeMeshBinding(mesh_binding* Binding)
{
    if (Binding) VarrowAnimFree(Binding);
}

int32_t GetMeshBindingBoneCount(const mesh_binding& b)
{
    return b.BoneBindingCount;
}
const int32_t* GetMeshBindingFromBoneIndices(const mesh_binding& b)
{
    return b.FromBoneIndices;
}
const int32_t* GetMeshBindingToBoneIndices(const mesh_binding& b)
{
    return b.ToBoneIndices;
}
const skeleton* GetMeshBindingFromSkeleton(const mesh_binding& b)
{
    return b.FromSkeleton;
}
const skeleton* GetMeshBindingToSkeleton(const mesh_binding& b)
{
    return b.ToSkeleton;
}
const mesh* GetMeshBindingSourceMesh(const mesh_binding& b)
{
    return b.SourceMesh;
}
bool MeshBindingIsTransferred(const mesh_binding& b)
{
    return b.FromSkeleton != b.ToSkeleton;
}
// 64 bytes per bone, which is 16 floats. The binding itself is not consulted.
int32_t GetMeshBinding4x4ArraySize(const mesh_binding&, int32_t BoneCount)
{
    return BoneCount * 64;
}

// Matrix i lands at Matrices + 16 * i for binding First + i. It is Matrix16 of the From-skeleton
// bone multiplied by the To bone's world matrix, with the From matrix applied first.
void BuildMeshBinding4x4Array(const mesh_binding& b, const world_pose& WorldPose, int32_t First, int32_t Count,
                              float* Matrices)
{
    // First must be a valid index even when Count is 0, so an empty binding always logs here.
    if (First < 0 || First >= b.BoneBindingCount) {
        AnimLog(ErrorLogMessage, "Mesh", "%s %d is out of range [0, %d)", "FirstBoneIndex", First, b.BoneBindingCount);
        return;
    }
    if (Count < 0 || First + Count > b.BoneBindingCount) {
        AnimLog(ErrorLogMessage, "Mesh", "%s %d is out of range [0, %d)", "FirstBoneIndex + BoneCount", First + Count,
                b.BoneBindingCount + 1);
        return;
    }
    for (int32_t i = 0; i < Count; ++i) {
        int32_t FromBone = b.FromBoneIndices[First + i];
        int32_t ToBone = b.ToBoneIndices[First + i];
        const float* World = GetWorldPose4x4(WorldPose, ToBone);
        // A skipped entry leaves its 16 floats as the caller left them.
        if (FromBone < 0 || FromBone >= b.FromSkeleton->BoneCount || !World) continue;
        ColumnMatrixMultiply4x3Impl(Matrices + 16 * i, Matrix16(b.FromSkeleton->Bones[FromBone]), World);
    }
}

// Allocates the struct and stores the four arguments; nothing else is set up.
mesh_deformer* NewMeshDeformer(const data_type_definition* InputLayout, const data_type_definition* OutputLayout,
                               int32_t DeformationType, int32_t TailFlags)
{
    auto* d = static_cast<mesh_deformer*>(VarrowAnimAllocate(8, sizeof(mesh_deformer)));
    if (!d) return nullptr;
    d->InputLayout = InputLayout;
    d->OutputLayout = OutputLayout;
    d->DeformationType = DeformationType;
    d->TailFlags = TailFlags;
    return d;
}

void FreeMeshDeformer(mesh_deformer* Deformer)
{
    if (Deformer) VarrowAnimFree(Deformer);
}

} // namespace varrow
