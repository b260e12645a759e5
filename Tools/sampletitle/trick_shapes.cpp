// The sample title's trick shapes: one JSON task file per trick, each a single
// line that a plain stroke traces.  Coordinates are screen pixels, origin top-left.
#include "trick_shapes.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

typedef TrickSegment Segment;
typedef TrickShape Shape;

std::string ints(const std::vector<int>& values)
{
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
    out << "]";
    return out.str();
}

std::string taskJson(const Shape& shape, int questionId)
{
    std::ostringstream out;
    out << "{\n"
        << "  \"question_ID\": " << questionId << ",\n"
        << "  \"metadata_id\": \"trick_" << shape.trick << "\",\n"
        << "  \"bg_music\": \"\",\n"
        << "  \"background\": \"\",\n"
        << "  \"canvas\": \"\",\n"
        << "  \"debug_draw\": 0,\n"
        << "  \"lines\": [\n"
        << "    {\n"
        << "      \"question_ID\": " << questionId << ",\n"
        << "      \"undo_stroke\": false,\n"
        << "      \"overlay\": {\"image\": \"task/" << shape.trick << "_overlay.png\"},\n"
        << "      \"overlay2\": \"\",\n"
        << "      \"dashed_overlay\": {\"image\": \"task/" << shape.trick << "_dashed.png\"},\n"
        << "      \"fixed_overlay\": \"\",\n"
        << "      \"start_at_point\": " << shape.startAt << ",\n"
        << "      \"zoom\": 1,\n"
        << "      \"radii\": " << shape.radius << ",\n"
        << "      \"use_thin_brush\": false,\n"
        << "      \"segments\": [\n";
    for (size_t i = 0; i < shape.segments.size(); ++i) {
        const Segment& s = shape.segments[i];
        out << "        {\"x0\": " << s.x0 << ", \"y0\": " << s.y0 << ", \"x1\": " << s.x1 << ", \"y1\": " << s.y1
            << ", \"control_points_x\": " << ints(s.controlX) << ", \"control_points_y\": " << ints(s.controlY)
            << "}" << (i + 1 < shape.segments.size() ? "," : "") << "\n";
    }
    out << "      ]\n"
        << "    }\n"
        << "  ]\n"
        << "}\n";
    return out.str();
}

// A closed ellipse about (cx, cy) in four cubics (control arms 0.55 of each
// half-axis), from the right-hand point, clockwise on screen.
std::vector<Segment> ellipse(int cx, int cy, int rx, int ry)
{
    int ax = rx * 55 / 100, ay = ry * 55 / 100;
    return {{cx + rx, cy, cx, cy + ry, {cx + rx, cx + ax}, {cy + ay, cy + ry}},
            {cx, cy + ry, cx - rx, cy, {cx - ax, cx - rx}, {cy + ry, cy + ay}},
            {cx - rx, cy, cx, cy - ry, {cx - rx, cx - ax}, {cy - ay, cy - ry}},
            {cx, cy - ry, cx + rx, cy, {cx + ax, cx + rx}, {cy - ry, cy - ay}}};
}

} // namespace

const std::vector<TrickShape>& trickShapes()
{
    static const std::vector<Shape> shapes = {
        // Quadratic arc, traced from its first point.
        {"sit", 0, 26, {{60, 70, 260, 70, {160}, {200}}}},
        // Cubic S-curve from the left.
        {"speak", 0, 26, {{60, 120, 260, 120, {120, 200}, {20, 220}}}},
        // Slope traced from its last point (bottom right) up to the top left.
        {"lay_down", 1, 26, {{60, 60, 260, 180, {160}, {120}}}},
        // Upright stroke, either end.
        {"sit_up", -1, 26, {{160, 40, 160, 200, {160}, {120}}}},
        // Two quadratic segments: a "V".
        {"bow", 0, 26, {{60, 60, 160, 190, {110}, {125}}, {160, 190, 260, 60, {210}, {125}}}},
        // Two cubic waves along the screen, either end.
        {"crawl", -1, 26, {{40, 120, 160, 120, {80, 120}, {60, 180}}, {160, 120, 280, 120, {200, 240}, {60, 180}}}},
        // A closed circle, started anywhere.
        {"dance", 3, 26, ellipse(160, 120, 80, 80)},
        // Two segments, an "L" traced from its foot back up.
        {"hand_stand", 1, 26, {{100, 40, 100, 190, {100}, {115}}, {100, 190, 240, 190, {170}, {190}}}},
        // A flat closed loop, started anywhere (the file's 2 is kept as 3).
        {"play_dead", 2, 26, ellipse(160, 120, 100, 60)},
        // A cubic loop-the-loop from the lower left.
        {"back_flip", 0, 26, {{50, 200, 270, 200, {330, -10}, {-10, -10}}}},
    };
    return shapes;
}

bool writeTrickShapes(const std::string& title)
{
    const std::vector<Shape>& shapes = trickShapes();
    mkdir((title + "data").c_str(), 0755);
    bool ok = true;
    int questionId = 1;
    for (const Shape& shape : shapes) {
        std::ofstream out(title + "data/trick_" + shape.trick + ".task", std::ios::binary);
        out << taskJson(shape, questionId++);
        ok &= static_cast<bool>(out);
    }
    return ok;
}
