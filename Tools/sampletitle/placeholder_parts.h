#ifndef SAMPLETITLE_PLACEHOLDER_PARTS_H
#define SAMPLETITLE_PLACEHOLDER_PARTS_H

// Small pieces the sample-title writers share: folders, framed boxes in the screen
// colours, and flat one-texture quads on a single root bone.

#include "screen_colours.h"

#include "PlaceholderImageWriter.h"
#include "VarrowWriter/SkinnedModel.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace placeholder_parts {

// Every folder along the path.
inline void makeFolders(const std::string& path)
{
    for (std::string::size_type i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

inline ContentWriters::Rgba rgb(const ScreenColour& c)
{
    return ContentWriters::Rgba{c.r, c.g, c.b, 255};
}

// A frame `border` pixels wide around the box.
inline void ring(ContentWriters::PlaceholderImage& image, int left, int top, int width, int height, int border,
                 ContentWriters::Rgba colour)
{
    image.fillBox(left, top, width, border, colour);
    image.fillBox(left, top + height - border, width, border, colour);
    image.fillBox(left, top, border, height, colour);
    image.fillBox(left + width - border, top, border, height, colour);
}

// A quad corner fully weighted to the root bone, sampling the texture's centre.
inline varrow::pwnt3432_vertex corner(float x, float y, float z, float nx, float ny, float nz)
{
    varrow::pwnt3432_vertex v{};
    v.Position[0] = x;
    v.Position[1] = y;
    v.Position[2] = z;
    v.BoneWeights[0] = 255;
    v.Normal[0] = nx;
    v.Normal[1] = ny;
    v.Normal[2] = nz;
    v.UV[0] = 0.5f;
    v.UV[1] = 0.5f;
    return v;
}

// A model of one quad (corners in order around it) with one diffuse texture.
inline varrow_writer::skinned_model quad(const std::string& name, const std::string& texture,
                                         const std::vector<varrow::pwnt3432_vertex>& corners)
{
    varrow_writer::skinned_bone root;
    root.Name = "root";
    varrow_writer::skinned_mesh mesh;
    mesh.Name = name;
    mesh.Bones = {"root"};
    mesh.Vertices = corners;
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    mesh.DiffuseTextures = {texture};
    varrow_writer::skinned_model model;
    model.Name = name;
    model.Bones = {root};
    model.Meshes = {mesh};
    return model;
}

// A quad corner facing the camera (-y) with its own texture coordinates.
inline varrow::pwnt3432_vertex mapped(float x, float y, float z, float u, float v)
{
    varrow::pwnt3432_vertex c = corner(x, y, z, 0, -1, 0);
    c.UV[0] = u;
    c.UV[1] = v;
    return c;
}

// Writes the models as one model file; says why on standard error when it cannot.
inline bool writeModels(const std::vector<varrow_writer::skinned_model>& models, const std::string& path,
                        const char* tool)
{
    std::string error;
    if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile(models), path, {}, &error)) {
        std::fprintf(stderr, "%s: %s: %s\n", tool, path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace placeholder_parts

#endif
