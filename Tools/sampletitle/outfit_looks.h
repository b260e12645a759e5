#ifndef SAMPLETITLE_OUTFIT_LOOKS_H
#define SAMPLETITLE_OUTFIT_LOOKS_H

// What the puppy wears, described once for the worn model and the catalogue tile that
// offers it: the hats and glasses as coloured boxes in the item's own frame, the
// shirts as a base colour with a pattern.  make_puppy_looks writes the models from
// these boxes and make_closet_content the shirts' textures; the catalogues draw their
// tiles from the same description, so a tile shows what it puts on.
//
// Frames: a hat's is z up and x forward (its brim rests on the head at z = -4.5); the
// glasses' is z up with the lenses across x, set back toward +y from the node.

#include "box_models.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace outfit_looks {

// The items' palette ("images/textures/outfit_palette.png"), cell by cell.
enum Colour { RED, BROWN, BLUE, GOLD, WHITE, GREEN, PURPLE, BLACK, ORANGE, PINK, SKY, GREY, DARK_RED, YELLOW, CREAM,
              NAVY, COLOUR_COUNT };

const char* const PALETTE = "C:\\art\\items\\outfit_palette.png";

inline std::vector<ContentWriters::Rgba> palette()
{
    return {{210, 40, 40, 255},   {140, 90, 40, 255},   {40, 90, 210, 255},   {235, 190, 40, 255},
            {245, 245, 245, 255}, {40, 160, 60, 255},   {150, 70, 190, 255},  {30, 30, 35, 255},
            {250, 140, 30, 255},  {245, 130, 185, 255}, {140, 205, 245, 255}, {150, 150, 160, 255},
            {140, 25, 35, 255},   {250, 230, 60, 255},  {235, 215, 170, 255}, {30, 40, 110, 255}};
}

using box_models::Box;

// How a tile looks at the item: a hat from its front (across its y) or from its side
// (across its x, the peak of a cap to the right); glasses from the front (across x).
enum class View { HAT_FRONT, HAT_SIDE, GLASSES };

struct ItemLook {
    std::vector<Box> boxes;
    View view;
};

// A hat by its model's file name under "varrow/hats/" (without ".VR2").  Unknown
// names get a plain grey hat.
inline ItemLook hatLook(const std::string& name)
{
    if (name == "baseball cap") { // a red cap with a blue peak
        return {{{-4.5f, 4.5f, -4.5f, 4.5f, -4.5f, -1, RED}, {-3.5f, 3.5f, -3.5f, 3.5f, -1, 1, RED},
                 {-0.5f, 0.5f, -0.5f, 0.5f, 1, 1.6f, BLUE}, {4.5f, 9.5f, -3.5f, 3.5f, -4.5f, -3.4f, BLUE}},
                View::HAT_SIDE};
    }
    if (name == "cowboy hat") { // brown, a wide brim and a banded crown
        return {{{-8, 8, -8, 8, -4.5f, -3.3f, BROWN}, {-4, 4, -3.5f, 3.5f, -3.3f, 2.5f, BROWN},
                 {-4.1f, 4.1f, -3.6f, 3.6f, -3.3f, -2.2f, BLACK}},
                View::HAT_FRONT};
    }
    if (name == "beanie") { // a green woolly dome with a bobble
        return {{{-4.5f, 4.5f, -4.5f, 4.5f, -4.5f, -1, GREEN}, {-3.5f, 3.5f, -3.5f, 3.5f, -1, 1.5f, GREEN},
                 {-1.2f, 1.2f, -1.2f, 1.2f, 1.5f, 3.5f, GREEN}},
                View::HAT_FRONT};
    }
    if (name == "crown") { // gold, four points and a red jewel in front
        std::vector<Box> boxes = {{-4, 4, -4, 4, -4.5f, -2, GOLD}, {4, 4.4f, -1, 1, -4, -2.6f, RED}};
        for (float y : {-4.0f, -1.0f, 2.0f}) {
            boxes.push_back({2.5f, 4, y, y + 2, -2, 0.5f, GOLD});
            boxes.push_back({-4, -2.5f, y, y + 2, -2, 0.5f, GOLD});
        }
        return {boxes, View::HAT_FRONT};
    }
    if (name == "top hat" || name == "bowler hat") { // black, a tall (or round) crown with a red band
        const float top = name == "top hat" ? 6.0f : 1.5f;
        return {{{-6, 6, -6, 6, -4.5f, -3.8f, BLACK}, {-3.5f, 3.5f, -3.5f, 3.5f, -3.8f, top, BLACK},
                 {-3.6f, 3.6f, -3.6f, 3.6f, -3.8f, -2.6f, RED}},
                View::HAT_FRONT};
    }
    if (name == "sun hat") { // the catalogue's party hat: an orange and purple cone with a bobble
        return {{{-4, 4, -4, 4, -4.5f, -2.5f, ORANGE}, {-3, 3, -3, 3, -2.5f, -0.5f, PURPLE},
                 {-2, 2, -2, 2, -0.5f, 1.5f, ORANGE}, {-1, 1, -1, 1, 1.5f, 3.5f, PURPLE},
                 {-0.8f, 0.8f, -0.8f, 0.8f, 3.5f, 5, WHITE}},
                View::HAT_FRONT};
    }
    if (name == "flower hat") { // the catalogue's bow: a white band with a big pink bow
        return {{{-4.5f, 4.5f, -4.5f, 4.5f, -4.5f, -3.5f, WHITE}, {-1, 1, -5.5f, -0.8f, -3.5f, 0.5f, PINK},
                 {-1, 1, 0.8f, 5.5f, -3.5f, 0.5f, PINK}, {-1.3f, 1.3f, -1, 1, -3.5f, -0.5f, DARK_RED}},
                View::HAT_FRONT};
    }
    if (name == "sailor hat" || name == "nurses cap" || name == "chefs hat") { // white, with a band
        const float top = name == "chefs hat" ? 5.0f : 0.0f;
        const int band = name == "sailor hat" ? NAVY : RED;
        return {{{-4.5f, 4.5f, -4.5f, 4.5f, -4.5f, top, WHITE}, {-4.6f, 4.6f, -4.6f, 4.6f, -4.5f, -3.3f, band}},
                View::HAT_FRONT};
    }
    if (name == "tiara") { // a thin gold band with one point
        return {{{-4, 4, -4, 4, -4.5f, -3.5f, GOLD}, {3, 4, -1, 1, -3.5f, -1, GOLD}}, View::HAT_FRONT};
    }
    if (name == "bunny_ears" || name == "insect antenna") { // a band and two tall ears (or feelers)
        const bool bunny = name == "bunny_ears";
        const int colour = bunny ? WHITE : BLACK;
        return {{{-4.5f, 4.5f, -4.5f, 4.5f, -4.5f, -3.5f, colour},
                 {-0.8f, 0.8f, -3.5f, -2, -3.5f, bunny ? 6.0f : 3.0f, colour},
                 {-0.8f, 0.8f, 2, 3.5f, -3.5f, bunny ? 6.0f : 3.0f, colour}},
                View::HAT_FRONT};
    }
    if (name == "pirate scarf" || name == "beret" || name == "toupee" || name == "wig") { // soft and flat
        const int colour = name == "pirate scarf" ? RED : name == "beret" ? PURPLE : name == "wig" ? YELLOW : BROWN;
        return {{{-5, 5, -5, 5, -4.5f, -2, colour}}, View::HAT_FRONT};
    }
    // fedora, cub reporter hat and the rest: a grey brimmed hat
    return {{{-6, 6, -6, 6, -4.5f, -3.8f, GREY}, {-3.5f, 3.5f, -3.5f, 3.5f, -3.8f, 1.5f, GREY},
             {-3.6f, 3.6f, -3.6f, 3.6f, -3.8f, -2.8f, BLACK}},
            View::HAT_FRONT};
}

// A pair of glasses by its model's file name under "varrow/glasses/": lenses across x
// either side of a bridge, set back toward +y.
inline ItemLook glassesLook(const std::string& name)
{
    std::vector<Box> boxes;
    auto pair = [&](float x0, float x1, float z0, float z1, int colour) {
        boxes.push_back({x0, x1, 1.5f, 3.5f, z0, z1, colour});
        boxes.push_back({-x1, -x0, 1.5f, 3.5f, z0, z1, colour});
    };
    if (name == "star_glasses") { // huge black stars
        pair(1, 5.5f, -0.8f, 0.8f, BLACK);
        pair(2.5f, 4, -2.2f, 2.2f, BLACK);
        boxes.push_back({-1, 1, 2.25f, 2.75f, 0, 0.6f, BLACK});
    } else if (name == "sun_glasses") { // wide, yellow over orange
        pair(1, 4.8f, 0, 1.3f, YELLOW);
        pair(1, 4.8f, -1.3f, 0, ORANGE);
        boxes.push_back({-1, 1, 2.25f, 2.75f, 0.4f, 1, ORANGE});
    } else if (name == "heart_glasses") { // pink hearts on a red bridge
        pair(1, 2.8f, -0.2f, 1.6f, PINK);
        pair(2.6f, 4.4f, -0.2f, 1.6f, PINK);
        pair(1.6f, 3.8f, -1.4f, -0.2f, PINK);
        pair(2.3f, 3.1f, -2, -1.4f, PINK);
        boxes.push_back({-1, 1, 2.25f, 2.75f, 0.4f, 1, RED});
    } else if (name == "goggles") { // square sky-blue lenses in white rims on a white strap
        pair(1, 5, -2, 2, WHITE);
        boxes.push_back({1.5f, 4.5f, 1.4f, 3.4f, -1.5f, 1.5f, SKY});
        boxes.push_back({-4.5f, -1.5f, 1.4f, 3.4f, -1.5f, 1.5f, SKY});
        boxes.push_back({-7, 7, 3.5f, 4, -0.8f, 0.8f, WHITE});
    } else { // round_glasses and the rest: small, round and blue
        pair(1, 4, -1, 1, BLUE);
        pair(1.5f, 3.5f, -1.5f, 1.5f, BLUE);
        boxes.push_back({-1, 1, 2.25f, 2.75f, 0, 0.5f, BLUE});
    }
    return {boxes, View::GLASSES};
}

// The model of an item: its boxes on one root bone, coloured from the outfit palette.
inline varrow_writer::skinned_model itemModel(const std::string& name, const ItemLook& look)
{
    return box_models::boxModel(name, look.boxes, PALETTE);
}

// Draws the item seen as its view says, as large as fits the box (x0, y0)-(x1, y1) and
// centred in it, each box a flat rectangle edged in a darker shade, the nearer boxes
// over the farther.  plot(x, y, colour) sets one pixel.
template <class Plot>
void drawItem(const ItemLook& look, int x0, int y0, int x1, int y1, Plot plot)
{
    struct Flat {
        float left, right, bottom, top, depth;
        int colour;
    };
    std::vector<Flat> flats;
    for (const Box& b : look.boxes) {
        if (look.view == View::HAT_FRONT) {
            flats.push_back({b.y0, b.y1, b.z0, b.z1, b.x1, b.colour}); // seen from +x
        } else {
            flats.push_back({b.x0, b.x1, b.z0, b.z1, -b.y0, b.colour}); // seen from -y
        }
    }
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const Flat& f : flats) {
        left = std::min(left, f.left);
        right = std::max(right, f.right);
        bottom = std::min(bottom, f.bottom);
        top = std::max(top, f.top);
    }
    if (flats.empty()) {
        return;
    }
    const float scale = std::min((x1 - x0) / (right - left), (y1 - y0) / (top - bottom));
    const float originX = x0 + ((x1 - x0) - (right - left) * scale) / 2;
    const float originY = y0 + ((y1 - y0) - (top - bottom) * scale) / 2;
    std::stable_sort(flats.begin(), flats.end(), [](const Flat& a, const Flat& b) { return a.depth < b.depth; });
    const std::vector<ContentWriters::Rgba> colours = palette();
    for (const Flat& f : flats) {
        const int px0 = static_cast<int>(originX + (f.left - left) * scale + 0.5f);
        const int px1 = static_cast<int>(originX + (f.right - left) * scale + 0.5f);
        const int py0 = static_cast<int>(originY + (top - f.top) * scale + 0.5f);
        const int py1 = static_cast<int>(originY + (top - f.bottom) * scale + 0.5f);
        const ContentWriters::Rgba c = colours[f.colour];
        const ContentWriters::Rgba edge{static_cast<uint8_t>(c.r * 3 / 5), static_cast<uint8_t>(c.g * 3 / 5),
                                        static_cast<uint8_t>(c.b * 3 / 5), 255};
        for (int y = py0; y < std::max(py1, py0 + 1); ++y) {
            for (int x = px0; x < std::max(px1, px0 + 1); ++x) {
                const bool rim = x == px0 || y == py0 || x == std::max(px1, px0 + 1) - 1 ||
                                 y == std::max(py1, py0 + 1) - 1;
                plot(x, y, rim ? edge : c);
            }
        }
    }
}

// A shirt: the base colour with a pattern (0 stripes, 1 dots, 2 a band).
struct ShirtLook {
    const char* name; // "shirts/shirt_<name>.png"
    ContentWriters::Rgba base;
    ContentWriters::Rgba pattern;
    int kind;
};

const ShirtLook SHIRTS[] = {
    {"stripes", {240, 240, 240, 255}, {210, 40, 40, 255}, 0},  {"dots", {60, 120, 220, 255}, {250, 250, 250, 255}, 1},
    {"stars", {30, 40, 120, 255}, {250, 220, 60, 255}, 1},     {"sailor", {245, 245, 250, 255}, {30, 50, 140, 255}, 0},
    {"hearts", {250, 190, 210, 255}, {220, 40, 90, 255}, 1},   {"flowers", {150, 220, 130, 255}, {250, 120, 200, 255}, 1},
    {"super", {40, 80, 220, 255}, {230, 40, 40, 255}, 2},      {"rainbow", {250, 160, 40, 255}, {120, 60, 200, 255}, 0},
};

// The shirt's cloth at (x, y) of a piece `height` high: its base or its pattern,
// repeated every `step` pixels.
inline ContentWriters::Rgba shirtCloth(const ShirtLook& shirt, int x, int y, int height, int step)
{
    switch (shirt.kind) {
    case 0: // stripes
        return y % step < std::max(1, step * 5 / 14) ? shirt.pattern : shirt.base;
    case 1: { // dots, every other row of them shifted by half a step
        const int row = y / step, dx = (x + (row % 2) * step / 2) % step, dy = y % step;
        return dx < step / 3 && dy < step / 3 ? shirt.pattern : shirt.base;
    }
    default: // a band across the middle
        return y >= height / 2 - height / 7 && y < height / 2 + height / 7 ? shirt.pattern : shirt.base;
    }
}

// A shirt's picture in the box (x0, y0)-(x1, y1): a T shape in its cloth, edged dark.
template <class Plot>
void drawShirt(const ShirtLook& shirt, int x0, int y0, int x1, int y1, Plot plot)
{
    const int w = x1 - x0, h = y1 - y0;
    auto inside = [&](int x, int y) {
        const bool body = x >= w / 4 && x < w - w / 4 && y >= h / 8;
        const bool sleeves = y >= h / 8 && y < h / 2 && (x >= 0 && x < w);
        const bool collar = y < h / 8 + 2 && x >= w / 2 - w / 10 && x < w / 2 + w / 10;
        return (body || sleeves) && !collar;
    };
    const ContentWriters::Rgba edge{40, 35, 50, 255};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y)) {
                continue;
            }
            const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || y == h - 1;
            plot(x0 + x, y0 + y, rim ? edge : shirtCloth(shirt, x, y - h / 8, h - h / 8, 6));
        }
    }
}

} // namespace outfit_looks

#endif
