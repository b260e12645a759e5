// The layout report beside a screenshot (--layout-report): its file name, its lines
// read back, and the fit check's rules on hand-made reports.
#include "LayoutReport.h"
#include "HostOptions.h"
#include "LayoutFit.h"

#include <gtest/gtest.h>

namespace {

// Sets only the kind, the name and the four edges, given in the report's order: left, bottom,
// right, top.
tLayoutItem item(const std::string& kind, const std::string& name, int left, int bottom, int right, int top)
{
    tLayoutItem i;
    i.kind = kind;
    i.name = name;
    i.left = left;
    i.bottom = bottom;
    i.right = right;
    i.top = top;
    return i;
}

// Anchors the box at its bottom-left corner, so the right edge is left plus boxWidth and the top
// is bottom plus boxHeight; text("200", 153, -17, 75, 82, ...) spans x 153-228 and y -17 to 65.
tLayoutItem text(const std::string& words, int left, int bottom, int boxWidth, int boxHeight, int contentWidth,
                 int contentHeight)
{
    tLayoutItem i = item("text", words, left, bottom, left + boxWidth, bottom + boxHeight);
    i.boxWidth = boxWidth;
    i.boxHeight = boxHeight;
    i.contentWidth = contentWidth;
    i.contentHeight = contentHeight;
    return i;
}

// Formats the items as a drawn report and checks that text, so each row goes through the same
// read-back path as a screenshot's report.
int faultCount(const std::vector<tLayoutItem>& items)
{
    return static_cast<int>(layoutFaults(formatLayoutReport(true, items)).size());
}

} // namespace

TEST(LayoutReport, TheOptionTheFileNameAndTheLinesReadBack)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parseHostOptions({"--headless", "--layout-report"}, options, error)) << error;
    EXPECT_TRUE(options.layoutReport);
    EXPECT_FALSE(HostOptions().layoutReport);

    // A ".png" ending gives way to ".layout"; a name without one gets ".layout" added.
    EXPECT_EQ("out/map.layout", layoutReportPath("out/map.png"));
    EXPECT_EQ("out/frame.layout", layoutReportPath("out/frame"));

    std::vector<tLayoutItem> items = {item("widget", "store_menu/exit_up.png", 284, 208, 314, 236),
                                      text("TWO WORDS\nAND A LINE", -3, 4, 26, 20, 12, 16)};
    std::vector<tLayoutItem> read;
    ASSERT_TRUE(parseLayoutReport(formatLayoutReport(true, items), read));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("widget", read[0].kind);
    EXPECT_EQ("store_menu/exit_up.png", read[0].name);
    EXPECT_EQ(236, read[0].top);
    // The newline inside the words comes back as a space, since each item takes exactly one line.
    EXPECT_EQ("TWO WORDS AND A LINE", read[1].name) << "one line per item";
    EXPECT_EQ(-3, read[1].left);
    EXPECT_EQ(26, read[1].boxWidth);
    EXPECT_EQ(16, read[1].contentHeight);

    // A report formatted as not drawn does not parse, and read is left empty afterwards.
    EXPECT_FALSE(parseLayoutReport(formatLayoutReport(false, items), read)) << "nothing drawn";
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(parseLayoutReport("widget 1 2 x\n", read)) << "a damaged line";
}

TEST(LayoutFit, WhatFitsWhatIsCutAndWhatIsExcepted)
{
    struct Row {
        const char* what;
        std::vector<tLayoutItem> items;
        int faults;
    };
    // The pop-up spans y 200-251 and so crosses only the top edge, which its exception allows; the
    // label at (159, 208) in a 150 x 34 box ends at (309, 242), inside the pop-up, so it shares
    // that exception.
    const tLayoutItem popUp = item("image", "shared/badge_pop_up.png", 149, 200, 320, 251);
    const Row rows[] = {
        {"on the screen, edges included", {item("widget", "a.png", 0, 0, 320, 240)}, 0},
        {"past the right edge", {item("widget", "a.png", 282, 0, 346, 36)}, 1},
        {"below the bottom", {item("image", "menu/dialog_pop_up.png", 0, -15, 190, 105)}, 1},
        {"wholly off the screen", {item("widget", "store_menu/ok_off.png", 377, 42, 411, 72)}, 0},
        {"lines wider than the box", {text("CALCULATING", 10, 10, 40, 20, 55, 16)}, 1},
        {"lines taller than the box", {text("A B C", 10, 10, 40, 20, 30, 48)}, 1},
        {"the credits rising", {item("image", "Tolvane.TiledBillboard", 138, -1800, 319, 1784)}, 0},
        {"the credits cut at the side", {item("image", "Tolvane.TiledBillboard", 100, -1800, 357, 1784)}, 1},
        {"the sliding pop-up and its label", {popUp, text("NEW BEST FRIEND", 159, 208, 150, 34, 124, 16)}, 0},
        {"a label outside the pop-up", {popUp, text("NEW BEST FRIEND", 20, 230, 150, 34, 124, 16)}, 1},
        {"the shops' coin count by its box", {text("200", 153, -17, 75, 82, 45, 28)}, 0},
        {"another text of that name", {text("200", 153, -17, 70, 82, 45, 28)}, 1},
        {"sparkles by their frames' names", {item("image", "anim2d/anim2d_sparkles_017.png", -35, 80, 13, 128)}, 0},
    };
    for (const Row& row : rows) {
        // The row's description names which case failed, e.g. the coin count in a 70 wide box
        // matches neither "*" text exception.
        EXPECT_EQ(row.faults, faultCount(row.items)) << row.what;
    }
}
