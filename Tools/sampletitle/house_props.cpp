// Writes the house room and its props: "varrow/house_map/house_inside.VR2", the 14
// props of the house's spot table (with the micro-download variants "toybox_aqua" and
// "food_bowl_green"), the nine food bags "food_bag_<kind>_<nn>", their palette
// texture, and the "food" and "water" pouring characters (metadata/food.*,
// metadata/water.*).
//
// Usage: make_house_props TITLE_FOLDER
//
// The room is z up: floor on z = 0 from x -220 to 220 and y -150 to 320, the back
// wall at y 320.  Every prop stands where its model places it (its node stays at the
// origin).

#include "CharacterDirectoryWriter.h"
#include "box_models.h"
#include "sheet_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::Rgba;

const char* const PALETTE = "C:\\art\\house\\house_palette.png";

// Palette cells.
enum Colour {
    FLOOR, WALL, SKIRTING, DOOR, DOOR_KNOB, YELLOW, AQUA, PINK, RED, GREEN, BLUE, GLASS, WOOD,
    GOLD, SILVER, FRAME, PICTURE_A, PICTURE_B, WHITE, GREY, BAG_BONE, BAG_CROWN, BAG_HEART, BAG_STAR,
    BAG_STRIPE, BLACK, COLOUR_COUNT
};

std::vector<Rgba> palette()
{
    std::vector<Rgba> c(COLOUR_COUNT);
    c[FLOOR] = {176, 124, 72, 255};
    c[WALL] = {236, 220, 176, 255};
    c[SKIRTING] = {150, 110, 70, 255};
    c[DOOR] = {200, 150, 100, 255};
    c[DOOR_KNOB] = {240, 200, 60, 255};
    c[YELLOW] = {250, 210, 40, 255};
    c[AQUA] = {40, 200, 200, 255};
    c[PINK] = {250, 150, 190, 255};
    c[RED] = {220, 40, 40, 255};
    c[GREEN] = {60, 190, 70, 255};
    c[BLUE] = {50, 90, 220, 255};
    c[GLASS] = {170, 220, 250, 255};
    c[WOOD] = {120, 80, 40, 255};
    c[GOLD] = {240, 190, 30, 255};
    c[SILVER] = {200, 200, 210, 255};
    c[FRAME] = {90, 60, 30, 255};
    c[PICTURE_A] = {120, 180, 240, 255};
    c[PICTURE_B] = {240, 160, 120, 255};
    c[WHITE] = {245, 245, 245, 255};
    c[GREY] = {150, 150, 155, 255};
    c[BAG_BONE] = {230, 120, 40, 255};
    c[BAG_CROWN] = {150, 70, 200, 255};
    c[BAG_HEART] = {230, 70, 120, 255};
    c[BAG_STAR] = {60, 130, 230, 255};
    c[BAG_STRIPE] = {80, 170, 90, 255};
    c[BLACK] = {30, 30, 30, 255};
    return c;
}

struct Prop {
    std::string file;
    std::vector<Box> boxes;
};

std::vector<Box> door(float x0, float x1, float y0, float y1)
{
    const bool side = (x1 - x0) < (y1 - y0);
    std::vector<Box> boxes = {{x0, x1, y0, y1, 0, 95, DOOR}};
    if (side) {
        boxes.push_back({x0 - 1, x1 + 1, y0 + 6, y0 + 12, 40, 46, DOOR_KNOB});
    } else {
        boxes.push_back({x1 - 12, x1 - 6, y0 - 1, y1 + 1, 40, 46, DOOR_KNOB});
    }
    return boxes;
}

std::vector<Box> toyBox(int colour)
{
    return {{-175, -120, 170, 210, 0, 28, colour}, {-177, -118, 168, 212, 28, 32, WOOD}};
}

std::vector<Box> bowl(float x0, int colour)
{
    return {{x0, x0 + 22, 10, 30, 0, 4, colour}, {x0 + 2, x0 + 20, 12, 28, 4, 7, colour}};
}

std::vector<Box> glassCase(float x0, int shelfColour)
{
    std::vector<Box> boxes = {{x0, x0 + 60, 298, 318, 0, 6, WOOD},
                              {x0, x0 + 60, 298, 318, 80, 84, WOOD},
                              {x0, x0 + 3, 298, 318, 6, 80, WOOD},
                              {x0 + 57, x0 + 60, 298, 318, 6, 80, WOOD},
                              {x0 + 3, x0 + 57, 300, 316, 40, 42, WOOD}};
    for (int i = 0; i < 3; ++i) {
        const float x = x0 + 8 + 17 * static_cast<float>(i);
        boxes.push_back({x, x + 9, 304, 312, 6, 20, shelfColour});
        boxes.push_back({x, x + 9, 304, 312, 42, 56, shelfColour});
    }
    return boxes;
}

std::vector<Box> pictures(float x0, float z0, int a, int b)
{
    return {{x0, x0 + 30, 316, 319, z0, z0 + 24, FRAME},     {x0 + 3, x0 + 27, 315, 316, z0 + 3, z0 + 21, a},
            {x0 + 40, x0 + 62, 316, 319, z0 + 6, z0 + 30, FRAME}, {x0 + 43, x0 + 59, 315, 316, z0 + 9, z0 + 27, b}};
}

std::vector<Prop> props()
{
    std::vector<Prop> list = {
        {"toybox_yellow", toyBox(YELLOW)},
        {"toybox_aqua", toyBox(AQUA)},
        {"piggybank",
         {{-100, -78, 240, 254, 0, 14, PINK}, {-78, -74, 244, 250, 5, 10, PINK}, {-96, -92, 244, 250, 14, 16, BLACK}}},
        {"food_bowl_red", bowl(-95, RED)},
        {"food_bowl_green", bowl(-95, GREEN)},
        {"water_bowl", bowl(-65, BLUE)},
        {"water_pitcher", {{-36, -24, 14, 26, 0, 22, GLASS}, {-24, -20, 18, 22, 8, 18, GLASS}}},
        {"bathroom_door", door(-200, -155, 316, 320)},
        {"closet_door", door(-60, -15, 316, 320)},
        {"kitchen_door", door(216, 220, 120, 165)},
        {"livingroom_door", door(-220, -216, 60, 105)},
        {"trophy_case", glassCase(20, GOLD)},
        {"collectables_case", glassCase(100, SILVER)},
        {"picture_frames", pictures(-140, 105, PICTURE_A, PICTURE_B)},
        {"picture_frames2", pictures(150, 115, PICTURE_B, PICTURE_A)},
        {"fridge", {{175, 215, 230, 275, 0, 110, WHITE}, {173, 175, 236, 240, 60, 90, GREY}}},
    };
    const char* const bags[9] = {"bone_01", "crown_02", "heart_03", "star_04", "stripe_05",
                                 "bone_06", "crown_07", "star_08", "stripe_09"};
    const int colours[9] = {BAG_BONE, BAG_CROWN, BAG_HEART, BAG_STAR, BAG_STRIPE,
                            BAG_BONE, BAG_CROWN, BAG_STAR, BAG_STRIPE};
    for (int i = 0; i < 9; ++i) {
        const float x = 95 + 8.5f * static_cast<float>(i);
        list.push_back({std::string("food_bag_") + bags[i],
                        {{x, x + 7, 250, 258, 0, 14, colours[i]}, {x + 1, x + 6, 249, 250, 5, 10, WHITE}}});
    }
    return list;
}

Prop room()
{
    return {"house_inside",
            {{-230, 230, -150, 330, -4, 0, FLOOR},
             {-230, 230, 320, 330, 0, 200, WALL},
             {-230, -220, -150, 330, 0, 200, WALL},
             {220, 230, -150, 330, 0, 200, WALL},
             {-220, 220, 318, 320, 0, 8, SKIRTING}}};
}

// The pouring pictures: two frames each on one 512 x 512 sheet.
bool writePouring(const std::string& title)
{
    ContentWriters::PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    struct Pour {
        const char* character;
        const char* animation;
        Rgba colour;
        const char* label;
    };
    const Pour pours[2] = {{"water", "pour", Rgba{80, 150, 250, 255}, "WATER"},
                           {"food", "pour0", Rgba{190, 120, 60, 255}, "FOOD"}};
    bool ok = true;
    for (int p = 0; p < 2; ++p) {
        std::vector<sheet_writer::Entry> entries;
        for (int k = 1; k <= 2; ++k) {
            const int left = (k - 1) * 64;
            const int top = p * 64;
            sheet.fillBox(left + 8, top + 4 * k, 48, 56 - 4 * k, pours[p].colour);
            sheet.drawLabel(pours[p].label, left, top + 20, 64, 24, 1, Rgba{0, 0, 0, 255});
            entries.push_back({ContentWriters::characterFrameName("house", pours[p].character, pours[p].animation, k),
                               left, left + 64, top, top + 64, 0, 0});
        }
        ok = sheet_writer::writeFile(title + "metadata/" + pours[p].character + ".tex",
                                     sheet_writer::texBlock("house_pour_sheet.png", entries)) &&
             ok;
        ContentWriters::ChrCharacter character;
        character.name = pours[p].character;
        character.animations.push_back({"house", pours[p].animation, 2});
        ok = ContentWriters::writeCharacterDirectory(title + "metadata/" + pours[p].character + ".chr", {character}) &&
             ok;
    }
    return sheet.writePng(title + "images/house_pour_sheet.png") && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_house_props TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    const std::string folder = title + "varrow/house_map/";
    box_models::makeFolders(folder);
    box_models::makeFolders(title + "images/textures");
    box_models::makeFolders(title + "metadata");

    bool ok = box_models::writePalette(title + "images/textures/house_palette.png", palette());
    const Prop house = room();
    ok = box_models::writeModel(box_models::boxModel(house.file, house.boxes, PALETTE), folder + house.file + ".VR2") && ok;
    for (const Prop& prop : props()) {
        ok = box_models::writeModel(box_models::boxModel(prop.file, prop.boxes, PALETTE), folder + prop.file + ".VR2") &&
             ok;
    }
    ok = writePouring(title) && ok;
    return ok ? 0 : 1;
}
