// Writes the puppy house's pictures in the sample title (its room, props and food
// bags come from house_props.cpp):
//   images/house_sheet.png, metadata/house.tex, metadata/house.chr
//                       digits, arrows, whistle, pop-ups, stylus, A button and the
//                       "water" and "food" pouring characters
//   images/store_icons_sheet.png, metadata/store_icons.tex
// Both sheets are 512 x 512.
//
// Usage: make_house_content TITLE_FOLDER

#include "CharacterDirectoryWriter.h"
#include "PlaceholderImageWriter.h"
#include "sheet_writer.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;

void makeFolders(const std::string& path)
{
    std::string partial;
    for (char c : path) {
        partial += c;
        if (c == '/') {
            mkdir(partial.c_str(), 0755);
        }
    }
}

// ---- sprite sheets ----

using sheet_writer::putInt;
using sheet_writer::putName;

struct Entry {
    std::string name;
    int x0, x1, y0, y1;
    int offsetX = 0, offsetY = 0; // lower-left corner on the screen
};

std::string texBlock(const std::string& sheet, const std::vector<Entry>& entries)
{
    std::string out;
    putName(out, sheet);
    putInt(out, static_cast<int32_t>(entries.size()));
    for (const Entry& e : entries) {
        putName(out, e.name);
        putInt(out, 0);
        putInt(out, e.x0 << 16);
        putInt(out, e.x1 << 16);
        putInt(out, e.y0 << 16);
        putInt(out, e.y1 << 16);
        putInt(out, e.offsetX << 16);
        putInt(out, e.offsetY << 16);
    }
    return out;
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// An arrow pointing left or right in the w x h box: a head of half the width and a
// shaft of a third of the height, edged in `ink`; the rest stays clear.
void drawArrow(PlaceholderImage& sheet, int left, int top, int w, int h, bool pointsLeft, Rgba fill, Rgba ink)
{
    const double half = h / 2.0, head = w / 2.0;
    // Inside the arrow shrunk by `s` pixels on every side.
    auto inside = [&](int x, int y, double s) {
        const double fromTip = (pointsLeft ? x : w - 1 - x) + 0.5, fromMiddle = std::fabs(y + 0.5 - half);
        const bool inHead = fromTip < head && fromMiddle + s <= (fromTip - s) * half / head && fromMiddle <= half - s;
        const bool inShaft = fromTip >= head - 1 && fromTip <= w - s && fromMiddle <= h / 6.0 + 1 - s;
        return inHead || inShaft;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (inside(x, y, 2)) {
                sheet.set(left + x, top + y, fill);
            } else if (inside(x, y, 0)) {
                sheet.set(left + x, top + y, ink);
            }
        }
    }
}

// "house": 512 x 512.  Row 0: digits ds_00-ds_09 (24 x 32); row 1: arrows, stylus,
// A button; row 2: the coin and points pop-ups; rows 3-4: pouring frames.
bool writeHouseSheet(const std::string& title)
{
    PlaceholderImage sheet(512, 512, Rgba{0, 0, 0, 0});
    std::vector<Entry> entries;
    const Rgba ink = {30, 30, 30, 255};
    // The digits stand 12 pixels apart over the pop-ups.
    for (int d = 0; d < 10; ++d) {
        const int left = d * 13;
        sheet.fillBox(left, 0, 11, 16, Rgba{250, 240, 200, 255});
        sheet.drawLabel(std::to_string(d), left, 0, 11, 16, 1, ink);
        char name[32];
        std::snprintf(name, sizeof(name), "house/ds_%02d.png", d);
        entries.push_back({name, left, left + 11, 0, 16});
    }
    struct Picture {
        const char* name;
        int w, h;
        Rgba fill;
        const char* label;
    };
    const Picture row1[] = {
        {"arrow_left_up", 40, 48, {250, 200, 60, 255}, "<"},   {"arrow_left_down", 40, 48, {200, 150, 30, 255}, "<"},
        {"arrow_right_up", 40, 48, {250, 200, 60, 255}, ">"},  {"arrow_right_down", 40, 48, {200, 150, 30, 255}, ">"},
        {"whistle_up", 40, 48, {120, 200, 250, 255}, "W"},     {"whistle_down", 40, 48, {80, 150, 200, 255}, "W"},
        {"stylus", 24, 64, {240, 240, 240, 255}, "S"},         {"A_button", 40, 40, {60, 180, 60, 255}, "A"},
    };
    int x = 0;
    for (const Picture& p : row1) {
        const std::string name = p.name;
        if (name.compare(0, 6, "arrow_") == 0) {
            drawArrow(sheet, x, 40, p.w, p.h, name.compare(0, 10, "arrow_left") == 0, p.fill, ink);
        } else {
            sheet.fillBox(x, 40, p.w, p.h, p.fill);
            sheet.drawLabel(p.label, x, 40, p.w, p.h, 3, ink);
        }
        entries.push_back({std::string("house/") + p.name + ".png", x, x + p.w, 40, 40 + p.h});
        // The arrows stand at the screen's left and right edges, low enough to leave
        // the sparkles of the fridge, the water and the bathroom door in view where
        // the first-visit tutorial shows them at the edges (around 80-136 from the
        // top), high enough to leave a toy put down in the default view (at the
        // bottom right) to be touched; the tutorial's screen sparkles at (10, 20)
        // and (270, 20) stand at their feet.
        if (name.compare(0, 10, "arrow_left") == 0) {
            entries.back().offsetX = 2;
            entries.back().offsetY = 52;
        } else if (name.compare(0, 11, "arrow_right") == 0) {
            entries.back().offsetX = 278;
            entries.back().offsetY = 52;
        }
        x += p.w + 2;
    }
    // The pop-ups: the coins' one is moved by (103, 178) from (0, 0); the points'
    // one stays at its own place.  Their digits are centred on x 196 and 176.
    const Picture row2[] = {
        {"money_pop_up", 186, 56, {250, 220, 120, 255}, "COINS"},
        {"point_popup", 184, 52, {180, 220, 250, 255}, "POINTS"},
    };
    const int popupOffsets[2][2] = {{0, 0}, {84, 182}};
    x = 0;
    for (int i = 0; i < 2; ++i) {
        const Picture& p = row2[i];
        sheet.fillBox(x, 120, p.w, p.h, p.fill);
        sheet.fillBox(x, 120, p.w, 2, ink);
        sheet.fillBox(x, 120 + p.h - 2, p.w, 2, ink);
        sheet.drawLabel(p.label, x + 4, 120 + p.h - 20, 56, 18, 1, ink);
        entries.push_back({std::string("house/") + p.name + ".png", x, x + p.w, 120, 120 + p.h, popupOffsets[i][0],
                           popupOffsets[i][1]});
        x += p.w + 2;
    }

    // Pouring: two 48 x 48 frames per character (tipped, pouring).
    std::vector<ContentWriters::ChrCharacter> characters;
    struct Pour {
        const char* name;
        Rgba colour;
        int top;
        std::vector<std::string> animations;
    };
    std::vector<Pour> pours = {{"water", {80, 150, 250, 255}, 210, {"tip", "pour", "back", "done"}},
                               {"food", {190, 120, 60, 255}, 270, {"tip", "pour", "back", "done"}}};
    for (int k = 0; k <= 4; ++k) {
        for (const char* a : {"tip", "pour", "back", "done"}) {
            pours[1].animations.push_back(a + std::to_string(k));
        }
    }
    for (const Pour& p : pours) {
        for (int f = 0; f < 2; ++f) {
            const int left = f * 50;
            sheet.fillBox(left + 8, p.top, 32, 20, Rgba{200, 200, 210, 255});
            sheet.fillBox(left + 20 + f * 4, p.top + 20, 8, 28, p.colour);
        }
        ContentWriters::ChrCharacter character;
        character.name = p.name;
        for (const std::string& animation : p.animations) {
            character.animations.push_back(ContentWriters::ChrAnimation{"house", animation, 2});
            for (int f = 0; f < 2; ++f) {
                entries.push_back({ContentWriters::characterFrameName("house", p.name, animation, f + 1), f * 50,
                                   f * 50 + 48, p.top, p.top + 48});
            }
        }
        characters.push_back(character);
    }

    bool ok = sheet.writePng(title + "images/house_sheet.png");
    ok = writeBytes(title + "metadata/house.tex", texBlock("house_sheet.png", entries)) && ok;
    ok = ContentWriters::writeCharacterDirectory(title + "metadata/house.chr", characters) && ok;
    return ok;
}

// "store_icons": the house's shared icons (a coin and a paw), 512 x 512.
bool writeStoreIcons(const std::string& title)
{
    PlaceholderImage sheet(512, 512, Rgba{0, 0, 0, 0});
    sheet.fillBox(0, 0, 32, 32, Rgba{240, 190, 30, 255});
    sheet.drawLabel("C", 0, 0, 32, 32, 3, Rgba{30, 30, 30, 255});
    sheet.fillBox(34, 0, 32, 32, Rgba{200, 150, 100, 255});
    sheet.drawLabel("P", 34, 0, 32, 32, 3, Rgba{30, 30, 30, 255});
    const std::vector<Entry> entries = {{"store_icons/coin.png", 0, 32, 0, 32}, {"store_icons/paw.png", 34, 66, 0, 32}};
    bool ok = sheet.writePng(title + "images/store_icons_sheet.png");
    return writeBytes(title + "metadata/store_icons.tex", texBlock("store_icons_sheet.png", entries)) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_house_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    for (const char* folder : {"images/", "metadata/"}) {
        makeFolders(title + folder);
    }
    bool ok = true;
    ok = writeHouseSheet(title) && ok;
    ok = writeStoreIcons(title) && ok;
    return ok ? 0 : 1;
}
