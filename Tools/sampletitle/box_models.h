/*
 * Turns lists of axis-aligned boxes into one-mesh models whose every vertex is bound fully to a
 * single root bone. It also writes the palette image those boxes sample, creates folder chains,
 * and writes a model file, reporting errors on stderr. boxModel calls addBox once per box, and
 * each box's colour index picks the palette cell its UVs point at. So the colours passed to
 * writePalette must be in the same order as the boxes' colour indices.
 */
#ifndef SAMPLETITLE_BOX_MODELS_H
#define SAMPLETITLE_BOX_MODELS_H

// Static models made of flat-coloured boxes on one root bone, coloured from a
// shared 8 x 8 palette texture (cell i: u = (i % 8 + 0.5) / 8, v = (i / 8 + 0.5) / 8).

#include "PlaceholderImageWriter.h"
#include "VarrowWriter/SkinnedModel.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace box_models {

struct Box {
    float x0, x1, y0, y1, z0, z1;
    int colour; // palette cell
};

inline void addBox(varrow_writer::skinned_mesh& mesh, const Box& b)
{
    // Face f lies on the side NORMALS[f] points to; for example, face 0's corners 0, 1, 3, 2 all
    // have the x bit clear, so they sit on x0, facing -x.
    static const int FACES[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    static const float NORMALS[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f) {
        // Each box adds 24 vertices; the indices are 16-bit, so they address only the first 65536
        // vertices of the mesh.
        const uint16_t base = static_cast<uint16_t>(mesh.Vertices.size());
        for (int k = 0; k < 4; ++k) {
            const int c = FACES[f][k]; // corner bits: x 4, y 2, z 1
            varrow::pwnt3432_vertex v{};
            v.Position[0] = (c & 4) ? b.x1 : b.x0;
            v.Position[1] = (c & 2) ? b.y1 : b.y0;
            v.Position[2] = (c & 1) ? b.z1 : b.z0;
            v.BoneWeights[0] = 255;
            v.BoneIndices[0] = 0;
            v.Normal[0] = NORMALS[f][0];
            v.Normal[1] = NORMALS[f][1];
            v.Normal[2] = NORMALS[f][2];
            // All four corners share one UV, so each face is flat-coloured; colour 10 gives u = (2
            // + 0.5) / 8 = 0.3125 and v = (1 + 0.5) / 8 = 0.1875, the centre of column 2, row 1.
            v.UV[0] = (static_cast<float>(b.colour % 8) + 0.5f) / 8.0f;
            v.UV[1] = (static_cast<float>(b.colour / 8) + 0.5f) / 8.0f;
            mesh.Vertices.push_back(v);
        }
        // Two triangles per face, 0-1-2 and 0-2-3, fanned from the face's first corner.
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (uint16_t i : quad) {
            mesh.Indices.push_back(static_cast<uint16_t>(base + i));
        }
    }
}

// One model of boxes; `texture` is the palette's file name as the model names it.
inline varrow_writer::skinned_model boxModel(const std::string& name, const std::vector<Box>& boxes,
                                             const std::string& texture)
{
    varrow_writer::skinned_bone root;
    root.Name = "root";
    varrow_writer::skinned_mesh mesh;
    mesh.Name = name;
    mesh.Bones = {"root"};
    mesh.DiffuseTextures = {texture};
    for (const Box& b : boxes) {
        addBox(mesh, b);
    }
    varrow_writer::skinned_model model;
    model.Name = name;
    model.Bones = {root};
    model.Meshes = {mesh};
    return model;
}

// The palette image: 64 x 64, 8 x 8 cells of the given colours (row-major from the top).
inline bool writePalette(const std::string& path, const std::vector<ContentWriters::Rgba>& colours)
{
    // Cells with no colour given stay magenta; colours past the 64th are ignored.
    ContentWriters::PlaceholderImage image(64, 64, ContentWriters::Rgba{255, 0, 255, 255});
    for (size_t i = 0; i < colours.size() && i < 64; ++i) {
        image.fillBox(static_cast<int>(i % 8) * 8, static_cast<int>(i / 8) * 8, 8, 8, colours[i]);
    }
    return image.writePng(path);
}

inline void makeFolders(const std::string& path)
{
    // Starting at 1 skips a leading '/', so "/a/b" makes "/a" then "/a/b"; mkdir's result is not
    // checked, so existing folders are passed over.
    for (std::string::size_type i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

inline bool writeModel(const varrow_writer::skinned_model& model, const std::string& path)
{
    std::string error;
    if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile({model}), path, {}, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace box_models

#endif
