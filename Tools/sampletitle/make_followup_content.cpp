// Writes the props of the follow-up scenes that handle things: the treat
// ("varrow/treat.VR2") and the lesson props under "varrow/followup/", coloured from
// "images/textures/followup_palette.png".  Props stand on their own origin (z up).
//
// Usage: make_followup_content TITLE_FOLDER

#include "box_models.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::Rgba;

const char* const PALETTE = "C:\\art\\followup\\followup_palette.png";

enum Colour { BROWN, RED, BLUE, YELLOW, GREEN, WHITE, GREY, COLOUR_COUNT };

std::vector<Rgba> palette()
{
    std::vector<Rgba> c(COLOUR_COUNT);
    c[BROWN] = {170, 110, 50, 255};
    c[RED] = {220, 50, 50, 255};
    c[BLUE] = {60, 110, 230, 255};
    c[YELLOW] = {250, 215, 60, 255};
    c[GREEN] = {80, 190, 80, 255};
    c[WHITE] = {245, 245, 240, 255};
    c[GREY] = {130, 130, 140, 255};
    return c;
}

struct Prop {
    std::string path;
    std::vector<Box> boxes;
};

std::vector<Prop> props()
{
    return {
        // A dog biscuit.
        {"treat", {{-5, 5, -2, 2, 0, 2, BROWN}, {-7, -4, -3, 3, 0, 2.5f, BROWN}, {4, 7, -3, 3, 0, 2.5f, BROWN}}},
        // A wrapped box with a ribbon.
        {"followup/gift_box", {{-6, 6, -6, 6, 0, 10, RED}, {-1, 1, -6.2f, 6.2f, 0, 10.2f, YELLOW}}},
        // A block tower: fallen over, and stacked.
        {"followup/tower_broken",
         {{-9, -3, -3, 3, 0, 6, BLUE}, {-1, 5, 1, 7, 0, 6, RED}, {5, 11, -6, 0, 0, 6, YELLOW}}},
        {"followup/tower_fixed", {{-3, 3, -3, 3, 0, 6, BLUE}, {-3, 3, -3, 3, 6, 12, RED}, {-3, 3, -3, 3, 12, 18, YELLOW}}},
        // A puzzle: pieces apart, and put together.
        {"followup/puzzle_broken",
         {{-10, -4, -8, -2, 0, 1, GREEN}, {2, 8, -10, -4, 0, 1, BLUE}, {-6, 0, 4, 10, 0, 1, RED}, {5, 11, 3, 9, 0, 1, YELLOW}}},
        {"followup/puzzle_fixed",
         {{-6, 0, -6, 0, 0, 1, GREEN}, {0, 6, -6, 0, 0, 1, BLUE}, {-6, 0, 0, 6, 0, 1, RED}, {0, 6, 0, 6, 0, 1, YELLOW}}},
        // A lost ball.
        {"followup/lost_ball", {{-3, 3, -3, 3, 0, 6, WHITE}, {-3.2f, 3.2f, -0.5f, 0.5f, 2.5f, 3.5f, RED}}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_followup_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    box_models::makeFolders(title + "varrow/followup");
    box_models::makeFolders(title + "images/textures");
    bool ok = box_models::writePalette(title + "images/textures/followup_palette.png", palette());
    for (const Prop& prop : props()) {
        const std::string name = prop.path.substr(prop.path.rfind('/') + 1);
        ok = box_models::writeModel(box_models::boxModel(name, prop.boxes, PALETTE),
                                    title + "varrow/" + prop.path + ".VR2") &&
             ok;
    }
    return ok ? 0 : 1;
}
