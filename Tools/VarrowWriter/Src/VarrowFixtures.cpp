// The shared model and animation fixtures.
#include "VarrowWriter/VarrowFixtures.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <map>

#include "Varrow/Varrow.h"

namespace varrow_writer {

using namespace varrow;

// Lists each of the eight file_kind values once, in the same order as the switch cases in
// FileKindName and OptionsFor.
const file_kind AllFileKinds[8] = {file_kind::Little32,           file_kind::Big32,
                                   file_kind::Little64,           file_kind::Big64,
                                   file_kind::OldSignatureLittle, file_kind::OldSignatureBig,
                                   file_kind::HeaderOffset56,     file_kind::ForeignSchema};

// Maps a kind to the spelling of its enumerator; a value outside the eight cases falls through to
// "?".
const char* FileKindName(file_kind Kind) {
    switch (Kind) {
    case file_kind::Little32: return "Little32";
    case file_kind::Big32: return "Big32";
    case file_kind::Little64: return "Little64";
    case file_kind::Big64: return "Big64";
    case file_kind::OldSignatureLittle: return "OldSignatureLittle";
    case file_kind::OldSignatureBig: return "OldSignatureBig";
    case file_kind::HeaderOffset56: return "HeaderOffset56";
    case file_kind::ForeignSchema: return "ForeignSchema";
    }
    return "?";
}

namespace {

// Owns every record, array and string of a fixture tree.
struct arena {
    // Blocks is a deque, so adding a block never moves earlier ones and each inner vector keeps
    // its buffer, which keeps every pointer handed out valid for the arena's lifetime.
    std::deque<std::vector<uint8_t>> Blocks;
    std::deque<std::string> Strings;
    // Returns zero-filled storage for Count objects, so every record starts with null pointers and
    // zero counts and the fixtures set only the fields they need.
    template <typename T> T* New(size_t Count = 1) {
        Blocks.emplace_back(sizeof(T) * Count, 0);
        return reinterpret_cast<T*>(Blocks.back().data());
    }
    // Copies S into a deque element, whose address stays put as more strings are added, and
    // returns its writable first character; records store the char* so the text lives exactly as
    // long as the arena.
    char* Text(const std::string& S) {
        Strings.push_back(S);
        return &Strings.back()[0];
    }
};

// Builds a placement with translation (X,Y,Z), the quaternion (0,0,sin(AngleZ/2),cos(AngleZ/2))
// and Scale on the diagonal of a 3x3 matrix; for AngleZ 0.5 the quaternion's last two parts are
// about 0.247 and 0.969.
void SetPlacement(transform& T, float X, float Y, float Z, float AngleZ, float Scale) {
    const float P[3] = {X, Y, Z};
    const float Q[4] = {0, 0, std::sin(AngleZ / 2), std::cos(AngleZ / 2)};
    const float S[9] = {Scale, 0, 0, 0, Scale, 0, 0, 0, Scale};
    SetTransformWithIdentityCheck(T, P, Q, S);
}

// Copies Items in order into an arena array of Items.size() pointers, the layout the file_info
// lists use.
template <typename T> T** PointerArray(arena& A, std::initializer_list<T*> Items) {
    T** Array = A.New<T*>(Items.size());
    size_t i = 0;
    for (T* Item : Items) Array[i++] = Item;
    return Array;
}

} // namespace

// Builds one skinned model and wires every record into the root's lists; all storage comes from A,
// which travels with the root in the returned fixture_tree.
fixture_tree MakeModelFixture() {
    auto A = std::make_shared<arena>();
    file_info* Root = A->New<file_info>();

    art_tool_info* Art = A->New<art_tool_info>();
    Art->FromArtToolName = A->Text("Sculptor");
    Art->ArtToolMajorRevision = 9;
    Art->ArtToolPointerSize = 32;
    Art->UnitsPerMeter = 100;
    // Up is +Z, right +X and back -Y; the other parts of each vector stay zero from the arena.
    Art->UpVector[2] = 1;
    Art->RightVector[0] = 1;
    Art->BackVector[1] = -1;
    exporter_info* Exporter = A->New<exporter_info>();
    Exporter->ExporterName = A->Text("Exporter");
    Exporter->ExporterMajorRevision = 2;
    Exporter->ExporterMinorRevision = 7;

    texture* Texture = A->New<texture>();
    Texture->FromFileName = A->Text("C:\\art\\puppy_skin.png");
    Texture->Width = 64;
    Texture->Height = 32;
    Texture->Layout.BytesPerPixel = 4;
    // Each of the four components gets 8 bits, shifted by 0, 8, 16 and 24, filling the 4 bytes per
    // pixel.
    for (int i = 0; i < 4; ++i) {
        Texture->Layout.ShiftForComponent[i] = 8 * i;
        Texture->Layout.BitsForComponent[i] = 8;
    }

    // SkinTexture is the material that holds the texture; Skin reaches it only through its single
    // "Diffuse Color" map.
    material* SkinTexture = A->New<material>();
    SkinTexture->Name = A->Text("SkinMap");
    SkinTexture->Texture = Texture;
    material* Skin = A->New<material>();
    Skin->Name = A->Text("Skin");
    Skin->MapCount = 1;
    Skin->Maps = A->New<material_map>();
    Skin->Maps[0].Usage = A->Text("Diffuse Color");
    Skin->Maps[0].Map = SkinTexture;

    skeleton* Skeleton = A->New<skeleton>();
    Skeleton->Name = A->Text("PuppySkeleton");
    Skeleton->BoneCount = 3;
    Skeleton->Bones = A->New<bone>(3);
    const char* BoneNames[3] = {"Root", "Spine", "Head"};
    // ParentIndex b - 1 chains the bones, so Root gets -1, Spine 0 and Head 1; bone b sits at y =
    // 0.5b and z = b, turned 0.25b radians about Z, and only Head is scaled, by 1.5.
    for (int b = 0; b < 3; ++b) {
        bone& B = Skeleton->Bones[b];
        B.Name = A->Text(BoneNames[b]);
        B.ParentIndex = b - 1;
        SetPlacement(B.Transform, 0.0f, 0.5f * float(b), 1.0f * float(b), 0.25f * float(b), b == 2 ? 1.5f : 1.0f);
        // Each inverse world matrix is identity except row 3, column 2, which holds -b; for Head
        // that entry is -2.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) B.InverseWorldTransform[r][c] = (r == c ? 1.0f : 0.0f) + (r == 3 && c == 2 ? -float(b) : 0.0f);
        // LODError grows with the bone: 0.5, 1.0 and 1.5.
        B.LODError = 0.5f * float(b + 1);
    }

    vertex_data* Vertices = A->New<vertex_data>();
    Vertices->VertexType = PWNT3432VertexType;
    Vertices->VertexCount = 8;
    pwnt3432_vertex* V = A->New<pwnt3432_vertex>(8);
    // Bits 0, 1 and 2 of i pick the x, y and z side, giving the eight corners of a box from
    // (-1,-1,0) to (1,1,2); the two weights always sum to 255, so vertex 7 has 45 on bone 0 and
    // 210 on bone 1.
    for (int i = 0; i < 8; ++i) {
        V[i].Position[0] = (i & 1) ? 1.0f : -1.0f;
        V[i].Position[1] = (i & 2) ? 1.0f : -1.0f;
        V[i].Position[2] = (i & 4) ? 2.0f : 0.0f;
        V[i].BoneWeights[0] = uint8_t(255 - 30 * i);
        V[i].BoneWeights[1] = uint8_t(30 * i);
        V[i].BoneIndices[0] = 0;
        V[i].BoneIndices[1] = 1;
        V[i].Normal[2] = 1.0f;
        V[i].UV[0] = float(i) / 8.0f;
        V[i].UV[1] = 1.0f - float(i) / 8.0f;
    }
    // The vertices are stored as raw bytes; VertexType is what describes their layout.
    Vertices->Vertices = reinterpret_cast<uint8_t*>(V);
    Vertices->VertexComponentNameCount = 2;
    Vertices->VertexComponentNames = A->New<char*>(2);
    Vertices->VertexComponentNames[0] = A->Text("Position");
    Vertices->VertexComponentNames[1] = A->Text("Normal");

    tri_topology* Topology = A->New<tri_topology>();
    Topology->GroupCount = 1;
    Topology->Groups = A->New<tri_material_group>();
    Topology->Groups[0].TriCount = 4;
    Topology->Index16Count = 12;
    Topology->Indices16 = A->New<uint16_t>(12);
    // Two quads of two triangles each: vertices 0 to 3 form the z = 0 face and 4 to 7 the z = 2
    // face, matching the single group's TriCount of 4.
    const uint16_t Indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    std::memcpy(Topology->Indices16, Indices, sizeof(Indices));

    mesh* Mesh = A->New<mesh>();
    Mesh->Name = A->Text("Body");
    Mesh->PrimaryVertexData = Vertices;
    Mesh->PrimaryTopology = Topology;
    Mesh->MaterialBindingCount = 1;
    Mesh->MaterialBindings = A->New<material_binding>();
    Mesh->MaterialBindings[0].Material = Skin;
    Mesh->BoneBindingCount = 2;
    Mesh->BoneBindings = A->New<bone_binding>(2);
    // Binds the first two bones, sharing their name strings rather than copying them; bone b's box
    // spans -1-b to 1+b on every axis, so Spine's runs from -2 to 2.
    for (int b = 0; b < 2; ++b) {
        bone_binding& BB = Mesh->BoneBindings[b];
        BB.BoneName = Skeleton->Bones[b].Name;
        for (int k = 0; k < 3; ++k) {
            BB.OBBMin[k] = -1.0f - float(b);
            BB.OBBMax[k] = 1.0f + float(b);
        }
    }

    model* Model = A->New<model>();
    Model->Name = A->Text("Puppy");
    Model->Skeleton = Skeleton;
    // The model sits at (1,2,3), turned 0.5 radians about Z.
    SetPlacement(Model->InitialPlacement, 1.0f, 2.0f, 3.0f, 0.5f, 1.0f);
    Model->MeshBindingCount = 1;
    Model->MeshBindings = A->New<model_mesh_binding>();
    Model->MeshBindings[0].Mesh = Mesh;

    Root->ArtToolInfo = Art;
    Root->ExporterInfo = Exporter;
    Root->FromFileName = A->Text("puppy.scene");
    Root->TextureCount = 1;
    Root->Textures = PointerArray(*A, {Texture});
    Root->MaterialCount = 2;
    // Both materials are listed at the top level, even though Skin already reaches SkinTexture
    // through its map.
    Root->Materials = PointerArray(*A, {Skin, SkinTexture});
    Root->SkeletonCount = 1;
    Root->Skeletons = PointerArray(*A, {Skeleton});
    Root->VertexDataCount = 1;
    Root->VertexDatas = PointerArray(*A, {Vertices});
    Root->TriTopologyCount = 1;
    Root->TriTopologies = PointerArray(*A, {Topology});
    Root->MeshCount = 1;
    Root->Meshes = PointerArray(*A, {Mesh});
    Root->ModelCount = 1;
    Root->Models = PointerArray(*A, {Model});
    // Storage holds the arena, so the tree stays valid as long as any copy of the returned
    // fixture_tree lives.
    return {Root, A};
}

// Builds a three-track animation over one track group; the lambdas below allocate curve records in
// the arena and return a curve2 pairing the curve's type definition with its header.
fixture_tree MakeAnimationFixture() {
    auto A = std::make_shared<arena>();
    file_info* Root = A->New<file_info>();

    // Identity curve of the given dimension: 4 for orientation, 3 for position and 9 for the 3x3
    // scale/shear.
    auto Identity = [&](int Dimension) {
        curve_data_da_identity* C = A->New<curve_data_da_identity>();
        C->CurveDataHeader.Format = 2;
        C->Dimension = int16_t(Dimension);
        return curve2{CurveDataDaIdentityType, &C->CurveDataHeader};
    };
    // Constant curve holding the three values X, Y and Z.
    auto Constant3 = [&](float X, float Y, float Z) {
        curve_data_d3_constant32f* C = A->New<curve_data_d3_constant32f>();
        C->CurveDataHeader.Format = 4;
        C->Controls[0] = X, C->Controls[1] = Y, C->Controls[2] = Z;
        return curve2{CurveDataD3Constant32fType, &C->CurveDataHeader};
    };
    // Keyed curve with a degree, knots and a flat control list; both arrays are copied into the
    // arena at 4 bytes per float, so the vectors passed in can be temporaries.
    auto Keyed = [&](int Degree, std::vector<float> Knots, std::vector<float> Controls) {
        curve_data_da_k32f_c32f* C = A->New<curve_data_da_k32f_c32f>();
        C->CurveDataHeader.Format = 1;
        C->CurveDataHeader.Degree = uint8_t(Degree);
        C->KnotCount = int32_t(Knots.size());
        C->Knots = A->New<float>(Knots.size());
        std::memcpy(C->Knots, Knots.data(), Knots.size() * 4);
        C->ControlCount = int32_t(Controls.size());
        C->Controls = A->New<float>(Controls.size());
        std::memcpy(C->Controls, Controls.data(), Controls.size() * 4);
        return curve2{CurveDataDaK32fC32fType, &C->CurveDataHeader};
    };

    track_group* Group = A->New<track_group>();
    Group->Name = A->Text("Puppy");
    MakeIdentity(Group->InitialPlacement);
    Group->TransformTrackCount = 3;
    Group->TransformTracks = A->New<transform_track>(3);
    transform_track* T = Group->TransformTracks;
    T[0].Name = A->Text("Root");
    // Root keeps an identity orientation and a constant position of 0.25 along Z.
    T[0].OrientationCurve = Identity(4);
    T[0].PositionCurve = Constant3(0.0f, 0.0f, 0.25f);
    T[0].ScaleShearCurve = Identity(9);
    // S and C are the sine and cosine of 0.25, the last two parts of the quaternion for a
    // 0.5-radian turn about Z.
    const float S = std::sin(0.25f), C = std::cos(0.25f);
    T[1].Name = A->Text("Spine");
    // Degree 1 with knots 0 and 1 and two four-value controls placed back to back: the identity
    // quaternion (0,0,0,1), then (0,0,S,C).
    T[1].OrientationCurve = Keyed(1, {0.0f, 1.0f}, {0, 0, 0, 1, 0, 0, S, C});
    T[1].PositionCurve = Identity(3);
    T[1].ScaleShearCurve = Identity(9);
    T[2].Name = A->Text("Head");
    T[2].OrientationCurve = Identity(4);
    // Degree 2 with knots 0, 0.5 and 1 and three points (0,0,1), (0,0.5,1) and (0,0,1); only the
    // middle point is raised, by 0.5 in y.
    T[2].PositionCurve = Keyed(2, {0.0f, 0.5f, 1.0f}, {0, 0, 1, 0, 0.5f, 1, 0, 0, 1});
    T[2].ScaleShearCurve = Identity(9);
    // One LOD error per transform track, in track order.
    Group->TransformLODErrorCount = 3;
    Group->TransformLODErrors = A->New<float>(3);
    Group->TransformLODErrors[0] = 0.25f;
    Group->TransformLODErrors[1] = 0.5f;
    Group->TransformLODErrors[2] = 1.0f;
    Group->LoopTranslation[1] = 2.0f;

    animation* Animation = A->New<animation>();
    Animation->Name = A->Text("Wag");
    Animation->Duration = 1.0f;
    // A step of 1/32 over a duration of 1 gives 32 steps.
    Animation->TimeStep = 1.0f / 32.0f;
    Animation->Oversampling = 1.0f;
    Animation->TrackGroupCount = 1;
    // The same track group object is listed both here and in the root's TrackGroups.
    Animation->TrackGroups = PointerArray(*A, {Group});

    // Unlike the model fixture, no art tool or exporter info is set, so those root pointers stay
    // null.
    Root->FromFileName = A->Text("wag.anim");
    Root->TrackGroupCount = 1;
    Root->TrackGroups = PointerArray(*A, {Group});
    Root->AnimationCount = 1;
    Root->Animations = PointerArray(*A, {Animation});
    return {Root, A};
}

// Starts from the model fixture and swaps the mesh's vertices and indices for generated arrays
// sized from ApproximateBytes, so the output grows roughly in proportion to it.
fixture_tree MakeLargeModelFixture(size_t ApproximateBytes) {
    fixture_tree Tree = MakeModelFixture();
    auto A = std::static_pointer_cast<arena>(Tree.Storage);
    // Meshes[0] is the only mesh; its vertex data and topology records are changed in place, and
    // the original eight vertices and twelve indices stay allocated in the arena.
    mesh* Mesh = Tree.Root->Meshes[0];
    // 40 bytes per vertex plus 6 bytes of indices per vertex.
    const int32_t Count = int32_t(ApproximateBytes / 46);
    // For 1,000,000 bytes, Count is 21,739; positions repeat with periods 97, 89 and 83, each
    // vertex puts full weight on bone index 0 or 1 alternately, and every other field stays zero
    // from the arena.
    pwnt3432_vertex* V = A->New<pwnt3432_vertex>(size_t(Count));
    for (int32_t i = 0; i < Count; ++i) {
        V[i].Position[0] = float(i % 97);
        V[i].Position[1] = float(i % 89);
        V[i].Position[2] = float(i % 83);
        V[i].BoneWeights[0] = 255;
        V[i].BoneIndices[0] = uint8_t(i % 2);
        V[i].Normal[2] = 1.0f;
    }
    Mesh->PrimaryVertexData->VertexCount = Count;
    Mesh->PrimaryVertexData->Vertices = reinterpret_cast<uint8_t*>(V);
    // Three indices per vertex: 21,739 vertices give 65,217 indices.
    const int32_t IndexCount = (Count * 3) / 3 * 3;
    uint16_t* Indices = A->New<uint16_t>(size_t(IndexCount));
    // Values wrap modulo 65536 so each fits in 16 bits.
    for (int32_t i = 0; i < IndexCount; ++i) Indices[i] = uint16_t(i % 65536);
    Mesh->PrimaryTopology->Index16Count = IndexCount;
    Mesh->PrimaryTopology->Indices16 = Indices;
    return Tree;
}

namespace {

// A deep copy of a type graph whose definitions can be changed while copied.
struct type_graph {
    // Maps each original definition to its copied member list, which ends with its EndMember
    // entry; std::map nodes never move, so references into the map stay valid while Clone inserts
    // more entries.
    std::map<const data_type_definition*, std::vector<data_type_definition>> Types;
    // A deque, so the c_str pointers handed out stay valid as more names are added.
    std::deque<std::string> Names;
    // Optional hook run on each copy before it is stored, given the original definition so it can
    // tell which type it has.
    std::function<void(const data_type_definition* Original, std::vector<data_type_definition>& Copy)> Change;

    const char* Name(const std::string& Text) {
        Names.push_back(Text);
        return Names.back().c_str();
    }

    // Copies members up to and including EndMember, applies Change, stores the list and then
    // clones each member's ReferenceType; null gives null and an already seen type returns its
    // stored copy, so shared types are copied once.
    const data_type_definition* Clone(const data_type_definition* Type) {
        if (!Type) return nullptr;
        auto Found = Types.find(Type);
        if (Found != Types.end()) return Found->second.data();
        std::vector<data_type_definition> Copy;
        for (const data_type_definition* M = Type;; ++M) {
            Copy.push_back(*M);
            if (M->Type == EndMember) break;
        }
        if (Change) Change(Type, Copy);
        // The entry is stored before its members are cloned, so a type that refers back to itself
        // finds this entry in the lookup above instead of recursing forever.
        std::vector<data_type_definition>& Stored = Types[Type];
        Stored = std::move(Copy);
        // Every ReferenceType is replaced by its clone, so the copied graph links only to copies;
        // Stored is not resized afterwards, so the pointer from data() stays valid.
        for (data_type_definition& M : Stored) M.ReferenceType = Clone(M.ReferenceType);
        return Stored.data();
    }
};

// Returns the first member with exactly that name, skipping unnamed entries, or null when none
// matches.
data_type_definition* MemberNamed(std::vector<data_type_definition>& Type, const char* Name) {
    for (data_type_definition& M : Type)
        if (M.Name && std::strcmp(M.Name, Name) == 0) return &M;
    return nullptr;
}

// Keeps the converted tree with what it depends on: Graph holds the type definitions that describe
// Root, and Source keeps the original arena alive; the destructor frees Root through
// VarrowDeallocate.
struct foreign_tree {
    type_graph Graph;
    fixture_tree Source;
    void* Root = nullptr;
    ~foreign_tree() { VarrowDeallocate(Root); }
};

// Another schema for the same tree: other member names' case, other kinds, extra members.
std::shared_ptr<foreign_tree> MakeForeign(const fixture_tree& Source) {
    auto F = std::make_shared<foreign_tree>();
    F->Source = Source;
    type_graph& G = F->Graph;
    // Change captures G by reference; G lives inside the shared foreign_tree, so its address stays
    // fixed while Clone calls the hook.
    G.Change = [&G](const data_type_definition* Original, std::vector<data_type_definition>& Copy) {
        auto Rename = [&](const char* From, const char* To) {
            // A member that isn't found is left alone, so each edit does nothing on types without
            // that member.
            if (data_type_definition* M = MemberNamed(Copy, From)) M->Name = G.Name(To);
        };
        auto Retype = [&](const char* Name, member_type Kind) {
            if (data_type_definition* M = MemberNamed(Copy, Name)) M->Type = Kind;
        };
        auto Append = [&](member_type Kind, const char* Name) {
            data_type_definition Extra{Kind, G.Name(Name), nullptr, 0, {0, 0, 0}, 0};
            // Inserting before the last entry keeps EndMember as the terminator.
            Copy.insert(Copy.end() - 1, Extra);
        };
        if (Original == ModelType) Rename("Name", "NAME");
        if (Original == SkeletonType) {
            Rename("Bones", "bones");
            Retype("LODType", UInt8Member);
        }
        // Retype runs before Rename because both find members by name, and after the rename
        // "ParentIndex" would no longer match.
        if (Original == BoneType) {
            Retype("ParentIndex", Int16Member);
            Rename("ParentIndex", "parentIndex");
            Retype("LODError", Real16Member);
        }
        if (Original == MeshType) {
            Rename("BoneBindings", "boneBindings");
            Append(Int32Member, "ExporterMeshFlags");
        }
        if (Original == AnimationType) {
            Rename("Duration", "DURATION");
            Retype("Oversampling", Int32Member);
        }
        if (Original == FileInfoType) {
            // The members in another order, and one the runtime does not know.
            std::swap(Copy[9], Copy[10]);
            Append(StringMember, "SceneComment");
        }
    };
    // Cloning the root type also clones, through ReferenceType links, every type reachable from
    // it, running Change on each.
    const data_type_definition* Root = G.Clone(FileInfoType);
    // ConvertTree builds a copy of the source tree laid out by the cloned types; a null result is
    // what WriteFixture checks for.
    F->Root = ConvertTree(FileInfoType, Source.Root, Root);
    return F;
}

} // namespace

// Every kind starts from the option defaults with 32-bit pointers and changes only the fields set
// in its case.
writer_options OptionsFor(file_kind Kind) {
    writer_options O;
    O.PointerBits = 32;
    switch (Kind) {
    case file_kind::Little32: break;
    case file_kind::Big32: O.BigEndian = true; break;
    case file_kind::Little64: O.PointerBits = 64; break;
    case file_kind::Big64: O.PointerBits = 64, O.BigEndian = true; break;
    case file_kind::OldSignatureLittle: O.OldSignature = true; break;
    case file_kind::OldSignatureBig: O.OldSignature = true, O.BigEndian = true; break;
    case file_kind::HeaderOffset56: O.SectionArrayOffset = 56, O.Revision = 6; break;
    // ForeignSchema sets only a type tag here; its schema changes are made in WriteFixture.
    case file_kind::ForeignSchema: O.TypeTag = 0x80000032u; break;
    }
    return O;
}

// Builds a fresh fixture on each call and writes it with the kind's options; from Base only the
// section compression, compressor and placement are taken.
bool WriteFixture(fixture_kind Fixture, file_kind Kind, std::vector<uint8_t>& Out, const writer_options* Base,
                  std::string* Error) {
    fixture_tree Tree = Fixture == fixture_kind::Model ? MakeModelFixture() : MakeAnimationFixture();
    writer_options O = OptionsFor(Kind);
    if (Base) {
        O.SectionCompression = Base->SectionCompression;
        O.Compressor = Base->Compressor;
        O.Placement = Base->Placement;
    }
    if (!O.Placement) {
        // Tool information is discardable; vertices and indices get their own sections.
        art_tool_info* Art = Tree.Root->ArtToolInfo;
        // Art is captured by value because the lambda is stored in O and outlives this block; in
        // the animation fixture Art is null.
        O.Placement = [Art](const data_type_definition* Type, const void* Object) -> int32_t {
            if (Object == Art) return StandardDiscardableSection;
            if (Type == PWNT3432VertexType) return StandardDeformableVertexSection;
            if (Type == Int16Type) return StandardDeformableIndexSection;
            return StandardMainSection;
        };
    }
    if (Kind == file_kind::ForeignSchema) {
        std::shared_ptr<foreign_tree> Foreign = MakeForeign(Tree);
        if (!Foreign->Root) {
            if (Error) *Error = "foreign conversion failed";
            return false;
        }
        // Placement by built-in type pointers does not see the foreign types; keep one section.
        O.Placement = nullptr;
        // The root type is the clone stored under FileInfoType; Foreign is held until WriteTree
        // returns, keeping its types, converted tree and source arena alive during writing.
        return WriteTree(Foreign->Graph.Types[FileInfoType].data(), Foreign->Root, O, Out, Error);
    }
    return WriteTree(FileInfoType, Tree.Root, O, Out, Error);
}

} // namespace varrow_writer
