// Writes the models the puppy house puts on its shelves and walls:
//   varrow/trophies/trophy_1-3.VR2, trophy_2-1.VR2, trophy_3-4.VR2
//                       gold, silver and bronze cups on their own origin (the house
//                       places each shelf slot)
//   varrow/house_map/portrait_01..10.VR2, friends_01..10.VR2
//                       the friends' frames, five left of the kitchen door (x -449)
//                       and five over the couch, behind the toy box (x -224): a
//                       portrait in the friend's colour, or a plain grey card
//                       before the friendship
//   varrow/house_map/star_carpet_red/blue, couch_purple/red, curtain_green/blue.VR2
//                       the furniture colours of the micro-downloads, standing where
//                       they were modelled
// and their palette images/textures/shelves_palette.png.
//
// Usage: make_shelves_content TITLE_FOLDER

#include "box_models.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::Rgba;

const char* const PALETTE = "C:\\art\\house\\shelves_palette.png";

enum Colour { GOLD, SILVER, BRONZE, BASE, FRAME, CARD, RED, BLUE, PURPLE, GREEN, WOOD, FRIEND_0, COLOUR_COUNT = FRIEND_0 + 10 };

std::vector<Rgba> palette()
{
    std::vector<Rgba> c(COLOUR_COUNT);
    c[GOLD] = {245, 200, 40, 255};
    c[SILVER] = {215, 215, 225, 255};
    c[BRONZE] = {200, 120, 60, 255};
    c[BASE] = {60, 40, 30, 255};
    c[FRAME] = {120, 80, 30, 255};
    c[CARD] = {190, 190, 190, 255};
    c[RED] = {210, 40, 50, 255};
    c[BLUE] = {50, 90, 220, 255};
    c[PURPLE] = {140, 60, 190, 255};
    c[GREEN] = {60, 170, 70, 255};
    c[WOOD] = {110, 70, 35, 255};
    const Rgba friends[10] = {{240, 120, 120, 255}, {120, 200, 240, 255}, {250, 210, 90, 255}, {150, 230, 140, 255},
                              {230, 150, 230, 255}, {255, 170, 80, 255},  {140, 160, 250, 255}, {200, 240, 90, 255},
                              {90, 220, 200, 255},  {250, 130, 180, 255}};
    for (int i = 0; i < 10; ++i) {
        c[FRIEND_0 + i] = friends[i];
    }
    return c;
}

// A cup on its own origin: base, stem, bowl and handles, about 20 wide and 24 tall.
std::vector<Box> trophy(int colour)
{
    return {{-7, 7, -4, 4, 0, 3, BASE},          {-2, 2, -2, 2, 3, 10, colour},  {-7, 7, -4, 4, 10, 22, colour},
            {-10, -7, -1, 1, 13, 19, colour}, {7, 10, -1, 1, 13, 19, colour}};
}

// Friend i's frame (0..9) on the face of the room's shallow part (y 200), on the
// boards of the house's two frame models, where the hint's sparkles over the frames
// are seen (house_props.cpp).
std::vector<Box> frame(int i, bool portrait)
{
    const float centre = (i < 5 ? -449.0f : -224.0f) + 13.0f * static_cast<float>(i % 5 - 2);
    const float z0 = i % 2 == 0 ? 50.0f : 55.0f;
    std::vector<Box> boxes = {{centre - 6, centre + 6, 196, 198.5f, z0, z0 + 16, portrait ? GOLD : FRAME}};
    if (portrait) {
        // A face in the friend's colour with two ears.
        boxes.push_back({centre - 4.5f, centre + 4.5f, 195, 196, z0 + 2, z0 + 14, FRIEND_0 + i});
        boxes.push_back({centre - 4, centre - 1.5f, 194.5f, 195, z0 + 10, z0 + 13, BASE});
        boxes.push_back({centre + 1.5f, centre + 4, 194.5f, 195, z0 + 10, z0 + 13, BASE});
    } else {
        boxes.push_back({centre - 4.5f, centre + 4.5f, 195, 196, z0 + 2, z0 + 14, CARD});
    }
    return boxes;
}

std::vector<Box> carpet(int colour)
{
    // A star of two crossed bars on the floor in front of the bathroom and closet
    // doors (the wall they stand in has its face at y 200).
    return {{-150, -30, 120, 160, 0, 0.6f, colour}, {-110, -70, 96, 190, 0, 0.7f, colour}};
}

// Against the wall (its face at y 200) between the kitchen door (x -410 to -360) and
// the bathroom door, under the second frames.
std::vector<Box> couch(int colour)
{
    return {{-345, -235, 152, 192, 0, 18, colour},
            {-345, -235, 182, 196, 18, 45, colour},
            {-352, -345, 152, 196, 0, 30, colour},
            {-235, -228, 152, 196, 0, 30, colour}};
}

std::vector<Box> curtain(int colour)
{
    // A window on the back wall between the collectibles and trophy cases.
    return {{110, 150, 318, 319, 100, 160, CARD},
            {100, 114, 315, 317, 90, 170, colour},
            {146, 160, 315, 317, 90, 170, colour},
            {98, 162, 315, 317, 170, 174, WOOD}};
}

bool write(const std::string& path, const std::string& name, const std::vector<Box>& boxes)
{
    return box_models::writeModel(box_models::boxModel(name, boxes, PALETTE), path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shelves_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    const std::string trophies = title + "varrow/trophies/";
    const std::string house = title + "varrow/house_map/";
    box_models::makeFolders(trophies);
    box_models::makeFolders(house);
    box_models::makeFolders(title + "images/textures/");

    bool ok = box_models::writePalette(title + "images/textures/shelves_palette.png", palette());
    ok = write(trophies + "trophy_1-3.VR2", "trophy_1-3", trophy(GOLD)) && ok;
    ok = write(trophies + "trophy_2-1.VR2", "trophy_2-1", trophy(SILVER)) && ok;
    ok = write(trophies + "trophy_3-4.VR2", "trophy_3-4", trophy(BRONZE)) && ok;
    for (int i = 0; i < 10; ++i) {
        char number[8];
        std::snprintf(number, sizeof(number), "%02d", i + 1);
        ok = write(house + "portrait_" + number + ".VR2", std::string("portrait_") + number, frame(i, true)) && ok;
        ok = write(house + "friends_" + number + ".VR2", std::string("friends_") + number, frame(i, false)) && ok;
    }
    ok = write(house + "star_carpet_red.VR2", "star_carpet_red", carpet(RED)) && ok;
    ok = write(house + "star_carpet_blue.VR2", "star_carpet_blue", carpet(BLUE)) && ok;
    ok = write(house + "couch_purple.VR2", "couch_purple", couch(PURPLE)) && ok;
    ok = write(house + "couch_red.VR2", "couch_red", couch(RED)) && ok;
    ok = write(house + "curtain_green.VR2", "curtain_green", curtain(GREEN)) && ok;
    ok = write(house + "curtain_blue.VR2", "curtain_blue", curtain(BLUE)) && ok;
    return ok ? 0 : 1;
}
