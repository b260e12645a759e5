#ifndef CONTENTWRITERS_PLACEHOLDERIMAGEWRITER_H
#define CONTENTWRITERS_PLACEHOLDERIMAGEWRITER_H

// Placeholder pictures: a flat colour with a dark border and a readable label, so
// that a screenshot shows which item or screen a picture stands for.

#include <cstdint>
#include <string>
#include <vector>

namespace ContentWriters {

struct Rgba {
    uint8_t r, g, b, a;
};

class PlaceholderImage {
public:
    PlaceholderImage(int width, int height, Rgba fill);

    // Draws `label` (letters, digits, space, "-", "_", ".", "/" and "+") in 5x7 blocks of
    // `scale` pixels, broken into lines at its spaces and centred on the box.  Throws
    // LabelRefused (LabelFit.h), naming the label and the box, when it does not fit.
    void drawLabel(const std::string& label, int left, int top, int width, int height, int scale, Rgba ink);
    void fillBox(int left, int top, int width, int height, Rgba colour);
    void set(int x, int y, Rgba colour);

    // RGBA, 8 bits a channel; false when the file cannot be written.
    bool writePng(const std::string& path) const;

    int width() const { return w; }
    int height() const { return h; }
    // RGBA, row by row from the top.
    const std::vector<uint8_t>& rgba() const { return pixels; }

private:
    int w;
    int h;
    std::vector<uint8_t> pixels;
};

// A width x height picture filled with `fill`, a border and `label` in black.
bool writeLabelledPng(const std::string& path, int width, int height, Rgba fill, const std::string& label);

} // namespace ContentWriters

#endif
