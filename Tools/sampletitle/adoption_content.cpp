// Writes the adoption carousel's and the naming keyboard's content into a title folder:
//   data/puppy_breed_data.json       the breeds ("breed", "first_set", "second_set")
//   images/breeds/*_skin.png         each breed's coat in the sample skin layout
//   images/puppypicker_sheet.png, metadata/puppypicker.tex
//                                    the left and right arrows (up, down)
//   varrow/puppy_picker/puppypicker_environment.VR2
//                                    a ground and a backdrop wall in the picker colours
//   varrow/puppy_picker/puppypicker_exitsign.VR2
//                                    the exit sign, a red board saying "EXIT" left of
//                                    the focus spot
//   images/keyboard_commands_sheet.png + a block appended to metadata/keyboard.tex
//                                    the keyboard background and the four command keys
//
// Usage: make_adoption_content TITLE_FOLDER
// Runs after make_sample_title, whose "keyboard" directory it extends.

#include "placeholder_parts.h"
#include "puppy_coats.h"
#include "screen_colours.h"
#include "sheet_writer.h"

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
using placeholder_parts::mapped;
using placeholder_parts::quad;
using placeholder_parts::rgb;
using placeholder_parts::ring;

const int SHEET = 512;

struct Breed {
    const char* name;
    const char* ears;
    const char* tail;
    const char* size;
    const char* description;
};

// Their coats (colours and patterns) are puppy_coats.h's, shared with the dog picker's
// breed pictures.
const Breed BREEDS[] = {
    {"Collie", "varrow/husky/ears_tipped.VR2", "varrow/husky/tail_med.VR2", "large", "breed_collie.ogg"},
    {"Beagle", "varrow/husky/ears_floppy.VR2", "varrow/husky/tail_med.VR2", "med", "breed_beagle.ogg"},
    {"Poodle", "varrow/husky/ears_floppy.VR2", "varrow/husky/tail_med.VR2", "small", "breed_poodle.ogg"},
    {"Boxer", "varrow/husky/ears_tipped.VR2", "varrow/husky/tail_med.VR2", "large", "breed_boxer.ogg"},
    {"Husky", "varrow/husky/ears_long.VR2", "varrow/husky/tail_med.VR2", "med", "breed_husky.ogg"},
    {"Pug", "varrow/husky/ears_floppy.VR2", "varrow/husky/tail_med.VR2", "small", "breed_pug.ogg"},
};

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

bool writeBreeds(const std::string& title)
{
    makeFolders(title + "data");
    makeFolders(title + "images/breeds");
    bool ok = true;
    std::string json = "{\n  \"breed\": [\n";
    bool first = true;
    for (const Breed& b : BREEDS) {
        std::string stem = b.name;
        for (char& c : stem) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        const std::string skin = "breeds/" + stem + "_skin.png";
        ok = puppy_coats::skinPicture(puppy_coats::coatOf(b.name)).writePng(title + "images/" + skin) && ok;
        json += first ? "" : ",\n";
        first = false;
        json += "    {\"name\": " + quoted(b.name) + ", \"body\": \"varrow/husky/long_nose.VR2\", \"breed\": " +
                quoted(b.name) + ", \"ears\": " + quoted(b.ears) + ", \"tail\": " + quoted(b.tail) +
                ", \"skin\": " + quoted(skin) +
                ", \"eyes\": \"jackrussell/jack_russell_eye_sheet.png\", \"hat\": \"\", \"glasses\": \"\", "
                "\"shirt\": \"\", \"size\": " +
                quoted(b.size) + ", \"anis\": [], \"description\": " + quoted(b.description) + "}";
    }
    json += "\n  ],\n  \"first_set\": [\"Collie\", \"Beagle\", \"Poodle\", \"Boxer\"],\n";
    json += "  \"second_set\": [\"Husky\", \"Pug\", \"Beagle\"]\n}\n";
    return ContentWriters::writeText(title + "data/puppy_breed_data.json", json) && ok;
}

// The arrows: 40 x 40 boxes with a chevron, left at (6, 100), right at (274, 100).
bool writeArrows(const std::string& title)
{
    PlaceholderImage sheet(SHEET, SHEET, Rgba{0, 0, 0, 0});
    const Rgba up{250, 200, 40, 255}, down{200, 140, 20, 255}, ink{90, 50, 10, 255};
    std::vector<Entry> entries;
    const char* sides[2] = {"left", "right"};
    const char* labels[2] = {"<", ">"};
    const int screenX[2] = {6, 274};
    for (int s = 0; s < 2; ++s) {
        const int top = s * 50;
        for (int k = 0; k < 2; ++k) {
            const int left = k * 50;
            sheet.fillBox(left, top, 40, 40, k == 0 ? up : down);
            ring(sheet, left, top, 40, 40, 3, ink);
            // A chevron drawn as steps.
            for (int i = 0; i < 12; ++i) {
                const int x = s == 0 ? left + 26 - i : left + 14 + i;
                const int dx = s == 0 ? left + 14 + i : left + 26 - i;
                sheet.fillBox(i < 6 ? x : dx, top + 8 + 2 * i, 4, 3, ink);
            }
            (void)labels;
            entries.push_back({std::string("puppypicker/arrow_") + sides[s] + (k == 0 ? "_up.png" : "_down.png"),
                               left, left + 40, top, top + 40, screenX[s], 100});
        }
    }
    makeFolders(title + "images");
    makeFolders(title + "metadata");
    return sheet.writePng(title + "images/puppypicker_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/puppypicker.tex", texBlock("puppypicker_sheet.png", entries), false);
}

bool writeModel(const std::vector<varrow_writer::skinned_model>& models, const std::string& path)
{
    return placeholder_parts::writeModels(models, path, "make_adoption_content");
}

// Seen from the picker camera (eye near (0, -159, 43) looking along +y, 13.6 degrees
// down): a ground at z = 0 and a wall across y = 300; the exit sign stands left of
// the focus spot, facing the camera.
bool writeScene(const std::string& title)
{
    makeFolders(title + "varrow/puppy_picker");
    makeFolders(title + "images/textures");
    bool ok = PlaceholderImage(8, 8, rgb(PICKER_SCREEN)).writePng(title + "images/textures/picker_wall.png");
    ok = PlaceholderImage(8, 8, rgb(PICKER_GROUND)).writePng(title + "images/textures/picker_ground.png") && ok;
    PlaceholderImage exitSign(64, 32, rgb(PICKER_SIGN));
    ring(exitSign, 0, 0, 64, 32, 3, Rgba{250, 240, 210, 255});
    exitSign.drawLabel("EXIT", 0, 0, 64, 32, 2, Rgba{250, 240, 210, 255});
    ok = exitSign.writePng(title + "images/textures/picker_exit_sign.png") && ok;
    const varrow_writer::skinned_model ground =
        quad("picker_ground", "C:\\art\\picker\\picker_ground.png",
             {corner(-600, -140, 0, 0, 0, 1), corner(600, -140, 0, 0, 0, 1), corner(600, 300, 0, 0, 0, 1),
              corner(-600, 300, 0, 0, 0, 1)});
    const varrow_writer::skinned_model wall =
        quad("picker_wall", "C:\\art\\picker\\picker_wall.png",
             {corner(-900, 300, -50, 0, -1, 0), corner(900, 300, -50, 0, -1, 0), corner(900, 300, 700, 0, -1, 0),
              corner(-900, 300, 700, 0, -1, 0)});
    ok = writeModel({ground, wall}, title + "varrow/puppy_picker/puppypicker_environment.VR2") && ok;
    // 26 x 16 units: about 60 x 38 pixels left of the puppy, clear of the left arrow.
    const varrow_writer::skinned_model sign =
        quad("picker_exit_sign", "C:\\art\\picker\\picker_exit_sign.png",
             {mapped(-47, -40, 4, 0, 1), mapped(-21, -40, 4, 1, 1), mapped(-21, -40, 20, 1, 0),
              mapped(-47, -40, 20, 0, 0)});
    return writeModel({sign}, title + "varrow/puppy_picker/puppypicker_exitsign.VR2") && ok;
}

// The keyboard's background (the whole screen in the keyboard colour, a light band
// behind the name box) and the command keys: backspace and the space bar are placed
// by the screen's own moves, random name and OK where their sprites say.
bool writeKeyboardCommands(const std::string& title)
{
    PlaceholderImage sheet(SHEET, SHEET, Rgba{0, 0, 0, 0});
    const Rgba background = rgb(KEYBOARD_SCREEN);
    sheet.fillBox(0, 0, 320, 240, background);
    sheet.fillBox(10, 63, 300, 34, Rgba{250, 250, 245, 255});
    sheet.drawLabel("NAME YOUR PUPPY", 0, 10, 320, 30, 2, Rgba{255, 255, 255, 255});
    std::vector<Entry> entries = {{"keyboard/keyboard_bg.png", 0, 320, 0, 240, 0, 0}};
    struct Key {
        const char* name;
        const char* label;
        int width, height, offsetX, offsetY;
    };
    const Key keys[4] = {{"keyboard/bttn_double", "DEL", 46, 22, 5, 100},
                         {"keyboard/random_name", "RANDOM", 64, 24, 250, 112},
                         {"keyboard/ok", "OK", 30, 28, 286, 4},
                         {"keyboard/bttn_space", "SPACE", 100, 22, 0, 100}};
    const Rgba face{255, 240, 150, 255}, pressed{220, 190, 80, 255}, edge{80, 60, 20, 255};
    int top = 250;
    for (const Key& k : keys) {
        for (int state = 0; state < 2; ++state) {
            const int left = state * 120;
            sheet.fillBox(left, top, k.width, k.height, state == 0 ? face : pressed);
            ring(sheet, left, top, k.width, k.height, 2, edge);
            sheet.drawLabel(k.label, left, top, k.width, k.height, 1, edge);
            entries.push_back({std::string(k.name) + (state == 0 ? "_up.png" : "_down.png"), left, left + k.width,
                               top, top + k.height, k.offsetX, k.offsetY});
        }
        top += k.height + 6;
    }
    // The keys' block is already in "keyboard.tex"; this sheet's block follows it.
    return sheet.writePng(title + "images/keyboard_commands_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/keyboard.tex", texBlock("keyboard_commands_sheet.png", entries), true);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_adoption_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    bool ok = writeBreeds(title);
    ok = writeArrows(title) && ok;
    ok = writeScene(title) && ok;
    ok = writeKeyboardCommands(title) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_adoption_content: could not write into %s\n", title.c_str());
        return 1;
    }
    return 0;
}
