#ifndef SAMPLETITLE_PUPPY_COATS_H
#define SAMPLETITLE_PUPPY_COATS_H

// The sample puppies' coats: one skin layout for every body, the colours and
// pattern of each breed, the skin picture drawn from them and the breed's portrait
// (the dog picker's tile).  Header only: the writers draw into pictures of their
// own kinds through a set-pixel callable, set(x, y, Rgb8).
//
// Skin layout, 256 x 256 (the size the game's shirt painter works on):
//   columns   0- 63  coat   (legs)
//   columns  64-127  head   (head, tail)
//   columns 128-191  dark   (nose, ears)
//   columns 192-255  muzzle
//   the shirt region, columns 17-236 and rows 72-159: the coat with the breed's
//   pattern, mapped onto every face of the torso and the neck (back, sides, chest
//   and belly), so that a shirt painted there covers the body.
// The other parts sample single texels above or below the region, in their column.

#include "PlaceholderImageWriter.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace puppy_coats {

struct Rgb8 {
    uint8_t r, g, b;
};

enum Pattern { PLAIN, SPOTS, SADDLE, BIB, BRINDLE, PATCH, CURLS };

struct Coat {
    const char* breed; // as the catalogue of the player's puppies names it
    Rgb8 coat;
    Rgb8 marking; // the pattern's colour
    Pattern pattern;
    Rgb8 head;
    Rgb8 dark;
    Rgb8 muzzle;
};

const int SKIN_SIZE = 256;
const int REGION_LEFT = 17;
const int REGION_TOP = 72;
const int REGION_RIGHT = 237; // one past the last column
const int REGION_BOTTOM = 160;

// Texture coordinates of the parts outside the region (v 0 is the top row).
const float COAT_U = 0.125f;
const float HEAD_U = 0.375f;
const float DARK_U = 0.625f;
const float MUZZLE_U = 0.875f;
const float ABOVE_V = 0.1f; // head, nose, ears, muzzle
const float BELOW_V = 0.9f; // legs, tail

const Coat JACK_RUSSELL = {"Jack Russell", {250, 250, 245}, {140, 80, 30},  PATCH,
                           {140, 80, 30},  {25, 20, 20},    {215, 170, 110}};
const Coat HUSKY = {"Husky", {150, 155, 170}, {245, 245, 250}, BIB, {150, 155, 170}, {60, 62, 72}, {245, 245, 250}};

const Coat COATS[] = {
    {"Collie", {200, 140, 60}, {250, 248, 240}, BIB, {200, 140, 60}, {90, 55, 20}, {250, 248, 240}},
    {"Beagle", {250, 245, 235}, {150, 90, 40}, SADDLE, {175, 110, 55}, {110, 65, 30}, {250, 245, 235}},
    {"Poodle", {245, 238, 240}, {215, 200, 210}, CURLS, {245, 238, 240}, {205, 180, 195}, {250, 245, 245}},
    {"Boxer", {195, 125, 65}, {110, 60, 30}, BRINDLE, {195, 125, 65}, {40, 30, 28}, {45, 35, 32}},
    HUSKY,
    {"Pug", {225, 195, 145}, {225, 195, 145}, PLAIN, {225, 195, 145}, {35, 30, 30}, {45, 38, 36}},
    {"Dalmatian", {252, 252, 250}, {25, 25, 28}, SPOTS, {252, 252, 250}, {25, 25, 28}, {240, 240, 238}},
    JACK_RUSSELL,
    // The title's visiting puppies ("husky") show the body model's own skin, the
    // Jack Russell's.
    {"husky", JACK_RUSSELL.coat, JACK_RUSSELL.marking, JACK_RUSSELL.pattern, JACK_RUSSELL.head, JACK_RUSSELL.dark,
     JACK_RUSSELL.muzzle},
};

// The coat of a breed (exact name); the Jack Russell's for an unknown one.
inline const Coat& coatOf(const std::string& breed)
{
    for (const Coat& coat : COATS) {
        if (breed == coat.breed) {
            return coat;
        }
    }
    return JACK_RUSSELL;
}

// Whether the pattern marks the point (x, y) of a w x h area.
inline bool marked(Pattern pattern, int x, int y, int w, int h)
{
    switch (pattern) {
    case SPOTS: {
        const int cell = 28, dx = (x + (y / cell % 2) * cell / 2) % cell - cell / 2, dy = y % cell - cell / 2;
        return dx * dx + dy * dy <= 36;
    }
    case SADDLE:
        return y < h / 2;
    case BIB:
        return y >= h / 2;
    case BRINDLE:
        return x % 22 < 6;
    case PATCH: {
        const int dx = x - w / 3, dy = y - h / 2;
        return dx * dx + dy * dy <= (h / 3) * (h / 3);
    }
    case CURLS:
        return (x / 3 + y / 3) % 3 == 0 && (x + y) % 2 == 0;
    case PLAIN:
        break;
    }
    return false;
}

template <class Set>
void drawSkin(Set&& set, const Coat& coat)
{
    const Rgb8 columns[4] = {coat.coat, coat.head, coat.dark, coat.muzzle};
    for (int y = 0; y < SKIN_SIZE; ++y) {
        for (int x = 0; x < SKIN_SIZE; ++x) {
            const bool inRegion = x >= REGION_LEFT && x < REGION_RIGHT && y >= REGION_TOP && y < REGION_BOTTOM;
            if (!inRegion) {
                set(x, y, columns[x / 64]);
            } else if (marked(coat.pattern, x - REGION_LEFT, y - REGION_TOP, REGION_RIGHT - REGION_LEFT,
                              REGION_BOTTOM - REGION_TOP)) {
                set(x, y, coat.marking);
            } else {
                set(x, y, coat.coat);
            }
        }
    }
}

// The coat's skin as a picture.
inline ContentWriters::PlaceholderImage skinPicture(const Coat& coat)
{
    ContentWriters::PlaceholderImage picture(SKIN_SIZE, SKIN_SIZE, ContentWriters::Rgba{0, 0, 0, 255});
    drawSkin([&](int x, int y, Rgb8 c) { picture.set(x, y, ContentWriters::Rgba{c.r, c.g, c.b, 255}); }, coat);
    return picture;
}

// A size x size portrait on a pale ground: the coat's pattern across the bottom,
// the head with its ears, muzzle, nose and eyes above it.
template <class Set>
void drawPortrait(Set&& set, int left, int top, int size, const Coat& coat)
{
    const double c = size / 2.0, headR = size * 0.28;
    const double headY = size * 0.42, muzzleY = size * 0.52;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb8 colour = {235, 240, 250};
            if (y >= size * 3 / 4) {
                colour = marked(coat.pattern, x * 4, (y - size * 3 / 4) * 4, size * 4, size) ? coat.marking : coat.coat;
            }
            const double dx = x + 0.5 - c, dy = y + 0.5 - headY;
            const bool ear = std::fabs(std::fabs(dx) - headR) < size * 0.1 && dy > -headR * 1.1 && dy < headR * 0.4;
            if (ear) {
                colour = coat.dark;
            }
            if (dx * dx + dy * dy <= headR * headR) {
                colour = coat.head;
                const double mx = dx / (headR * 0.55), my = (y + 0.5 - muzzleY) / (headR * 0.4);
                if (mx * mx + my * my <= 1) {
                    colour = coat.muzzle;
                }
                const bool eye =
                    std::fabs(std::fabs(dx) - headR * 0.45) < size * 0.04 && std::fabs(dy + headR * 0.3) < size * 0.04;
                const bool nose =
                    std::fabs(dx) < size * 0.06 && std::fabs(y + 0.5 - muzzleY + headR * 0.1) < size * 0.04;
                if (eye || nose) {
                    colour = coat.dark.r + coat.dark.g + coat.dark.b > 450 ? Rgb8{30, 30, 30} : coat.dark;
                }
            }
            set(left + x, top + y, colour);
        }
    }
}

} // namespace puppy_coats

#endif
