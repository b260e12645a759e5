// Writes the pet shop's and the clothing store's rooms:
//   varrow/food_store/petstore_WORLD.VR2, _FOOD, _TOYS, _DOOR   (the pet shop)
//   varrow/clothingstore/floor, doors, hats, glasses, clothes.VR2 (the store)
//   images/textures/shops_palette.png                            their colours
//
// Usage: make_shops_content TITLE_FOLDER
//
// Both rooms are z up, the floor at z = 0, the back wall across y = 200 in the
// screen's colour (it fills the middle of the screen).  The counters and doors stand
// under the sparkles of the shops' tours (their places in screen pixels, y up from the
// bottom, are fixed; each sparkle's frame is 48 pixels square with its middle 24 right
// of and 12 above that place), so that a touch at a sparkle's middle meets the thing
// it points at and nothing else.  The pet shop is seen from (-116, -116, 40) towards
// (111, 170, 31): the food shelf on the right (screen about x 226-305, y 77-215 up from
// the bottom; food sparkles around (239-294, 117-192)), the toy table low in the middle
// (158-315, 28-107; toy sparkles around (174-274, 62-72)), the wide door at the left
// (30-152, 69 to the top; door sparkles at (109, 142) and (139, 142)).  The store is
// seen from (-111, -109, 47) towards (119, 187, -2): clothes rack right (208-278,
// 83-160; its sparkle at (259, 107)), hat shelf on the wall above it (224-280,
// 160-193; (254, 174)), glasses table low right (165-295, 0-77; (254, 45)), wide door
// left (0-136, 83 to the top; (119, 140)).  The doors rise above the puppy, which
// stands in front of them.

#include "box_models.h"
#include "screen_colours.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::Rgba;

const char* const PALETTE = "C:\\art\\shops\\shops_palette.png";

enum Colour { SHOP_WALL, STORE_WALL, FLOOR, WOOD, BAG_RED, BAG_YELLOW, BAG_GREEN, BALL_BLUE, BONE, DOOR, KNOB,
              SHIRT_RED, SHIRT_BLUE, HAT_BLACK, HAT_PINK, LENS, STORE_FLOOR, COLOUR_COUNT };

std::vector<Rgba> palette()
{
    std::vector<Rgba> c(COLOUR_COUNT);
    c[SHOP_WALL] = Rgba{PETSHOP_SCREEN.r, PETSHOP_SCREEN.g, PETSHOP_SCREEN.b, 255};
    c[STORE_WALL] = Rgba{STORE_SCREEN.r, STORE_SCREEN.g, STORE_SCREEN.b, 255};
    c[FLOOR] = {150, 130, 100, 255};
    c[WOOD] = {140, 95, 50, 255};
    c[BAG_RED] = {200, 60, 50, 255};
    c[BAG_YELLOW] = {230, 200, 60, 255};
    c[BAG_GREEN] = {70, 160, 70, 255};
    c[BALL_BLUE] = {50, 100, 220, 255};
    c[BONE] = {245, 240, 220, 255};
    c[DOOR] = {110, 65, 35, 255};
    c[KNOB] = {250, 220, 80, 255};
    c[SHIRT_RED] = {210, 50, 50, 255};
    c[SHIRT_BLUE] = {50, 90, 210, 255};
    c[HAT_BLACK] = {35, 35, 40, 255};
    c[HAT_PINK] = {240, 130, 190, 255};
    c[LENS] = {120, 200, 240, 255};
    c[STORE_FLOOR] = {90, 90, 120, 255};
    return c;
}

std::vector<Box> room(int wall, int floor)
{
    return {{-900, 1500, -300, 200, -4, 0, floor}, {-900, 1500, 200, 206, -4, 600, wall}};
}

// Four shelves of bags, x 85-175, y 20-45, z 0-110.
std::vector<Box> foodShelf()
{
    std::vector<Box> boxes = {{85, 88, 20, 45, 0, 110, WOOD}, {172, 175, 20, 45, 0, 110, WOOD}};
    for (float z : {0.0f, 36.0f, 72.0f, 106.0f}) {
        boxes.push_back({88, 172, 20, 45, z, z + 4, WOOD});
    }
    const int bags[3] = {BAG_RED, BAG_YELLOW, BAG_GREEN};
    for (int shelf = 0; shelf < 3; ++shelf) {
        for (int i = 0; i < 7; ++i) {
            const float x = 90.0f + i * 11.5f;
            const float z = 4.0f + shelf * 36.0f;
            boxes.push_back({x, x + 9, 24, 36, z, z + 26, bags[(i + shelf) % 3]});
        }
    }
    return boxes;
}

// A low table, x -25-60, y -40-0, toys on top up to z 26.
std::vector<Box> toyTable()
{
    return {{-25, 60, -40, 0, 12, 16, WOOD},       {-23, -19, -38, -2, 0, 12, WOOD},
            {56, 60, -38, -2, 0, 12, WOOD},        {-16, -6, -25, -15, 16, 26, BALL_BLUE},
            {2, 24, -22, -16, 16, 20, BONE},       {32, 42, -30, -20, 16, 26, BAG_RED},
            {46, 54, -14, -6, 16, 24, BAG_YELLOW}, {10, 20, -36, -28, 16, 24, BALL_BLUE}};
}

std::vector<Box> shopDoor()
{
    return {{-60, 40, 95, 100, 0, 130, DOOR}, {-10, -9, 94, 95, 0, 130, KNOB}, {28, 34, 92, 95, 56, 64, KNOB}};
}

std::vector<Box> storeDoor()
{
    return {{-80, 20, 95, 100, 0, 150, DOOR}, {-31, -29, 94, 95, 0, 150, KNOB}, {8, 14, 92, 95, 60, 68, KNOB}};
}

// Posts, a rail and four shirts, x 30-90, y 8-20, z 0-48.
std::vector<Box> clothesRack()
{
    return {{30, 33, 11, 17, 0, 48, WOOD},      {87, 90, 11, 17, 0, 48, WOOD},       {30, 90, 12, 16, 45, 48, KNOB},
            {35, 47, 8, 20, 15, 43, SHIRT_RED}, {49, 61, 8, 20, 17, 43, SHIRT_BLUE}, {63, 75, 8, 20, 15, 43, SHIRT_RED},
            {76, 86, 8, 20, 17, 43, SHIRT_BLUE}};
}

// A shelf on the back wall, x 260-380, z 50-100, with hats on two boards.
std::vector<Box> hatShelf()
{
    std::vector<Box> boxes = {
        {260, 380, 196, 200, 50, 100, WOOD}, {260, 380, 176, 196, 50, 54, WOOD}, {260, 380, 176, 196, 76, 80, WOOD}};
    for (int board = 0; board < 2; ++board) {
        for (int i = 0; i < 4; ++i) {
            const float x = 272.0f + i * 28.0f;
            const float z = board == 0 ? 54.0f : 80.0f;
            const int colour = (i + board) % 2 == 0 ? HAT_BLACK : HAT_PINK;
            boxes.push_back({x - 9, x + 9, 180, 194, z, z + 3, colour});
            boxes.push_back({x - 5, x + 5, 183, 191, z + 3, z + 14, colour});
        }
    }
    return boxes;
}

// A low table, x -58 to -24, y -66 to -44, with two pairs of glasses.
std::vector<Box> glassesTable()
{
    return {{-58, -24, -66, -44, 0, 12, WOOD},
            {-52, -45, -57, -55, 12, 16, LENS},
            {-43, -36, -57, -55, 12, 16, LENS},
            {-50, -43, -52, -50, 12, 17, LENS},
            {-41, -34, -52, -50, 12, 17, LENS}};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shops_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    for (const char* folder : {"varrow/food_store", "varrow/clothingstore", "images/textures"}) {
        box_models::makeFolders(title + folder);
    }
    bool ok = box_models::writePalette(title + "images/textures/shops_palette.png", palette());
    struct Model {
        const char* file;
        const char* name;
        std::vector<Box> boxes;
    };
    const Model models[] = {
        {"varrow/food_store/petstore_WORLD.VR2", "petstore_world", room(SHOP_WALL, FLOOR)},
        {"varrow/food_store/petstore_FOOD.VR2", "petstore_food", foodShelf()},
        {"varrow/food_store/petstore_TOYS.VR2", "petstore_toys", toyTable()},
        {"varrow/food_store/petstore_DOOR.VR2", "petstore_door", shopDoor()},
        {"varrow/clothingstore/floor.VR2", "store_floor", room(STORE_WALL, STORE_FLOOR)},
        {"varrow/clothingstore/doors.VR2", "store_doors", storeDoor()},
        {"varrow/clothingstore/hats.VR2", "store_hats", hatShelf()},
        {"varrow/clothingstore/glasses.VR2", "store_glasses", glassesTable()},
        {"varrow/clothingstore/clothes.VR2", "store_clothes", clothesRack()},
    };
    for (const Model& model : models) {
        ok = box_models::writeModel(box_models::boxModel(model.name, model.boxes, PALETTE), title + model.file) && ok;
    }
    return ok ? 0 : 1;
}
