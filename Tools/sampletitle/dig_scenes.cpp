/*
 * Writes the three treasure-dig scene files, each a model made of two textured quads: a ground
 * field and an upright backdrop at its far edge. writeDigScenes builds the quads with quad(),
 * which wraps four vertices from corner() in a one-mesh, one-bone model. It then hands both models
 * to the VarrowWriter file writer. A failing file is reported and the loop continues.
 */
#include "dig_scenes.h"

#include <VarrowWriter/SkinnedModel.h>

#include <cstdio>
#include <sys/stat.h>

using varrow::pwnt3432_vertex;
using varrow_writer::skinned_mesh;
using varrow_writer::skinned_model;

namespace {

pwnt3432_vertex corner(double x, double y, double z, double nx, double ny, double nz, double u, double v)
{
    // out{} zeroes every other field, so the vertex's only weight, 255, lies in the first slot.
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

// One quad: four corners counter-clockwise seen from the side the normal faces.
skinned_model quad(const std::string& name, const double c[4][3], const double n[3], const std::string& texture)
{
    skinned_mesh mesh;
    mesh.Name = name;
    mesh.Bones = {"root"};
    // Corner 0 gets v 1 and corner 3 gets v 0, so the image's top row lands on the quad's last two
    // corners, such as the backdrop's top edge at z 500.
    const double uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
        mesh.Vertices.push_back(corner(c[k][0], c[k][1], c[k][2], n[0], n[1], n[2], uv[k][0], uv[k][1]));
    // The two triangles, 0-1-2 and 0-2-3, keep the corners' counter-clockwise winding.
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    mesh.DiffuseTextures = {texture};
    skinned_model model;
    model.Name = name;
    model.Bones.resize(1);
    model.Bones[0].Name = "root";
    model.Meshes.push_back(mesh);
    return model;
}

} // namespace

bool writeDigScenes(const std::string& title)
{
    // The mkdir results are ignored, so folders that already exist are fine.
    mkdir((title + "varrow").c_str(), 0755);
    mkdir((title + "varrow/digspot").c_str(), 0755);
    const char* files[3] = {"digspot_main.VR2", "digspot02_main.VR2", "digspot03_main.VR2"};
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        // n runs "1" to "3" for the textures, while the file names use digspot, digspot02 and
        // digspot03.
        const std::string n = std::to_string(i + 1);
        // The field the mounds lie on (z = 0), from in front of the camera to behind
        // the puppies; the backdrop stands upright behind it.
        const double ground[4][3] = {{-700, -100, 0}, {700, -100, 0}, {700, 800, 0}, {-700, 800, 0}};
        const double up[3] = {0, 0, 1};
        const double back[4][3] = {{-700, 800, 0}, {700, 800, 0}, {700, 800, 500}, {-700, 800, 500}};
        const double toward[3] = {0, -1, 0};
        std::vector<skinned_model> models = {quad("ground", ground, up, "digspot_ground" + n + ".png"),
                                             quad("backdrop", back, toward, "digspot_backdrop" + n + ".png")};
        std::string error;
        const std::string path = title + "varrow/digspot/" + files[i];
        if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile(models), path, {}, &error)) {
            std::fprintf(stderr, "make_sample_title: %s: %s\n", path.c_str(), error.c_str());
            ok = false;
        }
    }
    return ok;
}
