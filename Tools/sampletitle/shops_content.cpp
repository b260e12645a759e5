// Writes the pet shop's and the clothing store's rooms:
//   varrow/food_store/petstore_WORLD.VR2, _FOOD, _TOYS, _DOOR   (the pet shop)
//   varrow/clothingstore/floor, doors, hats, glasses, clothes.VR2 (the store)
//   images/textures/shops_palette.png                            their colours
//
// Usage: make_shops_content TITLE_FOLDER
//
// Both rooms are z up, the floor at z = 0, the back wall across y = 200 in the
// screen's colour (it fills the middle of the screen).  The pet shop is seen from
// (-116, -116, 40) towards (111, 170, 31): the food shelf stands on the right (screen
// about x 220-275, y 77-178 up from the bottom), the toy table low in the middle
// (150-270, 42-95), the tall door at the left (14-116, 68 to the top), where the shop's
// sparkles point.  The store is seen from (-111, -109, 47) towards (119, 187, -2):
// clothes rack right (208-266, 84-156), hat shelf high right (206-252, 149-194),
// glasses table low right (190-275, 0-65), tall door left (0-108, 84 to the top).
// The doors rise above the puppy, which stands in front of them.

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

std::vector<Box> foodShelf()
{
    std::vector<Box> boxes = {{80, 120, 20, 45, 0, 4, WOOD}, {80, 120, 20, 45, 38, 41, WOOD},
                              {80, 120, 20, 45, 77, 80, WOOD}, {80, 83, 20, 45, 0, 80, WOOD},
                              {117, 120, 20, 45, 0, 80, WOOD}};
    const int bags[3] = {BAG_RED, BAG_YELLOW, BAG_GREEN};
    for (int shelf = 0; shelf < 2; ++shelf) {
        for (int i = 0; i < 3; ++i) {
            const float x = 85.0f + i * 11.0f;
            const float z = shelf == 0 ? 4.0f : 41.0f;
            boxes.push_back({x, x + 9, 24, 36, z, z + 26, bags[(i + shelf) % 3]});
        }
    }
    return boxes;
}

std::vector<Box> toyTable()
{
    return {{-25, 55, -15, 5, 0, 14, WOOD},       {-18, -8, -10, 0, 14, 24, BALL_BLUE},
            {0, 22, -9, -3, 14, 18, BONE},         {30, 40, -10, 0, 14, 24, BAG_RED},
            {44, 52, -9, -1, 14, 22, BAG_YELLOW}};
}

std::vector<Box> shopDoor()
{
    return {{-70, 5, 95, 100, 0, 140, DOOR}, {-8, -2, 92, 95, 60, 68, KNOB}};
}

std::vector<Box> storeDoor()
{
    return {{-80, -5, 95, 100, 0, 150, DOOR}, {-12, -6, 92, 95, 60, 68, KNOB}};
}

std::vector<Box> clothesRack()
{
    return {{35, 38, 12, 18, 0, 45, WOOD},         {67, 70, 12, 18, 0, 45, WOOD},
            {35, 70, 13, 17, 42, 45, KNOB},        {39, 51, 10, 20, 15, 41, SHIRT_RED},
            {54, 66, 10, 20, 17, 41, SHIRT_BLUE}};
}

std::vector<Box> hatShelf()
{
    return {{75, 110, 45, 65, 40, 44, WOOD},       {80, 92, 50, 60, 44, 47, HAT_BLACK},
            {83, 89, 52, 58, 47, 58, HAT_BLACK},   {95, 107, 50, 60, 44, 46, HAT_PINK},
            {98, 104, 52, 58, 46, 54, HAT_PINK},   {90, 95, 50, 60, 0, 40, WOOD}};
}

std::vector<Box> glassesTable()
{
    return {{-52, -28, -62, -48, 0, 10, WOOD}, {-48, -41, -56, -54, 10, 14, LENS}, {-39, -32, -56, -54, 10, 14, LENS}};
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
