#ifndef SAMPLETITLE_TRICK_SHAPES_H
#define SAMPLETITLE_TRICK_SHAPES_H

#include <string>
#include <vector>

// One curve of a trick shape, screen pixels (origin top-left): a straight line, a
// quadratic (one control point) or a cubic (two).
struct TrickSegment {
    int x0, y0, x1, y1;
    std::vector<int> controlX, controlY;
};

struct TrickShape {
    const char* trick; // "sit", "back_flip", ...
    int startAt;       // -1 either end, 0 first point, 1 last point, 2/3 any point
    int radius;
    std::vector<TrickSegment> segments;
};

// The ten shapes, in no particular order.
const std::vector<TrickShape>& trickShapes();

// Writes the ten trick shape files "data/trick_<name>.task" into the title folder
// (which ends in "/").  False when a file cannot be written.
bool writeTrickShapes(const std::string& title);

#endif
