// Writes the dog show's counting round content: the "math_game" sheet (equation
// box, the three answer bubbles and their highlights, the object tiles
// "item_ball_" / "item_toy_" / "item_stick_" / "item_can_" / "item_bag_" 01-10 and
// the numerals "num_01"-"num_20") and the loading picture "shared/round_3.png".
//
// Usage: make_counting_content TITLE_FOLDER
//
// The bubbles lie where the round's touch rectangles are (screen pixels from the
// top-left): x 19-95 y 39-109, x 123-200 y 15-78, x 229-302 y 31-102.

#include "PlaceholderImageWriter.h"
#include "box_models.h"
#include "sheet_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;

// Width and height count both end pixels, so x 19-95 gives a width of 95 - 19 + 1 = 77.
struct Bubble {
    int left, top, width, height; // screen pixels from the top-left, ends included
};

const Bubble BUBBLES[3] = {{19, 39, 77, 71}, {123, 15, 78, 64}, {229, 31, 74, 72}};

const int TILE_W = 56;
const int TILE_H = 44;

const char* const KINDS[5] = {"ball", "toy", "stick", "can", "bag"};
const char* const KIND_LABELS[5] = {"BALL", "TOY", "STICK", "CAN", "BAG"};
const char* const KIND_PLURALS[5] = {"BALLS", "TOYS", "STICKS", "CANS", "BAGS"};
const Rgba KIND_COLOURS[5] = {{230, 60, 50, 255}, {60, 150, 230, 255}, {150, 100, 50, 255}, {120, 130, 140, 255},
                              {200, 160, 60, 255}};

bool insideEllipse(int x, int y, int width, int height, int inset)
{
    // Radii shrink by the inset, and each pixel is tested at its centre (+0.5). An inset that uses
    // up a radius makes every test false.
    const double rx = width / 2.0 - inset, ry = height / 2.0 - inset;
    const double dx = (x + 0.5 - width / 2.0) / rx, dy = (y + 0.5 - height / 2.0) / ry;
    return rx > 0 && ry > 0 && dx * dx + dy * dy <= 1.0;
}

// A round bubble: a dark rim around a pale fill.
void drawBubble(PlaceholderImage& sheet, int left, int top, int width, int height)
{
    // Pixels within 3 of the edge get the rim colour and the rest get the fill; pixels outside the
    // ellipse stay transparent.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (insideEllipse(x, y, width, height, 3)) {
                sheet.set(left + x, top + y, Rgba{225, 240, 255, 235});
            } else if (insideEllipse(x, y, width, height, 0)) {
                sheet.set(left + x, top + y, Rgba{40, 90, 170, 255});
            }
        }
    }
}

// The highlight: a bright ring around the bubble, open in the middle.
void drawHighlight(PlaceholderImage& sheet, int left, int top, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only a band 5 pixels wide inside the outline is painted, leaving the middle
            // transparent so the bubble shows through.
            if (insideEllipse(x, y, width, height, 0) && !insideEllipse(x, y, width, height, 5)) {
                sheet.set(left + x, top + y, Rgba{255, 220, 0, 255});
            }
        }
    }
}

// `count` objects of a kind in rows of five, and the label ("3 BALLS").
void drawObjects(PlaceholderImage& sheet, int left, int top, int kind, int count)
{
    const Rgba colour = KIND_COLOURS[kind];
    for (int i = 0; i < count; ++i) {
        // Objects sit on a 10 x 11 pitch. With at most ten per tile there are two rows, ending by
        // top + 23, above the label at top + 26 to top + 40 inside the 44-pixel tile.
        const int x = left + 4 + (i % 5) * 10;
        const int y = top + 3 + (i / 5) * 11;
        switch (kind) {
        case 0: // ball: a disc
            for (int dy = 0; dy < 8; ++dy) {
                for (int dx = 0; dx < 8; ++dx) {
                    // Coordinates are doubled so the disc is centred at 3.5, 3.5 with radius 4 on
                    // whole numbers.
                    if ((dx * 2 - 7) * (dx * 2 - 7) + (dy * 2 - 7) * (dy * 2 - 7) <= 64) {
                        sheet.set(x + dx, y + dy, colour);
                    }
                }
            }
            break;
        case 2: // stick: a thin bar
            sheet.fillBox(x + 3, y, 2, 9, colour);
            break;
        default:
            sheet.fillBox(x, y, 8, 9, colour);
            sheet.fillBox(x + 2, y + 2, 4, 2, Rgba{255, 255, 255, 255});
            break;
        }
    }
    // The singular label is used only for a count of 1, e.g. "1 BALL" but "2 BALLS".
    const std::string label = std::to_string(count) + " " + (count == 1 ? KIND_LABELS[kind] : KIND_PLURALS[kind]);
    sheet.drawLabel(label, left, top + 26, TILE_W, 14, 1, Rgba{20, 20, 60, 255});
}

void drawNumeral(PlaceholderImage& sheet, int left, int top, int number)
{
    sheet.fillBox(left + 8, top + 4, TILE_W - 16, TILE_H - 8, Rgba{255, 250, 200, 255});
    sheet.drawLabel(std::to_string(number), left, top, TILE_W, TILE_H, 3, Rgba{30, 30, 120, 255});
}

std::string pad(int n)
{
    char text[8];
    // Numbers are padded to two digits, so 1 becomes "01". This keeps names like "num_01" through
    // "num_20" matching the sheet entries.
    std::snprintf(text, sizeof(text), "%02d", n);
    return text;
}

bool writeMathGameSheet(const std::string& title)
{
    PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    std::vector<sheet_writer::Entry> entries;
    for (int i = 0; i < 3; ++i) {
        const Bubble& b = BUBBLES[i];
        // This is the gap between the bubble's bottom edge and the bottom of a 240-pixel screen,
        // e.g. 240 - (39 + 71) = 130 for the first bubble.
        const int offsetY = 240 - (b.top + b.height);
        // Bubbles sit side by side in 80-pixel columns on the top row, with their highlights in
        // the three columns starting at x 240.
        drawBubble(sheet, i * 80, 0, b.width, b.height);
        entries.push_back({"math_game/choice_bubbles_" + std::to_string(i) + ".png", i * 80, i * 80 + b.width, 0,
                           b.height, b.left, offsetY});
        drawHighlight(sheet, 240 + i * 80, 0, b.width, b.height);
        entries.push_back({"math_game/choice_bubbles_HL_" + std::to_string(i) + ".png", 240 + i * 80,
                           240 + i * 80 + b.width, 0, b.height, b.left, offsetY});
    }

    // The equation box: 160 x 44 at its node.
    sheet.fillBox(0, 80, 160, 44, Rgba{40, 60, 110, 255});
    sheet.fillBox(3, 83, 154, 38, Rgba{250, 250, 235, 255});
    // The box's entry spans y 80 to 124 and carries no screen offset.
    entries.push_back({"math_game/equation_box.png", 0, 160, 80, 124, 0, 0});

    int tile = 0;
    // The shared tile counter runs on from the object tiles into the numerals, nine tiles per row
    // starting at y 128. For example, num_01 is tile 50, so left = 5 * 56 = 280 and top = 128 + 5
    // * 44 = 348.
    const auto nextTile = [&](int& left, int& top) {
        left = (tile % 9) * TILE_W;
        top = 128 + (tile / 9) * TILE_H;
        ++tile;
    };
    for (int kind = 0; kind < 5; ++kind) {
        for (int count = 1; count <= 10; ++count) {
            int left = 0, top = 0;
            nextTile(left, top);
            drawObjects(sheet, left, top, kind, count);
            entries.push_back({std::string("math_game/item_") + KINDS[kind] + "_" + pad(count) + ".png", left,
                               left + TILE_W, top, top + TILE_H, 0, 0});
        }
    }
    for (int number = 1; number <= 20; ++number) {
        int left = 0, top = 0;
        nextTile(left, top);
        drawNumeral(sheet, left, top, number);
        entries.push_back(
            {"math_game/num_" + pad(number) + ".png", left, left + TILE_W, top, top + TILE_H, 0, 0});
    }
    // Because && short-circuits, the .tex file is written only if the sheet image was written.
    return sheet.writePng(title + "images/math_game_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/math_game.tex",
                                   sheet_writer::texBlock("math_game_sheet.png", entries));
}

bool writeLoadingPicture(const std::string& title)
{
    // main creates only "images" and "metadata", so this subfolder is made here.
    box_models::makeFolders(title + "images/shared");
    PlaceholderImage round(320, 240, Rgba{0, 0, 0, 0});
    round.fillBox(80, 90, 160, 60, Rgba{250, 220, 80, 255});
    round.drawLabel("ROUND 3", 80, 100, 160, 40, 2, Rgba{60, 20, 20, 255});
    return round.writePng(title + "images/shared/round_3.png");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_counting_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    // The sheet writers expect these folders to exist.
    box_models::makeFolders(title + "images");
    box_models::makeFolders(title + "metadata");
    bool ok = writeMathGameSheet(title);
    // The call comes before && ok, so the loading picture is still written when the sheet failed.
    ok = writeLoadingPicture(title) && ok;
    return ok ? 0 : 1;
}
