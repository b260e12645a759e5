// Writes the dog show's content: the arena "varrow/dogshow/arena_environment.VR2"
// (floor, back wall in the arena's screen colour, the three-step podium), the
// contestants' looks "data/dogshow_puppies_map.json" and their skins, the
// certificate (a block appended to "dog_show"), the prize digits
// "shared/ds_00.png"-"ds_09.png", and every glasses model and shirt texture the
// results ceremony may draw that no other writer makes.
//
// Usage: make_dogshow_content TITLE_FOLDER
//
// The arena is z up and seen from the show's cameras at about (0, -186, 55) and
// (2, -81, 43) towards +y: the floor's top at z = 0, the back wall at y = 260, the
// podium's steps centred at x = -38 (second, 14 high), 0 (first, 24 high) and 38
// (third, 14 high), y 50-88.

#include "JsonRecordWriter.h"
#include "PlaceholderImageWriter.h"
#include "box_models.h"
#include "puppy_coats.h"
#include "screen_colours.h"
#include "sheet_writer.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;

const char* const PALETTE = "C:\\art\\dogshow\\arena_palette.png";

enum Colour { FLOOR, WALL, BANNER, STRIPE, GOLD, SILVER, BRONZE, RING, COLOUR_COUNT };

std::vector<Rgba> palette()
{
    std::vector<Rgba> c(COLOUR_COUNT);
    c[FLOOR] = {70, 140, 70, 255};
    c[WALL] = {SHOW_ARENA_SCREEN.r, SHOW_ARENA_SCREEN.g, SHOW_ARENA_SCREEN.b, 255};
    c[BANNER] = {200, 40, 50, 255};
    c[STRIPE] = {250, 230, 120, 255};
    c[GOLD] = {240, 200, 50, 255};
    c[SILVER] = {200, 200, 215, 255};
    c[BRONZE] = {200, 120, 60, 255};
    c[RING] = {240, 240, 235, 255};
    return c;
}

std::vector<Box> arena()
{
    return {// Floor and the show ring's white border.
            {-1000, 1000, -400, 260, -4, 0, FLOOR},
            {-140, 140, -130, -126, 0, 0.5f, RING},
            {-140, 140, 110, 114, 0, 0.5f, RING},
            // Back wall with a banner and a stripe.
            {-1000, 1000, 260, 266, -4, 400, WALL},
            {-400, 400, 255, 260, 150, 190, BANNER},
            {-400, 400, 254, 255, 165, 175, STRIPE},
            // The podium: second, first, third.
            {-57, -19, 50, 88, 0, 14, SILVER},
            {-19, 19, 50, 88, 0, 24, GOLD},
            {19, 57, 50, 88, 0, 14, BRONZE}};
}

// The contestants: eight looks (the ceremony names the first eight entries), each
// "name" equal to its "key", four breeds.
struct Contestant {
    const char* name;
    const char* breed;
    const char* body;
    const char* ears;
    const char* tail;
    const char* size;
};

const Contestant CONTESTANTS[8] = {
    {"Biscuit", "poodle", "long_nose", "ears_floppy", "tail_med", "small"},
    {"Duke", "beagle", "med_nose", "ears_long", "tail_med", "med"},
    {"Rosie", "dalmatian", "long_nose", "ears_tipped", "tail_fluffy", "med"},
    {"Bandit", "husky", "med_nose", "ears_wolf", "tail_fluffy", "large"},
    {"Daisy", "poodle", "med_nose", "ears_floppy", "tail_med", "med"},
    {"Scout", "beagle", "long_nose", "ears_long", "tail_fluffy", "small"},
    {"Pepper", "dalmatian", "med_nose", "ears_tipped", "tail_med", "large"},
    {"Ziggy", "husky", "long_nose", "ears_wolf", "tail_fluffy", "med"}};

// The contestants' skins, in the coats of their breeds (puppy_coats.h).
struct Skin {
    const char* breed;
    const char* coat;
};

const Skin SKINS[3] = {{"poodle", "Poodle"}, {"beagle", "Beagle"}, {"dalmatian", "Dalmatian"}};

std::string skinOf(const std::string& breed)
{
    if (breed == "husky") {
        return "husky/husky_skin.png";
    }
    return "dogshow/" + breed + "_skin.png";
}

std::string eyesOf(const std::string& breed)
{
    return breed == "husky" ? "husky/husky_eye_sheet.png" : "jackrussell/jack_russell_eye_sheet.png";
}

bool writeContestants(const std::string& title)
{
    bool ok = true;
    for (const Skin& skin : SKINS) {
        ok = puppy_coats::skinPicture(puppy_coats::coatOf(skin.coat))
                 .writePng(title + "images/dogshow/" + skin.breed + "_skin.png") &&
             ok;
    }
    std::vector<ContentWriters::LookEntry> looks;
    for (const Contestant& c : CONTESTANTS) {
        looks.push_back({c.name,
                         {{"name", c.name},
                          {"breed", c.breed},
                          {"body", std::string("varrow/husky/") + c.body + ".VR2"},
                          {"ears", std::string("varrow/husky/") + c.ears + ".VR2"},
                          {"tail", std::string("varrow/husky/") + c.tail + ".VR2"},
                          {"skin", skinOf(c.breed)},
                          {"eyes", eyesOf(c.breed)},
                          {"hat", ""},
                          {"glasses", ""},
                          {"shirt", ""},
                          {"size", c.size}},
                         {}});
    }
    return ContentWriters::writeText(title + "data/dogshow_puppies_map.json", ContentWriters::lookListText(looks)) &&
           ok;
}

// The certificate: 280 x 130 with its lower-left corner at (20, 8) on the screen, so
// the trophy (132, 43) and the digits (193-207, 44) sit in its lower half.  Appended
// to the "dog_show" directory as a block of its own sheet.
bool writeCertificate(const std::string& title)
{
    const int w = 280, h = 130;
    PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    const Rgba gold = {200, 160, 40, 255}, paper = {252, 244, 220, 255}, ink = {90, 40, 30, 255};
    sheet.fillBox(0, 0, w, h, gold);
    sheet.fillBox(5, 5, w - 10, h - 10, paper);
    sheet.fillBox(10, 10, w - 20, 2, gold);
    sheet.fillBox(10, h - 12, w - 20, 2, gold);
    sheet.drawLabel("DOG SHOW CERTIFICATE", 10, 16, w - 20, 24, 2, ink);
    // "PRIZE" above the amount (screen x 170-230, y 58-72).
    sheet.drawLabel("PRIZE", 150, 66, 60, 12, 1, ink);
    bool ok = sheet.writePng(title + "images/dog_show_results_sheet.png");
    return sheet_writer::writeFile(title + "metadata/dog_show.tex",
                                   sheet_writer::texBlock("dog_show_results_sheet.png",
                                                          {{"dog_show/certificate.png", 0, w, 0, h, 20, 8}}),
                                   true) &&
           ok;
}

// The certificate's digits, 12 x 16, dark on clear.
bool writeDigits(const std::string& title)
{
    bool ok = true;
    for (int d = 0; d < 10; ++d) {
        PlaceholderImage digit(12, 16, Rgba{0, 0, 0, 0});
        digit.drawLabel(std::to_string(d), 0, 0, 12, 16, 2, Rgba{40, 30, 90, 255});
        ok = digit.writePng(title + "images/shared/ds_0" + std::to_string(d) + ".png") && ok;
    }
    return ok;
}

// Glasses: two lenses and a bridge in a colour of their own, in the frame the sample
// glasses use.
varrow_writer::skinned_model glassesModel(const std::string& name, int colour)
{
    varrow_writer::skinned_bone root;
    root.Name = "item_root";
    varrow_writer::skinned_mesh mesh;
    mesh.Name = name;
    mesh.Bones = {"item_root"};
    mesh.DiffuseTextures = {PALETTE};
    box_models::addBox(mesh, {1, 4, 1.5f, 3.5f, -1.5f, 1.5f, colour});
    box_models::addBox(mesh, {-4, -1, 1.5f, 3.5f, -1.5f, 1.5f, colour});
    box_models::addBox(mesh, {-1, 1, 2.25f, 2.75f, 0, 0.5f, colour});
    varrow_writer::skinned_model model;
    model.Name = name;
    model.Bones = {root};
    model.Meshes = {mesh};
    return model;
}

const char* const GLASSES[12] = {"oval_glasses",      "round_glasses",  "square_glasses",   "pink_glasses",
                                 "red_glasses",       "huge_glasses",   "rectangle_glasses", "yellow_glasses",
                                 "blue_glasses",      "eyepatch_glasses", "goggles_glasses", "heart_glasses"};

const char* const SHIRTS[30] = {"orange",  "cowboy",   "pirate",     "baseball",      "jeanjacket",     "red3",
                                "yellow",  "green",    "blue",       "purple",        "pink",           "white",
                                "black",   "brown",    "sailor",     "leatherjacket", "cardigan",       "royal",
                                "dressshirt", "polo",  "rugby",      "pajama",        "jersey",         "hawaiian",
                                "blazer",  "glitterblouse", "militaryjacket", "sweater", "tanktop",      "rock"};

bool exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// Items other writers have not made: a shirt paints the skin's white stripe (the
// shirt region's columns 17-63, rows 72-159), as the sample shirts do.
bool writeItems(const std::string& title)
{
    bool ok = true;
    const int colours[3] = {BANNER, GOLD, SILVER};
    for (int i = 0; i < 12; ++i) {
        const std::string path = title + "varrow/glasses/" + GLASSES[i] + ".VR2";
        if (!exists(path)) {
            ok = box_models::writeModel(glassesModel(GLASSES[i], colours[i % 3]), path) && ok;
        }
    }
    for (int i = 0; i < 30; ++i) {
        const std::string path = title + "images/shirts/shirt_" + SHIRTS[i] + ".png";
        if (exists(path)) {
            continue;
        }
        const Rgba colour = {static_cast<uint8_t>(60 + (i * 53) % 190), static_cast<uint8_t>(60 + (i * 97) % 190),
                             static_cast<uint8_t>(60 + (i * 31) % 190), 255};
        PlaceholderImage shirt(256, 256, Rgba{0, 0, 0, 0});
        shirt.fillBox(17, 72, 47, 88, colour);
        shirt.drawLabel(std::string(SHIRTS[i]) + " shirt", 0, 200, 256, 40, 2, Rgba{0, 0, 0, 255});
        ok = shirt.writePng(path) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dogshow_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    for (const char* folder : {"varrow/dogshow", "varrow/glasses", "images/textures", "images/dogshow", "images/shared",
                               "images/shirts", "metadata", "data"}) {
        box_models::makeFolders(title + folder);
    }
    bool ok = box_models::writePalette(title + "images/textures/arena_palette.png", palette());
    ok = box_models::writeModel(box_models::boxModel("arena_environment", arena(), PALETTE),
                                title + "varrow/dogshow/arena_environment.VR2") &&
         ok;
    ok = writeContestants(title) && ok;
    ok = writeCertificate(title) && ok;
    ok = writeDigits(title) && ok;
    ok = writeItems(title) && ok;
    return ok ? 0 : 1;
}
