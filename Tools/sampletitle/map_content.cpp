// Writes the town map's content in the sample title:
//   varrow/main_map/Landscape.VR2        the ground (the map's screen colour) and the
//                                        "TOWN MAP" board in front of the town
//   varrow/main_map/<spot>.VR2           one building per spot, the park's lawn and
//                                        fence, the dig's chest
//   varrow/main_map/MeetingSpot01.VR2, MeetingSpot_circle.VR2, MeetingSpot_paw.VR2
//   images/textures/map_*.png            their pictures
//   images/textures/dogshow_light_ON.png, dogshow_light_OFF.png
//   varrow/main_map/<prop>.VR2           the eleven animated props
//   images/textures/<friend>.png         the ten friends' portraits
//   images/map_sheet.png, metadata/map.tex   the four arrows, each in its up and down picture
//   data/social_launch_list.json         the visit launch list
//   data/social_learning_1_1_Q.json      lessons of level 1, sub-level 1 naming their
//                                        friend (only when missing: the friend visit's
//                                        content writes whole lessons)
//
// A spot's model is its touch area (the box around its vertices), so each building
// is laid out around what the map shows over it at the spot's normal view: the
// focus point under the screen centre and the map's sparkles (x from the screen's
// centre column, y from its bottom edge, drawn up and right in a 48-pixel frame).
// At that view the centre of every sparkle's frame lies on the spot's model, at
// least 12 pixels inside it (8 on a hydrant), and the props stand on the roofs.
//
// Usage: make_map_content TITLE_FOLDER

#include "PlaceholderImageWriter.h"
#include "screen_colours.h"
#include "sheet_writer.h"

#include <VarrowWriter/SkinnedModel.h>

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;
using varrow::pwnt3432_vertex;
using varrow_writer::skinned_mesh;
using varrow_writer::skinned_model;

const Rgba INK = {30, 30, 30, 255};
const Rgba GROUND = {MAP_SCREEN.r, MAP_SCREEN.g, MAP_SCREEN.b, 255};

void makeFolders(const std::string& path)
{
    for (std::string::size_type i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            mkdir(path.substr(0, i).c_str(), 0755);
        }
    }
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

pwnt3432_vertex corner(float x, float y, float z, const float n[3], float u, float v)
{
    pwnt3432_vertex out{};
    out.Position[0] = x;
    out.Position[1] = y;
    out.Position[2] = z;
    out.BoneWeights[0] = 255;
    out.Normal[0] = n[0];
    out.Normal[1] = n[1];
    out.Normal[2] = n[2];
    out.UV[0] = u;
    out.UV[1] = v;
    return out;
}

skinned_model oneMeshModel(const std::string& name, const std::string& texture)
{
    skinned_model model;
    model.Name = name;
    model.Bones.resize(1);
    model.Bones[0].Name = "root";
    skinned_mesh mesh;
    mesh.Name = name;
    mesh.Bones = {"root"};
    mesh.DiffuseTextures = {texture};
    model.Meshes.push_back(mesh);
    return model;
}

// A part of a picture: u left to right, v top to bottom.
struct Area {
    float u0, v0, u1, v1;
};
const Area WHOLE = {0, 0, 1, 1};

// A quad, corners counter-clockwise seen from the side the normal faces; the
// area's top edge along corners 3-2.
void addQuad(skinned_mesh& mesh, const float c[4][3], const float n[3], const Area& a = WHOLE)
{
    const float uv[4][2] = {{a.u0, a.v1}, {a.u1, a.v1}, {a.u1, a.v0}, {a.u0, a.v0}};
    const uint16_t base = static_cast<uint16_t>(mesh.Vertices.size());
    for (int k = 0; k < 4; ++k) {
        mesh.Vertices.push_back(corner(c[k][0], c[k][1], c[k][2], n, uv[k][0], uv[k][1]));
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) {
        mesh.Indices.push_back(static_cast<uint16_t>(base + i));
    }
}

struct Extent {
    float x0, x1, y0, y1, z0, z1;
};

// The five faces of a box that the map's camera can see: the front (toward -y, where
// the camera stands), the three other sides and the top.
void addBox(skinned_mesh& mesh, const Extent& e, const Area& front = WHOLE, const Area& side = WHOLE,
            const Area& top = WHOLE)
{
    const float f[4][3] = {{e.x0, e.y0, e.z0}, {e.x1, e.y0, e.z0}, {e.x1, e.y0, e.z1}, {e.x0, e.y0, e.z1}};
    const float b[4][3] = {{e.x1, e.y1, e.z0}, {e.x0, e.y1, e.z0}, {e.x0, e.y1, e.z1}, {e.x1, e.y1, e.z1}};
    const float l[4][3] = {{e.x0, e.y1, e.z0}, {e.x0, e.y0, e.z0}, {e.x0, e.y0, e.z1}, {e.x0, e.y1, e.z1}};
    const float r[4][3] = {{e.x1, e.y0, e.z0}, {e.x1, e.y1, e.z0}, {e.x1, e.y1, e.z1}, {e.x1, e.y0, e.z1}};
    const float t[4][3] = {{e.x0, e.y0, e.z1}, {e.x1, e.y0, e.z1}, {e.x1, e.y1, e.z1}, {e.x0, e.y1, e.z1}};
    const float nFront[3] = {0, -1, 0}, nBack[3] = {0, 1, 0}, nLeft[3] = {-1, 0, 0}, nRight[3] = {1, 0, 0},
                nTop[3] = {0, 0, 1};
    addQuad(mesh, f, nFront, front);
    addQuad(mesh, b, nBack, side);
    addQuad(mesh, l, nLeft, side);
    addQuad(mesh, r, nRight, side);
    addQuad(mesh, t, nTop, top);
}

// A model of boxes that each show the whole picture on every face.
skinned_model boxes(const std::string& name, const std::vector<Extent>& parts, const std::string& texture)
{
    skinned_model model = oneMeshModel(name, texture);
    for (const Extent& e : parts) {
        addBox(model.Meshes[0], e);
    }
    return model;
}

// A flat shape lying at z, around the origin.
skinned_model flat(const std::string& name, float halfX, float halfY, float z, const std::string& texture)
{
    skinned_model model = oneMeshModel(name, texture);
    const float c[4][3] = {{-halfX, -halfY, z}, {halfX, -halfY, z}, {halfX, halfY, z}, {-halfX, halfY, z}};
    const float up[3] = {0, 0, 1};
    addQuad(model.Meshes[0], c, up);
    return model;
}

bool writeModel(const std::vector<skinned_model>& models, const std::string& path)
{
    std::string error;
    if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile(models), path, {}, &error)) {
        std::fprintf(stderr, "make_map_content: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

Rgba shade(Rgba c, float f)
{
    auto k = [f](uint8_t v) { return static_cast<uint8_t>(std::fmin(255.0f, v * f)); };
    return Rgba{k(c.r), k(c.g), k(c.b), 255};
}

void frame(PlaceholderImage& image, int left, int top, int width, int height, int border, Rgba colour)
{
    image.fillBox(left, top, width, border, colour);
    image.fillBox(left, top + height - border, width, border, colour);
    image.fillBox(left, top, border, height, colour);
    image.fillBox(left + width - border, top, border, height, colour);
}

// A plain picture with a dark frame.
bool framed(const std::string& path, int width, int height, Rgba fill)
{
    PlaceholderImage image(width, height, fill);
    frame(image, 0, 0, width, height, 2, shade(fill, 0.55f));
    return image.writePng(path);
}

// A building's picture, 128 x 128: the front wall with the spot's name over its door
// in the upper three quarters, a side wall and the roof below.  The name is written
// on the front wall only, where the props on the roof never stand in front of it.
const Area FRONT = {0, 0, 1, 0.75f};
const Area SIDE = {0, 0.75f, 0.5f, 1};
const Area ROOF = {0.5f, 0.75f, 1, 1};

bool buildingPicture(const std::string& path, Rgba colour, const std::string& label, int scale, int labelTop,
                     int labelWidth, bool door)
{
    PlaceholderImage image(128, 128, colour);
    frame(image, 0, 0, 128, 96, 3, INK);
    image.drawLabel(label, 4, labelTop, labelWidth, 9 * scale + 6, scale, INK);
    if (door) {
        image.fillBox(52, 70, 24, 26, shade(colour, 0.45f));
        frame(image, 52, 70, 24, 26, 2, INK);
    }
    frame(image, 0, 96, 64, 32, 3, INK);
    image.fillBox(64, 96, 64, 32, shade(colour, 0.6f));
    frame(image, 64, 96, 64, 32, 3, INK);
    return image.writePng(path);
}

// The friend's portrait on the turning picture at a meeting spot: a puppy's face in
// the friend's colour.
bool portrait(const std::string& path, Rgba colour)
{
    PlaceholderImage image(64, 64, Rgba{235, 245, 255, 255});
    const Rgba ear = shade(colour, 0.6f);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float dx = x + 0.5f - 32, dy = y + 0.5f - 36;
            const float lx = x + 0.5f - 14, rx = x + 0.5f - 50, ey = y + 0.5f - 26;
            if (dx * dx + dy * dy < 19 * 19) {
                image.set(x, y, colour);
            } else if ((lx * lx / 49 + ey * ey / 256 < 1) || (rx * rx / 49 + ey * ey / 256 < 1)) {
                image.set(x, y, ear);
            }
        }
    }
    image.fillBox(23, 30, 5, 6, INK);
    image.fillBox(36, 30, 5, 6, INK);
    image.fillBox(28, 41, 8, 5, INK);
    frame(image, 0, 0, 64, 64, 2, INK);
    return image.writePng(path);
}

struct Building {
    const char* file;
    const char* label;
    int scale;
    int labelTop;
    int labelWidth; // from the front wall's left edge
    Extent box;
    Rgba colour;
};

// The buildings, in the map's world (their models are placed at the origin).
const Building BUILDINGS[] = {
    {"BarkMart", "PET SHOP", 2, 24, 120, {-510, -355, -282, -180, 0, 80}, {230, 120, 60, 255}},
    {"AdoptAPet", "ADOPT", 3, 18, 120, {246, 372, 146, 250, 0, 94}, {240, 150, 200, 255}},
    {"DogHouse", "HOUSE", 3, 18, 120, {-20, 70, -555, -440, 0, 80}, {205, 160, 110, 255}},
    // The two rows of lights cross the upper front; the right arrow stands over the
    // front's right fifth.
    {"DogShow", "DOG SHOW", 2, 42, 104, {-340, -124, 562, 660, 0, 214}, {170, 60, 90, 255}},
    {"TrainingCenter", "TRAINING", 2, 24, 120, {690, 818, -490, -380, 0, 114}, {90, 140, 220, 255}},
    {"PupBoutique", "CLOTHES", 2, 24, 120, {362, 498, -535, -420, 0, 114}, {200, 110, 220, 255}}};

// The park: a lawn with the spot's name on its far half (the merry-go-round turns
// on its near left) and a fence around it.
const Extent LAWN = {775, 995, 205, 465, 0, 6};
const Extent FENCE = {770, 1000, 200, 470, 0, 20};

bool writeLandscapeAndSpots(const std::string& title)
{
    const std::string models = title + "varrow/main_map/";
    const std::string textures = title + "images/textures/";
    makeFolders(models);
    makeFolders(textures);
    bool ok = true;

    // The ground, far wider than any view, and a board in front of the town that only
    // the starting overview shows, below its middle.
    {
        ok &= PlaceholderImage(16, 16, GROUND).writePng(textures + "map_landscape.png");
        skinned_model landscape = oneMeshModel("landscape", "map_landscape.png");
        const float c[4][3] = {{-2400, -2400, 0}, {2400, -2400, 0}, {2400, 2400, 0}, {-2400, 2400, 0}};
        const float up[3] = {0, 0, 1};
        addQuad(landscape.Meshes[0], c, up);

        PlaceholderImage sign(256, 64, Rgba{250, 240, 200, 255});
        frame(sign, 0, 0, 256, 64, 4, Rgba{110, 70, 30, 255});
        sign.drawLabel("TOWN MAP", 16, 8, 224, 48, 4, Rgba{110, 70, 30, 255});
        ok &= sign.writePng(textures + "map_town_sign.png");
        skinned_model board = oneMeshModel("town_sign", "map_town_sign.png");
        const float toward[3] = {0, -1, 0};
        const float face[4][3] = {{-60, -760, 25}, {420, -760, 25}, {420, -760, 125}, {-60, -760, 125}};
        addQuad(board.Meshes[0], face, toward);
        ok &= framed(textures + "map_town_post.png", 16, 16, Rgba{130, 90, 50, 255});
        skinned_model posts = boxes("town_sign_posts", {{-40, -30, -758, -748, 0, 25}, {390, 400, -758, -748, 0, 25}},
                                    "map_town_post.png");
        ok &= writeModel({landscape, board, posts}, models + "Landscape.VR2");
    }

    for (const Building& b : BUILDINGS) {
        const std::string picture = std::string("map_") + b.file + ".png";
        ok &= buildingPicture(textures + picture, b.colour, b.label, b.scale, b.labelTop, b.labelWidth, true);
        skinned_model model = oneMeshModel(b.file, picture);
        addBox(model.Meshes[0], b.box, FRONT, SIDE, ROOF);
        if (std::string(b.file) == "DogHouse") {
            // The chimney under the smoke prop.
            addBox(model.Meshes[0], {17, 33, -465, -449, 70, 112}, SIDE, SIDE, ROOF);
        }
        ok &= writeModel({model}, models + b.file + ".VR2");
    }

    // The park's lawn and fence (both enter the park).
    {
        // Twice as many columns as rows: the camera sees the lawn's depth foreshortened.
        PlaceholderImage lawn(256, 128, Rgba{90, 170, 90, 255});
        frame(lawn, 0, 0, 256, 128, 3, Rgba{60, 120, 60, 255});
        lawn.drawLabel("DOG PARK", 12, 8, 232, 42, 4, Rgba{30, 70, 30, 255});
        ok &= lawn.writePng(textures + "map_DogPark_playground.png");
        ok &= writeModel({boxes("DogPark_playground", {LAWN}, "map_DogPark_playground.png")},
                         models + "DogPark_playground.VR2");

        // White pickets on a dark rail.
        PlaceholderImage fence(64, 16, Rgba{70, 60, 50, 255});
        for (int x = 1; x < 64; x += 8) {
            fence.fillBox(x, 0, 5, 16, Rgba{245, 245, 235, 255});
        }
        ok &= fence.writePng(textures + "map_DogPark_fence.png");
        const float w = 3;
        ok &= writeModel({boxes("DogPark_fence",
                                {{FENCE.x0, FENCE.x1, FENCE.y0, FENCE.y0 + w, 0, FENCE.z1},
                                 {FENCE.x0, FENCE.x1, FENCE.y1 - w, FENCE.y1, 0, FENCE.z1},
                                 {FENCE.x0, FENCE.x0 + w, FENCE.y0, FENCE.y1, 0, FENCE.z1},
                                 {FENCE.x1 - w, FENCE.x1, FENCE.y0, FENCE.y1, 0, FENCE.z1}},
                                "map_DogPark_fence.png")},
                         models + "DogPark_fence.VR2");
    }

    // The chest stands in its node (471.9, -80.1, 0), under the dig's view (467, 26,
    // -43), whose centre line meets the ground at y -51.
    {
        const float nodeX = 471.9f, nodeY = -80.1f;
        ok &=
            buildingPicture(textures + "map_DiggingSpot_chest.png", Rgba{150, 100, 40, 255}, "DIG", 4, 24, 120, false);
        skinned_model chest = oneMeshModel("DiggingSpot_chest", "map_DiggingSpot_chest.png");
        addBox(chest.Meshes[0], {462 - nodeX, 512 - nodeX, -100 - nodeY, -40 - nodeY, 0, 40}, FRONT, SIDE, ROOF);
        ok &= writeModel({chest}, models + "DiggingSpot_chest.VR2");
    }

    // The meeting spots' hydrant (its touch area), circle and paw, placed by the map
    // with the hydrant's middle 40 above the ground.  The hydrant's arms reach out to
    // where the spot's sparkle stands, right of its body.
    {
        ok &= framed(textures + "map_MeetingSpot01.png", 16, 32, Rgba{220, 40, 40, 255});
        ok &= writeModel({boxes("MeetingSpot01",
                                {{-13, 13, -13, 13, -40, 24}, {-10, 10, -10, 10, 24, 32}, {-28, 28, -6, 6, -20, -2}},
                                "map_MeetingSpot01.png")},
                         models + "MeetingSpot01.VR2");

        // A yellow disc and a paw print on the ground's colour.
        PlaceholderImage circle(64, 64, GROUND);
        PlaceholderImage paw(32, 32, GROUND);
        const Rgba yellow = {250, 220, 90, 255}, rim = {200, 160, 40, 255}, brown = {120, 70, 40, 255};
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float r = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
                if (r < 31) {
                    circle.set(x, y, r < 28 ? yellow : rim);
                }
            }
        }
        const float pads[5][3] = {{16, 20, 7}, {7, 11, 3.5f}, {13, 6, 3.5f}, {19, 6, 3.5f}, {25, 11, 3.5f}};
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                for (const float* pad : pads) {
                    if (std::hypot(x + 0.5f - pad[0], y + 0.5f - pad[1]) < pad[2]) {
                        paw.set(x, y, brown);
                    }
                }
            }
        }
        ok &= circle.writePng(textures + "map_MeetingSpot_circle.png");
        ok &= writeModel({flat("MeetingSpot_circle", 40, 40, -20, "map_MeetingSpot_circle.png")},
                         models + "MeetingSpot_circle.VR2");
        ok &= paw.writePng(textures + "map_MeetingSpot_paw.png");
        ok &= writeModel({flat("MeetingSpot_paw", 15, 15, -20, "map_MeetingSpot_paw.png")},
                         models + "MeetingSpot_paw.VR2");
    }

    // The dog show's rows of lights take these two pictures: a row of bulbs, lit and unlit.
    for (int lit = 0; lit < 2; ++lit) {
        PlaceholderImage lights(64, 16, Rgba{60, 40, 40, 255});
        for (int k = 0; k < 6; ++k) {
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 10; ++x) {
                    if (std::hypot(x + 0.5f - 5, y + 0.5f - 8) < 4.5f) {
                        lights.set(2 + k * 10 + x, y, lit ? Rgba{255, 245, 130, 255} : Rgba{110, 100, 70, 255});
                    }
                }
            }
        }
        ok &= lights.writePng(textures + (lit ? "dogshow_light_ON.png" : "dogshow_light_OFF.png"));
    }
    return ok;
}

// A small dog standing on `base`, facing the camera: body, head, ears and tail.
std::vector<Extent> dogFigure(float base)
{
    return {{-12, 8, -6, 6, base + 6, base + 18},
            {4, 16, -7, 7, base + 14, base + 28},
            {4, 7, -6, -2, base + 28, base + 34},
            {13, 16, -6, -2, base + 28, base + 34},
            {-16, -12, -2, 2, base + 14, base + 24},
            {-10, -6, -4, 4, base, base + 6},
            {2, 6, -4, 4, base, base + 6}};
}

// The animated props; the map places each one's node (and turns, swings or lifts it).
// The two rows of dog-show lights stand at the origin and are placed in the model:
// two bars across the dog show's front.  "MeetingSpot02" is the friend picture board.
bool writeProps(const std::string& title)
{
    const std::string models = title + "varrow/main_map/";
    const std::string textures = title + "images/textures/";
    bool ok = true;

    // The bone swings on its node 138 above the ground; it hangs just over the pet
    // shop's roof (80).
    ok &= framed(textures + "map_prop_BarkMart_bone.png", 16, 16, Rgba{245, 235, 205, 255});
    ok &= writeModel(
        {boxes("BarkMart_bone", {{-18, 18, -4, 4, -44, -36}, {-26, -16, -7, 7, -47, -33}, {16, 26, -7, 7, -47, -33}},
               "map_prop_BarkMart_bone.png")},
        models + "BarkMart_bone.VR2");
    // The training centre's dog rocks on its roof (114; node at 57).
    ok &= framed(textures + "map_prop_TrainingCenter_dog.png", 16, 16, Rgba{160, 110, 60, 255});
    ok &= writeModel({boxes("TrainingCenter_dog", dogFigure(57), "map_prop_TrainingCenter_dog.png")},
                     models + "TrainingCenter_dog.VR2");
    // The clothing store's turning sign shows a shirt (roof 114; node at 70).
    {
        PlaceholderImage sign(64, 32, Rgba{250, 90, 160, 255});
        const Rgba shirt = {255, 255, 255, 255};
        sign.fillBox(24, 8, 16, 20, shirt);
        sign.fillBox(14, 8, 10, 7, shirt);
        sign.fillBox(40, 8, 10, 7, shirt);
        sign.fillBox(29, 8, 6, 3, Rgba{250, 90, 160, 255});
        frame(sign, 0, 0, 64, 32, 2, INK);
        ok &= sign.writePng(textures + "map_prop_Pup Boutique_sign.png");
        skinned_model model = oneMeshModel("Pup Boutique_sign", "map_prop_Pup Boutique_sign.png");
        addBox(model.Meshes[0], {-30, 30, -3, 3, 54, 84});
        addBox(model.Meshes[0], {-2, 2, -2, 2, 44, 54}, {0.45f, 0.8f, 0.55f, 0.95f}, {0.45f, 0.8f, 0.55f, 0.95f},
               {0.45f, 0.8f, 0.55f, 0.95f});
        ok &= writeModel({model}, models + "Pup Boutique_sign.VR2");
    }
    // The adoption centre's dog hops on its roof (94; node at 82).
    ok &= framed(textures + "map_prop_AdoptAPet_dog.png", 16, 16, Rgba{180, 130, 80, 255});
    ok &=
        writeModel({boxes("AdoptAPet_dog", dogFigure(12), "map_prop_AdoptAPet_dog.png")}, models + "AdoptAPet_dog.VR2");
    // Puffs of smoke turning over the house's chimney (node at 116, chimney top 112).
    ok &= framed(textures + "map_prop_DogHouse_smoke.png", 16, 16, Rgba{215, 215, 220, 255});
    ok &=
        writeModel({boxes("DogHouse_smoke", {{-7, 7, -7, 7, -2, 10}, {-2, 12, -6, 8, 10, 22}, {-10, 2, -4, 8, 22, 32}},
                          "map_prop_DogHouse_smoke.png")},
                   models + "DogHouse_smoke.VR2");
    // The merry-go-round on the park's lawn (6; node at 27): a turning floor with
    // seats, a pole and a roof.
    {
        PlaceholderImage ride(64, 16, Rgba{240, 80, 60, 255});
        for (int x = 0; x < 64; x += 16) {
            ride.fillBox(x, 0, 8, 16, Rgba{250, 230, 90, 255});
        }
        ok &= ride.writePng(textures + "map_prop_DogPark_merrygoround.png");
        ok &= writeModel({boxes("DogPark_merrygoround",
                                {{-30, 30, -30, 30, -21, -14},
                                 {-2, 2, -2, 2, -14, 14},
                                 {-32, 32, -32, 32, 14, 20},
                                 {16, 26, -5, 5, -14, -4},
                                 {-26, -16, -5, 5, -14, -4},
                                 {-5, 5, 16, 26, -14, -4},
                                 {-5, 5, -26, -16, -14, -4}},
                                "map_prop_DogPark_merrygoround.png")},
                         models + "DogPark_merrygoround.VR2");
    }
    // The friend picture board (the map gives it the friend's portrait).
    ok &= framed(textures + "map_prop_MeetingSpot02.png", 16, 16, Rgba{170, 190, 220, 255});
    ok &= writeModel({boxes("MeetingSpot02", {{-20, 20, -2, 2, 0, 40}}, "map_prop_MeetingSpot02.png")},
                     models + "MeetingSpot02.VR2");
    // The dog show's front is at y 562, from x -340 to -124, 214 high.
    ok &= writeModel({boxes("DogShow_lights_01", {{-320, -144, 554, 560, 170, 182}}, "dogshow_light_ON.png")},
                     models + "DogShow_lights_01.VR2");
    ok &= writeModel({boxes("DogShow_lights_02", {{-320, -144, 554, 560, 150, 162}}, "dogshow_light_OFF.png")},
                     models + "DogShow_lights_02.VR2");

    // Friend portraits for the pictures at the meeting spots.
    static const char* const FRIENDS[10] = {"cupcake", "ginger", "zoe",     "sadie", "mona",
                                            "max",     "charlie", "lucky", "sam",   "buddy"};
    static const Rgba COLOURS[10] = {{250, 190, 210, 255}, {240, 150, 70, 255},  {150, 200, 250, 255},
                                     {200, 200, 200, 255}, {210, 160, 240, 255}, {140, 110, 80, 255},
                                     {250, 230, 120, 255}, {130, 220, 140, 255}, {240, 120, 120, 255},
                                     {180, 150, 110, 255}};
    for (int i = 0; i < 10; ++i) {
        ok &= portrait(textures + FRIENDS[i] + ".png", COLOURS[i]);
    }
    return ok;
}

// "map": the arrows on a 512 x 512 sheet.  Left and right arrows stand at the
// screen's sides, up at the top, down at the bottom.
bool writeMapSheet(const std::string& title)
{
    using sheet_writer::Entry;
    makeFolders(title + "images/");
    makeFolders(title + "metadata/");
    PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    struct Arrow {
        const char* name;
        const char* label;
        int width, height, screenX, screenY;
    };
    const Arrow arrows[4] = {{"left", "<", 32, 48, 4, 96},
                             {"up", "^", 48, 32, 136, 204},
                             {"right", ">", 32, 48, 284, 96},
                             {"down", "v", 48, 32, 136, 4}};
    std::vector<Entry> entries;
    const Rgba upColour = {250, 200, 60, 255};
    const Rgba downColour = {200, 140, 30, 255};
    const Rgba ink = {60, 30, 10, 255};
    int x = 0;
    for (const Arrow& a : arrows) {
        for (int pressed = 0; pressed < 2; ++pressed) {
            const Rgba fill = pressed ? downColour : upColour;
            sheet.fillBox(x, 0, a.width, a.height, ink);
            sheet.fillBox(x + 2, 2, a.width - 4, a.height - 4, fill);
            // An arrow head: a filled triangle pointing the arrow's way.
            for (int py = 0; py < a.height - 12; ++py) {
                for (int px = 0; px < a.width - 12; ++px) {
                    const float u = (px + 0.5f) / (a.width - 12);
                    const float v = (py + 0.5f) / (a.height - 12);
                    bool inside = false;
                    if (std::string(a.name) == "left") {
                        inside = std::fabs(v - 0.5f) * 2 <= u;
                    } else if (std::string(a.name) == "right") {
                        inside = std::fabs(v - 0.5f) * 2 <= 1 - u;
                    } else if (std::string(a.name) == "up") {
                        inside = std::fabs(u - 0.5f) * 2 <= v;
                    } else {
                        inside = std::fabs(u - 0.5f) * 2 <= 1 - v;
                    }
                    if (inside) {
                        sheet.set(x + 6 + px, 6 + py, ink);
                    }
                }
            }
            entries.push_back({std::string("map/arrow_") + a.name + (pressed ? "_down.png" : "_up.png"), x, x + a.width,
                               0, a.height, a.screenX, a.screenY});
            x += a.width + 2;
        }
    }
    bool ok = sheet.writePng(title + "images/map_sheet.png");
    ok &= sheet_writer::writeFile(title + "metadata/map.tex", sheet_writer::texBlock("map_sheet.png", entries));
    return ok;
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The launch list and the lessons of level 1, sub-level 1 (16 questions), whose
// friends are named as the visits name them ("friend_suffix").
bool writeLaunchData(const std::string& title)
{
    const std::string data = title + "data/";
    makeFolders(data);
    std::string list = "{\n  \"learning_list\": [\"data/social_learning_1_1_1\"],\n  \"joke_list\": [";
    for (int i = 1; i <= 24; ++i) {
        list += std::string(i > 1 ? ", " : "") + "\"data/social_joke_" + std::to_string(i) + "\"";
    }
    list += "]\n}\n";
    bool ok = writeText(data + "social_launch_list.json", list);
    static const char* const FRIENDS[4] = {"cupcake", "ginger", "zoe", "sadie"};
    for (int q = 1; q <= 16; ++q) {
        const std::string path = data + "social_learning_1_1_" + std::to_string(q) + ".json";
        if (exists(path)) {
            continue;
        }
        const std::string name = q == 1 ? "cupcake" : FRIENDS[(q - 1) % 4];
        ok &= writeText(path, "{\"type\": \"mood\", \"social\": {\"npc_puppy\": \"" + name + "_lesson\"}}\n");
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_map_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    bool ok = writeLandscapeAndSpots(title);
    ok &= writeProps(title);
    ok &= writeMapSheet(title);
    ok &= writeLaunchData(title);
    return ok ? 0 : 1;
}
