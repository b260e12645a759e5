// Writes the friend visit's content into a title folder:
//   varrow/sidewalk01.VR2 - sidewalk03.VR2   a sidewalk, a lawn and a labelled wall
//   images/textures/sidewalk_*.png          their textures
//   images/social_visit_sheet.png + a block appended to metadata/social.tex
//       the thought cloud, the question mark and the thought-bubble icon
//   data/puppy_intro_audio_map.json         friend -> intro clip
//   data/social_joke_1.json - _24.json      the jokes (a few with "_uk" variants)
//
// Usage: make_visit_content TITLE_FOLDER
// Runs after make_sample_title (which writes social.tex).

#include "placeholder_parts.h"
#include "screen_colours.h"
#include "sheet_writer.h"

#include "PlaceholderImageWriter.h"
#include "VarrowWriter/SkinnedModel.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ContentWriters::PlaceholderImage;
using ContentWriters::Rgba;
using placeholder_parts::makeFolders;
using placeholder_parts::rgb;
using placeholder_parts::ring;
using sheet_writer::Entry;
using sheet_writer::texBlock;

const Rgba WHITE{250, 250, 245, 255};
const Rgba INK{40, 40, 60, 255};

varrow::pwnt3432_vertex corner(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    varrow::pwnt3432_vertex out = placeholder_parts::corner(x, y, z, nx, ny, nz);
    out.UV[0] = u;
    out.UV[1] = v;
    return out;
}

// One quad with its texture spread over it (corners counter-clockwise seen from
// the side the normal faces).
varrow_writer::skinned_model quad(const std::string& name, const float c[4][3], const float n[3],
                                  const std::string& texture)
{
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    std::vector<varrow::pwnt3432_vertex> corners;
    for (int k = 0; k < 4; ++k) {
        corners.push_back(corner(c[k][0], c[k][1], c[k][2], n[0], n[1], n[2], uv[k][0], uv[k][1]));
    }
    return placeholder_parts::quad(name, texture, corners);
}

bool writeSidewalks(const std::string& title)
{
    makeFolders(title + "varrow");
    makeFolders(title + "images/textures");
    bool ok = true;
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        // The ground: a grey sidewalk across the middle, a lawn behind it.
        PlaceholderImage ground(128, 128, Rgba{110, 180, 90, 255});
        ground.fillBox(0, 64, 128, 64, Rgba{175, 175, 170, 255});
        for (int x = 0; x < 128; x += 32) {
            ground.fillBox(x, 64, 2, 64, Rgba{130, 130, 125, 255});
        }
        ok &= ground.writePng(title + "images/textures/sidewalk_ground" + n + ".png");
        // The wall behind the friends, in the sidewalk's screen colour, named for the
        // place on its right, where the mood question's thought bubble (the screen's
        // upper left) leaves it in view.
        PlaceholderImage wall(256, 128, rgb(SIDEWALK_SCREEN));
        ring(wall, 0, 0, 256, 128, 3, INK);
        wall.drawLabel("MEETING", 136, 82, 56, 12, 1, WHITE);
        wall.drawLabel("SPOT", 136, 94, 56, 12, 1, WHITE);
        ok &= wall.writePng(title + "images/textures/sidewalk_backdrop" + n + ".png");

        const float groundCorners[4][3] = {{-400, -150, 0}, {400, -150, 0}, {400, 250, 0}, {-400, 250, 0}};
        const float up[3] = {0, 0, 1};
        const float wallCorners[4][3] = {{-400, 250, 0}, {400, 250, 0}, {400, 250, 300}, {-400, 250, 300}};
        const float toward[3] = {0, -1, 0};
        std::vector<varrow_writer::skinned_model> models = {
            quad("sidewalk", groundCorners, up, "sidewalk_ground" + n + ".png"),
            quad("wall", wallCorners, toward, "sidewalk_backdrop" + n + ".png")};
        std::string error;
        const std::string path = title + "varrow/sidewalk0" + n + ".VR2";
        if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile(models), path, {}, &error)) {
            std::fprintf(stderr, "make_visit_content: %s: %s\n", path.c_str(), error.c_str());
            ok = false;
        }
    }
    return ok;
}

// A blocky question mark, `scale` pixels a block, its top-left at (left, top).
void questionMark(PlaceholderImage& sheet, int left, int top, int scale, Rgba ink)
{
    static const char* const rows[7] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 5; ++x) {
            if (rows[y][x] == '#') {
                sheet.fillBox(left + x * scale, top + y * scale, scale, scale, ink);
            }
        }
    }
}

// A cloud of overlapping discs.
void cloud(PlaceholderImage& sheet, int left, int top, int width, int height, Rgba fill)
{
    const int cx[5] = {width / 4, width / 2, 3 * width / 4, width / 3, 2 * width / 3};
    const int cy[5] = {height / 2, height / 3, height / 2, 2 * height / 3, 2 * height / 3};
    const int r = height / 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < 5; ++k) {
                const int dx = x - cx[k], dy = y - cy[k];
                if (dx * dx + dy * dy <= r * r) {
                    sheet.set(left + x, top + y, fill);
                    break;
                }
            }
        }
    }
}

bool writeSocialSheet(const std::string& title)
{
    PlaceholderImage sheet(512, 512, Rgba{0, 0, 0, 0});
    std::vector<Entry> entries;
    // The thought cloud, 110 x 80; its lower-left corner on the button's origin.
    cloud(sheet, 0, 0, 110, 80, Rgba{250, 250, 255, 255});
    entries.push_back({"social/thought_cloud_2.png", 0, 110, 0, 80, 0, 0});
    // The question mark, 30 x 42, in the middle of the cloud.
    questionMark(sheet, 120, 0, 6, Rgba{200, 40, 150, 255});
    entries.push_back({"social/question_mark.png", 120, 150, 0, 42, 40, 19});
    // The mood question's thought bubble, 150 x 110, labelled in its lower part: the
    // answer icons stand in its upper part (50 to 100 above its lower edge).
    cloud(sheet, 0, 100, 150, 110, Rgba{245, 245, 255, 255});
    sheet.drawLabel("FEELING", 20, 175, 110, 20, 2, INK);
    entries.push_back({"social/thought_bubble_icon.png", 0, 150, 100, 210, 0, 0});
    return sheet.writePng(title + "images/social_visit_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/social.tex", texBlock("social_visit_sheet.png", entries), true);
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

const char* const FRIENDS[10] = {"cupcake", "ginger", "zoe", "sadie", "mona", "max", "charlie", "lucky", "sam", "buddy"};

bool writeData(const std::string& title)
{
    makeFolders(title + "data");
    bool ok = true;
    // Intro clips: "WV2_BN0601.ogg" for cupcake to "WV2_BN0610.ogg" for buddy.
    std::string map = "{\"map\": [";
    for (int i = 0; i < 10; ++i) {
        char clip[32];
        std::snprintf(clip, sizeof(clip), "WV2_BN%04d.ogg", 601 + i);
        map += std::string(i ? ", " : "") + "\"" + FRIENDS[i] + "\", \"" + clip + "\"";
    }
    map += "]}\n";
    ok &= writeText(title + "data/puppy_intro_audio_map.json", map);

    // Jokes: clips "joke_NN.ogg" and "punch_NN.ogg"; jokes 1, 5 and 12 also in "_uk"
    // variants with their own clips.
    const char* const anis[5] = {"happy", "idle2", "proud", "happy_alt", "shy"};
    for (int k = 1; k <= 24; ++k) {
        char number[16];
        std::snprintf(number, sizeof(number), "%02d", k);
        const std::string ani = anis[(k - 1) % 5];
        for (int uk = 0; uk < 2; ++uk) {
            if (uk && k != 1 && k != 5 && k != 12) {
                continue;
            }
            const std::string suffix = uk ? "_uk" : "";
            const std::string text = "{\"social\": {\"type\": \"joke\", \"npc_puppy\": \"\", \"data\": {\"joke\": \"joke_" +
                                     std::string(number) + suffix + ".ogg\", \"punch\": \"punch_" + number + suffix +
                                     ".ogg\", \"npc_ani\": \"" + ani + "\"}}}\n";
            ok &= writeText(title + "data/social_joke_" + std::to_string(k) + suffix + ".json", text);
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_visit_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (!title.empty() && title.back() != '/') {
        title += "/";
    }
    bool ok = writeSidewalks(title);
    ok &= writeSocialSheet(title);
    ok &= writeData(title);
    if (!ok) {
        std::fprintf(stderr, "make_visit_content: could not write everything\n");
        return 1;
    }
    return 0;
}
