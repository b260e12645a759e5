// Writes the title menu's sub-screens into a title folder:
//   images/title_subscreens_sheet.png + a block appended to metadata/menu.tex
//       options base, title, credits and erase buttons (up, down, hi), the credits
//       frame and the micromods check marks ("menu_icons/...")
//   images/menu/credits_text.png      the tall credits image (180 wide)
//   images/title_badges_icons_sheet.png, metadata/title_badges_icons.tex
//   images/title_micromods_icons_sheet.png, metadata/title_micromods_icons.tex
//   data/badges.json                  all 37 badges, each tile a picture and a word (badge_pictures)
//   data/micromods.json               the 13 extras in download-index order
//
// Usage: make_subscreen_content TITLE_FOLDER
// Runs after make_sample_title and make_title_menu_content.

#include "badge_pictures.h"
#include "placeholder_parts.h"
#include "screen_colours.h"
#include "sheet_writer.h"

#include "JsonRecordWriter.h"
#include "PlaceholderImageWriter.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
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

const int SHEET = 512; // the sheet format's coordinates assume 512 x 512

const Rgba WHITE{250, 250, 245, 255};
const Rgba YELLOW{255, 230, 40, 255};
const Rgba INK{40, 40, 60, 255};

bool writeScreensSheet(const std::string& title)
{
    PlaceholderImage sheet(SHEET, SHEET, Rgba{0, 0, 0, 0});
    std::vector<Entry> entries;
    // Options base: the whole screen.
    sheet.fillBox(0, 0, 320, 240, rgb(OPTIONS_SCREEN));
    entries.push_back({"menu/main_base.png", 0, 320, 0, 240, 0, 0});
    // Options title along the top.
    sheet.fillBox(0, 250, 200, 30, Rgba{60, 150, 200, 255});
    sheet.drawLabel("OPTIONS", 0, 250, 200, 30, 3, WHITE);
    entries.push_back({"menu/main_options_title.png", 0, 200, 250, 280, 60, 200});
    // Credits and erase buttons: up, down, highlight.
    struct ButtonArt {
        const char* name;
        const char* label;
        int top, offsetY;
        Rgba up, down;
    };
    const ButtonArt buttons[2] = {{"menu/main_options_credits", "CREDITS", 290, 130, {90, 170, 90, 255}, {50, 110, 50, 255}},
                                  {"menu/main_options_erase", "ERASE", 340, 70, {210, 80, 70, 255}, {140, 40, 30, 255}}};
    for (const ButtonArt& b : buttons) {
        const int columns[3] = {0, 150, 300};
        sheet.fillBox(columns[0], b.top, 140, 40, b.up);
        ring(sheet, columns[0], b.top, 140, 40, 2, WHITE);
        sheet.drawLabel(b.label, columns[0], b.top, 140, 40, 3, WHITE);
        sheet.fillBox(columns[1], b.top, 140, 40, b.down);
        ring(sheet, columns[1], b.top, 140, 40, 2, WHITE);
        sheet.drawLabel(b.label, columns[1], b.top + 2, 140, 40, 3, WHITE);
        ring(sheet, columns[2], b.top, 140, 40, 4, YELLOW);
        const char* suffixes[3] = {"_up.png", "_down.png", "_hi.png"};
        for (int k = 0; k < 3; ++k) {
            entries.push_back({std::string(b.name) + suffixes[k], columns[k], columns[k] + 140, b.top, b.top + 40, 90,
                               b.offsetY});
        }
    }
    // Credits frame: a band across the top, in front of the rising text.
    sheet.fillBox(0, 390, 320, 30, rgb(CREDITS_SCREEN));
    sheet.drawLabel("CREDITS", 0, 390, 320, 30, 3, WHITE);
    entries.push_back({"menu/credits.png", 0, 320, 390, 420, 0, 210});
    // Micromod check marks (on: green tick box, off: grey cross box), 24 x 24.
    const char* marks[4] = {"menu_icons/active_up.png", "menu_icons/active_down.png", "menu_icons/off_up.png",
                            "menu_icons/off_down.png"};
    for (int k = 0; k < 4; ++k) {
        const int left = k * 30;
        const bool on = k < 2;
        sheet.fillBox(left, 430, 24, 24, on ? Rgba{40, 200, 60, 255} : Rgba{150, 150, 150, 255});
        ring(sheet, left, 430, 24, 24, 2, k % 2 == 0 ? WHITE : INK);
        sheet.drawLabel(on ? "ON" : "OFF", left, 430, 24, 24, 1, WHITE);
        entries.push_back({marks[k], left, left + 24, 430, 454, -30, 22});
    }
    return sheet.writePng(title + "images/title_subscreens_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/menu.tex", texBlock("title_subscreens_sheet.png", entries), true);
}

// 180 x 3584: the first line shows at the bottom of the screen on entry (its centre
// starts at y -1750).  The title centres it at x 228.5, so it runs from x 138.5 to
// 318.5: any wider and the screen's right edge cuts the lines.
bool writeCreditsText(const std::string& title)
{
    mkdir((title + "images/menu").c_str(), 0755);
    const int width = 180, height = 3584;
    PlaceholderImage image(width, height, rgb(CREDITS_SCREEN));
    const char* lines[] = {"SNORVEL", "MADE BY", "THE SNORVEL TEAM", "ART", "SOUND", "PUPPIES", "THANK YOU"};
    int top = 0;
    for (int i = 0; top + 40 <= height; ++i, top += 120) {
        image.drawLabel(lines[i % 7], 0, top, width, 40, 2, i % 7 == 0 ? YELLOW : WHITE);
    }
    return image.writePng(title + "images/menu/credits_text.png");
}

std::string clip(int number)
{
    char name[32];
    std::snprintf(name, sizeof(name), "WV2_BN%04d.ogg", number);
    return name;
}

struct Listed {
    int id;
    std::string name, label;
};

// A catalogue file and its icon scene; `drawTile` draws item i's 52 x 52 tile at
// (left, top) of the sheet.
bool writeCatalogue(const std::string& title, const std::string& file, const std::string& scene, int category,
                    const std::vector<Listed>& items, int firstClip,
                    const std::function<void(PlaceholderImage&, int, int, std::size_t)>& drawTile)
{
    PlaceholderImage sheet(SHEET, SHEET, Rgba{0, 0, 0, 0});
    std::vector<Entry> entries;
    std::ostringstream json;
    json << "{\n  \"sceneInfo\": [\"" << scene << "\"],\n  \"inventory\": [\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int left = static_cast<int>(i % 8) * 60, top = static_cast<int>(i / 8) * 60;
        drawTile(sheet, left, top, i);
        const std::string icon = scene + "/" + items[i].name + ".png";
        entries.push_back({icon, left, left + 52, top, top + 52, 10, 18});
        json << "    {\"category\": " << category << ", \"item_id\": " << items[i].id << ", \"item_name\": \""
             << items[i].name << "\", \"price\": 0, \"unlock_level\": 0, \"store_icon\": \"" << icon
             << "\", \"item_callout\": \"" << clip(firstClip + static_cast<int>(i))
             << "\", \"item_sfx\": \"\", \"world_model\": \"\", \"world_texture\": \"\"}"
             << (i + 1 < items.size() ? "," : "") << "\n";
    }
    json << "  ]\n}\n";
    return sheet.writePng(title + "images/" + scene + "_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/" + scene + ".tex", texBlock(scene + "_sheet.png", entries), false) &&
           ContentWriters::writeText(title + "data/" + file, json.str());
}

bool writeCatalogues(const std::string& title)
{
    mkdir((title + "data").c_str(), 0755);
    std::vector<Listed> badges;
    for (int id = 0; id < badge_pictures::BADGE_COUNT; ++id) {
        badges.push_back({id, "badge_" + std::to_string(id), badge_pictures::badgeWord(id)});
    }
    const char* extras[13] = {"TOYBOX", "BED", "BOWL", "RUG", "HAT", "SHIRT", "GLASSES", "BALL", "PARK", "SONG",
                              "TRICK", "COLLAR", "KITE"};
    std::vector<Listed> micromods;
    for (int id = 0; id < 13; ++id) {
        micromods.push_back({id, "extra_" + std::to_string(id), extras[id]});
    }
    const Rgba colour{170, 170, 230, 255};
    const auto labelled = [&](PlaceholderImage& sheet, int left, int top, std::size_t i) {
        const Rgba shade{static_cast<uint8_t>(colour.r - (i * 13) % 60), static_cast<uint8_t>(colour.g - (i * 29) % 60),
                         static_cast<uint8_t>(colour.b - (i * 7) % 60), 255};
        sheet.fillBox(left, top, 52, 52, shade);
        ring(sheet, left, top, 52, 52, 2, INK);
        sheet.drawLabel(micromods[i].label, left + 2, top + 2, 48, 48, 1, WHITE);
    };
    return writeCatalogue(title, "badges.json", "title_badges_icons", 6, badges, 2201,
                          [](PlaceholderImage& sheet, int left, int top, std::size_t i) {
                              badge_pictures::drawBadgeTile(sheet, left, top, static_cast<int>(i));
                          }) &&
           writeCatalogue(title, "micromods.json", "title_micromods_icons", 8, micromods, 2241, labelled);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_subscreen_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    bool ok = writeScreensSheet(title);
    ok = writeCreditsText(title) && ok;
    ok = writeCatalogues(title) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_subscreen_content: could not write into %s\n", title.c_str());
        return 1;
    }
    return 0;
}
