// Built-in type definitions of the data tree's records.
#include "Varrow/VarrowFileExports.h"

namespace varrow {

// VM, VMW and VMR each build one six-field entry: the member kind made by pasting Member onto the
// first argument (String becomes StringMember), the name, a definition pointer, a count, three
// zeros and a last zero. VM leaves the pointer and the count empty, and the checks below count
// such a member once: ExporterInfoType's four VM(Int32) members give 4 × 4 = 16 of its 28 bytes.
#define VM(kind, name)                                                                                                 \
    {                                                                                                                  \
        kind##Member, name, nullptr, 0, {0, 0, 0}, 0                                                                   \
    }
// VMW puts a count in the fourth field, and the member repeats its kind that many times inline;
// VMW(Real32, "Origin", 3) spans 3 × 4 = 12 bytes.
#define VMW(kind, name, width)                                                                                         \
    {                                                                                                                  \
        kind##Member, name, nullptr, width, {0, 0, 0}, 0                                                               \
    }
// VMR puts another definition in the third field and leaves the count 0. The span depends on the
// kind. An Inline member holds the whole record, as TextureType holds PixelLayoutType's 36 bytes.
// With 4-byte pointers a Reference spans 4 bytes and a ReferenceToArray or ArrayOfReferences 8,
// whatever they point at.
#define VMR(kind, name, ref)                                                                                           \
    {                                                                                                                  \
        kind##Member, name, ref, 0, {0, 0, 0}, 0                                                                       \
    }
// The arrays carry no length of their own, so each definition ends with this EndMember entry,
// whose name and definition pointer are null.
#define VEND                                                                                                           \
    {                                                                                                                  \
        EndMember, nullptr, nullptr, 0, {0, 0, 0}, 0                                                                   \
    }

constexpr data_type_definition EmptyType[] = {VEND};
// Definitions of one member named after its kind; most serve below as element types of
// ReferenceToArray members, such as Int32Type for index lists, Real32Type for knots and controls,
// and StringType for component names.
constexpr data_type_definition StringType[] = {VM(String, "String"), VEND};
constexpr data_type_definition Int16Type[] = {VM(Int16, "Int16"), VEND};
constexpr data_type_definition UInt16Type[] = {VM(UInt16, "UInt16"), VEND};
constexpr data_type_definition Int32Type[] = {VM(Int32, "Int32"), VEND};
constexpr data_type_definition UInt32Type[] = {VM(UInt32, "UInt32"), VEND};
constexpr data_type_definition UInt8Type[] = {VM(UInt8, "UInt8"), VEND};
constexpr data_type_definition Real32Type[] = {VM(Real32, "Real32"), VEND};
// One Real32 member repeated 3, 4 or 16 times, spanning 12, 16 and 64 bytes.
constexpr data_type_definition TripleType[] = {VMW(Real32, "Real32", 3), VEND};
constexpr data_type_definition QuadType[] = {VMW(Real32, "Real32", 4), VEND};
// A single Transform member; BoneType's check below fixes a Transform's 32-bit span at 68 bytes, a
// figure ModelType and TrackGroupType also rely on.
constexpr data_type_definition TransformType[] = {VM(Transform, "Transform"), VEND};
constexpr data_type_definition Matrix4x4Type[] = {VMW(Real32, "Matrix4x4", 16), VEND};

// With 4-byte pointers this is 4 (String) + 3 × 4 (Int32) + 4 (Real32) + 4 × 12 (the four 3-value
// vectors) + 8 (ExtendedData) = 76, the figure checked below.
constexpr data_type_definition ArtToolInfoType[] = {VM(String, "FromArtToolName"),
                                                    VM(Int32, "ArtToolMajorRevision"),
                                                    VM(Int32, "ArtToolMinorRevision"),
                                                    VM(Int32, "ArtToolPointerSize"),
                                                    VM(Real32, "UnitsPerMeter"),
                                                    VMW(Real32, "Origin", 3),
                                                    VMW(Real32, "RightVector", 3),
                                                    VMW(Real32, "UpVector", 3),
                                                    VMW(Real32, "BackVector", 3),
                                                    VM(VariantReference, "ExtendedData"),
                                                    VEND};

// 4 + 4 × 4 + 8 = 28 bytes at 32 bits; the ExtendedData VariantReference takes 8 of them.
constexpr data_type_definition ExporterInfoType[] = {VM(String, "ExporterName"),
                                                     VM(Int32, "ExporterMajorRevision"),
                                                     VM(Int32, "ExporterMinorRevision"),
                                                     VM(Int32, "ExporterCustomization"),
                                                     VM(Int32, "ExporterBuildNumber"),
                                                     VM(VariantReference, "ExtendedData"),
                                                     VEND};

// 4 + 4 × 4 + 4 × 4 = 36 bytes with no pointers, so both widths agree; TextureType takes all 36
// inline through Layout.
constexpr data_type_definition PixelLayoutType[] = {VM(Int32, "BytesPerPixel"), VMW(Int32, "ShiftForComponent", 4),
                                                    VMW(Int32, "BitsForComponent", 4), VEND};
// The Stride Int32 plus an 8-byte ReferenceToArray whose elements follow UInt8Type: 4 + 8 = 12 at
// 32 bits.
constexpr data_type_definition TextureMIPLevelType[] = {VM(Int32, "Stride"),
                                                        VMR(ReferenceToArray, "PixelBytes", UInt8Type), VEND};
// Only an array of MIP levels, 8 bytes at 32 bits, each element laid out by TextureMIPLevelType.
constexpr data_type_definition TextureImageType[] = {VMR(ReferenceToArray, "MIPLevels", TextureMIPLevelType), VEND};
// 4 (FromFileName) + 5 × 4 (Int32) + 36 (Layout, inline) + 8 (Images) + 8 (ExtendedData) = 76, so
// a change to PixelLayoutType moves this check too.
constexpr data_type_definition TextureType[] = {VM(String, "FromFileName"),
                                                VM(Int32, "TextureType"),
                                                VM(Int32, "Width"),
                                                VM(Int32, "Height"),
                                                VM(Int32, "Encoding"),
                                                VM(Int32, "SubFormat"),
                                                VMR(Inline, "Layout", PixelLayoutType),
                                                VMR(ReferenceToArray, "Images", TextureImageType),
                                                VM(VariantReference, "ExtendedData"),
                                                VEND};

// MaterialMapType and MaterialType name each other: a map's Map member refers to a material, which
// holds an array of maps, so materials can nest inside materials. A Reference spans 4 bytes at 32
// bits whatever it names: 4 + 4 = 8.
constexpr data_type_definition MaterialMapType[] = {VM(String, "Usage"), VMR(Reference, "Map", MaterialType), VEND};
// 4 (Name) + 8 (Maps) + 4 (Texture reference) + 8 (ExtendedData) = 24 at 32 bits; the texture is
// referenced, not inlined.
constexpr data_type_definition MaterialType[] = {VM(String, "Name"), VMR(ReferenceToArray, "Maps", MaterialMapType),
                                                 VMR(Reference, "Texture", TextureType),
                                                 VM(VariantReference, "ExtendedData"), VEND};

// The 152-byte check fixes the Transform span: 4 (Name) + 4 (ParentIndex) + T + 16 × 4
// (InverseWorldTransform) + 4 (LODError) + 8 (ExtendedData) = 152 gives T = 68.
constexpr data_type_definition BoneType[] = {VM(String, "Name"),
                                             VM(Int32, "ParentIndex"),
                                             VM(Transform, "Transform"),
                                             VMW(Real32, "InverseWorldTransform", 16),
                                             VM(Real32, "LODError"),
                                             VM(VariantReference, "ExtendedData"),
                                             VEND};
constexpr data_type_definition SkeletonType[] = {VM(String, "Name"), VMR(ReferenceToArray, "Bones", BoneType),
                                                 VM(Int32, "LODType"), VM(VariantReference, "ExtendedData"), VEND};

// VertexAnnotations is a ReferenceToVariantArray built with VM, so its definition pointer stays
// null, unlike the VMR arrays around it. The 28-byte check, 4 + V + 4 + 8, sets such a member at V
// = 12 with 4-byte pointers, which is 4 more than a ReferenceToArray.
constexpr data_type_definition VertexAnnotationSetType[] = {
    VM(String, "Name"), VM(ReferenceToVariantArray, "VertexAnnotations"), VM(Int32, "IndicesMapFromVertexToAnnotation"),
    VMR(ReferenceToArray, "VertexAnnotationIndices", Int32Type), VEND};
// Vertices is again a variant array with no definition pointer: 12 + 8 + 8 = 28 at 32 bits.
constexpr data_type_definition VertexDataType[] = {
    VM(ReferenceToVariantArray, "Vertices"), VMR(ReferenceToArray, "VertexComponentNames", StringType),
    VMR(ReferenceToArray, "VertexAnnotationSets", VertexAnnotationSetType), VEND};

constexpr data_type_definition TriMaterialGroupType[] = {VM(Int32, "MaterialIndex"), VM(Int32, "TriFirst"),
                                                         VM(Int32, "TriCount"), VEND};
// Same shape and the same 28 bytes as VertexAnnotationSetType, with triangle member names.
constexpr data_type_definition TriAnnotationSetType[] = {
    VM(String, "Name"), VM(ReferenceToVariantArray, "TriAnnotations"), VM(Int32, "IndicesMapFromTriToAnnotation"),
    VMR(ReferenceToArray, "TriAnnotationIndices", Int32Type), VEND};
// Nine ReferenceToArray members and nothing else, 9 × 8 = 72 at 32 bits; Indices and Indices16
// take Int32Type and Int16Type elements.
constexpr data_type_definition TriTopologyType[] = {VMR(ReferenceToArray, "Groups", TriMaterialGroupType),
                                                    VMR(ReferenceToArray, "Indices", Int32Type),
                                                    VMR(ReferenceToArray, "Indices16", Int16Type),
                                                    VMR(ReferenceToArray, "VertexToVertexMap", Int32Type),
                                                    VMR(ReferenceToArray, "VertexToTriangleMap", Int32Type),
                                                    VMR(ReferenceToArray, "SideToNeighborMap", Int32Type),
                                                    VMR(ReferenceToArray, "BonesForTriangle", Int32Type),
                                                    VMR(ReferenceToArray, "TriangleToBoneIndices", Int32Type),
                                                    VMR(ReferenceToArray, "TriAnnotationSets", TriAnnotationSetType),
                                                    VEND};

constexpr data_type_definition MorphTargetType[] = {
    VM(String, "ScalarName"), VMR(Reference, "VertexData", VertexDataType), VM(Int32, "DataIsDeltas"), VEND};
constexpr data_type_definition MaterialBindingType[] = {VMR(Reference, "Material", MaterialType), VEND};
constexpr data_type_definition BoneBindingType[] = {VM(String, "BoneName"), VMW(Real32, "OBBMin", 3),
                                                    VMW(Real32, "OBBMax", 3),
                                                    VMR(ReferenceToArray, "TriangleIndices", Int32Type), VEND};
// 4 (Name) + 4 (vertex data reference) + 8 + 4 (topology reference) + 8 + 8 + 8 (ExtendedData) =
// 44 at 32 bits.
constexpr data_type_definition MeshType[] = {VM(String, "Name"),
                                             VMR(Reference, "PrimaryVertexData", VertexDataType),
                                             VMR(ReferenceToArray, "MorphTargets", MorphTargetType),
                                             VMR(Reference, "PrimaryTopology", TriTopologyType),
                                             VMR(ReferenceToArray, "MaterialBindings", MaterialBindingType),
                                             VMR(ReferenceToArray, "BoneBindings", BoneBindingType),
                                             VM(VariantReference, "ExtendedData"),
                                             VEND};

constexpr data_type_definition ModelMeshBindingType[] = {VMR(Reference, "Mesh", MeshType), VEND};
// 4 + 4 (Skeleton reference) + 68 (InitialPlacement) + 8 + 8 = 92 at 32 bits, using the Transform
// span fixed by BoneType's check.
constexpr data_type_definition ModelType[] = {VM(String, "Name"),
                                              VMR(Reference, "Skeleton", SkeletonType),
                                              VM(Transform, "InitialPlacement"),
                                              VMR(ReferenceToArray, "MeshBindings", ModelMeshBindingType),
                                              VM(VariantReference, "ExtendedData"),
                                              VEND};

// A curve is one VariantReference with no definition pointer, 8 bytes at 32 bits.
constexpr data_type_definition Curve2Type[] = {VM(VariantReference, "CurveData"), VEND};
constexpr data_type_definition OldCurveType[] = {VM(Int32, "Degree"), VMR(ReferenceToArray, "Knots", Real32Type),
                                                 VMR(ReferenceToArray, "Controls", Real32Type), VEND};
constexpr data_type_definition PeriodicLoopType[] = {VM(Real32, "Radius"),
                                                     VM(Real32, "dAngle"),
                                                     VM(Real32, "dZ"),
                                                     VMW(Real32, "BasisX", 3),
                                                     VMW(Real32, "BasisY", 3),
                                                     VMW(Real32, "Axis", 3),
                                                     VEND};
// Three Curve2Type members held inline: 4 (Name) + 4 (Flags) + 3 × 8 = 32 at 32 bits.
constexpr data_type_definition TransformTrackType[] = {VM(String, "Name"),
                                                       VM(Int32, "Flags"),
                                                       VMR(Inline, "OrientationCurve", Curve2Type),
                                                       VMR(Inline, "PositionCurve", Curve2Type),
                                                       VMR(Inline, "ScaleShearCurve", Curve2Type),
                                                       VEND};
constexpr data_type_definition VectorTrackType[] = {VM(String, "Name"), VM(UInt32, "TrackKey"), VM(Int32, "Dimension"),
                                                    VMR(Inline, "ValueCurve", Curve2Type), VEND};
constexpr data_type_definition TextTrackEntryType[] = {VM(Real32, "TimeStamp"), VM(String, "Text"), VEND};
constexpr data_type_definition TextTrackType[] = {VM(String, "Name"),
                                                  VMR(ReferenceToArray, "Entries", TextTrackEntryType), VEND};
// 4 (Name) + 4 × 8 (four arrays) + 68 (InitialPlacement) + 4 (AccumulationFlags) + 12
// (LoopTranslation) + 4 (PeriodicLoop reference) + 8 (ExtendedData) = 132 at 32 bits.
constexpr data_type_definition TrackGroupType[] = {VM(String, "Name"),
                                                   VMR(ReferenceToArray, "VectorTracks", VectorTrackType),
                                                   VMR(ReferenceToArray, "TransformTracks", TransformTrackType),
                                                   VMR(ReferenceToArray, "TransformLODErrors", Real32Type),
                                                   VMR(ReferenceToArray, "TextTracks", TextTrackType),
                                                   VM(Transform, "InitialPlacement"),
                                                   VM(Int32, "AccumulationFlags"),
                                                   VMW(Real32, "LoopTranslation", 3),
                                                   VMR(Reference, "PeriodicLoop", PeriodicLoopType),
                                                   VM(VariantReference, "ExtendedData"),
                                                   VEND};
// 4 (Name) + 3 × 4 (Real32) + 8 (TrackGroups) = 24; an ArrayOfReferences spans 8 bytes at 32 bits,
// as a ReferenceToArray does.
constexpr data_type_definition AnimationType[] = {VM(String, "Name"),
                                                  VM(Real32, "Duration"),
                                                  VM(Real32, "TimeStep"),
                                                  VM(Real32, "Oversampling"),
                                                  VMR(ArrayOfReferences, "TrackGroups", TrackGroupType),
                                                  VEND};

// 4 + 4 (two references) + 4 (FromFileName) + 9 × 8 (arrays of references) + 8 (ExtendedData) = 92
// at 32 bits.
constexpr data_type_definition FileInfoType[] = {VMR(Reference, "ArtToolInfo", ArtToolInfoType),
                                                 VMR(Reference, "ExporterInfo", ExporterInfoType),
                                                 VM(String, "FromFileName"),
                                                 VMR(ArrayOfReferences, "Textures", TextureType),
                                                 VMR(ArrayOfReferences, "Materials", MaterialType),
                                                 VMR(ArrayOfReferences, "Skeletons", SkeletonType),
                                                 VMR(ArrayOfReferences, "VertexDatas", VertexDataType),
                                                 VMR(ArrayOfReferences, "TriTopologies", TriTopologyType),
                                                 VMR(ArrayOfReferences, "Meshes", MeshType),
                                                 VMR(ArrayOfReferences, "Models", ModelType),
                                                 VMR(ArrayOfReferences, "TrackGroups", TrackGroupType),
                                                 VMR(ArrayOfReferences, "Animations", AnimationType),
                                                 VM(VariantReference, "ExtendedData"),
                                                 VEND};

// Curve formats.
constexpr data_type_definition CurveDataHeaderType[] = {VM(UInt8, "Format"), VM(UInt8, "Degree"), VEND};
// Each curve format opens with the 2-byte header held inline, under a name built by literal
// concatenation: VHDR("DaIdentity") names its member "CurveDataHeader_DaIdentity", so the argument
// must be a string literal.
#define VHDR(name) VMR(Inline, "CurveDataHeader_" name, CurveDataHeaderType)
// 2 (header) + 2 (Dimension) + 8 (Controls) = 12 at 32 bits.
constexpr data_type_definition CurveDataDaKeyframes32fType[] = {VHDR("DaKeyframes32f"), VM(Int16, "Dimension"),
                                                                VMR(ReferenceToArray, "Controls", Real32Type), VEND};
// A 2-byte Padding fills the slot that DaKeyframes32fType uses for Dimension, keeping later
// members 4 bytes in: 2 + 2 + 8 + 8 = 20.
constexpr data_type_definition CurveDataDaK32fC32fType[] = {VHDR("DaK32fC32f"), VM(Int16, "Padding"),
                                                            VMR(ReferenceToArray, "Knots", Real32Type),
                                                            VMR(ReferenceToArray, "Controls", Real32Type), VEND};
constexpr data_type_definition CurveDataDaIdentityType[] = {VHDR("DaIdentity"), VM(Int16, "Dimension"), VEND};
constexpr data_type_definition CurveDataDaConstant32fType[] = {VHDR("DaConstant32f"), VM(Int16, "Padding"),
                                                               VMR(ReferenceToArray, "Controls", Real32Type), VEND};
// The constants are stored inline: 2 + 2 + 3 × 4 = 16 here, and 2 + 2 + 4 × 4 = 20 in the next
// format.
constexpr data_type_definition CurveDataD3Constant32fType[] = {VHDR("D3Constant32f"), VM(Int16, "Padding"),
                                                               VMW(Real32, "Controls", 3), VEND};
constexpr data_type_definition CurveDataD4Constant32fType[] = {VHDR("D4Constant32f"), VM(Int16, "Padding"),
                                                               VMW(Real32, "Controls", 4), VEND};
// 2 + 2 + 8 + 8 = 20 at 32 bits. The next format swaps only UInt16Type for UInt8Type as the
// element type, so the size checks cannot tell the two apart.
constexpr data_type_definition CurveDataDaK16uC16uType[] = {VHDR("DaK16uC16u"), VM(UInt16, "OneOverKnotScaleTrunc"),
                                                            VMR(ReferenceToArray, "ControlScaleOffsets", Real32Type),
                                                            VMR(ReferenceToArray, "KnotsControls", UInt16Type), VEND};
constexpr data_type_definition CurveDataDaK8uC8uType[] = {VHDR("DaK8uC8u"), VM(UInt16, "OneOverKnotScaleTrunc"),
                                                          VMR(ReferenceToArray, "ControlScaleOffsets", Real32Type),
                                                          VMR(ReferenceToArray, "KnotsControls", UInt8Type), VEND};
// These two formats keep OneOverKnotScale as a Real32 after a UInt16 table count, where the other
// quantized formats have a UInt16 OneOverKnotScaleTrunc: 2 + 2 + 4 + 8 = 16.
constexpr data_type_definition CurveDataD4nK16uC15uType[] = {VHDR("D4nK16uC15u"), VM(UInt16, "ScaleOffsetTableEntries"),
                                                             VM(Real32, "OneOverKnotScale"),
                                                             VMR(ReferenceToArray, "KnotsControls", UInt16Type), VEND};
constexpr data_type_definition CurveDataD4nK8uC7uType[] = {VHDR("D4nK8uC7u"), VM(UInt16, "ScaleOffsetTableEntries"),
                                                           VM(Real32, "OneOverKnotScale"),
                                                           VMR(ReferenceToArray, "KnotsControls", UInt8Type), VEND};
// VD3 and VD9I1 expand to a whole braced initializer ending in VEND, so a definition assigns the
// macro directly. VD3 holds three scales and three offsets inline: 2 + 2 + 12 + 12 + 8 = 36 at 32
// bits.
#define VD3(name, element)                                                                                             \
    {                                                                                                                  \
        VHDR(name), VM(UInt16, "OneOverKnotScaleTrunc"), VMW(Real32, "ControlScales", 3),                              \
            VMW(Real32, "ControlOffsets", 3), VMR(ReferenceToArray, "KnotsControls", element), VEND                    \
    }
// Holds one scale and one offset instead: 2 + 2 + 4 + 4 + 8 = 20.
#define VD9I1(name, element)                                                                                           \
    {                                                                                                                  \
        VHDR(name), VM(UInt16, "OneOverKnotScaleTrunc"), VM(Real32, "ControlScale"), VM(Real32, "ControlOffset"),      \
            VMR(ReferenceToArray, "KnotsControls", element), VEND                                                      \
    }
// These formats differ only in name and element type. Each D9I3 format takes the three-value VD3
// shape and each D9I1 format the one-value VD9I1 shape, hence their 36- and 20-byte checks.
constexpr data_type_definition CurveDataD3K16uC16uType[] = VD3("D3K16uC16u", UInt16Type);
constexpr data_type_definition CurveDataD3K8uC8uType[] = VD3("D3K8uC8u", UInt8Type);
constexpr data_type_definition CurveDataD9I1K16uC16uType[] = VD9I1("D9I1K16uC16u", UInt16Type);
constexpr data_type_definition CurveDataD9I3K16uC16uType[] = VD3("D9I3K16uC16u", UInt16Type);
constexpr data_type_definition CurveDataD9I1K8uC8uType[] = VD9I1("D9I1K8uC8u", UInt8Type);
constexpr data_type_definition CurveDataD9I3K8uC8uType[] = VD3("D9I3K8uC8u", UInt8Type);
// Has the same 36-byte shape as VD3, but the UInt16 after the header is Padding rather than
// OneOverKnotScaleTrunc, and the knots and controls are Real32.
constexpr data_type_definition CurveDataD3I1K32fC32fType[] = {VHDR("D3I1K32fC32f"),
                                                              VM(UInt16, "Padding"),
                                                              VMW(Real32, "ControlScales", 3),
                                                              VMW(Real32, "ControlOffsets", 3),
                                                              VMR(ReferenceToArray, "KnotsControls", Real32Type),
                                                              VEND};
constexpr data_type_definition CurveDataD3I1K16uC16uType[] = VD3("D3I1K16uC16u", UInt16Type);
constexpr data_type_definition CurveDataD3I1K8uC8uType[] = VD3("D3I1K8uC8u", UInt8Type);

// Entry i here and CurveFormatNames[i] describe the same format, and each name equals the one its
// definition passed to VHDR, so a new format goes at the same index in both arrays. Fewer
// initializers than CurveFormatCount would leave null entries at the end; more would fail to
// compile.
const data_type_definition* const CurveFormatTypeDefinitions[CurveFormatCount] = {
    CurveDataDaKeyframes32fType, CurveDataDaK32fC32fType,    CurveDataDaIdentityType, CurveDataDaConstant32fType,
    CurveDataD3Constant32fType,  CurveDataD4Constant32fType, CurveDataDaK16uC16uType, CurveDataDaK8uC8uType,
    CurveDataD4nK16uC15uType,    CurveDataD4nK8uC7uType,     CurveDataD3K16uC16uType, CurveDataD3K8uC8uType,
    CurveDataD9I1K16uC16uType,   CurveDataD9I3K16uC16uType,  CurveDataD9I1K8uC8uType, CurveDataD9I3K8uC8uType,
    CurveDataD3I1K32fC32fType,   CurveDataD3I1K16uC16uType,  CurveDataD3I1K8uC8uType};
const char* const CurveFormatNames[CurveFormatCount] = {
    "DaKeyframes32f", "DaK32fC32f",  "DaIdentity",   "DaConstant32f", "D3Constant32f", "D4Constant32f", "DaK16uC16u",
    "DaK8uC8u",       "D4nK16uC15u", "D4nK8uC7u",    "D3K16uC16u",    "D3K8uC8u",      "D9I1K16uC16u",  "D9I3K16uC16u",
    "D9I1K8uC8u",     "D9I3K8uC8u",  "D3I1K32fC32f", "D3I1K16uC16u",  "D3I1K8uC8u"};

// Vertex layouts.
#define VP VMW(Real32, "Position", 3)
#define VN VMW(Real32, "Normal", 3)
#define VG VMW(Real32, "Tangent", 3)
#define VB VMW(Real32, "Binormal", 3)
#define VX VMW(Real32, "TangentBinormalCross", 3)
// VT2 and VT3 give the member the same name, TextureCoordinates0, with 2 or 3 Real32 values, so
// layouts can differ in width under one name.
#define VT2 VMW(Real32, "TextureCoordinates0", 2)
#define VT3 VMW(Real32, "TextureCoordinates0", 3)
// VW1 is one UInt32 BoneIndices member of 4 bytes. VW2 and VW4 each expand to two entries,
// NormalUInt8 weights then UInt8 indices also named BoneIndices, spanning 2 + 2 = 4 and 4 + 4 = 8
// bytes.
#define VW1 VM(UInt32, "BoneIndices")
#define VW2 VMW(NormalUInt8, "BoneWeights", 2), VMW(UInt8, "BoneIndices", 2)
#define VW4 VMW(NormalUInt8, "BoneWeights", 4), VMW(UInt8, "BoneIndices", 4)
// Layouts hold no pointers, so each size is a plain sum of its members, in the order listed.
constexpr data_type_definition P3VertexType[] = {VP, VEND};
constexpr data_type_definition PT32VertexType[] = {VP, VT2, VEND};
constexpr data_type_definition PN33VertexType[] = {VP, VN, VEND};
constexpr data_type_definition PNG333VertexType[] = {VP, VN, VG, VEND};
constexpr data_type_definition PNGT3332VertexType[] = {VP, VN, VG, VT2, VEND};
constexpr data_type_definition PNTG3323VertexType[] = {VP, VN, VT2, VG, VEND};
constexpr data_type_definition PNGB3333VertexType[] = {VP, VN, VG, VB, VEND};
constexpr data_type_definition PNGBX33333VertexType[] = {VP, VN, VG, VB, VX, VEND};
constexpr data_type_definition PNT332VertexType[] = {VP, VN, VT2, VEND};
constexpr data_type_definition PNGBT33332VertexType[] = {VP, VN, VG, VB, VT2, VEND};
constexpr data_type_definition PNT333VertexType[] = {VP, VN, VT3, VEND};
constexpr data_type_definition PNGBT33333VertexType[] = {VP, VN, VG, VB, VT3, VEND};
constexpr data_type_definition GBX333VertexType[] = {VG, VB, VX, VEND};
constexpr data_type_definition PWN313VertexType[] = {VP, VW1, VN, VEND};
constexpr data_type_definition PWNG3133VertexType[] = {VP, VW1, VN, VG, VEND};
// This layout takes VT3, three texture coordinates: 12 + 4 + 12 + 12 + 12 = 52, the figure checked
// at the end.
constexpr data_type_definition PWNGT31332VertexType[] = {VP, VW1, VN, VG, VT3, VEND};
constexpr data_type_definition PWNGB31333VertexType[] = {VP, VW1, VN, VG, VB, VEND};
constexpr data_type_definition PWNT3132VertexType[] = {VP, VW1, VN, VT2, VEND};
constexpr data_type_definition PWNGBT313332VertexType[] = {VP, VW1, VN, VG, VB, VT2, VEND};
constexpr data_type_definition PWN323VertexType[] = {VP, VW2, VN, VEND};
constexpr data_type_definition PWNG3233VertexType[] = {VP, VW2, VN, VG, VEND};
constexpr data_type_definition PWNGT32332VertexType[] = {VP, VW2, VN, VG, VT2, VEND};
constexpr data_type_definition PWNGB32333VertexType[] = {VP, VW2, VN, VG, VB, VEND};
constexpr data_type_definition PWT322VertexType[] = {VP, VW2, VT2, VEND};
constexpr data_type_definition PWNT3232VertexType[] = {VP, VW2, VN, VT2, VEND};
constexpr data_type_definition PWNGBT323332VertexType[] = {VP, VW2, VN, VG, VB, VT2, VEND};
// Layouts with four weights and four indices (VW4); PWNT3432VertexType is also checked against a
// C++ record below.
constexpr data_type_definition PWN343VertexType[] = {VP, VW4, VN, VEND};
constexpr data_type_definition PWNG3433VertexType[] = {VP, VW4, VN, VG, VEND};
constexpr data_type_definition PWNGT34332VertexType[] = {VP, VW4, VN, VG, VT2, VEND};
constexpr data_type_definition PWNGB34333VertexType[] = {VP, VW4, VN, VG, VB, VEND};
constexpr data_type_definition PWNT3432VertexType[] = {VP, VW4, VN, VT2, VEND};
constexpr data_type_definition PWNGBT343332VertexType[] = {VP, VW4, VN, VG, VB, VT2, VEND};

// Record sizes in both pointer widths; the 64-bit size is the C++ record's.
#define VARROW_CHECK_SIZE(Type, Record, Size32)                                                                        \
    static_assert(TypeSizeForPointerBits(Type, 32) == (Size32), #Type " 32-bit size");                                 \
    static_assert(TypeSizeForPointerBits(Type, 64) == sizeof(Record), #Type " 64-bit size")
// Each check stops the build when a definition's 32-bit total differs from the number given, or
// its 64-bit total differs from sizeof the record. Editing a definition therefore means editing
// its record and its 32-bit figure together. Only totals are compared, so two members of equal
// span swapped in place pass both.
VARROW_CHECK_SIZE(FileInfoType, file_info, 92);
VARROW_CHECK_SIZE(ArtToolInfoType, art_tool_info, 76);
VARROW_CHECK_SIZE(ExporterInfoType, exporter_info, 28);
VARROW_CHECK_SIZE(TextureType, texture, 76);
VARROW_CHECK_SIZE(PixelLayoutType, pixel_layout, 36);
VARROW_CHECK_SIZE(TextureImageType, texture_image, 8);
VARROW_CHECK_SIZE(TextureMIPLevelType, texture_mip_level, 12);
VARROW_CHECK_SIZE(MaterialType, material, 24);
VARROW_CHECK_SIZE(MaterialMapType, material_map, 8);
VARROW_CHECK_SIZE(SkeletonType, skeleton, 24);
VARROW_CHECK_SIZE(BoneType, bone, 152);
VARROW_CHECK_SIZE(VertexDataType, vertex_data, 28);
VARROW_CHECK_SIZE(VertexAnnotationSetType, vertex_annotation_set, 28);
VARROW_CHECK_SIZE(TriTopologyType, tri_topology, 72);
VARROW_CHECK_SIZE(TriMaterialGroupType, tri_material_group, 12);
VARROW_CHECK_SIZE(TriAnnotationSetType, tri_annotation_set, 28);
VARROW_CHECK_SIZE(MeshType, mesh, 44);
VARROW_CHECK_SIZE(MorphTargetType, morph_target, 12);
VARROW_CHECK_SIZE(MaterialBindingType, material_binding, 4);
VARROW_CHECK_SIZE(BoneBindingType, bone_binding, 36);
VARROW_CHECK_SIZE(ModelType, model, 92);
VARROW_CHECK_SIZE(ModelMeshBindingType, model_mesh_binding, 4);
VARROW_CHECK_SIZE(AnimationType, animation, 24);
VARROW_CHECK_SIZE(TrackGroupType, track_group, 132);
VARROW_CHECK_SIZE(TransformTrackType, transform_track, 32);
VARROW_CHECK_SIZE(VectorTrackType, vector_track, 20);
VARROW_CHECK_SIZE(TextTrackType, text_track, 12);
VARROW_CHECK_SIZE(TextTrackEntryType, text_track_entry, 8);
VARROW_CHECK_SIZE(PeriodicLoopType, periodic_loop, 48);
VARROW_CHECK_SIZE(Curve2Type, curve2, 8);
VARROW_CHECK_SIZE(OldCurveType, old_curve, 20);
// 12 (Position) + 8 (VW4) + 12 (Normal) + 8 (two texture coordinates) = 40.
VARROW_CHECK_SIZE(PWNT3432VertexType, pwnt3432_vertex, 40);
// Two UInt8 values; every curve format's check counts these 2 bytes first.
VARROW_CHECK_SIZE(CurveDataHeaderType, curve_data_header, 2);
VARROW_CHECK_SIZE(CurveDataDaKeyframes32fType, curve_data_da_keyframes32f, 12);
VARROW_CHECK_SIZE(CurveDataDaK32fC32fType, curve_data_da_k32f_c32f, 20);
VARROW_CHECK_SIZE(CurveDataDaIdentityType, curve_data_da_identity, 4);
VARROW_CHECK_SIZE(CurveDataDaConstant32fType, curve_data_da_constant32f, 12);
VARROW_CHECK_SIZE(CurveDataD3Constant32fType, curve_data_d3_constant32f, 16);
VARROW_CHECK_SIZE(CurveDataD4Constant32fType, curve_data_d4_constant32f, 20);
VARROW_CHECK_SIZE(CurveDataDaK16uC16uType, curve_data_da_k16u_c16u, 20);
VARROW_CHECK_SIZE(CurveDataDaK8uC8uType, curve_data_da_k8u_c8u, 20);
VARROW_CHECK_SIZE(CurveDataD4nK16uC15uType, curve_data_d4n_k16u_c15u, 16);
VARROW_CHECK_SIZE(CurveDataD4nK8uC7uType, curve_data_d4n_k8u_c7u, 16);
VARROW_CHECK_SIZE(CurveDataD3K16uC16uType, curve_data_d3_k16u_c16u, 36);
VARROW_CHECK_SIZE(CurveDataD3K8uC8uType, curve_data_d3_k8u_c8u, 36);
VARROW_CHECK_SIZE(CurveDataD9I1K16uC16uType, curve_data_d9i1_k16u_c16u, 20);
VARROW_CHECK_SIZE(CurveDataD9I3K16uC16uType, curve_data_d9i3_k16u_c16u, 36);
VARROW_CHECK_SIZE(CurveDataD9I1K8uC8uType, curve_data_d9i1_k8u_c8u, 20);
VARROW_CHECK_SIZE(CurveDataD9I3K8uC8uType, curve_data_d9i3_k8u_c8u, 36);
VARROW_CHECK_SIZE(CurveDataD3I1K32fC32fType, curve_data_d3i1_k32f_c32f, 36);
VARROW_CHECK_SIZE(CurveDataD3I1K16uC16uType, curve_data_d3i1_k16u_c16u, 36);
VARROW_CHECK_SIZE(CurveDataD3I1K8uC8uType, curve_data_d3i1_k8u_c8u, 36);
// Only the 32-bit sizes are checked for these layouts: 12 + 8 + 12 + 12 + 12 + 8 = 64 and 12 + 4 +
// 8 = 24.
static_assert(TypeSizeForPointerBits(PWNGBT343332VertexType, 32) == 64, "largest vertex layout");
static_assert(TypeSizeForPointerBits(PWNGT31332VertexType, 32) == 52, "vertex layout with 3 texture coordinates");
static_assert(TypeSizeForPointerBits(PWT322VertexType, 32) == 24, "vertex layout");

} // namespace varrow

using namespace varrow;
// Global pointers, outside the namespace, to the first entry of selected definitions; the
// using-directive above lets the initializers name the arrays unqualified.
const data_type_definition* const VarrowFileInfoType = FileInfoType;
const data_type_definition* const VarrowArtToolInfoType = ArtToolInfoType;
const data_type_definition* const VarrowExporterInfoType = ExporterInfoType;
const data_type_definition* const VarrowTextureType = TextureType;
const data_type_definition* const VarrowMaterialType = MaterialType;
const data_type_definition* const VarrowSkeletonType = SkeletonType;
const data_type_definition* const VarrowBoneType = BoneType;
const data_type_definition* const VarrowVertexDataType = VertexDataType;
const data_type_definition* const VarrowTriTopologyType = TriTopologyType;
const data_type_definition* const VarrowMeshType = MeshType;
const data_type_definition* const VarrowModelType = ModelType;
const data_type_definition* const VarrowAnimationType = AnimationType;
const data_type_definition* const VarrowTrackGroupType = TrackGroupType;
const data_type_definition* const VarrowTransformTrackType = TransformTrackType;
const data_type_definition* const VarrowCurve2Type = Curve2Type;
const data_type_definition* const VarrowPWNT3432VertexType = PWNT3432VertexType;
const data_type_definition* const VarrowPNT332VertexType = PNT332VertexType;
const data_type_definition* const VarrowCurveDataDaK32fC32fType = CurveDataDaK32fC32fType;
