// Writes the title menu's content into a title folder:
//   images/title_menu_sheet.png + a block appended to metadata/menu.tex
//                                  the main screen's four buttons (up, down, hi)
//   images/store_menu_frame_sheet.png + a block appended to metadata/store_menu.tex: the store window frame
//   images/placeholder_house_sheet.png, metadata/placeholder_house.tex
//                                  the house stand-in's room, in the house colour
//   images/textures/title_wall.png, title_ground.png, title_palette.png
//   varrow/main_menu.VR2           the title scene: a ground, a backdrop wall and the
//                                  garden between them (title_garden.cpp)
//   data/intro_puppies_map.json    the three visiting puppies' looks
//
// Usage: make_title_menu_content TITLE_FOLDER
// Runs after make_sample_title, whose "menu" directory it extends.

#include "box_models.h"
#include "placeholder_parts.h"
#include "screen_colours.h"
#include "sheet_writer.h"
#include "title_garden.h"

#include "JsonRecordWriter.h"
#include "PlaceholderImageWriter.h"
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
using sheet_writer::Entry;
using sheet_writer::texBlock;
using placeholder_parts::corner;
using placeholder_parts::makeFolders;
using placeholder_parts::quad;
using placeholder_parts::rgb;
using placeholder_parts::ring;

const int SHEET = 512;


// The main screen's buttons: play (120 x 44) at the bottom centre, micromods (112 x
// 34, wide enough for its one word), badges and options (96 x 34) along the top.
// Each has an up, a down and a highlight picture (a yellow frame) in one row of the
// sheet; the label sits inside the button's 2-pixel frame.
bool writeMainButtons(const std::string& title)
{
    PlaceholderImage sheet(SHEET, SHEET, Rgba{0, 0, 0, 0});
    struct ButtonArt {
        const char* name;
        const char* label;
        int width, height, offsetX, offsetY;
        Rgba up, down;
    };
    const ButtonArt buttons[4] = {
        {"menu/main_play_bttn", "PLAY", 120, 44, 100, 10, {240, 120, 40, 255}, {170, 70, 20, 255}},
        {"menu/main_micro_bttn", "MICROMODS", 112, 34, 4, 198, {150, 90, 200, 255}, {90, 50, 130, 255}},
        {"menu/main_badges_bttn", "BADGES", 96, 34, 120, 198, {230, 190, 40, 255}, {150, 120, 20, 255}},
        {"menu/main_options_bttn", "OPTIONS", 96, 34, 220, 198, {60, 150, 200, 255}, {30, 90, 130, 255}}};
    const Rgba white{250, 250, 245, 255}, yellow{255, 230, 40, 255};
    std::vector<Entry> entries;
    int top = 0;
    for (const ButtonArt& b : buttons) {
        const int columns[3] = {0, 130, 260};
        sheet.fillBox(columns[0], top, b.width, b.height, b.up);
        ring(sheet, columns[0], top, b.width, b.height, 2, white);
        sheet.drawLabel(b.label, columns[0] + 2, top + 2, b.width - 4, b.height - 4, b.height > 40 ? 3 : 2, white);
        sheet.fillBox(columns[1], top, b.width, b.height, b.down);
        ring(sheet, columns[1], top, b.width, b.height, 2, white);
        sheet.drawLabel(b.label, columns[1] + 2, top + 4, b.width - 4, b.height - 4, b.height > 40 ? 3 : 2, white);
        ring(sheet, columns[2], top, b.width, b.height, 4, yellow);
        const char* suffixes[3] = {"_up.png", "_down.png", "_hi.png"};
        for (int k = 0; k < 3; ++k) {
            entries.push_back({std::string(b.name) + suffixes[k], columns[k], columns[k] + b.width, top, top + b.height,
                               b.offsetX, b.offsetY});
        }
        top += b.height + 10;
    }
    // The dialog's block is already in "menu.tex"; this sheet's block follows it.
    return sheet.writePng(title + "images/title_menu_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/menu.tex", texBlock("title_menu_sheet.png", entries), true);
}

// The store window frame, appended to the catalogue's "store_menu" directory.
bool writeStoreMenu(const std::string& title)
{
    PlaceholderImage sheet(SHEET, SHEET, Rgba{0, 0, 0, 0});
    sheet.fillBox(0, 0, 280, 150, Rgba{250, 240, 205, 255});
    ring(sheet, 0, 0, 280, 150, 5, Rgba{130, 80, 30, 255});
    sheet.drawLabel("STORE WINDOW", 0, 0, 280, 150, 2, Rgba{130, 80, 30, 255});
    // The catalogue window's block is already in "store_menu.tex"; this sheet's follows it.
    return sheet.writePng(title + "images/store_menu_frame_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/store_menu.tex",
                      texBlock("store_menu_frame_sheet.png", {{"store_menu/window.png", 0, 280, 0, 150, 20, 50}}), true);
}

bool writeHouseStandIn(const std::string& title)
{
    PlaceholderImage sheet(SHEET, SHEET, Rgba{0, 0, 0, 0});
    sheet.fillBox(0, 0, 320, 240, rgb(HOUSE_SCREEN));
    sheet.drawLabel("HOUSE", 0, 0, 320, 240, 6, Rgba{60, 40, 20, 255});
    return sheet.writePng(title + "images/placeholder_house_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/placeholder_house.tex",
                      texBlock("placeholder_house_sheet.png", {{"placeholder_house/room.png", 0, 320, 0, 240, 0, 0}}),
                      false);
}

// The title scene seen from the title camera (eye near (0, -52, 42) looking along +y):
// a ground at z = 0, a wall across y = 420 facing the camera (the sky) and the garden
// in boxes of one palette.
bool writeTitleScene(const std::string& title)
{
    makeFolders(title + "varrow");
    makeFolders(title + "images/textures");
    bool ok = PlaceholderImage(8, 8, rgb(TITLE_SCREEN)).writePng(title + "images/textures/title_wall.png");
    ok = PlaceholderImage(8, 8, rgb(TITLE_GROUND)).writePng(title + "images/textures/title_ground.png") && ok;
    ok = box_models::writePalette(title + "images/textures/title_palette.png", title_garden::palette()) && ok;
    const varrow_writer::skinned_model garden = title_garden::model("C:\\art\\title\\title_palette.png");
    const varrow_writer::skinned_model ground = quad("title_ground", "C:\\art\\title\\title_ground.png",
                                                     {corner(-600, -100, 0, 0, 0, 1), corner(600, -100, 0, 0, 0, 1),
                                                      corner(600, 420, 0, 0, 0, 1), corner(-600, 420, 0, 0, 0, 1)});
    const varrow_writer::skinned_model wall = quad("title_wall", "C:\\art\\title\\title_wall.png",
                                                   {corner(-900, 420, -50, 0, -1, 0), corner(900, 420, -50, 0, -1, 0),
                                                    corner(900, 420, 700, 0, -1, 0), corner(-900, 420, 700, 0, -1, 0)});
    std::string error;
    if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile({ground, wall, garden}),
                                         title + "varrow/main_menu.VR2", {}, &error)) {
        std::fprintf(stderr, "make_title_menu_content: main_menu.VR2: %s\n", error.c_str());
        return false;
    }
    return ok;
}

// The visiting puppies: each element's "name" is its "key", as the title reads them.
bool writeIntroPuppies(const std::string& title)
{
    makeFolders(title + "data");
    using ContentWriters::LookEntry;
    std::vector<LookEntry> looks;
    const char* names[3] = {"Biscuit", "Pepper", "Mocha"};
    const char* ears[3] = {"varrow/husky/ears_tipped.VR2", "varrow/husky/ears_long.VR2",
                           "varrow/husky/ears_floppy.VR2"};
    const char* sizes[3] = {"small", "med", "large"};
    for (int i = 0; i < 3; ++i) {
        looks.push_back({names[i],
                         {{"name", names[i]},
                          {"breed", "husky"},
                          {"body", "varrow/husky/long_nose.VR2"},
                          {"ears", ears[i]},
                          {"tail", "varrow/husky/tail_med.VR2"},
                          {"size", sizes[i]}},
                         {}});
    }
    return ContentWriters::writeText(title + "data/intro_puppies_map.json", ContentWriters::lookListText(looks));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_title_menu_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    makeFolders(title + "images");
    makeFolders(title + "metadata");
    bool ok = writeMainButtons(title);
    ok = writeStoreMenu(title) && ok;
    ok = writeHouseStandIn(title) && ok;
    ok = writeTitleScene(title) && ok;
    ok = writeIntroPuppies(title) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_title_menu_content: could not write into %s\n", title.c_str());
        return 1;
    }
    return 0;
}
