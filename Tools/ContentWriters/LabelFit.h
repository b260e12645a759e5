#ifndef CONTENTWRITERS_LABELFIT_H
#define CONTENTWRITERS_LABELFIT_H

// Where a placeholder label meets its box.  Every label of the sample title is
// drawn in 5 x 7 block letters, `scale` pixels a block, one block between letters
// and two between lines.  A label is broken into lines at its spaces only: a word
// is never cut, and a label that cannot be laid out whole in its box is refused
// with an error that names the label and the box, so the build stops there.

#include <stdexcept>
#include <string>
#include <vector>

namespace ContentWriters {

class LabelRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Width in pixels of one line of `text`, from its first letter's left edge to its
// last letter's right edge.
int labelLineWidth(const std::string& text, int scale);

// Height in pixels of `lines` lines.
int labelHeight(int lines, int scale);

// The label's lines, each as wide as its words and the spaces between them, packed
// greedily into the width of the box whose top-left corner is (left, top).  Throws
// LabelRefused when a word is wider than the box, the lines are taller than it, the
// scale is below 1, or a character is one that `drawable` says the type cannot draw
// (spaces are always drawable); the error names the program, the label and the box.
std::vector<std::string> fitLabel(const std::string& label, int left, int top, int width, int height, int scale,
                                  bool (*drawable)(char));

} // namespace ContentWriters

#endif
