/*
 * Turns the game's layout items into a text report written beside a screenshot, and reads such a
 * report back. writeLayoutReport gets the items and a drawn flag from CLayoutProbe::Report and
 * writes them. formatLayoutReport renders each item as one space-separated line, and
 * parseLayoutReport reads that exact format, so the two must change together.
 */
#include "LayoutReport.h"

#include <fstream>
#include <sstream>

std::string layoutReportPath(const std::string& screenshotPath)
{
    const std::string png = ".png";
    // The name must be longer than the suffix and the match is case-sensitive: "shot.png" gives
    // "shot.layout", while ".png" gives ".png.layout" and "shot.PNG" gives "shot.PNG.layout".
    const bool isPng = screenshotPath.size() > png.size() &&
                       screenshotPath.compare(screenshotPath.size() - png.size(), png.size(), png) == 0;
    return (isPng ? screenshotPath.substr(0, screenshotPath.size() - png.size()) : screenshotPath) + ".layout";
}

std::string formatLayoutReport(bool drawn, const std::vector<tLayoutItem>& items)
{
    if (!drawn) {
        return "# nothing drawn\n";
    }
    std::ostringstream out;
    for (const tLayoutItem& item : items) {
        std::string name = item.name;
        // Line breaks or tabs in a name would split the record or shift its fields on reading, so
        // they become spaces; the name comes last because it may hold spaces.
        for (char& c : name) {
            if (c == '\n' || c == '\r' || c == '\t') {
                c = ' ';
            }
        }
        out << item.kind << ' ' << item.left << ' ' << item.bottom << ' ' << item.right << ' ' << item.top << ' '
            << item.boxWidth << ' ' << item.boxHeight << ' ' << item.contentWidth << ' ' << item.contentHeight << ' '
            << name << '\n';
    }
    return out.str();
}

bool parseLayoutReport(const std::string& text, std::vector<tLayoutItem>& items)
{
    items.clear();
    std::istringstream in(text);
    std::string line;
    // Any line starting with '#' makes the result false, even if item lines were read as well.
    bool drawn = true;
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        if (line[0] == '#') {
            drawn = false;
            continue;
        }
        std::istringstream fields(line);
        tLayoutItem item;
        if (!(fields >> item.kind >> item.left >> item.bottom >> item.right >> item.top >> item.boxWidth >>
              item.boxHeight >> item.contentWidth >> item.contentHeight)) {
            return false;
        }
        // Only the single separator is dropped, so getline keeps the name with its inner spaces;
        // an empty name reads back as empty.
        fields.get(); // the space before the name
        std::getline(fields, item.name);
        items.push_back(item);
    }
    return drawn;
}

bool writeLayoutReport(const std::string& screenshotPath)
{
    std::vector<tLayoutItem> items;
    const bool drawn = CLayoutProbe::Report(items);
    // A failure to open or write leaves the stream failed, which the returned bool reports.
    std::ofstream out(layoutReportPath(screenshotPath));
    out << formatLayoutReport(drawn, items);
    return static_cast<bool>(out);
}
