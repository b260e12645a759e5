/*
 * Builds simple one-bone skinned meshes (a dome, a flat ring and a box) and writes them as model
 * files for the dig spot and the house's collectibles. Each mesh generator fills vertices and
 * 16-bit triangle indices under a single "root" bone. oneBoneModel attaches a texture name and
 * wraps the mesh in a model, and write serialises it, reporting any error on stderr.
 * writeCollectibleModels makes the folders, then writes every model, keeping a failure from
 * stopping the remaining files.
 */
#include "collectible_models.h"

#include <VarrowWriter/SkinnedModel.h>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

using varrow::pwnt3432_vertex;
using varrow_writer::skinned_mesh;
using varrow_writer::skinned_model;

namespace {

const double PI = 3.14159265358979323846;

// The value-initialised vertex leaves every unset field zero, so BoneWeights[0] = 255 gives the
// only bone full weight.
pwnt3432_vertex vertex(double x, double y, double z, double nx, double ny, double nz, double u, double v)
{
    pwnt3432_vertex out{};
    out.Position[0] = float(x);
    out.Position[1] = float(y);
    out.Position[2] = float(z);
    out.BoneWeights[0] = 255;
    out.Normal[0] = float(nx);
    out.Normal[1] = float(ny);
    out.Normal[2] = float(nz);
    out.UV[0] = float(u);
    out.UV[1] = float(v);
    return out;
}

// Half an ellipsoid on the ground (z up): radii rx, ry and height h.
skinned_mesh dome(double rx, double ry, double h)
{
    skinned_mesh mesh;
    mesh.Name = "Dome";
    mesh.Bones = {"root"};
    // The grid is (up + 1) x (around + 1) = 6 x 17 = 102 vertices. The first and last columns
    // coincide in space so that u can run from 0 to 1 across the seam. At j = up every vertex of
    // the row collapses onto the apex (0, 0, h).
    const int around = 16, up = 5;
    for (int j = 0; j <= up; ++j) {
        double a = (PI / 2) * j / up;
        for (int i = 0; i <= around; ++i) {
            double t = 2 * PI * i / around;
            double x = rx * std::cos(a) * std::cos(t), y = ry * std::cos(a) * std::sin(t), z = h * std::sin(a);
            // This is the ellipsoid's surface gradient (x/rx², y/ry², z/h²) written in angles, and
            // it is normalised below. For a sphere it reduces to the radial direction.
            double nx = std::cos(a) * std::cos(t) / rx, ny = std::cos(a) * std::sin(t) / ry, nz = std::sin(a) / h;
            double n = std::sqrt(nx * nx + ny * ny + nz * nz);
            mesh.Vertices.push_back(vertex(x, y, z, nx / n, ny / n, nz / n, double(i) / around, double(j) / up));
        }
    }
    for (int j = 0; j < up; ++j)
        for (int i = 0; i < around; ++i) {
            // a and b are adjacent vertices in row j, and c and d are the same columns one row up.
            // Each quad becomes two triangles, giving 5 * 16 * 6 = 480 indices.
            uint16_t a = uint16_t(j * (around + 1) + i), b = uint16_t(a + 1), c = uint16_t(a + around + 1),
                     d = uint16_t(c + 1);
            mesh.Indices.insert(mesh.Indices.end(), {a, b, c, b, d, c});
        }
    return mesh;
}

// A flat band around the origin between radii r0 and r1, at height z.
skinned_mesh band(double r0, double r1, double z)
{
    skinned_mesh mesh;
    mesh.Name = "Ring";
    mesh.Bones = {"root"};
    const int around = 24;
    // There are 25 inner/outer pairs (50 vertices). Inner vertices take v = 0 and outer ones v =
    // 1, and all face straight up.
    for (int i = 0; i <= around; ++i) {
        double t = 2 * PI * i / around;
        mesh.Vertices.push_back(vertex(r0 * std::cos(t), r0 * std::sin(t), z, 0, 0, 1, double(i) / around, 0));
        mesh.Vertices.push_back(vertex(r1 * std::cos(t), r1 * std::sin(t), z, 0, 0, 1, double(i) / around, 1));
    }
    for (int i = 0; i < around; ++i) {
        // Vertex 2i is inner and 2i + 1 is outer, so c and d are the next pair around the ring.
        uint16_t a = uint16_t(2 * i), b = uint16_t(a + 1), c = uint16_t(a + 2), d = uint16_t(a + 3);
        mesh.Indices.insert(mesh.Indices.end(), {a, b, c, b, d, c});
    }
    return mesh;
}

// A box standing on the ground, w x d x h.
skinned_mesh box(double w, double d, double h)
{
    skinned_mesh mesh;
    mesh.Name = "Box";
    mesh.Bones = {"root"};
    const double x = w / 2, y = d / 2;
    // Each face: normal, then four corners counter-clockwise seen from outside.
    struct Face {
        double n[3];
        double c[4][3];
    };
    const Face faces[6] = {
        {{0, 0, 1}, {{-x, -y, h}, {x, -y, h}, {x, y, h}, {-x, y, h}}},
        {{0, 0, -1}, {{-x, y, 0}, {x, y, 0}, {x, -y, 0}, {-x, -y, 0}}},
        {{0, -1, 0}, {{-x, -y, 0}, {x, -y, 0}, {x, -y, h}, {-x, -y, h}}},
        {{0, 1, 0}, {{x, y, 0}, {-x, y, 0}, {-x, y, h}, {x, y, h}}},
        {{1, 0, 0}, {{x, -y, 0}, {x, y, 0}, {x, y, h}, {x, -y, h}}},
        {{-1, 0, 0}, {{-x, y, 0}, {-x, -y, 0}, {-x, -y, h}, {-x, y, h}}},
    };
    const double uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Face& f : faces) {
        // Corners are not shared between faces, so each face keeps its own flat normal, giving 24
        // vertices and 36 indices in all.
        uint16_t base = uint16_t(mesh.Vertices.size());
        for (int k = 0; k < 4; ++k)
            mesh.Vertices.push_back(vertex(f.c[k][0], f.c[k][1], f.c[k][2], f.n[0], f.n[1], f.n[2], uv[k][0], uv[k][1]));
        mesh.Indices.insert(mesh.Indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base,
                                                 uint16_t(base + 2), uint16_t(base + 3)});
    }
    return mesh;
}

// The mesh is taken by value, so the texture is set on this copy only.
skinned_model oneBoneModel(const std::string& name, skinned_mesh mesh, const std::string& texture)
{
    skinned_model model;
    model.Name = name;
    model.Bones.resize(1);
    model.Bones[0].Name = "root";
    mesh.DiffuseTextures = {texture};
    model.Meshes.push_back(mesh);
    return model;
}

bool write(const std::string& path, const skinned_model& model)
{
    std::string error;
    if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile({model}), path, {}, &error)) {
        std::fprintf(stderr, "make_sample_title: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Index order matters: below 36, id % 3 picks the category in writeCollectibleModels.
const char* const CASE_NAMES[40] = {
    "skull",    "pupponium", "plimm",   "ribcage",   "diamond",    "teddy",     "pelvis",  "ruby",
    "elephant", "tail",      "emerald", "kangaroo",  "left_leg",   "sapphire",  "pig",     "left_foot",
    "pearl",    "cow",       "right_leg", "onyx",    "penguin",    "right_foot", "amythyst", "horse",
    "left_arm", "jade",      "frog",    "left_hand", "coral",      "monkey",    "right_arm", "felspar",
    "sheep",    "right_hand", "golden_acorn", "zebra", "cat",      "squirrel",  "dragon",  "unicorn"};

} // namespace

bool writeCollectibleModels(const std::string& title)
{
    // mkdir's results are ignored, so folders that already exist do not stop the writes; a failure
    // shows up only when a model cannot be written.
    mkdir((title + "varrow").c_str(), 0755);
    mkdir((title + "varrow/digspot").c_str(), 0755);
    mkdir((title + "varrow/collectables").c_str(), 0755);
    bool ok = true;
    // A brown mound about 76 x 56 units, 16 high, and a sandy ring around it.
    ok &= write(title + "varrow/digspot/digspot_mound.VR2",
                oneBoneModel("digspot_mound", dome(38, 28, 16), "digspot_mound.png"));
    ok &= write(title + "varrow/digspot/digspot_ring.VR2",
                oneBoneModel("digspot_ring", band(40, 52, 0.5), "digspot_ring.png"));

    // The house's models: a box per collectible, coloured by category.
    const std::string prefix = title + "varrow/collectables/collectables_";
    for (int id = 0; id < 40; ++id) {
        // Ids 36-39 are always toys. For example, id 4 "diamond" gives 4 % 3 = 1, so "gem_diamond"
        // with the gem texture; id 0 gives "dino_skull"; id 2 gives plain "plimm" with the toy
        // texture.
        int kind = id >= 36 ? 2 : id % 3;
        const char* kindPrefix[3] = {"dino_", "gem_", ""};
        const char* texture[3] = {"collectables_bone.png", "collectables_gem.png", "collectables_toy.png"};
        std::string name = std::string(kindPrefix[kind]) + CASE_NAMES[id];
        ok &= write(prefix + name + ".VR2", oneBoneModel(name, box(8, 8, 10), texture[kind]));
    }
    // This is the 41st model, a larger box under the dino prefix.
    ok &= write(prefix + "dino_full.VR2", oneBoneModel("dino_full", box(24, 10, 16), "collectables_bone.png"));
    return ok;
}
