// The title scene's garden (see title_garden.h), z up, seen from the title camera
// (eye near (0, -52, 42) looking along +y, a little down).  The ground meets the sky
// wall (y = 420) on screen row 125; the visitors stop in a row at y = 65 (their feet
// on row 200) and the player's puppy stands at (-20, 45).  Everything that stands
// keeps behind the visitors' runs: the first runs in along y 100-105 from the far
// left, the second from (400, 200) behind on the right, the third along y 100-105
// from the far right.  Only the flat paw prints lie on those runs, and nothing at all
// lies in the row (x -60..60, y 40..110).  The sky stays bare where the host runs
// look for it (screen points (260, 50), (160, 70) and (30, 28)) and along the top,
// behind the main screen's buttons.

#include "title_garden.h"

#include "box_models.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace title_garden {

namespace {

using box_models::Box;

enum Colour {
    LEAVES,
    LEAVES_LIGHT,
    BUSH,
    TRUNK,
    FENCE,
    DOGHOUSE,
    ROOF,
    DOOR,
    BONE,
    PRINT,
    STEM,
    RED,
    YELLOW,
    PINK,
    WHITE,
    BOWL,
    KIBBLE,
    CLOUD,
    COLOUR_COUNT
};

void tree(std::vector<Box>& b, float x, float y, float scale)
{
    const float s = scale;
    b.push_back({x - 5 * s, x + 5 * s, y - 5 * s, y + 5 * s, 0, 45 * s, TRUNK});
    b.push_back({x - 30 * s, x + 30 * s, y - 22 * s, y + 22 * s, 40 * s, 78 * s, LEAVES});
    b.push_back({x - 36 * s, x + 36 * s, y - 16 * s, y + 16 * s, 48 * s, 70 * s, LEAVES});
    b.push_back({x - 23 * s, x + 23 * s, y - 18 * s, y + 18 * s, 76 * s, 100 * s, LEAVES_LIGHT});
    b.push_back({x - 12 * s, x + 12 * s, y - 11 * s, y + 11 * s, 98 * s, 112 * s, LEAVES_LIGHT});
}

void bush(std::vector<Box>& b, float x, float y)
{
    b.push_back({x - 17, x + 17, y - 9, y + 9, 0, 13, BUSH});
    b.push_back({x - 11, x + 11, y - 7, y + 7, 11, 21, BUSH});
}

// A flower of the given colour; `size` scales it up for flowers far away.
void flower(std::vector<Box>& b, float x, float y, int colour, float size)
{
    const float s = size;
    b.push_back({x - 0.6f * s, x + 0.6f * s, y - 0.6f * s, y + 0.6f * s, 0, 6 * s, STEM});
    b.push_back({x - 2 * s, x + 2 * s, y - 2 * s, y + 2 * s, 6 * s, 9 * s, colour});
}

// A row of flowers from (x0, y0) to (x1, y1), the colours taking turns.
void flowerRow(std::vector<Box>& b, float x0, float y0, float x1, float y1, int count, float size)
{
    static const int COLOURS[4] = {RED, YELLOW, PINK, WHITE};
    for (int i = 0; i < count; ++i) {
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        const float wobble = (i % 2 == 0) ? -3.0f : 3.0f;
        flower(b, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + wobble, COLOURS[i % 4], size);
    }
}

// A white picket fence across y from x0 to x1.
void fence(std::vector<Box>& b, float x0, float x1, float y)
{
    for (float x = x0; x <= x1; x += 22) {
        b.push_back({x - 2.5f, x + 2.5f, y - 2, y + 2, 0, 26, FENCE});
        b.push_back({x - 1.5f, x + 1.5f, y - 1.5f, y + 1.5f, 26, 29, FENCE});
    }
    b.push_back({x0, x1, y + 1.5f, y + 3.5f, 7, 10, FENCE});
    b.push_back({x0, x1, y + 1.5f, y + 3.5f, 18, 21, FENCE});
}

// The doghouse, its door facing the camera, a bone over the door, a stepped roof.
void doghouse(std::vector<Box>& b, float x, float y)
{
    b.push_back({x - 28, x + 28, y - 20, y + 20, 0, 36, DOGHOUSE});
    b.push_back({x - 11, x + 11, y - 21.5f, y - 19, 0, 23, DOOR});
    b.push_back({x - 7, x + 7, y - 21.5f, y - 19, 23, 27, DOOR});
    b.push_back({x - 7, x + 7, y - 21.5f, y - 19, 30, 32.5f, BONE});
    b.push_back({x - 9, x - 6, y - 22, y - 19, 29, 33.5f, BONE});
    b.push_back({x + 6, x + 9, y - 22, y - 19, 29, 33.5f, BONE});
    b.push_back({x - 33, x + 33, y - 25, y + 25, 36, 42, ROOF});
    b.push_back({x - 26, x + 26, y - 25, y + 25, 42, 48, ROOF});
    b.push_back({x - 18, x + 18, y - 25, y + 25, 48, 54, ROOF});
    b.push_back({x - 9, x + 9, y - 25, y + 25, 54, 59, ROOF});
}

void bowl(std::vector<Box>& b, float x, float y, int colour)
{
    b.push_back({x - 8, x + 8, y - 7, y + 7, 0, 4, colour});
    b.push_back({x - 6, x + 6, y - 5, y + 5, 4, 4.8f, KIBBLE});
}

void ball(std::vector<Box>& b, float x, float y)
{
    b.push_back({x - 4, x + 4, y - 4, y + 4, 0, 9, RED});
    b.push_back({x - 5, x + 5, y - 3, y + 3, 1.5f, 7.5f, RED});
    b.push_back({x - 3, x + 3, y - 5, y + 5, 1.5f, 7.5f, RED});
    b.push_back({x - 5.2f, x + 5.2f, y - 3.2f, y + 3.2f, 4, 5, WHITE});
}

// A bone lying along x.
void bone(std::vector<Box>& b, float x, float y)
{
    b.push_back({x - 9, x + 9, y - 1.5f, y + 1.5f, 0, 3, BONE});
    for (const float end : {-1.0f, 1.0f}) {
        const float x0 = x + end * 9, x1 = x + end * 13;
        b.push_back({std::fmin(x0, x1), std::fmax(x0, x1), y - 4, y - 0.5f, 0, 3.5f, BONE});
        b.push_back({std::fmin(x0, x1), std::fmax(x0, x1), y + 0.5f, y + 4, 0, 3.5f, BONE});
    }
}

// The title camera: where a point shows on the 320 x 240 screen, and which point of
// the grass shows at a screen point.
struct TitleView {
    float eye[3] = {0, -52.236f, 41.575f};
    float forward[3], up[3];
    float focal = 120.0f / std::tan(22.5f * 3.14159265f / 180.0f); // pixels; 45 degrees high

    TitleView()
    {
        const float target[3] = {0, 556.236f, -1.575f};
        float length = 0;
        for (int i = 0; i < 3; ++i) {
            forward[i] = target[i] - eye[i];
            length += forward[i] * forward[i];
        }
        for (float& f : forward) {
            f /= std::sqrt(length);
        }
        // up = right (+x) cross forward
        up[0] = 0;
        up[1] = -forward[2];
        up[2] = forward[1];
    }

    void screen(float x, float y, float z, float& sx, float& sy, float& depth) const
    {
        const float d[3] = {x - eye[0], y - eye[1], z - eye[2]};
        depth = d[0] * forward[0] + d[1] * forward[1] + d[2] * forward[2];
        sx = 160 + focal * d[0] / depth;
        sy = 120 - focal * (d[0] * up[0] + d[1] * up[1] + d[2] * up[2]) / depth;
    }

    void ground(float sx, float sy, float z, float& x, float& y) const
    {
        const float right = (sx - 160) / focal, high = (120 - sy) / focal;
        float ray[3];
        for (int i = 0; i < 3; ++i) {
            ray[i] = forward[i] + high * up[i];
        }
        ray[0] += right;
        const float t = (z - eye[2]) / ray[2];
        x = eye[0] + t * ray[0];
        y = eye[1] + t * ray[1];
    }
};

const float PRINT_HEIGHT = 0.5f;

// A quad of one palette colour, its corners anticlockwise as seen from the side the
// normal points to.
void addQuad(varrow_writer::skinned_mesh& mesh, const float corners[4][3], const float normal[3], int colour)
{
    const uint16_t base = static_cast<uint16_t>(mesh.Vertices.size());
    for (int k = 0; k < 4; ++k) {
        varrow::pwnt3432_vertex v{};
        for (int i = 0; i < 3; ++i) {
            v.Position[i] = corners[k][i];
            v.Normal[i] = normal[i];
        }
        v.BoneWeights[0] = 255;
        v.UV[0] = (static_cast<float>(colour % 8) + 0.5f) / 8.0f;
        v.UV[1] = (static_cast<float>(colour / 8) + 0.5f) / 8.0f;
        mesh.Vertices.push_back(v);
    }
    for (const uint16_t i : {0, 1, 2, 0, 2, 3}) {
        mesh.Indices.push_back(static_cast<uint16_t>(base + i));
    }
}

// One paw print centred on the grass at (x, y), its toes towards the screen direction
// (fx, fy) (a unit vector, fy up).  The print is laid out as the camera sees it: a pad
// and four toes, about 13 units across at that distance and squashed to less than half
// its height, as a print on the ground looks from a little above.
void print(varrow_writer::skinned_mesh& mesh, const TitleView& view, float x, float y, float fx, float fy)
{
    float cx, cy, depth;
    view.screen(x, y, PRINT_HEIGHT, cx, cy, depth);
    const float scale = 1.15f * view.focal / depth; // pixels per print unit there
    // Rectangles in the print's units: centre across, centre forward, half across, half forward.
    const float parts[6][4] = {{0, 0, 3.6f, 2.6f},        {0, 0, 2.6f, 3.6f},       {-4.7f, 4.4f, 1.2f, 1.3f},
                               {-1.6f, 5.7f, 1.2f, 1.3f}, {1.6f, 5.7f, 1.2f, 1.3f}, {4.7f, 4.4f, 1.2f, 1.3f}};
    const float ax = fy, ay = -fx; // across the print, to the right of its toes
    for (const auto& part : parts) {
        const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        float quad[4][2];
        for (int k = 0; k < 4; ++k) {
            const float a = part[0] + corner[k][0] * part[2], f = part[1] + corner[k][1] * part[3];
            const float sx = cx + (a * ax + f * fx) * scale;
            const float sy = cy - (a * ay + f * fy) * scale * 0.45f;
            view.ground(sx, sy, PRINT_HEIGHT, quad[k][0], quad[k][1]);
        }
        // Anticlockwise from above: flip when the screen's mirror image turned it round.
        const float turn = (quad[1][0] - quad[0][0]) * (quad[2][1] - quad[0][1]) -
                           (quad[1][1] - quad[0][1]) * (quad[2][0] - quad[0][0]);
        if (turn < 0) {
            std::swap(quad[1], quad[3]);
        }
        const float corners[4][3] = {{quad[0][0], quad[0][1], PRINT_HEIGHT},
                                     {quad[1][0], quad[1][1], PRINT_HEIGHT},
                                     {quad[2][0], quad[2][1], PRINT_HEIGHT},
                                     {quad[3][0], quad[3][1], PRINT_HEIGHT}};
        const float up[3] = {0, 0, 1};
        addQuad(mesh, corners, up, PRINT);
    }
}

// Paw prints on the grass along the line from (x0, y0) to (x1, y1), left and right
// feet in turn, `step` units apart, the last one beside (x1, y1).
void trail(varrow_writer::skinned_mesh& mesh, float x0, float y0, float x1, float y1, float step)
{
    const TitleView view;
    float sx0, sy0, sx1, sy1, depth;
    view.screen(x0, y0, 0, sx0, sy0, depth);
    view.screen(x1, y1, 0, sx1, sy1, depth);
    const float length = std::hypot(sx1 - sx0, sy1 - sy0);
    const float fx = (sx1 - sx0) / length, fy = (sy0 - sy1) / length;
    const float ground = std::hypot(x1 - x0, y1 - y0);
    int i = 0;
    for (float d = ground; d >= 0; d -= step, ++i) {
        const float x = x0 + (x1 - x0) * d / ground, y = y0 + (y1 - y0) * d / ground;
        float sx, sy;
        view.screen(x, y, PRINT_HEIGHT, sx, sy, depth);
        const float side = ((i % 2 == 0) ? 2.5f : -2.5f) * view.focal / depth;
        float px, py;
        view.ground(sx + fy * side, sy + fx * side * 0.45f, PRINT_HEIGHT, px, py);
        print(mesh, view, px, py, fx, fy);
    }
}

// A cloud of three white rectangles on the sky wall, facing the camera, centred on (x, z).
void cloud(varrow_writer::skinned_mesh& mesh, float x, float z, float width)
{
    const float w = width / 2, y = 419;
    const float parts[3][4] = {{x - w, x + w, z - 7, z + 5},
                               {x - w * 0.55f, x + w * 0.25f, z + 5, z + 13},
                               {x + w * 0.1f, x + w * 0.6f, z + 5, z + 9}}; // x0, x1, z0, z1
    const float towardsCamera[3] = {0, -1, 0};
    for (const auto& p : parts) {
        const float corners[4][3] = {{p[0], y, p[2]}, {p[1], y, p[2]}, {p[1], y, p[3]}, {p[0], y, p[3]}};
        addQuad(mesh, corners, towardsCamera, CLOUD);
    }
}

} // namespace

std::vector<ContentWriters::Rgba> palette()
{
    std::vector<ContentWriters::Rgba> c(COLOUR_COUNT);
    c[LEAVES] = {40, 125, 50, 255};
    c[LEAVES_LIGHT] = {70, 160, 60, 255};
    c[BUSH] = {50, 140, 70, 255};
    c[TRUNK] = {105, 65, 35, 255};
    c[FENCE] = {245, 245, 235, 255};
    c[DOGHOUSE] = {205, 55, 45, 255};
    c[ROOF] = {80, 70, 110, 255};
    c[DOOR] = {35, 25, 20, 255};
    c[BONE] = {245, 235, 205, 255};
    c[PRINT] = {85, 60, 35, 255};
    c[STEM] = {35, 120, 35, 255};
    c[RED] = {230, 45, 55, 255};
    c[YELLOW] = {250, 215, 40, 255};
    c[PINK] = {245, 130, 200, 255};
    c[WHITE] = {250, 250, 250, 255};
    c[BOWL] = {50, 110, 225, 255};
    c[KIBBLE] = {140, 90, 40, 255};
    c[CLOUD] = {255, 255, 255, 255};
    return c;
}

varrow_writer::skinned_model model(const std::string& texture)
{
    std::vector<Box> b;
    // Behind the fence: trees at both sides and one behind the doghouse.
    tree(b, -215, 372, 1.0f);
    tree(b, -125, 392, 1.05f);
    tree(b, 65, 398, 0.85f);
    tree(b, 205, 388, 1.0f);
    fence(b, -330, 330, 345);
    for (const float x : {-175.0f, -65.0f, 150.0f, 265.0f}) {
        bush(b, x, 330);
    }
    flowerRow(b, -300, 325, -200, 325, 5, 1.6f);
    flowerRow(b, -40, 325, 40, 325, 5, 1.6f);
    flowerRow(b, 175, 325, 240, 325, 4, 1.6f);
    // The doghouse on the right, three full bowls waiting beside it, flowers at its side.
    doghouse(b, 72, 272);
    bowl(b, -30, 256, BOWL);
    bowl(b, -6, 256, RED);
    bowl(b, 18, 256, YELLOW);
    flowerRow(b, 110, 262, 140, 285, 4, 1.3f);
    // Toys and flowers on the grass, behind the runs.
    bone(b, -62, 236);
    ball(b, -95, 200);
    flowerRow(b, -140, 155, -82, 172, 6, 1.0f);
    flowerRow(b, 95, 178, 125, 196, 4, 1.1f);
    varrow_writer::skinned_model garden = box_models::boxModel("title_garden", b, texture);
    varrow_writer::skinned_mesh& mesh = garden.Meshes[0];
    // Clouds on the sky, below the buttons along the top.
    cloud(mesh, -62, 106, 70);
    cloud(mesh, 88, 99, 80);
    // The trails, each ending just short of the row: from the left and the right along
    // y 100-105, and from behind on the right along the second visitor's run.
    trail(mesh, -180, 104.5f, -69, 105, 15);
    trail(mesh, 180, 104.5f, 69, 105, 15);
    trail(mesh, 190, 151, 66.5f, 122.7f, 20);
    return garden;
}

} // namespace title_garden
