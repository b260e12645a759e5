// Writes the closet's content: the room "varrow/closet/room.VR2" and its four
// touchable objects (clothes rack, door, glasses table, hat shelf), and the shirt
// textures the catalogues name (outfit_looks.h; the glasses are make_puppy_looks').
//
// Usage: make_closet_content TITLE_FOLDER
//
// The closet is z up, seen from (74, -182, 49) towards (52, 170, -25); the puppy
// stands at (38, -96, 0) on the left.  On the 320 x 240 screen: the rack top middle
// (about x 90-175, y 0-60), the hat shelf top right (215-275, 20-50), the glasses
// table right (225-285, 95-150), the door at the right edge (280-320, 0-115); the
// back wall at y = 140 in the closet's screen colour fills the rest above the floor.

#include "box_models.h"
#include "outfit_looks.h"
#include "puppy_coats.h"
#include "screen_colours.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;

const char* const PALETTE = "C:\\art\\closet\\closet_palette.png";

enum Colour { WALL, FLOOR, WOOD, RAIL, SHIRT_RED, SHIRT_BLUE, SHIRT_GREEN, HAT_BLACK, HAT_PINK, LENS, FRAME_GOLD,
              DOOR, KNOB, COLOUR_COUNT };

std::vector<Rgba> palette()
{
    std::vector<Rgba> c(COLOUR_COUNT);
    c[WALL] = Rgba{CLOSET_SCREEN.r, CLOSET_SCREEN.g, CLOSET_SCREEN.b, 255};
    c[FLOOR] = {110, 80, 60, 255};
    c[WOOD] = {150, 100, 55, 255};
    c[RAIL] = {200, 200, 210, 255};
    c[SHIRT_RED] = {210, 50, 50, 255};
    c[SHIRT_BLUE] = {50, 90, 210, 255};
    c[SHIRT_GREEN] = {60, 170, 80, 255};
    c[HAT_BLACK] = {35, 35, 40, 255};
    c[HAT_PINK] = {240, 130, 190, 255};
    c[LENS] = {120, 200, 240, 255};
    c[FRAME_GOLD] = {230, 190, 40, 255};
    c[DOOR] = {120, 70, 40, 255};
    c[KNOB] = {250, 220, 80, 255};
    return c;
}

std::vector<Box> room()
{
    return {{-400, 500, -300, 140, -4, 0, FLOOR}, {-400, 500, 140, 146, -4, 400, WALL}};
}

std::vector<Box> clothesRack()
{
    return {{0, 3, 68, 72, 0, 95, WOOD},         {67, 70, 68, 72, 0, 95, WOOD},       {0, 70, 68, 72, 92, 95, RAIL},
            {6, 20, 64, 76, 58, 90, SHIRT_RED},  {24, 38, 64, 76, 60, 90, SHIRT_BLUE},
            {42, 56, 64, 76, 58, 90, SHIRT_GREEN}};
}

std::vector<Box> hatShelf()
{
    return {{105, 150, 60, 80, 56, 59, WOOD},      {110, 124, 66, 74, 59, 62, HAT_BLACK},
            {113, 121, 67, 73, 62, 72, HAT_BLACK}, {131, 145, 66, 74, 59, 61, HAT_PINK},
            {134, 142, 67, 73, 61, 68, HAT_PINK}};
}

std::vector<Box> glassesTable()
{
    return {{110, 145, 15, 30, 0, 18, WOOD},    {114, 126, 19, 21, 18, 24, LENS},  {129, 141, 19, 21, 18, 24, LENS},
            {126, 129, 19, 21, 22, 23, FRAME_GOLD}};
}

std::vector<Box> door()
{
    return {{175, 215, 100, 108, 0, 115, DOOR}, {180, 184, 96, 100, 50, 56, KNOB}};
}

// A shirt over the whole shirt region of the sample skin (columns 17-236, rows
// 72-159: the puppy's torso and neck), with a pattern of its own and a label below.
bool writeShirt(const std::string& path, Rgba base, Rgba pattern, int kind, const std::string& label)
{
    using puppy_coats::REGION_BOTTOM;
    using puppy_coats::REGION_LEFT;
    using puppy_coats::REGION_RIGHT;
    using puppy_coats::REGION_TOP;
    const int width = REGION_RIGHT - REGION_LEFT, height = REGION_BOTTOM - REGION_TOP;
    PlaceholderImage shirt(256, 256, Rgba{0, 0, 0, 0});
    shirt.fillBox(REGION_LEFT, REGION_TOP, width, height, base);
    switch (kind) {
    case 0: // stripes
        for (int y = REGION_TOP + 4; y < REGION_BOTTOM; y += 14) {
            shirt.fillBox(REGION_LEFT, y, width, 5, pattern);
        }
        break;
    case 1: // dots
        for (int y = REGION_TOP + 8; y + 6 < REGION_BOTTOM; y += 18) {
            for (int x = REGION_LEFT + 5 + (y / 18 % 2) * 9; x + 6 < REGION_RIGHT; x += 18) {
                shirt.fillBox(x, y, 6, 6, pattern);
            }
        }
        break;
    default: // a band
        shirt.fillBox(REGION_LEFT, REGION_TOP + height / 2 - 6, width, 12, pattern);
        break;
    }
    shirt.drawLabel(label, 0, 200, 256, 40, 2, Rgba{0, 0, 0, 255});
    return shirt.writePng(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_closet_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    for (const char* folder : {"varrow/closet", "images/textures", "images/shirts"}) {
        box_models::makeFolders(title + folder);
    }

    bool ok = box_models::writePalette(title + "images/textures/closet_palette.png", palette());
    struct Model {
        const char* file;
        const char* name;
        std::vector<Box> boxes;
    };
    const Model models[] = {
        {"varrow/closet/room.VR2", "closet_room", room()},
        {"varrow/closet/clothes.VR2", "closet_clothes", clothesRack()},
        {"varrow/closet/hats.VR2", "closet_hats", hatShelf()},
        {"varrow/closet/glasses.VR2", "closet_glasses", glassesTable()},
        {"varrow/closet/door.VR2", "closet_door", door()},
    };
    for (const Model& model : models) {
        ok = box_models::writeModel(box_models::boxModel(model.name, model.boxes, PALETTE), title + model.file) && ok;
    }
    for (const outfit_looks::ShirtLook& shirt : outfit_looks::SHIRTS) {
        std::string label = shirt.name;
        for (char& c : label) {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        ok = writeShirt(title + "images/shirts/shirt_" + shirt.name + ".png", shirt.base, shirt.pattern, shirt.kind,
                        label) &&
             ok;
    }
    return ok ? 0 : 1;
}
