// Builders for skinned model files (models with skeletons, meshes bound to named bones and
// diffuse textures) and one-clip animation files that turn one bone of such a model.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Varrow/VarrowRecords.h"
#include "VarrowWriter/VarrowFixtures.h"

namespace varrow_writer {

struct skinned_bone {
    std::string Name;
    int32_t Parent = -1;                   // index of an earlier bone, or -1
    float Position[3] = {0, 0, 0};         // relative to the parent
    float Axis[3] = {0, 0, 1};             // rest rotation: Angle radians about Axis
    float Angle = 0;
};

struct skinned_mesh {
    std::string Name = "Mesh";
    // Skeleton bones the mesh binds, in order; a vertex's "BoneIndices" index this list.
    std::vector<std::string> Bones;
    // The vertices; when empty, VertexCount vertices are made along x (vertex i at (i, i % 2,
    // 0)), each weighted fully to binding i % the bone count.
    std::vector<varrow::pwnt3432_vertex> Vertices;
    int32_t VertexCount = 0;
    // 16-bit triangle indices; when empty, (i, i + 1, i + 2) for every i up to count - 3.
    std::vector<uint16_t> Indices;
    // The "Diffuse Color" maps of the first material binding's material, in order; an empty
    // name is a map whose material has no texture.
    std::vector<std::string> DiffuseTextures;
    // When not empty, a second material binding whose diffuse map has this texture.
    std::string SecondMaterialTexture;
};

struct skinned_model {
    std::string Name = "Model";
    std::vector<skinned_bone> Bones;
    std::vector<skinned_mesh> Meshes;
    float Placement[3] = {0, 0, 0};        // initial placement: a translation and
    float PlacementAngleZ = 0;             // a turn about z, radians
};

// One clip for a model: Bone turns from its rest rotation by Angle radians about Axis,
// reaching it at TurnTime seconds (the duration when negative) and holding it to the end.
// Played endlessly, the runtime takes a curve's last knot as the next pass's first: a clip
// with TurnTime before the end then turns out and back each pass; one that turns over its
// whole duration stays at rest.
struct turn_clip {
    std::string Name = "turn";
    std::string Bone;
    float Axis[3] = {0, 0, 1};
    float Angle = 0;
    float Duration = 1;
    float TurnTime = -1;
    // The track group's name; empty: the model's name.
    std::string TrackGroup;
};

// The models in file order, with their skeletons (inverse bind matrices from the rest pose).
fixture_tree MakeSkinnedFile(const std::vector<skinned_model>& Models);
// An animation file of one clip for the model.
fixture_tree MakeTurnClip(const skinned_model& Model, const turn_clip& Clip);

// A rest pose bone's model-space matrix (16 floats, translation in 12-14), placement excluded.
void RestBoneMatrix(const skinned_model& Model, int32_t Bone, float* Matrix16);

// Writes a tree for this host (64-bit little-endian) unless Options say otherwise.
bool WriteFixtureTree(const fixture_tree& Tree, const std::string& Path, const writer_options& Options = {},
                      std::string* Error = nullptr);

} // namespace varrow_writer
