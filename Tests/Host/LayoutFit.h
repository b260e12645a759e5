// The fit check of the scripted runs.  Every run that takes screenshots writes a
// layout report beside each (snorvel --layout-report).  No widget, text or
// picture a report lists may lie partly outside the 320 x 240 screen, and no text
// may take more room than the box it is laid out in.  What a screen puts across
// an edge on purpose is named below; an item that lies within an excepted item
// (a pop-up's label) shares its exception.
#pragma once

#include "LayoutReport.h"

#include <CLayoutProbe.h>

#include <string>
#include <vector>

struct LayoutException {
    const char* kind;
    const char* name; // exact, or a prefix ending in '*'
    int boxWidth;     // a text's box; 0 for any
    int boxHeight;
    bool sidewaysToo; // false: only across the bottom or top edge
    const char* why;
};

const LayoutException LAYOUT_EXCEPTIONS[] = {
    {"image", "Tolvane.TiledBillboard", 0, 0, false, "the credits text rises from below the screen through its top"},
    {"image", "anim2d/anim2d_sparkles_*", 0, 0, true,
     "sparkles stand where their screens put them: the dress-up OK sparkle at (141, -20), the bath's closing "
     "sparkle at (-35, 80), the map's per spot"},
    {"image", "shared/badge_pop_up.png", 0, 0, false, "the badge pop-up slides in from above the screen"},
    {"text", "*", 75, 82, false, "the shops' coin count: an 82 high box centred 24 above the window's bottom"},
    {"text", "Frame time (ms) : *", 200, 34, false, "the rendering test moves the frame-rate meter up to 242"},
    {"text", "Calculating...", 200, 34, false, "the frame-rate meter before its first count"},
    {"text", "data/social_learning_*", 320, 30, true, "the developer's lesson caption, 320 wide at x 180"},
    {"text", "*", 100, 50, true, "the developer menu's third selector, 100 wide at x 300"},
};

inline bool layoutNameMatches(const std::string& pattern, const std::string& name)
{
    if (!pattern.empty() && pattern.back() == '*') {
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    }
    return name == pattern;
}

inline const LayoutException* layoutException(const tLayoutItem& item)
{
    for (const LayoutException& exception : LAYOUT_EXCEPTIONS) {
        if (item.kind == exception.kind && layoutNameMatches(exception.name, item.name) &&
            (exception.boxWidth == 0 ||
             (item.boxWidth == exception.boxWidth && item.boxHeight == exception.boxHeight))) {
            return &exception;
        }
    }
    return nullptr;
}

inline bool layoutWithin(const tLayoutItem& inner, const tLayoutItem& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
}

// What is wrong with one item of a report; empty when it fits.
inline std::string layoutFault(const tLayoutItem& item, const std::vector<tLayoutItem>& report)
{
    const std::string where = item.kind + " \"" + item.name + "\" at (" + std::to_string(item.left) + ", " +
                              std::to_string(item.bottom) + ")-(" + std::to_string(item.right) + ", " +
                              std::to_string(item.top) + ")";
    if (item.kind == "text" && (item.contentWidth > item.boxWidth || item.contentHeight > item.boxHeight)) {
        return where + ": its lines take " + std::to_string(item.contentWidth) + " x " +
               std::to_string(item.contentHeight) + " of a box of " + std::to_string(item.boxWidth) + " x " +
               std::to_string(item.boxHeight);
    }
    const bool onScreen = item.right > 0 && item.left < 320 && item.top > 0 && item.bottom < 240;
    const bool sideways = item.left < 0 || item.right > 320;
    const bool vertical = item.bottom < 0 || item.top > 240;
    if (!onScreen || (!sideways && !vertical)) {
        return std::string(); // wholly off the screen shows nothing to cut
    }
    const LayoutException* exception = layoutException(item);
    for (const tLayoutItem& other : report) {
        if (exception == nullptr && &other != &item && layoutWithin(item, other)) {
            exception = layoutException(other);
        }
    }
    if (exception == nullptr || (sideways && !exception->sidewaysToo)) {
        return where + ": partly off the 320 x 240 screen";
    }
    return std::string();
}

// Every fault of one report.  A report of a frame whose state has left since (the
// stack switched in that frame) has nothing to check.
inline std::vector<std::string> layoutFaults(const std::string& report)
{
    std::vector<std::string> faults;
    std::vector<tLayoutItem> items;
    if (!parseLayoutReport(report, items)) {
        if (report.rfind("# nothing drawn", 0) != 0) {
            faults.push_back("unreadable report");
        }
        return faults;
    }
    for (const tLayoutItem& item : items) {
        const std::string fault = layoutFault(item, items);
        if (!fault.empty()) {
            faults.push_back(fault);
        }
    }
    return faults;
}
