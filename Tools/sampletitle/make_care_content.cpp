// Writes the house care's toys in the sample title: "varrow/toys/<name>.VR2" for
// every toy of "data/toys.json" but the red ball (puppy_looks.cpp writes that one),
// coloured from "images/textures/toys_palette.png".
//
// A toy stands on its own origin on the floor (z up).  The frisbee is modelled
// upright (thin in y): the house turns it a quarter about x so that it lies flat.
//
// Usage: make_care_content TITLE_FOLDER

#include "box_models.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::Rgba;

const char* const PALETTE = "C:\\art\\toys\\toys_palette.png";

enum Colour { RED, YELLOW, BROWN, WHITE, GREEN, ORANGE, PINK, GOLD, GREY, COLOUR_COUNT };

std::vector<Rgba> palette()
{
    std::vector<Rgba> c(COLOUR_COUNT);
    c[RED] = {225, 40, 40, 255};
    c[YELLOW] = {250, 220, 50, 255};
    c[BROWN] = {150, 100, 50, 255};
    c[WHITE] = {245, 245, 240, 255};
    c[GREEN] = {160, 230, 60, 255};
    c[ORANGE] = {245, 140, 30, 255};
    c[PINK] = {245, 150, 200, 255};
    c[GOLD] = {240, 190, 30, 255};
    c[GREY] = {140, 140, 150, 255};
    return c;
}

struct Toy {
    std::string name;
    std::vector<Box> boxes;
};

std::vector<Toy> toys()
{
    return {
        // Upright disc with a rim: x and z across, thin in y.
        {"frisbee_red", {{-6, 6, -0.6f, 0.6f, -6, 6, RED}, {-4, 4, -0.9f, 0.9f, -4, 4, WHITE}}},
        {"rope", {{-9, 9, -1.2f, 1.2f, 0, 2.4f, BROWN}, {-11, -8, -2, 2, 0, 4, RED}, {8, 11, -2, 2, 0, 4, RED}}},
        {"squeaky_bone",
         {{-6, 6, -1.2f, 1.2f, 0, 2.4f, WHITE}, {-8, -5, -2.5f, 2.5f, 0, 3, WHITE}, {5, 8, -2.5f, 2.5f, 0, 3, WHITE}}},
        {"tennis_ball", {{-2.5f, 2.5f, -2.5f, 2.5f, 0, 5, GREEN}}},
        {"rocket", {{-2, 2, -2, 2, 0, 10, GREY}, {-1, 1, -1, 1, 10, 13, RED}, {-4, 4, -1, 1, 0, 3, ORANGE}}},
        {"duck", {{-4, 4, -3, 3, 0, 5, YELLOW}, {2, 5, -2, 2, 5, 8, YELLOW}, {5, 7, -1, 1, 6, 7, ORANGE}}},
        {"tug_ring",
         {{-6, 6, -1, 1, 0, 2, PINK},
          {-6, -4, -1, 1, 0, 10, PINK},
          {4, 6, -1, 1, 0, 10, PINK},
          {-6, 6, -1, 1, 8, 10, PINK}}},
        {"plush_cat",
         {{-4, 4, -3, 3, 0, 6, GREY},
          {-3, 3, -2.5f, 2.5f, 6, 10, GREY},
          {-3, -1.5f, -1, 1, 10, 12, PINK},
          {1.5f, 3, -1, 1, 10, 12, PINK}}},
        {"golden_ball", {{-3, 3, -3, 3, 0, 6, GOLD}}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_care_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    const std::string folder = title + "varrow/toys/";
    box_models::makeFolders(folder);
    box_models::makeFolders(title + "images/textures");
    bool ok = box_models::writePalette(title + "images/textures/toys_palette.png", palette());
    for (const Toy& toy : toys()) {
        ok = box_models::writeModel(box_models::boxModel(toy.name, toy.boxes, PALETTE), folder + toy.name + ".VR2") &&
             ok;
    }
    return ok ? 0 : 1;
}
