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

    // Draws `label` (letters, digits, space, "-", "_", "." and "/"; others as
    // blanks) in 5x7 blocks of `scale` pixels, centred on the box, wrapped by words.
    void drawLabel(const std::string& label, int left, int top, int width, int height, int scale, Rgba ink);
    void fillBox(int left, int top, int width, int height, Rgba colour);
    void set(int x, int y, Rgba colour);

    // RGBA, 8 bits a channel; false when the file cannot be written.
    bool writePng(const std::string& path) const;

    int width() const { return w; }
    int height() const { return h; }

private:
    int w;
    int h;
    std::vector<uint8_t> pixels;
};

// A width x height picture filled with `fill`, a border and `label` in black.
bool writeLabelledPng(const std::string& path, int width, int height, Rgba fill, const std::string& label);

} // namespace ContentWriters

#endif
