// Writes the house room and its props: "varrow/house_map/house_inside.VR2", the 14
// props of the house's spot table (with the micro-download variants "toybox_aqua" and
// "food_bowl_green"), the nine food bags "food_bag_<kind>_<nn>", their palette
// texture, and the "food" and "water" pouring characters (metadata/food.*,
// metadata/water.*).
//
// Usage: make_house_props TITLE_FOLDER
//
// The room is z up and the house's camera looks along +y: floor on z = 0 from x -620
// to 680 and y -200 to 320, the back wall at y 320 (the house's screen colour), the
// food-bag shelves at x 280-470, the open trophy and collectibles cases standing in
// the room at x 150-236 and 50-112 (where the house puts its shelf models).  Every
// prop stands where its model places it (its node stays at the origin).  What the
// first-visit tutorial's and the hint's sparkles point at stands under them, so that
// a touch at a sparkle's middle meets that prop.  The sparkles stand in the room, in
// front of the wall, so their props come forward to them: left of x -20 the room is
// shallower, its wall's face at y 200, and the doors and the friends' frames hang on
// that face (sparkles at y 140-180), from the left: the living-room door at the left
// end, the first frames, the kitchen door, the second frames over the couch, the
// bathroom and closet doors.  The fridge stands out from the wall with its front at
// y 142 (sparkles at y 128), a tall water jug stands beside the bowl (sparkle at
// y 88).  A food bag stands on its own origin: the house places each shelf slot's
// node.

#include "CharacterDirectoryWriter.h"
#include "screen_colours.h"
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
    c[FLOOR] = {HOUSE_FLOOR.r, HOUSE_FLOOR.g, HOUSE_FLOOR.b, 255};
    c[WALL] = {HOUSE_SCREEN.r, HOUSE_SCREEN.g, HOUSE_SCREEN.b, 255};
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

// The face of the shallow part of the room, left of x -20 (JUT_RIGHT), where the
// doors and the friends' frames hang.  A sparkle is a square turned to the camera:
// seen from the side it reaches up to 12 units behind its place, so what it points
// at keeps that far behind it.
const float JUT_Y = 200;
const float JUT_RIGHT = -20;

struct Prop {
    std::string file;
    std::vector<Box> boxes;
};

// A door centred on x, `width` wide, on a wall whose face is at y `wall`.
std::vector<Box> door(float x, float wall, float width = 56)
{
    const float half = width / 2;
    return {{x - half, x + half, wall - 6, wall - 1, 0, 120, DOOR},
            {x + half - 12, x + half - 6, wall - 10, wall - 6, 55, 61, DOOR_KNOB}};
}

// Behind the hint spot's sparkle at (-245, 90, 0), so the box does not hide it.
std::vector<Box> toyBox(int colour)
{
    return {{-272, -228, 100, 125, 0, 22, colour}, {-274, -226, 98, 127, 22, 25, WOOD}};
}

std::vector<Box> bowl(float x, int colour)
{
    return {{x - 12, x + 12, 10, 30, 0, 4, colour}, {x - 10, x + 10, 12, 28, 4, 7, colour}};
}

// An open-fronted case standing in the room (x0..x1, y0..y1) with shelf boards at
// the given heights; what the house puts on the shelves stays in view.
std::vector<Box> shelfCase(float x0, float x1, float y0, float y1, std::vector<float> shelves, float top)
{
    std::vector<Box> boxes = {{x0, x1, y1 - 3, y1, 0, top, WOOD},
                              {x0 - 3, x0, y0, y1, 0, top, WOOD},
                              {x1, x1 + 3, y0, y1, 0, top, WOOD},
                              {x0 - 3, x1 + 3, y0, y1, top, top + 4, WOOD}};
    for (float z : shelves) {
        boxes.push_back({x0, x1, y0, y1 - 3, z - 3, z, WOOD});
    }
    return boxes;
}

// A thin board on the wall behind a row of five friend frames centred on x (the
// frames are separate models, make_shelves_content.cpp); touching it opens the
// friends list.  The hint's sparkles over the frames, at (-435, 150, 50) and
// (-235, 150, 50), are seen against the wall at z 57-61 and, as the view pans, up to
// 8 (first row) and 22 (second row) units either side of the row's middle.
std::vector<Box> frameBoard(float x)
{
    return {{x - 34, x + 34, JUT_Y - 1.5f, JUT_Y - 0.5f, 44, 76, SKIRTING}};
}

std::vector<Prop> props()
{
    std::vector<Prop> list = {
        {"toybox_yellow", toyBox(YELLOW)},
        {"toybox_aqua", toyBox(AQUA)},
        {"piggybank", {{-14, 14, 115, 135, 10, 32, PINK}, {14, 18, 122, 128, 20, 26, PINK},
                       {-10, -6, 122, 128, 32, 34, BLACK}, {-10, 10, 112, 138, 0, 10, WOOD}}},
        {"food_bowl_red", bowl(400, RED)},
        {"food_bowl_green", bowl(400, GREEN)},
        {"water_bowl", bowl(345, BLUE)},
        // A tall jug beside the bowl, behind the tutorial's water sparkle at
        // (275, 88, 40); handle and spout keep it clear of the bowl.
        {"water_pitcher",
         {{272, 300, 104, 126, 0, 52, GLASS},
          {276, 296, 108, 122, 52, 58, BLUE},
          {264, 272, 112, 118, 14, 42, GLASS},
          {300, 308, 112, 118, 40, 48, GLASS}}},
        // Under the sparkles at x -150 and -145 (bathroom) and -65 (closet), whose
        // frames reach 24 units to the right.
        {"bathroom_door", door(-140, JUT_Y)},
        {"closet_door", door(-55, JUT_Y)},
        // Where the house opens (view x -300) it shows at x 48-99 on the screen.
        {"kitchen_door", door(-385, JUT_Y, 50)},
        // At the left end, under the left end's sparkle (-505, 140, 30), seen against
        // the wall at x -516 from the view at the end of the pan.
        {"livingroom_door", door(-516, JUT_Y, 50)},
        // Trophies stand at x 163-224, y 155-161 on shelves at z 12, 40 and 71.  The
        // case keeps to them: a touch through the water sparkle, seen from the view
        // the tutorial leaves at x 388, passes just right of its back corner.
        {"trophy_case", shelfCase(150, 236, 140, 168, {12, 39, 71}, 104)},
        // Collectibles at x 65-96: the bone at (80, 145, 12), the others at z 41.
        {"collectables_case", shelfCase(50, 112, 132, 170, {12, 41}, 72)},
        {"picture_frames", frameBoard(-449)},
        {"picture_frames2", frameBoard(-224)},
        // Standing out from the wall beside the shelves, its front at y 142: behind the
        // sparkles at (468-495, 128-140), in front of the wall they would otherwise
        // be seen against.
        {"fridge", {{472, 540, 142, 230, 0, 150, WHITE}, {478, 482, 138, 142, 70, 110, GREY}}},
    };
    const char* const bags[9] = {"bone_01", "crown_02", "heart_03", "star_04", "stripe_05",
                                 "bone_06", "crown_07", "star_08", "stripe_09"};
    const int colours[9] = {BAG_BONE, BAG_CROWN, BAG_HEART, BAG_STAR, BAG_STRIPE,
                            BAG_BONE, BAG_CROWN, BAG_STAR, BAG_STRIPE};
    for (int i = 0; i < 9; ++i) {
        list.push_back({std::string("food_bag_") + bags[i],
                        {{-10, 10, -6, 6, 0, 26, colours[i]}, {-6, 6, -7, -6, 8, 18, WHITE}}});
    }
    return list;
}

Prop room()
{
    return {"house_inside",
            {{-620, 680, -200, 320, -4, 0, FLOOR},
             {-620, 680, 320, 330, 0, 240, WALL},
             {-630, -620, -200, 330, 0, 240, WALL},
             {680, 690, -200, 330, 0, 240, WALL},
             {-620, 680, 318, 320, 0, 8, SKIRTING},
             // The shallow part with its skirting.
             {-620, JUT_RIGHT, JUT_Y, 320, 0, 240, WALL},
             {-620, JUT_RIGHT + 2, JUT_Y - 2, JUT_Y, 0, 8, SKIRTING},
             // The food-bag shelves.
             {280, 470, 180, 200, 34, 38, WOOD},
             {395, 470, 180, 200, 66, 70, WOOD}}};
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
