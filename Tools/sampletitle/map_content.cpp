// Writes the town map's content in the sample title:
//   varrow/main_map/Landscape.VR2        the ground (the map's screen colour)
//   varrow/main_map/<spot>.VR2           one labelled box per building, the dig's chest
//   varrow/main_map/MeetingSpot01.VR2, MeetingSpot_circle.VR2, MeetingSpot_paw.VR2
//   images/textures/map_*.png            the boxes' and the ground's labelled pictures
//   images/textures/dogshow_light_ON.png, dogshow_light_OFF.png (when missing)
//   varrow/main_map/<prop>.VR2           the eleven animated props (labelled boxes)
//   images/textures/<friend>.png         the ten friends' portraits (when missing)
//   images/map_sheet.png, metadata/map.tex   the four arrows, each in its up and down picture
//   data/social_launch_list.json         the visit launch list
//   data/social_learning_1_1_Q.json      lessons of level 1, sub-level 1 naming their
//                                        friend (only when missing: the friend visit's
//                                        content writes whole lessons)
//
// A building's box stands on the ground (z = 0) under its normal view's focus point
// (camera_loc), so a focused spot lies under the screen centre; with a focus point
// below the ground the box stands where the view's centre line meets the ground.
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

// A quad, corners counter-clockwise seen from the side the normal faces; the
// picture's top edge along corners 3-2.
void addQuad(skinned_mesh& mesh, const float c[4][3], const float n[3])
{
    static const float UV[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const uint16_t base = static_cast<uint16_t>(mesh.Vertices.size());
    for (int k = 0; k < 4; ++k) {
        mesh.Vertices.push_back(corner(c[k][0], c[k][1], c[k][2], n, UV[k][0], UV[k][1]));
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) {
        mesh.Indices.push_back(static_cast<uint16_t>(base + i));
    }
}

// A box whose five visible faces each show the whole picture.
skinned_model box(const std::string& name, float x0, float x1, float y0, float y1, float z0, float z1,
                  const std::string& texture)
{
    skinned_model model = oneMeshModel(name, texture);
    skinned_mesh& mesh = model.Meshes[0];
    const float front[4][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}};
    const float back[4][3] = {{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}};
    const float left[4][3] = {{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}};
    const float right[4][3] = {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}};
    const float top[4][3] = {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const float nFront[3] = {0, -1, 0}, nBack[3] = {0, 1, 0}, nLeft[3] = {-1, 0, 0}, nRight[3] = {1, 0, 0},
                nTop[3] = {0, 0, 1};
    addQuad(mesh, front, nFront);
    addQuad(mesh, back, nBack);
    addQuad(mesh, left, nLeft);
    addQuad(mesh, right, nRight);
    addQuad(mesh, top, nTop);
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

bool writeModel(const skinned_model& model, const std::string& path)
{
    std::string error;
    if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile({model}), path, {}, &error)) {
        std::fprintf(stderr, "make_map_content: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool labelled(const std::string& path, int width, int height, Rgba fill, const std::string& label, int scale)
{
    PlaceholderImage image(width, height, fill);
    const Rgba dark = {30, 30, 30, 255};
    image.fillBox(0, 0, width, 2, dark);
    image.fillBox(0, height - 2, width, 2, dark);
    image.fillBox(0, 0, 2, height, dark);
    image.fillBox(width - 2, 0, 2, height, dark);
    image.drawLabel(label, 4, 4, width - 8, height - 8, scale, dark);
    return image.writePng(path);
}

// The view each spot's box stands under: camera_loc {x, y, z} (tilt 1.059 for all).
struct Spot {
    const char* file;
    const char* label;
    float x, y, z;
    Rgba colour;
};

const float TILT = 1.059f;

bool writeLandscapeAndSpots(const std::string& title)
{
    const std::string models = title + "varrow/main_map/";
    const std::string textures = title + "images/textures/";
    makeFolders(models);
    makeFolders(textures);
    bool ok = true;

    // The ground: far wider than any view; the map's screen colour with a few labels.
    {
        PlaceholderImage ground(256, 256, Rgba{MAP_SCREEN.r, MAP_SCREEN.g, MAP_SCREEN.b, 255});
        const Rgba ink = {uint8_t(MAP_SCREEN.r / 2), uint8_t(MAP_SCREEN.g / 2), uint8_t(MAP_SCREEN.b / 2), 255};
        for (int row = 0; row < 4; ++row) {
            ground.drawLabel("TOWN MAP", 0, row * 64 + 24, 256, 16, 1, ink);
        }
        ok &= ground.writePng(textures + "map_landscape.png");
        skinned_model landscape = oneMeshModel("landscape", "map_landscape.png");
        const float c[4][3] = {{-2400, -2400, 0}, {2400, -2400, 0}, {2400, 2400, 0}, {-2400, 2400, 0}};
        const float up[3] = {0, 0, 1};
        addQuad(landscape.Meshes[0], c, up);
        ok &= writeModel(landscape, models + "Landscape.VR2");
    }

    // The buildings, the dog park in two parts and the dig's chest.
    const Spot spots[] = {{"BarkMart", "PET SHOP", -433, -194, 37, {230, 120, 60, 255}},
                          {"AdoptAPet", "ADOPT", 285, 240, 47, {240, 150, 200, 255}},
                          {"DogHouse", "HOUSE", -3, -374, -3, {205, 160, 110, 255}},
                          {"DogShow", "DOG SHOW", -273, 586.8f, 107, {170, 60, 90, 255}},
                          {"DogPark_playground", "PARK", 847, 236, 27, {90, 170, 90, 255}},
                          {"TrainingCenter", "TRAINING", 737, -414.1f, 57, {90, 140, 220, 255}},
                          {"PupBoutique", "CLOTHES", 397, -444, 57, {200, 110, 220, 255}}};
    for (const Spot& s : spots) {
        // Where the view's centre line meets the ground, and a height that puts the
        // focus point inside the box.
        const float groundY = s.z < 0 ? s.y + s.z * std::tan(TILT) : s.y;
        const float height = s.z > 30 ? 2 * s.z : 60;
        const std::string picture = std::string("map_") + s.file + ".png";
        ok &= labelled(textures + picture, 128, 64, s.colour, s.label, 2);
        ok &= writeModel(box(s.file, s.x - 60, s.x + 60, groundY - 45, groundY + 45, 0, height, picture),
                         models + s.file + ".VR2");
    }
    // The park's fence: a low ring of posts around the playground.
    {
        ok &= labelled(textures + "map_DogPark_fence.png", 64, 32, Rgba{240, 240, 230, 255}, "FENCE", 1);
        skinned_model fence =
            box("DogPark_fence", 847 - 100, 847 + 100, 236 - 80, 236 - 70, 0, 20, "map_DogPark_fence.png");
        ok &= writeModel(fence, models + "DogPark_fence.VR2");
    }
    // The chest stands in its node (471.9, -80.1, 0) under the dig's view (467, 26, -43).
    {
        const float groundY = 26 + -43 * std::tan(TILT) - -80.1f;
        const float x = 467 - 471.9f;
        ok &= labelled(textures + "map_DiggingSpot_chest.png", 64, 32, Rgba{150, 100, 40, 255}, "DIG", 2);
        ok &= writeModel(
            box("DiggingSpot_chest", x - 35, x + 35, groundY - 25, groundY + 25, 0, 40, "map_DiggingSpot_chest.png"),
            models + "DiggingSpot_chest.VR2");
    }
    // The meeting spots' hydrant (its touch area), circle and paw, placed by the map.
    {
        ok &= labelled(textures + "map_MeetingSpot01.png", 32, 64, Rgba{220, 40, 40, 255}, "MEET", 1);
        ok &= writeModel(box("MeetingSpot01", -12, 12, -12, 12, -40, 30, "map_MeetingSpot01.png"),
                         models + "MeetingSpot01.VR2");
        ok &= labelled(textures + "map_MeetingSpot_circle.png", 64, 64, Rgba{250, 220, 90, 255}, "MEET", 2);
        ok &= writeModel(flat("MeetingSpot_circle", 40, 40, -20, "map_MeetingSpot_circle.png"),
                         models + "MeetingSpot_circle.VR2");
        ok &= labelled(textures + "map_MeetingSpot_paw.png", 32, 32, Rgba{120, 70, 40, 255}, "PAW", 1);
        ok &=
            writeModel(flat("MeetingSpot_paw", 15, 15, -20, "map_MeetingSpot_paw.png"), models + "MeetingSpot_paw.VR2");
    }
    // The dog show's light rows take these two pictures.
    if (!exists(textures + "dogshow_light_ON.png")) {
        ok &= labelled(textures + "dogshow_light_ON.png", 32, 32, Rgba{255, 240, 120, 255}, "ON", 1);
    }
    if (!exists(textures + "dogshow_light_OFF.png")) {
        ok &= labelled(textures + "dogshow_light_OFF.png", 32, 32, Rgba{90, 80, 60, 255}, "OFF", 1);
    }
    return ok;
}

// The animated props, each a labelled box around its node (the map places the node);
// the boxes sit on the roofs of the building boxes above so that they show.  The two
// rows of dog-show lights stand at the origin and are placed in the model: two bars
// across the dog show's front.  "MeetingSpot02" is the friend picture board.
bool writeProps(const std::string& title)
{
    const std::string models = title + "varrow/main_map/";
    const std::string textures = title + "images/textures/";
    struct Prop {
        const char* file;
        const char* label;
        float x0, x1, y0, y1, z0, z1;
        Rgba colour;
    };
    const Prop props[] = {
        {"BarkMart_bone", "BONE", -25, 25, -6, 6, -6, 6, {225, 200, 150, 255}},
        {"TrainingCenter_dog", "DOG", -12, 12, -18, 18, 57, 87, {160, 110, 60, 255}},
        {"Pup Boutique_sign", "SIGN", -30, 30, -3, 3, 44, 74, {250, 90, 160, 255}},
        {"AdoptAPet_dog", "DOG", -12, 12, -12, 12, 12, 40, {180, 130, 80, 255}},
        {"DogHouse_smoke", "SMOKE", -10, 10, -10, 10, 0, 20, {200, 200, 205, 255}},
        {"DogPark_merrygoround", "RIDE", -30, 30, -30, 30, 27, 42, {240, 80, 60, 255}},
        {"MeetingSpot02", "FRIEND", -20, 20, -2, 2, 0, 40, {170, 190, 220, 255}},
    };
    bool ok = true;
    for (const Prop& p : props) {
        const std::string picture = std::string("map_prop_") + p.file + ".png";
        ok &= labelled(textures + picture, 64, 32, p.colour, p.label, 1);
        ok &= writeModel(box(p.file, p.x0, p.x1, p.y0, p.y1, p.z0, p.z1, picture), models + p.file + ".VR2");
    }
    // The dog show's box: x -333..-213, front at y 541.8, 214 high.
    ok &= writeModel(box("DogShow_lights_01", -323, -223, 534, 538, 170, 182, "dogshow_light_ON.png"),
                     models + "DogShow_lights_01.VR2");
    ok &= writeModel(box("DogShow_lights_02", -323, -223, 534, 538, 150, 162, "dogshow_light_OFF.png"),
                     models + "DogShow_lights_02.VR2");

    // Friend portraits for the pictures at the meeting spots.
    static const char* const FRIENDS[10] = {"cupcake", "ginger", "zoe",     "sadie", "mona",
                                            "max",     "charlie", "lucky", "sam",   "buddy"};
    static const Rgba COLOURS[10] = {{250, 190, 210, 255}, {240, 150, 70, 255},  {150, 200, 250, 255},
                                     {200, 200, 200, 255}, {210, 160, 240, 255}, {140, 110, 80, 255},
                                     {250, 230, 120, 255}, {130, 220, 140, 255}, {240, 120, 120, 255},
                                     {180, 150, 110, 255}};
    for (int i = 0; i < 10; ++i) {
        const std::string path = textures + FRIENDS[i] + ".png";
        if (!exists(path)) {
            std::string label = FRIENDS[i];
            for (char& c : label) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            ok &= labelled(path, 64, 64, COLOURS[i], label, 1);
        }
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
