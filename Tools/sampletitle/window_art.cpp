// The game windows' placeholder art, drawn from boxes, discs and a block font.
// Sprite offsets are the lower-left corners in the owner's node, y up.
#include "window_art.h"

#include "sheet_drawing.h"
#include "sheet_writer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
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

// A triangle pointing up (or down) in the rectangle.
void arrow(Sheet& sheet, int x0, int y0, int size, bool up, const Colour colour)
{
    for (int y = 0; y < size; ++y) {
        int row = up ? y : size - 1 - y;
        int half = row / 2;
        for (int x = size / 2 - half; x <= size / 2 + half; ++x) sheet.set(x0 + x, y0 + y, colour);
    }
}

// ---- "menu": the yes/no dialog ----
// The pop-up, 150 x 120 at (4, 90) of the dialog node; yes and no, 64 x 32, at
// (10, 100) and (80, 100); their highlight is a yellow frame over the button.  The
// owners place the node at (0, -75) (adoption), (67, 0) (erasing), (65, -20) in a
// catalogue window and (162, 16) in the dog picker's: in that room, x 0-158 and
// y 75-224 of the node, the whole box stays on the screen for each of them.
bool writeMenu(const std::string& title)
{
    Sheet sheet;
    std::vector<Entry> entries;
    const Colour cream = {250, 240, 205}, brown = {130, 80, 30}, green = {60, 170, 70}, darkGreen = {30, 100, 40},
                 red = {210, 60, 50}, darkRed = {120, 30, 25}, yellow = {255, 220, 40};
    box(sheet, 0, 0, 150, 120, 5, brown, cream);
    drawCentred(sheet, 0, 14, 150, 60, "SURE?", 3, brown);
    entries.push_back({"menu/dialog_pop_up.png", 0, 150, 0, 120, 4, 90});

    struct Answer {
        const char* name;
        const char* label;
        const uint8_t* light;
        const uint8_t* dark;
        int offsetX;
    };
    const Answer answers[2] = {{"yes", "YES", green, darkGreen, 10}, {"no", "NO", red, darkRed, 80}};
    for (int a = 0; a < 2; ++a) {
        const Answer& answer = answers[a];
        int top = 130 + a * 40;
        box(sheet, 0, top, 64, top + 32, 3, WHITE, answer.light);
        drawCentred(sheet, 0, top, 64, top + 32, answer.label, 2, WHITE);
        box(sheet, 80, top, 144, top + 32, 3, WHITE, answer.dark);
        drawCentred(sheet, 80, top + 2, 144, top + 34, answer.label, 2, WHITE);
        ring(sheet, 160, top, 224, top + 32, 4, yellow);
        const std::string base = std::string("menu/") + answer.name;
        entries.push_back({base + "_up.png", 0, 64, top, top + 32, answer.offsetX, 100});
        entries.push_back({base + "_down.png", 80, 144, top, top + 32, answer.offsetX, 100});
        entries.push_back({base + "_hi.png", 160, 224, top, top + 32, answer.offsetX, 100});
    }
    return writePng(title + "images/menu_sheet.png", sheet) &&
           writeFile(title + "metadata/menu.tex", texBlock("menu_sheet.png", entries));
}

// ---- "keyboard": the naming screen's keys ----
// 28 x 28 keys in the three rows "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM_" ('_' is the
// dash key), rows at y 70, 38 and 6 of the keyboard node, each indented a little more.
bool writeKeyboard(const std::string& title)
{
    Sheet sheet;
    std::vector<Entry> entries;
    const Colour face = {235, 235, 250}, edge = {70, 80, 140}, pressed = {150, 160, 220};
    const char* const rows[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM_"};
    const int rowY[3] = {70, 38, 6};
    const int rowX[3] = {4, 19, 35};
    int slot = 0;
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; rows[r][k] != '\0'; ++k, ++slot) {
            char c = rows[r][k];
            std::string key = c == '_' ? "dash" : std::string(1, static_cast<char>(c - 'A' + 'a'));
            std::string label(1, c);
            int left = (slot % 9) * 56, top = (slot / 9) * 30;
            box(sheet, left, top, left + 28, top + 28, 2, edge, face);
            drawCentred(sheet, left, top, left + 28, top + 28, label, 2, edge);
            box(sheet, left + 28, top, left + 56, top + 28, 2, edge, pressed);
            drawCentred(sheet, left + 28, top + 1, left + 56, top + 29, label, 2, WHITE);
            int x = rowX[r] + 31 * k;
            entries.push_back({"keyboard/" + key + "_up.png", left, left + 28, top, top + 28, x, rowY[r]});
            entries.push_back({"keyboard/" + key + "_down.png", left + 28, left + 56, top, top + 28, x, rowY[r]});
        }
    }
    return writePng(title + "images/keyboard_sheet.png", sheet) &&
           writeFile(title + "metadata/keyboard.tex", texBlock("keyboard_sheet.png", entries));
}

// ---- "anim2d": the sparkle and the petting hearts ----
// "hintwhite": four 48 x 48 frames of a white star in an orange halo, growing and
// turning, drawn over the sparkle's position (offset (0, -12)).  The star fills its
// frame and has a dark gold edge, so it is found on a white fridge and in the
// house's room, where the hint sparkle stands far off at half size.  48 pixels keep
// the screens' sparkles at (270, y) and over the catalogue's OK button on screen.
const int SPARKLE_FRAMES = 4;
const int SPARKLES_FRAMES = 48; // the "sparkles" animation, its last frame empty
const int SPARKLE_SIZE = 48;
const int HEART_FRAMES = 4;

// A four-pointed star turned by `turn` radians: arms of half length `arm` tapering
// from `waist` at the centre.
bool inStar(double dx, double dy, double arm, double waist, double turn)
{
    const double u = std::fabs(dx * std::cos(turn) + dy * std::sin(turn));
    const double v = std::fabs(-dx * std::sin(turn) + dy * std::cos(turn));
    return (u <= arm && v <= waist * (1 - u / arm)) || (v <= arm && u <= waist * (1 - v / arm));
}

void sparkleFrame(Sheet& sheet, int left, int top, int k)
{
    // An orange halo, its colours premultiplied by their alphas: it shows on white and
    // is not taken for the screens' yellow arrows.
    const Colour halo = {200, 90, 20}, edge = {170, 100, 10};
    const double c = SPARKLE_SIZE / 2.0;
    const double arm = c - 2 - 2 * (k % 2), turn = k * 0.3927; // a sixteenth of a turn per frame
    for (int y = 0; y < SPARKLE_SIZE; ++y) {
        for (int x = 0; x < SPARKLE_SIZE; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (inStar(dx, dy, arm - 5, 6, turn)) {
                sheet.set(left + x, top + y, WHITE);
            } else if (inStar(dx, dy, arm, 10, turn)) {
                sheet.set(left + x, top + y, edge);
            } else if (r <= c * 0.65) {
                sheet.set(left + x, top + y, halo, 200);
            }
        }
    }
}

bool writeAnim2d(const std::string& title)
{
    Sheet sheet;
    std::vector<Entry> entries;
    for (int k = 1; k <= SPARKLE_FRAMES; ++k) {
        int left = (k - 1) * SPARKLE_SIZE;
        sparkleFrame(sheet, left, 0, k);
        char name[64];
        std::snprintf(name, sizeof(name), "anim2d/anim2d_hintwhite_%03d.png", k);
        entries.push_back({name, left, left + SPARKLE_SIZE, 0, SPARKLE_SIZE, 0, -12});
    }
    // "hearts": four 32 x 32 frames of a heart rising, shown when a puppy is petted.
    const Colour heartRed = {230, 40, 90};
    for (int k = 0; k < HEART_FRAMES; ++k) {
        const int left = k * 32, top = 64, rise = k * 3;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Two discs over a triangle.
                const double px = (x - 15.5) / 8.0;
                const double py = (y + rise - 12.0) / 8.0;
                const bool lobes = (px + 0.5) * (px + 0.5) + py * py < 0.3 || (px - 0.5) * (px - 0.5) + py * py < 0.3;
                const bool point = py >= 0 && py < 1.3 && (px < 0 ? -px : px) < 1.05 - py * 0.8;
                if (y + rise < 32 && (lobes || point)) sheet.set(left + x, top + y, heartRed);
            }
        }
        char name[64];
        std::snprintf(name, sizeof(name), "anim2d/anim2d_hearts_%03d.png", k + 1);
        entries.push_back({name, left, left + 32, top, top + 32, 0, 0});
    }
    // "sparkles": four seconds (at the 12 frames a second characters play) of the
    // hintwhite stars, drawn from their lower-left corner, then an empty frame, so
    // that a sparkle played once (clamped) is gone when it ends.
    for (int k = 1; k < SPARKLES_FRAMES; ++k) {
        const int star = (k - 1) % SPARKLE_FRAMES;
        char name[64];
        std::snprintf(name, sizeof(name), "anim2d/anim2d_sparkles_%03d.png", k);
        entries.push_back({name, star * SPARKLE_SIZE, (star + 1) * SPARKLE_SIZE, 0, SPARKLE_SIZE, 0, 0});
    }
    char emptyFrame[64];
    std::snprintf(emptyFrame, sizeof(emptyFrame), "anim2d/anim2d_sparkles_%03d.png", SPARKLES_FRAMES);
    entries.push_back({emptyFrame, 460, 460 + SPARKLE_SIZE, 460, 460 + SPARKLE_SIZE, 0, 0}); // a clear corner
    // Character record: name, its animations (directory, name, frames).
    std::string chr;
    putName(chr, "anim2d");
    putInt(chr, 3);
    putName(chr, "anim2d");
    putName(chr, "hintwhite");
    putInt(chr, SPARKLE_FRAMES);
    putName(chr, "anim2d");
    putName(chr, "hearts");
    putInt(chr, HEART_FRAMES);
    putName(chr, "anim2d");
    putName(chr, "sparkles");
    putInt(chr, SPARKLES_FRAMES);
    return writePng(title + "images/anim2d_sheet.png", sheet) &&
           writeFile(title + "metadata/anim2d.tex", texBlock("anim2d_sheet.png", entries)) &&
           writeFile(title + "metadata/anim2d.chr", chr);
}

// ---- "housepopups": the friends list ----
// Base 320 x 240 at the origin; title at (60, 205); the slider bar at x 285-293;
// arrows at (277, 168) and (277, 4); exit at (25, 205); row boxes 195 x 62 at
// (0, -8) of each row; the knob 18 x 14 centred on the slider's point; portraits
// 44 x 44 at (6, 1) of the row; the question mark (before its move by (11, 9)) at
// (-5, -8).
const char* const FRIENDS[10] = {"Cupcake", "Ginger", "Zoe", "Sadie", "Mona",
                                 "Max", "Charlie", "Lucky", "Sam", "Buddy"};
const Colour FRIEND_COLOURS[10] = {{240, 150, 170}, {220, 120, 50}, {150, 110, 200}, {200, 170, 110},
                                   {120, 180, 220}, {110, 90, 70}, {90, 160, 100}, {230, 200, 60},
                                   {160, 160, 170}, {200, 90, 80}};

std::string writeFriendsList(const std::string& title, bool& ok)
{
    Sheet sheet;
    std::vector<Entry> entries;
    const Colour panel = {60, 110, 150}, frame = {240, 220, 150}, titleBack = {250, 200, 80}, dark = {40, 60, 90},
                 boxFill = {90, 140, 180}, yellow = {255, 230, 60}, bar = {30, 50, 80}, knob = {250, 200, 80};

    box(sheet, 0, 0, 320, 240, 6, frame, panel);
    entries.push_back({"housepopups/friends_base.png", 0, 320, 0, 240, 0, 0});

    box(sheet, 320, 0, 500, 30, 3, dark, titleBack);
    drawCentred(sheet, 320, 0, 500, 30, "FRIENDS", 2, dark);
    entries.push_back({"housepopups/friends_title.png", 320, 500, 0, 30, 70, 204});

    fill(sheet, 320, 40, 328, 167, bar);
    entries.push_back({"housepopups/slider_bar.png", 320, 328, 40, 167, 285, 31});

    arrow(sheet, 340, 40, 24, true, yellow);
    arrow(sheet, 364, 40, 24, true, knob);
    arrow(sheet, 340, 70, 24, false, yellow);
    arrow(sheet, 364, 70, 24, false, knob);
    entries.push_back({"housepopups/arrow_top_up.png", 340, 364, 40, 64, 277, 170});
    entries.push_back({"housepopups/arrow_top_down.png", 364, 388, 40, 64, 277, 170});
    entries.push_back({"housepopups/arrow_bottom_up.png", 340, 364, 70, 94, 277, 4});
    entries.push_back({"housepopups/arrow_bottom_down.png", 364, 388, 70, 94, 277, 4});

    const Colour exitRed = {220, 50, 40}, exitDark = {140, 30, 25};
    disc(sheet, 415, 55, 14.5, exitRed);
    drawCentred(sheet, 400, 40, 430, 70, "X", 2, WHITE);
    disc(sheet, 445, 55, 14.5, exitDark);
    drawCentred(sheet, 430, 40, 460, 70, "X", 2, WHITE);
    entries.push_back({"housepopups/exit_up.png", 400, 430, 40, 70, 25, 205});
    entries.push_back({"housepopups/exit_down.png", 430, 460, 40, 70, 25, 205});

    box(sheet, 470, 40, 488, 54, 2, dark, knob);
    entries.push_back({"housepopups/slider.png", 470, 488, 40, 54, -9, -7});

    box(sheet, 0, 240, 195, 302, 3, frame, boxFill);
    entries.push_back({"housepopups/friend_box.png", 0, 195, 240, 302, 0, -8});
    ring(sheet, 200, 240, 395, 302, 4, yellow);
    entries.push_back({"housepopups/friend_box_hi.png", 200, 395, 240, 302, 0, -8});

    const Colour grey = {200, 200, 210};
    box(sheet, 400, 240, 436, 280, 2, dark, grey);
    drawCentred(sheet, 400, 240, 436, 280, "?", 3, dark);
    entries.push_back({"housepopups/question_mark.png", 400, 436, 240, 280, -5, -8});

    for (int i = 0; i < 10; ++i) {
        int left = (i % 8) * 48, top = 310 + (i / 8) * 48;
        box(sheet, left, top, left + 44, top + 44, 2, WHITE, FRIEND_COLOURS[i]);
        const Colour face = {250, 245, 235};
        disc(sheet, left + 22, top + 24, 13, face);
        drawCentred(sheet, left, top + 4, left + 44, top + 44, std::string(1, FRIENDS[i][0]), 3, BLACK);
        entries.push_back({std::string("housepopups/") + FRIENDS[i] + ".png", left, left + 44, top, top + 44, 6, 1});
    }
    ok &= writePng(title + "images/housepopups_friends.png", sheet);
    return texBlock("housepopups_friends.png", entries);
}

// ---- "housepopups": the trophy case ----
// Base 320 x 240 at the origin; boxes 66 x 90 at (0, -50) of each box position;
// trophies 40 x 56 at (13, -42) of their box; the trophy case's exit is the friends
// list's picture moved by (-20, 0).
std::string writeTrophyCase(const std::string& title, bool& ok)
{
    Sheet sheet;
    std::vector<Entry> entries;
    const Colour wood = {150, 95, 45}, woodDark = {90, 55, 25}, glass = {200, 225, 235}, glassDark = {150, 180, 195},
                 shelf = {110, 70, 30};
    box(sheet, 0, 0, 320, 240, 8, woodDark, wood);
    fill(sheet, 20, 150, 300, 162, shelf);
    const Colour gold = {250, 230, 160};
    // The trophy case and the collectibles case share the base: its title names both.
    drawCentred(sheet, 0, 12, 320, 48, "MY SHOWCASE", 3, gold);
    entries.push_back({"housepopups/trophy_collectible_base.png", 0, 320, 0, 240, 0, 0});

    box(sheet, 320, 0, 386, 90, 3, woodDark, glass);
    box(sheet, 390, 0, 456, 90, 3, woodDark, glassDark);
    entries.push_back({"housepopups/trophy_collectible_box_up.png", 320, 386, 0, 90, 0, -50});
    entries.push_back({"housepopups/trophy_collectible_box_down.png", 390, 456, 0, 90, 0, -50});

    const Colour metals[3] = {{245, 200, 40}, {200, 200, 210}, {200, 120, 60}};
    const char* const names[3] = {"trophy_1st", "trophy_2nd", "trophy_3rd"};
    for (int t = 0; t < 3; ++t) {
        int left = 320 + t * 44, top = 100;
        // Cup, stem and foot, then the place number.
        for (int y = 0; y < 24; ++y) {
            int half = 18 - y / 3;
            fill(sheet, left + 20 - half, top + y, left + 20 + half, top + y + 1, metals[t]);
        }
        fill(sheet, left + 17, top + 24, left + 23, top + 44, metals[t]);
        fill(sheet, left + 8, top + 44, left + 32, top + 56, woodDark);
        // The place: one, two or three bars on the cup.
        for (int b = 0; b <= t; ++b) fill(sheet, left + 13 + b * 6, top + 6, left + 16 + b * 6, top + 16, BLACK);
        entries.push_back({std::string("housepopups/") + names[t] + ".png", left, left + 40, top, top + 56, 13, -42});
    }
    ok &= writePng(title + "images/housepopups_trophies.png", sheet);
    return texBlock("housepopups_trophies.png", entries);
}

} // namespace

bool writeWindowArt(const std::string& title)
{
    bool ok = writeMenu(title);
    ok &= writeKeyboard(title);
    ok &= writeAnim2d(title);
    std::string blocks = writeFriendsList(title, ok);
    blocks += writeTrophyCase(title, ok);
    std::ofstream out(title + "metadata/housepopups.tex", std::ios::binary | std::ios::app);
    out.write(blocks.data(), static_cast<std::streamsize>(blocks.size()));
    return ok && static_cast<bool>(out);
}
