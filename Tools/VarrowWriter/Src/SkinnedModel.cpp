// Skinned model files and one-clip animations built from small descriptions.
#include "VarrowWriter/SkinnedModel.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <map>

#include "Varrow/Varrow.h"

namespace varrow_writer {

using namespace varrow;

namespace {

// Owns every record, array and string of a tree.
struct arena {
    // Each record is a zero-filled byte block, so every field starts as 0 or null. A deque keeps
    // earlier elements in place when more are appended, so returned pointers stay valid as long as
    // the arena lives.
    std::deque<std::vector<uint8_t>> Blocks;
    // Strings also live in a deque so no string is ever moved; a vector could relocate short
    // strings whose characters sit inside the object and leave dangling name pointers.
    std::deque<std::string> Strings;
    template <typename T> T* New(size_t Count = 1) {
        // A count of 0 still allocates one element, so even an empty array gets a non-null, zeroed
        // block (an empty bone list gives BoneCount 0 and a pointer to one zeroed bone).
        Blocks.emplace_back(sizeof(T) * (Count == 0 ? 1 : Count), 0);
        return reinterpret_cast<T*>(Blocks.back().data());
    }
    // Returns the stored copy's writable, null-terminated buffer, which the records keep as their
    // name pointers.
    char* Text(const std::string& S) {
        Strings.push_back(S);
        return &Strings.back()[0];
    }
    // Copies a list of record pointers into an arena-owned array; an empty list yields one null
    // slot.
    template <typename T> T** Pointers(const std::vector<T*>& Items) {
        T** Array = New<T*>(Items.size());
        for (size_t i = 0; i < Items.size(); ++i) Array[i] = Items[i];
        return Array;
    }
};

// Builds a quaternion (x, y, z, w) and normalises the axis inline. Example: axis (0, 0, 2), angle
// pi gives length 2, S = 0.5, Q = (0, 0, 1, 0). A zero axis counts as length 1, which gives (0, 0,
// 0, cos(Angle/2)).
void AxisAngle(const float* Axis, float Angle, float* Q) {
    float Length = std::sqrt(Axis[0] * Axis[0] + Axis[1] * Axis[1] + Axis[2] * Axis[2]);
    if (Length == 0) Length = 1;
    const float S = std::sin(Angle / 2) / Length;
    Q[0] = Axis[0] * S;
    Q[1] = Axis[1] * S;
    Q[2] = Axis[2] * S;
    Q[3] = std::cos(Angle / 2);
}

// Passes the bone's rest position and rotation with an identity 3x3 scale-shear.
void BoneTransform(const skinned_bone& B, transform& T) {
    float Q[4];
    AxisAngle(B.Axis, B.Angle, Q);
    const float S[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    SetTransformWithIdentityCheck(T, B.Position, Q, S);
}

// Row-vector layout: A applied first, then B.
void Multiply4x4(const float* A, const float* B, float* R) {
    // The product is built in a local buffer, so R may be the same array as A or B.
    float Out[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float Sum = 0;
            for (int k = 0; k < 4; ++k) Sum += A[4 * r + k] * B[4 * k + c];
            Out[4 * r + c] = Sum;
        }
    std::memcpy(R, Out, sizeof(Out));
}

// Inverts an affine row-vector matrix: the upper 3x3 goes through its adjugate over the
// determinant, and the translation row is rebuilt from it. A zero determinant is divided as 1, so
// singular input gives the adjugate rather than dividing by zero.
void InvertAffine(const float* m, float* r) {
    const float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    float Det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (Det == 0) Det = 1;
    const float Inv[9] = {(e * i - f * h) / Det, (c * h - b * i) / Det, (b * f - c * e) / Det,
                          (f * g - d * i) / Det, (a * i - c * g) / Det, (c * d - a * f) / Det,
                          (d * h - e * g) / Det, (b * g - a * h) / Det, (a * e - b * d) / Det};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r[4 * row + col] = Inv[3 * row + col];
    // The inverse translation is -(t * Inv). Example: a pure translation (1, 0, 0) has Inv =
    // identity, so r[12..14] = (-1, 0, 0).
    for (int col = 0; col < 3; ++col) r[12 + col] = -(m[12] * Inv[col] + m[13] * Inv[3 + col] + m[14] * Inv[6 + col]);
    r[3] = r[7] = r[11] = 0;
    r[15] = 1;
}

// Makes a material that serves as one map. Textures are shared by file name through the Textures
// map, so the same name used twice yields one texture record. Every call still adds a new material
// to Materials.
material* Map(arena& A, std::map<std::string, texture*>& Textures, std::vector<texture*>& TextureList,
              std::vector<material*>& Materials, const std::string& Name) {
    material* M = A.New<material>();
    M->Name = A.Text(Name.empty() ? "NoTexture" : Name);
    if (!Name.empty()) {
        // On first use the map inserts a null pointer; assigning through this reference stores the
        // new texture in the map.
        texture*& T = Textures[Name];
        if (!T) {
            T = A.New<texture>();
            T->FromFileName = A.Text(Name);
            // Each texture is a 1x1 image of 4 bytes per pixel, with components at shifts 0, 8, 16
            // and 24, each 8 bits wide.
            T->Width = 1;
            T->Height = 1;
            T->Layout.BytesPerPixel = 4;
            for (int i = 0; i < 4; ++i) {
                T->Layout.ShiftForComponent[i] = 8 * i;
                T->Layout.BitsForComponent[i] = 8;
            }
            TextureList.push_back(T);
        }
        M->Texture = T;
    }
    Materials.push_back(M);
    return M;
}

// Builds a "Surface" material with one "Diffuse Color" map per name. The map materials are pushed
// before the surface, so Materials lists children ahead of their parent. An empty list gives
// MapCount 0.
material* Material(arena& A, std::map<std::string, texture*>& Textures, std::vector<texture*>& TextureList,
                   std::vector<material*>& Materials, const std::vector<std::string>& DiffuseTextures) {
    material* M = A.New<material>();
    M->Name = A.Text("Surface");
    M->MapCount = int32_t(DiffuseTextures.size());
    M->Maps = A.New<material_map>(DiffuseTextures.size());
    for (size_t i = 0; i < DiffuseTextures.size(); ++i) {
        M->Maps[i].Usage = A.Text("Diffuse Color");
        M->Maps[i].Map = Map(A, Textures, TextureList, Materials, DiffuseTextures[i]);
    }
    Materials.push_back(M);
    return M;
}

} // namespace

// Model-space rest matrix: the local transform is followed by the parent's rest matrix (row-vector
// order). Example: "Tip" at (1, 0, 0) under an unrotated "Root" at the origin gives translation
// (1, 0, 0) in 12..14. Out-of-range indices give identity.
void RestBoneMatrix(const skinned_model& Model, int32_t Bone, float* Matrix16) {
    static const float Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (Bone < 0 || Bone >= int32_t(Model.Bones.size())) {
        std::memcpy(Matrix16, Identity, sizeof(Identity));
        return;
    }
    float Parent[16];
    // A parent index is followed only when it is below this bone's index, otherwise the bone
    // counts as a root. The index therefore strictly falls at each step, so cycles or forward
    // references cannot recurse forever.
    RestBoneMatrix(Model, Model.Bones[size_t(Bone)].Parent < Bone ? Model.Bones[size_t(Bone)].Parent : -1, Parent);
    transform T;
    BoneTransform(Model.Bones[size_t(Bone)], T);
    float Local[16];
    BuildCompositeTransform4x4(T, Local);
    Multiply4x4(Local, Parent, Matrix16);
}

// For each model, builds a skeleton, a model and its meshes in the arena and gathers every record
// into the root's lists in creation order. The arena is returned as the tree's storage.
fixture_tree MakeSkinnedFile(const std::vector<skinned_model>& Models) {
    auto A = std::make_shared<arena>();
    file_info* Root = A->New<file_info>();
    std::map<std::string, texture*> Textures;
    std::vector<texture*> TextureList;
    std::vector<material*> Materials;
    std::vector<skeleton*> Skeletons;
    std::vector<vertex_data*> VertexDatas;
    std::vector<tri_topology*> Topologies;
    std::vector<mesh*> Meshes;
    std::vector<model*> ModelList;

    for (const skinned_model& Spec : Models) {
        skeleton* Skeleton = A->New<skeleton>();
        Skeleton->Name = A->Text(Spec.Name + "Skeleton");
        Skeleton->BoneCount = int32_t(Spec.Bones.size());
        Skeleton->Bones = A->New<bone>(Spec.Bones.size());
        for (size_t b = 0; b < Spec.Bones.size(); ++b) {
            bone& B = Skeleton->Bones[b];
            B.Name = A->Text(Spec.Bones[b].Name);
            B.ParentIndex = Spec.Bones[b].Parent;
            BoneTransform(Spec.Bones[b], B.Transform);
            float World[16];
            RestBoneMatrix(Spec, int32_t(b), World);
            // The inverse bind matrix comes from the rest pose, and the 4x4 field is filled as 16
            // contiguous floats.
            InvertAffine(World, &B.InverseWorldTransform[0][0]);
        }
        Skeletons.push_back(Skeleton);

        model* Model = A->New<model>();
        Model->Name = A->Text(Spec.Name);
        Model->Skeleton = Skeleton;
        {
            const float Axis[3] = {0, 0, 1};
            float Q[4];
            AxisAngle(Axis, Spec.PlacementAngleZ, Q);
            const float S[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            // The initial placement is the given translation plus a turn about z only.
            SetTransformWithIdentityCheck(Model->InitialPlacement, Spec.Placement, Q, S);
        }
        Model->MeshBindingCount = int32_t(Spec.Meshes.size());
        Model->MeshBindings = A->New<model_mesh_binding>(Spec.Meshes.size());

        for (size_t m = 0; m < Spec.Meshes.size(); ++m) {
            const skinned_mesh& MS = Spec.Meshes[m];
            // These are working copies, so generated defaults never alter the caller's
            // description.
            std::vector<pwnt3432_vertex> Vertices = MS.Vertices;
            if (Vertices.empty()) {
                // A negative VertexCount yields no vertices.
                Vertices.resize(size_t(MS.VertexCount > 0 ? MS.VertexCount : 0));
                const size_t BoneCount = MS.Bones.size();
                for (size_t i = 0; i < Vertices.size(); ++i) {
                    pwnt3432_vertex& V = Vertices[i];
                    V.Position[0] = float(i);
                    V.Position[1] = float(i % 2);
                    // resize value-initialises the vertices, so only the first weight slot is set
                    // and it takes the full 255. Example: with 8 vertices and 2 bones, vertex 5
                    // sits at (5, 1, 0) with UV (1, 0) and is bound to binding 1.
                    V.BoneWeights[0] = 255;
                    V.BoneIndices[0] = uint8_t(BoneCount ? i % BoneCount : 0);
                    V.Normal[2] = 1;
                    V.UV[0] = float(i % 2);
                    V.UV[1] = float((i / 2) % 2);
                }
            }
            std::vector<uint16_t> Indices = MS.Indices;
            // Default indices form overlapping triangles (0,1,2), (1,2,3) and so on; 8 vertices
            // give 6 triangles and 18 indices.
            if (Indices.empty())
                for (size_t i = 0; i + 2 < Vertices.size(); ++i)
                    for (size_t k = 0; k < 3; ++k) Indices.push_back(uint16_t(i + k));

            vertex_data* Data = A->New<vertex_data>();
            Data->VertexType = PWNT3432VertexType;
            Data->VertexCount = int32_t(Vertices.size());
            pwnt3432_vertex* V = A->New<pwnt3432_vertex>(Vertices.size());
            if (!Vertices.empty()) std::memcpy(V, Vertices.data(), Vertices.size() * sizeof(pwnt3432_vertex));
            Data->Vertices = reinterpret_cast<uint8_t*>(V);
            VertexDatas.push_back(Data);

            tri_topology* Topology = A->New<tri_topology>();
            Topology->GroupCount = 1;
            Topology->Groups = A->New<tri_material_group>();
            // A single material group covers every triangle; integer division drops a trailing
            // partial triangle from supplied indices.
            Topology->Groups[0].TriCount = int32_t(Indices.size() / 3);
            Topology->Index16Count = int32_t(Indices.size());
            Topology->Indices16 = A->New<uint16_t>(Indices.size());
            if (!Indices.empty()) std::memcpy(Topology->Indices16, Indices.data(), Indices.size() * 2);
            Topologies.push_back(Topology);

            mesh* Mesh = A->New<mesh>();
            Mesh->Name = A->Text(MS.Name);
            Mesh->PrimaryVertexData = Data;
            Mesh->PrimaryTopology = Topology;
            const bool Second = !MS.SecondMaterialTexture.empty();
            // Material bindings exist only with diffuse textures or a second texture; otherwise
            // the count stays 0 and the pointer null. The second binding's surface has exactly one
            // map.
            if (!MS.DiffuseTextures.empty() || Second) {
                Mesh->MaterialBindingCount = Second ? 2 : 1;
                Mesh->MaterialBindings = A->New<material_binding>(Second ? 2 : 1);
                Mesh->MaterialBindings[0].Material =
                    Material(*A, Textures, TextureList, Materials, MS.DiffuseTextures);
                if (Second)
                    Mesh->MaterialBindings[1].Material =
                        Material(*A, Textures, TextureList, Materials, {MS.SecondMaterialTexture});
            }
            Mesh->BoneBindingCount = int32_t(MS.Bones.size());
            // Bindings refer to skeleton bones by name, and each gets the same box from -1 to 1 on
            // every axis.
            Mesh->BoneBindings = A->New<bone_binding>(MS.Bones.size());
            for (size_t b = 0; b < MS.Bones.size(); ++b) {
                bone_binding& BB = Mesh->BoneBindings[b];
                BB.BoneName = A->Text(MS.Bones[b]);
                for (int k = 0; k < 3; ++k) {
                    BB.OBBMin[k] = -1;
                    BB.OBBMax[k] = 1;
                }
            }
            Meshes.push_back(Mesh);
            Model->MeshBindings[m].Mesh = Mesh;
        }
        ModelList.push_back(Model);
    }

    // Root lists include the per-map materials and shared textures, each appearing once.
    Root->FromFileName = A->Text("skinned.scene");
    Root->TextureCount = int32_t(TextureList.size());
    Root->Textures = A->Pointers(TextureList);
    Root->MaterialCount = int32_t(Materials.size());
    Root->Materials = A->Pointers(Materials);
    Root->SkeletonCount = int32_t(Skeletons.size());
    Root->Skeletons = A->Pointers(Skeletons);
    Root->VertexDataCount = int32_t(VertexDatas.size());
    Root->VertexDatas = A->Pointers(VertexDatas);
    Root->TriTopologyCount = int32_t(Topologies.size());
    Root->TriTopologies = A->Pointers(Topologies);
    Root->MeshCount = int32_t(Meshes.size());
    Root->Meshes = A->Pointers(Meshes);
    Root->ModelCount = int32_t(ModelList.size());
    Root->Models = A->Pointers(ModelList);
    // Handing the arena over as Storage keeps every pointer in the tree alive.
    return {Root, A};
}

// Several bones with the clip's name resolve to the last one. With no match, the rest pose is a
// default bone: the origin and no rotation.
fixture_tree MakeTurnClip(const skinned_model& Model, const turn_clip& Clip) {
    auto A = std::make_shared<arena>();
    file_info* Root = A->New<file_info>();

    const skinned_bone* Bone = nullptr;
    for (const skinned_bone& B : Model.Bones)
        if (B.Name == Clip.Bone) Bone = &B;
    skinned_bone Rest;
    if (Bone) Rest = *Bone;

    float From[4], Turn[4], To[4];
    AxisAngle(Rest.Axis, Rest.Angle, From);
    AxisAngle(Clip.Axis, Clip.Angle, Turn);
    // Rest first, then the turn, both in the parent's frame.
    QuaternionMultiply(To, Turn, From);

    // A non-positive duration becomes 1. A TurnTime that is negative or not before the end becomes
    // the end. Example: Duration 2, TurnTime 0.5 gives knots {0, 0.5, 2} with controls From, To,
    // To (12 floats). The defaults give knots {0, 1} with 8 floats.
    const float Duration = Clip.Duration > 0 ? Clip.Duration : 1;
    const float TurnTime = (Clip.TurnTime >= 0 && Clip.TurnTime < Duration) ? Clip.TurnTime : Duration;
    std::vector<float> Knots = {0, TurnTime};
    std::vector<float> Controls(From, From + 4);
    Controls.insert(Controls.end(), To, To + 4);
    if (TurnTime < Duration) {
        Knots.push_back(Duration);
        Controls.insert(Controls.end(), To, To + 4);
    }

    curve_data_da_k32f_c32f* Orientation = A->New<curve_data_da_k32f_c32f>();
    Orientation->CurveDataHeader.Format = 1;
    // Degree 1 interpolates linearly between successive knot values.
    Orientation->CurveDataHeader.Degree = 1;
    Orientation->KnotCount = int32_t(Knots.size());
    Orientation->Knots = A->New<float>(Knots.size());
    std::memcpy(Orientation->Knots, Knots.data(), Knots.size() * 4);
    Orientation->ControlCount = int32_t(Controls.size());
    Orientation->Controls = A->New<float>(Controls.size());
    std::memcpy(Orientation->Controls, Controls.data(), Controls.size() * 4);

    curve_data_d3_constant32f* Position = A->New<curve_data_d3_constant32f>();
    Position->CurveDataHeader.Format = 4;
    // Position is held constant at the bone's rest position.
    for (int k = 0; k < 3; ++k) Position->Controls[k] = Rest.Position[k];

    curve_data_da_identity* Scale = A->New<curve_data_da_identity>();
    Scale->CurveDataHeader.Format = 2;
    // Dimension 9 matches the 3x3 scale-shear left at identity.
    Scale->Dimension = 9;

    track_group* Group = A->New<track_group>();
    Group->Name = A->Text(Clip.TrackGroup.empty() ? Model.Name : Clip.TrackGroup);
    MakeIdentity(Group->InitialPlacement);
    Group->TransformTrackCount = 1;
    Group->TransformTracks = A->New<transform_track>();
    transform_track& T = Group->TransformTracks[0];
    T.Name = A->Text(Clip.Bone);
    T.OrientationCurve = curve2{CurveDataDaK32fC32fType, &Orientation->CurveDataHeader};
    T.PositionCurve = curve2{CurveDataD3Constant32fType, &Position->CurveDataHeader};
    T.ScaleShearCurve = curve2{CurveDataDaIdentityType, &Scale->CurveDataHeader};
    Group->TransformLODErrorCount = 1;
    // A track whose error is not above the allowed error (0 when sampling whole) is read
    // at time 0 only.
    Group->TransformLODErrors = A->New<float>();
    Group->TransformLODErrors[0] = 1.0f;

    animation* Animation = A->New<animation>();
    Animation->Name = A->Text(Clip.Name);
    Animation->Duration = Duration;
    // The clip is sampled at 30 steps per second.
    Animation->TimeStep = 1.0f / 30.0f;
    Animation->Oversampling = 1;
    Animation->TrackGroupCount = 1;
    Animation->TrackGroups = A->New<track_group*>();
    Animation->TrackGroups[0] = Group;

    // The file name is the clip name plus ".anim"; the group is listed both on the root and in the
    // animation.
    Root->FromFileName = A->Text(Clip.Name + ".anim");
    Root->TrackGroupCount = 1;
    Root->TrackGroups = A->New<track_group*>();
    Root->TrackGroups[0] = Group;
    Root->AnimationCount = 1;
    Root->Animations = A->New<animation*>();
    Root->Animations[0] = Animation;
    return {Root, A};
}

bool WriteFixtureTree(const fixture_tree& Tree, const std::string& Path, const writer_options& Options,
                      std::string* Error) {
    // The tree is written starting from its file_info root type, with the given options deciding
    // byte order and pointer size.
    return WriteTreeToFile(FileInfoType, Tree.Root, Options, Path, Error);
}

} // namespace varrow_writer
