// Writes the dog show's dress-up round: the requirement files "data/dressup_all.json",
// "data/dressup_colors.json" and "data/dressup_specifics.json" (names from the sample
// shirts, hats and glasses catalogues), the dressing room's models under
// "varrow/dressingroom/" (room, clothes rack, glasses stand, hat stand), the OK
// buttons "math_game/ok_up.png", "ok_down.png", "ok_hi.png", "ok_gray.png" as whole
// images, and the loading picture "shared/round_2.png".
//
// Usage: make_dressup_content TITLE_FOLDER
//
// The room is z up, seen from about (24, -86, 32) towards +y; the puppy stands at the
// origin, the floor's top is z = 0 and the back wall is at y = 260 in the round's
// screen colour.

#include "PlaceholderImageWriter.h"
#include "box_models.h"
#include "screen_colours.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::Rgba;

const char* const PALETTE = "C:\\art\\dressingroom\\dressing_palette.png";

enum Colour { WALL, FLOOR, WOOD, METAL, RED, BLUE, YELLOW, GREEN, PINK, BLACK_CLOTH, MIRROR, COLOUR_COUNT };

std::vector<Rgba> palette()
{
    std::vector<Rgba> c(COLOUR_COUNT);
    c[WALL] = Rgba{DRESSUP_SCREEN.r, DRESSUP_SCREEN.g, DRESSUP_SCREEN.b, 255};
    c[FLOOR] = {150, 110, 160, 255};
    c[WOOD] = {150, 100, 55, 255};
    c[METAL] = {200, 200, 210, 255};
    c[RED] = {220, 40, 40, 255};
    c[BLUE] = {50, 90, 220, 255};
    c[YELLOW] = {240, 210, 40, 255};
    c[GREEN] = {40, 170, 70, 255};
    c[PINK] = {240, 120, 190, 255};
    c[BLACK_CLOTH] = {40, 40, 40, 255};
    c[MIRROR] = {200, 230, 245, 255};
    return c;
}

std::vector<Box> room()
{
    return {{-300, 300, -150, 260, -4, 0, FLOOR},
            {-300, 300, 260, 266, 0, 300, WALL},
            {10, 70, 250, 258, 10, 110, MIRROR},
            {6, 74, 248, 250, 6, 114, WOOD}};
}

// The sample puppy fills the left of the screen, so the rack stands in front on its
// right, the glasses stand at the right edge and the hat stand at the back between.

// The clothes rack: two posts, a top bar and three shirts hanging from it.
std::vector<Box> clothesRack()
{
    const float x0 = 24, x1 = 52, y = 30;
    std::vector<Box> b = {{x0, x0 + 2, y - 1, y + 1, 0, 34, METAL},
                          {x1 - 2, x1, y - 1, y + 1, 0, 34, METAL},
                          {x0, x1, y - 1, y + 1, 32, 34, METAL},
                          {x0 - 3, x0 + 5, y - 4, y + 4, 0, 2, METAL},
                          {x1 - 5, x1 + 3, y - 4, y + 4, 0, 2, METAL}};
    const int shirts[3] = {RED, BLUE, GREEN};
    for (int i = 0; i < 3; ++i) {
        const float left = x0 + 3 + 9 * static_cast<float>(i);
        b.push_back({left, left + 7, y - 3, y + 3, 14, 31, shirts[i]});
    }
    return b;
}

// The glasses stand: a post with a mirror-topped box holding three pairs.
std::vector<Box> glassesStand()
{
    const float x = 94, y = 50;
    return {{x - 8, x + 8, y - 8, y + 8, 0, 3, WOOD},     {x - 2, x + 2, y - 2, y + 2, 0, 40, WOOD},
            {x - 11, x + 11, y - 5, y + 5, 40, 52, WOOD}, {x - 10, x - 4, y - 6, y - 5, 44, 48, BLACK_CLOTH},
            {x - 3, x + 3, y - 6, y - 5, 44, 48, PINK},   {x + 4, x + 10, y - 6, y - 5, 44, 48, BLUE}};
}

// The hat stand: a tall post with arms, three hats on them.
std::vector<Box> hatStand()
{
    const float x = 128, y = 210;
    return {{x - 10, x + 10, y - 10, y + 10, 0, 3, WOOD},      {x - 2, x + 2, y - 2, y + 2, 0, 80, WOOD},
            {x - 18, x + 18, y - 2, y + 2, 70, 73, WOOD},      {x - 20, x - 10, y - 6, y + 6, 73, 81, RED},
            {x - 6, x + 6, y - 6, y + 6, 80, 90, BLACK_CLOTH}, {x + 10, x + 20, y - 6, y + 6, 73, 81, YELLOW}};
}

// ---- requirement files ----
struct Requirement {
    std::string name;
    std::string speech;
    std::vector<std::string> ca[3]; // shirts, hats, glasses
    std::vector<std::string> wa[3];
};

// The sample catalogues' item names.
const std::vector<std::string> SHIRTS = {"stripes", "dots", "stars", "sailor", "hearts", "flowers", "super", "rainbow"};
const std::vector<std::string> HATS = {"cap", "bow", "cowboy", "beanie", "crown", "top_hat", "party_hat"};
const std::vector<std::string> GLASSES = {"round", "star", "sun", "heart", "goggles"};

std::vector<std::string> without(const std::vector<std::string>& all, const std::vector<std::string>& out)
{
    std::vector<std::string> kept;
    for (const std::string& name : all) {
        bool skip = false;
        for (const std::string& o : out) {
            skip = skip || o == name;
        }
        if (!skip) {
            kept.push_back(name);
        }
    }
    return kept;
}

// A requirement met by the given items; every other sample item is a wrong choice.
Requirement requirement(const std::string& name, const std::string& speech, std::vector<std::string> shirts,
                        std::vector<std::string> hats, std::vector<std::string> glasses)
{
    Requirement r;
    r.name = name;
    r.speech = speech;
    r.ca[0] = shirts;
    r.ca[1] = hats;
    r.ca[2] = glasses;
    r.wa[0] = without(SHIRTS, shirts);
    r.wa[1] = without(HATS, hats);
    r.wa[2] = without(GLASSES, glasses);
    return r;
}

std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string jsonList(const std::vector<std::string>& names)
{
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += (i ? ", " : "") + jsonText(names[i]);
    }
    return out + "]";
}

std::string categories(const std::vector<std::string> (&lists)[3])
{
    return "{\"shirts\": " + jsonList(lists[0]) + ", \"hats\": " + jsonList(lists[1]) +
           ", \"glasses\": " + jsonList(lists[2]) + "}";
}

bool writeRequirements(const std::string& path, const std::vector<Requirement>& list)
{
    std::ofstream out(path);
    out << "{\n  \"list\": [\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Requirement& r = list[i];
        out << "    {\"name\": " << jsonText(r.name);
        if (!r.speech.empty()) {
            out << ", \"speech\": " << jsonText(r.speech);
        }
        out << ",\n     \"CA\": " << categories(r.ca) << ",\n     \"WA\": " << categories(r.wa) << "}"
            << (i + 1 < list.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return static_cast<bool>(out);
}

// The clip that names a requirement ("dressup_" and the name, spaces as "_").
std::string speechFor(const std::string& name)
{
    std::string clip = "dressup_";
    for (char c : name) {
        clip += (c == ' ' || c == '-') ? '_' : c;
    }
    return clip + ".ogg";
}

std::vector<Requirement> colours()
{
    // Which sample items count as each colour (the sample art is not coloured by
    // name, so the sets are the sample's own choice).
    struct Colouring {
        const char* name;
        std::vector<std::string> shirts, hats, glasses;
    };
    const Colouring table[] = {
        {"red", {"hearts"}, {"cap"}, {"heart"}},   {"orange", {"flowers"}, {"party_hat"}, {}},
        {"yellow", {"stars"}, {"crown"}, {"sun"}}, {"green", {"dots"}, {"beanie"}, {}},
        {"blue", {"sailor"}, {}, {"round"}},       {"purple", {"rainbow"}, {"party_hat"}, {}},
        {"pink", {"hearts"}, {"bow"}, {"heart"}},  {"brown", {}, {"cowboy"}, {}},
        {"white", {"stripes"}, {}, {"goggles"}},   {"black", {"super"}, {"top_hat"}, {"star"}},
    };
    std::vector<Requirement> out;
    for (const Colouring& c : table) {
        out.push_back(requirement(c.name, speechFor(c.name), c.shirts, c.hats, c.glasses));
    }
    return out;
}

std::vector<Requirement> specifics()
{
    struct Specific {
        const char* name;
        std::vector<std::string> shirts, hats, glasses;
    };
    const Specific table[] = {
        {"a red shirt", {"hearts"}, {}, {}},     {"an orange shirt", {"flowers"}, {}, {}},
        {"a yellow shirt", {"stars"}, {}, {}},   {"a green shirt", {"dots"}, {}, {}},
        {"a blue shirt", {"sailor"}, {}, {}},    {"a purple shirt", {"rainbow"}, {}, {}},
        {"a pink shirt", {"hearts"}, {}, {}},    {"a brown shirt", {"stripes"}, {}, {}},
        {"a white shirt", {"stripes"}, {}, {}},  {"a black shirt", {"super"}, {}, {}},
        {"a cowboy shirt", {"stripes"}, {}, {}}, {"a sweater", {"flowers"}, {}, {}},
        {"a red hat", {}, {"cap"}, {}},          {"an orange hat", {}, {"party_hat"}, {}},
        {"a yellow hat", {}, {"crown"}, {}},     {"a green hat", {}, {"beanie"}, {}},
        {"a blue hat", {}, {"cap"}, {}},         {"a brown hat", {}, {"cowboy"}, {}},
        {"a white hat", {}, {"bow"}, {}},        {"a black hat", {}, {"top_hat"}, {}},
        {"a cowboy hat", {}, {"cowboy"}, {}},    {"a baseball cap", {}, {"cap"}, {}},
        {"a crown", {}, {"crown"}, {}},          {"a top hat", {}, {"top_hat"}, {}},
        {"red glasses", {}, {}, {"heart"}},      {"orange glasses", {}, {}, {"sun"}},
        {"yellow glasses", {}, {}, {"sun"}},     {"blue glasses", {}, {}, {"round"}},
        {"square glasses", {}, {}, {"goggles"}}, {"heart-shaped glasses", {}, {}, {"heart"}},
        {"pink glasses", {}, {}, {"heart"}},     {"huge glasses", {}, {}, {"star"}},
    };
    std::vector<Requirement> out;
    for (const Specific& s : table) {
        out.push_back(requirement(s.name, speechFor(s.name), s.shirts, s.hats, s.glasses));
    }
    return out;
}

bool writeButtons(const std::string& title)
{
    box_models::makeFolders(title + "images/math_game");
    struct Face {
        const char* file;
        Rgba fill;
        Rgba ink;
    };
    const Face faces[4] = {{"ok_up.png", {60, 170, 60, 255}, {255, 255, 255, 255}},
                           {"ok_down.png", {30, 110, 30, 255}, {220, 220, 220, 255}},
                           {"ok_hi.png", {250, 230, 90, 255}, {40, 40, 40, 255}},
                           {"ok_gray.png", {140, 140, 140, 255}, {200, 200, 200, 255}}};
    // 36 x 36: the stage stands the button at (282, 0), so it ends at the right edge.
    bool ok = true;
    for (const Face& face : faces) {
        ContentWriters::PlaceholderImage image(36, 36, face.fill);
        image.fillBox(0, 0, 36, 2, Rgba{20, 20, 20, 255});
        image.fillBox(0, 34, 36, 2, Rgba{20, 20, 20, 255});
        image.fillBox(0, 0, 2, 36, Rgba{20, 20, 20, 255});
        image.fillBox(34, 0, 2, 36, Rgba{20, 20, 20, 255});
        image.drawLabel("OK", 2, 6, 32, 24, 2, face.ink);
        ok = image.writePng(title + "images/math_game/" + face.file) && ok;
    }
    return ok;
}

bool writeLoadingPicture(const std::string& title)
{
    box_models::makeFolders(title + "images/shared");
    ContentWriters::PlaceholderImage round(320, 240, Rgba{0, 0, 0, 0});
    round.fillBox(80, 90, 160, 60, Rgba{250, 220, 80, 255});
    round.drawLabel("ROUND 2", 80, 100, 160, 40, 2, Rgba{60, 20, 20, 255});
    return round.writePng(title + "images/shared/round_2.png");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dressup_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    box_models::makeFolders(title + "varrow/dressingroom");
    box_models::makeFolders(title + "images/textures");
    box_models::makeFolders(title + "data");

    bool ok = box_models::writePalette(title + "images/textures/dressing_palette.png", palette());
    const std::string folder = title + "varrow/dressingroom/";
    ok = box_models::writeModel(box_models::boxModel("dressingroom_room", room(), PALETTE),
                                folder + "dressingroom_room.VR2") &&
         ok;
    ok = box_models::writeModel(box_models::boxModel("dressingroom_clothes", clothesRack(), PALETTE),
                                folder + "dressingroom_clothes.VR2") &&
         ok;
    ok = box_models::writeModel(box_models::boxModel("dressingroom_glasses", glassesStand(), PALETTE),
                                folder + "dressingroom_glasses.VR2") &&
         ok;
    ok = box_models::writeModel(box_models::boxModel("dressingroom_hats", hatStand(), PALETTE),
                                folder + "dressingroom_hats.VR2") &&
         ok;

    Requirement complete;
    complete.name = "complete";
    complete.speech = "";
    complete.ca[0] = SHIRTS;
    complete.ca[1] = HATS;
    complete.ca[2] = GLASSES;
    ok = writeRequirements(title + "data/dressup_all.json", {complete}) && ok;
    ok = writeRequirements(title + "data/dressup_colors.json", colours()) && ok;
    ok = writeRequirements(title + "data/dressup_specifics.json", specifics()) && ok;
    ok = writeButtons(title) && ok;
    ok = writeLoadingPicture(title) && ok;
    return ok ? 0 : 1;
}
