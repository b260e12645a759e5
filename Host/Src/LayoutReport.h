#ifndef SNORVEL_HOST_LAYOUTREPORT_H
#define SNORVEL_HOST_LAYOUTREPORT_H

#include <CLayoutProbe.h>

#include <string>
#include <vector>

// The layout report written beside a screenshot: one line per item,
//   KIND LEFT BOTTOM RIGHT TOP BOX_WIDTH BOX_HEIGHT CONTENT_WIDTH CONTENT_HEIGHT NAME
// (screen pixels, y up; the sizes are a text's, 0 otherwise; the name runs to the
// end of the line), or the single line "# nothing drawn".
std::string layoutReportPath(const std::string& screenshotPath);
std::string formatLayoutReport(bool drawn, const std::vector<tLayoutItem>& items);
// Reads a report back; false for a report of nothing drawn or a malformed line.
bool parseLayoutReport(const std::string& text, std::vector<tLayoutItem>& items);

// Asks the game's reporter and writes the report beside the screenshot.
bool writeLayoutReport(const std::string& screenshotPath);

#endif
