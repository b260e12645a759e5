#include "LabelFit.h"

#include <errno.h>

namespace ContentWriters {

namespace {

std::string describe(const std::string& label, int left, int top, int width, int height, int scale)
{
    return std::string(program_invocation_short_name) + ": label \"" + label + "\" in its " + std::to_string(width) +
           " x " + std::to_string(height) + " box at (" + std::to_string(left) + ", " + std::to_string(top) + "), " +
           std::to_string(scale) + "x type";
}

} // namespace

int labelLineWidth(const std::string& text, int scale)
{
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

int labelHeight(int lines, int scale)
{
    return lines <= 0 ? 0 : lines * 9 * scale - 2 * scale;
}

std::vector<std::string> fitLabel(const std::string& label, int left, int top, int width, int height, int scale,
                                  bool (*drawable)(char))
{
    if (scale < 1) {
        throw LabelRefused(describe(label, left, top, width, height, scale) + ": no type that small");
    }
    for (char c : label) {
        if (c != ' ' && !drawable(c)) {
            throw LabelRefused(describe(label, left, top, width, height, scale) + ": the type has no '" +
                               std::string(1, c) + "'");
        }
    }
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < label.size()) {
        size_t end = label.find(' ', start);
        if (end == std::string::npos) {
            end = label.size();
        }
        const std::string word = label.substr(start, end - start);
        start = end + 1;
        if (word.empty()) {
            continue;
        }
        if (labelLineWidth(word, scale) > width) {
            throw LabelRefused(describe(label, left, top, width, height, scale) + ": \"" + word + "\" is " +
                               std::to_string(labelLineWidth(word, scale)) + " pixels wide");
        }
        if (!line.empty() && labelLineWidth(line + " " + word, scale) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    if (labelHeight(static_cast<int>(lines.size()), scale) > height) {
        throw LabelRefused(describe(label, left, top, width, height, scale) + ": " + std::to_string(lines.size()) +
                           " lines are " + std::to_string(labelHeight(static_cast<int>(lines.size()), scale)) +
                           " pixels high");
    }
    return lines;
}

} // namespace ContentWriters
