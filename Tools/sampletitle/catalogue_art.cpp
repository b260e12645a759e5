// The catalogue window's content: the "store_menu" sheet, one icon scene per
// catalogue ("store_icons_<catalogue>") and six catalogue files under "data/" (the
// badges and micromods catalogues are the title sub-screens', subscreen_content.cpp).
// Sprite offsets are the lower-left corners in the owner's node, y up.
#include "catalogue_art.h"

#include "outfit_looks.h"
#include "puppy_coats.h"
#include "sheet_drawing.h"
#include "sheet_writer.h"

#include <png.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sheet_drawing::Colour;
using sheet_drawing::Sheet;
using sheet_drawing::box;
using sheet_drawing::disc;
using sheet_drawing::drawCentred;
using sheet_drawing::fill;
using sheet_drawing::ring;
using sheet_drawing::writePng;
using sheet_writer::Entry;
using sheet_writer::putInt;
using sheet_writer::putName;
using sheet_writer::texBlock;
using sheet_writer::writeFile;

const Colour WHITE = {250, 250, 245};
const Colour BLACK = {25, 25, 30};

// A triangle pointing left or right, `w` wide and `h` high.
void sideArrow(Sheet& sheet, int x0, int y0, int w, int h, bool left, const Colour colour)
{
    for (int y = 0; y < h; ++y) {
        int half = std::min(y, h - 1 - y);
        int reach = half * w * 2 / h;
        for (int x = 0; x <= reach && x < w; ++x) sheet.set(left ? x0 + w - 1 - x : x0 + x, y0 + y, colour);
    }
}

// ---- "store_menu" ----
// Store layout (window at the origin): the base, a panel 210 x 240 on the right of
// the screen (x 110-320), so that the room and the puppy trying things on stay in
// view on the left; tiles at x 140 and 215,
// rows at y 132 and 52 (58 in the closet), boxes 72 x 74; arrows 18 x 36 either side
// of the grid; exit 30 x 28 top right; title 140 x 24 above the grid; the piggy bank
// 120 x 40 at (150, 4) with the coin count drawn by the window at (191, 24); the ok
// button 34 x 30 moved by the window to (280, 6); the remove button 60 x 34 at
// (150, 4).  Tile parts (tile's own node): the box at (0, 0); the price badge 46 x 24
// centred on (52, 6) with the number's place on its right; lock and shopping bag
// 24 x 24 centred on (54, 8).  Toy box and picker (own node): bases 250 x 90 from
// (-24, 0) and 112 x 62 at the origin, small boxes 46 x 46, small arrows 16 x 24 at
// the origin (the window moves them to (-20, 20) and (164, 20)).  The toy box's base
// holds its arrows and, in its top right corner, the shared exit button, which the
// window moves by (155, 53) (its 30 x 30 disc, drawn 36 right of its origin, then
// spans 191-221, 53-83).
bool writeStoreMenu(const std::string& title)
{
    Sheet sheet;
    std::vector<Entry> entries;
    const Colour wall = {245, 225, 180}, frame = {150, 90, 40}, boxFill = {255, 248, 225},
                 boxEdge = {170, 110, 50}, yellow = {255, 215, 40}, green = {60, 170, 70}, darkGreen = {30, 100, 40},
                 grey = {150, 150, 150}, red = {215, 55, 45}, darkRed = {130, 30, 25}, pink = {245, 160, 180},
                 blue = {70, 120, 200}, darkBlue = {40, 70, 130}, gold = {240, 190, 40}, toyWood = {200, 150, 90};

    // Store base: a plain panel; the window's own title says what it lists.
    box(sheet, 0, 0, 210, 240, 6, frame, wall);
    entries.push_back({"store_menu/store_base.png", 0, 210, 0, 240, 110, 0});

    // Tile box and its highlight ring.
    box(sheet, 320, 0, 392, 74, 3, boxEdge, boxFill);
    entries.push_back({"store_menu/store_box.png", 320, 392, 0, 74, 0, 0});
    ring(sheet, 392, 0, 464, 74, 4, yellow);
    entries.push_back({"store_menu/store_box_highlight.png", 392, 464, 0, 74, 0, 0});

    // Price badge, 46 x 24 round (52, 6) of the tile: a coin on the left, room for the
    // number on the right, edged in yellow so it stands out from the tile.
    box(sheet, 464, 0, 510, 24, 2, yellow, green);
    disc(sheet, 475, 12, 8, gold);
    ring(sheet, 466, 2, 508, 22, 1, darkGreen);
    entries.push_back({"store_menu/price_circle.png", 464, 510, 0, 24, 29, -6});

    // Lock and shopping bag, 24 x 24.
    fill(sheet, 320, 90, 344, 114, BLACK);
    fill(sheet, 323, 100, 341, 112, grey);
    ring(sheet, 326, 92, 338, 102, 2, grey);
    entries.push_back({"store_menu/lock.png", 320, 344, 90, 114, 42, -4});
    fill(sheet, 350, 96, 372, 114, pink);
    ring(sheet, 356, 90, 366, 98, 2, red);
    drawCentred(sheet, 350, 98, 372, 114, "$", 1, WHITE);
    entries.push_back({"store_menu/shopping_bag.png", 348, 372, 90, 114, 42, -4});

    // Store arrows 18 x 36 and the exit 30 x 28.
    sideArrow(sheet, 380, 80, 18, 36, true, yellow);
    sideArrow(sheet, 400, 80, 18, 36, true, frame);
    sideArrow(sheet, 420, 80, 18, 36, false, yellow);
    sideArrow(sheet, 440, 80, 18, 36, false, frame);
    entries.push_back({"store_menu/store_arrow_left_up.png", 380, 398, 80, 116, 118, 92});
    entries.push_back({"store_menu/store_arrow_left_down.png", 400, 418, 80, 116, 118, 92});
    entries.push_back({"store_menu/store_arrow_right_up.png", 420, 438, 80, 116, 292, 92});
    entries.push_back({"store_menu/store_arrow_right_down.png", 440, 458, 80, 116, 292, 92});
    box(sheet, 460, 80, 490, 108, 2, WHITE, red);
    drawCentred(sheet, 460, 80, 490, 108, "X", 2, WHITE);
    box(sheet, 480, 120, 510, 148, 2, WHITE, darkRed);
    drawCentred(sheet, 480, 120, 510, 148, "X", 2, WHITE);
    entries.push_back({"store_menu/exit_up.png", 460, 490, 80, 108, 284, 208});
    entries.push_back({"store_menu/exit_down.png", 480, 510, 120, 148, 284, 208});

    // Ok button: up, down and off.
    const char* const okNames[3] = {"ok_up", "ok_down", "ok_off"};
    const uint8_t* okFill[3] = {green, darkGreen, grey};
    for (int i = 0; i < 3; ++i) {
        int left = 320 + i * 36;
        box(sheet, left, 120, left + 34, 150, 2, WHITE, okFill[i]);
        drawCentred(sheet, left, 120, left + 34, 150, "OK", 2, WHITE);
        entries.push_back({std::string("store_menu/") + okNames[i] + ".png", left, left + 34, 120, 150, 0, 0});
    }

    // Piggy bank: a pink pig and a dark box the white coin count is written into.
    const Colour bank = {120, 70, 140};
    box(sheet, 320, 160, 440, 200, 2, WHITE, bank);
    disc(sheet, 340, 180, 14, pink);
    disc(sheet, 350, 176, 3, darkRed);
    fill(sheet, 336, 166, 344, 169, BLACK);
    entries.push_back({"store_menu/total_box.png", 320, 440, 160, 200, 150, 4});

    // Remove button and its selected mark.
    box(sheet, 440, 160, 500, 194, 2, WHITE, red);
    drawCentred(sheet, 440, 160, 500, 194, "OFF", 2, WHITE);
    entries.push_back({"store_menu/remove_item_bttn.png", 440, 500, 160, 194, 150, 4});
    ring(sheet, 440, 200, 500, 234, 3, yellow);
    entries.push_back({"store_menu/remove_item_bttn_hi.png", 440, 500, 200, 234, 150, 4});

    // Titles, 140 x 24.
    const char* const titles[7][2] = {{"store_shirts_title", "SHIRTS"}, {"store_hats_title", "HATS"},
                                      {"store_glasses_title", "GLASSES"}, {"store_food_title", "FOOD"},
                                      {"store_toys_title", "TOYS"},       {"main_micromods_title", "MICROMODS"},
                                      {"main_badges_title", "BADGES"}};
    for (int i = 0; i < 7; ++i) {
        int left = (i % 3) * 140, top = 240 + (i / 3) * 26;
        box(sheet, left, top, left + 140, top + 24, 2, darkBlue, blue);
        drawCentred(sheet, left, top, left + 140, top + 24, titles[i][1], 2, WHITE);
        entries.push_back({std::string("store_menu/") + titles[i][0] + ".png", left, left + 140, top, top + 24, 140, 210});
    }

    // Toy box and picker bases, small box, small arrows.
    box(sheet, 0, 390, 250, 480, 4, frame, toyWood);
    entries.push_back({"store_menu/toy_trophy_menu_base.png", 0, 250, 390, 480, -24, 0});
    box(sheet, 170, 320, 282, 382, 4, darkBlue, wall);
    entries.push_back({"store_menu/puppy_picker_base.png", 170, 282, 320, 382, 0, 0});
    box(sheet, 290, 320, 336, 366, 2, boxEdge, boxFill);
    entries.push_back({"store_menu/toy_trophy_box_up.png", 290, 336, 320, 366, 0, 0});
    sideArrow(sheet, 340, 320, 16, 24, true, yellow);
    sideArrow(sheet, 360, 320, 16, 24, true, frame);
    sideArrow(sheet, 380, 320, 16, 24, false, yellow);
    sideArrow(sheet, 400, 320, 16, 24, false, frame);
    entries.push_back({"store_menu/toy_trophy_left_arrow_up.png", 340, 356, 320, 344, 0, 0});
    entries.push_back({"store_menu/toy_trophy_left_arrow_down.png", 360, 376, 320, 344, 0, 0});
    entries.push_back({"store_menu/toy_trophy_right_arrow_up.png", 380, 396, 320, 344, 0, 0});
    entries.push_back({"store_menu/toy_trophy_right_arrow_down.png", 400, 416, 320, 344, 0, 0});

    return writePng(title + "images/store_menu_sheet.png", sheet) &&
           writeFile(title + "metadata/store_menu.tex", texBlock("store_menu_sheet.png", entries));
}

// ---- Catalogues ----
struct Item {
    int category;
    int itemId;
    std::string name;  // "item_name"
    std::string label; // drawn on the icon
    int price;
    int unlockLevel;
    std::string callout;
    std::string sfx;
    std::string model;
    std::string texture;
};

struct Catalogue {
    std::string file;  // under data/
    std::string scene; // icon scene
    bool smallIcons;   // the toy box's "_sm" icons too
    Colour colour;
    std::vector<Item> items;
    bool portraits = false; // breed pictures in the breed's coat (puppy_coats.h), no label
};

std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string catalogueJson(const Catalogue& c)
{
    std::ostringstream out;
    out << "{\n  \"sceneInfo\": [" << jsonText(c.scene) << "],\n  \"inventory\": [\n";
    for (size_t i = 0; i < c.items.size(); ++i) {
        const Item& it = c.items[i];
        const std::string icon = c.scene + "/" + it.name + ".png";
        out << "    {\"category\": " << it.category << ", \"item_id\": " << it.itemId
            << ", \"item_name\": " << jsonText(it.name) << ", \"price\": " << it.price
            << ", \"unlock_level\": " << it.unlockLevel << ", \"store_icon\": " << jsonText(icon)
            << ", \"item_callout\": " << jsonText(it.callout) << ", \"item_sfx\": " << jsonText(it.sfx)
            << ", \"world_model\": " << jsonText(it.model) << ", \"world_texture\": " << jsonText(it.texture) << "}"
            << (i + 1 < c.items.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return out.str();
}

// A file's name without its folder and extension.
std::string baseName(const std::string& path)
{
    const size_t start = path.find_last_of('/') + 1;
    const size_t dot = path.find_last_of('.');
    return path.substr(start, dot == std::string::npos || dot < start ? std::string::npos : dot - start);
}

// A hat's, a pair of glasses' or a shirt's tile: a picture of what the item puts on
// the puppy, drawn from the same description as the worn model or shirt
// (outfit_looks.h), over the item's word.  False for the other items.
bool drawOutfitTile(Sheet& sheet, const Item& it, int left, int top)
{
    const Colour paper = {252, 246, 232};
    const auto plot = [&](int x, int y, const ContentWriters::Rgba& c) {
        const Colour colour = {c.r, c.g, c.b};
        sheet.set(x, y, colour);
    };
    if (it.category == 2 || it.category == 3) {
        box(sheet, left, top, left + 52, top + 52, 2, BLACK, paper);
        const std::string model = baseName(it.model);
        outfit_looks::drawItem(it.category == 2 ? outfit_looks::hatLook(model) : outfit_looks::glassesLook(model),
                               left + 5, top + 5, left + 47, top + 37, plot);
    } else if (it.category == 4) {
        const std::string shirt = baseName(it.texture).substr(std::string("shirt_").size());
        const outfit_looks::ShirtLook* look = nullptr;
        for (const outfit_looks::ShirtLook& s : outfit_looks::SHIRTS) {
            look = shirt == s.name ? &s : look;
        }
        if (!look) {
            return false;
        }
        box(sheet, left, top, left + 52, top + 52, 2, BLACK, paper);
        outfit_looks::drawShirt(*look, left + 8, top + 4, left + 44, top + 38, plot);
    } else {
        return false;
    }
    const Colour ink = {40, 35, 50};
    drawCentred(sheet, left + 2, top + 39, left + 50, top + 50, it.label, 1, ink);
    return true;
}

// Icons 52 x 52 at (10, 18) of the tile; small icons 44 x 44 at (1, 1) of the toy box's 46 x 46 boxes.
bool writeIconScene(const std::string& title, const Catalogue& c)
{
    Sheet sheet;
    std::vector<Entry> entries;
    for (size_t i = 0; i < c.items.size(); ++i) {
        const Item& it = c.items[i];
        int left = static_cast<int>(i % 8) * 60, top = static_cast<int>(i / 8) * 60;
        Colour shade = {static_cast<uint8_t>(c.colour[0] - (i * 13) % 60),
                        static_cast<uint8_t>(c.colour[1] - (i * 29) % 60),
                        static_cast<uint8_t>(c.colour[2] - (i * 7) % 60)};
        if (c.portraits) {
            // The dog picker shows them in its small boxes: the small icons' size and place.
            puppy_coats::drawPortrait([&](int x, int y, puppy_coats::Rgb8 p) { sheet.set(x, y, &p.r); }, left, top, 40,
                                      puppy_coats::coatOf(it.name));
            ring(sheet, left, top, left + 40, top + 40, 2, BLACK);
            entries.push_back({c.scene + "/" + it.name + ".png", left, left + 40, top, top + 40, 3, 3});
            continue;
        }
        if (drawOutfitTile(sheet, it, left, top)) {
            entries.push_back({c.scene + "/" + it.name + ".png", left, left + 52, top, top + 52, 10, 18});
            continue;
        }
        box(sheet, left, top, left + 52, top + 52, 2, BLACK, shade);
        drawCentred(sheet, left + 2, top + 2, left + 50, top + 50, it.label, 1, WHITE);
        entries.push_back({c.scene + "/" + it.name + ".png", left, left + 52, top, top + 52, 10, 18});
        if (c.smallIcons) {
            // Nearly the whole small box, so that a word such as FRISBEE fits whole.
            int sl = static_cast<int>(i % 10) * 48, st = 300 + static_cast<int>(i / 10) * 48;
            box(sheet, sl, st, sl + 44, st + 44, 1, BLACK, shade);
            drawCentred(sheet, sl + 1, st + 1, sl + 43, st + 43, it.label, 1, WHITE);
            entries.push_back({c.scene + "/" + it.name + "_sm.png", sl, sl + 44, st, st + 44, 1, 1});
        }
    }
    return writePng(title + "images/" + c.scene + "_sheet.png", sheet) &&
           writeFile(title + "metadata/" + c.scene + ".tex", texBlock(c.scene + "_sheet.png", entries));
}

std::string clip(int number)
{
    char name[32];
    std::snprintf(name, sizeof(name), "WV2_BN%04d.ogg", number);
    return name;
}

std::vector<Catalogue> catalogues()
{
    std::vector<Catalogue> out;
    // Food: category 5, bags bought again and again.
    out.push_back({"food.json", "store_icons_food", false, {210, 150, 90}, {
        {5, 0, "kibble", "KIBBLE", 5, 0, clip(2101), "", "", ""},
        {5, 1, "puppy_chow", "CHOW", 10, 0, clip(2102), "", "", ""},
        {5, 2, "chicken_bites", "CHICKEN", 15, 0, clip(2103), "", "", ""},
        {5, 3, "beef_stew", "STEW", 20, 0, clip(2104), "", "", ""},
        {5, 4, "fish_crunch", "FISH", 25, 0, clip(2105), "", "", ""},
        {5, 5, "veggie_mix", "VEGGIE", 8, 0, clip(2106), "", "", ""},
    }});
    // Toys: category 1.  Owned at start: 0, 12, 17; 16 is locked.
    out.push_back({"toys.json", "store_icons_toys", true, {120, 180, 230}, {
        {1, 0, "red_ball", "BALL", 0, 0, clip(2111), "", "toys/ball_red.VR2", ""},
        {1, 1, "frisbee", "FRISBEE", 12, 0, clip(2112), "", "toys/frisbee_red.VR2", ""},
        {1, 2, "rope", "ROPE", 18, 0, clip(2113), "", "toys/rope.VR2", ""},
        {1, 3, "squeaky_bone", "BONE", 25, 0, clip(2114), "", "toys/squeaky_bone.VR2", ""},
        {1, 12, "tennis_ball", "TENNIS", 6, 0, clip(2115), "", "toys/tennis_ball.VR2", ""},
        {1, 16, "rocket", "ROCKET", 60, 0, clip(2116), "", "toys/rocket.VR2", ""},
        {1, 17, "duck", "DUCK", 9, 0, clip(2117), "", "toys/duck.VR2", ""},
        {1, 4, "tug_ring", "RING", 30, 0, clip(2118), "", "toys/tug_ring.VR2", ""},
        {1, 5, "plush_cat", "CAT", 45, 0, clip(2119), "", "toys/plush_cat.VR2", ""},
        {1, 6, "golden_ball", "GOLD", 120, 2, clip(2120), "", "toys/golden_ball.VR2", ""},
    }});
    // Hats: category 2.  Owned at start: 0, 1, 3; 12 is locked.  The closet and the
    // show put "world_model" on the puppy as it stands (a file under the title).
    out.push_back({"hats.json", "store_icons_hats", false, {230, 120, 120}, {
        {2, 0, "cap", "CAP", 10, 0, clip(2121), "", "varrow/hats/baseball cap.VR2", ""},
        {2, 1, "bow", "BOW", 8, 0, clip(2122), "", "varrow/hats/flower hat.VR2", ""},
        {2, 2, "cowboy", "COWBOY", 35, 0, clip(2123), "", "varrow/hats/cowboy hat.VR2", ""},
        {2, 3, "beanie", "BEANIE", 15, 0, clip(2124), "", "varrow/hats/beanie.VR2", ""},
        {2, 4, "crown", "CROWN", 99, 0, clip(2125), "", "varrow/hats/crown.VR2", ""},
        {2, 12, "top_hat", "TOP HAT", 50, 0, clip(2126), "", "varrow/hats/top hat.VR2", ""},
        {2, 5, "party_hat", "PARTY", 40, 1, clip(2127), "", "varrow/hats/sun hat.VR2", ""},
    }});
    // Glasses: category 3.  Owned at start: 0, 2, 5; 1 is locked.
    out.push_back({"glasses.json", "store_icons_glasses", false, {150, 210, 150}, {
        {3, 0, "round", "ROUND", 10, 0, clip(2131), "", "varrow/glasses/round_glasses.VR2", ""},
        {3, 1, "star", "STAR", 40, 0, clip(2132), "", "varrow/glasses/star_glasses.VR2", ""},
        {3, 2, "sun", "SUN", 15, 0, clip(2133), "", "varrow/glasses/sun_glasses.VR2", ""},
        {3, 3, "heart", "HEART", 25, 0, clip(2134), "", "varrow/glasses/heart_glasses.VR2", ""},
        {3, 5, "goggles", "GOGGLES", 20, 0, clip(2135), "", "varrow/glasses/goggles.VR2", ""},
    }});
    // Shirts: category 4.  Owned at start: 3, 6, 10; 1, 16, 17 are locked.
    out.push_back({"shirts.json", "store_icons_shirts", false, {200, 160, 230}, {
        {4, 3, "stripes", "STRIPES", 10, 0, clip(2141), "", "", "shirts/shirt_stripes.png"},
        {4, 6, "dots", "DOTS", 12, 0, clip(2142), "", "", "shirts/shirt_dots.png"},
        {4, 10, "stars", "STARS", 15, 0, clip(2143), "", "", "shirts/shirt_stars.png"},
        {4, 1, "sailor", "SAILOR", 30, 0, clip(2144), "", "", "shirts/shirt_sailor.png"},
        {4, 2, "hearts", "HEARTS", 20, 0, clip(2145), "", "", "shirts/shirt_hearts.png"},
        {4, 4, "flowers", "FLOWERS", 25, 0, clip(2146), "", "", "shirts/shirt_flowers.png"},
        {4, 16, "super", "SUPER", 75, 0, clip(2147), "", "", "shirts/shirt_super.png"},
        {4, 5, "rainbow", "RAINBOW", 35, 0, clip(2148), "", "", "shirts/shirt_rainbow.png"},
    }});
    // The player's puppies, chosen by breed name: the adoption's breeds and the
    // intro puppies' "husky" that fixture saves use.  Their icons are pictures of
    // the breeds in their coats, so that two puppies of like names are told apart.
    out.push_back({"player_dogs.json", "store_icons_dogs", false, {200, 180, 140}, {
        {0, 0, "Beagle", "BEAGLE", 0, 0, clip(2151), "", "", ""},
        {0, 1, "Poodle", "POODLE", 0, 0, clip(2152), "", "", ""},
        {0, 2, "Dalmatian", "DALMA", 0, 0, clip(2153), "", "", ""},
        {0, 3, "Jack Russell", "JACK", 0, 0, clip(2154), "", "", ""},
        {0, 4, "Collie", "COLLIE", 0, 0, clip(2155), "", "", ""},
        {0, 5, "Boxer", "BOXER", 0, 0, clip(2156), "", "", ""},
        {0, 6, "Husky", "HUSKY", 0, 0, clip(2157), "", "", ""},
        {0, 7, "Pug", "PUG", 0, 0, clip(2158), "", "", ""},
        {0, 8, "husky", "HUSKY", 0, 0, clip(2159), "", "", ""},
    }});
    out.back().portraits = true;
    // The badges and the micromods: the title's sub-screens write their own catalogues
    // (subscreen_content.cpp).
    return out;
}

} // namespace

bool writeCatalogueContent(const std::string& title)
{
    mkdir((title + "data").c_str(), 0755);
    bool ok = writeStoreMenu(title);
    for (const Catalogue& c : catalogues()) {
        ok &= writeIconScene(title, c);
        ok &= writeFile(title + "data/" + c.file, catalogueJson(c));
    }
    return ok;
}
