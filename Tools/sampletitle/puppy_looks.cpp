// Writes the sample title's puppy looks: the Jack Russell skin and eye sheet, two
// shirts, the eye-coordinate model "varrow/eyetest.VR2", the hats and the glasses
// (outfit_looks.h) with their palette, the hat ears and a toy (the petting hearts are
// in the "anim2d" sheet).
//
// Usage: make_puppy_looks TITLE_FOLDER
//
// The skin has the layout of every sample skin (puppy_coats.h), 256 x 256: the shirt
// region (columns 17-236, rows 72-159) covers the torso and the neck.  The shirts
// paint the whole region and leave the rest clear.

#include "CharacterDirectoryWriter.h"
#include "PlaceholderImageWriter.h"
#include "VarrowWriter/SkinnedModel.h"
#include "outfit_looks.h"
#include "puppy_coats.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;
using varrow_writer::skinned_bone;
using varrow_writer::skinned_mesh;
using varrow_writer::skinned_model;

const char* const SKIN = "C:\\art\\jackrussell\\jack_russell_skin.png";
const char* const ITEM_COLOURS = "C:\\art\\items\\item_colors.png";

// The glasses of the catalogue.
const char* const GLASSES[] = {"round_glasses", "star_glasses", "sun_glasses", "heart_glasses", "goggles"};

// The hats of the dog show's list (their looks: outfit_looks.h).
const char* const HATS[] = {"sailor hat", "cowboy hat", "pirate scarf", "baseball cap", "tiara",
                            "nurses cap", "insect antenna", "cub reporter hat", "bowler hat", "top hat",
                            "beanie", "sun hat", "fedora", "beret", "toupee",
                            "wig", "chefs hat", "crown", "flower hat", "bunny_ears"};

// Item colour stripes (8 pixels wide each in a 64 x 64 image).
const Rgba ITEM_STRIPES[8] = {{200, 40, 40, 255},  {140, 90, 40, 255},  {40, 60, 180, 255},  {240, 200, 40, 255},
                              {240, 240, 240, 255}, {40, 160, 60, 255},  {160, 60, 180, 255}, {30, 30, 30, 255}};

float stripeU(int stripe)
{
    return (stripe * 8 + 4) / 64.0f;
}

void makeFolders(const std::string& path)
{
    std::string partial;
    for (char c : path) {
        partial += c;
        if (c == '/') {
            mkdir(partial.c_str(), 0755);
        }
    }
}

bool write(const varrow_writer::fixture_tree& tree, const std::string& path)
{
    std::string error;
    if (!varrow_writer::WriteFixtureTree(tree, path, {}, &error)) {
        std::fprintf(stderr, "make_puppy_looks: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

skinned_bone bone(const char* name, int parent, float x, float y, float z)
{
    skinned_bone b;
    b.Name = name;
    b.Parent = parent;
    b.Position[0] = x;
    b.Position[1] = y;
    b.Position[2] = z;
    return b;
}

// A box on one binding; every vertex gets (u, v), or the eye cell on the +x face when
// eyeFace is set.
void addBox(skinned_mesh& mesh, int binding, float x0, float x1, float y0, float y1, float z0, float z1, float u,
            float v, bool eyeFace = false)
{
    static const int FACES[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    static const float NORMALS[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f) {
        const uint16_t base = static_cast<uint16_t>(mesh.Vertices.size());
        for (int k = 0; k < 4; ++k) {
            const int c = FACES[f][k]; // corner bits: x 4, y 2, z 1
            varrow::pwnt3432_vertex vertex{};
            vertex.Position[0] = (c & 4) ? x1 : x0;
            vertex.Position[1] = (c & 2) ? y1 : y0;
            vertex.Position[2] = (c & 1) ? z1 : z0;
            vertex.BoneWeights[0] = 255;
            vertex.BoneIndices[0] = static_cast<uint8_t>(binding);
            for (int n = 0; n < 3; ++n) {
                vertex.Normal[n] = NORMALS[f][n];
            }
            if (eyeFace && f == 1) {
                // The first cell of the eye sheet: z across, the top row first.
                vertex.UV[0] = (c & 1) ? 0.2495f : 0.0f;
                vertex.UV[1] = (c & 2) ? 0.0f : 0.1245f;
            } else {
                vertex.UV[0] = u;
                vertex.UV[1] = v;
            }
            mesh.Vertices.push_back(vertex);
        }
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (uint16_t i : quad) {
            mesh.Indices.push_back(static_cast<uint16_t>(base + i));
        }
    }
}

skinned_model oneBoneModel(const std::string& name, const skinned_mesh& mesh)
{
    skinned_model model;
    model.Name = name;
    model.Bones = {bone("item_root", -1, 0, 0, 0)};
    model.Meshes = {mesh};
    return model;
}

// The body's vertices in the body's order (the boxes of make_sample_puppy's body):
// the head's front face carries the eye cell, every other vertex (1, 1).
skinned_model eyeModel()
{
    skinned_mesh mesh;
    mesh.Name = "eyetest";
    mesh.Bones = {"item_root"};
    mesh.DiffuseTextures = {SKIN};
    const float boxes[9][6] = {{-16, 16, 14, 28, -6, 6}, {11, 18, 22, 32, -4, 4},  {12, 26, 30, 42, -5, 5},
                               {30, 34, 33, 36, -2, 2},  {24, 33, 27, 33, -3, 3},  {10, 14, 0, 16, 2, 6},
                               {10, 14, 0, 16, -6, -2},  {-14, -10, 0, 16, 2, 6},  {-14, -10, 0, 16, -6, -2}};
    for (int b = 0; b < 9; ++b) {
        addBox(mesh, 0, boxes[b][0], boxes[b][1], boxes[b][2], boxes[b][3], boxes[b][4], boxes[b][5], 1.0f, 1.0f,
               b == 2);
    }
    // Stood up as the body is: layout x -> -y, y -> z, z -> -x (only the UVs are read).
    for (varrow::pwnt3432_vertex& vertex : mesh.Vertices) {
        for (float* v : {vertex.Position, vertex.Normal}) {
            const float x = v[0];
            const float y = v[1];
            const float z = v[2];
            v[0] = -z;
            v[1] = -x;
            v[2] = y;
        }
    }
    return oneBoneModel("eyetest", mesh);
}

// The items are z up in their own frames, as the world is.  The hat node's frame takes
// z up and x forward; the glasses and the hat ears are turned a quarter about z in their
// nodes, so they face -y, across x.

// Two flaps hanging beside the head; the node sits 2.5 off the head's middle along -x.
skinned_model hatEarsModel()
{
    skinned_mesh mesh;
    mesh.Name = "ears_floppy_hats";
    mesh.Bones = {"item_root"};
    mesh.DiffuseTextures = {SKIN};
    // The skin's dark column, above the shirt region, as the ears sample it.
    addBox(mesh, 0, 2.5f, 5.5f, -4, 4, -8, 0, puppy_coats::DARK_U, puppy_coats::ABOVE_V);
    addBox(mesh, 0, -10.5f, -7.5f, -4, 4, -8, 0, puppy_coats::DARK_U, puppy_coats::ABOVE_V);
    return oneBoneModel("ears_floppy_hats", mesh);
}

// The red ball, 16 across (three crossed boxes round it off): big enough to find
// and to touch where it lies in the park, and still a mouthful for a puppy.
skinned_model toyModel()
{
    skinned_mesh mesh;
    mesh.Name = "ball_red";
    mesh.Bones = {"item_root"};
    mesh.DiffuseTextures = {ITEM_COLOURS};
    addBox(mesh, 0, -8, 8, -6, 6, -6, 6, stripeU(0), 0.5f);
    addBox(mesh, 0, -6, 6, -8, 8, -6, 6, stripeU(0), 0.5f);
    addBox(mesh, 0, -6, 6, -6, 6, -8, 8, stripeU(0), 0.5f);
    return oneBoneModel("ball_red", mesh);
}

bool writeSkin(const std::string& path)
{
    PlaceholderImage skin = puppy_coats::skinPicture(puppy_coats::JACK_RUSSELL);
    // Below every texel the body samples.
    skin.drawLabel("JACK RUSSELL SKIN", 0, 242, 256, 12, 1, Rgba{90, 90, 200, 255});
    return skin.writePng(path);
}

// One shirt: the whole shirt region in one colour, the rest clear.
bool writeShirt(const std::string& path, Rgba colour, const std::string& label)
{
    PlaceholderImage shirt(256, 256, Rgba{0, 0, 0, 0});
    shirt.fillBox(puppy_coats::REGION_LEFT, puppy_coats::REGION_TOP, puppy_coats::REGION_RIGHT - puppy_coats::REGION_LEFT,
                  puppy_coats::REGION_BOTTOM - puppy_coats::REGION_TOP, colour);
    shirt.drawLabel(label, 0, 200, 256, 40, 2, Rgba{0, 0, 0, 255});
    return shirt.writePng(path);
}

// 4 x 8 cells of 32 x 16: columns open, half closed, closed (the fourth blank); one
// row per emotion, labelled.  The last texel column and row stay white: the body
// samples them outside the eyes.
bool writeEyeSheet(const std::string& path)
{
    PlaceholderImage sheet(128, 128, Rgba{255, 255, 255, 255});
    const Rgba tints[8] = {{60, 40, 20, 255},  {60, 60, 60, 255},  {40, 60, 140, 255}, {100, 100, 120, 255},
                           {170, 30, 30, 255}, {120, 60, 150, 255}, {30, 120, 60, 255}, {60, 60, 60, 255}};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int left = column * 32;
            const int top = row * 16;
            const int open = column == 0 ? 6 : column == 1 ? 3 : 1; // eye height
            for (int eye = 0; eye < 2; ++eye) {
                sheet.fillBox(left + 4 + eye * 16, top + 8 - open / 2 - 1, 8, open, tints[row]);
            }
            sheet.drawLabel(std::to_string(row), left + 13, top + 1, 6, 14, 1, Rgba{200, 200, 200, 255});
        }
    }
    return sheet.writePng(path);
}

bool writeItemColours(const std::string& path)
{
    PlaceholderImage image(64, 64, Rgba{255, 255, 255, 255});
    for (int s = 0; s < 8; ++s) {
        image.fillBox(s * 8, 0, 8, 64, ITEM_STRIPES[s]);
    }
    return image.writePng(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_puppy_looks TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    for (const char* folder : {"images/jackrussell/", "images/shirts/", "images/textures/", "metadata/",
                               "varrow/hats/", "varrow/glasses/", "varrow/toys/"}) {
        makeFolders(title + folder);
    }
    bool ok = writeSkin(title + "images/jackrussell/jack_russell_skin.png");
    ok = writeEyeSheet(title + "images/jackrussell/jack_russell_eye_sheet.png") && ok;
    ok = writeShirt(title + "images/shirts/shirt_orange.png", Rgba{250, 130, 20, 255}, "ORANGE SHIRT") && ok;
    ok = writeShirt(title + "images/shirts/shirt_blue.png", Rgba{30, 80, 230, 255}, "BLUE SHIRT") && ok;
    ok = writeItemColours(title + "images/textures/item_colors.png") && ok;
    ok = write(varrow_writer::MakeSkinnedFile({eyeModel()}), title + "varrow/eyetest.VR2") && ok;
    ok = box_models::writePalette(title + "images/textures/outfit_palette.png", outfit_looks::palette()) && ok;
    for (const char* hat : HATS) {
        ok = write(varrow_writer::MakeSkinnedFile({outfit_looks::itemModel(hat, outfit_looks::hatLook(hat))}),
                   title + "varrow/hats/" + hat + ".VR2") &&
             ok;
    }
    ok = write(varrow_writer::MakeSkinnedFile({hatEarsModel()}), title + "varrow/hats/ears_floppy_hats.VR2") && ok;
    for (const char* glasses : GLASSES) {
        ok = write(varrow_writer::MakeSkinnedFile({outfit_looks::itemModel(glasses, outfit_looks::glassesLook(glasses))}),
                   title + "varrow/glasses/" + glasses + ".VR2") &&
             ok;
    }
    ok = write(varrow_writer::MakeSkinnedFile({toyModel()}), title + "varrow/toys/ball_red.VR2") && ok;
    return ok ? 0 : 1;
}
