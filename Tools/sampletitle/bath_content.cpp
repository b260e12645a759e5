// Writes the bath game's content: the house bathroom "varrow/bathroom/bath01.VR2",
// the show's "varrow/dogshow_bathroom/backstage_BATH.VR2", the armour
// "varrow/bathroom/armor.VR2" fitted over the sample puppy, the textures mud,
// water_drop and bubbles, the "bathroom" sheet (tool icons, cursors and the
// "showerspray" and "spongebubbles" characters), the "dog_show" sheet (star box
// and stars) and the show's loading pictures "shared/curtains.png" and
// "shared/round_1.png".
//
// Usage: make_bath_content TITLE_FOLDER
//
// The rooms are z up, seen from about (0, -100, 28) towards +y: the floor at
// z = -30, the back wall at y = 150 in the bath's screen colour.

#include "CharacterDirectoryWriter.h"
#include "box_models.h"
#include "placeholder_parts.h"
#include "screen_colours.h"
#include "sheet_writer.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using box_models::Box;
using ContentWriters::Rgba;

Rgba colourOf(const ScreenColour& screen)
{
    return Rgba{screen.r, screen.g, screen.b, 255};
}

const char* const PALETTE = "C:\\art\\bathroom\\bath_palette.png";

enum Colour { WALL, FLOOR, TUB, TILE, SHOW_WALL, CURTAIN, COLOUR_COUNT };

std::vector<Rgba> palette()
{
    std::vector<Rgba> c(COLOUR_COUNT);
    c[WALL] = colourOf(BATH_SCREEN);
    c[FLOOR] = {110, 150, 170, 255};
    c[TUB] = {245, 245, 250, 255};
    c[TILE] = {120, 180, 200, 255};
    c[SHOW_WALL] = colourOf(SHOW_BATH_SCREEN);
    c[CURTAIN] = {120, 30, 50, 255};
    return c;
}

std::vector<Box> bathRoom()
{
    return {{-300, 300, -150, 150, -34, -30, FLOOR},
            {-300, 300, 150, 156, -30, 240, WALL},
            {-300, 300, 146, 150, -30, -10, TILE},
            {-70, 70, 40, 100, -30, -12, TUB}};
}

std::vector<Box> showRoom()
{
    return {{-300, 300, -150, 150, -34, -30, FLOOR},
            {-300, 300, 150, 156, -30, 240, SHOW_WALL},
            {-300, -150, 140, 150, -30, 240, CURTAIN},
            {150, 300, 140, 150, -30, 240, CURTAIN}};
}

// The show's sign on the backstage wall, right of the tools' column and above the
// puppy (about x 60-190, y 13-53 of the screen).  The wall stays as it is for the
// whole bath, so the sign names the four steps in their order; the tool of the step
// under way is the one lit in the column.
varrow_writer::skinned_model showSign()
{
    using placeholder_parts::mapped;
    return placeholder_parts::quad("backstage_sign", "C:\\art\\dogshow_bathroom\\backstage_sign.png",
                                   {mapped(-80, 138, 52, 0, 1), mapped(22, 138, 52, 1, 1), mapped(22, 138, 86, 1, 0),
                                    mapped(-80, 138, 86, 0, 0)});
}

bool writeShowSign(const std::string& path)
{
    const Rgba board{250, 240, 210, 255}, ink{90, 20, 40, 255};
    ContentWriters::PlaceholderImage sign(256, 84, board);
    placeholder_parts::ring(sign, 0, 0, 256, 84, 4, ink);
    const char* const steps[4] = {"1 SHOWER", "2 SHAMPOO", "3 RINSE", "4 TOWEL"};
    for (int i = 0; i < 4; ++i) {
        sign.drawLabel(steps[i], 8 + (i % 2) * 120, 6 + (i / 2) * 38, 120, 34, 2, ink);
    }
    return sign.writePng(path);
}

// ---- the armour ----
// Boxes in the sample puppy's layout frame (x forward, y up, z across; back at
// y = 28, sides at z = +-7, as in make_sample_puppy), each a little larger than the
// part it covers.  puppyToGroup takes them into the puppy's model space (z up,
// standing on z = 0, facing -y) and turns them as the bath turns the puppy (45
// degrees about +z), because the armour hangs beside the puppy, not under it.
struct Piece {
    const char* name;
    float x0, x1, y0, y1, z0, z1;
};

const Piece PIECES[] = {
    {"armor_torso_back", -17, -9, 13, 29, -7, 7},
    {"armor_torso_rear", -9, -1, 13, 29, -7, 7},
    {"armor_torso_mid", -1, 7, 13, 29, -7, 7},
    {"armor_torso_front", 7, 17, 13, 29, -7, 7},
    {"armor_neck", 10, 19, 21, 33, -5, 5},
    {"armor_head_back", 11, 19, 29, 43, -6, 6},
    {"armor_head_front", 19, 27, 29, 43, -6, 6},
    {"armor_muzzle", 23, 35, 26, 37, -4, 4},
    {"armor_leg_fl", 9, 15, -1, 16, 1, 7},
    {"armor_leg_fr", 9, 15, -1, 16, -7, -1},
    {"armor_leg_bl", -15, -9, -1, 16, 1, 7},
    {"armor_leg_br", -15, -9, -1, 16, -7, -1},
    {"armor_tail", -30, -14, 22, 28, -2.5f, 2.5f},
    // The foam pieces: hidden until the shampoo step is done.
    {"armor_hide_back_1", -16, -6, 28, 31, -6, 6},
    {"armor_hide_back_2", -6, 4, 28, 31, -6, 6},
    {"armor_hide_back_3", 4, 14, 28, 31, -6, 6},
    {"armor_hide_head", 12, 26, 42, 45, -5, 5},
    {"armor_hide_chest", 15, 19, 14, 26, -5, 5},
    {"armor_hide_rump", -19, -16, 14, 28, -5, 5},
    {"armor_hide_belly", -10, 10, 11, 14, -5, 5},
};

void puppyToGroup(float& x, float& y, float& z)
{
    // Layout frame to model space: x -> -y, y -> z, z -> -x (make_sample_puppy's toModel).
    const float mx = -z;
    const float my = -x;
    const float mz = y;
    const float angle = 2.0f * 0.3926849365234375f;
    const float c = std::cos(angle), s = std::sin(angle);
    x = mx * c - my * s;
    y = mx * s + my * c;
    z = mz;
}

varrow_writer::skinned_model armourPiece(const Piece& piece)
{
    varrow_writer::skinned_model model = box_models::boxModel(
        piece.name, {{piece.x0, piece.x1, piece.y0, piece.y1, piece.z0, piece.z1, 0}},
        "C:\\art\\bathroom\\mud.png");
    for (varrow::pwnt3432_vertex& v : model.Meshes[0].Vertices) {
        puppyToGroup(v.Position[0], v.Position[1], v.Position[2]);
        puppyToGroup(v.Normal[0], v.Normal[1], v.Normal[2]);
        v.UV[0] = (v.Position[0] + 40.0f) / 80.0f;
        v.UV[1] = (v.Position[2] + 40.0f) / 80.0f;
    }
    return model;
}

bool writeArmour(const std::string& path)
{
    std::vector<varrow_writer::skinned_model> models;
    for (const Piece& piece : PIECES) {
        models.push_back(armourPiece(piece));
    }
    std::string error;
    if (!varrow_writer::WriteFixtureTree(varrow_writer::MakeSkinnedFile(models), path, {}, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// ---- textures ----
bool writeTextures(const std::string& folder)
{
    ContentWriters::PlaceholderImage mud(64, 64, Rgba{110, 75, 35, 255});
    for (int k = 0; k < 12; ++k) {
        mud.fillBox((k * 23) % 56, (k * 37) % 56, 8, 6, Rgba{80, 50, 20, 255});
    }
    ContentWriters::PlaceholderImage water(64, 64, Rgba{120, 190, 240, 255});
    for (int k = 0; k < 10; ++k) {
        water.fillBox((k * 19) % 58, (k * 29) % 58, 5, 7, Rgba{230, 245, 255, 255});
    }
    ContentWriters::PlaceholderImage bubbles(64, 64, Rgba{250, 240, 250, 255});
    for (int k = 0; k < 10; ++k) {
        bubbles.fillBox((k * 17) % 56, (k * 31) % 56, 8, 8, Rgba{250, 190, 230, 255});
    }
    return mud.writePng(folder + "mud.png") && water.writePng(folder + "water_drop.png") &&
           bubbles.writePng(folder + "bubbles.png");
}

// ---- "bathroom": tools, cursors and the two cursor characters ----
// Icons 56 x 56 in a column at the left edge: shower (4, 176), shampoo (4, 116),
// towel (4, 56); each shows its tool above its name, and each highlight is a yellow
// ring over its icon.  The sponge cursor has no button.  Characters: "showerspray"
// and "spongebubbles", four 48 x 48 frames each.

enum class Tool { SHOWER, SHAMPOO, TOWEL, SPONGE };

// The tool's picture in the icon's upper part (x from `left`, rows 4-40).
void drawTool(ContentWriters::PlaceholderImage& sheet, int left, Tool tool)
{
    const Rgba white{250, 250, 250, 255}, dark{40, 40, 60, 255}, water{200, 240, 255, 255};
    switch (tool) {
    case Tool::SHOWER: // a head on its pipe, water falling from it
        sheet.fillBox(left + 30, 5, 16, 4, white);
        sheet.fillBox(left + 30, 5, 4, 9, white);
        for (int y = 0; y < 7; ++y) {
            sheet.fillBox(left + 26 - y, 13 + y, 12 + 2 * y, 1, white);
        }
        for (int k = 0; k < 5; ++k) {
            for (int d = 0; d < 3; ++d) {
                sheet.fillBox(left + 17 + 5 * k, 23 + 6 * d + (k % 2) * 3, 2, 3, water);
            }
        }
        break;
    case Tool::SHAMPOO: // a bottle with a cap, a label and a few bubbles
        sheet.fillBox(left + 24, 6, 8, 6, dark);
        sheet.fillBox(left + 20, 12, 16, 27, white);
        sheet.fillBox(left + 20, 22, 16, 8, Rgba{120, 200, 240, 255});
        for (int k = 0; k < 3; ++k) {
            sheet.fillBox(left + 40 + 3 * k, 8 + 7 * k, 4, 4, white);
        }
        break;
    case Tool::TOWEL: // a folded towel with two stripes
        sheet.fillBox(left + 12, 8, 32, 30, white);
        sheet.fillBox(left + 12, 14, 32, 3, Rgba{70, 130, 230, 255});
        sheet.fillBox(left + 12, 30, 32, 3, Rgba{70, 130, 230, 255});
        sheet.fillBox(left + 12, 8, 32, 2, Rgba{220, 220, 220, 255});
        break;
    case Tool::SPONGE: // a sponge full of holes
        sheet.fillBox(left + 12, 12, 32, 24, Rgba{250, 170, 60, 255});
        for (int k = 0; k < 7; ++k) {
            sheet.fillBox(left + 15 + (k * 9) % 26, 15 + (k * 7) % 17, 3, 3, Rgba{190, 110, 30, 255});
        }
        break;
    }
}

bool writeBathroomSheet(const std::string& title)
{
    ContentWriters::PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    std::vector<sheet_writer::Entry> entries;
    struct Icon {
        const char* name;
        const char* label;
        Tool tool;
        Rgba colour;
        int screenY;
    };
    const Icon icons[4] = {{"shower_icon", "SHOWER", Tool::SHOWER, Rgba{70, 130, 230, 255}, 176},
                           {"shampoo_icon", "SHAMPOO", Tool::SHAMPOO, Rgba{230, 110, 180, 255}, 116},
                           {"towel_icon_sm", "TOWEL", Tool::TOWEL, Rgba{240, 200, 60, 255}, 56},
                           {"sponge_icon", "SPONGE", Tool::SPONGE, Rgba{250, 230, 90, 255}, 116}};
    for (int i = 0; i < 4; ++i) {
        const int left = i * 64;
        sheet.fillBox(left + 2, 2, 52, 52, icons[i].colour);
        drawTool(sheet, left, icons[i].tool);
        sheet.drawLabel(icons[i].label, left + 2, 41, 52, 12, 1, Rgba{0, 0, 0, 255});
        entries.push_back({std::string("bathroom/") + icons[i].name + ".png", left, left + 56, 0, 56, 4,
                           icons[i].screenY});
    }
    const char* const highlights[3] = {"shower_icon_hi", "shampoo_icon_hi", "towel_icon_hi"};
    for (int i = 0; i < 3; ++i) {
        const int left = i * 64;
        const Rgba ring{255, 240, 40, 255};
        sheet.fillBox(left, 64, 56, 4, ring);
        sheet.fillBox(left, 116, 56, 4, ring);
        sheet.fillBox(left, 64, 4, 56, ring);
        sheet.fillBox(left + 52, 64, 4, 56, ring);
        entries.push_back({std::string("bathroom/") + highlights[i] + ".png", left, left + 56, 64, 120, 4,
                           icons[i].screenY});
    }
    std::vector<ContentWriters::ChrCharacter> characters;
    const char* const names[2] = {"showerspray", "spongebubbles"};
    const Rgba colours[2] = {Rgba{140, 200, 255, 255}, Rgba{255, 255, 255, 255}};
    for (int c = 0; c < 2; ++c) {
        for (int k = 1; k <= 4; ++k) {
            const int left = (k - 1) * 48, top = 128 + c * 48;
            for (int d = 0; d < 6; ++d) {
                sheet.fillBox(left + 4 + ((d * 7 + k * 5) % 38), top + 4 + ((d * 11 + k * 3) % 38), 5, 5, colours[c]);
            }
            entries.push_back({ContentWriters::characterFrameName("bathroom", names[c], names[c], k), left, left + 48,
                               top, top + 48, 0, 0});
        }
        ContentWriters::ChrCharacter character;
        character.name = names[c];
        character.animations.push_back({"bathroom", names[c], 4});
        characters.push_back(character);
    }
    return sheet.writePng(title + "images/bathroom_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/bathroom.tex",
                                   sheet_writer::texBlock("bathroom_sheet.png", entries)) &&
           ContentWriters::writeCharacterDirectory(title + "metadata/bathroom.chr", characters);
}

// ---- "dog_show": the star box (114 x 44 at its node) and three 32 x 32 stars ----
bool writeDogShowSheet(const std::string& title)
{
    ContentWriters::PlaceholderImage sheet(sheet_writer::SHEET_SIZE, sheet_writer::SHEET_SIZE, Rgba{0, 0, 0, 0});
    std::vector<sheet_writer::Entry> entries;
    sheet.fillBox(0, 0, 114, 44, Rgba{60, 30, 90, 255});
    sheet.fillBox(2, 2, 110, 40, Rgba{110, 70, 150, 255});
    entries.push_back({"dog_show/star_rating_box.png", 0, 114, 0, 44, 0, 0});
    for (int i = 0; i < 3; ++i) {
        const int left = 128 + i * 32;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int dx = x < 16 ? 15 - x : x - 16, dy = y < 16 ? 15 - y : y - 16;
                if (dx + dy < 15 || ((dx < 3 || dy < 3) && dx + dy < 17)) {
                    sheet.set(left + x, y, Rgba{255, 215, 40, 255});
                }
            }
        }
        char name[40];
        std::snprintf(name, sizeof(name), "dog_show/star%d.png", i + 1);
        entries.push_back({name, left, left + 32, 0, 32, 6 + 35 * i, 6});
    }
    return sheet.writePng(title + "images/dog_show_sheet.png") &&
           sheet_writer::writeFile(title + "metadata/dog_show.tex",
                                   sheet_writer::texBlock("dog_show_sheet.png", entries));
}

bool writeLoadingPictures(const std::string& title)
{
    box_models::makeFolders(title + "images/shared");
    ContentWriters::PlaceholderImage curtains(320, 240, Rgba{150, 20, 40, 255});
    for (int x = 0; x < 320; x += 20) {
        curtains.fillBox(x, 0, 6, 240, Rgba{120, 10, 30, 255});
    }
    ContentWriters::PlaceholderImage round(320, 240, Rgba{0, 0, 0, 0});
    round.fillBox(80, 90, 160, 60, Rgba{250, 220, 80, 255});
    round.drawLabel("ROUND 1", 80, 100, 160, 40, 2, Rgba{60, 20, 20, 255});
    return curtains.writePng(title + "images/shared/curtains.png") &&
           round.writePng(title + "images/shared/round_1.png");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bath_content TITLE_FOLDER\n");
        return 2;
    }
    std::string title = argv[1];
    if (title.empty() || title.back() != '/') {
        title += '/';
    }
    box_models::makeFolders(title + "varrow/bathroom");
    box_models::makeFolders(title + "varrow/dogshow_bathroom");
    box_models::makeFolders(title + "images/textures");
    box_models::makeFolders(title + "metadata");

    bool ok = box_models::writePalette(title + "images/textures/bath_palette.png", palette());
    ok = box_models::writeModel(box_models::boxModel("bath01", bathRoom(), PALETTE),
                                title + "varrow/bathroom/bath01.VR2") &&
         ok;
    ok = placeholder_parts::writeModels({box_models::boxModel("backstage_BATH", showRoom(), PALETTE), showSign()},
                                        title + "varrow/dogshow_bathroom/backstage_BATH.VR2", "make_bath_content") &&
         ok;
    ok = writeShowSign(title + "images/textures/backstage_sign.png") && ok;
    ok = writeArmour(title + "varrow/bathroom/armor.VR2") && ok;
    ok = writeTextures(title + "images/textures/") && ok;
    ok = writeBathroomSheet(title) && ok;
    ok = writeDogShowSheet(title) && ok;
    ok = writeLoadingPictures(title) && ok;
    return ok ? 0 : 1;
}
