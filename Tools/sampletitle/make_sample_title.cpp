// Writes the sample title's pictures and directories into a title folder:
//   images/<sheet>.png             512x512 sprite sheets
//   images/textures/checker.png    the missing-image placeholder
//   metadata/<scene>.tex           sprite-sheet directories
//   metadata/<scene>.chr           character directories
//   images/task/*.png              trick tracing dots
//   images/shared_lines_*.png      the trick window's line pictures
//   data/trick_<name>.task         trick shapes (trick_shapes.cpp)
// All art is drawn here from simple shapes.
#include "collectible_models.h"
#include "catalogue_art.h"
#include "dig_scenes.h"
#include "sheet_drawing.h"
#include "trick_shapes.h"
#include "window_art.h"

#include <png.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Image {
    int width;
    int height;
    std::vector<uint8_t> rgba;

    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = r; p[1] = g; p[2] = b; p[3] = a;
    }
};

void makeFolder(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

bool writePng(const std::string& path, const Image& image)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(&image.rgba[static_cast<size_t>(y) * image.width * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Sprite-sheet directory writer: blocks of (sheet name, entries).
struct TexEntry {
    std::string name;
    int x0, x1, y0, y1; // pixels in the sheet, from the top-left
    int offsetX, offsetY; // lower-left corner in the parent, pixels
    std::string sheet = ""; // another sheet than the block's
};

void putName(std::string& out, const std::string& name)
{
    out += static_cast<char>(name.size());
    out += name;
}

void putInt(std::string& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string texBlock(const std::string& sheet, const std::vector<TexEntry>& entries);

// One block per sheet: entries without a sheet of their own go to `sheet`.
std::string texBlocks(const std::string& sheet, const std::vector<TexEntry>& entries)
{
    std::vector<std::string> sheets = {sheet};
    for (const TexEntry& e : entries)
        if (!e.sheet.empty() && std::find(sheets.begin(), sheets.end(), e.sheet) == sheets.end()) sheets.push_back(e.sheet);
    std::string out;
    for (const std::string& name : sheets) {
        std::vector<TexEntry> block;
        for (const TexEntry& e : entries)
            if ((e.sheet.empty() ? sheet : e.sheet) == name) block.push_back(e);
        out += texBlock(name, block);
    }
    return out;
}

std::string texBlock(const std::string& sheet, const std::vector<TexEntry>& entries)
{
    std::string out;
    putName(out, sheet);
    putInt(out, static_cast<int32_t>(entries.size()));
    for (const TexEntry& e : entries) {
        putName(out, e.name);
        putInt(out, 0); // not rotated
        putInt(out, e.x0 << 16);
        putInt(out, e.x1 << 16);
        putInt(out, e.y0 << 16);
        putInt(out, e.y1 << 16);
        putInt(out, e.offsetX * 65536); // may be negative
        putInt(out, e.offsetY * 65536);
    }
    return out;
}

struct ChrAnimation {
    std::string directory;
    std::string name;
    int frames;
};

std::string chrRecord(const std::string& character, const std::vector<ChrAnimation>& animations)
{
    std::string out;
    putName(out, character);
    putInt(out, static_cast<int32_t>(animations.size()));
    for (const ChrAnimation& a : animations) {
        putName(out, a.directory);
        putName(out, a.name);
        putInt(out, a.frames);
    }
    return out;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The studio logo frame: a ring that grows (on) or fades (off) around a block "G".
void drawLogoFrame(Image& sheet, int left, int top, int size, double grow, double fade)
{
    double cx = size / 2.0, cy = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double d = std::sqrt(dx * dx + dy * dy);
            double outer = size * 0.48 * grow;
            uint8_t alpha = static_cast<uint8_t>(255 * fade);
            if (d < outer && d > outer - size * 0.12) {
                sheet.set(left + x, top + y, 230, 90, 20, alpha); // orange ring
            } else if (d < size * 0.3) {
                // A "G": a disc with a notch on the right and a bar.
                bool notch = dx > 0 && dy < 0 && dy > -size * 0.12;
                bool bar = dx > 0 && dx < size * 0.3 && std::fabs(dy) < size * 0.05;
                if (!notch || bar) sheet.set(left + x, top + y, 30, 60, 160, alpha); // blue
            }
        }
    }
}


// ---- trick window ----

// Label text in the box (x0, y0)-(x1, y1), each font pixel a scale x scale block,
// centred or at the box's top left; refused when it does not fit the box.
void drawLabel(Image& image, int x0, int y0, int x1, int y1, const std::string& text, int scale, uint8_t r,
               uint8_t g, uint8_t b, sheet_drawing::Place place = sheet_drawing::Place::CENTRED)
{
    sheet_drawing::drawLabelIn(x0, y0, x1, y1, text, scale, [&](int x, int y) { image.set(x, y, r, g, b); }, place);
}

void fillRect(Image& image, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) image.set(x, y, r, g, b, a);
}

// A framed rectangle: border colour, then the inside.
void frame(Image& image, int x0, int y0, int x1, int y1, int border, const uint8_t out[3], const uint8_t in[3])
{
    fillRect(image, x0, y0, x1, y1, out[0], out[1], out[2]);
    fillRect(image, x0 + border, y0 + border, x1 - border, y1 - border, in[0], in[1], in[2]);
}

void disc(Image& image, double cx, double cy, double radius, uint8_t r, uint8_t g, uint8_t b)
{
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= radius * radius) image.set(x, y, r, g, b);
        }
}

// Samples of a shape's curves in screen pixels.
std::vector<std::pair<double, double>> shapePoints(const TrickShape& shape)
{
    std::vector<std::pair<double, double>> points;
    for (const TrickSegment& s : shape.segments) {
        for (int i = 0; i <= 200; ++i) {
            double t = i / 200.0, u = 1 - t, x, y;
            if (s.controlX.size() >= 2 && s.controlY.size() >= 2) {
                x = u * u * u * s.x0 + 3 * u * u * t * s.controlX[0] + 3 * u * t * t * s.controlX[1] + t * t * t * s.x1;
                y = u * u * u * s.y0 + 3 * u * u * t * s.controlY[0] + 3 * u * t * t * s.controlY[1] + t * t * t * s.y1;
            } else if (!s.controlX.empty() && !s.controlY.empty()) {
                x = u * u * s.x0 + 2 * u * t * s.controlX[0] + t * t * s.x1;
                y = u * u * s.y0 + 2 * u * t * s.controlY[0] + t * t * s.y1;
            } else {
                x = u * s.x0 + t * s.x1;
                y = u * s.y0 + t * s.y1;
            }
            points.emplace_back(x, y);
        }
    }
    return points;
}

// Per trick: a colour for its icon.
const uint8_t ICON_COLOURS[10][3] = {{230, 90, 60}, {240, 170, 40}, {120, 190, 60}, {60, 170, 150}, {60, 130, 220},
                                     {130, 90, 210}, {200, 80, 170}, {220, 60, 100}, {150, 120, 80}, {90, 90, 120}};

std::vector<TexEntry> trickWindowArt(Image& sheet, const std::string& title, bool& ok)
{
    std::vector<TexEntry> entries;
    const uint8_t white[3] = {250, 250, 245}, navy[3] = {30, 50, 110}, blue[3] = {70, 110, 200};
    const uint8_t paper[3] = {250, 240, 200}, brown[3] = {150, 100, 50};

    // The tracing face: a sheet of paper across the screen, labelled.
    frame(sheet, 0, 64, 320, 304, 6, brown, paper);
    drawLabel(sheet, 200, 76, 314, 298, "TRACE", 3, 150, 100, 50, sheet_drawing::Place::TOP_LEFT);
    entries.push_back({"shared/trick_menu_top.png", 0, 320, 64, 304, 0, 0});

    // The menu: a panel along the bottom of the screen.
    frame(sheet, 0, 304, 320, 394, 4, white, navy);
    drawLabel(sheet, 12, 312, 316, 390, "TRICKS", 2, 250, 250, 245, sheet_drawing::Place::TOP_LEFT);
    entries.push_back({"shared/trick_menu_base.png", 0, 320, 304, 394, 0, 0});

    // Trick box, up and down (the place of an icon: 7, 11 from its corner, 32 x 32).
    frame(sheet, 320, 0, 366, 54, 3, white, blue);
    frame(sheet, 366, 0, 412, 54, 3, white, navy);
    entries.push_back({"shared/trick_box_up.png", 320, 366, 0, 54, 6, 10});
    entries.push_back({"shared/trick_box_down.png", 366, 412, 0, 54, 6, 10});

    // Arrows, 24 x 30, up (yellow) and down (orange).
    for (int k = 0; k < 4; ++k) {
        int left = 412 + 24 * k;
        bool pointsLeft = k < 2, down = k % 2 == 1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 24; ++x) {
                int reach = 15 - std::abs(y - 15); // half height at this column's row
                int along = pointsLeft ? 23 - x : x;
                if (along <= reach * 24 / 15) sheet.set(left + x, y, 250, down ? 140 : 220, 40);
            }
    }
    entries.push_back({"shared/trick_arrow_left_up.png", 412, 436, 0, 30, 55, 22});
    entries.push_back({"shared/trick_arrow_left_down.png", 436, 460, 0, 30, 55, 22});
    entries.push_back({"shared/trick_arrow_right_up.png", 460, 484, 0, 30, 243, 22});
    entries.push_back({"shared/trick_arrow_right_down.png", 484, 508, 0, 30, 243, 22});

    // Exit: a red disc with an X, 30 x 30, drawn 36 right of its origin: right of the trick
    // menu's arrow, and on the toy box's base's top right corner.
    for (int k = 0; k < 2; ++k) {
        int left = 320 + 30 * k;
        disc(sheet, left + 15, 69, 14.5, k ? 150 : 220, 40, 40);
        drawLabel(sheet, left, 54, left + 30, 84, "X", 1, 255, 255, 255);
    }
    entries.push_back({"shared/exit_up.png", 320, 350, 54, 84, 36, 0});
    entries.push_back({"shared/exit_down.png", 350, 380, 54, 84, 36, 0});

    // Question mark, 32 x 32.
    fillRect(sheet, 380, 54, 412, 86, 170, 170, 180);
    drawLabel(sheet, 380, 54, 412, 86, "?", 3, 60, 60, 70);
    entries.push_back({"shared/question_mark.png", 380, 412, 54, 86, 6, 10});

    // Icons and line pictures, drawn from the task shapes.
    const std::vector<std::string> order = {"back_flip", "sit", "speak", "lay_down", "sit_up",
                                            "bow", "crawl", "dance", "hand_stand", "play_dead"};
    std::vector<Image> lineSheets(5, Image(512, 512));
    for (int k = 0; k < 10; ++k) {
        const TrickShape* shape = nullptr;
        for (const TrickShape& s : trickShapes())
            if (order[k] == s.trick) shape = &s;
        if (!shape) continue;
        std::vector<std::pair<double, double>> points = shapePoints(*shape);

        int ix = 320 + (k % 6) * 32, iy = 90 + (k / 6) * 32;
        const uint8_t* c = ICON_COLOURS[k];
        fillRect(sheet, ix, iy, ix + 32, iy + 32, c[0], c[1], c[2]);
        for (const auto& p : points) disc(sheet, ix + 2 + p.first * 28 / 320, iy + 4 + p.second * 24 / 240, 1.3, 255, 255, 255);
        entries.push_back({"shared/" + order[k] + "_icon.png", ix, ix + 32, iy, iy + 32, 6, 10});

        // The line to trace: a wide pale band with a darker middle, the start marked.
        Image& lines = lineSheets[k / 2];
        int top = (k % 2) * 240;
        for (const auto& p : points) disc(lines, p.first, top + p.second, 9, 200, 215, 240);
        for (const auto& p : points) disc(lines, p.first, top + p.second, 2.5, 90, 110, 170);
        entries.push_back({"shared/" + order[k] + "_line.png", 0, 320, top, top + 240, 0, 0});
        entries.back().sheet = "shared_lines_" + std::to_string(k / 2) + ".png";
    }
    for (int i = 0; i < 5; ++i)
        ok &= writePng(title + "images/shared_lines_" + std::to_string(i) + ".png", lineSheets[i]);
    return entries;
}

// A box with a border and rounded-off corners.
void drawBox(Image& sheet, int left, int top, int width, int height, const uint8_t fill[3], const uint8_t border[3])
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool corner = (x < 3 || x >= width - 3) && (y < 3 || y >= height - 3);
            if (corner) continue;
            bool edge = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            const uint8_t* c = edge ? border : fill;
            sheet.set(left + x, top + y, c[0], c[1], c[2]);
        }
    }
}

// A paw print (a pad and four toes) in a size x size square, turned by `lift`
// pixels upward for the animation.
void drawPaw(Image& sheet, int left, int top, int size, int lift, uint8_t r, uint8_t g, uint8_t b)
{
    auto disc = [&](double cx, double cy, double radius) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy <= radius * radius) sheet.set(left + x, top + y, r, g, b);
            }
    };
    double s = size / 32.0;
    disc(16 * s, (21 - lift) * s, 7 * s);
    disc(7 * s, (12 - lift) * s, 3.5 * s);
    disc(13 * s, (8 - lift) * s, 3.5 * s);
    disc(19 * s, (8 - lift) * s, 3.5 * s);
    disc(25 * s, (12 - lift) * s, 3.5 * s);
}

const int PAW_FRAMES = 4;

// The shared sheet's pop-ups and the loading paw, below the loading picture:
//   shared/badge_pop_up.png  170x50 gold box; its node rides the badge paths at
//                            x 115.5, so the box spans 149.5..319.5 (text centre 119)
//   shared/dog_rank_box.png  140x40 blue box around the title text at (178, 200)
//   shared/paw_paw_001..004  the "paw" character's "paw" animation, a paw print
//                            hopping under the loading picture
bool drawSharedPopUps(Image& sheet, std::vector<TexEntry>& entries)
{
    const uint8_t gold[3] = {240, 180, 40}, brown[3] = {120, 70, 20};
    drawBox(sheet, 0, 64, 170, 50, gold, brown);
    entries.push_back({"shared/badge_pop_up.png", 0, 170, 64, 114, 34, 0});
    const uint8_t blue[3] = {40, 90, 200}, navy[3] = {20, 30, 90};
    drawBox(sheet, 0, 120, 140, 40, blue, navy);
    entries.push_back({"shared/dog_rank_box.png", 0, 140, 120, 160, 108, 180});
    const int lifts[PAW_FRAMES] = {0, 2, 4, 2};
    for (int k = 1; k <= PAW_FRAMES; ++k) {
        int left = 64 + (k - 1) * 32;
        drawPaw(sheet, left, 0, 32, lifts[k - 1], 150, 90, 40);
        char name[64];
        std::snprintf(name, sizeof(name), "shared/paw_paw_%03d.png", k);
        entries.push_back({name, left, left + 32, 0, 32, 144, 48});
    }
    return true;
}

// "housepopups/paw_meter.png": a 110x16 bar; "housepopups/paw_meter_1..10.png":
// its segments, 9x12 orange blocks placed over it from the left.
void drawPawMeter(Image& sheet, std::vector<TexEntry>& entries)
{
    const uint8_t grey[3] = {200, 200, 200}, dark[3] = {60, 60, 60};
    drawBox(sheet, 0, 0, 110, 16, grey, dark);
    entries.push_back({"housepopups/paw_meter.png", 0, 110, 0, 16, 0, 0});
    for (int k = 1; k <= 10; ++k) {
        int left = (k - 1) * 10;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 9; ++x) sheet.set(left + x, 20 + y, 240, 120, 30);
        char name[64];
        std::snprintf(name, sizeof(name), "housepopups/paw_meter_%d.png", k);
        entries.push_back({name, left, left + 9, 20, 32, 5 + (k - 1) * 10, 2});
    }
}

// ---- need and points bubbles ----

// The bubbles over a puppy's head, on a sheet of their own ("shared_bubbles_sheet.png"):
//   shared/single_bubble.png   72x72 white thought bubble with a dark rim
//   shared/<need>.png           48x48 labelled tiles for the eleven needs
//   shared/points_1.png, _2     48x48 gold tiles "+1" and "+2"
// Every picture is centred on its sprite's origin (offsets -w/2, -h/2).
void drawNeedBubbles(Image& sheet, std::vector<TexEntry>& entries)
{
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x) {
            double dx = x + 0.5 - 37, dy = y + 0.5 - 37;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d <= 35) sheet.set(x, y, d > 32 ? 60 : 250, d > 32 ? 60 : 250, d > 32 ? 70 : 250);
        }
    disc(sheet, 6, 66, 4, 60, 60, 70); // the little thought puff
    disc(sheet, 6, 66, 2.5, 250, 250, 250);
    entries.push_back({"shared/single_bubble.png", 0, 72, 0, 72, -36, -36});
    struct Tile {
        const char* name;
        const char* label;
        uint8_t r, g, b;
    };
    const Tile tiles[] = {{"thirsty", "THIRSTY", 60, 140, 230},  {"hungry", "HUNGRY", 230, 120, 40},
                          {"sleepy", "SLEEPY", 110, 90, 200},    {"dirty", "DIRTY", 140, 100, 60},
                          {"dogshow", "SHOW", 200, 60, 140},     {"love", "LOVE", 230, 60, 90},
                          {"outside", "OUT", 60, 170, 80},       {"dressup", "DRESS", 170, 80, 200},
                          {"toy", "TOY", 240, 190, 40},          {"trick", "TRICK", 40, 170, 170},
                          {"wants_to_visit_a_friend", "FRIEND", 90, 120, 160},
                          {"points_1", "+1", 240, 200, 40},      {"points_2", "+2", 240, 160, 20}};
    int k = 0;
    for (const Tile& t : tiles) {
        const int left = (k % 10) * 48, top = 72 + (k / 10) * 48;
        const uint8_t rim[3] = {40, 40, 40}, fill[3] = {t.r, t.g, t.b};
        frame(sheet, left, top, left + 48, top + 48, 2, rim, fill);
        const bool points = t.label[0] == '+';
        drawLabel(sheet, left + 1, top + 2, left + 48, top + 46, t.label, points ? 3 : 1, 255, 255, 255);
        entries.push_back({std::string("shared/") + t.name + ".png", left, left + 48, top, top + 48, -24, -24});
        ++k;
    }
}

// ---- collectibles case and dig pictures ----

// A width x height tile with the name in lines (broken at "_" and " "), centred
// within its border.
void drawNameTile(Image& sheet, int left, int top, int width, int height, const std::string& name,
                  const uint8_t fill[3], const uint8_t border[3], const uint8_t ink[3])
{
    drawBox(sheet, left, top, width, height, fill, border);
    std::string words = name;
    std::replace(words.begin(), words.end(), '_', ' ');
    drawLabel(sheet, left + 3, top + 3, left + width - 3, top + height - 3, words, 1, ink[0], ink[1], ink[2]);
}

const char* const COLLECTIBLE_CASE_NAMES[40] = {
    "skull",    "pupponium", "plimm",   "ribcage",   "diamond",    "teddy",     "pelvis",  "ruby",
    "elephant", "tail",      "emerald", "kangaroo",  "left_leg",   "sapphire",  "pig",     "left_foot",
    "pearl",    "cow",       "right_leg", "onyx",    "penguin",    "right_foot", "amythyst", "horse",
    "left_arm", "jade",      "frog",    "left_hand", "coral",      "monkey",    "right_arm", "felspar",
    "sheep",    "right_hand", "golden_acorn", "zebra", "cat",      "squirrel",  "dragon",  "unicorn"};

// Category colours: bone, gem, stuffed animal.
const uint8_t CATEGORY_FILL[3][3] = {{235, 225, 195}, {150, 210, 245}, {245, 190, 215}};
const uint8_t CATEGORY_BORDER[3][3] = {{140, 110, 70}, {40, 90, 170}, {170, 70, 120}};
const uint8_t CATEGORY_INK[3][3] = {{90, 60, 30}, {20, 40, 110}, {110, 30, 70}};

int collectibleCategory(int id)
{
    return id >= 36 ? 2 : id % 3;
}

// The collectibles case ("housepopups"), on two sheets of its own.  The case base,
// the slot box (66x90 at (0, -50) of its slot) and the exit are shared with the
// trophy case and the friends list (window_art.cpp); these are the case's own:
//   housepopups_case_sheet.png         the arrows (_up, _down) and the question mark
//   housepopups_collectibles_sheet.png the 40 pictures by case name, 60x56 tiles
// The slots stand at (50, 135), (123, 135), (196, 135); a picture sits at (3, -33)
// of its slot, inside the box (the question mark, 56 wide, at (5, -33)).
void drawCollectiblesCaseArt(const std::string& title, std::vector<TexEntry>& entries, bool& ok)
{
    const std::string caseSheet = "housepopups_case_sheet.png";
    const std::string pictureSheet = "housepopups_collectibles_sheet.png";
    Image sheet(512, 512);

    // Arrows, 28x40: yellow up, orange down; left at x 12, right at x 280, y 150.
    for (int k = 0; k < 4; ++k) {
        int left = 30 * k;
        bool pointsLeft = k < 2, down = k % 2 == 1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 28; ++x) {
                int reach = 20 - std::abs(y - 20);
                int along = pointsLeft ? 27 - x : x;
                if (along <= reach * 28 / 20) sheet.set(left + x, y, 250, down ? 140 : 215, 40);
            }
    }
    entries.push_back({"housepopups/trophy_collectible_arrow_left_up.png", 0, 28, 0, 40, 12, 150, caseSheet});
    entries.push_back({"housepopups/trophy_collectible_arrow_left_down.png", 30, 58, 0, 40, 12, 150, caseSheet});
    entries.push_back({"housepopups/trophy_collectible_arrow_right_up.png", 60, 88, 0, 40, 280, 150, caseSheet});
    entries.push_back({"housepopups/trophy_collectible_arrow_right_down.png", 90, 118, 0, 40, 280, 150, caseSheet});

    // The question mark of a collectible not yet found.
    const uint8_t grey[3] = {205, 205, 210}, darkGrey[3] = {110, 110, 120};
    drawBox(sheet, 0, 50, 56, 56, grey, darkGrey);
    drawLabel(sheet, 0, 50, 56, 106, "?", 6, 90, 90, 100);
    entries.push_back({"housepopups/collectible_question_mark.png", 0, 56, 50, 106, 5, -33, caseSheet});
    ok &= writePng(title + "images/" + caseSheet, sheet);

    Image pictures(512, 512);
    for (int id = 0; id < 40; ++id) {
        int left = (id % 8) * 60, top = (id / 8) * 56;
        int kind = collectibleCategory(id);
        drawNameTile(pictures, left, top, 60, 56, COLLECTIBLE_CASE_NAMES[id], CATEGORY_FILL[kind], CATEGORY_BORDER[kind],
                     CATEGORY_INK[kind]);
        entries.push_back({std::string("housepopups/") + COLLECTIBLE_CASE_NAMES[id] + ".png", left, left + 60, top,
                           top + 56, 3, -33, pictureSheet});
    }
    ok &= writePng(title + "images/" + pictureSheet, pictures);
}

void ellipse(Image& image, int left, int top, int width, int height, const uint8_t c[3])
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double dx = (x + 0.5 - width / 2.0) / (width / 2.0), dy = (y + 0.5 - height / 2.0) / (height / 2.0);
            if (dx * dx + dy * dy <= 1.0) image.set(left + x, top + y, c[0], c[1], c[2]);
        }
}

// The treasure dig's own pictures, on "digspot_game_sheet.png" in the "digspot"
// directory: the hole under a mound ("Hole", 76 x 56), the counter digits
// "ds_00"-"ds_09" (12 x 16), the corner coin pop-up (54 x 36, bottom right) and the
// end pop-up "pop_up_base" (168 x 134).  The sparkle character "stars" ("idle", four
// 48 x 48 frames) shares the sheet.  Also the scenes' ground and backdrop textures
// and the scene models (dig_scenes.cpp).
void drawDigGameArt(const std::string& title, std::vector<TexEntry>& entries, bool& ok)
{
    const std::string sheetName = "digspot_game_sheet.png";
    Image sheet(512, 512);
    const uint8_t hole[3] = {60, 35, 15};
    ellipse(sheet, 0, 0, 76, 56, hole);
    entries.push_back({"digspot/Hole.png", 0, 76, 0, 56, 0, 0, sheetName});

    const uint8_t gold[3] = {250, 210, 60}, goldBorder[3] = {170, 120, 20}, ink[3] = {70, 40, 5};
    for (int d = 0; d < 10; ++d) {
        int left = 80 + d * 14;
        fillRect(sheet, left, 0, left + 12, 16, gold[0], gold[1], gold[2]);
        drawLabel(sheet, left, 0, left + 12, 16, std::to_string(d), 1, ink[0], ink[1], ink[2]);
        entries.push_back({"digspot/ds_0" + std::to_string(d) + ".png", left, left + 12, 0, 16, 0, 0, sheetName});
    }

    // Corner pop-up: a coin at its left, the counter's digits land at x 290-314.
    drawBox(sheet, 0, 60, 54, 36, gold, goldBorder);
    ellipse(sheet, 4, 68, 18, 18, goldBorder);
    entries.push_back({"digspot/pop_up_corner.png", 0, 54, 60, 96, 266, 6, sheetName});

    // End pop-up: "COINS" left of the digits (at 130-154, 40-56 from its bottom
    // left), the found collectible shown in its upper half.
    const uint8_t cream[3] = {250, 240, 205}, brown[3] = {120, 80, 30};
    drawBox(sheet, 0, 100, 168, 134, cream, brown);
    drawLabel(sheet, 40, 100 + 134 - 40 - 15, 126, 230, "COINS", 2, brown[0], brown[1], brown[2],
              sheet_drawing::Place::TOP_LEFT);
    drawLabel(sheet, 2, 104, 166, 122, "DIG DONE", 1, brown[0], brown[1], brown[2]);
    entries.push_back({"digspot/pop_up_base.png", 0, 168, 100, 234, 0, 0, sheetName});

    // The sparkle: a four-pointed star growing and shrinking.
    std::vector<TexEntry> starEntries;
    for (int k = 0; k < 4; ++k) {
        int left = 200 + k * 50, reach = 10 + 4 * (k < 2 ? k : 3 - k) * 2;
        for (int t = -reach; t <= reach; ++t) {
            int w = (reach - (t < 0 ? -t : t)) / 4;
            for (int u = -w; u <= w; ++u) {
                sheet.set(left + 24 + t, 24 + u, 255, 245, 150);
                sheet.set(left + 24 + u, 24 + t, 255, 245, 150);
            }
        }
        char name[64];
        std::snprintf(name, sizeof(name), "stars/stars_idle_%03d.png", k + 1);
        starEntries.push_back({name, left, left + 48, 0, 48, 0, 0});
    }
    ok &= writePng(title + "images/" + sheetName, sheet);
    ok &= writeFile(title + "metadata/stars.tex", texBlock(sheetName, starEntries));
    ok &= writeFile(title + "metadata/stars.chr", chrRecord("stars", {{"stars", "idle", 4}}));

    // Scene textures: a field and a sky per scene, each labelled.
    const uint8_t fields[3][3] = {{110, 160, 70}, {150, 140, 80}, {200, 180, 120}};
    const uint8_t skies[3][3] = {{150, 200, 240}, {240, 200, 150}, {190, 170, 230}};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        Image ground(64, 64), backdrop(64, 64);
        fillRect(ground, 0, 0, 64, 64, fields[i][0], fields[i][1], fields[i][2]);
        fillRect(backdrop, 0, 0, 64, 64, skies[i][0], skies[i][1], skies[i][2]);
        const uint8_t dark[3] = {60, 60, 80};
        drawLabel(backdrop, 8, 40, 64, 64, "DIG " + n, 1, dark[0], dark[1], dark[2], sheet_drawing::Place::TOP_LEFT);
        ok &= writePng(title + "images/textures/digspot_ground" + n + ".png", ground);
        ok &= writePng(title + "images/textures/digspot_backdrop" + n + ".png", backdrop);
    }
    ok &= writeDigScenes(title);
}

// The dig's pictures ("digspot", sheet digspot_sheet.png): the 40 collectibles by
// their dig names ("teddy bear", "feldspar"), the six distracters and the coin, 60x60
// tiles.  Also the textures of the mound, the ring and the house's collectible models,
// and the model files themselves (collectible_models.cpp).
void drawDigspotArt(const std::string& title, bool& ok)
{
    Image sheet(512, 512);
    std::vector<TexEntry> entries;
    int tile = 0;
    auto place = [&](const std::string& name, const uint8_t fill[3], const uint8_t border[3], const uint8_t ink[3],
                     const std::string& label) {
        int left = (tile % 8) * 62, top = (tile / 8) * 62;
        ++tile;
        drawNameTile(sheet, left, top, 60, 60, label, fill, border, ink);
        entries.push_back({"digspot/" + name + ".png", left, left + 60, top, top + 60, 0, 0});
    };
    for (int id = 0; id < 40; ++id) {
        std::string name = COLLECTIBLE_CASE_NAMES[id];
        if (name == "teddy") name = "teddy bear";
        if (name == "felspar") name = "feldspar";
        int kind = collectibleCategory(id);
        place(name, CATEGORY_FILL[kind], CATEGORY_BORDER[kind], CATEGORY_INK[kind], name);
    }
    const uint8_t junk[3] = {170, 160, 140}, junkBorder[3] = {90, 80, 60}, junkInk[3] = {50, 45, 35};
    for (const char* name : {"boot", "tire", "can", "yarn", "rock", "acorn"})
        place(std::string("dist_") + name, junk, junkBorder, junkInk, name);
    const uint8_t gold[3] = {250, 210, 60}, goldBorder[3] = {170, 120, 20}, goldInk[3] = {110, 70, 10};
    place("coin", gold, goldBorder, goldInk, "coin");
    ok &= writePng(title + "images/digspot_sheet.png", sheet);
    drawDigGameArt(title, entries, ok);
    ok &= writeFile(title + "metadata/digspot.tex", texBlocks("digspot_sheet.png", entries));

    struct Flat {
        const char* name;
        uint8_t r, g, b;
    };
    for (const Flat& t : {Flat{"digspot_mound.png", 125, 80, 40}, Flat{"digspot_ring.png", 215, 190, 120},
                          Flat{"collectables_bone.png", 235, 225, 195}, Flat{"collectables_gem.png", 80, 170, 235},
                          Flat{"collectables_toy.png", 235, 130, 180}}) {
        Image texture(8, 8);
        fillRect(texture, 0, 0, 8, 8, t.r, t.g, t.b);
        ok &= writePng(title + "images/textures/" + t.name, texture);
    }
    ok &= writeCollectibleModels(title);
}


// The friendship reward scenes' pictures ("social", sheet social_scenes_sheet.png):
//   social/sel_question_meter.png   130x28 bar; the meter node sits at the UI origin,
//                                   so the bar is placed at (95, 195) by its offset
//   social/sel_question_1..10.png   11x20 paws labelled with their number, along the bar
//   social/coin.png                 40x40 gold tile "coin" (the scene moves it to (10, 150))
//   social/puppy_idol.png           60x60 tile "puppy idol" (moved to (60, 150))
// Other "social" pictures append their entries to `entries` before social.tex is written.
void drawSocialSceneArt(const std::string& title, std::vector<TexEntry>& entries, bool& ok)
{
    const std::string sheetName = "social_scenes_sheet.png";
    Image sheet(512, 512);
    const uint8_t cream[3] = {245, 235, 215}, brown[3] = {120, 80, 40};
    drawBox(sheet, 0, 0, 130, 28, cream, brown);
    entries.push_back({"social/sel_question_meter.png", 0, 130, 0, 28, 95, 195, sheetName});
    const uint8_t pawFill[3] = {235, 110, 60}, pawBorder[3] = {140, 50, 20};
    for (int k = 1; k <= 10; ++k) {
        int left = (k - 1) * 12;
        drawBox(sheet, left, 32, 11, 20, pawFill, pawBorder);
        std::string label = std::to_string(k);
        drawLabel(sheet, left, 32, left + 11, 52, label, 1, 255, 255, 255);
        entries.push_back({"social/sel_question_" + label + ".png", left, left + 11, 32, 52, 100 + (k - 1) * 12, 199,
                           sheetName});
    }
    const uint8_t gold[3] = {250, 210, 60}, goldBorder[3] = {170, 120, 20}, goldInk[3] = {110, 70, 10};
    drawNameTile(sheet, 0, 60, 40, 40, "coin", gold, goldBorder, goldInk);
    entries.push_back({"social/coin.png", 0, 40, 60, 100, 0, 0, sheetName});
    const uint8_t idol[3] = {200, 170, 250}, idolBorder[3] = {90, 50, 160}, idolInk[3] = {50, 20, 100};
    drawNameTile(sheet, 50, 60, 60, 60, "puppy idol", idol, idolBorder, idolInk);
    entries.push_back({"social/puppy_idol.png", 50, 110, 60, 120, 0, 0, sheetName});
    ok &= writePng(title + "images/" + sheetName, sheet);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_title TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (!title.empty() && title.back() != '/') title += "/";
    makeFolder(title + "images/textures");
    makeFolder(title + "metadata");
    bool ok = true;

    // Placeholder for missing images: a magenta and black checkerboard.
    Image checker(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (((x / 8) + (y / 8)) % 2) checker.set(x, y, 255, 0, 255); else checker.set(x, y, 0, 0, 0);
    ok &= writePng(title + "images/textures/checker.png", checker);

    // "shared": the loading picture, a grey hourglass on a light disc.
    Image shared(512, 512);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            double dx = x - 31.5, dy = y - 31.5;
            if (dx * dx + dy * dy < 31 * 31) shared.set(x, y, 240, 240, 200);
            if (std::fabs(dx) < std::fabs(dy) * 0.6 + 2 && std::fabs(dy) < 22) shared.set(x, y, 90, 90, 90);
        }
    }
    // The trick window's pictures share the sheet; its line pictures have their own.
    std::vector<TexEntry> sharedEntries = {{"shared/loading.png", 0, 64, 0, 64, 128, 88}};
    for (const TexEntry& e : trickWindowArt(shared, title, ok)) sharedEntries.push_back(e);
    // The pop-up boxes and the loading paw have a sheet of their own.
    Image popUps(512, 512);
    std::vector<TexEntry> popUpEntries;
    ok &= drawSharedPopUps(popUps, popUpEntries);
    for (TexEntry e : popUpEntries) {
        e.sheet = "shared_popups_sheet.png";
        sharedEntries.push_back(e);
    }
    // The need and points bubbles have a sheet of their own.
    Image bubbleSheet(512, 512);
    std::vector<TexEntry> bubbleEntries;
    drawNeedBubbles(bubbleSheet, bubbleEntries);
    for (TexEntry e : bubbleEntries) {
        e.sheet = "shared_bubbles_sheet.png";
        sharedEntries.push_back(e);
    }
    ok &= writePng(title + "images/shared_bubbles_sheet.png", bubbleSheet);
    ok &= writePng(title + "images/shared_popups_sheet.png", popUps);
    ok &= writePng(title + "images/shared_sheet.png", shared);
    ok &= writeFile(title + "metadata/shared.tex", texBlocks("shared_sheet.png", sharedEntries));
    ok &= writeFile(title + "metadata/shared.chr", chrRecord("paw", {{"shared", "paw", PAW_FRAMES}}));

    // "housepopups": the friendship paw meter, a bar with ten segments.
    Image housePopUps(512, 512);
    std::vector<TexEntry> houseEntries;
    drawPawMeter(housePopUps, houseEntries);
    drawCollectiblesCaseArt(title, houseEntries, ok);
    ok &= writePng(title + "images/housepopups_sheet.png", housePopUps);
    ok &= writeFile(title + "metadata/housepopups.tex", texBlocks("housepopups_sheet.png", houseEntries));

    // "digspot": the dig's pictures, the mound and ring models, the collectible models.
    drawDigspotArt(title, ok);

    // "social": the visit's pictures.
    std::vector<TexEntry> socialEntries;
    drawSocialSceneArt(title, socialEntries, ok);
    ok &= writeFile(title + "metadata/social.tex", texBlocks("social_scenes_sheet.png", socialEntries));

    // "gadrow": the studio logo character, 128x128 frames centred on the screen.
    // "on" (30 frames, 2.5 s at 12 frames a second) grows in four drawn steps and
    // holds; "off" (12 frames, 1 s) fades in four steps of three frames each.
    const int logo = 128;
    const int onFrames = 30;
    const int offFrames = 12;
    Image gadrow(512, 512);
    std::vector<TexEntry> logoEntries;
    for (int i = 0; i < 4; ++i) {
        drawLogoFrame(gadrow, i * logo, 0, logo, 0.55 + 0.15 * i, 1.0);
        drawLogoFrame(gadrow, i * logo, logo, logo, 1.0, 1.0 - 0.2 * i);
    }
    for (int k = 1; k <= onFrames; ++k) {
        int step = k <= 4 ? k - 1 : 3;
        char name[64];
        std::snprintf(name, sizeof(name), "gadrow/logo_on_%03d.png", k);
        logoEntries.push_back({name, step * logo, (step + 1) * logo, 0, logo, 96, 56});
    }
    for (int k = 1; k <= offFrames; ++k) {
        int step = (k - 1) / 3;
        char name[64];
        std::snprintf(name, sizeof(name), "gadrow/logo_off_%03d.png", k);
        logoEntries.push_back({name, step * logo, (step + 1) * logo, logo, 2 * logo, 96, 56});
    }
    ok &= writePng(title + "images/gadrow_sheet.png", gadrow);
    ok &= writeFile(title + "metadata/gadrow.tex", texBlock("gadrow_sheet.png", logoEntries));
    ok &= writeFile(title + "metadata/gadrow.chr",
                    chrRecord("logo", {{"gadrow", "on", onFrames}, {"gadrow", "off", offFrames}}));

    // "Splash": the title picture, 320x240: a sky-to-grass gradient, a sun and the
    // game's name in red block letters edged in white.
    Image splash(512, 512);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (y < 150) {
                splash.set(x, y, static_cast<uint8_t>(60 + y / 2), static_cast<uint8_t>(140 + y / 3), 235);
            } else {
                splash.set(x, y, 40, static_cast<uint8_t>(170 - (y - 150) / 2), 50);
            }
            double dx = x - 260, dy = y - 50;
            if (dx * dx + dy * dy < 28 * 28) splash.set(x, y, 255, 220, 40);
        }
    }
    // The name across the middle, its letters edged: each letter pixel grown by 2 in
    // white, then the letters in red over it.
    sheet_drawing::drawLabelIn(0, 78, 320, 120, "SNORVEL", 6, [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) splash.set(x + dx, y + dy, 255, 255, 255);
    });
    drawLabel(splash, 0, 78, 320, 120, "SNORVEL", 6, 200, 30, 60);
    ok &= writePng(title + "images/Splash_sheet.png", splash);
    ok &= writeFile(title + "metadata/Splash.tex",
                    texBlock("Splash_sheet.png", {{"Splash/Title.png", 0, 320, 0, 240, 0, 0}}));

    // "licensor": a still logo for the licensor state.
    Image licensor(512, 512);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            licensor.set(x, y, static_cast<uint8_t>(x), 40, static_cast<uint8_t>(200 - y));
    ok &= writePng(title + "images/licensor_sheet.png", licensor);
    ok &= writeFile(title + "metadata/licensor.tex",
                    texBlock("licensor_sheet.png", {{"licensor/logo.png", 0, 200, 0, 100, 60, 70}}));

    // Trick tracing dots, 10 x 10 discs: traced (black), start (green), end (red)
    // and the red debug sample dot.
    makeFolder(title + "images/task");
    struct Dot {
        const char* name;
        uint8_t r, g, b;
    };
    for (const Dot& dot : {Dot{"black", 20, 20, 20}, Dot{"dot_green", 40, 200, 60}, Dot{"dot_red", 220, 40, 40},
                           Dot{"red_dot", 255, 80, 80}}) {
        Image picture(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                double dx = x - 4.5, dy = y - 4.5;
                if (dx * dx + dy * dy <= 5.0 * 5.0) picture.set(x, y, dot.r, dot.g, dot.b);
            }
        ok &= writePng(title + "images/task/" + dot.name + ".png", picture);
    }
    ok &= writeTrickShapes(title);

    // The game windows: "menu", "keyboard", "anim2d", and their "housepopups"
    // pictures, appended to the directory written above.
    ok &= writeWindowArt(title);

    // The catalogue window: "store_menu", the icon scenes and the catalogue files.
    ok &= writeCatalogueContent(title);

    // The title's metadata, for the usage log's title-start record.
    ok &= writeFile(title + "metainfo.json",
                    "{\n  \"product_id\": 5125,\n  \"part_number\": \"SNV-0001\",\n"
                    "  \"package_version\": \"1.0.0\"\n}\n");

    if (!ok) {
        std::fprintf(stderr, "make_sample_title: could not write into %s\n", title.c_str());
        return 1;
    }
    return 0;
}
