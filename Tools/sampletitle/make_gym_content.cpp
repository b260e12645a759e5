// Writes the training centre's content into a title folder:
//   varrow/gym/gym_room.VR2        the room: a mat floor, the back wall in the
//                                  training centre's colour and a labelled sign
//   varrow/gym/gym_door.VR2        the door back to the map, at the left of the wall
//   images/textures/gym_*.png      their textures
//   data/gym_teacher_map.json      the teacher's look, "Rocky"
//   images/shared_gym_sheet.png + a block appended to metadata/shared.tex
//                                  the whistle button ("shared/whistle_up.png",
//                                  "shared/whistle_down.png") at the top right
//
// Usage: make_gym_content TITLE_FOLDER
// Runs after make_sample_title, whose "shared" directory it extends.
//
// The room is seen from the training centre's camera (eye near (-1, -79, 44) looking
// along +y): the puppies stand at y = 50, the wall runs across y = 260 and the door
// stands in front of it at y = 200, x -124 to -60, tall enough to rise above the
// player's puppy, so that the door sparkle at the screen point (60, 125) (its frame's
// middle at (84, 137) up from the bottom) stands on it.

#include "placeholder_parts.h"
#include "screen_colours.h"
#include "sheet_writer.h"

#include "JsonRecordWriter.h"
#include "PlaceholderImageWriter.h"
#include "VarrowWriter/SkinnedModel.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;
using placeholder_parts::corner;
using placeholder_parts::makeFolders;
using placeholder_parts::mapped;
using placeholder_parts::quad;
using placeholder_parts::rgb;


bool writeModel(const std::vector<varrow_writer::skinned_model>& models, const std::string& path)
{
    return placeholder_parts::writeModels(models, path, "make_gym_content");
}

bool writeRoom(const std::string& title)
{
    const std::string textures = title + "images/textures/";
    bool ok = PlaceholderImage(8, 8, rgb(GYM_SCREEN)).writePng(textures + "gym_wall.png");
    ok = PlaceholderImage(8, 8, rgb(GYM_FLOOR)).writePng(textures + "gym_floor.png") && ok;
    PlaceholderImage sign(256, 64, Rgba{250, 240, 210, 255});
    placeholder_parts::ring(sign, 0, 0, 256, 64, 4, Rgba{60, 40, 20, 255});
    sign.drawLabel("TRAINING CENTRE", 0, 0, 256, 64, 3, Rgba{60, 40, 20, 255});
    ok = sign.writePng(textures + "gym_sign.png") && ok;
    PlaceholderImage door(64, 128, rgb(GYM_DOOR));
    placeholder_parts::ring(door, 0, 0, 64, 128, 4, Rgba{60, 30, 10, 255});
    door.fillBox(46, 64, 8, 8, Rgba{240, 210, 60, 255});
    door.drawLabel("EXIT", 0, 10, 64, 30, 2, Rgba{250, 240, 210, 255});
    ok = door.writePng(textures + "gym_door.png") && ok;

    const varrow_writer::skinned_model floor = quad("gym_floor", "C:\\art\\gym\\gym_floor.png",
                                                    {corner(-400, -100, 0, 0, 0, 1), corner(400, -100, 0, 0, 0, 1),
                                                     corner(400, 260, 0, 0, 0, 1), corner(-400, 260, 0, 0, 0, 1)});
    const varrow_writer::skinned_model wall = quad("gym_wall", "C:\\art\\gym\\gym_wall.png",
                                                   {corner(-600, 260, -20, 0, -1, 0), corner(600, 260, -20, 0, -1, 0),
                                                    corner(600, 260, 400, 0, -1, 0), corner(-600, 260, 400, 0, -1, 0)});
    // The sign above the puppies, a little in front of the wall.
    const varrow_writer::skinned_model sign3d = quad("gym_sign", "C:\\art\\gym\\gym_sign.png",
                                                     {mapped(-50, 258, 110, 0, 1), mapped(50, 258, 110, 1, 1),
                                                      mapped(50, 258, 135, 1, 0), mapped(-50, 258, 135, 0, 0)});
    ok = writeModel({floor, wall, sign3d}, title + "varrow/gym/gym_room.VR2") && ok;

    const varrow_writer::skinned_model door3d = quad("gym_door", "C:\\art\\gym\\gym_door.png",
                                                     {mapped(-124, 200, 0, 0, 1), mapped(-60, 200, 0, 1, 1),
                                                      mapped(-60, 200, 104, 1, 0), mapped(-124, 200, 104, 0, 0)});
    return writeModel({door3d}, title + "varrow/gym/gym_door.VR2") && ok;
}

// The teacher: a large boxer with tipped ears.
bool writeTeacher(const std::string& title)
{
    using ContentWriters::LookEntry;
    std::vector<LookEntry> looks = {{"Rocky",
                                     {{"name", "Rocky"},
                                      {"breed", "Boxer"},
                                      {"body", "varrow/husky/long_nose.VR2"},
                                      {"ears", "varrow/husky/ears_tipped.VR2"},
                                      {"tail", "varrow/husky/tail_med.VR2"},
                                      {"skin", "breeds/boxer_skin.png"},
                                      {"eyes", "jackrussell/jack_russell_eye_sheet.png"},
                                      {"size", "large"}},
                                     {}}};
    return ContentWriters::writeText(title + "data/gym_teacher_map.json", ContentWriters::lookListText(looks));
}

// The whistle, 40 x 48, up and down; placed so that, moved up by 180 pixels as the
// training centre moves it, it stands at the top right under the whistle sparkle.
bool writeWhistle(const std::string& title)
{
    PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    const Rgba ink = {30, 30, 30, 255};
    sheet.fillBox(0, 0, 40, 48, Rgba{120, 200, 250, 255});
    placeholder_parts::ring(sheet, 0, 0, 40, 48, 2, ink);
    sheet.drawLabel("W", 0, 0, 40, 48, 3, ink);
    sheet.fillBox(42, 0, 40, 48, Rgba{80, 150, 200, 255});
    placeholder_parts::ring(sheet, 42, 0, 40, 48, 2, ink);
    sheet.drawLabel("W", 42, 0, 40, 48, 3, ink);
    const std::vector<sheet_writer::Entry> entries = {{"shared/whistle_up.png", 0, 40, 0, 48, 270, -14},
                                                      {"shared/whistle_down.png", 42, 82, 0, 48, 270, -14}};
    return sheet.writePng(title + "images/shared_gym_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/shared.tex",
                                   sheet_writer::texBlock("shared_gym_sheet.png", entries), true);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gym_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    makeFolders(title + "images/textures/");
    makeFolders(title + "metadata/");
    makeFolders(title + "data/");
    makeFolders(title + "varrow/gym/");
    bool ok = writeRoom(title);
    ok = writeTeacher(title) && ok;
    ok = writeWhistle(title) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_gym_content: could not write into %s\n", title.c_str());
        return 1;
    }
    return 0;
}
