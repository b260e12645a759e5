// Writes what the developer test states load: the "FPS" sheet (the check-box menu
// of the rendering test), the "sandbox" scene directory, the sidewalk scene
// "varrow/sidewalk.VR2", the husky parts "varrow/husky/med_nose", "ears_wolf" and
// "tail_fluffy" with their clips, the husky skin and eye sheet, and the neighbour
// puppies' looks "data/npc_puppies_map.json".
//
// Usage: make_developer_content TITLE_FOLDER
//
// Runs after make_sample_puppy and make_puppy_looks: the husky parts are the sample
// puppy's body, tipped ears and tail under the husky names, clips included.

#include "CharacterDirectoryWriter.h"
#include "box_models.h"
#include "puppy_coats.h"
#include "sheet_writer.h"

#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::Rgba;

// Streams the whole source into the destination and replaces any existing file. A source that
// cannot be opened is reported on stderr and returns false. A failed write shows only in the
// returned stream state.
bool copyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_developer_content: cannot read %s\n", from.c_str());
        return false;
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return static_cast<bool>(out);
}

// "<from><rest>.VR2" -> "<to><rest>.VR2" for every file of the folder.
bool copyRenamed(const std::string& folder, const std::string& from, const std::string& to)
{
    // The folder must end with '/', because each path is built as folder + name. A name qualifies
    // when it starts with from and ends in ".VR2". For example, with from "ears_tipped" and to
    // "ears_wolf", "ears_tipped_idle.VR2" is copied to "ears_wolf_idle.VR2".
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return false;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, from.size(), from) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".VR2") == 0) {
            names.push_back(name);
        }
    }
    // Every name is collected and the directory is closed before copying, so the new files are
    // never read back from this listing.
    closedir(dir);
    // An unopenable folder or no matching file means failure. Each copy is still attempted after
    // an earlier one fails, because the call comes before && ok.
    bool ok = !names.empty();
    for (const std::string& name : names) {
        ok = copyFile(folder + name, folder + to + name.substr(from.size())) && ok;
    }
    return ok;
}

// The husky parts are copies of the sample puppy's parts under new names: the long-nose body
// becomes med_nose, and each ears_tipped and tail_med file, clips included, gets a twin. The eye
// sheet is the Jack Russell one. Only the skin is drawn fresh from the husky coat.
bool writeHusky(const std::string& title)
{
    const std::string husky = title + "varrow/husky/";
    bool ok = copyFile(husky + "long_nose.VR2", husky + "med_nose.VR2");
    ok = copyRenamed(husky, "ears_tipped", "ears_wolf") && ok;
    ok = copyRenamed(husky, "tail_med", "tail_fluffy") && ok;

    // images/husky is made here because main only creates metadata and images/textures.
    box_models::makeFolders(title + "images/husky");
    ok = puppy_coats::skinPicture(puppy_coats::HUSKY).writePng(title + "images/husky/husky_skin.png") && ok;
    ok = copyFile(title + "images/jackrussell/jack_russell_eye_sheet.png", title + "images/husky/husky_eye_sheet.png") &&
         ok;
    return ok;
}

// The sidewalk: grass, a sidewalk with joints, a kerb, the road with its centre
// line, houses across the road, lamp posts and trees.  z up; the husky stands at
// the origin on the grass.
bool writeSidewalk(const std::string& title)
{
    // The enumerators are palette indices: each box's last field picks its colour, and COUNT sizes
    // the palette.
    enum { GRASS, PAVEMENT, JOINT, KERB, ROAD, LINE, HOUSE_A, HOUSE_B, HOUSE_C, ROOF, WINDOW, DOOR, POST, LAMP,
           TRUNK, LEAVES, COUNT };
    std::vector<Rgba> colours(COUNT);
    colours[GRASS] = {90, 170, 70, 255};
    colours[PAVEMENT] = {200, 200, 195, 255};
    colours[JOINT] = {150, 150, 145, 255};
    colours[KERB] = {170, 170, 170, 255};
    colours[ROAD] = {60, 60, 65, 255};
    colours[LINE] = {240, 210, 40, 255};
    colours[HOUSE_A] = {220, 120, 100, 255};
    colours[HOUSE_B] = {120, 160, 220, 255};
    colours[HOUSE_C] = {230, 210, 130, 255};
    colours[ROOF] = {120, 60, 50, 255};
    colours[WINDOW] = {200, 230, 250, 255};
    colours[DOOR] = {110, 70, 40, 255};
    colours[POST] = {70, 70, 80, 255};
    colours[LAMP] = {255, 240, 170, 255};
    colours[TRUNK] = {110, 75, 40, 255};
    colours[LEAVES] = {40, 130, 50, 255};

    // Each box is an x range, a y range, a z range and a colour. The strips span x -900 to 900 and
    // follow one another along y: grass to y 100, pavement to 200 with its top at z 2, kerb to 206
    // with its top at z 6, road to 420, then grass again.
    std::vector<Box> boxes = {{-900, 900, -900, 100, -2, 0, GRASS},
                              {-900, 900, 100, 200, 0, 2, PAVEMENT},
                              {-900, 900, 200, 206, 0, 6, KERB},
                              {-900, 900, 206, 420, -2, 0, ROAD},
                              {-900, 900, 420, 900, -2, 0, GRASS}};
    // Joints sit at x = -880 + 60k for k 0..29, so there are 30 strips, each 2 wide, lying on the
    // pavement's top (z 2 to 2.5).
    for (int x = -880; x < 900; x += 60) {
        boxes.push_back({static_cast<float>(x), static_cast<float>(x + 2), 100, 200, 2, 2.5f, JOINT});
    }
    // There are 23 dashes, 40 long and 80 apart, at y 311-315, centred on the road's middle line
    // at y 313.
    for (int x = -880; x < 900; x += 80) {
        boxes.push_back({static_cast<float>(x), static_cast<float>(x + 40), 311, 315, 0, 0.5f, LINE});
    }
    const int houseColours[3] = {HOUSE_A, HOUSE_B, HOUSE_C};
    // Six houses, each 160 wide, start at x0 = -600, -400 … 400, with colours cycling A, B, C. The
    // roof overhangs 5 on each side. The door and windows lie at y 478-480, just in front of the
    // wall that faces the road.
    for (int i = 0; i < 6; ++i) {
        const float x0 = -600 + 200 * static_cast<float>(i);
        boxes.push_back({x0, x0 + 160, 480, 580, 0, 120, houseColours[i % 3]});
        boxes.push_back({x0 - 5, x0 + 165, 475, 585, 120, 135, ROOF});
        boxes.push_back({x0 + 65, x0 + 95, 478, 480, 0, 50, DOOR});
        boxes.push_back({x0 + 15, x0 + 50, 478, 480, 60, 95, WINDOW});
        boxes.push_back({x0 + 110, x0 + 145, 478, 480, 60, 95, WINDOW});
    }
    // Five posts at x -600 to 600 stand on the pavement beside the kerb, each with a lamp on top
    // at z 90-98.
    for (int x = -600; x <= 600; x += 300) {
        const float fx = static_cast<float>(x);
        boxes.push_back({fx - 2, fx + 2, 188, 192, 0, 90, POST});
        boxes.push_back({fx - 6, fx + 6, 184, 196, 90, 98, LAMP});
    }
    const float trees[][2] = {{-300, -150}, {250, -220}, {-500, 20}, {450, 40}, {-150, -400}, {100, -500}};
    for (const auto& t : trees) {
        boxes.push_back({t[0] - 5, t[0] + 5, t[1] - 5, t[1] + 5, 0, 40, TRUNK});
        boxes.push_back({t[0] - 25, t[0] + 25, t[1] - 25, t[1] + 25, 40, 90, LEAVES});
    }
    // The palette PNG is written to images/textures. The model refers to it only by the texture
    // name passed to boxModel.
    bool ok = box_models::writePalette(title + "images/textures/sidewalk_palette.png", colours);
    return box_models::writeModel(box_models::boxModel("sidewalk", boxes, "C:\\art\\sandbox\\sidewalk_palette.png"),
                                  title + "varrow/sidewalk.VR2") &&
           ok;
}

// The "FPS" sheet: the menu strip along the top edge and five 58 x 28 boxes in a
// row on it; each "_active" image (the check mark) covers its box with "OFF".
bool writeFpsSheet(const std::string& title)
{
    ContentWriters::PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    std::vector<sheet_writer::Entry> entries;
    // Entries read as name, sheet left, right, top, bottom, then screen x, y. The 320 x 40 strip
    // placed at screen y 200 fills the top rows of a 240-high screen.
    sheet.fillBox(0, 0, 320, 40, Rgba{40, 40, 60, 200});
    entries.push_back({"FPS/menu.png", 0, 320, 0, 40, 0, 200});
    const char* const names[5] = {"scene", "puppy1", "puppy2", "puppy3", "props"};
    const char* const labels[5] = {"SCENE", "PUP 1", "PUP 2", "PUP 3", "PROPS"};
    // Sheet columns are 64 apart, while screen boxes are 62 apart from x 6, so box 4 spans 254-312
    // at y 206-234. Each "_up" box sits in rows 48-76 and its orange "_active" twin in rows
    // 80-108. They share a screen position, so the active one covers the up one.
    for (int i = 0; i < 5; ++i) {
        const int left = i * 64;
        const int screenX = 6 + 62 * i;
        sheet.fillBox(left, 48, 58, 28, Rgba{20, 20, 20, 255});
        sheet.fillBox(left + 2, 50, 54, 24, Rgba{250, 250, 250, 255});
        sheet.drawLabel(labels[i], left, 48, 58, 28, 1, Rgba{0, 0, 0, 255});
        entries.push_back({std::string("FPS/") + names[i] + "_up.png", left, left + 58, 48, 76, screenX, 206});
        sheet.fillBox(left, 80, 58, 28, Rgba{20, 20, 20, 255});
        sheet.fillBox(left + 2, 82, 54, 24, Rgba{250, 140, 30, 255});
        sheet.drawLabel(std::string(labels[i]) + " OFF", left, 80, 58, 28, 1, Rgba{0, 0, 0, 255});
        entries.push_back({std::string("FPS/") + names[i] + "_active.png", left, left + 58, 80, 108, screenX, 206});
    }
    bool ok = sheet.writePng(title + "images/fps_sheet.png");
    return sheet_writer::writeFile(title + "metadata/FPS.tex", sheet_writer::texBlock("fps_sheet.png", entries)) && ok;
}

// The sandbox directory holds a single labelled 96 x 24 box shown at screen (4, 4) and an empty
// character directory.
bool writeSandbox(const std::string& title)
{
    ContentWriters::PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    sheet.fillBox(0, 0, 96, 24, Rgba{250, 250, 200, 255});
    sheet.drawLabel("SANDBOX", 0, 0, 96, 24, 1, Rgba{0, 0, 0, 255});
    bool ok = sheet.writePng(title + "images/sandbox_sheet.png");
    ok = sheet_writer::writeFile(title + "metadata/sandbox.tex",
                                 sheet_writer::texBlock("sandbox_sheet.png", {{"sandbox/label.png", 0, 96, 0, 24, 4, 4}})) &&
         ok;
    return ContentWriters::writeCharacterDirectory(title + "metadata/sandbox.chr", {}) && ok;
}

// When the file already exists it is kept as it is, and true is returned without reading it.
// Cupcake uses the sample parts; Buddy uses the husky parts from writeHusky.
bool writeNpcLooks(const std::string& title)
{
    box_models::makeFolders(title + "data");
    const std::string path = title + "data/npc_puppies_map.json";
    if (std::ifstream(path).good()) {
        return true; // written by an earlier tool
    }
    const char* const json =
        "{\n"
        "  \"map\": [\n"
        "    {\"key\": \"cupcake\", \"name\": \"Cupcake\", \"body\": \"varrow/husky/long_nose.VR2\",\n"
        "     \"breed\": \"jackrussell\", \"ears\": \"varrow/husky/ears_floppy.VR2\",\n"
        "     \"tail\": \"varrow/husky/tail_med.VR2\", \"skin\": \"jackrussell/jack_russell_skin.png\",\n"
        "     \"eyes\": \"jackrussell/jack_russell_eye_sheet.png\", \"hat\": \"\", \"glasses\": \"\",\n"
        "     \"shirt\": \"\", \"size\": \"small\", \"anis\": []},\n"
        "    {\"key\": \"buddy\", \"name\": \"Buddy\", \"body\": \"varrow/husky/med_nose.VR2\",\n"
        "     \"breed\": \"husky\", \"ears\": \"varrow/husky/ears_wolf.VR2\",\n"
        "     \"tail\": \"varrow/husky/tail_fluffy.VR2\", \"skin\": \"husky/husky_skin.png\",\n"
        "     \"eyes\": \"husky/husky_eye_sheet.png\", \"hat\": \"\", \"glasses\": \"\",\n"
        "     \"shirt\": \"\", \"size\": \"large\", \"anis\": []}\n"
        "  ]\n"
        "}\n";
    return sheet_writer::writeFile(path, json);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_developer_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    // The trailing '/' lets every path be built by plain concatenation.
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    box_models::makeFolders(title + "metadata");
    box_models::makeFolders(title + "images/textures");
    // Every writer runs even after a failure. The exit code is 1 if any of them failed, and 2 for
    // bad usage.
    bool ok = writeHusky(title);
    ok = writeSidewalk(title) && ok;
    ok = writeFpsSheet(title) && ok;
    ok = writeSandbox(title) && ok;
    ok = writeNpcLooks(title) && ok;
    return ok ? 0 : 1;
}
