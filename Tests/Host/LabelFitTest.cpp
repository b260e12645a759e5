// The sample title's label check: a label is laid out whole in its box or refused
// with an error that names it and the box, whatever picture it is drawn on.
#include "sheet_drawing.h"

#include <LabelFit.h>
#include <PlaceholderImageWriter.h>

#include <gtest/gtest.h>

#include <errno.h>

#include <string>
#include <vector>

using ContentWriters::fitLabel;
using ContentWriters::LabelRefused;

namespace {

bool anyLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

struct FitCase {
    const char* label;
    int width, height, scale;
    std::vector<std::string> lines; // empty: refused
    const char* why;                // a part of the refusal
};

const FitCase FIT_CASES[] = {
    {"SAD", 46, 14, 1, {"SAD"}, ""},
    {"SURPRISED", 46, 14, 1, {}, "\"SURPRISED\" is 53 pixels wide"},
    {"SURPRISED", 53, 7, 1, {"SURPRISED"}, ""},                // exactly its ink
    {"SURPRISED", 52, 7, 1, {}, "is 53 pixels wide"},          // one pixel short
    {"DOG PARK", 60, 16, 1, {"DOG PARK"}, ""},                 // one line at 47
    {"DOG PARK", 30, 16, 1, {"DOG", "PARK"}, ""},              // broken at the space
    {"DOG PARK", 30, 15, 1, {}, "2 lines are 16 pixels high"}, // broken, then too high
    {"MICRO MODS", 96, 34, 2, {"MICRO", "MODS"}, ""},
    {"MICROMODS", 96, 34, 2, {}, "\"MICROMODS\" is 106 pixels wide"},
    {"OK", 10, 7, 0, {}, "no type that small"},
    {"WHAT?", 100, 20, 1, {}, "the type has no '?'"},
};

// Pixels of the box x0 <= x < x1, y0 <= y < y1 of an RGBA picture `width` wide that
// are not clear.
int inked(const std::vector<uint8_t>& rgba, int width, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0 ? 1 : 0;
        }
    }
    return n;
}

} // namespace

TEST(LabelFit, AWholeLabelFitsItsBoxOrIsRefusedByName)
{
    for (const FitCase& c : FIT_CASES) {
        SCOPED_TRACE(std::string(c.label) + " in " + std::to_string(c.width) + " x " + std::to_string(c.height));
        if (!c.lines.empty()) {
            EXPECT_EQ(c.lines, fitLabel(c.label, 3, 4, c.width, c.height, c.scale, anyLetter));
            continue;
        }
        try {
            fitLabel(c.label, 3, 4, c.width, c.height, c.scale, anyLetter);
            ADD_FAILURE() << "not refused";
        } catch (const LabelRefused& refused) {
            const std::string text = refused.what();
            EXPECT_EQ(0u, text.find(std::string(program_invocation_short_name) + ": ")) << text;
            EXPECT_NE(std::string::npos, text.find(std::string("\"") + c.label + "\"")) << text;
            EXPECT_NE(std::string::npos,
                      text.find(std::to_string(c.width) + " x " + std::to_string(c.height) + " box at (3, 4)"))
                << text;
            EXPECT_NE(std::string::npos, text.find(c.why)) << text;
        }
    }
}

// Both kinds of picture the generator draws labels on go through the same check: a
// fitting label is drawn inside its box, a refused one draws nothing.
TEST(LabelFit, PicturesDrawWhatFitsAndRefuseWhatDoesNot)
{
    ContentWriters::PlaceholderImage image(100, 40, ContentWriters::Rgba{0, 0, 0, 0});
    const ContentWriters::Rgba ink{0, 0, 0, 255};
    EXPECT_THROW(image.drawLabel("SURPRISED", 2, 18, 46, 14, 1, ink), LabelRefused);
    EXPECT_EQ(0, inked(image.rgba(), 100, 0, 0, 100, 40));
    image.drawLabel("SAD", 2, 18, 46, 14, 1, ink);
    EXPECT_GT(inked(image.rgba(), 100, 2, 18, 48, 32), 20) << "the word in its box";
    EXPECT_EQ(inked(image.rgba(), 100, 0, 0, 100, 40), inked(image.rgba(), 100, 2, 18, 48, 32)) << "nothing outside";

    sheet_drawing::Sheet sheet;
    int plotted = 0;
    EXPECT_THROW(sheet_drawing::drawLabelIn(0, 0, 46, 14, "SURPRISED", 1, [&](int, int) { ++plotted; }), LabelRefused);
    EXPECT_EQ(0, plotted);
    const sheet_drawing::Colour white = {250, 250, 245};
    sheet_drawing::drawCentred(sheet, 0, 0, 46, 14, "SAD", 1, white);
    const int size = sheet_drawing::Sheet::SIZE;
    EXPECT_GT(inked(sheet.rgba, size, 0, 0, 46, 14), 20);
    EXPECT_EQ(inked(sheet.rgba, size, 0, 0, size, size), inked(sheet.rgba, size, 0, 0, 46, 14));
}
