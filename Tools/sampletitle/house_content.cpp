// Writes the puppy house of the sample title:
//   varrow/house_map/house_inside.VR2    the room (floor, back and side walls)
//   varrow/house_map/<prop>.VR2          the 14 props, the two micro-download variants
//                                        and the five food bags
//   images/textures/house_palette.png    their flat colours, one 8 x 8 cell each (a
//                                        model shows one texture: every face's
//                                        coordinates point at its colour's cell)
//   images/house_sheet.png, metadata/house.tex, metadata/house.chr
//                                        digits, arrows, pop-ups, stylus, A button and
//                                        the "water" and "food" pouring characters
//   images/store_icons_sheet.png, metadata/store_icons.tex
//
// Usage: make_house_content TITLE_FOLDER
//
// The room is z up, the camera looks along +y: floor on z = 0 from x -620 to 680 and
// y -200 to 320, the back wall at y 320.  Every prop stands where its model places it
// (its node stays at the origin), at the x of the house's hint spots; the kitchen,
// bathroom and closet doors are in the default view (centre x -300).

#include "CharacterDirectoryWriter.h"
#include "PlaceholderImageWriter.h"
#include "screen_colours.h"
#include "VarrowWriter/SkinnedModel.h"

#include <sys/stat.h>

#include <cstdint>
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

// The house's screen colour: the back wall.
const Rgba WALL = {HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b, 255};

struct Colour {
    const char* name;
    Rgba rgba;
};

const Colour COLOURS[] = {
    {"wall", WALL},
    {"floor", {HOUSE_FLOOR.r, HOUSE_FLOOR.g, HOUSE_FLOOR.b, 255}},
    {"side", {185, 140, 95, 255}},
    {"door", {150, 90, 40, 255}},
    {"yellow", {250, 210, 40, 255}},
    {"aqua", {40, 200, 200, 255}},
    {"pink", {250, 150, 190, 255}},
    {"red", {220, 40, 40, 255}},
    {"green", {60, 190, 70, 255}},
    {"blue", {50, 90, 220, 255}},
    {"glass", {170, 220, 250, 255}},
    {"gold", {240, 190, 30, 255}},
    {"silver", {200, 200, 210, 255}},
    {"frame", {90, 60, 30, 255}},
    {"white", {245, 245, 245, 255}},
    {"bag_stripe", {80, 170, 90, 255}},
    {"bag_crown", {150, 70, 200, 255}},
    {"bag_bone", {230, 120, 40, 255}},
    {"bag_heart", {230, 70, 120, 255}},
    {"bag_star", {60, 130, 230, 255}},
};

struct Box {
    float x0, x1, y0, y1, z0, z1;
    const char* colour;
};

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

pwnt3432_vertex vertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    pwnt3432_vertex out{};
    out.Position[0] = x;
    out.Position[1] = y;
    out.Position[2] = z;
    out.BoneWeights[0] = 255;
    out.Normal[0] = nx;
    out.Normal[1] = ny;
    out.Normal[2] = nz;
    out.UV[0] = u;
    out.UV[1] = v;
    return out;
}

const int CELL = 8;
const int PALETTE_WIDTH = 256; // 32 cells
const int COLOUR_COUNT = static_cast<int>(sizeof(COLOURS) / sizeof(COLOURS[0]));

int colourIndex(const char* name)
{
    for (int i = 0; i < COLOUR_COUNT; ++i) {
        if (std::string(COLOURS[i].name) == name) {
            return i;
        }
    }
    return 0;
}

// One mesh per box, all on the palette, at the centre of the box colour's cell.
skinned_mesh boxMesh(const Box& b, int index)
{
    const float u = (static_cast<float>(colourIndex(b.colour)) + 0.5f) * CELL / static_cast<float>(PALETTE_WIDTH);
    const float v = 0.5f;
    skinned_mesh mesh;
    mesh.Name = "Box" + std::to_string(index);
    mesh.Bones = {"root"};
    struct Face {
        float n[3];
        float c[4][3];
    };
    const Face faces[6] = {
        {{0, 0, 1}, {{b.x0, b.y0, b.z1}, {b.x1, b.y0, b.z1}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}}},
        {{0, 0, -1}, {{b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y0, b.z0}, {b.x0, b.y0, b.z0}}},
        {{0, -1, 0}, {{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x1, b.y0, b.z1}, {b.x0, b.y0, b.z1}}},
        {{0, 1, 0}, {{b.x1, b.y1, b.z0}, {b.x0, b.y1, b.z0}, {b.x0, b.y1, b.z1}, {b.x1, b.y1, b.z1}}},
        {{1, 0, 0}, {{b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y1, b.z1}, {b.x1, b.y0, b.z1}}},
        {{-1, 0, 0}, {{b.x0, b.y1, b.z0}, {b.x0, b.y0, b.z0}, {b.x0, b.y0, b.z1}, {b.x0, b.y1, b.z1}}},
    };
    for (const Face& f : faces) {
        const uint16_t base = static_cast<uint16_t>(mesh.Vertices.size());
        for (int k = 0; k < 4; ++k) {
            mesh.Vertices.push_back(vertex(f.c[k][0], f.c[k][1], f.c[k][2], f.n[0], f.n[1], f.n[2], u, v));
        }
        mesh.Indices.insert(mesh.Indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                                 base, static_cast<uint16_t>(base + 2),
                                                 static_cast<uint16_t>(base + 3)});
    }
    mesh.DiffuseTextures = {"C:\\art\\house\\house_palette.png"};
    return mesh;
}

bool writeModel(const std::string& path, const std::string& name, const std::vector<Box>& boxes)
{
    skinned_model model;
    model.Name = name;
    model.Bones.resize(1);
    model.Bones[0].Name = "root";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        model.Meshes.push_back(boxMesh(boxes[i], static_cast<int>(i)));
    }
    std::string error;
    if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile({model}), path, {}, &error)) {
        std::fprintf(stderr, "make_house_content: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// A door on the back wall centred on x.
std::vector<Box> door(float x)
{
    return {{x - 28, x + 28, 312, 318, 0, 120, "door"}, {x + 16, x + 22, 308, 312, 55, 61, "gold"}};
}

std::vector<Box> glassCase(float x, const char* trim)
{
    return {{x - 35, x + 35, 270, 300, 0, 110, "glass"}, {x - 37, x + 37, 268, 302, 110, 116, trim}};
}

std::vector<Box> frames(float x, const char* inner)
{
    return {{x - 40, x - 5, 314, 318, 110, 150, "frame"},
            {x - 36, x - 9, 312, 314, 114, 146, inner},
            {x + 5, x + 40, 314, 318, 110, 150, "frame"},
            {x + 9, x + 36, 312, 314, 114, 146, inner}};
}

std::vector<Box> bowl(float x, float y, const char* colour)
{
    return {{x - 12, x + 12, y - 10, y + 10, 0, 7, colour}};
}

std::vector<Box> bag(const char* colour)
{
    // Standing on the shelf slot's origin; the house moves the slot node.
    return {{-10, 10, -6, 6, 0, 26, colour}};
}

struct Prop {
    const char* file;
    std::vector<Box> boxes;
};

std::vector<Prop> props()
{
    return {
        {"toybox_yellow", {{-272, -228, 85, 110, 0, 24, "yellow"}}},
        {"toybox_aqua", {{-272, -228, 85, 110, 0, 24, "aqua"}}},
        {"piggybank", {{-14, 14, 115, 135, 10, 34, "pink"}, {-10, 10, 112, 138, 0, 10, "frame"}}},
        {"food_bowl_red", bowl(400, 20, "red")},
        {"food_bowl_green", bowl(400, 20, "green")},
        {"water_bowl", bowl(345, 20, "blue")},
        {"water_pitcher", {{300, 314, 60, 74, 0, 26, "glass"}}},
        {"bathroom_door", door(-330)},
        {"closet_door", door(-200)},
        {"kitchen_door", door(-440)},
        {"livingroom_door", {{-612, -606, 120, 190, 0, 120, "door"}}},
        {"trophy_case", glassCase(-135, "gold")},
        {"collectables_case", glassCase(-50, "silver")},
        {"picture_frames", frames(85, "blue")},
        {"picture_frames2", frames(200, "green")},
        {"fridge", {{470, 530, 260, 310, 0, 150, "white"}, {474, 478, 256, 260, 70, 110, "silver"}}},
        // The shelf the bags stand on (part of the room).
    };
}

std::vector<Box> room()
{
    return {
        {-620, 680, -200, 320, -4, 0, "floor"},
        {-620, 680, 320, 330, 0, 240, "wall"},
        {-630, -620, -200, 330, 0, 240, "side"},
        {680, 690, -200, 330, 0, 240, "side"},
        // The food-bag shelves.
        {280, 470, 180, 200, 34, 38, "frame"},
        {395, 470, 180, 200, 66, 70, "frame"},
    };
}

// ---- sprite sheets ----

void putName(std::string& out, const std::string& name)
{
    out += static_cast<char>(name.size());
    out += name;
}

void putInt(std::string& out, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

struct Entry {
    std::string name;
    int x0, x1, y0, y1;
};

std::string texBlock(const std::string& sheet, const std::vector<Entry>& entries)
{
    std::string out;
    putName(out, sheet);
    putInt(out, static_cast<int32_t>(entries.size()));
    for (const Entry& e : entries) {
        putName(out, e.name);
        putInt(out, 0);
        putInt(out, e.x0 << 16);
        putInt(out, e.x1 << 16);
        putInt(out, e.y0 << 16);
        putInt(out, e.y1 << 16);
        putInt(out, 0);
        putInt(out, 0);
    }
    return out;
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// "house": 512 x 512.  Row 0: digits ds_00-ds_09 (24 x 32); row 1: arrows, stylus,
// A button; row 2: the coin and points pop-ups; rows 3-4: pouring frames.
bool writeHouseSheet(const std::string& title)
{
    PlaceholderImage sheet(512, 512, Rgba{0, 0, 0, 0});
    std::vector<Entry> entries;
    const Rgba ink = {30, 30, 30, 255};
    for (int d = 0; d < 10; ++d) {
        const int left = d * 26;
        sheet.fillBox(left, 0, 24, 32, Rgba{250, 240, 200, 255});
        sheet.drawLabel(std::to_string(d), left, 0, 24, 32, 3, ink);
        char name[32];
        std::snprintf(name, sizeof(name), "house/ds_%02d.png", d);
        entries.push_back({name, left, left + 24, 0, 32});
    }
    struct Picture {
        const char* name;
        int w, h;
        Rgba fill;
        const char* label;
    };
    const Picture row1[] = {
        {"arrow_left_up", 40, 48, {250, 200, 60, 255}, "<"},   {"arrow_left_down", 40, 48, {200, 150, 30, 255}, "<"},
        {"arrow_right_up", 40, 48, {250, 200, 60, 255}, ">"},  {"arrow_right_down", 40, 48, {200, 150, 30, 255}, ">"},
        {"whistle_up", 40, 48, {120, 200, 250, 255}, "W"},     {"whistle_down", 40, 48, {80, 150, 200, 255}, "W"},
        {"stylus", 24, 64, {240, 240, 240, 255}, "S"},         {"a_button", 40, 40, {60, 180, 60, 255}, "A"},
    };
    int x = 0;
    for (const Picture& p : row1) {
        sheet.fillBox(x, 40, p.w, p.h, p.fill);
        sheet.drawLabel(p.label, x, 40, p.w, p.h, 3, ink);
        entries.push_back({std::string("house/") + p.name + ".png", x, x + p.w, 40, 40 + p.h});
        x += p.w + 2;
    }
    const Picture row2[] = {
        {"coins_window", 160, 80, {250, 220, 120, 255}, "COINS"},
        {"points_window", 160, 80, {180, 220, 250, 255}, "POINTS"},
    };
    x = 0;
    for (const Picture& p : row2) {
        sheet.fillBox(x, 120, p.w, p.h, p.fill);
        sheet.drawLabel(p.label, x, 120, p.w, 24, 2, ink);
        entries.push_back({std::string("house/") + p.name + ".png", x, x + p.w, 120, 120 + p.h});
        x += p.w + 2;
    }

    // Pouring: two 48 x 48 frames per character (tipped, pouring).
    std::vector<ContentWriters::ChrCharacter> characters;
    struct Pour {
        const char* name;
        Rgba colour;
        int top;
        std::vector<std::string> animations;
    };
    std::vector<Pour> pours = {{"water", {80, 150, 250, 255}, 210, {"tip", "pour", "back", "done"}},
                               {"food", {190, 120, 60, 255}, 270, {"tip", "pour", "back", "done"}}};
    for (int k = 0; k <= 4; ++k) {
        for (const char* a : {"tip", "pour", "back", "done"}) {
            pours[1].animations.push_back(a + std::to_string(k));
        }
    }
    for (const Pour& p : pours) {
        for (int f = 0; f < 2; ++f) {
            const int left = f * 50;
            sheet.fillBox(left + 8, p.top, 32, 20, Rgba{200, 200, 210, 255});
            sheet.fillBox(left + 20 + f * 4, p.top + 20, 8, 28, p.colour);
        }
        ContentWriters::ChrCharacter character;
        character.name = p.name;
        for (const std::string& animation : p.animations) {
            character.animations.push_back(ContentWriters::ChrAnimation{"house", animation, 2});
            for (int f = 0; f < 2; ++f) {
                entries.push_back({ContentWriters::characterFrameName("house", p.name, animation, f + 1), f * 50,
                                   f * 50 + 48, p.top, p.top + 48});
            }
        }
        characters.push_back(character);
    }

    bool ok = sheet.writePng(title + "images/house_sheet.png");
    ok = writeBytes(title + "metadata/house.tex", texBlock("house_sheet.png", entries)) && ok;
    ok = ContentWriters::writeCharacterDirectory(title + "metadata/house.chr", characters) && ok;
    return ok;
}

// "store_icons": the house's shared icons (a coin and a paw), 512 x 512.
bool writeStoreIcons(const std::string& title)
{
    PlaceholderImage sheet(512, 512, Rgba{0, 0, 0, 0});
    sheet.fillBox(0, 0, 32, 32, Rgba{240, 190, 30, 255});
    sheet.drawLabel("C", 0, 0, 32, 32, 3, Rgba{30, 30, 30, 255});
    sheet.fillBox(34, 0, 32, 32, Rgba{200, 150, 100, 255});
    sheet.drawLabel("P", 34, 0, 32, 32, 3, Rgba{30, 30, 30, 255});
    const std::vector<Entry> entries = {{"store_icons/coin.png", 0, 32, 0, 32}, {"store_icons/paw.png", 34, 66, 0, 32}};
    bool ok = sheet.writePng(title + "images/store_icons_sheet.png");
    return writeBytes(title + "metadata/store_icons.tex", texBlock("store_icons_sheet.png", entries)) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_house_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    for (const char* folder : {"images/textures/", "metadata/", "varrow/house_map/"}) {
        makeFolders(title + folder);
    }
    bool ok = true;
    PlaceholderImage palette(PALETTE_WIDTH, CELL, Rgba{0, 0, 0, 255});
    for (int i = 0; i < COLOUR_COUNT; ++i) {
        palette.fillBox(i * CELL, 0, CELL, CELL, COLOURS[i].rgba);
    }
    ok = palette.writePng(title + "images/textures/house_palette.png") && ok;
    const std::string folder = title + "varrow/house_map/";
    ok = writeModel(folder + "house_inside.VR2", "house_inside", room()) && ok;
    for (const Prop& p : props()) {
        ok = writeModel(folder + p.file + ".VR2", p.file, p.boxes) && ok;
    }
    const char* const bags[5][2] = {{"food_bag_stripe_05", "bag_stripe"}, {"food_bag_crown_02", "bag_crown"},
                                    {"food_bag_bone_01", "bag_bone"},     {"food_bag_heart_03", "bag_heart"},
                                    {"food_bag_star_04", "bag_star"}};
    for (const auto& b : bags) {
        ok = writeModel(folder + b[0] + ".VR2", b[0], bag(b[1])) && ok;
    }
    ok = writeHouseSheet(title) && ok;
    ok = writeStoreIcons(title) && ok;
    return ok ? 0 : 1;
}
